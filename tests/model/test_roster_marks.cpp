/*
 * Checks three kinds of work on the roster grid and its data: carrying cell text across a rebuild
 * by member ID, painting header and reservation marks, and a staffing test over the first five
 * members. The grid cases read results back from cell text, colours and pictures. Most cases work
 * on the shared period state and sheet grid, so the fixture resets both around each test; the
 * header cases paint a grid of their own.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/color_no.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "support/case_printer.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

using model::period;
using model::sheets;

class RosterMarks : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
};

// Both column bounds are inclusive, so 3 to 5 gives the three day cells of a row.
QStringList days(const grid::Grid& g, int r, int from, int to) {
  QStringList t;
  for (int c = from; c <= to; ++c) t << g.text(r, c);
  return t;
}

// A member added in the editor: the others keep what the grid showed,
// unsaved edits included; the new one gets the day-off mark every day.
TEST_F(RosterMarks, RestoredRowsFollowTheirIdsAndANewMemberRests) {
  model::PeriodState& p = period();
  p.Day_Cnt = 3;
  p.RestMark = QStringLiteral("休");
  grid::Grid& g = sheets().flxSheet;
  g.setRows(4 + 2);
  // Column 0 holds the ID and columns 1 and 2 the header texts; day d sits in column d + 2.
  const QStringList before[] = {{"101", "甲", "", "日", "夜", "公"},
                                {"102", "乙", "", "夜", "編", ""}};
  for (int m = 0; m < 2; ++m)
    for (int c = 0; c < 6; ++c) g.setText(4 + m, c, before[m][c]);
  // The snapshot must come before the rows change and the clear, since afterwards it is the only
  // source of the old day texts.
  model::SnapshotSheetText();
  g.setRows(4 + 4);
  g.clear();
  const char* ids[] = {"101", "107", "102", "101"};
  for (int m = 0; m < 4; ++m) g.setText(4 + m, 0, QString::fromUtf8(ids[m]));
  g.setText(5, 1, QStringLiteral("新"));
  model::RestoreSheetText();
  // The header columns keep what the rebuild wrote.
  EXPECT_EQ(days(g, 4, 1, 5), QStringList({"", "", "日", "夜", "公"}));
  EXPECT_EQ(days(g, 5, 1, 5), QStringList({"新", "", "休", "休", "休"}));
  EXPECT_EQ(days(g, 6, 1, 5), QStringList({"", "", "夜", "編", ""}));
  // The same ID twice: both take the first match.
  EXPECT_EQ(days(g, 7, 3, 5), QStringList({"日", "夜", "公"}));
}

struct InvertCase {
  const char* name;
  // Flag 1 marks the row's header cell, 2 the column's, and 3 both.
  int row, col, flags;
  // With column 0 at zero width, the row mark moves to column 1, where it can be seen.
  bool hiddenId;
  std::vector<std::pair<int, int>> marked;
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class HeaderMarks : public RosterMarks, public ::testing::WithParamInterface<InvertCase> {};

// Marked cells invert; twice gives black back as 1 and white as &HFFFFFE.
TEST_P(HeaderMarks, InvertTheHeaderCellsAndTwiceRestores) {
  const InvertCase& c = GetParam();
  grid::Grid g(6, 6, 1, 2);
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 6; ++k) {
      g.setText(r, k, QStringLiteral("x"));
      g.setBackColor(r, k, 0xFFFFFF);
    }
  if (c.hiddenId) g.setColWidth(0, 0);
  model::InvertHeaderCells(g, c.row, c.col, c.flags);
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 6; ++k) {
      const bool marked =
          std::find(c.marked.begin(), c.marked.end(), std::make_pair(r, k)) != c.marked.end();
      EXPECT_EQ(g.backColor(r, k), marked ? 1 : 0xFFFFFF) << r << "," << k;
      EXPECT_EQ(g.foreColor(r, k), marked ? 0xFFFFFE : 0) << r << "," << k;
    }
  // 1 and 0xFFFFFE are exact 24-bit complements, so the second pass swaps them; the starting 0 and
  // 0xFFFFFF do not come back.
  model::InvertHeaderCells(g, c.row, c.col, c.flags);
  for (const auto& [r, k] : c.marked) {
    EXPECT_EQ(g.backColor(r, k), 0xFFFFFE);
    EXPECT_EQ(g.foreColor(r, k), 1);
  }
  EXPECT_TRUE(g.redraw());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderMarks,
    ::testing::Values(InvertCase{"RowAndColumn", 3, 4, 3, false, {{3, 0}, {0, 4}}},
                      InvertCase{"RowOnHiddenId", 3, 4, 1, true, {{3, 1}}},
                      InvertCase{"RowBeyondTheGrid", 9, 4, 3, false, {{0, 4}}},
                      InvertCase{"ColumnOnly", 3, 2, 2, false, {{0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RosterMarks, ReservedCellsAreFramedAndColourZeroOnlyClears) {
  testsupport::setSampleShiftTypes();
  model::PeriodState& p = period();
  p.Member_Cnt = 2;
  p.Day_Cnt = 3;
  p.ReserveTableOrg.redim(2, 3);
  p.ReserveTableOrg(2, 3) = 1;
  grid::Grid& g = sheets().flxSheet;
  g.setRows(4 + 2);
  // A leftover frame on member 1, day 2, which has no reservation: the call must remove it as well
  // as draw new ones.
  g.setPicture(4, 4, {{0, 0, 10, 10, 5, true}});
  ui::ScopedScriptedUi ui;
  model::予約勤務強調表示(g, 9);
  EXPECT_TRUE(g.picture(4, 4).empty());
  // Member 2, day 3 lands on row 2 + 3 and column 3 + 2.
  ASSERT_FALSE(g.picture(5, 5).empty());
  EXPECT_TRUE(g.redraw());
  model::予約勤務強調表示(g, 0);
  EXPECT_TRUE(g.picture(5, 5).empty());
  EXPECT_TRUE(ui->shown.empty());
}

TEST_F(RosterMarks, TwoOfTheFirstFiveOnShiftOne) {
  model::PeriodState& p = period();
  const struct {
    std::vector<int> members;
    bool two;
  } cases[] = {{{}, false}, {{1}, false}, {{1, 5}, true}, {{1, 6}, false}};
  for (const auto& c : cases) {
    // Clears all six members, as the table keeps the previous case's shifts. Members 1 and 6
    // together give false because the sixth lies outside the group counted.
    for (int m = 1; m <= 6; ++m) p.Time_Table[m][4] = 0;
    for (int m : c.members) p.Time_Table[m][4] = 1;
    EXPECT_EQ(model::ChkTwoOnShift1(4), c.two) << c.members.size();
  }
}

}  // namespace
