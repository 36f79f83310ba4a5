// The first database holds every table, column, key and saved query of the
// schema, and the saved queries return their columns and rows.

#include <gtest/gtest.h>

#include <tuple>

#include "db/catalog.h"
#include "db/schema.h"
#include "db/schema_upgrade.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"

namespace {

using testdb::FirstDb;

// Walks the schema's own list of tables and compares it with what the catalog reads back from the
// database. Column names must match in order, so a column added at another position fails too.
TEST_F(FirstDb, HoldsEveryTableWithItsColumnsAndKey) {
  for (const db::schema::Table& t : db::schema::tables()) {
    SCOPED_TRACE(t.name.toStdString());
    // Stops at a missing table, before its columns are asked for through the returned pointer.
    ASSERT_TRUE(db::catalog::read(db::Cn())->has(t.name));
    QStringList expected;
    for (const db::schema::Column& c : t.columns) expected << c.name;
    EXPECT_EQ(db::catalog::read(db::Cn())->columns(t.name)->names(), expected);
    // An autonumber column is the table's key in SQLite.
    QStringList key = t.primaryKey;
    // A COUNTER column replaces whatever key the schema lists for the table. Without one, key
    // stays as listed, and an empty list then means that the table must have no key.
    for (const db::schema::Column& c : t.columns)
      if (c.type == u"COUNTER") key = QStringList{c.name};
    EXPECT_EQ(db::catalog::read(db::Cn())->columns(t.name)->primaryKey(), key);
  }
}

// Goes through the settings tables and their keys as the settings code lists them, so a key added
// there is covered here without a change to the test.
TEST_F(FirstDb, EachSettingsTableHasOneRowWithTheFirstValues) {
  for (const char16_t* table : db::settingTables()) {
    const QString name = QString::fromUtf16(table);
    SCOPED_TRACE(name.toStdString());
    // Exactly one row is required, as GetDt is given a table and a key but nothing that would
    // choose between rows.
    EXPECT_EQ(db::GetRecordCount(name), vb::Variant(1));
    for (const db::SettingKey& k : db::settingKeysOf(name)) {
      SCOPED_TRACE(QString::fromUtf16(k.key).toStdString());
      // The comparison is loose because the stored type may differ from the type of the first
      // value. The second half accepts a key whose first value is Null, provided that the stored
      // value is Null too.
      EXPECT_TRUE(vb::looseEquals(db::GetDt(name, QString::fromUtf16(k.key)), k.firstValue()) ||
                  (k.firstValue().isNull() && db::GetDt(name, QString::fromUtf16(k.key)).isNull()));
    }
  }
  // Initialising all data ends with the allocation method 2, the period
  // January 2008 from day 1, and the other keys at their reset values.
  const std::tuple<const char16_t*, const char16_t*, long> cases[] = {
      {u"T_基本設定", u"確保優先", 2},    {u"T_PrimeData", u"作成年", 2008},
      {u"T_PrimeData", u"作成月", 1},     {u"T_PrimeData", u"基準開始日", 1},
      {u"T_PrimeData", u"作成開始日", 1}, {u"T_設定値", u"試行回数", 10},
  };
  // The key is added to the message because this loop sets no trace, and the values alone would
  // not tell which case failed.
  for (const auto& [table, key, value] : cases)
    EXPECT_EQ(db::GetDt(QString::fromUtf16(table), QString::fromUtf16(key)).toLong(), value)
        << QString::fromUtf16(key).toStdString();
}

TEST_F(FirstDb, ShipsTheFixedRows) {
  // The order by fixes the sequence, so the list can be compared directly. rows gives one text for
  // each row, with the fields joined by '|' as in "15000|10000" below.
  EXPECT_EQ(rows(u"select No from T_曜日別条件 order by No"_qs),
            QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(db::GetRecordCount(u"T_翌日不可勤務"_qs).toLong(), 100);
  EXPECT_EQ(db::GetRecordCount(u"T_休平日要人数"_qs).toLong(), 100);
  EXPECT_EQ(db::GetRecordCount(u"T_ColorPalette"_qs).toLong(), 46);
  EXPECT_EQ(db::GetRecordCount(u"T_書式_画面"_qs).toLong(), 12);
  EXPECT_EQ(rows(u"select No from T_TableList where テーブル名='T_曜日別条件'"_qs),
            QStringList{"16"});
  EXPECT_EQ(rows(u"select Width, Height from T_書式_画面 where No=0"_qs),
            QStringList{"15000|10000"});
  EXPECT_EQ(db::GetRecordCount(u"T_休日リスト"_qs).toLong(), 31);
}

// Opens each saved query through a recordset and looks its columns up by name. Their order is not
// checked and further columns pass; for Q_曜日別要人数 the list is empty, so just the opening is tested.
TEST_F(FirstDb, EveryViewOpensWithItsColumns) {
  const std::pair<const char16_t*, QStringList> cases[] = {
      {u"Q_勤務表",
       {"ID", "氏名", "日付", "勤務No", "区分", "勤務時間", "略称", "順", "休平日", "曜日"}},
      {u"Q_全名簿", {"ID", "氏名", "除外"}},
      {u"Q_Member_Scdl", {"ID", "グループNo"}},
      {u"Q_個人情報表", {"ID", "予定休み数", "許容日数", "氏名"}},
      {u"Q_不可", {"Id", "日付", "勤務"}},
      {u"Q_予約", {"Id", "日付", "勤務"}},
      {u"Q_休平日要人数", {"No", "勤務名", "略称", "平日人数", "休日人数"}},
      {u"Q_休日_exl", {"No", "d", "w", "祝日", "固定休", "休日"}},
      {u"Q_日別要員", {"日付"}},
      {u"Q_個人別", {"Id", "日付", "勤務名", "略称", "区分", "開始時刻", "終了時刻", "勤務時間"}},
      {u"Q_曜日別要人数", {}},
  };
  // Ties the list to the schema: a view added there without a case here fails at this line instead
  // of going untested.
  ASSERT_EQ(std::size(cases), db::schema::views().size());
  for (const auto& [name, columns] : cases) {
    SCOPED_TRACE(QString::fromUtf16(name).toStdString());
    db::Recordset rs;
    ASSERT_TRUE(rs.Open(u"select * from "_qs + QString::fromUtf16(name), db::Cn(), db::adOpenKeyset,
                        db::adLockReadOnly));
    for (const QString& c : columns) EXPECT_GE(rs.fieldIndex(c), 0) << c.toStdString();
  }
}

// The view builds its 31 rows from the year, month and first day in T_PrimeData, whatever the
// length of the month. Row 31 lies 30 days after row 1: from 2008/12/21 that gives 51 December,
// which is 20 January 2009.
TEST_F(FirstDb, HolidaySourceListsTheThirtyOneDaysOfThePeriod) {
  struct Case {
    int year, month, first;
    const char* day1;
    int weekday1;
    const char* day31;
  };
  const Case cases[] = {
      {2008, 1, 1, "2008/01/01", 3, "2008/01/31"},
      {2009, 2, 1, "2009/02/01", 1, "2009/03/03"},   // 28 days: rows 29..31 run into March
      {2008, 4, 31, "2008/05/01", 5, "2008/05/31"},  // the 31st of a 30-day month rolls over
      {2008, 12, 21, "2008/12/21", 1, "2009/01/20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day1);
    // No where clause is needed, since T_PrimeData holds a single row. The update comes before the
    // recordset is opened, so that the view is worked out for the new period.
    exec(QStringLiteral("update T_PrimeData set 作成年=%1, 作成月=%2, 基準開始日=%3")
             .arg(c.year)
             .arg(c.month)
             .arg(c.first));
    db::Recordset rs;
    ASSERT_TRUE(
        rs.Open(u"select * from Q_休日_exl"_qs, db::Cn(), db::adOpenKeyset, db::adLockReadOnly));
    ASSERT_EQ(rs.RecordCount(), 31);
    // Asks for a real date first, because the text comparison below would also pass for a plain
    // string of the same look.
    ASSERT_TRUE(rs.value(1).isDate());
    EXPECT_EQ(rs.value(0).toLong(), 1);
    EXPECT_EQ(rs.value(1).toString(), QString::fromLatin1(c.day1));
    // Weekdays count from Sunday as 1, so Tuesday 2008/01/01 gives 3 and Sunday 2009/02/01 gives
    // 1.
    EXPECT_EQ(rs.value(2).toLong(), c.weekday1);
    EXPECT_EQ(rs.value(3).toString(), QString());
    EXPECT_EQ(rs.value(5).toLong(), 0);
    // Moves to the last of the 31 rows; the checks above read the row on which the recordset
    // opened.
    rs.MoveLast();
    EXPECT_EQ(rs.value(0).toLong(), 31);
    EXPECT_EQ(rs.value(1).toString(), QString::fromLatin1(c.day31));
  }
}

// Two members, one shift type and two roster days are enough to tell the joins of the views apart:
// which of them keep a day whose shift number has no shift type, and which drop it.
TEST_F(FirstDb, RosterViewJoinsMembersAndShiftTypes) {
  exec(u"insert into T_名簿 (ID, 除外, 並び順, 氏名, グループNo) values (7, 0, 2, '山田', 1)"_qs);
  // Member 8 is excluded, -1 being the stored form of True, and serves as the row that the group
  // list must leave out.
  exec(u"insert into T_名簿 (ID, 除外, 並び順, 氏名, グループNo) values (8, -1, 1, '佐藤', 1)"_qs);
  exec(
      u"insert into T_勤務種別表 (No, 勤務名, 略称, 区分, 勤務時間, 並び順) values (1, '日勤', '日', 1, 8, 1)"_qs);
  exec(u"insert into T_勤務表 (ID, 日付, 勤務No, 休平日) values (7, #2024/04/01#, 1, 0)"_qs);
  // Shift number 0 has no row in T_勤務種別表. The roster view still returns this day, with <null> in
  // the three columns taken from that table. 2024/04/07 is a Sunday, hence the 1 at the end of its
  // row, against 2 for Monday 2024/04/01.
  exec(u"insert into T_勤務表 (ID, 日付, 勤務No, 休平日) values (7, #2024/04/07#, 0, 2)"_qs);
  EXPECT_EQ(
      rows(
          u"select ID, 氏名, 勤務No, 区分, 勤務時間, 略称, 順, 休平日, 曜日 from Q_勤務表 order by 日付"_qs),
      QStringList({"7|山田|1|1|8|日|2|0|2", "7|山田|0|<null>|<null>|<null>|2|2|1"}));
  EXPECT_EQ(
      rows(u"select count(*) from Q_勤務表 where 日付 between #2024/04/01# and #2024/04/03#"_qs),
      QStringList{"1"});
  // Excluded members take no part in the group lists.
  EXPECT_EQ(rows(u"select ID from Q_Member_Scdl"_qs), QStringList{"7"});
  // This view keeps the day with shift 0 and gives it a Null name, whereas Q_日別要員 below returns
  // only the day that has a shift type.
  EXPECT_EQ(rows(u"select Id, 勤務名 from Q_個人別 order by 日付"_qs),
            QStringList({"7|日勤", "7|<null>"}));
  EXPECT_EQ(rows(u"select ID, 勤務名 from Q_日別要員"_qs), QStringList{"7|日勤"});
  // An update suffices because the table ships with its rows. Of those 100 the view returns the
  // single one whose shift type exists, number 1.
  exec(u"update T_休平日要人数 set 平日人数=3, 休日人数=2 where 勤務種別=1"_qs);
  EXPECT_EQ(rows(u"select * from Q_休平日要人数"_qs), QStringList{"1|日勤|日|3|2"});
}

// Fills one row in each table behind the views, with different values per column, so that swapped
// columns would show in the joined text.
TEST_F(FirstDb, MemberAndConditionViewsReturnTheirRows) {
  exec(u"insert into T_名簿 (ID, 除外, 並び順, 氏名, グループNo) values (7, 0, 2, '山田', 1)"_qs);
  exec(u"insert into T_Work_予定休み数 (Id, 予定休み数, 許容日数) values (7, 9, '1')"_qs);
  exec(u"insert into T_Work_不可 (Id, 日付, 勤務) values (7, 3, 5)"_qs);
  exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (7, 4, 2)"_qs);
  // The days not named here stay Null. The expected row therefore reads 1 for the shift, 1 for
  // Sunday, five times <null> for Monday to Friday, then 2 for Saturday and 3 for holidays.
  exec(u"update T_休平日要人数 set 日=1, 土=2, 休日=3 where 勤務種別=1"_qs);
  EXPECT_EQ(rows(u"select ID, 氏名, 除外 from Q_全名簿"_qs), QStringList{"7|山田|False"});
  EXPECT_EQ(rows(u"select ID, 予定休み数, 許容日数, 氏名 from Q_個人情報表 where ID=7"_qs),
            QStringList{"7|9|1|山田"});
  EXPECT_EQ(rows(u"select * from Q_不可"_qs), QStringList{"7|3|5"});
  EXPECT_EQ(rows(u"select * from Q_予約"_qs), QStringList{"7|4|2"});
  EXPECT_EQ(rows(u"select * from Q_曜日別要人数 where 勤務種別=1"_qs),
            QStringList{"1|1|<null>|<null>|<null>|<null>|<null>|2|3"});
}

// Every Yes/No column of a database with its default, "<null>" for none.
QStringList yesNoDefaults(db::Connection& cn) {
  QStringList l;
  for (const QString& t : db::catalog::read(cn)->tables(false)) {
    db::QueryResult r;
    EXPECT_TRUE(cn.runNative(
        QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?) WHERE type = 'YesNo'"),
        {vb::Variant(t)}, &r));
    for (const auto& row : r.rows)
      l << t + u'.' + row[0].toString() + u'=' +
               (row[1].isNull() ? QStringLiteral("<null>") : row[1].toString());
  }
  // Sorted, so that the result does not depend on the order in which the catalog lists the tables.
  l.sort();
  return l;
}

// The first database gives a Yes/No column the default that the layout
// gives the field, so that a member or shift type added without the value
// takes part; the rest have none. An older file's tables keep theirs.
TEST_F(FirstDb, YesNoColumnsHaveTheLayoutsDefaults) {
  QStringList expected{
      "T_PrimeData.Win64=<null>",
      "T_プログラム設定値.乱数CountUp=0",
      "T_休日.NoNationalHoliday=0",
      "T_休日.平日勤務集中=<null>",
      "T_休日.要員曜日指定休日指定=0",
      "T_勤務種別表.緩和対象外=0",
      "T_名簿.除外=0",
      "T_基本設定.休日対象外=<null>",
      "T_基本設定.初期値使用=<null>",
      "T_基本設定.割当勤務=<null>",
      "T_基本設定.勤務日数調整=<null>",
      "T_基本設定.勤務時間調整=0",
      "T_基本設定.勤務集中=<null>",
      "T_基本設定.荷重_設定展開=0",
      "T_基本設定.試行_設定展開=0",
      "T_基本設定.過去累計使用=<null>",
      "T_基本設定.連続必須休日スキップ=<null>",
      "T_設定値.HTML_SheetData=0",
      "T_設定値.シフト表もスクロール=0",
      "T_設定値.シフト表非初期化=<null>",
      "T_設定値.バックグラウンド=0",
      "T_設定値.ヘルプ表示=<null>",
      "T_設定値.前回使用DB自動起動=<null>",
      "T_設定値.旧暦表示=<null>",
      "T_設定値.時間集計=0",
      "T_設定値.最新シフト自動読込=0",
      "T_設定値.自動保護=<null>",
      "T_設定値.自動再挑戦=<null>",
      "T_設定値.自動最大化=<null>",
  };
  // Sorted by the same rule as the list from yesNoDefaults; the order in which the names are
  // written above then has no effect.
  expected.sort();
  EXPECT_EQ(yesNoDefaults(db::Cn()), expected);
  // Leaves out 除外, and the next insert leaves out 緩和対象外, so that the default of 0 has to supply
  // the value. It reads back as False and not as Null.
  exec(u"insert into T_名簿 (ID, 氏名) values (7, '山田')"_qs);
  exec(u"insert into T_勤務種別表 ([No], 勤務名, 略称) values (7, '早番', '早')"_qs);
  EXPECT_EQ(rows(u"select 除外 from T_名簿"_qs), QStringList{"False"});
  EXPECT_EQ(rows(u"select 緩和対象外 from T_勤務種別表"_qs), QStringList{"False"});

  // Puts the table into the state of an older file, without defaults. The upgrade step must then
  // succeed and still leave 除外 with none.
  withoutDefaults(u"T_名簿"_qs);
  ASSERT_EQ(db::AddTableField(), 0);
  EXPECT_TRUE(yesNoDefaults(db::Cn()).contains(u"T_名簿.除外=<null>"_qs));
}

// Uses no fixture, because the file under test is the one the build wrote and not a database made
// for the test.
TEST(FirstDatabaseFile, TheBuildLaysItDownInTheProgramFolder) {
  const QString file = QStringLiteral(TESSALY_PROGRAM_DIR "/Shift/App_Data/shift_db.mde");
  ASSERT_TRUE(QFile::exists(file)) << "the build step that writes the first database did not run";
  QTemporaryDir dir;
  const QString copy = dir.path() + QStringLiteral("/shift_db.mde");
  // Works on a copy in a temporary folder, so the file in the program folder is never opened by
  // this test.
  ASSERT_TRUE(QFile::copy(file, copy));
  db::Connection cn;
  ASSERT_TRUE(cn.Open(copy));
  for (const db::schema::Table& t : db::schema::tables())
    EXPECT_TRUE(db::catalog::read(cn)->has(t.name));
  for (const db::schema::View& v : db::schema::views())
    EXPECT_TRUE(db::catalog::read(cn)->has(v.name));
  // Close and the release of the locks come before the end of the scope, where the temporary
  // folder is removed with the copy in it.
  cn.Close();
  db::lockfile::releaseAll();
}

}  // namespace
