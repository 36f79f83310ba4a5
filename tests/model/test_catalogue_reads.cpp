// The catalogue of the open file read into one map, once while its schema
// stays as read; and a read of it that fails (another program holds the
// file for a write) is the failure of every routine that looks a table up,
// never a table that the file lacks.

#include <gtest/gtest.h>

#include <functional>

#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/schema_upgrade.h"
#include "model/data_init.h"
#include "model/db_import.h"
#include "model/references.h"
#include "support/other_writer.h"
#include "support/source_db_fixture.h"

namespace {

using Catalogue = testsupport::SourceDb;

TEST_F(Catalogue, IsReadOnceWhileTheSchemaStaysAsRead) {
  db::Connection& cn = db::Cn();
  const std::shared_ptr<const db::catalog::Map> first = db::catalog::read(cn);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(db::catalog::read(cn), first);
  EXPECT_EQ(first->table(QStringLiteral("t_work_予約")), QStringLiteral("T_Work_予約"));
  const db::catalog::Columns* members = first->columns(QStringLiteral("t_名簿"));
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->find(QStringLiteral("id")), QStringLiteral("ID"));
  EXPECT_EQ(members->primaryKey(), QStringList{QStringLiteral("ID")});
  // Read once: asked again, the same columns.
  EXPECT_EQ(first->columns(QStringLiteral("T_名簿")), members);
  // SQLite folds ASCII letters only.
  EXPECT_EQ(first->table(QStringLiteral("Ｔ_名簿")), QString());

  // A table of this connection's, then of another program's.
  ASSERT_TRUE(cn.runNative(QStringLiteral("CREATE TABLE [202401_T_名簿] (ID INTEGER)")));
  const std::shared_ptr<const db::catalog::Map> second = db::catalog::read(cn);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->columns(QStringLiteral("202401_t_名簿"))->names(),
            QStringList{QStringLiteral("ID")});
  { const testsupport::OtherWriter other(dbFile(), "CREATE TABLE [202402_T_名簿] (ID INTEGER)"); }
  const std::shared_ptr<const db::catalog::Map> third = db::catalog::read(cn);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->has(QStringLiteral("202402_T_名簿")));
  EXPECT_EQ(model::SnapshotPrefixes(cn),
            (std::set<QString>{QStringLiteral("202401_"), QStringLiteral("202402_")}));
}

// Columns handed out stay as they were read while the map reads those of
// many more tables (every month's snapshot, as the reference walk asks).
TEST_F(Catalogue, ColumnsHandedOutStayWhileOthersAreRead) {
  db::Connection& cn = db::Cn();
  for (int m = 1; m <= 120; ++m)
    ASSERT_TRUE(cn.runNative(
        QStringLiteral("CREATE TABLE [%1_T_名簿] (ID INTEGER, 氏名 TEXT)").arg(200000 + m)));
  const std::shared_ptr<const db::catalog::Map> map = db::catalog::read(cn);
  ASSERT_NE(map, nullptr);
  const db::catalog::Columns* reserved = map->columns(QStringLiteral("T_Work_予約"));
  ASSERT_NE(reserved, nullptr);
  const QStringList names = reserved->names();
  for (int m = 1; m <= 120; ++m)
    ASSERT_NE(map->columns(QStringLiteral("%1_T_名簿").arg(200000 + m)), nullptr);
  EXPECT_EQ(reserved->names(), names);
  EXPECT_EQ(reserved->find(QStringLiteral("id")), QStringLiteral("Id"));
}

// The statement that made a table, and whether an index or trigger goes
// with it, as the file keeps them: a copy over a table replaces its rows in
// place only when nothing else would go with a drop. Asked of the map read
// after another program changed the file, they are its objects now.
TEST_F(Catalogue, TheStatementOfATableComesWithTheObjectsOfItsNameAsTheFileHasThem) {
  db::Connection& cn = db::Cn();
  ASSERT_TRUE(cn.runNative(QStringLiteral("CREATE TABLE [202401_T_名簿] (ID INTEGER, 氏名 TEXT)")));
  const std::shared_ptr<const db::catalog::Map> before = db::catalog::read(cn);
  ASSERT_NE(before, nullptr);
  const auto alone = before->made(QStringLiteral("202401_t_名簿"));
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(alone->sql, QStringLiteral("CREATE TABLE [202401_T_名簿] (ID INTEGER, 氏名 TEXT)"));
  EXPECT_FALSE(alone->withOthers);
  {
    const testsupport::OtherWriter other(
        dbFile(),
        "CREATE TABLE [202402_T_名簿] (ID INTEGER); CREATE TABLE [202403_T_名簿] (ID INTEGER); "
        "CREATE INDEX [202401_by_id] ON [202401_T_名簿] (ID); "
        "CREATE TRIGGER [202402_T_名簿_gone] AFTER DELETE ON [202403_T_名簿] BEGIN SELECT 1; END; "
        "CREATE TRIGGER [202403_T_名簿] AFTER DELETE ON [202402_T_名簿] BEGIN SELECT 1; END; "
        "CREATE VIEW [202404_Q_名簿] AS SELECT ID FROM [202402_T_名簿]");
  }
  const std::shared_ptr<const db::catalog::Map> after = db::catalog::read(cn);
  ASSERT_NE(after, nullptr);
  const struct {
    const char* name;
    bool found;
    bool withOthers;
  } cases[] = {
      {"202401_T_名簿", true, true},     // an index of another program's on it
      {"202402_T_名簿", true, true},     // a trigger on it
      {"202403_t_名簿", true, true},     // a trigger of its name, on another table
      {"202404_Q_名簿", true, false},    // a view
      {"202401_Ｔ_名簿", false, false},  // SQLite folds ASCII letters only
      {"202405_T_名簿", false, false},
  };
  for (const auto& c : cases) {
    const auto made = after->made(QString::fromUtf8(c.name));
    ASSERT_EQ(made.has_value(), c.found) << c.name;
    if (!made) continue;
    EXPECT_FALSE(made->sql.isEmpty()) << c.name;
    EXPECT_EQ(made->withOthers, c.withOthers) << c.name;
  }
  EXPECT_TRUE(after->made(QStringLiteral("202404_q_名簿"))->sql.startsWith(u"CREATE VIEW"));
}

// The columns of a table are read at the first ask: a map read before
// another program took the file fails that ask, and gives them afterwards.
TEST_F(Catalogue, TheColumnsAskedOfAMapWhileTheFileIsHeldAreAFailure) {
  const std::shared_ptr<const db::catalog::Map> map = db::catalog::read(db::Cn());
  ASSERT_NE(map, nullptr);
  {
    const testsupport::OtherWriter other(dbFile(), "BEGIN EXCLUSIVE");
    EXPECT_EQ(map->columns(QStringLiteral("T_Work_予約")), nullptr);
    EXPECT_EQ(db::Cn().error().description,
              QStringLiteral("データベースは他のユーザーによって使用中です。"));
  }
  const db::catalog::Columns* reserved = map->columns(QStringLiteral("T_Work_予約"));
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(reserved->find(QStringLiteral("id")), QStringLiteral("Id"));
}

// A routine that reads the catalogue, run while another program holds the
// file for a write (`source`: a second roster file to import from): true
// when it failed and left the failure to be told.
struct HeldRead {
  const char* name;
  std::function<bool(const QString& source)> fails;
};
void PrintTo(const HeldRead& c, std::ostream* os) { *os << c.name; }

model::NumberChange memberGone(int32_t id) {
  model::NumberChange change;
  change.gone = [id](int32_t n) { return n == id; };
  change.watched = {id};
  return change;
}

const HeldRead kHeldReads[] = {
    {"TheMap", [](const QString&) { return db::catalog::read(db::Cn()) == nullptr; }},
    {"TheSnapshotMonths", [](const QString&) { return !model::SnapshotPrefixes(db::Cn()); }},
    {"TheReferenceWalk",
     [](const QString&) {
       return !model::RewriteReferences(db::Cn(), QString(), model::Owner::Member,
                                        model::kOwnRow | model::kHistory | model::kConditions,
                                        memberGone(101));
     }},
    {"TheReferenceNames",
     [](const QString&) {
       return !model::ReferenceNames(db::Cn(), model::Owner::Member, model::kConditions,
                                     memberGone(101));
     }},
    {"TheDayRewrite", [](const QString&) { return !db::StoreDaysAlone(db::Cn()); }},
    {"TheUpgrade", [](const QString&) { return db::AddTableField() == -1; }},
    {"TheTableImport",
     [](const QString& source) {
       return model::CopyTableFromDb(QStringLiteral("T_名簿"), source) == -1;
     }},
    {"TheTablesImport",
     [](const QString& source) {
       QStringList skipped;
       return model::CopyTablesFromDb({QStringLiteral("T_名簿")}, source, skipped) == -1;
     }},
    {"TheRosterImport",
     [](const QString& source) { return model::ImportShiftRows(source, std::nullopt) == -1; }},
    {"TheTableLookup", [](const QString&) { return !db::TableExists(QStringLiteral("T_名簿")); }},
    {"TheTableDrop",
     [](const QString&) { return db::DropTableIfExists(QStringLiteral("T_名簿")) == -1; }},
    {"TheTableCopy",
     [](const QString&) {
       return db::CopyTable(QStringLiteral("T_名簿"), QStringLiteral("202401_T_名簿")) == -1;
     }},
    {"TheTableList",
     [](const QString&) {
       std::vector<model::TableListEntry> entries;
       QStringList columns;
       return !model::ReadTableList(entries, columns);
     }},
};

class HeldFile : public Catalogue, public ::testing::WithParamInterface<HeldRead> {};

TEST_P(HeldFile, FailsEveryReaderOfTheCatalogueAndChangesNothing) {
  // Read by this connection before: a kept map is no answer while the file
  // cannot be read.
  ASSERT_NE(db::catalog::read(db::Cn()), nullptr);
  const QStringList members = rows(QStringLiteral("SELECT ID FROM T_名簿 ORDER BY ID"));
  const QStringList days = rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表"));
  {
    const testsupport::OtherWriter other(dbFile(), "BEGIN EXCLUSIVE");
    EXPECT_TRUE(GetParam().fails(sourceFile()));
    EXPECT_EQ(db::Cn().error().description,
              QStringLiteral("データベースは他のユーザーによって使用中です。"));
  }
  db::Cn().clearError();
  EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM T_名簿 ORDER BY ID")), members);
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表")), days);
}

INSTANTIATE_TEST_SUITE_P(Readers, HeldFile, ::testing::ValuesIn(kHeldReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
