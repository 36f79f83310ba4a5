// 予約設定 opened from the control window on the sample ward's created May
// and saved: the roster window shows the reservations as they are stored.
// A removed reservation leaves its cell empty and is not stored as one; a
// new one shows in its cell and is stored with 予約; what was typed by hand
// over a reservation stays; other cells keep what the creation gave them.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/reservation_steps.h"
#include "app/sample_ward_fixture.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "conditions/reserve_window.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "generator/creation_run.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"

namespace {

namespace ctl = app::ctl;
using apptest::SampleWardProgram;
using conditions::frm予約勤務;

// The roster window's text of member `id` on day `day`.
QString shown(const char* id, int day) {
  const grid::Grid& g = model::sheets().flxSheet;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0) == QString::fromUtf8(id)) return g.text(r, g.fixedCols() + day - 1);
  return QStringLiteral("<no row>");
}

TEST_F(SampleWardProgram, ReservationsSavedInTheirWindowShowInTheRosterAsStored) {
  startAndOpenTheSample();
  generator::RunCreation();
  auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  ASSERT_NE(roster, nullptr);
  roster->resize(1400, 820);
  roster->show();
  ASSERT_EQ(shown("102", 22), "希");
  ASSERT_EQ(shown("119", 27), "希");
  ASSERT_EQ(shown("107", 8), "希");
  const QString created110 = shown("110", 12);
  ASSERT_NE(created110, "希");
  const QString created101 = shown("101", 3);

  // 119's reserved 27 May typed over by hand: a click, 早 pasted.
  qtui::GridView* view = roster->picSheet->flxSheet;
  view->refresh();
  const grid::Grid& g = model::sheets().flxSheet;
  int row119 = -1;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0) == "119") row119 = r;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(row119, g.fixedCols() + 26).center());
  m_ui->clipboard = QStringLiteral("早");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(shown("119", 27), "早");

  // In 予約設定: 102's 22 May and 119's 27 May deleted, 希 picked for
  // 110's 12 May, 保存.
  EXPECT_TRUE(qttest::useOpenedWindow<frm予約勤務>(
      m_window->action(ctl::mnu予約勤務), [](frm予約勤務* window) {
        QWidget* cells = window->flx予約勤務->viewport();
        for (const auto& [id, day] : {std::pair{"102", 22}, {"119", 27}}) {
          QTest::mouseClick(cells, Qt::LeftButton, {}, apptest::reservedCell(window, id, day));
          QTest::keyClick(window->flx予約勤務, Qt::Key_Delete);
        }
        apptest::pickReservation(window, "110", 12, QStringLiteral("希"));
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
      }));
  ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(testdb::dump(db::Cn(), QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 "
                                                  "ORDER BY Id, 日付")),
            (QStringList{"107|8|6", "108|20|1", "110|12|6", "116|15|6"}));

  // The roster as stored, through a forced refresh too.
  for (const bool refreshed : {false, true}) {
    if (refreshed) {
      m_window->action(ctl::mnu強制情報更新)->trigger();
      qttest::settle();
    }
    // A day off, marked as every other once the roster is refreshed.
    EXPECT_EQ(shown("102", 22), refreshed ? "休" : "") << refreshed;
    EXPECT_EQ(shown("119", 27), "早") << refreshed;
    EXPECT_EQ(shown("110", 12), "希") << refreshed;
    EXPECT_EQ(shown("107", 8), "希") << refreshed;
    EXPECT_EQ(shown("101", 3), created101) << refreshed;
  }
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  qttest::saveShot(roster, "reservations_stored_roster");

  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  m_window->action(ctl::mnuシフト表保存)->trigger();
  qttest::settle();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(testdb::dump(db::Cn(),
                         QStringLiteral("SELECT ID, Day(日付), 勤務No, 予約 FROM T_勤務表 WHERE "
                                        "(ID = 102 AND 日付 = #2026/05/22#) OR (ID = 119 AND "
                                        "日付 = #2026/05/27#) OR (ID = 110 AND 日付 = "
                                        "#2026/05/12#) OR (ID = 107 AND 日付 = #2026/05/08#) "
                                        "ORDER BY ID")),
            (QStringList{"102|22|0|0", "107|8|6|1", "110|12|6|1", "119|27|2|0"}));
}

}  // namespace
