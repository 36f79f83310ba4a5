// Data-definition statements that SQLite has no single form for: the error
// numbers the schema upgrade relies on, and table rebuilds that keep every
// row (or change nothing when they cannot).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "db/catalog.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace {

// Asks the catalog at each call, so a test sees the table as the last statement left it. The same
// holds for the two helpers below.
QStringList columnNames(db::Connection& cn, const QString& table) {
  return db::catalog::read(cn)->columns(table)->names();
}
QString columnType(db::Connection& cn, const QString& table, const QString& column) {
  return db::catalog::read(cn)->columns(table)->type(column);
}
QStringList primaryKey(db::Connection& cn, const QString& table) {
  return db::catalog::read(cn)->columns(table)->primaryKey();
}

// Reads the first cell of the first row without a check, so the statement must return a row. A
// Count(*) without GROUP BY does so even for an empty table, where it gives 0.
long countOf(db::Connection& cn, const QString& sql) {
  return dbtest::rowsOf(cn, sql)[0][0].toLong();
}

// SQLite cannot create a table without columns, yet such a statement has to succeed here and the
// table has to take its columns one at a time afterwards.
TEST(SchemaChange, TableWithoutColumnsThenAddedColumns) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.Execute(QStringLiteral("create table T_曜日別条件")));
  // The second create fails, which shows that the table counts as existing although it has no
  // column yet.
  EXPECT_FALSE(cn.Execute(QStringLiteral("create table T_曜日別条件")));
  EXPECT_EQ(cn.error().number, db::kErrErrorsInCommand);
  ASSERT_TRUE(cn.Execute(QStringLiteral("ALTER TABLE T_曜日別条件 ADD No int;")));
  ASSERT_TRUE(cn.Execute(QStringLiteral("ALTER TABLE T_曜日別条件 ADD 日曜 int;")));
  // Exactly the two added columns, in the order of adding: nothing that stood in for the empty
  // table may remain visible.
  EXPECT_EQ(columnNames(cn, QStringLiteral("T_曜日別条件")),
            (QStringList{QStringLiteral("No"), QStringLiteral("日曜")}));
}

TEST(SchemaChange, AddingAColumnTwiceGivesErrorsInCommand) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.Execute(QStringLiteral("ALTER TABLE T_名簿 ADD 補助  text(100);")));
  // The type is read back as declared, with the two spaces before it in the statement left out.
  EXPECT_EQ(columnType(cn, QStringLiteral("T_名簿"), QStringLiteral("補助")),
            QStringLiteral("text(100)"));
  EXPECT_FALSE(cn.Execute(QStringLiteral("ALTER TABLE T_名簿 ADD 補助 text(100);")));
  // Written as a number, so that a change to the named constant would not go unnoticed. A missing
  // table, tested next, has to give a different error from a column that exists already.
  EXPECT_EQ(cn.error().number, -2147217900);
  EXPECT_FALSE(cn.Execute(QStringLiteral("ALTER TABLE T_無い ADD a int")));
  EXPECT_EQ(cn.error().number, db::kErrNoTable);
}

// Runs the same text on two connections before and after a column is added by one of them. A
// statement that either connection kept from the first run must not return the old set of columns.
TEST(SchemaChange, KeptStatementsSeeColumnsAddedSince) {
  dbtest::Fixture f;
  db::Connection other;
  ASSERT_TRUE(other.Open(f.path()));
  QStringList before, after, seenByOther;
  dbtest::rowsOf(f.cn(), QStringLiteral("select * from T_動作_間"), &before);
  dbtest::rowsOf(other, QStringLiteral("select * from T_動作_間"), &before);
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("ALTER TABLE T_動作_間 ADD 追加 int")));
  dbtest::rowsOf(f.cn(), QStringLiteral("select * from T_動作_間"), &after);
  dbtest::rowsOf(other, QStringLiteral("select * from T_動作_間"), &seenByOther);
  // One name more than before, and the connection that did not make the change has to see the same
  // list.
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(seenByOther, after);
  other.Close();
}

TEST(SchemaChange, AlterColumnKeepsRowsAndViews) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  // SQLite has no statement that changes a column's type, so the table has to be rebuilt with its
  // four rows carried over.
  ASSERT_TRUE(cn.Execute(QStringLiteral("alter table T_名簿 ALTER COLUMN 氏名 text(200)")));
  EXPECT_EQ(columnType(cn, QStringLiteral("T_名簿"), QStringLiteral("氏名")),
            QStringLiteral("text(200)"));
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_名簿")), 4);
  // The saved query over the table still runs.
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM Q_勤務表")), 13);
  EXPECT_FALSE(cn.Execute(QStringLiteral("alter table T_名簿 ALTER COLUMN 無い text(10)")));
}

TEST(SchemaChange, PrimaryKeyAddedAndDropped) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.Execute(QStringLiteral("ALTER TABLE T_Work_不可 add primary key (Id,日付)")));
  EXPECT_EQ(primaryKey(cn, QStringLiteral("T_Work_不可")),
            (QStringList{QStringLiteral("Id"), QStringLiteral("日付")}));
  // The pair (101, 3) is in the table already, and the third value is no part of the key, so the
  // new row must be refused.
  EXPECT_FALSE(cn.Execute(QStringLiteral("INSERT INTO T_Work_不可 VALUES (101, 3, 9)")));
  EXPECT_EQ(cn.error().number, db::kErrIntegrityViolation);
  // A table has one primary key at most, so a second one is refused while the first stands.
  EXPECT_FALSE(cn.Execute(QStringLiteral("ALTER TABLE T_Work_不可 add primary key (Id)")));
  // The key is dropped under the name primarykey, although the statement that added it gave no
  // name. Both rows are still there after the key has come and gone.
  ASSERT_TRUE(cn.Execute(QStringLiteral("drop index primarykey on T_Work_不可")));
  EXPECT_TRUE(primaryKey(cn, QStringLiteral("T_Work_不可")).isEmpty());
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_Work_不可")), 2);
  // Without a key there is no index to drop: the caller rebuilds instead.
  EXPECT_FALSE(cn.Execute(QStringLiteral("drop index primarykey on T_Work_不可")));
  EXPECT_NE(cn.error().number, 0);
}

TEST(SchemaChange, KeyOverDuplicateOrEmptyValuesLeavesTheTableAsItWas) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  // Gives member 101 a second row. Id alone is then no longer unique, while the pair of Id and 日付
  // still would be.
  ASSERT_TRUE(cn.Execute(QStringLiteral("INSERT INTO T_Work_不可 VALUES (101, 4, 2)")));
  EXPECT_FALSE(cn.Execute(QStringLiteral("ALTER TABLE T_Work_不可 add primary key (Id)")));
  EXPECT_EQ(cn.error().number, db::kErrIntegrityViolation);
  // The empty value needs a case of its own, because SQLite by itself accepts NULL in most primary
  // keys and would not report it.
  ASSERT_TRUE(cn.Execute(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub VALUES (NULL, 103)")));
  EXPECT_FALSE(
      cn.Execute(QStringLiteral("ALTER TABLE T_Work_組み合せ条件_Sub add primary key ([No])")));
  for (const char* t : {"T_Work_不可", "T_Work_組み合せ条件_Sub"}) {
    EXPECT_TRUE(primaryKey(cn, QString::fromUtf8(t)).isEmpty()) << t;
    // The rebuild works through a second table with this suffix. After a failure it must be gone,
    // or it would remain in the file as an extra table.
    EXPECT_FALSE(db::catalog::read(cn)->has(QString::fromUtf8(t) + QStringLiteral("__rebuild")))
        << t;
  }
  // Two rows from the fixture and the one inserted above make three, for this table and for the
  // next.
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_Work_不可")), 3);
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_Work_組み合せ条件_Sub")), 3);
}

TEST(SchemaChange, SelectIntoKeepsDeclaredTypes) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  // The target name starts with digits, which plain SQLite would not take as a name without
  // quotes. SQLite's own CREATE TABLE AS would also reduce DATETIME to a general numeric type, and
  // the values would no longer read as dates.
  ASSERT_TRUE(cn.Execute(QStringLiteral("select * into 202403_T_勤務表 From T_勤務表")));
  EXPECT_EQ(columnType(cn, QStringLiteral("202403_T_勤務表"), QStringLiteral("日付")),
            QStringLiteral("DATETIME"));
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM 202403_T_勤務表")), 13);
  // The declared type has to carry through an aggregate too, so the minimum comes back as a date.
  const auto rows = dbtest::rowsOf(cn, QStringLiteral("SELECT Min(日付) FROM 202403_T_勤務表"));
  EXPECT_TRUE(rows[0][0].isDate());
  // From a saved query; the copy has no key.
  ASSERT_TRUE(
      cn.Execute(QStringLiteral("SELECT Q_勤務表.* INTO T_コピー FROM Q_勤務表 WHERE ID = 101;")));
  EXPECT_EQ(columnType(cn, QStringLiteral("T_コピー"), QStringLiteral("区分")),
            QStringLiteral("SINGLE"));
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_コピー")), 5);
  // The target exists from the statement before, so the copy is refused and does not replace or
  // extend it.
  EXPECT_FALSE(cn.Execute(QStringLiteral("select * into T_コピー From T_勤務表")));
  EXPECT_EQ(cn.error().number, db::kErrErrorsInCommand);
}

TEST(SchemaChange, ExpressionColumnsOfViewsTakeTheDeclaredMap) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.Execute(
      QStringLiteral("CREATE VIEW Q_日 AS SELECT DateSerial(2024, 3, ID - 100) AS d FROM T_名簿")));
  // SQLite gives no declared type for a column that is an expression, so the type is registered
  // under the names of view and column. Both the copy into a table and a direct select then treat
  // d as a date.
  db::catalog::declareColumnType(QStringLiteral("Q_日"), QStringLiteral("d"),
                                 QStringLiteral("DATETIME"));
  ASSERT_TRUE(cn.Execute(QStringLiteral("SELECT Q_日.* INTO T_日 FROM Q_日;")));
  EXPECT_EQ(columnType(cn, QStringLiteral("T_日"), QStringLiteral("d")),
            QStringLiteral("DATETIME"));
  const auto rows = dbtest::rowsOf(cn, QStringLiteral("select d from Q_日"));
  EXPECT_TRUE(rows[0][0].isDate());
}

TEST(SchemaChange, TablesOfAnotherFile) {
  // Two separate databases: the statement runs on f and reads from src by its path, while src is
  // still open.
  dbtest::Fixture src;
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  const QString sql =
      QStringLiteral("select * INTO T_取込 FROM [MS Access; DATABASE=%1].T_名簿").arg(src.path());
  ASSERT_TRUE(cn.Execute(sql)) << cn.error().text().toStdString();
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_取込")), 4);
  EXPECT_FALSE(
      cn.Execute(QStringLiteral("select * FROM [MS Access; DATABASE=/nowhere/x.mde].T_名簿")));
  // Opening a database by path can create a missing file; a failed read must not leave one behind.
  EXPECT_FALSE(QFile::exists(QStringLiteral("/nowhere/x.mde")));
}

TEST(SchemaChange, TransactionsNestAsSavepoints) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  EXPECT_EQ(cn.BeginTrans(), 1);
  ASSERT_TRUE(cn.Execute(QStringLiteral("delete * from T_名簿 where ID = 101")));
  EXPECT_EQ(cn.BeginTrans(), 2);
  ASSERT_TRUE(cn.Execute(QStringLiteral("delete * from T_名簿 where ID = 102")));
  // Undoes just the inner level, so member 102 returns, and the commit that follows keeps the
  // deletion of 101. Of four members three remain.
  ASSERT_TRUE(cn.RollbackTrans());
  ASSERT_TRUE(cn.CommitTrans());
  EXPECT_EQ(cn.transactionLevel(), 0);
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_名簿")), 3);
  {
    // Leaves the block without a commit, so the destructor rolls back and the three members are
    // still there.
    db::Transaction tx(cn);
    ASSERT_TRUE(cn.Execute(QStringLiteral("delete * from T_名簿")));
  }
  EXPECT_EQ(countOf(cn, QStringLiteral("SELECT Count(*) FROM T_名簿")), 3);
  // With no transaction open there is nothing to commit, and the call reports failure.
  EXPECT_FALSE(cn.CommitTrans());
}

TEST(SchemaChange, AFailedCommitRollsBackAndLaterWritesAreKept) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  // Another connection in the middle of a read keeps the file from being
  // written, so the commit fails.
  sqlite3* reader = nullptr;
  // Opened through the SQLite library directly, so that the lock is held by a connection the
  // database layer knows nothing about.
  ASSERT_EQ(sqlite3_open_v2(f.path().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT * FROM sqlite_master", -1, &st, nullptr), SQLITE_OK);
  // One step with rows still to come leaves the read open, and with it the shared lock, until the
  // statement is finalized below.
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  {
    db::Transaction tx(cn);
    ASSERT_TRUE(cn.Execute(QStringLiteral("delete * from T_名簿 where ID = 101")));
    EXPECT_FALSE(tx.commit());
  }
  // The failed commit must also end the transaction. If the level stayed at 1, the next one would
  // be nested inside it and its commit would not reach the file.
  EXPECT_EQ(cn.transactionLevel(), 0);
  // The statement is finalized before the connection is closed, which ends the read and lets the
  // next commit through.
  sqlite3_finalize(st);
  sqlite3_close(reader);
  {
    db::Transaction tx(cn);
    ASSERT_TRUE(cn.Execute(QStringLiteral("delete * from T_名簿 where ID = 102")));
    ASSERT_TRUE(tx.commit());
  }
  // Closes and opens the file again, so that the counts come from what was written and not from
  // the state of the old connection. Member 101 is still there and 102 is gone.
  cn.Close();
  db::Connection again;
  ASSERT_TRUE(again.Open(f.path()));
  EXPECT_EQ(countOf(again, QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE ID = 101")), 1);
  EXPECT_EQ(countOf(again, QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE ID = 102")), 0);
  again.Close();
}

TEST(SchemaChange, BackupCopiesTheLiveDatabase) {
  dbtest::Fixture f;
  const QString copy = f.folder() + QStringLiteral("/copy.mde");
  // The backup is taken while the fixture's connection is open. Counting through Q_勤務表 shows that
  // the copy holds the saved queries as well as the tables they read.
  ASSERT_TRUE(f.cn().backupTo(copy));
  db::Connection c;
  ASSERT_TRUE(c.Open(copy));
  EXPECT_EQ(countOf(c, QStringLiteral("SELECT Count(*) FROM Q_勤務表")), 13);
  c.Close();
}

}  // namespace
