#pragma once
// Small text routines shared by many windows: quote stripping, counting and
// replacing, blank and zero normalisation, and path pieces. Paths accept "\"
// and "/" alike; the piece routines work on the text and keep its separators.

#include <QString>

namespace common {

// Blanks trimmed; while the text begins and ends with a double quote, that
// pair goes and the rest is trimmed again. A lone double quote stays.
QString StripQuotes(const QString& text);
// Non-overlapping occurrences from the left, both texts stripped of quotes
// first; 0 when either is empty.
int CountString(const QString& text, const QString& search, bool ignoreCase);
// When `find` occurs in the text at or after `start` (1-based): the text from
// `start` on with the first `count` occurrences replaced (-1: all);
// otherwise the whole text unchanged.
QString ReplaceIfFound(const QString& text, const QString& find, const QString& replacement,
                       int start = 1, int count = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Trimmed, every run of blanks reduced to one.
void NormalizeSpc(QString& text);
// Full-width letters, digits and blanks as their half-width forms.
QString HalfWidth(QString text);
// Without leading "0"s ("08" → "8"; "00" → "").
QString TrimLeadingZeros(const QString& text);

// Makes the folder the current one. Throws vb::Error (76) when it does not exist.
void ChangeCurrentDir(const QString& path);
// The text before the last "."; unchanged without a ".".
QString RemoveExtension(const QString& path);
// After StripQuotes: the text after the last "."; "" when there is none or a
// separator follows it.
QString GetExtension(const QString& path);
// "" when the path names an existing folder; else the text after the last
// separator (the whole text without one).
QString GetFileName(const QString& path);
// The text before the last separator; "" when there is none, when it is the
// first character, or within the first three of a network path ("\\server").
QString GetParentFolder(const QString& path);
// The lines of folder/fileName read as CP932, joined with CR LF (no line end
// after the last); "" when the file cannot be read.
QString ReadTextFile(const QString& folder, const QString& fileName);

}  // namespace common
