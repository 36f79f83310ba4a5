// The transaction guard when SQLite ends the transaction by itself (here a
// full disk, made with a page limit): every later write inside the guard
// fails and says so, nothing commits on its own, and the guards roll back
// without an error. What waits for a commit follows the outermost one, and
// so does what waits for the end of the transaction.

#include <gtest/gtest.h>

#include <QStringList>

#include "db/transaction.h"
#include "db_fixture.h"

namespace {

const QString kLost = QStringLiteral(
    "トランザクションはデータベースのエラーで取り消されました。変更は保存されていません。");

TEST(TransactionGuard, AFullDiskEndsItAndLaterWritesFail) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  ASSERT_TRUE(cn.runNative(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)")));
  ASSERT_TRUE(cn.runNative(QStringLiteral("CREATE INDEX t_b ON t (b)")));
  const long pages = dbtest::rowsOf(cn, QStringLiteral("PRAGMA page_count"))[0][0].toLong();
  ASSERT_TRUE(cn.runNative(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 8)));
  const QString insert = QStringLiteral("INSERT INTO t (b) VALUES (?)");
  {
    db::Transaction outer(cn);
    ASSERT_TRUE(outer.active());
    ASSERT_TRUE(cn.Execute(insert, {vb::Variant(QStringLiteral("first"))}));
    {
      db::Transaction inner(cn);
      ASSERT_TRUE(inner.active());
      const QString filler(500, u'x');
      bool full = false;
      for (int i = 0; i < 1000 && !full; ++i)
        full = !cn.Execute(insert, {vb::Variant(filler + QString::number(i))});
      ASSERT_TRUE(full);
      EXPECT_TRUE(cn.transactionLost());
      EXPECT_FALSE(cn.Execute(insert, {vb::Variant(QStringLiteral("inner"))}));
      EXPECT_EQ(cn.error().description, kLost);
      // Reading goes on.
      EXPECT_EQ(dbtest::rowsOf(cn, QStringLiteral("SELECT Count(*) FROM t"))[0][0].toLong(), 0);
      EXPECT_FALSE(inner.commit());
    }
    EXPECT_FALSE(cn.Execute(insert, {vb::Variant(QStringLiteral("outer"))}));
    EXPECT_EQ(cn.error().description, kLost);
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(db::lastError().description, kLost);
  }
  EXPECT_EQ(cn.transactionLevel(), 0);
  EXPECT_FALSE(cn.transactionLost());
  EXPECT_EQ(dbtest::rowsOf(cn, QStringLiteral("SELECT Count(*) FROM t"))[0][0].toLong(), 0);
  // Outside the guard, writes work again.
  EXPECT_TRUE(cn.Execute(insert, {vb::Variant(QStringLiteral("later"))}));
}

// What is to follow a commit (a line of log.txt that names a deletion)
// waits for the outermost level to commit: it runs once then, is dropped
// with the level it was given in when that rolls back, and runs at once
// outside a transaction.
TEST(TransactionGuard, WhatFollowsACommitWaitsForTheOutermostOne) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  QStringList ran;
  const auto tell = [&](const char* what) {
    cn.whenCommitted([&ran, what] { ran << QString::fromUtf8(what); });
  };
  tell("outside");
  EXPECT_EQ(ran, QStringList{"outside"});
  ran.clear();
  {
    db::Transaction outer(cn);
    tell("outer");
    {
      db::Transaction kept(cn);
      tell("kept savepoint");
      ASSERT_TRUE(kept.commit());
    }
    {
      db::Transaction dropped(cn);
      tell("dropped savepoint");
      dropped.rollback();
    }
    EXPECT_EQ(ran, QStringList());
    ASSERT_TRUE(outer.commit());
  }
  EXPECT_EQ(ran, (QStringList{"outer", "kept savepoint"}));
  ran.clear();
  {
    db::Transaction rolledBack(cn);
    tell("rolled back");
    db::Transaction inner(cn);
    tell("inner of rolled back");
    ASSERT_TRUE(inner.commit());
  }
  {
    db::Transaction next(cn);
    ASSERT_TRUE(next.commit());
  }
  EXPECT_EQ(ran, QStringList());
}

// What waits for the end of the transaction runs once the outermost level
// has ended, committed or rolled back (a box that tells of a failure);
// what waits for it to commit (a notice of what the change did) runs only
// after a commit of the outermost level, whatever its savepoints did, and
// is dropped by its rollback and by a close. Outside a transaction both
// run at once.
TEST(TransactionGuard, WhatWaitsForTheEndRunsAtItsEndAndANoticeOnlyAfterACommit) {
  dbtest::Fixture f;
  db::Connection& cn = f.cn();
  QStringList ran;
  const auto wait = [&](const char* what, db::Ending ending) {
    cn.whenEnded([&ran, what] { ran << QString::fromUtf8(what); }, ending);
  };
  wait("failure outside", db::Ending::Either);
  wait("notice outside", db::Ending::Committed);
  EXPECT_EQ(ran, (QStringList{"failure outside", "notice outside"}));
  const struct {
    const char* name;
    bool savepointCommits, outerCommits;
    QStringList runs;
  } cases[] = {
      {"both commit", true, true, {"failure", "notice"}},
      {"the savepoint rolled back, the outer level committed", false, true, {"failure", "notice"}},
      {"the savepoint committed, the outer level rolled back", true, false, {"failure"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    {
      db::Transaction outer(cn);
      {
        db::Transaction inner(cn);
        wait("failure", db::Ending::Either);
        wait("notice", db::Ending::Committed);
        if (c.savepointCommits) {
          ASSERT_TRUE(inner.commit());
        }
      }
      EXPECT_EQ(ran, QStringList());
      if (c.outerCommits) {
        ASSERT_TRUE(outer.commit());
      }
    }
    EXPECT_EQ(ran, c.runs);
  }
  ran.clear();
  ASSERT_GT(cn.BeginTrans(), 0);
  wait("failure before a close", db::Ending::Either);
  wait("notice before a close", db::Ending::Committed);
  cn.Close();
  EXPECT_EQ(ran, QStringList{"failure before a close"});
}

}  // namespace
