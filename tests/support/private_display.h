#pragma once
// An X display of a test program's own: a virtual X server (Xvfb) started
// on a free display number and ended with the object, so that windows are
// real windows of a window system and input reaches them as a user's does.
// The server removes its socket and lock as it ends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

class PrivateDisplay {
 public:
  PrivateDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes clients; a server
    // that could not start closes the pipe unwritten.
    char c = 0;
    while (m_pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') m_number += c;
    close(ready[0]);
  }
  ~PrivateDisplay() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool isValid() const { return !m_number.empty(); }
  // ":N", as DISPLAY names it.
  std::string name() const { return ':' + m_number; }

 private:
  pid_t m_pid = -1;
  std::string m_number;
};

}  // namespace testsupport
