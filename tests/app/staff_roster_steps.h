#pragma once
// A user's steps in a data grid of the staff roster window "名簿設定": a
// cell typed over key by key, and each way of leaving the cell and the
// window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <vector>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "conditions/condition_window_fixture.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "qtui/recordset_model.h"

namespace apptest {

inline QPoint cellCentre(QTableView* view, int row, int col) {
  const QModelIndex at = view->model()->index(row, col);
  view->scrollTo(at);
  return view->visualRect(at).center();
}

inline void clickCell(QTableView* view, int row, int col) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, col));
}

// The editor just opened on the cell typed over key by key, and Enter
// unless it is to be left open.
inline void typeIntoEditor(QTableView* view, int row, int col, const QString& text, bool enter) {
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] {
        editor = qobject_cast<QLineEdit*>(view->indexWidget(view->model()->index(row, col)));
        return editor != nullptr;
      },
      "the cell editor"));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  // Character by character as the keyboard (or the input method) gives
  // them, Japanese ones too.
  for (const QChar c : text)
    if (c.unicode() < 0x80)
      QTest::keyClick(editor, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
  if (!enter) return;
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
}

// A double click on the cell of a data grid's model row, scrolled into view
// first as a user scrolls, its text typed over key by key, and Enter unless
// the editor is to be left open.
inline void typeIntoCell(QTableView* view, int row, int col, const QString& text,
                         bool enter = true) {
  clickCell(view, row, col);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, col));
  typeIntoEditor(view, row, col, text, enter);
}

// A cell whose double click opens a picker (a group, a colour) typed into
// as a user does: a click, the first key of the text opening the editor,
// the text typed over key by key, Enter.
inline void keyIntoCell(QTableView* view, int row, int col, const QString& text) {
  clickCell(view, row, col);
  QTest::keyClick(view, text.at(0).toLatin1());
  typeIntoEditor(view, row, col, text, true);
}

// How a typed cell and the staff roster window are left.
enum class RosterLeaving {
  DownThenCloseButton,
  ClickThenCloseBox,
  EditorOpenAtTheCloseBox,
  EditorOpenAtAPageChange
};
struct RosterLeavingCase {
  const char* name;
  RosterLeaving how;
};
inline void PrintTo(const RosterLeavingCase& c, std::ostream* os) { *os << c.name; }
inline const RosterLeavingCase kRosterLeavings[] = {
    {"DownThenCloseButton", RosterLeaving::DownThenCloseButton},
    {"ClickThenCloseBox", RosterLeaving::ClickThenCloseBox},
    {"EditorOpenAtTheCloseBox", RosterLeaving::EditorOpenAtTheCloseBox},
    {"EditorOpenAtAPageChange", RosterLeaving::EditorOpenAtAPageChange}};

// Whether the way takes the value with Enter before it leaves.
inline bool entersFirst(RosterLeaving how) {
  return how == RosterLeaving::DownThenCloseButton || how == RosterLeaving::ClickThenCloseBox;
}

// Row `row` of the grid `view` typed in, left by `how`, and the window with
// it: Down then 閉じる; a click on another row then the close box; the close
// box or the other page's tab (then 閉じる) with the editor still open.
inline void leaveStaffRoster(conditions::frm名簿設定* window, QTableView* view, int row,
                             RosterLeaving how) {
  switch (how) {
    case RosterLeaving::DownThenCloseButton:
      QTest::keyClick(view, Qt::Key_Down);
      qttest::settle();
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      break;
    case RosterLeaving::ClickThenCloseBox:
      clickCell(view, row == 1 ? 0 : 1, view->model()->columnCount() - 1);
      qttest::settle();
      conditionstest::leave(window, window->cmdClose[0], conditionstest::Leaving::CloseBox);
      break;
    case RosterLeaving::EditorOpenAtTheCloseBox:
      conditionstest::leave(window, window->cmdClose[0], conditionstest::Leaving::CloseBox);
      break;
    case RosterLeaving::EditorOpenAtAPageChange: {
      const int other = window->selectedTab() == 1 ? 2 : 1;
      QTest::mouseClick(window->TabStrip1, Qt::LeftButton, {},
                        window->TabStrip1->tabRect(other - 1).center());
      qttest::settle();
      EXPECT_EQ(window->selectedTab(), other);
      QTest::mouseClick(window->cmdClose[1], Qt::LeftButton);
      break;
    }
  }
}

// Opens 名簿設定 from the control window on page `tab` (1 the members, 2
// the groups) and runs `use` in it; `use` closes it.
inline void inStaffRoster(app::frm勤務管理& control, int tab,
                          const std::function<void(conditions::frm名簿設定*)>& use) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
      control.action(app::ctl::mnu名簿設定), [&](conditions::frm名簿設定* window) {
        if (window->selectedTab() != tab) {
          QTest::mouseClick(window->TabStrip1, Qt::LeftButton, {},
                            window->TabStrip1->tabRect(tab - 1).center());
          qttest::settle();
        }
        ASSERT_EQ(window->selectedTab(), tab);
        use(window);
      }));
}

// 除外 of member `id` typed `value` in the staff roster window, Enter,
// 閉じる; with 全て表示 clicked first when `showAll`.
inline void setExclusion(app::frm勤務管理& control, const char* id, const char* value,
                         bool showAll) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
      control.action(app::ctl::mnu名簿設定), [id, value, showAll](conditions::frm名簿設定* window) {
        if (showAll) {
          QTest::mouseClick(window->chk全て表示, Qt::LeftButton);
          qttest::settle();
        }
        int row = -1;
        for (int r = 0; r < window->model()->records(); ++r)
          if (window->model()->text(r, conditions::membercol::ID) == QString::fromUtf8(id)) row = r;
        ASSERT_GE(row, 0) << id;
        typeIntoCell(window->DataGrid_名簿, row, conditions::membercol::除外, value);
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
}

// The model row of a data grid whose first column shows `key`; -1 none.
inline int rowShowing(QTableView* view, const QString& key, int col) {
  for (int r = 0; r < view->model()->rowCount(); ++r)
    if (view->model()->index(r, col).data().toString() == key) return r;
  return -1;
}

// The rows picked by their row headers, the first by a click and the
// others by Ctrl and a click, and the Delete key pressed on them.
inline void deleteByRowHeaders(QTableView* view, const std::vector<int>& rows) {
  QHeaderView* header = view->verticalHeader();
  for (size_t i = 0; i < rows.size(); ++i) {
    view->scrollTo(view->model()->index(rows[i], 0));
    QTest::mouseClick(header->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                      QPoint(header->width() / 2, header->sectionViewportPosition(rows[i]) + 4));
  }
  QTest::keyClick(view, Qt::Key_Delete);
  qttest::settle();
}

}  // namespace apptest
