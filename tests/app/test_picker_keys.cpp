// The abbreviation picker taken with the keyboard alone, in the windows of
// the sample ward that open it: 予約設定's day and the roster window's
// cell. Each way a list takes keys (arrows, Alt+Down and Space that open
// it, a typed abbreviation, one typed through the input method, Tab to Ok)
// chooses the entry, Enter presses Ok, and the entry is stored: read back
// from the file after 保存 and after シフト表保存.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/reservation_steps.h"
#include "app/sample_ward_fixture.h"
#include "conditions/reserve_window.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"

namespace {

namespace ctl = app::ctl;
using conditions::frm入力_略称;

QComboBox* listOf(frm入力_略称* picker) { return picker->cmb勤務名リスト; }

void key(QWidget* at, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(at, k, modifiers);
}
// Home, then Down until `entry` is current; `at` is the list box or its
// open list.
void downTo(QComboBox* list, QWidget* at, const QString& entry) {
  key(at, Qt::Key_Home);
  const int target = list->findText(entry);
  ASSERT_GT(target, 0) << entry.toStdString();
  const auto current = [list, at] {
    return at == list ? list->currentIndex() : list->view()->currentIndex().row();
  };
  for (int i = 0; i < list->count() && current() != target; ++i) key(at, Qt::Key_Down);
  ASSERT_EQ(current(), target);
}
// Opens the list with `opener`, goes down to `entry` and takes it with
// Enter: the list closes on it.
void openedAndTaken(QComboBox* list, const std::function<void()>& opener, const QString& entry) {
  opener();
  ASSERT_TRUE(qttest::waitUntil([list] { return list->view()->isVisible(); }, "the open list"));
  downTo(list, list->view(), entry);
  key(list->view(), Qt::Key_Return);
  ASSERT_TRUE(qttest::waitUntil([list] { return !list->view()->isVisible(); }, "the list closed"));
  ASSERT_EQ(list->currentText(), entry);
}

// The keys that choose `entry`, given to the picker that has just opened;
// each ends by pressing Ok from the keyboard.
struct KeyWay {
  const char* name;
  const char* entry;
  int shiftNo;  // the sample's number of the entry
  std::function<void(frm入力_略称*, const QString&)> keys;
};

const std::vector<KeyWay>& keyWays() {
  static const std::vector<KeyWay> ways = {
      {"TypedThenEnter", "希", 6,
       [](frm入力_略称* p, const QString& entry) {
         qttest::typeCharacter(listOf(p), entry);
         key(listOf(p), Qt::Key_Return);
       }},
      {"InputMethodThenEnter", "明", 5,
       [](frm入力_略称* p, const QString& entry) {
         qttest::commitInput(listOf(p), entry);
         key(listOf(p), Qt::Key_Return);
       }},
      {"DownThenEnter", "日", 1,
       [](frm入力_略称* p, const QString& entry) {
         downTo(listOf(p), listOf(p), entry);
         key(listOf(p), Qt::Key_Return);
       }},
      {"UpFromATypedOneThenEnter", "夜", 4,
       [](frm入力_略称* p, const QString&) {
         qttest::typeCharacter(listOf(p), QStringLiteral("明"));
         key(listOf(p), Qt::Key_Up);
         key(listOf(p), Qt::Key_Return);
       }},
      {"AltDownOpensTheList", "遅", 3,
       [](frm入力_略称* p, const QString& entry) {
         openedAndTaken(
             listOf(p), [p] { key(listOf(p), Qt::Key_Down, Qt::AltModifier); }, entry);
         key(listOf(p), Qt::Key_Return);
       }},
      {"SpaceOpensTheListTabToOk", "早", 2,
       [](frm入力_略称* p, const QString& entry) {
         openedAndTaken(
             listOf(p), [p] { key(listOf(p), Qt::Key_Space); }, entry);
         key(listOf(p), Qt::Key_Tab);
         ASSERT_EQ(QApplication::focusWidget(), p->Cmd[0]);
         key(p->Cmd[0], Qt::Key_Return);
       }},
  };
  return ways;
}

// Runs the keys of `way` in the picker as soon as it is up with its list
// focused; `closed` tells whether the keys closed it.
void whenPickerUp(const KeyWay& way, bool* closed) {
  *closed = false;
  qttest::whenModal<frm入力_略称>([&way, closed](frm入力_略称* picker) {
    qttest::waitUntil(
        [picker] {
          return picker->isActiveWindow() && QApplication::focusWidget() == listOf(picker);
        },
        "the picker's list to take the focus");
    way.keys(picker, QString::fromUtf8(way.entry));
    *closed = !picker->isVisible();
    if (!*closed) picker->close();
  });
}

using PickerKeys = apptest::SampleWardProgram;

// Member 110's days 1 to 6 in 予約設定, one way of keys a day, 保存.
TEST_F(PickerKeys, StoreTheReservationsTheyChoose) {
  startAndOpenTheSample();
  QStringList expected;
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
      m_window->action(ctl::mnu予約勤務), [&](conditions::frm予約勤務* window) {
        QWidget* cells = window->flx予約勤務->viewport();
        for (size_t i = 0; i < keyWays().size(); ++i) {
          const KeyWay& way = keyWays()[i];
          SCOPED_TRACE(way.name);
          const int day = static_cast<int>(i) + 1;
          const QPoint at = apptest::reservedCell(window, "110", day);
          bool closed = false;
          whenPickerUp(way, &closed);
          QTest::mouseClick(cells, Qt::LeftButton, {}, at);
          QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
          qttest::settle();
          EXPECT_TRUE(closed) << "Ok pressed from the keyboard";
          expected << QStringLiteral("%1|%2").arg(day).arg(way.shiftNo);
        }
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
      }));
  ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
  EXPECT_EQ(rows(QStringLiteral("SELECT 日付, 勤務 FROM T_Work_予約 WHERE Id = 110 AND 日付 <= 6 "
                                "ORDER BY 日付")),
            expected);
}

// Member 110's roster cells of 1 to 6 May, one way of keys a day,
// シフト表保存.
TEST_F(PickerKeys, StoreTheRosterCellsTheyChoose) {
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  qtui::GridView* view = roster->picSheet->flxSheet;
  const grid::Grid& g = sheet();
  int row = -1;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0) == "110") row = r;
  ASSERT_GE(row, 0);
  QStringList expected;
  for (size_t i = 0; i < keyWays().size(); ++i) {
    const KeyWay& way = keyWays()[i];
    SCOPED_TRACE(way.name);
    const int day = static_cast<int>(i) + 1;
    view->refresh();
    const QPoint at = view->cellRect(row, g.fixedCols() + day - 1).center();
    bool closed = false;
    whenPickerUp(way, &closed);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    qttest::settle();
    EXPECT_TRUE(closed) << "Ok pressed from the keyboard";
    EXPECT_EQ(cell(row - g.fixedRows() + 1, day), QString::fromUtf8(way.entry));
    expected << QStringLiteral("%1|%2").arg(day).arg(way.shiftNo);
  }
  storeByMenu();
  EXPECT_EQ(rows(QStringLiteral("SELECT Day(日付), 勤務No FROM T_勤務表 WHERE ID = 110 AND "
                                "日付 BETWEEN #2026/05/01# AND #2026/05/06# ORDER BY 日付")),
            expected);
}

}  // namespace
