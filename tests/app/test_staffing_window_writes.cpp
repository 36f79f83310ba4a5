// 要員数設定 on the sample ward: 6 typed for 日勤 on 1 May, and on page 5 a
// lower-limit row pasted without its group (夜, –, 2); 保存 is refused with
// 「「勤務回数下限設定」に、未入力データがあります！」 while the head counts
// and the rest of the window are stored, as the window's own write. Then
// either the row is completed (group 1 pasted) and 保存 stores it with
// 「保存完了」, or the window is left by キャンセル: either way the roster's
// 要求数 rows show what the file holds after the window has gone. So do the
// members' days off that the 予定休み window opened from it stored, when
// 要員数設定 is then left by キャンセル.

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <string>

#include "app/period_pick_steps.h"
#include "common/shift_lookup.h"
#include "conditions/kobetu_page.h"
#include "conditions/plan_days_grid.h"
#include "conditions/plan_days_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"

namespace apptest {
namespace {

using conditions::frm要員設定;

struct Case {
  const char* name;
  bool completed;  // the row completed and stored, else キャンセル
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int kDayShift = 1;  // 日勤
const QString kIncomplete = QStringLiteral("「勤務回数下限設定」に、未入力データがあります！");

class StaffingWindowSteps : public PeriodPickSteps {
 protected:
  // The file's rows of T_Work_要員 for shift `no`, by day: 人数 or "".
  QStringList storedCounts(int no, int days) const {
    QStringList counts(days);
    for (const QString& row :
         fileRows(m_folder.sampleWard(), "SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY 日")) {
      const QStringList f = row.split(u'|');
      if (f[0].toInt() == no && f[1].toInt() >= 1 && f[1].toInt() <= days)
        counts[f[1].toInt() - 1] = f[2];
    }
    return counts;
  }
  // The roster window's 要求数 row of shift `no`, by day.
  static QStringList requirements(int no) {
    const model::PeriodState& p = model::period();
    const grid::Grid& g = model::sheets().flxAllocate;
    QStringList counts;
    for (int d = 1; d <= p.Day_Cnt; ++d)
      counts << g.text(p.Shift_Cnt + 2 + common::GetShiftRowFromNo(no), g.fixedCols() + d - 1);
    return counts;
  }
  QString lowerLimits() const {
    return fileRows(m_folder.sampleWard(), "SELECT 個人条件_勤務回数下限 FROM T_基本設定")
        .join(u';');
  }
  // The cell (row, col) of `view` clicked.
  static void clickCell(qtui::GridView* view, int row, int col) {
    view->refresh();
    const QRect cell = view->cellRect(row, col);
    ASSERT_FALSE(cell.isEmpty()) << row << ", " << col;  // on screen
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // `text` pasted with ctrl+V into the cell (row, col) of `view`, clicked.
  void pasteInto(qtui::GridView* view, int row, int col, const QString& text) {
    clickCell(view, row, col);
    m_ui->clipboard = text;
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    qttest::settle();
  }
  // `digit` typed into the cell (row, col) of `view`, clicked.
  static void typeInto(qtui::GridView* view, int row, int col, Qt::Key digit) {
    clickCell(view, row, col);
    QTest::keyClick(view, digit);
  }
  // 要員数設定 opened from the menu, `use` run in it; a window `use` left
  // open is left by キャンセル, storing nothing more.
  void inStaffingWindow(const std::function<void(frm要員設定*)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<frm要員設定>(
        m_window->action(app::ctl::mnu要員設定), [&](frm要員設定* window) {
          const auto leave = qScopeGuard([this, window] {
            if (!window->isVisible()) return;
            ADD_FAILURE() << "the window stays open";
            m_ui->msgBoxAnswers = {ui::vbOK};
            QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
          });
          use(window);
        }));
  }
  // 6 typed for 日勤 on the 1st.
  static void typeSixOnTheFirst(frm要員設定* window) {
    typeInto(window->flx要員設定,
             conditions::kStaffingFirstRow + common::GetShiftRowFromNo(kDayShift) - 1, 1,
             Qt::Key_6);
  }
};

class StaffingWindowWrites : public StaffingWindowSteps,
                             public testing::WithParamInterface<Case> {};

TEST_P(StaffingWindowWrites, AStoreThatStoredAPartIsTheWindowsOwn) {
  const Case& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const int days = model::period().Day_Cnt;
  const QString limitsBefore = lowerLimits();
  QStringList told;
  inStaffingWindow([&](frm要員設定* window) {
    typeSixOnTheFirst(window);
    // Page 5: 夜, no group, 2.
    QTabBar* tabs = window->TabStrip1;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    qttest::settle();
    auto& page = *static_cast<conditions::KobetuPage*>(window->pages[4].get());
    pasteInto(page.flx_個別_勤務回数下限, 1, 1, QStringLiteral("夜\t\t2"));
    m_ui->shown.clear();
    QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
    qttest::settle();
    told = m_ui->texts(QStringLiteral("msgBox"));
    ASSERT_EQ(told, QStringList{kIncomplete});
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(storedCounts(kDayShift, days).value(0), QStringLiteral("6"))
        << "the head counts are stored";
    EXPECT_EQ(lowerLimits(), limitsBefore);
    m_ui->shown.clear();
    if (c.completed) {
      pasteInto(page.flx_個別_勤務回数下限, 1, 2, QStringLiteral("1"));
      QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
    } else {
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
    }
    qttest::settle();
    told = m_ui->texts(QStringLiteral("msgBox"));
  });
  if (c.completed) {
    EXPECT_TRUE(told.contains(QStringLiteral("保存完了"))) << told.join(u'\n').toStdString();
    EXPECT_EQ(lowerLimits(), QStringLiteral("夜\t1\t2\t\r\n"));
  } else {
    EXPECT_EQ(told, QStringList{QStringLiteral("保存せずに終了しますか？")});
    EXPECT_EQ(lowerLimits(), limitsBefore);
  }
  // The roster follows what the window stored.
  EXPECT_EQ(storedCounts(kDayShift, days).value(0), QStringLiteral("6"));
  EXPECT_EQ(requirements(kDayShift), storedCounts(kDayShift, days));
}

// 6 typed for 日勤 on the 1st; then 月間休み日数設定, 101's days off typed
// anew and 保存 there (「保存完了」); 要員数設定 then left by キャンセル
// (「保存せずに終了しますか？」 OK): the 6 is not stored, the days off are,
// and the program holds the days off the file holds.
TEST_F(StaffingWindowSteps, WhatAWindowOpenedFromItStoredIsReadInAfterItsCancel) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const int days = model::period().Day_Cnt;
  const QStringList counts = storedCounts(kDayShift, days);
  const int row101 = common::GetMemberRowFromId(101);
  m_ui->shown.clear();
  QString typed;
  QStringList told;
  inStaffingWindow([&](frm要員設定* window) {
    typeSixOnTheFirst(window);
    qttest::whenShown<conditions::frm予定休み>([&](conditions::frm予定休み* plan) {
      const bool twelve = plan->grid.text(row101, conditions::plancol::日数) == u"12";
      typed = twelve ? QStringLiteral("11") : QStringLiteral("12");
      typeInto(plan->flx予定休み数, row101, conditions::plancol::日数, Qt::Key_1);
      QTest::keyClick(plan->flx予定休み数, twelve ? Qt::Key_1 : Qt::Key_2);
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(plan->cmd閉じる[0], Qt::LeftButton);
    });
    QTest::mouseClick(window->cmd月間休み日数設定, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
    qttest::settle();
    told = m_ui->texts(QStringLiteral("msgBox"));
  });
  EXPECT_EQ(told,
            QStringList({QStringLiteral("保存完了"), QStringLiteral("保存せずに終了しますか？")}));
  EXPECT_EQ(storedCounts(kDayShift, days), counts) << "the 6 went with the キャンセル";
  EXPECT_EQ(
      fileRows(m_folder.sampleWard(), "SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id = 101"),
      QStringList{typed});
  EXPECT_EQ(model::period().MemberList.get(row101, model::membercol::予定休み数).toString(), typed)
      << "read in again";
}

INSTANTIATE_TEST_SUITE_P(Ways, StaffingWindowWrites,
                         testing::Values(Case{"CompletedAndStored", true},
                                         Case{"LeftByCancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
