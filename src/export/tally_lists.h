#pragma once
// What a tally list shows of a query result, worked out without a window:
// a row-number column, the values as texts with the numbers of a column
// right-aligned by blanks, and the column-width lists the window stores.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/variant.h"

namespace exporting {

struct TallyList {
  QStringList headers;            // "No", then the field names
  std::vector<QStringList> rows;  // row number, then one text per field
};

// `fields` and `values` ([field][row], as GetRows gives them) of a result;
// an empty result gives neither headers nor rows.
TallyList TallyListOf(const QStringList& fields,
                      const std::vector<std::vector<vb::Variant>>& values);
// The text of row number r (1-based): right-aligned to three places.
QString TallyRowNumber(long r);

// A width list: "500,1200,800," (twips, each followed by ","). Entries that
// are empty or not above 0 read as 0, meaning no stored width; the list is
// extended with zeros to `count`.
std::vector<int> ReadWidthList(const QString& list, int count);
QString WriteWidthList(const std::vector<int>& widths);
// Narrow results (a list of at most 2 columns, a grid of at most 3) are not
// worth remembering: their tab keeps its stored list.
bool KeepsStoredWidths(bool isList, int columns);
// The nine width lists as one stored value, each line ended by CR LF, and
// back: lines past `count` are dropped, missing ones are empty.
QString JoinWidthLists(const QStringList& lists);
QStringList SplitWidthLists(const QString& stored, int count);

// The sort order of a list header click from the list's sort state, which
// the click toggles ("1" after ascending, "0" after descending, empty at
// first): true for descending.
bool NextSortDescending(QString& tag);

}  // namespace exporting
