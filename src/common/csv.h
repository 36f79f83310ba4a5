#pragma once
// CSV fields and spreadsheet cell names.

#include <QString>
#include <QStringList>

namespace common {

// Either flag set: the text stripped of its quotes, inner double quotes
// doubled, and enclosed in double quotes when it then holds "," or a double
// quote. Both clear: the text as it is, except that "ID" becomes " ID" (a
// spreadsheet takes a file beginning with "ID" for another format).
QString CsvQuote(const QString& text, int quoteA, int quoteB);
// Splits the line at the delimiter where it stands outside double quotes.
// The fields keep their quotes (callers strip them with StripQuotes); an
// empty line gives no fields. An empty delimiter becomes "," in the
// caller's variable.
QStringList CsvSplit(const QString& line, QString& delimiter);
// The spreadsheet name of a cell: column letters (A .. Z, AA .. ZZ, AAA …)
// and the row number, e.g. AB3 for row 3, column 28.
QString GetCellName(int row, int column);

}  // namespace common
