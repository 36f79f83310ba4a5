#pragma once
// A database file taken for a change of the file itself (its deletion, a
// new name): refused while any program has it open, so that nothing that
// program stores is lost with the file.

#include <QString>
#include <optional>

#include "db/database_copy.h"

namespace db {

// Holds the file while the object lives, or says why it may not be
// changed. A file this program has open by any name (a symbolic or hard
// link to its database or to a roster file it works on), one whose lock
// another program holds, and one that another program has open (a
// transaction begun, or any connection to a file in WAL mode:
// db::ExclusiveHold) are refused; otherwise the file's lock and an
// exclusive transaction keep every program out until the change is done.
class HoldForChange {
 public:
  explicit HoldForChange(const QString& path);
  ~HoldForChange();
  HoldForChange(const HoldForChange&) = delete;
  HoldForChange& operator=(const HoldForChange&) = delete;

  // "" when the file may be changed, else the refusal (kErrFileInUse) that
  // names it.
  const QString& refusal() const { return m_refusal; }
  // The refusal is for this program's own use of the file.
  bool heldHere() const { return m_heldHere; }

  // Deletes the file with what SQLite keeps beside it (SideFileSuffixes):
  // nothing stays under its name. "" or the refusal, or the error text of
  // the first that stays (the file itself stays when one beside it does).
  QString remove();
  // Gives the file the name `to` in its folder, whole: nothing stays under
  // the old name, and a name whose journal or WAL is there already is
  // refused (SQLite would take it for the file's). "" or the refusal or
  // error text.
  QString moveTo(const QString& to);
  // Puts `file`, a new file of the same folder, in this one's place in one
  // rename, the hold kept to the end. The file goes whole: one in WAL mode
  // goes back to the rollback journal first, and what SQLite keeps beside
  // it goes, so that a program that had it open, and writes once the hold
  // ends, has its write refused by SQLite (the file's name now names
  // another), never kept in a file no longer there or in a journal beside
  // the new one. "" or the refusal or error text.
  QString replaceBy(const QString& file);

 private:
  // What lies beside the file: deleted when the hold took the file (they
  // hold nothing it lacks then), else moved to `to` or, without one,
  // deleted with the file. "" or the error text of the first that stays.
  QString sideFilesGo(const QString& to);

  QString m_path;
  QString m_refusal;
  bool m_heldHere = false;
  std::optional<ExclusiveHold> m_hold;
};

}  // namespace db
