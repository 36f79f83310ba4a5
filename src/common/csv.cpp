/*
 * Makes CSV fields, cuts CSV lines apart and names spreadsheet cells by plain string work that
 * keeps no state between calls.
 */
#include "common/csv.h"

#include "common/text_routines.h"

namespace common {

QString CsvQuote(const QString& text, int quoteA, int quoteB) {
  if (quoteA == 0 && quoteB == 0) return text == u"ID" ? QStringLiteral(" ID") : text;
  QString t = StripQuotes(text);
  // Doubled before enclosing, so that the outer quotes stay single: a stripped a"b ends as "a""b".
  t.replace(u'"', QStringLiteral("\"\""));
  if (t.contains(u',') || t.contains(u'"')) t = u'"' + t + u'"';
  return t;
}

QStringList CsvSplit(const QString& line, QString& delimiter) {
  if (delimiter.isEmpty()) delimiter = QStringLiteral(",");
  if (line.isEmpty()) return {};
  // Split where the delimiter stands outside quotes; quoted delimiters and
  // the quotes themselves stay in their field.
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size();) {
    if (!quoted && QStringView(line).mid(i).startsWith(delimiter)) {
      fields << field;
      field.clear();
      i += delimiter.size();
      continue;
    }
    // A doubled quote flips this twice and leaves the state as it was.
    if (line[i] == u'"') quoted = !quoted;
    field += line[i++];
  }
  fields << field;
  return fields;
}

QString GetCellName(int row, int column) {
  QString letters;
  // Letters count from 1, hence c - 1: 28 gives B, then 1 gives A, so AB.
  for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters + QString::number(row);
}

}  // namespace common
