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
// another program holds, and one that another program reads or writes (a
// transaction begun: db::ExclusiveHold) are refused; otherwise the file's
// lock and an exclusive transaction keep every program out until the
// change is done.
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

 private:
  QString m_path;
  QString m_refusal;
  bool m_heldHere = false;
  std::optional<ExclusiveHold> m_hold;
};

}  // namespace db
