/*
 * Keeps the running commands as a chain: each CommandRead links to the one around it through
 * m_outer, and the shared state points at the innermost. A command is judged by how far the total
 * of FailedReads() has moved since it began, less what its nested commands account for. The
 * functions that show boxes ask the innermost command first, and own writes run in a command of
 * their own.
 */
#include "common/command_reads.h"

#include "common/data_stamp.h"
#include "common/failed_reads.h"
#include "common/log_files.h"
#include "common/ui_services.h"

namespace common {

namespace {

struct CommandState {
  CommandRead* running = nullptr;  // the innermost
  int boxesUp = 0;
  uint64_t given = 0;  // the last command given
};

CommandState& commandState() {
  static CommandState s;
  return s;
}

}  // namespace

// A part takes the number of the command around it; a given command, or a part with none around
// it, counts up. Whether a held box is up is judged before this command becomes the running one
// and stays fixed for its life.
CommandRead::CommandRead(Kind kind)
    : m_outer(commandState().running),
      m_at(FailedReads()),
      m_given(kind == Kind::Given || !m_outer ? ++commandState().given : m_outer->m_given) {
  m_underHeldBox = commandState().boxesUp > 0 && m_outer &&
                   (m_outer->holdTold() || m_outer->anotherProgramHeld());
  commandState().running = this;
}

CommandRead::~CommandRead() {
  // Commands must end in the reverse order of their beginning, since this puts the outer one back.
  commandState().running = m_outer;
  // What failed in here was this command's, told at its end.
  if (m_outer) m_outer->m_inner += FailedReads() - m_at;
}

// Begun at 5, with a nested command that ran from 6 to 8: 8 - 5 = 3 against an m_inner of 2, so
// one read failed here itself.
bool CommandRead::failed() const { return FailedReads() - m_at != m_inner; }

QString CommandRead::untoldText() const {
  return failed() ? UntoldFailedText(m_at, holdTold()) : QString();
}

bool CommandRead::anotherProgramHeld() const { return failed() && FailedWhileHeldSince(m_at); }

CommandRead* RunningCommand() { return commandState().running; }

uint64_t GivenCommand() {
  const CommandRead* c = RunningCommand();
  return c ? c->m_given : 0;
}

QString GivenCommandName(uint64_t given) {
  // The outermost part of it is the command given itself.
  QString name;
  for (const CommandRead* c = RunningCommand(); c; c = c->m_outer)
    if (c->m_given == given && c->m_name) name = c->m_name();
  return name;
}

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

QString RunOwnWrite(const std::function<QString()>& write, bool* heldRead) {
  // Declared first, so it ends last and books these failures as nested ones of the command around
  // it.
  const CommandRead own;
  const ReadWatch reads;
  const OneFailedReadBox toldHere;
  QString error = write();
  // Failed reads replace whatever write returned, even an empty text.
  if (reads.failed()) {
    error = reads.failedText();
    if (heldRead) *heldRead = reads.anotherProgramHeld();
  }
  return error;
}

bool WriteOwnPlace(const QString& what, const std::function<QString()>& write) {
  return WriteBookkeeping(what + QStringLiteral("を保存していません"), write);
}

bool WriteBookkeeping(const QString& notDone, const std::function<QString()>& write) {
  // What it writes holds what the data held: nothing to read in again.
  const NoDataWritten bookkeeping;
  const QString error = RunOwnWrite(write);
  if (error.isEmpty()) return true;
  WriteLogQuiet(notDone + u' ' +
                QString(error).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
  return false;
}

}  // namespace common
