#pragma once
// The user's own queries, run on a connection that can only read and shown
// as CSV text.

#include <QString>

namespace db {
class Recordset;
}

namespace settings {

// Runs the stored query CustomQuery_<index + 1> (index 0 .. 2).
void RunCustomQuery(int index);
// Runs the query on the open database with the period's first and last days
// for "#BiginDate#" and "#EndDate#", and shows its rows as CSV text. The
// query runs on a connection that can only read, one statement only, within
// limits of time, rows and memory, and its window's button stops it; the
// program's events run meanwhile.
void ShowQueryAsCsv(const QString& sql);
// The rows of the recordset from the current one on as CSV text: a line of
// the field names, then a line per row, each ending in CR LF.
QString QueryCsv(db::Recordset& rs);

}  // namespace settings
