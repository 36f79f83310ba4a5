// The sample ward's May created and stored, then the holds of the roster on
// the screen changed (four reserved cells edited by hand, or a creation
// run and not stored), then May loaded again from the stored months: the
// roster is the stored May, and its holds are the month's five
// reservations again. ランダム交換 leaves them where they are, and
// シフト表保存 stores them, and them alone, with 予約. 強制情報更新 takes a
// reservation stored meanwhile into the roster on the screen, whose own
// edits stay.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/optimize_weights_window.h"
#include "views/roster_grid_pane.h"

namespace {

namespace ctl = app::ctl;

// What the roster on the screen holds when May is loaded again.
enum class Before { HandEdits, UnsavedCreation };

struct ReloadCase {
  const char* name;
  Before before;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

// The five reservations of the sample ward's May, "Id|date".
const QStringList kReserved = {"102|2026/05/22", "107|2026/05/08", "108|2026/05/20",
                               "116|2026/05/15", "119|2026/05/27"};

const QString kMay = QStringLiteral("日付 >= #2026/05/01# AND 日付 < #2026/06/01#");

class HoldsOfTheMonth : public apptest::SampleWardProgram {
 protected:
  // May created and stored.
  void storeMay() {
    startAndOpenTheSample();
    create();
    storeByMenu();
    // The creation's holds: the reservations and the 明 after each 夜.
    ASSERT_GT(marked().size(), kReserved.size());
  }
  // The stored rows of May marked 予約, as "Id|date".
  static QStringList marked() {
    return rows(QStringLiteral("SELECT ID, 日付 FROM T_勤務表 WHERE 予約 <> 0 AND %1 "
                               "ORDER BY ID, 日付")
                    .arg(kMay));
  }
  // May as stored, "Id|day|shift", and the roster on the screen alike.
  static QStringList storedMay() {
    QStringList stored =
        rows(QStringLiteral("SELECT ID, Day(日付), 勤務No FROM T_勤務表 WHERE %1 ORDER BY ID, 日付")
                 .arg(kMay));
    stored.sort();
    return stored;
  }
  static QStringList shownMay() {
    const model::PeriodState& p = model::period();
    QStringList shown;
    for (const auto& [id, days] : apptest::rosterById().asKeyValueRange())
      for (int d = 1; d <= p.Day_Cnt; ++d)
        shown << QStringLiteral("%1|%2|%3")
                     .arg(id)
                     .arg(d)
                     .arg(model::GetSheetShift(common::GetMemberRowFromId(id.toLong()), d));
    shown.sort();
    return shown;
  }
  // The roster window's text on the day of "Id|date".
  static QString shownOn(const QString& mark) {
    const QStringList parts = mark.split(u'|');
    return apptest::rosterById().value(parts[0]).value(parts[1].right(2).toInt() - 1);
  }
  // A click on the cell of member `id` on May `day`, then `edit` there.
  void editCell(views::frmMain* roster, const char* id, int day,
                const std::function<void(qtui::GridView*)>& edit) {
    qtui::GridView* view = roster->picSheet->flxSheet;
    const grid::Grid& g = sheet();
    int row = -1;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == QString::fromUtf8(id)) row = r;
    ASSERT_GE(row, 0) << id;
    view->refresh();
    const QRect rect = view->cellRect(row, g.fixedCols() + day - 1);
    ASSERT_FALSE(rect.isEmpty()) << id;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    edit(view);
    qttest::settle();
  }
  // The four reserved cells changed by hand, each by another key or item.
  void editReservedCells() {
    views::frmMain* roster = rosterWindow();
    ASSERT_NE(roster, nullptr);
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      return [k, m](qtui::GridView* view) { QTest::keyClick(view, k, m); };
    };
    editCell(roster, "108", 20, key(Qt::Key_Delete));
    editCell(roster, "116", 15, key(Qt::Key_Backspace));
    m_ui->clipboard = QStringLiteral("休");
    editCell(roster, "119", 27, key(Qt::Key_V, Qt::ControlModifier));
    m_ui->clipboard = QStringLiteral("早");
    editCell(roster, "102", 22, [](qtui::GridView* view) {
      for (QAction* a : view->findChild<QMenu*>()->actions())
        if (a->text() == QStringLiteral("貼り付け")) a->trigger();
    });
    EXPECT_EQ(shownOn("102|2026/05/22"), "早");
    EXPECT_EQ(shownOn("119|2026/05/27"), "休");
  }
  // ランダム交換 from the optimiser's launcher, three rounds.
  void exchangeAtRandom() {
    qttest::whenShown<views::frm最適化荷重設定>([](views::frm最適化荷重設定* launcher) {
      launcher->cmd試行回数->setCurrentText(QStringLiteral("3"));
      QTest::mouseClick(launcher->cmd最適化[2], Qt::LeftButton);
    });
    m_window->action(ctl::mnuOptimize, 2)->trigger();
    qttest::settle();
  }
  // Two random exchanges: every cell of `held` shows what it showed before.
  void exchangeKeeping(const QStringList& held) {
    QHash<QString, QString> before;
    for (const QString& mark : held) before.insert(mark, shownOn(mark));
    exchangeAtRandom();
    exchangeAtRandom();
    for (const QString& mark : held)
      EXPECT_EQ(shownOn(mark), before.value(mark)) << mark.toStdString();
  }
};

class MonthReloaded : public HoldsOfTheMonth, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(MonthReloaded, TakesTheMonthsReservationsAgain) {
  storeMay();
  const QStringList stored = storedMay();
  ASSERT_EQ(stored.size(), 20 * 31);
  switch (GetParam().before) {
    case Before::HandEdits:
      editReservedCells();
      break;
    case Before::UnsavedCreation:
      create();
      break;
  }
  ASSERT_NE(shell::state().ShiftUnsaved, 0);

  // 保存確認 of the load: いいえ.
  m_ui->msgBoxAnswers = {ui::vbNo};
  apptest::loadStoredMonth(*m_window, QStringLiteral("2026/05/01"));
  m_ui->msgBoxAnswers.clear();
  EXPECT_TRUE(m_ui->titles("msgBox").contains("保存確認"));
  EXPECT_EQ(shownMay(), stored);
  const model::PeriodState& p = model::period();
  for (const QString& mark : kReserved) {
    const int m = common::GetMemberRowFromId(mark.left(3).toLong());
    const int d = mark.right(2).toInt();
    EXPECT_NE(p.ReserveTable.get(m, d), 0) << mark.toStdString();
    EXPECT_EQ(p.ReserveTableOrg.get(m, d), p.ReserveTable.get(m, d)) << mark.toStdString();
  }

  exchangeKeeping(kReserved);
  storeByMenu();
  EXPECT_EQ(marked(), kReserved);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthReloaded,
                         ::testing::Values(ReloadCase{"AfterHandEdits", Before::HandEdits},
                                           ReloadCase{"AfterAnUnsavedCreation",
                                                      Before::UnsavedCreation}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four reserved cells edited by hand; then a reservation of 101 on 3 May
// stored beside the program (as a table editor stores it), and
// 強制情報更新: the roster shows it and holds it; the cells edited by hand
// keep what was typed and stay released.
TEST_F(HoldsOfTheMonth, AForcedRefreshTakesAReservationStoredMeanwhile) {
  storeMay();
  const QStringList before = marked();
  editReservedCells();
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 3, 3)")));
  const QString added = QStringLiteral("101|2026/05/03");

  m_window->action(ctl::mnu強制情報更新)->trigger();
  qttest::settle();
  EXPECT_EQ(shownOn(added), "遅");
  EXPECT_EQ(shownOn("102|2026/05/22"), "早");
  EXPECT_EQ(shownOn("108|2026/05/20"), model::period().RestMark);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);

  exchangeKeeping({added, "107|2026/05/08"});
  storeByMenu();
  QStringList expected = before;
  for (const char* released :
       {"102|2026/05/22", "108|2026/05/20", "116|2026/05/15", "119|2026/05/27"})
    expected.removeAll(QString::fromUtf8(released));
  expected << added;
  expected.sort();
  EXPECT_EQ(marked(), expected);
}

}  // namespace
