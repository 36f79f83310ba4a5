#include "common/command_reads.h"

#include "common/failed_reads.h"
#include "common/ui_services.h"

namespace common {

namespace {

struct CommandState {
  CommandRead* running = nullptr;  // the innermost
  int boxesUp = 0;
};

CommandState& commandState() {
  static CommandState s;
  return s;
}

}  // namespace

CommandRead::CommandRead() : m_outer(commandState().running), m_at(FailedReads()) {
  m_underHeldBox = commandState().boxesUp > 0 && m_outer &&
                   (m_outer->holdTold() || m_outer->anotherProgramHeld());
  commandState().running = this;
}

CommandRead::~CommandRead() {
  commandState().running = m_outer;
  // What failed in here was this command's, told at its end.
  if (m_outer) m_outer->m_inner += FailedReads() - m_at;
}

bool CommandRead::failed() const { return FailedReads() - m_at != m_inner; }

QString CommandRead::untoldText() const {
  return failed() ? UntoldFailedText(m_at, holdTold()) : QString();
}

bool CommandRead::anotherProgramHeld() const { return failed() && FailedWhileHeldSince(m_at); }

CommandRead* RunningCommand() { return commandState().running; }

bool CommandReadFailed() {
  const CommandRead* c = RunningCommand();
  return c && c->failed();
}

bool CommandReadHeld() {
  const CommandRead* c = RunningCommand();
  return c && (c->holdTold() || c->anotherProgramHeld());
}

void NoteHoldTold() {
  if (CommandRead* c = RunningCommand()) c->m_holdTold = true;
}

bool CommandHoldTold() {
  const CommandRead* c = RunningCommand();
  return c && c->holdTold();
}

BoxUp::BoxUp() { ++commandState().boxesUp; }

BoxUp::~BoxUp() { --commandState().boxesUp; }

bool TellDone(const std::function<void()>& say) {
  if (CommandReadFailed()) return false;
  say();
  return true;
}

int TellDone(const QString& text, int style, const QString& title) {
  int answer = 0;
  TellDone([&] { answer = ui::services().msgBox(text, style, title); });
  return answer;
}

int TellNotDone(const QString& text, int style, const QString& title) {
  return CommandReadHeld() ? 0 : ui::services().msgBox(text, style, title);
}

}  // namespace common
