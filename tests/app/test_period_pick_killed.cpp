// 作成日・動作設定 with June picked and left open while a step that writes
// is done (シフト表読込 beside it, 祝日表アップデート, a 全勤務データ edit,
// its 表示データを全て削除), then
// closed: the program killed (SIGKILL, in a child process: this test run
// anew, so that nothing of the threads of the tests before it is copied
// into it) at statements
// spread from the pick to the end of the reload after the window, each at
// the moment the statement begins, whatever the machine's speed. At the
// next start, as another program reads the file, every write told done
// before the kill is there, and the period is wholly May or June.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/period_pick_steps.h"
#include "db/connection.h"

namespace apptest {
namespace {

// What the parent gives the child: the statement to be killed at and its
// end of the pipe.
constexpr const char* kKillAt = "PERIOD_PICK_KILL_AT";
constexpr const char* kKillPipe = "PERIOD_PICK_KILL_PIPE";

// The statements counted in the child from the pick on, and the one at
// which it kills itself (0: none).
struct KillAt {
  bool counting = false;
  long statements = 0;
  long at = 0;
};
KillAt& killAt() {
  static KillAt k;
  return k;
}

int traced(unsigned, void*, void*, void*) {
  KillAt& k = killAt();
  if (k.counting && ++k.statements == k.at) ::raise(SIGKILL);
  return 0;
}

// Every connection the child opens is followed.
int followConnection(sqlite3* db, const char**, const void*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
  return SQLITE_OK;
}

class PeriodPickKilled : public PeriodPickSteps, public testing::WithParamInterface<WhileOpenRow> {
 protected:
  // A line to the parent, written at once: what is in the pipe when the
  // child dies was told before.
  void tell(const QString& line) const {
    const QByteArray bytes = (line + u'\n').toUtf8();
    (void)!::write(m_pipe, bytes.constData(), static_cast<size_t>(bytes.size()));
  }

  // The steps in a child process that kills itself at statement `at` from
  // the pick on (0: never): what it told, a line each ("folder PATH",
  // "pick", "step", "statements N", "failed").
  QStringList runInChild(long at) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {QStringLiteral("no pipe")};
    // Its end of the pipe, kept open across the start of the program.
    const int childEnd = ::dup(fds[1]);
    ::close(fds[1]);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> args = {
        "test_app", std::string("--gtest_filter=") + test->test_suite_name() + '.' + test->name()};
    std::vector<std::string> env = {std::string(kKillAt) + '=' + std::to_string(at),
                                    std::string(kKillPipe) + '=' + std::to_string(childEnd)};
    // The child runs the one test, whatever shard of the tests this run is.
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).substr(0, 6) != "GTEST_") env.emplace_back(*e);
    const auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> p;
      for (std::string& s : strings) p.push_back(s.data());
      p.push_back(nullptr);
      return p;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, "/proc/self/exe", &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    ::close(childEnd);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
      said.append(buffer, n);
    ::close(fds[0]);
    if (spawned != 0) return {QStringLiteral("not started")};
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const QStringList told = QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts);
    // A run that made fewer statements than the one counted (the event
    // loop's own reads depend on the machine's pace) ends before the kill.
    const QStringList counted = told.filter(QStringLiteral("statements "));
    const bool endedShort =
        ended && counted.size() == 1 && counted[0].section(u' ', 1).toLong() < at;
    EXPECT_TRUE(at == 0 ? ended : killed || endedShort)
        << "statement " << at << ", status " << status;
    return told;
  }

  // This test run as the child: `at` and the pipe from the parent.
  void runAsChild(long at, int pipe) {
    m_pipe = pipe;
    tell(QStringLiteral("folder ") + m_folder.path());
    killAt() = {false, 0, at};
    // Every open is followed: none takes an idle handle back.
    const db::NewHandlesOnly newHandles;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(followConnection));
    childSteps();
    if (HasFailure()) tell(QStringLiteral("failed"));
    tell(QStringLiteral("statements %1").arg(killAt().statements));
    ::_exit(0);
  }

  void childSteps() {
    const WhileOpen step = GetParam().step;
    prepare(step);
    if (HasFatalFailure()) return;
    ui::ScriptedUi& ui = *m_ui;
    ui.onMsgBox = [this](const ui::ScriptedUi::Shown& box) {
      if (box.title == u"日付変更時のご注意") tell(QStringLiteral("pick"));
      if (box.text == u"保存完了！" || box.text == u"更新完了！") tell(QStringLiteral("step"));
    };
    killAt().counting = true;
    pickJuneAndLeaveOpen(
        [&](settings::frm動作設定* window) {
          give(step, window);
          if (m_shownDone) tell(QStringLiteral("step"));
        },
        [&](settings::frm動作設定* window) {
          m_ui->msgBoxAnswers = {ui::vbOK};
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        });
    killAt().counting = false;
  }

  // The file as the next start finds it, after a child that told `told`.
  void expectToldWritesKept(const QStringList& told) {
    const QString nowPeriod = period();
    const bool picked = told.contains(QStringLiteral("pick"));
    const bool stepped = told.contains(QStringLiteral("step"));
    const WhileOpen step = GetParam().step;
    const QStringList rows = days();
    const auto stored = [&rows](const QString& key, const QString& shift) {
      return rows.filter(key + shift + u'|').size() == 1;
    };
    if (stepped && step == WhileOpen::MonthLoad) {
      EXPECT_TRUE(nowPeriod.startsWith(QStringLiteral("2026|4|"))) << nowPeriod.toStdString();
    } else if (picked) {
      EXPECT_EQ(nowPeriod, m_june);
    } else {
      EXPECT_TRUE(nowPeriod == m_may || nowPeriod == m_june) << nowPeriod.toStdString();
    }
    if (!stepped) return;
    switch (step) {
      case WhileOpen::HolidayUpdate:
        EXPECT_TRUE(holidays().contains(QStringLiteral("2026-06-15|臨時休日")));
        break;
      case WhileOpen::RawEdit:
        EXPECT_TRUE(stored(QStringLiteral("102|2026-04-30|"), QStringLiteral("3")));
        break;
      case WhileOpen::RawDelete:
        EXPECT_TRUE(rows.filter(QStringLiteral("102|2026-04-")).isEmpty());
        break;
      case WhileOpen::Nothing:
      case WhileOpen::Store:
      case WhileOpen::PrevUpdate:
      case WhileOpen::MonthLoad:
        break;
    }
  }

  // The file of the child that told `told`, with the journal a kill left
  // beside it, put in place of ours, where the file is read as the next
  // start reads it; the child's folder goes.
  void takeChildsFile(const QStringList& told) {
    const QStringList folder = told.filter(QStringLiteral("folder "));
    ASSERT_EQ(folder.size(), 1) << told.join(u' ').toStdString();
    const QString path = folder[0].mid(7);
    const QString theirs = path + QStringLiteral("/拡張シフト表/") + kSampleWard;
    const QString ours = m_folder.sampleWard();
    for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
      QFile::remove(ours + suffix);
      if (QFile::exists(theirs + suffix)) {
        EXPECT_TRUE(QFile::copy(theirs + suffix, ours + suffix));
      }
    }
    EXPECT_TRUE(QDir(path).removeRecursively());
  }

  int m_pipe = -1;
  QString m_may, m_june;
};

TEST_P(PeriodPickKilled, EveryWriteToldBeforeTheKillIsThereAtTheNextStart) {
  if (const char* at = std::getenv(kKillAt)) {
    const char* pipe = std::getenv(kKillPipe);
    return runAsChild(std::atol(at), pipe ? std::atoi(pipe) : -1);
  }
  m_may = period();
  QStringList f = m_may.split(u'|');
  ASSERT_EQ(f.size(), 5) << m_may.toStdString();
  f[1] = QStringLiteral("6");
  f[2] = QStringLiteral("30");
  m_june = f.join(u'|');
  // The whole run once, counting its statements from the pick on.
  const QStringList whole = runInChild(0);
  takeChildsFile(whole);
  ASSERT_FALSE(whole.contains(QStringLiteral("failed"))) << whole.join(u' ').toStdString();
  ASSERT_TRUE(whole.contains(QStringLiteral("pick")) && whole.contains(QStringLiteral("step")))
      << whole.join(u' ').toStdString();
  const QStringList count = whole.filter(QStringLiteral("statements "));
  ASSERT_EQ(count.size(), 1);
  const long statements = count[0].section(u' ', 1).toLong();
  ASSERT_GT(statements, 20);
  // Kills spread evenly over them, the first statement and the last too.
  constexpr int kKills = 12;
  for (int k = 0; k < kKills; ++k) {
    const long at = 1 + (statements - 1) * k / (kKills - 1);
    SCOPED_TRACE("killed at statement " + std::to_string(at) + " of " + std::to_string(statements));
    const QStringList told = runInChild(at);
    takeChildsFile(told);
    if (HasFatalFailure()) return;
    expectToldWritesKept(told);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, PeriodPickKilled, testing::ValuesIn(kWritingSteps),
                         [](const testing::TestParamInfo<WhileOpenRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace apptest
