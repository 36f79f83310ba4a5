#pragma once
// A command the user gives (a click, a key, a menu item) watched as one
// read: it counts the reads of the data layer that fail from its start to
// its end. Commands nest: a click in a window that a command waits for is
// a command of its own, and what failed there is its own (told there); the
// waiting command is judged by its own reads only. A command says "done"
// only through TellDone, which asks this watch, so that nothing is reported
// done that read what could not be read.

#include <QString>
#include <cstdint>
#include <functional>

namespace common {

class CommandRead {
 public:
  // Whether the user gave it (a click, a key, a menu item: a command of its
  // own, also when taken up while another waits), or it is a part of the
  // command running watched on its own reads.
  enum class Kind { Part, Given };
  // A command begins (within the one running, when one is: a nested one).
  // A part begun while no command runs is a command of its own.
  explicit CommandRead(Kind kind = Kind::Part);
  // It ends: what failed in it counts for the command around it no more.
  ~CommandRead();
  CommandRead(const CommandRead&) = delete;
  CommandRead& operator=(const CommandRead&) = delete;

  // A read failed in this command (in a command nested in it, not).
  bool failed() const;
  // What failed in it that nobody has told the user yet, as
  // ReadWatch::failedText; "" when nothing is left to tell.
  QString untoldText() const;
  // A read failed in it because another program held the file.
  bool anotherProgramHeld() const;
  // A box of it told that another program holds the file, and what to do
  // (a write of it that met the hold, NoteHoldTold); or it began while a
  // box of a command around it that met such a hold was up.
  bool holdTold() const { return m_holdTold || m_underHeldBox; }
  // The command within which this one runs; null for the outermost.
  bool nested() const { return m_outer != nullptr; }
  // Tells the command's name for the user when asked (the caption of its
  // control, its window's title).
  void nameBy(std::function<QString()> name) { m_name = std::move(name); }

 private:
  friend uint64_t GivenCommand();
  friend QString GivenCommandName(uint64_t given);

  CommandRead* m_outer;
  uint32_t m_at;
  uint32_t m_inner = 0;  // failed in the commands nested in this one
  bool m_holdTold = false;
  // Begun while a box was up (a timer, a posted change: no command of the
  // user, whom the box holds) within a command that met another program's
  // hold: what fails here so is that box's to tell.
  bool m_underHeldBox = false;
  friend void NoteHoldTold();
  uint64_t m_given;  // the command the user gave that this one is part of
  std::function<QString()> m_name;
};

// While one lives, a box of the program waits for the user (a message box,
// the program's message window); the services that show them make one.
class BoxUp {
 public:
  BoxUp();
  ~BoxUp();
  BoxUp(const BoxUp&) = delete;
  BoxUp& operator=(const BoxUp&) = delete;
};

// The command the user gave that the one running is part of (a number
// that no other command takes while the program runs); 0 outside every
// command. Writes of one command do not mix with another's: a change of
// the file open for one refuses the writes of another.
uint64_t GivenCommand();
// Its name for the user while it runs; "" when it has none or has ended.
QString GivenCommandName(uint64_t given);

// The command running now, innermost; null outside every command.
CommandRead* RunningCommand();
// A read failed in the command running now (false outside every command).
bool CommandReadFailed();
// A read failed in the command running now because another program held
// the file, or a box of it told that a write met such a hold. The command
// then tells it once, in a box that says what could not be read or
// written, why and what to do; the boxes of the errors and failures that
// follow from it in the command are not shown.
bool CommandReadHeld();
// A box of the command running has told that another program holds the
// file and what to do (a write that met the hold): from now on the command
// tells no more of that hold, neither of its later steps nor of the reads
// that fail so.
void NoteHoldTold();
// The command running tells no more of another program's hold: a box of it
// told it, or it began under a box that tells it (CommandRead::holdTold).
bool CommandHoldTold();

// Says that a command is done: `say` runs only when no read of the command
// running has failed. True when it ran. Every success message of the
// program goes through here.
bool TellDone(const std::function<void()>& say);
// The same for a standard message box: its answer, or 0 when it was not
// shown.
int TellDone(const QString& text, int style, const QString& title);
// The box of a step of the command running that failed (its error, that it
// was not done): not shown when a read of the command failed because
// another program held the file, since the command's own box tells that
// with what to do (CommandReadHeld). Its answer, or 0 when it was not
// shown.
int TellNotDone(const QString& text, int style, const QString& title);
// Runs `write`, a write that follows the work of the command running (a
// setting, the program's bookkeeping), with reads of its own, neither
// counted for the command running nor told: what it could not do ("" when
// it was written: the error `write` returns, or what of its reads failed),
// and in `heldRead`, when asked, whether a read of it failed because
// another program held the file.
QString RunOwnWrite(const std::function<QString()>& write, bool* heldRead = nullptr);
// Runs `write`, what a window keeps of itself as it closes (its size, the
// tab it showed): the program's own bookkeeping, so a failure is only
// logged, `what` named; the window opens as it did before.
bool WriteOwnPlace(const QString& what, const std::function<QString()>& write);
// Runs `write`, the program's own bookkeeping that follows the work of a
// command (the change history emptied): its reads are its own, and a
// failure is only logged (`notDone`, then why), never told as the user's.
// What it tells changed is no write of the data (NoDataWritten).
bool WriteBookkeeping(const QString& notDone, const std::function<QString()>& write);

}  // namespace common
