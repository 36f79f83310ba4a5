// Taking tables and the stored roster from a second roster database: each
// import replaces what it takes in one go, and a failure changes nothing.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <optional>

#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "model/db_import.h"
#include "model/deleted_owners.h"
#include "support/damaged_files.h"
#include "support/kept_months.h"
#include "support/other_writer.h"
#include "support/source_db_fixture.h"

namespace {

using testsupport::SourceDb;

// Adds to the two databases of the fixture a query on the open one and a file that is no database.
// The tests change the source with execSource and the open file with exec, run an import, and then
// compare what main() reads.
class DbImportTest : public SourceDb {
 protected:
  // Opens the shared connection before it asks, so a test can call this right after an import
  // without regard to the state in which the import left that connection.
  QStringList main(const QString& sql) {
    db::CnOpen();
    return rows(sql);
  }
  QString notADatabase() {
    const QString path = m_dir.path() + QStringLiteral("/other/access.mdb");
    // The file is closed, and so written out, when `f` goes out of scope at the return; an import
    // that gets the path finds the whole content.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the literal holds zero bytes: without it QByteArray would stop
    // at the first one and be empty. 4 bytes and the 15 of the text make 19, and 100 repeats make
    // a file of 1900 bytes.
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19).repeated(100));
    return path;
  }
};

TEST_F(DbImportTest, OneTableIsReplacedByTheSourcesRowsKeepingKeyAndTypes) {
  // The source ends with two members, one changed and one new. Every other member of the open file
  // has to go, so the result shows a replacement and not a merge.
  execSource({QStringLiteral("DELETE FROM T_名簿 WHERE ID <> 101"),
              QStringLiteral("UPDATE T_名簿 SET 氏名 = '新しい名' WHERE ID = 101"),
              QStringLiteral("INSERT INTO T_名簿 (ID, 氏名) VALUES (12, '十二')")});
  ASSERT_EQ(model::CopyTableFromDb(QStringLiteral("T_名簿"), sourceFile()), 0);
  EXPECT_EQ(main(QStringLiteral("select ID, 氏名 from T_名簿 order by ID")),
            QStringList({QStringLiteral("12|十二"), QStringLiteral("101|新しい名")}));
  // A table made by CREATE TABLE AS would have neither a primary key nor the declared length.
  // Finding the key here and text(50) below shows that the rows went into a table with the
  // program's own definition.
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(QStringLiteral("T_名簿"))->primaryKey(),
            QStringList{QStringLiteral("ID")});
  EXPECT_EQ(
      db::catalog::read(db::Cn())->columns(QStringLiteral("T_名簿"))->type(QStringLiteral("氏名")),
      QStringLiteral("text(50)"));
}

// Members taken from a source whose table lacks 除外 take part, also in a
// file whose column has no default of its own.
TEST_F(DbImportTest, MembersFromASourceWithoutTheExcludedColumnTakePart) {
  withoutDefaults(QStringLiteral("T_名簿"));
  // SQLite rebuilds the table here by way of `kept`, because its new content comes from the table
  // that is dropped. The source is left with three columns, without 除外 and without a key.
  execSource({QStringLiteral("CREATE TABLE kept AS SELECT ID, 氏名, 並び順 FROM T_名簿"),
              QStringLiteral("DROP TABLE T_名簿"),
              QStringLiteral("CREATE TABLE T_名簿 AS SELECT * FROM kept"),
              QStringLiteral("DROP TABLE kept")});
  ASSERT_EQ(model::CopyTableFromDb(QStringLiteral("T_名簿"), sourceFile()), 0);
  EXPECT_EQ(main(QStringLiteral("select ID, 除外 from T_名簿 where ID < 104 order by ID")),
            QStringList({QStringLiteral("101|False"), QStringLiteral("102|False"),
                         QStringLiteral("103|False")}));
  // A Null is not equal to 0 in SQL, so a member left without a value would be missing from this
  // count even if it were shown as False.
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_名簿 where 除外 = 0")),
            QStringList{QStringLiteral("6")});
}

TEST_F(DbImportTest, AFailedCopyKeepsTheTableAndAMissingOneIsMadeFromTheSchema) {
  // The source's table is made without a key, so it accepts two rows numbered 1. The table of the
  // open file has グループNo as its key and cannot take both, which makes the copy fail while it
  // writes.
  execSource({QStringLiteral("DROP TABLE T_グループ"),
              QStringLiteral("CREATE TABLE T_グループ (グループNo int, グループ名 text(50))"),
              QStringLiteral("INSERT INTO T_グループ VALUES (1, 'a'), (1, 'b')")});
  const QStringList before = main(QStringLiteral("select * from T_グループ order by グループNo"));
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_グループ"), sourceFile()), -1);
  EXPECT_EQ(main(QStringLiteral("select * from T_グループ order by グループNo")), before);

  execSource({QStringLiteral("DELETE FROM T_グループ WHERE グループ名 = 'b'")});
  // With the duplicate gone from the source, the copy now meets the other case: the open file has
  // no such table to replace.
  exec(QStringLiteral("DROP TABLE T_グループ"));
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_グループ"), sourceFile()), 0);
  // The missing table is told to the user once, as a failed delete, and yet the import goes on and
  // returns 0.
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("テーブル削除エラー"));
  EXPECT_TRUE(m_ui->shown[0].text.startsWith(QStringLiteral("T_グループ　の削除エラー")));
  EXPECT_EQ(main(QStringLiteral("select グループNo, グループ名 from T_グループ")),
            QStringList{QStringLiteral("1|a")});
  // The source's table has no key, so this one can only come from the program's own definition of
  // the table.
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(QStringLiteral("T_グループ"))->primaryKey(),
            QStringList{QStringLiteral("グループNo")});
}

TEST_F(DbImportTest, TableExistsOnlyWhereTheSourceHasIt) {
  execSource({QStringLiteral("DROP TABLE T_グループ")});
  // Three answers are told apart: the table is there, it is not there, or the file could not be
  // asked. A caller must not take the last for the second.
  EXPECT_EQ(model::TableExistsInDb(sourceFile(), QStringLiteral("T_名簿")), true);
  EXPECT_EQ(model::TableExistsInDb(sourceFile(), QStringLiteral("T_グループ")), false);
  // A file that cannot be read tells nothing of its tables.
  EXPECT_EQ(model::TableExistsInDb(notADatabase(), QStringLiteral("T_名簿")), std::nullopt);
  EXPECT_EQ(
      model::TableExistsInDb(m_dir.path() + QStringLiteral("/none.mde"), QStringLiteral("T_名簿")),
      std::nullopt);
  {
    // Holds the source exclusively until the end of the block. The table asked for is one that the
    // source lacks, so an answer of false would happen to be true; it still has to be nullopt,
    // since nothing could be read.
    const testsupport::OtherWriter holder(sourceFile(), "BEGIN EXCLUSIVE");
    EXPECT_EQ(model::TableExistsInDb(sourceFile(), QStringLiteral("T_グループ")), std::nullopt);
  }
  // Asked for by itself, a table that the source lacks is a failure. The import of all tables
  // lists it as skipped instead.
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_グループ"), sourceFile()), -1);
  EXPECT_FALSE(main(QStringLiteral("select * from T_グループ")).isEmpty());
}

TEST_F(DbImportTest, TheOpenDatabaseIsKnownWhateverItsSpelling) {
  const QString link = m_dir.path() + QStringLiteral("/other/link.mde");
  ASSERT_TRUE(QFile::link(dbFile(), link));
  // All but the last two paths lead to the open file, by a link, a doubled slash or dotted parts,
  // so comparing the spelling would not do. A path with no file behind it is simply not the open
  // database.
  const struct {
    QString path;
    bool open;
  } cases[] = {{dbFile(), true},
               {link, true},
               {m_dir.path() + QStringLiteral("/Shift/./App_Data//shift_db.mde"), true},
               {m_dir.path() + QStringLiteral("/Shift/App_Data/../App_Data/shift_db.mde"), true},
               {sourceFile(), false},
               {m_dir.path() + QStringLiteral("/none.mde"), false}};
  for (const auto& c : cases)
    EXPECT_EQ(model::isOpenDatabase(c.path), c.open) << c.path.toStdString();
}

TEST_F(DbImportTest, AllTablesReplaceEveryTableAndCountThem) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  int steps = 0;
  const QStringList tables = {QStringLiteral("T_名簿"), QStringLiteral("T_グループ"),
                              QStringLiteral("T_勤務表")};
  // Filled beforehand to show that the import empties the list it is given: the caller reads only
  // the tables skipped by this call.
  QStringList skipped = {QStringLiteral("stale")};
  EXPECT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, [&] { ++steps; }), 3);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(skipped.isEmpty());
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")),
            QStringList{QStringLiteral("源")});
  EXPECT_FALSE(main(QStringLiteral("select * from T_グループ")).isEmpty());
}

// A table list that names no table, as the maintenance window's list is
// when it could not read T_TableList: nothing is imported, not even the
// month snapshots, and the import says why instead of reporting success.
TEST_F(DbImportTest, AllTablesOfAListThatNamesNoTableImportNothing) {
  // A month that the source does not have. An import that got as far as the months would remove
  // it, since the source's months take the place of the file's own, and the list of names below
  // would change.
  exec(QStringLiteral("CREATE TABLE [202403_T_PrimeData] AS SELECT * FROM T_PrimeData"));
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  const QString everything = QStringLiteral("select name from sqlite_master order by name");
  const QStringList tablesBefore = main(everything);
  const QStringList membersBefore = main(QStringLiteral("select * from T_名簿 order by ID"));
  // The last case matters most: one row without a name refuses the whole list, although the other
  // row names a table that could be imported.
  const struct {
    const char* name;
    QStringList tables;
  } cases[] = {{"no row", {}},
               {"rows without names", {QString(), QString()}},
               {"a row without a name", {QStringLiteral("T_名簿"), QString()}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int steps = 0;
    QStringList skipped;
    EXPECT_EQ(model::CopyTablesFromDb(c.tables, sourceFile(), skipped, [&] { ++steps; }), -1);
    EXPECT_EQ(db::Cn().error().text(),
              QStringLiteral("-2147467259 テーブルの一覧を読めないため、インポートできません。"));
    // The callback has not run even for the named table, so the list is checked before the first
    // table is taken.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(main(everything), tablesBefore);
    EXPECT_EQ(main(QStringLiteral("select * from T_名簿 order by ID")), membersBefore);
  }
}

// An import of all tables takes how the source's months were kept along
// with their copies: a month whose conditions were kept alone stays no
// stored month, and a source that records nothing leaves none recorded.
TEST_F(DbImportTest, AllTablesTakeHowEachMonthWasKept) {
  // The open file starts with a stored month of its own, 2024/4, which the source has no copy of.
  // It has to be gone after the import.
  exec(QStringLiteral("CREATE TABLE [202404_T_PrimeData] AS SELECT * FROM T_PrimeData"));
  ASSERT_TRUE(db::RecordSnapshotOrigin(QStringLiteral("202404_"), db::SnapshotOrigin::Store));
  const QString copy = QStringLiteral("CREATE TABLE [%1_T_PrimeData] AS SELECT * FROM T_PrimeData");
  const QStringList tables = {QStringLiteral("T_名簿")};
  QStringList skipped;
  // The source's records and copies differ on purpose. 202403_ has both, 202405_ has a copy
  // without a record, 202404_ has a record without a copy, and 'x' is no month at all.
  execSource({copy.arg(QStringLiteral("202403")), copy.arg(QStringLiteral("202405")),
              QStringLiteral("CREATE TABLE sys_snapshot_origins (prefix TEXT PRIMARY KEY, origin "
                             "INTEGER)"),
              QStringLiteral("INSERT INTO sys_snapshot_origins VALUES ('202403_', 2), ('202404_', "
                             "1), ('x', 1)")});
  // The result counts the tables of the list, here one; the two month copies that come along are
  // not in it.
  ASSERT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, {}), 1);
  // 2024/3 brings its origin 2, and 2024/5 reads as 0 because nothing was recorded for it. The
  // record of 202404_ makes no month without its copy.
  EXPECT_EQ(testsupport::keptMonthOrigins(),
            (QStringList{QStringLiteral("2024/3 2"), QStringLiteral("2024/5 0")}));

  execSource({QStringLiteral("DROP TABLE sys_snapshot_origins")});
  // The same import again, now from a source without the table of origins: 2024/3 goes from 2 to
  // 0, so the record taken the first time is removed and not left over.
  ASSERT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, {}), 1);
  EXPECT_EQ(testsupport::keptMonthOrigins(),
            (QStringList{QStringLiteral("2024/3 0"), QStringLiteral("2024/5 0")}));
}

// The owners deleted in the source, whose stored data its months keep,
// come with its months in place of those deleted in the file replaced; a
// source that records none leaves none.
TEST_F(DbImportTest, AllTablesTakeTheOwnersDeletedInTheSource) {
  db::CnOpen();
  // Member 131 is recorded only in the open file and 132 below only in the source, so a merge of
  // the two lists would show both.
  ASSERT_TRUE(model::RecordOwnerDeletions(db::Cn(), model::Owner::Member, {{131, {"本"}}}));
  // Each write has a connection of its own that ends with the call, so the source is no longer
  // open here when the import reads it. The lambda returns nothing, as ASSERT_TRUE requires of the
  // function it stands in.
  const auto recordInSource = [this](const std::function<bool(db::Connection&)>& write) {
    db::Connection source;
    ASSERT_TRUE(source.Open(sourceFile()));
    ASSERT_TRUE(write(source));
  };
  recordInSource([](db::Connection& source) {
    return model::RecordOwnerDeletions(source, model::Owner::Member, {{132, {"源"}}});
  });
  const QStringList tables = {QStringLiteral("T_名簿")};
  QStringList skipped;
  ASSERT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, {}), 1);
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Member),
            (model::DeletedOwners{{132, {QStringLiteral("源")}}}));

  // Empties the source's list, while the open file still holds 132 from the import before. Only an
  // import that also takes over an empty list leaves none.
  recordInSource([](db::Connection& source) { return model::ForgetOwnerDeletions(source); });
  ASSERT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, {}), 1);
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Member), model::DeletedOwners{});
}

// A file of an earlier installation lacks the tables that the upgrade adds:
// every table it has is taken, the open database keeps its own of the
// others, and those are listed.
TEST_F(DbImportTest, AllTablesFromAnOlderFileKeepTheTablesItLacks) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101"),
              QStringLiteral("DROP TABLE T_曜日別条件"),
              QStringLiteral("DROP TABLE T_翌日不可勤務")});
  // Makes a row of the open file recognisable: a table emptied and filled again with standard rows
  // would no longer equal `kept`.
  exec(QStringLiteral("UPDATE T_翌日不可勤務 SET Works = '2' WHERE 勤務No = 1"));
  const QStringList kept = main(QStringLiteral("select * from T_曜日別条件 order by 1")) +
                           main(QStringLiteral("select * from T_翌日不可勤務 order by 1"));
  ASSERT_FALSE(kept.isEmpty());
  int steps = 0;
  const QStringList tables = {QStringLiteral("T_名簿"), QStringLiteral("T_曜日別条件"),
                              QStringLiteral("T_勤務表"), QStringLiteral("T_翌日不可勤務")};
  QStringList skipped;
  // Two of the four tables are taken and counted, but the callback runs for all four, so a
  // progress display reaches its end also when tables are skipped.
  EXPECT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped, [&] { ++steps; }), 2);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(skipped,
            QStringList({QStringLiteral("T_曜日別条件"), QStringLiteral("T_翌日不可勤務")}));
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")),
            QStringList{QStringLiteral("源")});
  EXPECT_EQ(main(QStringLiteral("select * from T_曜日別条件 order by 1")) +
                main(QStringLiteral("select * from T_翌日不可勤務 order by 1")),
            kept);
}

// Only the tables imported are looked at: a date of the holiday table
// declared as text refuses neither the member table nor the roster.
TEST_F(DbImportTest, ATableNotImportedDoesNotRefuseTheSource) {
  ASSERT_EQ(testsupport::mistypeDate(sourceFile(), QStringLiteral("T_祝日表")), QString());
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_名簿"), sourceFile()), 0);
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")),
            QStringList{QStringLiteral("源")});
  model::SourceShiftRows read;
  EXPECT_TRUE(model::ReadSourceShiftRows(sourceFile(), std::nullopt, read));
  // The same source is refused once the holiday table itself is asked for, and the error names the
  // table and the column at fault.
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_祝日表"), sourceFile()), -1);
  EXPECT_TRUE(db::Cn().error().text().contains(QStringLiteral("T_祝日表.日付")));
}

// Sources that a restore would refuse as a backup of the tables asked for.
struct RefusedSource {
  const char* name;
  QStringList edits;   // on the source, each group in a connection of its own
  QStringList tables;  // asked for by the all-tables import
  QString named;       // what the refusal names
  // False for the cases about shift types, for which the test leaves the roster imports out.
  bool holdsRoster;    // the roster imports are asked the same
};
// GoogleTest finds this by the argument's type and prints the name of a failing case; without it
// the struct would be shown as raw bytes.
void PrintTo(const RefusedSource& c, std::ostream* os) { *os << c.name; }

// Two uses depend on the order. ADamagedSourcesFindingsGoToTheLog takes the third entry by its
// index, and the single-table import asks for the last of `tables`, which must therefore be the
// faulty table unless the fault is one of the whole file. The statements of an edit are split at a
// semicolon and a space, so none may contain these itself.
const RefusedSource kRefusedSources[] = {
    {"RosterDatedAsText",
     {QStringLiteral("DROP TABLE T_勤務表; "
                     "CREATE TABLE T_勤務表 (ID int, 日付 text(10), 勤務No int, 休平日 int, "
                     "予約 int); INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, 'abc', 1)")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務表")},
     QStringLiteral("T_勤務表"),
     true},
    {"WithoutItsSettingsTable",
     {QStringLiteral("DROP TABLE T_PrimeData")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_グループ")},
     QStringLiteral("T_PrimeData がありません"),
     true},
    // The index of the names no longer matches the rows it indexes: every
    // row still reads, only the integrity check finds it.
    {"FailingTheIntegrityCheck",
     {QStringLiteral("CREATE INDEX 氏名順 ON T_名簿 (氏名)"),
      QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                     "'CREATE INDEX 氏名順 ON T_名簿 (フリガナ)' WHERE name = '氏名順'; "
                     "PRAGMA writable_schema = OFF")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務表")},
     QString(),
     true},
    {"WithoutItsRoster",
     {QStringLiteral("DROP TABLE T_勤務表")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_グループ")},
     QStringLiteral("T_勤務表 がありません"),
     true},
    // The engine keeps a text in a column declared as a number.
    {"RosterShiftNumbersAsText",
     {QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-01', 'abc'), "
                     "(102, '2024-04-01', 'abc')")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務表")},
     QStringLiteral("T_勤務表.勤務No に数値でない値があります"),
     true},
    {"RosterMembersAsText",
     {QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES ('x', '2024-04-01', 1)")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務表")},
     QStringLiteral("T_勤務表.ID に数値でない値があります"),
     true},
    // The engine keeps a text longer than its column, which every save of
    // the shift types would then refuse.
    {"ShiftAbbreviationLongerThanItsColumn",
     {QStringLiteral("UPDATE T_勤務種別表 SET 略称 = '早番早番早番早番早番早' WHERE [No] = 2")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務種別表")},
     QStringLiteral(
         "T_勤務種別表.略称 に 10 文字を超える値があります (No = 2: '早番早番早番早番早番早')"),
     false},
    // Ten characters, one of them outside the basic plane: eleven UTF-16
    // units, as the saves count them.
    {"ShiftAbbreviationLongerThanItsColumnAsTheSavesCount",
     {QStringLiteral("UPDATE T_勤務種別表 SET 略称 = '𠮷早番早番早番早番早' WHERE [No] = 2")},
     {QStringLiteral("T_名簿"), QStringLiteral("T_勤務種別表")},
     QStringLiteral(
         "T_勤務種別表.略称 に 10 文字を超える値があります (No = 2: '𠮷早番早番早番早番早')"),
     false},
};

class RefusedSourceTest : public DbImportTest, public ::testing::WithParamInterface<RefusedSource> {
 protected:
  void SetUp() override {
    DbImportTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only. Without this check load()
    // would run on databases that were not prepared.
    if (HasFatalFailure()) return;
    load();
  }
  // Puts the three tables into one list to compare before and after. Each query is ordered,
  // because SQL promises no order of rows otherwise and equal tables could then compare as
  // different.
  QStringList stored() {
    return main(QStringLiteral("select * from T_名簿 order by ID")) +
           main(QStringLiteral("select * from T_勤務表 order by ID, 日付")) +
           main(QStringLiteral("select * from T_勤務種別表 order by [No]"));
  }
  // The reason is looked for on the connection of the open file, although the fault lies in the
  // source: that is where the imports leave what the user is told.
  void expectRefused(const RefusedSource& c) {
    EXPECT_FALSE(db::Cn().error().ok());
    EXPECT_TRUE(db::Cn().error().text().contains(c.named)) << db::Cn().error().text().toStdString();
  }
};

TEST_P(RefusedSourceTest, WritesNothingAndSaysWhy) {
  const RefusedSource& c = GetParam();
  // Renames every member, so that a copy that went through would show in stored(). The name and
  // its reading are also made to differ, which the integrity case needs: its index holds names but
  // is later declared to hold readings.
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源', フリガナ = 'ミナモト'"),
              QStringLiteral("DELETE FROM T_勤務表")});
  // Each edit gets a new connection. The integrity case relies on it: the index is first built
  // over the names, and the changed definition counts for connections that read the schema
  // afterwards.
  for (const QString& edit : c.edits) execSource(edit.split(QStringLiteral("; ")));
  const QStringList before = stored();
  int steps = 0;

  QStringList skipped;
  // The first table asked for is sound in most cases, yet the callback has not run once: the
  // source is checked as a whole before any table is taken.
  EXPECT_EQ(model::CopyTablesFromDb(c.tables, sourceFile(), skipped, [&] { ++steps; }), -1);
  expectRefused(c);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(model::CopyTableFromDb(c.tables.last(), sourceFile()), -1);
  expectRefused(c);
  // The roster has ways in of its own: reading its rows for a preview, importing those of
  // everyone, and importing those of one member. Each has to refuse the source by itself.
  if (c.holdsRoster) {
    model::SourceShiftRows read;
    EXPECT_FALSE(model::ReadSourceShiftRows(sourceFile(), std::nullopt, read));
    expectRefused(c);
    EXPECT_EQ(model::ImportShiftRows(sourceFile(), std::nullopt), -1);
    expectRefused(c);
    EXPECT_EQ(model::ImportShiftRows(sourceFile(), 101), -1);
  }
  // Compared once after all the attempts, so a write by any one of them would show.
  EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusedSourceTest, ::testing::ValuesIn(kRefusedSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal of a damaged source is short; SQLite's findings go to the log.
TEST_F(DbImportTest, ADamagedSourcesFindingsGoToTheLog) {
  // The third entry is the source whose index does not match its rows. Its edits run one after the
  // other on connections of their own, as in the test above.
  for (const QString& edit : kRefusedSources[2].edits) execSource(edit.split(QStringLiteral("; ")));
  EXPECT_EQ(model::CopyTableFromDb(QStringLiteral("T_名簿"), sourceFile()), -1);
  const QString refusal = db::Cn().error().text();
  EXPECT_TRUE(refusal.contains(QStringLiteral("log.txt"))) << refusal.toStdString();
  // The index is named only in SQLite's finding, so its absence shows that the finding was not
  // copied into the message.
  EXPECT_FALSE(refusal.contains(QStringLiteral("氏名順"))) << refusal.toStdString();
  QFile log(m_dir.path() + QStringLiteral("/log/log.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Part of the wording of SQLite's integrity check for a row that has no matching entry in an
  // index.
  EXPECT_TRUE(log.readAll().contains("missing from index"));
}

TEST_F(DbImportTest, AFailureMidwayOrAnUnreadableSourceChangesNothing) {
  // The second table's rows break the open database's key.
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101"),
              QStringLiteral("DROP TABLE T_グループ"),
              QStringLiteral("CREATE TABLE T_グループ (グループNo int, グループ名 text(50))"),
              QStringLiteral("INSERT INTO T_グループ VALUES (1, 'a'), (1, 'b')")});
  const QStringList before = main(QStringLiteral("select * from T_名簿 order by ID"));
  // The order matters: the sound table comes first and the failing one second, so the members must
  // get their old rows back when the groups fail.
  const QStringList tables = {QStringLiteral("T_名簿"), QStringLiteral("T_グループ")};
  QStringList skipped;
  EXPECT_EQ(model::CopyTablesFromDb(tables, sourceFile(), skipped), -1);
  EXPECT_FALSE(db::Cn().error().ok());
  EXPECT_EQ(main(QStringLiteral("select * from T_名簿 order by ID")), before);
  EXPECT_EQ(model::CopyTablesFromDb(tables, notADatabase(), skipped), -1);
  EXPECT_EQ(main(QStringLiteral("select * from T_名簿 order by ID")), before);
}

class ShiftImportTest : public DbImportTest {
 protected:
  void SetUp() override {
    DbImportTest::SetUp();
    if (HasFatalFailure()) return;
    load();
  }
};

TEST_F(ShiftImportTest, ShiftNumbersTheShiftTypesLackAreListed) {
  // Each unknown number is followed by a comma, the last one too: of 3, 5 and 7 the result is
  // "5,7,". An empty result means that all numbers are known.
  const struct {
    QStringList numbers;
    QString unknown;
  } cases[] = {
      {{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("999"),
        QStringLiteral("1"), QStringLiteral("4")},
       QString()},
      {{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")}, QStringLiteral("5,7,")}};
  for (const auto& c : cases) EXPECT_EQ(model::UnknownShiftNumbers(c.numbers), c.unknown);
}

TEST_F(ShiftImportTest, OneMembersRowsAreReplacedWithTheirMarks) {
  // Member 101 has a row with shift 7 that must not come along when only member 12 is asked for:
  // it may appear neither among the numbers read nor in the open roster.
  execSource({QStringLiteral("DELETE FROM T_勤務表"),
              QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) VALUES "
                             "(12, '2024-04-01', 2, 1, -1), (12, '2024-04-02', 0, 2, 0), "
                             "(101, '2024-04-01', 7, 0, 0)")});
  const QStringList others =
      main(QStringLiteral("select * from T_勤務表 where ID <> 12 order by ID, 日付"));
  model::SourceShiftRows read;
  ASSERT_TRUE(model::ReadSourceShiftRows(sourceFile(), 12, read));
  // The numbers come as 0 and 2, although the first day holds 2 and the second 0, so they do not
  // follow the order of the days.
  EXPECT_EQ(read.shiftNumbers, QStringList({QStringLiteral("0"), QStringLiteral("2")}));
  EXPECT_EQ(read.count, 2);
  EXPECT_EQ(model::ImportShiftRows(sourceFile(), 12), 2);
  EXPECT_EQ(
      main(QStringLiteral("select ID, 日付, 勤務No, 休平日, 予約 from T_勤務表 where ID = 12 "
                          "order by 日付")),
      QStringList({QStringLiteral("12|2024/04/01|2|1|-1"), QStringLiteral("12|2024/04/02|0|2|0")}));
  EXPECT_EQ(main(QStringLiteral("select * from T_勤務表 where ID <> 12 order by ID, 日付")),
            others);
}

TEST_F(ShiftImportTest, MoreRowsThanASixteenBitCountImport) {
  // Numbers 0 to 39999 become 40 members, 1000 to 1039, with 1000 days each: 999 is the last day
  // of member 1000, and 1000 the first day of member 1001. No member has a day twice, and 40000 is
  // above 32767, the largest signed 16-bit number.
  execSource({QStringLiteral("DELETE FROM T_勤務表"),
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 39999) INSERT INTO T_勤務表 (ID, 日付, 勤務No) "
                             "SELECT 1000 + i / 1000, date('2020-01-01', '+' || (i % 1000) || "
                             "' days'), 1 FROM n")});
  model::SourceShiftRows read;
  ASSERT_TRUE(model::ReadSourceShiftRows(sourceFile(), std::nullopt, read));
  EXPECT_EQ(read.count, 40000);
  EXPECT_EQ(model::ImportShiftRows(sourceFile(), std::nullopt), 40000);
  // The total equals the source's rows, so an import without a member number also removes the rows
  // that the open roster had.
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_勤務表")),
            QStringList{QStringLiteral("40000")});
}

struct MidnightImport {
  const char* name;
  // True when the import returned the value that means success for it, which differs between the
  // imports.
  std::function<bool(const QString& source)> import;
};
void PrintTo(const MidnightImport& c, std::ostream* os) { *os << c.name; }

class DaysAtMidnight : public ShiftImportTest,
                       public ::testing::WithParamInterface<MidnightImport> {};

// A source whose roster and holidays hold their days at 00:00:00: each
// import stores them as the day alone, the form that the reads of a period
// find, in its own transaction.
TEST_P(DaysAtMidnight, AreImportedAsTheDaysAlone) {
  execSource({QStringLiteral("DELETE FROM T_勤務表"), QStringLiteral("DELETE FROM T_祝日表"),
              QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (12, "
                             "'2024-04-01 00:00:00', 2), (12, '2024-04-30 00:00:00', 1)"),
              QStringLiteral("INSERT INTO T_祝日表 VALUES ('2024-04-29 00:00:00', '昭和の日')")});
  ASSERT_TRUE(GetParam().import(sourceFile())) << db::Cn().error().text().toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  db::QueryResult r;
  // The roster gives its days whatever their form, but the holidays only those that still contain
  // a space, that is, a time. Two rows are thus expected from every import, also from those that
  // leave the holidays alone.
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("SELECT '[' || 日付 || ']' FROM T_勤務表 WHERE ID = 12 UNION ALL "
                     "SELECT '[' || 日付 || ']' FROM T_祝日表 WHERE 日付 GLOB '* *' ORDER BY 1"),
      {}, &r));
  QStringList days;
  for (const auto& row : r.rows) days << row[0].toString();
  // Bracketed: the stored texts, not the dates they read as.
  EXPECT_EQ(days, QStringList({QStringLiteral("[2024-04-01]"), QStringLiteral("[2024-04-30]")}));
  // Looks the day up as a date. A stored '2024-04-30 00:00:00' is a different text from
  // '2024-04-30' and would not be found.
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_勤務表 where 日付 = #2024/04/30#")),
            QStringList{QStringLiteral("1")});
}

INSTANTIATE_TEST_SUITE_P(
    Imports, DaysAtMidnight,
    ::testing::Values(MidnightImport{"TheRosterTable",
                                     [](const QString& source) {
                                       // The import of a single table returns 0 for success, not a
                                       // count.
                                       return model::CopyTableFromDb(QStringLiteral("T_勤務表"),
                                                                     source) == 0;
                                     }},
                      MidnightImport{"AllTables",
                                     [](const QString& source) {
                                       QStringList skipped;
                                       // The 2 counts the tables taken; in the two roster imports
                                       // below it counts the rows, both of member 12.
                                       return model::CopyTablesFromDb({QStringLiteral("T_勤務表"),
                                                                       QStringLiteral("T_祝日表")},
                                                                      source, skipped) == 2;
                                     }},
                      MidnightImport{"EveryMembersShifts",
                                     [](const QString& source) {
                                       return model::ImportShiftRows(source, std::nullopt) == 2;
                                     }},
                      MidnightImport{"OneMembersShifts",
                                     [](const QString& source) {
                                       return model::ImportShiftRows(source, 12) == 2;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Finds the holiday by its date and not by its stored text, so it covers what a lookup in the
// holiday table sees after the import.
TEST_F(ShiftImportTest, HolidaysImportedAtMidnightAreTheDaysAlone) {
  execSource({QStringLiteral("DELETE FROM T_祝日表"),
              QStringLiteral("INSERT INTO T_祝日表 VALUES ('2024-04-29 00:00:00', '昭和の日')")});
  ASSERT_EQ(model::CopyTableFromDb(QStringLiteral("T_祝日表"), sourceFile()), 0);
  EXPECT_EQ(main(QStringLiteral("select 祝日名 from T_祝日表 where 日付 = #2024/04/29#")),
            QStringList{QStringLiteral("昭和の日")});
}

TEST_F(ShiftImportTest, ASourceThatIsNoDatabaseIsNotRead) {
  model::SourceShiftRows read;
  EXPECT_FALSE(model::ReadSourceShiftRows(notADatabase(), std::nullopt, read));
  const QStringList before = main(QStringLiteral("select count(*) from T_勤務表"));
  // The file is written anew with the same content, as opening it for writing cuts off the old.
  // The import has to refuse it by itself, without the read above having been asked first.
  EXPECT_EQ(model::ImportShiftRows(notADatabase(), std::nullopt), -1);
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_勤務表")), before);
}

}  // namespace
