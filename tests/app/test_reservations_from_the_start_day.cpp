// 予約設定 saved on the sample ward's May, created and stored, while
// 作成開始日 is 16: the roster takes the reservations saved from the 16th on
// and keeps the days before it as stored, however their reservations
// changed; the next store writes only what changed from the 16th on. Read
// back from the file.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>

#include "app/control_names.h"
#include "app/reservation_steps.h"
#include "app/sample_ward_fixture.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "conditions/reserve_window.h"
#include "qtui/grid_view.h"

namespace {

namespace ctl = app::ctl;
using apptest::SampleWardProgram;
using conditions::frm予約勤務;

const QString kMay = QStringLiteral(
    "SELECT ID, Day(日付), 勤務No, 予約 FROM T_勤務表 WHERE 日付 >= #2026/05/01# AND 日付 <= "
    "#2026/05/31# ORDER BY ID, 日付");

// The roster window's text of member `id` on day `day`.
QString shown(const char* id, int day) {
  const grid::Grid& g = model::sheets().flxSheet;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0) == QString::fromUtf8(id)) return g.text(r, g.fixedCols() + day - 1);
  return QStringLiteral("<no row>");
}

// A shift of the ward that neither text shows.
QString shiftOtherThan(const QString& a, const QString& b) {
  for (const QString& s : {QStringLiteral("日"), QStringLiteral("早"), QStringLiteral("遅")})
    if (s != a && s != b) return s;
  return {};
}

TEST_F(SampleWardProgram, ReservationsSavedReachTheRosterOnlyFromTheStartDayOn) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  chooseCreationStartDay(16);
  ASSERT_TRUE(rosterWindow());
  ASSERT_EQ(shell::state().ShiftUnsaved, 0);
  const QStringList stored = rows(kMay);
  const QString day1 = shown("101", 1), day8 = shown("107", 8), day20 = shown("101", 20);
  ASSERT_EQ(day8, "希") << "107's 8th is reserved";
  const QString reserved = shiftOtherThan(day1, day20);

  // 101's 1st and 20th reserved, 107's reservation of the 8th deleted, 保存.
  EXPECT_TRUE(qttest::useOpenedWindow<frm予約勤務>(
      m_window->action(ctl::mnu予約勤務), [&reserved](frm予約勤務* window) {
        apptest::pickReservation(window, "101", 1, reserved);
        apptest::pickReservation(window, "101", 20, reserved);
        QTest::mouseClick(window->flx予約勤務->viewport(), Qt::LeftButton, {},
                          apptest::reservedCell(window, "107", 8));
        QTest::keyClick(window->flx予約勤務, Qt::Key_Delete);
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
      }));
  ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
  EXPECT_EQ(rows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE Id IN (101, 107) "
                                "ORDER BY Id, 日付")),
            (QStringList{QStringLiteral("101|1|%1").arg(common::GetShiftNoFromAbbr(reserved)),
                         QStringLiteral("101|20|%1").arg(common::GetShiftNoFromAbbr(reserved))}));

  EXPECT_EQ(shown("101", 1), day1) << "before the start day";
  EXPECT_EQ(shown("107", 8), day8) << "before the start day";
  EXPECT_EQ(shown("101", 20), reserved);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);

  storeByMenu();
  QStringList expected = stored;
  const auto at = std::find_if(expected.begin(), expected.end(),
                               [](const QString& row) { return row.startsWith(u"101|20|"); });
  ASSERT_NE(at, expected.end());
  *at = QStringLiteral("101|20|%1|1").arg(common::GetShiftNoFromAbbr(reserved));
  EXPECT_EQ(rows(kMay), expected);
}

}  // namespace
