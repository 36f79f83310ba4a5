#pragma once
// Copies of what a data grid or a list shows, as TAB text on the clipboard.

class QTreeWidget;
class QWidget;

namespace db {
class Recordset;
}

namespace reports {

// The field names and the rows that `rs` shows; `control`, the grid bound to
// it, is hidden while the rows are read. Failures get the error box.
void CopyRsToClipboard(QWidget* control, db::Recordset& rs);
// The column headers and the items of a list in report view.
void CopyListViewToClipboard(QTreeWidget* listView);

}  // namespace reports
