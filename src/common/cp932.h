#pragma once
// The system's ANSI code page: Shift-JIS as Windows extends it (CP932).

#include <QByteArray>
#include <QString>

namespace cp932 {

// Characters that CP932 cannot hold become "?".
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
// decode, telling through `valid` (when given) whether every byte belonged
// to a character that CP932 defines: no replacement was made.
QString decodeChecked(const QByteArray& bytes, bool* valid);
// Width in CP932 bytes: a full-width character counts 2.
int byteWidth(const QString& text);
int charWidth(QChar c);

}  // namespace cp932
