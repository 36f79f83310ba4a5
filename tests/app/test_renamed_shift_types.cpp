// A shift type renamed in the shift types window, or in its table and then
// refreshed: the roster window's cells follow the type to its new
// abbreviation, the allocation and tally grids count them as before, and
// storing the roster stores the same shifts without asking about any cell.
// A type that is gone leaves its cells as they were, and storing asks
// before it keeps them as days off.

#include <gtest/gtest.h>

#include <QHash>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/shift_type_steps.h"
#include "common/color_no.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "conditions/condition_window_fixture.h"
#include "conditions/input_dialogs.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "model/grid_bridge.h"
#include "model/holiday_list.h"
#include "model/master_loaders.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "qtui/grid_view.h"

namespace {

namespace ctl = app::ctl;
namespace stcol = conditions::stcol;
using apptest::rosterById;
using conditions::frm勤務種別;

// Every text of a grid, row by row.
QStringList textsOf(const grid::Grid& g) {
  QStringList texts;
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) texts << g.text(r, c);
  return texts;
}

QStringList renamed(QStringList texts, const QString& from, const QString& to) {
  for (QString& t : texts)
    if (t == from) t = to;
  return texts;
}

QHash<QString, QStringList> renamed(QHash<QString, QStringList> rows, const QString& from,
                                    const QString& to) {
  for (QStringList& days : rows) days = renamed(days, from, to);
  return rows;
}

// How the new abbreviation reaches the shift types: the shift types
// window's way out after the rename, or the table changed elsewhere and the
// control window's forced refresh.
enum class Way { SaveThenClose, CloseAnsweringYes, CloseBoxAnsweringYes, ForcedRefresh };

struct RenameCase {
  const char* name;
  Way way;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RenamedShiftType : public apptest::MarkedRoster {
 protected:
  void retype(frm勤務種別* window, int row, const QString& abbr) {
    apptest::retypeAbbreviation(*m_ui, window, row, abbr);
  }
  void inShiftTypes(const std::function<void(frm勤務種別*)>& use) {
    apptest::inShiftTypes(*w, use);
  }
  // シフト表保存 answered OK throughout: the boxes it showed.
  QStringList storeRoster() {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    w->action(ctl::mnuシフト表保存)->trigger();
    qttest::settle();
    return m_ui->texts("msgBox");
  }
  QString base() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
};

class RenamedShiftTypeWays : public RenamedShiftType,
                             public ::testing::WithParamInterface<RenameCase> {};

// 夜 (number 2, display row 2) becomes L.
TEST_P(RenamedShiftTypeWays, KeepsItsRosterCellsUnderTheNewAbbreviation) {
  const model::PeriodState& p = model::period();
  // The refresh rebuilds the day classes from the holiday rules: the
  // tallies before are counted on them too.
  ASSERT_EQ(model::休日リスト作成(), QString());
  model::ReadHolidayList();
  model::集計総更新(false);
  const QHash<QString, QStringList> before = rosterById();
  const QStringList allocation = textsOf(model::sheets().flxAllocate);
  const QStringList tallies = textsOf(model::sheets().flxSummary);
  const auto time = p.Time_Table;

  switch (GetParam().way) {
    case Way::SaveThenClose:
      inShiftTypes([this](frm勤務種別* window) {
        retype(window, 2, "L");
        QTest::mouseClick(window->cmd保存, Qt::LeftButton);
        QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
      });
      break;
    case Way::CloseAnsweringYes:
    case Way::CloseBoxAnsweringYes:
      inShiftTypes([this](frm勤務種別* window) {
        retype(window, 2, "L");
        m_ui->msgBoxAnswers = {ui::vbYes};
        conditionstest::leave(window, window->cmd閉じる,
                              GetParam().way == Way::CloseAnsweringYes
                                  ? conditionstest::Leaving::Button
                                  : conditionstest::Leaving::CloseBox);
      });
      break;
    case Way::ForcedRefresh:
      exec("UPDATE T_勤務種別表 SET 略称 = 'L' WHERE [No] = 2");
      w->action(ctl::mnu強制情報更新)->trigger();
      qttest::settle();
      break;
  }
  ASSERT_EQ(rows("SELECT 略称 FROM T_勤務種別表 WHERE [No] = 2"), QStringList{"L"});
  qttest::saveShot(m_form.get(),
                   QStringLiteral("renamed_shift_roster_") + QString::fromUtf8(GetParam().name));

  EXPECT_EQ(rosterById(), renamed(before, "夜", "L"));
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      ASSERT_EQ(model::GetSheetShift(m, d), time[m][d]) << m << " " << d;
      ASSERT_EQ(p.Time_Table[m][d], time[m][d]) << m << " " << d;
    }
  // Painted in the type's colour, not as a text that names no type.
  const grid::Grid& sheet = model::sheets().flxSheet;
  const int row = sheet.fixedRows(), col = sheet.fixedCols() + (before.value("101").indexOf("夜"));
  ASSERT_EQ(sheet.text(row, col), "L");
  EXPECT_EQ(sheet.backColor(row, col), common::ColorNoToRGB(common::GetShiftColorNo(2)));
  EXPECT_EQ(textsOf(model::sheets().flxAllocate), renamed(allocation, "夜", "L"));
  EXPECT_EQ(textsOf(model::sheets().flxSummary), renamed(tallies, "夜", "L"));

  const QStringList boxes = storeRoster();
  EXPECT_FALSE(boxes.join(u'\n').contains("休みとして保存されます"))
      << boxes.join(u'\n').toStdString();
  for (auto it = before.begin(); it != before.end(); ++it)
    EXPECT_EQ(storedApril(base(), it.key()), shiftNumbers(it.value()))
        << "member " << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, RenamedShiftTypeWays,
                         ::testing::Values(RenameCase{"SaveThenClose", Way::SaveThenClose},
                                           RenameCase{"CloseAnsweringYes", Way::CloseAnsweringYes},
                                           RenameCase{"CloseBoxAnsweringYes",
                                                      Way::CloseBoxAnsweringYes},
                                           RenameCase{"ForcedRefresh", Way::ForcedRefresh}),
                         [](const auto& info) { return std::string(info.param.name); });

// 公 (number 4, the last display row) cleared and saved once April is
// stored: its stored days keep 4, which no type is given then, and so do
// its cells, which keep their text and count as no shift type; storing
// asks nothing of them and keeps 4.
TEST_F(RenamedShiftType, AGoneTypesStoredCellsKeepItsNumberThroughTheStore) {
  const QHash<QString, QStringList> before = rosterById();
  ASSERT_TRUE(storeRoster().size() >= 1);
  inShiftTypes([this](frm勤務種別* window) {
    apptest::clearShiftType(*m_ui, window, 4);
    QTest::mouseClick(window->cmd保存, Qt::LeftButton);
    QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  ASSERT_EQ(rows("SELECT COUNT(*) FROM T_勤務種別表 WHERE [No] = 4"), QStringList{"0"});
  EXPECT_EQ(rosterById(), before);
  const model::PeriodState& p = model::period();
  int gone = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (model::GetSheetText(m, d).toString() == "公") {
        ++gone;
        EXPECT_EQ(model::GetSheetShift(m, d), 4) << m << " " << d;
        EXPECT_EQ(p.Time_Table[m][d], 4) << m << " " << d;
      }
  ASSERT_GT(gone, 0);

  const QStringList boxes = storeRoster();
  EXPECT_FALSE(boxes.join(u'\n').contains("休みとして保存されます"))
      << boxes.join(u'\n').toStdString();
  for (auto it = before.begin(); it != before.end(); ++it)
    EXPECT_EQ(storedApril(base(), it.key()), shiftNumbers(it.value()))
        << "member " << it.key().toStdString();
}

}  // namespace
