#pragma once
// A file of settings that is there and answers nothing: a folder in its
// place (its read fails), or a file that a save broken off left empty or
// blank.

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
};
inline void PrintTo(const UnansweringFile& f, std::ostream* os) { *os << f.name; }

inline const UnansweringFile kUnansweringFiles[] = {
    {"AFolderInItsPlace", true},
    {"AnEmptyFile", false, ""},
    {"OnlyBlankLines", false, " \r\n\t\r\n"},
};

// Puts `file` at `path`; true when it is there.
inline bool putUnanswering(const UnansweringFile& file, const QString& path) {
  if (file.folder) return QDir().mkpath(path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         f.write(QByteArray(file.content)) == qsizetype(qstrlen(file.content));
}

}  // namespace testsupport
