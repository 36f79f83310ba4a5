/*
 * Builds the window's data tabs by index and gives their grids a shared set of behaviours. A grid
 * is created bare, then bound to an open recordset through a fresh model, whose change signal is
 * passed on to the settings window as a stored row. Typing rules work through a delegate that
 * filters key presses in the cell editors, while deletion goes through the bound model after a
 * confirmation.
 */
#include "settings/data_tabs.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "db/recordset.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "settings/customize_tab.h"
#include "settings/holiday_rules_tab.h"
#include "settings/holiday_table_tab.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"

namespace settings {

namespace {

// Cell editors that drop the characters their column refuses.
class TypingDelegate : public qtui::CellEditDelegate {
 public:
  TypingDelegate(std::function<bool(int, QChar)> accepts, QAbstractItemView* view)
      : CellEditDelegate(view), m_accepts(std::move(accepts)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // The view passes the editor's keys through the delegate's filter.
    QWidget* editor = CellEditDelegate::createEditor(parent, option, index);
    // The event filter receives only the editor, not its index, so the column travels with the
    // editor as a property.
    if (editor) editor->setProperty("column", index.column());
    return editor;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // A shortcut (Ctrl+A, Ctrl+V) types nothing of its own.
      const bool shortcut = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
      // Keys whose text is a control character, such as Backspace or Escape, skip the rule, so a
      // digits-only column can still be edited.
      if (!shortcut && !t.isEmpty() && t[0] >= u' ' &&
          !m_accepts(o->property("column").toInt(), t[0]))
        return true;
    }
    return CellEditDelegate::eventFilter(o, e);
  }

 private:
  std::function<bool(int, QChar)> m_accepts;
};

}  // namespace

std::unique_ptr<SettingsTab> makeDataTab(int index, frm動作設定& window) {
  switch (index) {
    case 3:
      return std::make_unique<HolidayRulesTab>(window);
    case 4:
      return std::make_unique<HolidayTableTab>(window);
    case 5:
      return std::make_unique<RawDataTab>(window);
    default:
      return std::make_unique<CustomizeTab>(window);
  }
}

QTableView* makeDataGrid(const QString& name, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(name);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setDefaultSectionSize(20);
  return grid;
}

qtui::RecordsetModel* bindGrid(QTableView* grid, db::Recordset& rs) {
  // Runs before the open check, so a closed recordset doesn't leave the grid on its former model.
  qtui::unbindModel(grid);
  if (!rs.isOpen()) return nullptr;
  auto* model = new qtui::RecordsetModel(&rs, grid);
  model->setEditable(true);
  grid->setModel(model);
  qtui::keepRefusedValues(grid, model);
  // The window is looked up at binding time: a grid not yet placed inside it gets no connection,
  // and its edits are not reported.
  if (auto* window = dynamic_cast<frm動作設定*>(grid->window()))
    QObject::connect(model, &qtui::RecordsetModel::changed, window,
                     [window] { window->RowStored(); });
  return model;
}

void setTypingRule(QTableView* grid, std::function<bool(int column, QChar c)> accepts) {
  grid->setItemDelegate(new TypingDelegate(std::move(accepts), grid));
}

bool DeleteCurrentRow(QTableView* grid, const QString& question) {
  const QModelIndex at = grid->currentIndex();
  auto* model = qobject_cast<qtui::RecordsetModel*>(grid->model());
  // With 3 records, rows 0 to 2 pass; row 3 returns false before the question is asked.
  if (!at.isValid() || !model || at.row() >= model->records()) return false;
  return qtui::confirmRecordDelete(question) && model->removeRows(at.row(), 1);
}

void setTwipWidths(QTableView* grid, std::initializer_list<int> twips) {
  int c = 0;
  for (int t : twips) {
    // A width of 0 hides the column and any other shows it again; columns past the end of the list
    // stay as they are.
    grid->setColumnHidden(c, t == 0);
    if (t > 0) grid->setColumnWidth(c, qtui::twipsToPx(t));
    ++c;
  }
}

}  // namespace settings
