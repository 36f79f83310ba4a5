#include "db/file_change.h"

#include "common/lock_file.h"
#include "db/db_error.h"

namespace db {

HoldForChange::HoldForChange(const QString& path) : m_path(path) {
  // The program's own lock of a file, by whatever name it was taken, is a
  // file it has open: acquiring it again would only find it held.
  if (lockfile::isHeld(path)) {
    m_heldHere = true;
    m_refusal = Error{kErrFileInUse,
                      QStringLiteral("'%1' はこのプログラムが開いているファイル（またはそのリンク）"
                                     "のため、削除や名前の変更はできません。")
                          .arg(path)}
                    .text();
    return;
  }
  if (lockfile::heldElsewhere(path)) {
    m_refusal = openElsewhere(path).text();
    return;
  }
  // A program of another kind takes no lock file of ours: its transaction
  // is what shows that it works on the file.
  m_hold.emplace(path);
  m_refusal = m_hold->inUse();
}

HoldForChange::~HoldForChange() {
  m_hold.reset();
  if (!m_heldHere) lockfile::releaseUnused(m_path);
}

}  // namespace db
