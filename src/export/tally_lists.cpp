/*
 * Shapes query results for a list and converts the list's column widths and sort state to and from
 * stored texts. All functions work on their arguments alone; the only state is the sort tag, which
 * the caller keeps between clicks.
 */
#include "export/tally_lists.h"

#include <algorithm>

#include "common/text_array.h"
#include "common/value_conv.h"

namespace exporting {

QString TallyRowNumber(long r) { return common::PadLeftB(vb::Variant(r), 3); }

TallyList TallyListOf(const QStringList& fields,
                      const std::vector<std::vector<vb::Variant>>& values) {
  TallyList list;
  // The first column sets the row count, so every other column must hold at least as many values.
  const size_t rowCount = values.empty() ? 0 : values.front().size();
  if (rowCount == 0) return list;
  // Each column's numbers end at one position in the fixed-pitch font.
  std::vector<qsizetype> numericWidth(values.size(), 0);
  for (size_t f = 0; f < values.size(); ++f)
    for (const vb::Variant& v : values[f])
      if (!v.isNull() && v.isNumeric())
        numericWidth[f] = std::max(numericWidth[f], v.toString().size());
  list.headers << QStringLiteral("No") << fields;
  list.rows.reserve(rowCount);
  for (size_t r = 0; r < rowCount; ++r) {
    QStringList row{TallyRowNumber(static_cast<long>(r + 1))};
    for (size_t f = 0; f < values.size(); ++f) {
      const vb::Variant& v = values[f][r];
      QString text = common::NullToSpc(v);
      // With 5 and 120 in a column the width is 3, so 5 gets two blanks in front. Nulls and texts
      // get none.
      if (!v.isNull() && v.isNumeric()) text.prepend(QString(numericWidth[f] - text.size(), u' '));
      row << text;
    }
    list.rows.push_back(std::move(row));
  }
  return list;
}

std::vector<int> ReadWidthList(const QString& list, int count) {
  const QStringList parts = list.split(u',');
  std::vector<int> widths(count, 0);
  // "500,,-3" with count 4 gives 500, 0, 0, 0; entries past count are ignored.
  for (int i = 0; i < count && i < parts.size(); ++i)
    widths[i] = std::max(0, static_cast<int>(common::LeadingNumber(parts[i])));
  return widths;
}

QString WriteWidthList(const std::vector<int>& widths) {
  QString out;
  for (int w : widths) out += QString::number(w) + u',';
  return out;
}

bool KeepsStoredWidths(bool isList, int columns) { return columns <= (isList ? 2 : 3); }

QString JoinWidthLists(const QStringList& lists) {
  QString out;
  for (const QString& l : lists) out += l + QStringLiteral("\r\n");
  return out;
}

QStringList SplitWidthLists(const QString& stored, int count) {
  // The CR LF after the last line yields one empty piece more, which mid cuts off.
  QStringList lines = stored.split(QStringLiteral("\r\n"));
  while (lines.size() < count) lines << QString();
  return lines.mid(0, count);
}

bool NextSortDescending(QString& tag) {
  // An empty tag reads as 0: the first click sorts ascending and stores "1", the second sorts
  // descending and stores "0".
  const bool descending = static_cast<int>(common::LeadingNumber(tag)) != 0;
  tag = descending ? QStringLiteral("0") : QStringLiteral("1");
  return descending;
}

}  // namespace exporting
