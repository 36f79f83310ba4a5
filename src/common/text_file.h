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
// saved, say): CP932 as the program's own files, or UTF-8 as a sheet saves
// text on a Linux desktop; `text` receives it. Returns "" or the error,
// which names the file: one that cannot be read, or whose bytes are text in
// neither (decodeFromUser).
QString readFromUser(const QString& path, QString* text);
// The bytes of a file from the user as a text, or nothing when they are
// text in neither CP932 nor UTF-8. A UTF-8 byte-order mark means UTF-8.
// Bytes that only one of the two reads (CP932 leaves no byte undefined, or
// UTF-8 finds every sequence whole) are taken in it. Bytes that both read
// are taken as UTF-8 only when its reading holds characters beyond ASCII
// that CP932 holds too: a sheet's UTF-8 Japanese reads as CP932 as well
// (half-width kana between kanji), while CP932 Japanese is almost never
// whole UTF-8, and when it is, its UTF-8 reading is of characters that no
// Japanese text of CP932 holds.
std::optional<QString> decodeFromUser(const QByteArray& bytes);
// The lines of a file read as `read` does, without their line ends.
QStringList readLines(const QString& path, const QString& charset = QStringLiteral("shift_jis"),
                      int* error = nullptr);
// The lines of a file of settings in CP932: none for a missing file;
// nothing for one that is there but cannot be read or holds nothing but
// blanks (what a save broken off leaves), which tells no setting, and then
// `why` receives the file and the reason.
std::optional<QStringList> readSettingLines(const QString& path, QString* why = nullptr);

}  // namespace textfile
