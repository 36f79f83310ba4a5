#pragma once
// Work run in a child process that kills itself (kill -9) at a moment
// chosen by the test, as a kill or a power cut ends a program wherever it
// is.

#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <functional>

namespace testsupport {

// Runs `work` in a child process that kills itself after `delayUs` (never
// when negative); `work` says whether it succeeded. The microseconds the
// whole work took, or -1 when the child was killed (-2 when none could be
// made). The child ends with _exit: the test's files and state stay the
// parent's. Made while this process holds no database connection or lock
// that the child would share.
inline qint64 runKilledAfter(qint64 delayUs, const std::function<bool()>& work) {
  int fromChild[2];
  if (pipe(fromChild) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fromChild[0]);
    if (delayUs >= 0) {
      std::signal(SIGALRM, [](int) { std::raise(SIGKILL); });
      itimerval timer{};
      timer.it_value.tv_sec = delayUs / 1'000'000;
      timer.it_value.tv_usec = std::max<qint64>(delayUs % 1'000'000, 1);
      setitimer(ITIMER_REAL, &timer, nullptr);
    }
    QElapsedTimer clock;
    clock.start();
    const bool succeeded = work();
    const qint64 took = clock.nsecsElapsed() / 1000;
    (void)!write(fromChild[1], &took, sizeof took);
    _exit(succeeded ? 0 : 3);
  }
  close(fromChild[1]);
  qint64 took = -1;
  if (read(fromChild[0], &took, sizeof took) != sizeof took) took = -1;
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
  return killed ? -1 : took;
}

}  // namespace testsupport
