#pragma once
// A file of settings that is there and answers nothing: a folder in its
// place (its read fails), a file that a save broken off left empty or
// blank, the NUL bytes a crash leaves, or lines that name no key the
// program reads.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <ostream>

namespace testsupport {

struct UnansweringFile {
  const char* name;
  bool folder;  // else a file of `content`
  const char* content = "";
  int size = -1;  // of `content`, -1 up to its first NUL
  QByteArray bytes() const { return size < 0 ? QByteArray(content) : QByteArray(content, size); }
};
inline void PrintTo(const UnansweringFile& f, std::ostream* os) { *os << f.name; }

inline const UnansweringFile kUnansweringFiles[] = {
    {"AFolderInItsPlace", true},
    {"AnEmptyFile", false, ""},
    {"OnlyBlankLines", false, " \r\n\t\r\n"},
    {"ThreeNulBytes", false, "\0\0\0", 3},
    {"KeysMisspelt", false, "最小更新時刻 = 2\r\n最大世代 = 20\r\n"},
};

// Puts `file` at `path`; true when it is there.
inline bool putUnanswering(const UnansweringFile& file, const QString& path) {
  if (file.folder) return QDir().mkpath(path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         f.write(file.bytes()) == file.bytes().size();
}

}  // namespace testsupport
