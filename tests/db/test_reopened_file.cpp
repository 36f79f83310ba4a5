// A connection closed and opened again on the same path: it reads the file
// the path names at the open, whatever happened to it while the connection
// was closed, and nothing of the connection before the close comes back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "common/lock_file.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db_fixture.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Runs statements on the file through a handle of its own, as another
// program would.
void runElsewhere(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
      SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close_v2(db);
}

// The file with the value 'new' and a table more, made beside the file and
// then put in its place.
void copyChanged(const QString& path, const QString& copy) {
  ASSERT_TRUE(QFile::copy(path, copy));
  runElsewhere(copy, "UPDATE kept SET v = 'new'; CREATE TABLE added (x)");
}

struct ChangeCase {
  const char* name;
  void (*change)(const QString& path, const QString& beside);
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"ReplacedByRename",
     [](const QString& path, const QString& beside) {
       copyChanged(path, beside);
       ASSERT_EQ(
           ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
     }},
    {"RemovedAndMadeAgain",
     [](const QString& path, const QString& beside) {
       copyChanged(path, beside);
       ASSERT_TRUE(QFile::remove(path));
       ASSERT_TRUE(QFile::copy(beside, path));
     }},
    {"WrittenByAnotherProgram",
     [](const QString& path, const QString&) {
       runElsewhere(path, "UPDATE kept SET v = 'new'; CREATE TABLE added (x)");
     }},
    {"RewrittenInPlace",
     [](const QString& path, const QString& beside) {
       copyChanged(path, beside);
       QFile from(beside), to(path);
       ASSERT_TRUE(from.open(QIODevice::ReadOnly));
       ASSERT_TRUE(to.open(QIODevice::ReadWrite));
       ASSERT_EQ(to.write(from.readAll()), from.size());
     }},
};

// A database of its own for each case, its lock released after.
template <typename Case>
class OnAFile : public ::testing::TestWithParam<Case> {
 protected:
  ~OnAFile() override { db::lockfile::releaseAll(); }
  dbtest::Fixture f;
};

using ReopenedFile = OnAFile<ChangeCase>;

TEST_P(ReopenedFile, ReadsWhatThePathNamesAtTheOpen) {
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.runNative(u("CREATE TABLE kept (v TEXT)")));
  ASSERT_TRUE(cn.runNative(u("INSERT INTO kept VALUES ('old')")));
  ASSERT_EQ(dbtest::texts(dbtest::rowsOf(cn, u("SELECT v FROM kept")).at(0)),
            QStringList{u("old")});
  ASSERT_FALSE(db::catalog::read(cn)->has(u("added")));
  cn.Close();
  GetParam().change(f.path(), f.folder() + u("/beside.mde"));
  ASSERT_TRUE(cn.Open(f.path())) << cn.error().text().toStdString();
  EXPECT_EQ(dbtest::texts(dbtest::rowsOf(cn, u("SELECT v FROM kept")).at(0)),
            QStringList{u("new")});
  EXPECT_EQ(dbtest::rowsOf(cn, u("SELECT name FROM sqlite_master WHERE name = 'added'")).size(),
            1u);
  EXPECT_TRUE(db::catalog::read(cn)->has(u("added")));
  // What the connection writes now is in the file the path names.
  ASSERT_TRUE(cn.runNative(u("UPDATE kept SET v = 'after'")));
  cn.Close();
  db::Connection other;
  ASSERT_TRUE(other.Open(f.path()));
  EXPECT_EQ(dbtest::texts(dbtest::rowsOf(other, u("SELECT v FROM kept")).at(0)),
            QStringList{u("after")});
}

INSTANTIATE_TEST_SUITE_P(Changes, ReopenedFile, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// What a connection made for itself goes with its close: a table of its
// temporary schema, a database attached, a transaction left open.
struct OwnCase {
  const char* name;
  const char* made;
  const char* check;
};
void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

using ClosedConnection = OnAFile<OwnCase>;

TEST_P(ClosedConnection, KeepsNothingOfItsOwnAcrossAClose) {
  db::Connection& cn = f.cn();
  const OwnCase& c = GetParam();
  ASSERT_TRUE(cn.runNative(u("CREATE TABLE kept (v TEXT)")));
  if (QByteArray(c.made) == "transaction") {
    ASSERT_EQ(cn.BeginTrans(), 1);
    ASSERT_TRUE(cn.runNative(u("INSERT INTO kept VALUES ('uncommitted')")));
  } else {
    ASSERT_TRUE(cn.runNative(QString::fromUtf8(c.made).arg(f.folder() + u("/other.mde"))));
  }
  cn.Close();
  ASSERT_TRUE(cn.Open(f.path()));
  EXPECT_EQ(cn.transactionLevel(), 0);
  EXPECT_EQ(dbtest::texts(dbtest::rowsOf(cn, u(c.check)).at(0)), QStringList{u("0")});
}

INSTANTIATE_TEST_SUITE_P(
    Made, ClosedConnection,
    ::testing::Values(OwnCase{"TemporaryTable", "CREATE TEMP TABLE mine (x) -- %1",
                              "SELECT count(*) FROM temp.sqlite_master"},
                      OwnCase{"AttachedDatabase", "ATTACH DATABASE '%1' AS ext1",
                              "SELECT count(*) FROM pragma_database_list WHERE name = 'ext1'"},
                      OwnCase{"OpenTransaction", "transaction", "SELECT count(*) FROM kept"}),
    [](const auto& info) { return std::string(info.param.name); });

int tracedStatements = 0;
int countStatement(unsigned, void*, void*, void*) {
  ++tracedStatements;
  return 0;
}

// A hook set on the connection's handle by another (a watcher of its
// statements) goes with the close, as the handle would.
TEST(ClosedConnectionHooks, AStatementTraceEndsWithTheClose) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  sqlite3_trace_v2(cn.handle(), SQLITE_TRACE_STMT, &countStatement, nullptr);
  tracedStatements = 0;
  ASSERT_TRUE(cn.runNative(u("SELECT 1")));
  ASSERT_EQ(tracedStatements, 1);
  cn.Close();
  ASSERT_TRUE(cn.Open(f.path()));
  ASSERT_TRUE(cn.runNative(u("SELECT 2")));
  EXPECT_EQ(tracedStatements, 1);
  cn.Close();
  db::lockfile::releaseAll();
}

int opens = 0;
int countOpen(sqlite3*, const char**, const void*) {
  ++opens;
  return SQLITE_OK;
}

// What watches every open of SQLite handles sees each open of the
// connection while it asks for new handles only.
TEST(ClosedConnectionHooks, EveryOpenMakesANewHandleWhileAskedFor) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  opens = 0;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&countOpen));
  {
    const db::NewHandlesOnly watched;
    cn.Close();
    ASSERT_TRUE(cn.Open(f.path()));
    cn.Close();
    ASSERT_TRUE(cn.Open(f.path()));
  }
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&countOpen));
  EXPECT_EQ(opens, 2);
  cn.Close();
  db::lockfile::releaseAll();
}

}  // namespace
