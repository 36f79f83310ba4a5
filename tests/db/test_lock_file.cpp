// The lock file beside the database: another process that has the database
// open makes it "in use", across its closing and reopening of connections;
// a file that nobody holds is free.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db_fixture.h"
#include "support/module_state.h"
#include "support/record_locks.h"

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
        db::lockfile::Refused why = db::lockfile::Refused::No;
        const bool taken = db::lockfile::acquire(f.path(), &why);
        _exit(taken ? 3 : why == db::lockfile::Refused::FolderTakesNoFile ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(folder.constData(), 0700);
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

// Another name of a database that another process holds: a symbolic link,
// a hard link, its folder reached through a link. The lock belongs to the
// file: by each name it is in use while the other process holds it, and
// free once that one has switched away.
struct OtherName {
  const char* name;
  // Makes the other name of the database `db` in its folder.
  std::function<QString(const QString& db, const QString& folder)> make;
};
void PrintTo(const OtherName& c, std::ostream* os) { *os << c.name; }

class LockByAnotherName : public testing::TestWithParam<OtherName> {};

TEST_P(LockByAnotherName, IsInUseWhileAnotherProcessHoldsTheFile) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  const QString name = GetParam().make(f.path(), f.folder());
  ASSERT_FALSE(name.isEmpty());
  Holder other(f.path());
  ASSERT_TRUE(other.ready());
  EXPECT_EQ(db::ChkUsingDb(name), -1);
  db::Connection cn;
  EXPECT_FALSE(cn.Open(name));
  EXPECT_EQ(cn.error().number, db::kErrFileInUse) << cn.error().text().toStdString();
  other.send('r');
  EXPECT_EQ(db::ChkUsingDb(name), 0);
  EXPECT_TRUE(cn.Open(name)) << cn.error().text().toStdString();
  cn.Close();
  db::lockfile::releaseAll();
}

QString linkedName(const QString& db, const QString& name, bool hard) {
  const QByteArray target = QFile::encodeName(db), link = QFile::encodeName(name);
  const int rc = hard ? ::link(target.constData(), link.constData())
                      : ::symlink(target.constData(), link.constData());
  return rc == 0 ? name : QString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, LockByAnotherName,
    testing::Values(OtherName{"SymbolicLink",
                              [](const QString& db, const QString& folder) {
                                return linkedName(db, folder + QStringLiteral("/link.mde"), false);
                              }},
                    OtherName{"HardLink",
                              [](const QString& db, const QString& folder) {
                                return linkedName(db, folder + QStringLiteral("/hard.mde"), true);
                              }},
                    OtherName{"FolderThroughALink",
                              [](const QString& db, const QString& folder) {
                                const QString through =
                                    linkedName(folder, folder + QStringLiteral("/loop"), false);
                                return through.isEmpty()
                                           ? through
                                           : through + u'/' + QFileInfo(db).fileName();
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Within the program, the names of one file share its one lock, with its
// one lock file beside the name first used; none keeps another out.
TEST(LockFile, TheNamesOfOneFileShareOneLockWithinTheProgram) {
  dbtest::Fixture f;
  f.cn().Close();
  testsupport::resetAllState();
  const QString hard = linkedName(f.path(), f.folder() + QStringLiteral("/hard.mde"), true);
  const QString soft = linkedName(f.path(), f.folder() + QStringLiteral("/link.mde"), false);
  ASSERT_EQ(db::CnOpen(f.path()), 0);
  db::Connection byHardLink, bySymbolicLink;
  EXPECT_TRUE(byHardLink.Open(hard)) << byHardLink.error().text().toStdString();
  EXPECT_TRUE(bySymbolicLink.Open(soft)) << bySymbolicLink.error().text().toStdString();
  EXPECT_TRUE(db::lockfile::isHeld(hard));
  EXPECT_TRUE(db::lockfile::isHeld(soft));
  EXPECT_EQ(QDir(f.folder()).entryList({QStringLiteral("*.ldb")}, QDir::Files),
            QStringList{QFileInfo(db::lockfile::lockPathFor(f.path())).fileName()});
  byHardLink.Close();
  bySymbolicLink.Close();
  testsupport::resetAllState();
  EXPECT_EQ(QDir(f.folder()).entryList({QStringLiteral("*.ldb")}, QDir::Files), QStringList());
}

// The lock file of another account's program, in a folder both accounts
// write, beside a database the other account may read (and not write) or
// not even read. The check runs in a child process, as the other account
// when the tests run as the superuser (whom no mode bit stops); an ordinary
// user reads no file without a mode bit either.
struct OtherAccountsLock {
  const char* name;
  mode_t lockMode;
  bool held;  // its program still holds it
  mode_t databaseMode;
  db::lockfile::Refused refused;
};
void PrintTo(const OtherAccountsLock& c, std::ostream* os) { *os << c.name; }

class LockFileOfAnotherAccount : public testing::TestWithParam<OtherAccountsLock> {};

TEST_P(LockFileOfAnotherAccount, KeepsOutOnlyWhileHeldOrWhenNoOneCanTell) {
  const OtherAccountsLock& c = GetParam();
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  ASSERT_EQ(::chmod(QFile::encodeName(f.folder()).constData(), 0777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(f.path()).constData(), c.databaseMode), 0);
  const QString lock = db::lockfile::lockPathFor(f.path());
  const QByteArray native = QFile::encodeName(lock);
  const int fd = ::open(native.constData(), O_RDWR | O_CREAT, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fchmod(fd, c.lockMode), 0);
  if (c.held) {
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  const uid_t other = ::geteuid() == 0 ? 65534 : ::geteuid();
  EXPECT_EXIT(
      {
        if (::geteuid() != other && (::setgid(other) != 0 || ::setuid(other) != 0)) _exit(99);
        db::lockfile::Refused why = db::lockfile::Refused::No;
        const bool taken = db::lockfile::acquire(f.path(), &why);
        _exit(taken == (why == db::lockfile::Refused::No) ? static_cast<int>(why) : 98);
      },
      ::testing::ExitedWithCode(static_cast<int>(c.refused)), "");
  ::close(fd);
  struct stat now {};
  ASSERT_EQ(::stat(native.constData(), &now), 0);
  if (c.refused == db::lockfile::Refused::No) {
    // Taken: a lock file the other account reads, its own where the one
    // left could not be read.
    EXPECT_EQ(now.st_mode & 0777, 0644u);
    EXPECT_EQ(now.st_uid, c.lockMode == 0 ? other : ::geteuid());
  }
  if (c.refused == db::lockfile::Refused::CannotTell) {
    const struct passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(db::lockfile::describeLockFile(f.path()), lock + QStringLiteral("（所有者: ") +
                                                            QString::fromLocal8Bit(me->pw_name) +
                                                            QStringLiteral("）"));
  }
  ::chmod(QFile::encodeName(f.path()).constData(), 0600);
  ::chmod(QFile::encodeName(f.folder()).constData(), 0700);
  GTEST_FLAG_SET(death_test_style, style);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFileOfAnotherAccount,
    testing::Values(OtherAccountsLock{"LeftBehind", 0644, false, 0644, db::lockfile::Refused::No},
                    OtherAccountsLock{"Held", 0644, true, 0644, db::lockfile::Refused::InUse},
                    // A holder makes its lock file readable to all: one the other
                    // account may not read, beside a database no program holds, is a
                    // killed program's, and is put aside.
                    OtherAccountsLock{"LeftBehindUnreadable", 0, false, 0666,
                                      db::lockfile::Refused::No},
                    OtherAccountsLock{"UnreadableBesideAnUnreadableDatabase", 0, false, 0,
                                      db::lockfile::Refused::CannotTell}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A look at a file while a connection of this program, which does not hold
// the file's lock (debug mode, another process holding it), is in the middle
// of a write: the look leaves the locks of that write in place, as closing
// a descriptor of the file would drop every lock the process has on it.
struct LookAtTheFile {
  const char* name;
  std::function<void(const QString& db)> look;
};
void PrintTo(const LookAtTheFile& c, std::ostream* os) { *os << c.name; }

class LookDuringOwnWrite : public testing::TestWithParam<LookAtTheFile> {};

TEST_P(LookDuringOwnWrite, LeavesTheWritersLocksInPlace) {
  dbtest::Fixture f;
  f.cn().Close();
  db::lockfile::releaseAll();
  Holder other(f.path());
  ASSERT_TRUE(other.ready());
  ui::ScopedScriptedUi ui;
  shell::state().DebugMode = -1;
  db::Connection cn;
  ASSERT_TRUE(cn.Open(f.path())) << cn.error().text().toStdString();
  ASSERT_TRUE(cn.runNative(QStringLiteral("BEGIN IMMEDIATE")));
  GetParam().look(f.path());
  // SQLite's reserved byte, which the write holds, is still this process's.
  EXPECT_EQ(testsupport::writeLockHolder(f.path(), 0x40000001), ::getpid());
  cn.runNative(QStringLiteral("ROLLBACK"));
  cn.Close();
  shell::state().DebugMode = 0;
  db::lockfile::releaseAll();
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LookDuringOwnWrite,
    testing::Values(LookAtTheFile{"InUseCheck", [](const QString& db) { db::ChkUsingDb(db); }},
                    LookAtTheFile{"LockTaking",
                                  [](const QString& db) { db::lockfile::heldElsewhere(db); }}),
    [](const auto& info) { return std::string(info.param.name); });
