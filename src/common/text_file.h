#pragma once
// Text files as the program writes them: CP932 bytes, CR LF line ends, no
// byte-order mark.

#include <QString>
#include <QStringList>

namespace textfile {

// Writes (or appends) the text; every line end becomes CR LF. Returns "" on
// success or the error text.
QString write(const QString& path, const QString& text, bool append = false);
// Appends one line followed by CR LF.
QString appendLine(const QString& path, const QString& line);
// Reads the whole file in the named character set ("shift_jis"/"cp932",
// "utf-8", "utf-16", "unicode"); "" when the file cannot be read, and then
// `error` holds the number of the run-time error that happened (0 when read).
QString read(const QString& path, const QString& charset = QStringLiteral("shift_jis"),
             int* error = nullptr);
// The lines of a file read as `read` does, without their line ends.
QStringList readLines(const QString& path, const QString& charset = QStringLiteral("shift_jis"),
                      int* error = nullptr);

}  // namespace textfile
