#pragma once
// The table list of the maintenance window driven as a user does: the table
// viewer opened by a double click on a row's name, rows chosen by clicks on
// their headers and deleted with Del; a table imported by a double click on
// its import cell.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "app/qt_test_support.h"
#include "qtui/grid_view.h"
#include "qtui/table_windows.h"
#include "settings/maintenance_window.h"

namespace settingstest {

// A double click of the left button at `at`, as the window system delivers
// it: a click, then the double click and its release.
inline void doubleClick(QWidget* w, QPoint at) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Double-clicks the cell of `table`'s row of the list of `w` in `column`
// (1 its name); false when the list has no such row.
inline bool doubleClickTableList(settings::frm保守& w, const QString& table, int column) {
  int row = -1;
  for (int r = 1; r < w.tableList.rows(); ++r)
    if (w.tableList.text(r, 1) == table) row = r;
  if (row < 0) return false;
  doubleClick(w.flx_TableList->viewport(), w.flx_TableList->cellRect(row, column).center());
  return true;
}

// Double-clicks the name of `table` in the list of `w` and runs `use` with
// the viewer that opens; Esc closes the viewer afterwards.
inline void inTableViewer(settings::frm保守& w, const QString& table,
                          std::function<void(qtui::TableEditorWindow*)> use) {
  bool used = false;
  qttest::whenModal<qtui::TableEditorWindow>([&used, use](qtui::TableEditorWindow* viewer) {
    use(viewer);
    used = true;
    QTest::keyClick(viewer, Qt::Key_Escape);
  });
  ASSERT_TRUE(doubleClickTableList(w, table, 1)) << table.toStdString();
  EXPECT_TRUE(used) << "no viewer opened for " << table.toStdString();
}

// Ticks "編集可", clicks the headers of `rows` (from 0; the first plainly,
// the others with Ctrl held) and presses Del.
inline void deleteRowsByHeaders(qtui::TableEditorWindow* viewer, const std::vector<int>& rows) {
  QCheckBox* edit = viewer->chkAllowEdit;
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
  ASSERT_TRUE(edit->isChecked());
  QHeaderView* headers = viewer->DataGrid_Table->verticalHeader();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    const QPoint at(headers->width() / 2,
                    headers->sectionViewportPosition(r) + headers->sectionSize(r) / 2);
    QTest::mouseClick(headers->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier, at);
  }
  QTest::keyClick(viewer->DataGrid_Table, Qt::Key_Delete);
}

// When the maintenance window opens: its file chooser answers `source`,
// `act` runs in it, then 閉じる. `used` learns that it ran.
inline void whenMaintenanceOpens(const QString& source, std::function<void(settings::frm保守*)> act,
                                 bool& used) {
  qttest::whenShown<settings::frm保守>([source, act, &used](settings::frm保守* maintenance) {
    maintenance->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    act(maintenance);
    QTest::mouseClick(maintenance->cmdClose[0], Qt::LeftButton);
    used = true;
  });
}

// Double-clicks the import cell of `table` in the list of `w`: the import
// asks for its source file through `chooseFile`, then whether to go on.
inline void importTable(settings::frm保守& w, const QString& table) {
  constexpr int kImportColumn = 6;
  ASSERT_TRUE(doubleClickTableList(w, table, kImportColumn)) << table.toStdString();
}

}  // namespace settingstest
