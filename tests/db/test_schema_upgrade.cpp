// The upgrade at open brings an old file to the schema with the starting
// values, and changes nothing on a file that is up to date.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QSet>
#include <cstring>
#include <map>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/db_recordsets.h"
#include "db/pauses.h"
#include "db/schema.h"
#include "db/schema_upgrade.h"
#include "db/seed_rows.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"
#include "model/stored_month_periods.h"
#include "support/setting_keys_guard.h"

namespace {

using testdb::FirstDb;

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// Every object's definition and rows, for comparing whole files.
QStringList snapshot(db::Connection& cn) {
  QStringList out = testdb::dump(cn, u"select type, name, sql from sqlite_master order by name"_qs);
  for (const QString& name : db::catalog::read(cn)->tables(false)) {
    out << u"== "_qs + name;
    out << testdb::dump(cn, u"select * from ["_qs + name + u']');
  }
  return out;
}

TEST_F(FirstDb, UpgradeOfTheFirstDatabaseChangesNothing) {
  const QStringList before = snapshot(db::Cn());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(snapshot(db::Cn()), before);
}

// Writes at `path` a file as it was before the upgrade existed: the
// schema's tables without the columns and tables the upgrade adds, the
// classic palette, the table list without the weekday table, a key on
// T_Work_不可 and a narrow note.
void writeOldFile(const QString& path) {
  db::Connection cn;
  ASSERT_TRUE(cn.Create(path));
  for (db::schema::Table t : db::schema::tables()) {
    if (t.upgradeCreates) continue;
    std::erase_if(t.columns, [](const db::schema::Column& c) { return c.upgradeAdds; });
    // Every column of T_保守 came with the upgrade; the old table had its own.
    if (t.columns.empty()) t.columns.push_back({u"ID"_qs, u"int"_qs, false, {}, {}});
    if (t.name == u"T_Work_不可") t.primaryKey = QStringList{u"Id"_qs, u"日付"_qs};
    if (t.name == u"T_勤務種別表" || t.name == u"T_名簿" || t.name == u"T_グループ")
      t.primaryKey.clear();
    if (t.name == u"T_名簿")
      for (auto& c : t.columns)
        if (c.name == u"メモ") c.type = u"text(100)"_qs;
    ASSERT_EQ(db::schema::runOwnSql(cn, db::schema::createTableSql(t)), QString());
  }
  // Each settings table has its one row (with a value: a row of Nulls only
  // is not told apart from a missing one by the layer's keyless update).
  for (const char16_t* sql :
       {u"insert into T_設定値 (no) values (1)", u"insert into T_基本設定 (no) values (1)",
        u"insert into T_PrimeData (no) values (1)", u"insert into T_保守 (ID) values (1)",
        u"insert into T_プログラム設定値 (乱数系列) values (1)",
        u"insert into T_休日 (固定休) values ('0000000')"})
    ASSERT_TRUE(cn.Execute(str(sql)));
  for (int no = 0; no < 16; ++no)
    ASSERT_TRUE(
        cn.Execute(QStringLiteral("insert into T_ColorPalette (No, 補色) values (%1, 0)").arg(no)));
  ASSERT_TRUE(
      cn.Execute(u"insert into T_TableList (No, テーブル名) values (1, 'T_勤務種別表')"_qs));
  ASSERT_TRUE(cn.Execute(u"insert into T_名簿 (ID, 氏名) values (3, 'A')"_qs));
  ASSERT_TRUE(cn.Execute(u"insert into T_Work_不可 (Id, 日付, 勤務) values (3, 1, 2)"_qs));
  ASSERT_TRUE(cn.Execute(u"insert into T_Work_不可 (Id, 日付, 勤務) values (3, 2, 4)"_qs));
  cn.Close();
}

class OldFile : public FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    db::CnCloseAll();
    ASSERT_TRUE(QFile::remove(dbFile()));
    writeOldFile(dbFile());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db::AddTableField(), 0);
    ASSERT_EQ(db::CnOpen(), 0);
  }
};

TEST_F(OldFile, GainsEveryColumnAndTableWithItsStartingValue) {
  for (const db::schema::Table& t : db::schema::tables()) {
    SCOPED_TRACE(t.name.toStdString());
    const QStringList have = db::catalog::read(db::Cn())->columns(t.name)->names();
    for (const db::schema::Column& c : t.columns)
      EXPECT_TRUE(have.contains(c.name, Qt::CaseInsensitive)) << c.name.toStdString();
  }
  shell::state().TwipsPerPixelY = 15;
  for (const db::SettingKey& k : db::settingKeys()) {
    if (!k.upgradeAdds) continue;
    SCOPED_TRACE(QString(str(k.table) + u'.' + str(k.key)).toStdString());
    const vb::Variant v = db::GetDt(str(k.table), str(k.key));
    if (k.atAdd.given())
      EXPECT_TRUE(vb::looseEquals(v, k.atAdd.value()))
          << (v.isNull() ? std::string("Null") : v.toString().toStdString());
    else
      EXPECT_TRUE(v.isNull());
  }
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"進行状況表示"_qs).toLong(), 0);
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"要員設定_Splitter"_qs).toLong(), 6000);
  EXPECT_EQ(rows(u"select 補助GrpNo from T_名簿"_qs), QStringList{""});
  EXPECT_EQ(rows(u"select No from T_曜日別条件 order by No"_qs),
            QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
  const QStringList keys = rows(u"select 勤務No from T_翌日不可勤務"_qs);
  ASSERT_EQ(keys.size(), 100);
  EXPECT_EQ(keys.front(), u"1"_qs);
  EXPECT_EQ(keys.back(), u"100"_qs);
  EXPECT_EQ(db::GetRecordCount(u"T_休平日要人数"_qs).toLong(), 100);
  EXPECT_EQ(db::GetRecordCount(u"T_書式_画面"_qs).toLong(), 12);
  EXPECT_EQ(db::GetRecordCount(u"T_動作_間"_qs).toLong(), 4);
  EXPECT_EQ(db::GetWaitTime(u"連続休み数超過！再挑戦！"_qs), 4000);
  EXPECT_EQ(db::GetWaitTime(u"連続休み数超過!再挑戦!"_qs), -1);
  const QStringList palette =
      rows(u"select No, 補色 from T_ColorPalette where No >= 16 order by No"_qs);
  ASSERT_EQ(palette.size(), 30);
  EXPECT_EQ(palette.front(), u"16|15"_qs);
  EXPECT_EQ(palette.back(), u"45|0"_qs);
  EXPECT_EQ(
      rows(u"select No, 説明, 初期化タイプ from T_TableList where テーブル名='T_曜日別条件'"_qs),
      QStringList{"16|休平日、曜日毎の条件表|クリア"});
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_名簿"_qs)->primaryKey().join(u','), u"ID"_qs);
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_勤務種別表"_qs)->primaryKey().join(u','),
            u"No"_qs);
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_グループ"_qs)->primaryKey().join(u','),
            u"グループNo"_qs);
  EXPECT_TRUE(db::catalog::read(db::Cn())->columns(u"T_Work_不可"_qs)->primaryKey().isEmpty());
  EXPECT_FALSE(db::catalog::read(db::Cn())->has(u"T_Work_不可_tmp000"_qs));
  EXPECT_EQ(rows(u"select 日付, 勤務 from T_Work_不可"_qs), QStringList({"1|2", "2|4"}));
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_名簿"_qs)->type(u"メモ"_qs).toLower(),
            u"text(200)"_qs);
}

// The columns of the index of the stored days, in its order; none when
// the file lacks it.
QStringList storedDaysIndex() {
  return testdb::dump(db::Cn(),
                      u"select name from pragma_index_info('T_勤務表_日付') "
                      u"order by seqno"_qs);
}

TEST_F(FirstDb, TheFirstDatabaseFindsTheStoredDaysByDate) {
  EXPECT_EQ(storedDaysIndex(), QStringList({u"日付"_qs, u"ID"_qs, u"勤務No"_qs}));
}

// A file of an earlier build gains the index at its open: its reads of a
// period go through it from then on.
TEST_F(OldFile, GainsTheIndexOfTheStoredDays) {
  EXPECT_EQ(storedDaysIndex(), QStringList({u"日付"_qs, u"ID"_qs, u"勤務No"_qs}));
}

TEST_F(OldFile, ASecondUpgradeChangesNothing) {
  const QStringList before = snapshot(db::Cn());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(snapshot(db::Cn()), before);
}

TEST_F(FirstDb, ExtendedColoursOnlyOntoExactlySixteenRows) {
  for (const auto& [rowsBefore, rowsAfter] : {std::pair{15, 15}, {16, 46}, {17, 17}}) {
    SCOPED_TRACE(rowsBefore);
    exec(QStringLiteral("delete from T_ColorPalette where No >= %1").arg(rowsBefore));
    ASSERT_EQ(db::AddTableField(), 0);
    EXPECT_EQ(db::GetRecordCount(u"T_ColorPalette"_qs).toLong(), rowsAfter);
    exec(u"delete from T_ColorPalette"_qs);
    for (int no = 0; no <= 45; ++no)
      exec(QStringLiteral("insert into T_ColorPalette (No, 補色) values (%1, 0)").arg(no));
  }
}

TEST_F(FirstDb, WindowRowsAreAddedOnlyWhenMissing) {
  exec(u"update T_書式_画面 set Width=9999 where No=0"_qs);
  exec(u"delete from T_書式_画面 where No=22"_qs);
  ASSERT_EQ(db::AddTableField(), 0);
  EXPECT_EQ(rows(u"select Width from T_書式_画面 where No=0"_qs), QStringList{"9999"});
  EXPECT_EQ(rows(u"select 名前, Width, Height from T_書式_画面 where No=22"_qs),
            QStringList{"集計_個人別|12700|11000"});
}

TEST_F(FirstDb, ShiftKeyedRowsDropEmptyKeysAndKeepOthers) {
  exec(u"delete from T_休平日要人数 where 勤務種別 in (5, 6)"_qs);
  exec(u"insert into T_休平日要人数 (勤務種別, 平日人数) values (null, 1)"_qs);
  exec(u"insert into T_休平日要人数 (勤務種別, 平日人数) values (null, 2)"_qs);
  exec(u"insert into T_休平日要人数 (勤務種別, 平日人数) values (150, 3)"_qs);
  db::NormalizeShiftKeyedTables();
  EXPECT_EQ(rows(u"select count(*) from T_休平日要人数 where 勤務種別 is null"_qs),
            QStringList{"0"});
  EXPECT_EQ(rows(u"select 平日人数 from T_休平日要人数 where 勤務種別=150"_qs), QStringList{"3"});
  EXPECT_EQ(
      rows(
          u"select count(distinct 勤務種別) from T_休平日要人数 where 勤務種別 between 1 and 100"_qs),
      QStringList{"100"});
}

TEST_F(FirstDb, NarrowDayColumnsAreWidened) {
  const std::pair<vb::Variant, vb::Variant> cases[] = {{static_cast<int16_t>(209), 270},
                                                       {static_cast<int16_t>(210), 210},
                                                       {vb::Variant::null(), vb::Variant::null()}};
  for (const auto& [stored, expected] : cases) {
    db::SetDt(u"T_設定値"_qs, u"列幅_シフト"_qs, stored);
    db::ResetShiftColumnWidth();
    const vb::Variant now = db::GetDt(u"T_設定値"_qs, u"列幅_シフト"_qs);
    EXPECT_TRUE(expected.isNull() ? now.isNull() : vb::looseEquals(now, expected))
        << stored.toString().toStdString();
  }
}

// A file of an earlier build holds the paths that the program writes itself
// to a size meant for typing: the upgrade widens those columns, and a path
// of any length is then stored whole.
TEST_F(FirstDb, ThePathsTheProgramWritesItselfAreKeptWhole) {
  const std::pair<db::SettingName, const char*> narrow[] = {
      {db::keys::T_設定値::前回使用DB, "text(100)"},
      {db::keys::T_PrimeData::AppPath, "text(255)"},
      {db::keys::T_保守::HTML_PATH, "text(255)"}};
  for (const auto& [key, type] : narrow) {
    db::AlterColumnType(key.tableName(), key.keyName(), QString::fromUtf8(type));
    ASSERT_EQ(db::catalog::read(db::Cn())->columns(key.tableName())->type(key.keyName()).toLower(),
              QString::fromUtf8(type));
  }
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  const QString path = u"/"_qs + QString(299, u'p');
  for (const auto& [key, type] : narrow) {
    SCOPED_TRACE(key.keyName().toStdString());
    EXPECT_EQ(db::SetDt(key, path), QString());
    EXPECT_EQ(db::GetDt(key).toString(), path);
  }
}

TEST_F(FirstDb, RebuildKeepsEveryRowAndLeavesNoCopy) {
  exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (1, 1, 1)"_qs);
  exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (1, 1, 1)"_qs);
  ASSERT_EQ(db::RebuildTable(u"T_Work_予約"_qs), 0);
  EXPECT_EQ(rows(u"select * from T_Work_予約"_qs), QStringList({"1|1|1", "1|1|1"}));
  EXPECT_FALSE(db::catalog::read(db::Cn())->has(u"T_Work_予約_tmp000"_qs));
}

TEST_F(FirstDb, AFailedRebuildLeavesTheTableAsItWas) {
  exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (1, 2, 3)"_qs);
  // A view in the way of the temporary copy makes a copy step fail.
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"CREATE VIEW T_Work_予約_tmp000 AS SELECT 1 AS x"_qs),
            QString());
  EXPECT_EQ(db::RebuildTable(u"T_Work_予約"_qs), -1);
  EXPECT_EQ(rows(u"select * from T_Work_予約"_qs), QStringList{"1|2|3"});
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_Work_予約"_qs)->names(),
            QStringList({"Id", "日付", "勤務"}));
}

// The message names the file that failed (a roster file too, not the
// program's own database) and why.
TEST_F(FirstDb, AnUnopenableDatabaseStopsTheUpgradeWithItsMessage) {
  db::CnCloseAll();
  shell::state().DbName = u"missing.mde"_qs;
  const QString missing = shell::state().DbPath + u"/missing.mde"_qs;
  EXPECT_EQ(db::AddTableField(), -1);
  ASSERT_EQ(m_ui->texts(u"msgBox"_qs).size(), 1);
  const QString text = m_ui->texts(u"msgBox"_qs).front();
  EXPECT_TRUE(text.startsWith(u"データベースのオープンに失敗しました！\r\nデータベース "_qs +
                              missing + u" を開けません。\r\n"_qs))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"が見つかりません。"_qs)) << text.toStdString();
}

// A file that lacks saved queries gets them again, each named in log.txt,
// and reads through them; every read of them would fail otherwise.
TEST_F(FirstDb, MissingSavedQueriesAreMadeAgain) {
  exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (101, 3, 2)"_qs);
  for (const char* view : {"Q_予約", "Q_勤務表"})
    ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"DROP VIEW "_qs + QString::fromUtf8(view)),
              QString());
  ASSERT_EQ(db::AddTableField(), 0);
  EXPECT_EQ(rows(u"select Id, 日付, 勤務 from Q_予約"_qs), QStringList{u"101|3|2"_qs});
  EXPECT_EQ(rows(u"select count(*) from Q_勤務表"_qs), QStringList{u"0"_qs});
  EXPECT_TRUE(m_ui->texts(u"msgBox"_qs).isEmpty());
  QFile logFile(m_dir.path() + u"/log/log.txt"_qs);
  ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
  const QString log = cp932::decode(logFile.readAll());
  for (const char* view : {"Q_予約", "Q_勤務表"})
    EXPECT_TRUE(
        log.contains(u"クエリ %1 がなかったため、作り直しました。"_qs.arg(QString::fromUtf8(view))))
        << log.toStdString();
  // Made once: a second open finds them.
  const QStringList schema = rows(u"select name, sql from sqlite_master order by name"_qs);
  ASSERT_EQ(db::AddTableField(), 0);
  EXPECT_EQ(rows(u"select name, sql from sqlite_master order by name"_qs), schema);
}

// A saved query that cannot be made again (its name taken by an index)
// refuses the file, naming it; nothing of the upgrade is kept.
TEST_F(FirstDb, ASavedQueryThatCannotBeMadeRefusesTheFileNamingIt) {
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"DROP VIEW Q_予約"_qs), QString());
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"CREATE INDEX Q_予約 ON T_Work_予約 (Id)"_qs),
            QString());
  // A table the upgrade makes, which the refusal does not keep either.
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"DROP TABLE T_翌日不可勤務"_qs), QString());
  const QStringList before = rows(u"select name from sqlite_master order by name"_qs);
  EXPECT_EQ(db::AddTableField(), -1);
  ASSERT_EQ(m_ui->texts(u"msgBox"_qs).size(), 1);
  const QString text = m_ui->texts(u"msgBox"_qs).front();
  EXPECT_TRUE(text.contains(u"には次のクエリがなく、作り直せませんでした。\r\nQ_予約 ("_qs))
      << text.toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(u"select name from sqlite_master order by name"_qs), before);
}

// An index that cannot be made (another program took its name for a
// table) leaves the file opening as before, its reads finding the same
// rows; log.txt names it.
TEST_F(FirstDb, AnIndexThatCannotBeMadeIsLoggedAndTheFileOpens) {
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"DROP INDEX T_勤務表_日付"_qs), QString());
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"CREATE TABLE T_勤務表_日付 (a int)"_qs), QString());
  exec(u"insert into T_勤務表 (ID, 日付, 勤務No) values (101, #2024/04/02#, 1)"_qs);
  EXPECT_EQ(db::AddTableField(), 0);
  EXPECT_TRUE(m_ui->texts(u"msgBox"_qs).isEmpty());
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_TRUE(storedDaysIndex().isEmpty());
  EXPECT_EQ(rows(u"select ID from T_勤務表 where 日付 >= #2024/04/01# and 日付 <= #2024/04/30#"_qs),
            QStringList{u"101"_qs});
  QFile logFile(m_dir.path() + u"/log/log.txt"_qs);
  ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp932::decode(logFile.readAll())
                  .contains(u"インデックス T_勤務表_日付 を作れませんでした。"_qs));
}

// A file that declares a date column of the roster or of the holidays
// otherwise: reported as damaged and left as it is.
struct DatedTable {
  const char* name;
  const char16_t* table;
};

void PrintTo(const DatedTable& d, std::ostream* os) { *os << d.name; }

class MistypedDate : public FirstDb, public ::testing::WithParamInterface<DatedTable> {};

TEST_P(MistypedDate, IsReportedAsDamagedAndLeftAlone) {
  db::schema::Table t = *db::schema::findTable(str(GetParam().table));
  for (auto& c : t.columns)
    if (c.name == u"日付") c.type = u"int"_qs;
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), u"DROP TABLE "_qs + t.name), QString());
  ASSERT_EQ(db::schema::runOwnSql(db::Cn(), db::schema::createTableSql(t)), QString());
  const QStringList before = snapshot(db::Cn());
  EXPECT_EQ(db::AddTableField(), -1);
  ASSERT_EQ(m_ui->texts(u"msgBox"_qs).size(), 1);
  EXPECT_EQ(m_ui->texts(u"msgBox"_qs).front(),
            u"データベース "_qs + dbFile() + u" は壊れています。\r\n"_qs + t.name +
                u".日付 の型が正しくありません。\r\nバックアップから復元して下さい。"_qs);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(snapshot(db::Cn()), before);
}

INSTANTIATE_TEST_SUITE_P(FirstDb, MistypedDate,
                         ::testing::Values(DatedTable{"Roster", u"T_勤務表"},
                                           DatedTable{"Holidays", u"T_祝日表"}),
                         [](const ::testing::TestParamInfo<DatedTable>& info) {
                           return std::string(info.param.name);
                         });

// Another connection in the middle of a read keeps the upgrade's commit
// from taking the file: the failure is reported instead of success, as
// the reader's hold, and nothing of the upgrade is kept.
TEST_F(FirstDb, AFailedCommitIsReported) {
  exec(u"drop table T_曜日別条件"_qs);
  db::Connection reader;
  ASSERT_TRUE(reader.Open(dbFile()));
  ASSERT_GT(reader.BeginTrans(), 0);
  ASSERT_FALSE(testdb::dump(reader, u"select * from T_PrimeData"_qs).isEmpty());
  sqlite3_busy_timeout(db::Cn().handle(), 0);  // no waiting for the reader
  EXPECT_EQ(db::AddTableField(), -1);
  ASSERT_EQ(m_ui->texts(u"msgBox"_qs).size(), 1);
  EXPECT_EQ(m_ui->texts(u"msgBox"_qs).front(),
            u"データベースの更新に失敗しました！\r\n-2147467259 "
            u"ほかのプログラムがこのファイルを読み込み中のため、変更をファイルに書き込めません"
            u"でした。"_qs);
  reader.Close();
  EXPECT_FALSE(db::catalog::read(db::Cn())->has(u"T_曜日別条件"_qs));
}

// A stored roster of an earlier build, whose days the upgrade has not
// stored alone yet: the file holds no mark of that step.
class EarlierRoster : public FirstDb {
 protected:
  void store(const std::vector<const char*>& values) {
    exec(u"delete from T_勤務表"_qs);
    for (const char* v : values)
      exec(u"insert into T_勤務表 (ID, 日付, 勤務No) values "_qs + QString::fromUtf8(v));
    ASSERT_TRUE(db::Cn().runNative(u"PRAGMA user_version = 0"_qs));
  }
  // The rows as the file holds them, the day's text unconverted.
  QStringList stored() {
    db::QueryResult r;
    EXPECT_TRUE(db::Cn().runNative(
        u"select ID || '|' || 日付 || '|' || 勤務No from T_勤務表 order by ID, 日付"_qs, {}, &r));
    QStringList lines;
    for (const auto& row : r.rows) lines << row[0].toString();
    return lines;
  }
  QString log() const {
    QFile f(m_dir.path() + u"/log/log.txt"_qs);
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
};

struct PairCase {
  const char* name;
  std::vector<const char*> rows;  // inserted in this order
  QStringList kept;
  bool logged;  // a row dropped is named in log.txt
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class OneRowPerMemberAndDay : public EarlierRoster,
                              public ::testing::WithParamInterface<PairCase> {};

// A member's day held both as the day alone and at midnight is counted
// once: the upgrade keeps one row of it.
TEST_P(OneRowPerMemberAndDay, IsKeptOfADayHeldInBothForms) {
  store(GetParam().rows);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(stored(), GetParam().kept);
  EXPECT_EQ(log().contains(u"T_勤務表 の ID 106、2026/04/30 の行が二つありました。"_qs),
            GetParam().logged)
      << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneRowPerMemberAndDay,
    ::testing::Values(PairCase{"TheDayAloneStoredFirst",
                               {"(106, '2026-04-30', 0)", "(106, '2026-04-30 00:00:00', 1)"},
                               {"106|2026-04-30|0"},
                               true},
                      PairCase{"TheDayAtMidnightStoredFirst",
                               {"(106, '2026-04-30 00:00:00', 1)", "(106, '2026-04-30', 0)"},
                               {"106|2026-04-30|0"},
                               true},
                      PairCase{
                          "TwiceAtMidnight",
                          {"(106, '2026-04-30 00:00:00', 1)", "(106, '2026-04-30 00:00:00', 2)"},
                          {"106|2026-04-30|2"},
                          true},
                      PairCase{"TwiceAloneAndTwiceAtMidnight",
                               {"(106, '2026-04-30', 0)", "(106, '2026-04-30 00:00:00', 1)",
                                "(106, '2026-04-30', 2)", "(106, '2026-04-30 00:00:00', 3)"},
                               {"106|2026-04-30|0", "106|2026-04-30|2"},
                               true},
                      PairCase{"AnotherMembersDay",
                               {"(105, '2026-04-30', 3)", "(106, '2026-04-30 00:00:00', 1)",
                                "(106, '2026-04-29', 2)"},
                               {"105|2026-04-30|3", "106|2026-04-29|2", "106|2026-04-30|1"},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The days are stored alone at the first open of a file of an earlier
// build; later opens read none of its rows: a day that another program puts
// at midnight afterwards stays so.
TEST_F(EarlierRoster, HasItsDaysStoredAloneAtItsFirstOpenOnly) {
  store({"(106, '2026-04-30 00:00:00', 1)"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(stored(), QStringList{"106|2026-04-30|1"});
  exec(u"insert into T_勤務表 (ID, 日付, 勤務No) values (107, '2026-04-30 00:00:00', 2)"_qs);
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(stored(), QStringList({"106|2026-04-30|1", "107|2026-04-30 00:00:00|2"}));
}

// The days stored alone are found by date through the index of the stored
// days, which the rewrite made again.
TEST_F(EarlierRoster, ItsDaysStoredAloneAreFoundThroughTheIndex) {
  store({"(106, '2026-04-29 00:00:00', 1)", "(106, '2026-04-30 00:00:00', 2)",
         "(107, '2026-05-01', 3)"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(storedDaysIndex(), QStringList({u"日付"_qs, u"ID"_qs, u"勤務No"_qs}));
  EXPECT_EQ(rows(u"select ID, 勤務No from T_勤務表 indexed by T_勤務表_日付 where 日付 >= "
                 u"#2026/04/29# and 日付 <= #2026/04/30# order by 日付"_qs),
            QStringList({u"106|1"_qs, u"106|2"_qs}));
  EXPECT_EQ(rows(u"pragma integrity_check"_qs), QStringList{u"ok"_qs});
}

}  // namespace

namespace {

TEST(TypeText, OnlyDeclaredTypeWordsPass) {
  const std::pair<const char*, bool> cases[] = {
      {"int", true},         {"text(100)", true},
      {"LONGTEXT", true},    {"char(1)", true},
      {"YesNo", true},       {"int2", true},
      {"", false},           {"int; drop table T_名簿", false},
      {"text(10) x", false}, {"text(-1)", false},
  };
  for (const auto& [type, ok] : cases)
    EXPECT_EQ(db::schema::isTypeText(QString::fromUtf8(type)), ok) << type;
}

TEST_F(FirstDb, AddFieldTellsNewExistingAndRefusedColumns) {
  testsupport::UndeclaredSettingKeys undeclared;  // the new column is no declared key
  EXPECT_EQ(db::AddField(u"T_保守"_qs, u"新列 text(10)"_qs, u"新列"_qs, u"値"_qs), 0);
  EXPECT_EQ(db::GetDt(u"T_保守"_qs, u"新列"_qs).toString(), u"値"_qs);
  EXPECT_EQ(db::AddField(u"T_保守"_qs, u"新列 text(10)"_qs, u"新列"_qs, u"別"_qs), 1);
  EXPECT_EQ(db::GetDt(u"T_保守"_qs, u"新列"_qs).toString(), u"値"_qs);
  EXPECT_EQ(db::AddField(u"T_保守"_qs, u"悪い列 int; drop table T_名簿"_qs), -1);
  EXPECT_EQ(db::AddField(u"T_無い表"_qs, u"列 int"_qs), -1);
  EXPECT_TRUE(db::catalog::read(db::Cn())->has(u"T_名簿"_qs));
}

}  // namespace

namespace {

// A file of an earlier build (as writeOldFile writes it) holding April and
// May of 2026 stored for three members, April's days at midnight as
// earlier builds stored them: without the index of the stored days and
// without the mark of the days stored alone.
class OlderRosterFile : public FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    db::CnCloseAll();
    ASSERT_TRUE(QFile::remove(dbFile()));
    writeOldFile(dbFile());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db::CnOpen(), 0);
    ASSERT_TRUE(db::Cn().runNative(
        u"WITH RECURSIVE d(x) AS (SELECT '2026-04-01' UNION ALL SELECT date(x, '+1 day') FROM d "
        u"WHERE x < '2026-05-31') INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT m.ID, "
        u"CASE WHEN x < '2026-05' THEN x || ' 00:00:00' ELSE x END, (m.ID + julianday(x)) % 4, 0 "
        u"FROM d, (SELECT 101 AS ID UNION ALL SELECT 102 UNION ALL SELECT 103) AS m"_qs));
    db::CnCloseAll();
    db::lockfile::releaseAll();
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m_older = f.readAll();
  }
  // The file put back as it was before its first open.
  void putBack() {
    db::CnCloseAll();
    db::lockfile::releaseAll();
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(m_older), m_older.size());
  }
  // Each object of the open file: its definition and, for a table, its rows.
  std::map<QString, QStringList> objects() {
    std::map<QString, QStringList> out;
    for (const QString& line :
         testdb::dump(db::Cn(), u"select type, name, sql from sqlite_master"_qs)) {
      const QStringList f = line.split(u'|');
      QStringList& o = out[f.value(1)];
      o << line;
      if (f.value(0) == u"table") {
        QStringList rows = testdb::dump(db::Cn(), u"select * from ["_qs + f.value(1) + u']');
        rows.sort();
        o << rows;
      }
    }
    return out;
  }
  QString log() const {
    QFile f(m_dir.path() + u"/log/log.txt"_qs);
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
  QByteArray m_older;
};

// Refuses the n-th write that statements prepared on the handle would
// make (a table, an index, a trigger or a view made, changed or dropped,
// rows written, the file's mark of the days stored alone set), as a full
// disk or a damaged page would fail it.
struct NthWriteRefused {
  int n = 0;  // 0: none refused
  int seen = 0;
  // The step of the upgrade running, and that of each write, in order.
  int step = -1;
  std::vector<int> steps;
  static int judge(void* self, int action, const char* name, const char* arg, const char* schema,
                   const char*) {
    auto* r = static_cast<NthWriteRefused*>(self);
    bool write = false;
    switch (action) {
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE:
      case SQLITE_CREATE_INDEX:
      case SQLITE_CREATE_TABLE:
      case SQLITE_CREATE_TRIGGER:
      case SQLITE_CREATE_VIEW:
      case SQLITE_DROP_INDEX:
      case SQLITE_DROP_TABLE:
      case SQLITE_DROP_TRIGGER:
      case SQLITE_DROP_VIEW:
      case SQLITE_REINDEX:
        write = true;
        break;
      case SQLITE_ALTER_TABLE:
        write = true;
        name = arg;  // the table; `name` is its schema
        break;
      case SQLITE_PRAGMA:
        write = arg != nullptr && std::strcmp(name, "user_version") == 0;
        break;
      default:
        break;
    }
    // SQLite's own bookkeeping of the schema, which the statement that
    // made the object was judged for.
    if (!write || (schema && std::strcmp(schema, "temp") == 0) ||
        (name && std::strncmp(name, "sqlite_", 7) == 0))
      return SQLITE_OK;
    r->steps.push_back(r->step);
    return ++r->seen == r->n ? SQLITE_DENY : SQLITE_OK;
  }
};

// The objects of a file with their definitions brought to one case: a
// step that ran on a table before another (a key before its columns) may
// leave a column's type written otherwise.
std::map<QString, QStringList> inOneCase(std::map<QString, QStringList> objects) {
  for (auto& [name, object] : objects) object.front() = object.front().toLower();
  return objects;
}

// The first open of the older file fails at the first and at the last write
// of each step of its upgrade in turn: the step is left undone whole (the
// file as it was when the step began, every index whole), the failure is
// named in log.txt, and the next open completes the upgrade; the stored
// months are then listed with every row.
TEST_F(OlderRosterFile, AnUpgradeFailingAtEachStepLeavesItUndoneAndTheNextOpenCompletesIt) {
  // The whole upgrade: which step makes each write.
  NthWriteRefused all;
  {
    const db::UpgradeStepsWatched watched([&all](const QString&) { ++all.step; });
    putBack();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db::CnOpen(), 0);
    sqlite3_set_authorizer(db::Cn().handle(), &NthWriteRefused::judge, &all);
    ASSERT_EQ(db::UpgradeOpenDatabase(), QString());
    ASSERT_EQ(db::CnOpen(), 0);
    sqlite3_set_authorizer(db::Cn().handle(), nullptr, nullptr);
  }
  const std::vector<int>& stepOfWrite = all.steps;
  const std::map<QString, QStringList> upgraded = inOneCase(objects());
  ASSERT_TRUE(upgraded.contains(u"T_勤務表_日付"_qs));
  putBack();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::CnOpen(), 0);
  const std::map<QString, QStringList> older = objects();
  // The first and the last write of each step.
  std::vector<int> turns;
  for (size_t i = 0; i < stepOfWrite.size(); ++i)
    if (i == 0 || i + 1 == stepOfWrite.size() || stepOfWrite[i] != stepOfWrite[i - 1] ||
        stepOfWrite[i] != stepOfWrite[i + 1])
      turns.push_back(static_cast<int>(i) + 1);
  QSet<QString> failedSteps;
  for (const int n : turns) {
    SCOPED_TRACE(n);
    putBack();
    ASSERT_FALSE(HasFatalFailure());
    const qsizetype logged = log().size();
    ASSERT_EQ(db::CnOpen(), 0);
    const int failing = stepOfWrite[static_cast<size_t>(n) - 1];
    // The file when the failing step begins and when the next one does.
    std::map<QString, QStringList> atItsStart, afterIt;
    QString name;
    NthWriteRefused refuse{n, 0, -1, {}};
    const int& step = refuse.step;
    QString failure;
    {
      const db::UpgradeStepsWatched watched([&](const QString& what) {
        ++refuse.step;
        if (step == failing) {
          name = what;
          atItsStart = objects();
        } else if (step == failing + 1) {
          afterIt = objects();
        }
      });
      sqlite3_set_authorizer(db::Cn().handle(), &NthWriteRefused::judge, &refuse);
      failure = db::UpgradeOpenDatabase();
      ASSERT_EQ(db::CnOpen(), 0);
      sqlite3_set_authorizer(db::Cn().handle(), nullptr, nullptr);
    }
    ASSERT_GE(refuse.seen, n);
    SCOPED_TRACE(name.toStdString());
    failedSteps << name;
    const std::map<QString, QStringList> now = objects();
    if (!failure.isEmpty()) {
      EXPECT_TRUE(now == older) << "a refusal of the whole file keeps nothing of it";
    } else {
      EXPECT_TRUE((step > failing ? afterIt : now) == atItsStart) << "the step undone whole";
      EXPECT_TRUE(log().mid(logged).contains(name)) << log().mid(logged).toStdString();
    }
    EXPECT_EQ(testdb::dump(db::Cn(), u"pragma integrity_check"_qs), QStringList{u"ok"_qs});
    // The next open completes it.
    ASSERT_EQ(db::AddTableField(), 0);
    ASSERT_EQ(db::CnOpen(), 0);
    EXPECT_TRUE(inOneCase(objects()) == upgraded);
    model::period().PeriodStartDay = 1;
    QStringList listed;
    for (const model::StoredMonth& m : model::ReadNewestStoredMonths(12))
      listed << QStringLiteral("%1 %2 %3")
                    .arg(vb::defaultText(m.start), vb::defaultText(m.end))
                    .arg(m.count);
    const QStringList counted =
        testdb::dump(db::Cn(),
                     u"select count(勤務No) from T_勤務表 where 日付 >= '2026-05' union all select "
                     u"count(勤務No) from T_勤務表 where 日付 < '2026-05'"_qs);
    EXPECT_EQ(listed, (QStringList{u"2026/05/01 2026/05/31 "_qs + counted.value(0),
                                   u"2026/04/01 2026/04/30 "_qs + counted.value(1)}));
  }
  // Among them, every kind of step.
  for (const char16_t* step :
       {u"T_曜日別条件", u"T_PrimeData", u"T_Work_不可 の主キー", u"T_名簿 の主キー",
        u"T_名簿.メモ", u"日付だけの日", u"T_勤務表_日付"})
    EXPECT_TRUE(failedSteps.contains(str(step))) << str(step).toStdString();
}

// A file of the build that counted the stored days beside them (a table
// and three triggers): they go at its open.
TEST_F(OlderRosterFile, LosesTheCountsOfAnEarlierBuildAtItsOpen) {
  putBack();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::CnOpen(), 0);
  for (const char16_t* sql :
       {u"CREATE TABLE sys_stored_days (日付 date NOT NULL, 行数 INTEGER NOT NULL, 勤務数 "
        u"INTEGER NOT NULL, PRIMARY KEY (日付)) WITHOUT ROWID",
        u"INSERT INTO sys_stored_days SELECT 日付, count(*), count(勤務No) FROM T_勤務表 GROUP BY "
        u"日付",
        u"CREATE TRIGGER sys_stored_days_insert AFTER INSERT ON T_勤務表 BEGIN UPDATE "
        u"sys_stored_days SET 行数 = 行数 + 1 WHERE 日付 = NEW.日付; END",
        u"CREATE TRIGGER sys_stored_days_delete AFTER DELETE ON T_勤務表 BEGIN UPDATE "
        u"sys_stored_days SET 行数 = 行数 - 1 WHERE 日付 = OLD.日付; END",
        u"CREATE TRIGGER sys_stored_days_update AFTER UPDATE OF 日付, 勤務No ON T_勤務表 BEGIN "
        u"SELECT 1; END"})
    ASSERT_EQ(db::schema::runOwnSql(db::Cn(), str(sql)), QString());
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(u"select name from sqlite_master where name like 'sys_stored_days%'"_qs),
            QStringList());
  EXPECT_EQ(testdb::dump(db::Cn(), u"pragma integrity_check"_qs), QStringList{u"ok"_qs});
}

// Another program inserts, updates, deletes and replaces rows of the
// stored days (by rowid, and through a unique index it made): the program
// closed and opened again lists each month with the count of its rows.
TEST_F(OlderRosterFile, ListsTheRowsAnotherProgramWroteAsTheyAre) {
  putBack();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::AddTableField(), 0);
  db::CnCloseAll();
  db::lockfile::releaseAll();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(dbFile()).constData(), &other), SQLITE_OK);
  for (const char* sql :
       {"INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (104, '2026-05-02', 1, 0), (104, "
        "'2026-05-03', NULL, 0)",
        "UPDATE T_勤務表 SET 勤務No = NULL WHERE ID = 101 AND 日付 LIKE '2026-05-1%'",
        "UPDATE T_勤務表 SET ID = 105, 日付 = '2026-05-20' WHERE ID = 102 AND 日付 = '2026-04-20'",
        "DELETE FROM T_勤務表 WHERE 日付 = '2026-05-05'",
        "INSERT OR REPLACE INTO T_勤務表 (rowid, ID, 日付, 勤務No, 休平日) SELECT rowid, 106, "
        "'2026-05-30', 2, 0 FROM T_勤務表 WHERE ID = 103 AND 日付 = '2026-04-30'",
        "CREATE UNIQUE INDEX other_tool ON T_勤務表 (ID, 日付)",
        "INSERT OR REPLACE INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, '2026-05-31', 3, "
        "0), (101, '2026-05-29', NULL, 0)"})
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << " " << sqlite3_errmsg(other);
  sqlite3_close(other);
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  model::period().PeriodStartDay = 1;
  const std::vector<model::StoredMonth> listed = model::ReadNewestStoredMonths(12);
  ASSERT_EQ(listed.size(), 2u);
  for (const model::StoredMonth& m : listed) {
    SCOPED_TRACE(vb::defaultText(m.start).toStdString());
    EXPECT_EQ(QStringList{QString::number(m.count)},
              rows(QStringLiteral("select count(勤務No) from T_勤務表 where 日付 >= '%1' and 日付 "
                                  "<= '%2'")
                       .arg(vb::Format(vb::Variant(m.start), u"yyyy-mm-dd"_qs),
                            vb::Format(vb::Variant(m.end), u"yyyy-mm-dd"_qs))));
  }
}

}  // namespace
