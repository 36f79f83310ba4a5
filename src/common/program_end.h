#pragma once
// Every end of the program goes through EndProgram, so that tests can
// record an end instead of losing their process.

#include <functional>

namespace common {

// Ends the program with the exit code. With a hook installed the hook runs
// instead and EndProgram returns, so callers return right after it.
void EndProgram(int code);
// True once EndProgram ran under a hook, until the hook is set again.
bool ProgramEnded();
// An empty hook restores the real end.
void setEndProgramHook(std::function<void(int code)> hook);

}  // namespace common
