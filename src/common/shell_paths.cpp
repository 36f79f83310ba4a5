/*
 * Turns user-entered paths into absolute or relative ones and opens them through the UI services.
 * Relative input is anchored at the program folder by absolutePath, so the process's current
 * folder plays no part. Missing base folders are raised as vb errors, while the registry routines
 * are fixed answers.
 */
#include "common/shell_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/paths.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/ui_services.h"
#include "common/vb_error.h"

namespace common {

namespace {

// The text between a leading quote and the last character; "" when there is
// nothing between.
QString dropQuotes(const QString& text) {
  return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}

// A path as the file system sees it: relative paths lie in the program
// folder, not in the process's current folder.
QString absolutePath(const QString& path) {
  const QString p = paths::normalize(path);
  return paths::isAbsolute(p) ? p : paths::join(shell::state().MyPath, p);
}

bool isNetworkPath(const QString& path) {
  return path.size() >= 2 && (path[0] == u'\\' || path[0] == u'/') &&
         (path[1] == u'\\' || path[1] == u'/');
}

}  // namespace

void ShellOpen(const QString& file) {
  // An address keeps its form; a path is taken relative to the program folder.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  // The scheme needs at least two characters before the colon, so "C:\x" counts as a path and
  // "mailto:" as an address.
  ui::services().openExternal(scheme.match(file).hasMatch() ? file : absolutePath(file));
}

QString ResolvePath(const QString& path, QString& baseFolder) {
  if (baseFolder.isEmpty()) baseFolder = shell::state().MyPath;
  if (path.isEmpty()) return baseFolder;

  QString part = path;
  const QString trimmed = path.trimmed();
  if (trimmed.startsWith(u'"')) {
    // A lone quote also ends here, since it would otherwise count as its own closing quote.
    if (trimmed.size() < 2 || !trimmed.endsWith(u'"')) return QString();
    part = dropQuotes(trimmed);
  }
  const QString folder = absolutePath(baseFolder);
  // Checked even when `path` is absolute and the base goes unused below.
  if (!QFileInfo::exists(folder)) vb::raise(vb::errFileNotFound);

  part = paths::normalize(part);
  const bool absolute = paths::isAbsolute(part);
  if (part.contains(QStringLiteral("../"))) {
    // Resolved as text: the folder part must exist, the last name need not.
    const QString full = absolute ? part : paths::join(folder, part);
    // With folder /app/data and part ../x/f.txt, the cut falls before f.txt, cleanPath makes
    // /app/x, and the result is /app/x/f.txt.
    const int cut = full.lastIndexOf(u'/');
    const QString dir = QDir::cleanPath(cut == 0 ? QStringLiteral("/") : full.left(cut));
    if (!QFileInfo(dir).isDir()) vb::raise(vb::errPathNotFound);
    const QString name = full.mid(cut + 1);
    if (name.isEmpty()) return dir;
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
  }
  if (absolute) return part;
  if (part.startsWith(QStringLiteral("./"))) part.remove(0, 2);
  return folder.endsWith(u'/') ? folder + part : folder + u'/' + part;
}

QString MakeRelativePath(const QString& path, const QString& baseFolder) {
  QString p = path.trimmed();
  if (p.startsWith(u'"')) p = dropQuotes(p);
  QString b = baseFolder.trimmed();
  if (b.isEmpty())
    b = shell::state().MyPath;
  else if (b.startsWith(u'"'))
    b = dropQuotes(b);

  // Tested before normalizing, so a network path comes back with its separators as given.
  if (isNetworkPath(p)) return p;
  p = paths::normalize(p);
  b = paths::normalize(b);
  if (p.isEmpty() || b.isEmpty() || p[0] != b[0]) return p;

  const QFileInfo baseInfo(absolutePath(b));
  if (!baseInfo.exists()) vb::raise(vb::errFileNotFound);
  // The slash adds an empty last element to B. A base that is a file has its name there instead,
  // so the B.size() - 1 below counts folders only in both cases.
  if (baseInfo.isDir() && !b.endsWith(u'/')) b += u'/';

  const QStringList P = p.split(u'/');
  const QStringList B = b.split(u'/');
  // For /a/b/c.txt against /a/d/, the shared elements are "" and "a", so k is 2: one ".." for d,
  // then b/c.txt gives ../b/c.txt. A path equal to the base gives "".
  const qsizetype last = std::min(P.size(), B.size()) - 1;
  qsizetype k = 0;
  while (k <= last && P[k] == B[k]) ++k;

  QStringList out;
  for (qsizetype i = k; i < B.size() - 1; ++i) out << QStringLiteral("..");
  for (qsizetype i = k; i < P.size(); ++i) out << P[i];
  return out.join(u'/');
}

QString GetShellFolderPath(int csidl) { return GetSpecialFolderPath(csidl); }

QString GetDownloadsFolder() {
  const QString parent = GetParentFolderFso(GetShellFolderPath(CSIDL_PERSONAL));
  if (parent.isEmpty()) return QString();
  const QString downloads = paths::join(parent, QStringLiteral("Downloads"));
  return QFileInfo::exists(downloads) ? downloads : QString();
}

QString GetParentFolderFso(const QString& path) {
  QString p = paths::normalize(path);
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  // Trailing slashes are gone by now, so /a/b/ gives /a, and /a gives the root.
  const qsizetype cut = p.lastIndexOf(u'/');
  if (cut < 0 || p == u"/") return QString();
  return cut == 0 ? QStringLiteral("/") : p.left(cut);
}

bool SetRegValue(long, const QString&, const QString&, long, const vb::Variant&) { return false; }

vb::Variant GetRegValue(long, const QString&, const QString&, long,
                        const vb::Variant& defaultValue) {
  return defaultValue;
}

bool SetRegistry() { return false; }

}  // namespace common
