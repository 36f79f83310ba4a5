#pragma once
// Text files as the program writes them: CP932 bytes, CR LF line ends, no
// byte-order mark.

#include <QString>
#include <QStringList>
#include <optional>

namespace textfile {

// Writes (or appends) the text; every line end becomes CR LF. Returns "" on
// success or the error text.
QString write(const QString& path, const QString& text, bool append = false);
// Writes the file anew in one step (a file beside it, then renamed over
// it), so that a write broken off leaves the file as it was, never part of
// it. Returns "" on success or the error text.
QString replace(const QString& path, const QString& text);
// Appends one line followed by CR LF.
QString appendLine(const QString& path, const QString& line);
// Reads the whole file in the named character set ("shift_jis"/"cp932",
// "utf-8", "utf-16", "unicode"); "" when the file cannot be read, and then
// `error` holds the number of the run-time error that happened (0 when read).
QString read(const QString& path, const QString& charset = QStringLiteral("shift_jis"),
             int* error = nullptr);
// A text file that the user hands the program (a holiday list that a sheet
// saved, say): CP932 as the program's own files, or UTF-8 or UTF-16 as a
// sheet saves text on a Linux desktop; `text` receives it. Returns "" or the
// error, which names the file: one that cannot be read, a folder, a pipe or
// a device (never waited on), an empty file, or one whose bytes are text in
// none of these (decodeFromUser).
QString readFromUser(const QString& path, QString* text);
// The rows of tab-separated fields of a text file from the user, read as
// readFromUser reads it and split as common::tabRows splits a paste (a line
// ends at CR LF, LF or a lone CR); `rows` receives them. Returns "" or the
// refusal, which names the file: readFromUser's, or that of a field holding
// a control character (a line break inside quotes, a form feed, an
// escape …), which also names its line.
QString readRowsFromUser(const QString& path, QList<QStringList>* rows);
// The bytes of a file from the user as a text, or nothing when they are no
// text. A byte-order mark names UTF-8 or UTF-16; without one, bytes that are
// whole UTF-8 are UTF-8 (UTF-8 Japanese often reads as CP932 too, kanji
// bytes pairing with half-width kana, while CP932 Japanese is almost never
// whole UTF-8), and others are CP932 when it defines every byte. A NUL is
// in no text.
std::optional<QString> decodeFromUser(const QByteArray& bytes);
// The lines of a file read as `read` does, without their line ends.
QStringList readLines(const QString& path, const QString& charset = QStringLiteral("shift_jis"),
                      int* error = nullptr);
// The lines of a file of settings, lines of a key, "=" and a value: none
// for a missing file. The file is read as decodeFromUser reads a file from
// the user (CP932 as the program writes it, or UTF-8 as an editor on Linux
// saves it). Nothing for one that is there but tells no setting: it cannot
// be read, holds bytes that are no text (the NUL bytes a crash leaves),
// nothing but blanks (what a save broken off leaves), or no line whose text
// before its first "=" is, trimmed, one of `keys` (compared as `cs` says);
// then `why` receives the file and the reason.
std::optional<QStringList> readSettingLines(const QString& path, const QStringList& keys,
                                            Qt::CaseSensitivity cs, QString* why = nullptr);

}  // namespace textfile
