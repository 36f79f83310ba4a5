#pragma once
// A user's steps in the reserved-shifts window "予約設定": a member's day
// clicked, and a shift picked into it from the abbreviation picker.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "conditions/reserve_window.h"
#include "qtui/grid_view.h"
#include "views/shift_flag_dialogs.h"

namespace apptest {

// The centre of the window's cell of member `id` on day `day`.
inline QPoint reservedCell(conditions::frm予約勤務* window, const char* id, int day) {
  const grid::Grid& g = window->grid;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0).startsWith(QString::fromUtf8(id) + u' '))
      return window->flx予約勤務->cellRect(r, g.fixedCols() + day - 1).center();
  ADD_FAILURE() << "no row of " << id;
  return {};
}

// `shift` picked into the cell of member `id` on day `day`: a click, a
// double click, the shift taken from the picker's list, Ok.
inline void pickReservation(conditions::frm予約勤務* window, const char* id, int day,
                            const QString& shift) {
  QWidget* cells = window->flx予約勤務->viewport();
  const QPoint at = reservedCell(window, id, day);
  qttest::whenModal<conditions::frm入力_略称>([shift](conditions::frm入力_略称* picker) {
    qttest::pickFromList(picker->cmb勤務名リスト, shift);
    QTest::mouseClick(picker->Cmd[0], Qt::LeftButton);
  });
  QTest::mouseClick(cells, Qt::LeftButton, {}, at);
  QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
  qttest::settle();
}

}  // namespace apptest
