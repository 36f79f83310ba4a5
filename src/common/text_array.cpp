/*
 * Pads values to column widths and sorts lists and tables in place by swapping neighbours. Swaps
 * happen only on a strict difference, which keeps equal entries in their order.
 */
#include "common/text_array.h"

#include <QCollator>
#include <QLocale>

#include "common/cp932.h"
#include "common/vb_format.h"

namespace common {

namespace {

QString padB(const vb::Variant& value, int width, bool spacesFirst) {
  if (width < 0) return QString();
  const QString text = value.toString();
  // Two double-byte characters take 4 bytes, so width 6 adds two spaces; a text already too wide
  // gets none.
  const QString spaces(std::max(0, width - cp932::byteWidth(text)), u' ');
  return spacesFirst ? spaces + text : text + spaces;
}

}  // namespace

QString PadLeftB(const vb::Variant& value, int width) { return padB(value, width, true); }

QString PadRightB(const vb::Variant& value, int width) { return padB(value, width, false); }

QString PadNum(const vb::Variant& value, int width, const QString& align) {
  const QString text = vb::Format(value, QStringLiteral("0"));
  const QString spaces(std::max(0, width - static_cast<int>(text.size())), u' ');
  return align == u"左詰" ? text + spaces : spaces + text;
}

void SortStrArray(QStringList& list, int descending, int start, bool unique) {
  const int last = static_cast<int>(list.size()) - 1;
  // An empty list has last = -1 and returns here for every start.
  if (start < 0 || start > last) return;
  QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (int i = start + 1; i <= last; ++i) {
    for (int j = i; j > start; --j) {
      const int c = collator.compare(list[j], list[j - 1]);
      if (descending == 0 ? c < 0 : c > 0) list.swapItemsAt(j, j - 1);
    }
  }
  if (!unique) return;
  int kept = start;
  // The sort ignores case but this test does not, so "a", "A", "a" may stay as three entries.
  for (int i = start + 1; i <= last; ++i) {
    // Writes land at index i or below, so list[i - 1] is still the
    // neighbour as it stood before the compaction.
    if (list[i] != list[i - 1]) list[++kept] = list[i];
  }
  // kept is an index, hence the + 1; elements before start are retained.
  list.resize(kept + 1);
}

void SwapVarRows(vb::VArray2& table, int a, int b) {
  // Starts at column 0, unlike SwapLngRows, so the whole row moves.
  for (int c = 0; c <= table.ubound2(); ++c) std::swap(table(a, c), table(b, c));
}

void SortVarRows(vb::VArray2& table, int keyCol) {
  for (int i = 2; i <= table.ubound1(); ++i) {
    for (int j = i; j >= 2; --j) {
      // Keys compare as text, so "10" sorts before "9".
      if (table(j, keyCol).toString() < table(j - 1, keyCol).toString())
        SwapVarRows(table, j - 1, j);
    }
  }
}

}  // namespace common
