// Opening a database file: what is refused at open with a message, and
// paths that reach SQLite whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "common/lock_file.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_password.h"
#include "db/db_recordsets.h"
#include "db_fixture.h"

namespace {

QByteArray digestOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST(OpenDatabase, AnEmptyFileIsNotADatabase) {
  dbtest::Fixture f;
  const QString path = f.folder() + QStringLiteral("/empty.mde");
  QFile empty(path);
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  db::Connection cn;
  EXPECT_FALSE(cn.Open(path));
  EXPECT_EQ(cn.error().description,
            QStringLiteral("'%1' は認識できないデータベース形式です。").arg(path));
  EXPECT_EQ(QFileInfo(path).size(), 0);
  // The same words as for any other file that is not a database.
  const QString text = f.folder() + QStringLiteral("/text.mde");
  QFile other(text);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write(QByteArrayLiteral("not a database at all, but long enough to be read"));
  other.close();
  EXPECT_FALSE(cn.Open(text));
  EXPECT_EQ(cn.error().description,
            QStringLiteral("'%1' は認識できないデータベース形式です。").arg(text));
  db::lockfile::releaseAll();
}

// A file the user may not write is refused at open, in Japanese, and stays
// as it was. As the superuser writes everything, the open runs in a child
// process that has given up the superuser's rights.
TEST(OpenDatabase, AReadOnlyFileIsRefusedAtOpen) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  const QString path = f.path();
  const QByteArray before = digestOf(path);
  ASSERT_EQ(chmod(QFile::encodeName(f.folder()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
  const QString expected =
      QStringLiteral(
          "データベース '%1' に書き込めません。読み取り専用のファイルか、書き込みのできないフォル"
          "ダにあります。")
          .arg(path);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        db::Connection cn;
        if (cn.Open(path)) std::_Exit(1);
        std::_Exit(cn.error().description == expected ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(digestOf(path), before);
  chmod(QFile::encodeName(path).constData(), 0644);
  chmod(QFile::encodeName(f.folder()).constData(), 0700);
}

// Folder names with ";" (and what looks like a key after it) reach SQLite
// whole, through every connection text the program writes.
TEST(OpenDatabase, APathWithSemicolonsReachesSqliteWhole) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  const QString folder = f.folder() + QStringLiteral("/勤務;表;dbq=x");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/shift_db.mde");
  ASSERT_TRUE(QFile::copy(f.path(), path));
  shell::resetState();
  db::resetConnections();
  shell::state().DbPath = folder;
  shell::state().DbName = QStringLiteral("shift_db.mde");
  for (const char* mode : {"auto", "jet", "access"}) {
    db::CnCloseAll();
    shell::state().DbDriver = QString::fromUtf8(mode);
    EXPECT_EQ(db::CnOpen(), 0) << mode;
    EXPECT_EQ(db::Cn().path(), path) << mode;
  }
  EXPECT_EQ(db::CnOpenBase(path), 0);
  EXPECT_EQ(db::CnBase().path(), path);
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(path));
    ASSERT_TRUE(db::setDbPassword(cn, QStringLiteral("pw;x")));
  }
  EXPECT_EQ(db::CnOpenCheck(path, QStringLiteral("pw;x")), QString());
  EXPECT_EQ(db::CnOpenCheck(path, QStringLiteral("wrong")), db::kWrongPasswordText);
  db::resetConnections();
  shell::resetState();
  db::lockfile::releaseAll();
}

}  // namespace
