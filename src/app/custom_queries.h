#pragma once
// The user's own queries in the file menu, the roster window's title, and
// the reset of all settings to their defaults.

#include <QString>

namespace db {
class Recordset;
}

namespace app {

class frm勤務管理;

// Items 0 .. 2 of mnuCustomQuery named after CustomName_1 .. 3 (an empty
// name hides its item); the roster window's title with the office and the
// open database.
void SetCustomMenu(frm勤務管理& window);
// Runs the stored query CustomQuery_<index + 1> (index 0 .. 2).
void RunCustomQuery(int index);
// Runs the query on the open database with the period's first and last days
// for "#BiginDate#" and "#EndDate#", and shows its rows as CSV text. The
// query runs on a connection that can only read, one statement only.
void ShowQueryAsCsv(const QString& sql);
// The rows of the recordset from the current one on as CSV text: a line of
// the field names, then a line per row, each ending in CR LF.
QString QueryCsv(db::Recordset& rs);
// After two questions, every setting back to its reset value.
void ConfirmResetSettings();

}  // namespace app
