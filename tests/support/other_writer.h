#pragma once
// Another program in the middle of its work on a database file: a SQLite
// connection of its own that keeps a transaction open until it is gone, in
// this process or in a process of its own.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <functional>
#include <random>
#include <vector>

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

// A process of its own, forked with a pipe each way: `work` runs in it
// with the ends it reads and writes, and ends it with _exit, which leaves
// the test's files alone. The process ends by itself once this side's
// write end is closed (its reads end) or when it is killed.
class ForkedProcess {
 public:
  explicit ForkedProcess(const std::function<void(int in, int out)>& work) {
    if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      // The parent's ends closed, so that its end ends this process too.
      close(m_toChild[1]);
      close(m_fromChild[0]);
      work(m_toChild[0], m_fromChild[1]);
      _exit(0);
    }
    // The child's ends closed: a child that ends ends the reads here.
    for (int* fd : {&m_toChild[0], &m_fromChild[1]}) {
      close(*fd);
      *fd = -1;
    }
  }
  ~ForkedProcess() { end(); }
  ForkedProcess(const ForkedProcess&) = delete;
  ForkedProcess& operator=(const ForkedProcess&) = delete;

  bool send(char c) { return m_pid > 0 && ::write(m_toChild[1], &c, 1) == 1; }
  bool receive(void* data, size_t size) {
    return ::read(m_fromChild[0], data, size) == static_cast<ssize_t>(size);
  }
  // Waits for the process to end, once told so (or not at all when it was
  // killed), and closes the pipes.
  void end() {
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    for (int* fd : {&m_toChild[1], &m_fromChild[0]})
      if (*fd >= 0) {
        close(*fd);
        *fd = -1;
      }
  }
  // Ends the process as kill -9 does.
  void kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  int m_toChild[2] = {-1, -1};
  int m_fromChild[2] = {-1, -1};
  pid_t m_pid = -1;
};

// The same in a process of its own, as another program on the computer
// holds the file: `sql` begins the transaction, `next` is the holder's next
// step (a write, a commit), run when asked. The process ends with the
// object, rolling back what it has not committed. Made while this process
// holds no transaction on the file: a forked process inherits SQLite's
// record of the locks held, not the locks.
class OtherProcessWriter {
 public:
  OtherProcessWriter(const QString& path, const char* sql, const char* next = "COMMIT")
      : m_process([file = QFile::encodeName(path), sql, next](int in, int out) {
          // Only SQLite and the pipes here.
          sqlite3* db = nullptr;
          char c = sqlite3_open(file.constData(), &db) == SQLITE_OK &&
                           sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK
                       ? 'o'
                       : 'x';
          (void)!::write(out, &c, 1);
          while (::read(in, &c, 1) == 1 && c == 'n') {
            c = sqlite3_exec(db, next, nullptr, nullptr, nullptr) == SQLITE_OK ? 'o' : 'x';
            (void)!::write(out, &c, 1);
          }
          sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
          sqlite3_close(db);
        }) {
    char c = 0;
    EXPECT_TRUE(m_process.receive(&c, 1) && c == 'o') << "the other program's start";
  }
  ~OtherProcessWriter() {
    m_process.send('q');
    m_process.end();
  }
  OtherProcessWriter(const OtherProcessWriter&) = delete;
  OtherProcessWriter& operator=(const OtherProcessWriter&) = delete;

  // Ends the process as kill -9 does, in the middle of its transaction.
  void kill() { m_process.kill(); }

  // Runs the next step; true when it worked.
  bool next() {
    char c = 0;
    return m_process.send('n') && m_process.receive(&c, 1) && c == 'o';
  }

 private:
  ForkedProcess m_process;
};

// How another program that writes a file all the time writes it.
struct WritingPace {
  // The statement of one write; "%1" stands for its number.
  const char* statement = "INSERT INTO 他の書き込み VALUES (%1)";
  // How long its transaction stays open before the commit; 0: the
  // statement runs alone, in autocommit.
  int heldMs = 30;
  int restMs[2] = {40, 120};
};
// April's stored days copied four years on, a row a statement: the rows of
// T_勤務表 written one by one.
inline constexpr WritingPace kStoredDaysRowByRow{
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) SELECT ID, date(日付, '+4 years'), "
    "勤務No, 休平日, 予約 FROM T_勤務表 WHERE 日付 < '2026-05-01' LIMIT 1 OFFSET %1 % 600",
    0,
    {0, 2}};

// Another program on the computer that writes a database file all the
// time, in a process of its own: one short write after another, each begun
// as soon as SQLite lets it (waiting for the file up to a second). As its
// WritingPace says: the next number inserted into a table of its own
// ("他の書き込み", made as it starts; the numbers of the program made with
// `seed` run from seed × 1000 + 1) in a transaction held open 30 ms, then
// committed, resting 40–120 ms between two; or one row of a table written
// by one statement in autocommit after another, as a program that writes
// rows one by one. The first rest is up to the longest, so that the rounds
// of a test meet it at every point of its work. Made while this process
// holds no transaction on the file.
class OtherProcessWritingOften {
 public:
  // What one transaction came to, as the other program was told.
  struct Transaction {
    int number = 0;
    bool committed = false;
    // Before its commit, the name of the file no longer named the file its
    // connection works on: a commit told done then is in no file that
    // bears the name.
    bool nameMoved = false;
  };

  OtherProcessWritingOften(const QString& path, unsigned seed, const WritingPace& pace = {})
      : m_process([file = QFile::encodeName(path), seed, pace](int in, int out) {
          work(file, seed, pace, in, out);
        }) {
    char c = 0;
    EXPECT_TRUE(m_process.receive(&c, 1) && c == 'o') << "the other program's start";
  }
  ~OtherProcessWritingOften() { stop(); }
  OtherProcessWritingOften(const OtherProcessWritingOften&) = delete;
  OtherProcessWritingOften& operator=(const OtherProcessWritingOften&) = delete;

  // Ends the other program after one more transaction, begun at once; what
  // each of its transactions came to, in order.
  std::vector<Transaction> stop() {
    if (!m_process.send('s')) return m_done;
    Transaction t;
    while (m_process.receive(&t, sizeof t)) m_done.push_back(t);
    m_process.end();
    return m_done;
  }

 private:
  // The other program's work, in the child process: `in` tells it to stop,
  // `out` takes what each write came to.
  static void work(const QByteArray& file, unsigned seed, const WritingPace& pace, int in,
                   int out) {
    sqlite3* db = nullptr;
    struct stat opened {};
    const bool ready = sqlite3_open(file.constData(), &db) == SQLITE_OK &&
                       sqlite3_busy_timeout(db, 1000) == SQLITE_OK &&
                       sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS 他の書き込み (n INTEGER)",
                                    nullptr, nullptr, nullptr) == SQLITE_OK &&
                       ::stat(file.constData(), &opened) == 0;
    char c = ready ? 'o' : 'x';
    (void)!::write(out, &c, 1);
    if (!ready) return;
    std::mt19937 random(seed);
    int restMs = std::uniform_int_distribution<int>(0, pace.restMs[1])(random);
    bool last = false;
    for (int n = 1; !last; ++n) {
      pollfd stopAsked{in, POLLIN, 0};
      last = poll(&stopAsked, 1, restMs) != 0;
      Transaction t{static_cast<int>(seed) * 1000 + n, false, false};
      const QByteArray write =
          QByteArray(pace.statement).replace("%1", QByteArray::number(t.number));
      const auto run = [db](const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
      };
      if (pace.heldMs == 0) {
        t.committed = run(write.constData());
      } else if (run("BEGIN IMMEDIATE")) {
        if (run(write.constData())) {
          usleep(pace.heldMs * 1000);
          struct stat named {};
          t.nameMoved = ::stat(file.constData(), &named) != 0 || named.st_ino != opened.st_ino ||
                        named.st_dev != opened.st_dev;
          t.committed = run("COMMIT");
        }
        if (!t.committed) run("ROLLBACK");
      }
      (void)!::write(out, &t, sizeof t);
      restMs = std::uniform_int_distribution<int>(pace.restMs[0], pace.restMs[1])(random);
    }
    sqlite3_close(db);
  }

  ForkedProcess m_process;
  std::vector<Transaction> m_done;
};

}  // namespace testsupport
