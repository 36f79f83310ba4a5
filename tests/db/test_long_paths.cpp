// Database files of long paths: SQLite's own file layer takes 512 bytes;
// the program opens every path the file system takes, and says that a
// longer one is too long instead of blaming the file.

#include <gtest/gtest.h>
#include <limits.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "db/connection.h"
#include "db/database_copy.h"
#include "db/file_peek.h"
#include "first_db_fixture.h"

namespace {

class LongPaths : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  void TearDown() override { db::lockfile::releaseAll(); }
  // A folder of the temporary one whose path runs past `bytes` bytes, in
  // folders of fifty Japanese characters.
  QString deepFolder(int bytes) const {
    QString folder = m_dir.path();
    while (QFile::encodeName(folder).size() <= bytes) folder += u'/' + QString(50, QChar(u'深'));
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
  }

  QTemporaryDir m_dir;
};

// A database of a path of more than 600 bytes opens, takes a write (its
// journal beside it), passes the check a restore makes, is copied beside
// itself and read there.
TEST_F(LongPaths, ADatabaseBeyondSQLitesOwnLimitOpensWritesIsCheckedAndCopied) {
  const QString folder = deepFolder(600);
  const QString path = folder + QStringLiteral("/ward.mde");
  ASSERT_TRUE(QFile::copy(testdb::templateFile(), path));
  db::Connection cn;
  ASSERT_TRUE(cn.Open(path)) << cn.error().text().toStdString();
  ASSERT_EQ(cn.BeginTrans(), 1);
  ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_PrimeData SET 説明 = '深い'")))
      << cn.error().text().toStdString();
  ASSERT_TRUE(cn.CommitTrans()) << cn.error().text().toStdString();
  cn.Close();
  db::lockfile::releaseAll();
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
  EXPECT_EQ(db::CheckDatabaseFile(path), QString());
  const QString copy = folder + QStringLiteral("/copy.mde");
  EXPECT_EQ(db::CopyDatabaseFile(path, copy), QString());
  EXPECT_EQ(db::PeekText(copy, QStringLiteral("select 説明 from T_PrimeData")),
            std::optional<QString>(QStringLiteral("深い")));
}

// Paths the file system does not take: one of PATH_MAX bytes or more, and
// one whose file name passes NAME_MAX. Opening and checking say that the
// path is too long, naming it and its length, never that the file is
// missing or damaged.
struct TooLongPath {
  const char* name;
  QString (*make)(const QString& folder);
  QString (*says)(const QString& path);  // the lead of what is said
};
void PrintTo(const TooLongPath& c, std::ostream* os) { *os << c.name; }

class PathsTheFileSystemRefuses : public LongPaths,
                                  public testing::WithParamInterface<TooLongPath> {};

TEST_P(PathsTheFileSystemRefuses, AreSaidToBeTooLong) {
  const QString path = GetParam().make(m_dir.path());
  const QString says = GetParam().says(path);
  db::Connection cn;
  EXPECT_FALSE(cn.Open(path));
  EXPECT_TRUE(cn.error().description.startsWith(says)) << cn.error().text().toStdString();
  const QString verdict = db::CheckDatabaseFile(path);
  EXPECT_TRUE(verdict.contains(says)) << verdict.toStdString();
  EXPECT_FALSE(db::IsContentVerdict(verdict));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathsTheFileSystemRefuses,
    testing::Values(TooLongPath{"LongerThanPathMax",
                                [](const QString& folder) {
                                  QString path = folder;
                                  while (QFile::encodeName(path).size() < PATH_MAX)
                                    path += u'/' + QString(80, u'a');
                                  return path + QStringLiteral("/x.mde");
                                },
                                [](const QString& path) {
                                  return QStringLiteral(
                                             "パス '%1' は長すぎます（%2 文字、%3 バイト）。")
                                      .arg(path)
                                      .arg(path.size())
                                      .arg(QFile::encodeName(path).size());
                                }},
                    TooLongPath{
                        "NameLongerThanNameMax",
                        [](const QString& folder) {
                          return folder + u'/' + QString(90, QChar(u'名')) + QStringLiteral(".mde");
                        },
                        [](const QString& path) {
                          const QString name = QFileInfo(path).fileName();
                          return QStringLiteral("パス '%1' の名前 '%2' は長すぎます（%3 バイト）。")
                              .arg(path, name)
                              .arg(QFile::encodeName(name).size());
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
