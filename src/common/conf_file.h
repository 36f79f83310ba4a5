#pragma once
// Conf.txt beside the program: lines of a key, "=" and a value. A line is
// split at its first "=", key and value trimmed; keys compare without regard
// to case.

#include <QString>

namespace common {

// The value of `key` in MyPath/Conf.txt; `found` tells a missing key (or
// file) from an empty value. A file that is there but tells no setting
// (textfile::readSettingLines: it cannot be read, holds no text, nothing
// but blanks, or no key the program reads) answers nothing: `unreadable`
// (when given) receives the file and why, else "".
QString confValue(const QString& key, bool* found = nullptr, QString* unreadable = nullptr);

}  // namespace common
