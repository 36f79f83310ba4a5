#pragma once
// A file of settings that is there and answers nothing: a folder in its
// place (its read fails), a file that a save broken off left empty or
// blank, the NUL bytes a crash leaves, or lines that name no key the
// program reads; and settings of the automatic backup with a slip.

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
  int size = -1;          // of `content`, -1 up to its first NUL
  const char* told = "";  // what the user is told of, beside the file's name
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

// Settings of the automatic backup with a slip: a key misspelt, a value
// that is no number or below 1. The other setting is read (3 hours, 7
// copies).
inline const UnansweringFile kBackupSettingSlips[] = {
    {"AKeyMisspelt", false, "最小更新時間 = 3\r\n最大世代 = 20\r\n", -1, "2 行目「最大世代 = 20」"},
    {"AValueInKanji", false, "最小更新時間 = 3\r\n最大世代数 = 二十\r\n", -1,
     "2 行目「最大世代数 = 二十」"},
    {"AValueOfZero", false, "最小更新時間 = 3\r\n最大世代数 = 0\r\n", -1,
     "2 行目「最大世代数 = 0」"},
    {"AValueOfMinusOne", false, "最大世代数 = -1\r\n最小更新時間 = 3\r\n", -1,
     "1 行目「最大世代数 = -1」"},
    {"AnHoursValueOfZero", false, "最小更新時間 = 0\r\n最大世代数 = 7\r\n", -1,
     "1 行目「最小更新時間 = 0」"},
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
