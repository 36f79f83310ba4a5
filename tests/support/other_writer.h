#pragma once
// Another program in the middle of its work on a database file: a SQLite
// connection of its own that keeps a transaction open until it is gone, in
// this process or in a process of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace testsupport {

class OtherWriter {
 public:
  // `sql` begins the transaction that holds the file, for example
  // "BEGIN EXCLUSIVE; UPDATE …" (a writer) or "BEGIN; SELECT …" (a reader).
  OtherWriter(const QString& path, const char* sql) {
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
  }
  ~OtherWriter() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
  }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

 private:
  sqlite3* m_db = nullptr;
};

// The same in a process of its own, as another program on the computer
// holds the file: `sql` begins the transaction, `next` is the holder's next
// step (a write, a commit), run when asked. The process ends with the
// object, rolling back what it has not committed. Made while this process
// holds no transaction on the file: a forked process inherits SQLite's
// record of the locks held, not the locks.
class OtherProcessWriter {
 public:
  OtherProcessWriter(const QString& path, const char* sql, const char* next = "COMMIT") {
    const QByteArray file = QFile::encodeName(path);
    if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      // Only SQLite and the pipes here; _exit leaves the test's files alone.
      // The parent's ends closed, so that its end ends this process too.
      close(m_toChild[1]);
      close(m_fromChild[0]);
      sqlite3* db = nullptr;
      char c = sqlite3_open(file.constData(), &db) == SQLITE_OK &&
                       sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK
                   ? 'o'
                   : 'x';
      (void)!write(m_fromChild[1], &c, 1);
      while (read(m_toChild[0], &c, 1) == 1 && c == 'n') {
        c = sqlite3_exec(db, next, nullptr, nullptr, nullptr) == SQLITE_OK ? 'o' : 'x';
        (void)!write(m_fromChild[1], &c, 1);
      }
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    // The child's ends closed: a child that ends ends the reads here.
    for (int* fd : {&m_toChild[0], &m_fromChild[1]}) {
      close(*fd);
      *fd = -1;
    }
    char c = 0;
    EXPECT_TRUE(read(m_fromChild[0], &c, 1) == 1 && c == 'o') << "the other program's start";
  }
  ~OtherProcessWriter() {
    const char c = 'q';
    if (m_pid > 0) (void)!write(m_toChild[1], &c, 1);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    for (int fd : {m_toChild[0], m_toChild[1], m_fromChild[0], m_fromChild[1]})
      if (fd >= 0) close(fd);
  }
  OtherProcessWriter(const OtherProcessWriter&) = delete;
  OtherProcessWriter& operator=(const OtherProcessWriter&) = delete;

  // Ends the process as kill -9 does, in the middle of its transaction.
  void kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

  // Runs the next step; true when it worked.
  bool next() {
    char c = 'n';
    return write(m_toChild[1], &c, 1) == 1 && read(m_fromChild[0], &c, 1) == 1 && c == 'o';
  }

 private:
  int m_toChild[2] = {-1, -1};
  int m_fromChild[2] = {-1, -1};
  pid_t m_pid = -1;
};

}  // namespace testsupport
