// Copies of the program started from one folder share its logs: the copy
// that holds them begins them afresh, one that does not hold them never
// empties one, and no copy's lines are cut away by another's start. Each
// copy here is a process of its own that takes the start's steps on the
// logs, then takes the database or is refused by it.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <map>
#include <utility>

#include "common/cp932.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "program_folder_fixture.h"

namespace {

const QString kLog = QStringLiteral("log.txt");
const QString kBootLog = QStringLiteral("log_boot.txt");
const QString kTimeStamp = QStringLiteral("TimeStamp.txt");

// The lines a copy marked `tag` writes to each log, by file: at its start,
// refused by the database, or running on.
std::map<QString, QStringList> startLines(const QString& tag) {
  return {{kLog, {QStringLiteral(",起動 ") + tag}},
          {kBootLog, {QStringLiteral("Start Init ") + tag, tag + QStringLiteral(" ログ初期化")}},
          {kTimeStamp, {QStringLiteral(" 起動開始 ") + tag + QStringLiteral("-------")}}};
}
std::map<QString, QStringList> refusedLines(const QString& tag) {
  return {{kLog, {tag + QStringLiteral(" 使用中")}},
          {kBootLog, {tag + QStringLiteral(" 使用中")}},
          {kTimeStamp, {tag + QStringLiteral(" 使用中")}}};
}
std::map<QString, QStringList> runningLines(const QString& tag) {
  return {{kLog, {QStringLiteral("boot time : 0"), tag + QStringLiteral(" 起動完了")}},
          {kBootLog, {tag + QStringLiteral(" End Init")}},
          {kTimeStamp, {tag + QStringLiteral(" 初期化")}}};
}

// The start's steps on the logs, as the program takes them.
void beginLogs(const QString& tag) {
  const common::LogStart start;
  common::WriteLog(QStringLiteral("起動 ") + tag, true);
  common::WriteBootLog(QStringLiteral("Start Init ") + tag, true);
  common::WriteBootLog(tag + QStringLiteral(" ログ初期化"));
  QString stamp = QStringLiteral("起動開始 ") + tag;
  common::WriteTimeStamp(stamp, true);
}

void writeLines(const std::map<QString, QStringList>& lines) {
  for (const auto& [file, texts] : lines)
    for (const QString& text : texts) {
      if (file == kLog) {
        common::WriteLog(text);
      } else if (file == kBootLog) {
        common::WriteBootLog(text);
      } else {
        QString stamp = text;
        common::WriteTimeStamp(stamp);
      }
    }
}

// Blocks until every writing end of the pipe is closed.
void waitForClose(int fd) {
  char c;
  while (read(fd, &c, 1) > 0) {
  }
}

// A pipe whose closing starts the copies waiting on it at one instant.
class StartSignal {
 public:
  StartSignal() { (void)!pipe(m_fds); }
  ~StartSignal() {
    give();
    close(m_fds[0]);
  }
  int fd() const { return m_fds[0]; }
  // In a copy: the copies' own end only.
  void keepOwnEnd() {
    if (m_fds[1] >= 0) close(std::exchange(m_fds[1], -1));
  }
  void give() {
    if (m_fds[1] >= 0) close(std::exchange(m_fds[1], -1));
  }

 private:
  int m_fds[2] = {-1, -1};
};

// A copy of the program in a process of its own, its lines marked `tag`:
// once `start` is given it begins its logs and takes the database;
// refused, it writes its refusal and ends; running, it waits until told to
// go on, then writes on, rewrites log.txt under its start-up header and
// ends.
class Copy {
 public:
  Copy(const QString& tag, const QString& database, StartSignal& start) : m_tag(tag) {
    if (pipe(m_goOn) != 0 || pipe(m_told) != 0) return;
    m_pid = fork();
    if (m_pid != 0) {
      close(m_goOn[0]);
      close(m_told[1]);
      return;
    }
    close(m_goOn[1]);
    close(m_told[0]);
    start.keepOwnEnd();
    common::resetLogFiles();
    waitForClose(start.fd());
    beginLogs(tag);
    const bool runs = db::lockfile::acquire(database);
    if (!runs) writeLines(refusedLines(tag));
    (void)!write(m_told[1], runs ? "r" : "x", 1);
    if (runs) {
      waitForClose(m_goOn[0]);
      std::map<QString, QStringList> lines = runningLines(tag);
      lines.erase(kLog);
      writeLines(lines);
      common::WriteBootHeader(0);
      common::WriteLog(tag + QStringLiteral(" 起動完了"));
    }
    _exit(0);
  }
  ~Copy() {
    goOn();
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    if (!m_reported) close(m_told[0]);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  const QString& tag() const { return m_tag; }
  // Waits until it has taken the database or been refused; whether it runs.
  bool runs() {
    if (!m_reported) {
      char c = 0;
      m_runs = read(m_told[0], &c, 1) == 1 && c == 'r';
      close(m_told[0]);
      m_reported = true;
    }
    return m_runs;
  }
  // Waits until it has ended.
  void ended() {
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }
  void goOn() {
    if (m_goOn[1] >= 0) close(std::exchange(m_goOn[1], -1));
  }

 private:
  QString m_tag;
  pid_t m_pid = 0;
  int m_goOn[2] = {-1, -1};
  int m_told[2] = {-1, -1};
  bool m_reported = false;
  bool m_runs = false;
};

class CopiesSharingLogs : public ProgramFolderTest {
 protected:
  QString database() const { return path(QStringLiteral("shift_db.mde")); }
  QString text(const QString& name) const {
    return cp932::decode(bytes(QStringLiteral("log/") + name));
  }
  // The lines of `expected` that the logs lack, as "file: line".
  QStringList missing(const std::map<QString, QStringList>& expected) const {
    QStringList lacking;
    for (const auto& [file, lines] : expected) {
      const QString now = text(file);
      for (const QString& line : lines)
        if (!now.contains(line)) lacking << file + QStringLiteral(": ") + line;
    }
    return lacking;
  }
  // What the logs lack of the lines of the copy that ran and the one
  // refused, once both have ended.
  QStringList missingAfter(Copy& running, Copy& refused) {
    refused.ended();
    running.goOn();
    running.ended();
    return missing(startLines(running.tag())) + missing(runningLines(running.tag())) +
           missing(startLines(refused.tag())) + missing(refusedLines(refused.tag()));
  }
};

TEST_F(CopiesSharingLogs, TwoStartedAtOneInstantKeepEveryLineOfTheirStarts) {
  constexpr int kStarts = 200;
  QStringList failures;
  for (int n = 0; n < kStarts; ++n) {
    StartSignal start;
    Copy first(QStringLiteral("A%1").arg(n), database(), start);
    Copy second(QStringLiteral("B%1").arg(n), database(), start);
    start.give();
    ASSERT_NE(first.runs(), second.runs()) << "start " << n << ": not one copy took the database";
    Copy& running = first.runs() ? first : second;
    Copy& refused = first.runs() ? second : first;
    if (const QStringList lacking = missingAfter(running, refused); !lacking.isEmpty())
      failures << QStringLiteral("start %1 (%2 ran): ").arg(n).arg(running.tag()) +
                      lacking.join(QStringLiteral(", "));
  }
  EXPECT_EQ(failures.size(), 0) << failures.mid(0, 5).join(u'\n').toStdString();
}

// On a share whose lock a second computer cannot take (here a folder in
// the lock file's place), that copy's start adds to the logs of the copy
// that runs.
TEST_F(CopiesSharingLogs, OneWhoseLockCannotBeTakenEmptiesNoLog) {
  StartSignal start;
  Copy running(QStringLiteral("A"), database(), start);
  start.give();
  ASSERT_TRUE(running.runs());
  const QString lock = path(QStringLiteral("log/log.ldb"));
  ASSERT_TRUE(QFile::rename(lock, lock + QStringLiteral(".taken")));
  ASSERT_TRUE(QDir().mkdir(lock));
  StartSignal secondStart;
  Copy refused(QStringLiteral("B"), database(), secondStart);
  secondStart.give();
  ASSERT_FALSE(refused.runs());
  const QStringList lacking = missingAfter(running, refused);
  EXPECT_TRUE(lacking.isEmpty()) << lacking.join(QStringLiteral(", ")).toStdString();
}

// A log that cannot be written at the start is told once the start has
// given up its turn: a copy starting meanwhile does not wait on the user.
TEST_F(CopiesSharingLogs, AnUnwritableLogAtTheStartIsToldOutsideItsTurn) {
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("log/log.txt"))));
  QStringList turnsFree;
  ui::ScriptedUi::onEveryWait() = [&](const ui::ScriptedUi::Shown& box) {
    QFile turn(path(QStringLiteral("log/log_start.ldb")));
    const bool free =
        turn.open(QIODevice::ReadWrite) && flock(turn.handle(), LOCK_EX | LOCK_NB) == 0;
    turnsFree << box.title + (free ? QStringLiteral(": free") : QStringLiteral(": held"));
  };
  {
    const common::LogStart start;
    common::WriteLog(QStringLiteral("起動"), true);
    EXPECT_TRUE(turnsFree.isEmpty()) << turnsFree.join(u'|').toStdString();
  }
  EXPECT_EQ(turnsFree.join(u'|').toStdString(), "ログ書き込み不可: free");
}

}  // namespace
