// The monthly snapshots of the condition tables: the list, a copy and its
// restore with the keys, a restore that fails leaving every live table as it
// was, and the drops of one month and of every snapshot.

#include <gtest/gtest.h>

#include <map>

#include "common/failed_reads.h"
#include "common/log_files.h"
#include "common/text_file.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "support/kept_months.h"
#include "support/other_writer.h"
#include "support/period_db_fixture.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The condition tables and the key each has after a restore, written apart
// from the list in the code.
const std::vector<std::pair<const char*, const char*>>& restoredKeys() {
  static const std::vector<std::pair<const char*, const char*>> keys = {
      {"T_PrimeData", "no"},
      {"T_Work_不可", "Id,日付"},
      {"T_Work_予約", "Id,日付"},
      {"T_HissuPattern", "No"},
      {"T_KinsiPattern", "No"},
      {"T_DayBefore_Table", "No"},
      {"T_Work", "Id"},
      {"T_Work_組み合せ条件", "No"},
      {"T_Work_組み合せ条件_Sub", ""},
      {"T_Work_組み合せ条件_Group", "No"},
      {"T_Work_要員", ""},
      {"T_Work_予定休み数", "Id"},
      {"T_グループ", "グループNo"},
      {"T_基本設定", "no"},
      {"T_休平日要人数", ""},
      {"T_勤務種別表", "No"},
      {"T_設定値", "no"},
      {"T_名簿", "ID"},
      {"T_曜日別条件", "No"},
  };
  return keys;
}

class MonthSnapshots : public testsupport::PeriodDb {
 protected:
  static QString prefix() { return QStringLiteral("202404_"); }
  // A statement in SQLite's own dialect.
  static void native(const QString& sql) {
    ASSERT_TRUE(db::Cn().runNative(sql)) << sql.toStdString();
  }

  // Every row of a table, sorted, and its key.
  QStringList content(const QString& table) {
    QStringList lines = rows(QStringLiteral("SELECT * FROM [%1]").arg(table));
    lines.sort();
    return lines;
  }
  static QString key(const QString& table) {
    return db::catalog::read(db::Cn())->columns(table)->primaryKey().join(u',');
  }
  // What a restore must leave alone or give back: rows and key of every
  // condition table.
  std::map<QString, std::pair<QStringList, QString>> liveTables() {
    std::map<QString, std::pair<QStringList, QString>> state;
    for (const auto& [table, _] : restoredKeys())
      state[u(table)] = {content(u(table)), key(u(table))};
    return state;
  }
  // What the catalog holds for a table, its own name left out: its CREATE
  // text and those of its indexes.
  static QStringList schemaOf(const QString& table) {
    db::QueryResult r;
    EXPECT_TRUE(db::Cn().runNative(QStringLiteral("SELECT type, replace(sql, ?1, '') FROM "
                                                  "sqlite_master WHERE tbl_name = ?1 ORDER BY "
                                                  "type, name"),
                                   {vb::Variant(table)}, &r));
    QStringList lines;
    for (const auto& row : r.rows) lines << row[0].toString() + u' ' + row[1].toString();
    return lines;
  }
  QStringList tablesWithPrefix(const QString& p) {
    QStringList names;
    for (const QString& n : db::catalog::read(db::Cn())->tables())
      if (n.startsWith(p)) names << n;
    return names;
  }
  // A row more or less in several live tables, so a restore has something
  // to give back.
  void changeLiveTables() {
    exec(u("INSERT INTO T_名簿 (ID, 除外, 氏名) VALUES (201, 0, '木村')"));
    exec(u("DELETE FROM T_Work_予約 WHERE Id=101"));
    exec(u("UPDATE T_PrimeData SET 作成月=5"));
    exec(u("INSERT INTO T_Work (Id, 日付, 勤務) VALUES (101, 1, 1)"));
    exec(u("DELETE FROM T_Work_組み合せ条件_Sub"));
    exec(u("UPDATE T_曜日別条件 SET 日曜=0"));
  }
};

TEST_F(MonthSnapshots, TheListHoldsTheConditionTablesAtPlacesTwoToTwenty) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(list.size(), 31);
  for (int place : {0, 1, 21, 25, 30}) EXPECT_TRUE(list[place].isEmpty()) << place;
  const auto& keys = restoredKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(list[static_cast<int>(i) + 2].section(u',', 0, 0), u(keys[i].first)) << i;
  EXPECT_EQ(list[16], u("T_休平日要人数"));
  EXPECT_EQ(db::MonthPrefix(2024, 4), prefix());
  EXPECT_EQ(db::MonthPrefix(987, 12), QStringLiteral("098712_"));
}

TEST_F(MonthSnapshots, ARestoreGivesBackEveryTableWithItsRowsAndKey) {
  const auto saved = liveTables();
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(tablesWithPrefix(prefix()).size(), restoredKeys().size());
  // A snapshot is a plain copy without key.
  for (const auto& [table, _] : restoredKeys()) {
    EXPECT_EQ(content(prefix() + u(table)), saved.at(u(table)).first) << table;
    EXPECT_EQ(key(prefix() + u(table)), QString()) << table;
  }

  changeLiveTables();
  ASSERT_EQ(db::RestoreCondTables(list, prefix(), {}), 0);
  for (const auto& [table, wantedKey] : restoredKeys()) {
    EXPECT_EQ(content(u(table)), saved.at(u(table)).first) << table;
    EXPECT_EQ(key(u(table)), u(wantedKey)) << table;
  }
}

// A restore onto live tables that a restore made already takes the rows
// over in place, without changing the schema: each table is left as the
// restore onto the first database's tables leaves it, its declaration,
// rows, key and indexes.
TEST_F(MonthSnapshots, ARestoreOverARestoredTableLeavesItAsTheFirstRestoreDid) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  changeLiveTables();
  ASSERT_EQ(db::RestoreCondTables(list, prefix(), {}), 0);
  std::map<QString, QStringList> first;
  for (const auto& [table, _] : restoredKeys())
    first[u(table)] = schemaOf(u(table)) + content(u(table));
  const qint64 schemaVersion = rows(u("PRAGMA schema_version")).value(0).toLongLong();
  changeLiveTables();
  ASSERT_EQ(db::RestoreCondTables(list, prefix(), {}), 0);
  for (const auto& [table, _] : restoredKeys())
    EXPECT_EQ(schemaOf(u(table)) + content(u(table)), first.at(u(table))) << table;
  // The reservations and unavailable shifts are keyed again by the restore
  // after their copy; every other table was taken over in place.
  EXPECT_LE(rows(u("PRAGMA schema_version")).value(0).toLongLong() - schemaVersion, 12);
}

// A month's rows that the live table's key refuses (two members of one ID)
// are copied as ever: the table comes back without the key they break.
TEST_F(MonthSnapshots, RowsThatBreakTheLiveKeyAreCopiedWithoutIt) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  ASSERT_EQ(db::RestoreCondTables(list, prefix(), {}), 0);
  ASSERT_EQ(key(u("T_名簿")), u("ID"));
  exec(u("INSERT INTO [202404_T_名簿] (ID, 除外, 氏名) VALUES (101, 0, '二人目')"));
  ASSERT_EQ(db::RestoreCondTables(list, prefix(), {}), 0);
  EXPECT_EQ(content(u("T_名簿")), content(prefix() + u("T_名簿")));
  EXPECT_EQ(key(u("T_名簿")), QString());
}

TEST_F(MonthSnapshots, AMonthWithoutSnapshotRestoresNothing) {
  const auto before = liveTables();
  EXPECT_NE(db::RestoreCondTables(db::GetCondTableList(), QStringLiteral("202403_"), {}), 0);
  EXPECT_EQ(liveTables(), before);
}

// A restore that stops at a later entry: its snapshot table missing, or the
// live table not one that a copy may replace.
struct FailureCase {
  const char* name;
  const char* table;
  bool liveIsView;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRestores : public MonthSnapshots, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRestores, LeaveEveryLiveTableAsItWas) {
  const FailureCase& c = GetParam();
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  changeLiveTables();
  const QString table = u(c.table);
  if (c.liveIsView) {
    native(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_old\"").arg(table));
    native(QStringLiteral("CREATE VIEW \"%1\" AS SELECT * FROM \"%1_old\"").arg(table));
  } else {
    exec(QStringLiteral("DROP TABLE [%1%2]").arg(prefix(), table));
  }
  const auto before = liveTables();

  EXPECT_NE(db::RestoreCondTables(list, prefix(), {}), 0);
  EXPECT_EQ(liveTables(), before);
  EXPECT_EQ(db::Cn().transactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, FailedRestores,
                         ::testing::Values(FailureCase{"SecondEntryMissing", "T_Work_不可", false},
                                           FailureCase{"WorkMissing", "T_Work", false},
                                           FailureCase{"LastEntryMissing", "T_曜日別条件", false},
                                           FailureCase{"MembersAView", "T_名簿", true}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

TEST_F(MonthSnapshots, ASecondSnapshotReplacesTheFirstTableByTable) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  changeLiveTables();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(tablesWithPrefix(prefix()).size(), restoredKeys().size());
  for (const auto& [table, _] : restoredKeys())
    EXPECT_EQ(content(prefix() + u(table)), content(u(table))) << table;
}

TEST_F(MonthSnapshots, ASecondSnapshotHasTheTablesOfAFreshCopy) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  changeLiveTables();
  // A live table with a column more, a copy that was given an index and one
  // that counts the rows it loses until it is dropped.
  native(u("ALTER TABLE T_名簿 ADD COLUMN 追加 int"));
  native(QStringLiteral("CREATE INDEX extra ON \"%1T_Work\" (Id)").arg(prefix()));
  native(u("CREATE TEMP TABLE lost (n INTEGER)"));
  native(QStringLiteral("CREATE TEMP TRIGGER counting AFTER DELETE ON \"%1T_グループ\" "
                        "BEGIN INSERT INTO lost VALUES (1); END")
             .arg(prefix()));
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  const QString fresh = QStringLiteral("202405_");
  ASSERT_EQ(db::SaveCondTables(list, {}, fresh), 0);
  for (const auto& [table, _] : restoredKeys()) {
    EXPECT_EQ(schemaOf(prefix() + u(table)), schemaOf(fresh + u(table))) << table;
    EXPECT_EQ(content(prefix() + u(table)), content(u(table))) << table;
  }
  EXPECT_EQ(schemaOf(prefix() + u("T_Work")).size(), 1);
  db::QueryResult lost;
  ASSERT_TRUE(db::Cn().runNative(u("SELECT COUNT(*) FROM lost"), {}, &lost));
  EXPECT_EQ(lost.rows[0][0].toLong(), 0);
}

TEST_F(MonthSnapshots, AFailedSnapshotKeepsTheMonthsPreviousCopy) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  const QStringList members = content(prefix() + u("T_名簿"));
  changeLiveTables();
  exec(u("DROP TABLE T_曜日別条件"));
  EXPECT_NE(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(content(prefix() + u("T_名簿")), members);
  EXPECT_EQ(tablesWithPrefix(prefix()).size(), restoredKeys().size());
}

TEST_F(MonthSnapshots, AnyOtherPrefixIsRefused) {
  const QStringList list = db::GetCondTableList();
  const QStringList before = db::catalog::read(db::Cn())->tables();
  for (const QString& bad : {u("2024_"), u("x]; DROP TABLE T_名簿; --"), u("T_"), u("2024041_")}) {
    EXPECT_NE(db::SaveCondTables(list, {}, bad), 0) << bad.toStdString();
    EXPECT_NE(db::RestoreCondTables(list, bad, {}), 0) << bad.toStdString();
    EXPECT_NE(db::DropCondTables(list, bad), 0) << bad.toStdString();
  }
  EXPECT_EQ(db::catalog::read(db::Cn())->tables(), before);
}

TEST_F(MonthSnapshots, DroppingAMonthDropsItsCopiesOnly) {
  const QStringList list = db::GetCondTableList();
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  ASSERT_EQ(db::SaveCondTables(list, {}, QStringLiteral("202403_")), 0);
  const QStringList before = db::catalog::read(db::Cn())->tables();

  EXPECT_EQ(db::DropCondTables(list, QStringLiteral("202402_")), 0);
  EXPECT_EQ(db::catalog::read(db::Cn())->tables(), before);

  EXPECT_EQ(db::DropCondTables(list, prefix()), 0);
  EXPECT_EQ(tablesWithPrefix(prefix()), QStringList());
  EXPECT_EQ(tablesWithPrefix(QStringLiteral("202403_")).size(), restoredKeys().size());
  for (const auto& [table, _] : restoredKeys())
    EXPECT_TRUE(db::catalog::read(db::Cn())->has(u(table))) << table;
}

// How each month's copy was made is recorded beside it and goes with it: a
// copy made again, or dropped (alone or by pattern), leaves no origin that
// a later copy would take for its own.
TEST_F(MonthSnapshots, HowAMonthWasKeptGoesWithItsCopy) {
  const QStringList list = db::GetCondTableList();
  const QString march = QStringLiteral("202403_");
  ASSERT_EQ(db::SaveCondTables(list, {}, march), 0);
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(), (QStringList{u("2024/3 0"), u("2024/4 0")}))
      << "none recorded yet";
  ASSERT_TRUE(db::RecordSnapshotOrigin(march, db::SnapshotOrigin::KeptAlone));
  ASSERT_TRUE(db::RecordSnapshotOrigin(prefix(), db::SnapshotOrigin::Store));
  EXPECT_EQ(testsupport::keptMonthOrigins(), (QStringList{u("2024/3 2"), u("2024/4 1")}));

  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(), (QStringList{u("2024/3 2"), u("2024/4 0")}))
      << "a plain copy again";
  ASSERT_TRUE(db::RecordSnapshotOrigin(prefix(), db::SnapshotOrigin::Store));
  ASSERT_EQ(db::DropCondTables(list, prefix()), 0);
  ASSERT_EQ(db::SaveCondTables(list, {}, prefix()), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(), (QStringList{u("2024/3 2"), u("2024/4 0")}))
      << "dropped with its copy";

  ASSERT_TRUE(db::DropTablesLike(u("######_T_*")));
  ASSERT_EQ(db::SaveCondTables(list, {}, march), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(), QStringList{u("2024/3 0")})
      << "dropped with every copy";
  EXPECT_FALSE(db::RecordSnapshotOrigin(u("x]; DROP TABLE T_名簿; --"), db::SnapshotOrigin::Store));
}

TEST_F(MonthSnapshots, DroppingByPatternTakesMatchingTablesOnly) {
  const char* tables[] = {"202404_T_名簿", "202312_T_",  "20244_T_名簿", "202404_Q_x",
                          "2024041_T_x",   "a02404_T_x", "202404_T_a]b"};
  for (const char* t : tables) native(QStringLiteral("CREATE TABLE \"%1\" (x INTEGER)").arg(u(t)));
  native(u("CREATE VIEW \"123456_T_v\" AS SELECT * FROM T_名簿"));
  const QStringList before = db::catalog::read(db::Cn())->tables();

  db::DropTablesLike(u("######_T_*"));

  QStringList expected = before;
  expected.removeOne(u("202404_T_名簿"));
  expected.removeOne(u("202312_T_"));
  EXPECT_EQ(db::catalog::read(db::Cn())->tables(), expected);
  // Views and the live tables are never taken.
  EXPECT_TRUE(expected.contains(u("123456_T_v")));
  EXPECT_TRUE(expected.contains(u("T_名簿")));
  EXPECT_TRUE(expected.contains(u("Q_勤務表")));
}

// A month's copy that would take away what a live table holds, or that
// cannot be read, is told by its table before anything is restored; a copy
// of a table a month may hold empty is not.
struct SnapshotDamageCase {
  const char* name;
  std::vector<const char*> statements;
  const char* says;
};
void PrintTo(const SnapshotDamageCase& c, std::ostream* os) { *os << c.name; }

class SnapshotDamages : public MonthSnapshots,
                        public ::testing::WithParamInterface<SnapshotDamageCase> {};

TEST_P(SnapshotDamages, NameTheTableThatWouldTakeTheLiveRowsAway) {
  ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), {}, prefix()), 0);
  for (const char* sql : GetParam().statements) native(u(sql));
  EXPECT_EQ(db::SnapshotDamage(prefix()), u(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, SnapshotDamages,
    ::testing::Values(
        SnapshotDamageCase{"AsStored", {}, ""},
        SnapshotDamageCase{
            "MembersEmpty", {"DELETE FROM \"202404_T_名簿\""}, "202404_T_名簿 に行がありません"},
        SnapshotDamageCase{"ShiftTypesEmpty",
                           {"DELETE FROM \"202404_T_勤務種別表\""},
                           "202404_T_勤務種別表 に行がありません"},
        SnapshotDamageCase{"WeekdayConditionsEmpty",
                           {"DELETE FROM \"202404_T_曜日別条件\""},
                           "202404_T_曜日別条件 に行がありません"},
        SnapshotDamageCase{"SettingsRowGone",
                           {"DELETE FROM \"202404_T_設定値\""},
                           "202404_T_設定値 に行がありません"},
        // A month may have no reservations, and a ward no members yet.
        SnapshotDamageCase{"ReservationsEmpty", {"DELETE FROM \"202404_T_Work_予約\""}, ""},
        SnapshotDamageCase{"MembersEmptyAsTheLiveTable",
                           {"DELETE FROM \"202404_T_名簿\"", "DELETE FROM T_名簿"},
                           ""},
        SnapshotDamageCase{"MembersUnreadable",
                           {"DROP TABLE \"202404_T_名簿\"",
                            "CREATE VIEW \"202404_T_名簿\" AS SELECT * FROM 無い表"},
                           "202404_T_名簿 を読み込めません (no such table: main.無い表)"}),
    [](const ::testing::TestParamInfo<SnapshotDamageCase>& info) { return info.param.name; });

// The check of a month's copy while another program writes the file could
// not read it: that is no damage, and it counts as a read that failed
// because the file is in use. Once the file is free the copy is sound.
TEST_F(MonthSnapshots, ACheckWhileAnotherProgramWritesSaysInUseNotDamaged) {
  ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), {}, prefix()), 0);
  const common::ReadWatch watch;
  {
    const testsupport::OtherWriter writer(dbFile(), "BEGIN EXCLUSIVE");
    EXPECT_EQ(db::SnapshotDamage(prefix()), std::nullopt);
  }
  EXPECT_TRUE(watch.anotherProgramHeld());
  EXPECT_TRUE(watch.failedText().startsWith(u("ほかのプログラムがこのファイルに書き込み中")))
      << watch.failedText().toStdString();
  EXPECT_EQ(db::SnapshotDamage(prefix()), QString());
}

TEST_F(MonthSnapshots, ADatabaseThatCannotBeListedIsOnlyLogged) {
  db::CnCloseAll();
  shell::state().DbName = u("missing.mde");
  const int boxes = static_cast<int>(m_ui->texts(QStringLiteral("msgBox")).size());

  db::DropTablesLike(u("######_T_*"));

  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), boxes);
  QStringList lines = textfile::readLines(common::logFolder() + QStringLiteral("/log_result.txt"));
  lines.removeAll(QString());
  ASSERT_EQ(lines.size(), 1);
  const QString stamp =
      vb::Format(vb::fromQDateTime(m_ui->now()), QStringLiteral("yyyy/mm/dd hh:nn:ss"));
  EXPECT_TRUE(lines[0].startsWith(stamp + u' ')) << lines[0].toStdString();
  EXPECT_GT(lines[0].size(), stamp.size() + 3);
}

}  // namespace
