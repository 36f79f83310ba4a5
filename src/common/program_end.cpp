#include "common/program_end.h"

#include <cstdlib>
#include <utility>

#include "common/lock_file.h"

namespace common {

namespace {
std::function<void(int)>& hook() {
  static std::function<void(int)> h;
  return h;
}
bool ended = false;
}  // namespace

void EndProgram(int code) {
  if (hook()) {
    ended = true;
    hook()(code);
    return;
  }
  // exit() runs no destructors of ours: the lock files go first.
  db::lockfile::releaseAll();
  std::exit(code);
}

bool ProgramEnded() { return ended; }

void setEndProgramHook(std::function<void(int code)> hook_) {
  hook() = std::move(hook_);
  ended = false;
}

}  // namespace common
