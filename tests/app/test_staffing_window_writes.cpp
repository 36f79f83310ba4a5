// 要員数設定 on the sample ward: 6 typed for 日勤 on 1 May, and on page 5 a
// lower-limit row pasted without its group (夜, –, 2); 保存 is refused with
// 「「勤務回数下限設定」に、未入力データがあります！」 while the head counts
// and the rest of the window are stored, as the window's own write. Then
// either the row is completed (group 1 pasted) and 保存 stores it with
// 「保存完了」, or the window is left by キャンセル: either way the roster's
// 要求数 rows show what the file holds after the window has gone.

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTabBar>
#include <QtTest/QTest>
#include <ostream>
#include <string>

#include "app/period_pick_steps.h"
#include "common/shift_lookup.h"
#include "conditions/kobetu_page.h"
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

class StaffingWindowWrites : public PeriodPickSteps, public testing::WithParamInterface<Case> {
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
  // `text` pasted with ctrl+V into the cell (row, col) of `view`, clicked.
  void pasteInto(qtui::GridView* view, int row, int col, const QString& text) {
    view->refresh();
    const QRect cell = view->cellRect(row, col);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    m_ui->clipboard = text;
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    qttest::settle();
  }
};

TEST_P(StaffingWindowWrites, AStoreThatStoredAPartIsTheWindowsOwn) {
  const Case& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const int days = model::period().Day_Cnt;
  const QString limitsBefore = lowerLimits();
  QStringList told;
  EXPECT_TRUE(qttest::useOpenedWindow<frm要員設定>(
      m_window->action(app::ctl::mnu要員設定), [&](frm要員設定* window) {
        // A window left open (a step failed) is left without storing.
        const auto leave = qScopeGuard([this, window] {
          if (!window->isVisible()) return;
          ADD_FAILURE() << "the window stays open";
          m_ui->msgBoxAnswers = {ui::vbOK};
          QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
        });
        // 6 for 日勤 on the 1st.
        qtui::GridView* staffing = window->flx要員設定;
        staffing->refresh();
        const QRect first = staffing->cellRect(
            conditions::kStaffingFirstRow + common::GetShiftRowFromNo(kDayShift) - 1, 1);
        ASSERT_FALSE(first.isEmpty());
        QTest::mouseClick(staffing->viewport(), Qt::LeftButton, {}, first.center());
        QTest::keyClick(staffing, Qt::Key_6);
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
      }));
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

INSTANTIATE_TEST_SUITE_P(Ways, StaffingWindowWrites,
                         testing::Values(Case{"CompletedAndStored", true},
                                         Case{"LeftByCancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
