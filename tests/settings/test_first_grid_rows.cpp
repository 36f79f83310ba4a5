// A grid whose only line is its new-row line (no holiday in the year shown,
// no group, no member, no stored roster row yet): the first row, typed key by key, is stored when
// the user leaves it (Tab past its last cell, Enter, a click on the line
// below), and a new line is offered, where the next row is typed and
// stored the same way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conditions/staff_roster_window.h"
#include "data_tab_fixture.h"
#include "db/db_connections.h"
#include "settings/holiday_table_tab.h"
#include "settings/raw_data_tab.h"

namespace {

using settingstest::DataTabTest;

enum class Leave { TabPastLastCell, Enter, ClickNextLine };

// One grid of the kind: how it is opened empty, the two rows typed into it
// (a text a cell, "" for a cell left as it is) and what is stored of them.
struct EmptyGrid {
  const char* name;
  const char* emptied;  // the SQL that leaves the grid no row
  const char* stored;   // the SQL that reads the rows typed back
  std::vector<QStringList> typed;
  QStringList expected;
};

const EmptyGrid kHolidays{
    "Holidays",
    "DELETE FROM T_祝日表 WHERE 日付 >= #2030/01/01# AND 日付 <= #2030/12/31#",
    "SELECT 日付, 祝日名 FROM T_祝日表 WHERE 日付 >= #2030/01/01# AND 日付 <= #2030/12/31# "
    "ORDER BY 日付",
    {{"2030/05/01", "休日一"}, {"2030/05/02", "休日二"}},
    {"2030/05/01|休日一", "2030/05/02|休日二"}};
const EmptyGrid kGroups{"Groups",
                        "DELETE FROM T_グループ",
                        "SELECT グループNo, グループ名, 色 FROM T_グループ ORDER BY グループNo",
                        {{"7", "日勤班", "3"}, {"8", "夜勤班", ""}},
                        {"7|日勤班|3", "8|夜勤班|<null>"}};
const EmptyGrid kMembers{
    "Members",
    "DELETE FROM T_名簿",
    "SELECT T_名簿.ID, 除外, 氏名, T_Work_予定休み数.予定休み数 FROM T_名簿 LEFT "
    "JOIN T_Work_予定休み数 ON T_名簿.ID = T_Work_予定休み数.Id "
    "ORDER BY T_名簿.ID",
    {{"", "201", "", "新人一", "", "", "", "8"}, {"", "202", "", "新人二"}},
    {"201|False|新人一|8", "202|False|新人二|<null>"}};

const EmptyGrid kStoredRows{"StoredRosterRows",
                            "DELETE FROM T_勤務表",
                            "SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY 日付",
                            {{"101", "2024/04/01", "1"}, {"101", "2024/04/02", "0"}},
                            {"101|2024/04/01|1", "101|2024/04/02|0"}};

struct FirstRowCase {
  const EmptyGrid* grid;
  Leave leave;
};
void PrintTo(const FirstRowCase& c, std::ostream* os) { *os << c.grid->name; }

class FirstGridRow : public DataTabTest, public ::testing::WithParamInterface<FirstRowCase> {
 protected:
  void TearDown() override {
    roster.reset();
    DataTabTest::TearDown();
  }
  // The case's grid, in its window, open and active.
  QTableView* openGrid(const EmptyGrid& g) {
    exec(QString::fromUtf8(g.emptied));
    QWidget* window = nullptr;
    QTableView* grid = nullptr;
    if (&g == &kHolidays) {
      open(5);
      auto* tab = tabAt<settings::HolidayTableTab>(4);
      settingstest::choose(tab->cmb年_祝日, "2030");
      window = w.data();
      grid = tab->DataGrid_祝日表;
    } else if (&g == &kStoredRows) {
      open(6);
      window = w.data();
      grid = tabAt<settings::RawDataTab>(5)->DataGrid_全勤務データ;
    } else {
      shell::state().TabNoToOpen = &g == &kGroups ? 2 : 1;
      roster = std::make_unique<conditions::frm名簿設定>();
      roster->show();
      qttest::waitTimersFired(roster.get());
      window = roster.get();
      grid = &g == &kGroups ? roster->DataGrid_グループ : roster->DataGrid_名簿;
    }
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return grid;
  }
  void closeWindows() {
    if (roster) {
      roster->cmdClose_Click();
      roster.reset();
    } else {
      close();
      db::CnOpen();
    }
  }
  std::unique_ptr<conditions::frm名簿設定> roster;
};

QLineEdit* editorOf(QTableView* grid) {
  return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

// Types the cell's text as the user does: the cell's editor opened (F2,
// unless a Tab opened it), digits and letters key by key, a Japanese text
// as an input method leaves it.
void typeCell(QTableView* grid, const QString& text) {
  if (!editorOf(grid)) QTest::keyClick(grid, Qt::Key_F2);
  QLineEdit* editor = nullptr;
  qttest::waitUntil([&] { return (editor = editorOf(grid)) != nullptr; }, "the cell editor");
  if (!editor) return;
  editor->selectAll();
  if (text.toLatin1() == text.toUtf8())
    QTest::keyClicks(editor, text);
  else
    editor->setText(text);
}

// The key to the open cell editor, else to the grid.
void press(QTableView* grid, Qt::Key key) {
  QTest::keyClick(editorOf(grid) ? static_cast<QWidget*>(editorOf(grid)) : grid, key);
  qttest::settle();
}

// Types a row into the grid's new line, from its first cell, and leaves it
// as the case says.
void typeRow(QTableView* grid, const QStringList& texts, Leave leave) {
  // The grid's model is asked for at each use: a grid that reads its rows
  // again after a store shows them under a new model, the old one deleted.
  const int row = qobject_cast<qtui::RecordsetModel*>(grid->model())->records();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(row, 0)).center());
  qttest::settle();
  ASSERT_EQ(grid->currentIndex(), grid->model()->index(row, 0));
  for (int c = 0; c < texts.size(); ++c) {
    if (!texts[c].isEmpty()) typeCell(grid, texts[c]);
    if (c + 1 < texts.size()) press(grid, Qt::Key_Tab);
  }
  switch (leave) {
    case Leave::TabPastLastCell:
      for (int c = grid->currentIndex().column();
           c < grid->model()->columnCount() && grid->currentIndex().row() == row; ++c)
        press(grid, Qt::Key_Tab);
      break;
    case Leave::Enter:
      press(grid, Qt::Key_Return);
      qttest::waitUntil([grid] { return !qtui::isEditing(grid); }, "the cell to be taken");
      press(grid, Qt::Key_Return);
      break;
    case Leave::ClickNextLine:
      press(grid, Qt::Key_Return);
      qttest::waitUntil([grid] { return !qtui::isEditing(grid); }, "the cell to be taken");
      ASSERT_GT(grid->model()->rowCount(), row + 1) << "no line below the typed row";
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(grid->model()->index(row + 1, 0)).center());
      break;
  }
  qttest::settle();
}

TEST_P(FirstGridRow, IsStoredWhenLeftAndANewLineIsOffered) {
  const EmptyGrid& g = *GetParam().grid;
  QTableView* grid = openGrid(g);
  // The grid's rows, read again after each store by some grids.
  const auto model = [grid] { return qobject_cast<qtui::RecordsetModel*>(grid->model()); };
  ASSERT_NE(model(), nullptr);
  ASSERT_EQ(model()->records(), 0);
  ASSERT_EQ(model()->rowCount(), 1);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    typeRow(grid, g.typed[static_cast<size_t>(r)], GetParam().leave);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(model()->pendingRow(), -1) << "the row is still held";
    EXPECT_EQ(model()->records(), r + 1);
    EXPECT_EQ(model()->rowCount(), r + 2) << "no new line";
    EXPECT_EQ(rows(QString::fromUtf8(g.stored)), g.expected.mid(0, r + 1));
  }
  qttest::saveShot(grid->window(), QStringLiteral("first_grid_rows_") + g.name);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList());
  closeWindows();
  EXPECT_EQ(rows(QString::fromUtf8(g.stored)), g.expected);
}

std::vector<FirstRowCase> firstRowCases() {
  std::vector<FirstRowCase> cases;
  for (const EmptyGrid* g : {&kHolidays, &kGroups, &kMembers, &kStoredRows})
    for (Leave leave : {Leave::TabPastLastCell, Leave::Enter, Leave::ClickNextLine})
      cases.push_back({g, leave});
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<FirstRowCase>& info) {
  static const char* const ways[] = {"TabPastLastCell", "Enter", "ClickNextLine"};
  return std::string(info.param.grid->name) + ways[static_cast<int>(info.param.leave)];
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstGridRow, ::testing::ValuesIn(firstRowCases()), caseName);

}  // namespace
