// The time-band sheet opened by the roster window's 集計表 on the sample
// ward's May, created and stored, and left open: meanwhile 集計表 of the
// control window, its 全勤務データ, 佐藤's 1st typed over (Enter). While the
// tally is still open the roster window and the sheet show the shift now
// stored; the sheet's way back then ends the wait.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "app/raw_rows_steps.h"
#include "app/report_sheet_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/data_changes.h"
#include "model/grid_bridge.h"
#include "views/roster_option_bar.h"

namespace {

using apptest::SampleWardProgram;

TEST_F(SampleWardProgram, TheTimeBandSheetAndTheRosterFollowADayStoredWhileTheSheetWaits) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  ASSERT_EQ(sheet().text(sheet().fixedRows(), 0), "101");
  const int was = model::GetSheetShift(1, 1);
  const int typed = was == 1 ? 3 : 1;
  // Events run midway through a command as the program's services run them:
  // what is told meanwhile waits for the command's end.
  m_ui->onDoEvents = [] {
    const common::DataChangesHeld midCommand;
    QCoreApplication::processEvents();
  };

  QPointer<views::frmSheet_時間帯表> sheet;
  QStringList before, during;
  int shownDuring = -1;
  qttest::whenShown<views::frmSheet_時間帯表>([&](views::frmSheet_時間帯表* shown) {
    sheet = shown;
    qttest::waitTimersFired(shown);
    ASSERT_EQ(shown->cmbDate->currentIndex(), 0) << "the sheet shows the 1st";
    before = apptest::gridTexts(shown->grid);
    EXPECT_TRUE(apptest::inTallyRawRows(
        *m_window, QDate(2026, 5, 1), QDate(2026, 5, 1), [&](QTableView* grid) {
          const int row =
              apptest::rowShowing(grid, QStringLiteral("101"), QStringLiteral("2026-05-01"));
          ASSERT_GE(row, 0);
          apptest::clickCell(grid, row, apptest::columnOf(grid, QStringLiteral("勤務No")));
          grid->setFocus();
          QTest::keyClick(grid, static_cast<Qt::Key>(Qt::Key_0 + typed));
          QWidget* editor = grid->indexWidget(grid->currentIndex());
          QTest::keyClick(editor ? editor : grid, Qt::Key_Return);
          qttest::settle();
          ASSERT_EQ(rows(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 = "
                                        "#2026/05/01#")),
                    QStringList{QString::number(typed)});
          shownDuring = model::GetSheetShift(1, 1);
          if (sheet) during = apptest::gridTexts(sheet->grid);
          apptest::expectSheetShowsTheRosterAsItIs("frmSheet_時間帯表");
        }));
    if (sheet) QTest::mouseClick(sheet->frame.cmdJump[0], Qt::LeftButton);
  });
  QTest::mouseClick(roster->frMain->cmdSheet_syukei, Qt::LeftButton);
  qttest::settle();
  m_ui->onDoEvents = nullptr;

  EXPECT_EQ(shownDuring, typed) << "the roster shows the day stored at once";
  EXPECT_NE(during, before) << "the sheet shows the day stored at once";
  EXPECT_FALSE(sheet && sheet->isVisible());
  EXPECT_EQ(model::GetSheetShift(1, 1), typed);
}

}  // namespace
