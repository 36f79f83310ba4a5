#pragma once
// Work run in a child process that kills itself (kill -9) where the test
// chooses, as a kill or a power cut ends a program wherever it is: after a
// time, or at a mark the work passes, or some processor time after it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <functional>

namespace testsupport {

// Runs `work` in a child process, which it may kill (killNow,
// killAfterProcessorUs). What the work reported (≥ 0; a negative report is
// a failure of the work), or -1 when the child was killed (-2 when none
// could be made). The child ends with _exit: the test's files and state
// stay the parent's. Made while this process holds no database connection
// or lock that the child would share.
inline qint64 runInChild(const std::function<qint64()>& work) {
  int fromChild[2];
  if (pipe(fromChild) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fromChild[0]);
    const qint64 report = work();
    (void)!write(fromChild[1], &report, sizeof report);
    _exit(report >= 0 ? 0 : 3);
  }
  close(fromChild[1]);
  qint64 report = -1;
  if (read(fromChild[0], &report, sizeof report) != sizeof report) report = -1;
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
  return killed ? -1 : report;
}

// In the child: kill -9, at once.
inline void killNow() { std::raise(SIGKILL); }

// In the child: kill -9 once it has used `us` more microseconds of
// processor time (at once for 0). Time the child waits for the processor
// does not count, so that the kill falls at the same point of its work on
// a busy machine as on an idle one, give or take.
inline void killAfterProcessorUs(qint64 us) {
  if (us <= 0) killNow();
  std::signal(SIGPROF, [](int) { killNow(); });
  itimerval timer{};
  timer.it_value.tv_sec = us / 1'000'000;
  timer.it_value.tv_usec = std::max<qint64>(us % 1'000'000, 1);
  setitimer(ITIMER_PROF, &timer, nullptr);
}

// The processor time (user and system) of the children waited for so far,
// in microseconds: after runInChild, what its child used.
inline qint64 childrenProcessorUs() {
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  return (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1'000'000LL + used.ru_utime.tv_usec +
         used.ru_stime.tv_usec;
}

// Runs `work` in a child process that kills itself after `delayUs` (never
// when negative); `work` says whether it succeeded. The microseconds the
// whole work took, or -1 when the child was killed (-2 when none could be
// made).
inline qint64 runKilledAfter(qint64 delayUs, const std::function<bool()>& work) {
  return runInChild([delayUs, &work]() -> qint64 {
    if (delayUs >= 0) {
      std::signal(SIGALRM, [](int) { killNow(); });
      itimerval timer{};
      timer.it_value.tv_sec = delayUs / 1'000'000;
      timer.it_value.tv_usec = std::max<qint64>(delayUs % 1'000'000, 1);
      setitimer(ITIMER_REAL, &timer, nullptr);
    }
    QElapsedTimer clock;
    clock.start();
    const bool succeeded = work();
    return succeeded ? clock.nsecsElapsed() / 1000 : -3;
  });
}

}  // namespace testsupport
