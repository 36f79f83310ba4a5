#include "db/sqlite_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace db {

namespace {

// SQLite's own layer, whose work this one does but for naming.
sqlite3_vfs* baseVfs() {
  static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  return base;
}

// A folder of a long path, opened once. A handle names its file and journal
// through the descriptor for as long as it lives, so a descriptor once
// handed out is never closed: a folder put in another's place gets one of
// its own.
struct Folder {
  QByteArray path;
  int fd;
  dev_t dev;
  ino_t ino;
};

int folderFd(const QByteArray& path) {
  static std::vector<Folder> folders;
  struct stat now {};
  if (::stat(path.constData(), &now) != 0) return -1;
  for (const Folder& f : folders)
    if (f.path == path && f.dev == now.st_dev && f.ino == now.st_ino) return f.fd;
  const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) folders.push_back({path, fd, now.st_dev, now.st_ino});
  return fd;
}

QByteArray resolved(const char* path) {
  const std::unique_ptr<char, decltype(&::free)> real(::realpath(path, nullptr), &::free);
  return real ? QByteArray(real.get()) : QByteArray();
}

// The file's folder with its links resolved, as SQLite resolves them, and
// its name; a file still to be made has its folder resolved alone.
bool splitResolved(const char* name, QByteArray* folder, QByteArray* file) {
  QByteArray full = resolved(name);
  if (full.isEmpty()) {
    const char* slash = std::strrchr(name, '/');
    const QByteArray parent = !slash          ? QByteArray(".")
                              : slash == name ? QByteArray("/")
                                              : QByteArray(name, slash - name);
    full = resolved(parent.constData());
    if (full.isEmpty()) return false;
    full += '/';
    full += slash ? slash + 1 : name;
  }
  const qsizetype slash = full.lastIndexOf('/');
  *folder = slash == 0 ? QByteArray("/") : full.left(slash);
  *file = full.mid(slash + 1);
  return true;
}

int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  const int rc = baseVfs()->xFullPathname(vfs, name, size, out);
  // SQLite's own layer takes only what fits its buffers.
  if ((rc & 0xff) == SQLITE_OK) return SQLITE_OK;
  QByteArray folder, file;
  if (!splitResolved(name, &folder, &file)) return rc;
  const int fd = folderFd(folder);
  if (fd < 0) return rc;
  const int written = std::snprintf(out, size, "/proc/self/fd/%d/%s", fd, file.constData());
  return written > 0 && written < size ? SQLITE_OK : rc;
}

const char* layerName() {
  static const char* name = [] {
    auto* v = new sqlite3_vfs(*baseVfs());
    v->zName = "tessaly";
    v->pNext = nullptr;
    v->xFullPathname = fullPathname;
    sqlite3_vfs_register(v, 0);
    return v->zName;
  }();
  return name;
}

}  // namespace

int openSqlite(const QString& path, sqlite3** db, int flags) {
  return sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags, layerName());
}

QString describeIfPathTooLong(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.size() >= PATH_MAX)
    return QStringLiteral(
               "パス '%1' は長すぎます（%2 文字、%3 バイト）。"
               "ファイルシステムが扱えるパスは %4 バイトまでです。")
        .arg(path)
        .arg(path.size())
        .arg(bytes.size())
        .arg(PATH_MAX - 1);
  for (const QByteArray& name : bytes.split('/'))
    if (name.size() > NAME_MAX)
      return QStringLiteral(
                 "パス '%1' の名前 '%2' は長すぎます（%3 バイト）。"
                 "ファイルシステムが扱える名前は %4 バイトまでです。")
          .arg(path, QFile::decodeName(name))
          .arg(name.size())
          .arg(NAME_MAX);
  return QString();
}

QString describeIfDatabasePathTooLong(const QString& path) {
  if (QString tooLong = describeIfPathTooLong(path); !tooLong.isEmpty()) return tooLong;
  static constexpr char kJournal[] = "-journal";
  constexpr int kLongest = NAME_MAX - (sizeof kJournal - 1);
  const QByteArray name = QFile::encodeName(path).split('/').last();
  if (name.size() <= kLongest) return QString();
  return QStringLiteral(
             "ファイル名 '%1' は長すぎます（%2 バイト）。書き込みのたびに作る作業ファイル "
             "'%1%3' の名前がファイルシステムの扱える %4 バイトを超えるため、このファイルには"
             "書き込めません。ファイル名は %5 バイトまでにして下さい。")
      .arg(QFile::decodeName(name))
      .arg(name.size())
      .arg(QString::fromLatin1(kJournal))
      .arg(NAME_MAX)
      .arg(kLongest);
}

}  // namespace db
