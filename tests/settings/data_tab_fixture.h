#pragma once
// The data tabs of the operation settings window, reached through the
// window, and the keys typed into their grids.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "common/qt/recordset_model.h"
#include "settings_window_fixture.h"

namespace settingstest {

class DataTabTest : public SettingsWindowTest {
 protected:
  template <class Tab>
  Tab* tabAt(int index) {
    return dynamic_cast<Tab*>(w->tab(index));
  }
  static qtui::RecordsetModel* modelOf(QTableView* grid) {
    return qobject_cast<qtui::RecordsetModel*>(grid->model());
  }
  static int columnOf(QTableView* grid, const QString& header) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      if (grid->model()->headerData(c, Qt::Horizontal).toString() == header) return c;
    return -1;
  }
  static QString cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
  }
  // Types the text into the cell as the user does (the first key opens the
  // editor) and returns what the editor holds before it is closed.
  static QString typeInto(QTableView* grid, int row, int column, const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClicks(grid, text);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    if (!editor) editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor ? editor->text() : QString();
  }
};

}  // namespace settingstest
