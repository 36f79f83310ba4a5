// A command's change of the file (db::CommandChange) on the program's own
// database: kept open through the closes of the command's routines, seen
// by another program only once committed, rolled back whole when a read of
// the command failed or when it ends uncommitted, the base's settings of
// the same file written inside it; a commit that another program's read
// keeps out saying so and keeping nothing; and the writes of another
// command (one given while this one's change is open) refused, naming it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <optional>

#include "common/command_reads.h"
#include "db/db_error.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "first_db_fixture.h"

namespace {

namespace k = db::keys;

class CommandChangeOfTheFile : public testdb::FirstDb {
 protected:
  // The value of `column` of the one row of `table`, as another program
  // reads the file now.
  QString seenOutside(const char* table, const char* column) const {
    sqlite3* other = nullptr;
    QString value;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT [%1] FROM [%2]")
                               .arg(QString::fromUtf8(column), QString::fromUtf8(table))
                               .toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &other, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(other, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(other);
    return value;
  }
  QString tab() const { return seenOutside("T_基本設定", "動作設定タブNo"); }
  QString lastFile() const { return seenOutside("T_設定値", "前回使用DB"); }
};

TEST_F(CommandChangeOfTheFile, StaysOpenThroughClosesAndIsSeenOnceCommitted) {
  const QString before = tab();
  db::CommandChange change;
  ASSERT_TRUE(change.active());
  EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 4), QString());
  db::CnCloseAll();
  db::CloseDb();
  EXPECT_TRUE(db::Cn().isOpen());
  EXPECT_EQ(tab(), before);
  EXPECT_TRUE(change.commit());
  EXPECT_EQ(tab(), QStringLiteral("4"));
  // Closed as ever once it has ended.
  db::CnCloseAll();
  EXPECT_FALSE(db::Cn().isOpen());
}

TEST_F(CommandChangeOfTheFile, IsRolledBackWholeWhenAReadOfItFailed) {
  const QString before = tab();
  db::CommandChange change;
  EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 4), QString());
  EXPECT_NE(db::RsOpen(QStringLiteral("SELECT * FROM T_ない表"), -1, {}, -1, -1), 0);
  EXPECT_FALSE(change.commit());
  EXPECT_EQ(tab(), before);
  EXPECT_EQ(db::Cn().transactionLevel(), 0);
}

TEST_F(CommandChangeOfTheFile, TakesTheBasesSettingsOfTheSameFileAndEndsUncommittedWithNone) {
  const QString before = lastFile();
  {
    db::CommandChange change;
    EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 4), QString());
    // Through another connection the file would be locked.
    EXPECT_EQ(db::SetDtToBase(k::T_設定値::前回使用DB, QStringLiteral("作成例.mde")), QString());
    EXPECT_EQ(db::GetDtFromBase(k::T_設定値::前回使用DB).toString(), QStringLiteral("作成例.mde"));
    EXPECT_EQ(lastFile(), before);
  }
  EXPECT_EQ(lastFile(), before);
  EXPECT_EQ(db::GetDtFromBase(k::T_設定値::前回使用DB).toString(), before);
}

TEST_F(CommandChangeOfTheFile, ThatAnotherProgramsReadKeepsOutSaysSoAndKeepsNothing) {
  const QString before = tab();
  const long failed = db::FailedCommits();
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(dbFile()).constData(), &reader), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T_基本設定", nullptr, nullptr, nullptr),
      SQLITE_OK);
  {
    db::CommandChange change;
    EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 4), QString());
    EXPECT_FALSE(change.commit());
    EXPECT_EQ(db::Cn().error().description, db::describeReadersHold());
    EXPECT_TRUE(db::heldByReaders(db::LastFailedCommit()));
    EXPECT_EQ(db::FailedCommits(), failed + 1);
    EXPECT_EQ(db::Cn().transactionLevel(), 0);
  }
  sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(tab(), before);
  EXPECT_EQ(db::GetDt(k::T_基本設定::動作設定タブNo).toString(), before);
}

TEST_F(CommandChangeOfTheFile, TakesNoWriteOfAnotherCommandAndNamesItself) {
  const QString before = tab();
  std::optional<common::CommandRead> store(std::in_place, common::CommandRead::Kind::Given);
  store->nameBy([] { return QStringLiteral("シフト表保存"); });
  db::CommandChange change;
  ASSERT_TRUE(change.active());
  EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 4), QString());
  {
    // A part of the command watched on its own writes within it.
    const common::CommandRead part;
    EXPECT_EQ(db::SetDt(k::T_基本設定::動作設定タブNo, 5), QString());
  }
  {
    // A click taken up while the change is open: its writes, its own
    // transaction and its own change are refused, naming the store.
    const common::CommandRead click(common::CommandRead::Kind::Given);
    const QString refused = db::SetDt(k::T_基本設定::動作設定タブNo, 6);
    EXPECT_TRUE(
        refused.contains(QStringLiteral("「シフト表保存」がこのファイルを変更している途中")))
        << refused.toStdString();
    db::Transaction tx(db::Cn());
    EXPECT_FALSE(tx.active());
    EXPECT_TRUE(db::isChangeOfAnother(db::Cn().error()));
    db::CommandChange theirs;
    EXPECT_FALSE(theirs.active());
    EXPECT_FALSE(theirs.commit());
  }
  EXPECT_EQ(tab(), before);
  EXPECT_TRUE(change.commit());
  EXPECT_EQ(tab(), QStringLiteral("5"));
}

}  // namespace
