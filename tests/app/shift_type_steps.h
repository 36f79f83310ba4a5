#pragma once
// A user's steps in the shift types window opened from the control window:
// a cell of the shift-type table double-clicked with the pointer over it, an
// abbreviation retyped key by key in its dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QtTest/QTest>
#include <functional>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/scripted_ui.h"
#include "conditions/condition_window_fixture.h"
#include "conditions/input_dialogs.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "qtui/grid_view.h"

namespace apptest {

// A double click on a cell of the shift-type table, with the pointer over
// it, as the user gives it.
inline void doubleClickShiftType(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row,
                                 int col) {
  qtui::GridView* v = window->flx勤務種別表;
  const QPoint at = v->cellRect(row, col).center();
  ui.mouse = v->viewport()->mapToGlobal(at);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

// A text of the type in display row `row` (its name or abbreviation,
// column `col`) retyped key by key in its dialog.
inline void retypeShiftTypeText(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row,
                                int col, const QString& typed) {
  bool done = false;
  conditionstest::whenModal([&](QWidget* d) {
    auto* text = dynamic_cast<conditions::frm入力_文字*>(d);
    ASSERT_NE(text, nullptr);
    QTest::keyClick(text->Text1, Qt::Key_A, Qt::ControlModifier);
    // Character by character as the keyboard (or the input method) gives
    // them, Japanese ones too.
    for (const QChar c : typed)
      QTest::sendKeyEvent(QTest::Click, text->Text1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::mouseClick(text->Cmd[0], Qt::LeftButton);
    done = true;
  });
  doubleClickShiftType(ui, window, row, col);
  qttest::waitUntil([&] { return done; }, "the text's dialog");
  EXPECT_EQ(window->gridSyu.text(row, col), typed);
}

inline void retypeAbbreviation(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row,
                               const QString& abbr) {
  retypeShiftTypeText(ui, window, row, conditions::stcol::略称, abbr);
}

// The number of the type in display row `row` picked from the list of the
// free numbers in its dialog.
inline void renumberShiftType(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row,
                              int no) {
  bool picked = false;
  qttest::whenModal<conditions::frm入力_リスト>([&](conditions::frm入力_リスト* d) {
    qttest::pickFromList(d->cmbリスト, QString::number(no));
    QTest::mouseClick(d->Cmd[0], Qt::LeftButton);
    picked = true;
  });
  doubleClickShiftType(ui, window, row, conditions::stcol::No);
  qttest::waitUntil([&] { return picked; }, "the number's dialog");
  EXPECT_EQ(window->gridSyu.text(row, conditions::stcol::No), QString::number(no));
}

// The type in display row `row` moved down to row `to` with the order
// button, a row a click.
inline void moveShiftTypeDown(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row,
                              int to) {
  qtui::GridView* v = window->flx勤務種別表;
  const QPoint at = v->cellRect(row, conditions::stcol::勤務名).center();
  ui.mouse = v->viewport()->mapToGlobal(at);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  for (int r = row; r < to; ++r) QTest::mouseClick(window->cmdOrder[1], Qt::LeftButton);
}

// The type in display row `row` deleted as a user deletes one: its
// number, abbreviation and name each clicked and cleared with Delete.
inline void clearShiftType(ui::ScriptedUi& ui, conditions::frm勤務種別* window, int row) {
  for (int col : {conditions::stcol::No, conditions::stcol::略称, conditions::stcol::勤務名}) {
    qtui::GridView* v = window->flx勤務種別表;
    const QPoint at = v->cellRect(row, col).center();
    ui.mouse = v->viewport()->mapToGlobal(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(v, Qt::Key_Delete);
  }
}

// Opens the shift types window from the control window and runs `use` in
// it; `use` closes it.
inline void inShiftTypes(app::frm勤務管理& control,
                         const std::function<void(conditions::frm勤務種別*)>& use) {
  EXPECT_TRUE(
      qttest::useOpenedWindow<conditions::frm勤務種別>(control.action(app::ctl::mnu勤務種別), use));
}

}  // namespace apptest
