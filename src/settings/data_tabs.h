#pragma once
// The data tabs of the operation settings window (holiday rules, national
// holidays, stored roster rows, customisation): tabs 4 to 7, and what their
// data grids share.

#include <QString>
#include <functional>
#include <memory>

#include "settings/settings_tab.h"

class QTableView;

namespace db {
class Recordset;
}
namespace qtui {
class RecordsetModel;
}

namespace settings {

class frm動作設定;

// The tab of that index (3 .. 6) for the window.
std::unique_ptr<SettingsTab> makeDataTab(int index, frm動作設定& window);

// A data grid named `name`, editing in place.
QTableView* makeDataGrid(const QString& name, QWidget* parent);
// Binds the grid to the open recordset with a new model (edits written at
// once, a refused value kept in its editor) in place of its old one;
// nullptr and an empty grid when the recordset is closed.
qtui::RecordsetModel* bindGrid(QTableView* grid, db::Recordset& rs);
// Whether a typed character may enter a cell of that column; a refusal
// drops the character. Applies to the grid's cell editors.
void setTypingRule(QTableView* grid, std::function<bool(int column, QChar c)> accepts);
// The Delete key in a grid: deletes the current record when the question
// is answered OK; true when it did.
bool DeleteCurrentRow(QTableView* grid, const QString& question);
// Column widths in twips, by position.
void setTwipWidths(QTableView* grid, std::initializer_list<int> twips);

}  // namespace settings
