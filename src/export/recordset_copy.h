#pragma once
// The text of a recordset copy: the field names, then the rows that the
// recordset shows, read again from its own source and filter.

#include <QString>

namespace db {
class Recordset;
}

namespace exporting {

// The texts of a refused copy.
inline const QString kRsClosedText = QStringLiteral("現在、コピー不可");
inline const QString kRsEmptyText = QStringLiteral("データ無し");

// Fills `text` with a line of field names, each followed by TAB, and one
// line of TAB-separated values per row that `shown` shows; moves `shown` to
// its first row. Returns "" or the error text: kRsClosedText, kRsEmptyText,
// or the number and description of a failure. The rows are read on the main
// connection, which refuses every write meanwhile.
QString RsCopyText(db::Recordset& shown, QString& text);

}  // namespace exporting
