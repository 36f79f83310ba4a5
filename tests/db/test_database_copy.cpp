// Copies of database files through SQLite's backup and the check of a file
// before it may replace the program's database.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "db/database_copy.h"
#include "first_db_fixture.h"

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

}  // namespace
