#include "common/file_routines.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>
#include <limits>
#include <system_error>

#include "common/cp932.h"
#include "common/paths.h"
#include "common/regexp_routines.h"
#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_error.h"

namespace common {

namespace {

// What a directory listing shows: plain files that are not hidden.
bool listed(const QFileInfo& fi) { return fi.isFile() && !fi.isHidden(); }

// Permission bits, not access(): the program may run as a user who could
// write anyway, but a file marked read-only is refused as the routines promise.
bool readOnly(const QFileInfo& fi) { return !(fi.permissions() & QFileDevice::WriteOwner); }

void makeWritable(const QString& path) {
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

// The listed files of a folder, in the order the file system gives them.
QFileInfoList listing(const QString& folder) {
  return QDir(localPath(folder)).entryInfoList(QDir::Files, QDir::Unsorted);
}

// The name pattern of the listing routines; an invalid one raises.
QRegularExpression namePattern(const QString& pattern) {
  QRegularExpression re = makeRegExp(pattern);
  if (!re.isValid()) vb::raise(vb::errInvalidPattern);
  return re;
}

QString removeFile(const QFileInfo& fi) {
  return readOnly(fi) || !QFile::remove(fi.filePath()) ? vb::errorText(vb::errPermissionDenied)
                                                       : QString();
}

// Deletes one file, or every listed match of "*" and "?" in its name part.
// "" or the error text of the first failure.
QString removeFiles(const QString& path) {
  const QString p = localPath(path);
  const QFileInfo target(p);
  QFileInfoList files;
  if (target.fileName().contains(u'*') || target.fileName().contains(u'?')) {
    const QRegularExpression re =
        QRegularExpression::fromWildcard(target.fileName(), Qt::CaseInsensitive);
    for (const QFileInfo& fi : listing(target.absolutePath()))
      if (re.match(fi.fileName()).hasMatch()) files << fi;
  } else if (target.isFile()) {
    files << target;
  }
  if (files.isEmpty()) return vb::errorText(vb::errFileNotFound);
  for (const QFileInfo& fi : files) {
    const QString error = removeFile(fi);
    if (!error.isEmpty()) return error;
  }
  return QString();
}

// Clears the place of a file or link about to be copied; a link is removed
// itself, never made writable through.
void clearTarget(const QString& target) {
  const QFileInfo t(target);
  if (t.isSymLink()) {
    QFile::remove(target);
  } else if (t.exists()) {
    makeWritable(target);
    QFile::remove(target);
  }
}

// The copy is a new file of the user's, with the permissions that the umask
// gives every file the program writes, not those of its source: parts
// installed for their owner alone, or read-only, give copies that whoever
// reads the files written beside them reads too.
void copyAsNewFile(const QString& from, const QString& to) {
  QFile in(from), out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    vb::raise(vb::errPermissionDenied);
  constexpr qint64 kChunk = 1 << 16;
  for (QByteArray chunk; !(chunk = in.read(kChunk)).isEmpty();)
    if (out.write(chunk) != chunk.size()) vb::raise(vb::errPermissionDenied);
  if (in.error() != QFileDevice::NoError || !out.flush()) vb::raise(vb::errPermissionDenied);
}

// Links are copied as links: following one could leave the tree or loop.
void copyTree(const QString& src, const QString& dst) {
  if (!QDir().mkpath(dst)) vb::raise(vb::errPathNotFound);
  const QDir from(src);
  for (const QFileInfo& fi :
       from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString target = paths::join(dst, fi.fileName());
    if (fi.isSymLink()) {
      clearTarget(target);
      std::error_code error;
      std::filesystem::copy_symlink(QFile::encodeName(fi.filePath()).toStdString(),
                                    QFile::encodeName(target).toStdString(), error);
      if (error) vb::raise(vb::errPermissionDenied);
    } else if (fi.isDir()) {
      copyTree(fi.filePath(), target);
    } else {
      clearTarget(target);
      copyAsNewFile(fi.filePath(), target);
    }
  }
}

vb::Date modified(const QString& path, bool folder) {
  const QFileInfo fi(localPath(path));
  if (folder ? !fi.isDir() : !fi.isFile())
    vb::raise(folder ? vb::errPathNotFound : vb::errFileNotFound);
  // Whole seconds: the file system's fraction is dropped.
  return vb::fromQDateTime(fi.lastModified());
}

QString findByDate(const QString& folder, const QString& pattern, bool newest,
                   const QStringList& passedOver = {}) {
  const QRegularExpression re = namePattern(pattern);
  QString found;
  // Only a strictly better time replaces the candidate, so ties keep the
  // file listed first.
  double best =
      newest ? -std::numeric_limits<double>::infinity() : vb::DateSerial(9999, 12, 31).serial;
  for (const QFileInfo& fi : listing(folder)) {
    const QString path = paths::join(folder, fi.fileName());
    if (!re.match(fi.fileName()).hasMatch() || passedOver.contains(path)) continue;
    const double t = GetFileDate(fi.filePath()).serial;
    if (newest ? t > best : t < best) {
      best = t;
      found = path;
    }
  }
  return found;
}

}  // namespace

QString localPath(const QString& path) {
  const QString p = paths::normalize(path);
  const QString& base = shell::state().MyPath;
  return paths::isAbsolute(p) || base.isEmpty() || p.isEmpty() ? p : paths::join(base, p);
}

QString MakeTempFile() {
  QTemporaryFile f(paths::join(QDir::tempPath(), QStringLiteral("radXXXXXX.tmp")));
  f.setAutoRemove(false);
  if (!f.open()) vb::raise(vb::errPathFileAccess);
  return f.fileName();
}

QString MakeFolder(const QString& path) {
  const QString p = localPath(path);
  const QString parent = GetParentFolderFso(p);
  if (parent.isEmpty()) return QString();
  QString result;
  if (!QFileInfo(parent).isDir()) result = MakeFolder(parent);
  if (!QFileInfo(p).isDir() && !QDir().mkdir(p))
    return vb::errorText(QFileInfo::exists(p) ? vb::errFileExists : vb::errPathNotFound);
  return result;
}

QString DelFolder(const QString& path) {
  const QString p = localPath(path);
  const QFileInfo folder(p);
  if (!folder.isDir()) return vb::errorText(vb::errPathNotFound);
  // A link goes as a link: what it points to stays as it is.
  if (folder.isSymLink())
    return QFile::remove(p) ? QString() : vb::errorText(vb::errPermissionDenied);
  // Read-only folders are made writable first, so their contents can go;
  // links are neither followed nor changed (removeRecursively unlinks them).
  for (QDirIterator it(
           p, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
           QDirIterator::Subdirectories);
       it.hasNext();)
    makeWritable(it.next());
  makeWritable(p);
  return QDir(p).removeRecursively() ? QString() : vb::errorText(vb::errPermissionDenied);
}

bool CopyFolder(const QString& src, const QString& dst) {
  const QString from = localPath(src);
  if (!QFileInfo(from).isDir()) return true;
  copyTree(from, localPath(dst));
  return false;
}

vb::Date GetFolderDate(const QString& path) { return modified(path, true); }

vb::Date GetFileDate(const QString& path) { return modified(path, false); }

bool KillFile(const QString& path, bool showError) {
  const QString error = removeFiles(path);
  if (error.isEmpty()) return false;
  if (showError) ui::services().msgBox(error, ui::vbOKOnly, shell::state().AppTitle);
  return true;
}

QString DelFiles(const QStringList& paths) {
  for (const QString& p : paths) {
    const QString error = removeFiles(p);
    if (!error.isEmpty()) return error;
  }
  return QString();
}

QString GetFreeFileName(const QString& stem, const QString& suffix) {
  QString candidate;
  for (int n = 0; n <= 999; ++n) {
    candidate = n == 0 ? stem + suffix : stem + QString::number(n) + suffix;
    if (!listed(QFileInfo(localPath(candidate)))) break;
  }
  return candidate;
}

QString CountFiles(const QString& folder, const QString& pattern) {
  const QRegularExpression re = namePattern(pattern);
  int n = 0;
  for (const QFileInfo& fi : listing(folder))
    if (re.match(fi.fileName()).hasMatch()) ++n;
  return QString::number(n);
}

QString FindNewestFile(const QString& folder, const QString& pattern) {
  return findByDate(folder, pattern, true);
}

QString FindOldestFile(const QString& folder, const QString& pattern,
                       const QStringList& passedOver) {
  return findByDate(folder, pattern, false, passedOver);
}

qint64 GetFileLen(const QString& path) {
  const QFileInfo fi(localPath(path));
  return fi.isFile() ? fi.size() : 0;
}

qint64 GetFolderSize(const QString& path) {
  const QString p = localPath(path);
  if (!QFileInfo(p).isDir()) vb::raise(vb::errPathNotFound);
  qint64 total = 0;
  for (QDirIterator it(p, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
       it.hasNext();) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

QString MyFileRead(const QString& path, const QString& charset) {
  const QString p = localPath(path);
  const QFileInfo fi(p);
  if (!listed(fi) || fi.size() == 0) return QString();
  int error = 0;
  const QString text = textfile::read(p, charset, &error);
  if (error == 0) return text;
  ui::services().msgBox(vb::errorText(error) + QStringLiteral("\r\n\r\n") + path, ui::vbOKOnly,
                        QStringLiteral("MyFileRead"));
  return QString();
}

void MyFileWrite(const QString& path, const QString& text) {
  QString error;
  try {
    QString base;
    const QString p = localPath(ResolvePath(path, base));
    if (QFileInfo::exists(p)) error = removeFile(QFileInfo(p));
    if (error.isEmpty()) {
      QFile f(p);
      const QByteArray bytes = cp932::encode(text);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        error = vb::errorText(vb::errPathFileAccess);
    }
  } catch (const vb::Error& e) {
    error = e.text();
  }
  if (!error.isEmpty()) ui::services().msgBox(error, ui::vbOKOnly, shell::state().AppTitle);
}

QString CopyFileFso(const QString& src, const QString& dst, bool overwrite) {
  const QString from = localPath(src), to = localPath(dst);
  if (!QFileInfo(from).isFile()) return vb::errorText(vb::errFileNotFound);
  const QFileInfo target(to);
  if (target.exists()) {
    if (!overwrite) return vb::errorText(vb::errFileExists);
    const QString error = removeFile(target);
    if (!error.isEmpty()) return error;
  }
  return QFile::copy(from, to) ? QString() : vb::errorText(vb::errPathNotFound);
}

QString MoveFileFso(const QString& src, const QString& dst) {
  const QString from = localPath(src), to = localPath(dst);
  if (!QFileInfo::exists(from)) return vb::errorText(vb::errFileNotFound);
  if (QFileInfo::exists(to)) return vb::errorText(vb::errFileExists);
  return QFile::rename(from, to) ? QString() : vb::errorText(vb::errPermissionDenied);
}

}  // namespace common
