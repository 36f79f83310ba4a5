// Copies of database files through SQLite's backup and the check of a file
// before it may replace the program's database.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "db/database_copy.h"
#include "first_db_fixture.h"
#include "support/damaged_files.h"

namespace {

class DatabaseCopyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  void TearDown() override { db::setCopyStepHook(nullptr); }
  QString file(const QString& name) const { return m_dir.path() + u'/' + name; }
  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir m_dir;
};

TEST_F(DatabaseCopyTest, CopyIsASoundDatabaseWithTheSourcesTime) {
  const QString copy = file(QStringLiteral("copy.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy), QString());
  EXPECT_EQ(db::CheckDatabaseFile(copy), QString());
  EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(testdb::templateFile()).lastModified());
  EXPECT_EQ(files(), QStringList({QStringLiteral("copy.mde")}));
}

TEST_F(DatabaseCopyTest, ExistingDestinationIsRefusedAndKept) {
  const QString copy = file(QStringLiteral("copy.mde"));
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy),
            QStringLiteral("58 既に同名のファイルが存在しています。"));
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(DatabaseCopyTest, BrokenOffCopyLeavesNothing) {
  int steps = 0;
  db::setCopyStepHook([&](int) { return ++steps < 2; });
  EXPECT_NE(db::CopyDatabaseFile(testdb::templateFile(), file(QStringLiteral("copy.mde"))),
            QString());
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(DatabaseCopyTest, UncommittedCopyIsRemoved) {
  QString path;
  {
    db::DatabaseCopy copy(testdb::templateFile(), m_dir.path());
    ASSERT_EQ(copy.error(), QString());
    path = copy.path();
    EXPECT_TRUE(QFileInfo(path).isHidden());
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DatabaseCopyTest, CheckNeedsEveryTableButThoseTheUpgradeCreates) {
  const QString copy = file(QStringLiteral("copy.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy), QString());
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(copy));
    ASSERT_TRUE(cn.runNative(QStringLiteral("drop table [T_曜日別条件]")));
  }
  EXPECT_EQ(db::CheckDatabaseFile(copy), QString());
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(copy));
    ASSERT_TRUE(cn.runNative(QStringLiteral("drop table [T_名簿]")));
  }
  EXPECT_TRUE(db::CheckDatabaseFile(copy).contains(QStringLiteral("T_名簿")));
  db::lockfile::releaseAll();
}

class CheckRefuses : public DatabaseCopyTest,
                     public testing::WithParamInterface<testsupport::DamagedDatabase> {};

TEST_P(CheckRefuses, WhatTheStartRefuses) {
  const QString path = file(QStringLiteral("bad.mde"));
  ASSERT_EQ(GetParam().make(path), QString());
  EXPECT_NE(db::CheckDatabaseFile(path), QString());
}

INSTANTIATE_TEST_SUITE_P(Files, CheckRefuses, testing::ValuesIn(testsupport::damagedDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseCopyTest, AReplacingCopyTakesTheReplacedFilesModeANewOneTheUsualMode) {
  const QString replaced = file(QStringLiteral("shared.mde"));
  ASSERT_TRUE(testsupport::writeBytes(replaced, "old"));
  ASSERT_EQ(::chmod(QFile::encodeName(replaced).constData(), 0664), 0);
  {
    db::DatabaseCopy copy(testdb::templateFile(), m_dir.path());
    ASSERT_EQ(copy.error(), QString());
    ASSERT_EQ(copy.commit(replaced, true), QString());
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(replaced).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);

  const mode_t mask = ::umask(022);
  const QString made = file(QStringLiteral("new.mde"));
  EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), made), QString());
  ::umask(mask);
  ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(DatabaseCopyTest, AnAsIsCopyKeepsTheBytesOfAFileSqliteCannotRead) {
  const QString damaged = file(QStringLiteral("damaged.mde"));
  const QByteArray bytes = testsupport::randomBytes(70000);
  ASSERT_TRUE(testsupport::writeBytes(damaged, bytes));
  EXPECT_NE(db::CopyDatabaseFile(damaged, file(QStringLiteral("paged.mde"))), QString());
  EXPECT_EQ(db::CopyDatabaseFile(damaged, file(QStringLiteral("kept.mde")), true), QString());
  EXPECT_EQ(testsupport::readBytes(file(QStringLiteral("kept.mde"))), bytes);
  EXPECT_EQ(files(), QStringList({QStringLiteral("damaged.mde"), QStringLiteral("kept.mde")}));
}

TEST_F(DatabaseCopyTest, StaleCopiesAndTheirJournalsAreRemovedOthersStay) {
  const QStringList stale = {QStringLiteral(".copy-a1B2c3"), QStringLiteral(".copy-a1B2c3-journal"),
                             QStringLiteral(".copy-Zz9999")};
  const QStringList kept = {QStringLiteral(".copy-mine"), QStringLiteral("copy-a1B2c3"),
                            QStringLiteral("shift_db.mde")};
  for (const QString& name : stale + kept) ASSERT_TRUE(testsupport::writeBytes(file(name), "x"));
  EXPECT_EQ(db::RemoveStaleCopies(m_dir.path()), QString());
  QStringList expected = kept;
  expected.sort();
  EXPECT_EQ(files(), expected);
}

}  // namespace
