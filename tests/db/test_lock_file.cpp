// The lock file beside the database: another process that has the database
// open makes it "in use", across its closing and reopening of connections;
// a file that nobody holds is free.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <optional>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db_fixture.h"
#include "support/module_state.h"

namespace {

// A second process that opens the database and obeys one-letter commands
// from a pipe: 'c' close and reopen its connection, 'r' switch away (release
// the lock), 'q' quit. It answers every command with one byte.
class Holder {
 public:
  explicit Holder(const QString& dbPath) {
    if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      db::Connection cn;
      bool ok = cn.Open(dbPath);
      char c = ok ? 'o' : 'x';
      (void)!write(m_fromChild[1], &c, 1);
      while (read(m_toChild[0], &c, 1) == 1 && c != 'q') {
        if (c == 'c') {
          cn.Close();
          ok = cn.Open(dbPath);
        } else if (c == 'r') {
          cn.Close();
          db::lockfile::releaseUnused();
        }
        (void)!write(m_fromChild[1], &c, 1);
      }
      _exit(0);
    }
    char c = 0;
    m_ready = read(m_fromChild[0], &c, 1) == 1 && c == 'o';
  }
  ~Holder() {
    send('q');
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  }
  bool ready() const { return m_ready; }
  void send(char c) {
    if (write(m_toChild[1], &c, 1) == 1 && c != 'q') (void)!read(m_fromChild[0], &c, 1);
  }

 private:
  int m_toChild[2] = {-1, -1};
  int m_fromChild[2] = {-1, -1};
  pid_t m_pid = -1;
  bool m_ready = false;
};

TEST(LockFile, NameReplacesTheLastFourCharacters) {
  EXPECT_EQ(db::lockfile::lockPathFor(QStringLiteral("/a/shift_db.mde")),
            QStringLiteral("/a/shift_db.ldb"));
  EXPECT_EQ(db::lockfile::lockPathFor(QStringLiteral("/a/shift_db.mdb")),
            QStringLiteral("/a/shift_db.ldb"));
}

TEST(LockFile, AnotherProcessHoldsItAcrossReopeningUntilItSwitches) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  const QString lock = db::lockfile::lockPathFor(f.path());
  EXPECT_EQ(db::ChkUsingDb(f.path()), 0);
  Holder other(f.path());
  ASSERT_TRUE(other.ready());
  EXPECT_TRUE(QFile::exists(lock));
  EXPECT_EQ(db::ChkUsingDb(f.path()), -1);
  other.send('c');
  EXPECT_EQ(db::ChkUsingDb(f.path()), -1);
  other.send('r');
  EXPECT_FALSE(QFile::exists(lock));
  EXPECT_EQ(db::ChkUsingDb(f.path()), 0);
}

TEST(LockFile, DebugModeReportsTheLockAndGoesOn) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  Holder other(f.path());
  ASSERT_TRUE(other.ready());
  ui::ScopedScriptedUi ui;
  shell::state().DebugMode = -1;
  EXPECT_EQ(db::ChkUsingDb(f.path()), 0);
  shell::state().DebugMode = 0;
  const QStringList shown = ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("shift_db.ldb 使用中")));
}

TEST(LockFile, AStaleFileCountsAsFree) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  QFile stale(db::lockfile::lockPathFor(f.path()));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  EXPECT_EQ(db::ChkUsingDb(f.path()), 0);
}

TEST(LockFile, OwnConnectionsHoldItUntilTheProgramSwitchesFiles) {
  dbtest::Fixture a, b;
  a.cn().Close();
  b.cn().Close();
  testsupport::resetAllState();
  ASSERT_EQ(db::CnOpen(a.path()), 0);
  db::CnCloseAll();
  EXPECT_TRUE(db::lockfile::isHeld(a.path()));
  EXPECT_TRUE(QFile::exists(db::lockfile::lockPathFor(a.path())));
  ASSERT_EQ(db::CnOpen(b.path()), 0);
  EXPECT_FALSE(db::lockfile::isHeld(a.path()));
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(a.path())));
  EXPECT_TRUE(db::lockfile::isHeld(b.path()));
  testsupport::resetAllState();
}

// A data folder that takes no new file (read-only for this account): the lock
// cannot be taken, and that is no other program's use. The check runs in a
// child process, as an account without rights on the folder when the tests
// run as the superuser (whom no mode bit stops).
TEST(LockFile, AFolderThatTakesNoFileIsToldFromOneInUse) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  const QByteArray folder = QFile::encodeName(f.folder());
  ASSERT_EQ(::chmod(QFile::encodeName(f.path()).constData(), 0644), 0);
  ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
  EXPECT_EXIT(
      {
        // _exit: the forked child leaves the parent's temporary files alone.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(5);
        bool cannotWrite = false;
        const bool taken = db::lockfile::acquire(f.path(), &cannotWrite);
        _exit(taken ? 3 : cannotWrite ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(folder.constData(), 0700);
  GTEST_FLAG_SET(death_test_style, style);
}

// A lock file that another account made, which this one may read but not
// write, in a folder both accounts write: free while no process holds it
// (its program was killed), in use while one does. The check runs in a
// child process as another account.
TEST(LockFile, AnotherAccountsLockFileKeepsOutOnlyWhileHeld) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  ASSERT_EQ(::chmod(QFile::encodeName(f.folder()).constData(), 0777), 0);
  const QByteArray lock = QFile::encodeName(db::lockfile::lockPathFor(f.path()));
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "left behind");
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, 0644), 0);
    if (held) {
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EXIT(
        {
          if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(5);
          bool cannotWrite = false;
          const bool taken = db::lockfile::acquire(f.path(), &cannotWrite);
          _exit(taken ? 0 : cannotWrite ? 4 : 3);
        },
        ::testing::ExitedWithCode(held ? 3 : 0), "");
    ::close(fd);
  }
  ::chmod(QFile::encodeName(f.folder()).constData(), 0700);
  GTEST_FLAG_SET(death_test_style, style);
}

// The program ends with its main connection still open: it closes, the lock
// file goes, and the program exits normally. The ending runs in a fresh
// process, so that its state is built in the order a program builds it; the
// process finds the database through the environment.
TEST(LockFile, TheProgramEndsWithItsMainConnectionOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static const char kVar[] = "TESSALY_TEST_DB_AT_EXIT";
  std::optional<dbtest::Fixture> f;
  QString path = qEnvironmentVariable(kVar);
  if (path.isEmpty()) {
    f.emplace();
    path = f->path();
    f->cn().Close();
    db::lockfile::releaseAll();
    qputenv(kVar, path.toUtf8());
  }
  EXPECT_EXIT(
      {
        const bool opened = db::CnOpen(path) == 0 && QFile::exists(db::lockfile::lockPathFor(path));
        std::exit(opened ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  qunsetenv(kVar);
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(path)));
}

}  // namespace
