#include "db/file_change.h"

#include <QFileInfo>
#include <filesystem>

#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/vb_error.h"
#include "db/db_error.h"

namespace db {

using namespace Qt::StringLiterals;

namespace {

bool exists(const QString& path) { return QFileInfo::exists(paths::toNative(path)); }

}  // namespace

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

QString HoldForChange::sideFilesGo(const QString& to) {
  const bool whole = m_hold && m_hold->held();
  for (const QString& suffix : SideFileSuffixes()) {
    const QString side = m_path + suffix;
    if (!exists(side)) continue;
    // A file SQLite could not take keeps what lies beside it: it may be
    // what mends the file.
    const QString error =
        whole || to.isEmpty() ? common::DelFiles({side}) : common::MoveFileFso(side, to + suffix);
    if (!error.isEmpty()) return error + u' ' + side;
  }
  return QString();
}

QString HoldForChange::remove() {
  if (!m_refusal.isEmpty()) return m_refusal;
  if (const QString error = sideFilesGo(QString()); !error.isEmpty()) return error;
  return common::DelFiles({m_path});
}

QString HoldForChange::moveTo(const QString& to) {
  if (!m_refusal.isEmpty()) return m_refusal;
  if (exists(to)) return vb::errorText(vb::errFileExists);
  for (const QString& suffix : SideFileSuffixes())
    if (exists(to + suffix)) return vb::errorText(vb::errFileExists) + u' ' + to + suffix;
  if (const QString error = sideFilesGo(to); !error.isEmpty()) return error;
  return common::MoveFileFso(m_path, to);
}

QString HoldForChange::replaceBy(const QString& file) {
  if (!m_refusal.isEmpty()) return m_refusal;
  if (m_hold) {
    if (const QString error = m_hold->leaveWalMode(); !error.isEmpty())
      return QStringLiteral("'%1' を WAL モードから戻せません。 (%2)").arg(m_path, error);
  }
  if (const QString error = sideFilesGo(QString()); !error.isEmpty()) return error;
  std::error_code ec;
  std::filesystem::rename(QFileInfo(paths::toNative(file)).filesystemAbsoluteFilePath(),
                          QFileInfo(paths::toNative(m_path)).filesystemAbsoluteFilePath(), ec);
  if (ec) return m_path + u" ("_s + QString::fromLocal8Bit(ec.message()) + u')';
  return QString();
}

}  // namespace db
