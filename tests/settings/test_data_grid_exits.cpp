// A value typed into a data grid of the settings window, its cell editor
// still open on a row below the first, and the window left at once: by the
// title bar's close box, by a click on another tab, or by 閉じる. The value
// is stored in every grid, and no box about a closed object shows. A value
// that a grid refuses stays in its editor by every way out, the cell's own
// too, with the boxes real modal windows as well.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "conditions/condition_window_fixture.h"
#include "data_tab_fixture.h"
#include "db/db_connections.h"
#include "settings/customize_tab.h"
#include "settings/holiday_rules_tab.h"
#include "settings/holiday_table_tab.h"
#include "settings/raw_data_tab.h"

namespace {

using settings::frm動作設定;
using settingstest::DataTabTest;

// The window's ways out, then the cell's.
enum class Exit { CloseBox, PageChange, CloseButton, Enter, Tab, ClickBelow };
enum class Boxes { Scripted, Modal };

struct GridCase {
  std::string name;
  int tab;  // 1 .. 7
  std::function<QTableView*(frm動作設定*)> grid;
  int row;
  const char* column;
  const char* typed;
  // The query of the stored value, from the texts of the edited row.
  std::function<QString(QTableView*, int row)> stored;
  Exit exit;
  Boxes boxes = Boxes::Scripted;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

QString text(QTableView* grid, int row, int column) {
  return grid->model()->index(row, column).data(Qt::EditRole).toString();
}

template <class Tab>
Tab* tabOf(frm動作設定* w, int index) {
  return dynamic_cast<Tab*>(w->tab(index));
}

QTableView* staffing(frm動作設定* w) {
  return tabOf<settings::HolidayRulesTab>(w, 3)->DataGrid_休平日要人数;
}
QTableView* holidays(frm動作設定* w) {
  return tabOf<settings::HolidayTableTab>(w, 4)->DataGrid_祝日表;
}
QTableView* rawRows(frm動作設定* w) {
  return tabOf<settings::RawDataTab>(w, 5)->DataGrid_全勤務データ;
}
QTableView* pauses(frm動作設定* w) { return tabOf<settings::CustomizeTab>(w, 6)->DataGrid_動作_間; }

QString staffingFriday(QTableView* g, int row) {
  return "SELECT 金 FROM T_休平日要人数 WHERE 勤務種別 = " + text(g, row, 0);
}
QString holidayName(QTableView* g, int row) {
  return "SELECT 祝日名 FROM T_祝日表 WHERE 日付 = #" + text(g, row, 0) + "#";
}
QString rawShift(QTableView* g, int row) {
  return "SELECT 勤務No FROM T_勤務表 WHERE ID = " + text(g, row, 0) + " AND 日付 = #" +
         text(g, row, 1) + "#";
}
QString pauseTime(QTableView* g, int row) {
  return "SELECT 時間 FROM T_動作_間 WHERE 間名 = '" + text(g, row, 1) + "'";
}

class DataGridExit : public DataTabTest, public ::testing::WithParamInterface<GridCase> {
 protected:
  void SetUp() override {
    DataTabTest::SetUp();
    if (HasFatalFailure()) return;
    exec("UPDATE T_休日 SET 指定区分 = 2");
    exec(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-04', 1), "
        "(102, '2024-04-05', 1), (103, '2024-04-06', 1)");
    exec(
        "INSERT INTO T_祝日表 (日付, 祝日名) VALUES ('2024-01-01', '元日'), "
        "('2024-02-11', '建国記念の日'), ('2024-04-29', '昭和の日')");
  }
  // The window open and active on the case's tab; the case's grid.
  QTableView* openOn(const GridCase& c) {
    if (c.boxes == Boxes::Modal) m_ui->onMsgBox = qttest::showModalBox;
    open(c.tab);
    w->activateWindow();
    QApplication::setActiveWindow(w.data());
    return c.grid(w);
  }
};

// Leaves the window as `exit` says: the title bar's close box, a click on
// another tab, or 閉じる; or the current cell of `grid`: Enter or Tab (in its
// open editor, if any), a click on the cell below.
void leaveBy(frm動作設定* w, Exit exit, int tab, QTableView* grid) {
  const QModelIndex at = grid->currentIndex();
  switch (exit) {
    case Exit::CloseBox:
      conditionstest::leave(w, nullptr, conditionstest::Leaving::CloseBox);
      break;
    case Exit::PageChange:
      QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {},
                        w->TabStrip1->tabRect(tab == 1 ? 1 : 0).center());
      break;
    case Exit::CloseButton:
      QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      break;
    case Exit::Enter:
      settingstest::typeKey(grid, Qt::Key_Return);
      break;
    case Exit::Tab:
      settingstest::typeKey(grid, Qt::Key_Tab);
      break;
    case Exit::ClickBelow:
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(at.sibling(at.row() + 1, at.column())).center());
      break;
  }
  qttest::settle();
}

TEST_P(DataGridExit, StoresTheTypedValueWithoutABox) {
  const GridCase& c = GetParam();
  QTableView* grid = openOn(c);
  const int column = columnOf(grid, c.column);
  ASSERT_GE(column, 0);
  ASSERT_GT(grid->model()->rowCount(), c.row);
  const QString stored = c.stored(grid, c.row);
  // Typed key by key: the first key opens the editor, which takes the rest.
  grid->setFocus();
  EXPECT_EQ(typeInto(grid, c.row, column, c.typed), c.typed);
  ASSERT_TRUE(qtui::isEditing(grid));
  qttest::saveShot(w.data(), QString::fromStdString("data_grid_exit_" + c.name));
  leaveBy(w, c.exit, c.tab, grid);
  if (c.exit == Exit::PageChange) {
    EXPECT_EQ(w->currentTab(), c.tab == 1 ? 1 : 0);
    close();
  }
  EXPECT_TRUE(!w || !w->isVisible());
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList());
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(stored), QStringList{c.typed});
}

// A grid's cell, typed into and left by every way out of the window.
struct Grid {
  const char* name;
  int tab;
  std::function<QTableView*(frm動作設定*)> grid;
  int row;
  const char* column;
  const char* typed;
  std::function<QString(QTableView*, int)> stored;
};

const char* exitName(Exit e) {
  static const char* const names[] = {"ByCloseBox", "ByPageChange", "ByCloseButton",
                                      "ByEnter",    "ByTab",        "ByClickBelow"};
  return names[static_cast<int>(e)];
}

constexpr Exit kExits[] = {Exit::CloseBox, Exit::PageChange, Exit::CloseButton};
constexpr Exit kWindowAndCellExits[] = {Exit::CloseBox, Exit::PageChange, Exit::CloseButton,
                                        Exit::Enter,    Exit::Tab,        Exit::ClickBelow};

// The grids' cases by the ways out given, with scripted boxes, and with
// modal ones too when asked.
std::vector<GridCase> byEveryExit(std::initializer_list<Grid> grids,
                                  std::span<const Exit> exits = kExits,
                                  bool modalBoxesToo = false) {
  std::vector<GridCase> cases;
  for (const Grid& g : grids)
    for (Exit exit : exits)
      for (Boxes b : {Boxes::Scripted, Boxes::Modal})
        if (b == Boxes::Scripted || modalBoxesToo)
          cases.push_back(
              {std::string(g.name) + exitName(exit) + (b == Boxes::Modal ? "WithAModalBox" : ""),
               g.tab, g.grid, g.row, g.column, g.typed, g.stored, exit, b});
  return cases;
}

std::vector<GridCase> gridCases() {
  return byEveryExit(
      {{"StaffingFridayOfTheThird", 4, staffing, 2, "金", "5", staffingFriday},
       {"HolidayNameOfTheSecond", 5, holidays, 1, "祝日名", "kyuujitsu", holidayName},
       {"RawShiftOfTheSecond", 6, rawRows, 1, "勤務No", "2", rawShift},
       {"PauseTimeOfTheSeventh", 7, pauses, 6, "時間", "1234", pauseTime}});
}

INSTANTIATE_TEST_SUITE_P(Grids, DataGridExit, ::testing::ValuesIn(gridCases()),
                         [](const auto& info) { return info.param.name; });

// A value that a grid refuses, typed key by key with its editor still open,
// and the window or the cell left at once, with the boxes scripted or real
// modal windows (whose event loop runs what was queued before them): the
// refusal is shown once, the window stays open on the tab with the typed
// value in the cell's open editor, and nothing is stored; Esc gives the
// value up, and the same way out then leaves with no box.
class RefusedValueLeft : public DataGridExit {};

TEST_P(RefusedValueLeft, KeepsTheWindowOpenWithTheValueTyped) {
  const GridCase& c = GetParam();
  QTableView* grid = openOn(c);
  const int column = columnOf(grid, c.column);
  ASSERT_GE(column, 0);
  const QString stored = c.stored(grid, c.row);
  const QStringList before = rows(stored);
  grid->setFocus();
  EXPECT_EQ(typeInto(grid, c.row, column, c.typed), c.typed);
  const QModelIndex cell = grid->currentIndex();
  leaveBy(w, c.exit, c.tab, grid);
  ASSERT_TRUE(w);
  // Enter takes the value a turn after the key: the editor is waited for.
  qttest::waitUntil([&] { return grid->indexWidget(cell) != nullptr; }, "the refused value");
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1) << m_ui->texts("msgBox").join('|').toStdString();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentTab(), c.tab - 1);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(grid->currentIndex(), cell);
  EXPECT_EQ(editor->text(), c.typed);
  qttest::saveShot(w.data(), QString::fromStdString("data_grid_refused_" + c.name));
  EXPECT_EQ(rows(stored), before);
  QTest::keyClick(editor, Qt::Key_Escape);
  qttest::settle();
  leaveBy(w, c.exit, c.tab, grid);
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  if (c.exit == Exit::PageChange) {
    EXPECT_NE(w->currentTab(), c.tab - 1);
  }
  if (c.exit == Exit::PageChange || c.exit >= Exit::Enter) close();
  EXPECT_TRUE(!w || !w->isVisible());
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(stored), before);
}

std::vector<GridCase> refusedCases() {
  return byEveryExit({{"StaffingFridayAsAWord", 4, staffing, 2, "金", "abc", staffingFriday},
                      {"HolidayDateThatIsNoDate", 5, holidays, 1, "日付", "kongetsu", holidayName},
                      {"RawShiftOfNoType", 6, rawRows, 1, "勤務No", "99", rawShift},
                      {"PauseTimeTooLong", 7, pauses, 6, "時間", "99999999999", pauseTime}},
                     kWindowAndCellExits, true);
}

INSTANTIATE_TEST_SUITE_P(Grids, RefusedValueLeft, ::testing::ValuesIn(refusedCases()),
                         [](const auto& info) { return info.param.name; });

// A new row that its grid refuses (a holiday's name without its date, a
// stored roster row's member without its day), typed into the adding line
// and left at once: the refusal is shown, the window stays open on the tab
// with the cursor on the row and what was typed in it, nothing is stored;
// with the date typed the same way out stores the row.
struct NewRowCase {
  std::string name;
  int tab;
  std::function<QTableView*(frm動作設定*)> grid;
  const char* column;  // typed first
  const char* typed;
  const char* refusal;
  std::vector<std::pair<const char*, const char*>> completed;  // column, text typed after
  const char* stored;  // a query of the row, and its value afterwards
  const char* value;
  Exit exit;
};
void PrintTo(const NewRowCase& c, std::ostream* os) { *os << c.name; }

class RefusedNewRowLeft : public DataTabTest, public ::testing::WithParamInterface<NewRowCase> {
 protected:
  void typeNewCell(QTableView* grid, const char* column, const char* text) {
    const int c = columnOf(grid, column);
    ASSERT_GE(c, 0);
    const int adding = modelOf(grid)->records();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(adding, c)).center());
    EXPECT_EQ(typeInto(grid, adding, c, text), text);
  }
};

TEST_P(RefusedNewRowLeft, KeepsTheWindowOpenOnTheRow) {
  const NewRowCase& c = GetParam();
  open(c.tab);
  w->activateWindow();
  QApplication::setActiveWindow(w.data());
  QTableView* grid = c.grid(w);
  const int adding = modelOf(grid)->records();
  grid->setFocus();
  typeNewCell(grid, c.column, c.typed);
  leaveBy(w, c.exit, c.tab, grid);
  ASSERT_TRUE(w);
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{QString::fromUtf8(c.refusal)});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentTab(), c.tab - 1);
  EXPECT_EQ(grid->currentIndex().row(), adding);
  EXPECT_EQ(modelOf(grid)->pendingRow(), adding);
  EXPECT_EQ(modelOf(grid)->text(adding, columnOf(grid, c.column)), c.typed);
  qttest::saveShot(w.data(), QString::fromStdString("data_grid_refused_row_" + c.name));
  EXPECT_EQ(rows(c.stored), QStringList());
  for (const auto& [column, text] : c.completed) typeNewCell(grid, column, text);
  leaveBy(w, c.exit, c.tab, grid);
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  if (c.exit == Exit::PageChange) {
    EXPECT_NE(w->currentTab(), c.tab - 1);
    close();
  }
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(c.stored), QStringList{c.value});
}

std::vector<NewRowCase> newRowCases() {
  std::vector<NewRowCase> cases;
  for (Exit exit : kExits) {
    cases.push_back({std::string("HolidayNameWithoutItsDate") + exitName(exit),
                     5,
                     holidays,
                     "祝日名",
                     "kinenbi",
                     "日付 は必須です。",
                     {{"日付", "2024/06/10"}},
                     "SELECT 日付 FROM T_祝日表 WHERE 祝日名 = 'kinenbi'",
                     "2024/06/10",
                     exit});
    cases.push_back({std::string("RosterMemberWithoutItsDay") + exitName(exit),
                     6,
                     rawRows,
                     "ID",
                     "103",
                     "[日付] は勤務の日付を入力して下さい！",
                     {{"日付", "2024/04/20"}, {"勤務No", "2"}},
                     "SELECT 勤務No FROM T_勤務表 WHERE ID = 103 AND 日付 = #2024/04/20#",
                     "2",
                     exit});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedNewRowLeft, ::testing::ValuesIn(newRowCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
