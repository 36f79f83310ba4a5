#pragma once
// The member page of the staff roster window used as a user uses it: a
// click on a cell, a double click and the text typed key by key.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "conditions/staff_roster_window.h"
#include "qtui/recordset_model.h"

namespace apptest {

inline QPoint memberCellCentre(conditions::frm名簿設定* window, int row, int col) {
  return window->DataGrid_名簿->visualRect(window->model()->index(row, col)).center();
}

inline void clickMemberCell(conditions::frm名簿設定* window, int row, int col) {
  QTest::mouseClick(window->DataGrid_名簿->viewport(), Qt::LeftButton, {},
                    memberCellCentre(window, row, col));
}

// A double click on the cell, its text typed over key by key, and Enter
// unless the editor is to be left open.
inline void typeIntoMemberCell(conditions::frm名簿設定* window, int row, int col,
                               const QString& text, bool enter = true) {
  QTableView* view = window->DataGrid_名簿;
  clickMemberCell(window, row, col);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, memberCellCentre(window, row, col));
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] {
        editor = qobject_cast<QLineEdit*>(view->indexWidget(window->model()->index(row, col)));
        return editor != nullptr;
      },
      "the cell editor"));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  if (!enter) return;
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
}

}  // namespace apptest
