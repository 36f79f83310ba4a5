// The sample ward's May created and stored, then a step that changes the
// member rows or the month, each as a user takes it from the control
// window: the reserved cells stay with their members and their month. What
// シフト表保存 then stores as 予約 is what was reserved, member by member;
// 休み交換 leaves every reserved cell as it was; and an edit of the
// previous-period grid not yet written stays on its member and day while
// the grid still shows them. A member's new ID takes its reservations.

#include <gtest/gtest.h>

#include <QHash>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/period_state.h"
#include "conditions/staff_roster_tables.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "generator/creation_run.h"
#include "model/holiday_work.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/optimize_weights_window.h"
#include "views/report_sheets.h"
#include "views/shift_flag_dialogs.h"
#include "views/tally_tabs.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;
using conditions::frm名簿設定;

// The ways a step changes the member rows or the month.
enum class Change {
  Order,
  Exclusion,
  NewMemberFirst,
  Deletion,
  IdChange,
  StoredApril,
  ForcedRefresh
};

struct ChangeCase {
  const char* name;
  Change change;
  // Whether the previous-period grid still shows the edited member's day.
  bool editStays;
  // The roster's first member and its count after the change.
  const char* firstId;
  int members;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// The edit of the previous-period grid: 101's 17 April, stored 明.
const QString kEdit = QStringLiteral("101：2026/04/17 : 明 > 早\r\n");

class ReservationsFollow : public apptest::SampleWardProgram,
                           public ::testing::WithParamInterface<ChangeCase> {
 protected:
  static views::frmMain* roster() {
    return dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  }
  QStringList rows(const QString& sql) { return testdb::dump(db::Cn(), sql); }
  void exec(const QString& sql) { ASSERT_TRUE(db::Cn().runNative(sql)) << sql.toStdString(); }
  // シフト表保存, answered OK throughout.
  void storeRoster() {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    m_window->action(ctl::mnuシフト表保存)->trigger();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    ASSERT_EQ(db::CnOpen(), 0);
  }
  // The stored rows marked 予約 of the month, as "Id|date".
  QStringList marked(const char* month) {
    return rows(QStringLiteral("SELECT ID, 日付 FROM T_勤務表 WHERE 予約 <> 0 AND 日付 >= "
                               "#2026/%1/01# AND 日付 < #2026/%2/01# ORDER BY ID, 日付")
                    .arg(QString::fromUtf8(month))
                    .arg(QString::number(QString::fromUtf8(month).toInt() + 1)));
  }
  // The roster window's text of member `id` on the date of "Id|date".
  static QString shownOn(const QString& mark) {
    const QStringList parts = mark.split(u'|');
    const model::PeriodState& p = model::period();
    const int day = QDate::fromString(parts[1].left(10).replace(u'/', u'-'), Qt::ISODate).day() -
                    p.PeriodStartDay + 1;
    return apptest::rosterById().value(parts[0]).value(day - 1, QStringLiteral("<none>"));
  }
  // 101's 17 April picked as 早 in the tab 前期勤務: a double click, the
  // picker's list, Ok.
  void editPreviousPeriod() {
    views::frmMain* form = roster();
    ASSERT_NE(form, nullptr);
    form->resize(1400, 820);
    form->show();
    QTabBar* tabs = form->picMain->TabStrip1;
    tabs->setCurrentIndex(2);
    qttest::settle();
    qtui::GridView* view = form->picMain->TallyGrids[2];
    const grid::Grid& g = view->grid();
    const int back = 14;  // 17 April, counted back from 1 May
    const int row = g.fixedRows(), col = g.cols() - back;
    ASSERT_EQ(g.text(row, 0), "101");
    ASSERT_EQ(g.text(row, col), "明");
    view->refresh();
    const QPoint at = view->cellRect(row, col).center();
    qttest::whenModal<conditions::frm入力_略称>([](conditions::frm入力_略称* picker) {
      qttest::pickFromList(picker->cmb勤務名リスト, QStringLiteral("早"));
      QTest::mouseClick(picker->Cmd[0], Qt::LeftButton);
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    qttest::settle();
    ASSERT_EQ(model::GetPrvDataDiff(g), kEdit);
    ASSERT_TRUE(form->picMain->cmd先月データ保存->isEnabled());
  }
  // 名簿設定 from the control window, `use` on its member page, 閉じる.
  void inStaffRoster(const std::function<void(frm名簿設定*)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<frm名簿設定>(
        m_window->action(ctl::mnu名簿設定), [&use](frm名簿設定* window) {
          use(window);
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
    ASSERT_EQ(db::CnOpen(), 0);
  }
  // The grid row of member `id` on the member page.
  static int memberRow(frm名簿設定* window, const char* id) {
    for (int r = 0; r < window->model()->records(); ++r)
      if (window->model()->text(r, membercol::ID) == QString::fromUtf8(id)) return r;
    return -1;
  }
  void change(Change how) {
    switch (how) {
      case Change::Order:
        inStaffRoster([](frm名簿設定* window) {
          apptest::typeIntoCell(window->DataGrid_名簿, memberRow(window, "101"), membercol::並び順,
                                "99");
        });
        break;
      case Change::Exclusion:
        inStaffRoster([](frm名簿設定* window) {
          apptest::typeIntoCell(window->DataGrid_名簿, memberRow(window, "103"), membercol::除外,
                                "-1");
        });
        break;
      case Change::NewMemberFirst:
        inStaffRoster([](frm名簿設定* window) {
          const int adding = window->model()->records();
          apptest::typeIntoCell(window->DataGrid_名簿, adding, membercol::ID, "100");
          apptest::typeIntoCell(window->DataGrid_名簿, adding, membercol::氏名, "Nitta");
          apptest::typeIntoCell(window->DataGrid_名簿, adding, membercol::並び順, "0");
          apptest::clickCell(window->DataGrid_名簿, 0, membercol::メモ);
        });
        break;
      case Change::Deletion:
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the two questions
        inStaffRoster([](frm名簿設定* window) {
          window->DataGrid_名簿->selectRow(memberRow(window, "103"));
          QTest::keyClick(window->DataGrid_名簿, Qt::Key_Delete);
        });
        m_ui->msgBoxAnswers.clear();
        break;
      case Change::IdChange:
        inStaffRoster([](frm名簿設定* window) {
          apptest::typeIntoCell(window->DataGrid_名簿, memberRow(window, "102"), membercol::ID,
                                "202");
          apptest::clickCell(window->DataGrid_名簿, 0, membercol::メモ);
        });
        break;
      case Change::StoredApril:
        // The edit, named in the question before the load, is given up.
        m_ui->msgBoxAnswers = {ui::vbNo};
        apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
        m_ui->msgBoxAnswers.clear();
        break;
      case Change::ForcedRefresh:
        m_window->action(ctl::mnu強制情報更新)->trigger();
        qttest::settle();
        break;
    }
  }
};

TEST_P(ReservationsFollow, ReservedCellsStayWithTheirMembersAndMonth) {
  const ChangeCase& c = GetParam();
  // April's own reservation, kept with its conditions, and the stored day
  // that shows it: 110's 9 April.
  changeSample(
      QStringLiteral("UPDATE T_勤務表 SET 勤務No = 6 WHERE ID = 110 AND 日付 = '2026-04-09'"));
  startAndOpenTheSample();
  ASSERT_EQ(db::CnOpen(), 0);
  exec(QStringLiteral("INSERT INTO [202604_T_Work_予約] (Id, 日付, 勤務) VALUES (110, 9, 6)"));
  generator::RunCreation();
  storeRoster();
  // The five reservations and the required 明 after each 夜.
  const QStringList mayMarks = marked("05");
  for (const char* reserved :
       {"102|2026/05/22", "107|2026/05/08", "108|2026/05/20", "116|2026/05/15", "119|2026/05/27"})
    ASSERT_TRUE(mayMarks.contains(QString::fromUtf8(reserved)))
        << reserved << "\n"
        << mayMarks.join(u' ').toStdString();
  ASSERT_GT(mayMarks.size(), 5);
  editPreviousPeriod();

  change(c.change);
  ASSERT_EQ(sheet().text(sheet().fixedRows(), 0), QString::fromUtf8(c.firstId));
  ASSERT_EQ(model::period().Member_Cnt, c.members);

  QStringList expected;
  if (c.change == Change::StoredApril) {
    ASSERT_EQ(model::period().RosterMonth, 4);
    expected = QStringList{"110|2026/04/09"};
  } else {
    // A member left out by 除外 keeps the stored days, their marks too; a
    // deleted member's days go with the member.
    for (const QString& mark : mayMarks)
      if (c.change != Change::Deletion || !mark.startsWith(u"103|"))
        expected << (c.change == Change::IdChange && mark.startsWith(u"102|")
                         ? QStringLiteral("202") + mark.mid(3)
                         : mark);
    expected.sort();
  }
  // 休み交換 keeps every reserved cell, each read by its member's Id.
  QHash<QString, QString> before;
  for (const QString& mark : expected) before.insert(mark, shownOn(mark));
  qttest::whenShown<views::frm最適化荷重設定>([](views::frm最適化荷重設定* launcher) {
    launcher->cmd試行回数->setCurrentText(QStringLiteral("3"));
    QTest::mouseClick(launcher->cmd最適化[1], Qt::LeftButton);
  });
  m_window->action(ctl::mnuOptimize, 1)->trigger();
  qttest::settle();
  for (const QString& mark : expected)
    EXPECT_EQ(shownOn(mark), before.value(mark)) << mark.toStdString();

  // The pending edit of the previous period.
  views::frmMain* form = roster();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(model::GetPrvDataDiff(model::sheets().flxPast10), c.editStays ? kEdit : QString());
  EXPECT_EQ(form->picMain->cmd先月データ保存->isEnabled(), c.editStays);
  qttest::saveShot(form, QStringLiteral("reservations_follow_%1").arg(c.name));

  storeRoster();
  EXPECT_EQ(marked(c.change == Change::StoredApril ? "04" : "05"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReservationsFollow,
    ::testing::Values(ChangeCase{"OrderOfTheFirstMember", Change::Order, true, "102", 20},
                      ChangeCase{"MemberExcluded", Change::Exclusion, true, "101", 19},
                      ChangeCase{"NewMemberSortedFirst", Change::NewMemberFirst, true, "100", 21},
                      ChangeCase{"MemberDeleted", Change::Deletion, true, "101", 19},
                      ChangeCase{"IdOfAReservedMemberChanged", Change::IdChange, true, "101", 20},
                      ChangeCase{"AprilLoadedFromTheStoredMonths", Change::StoredApril, false,
                                 "101", 20},
                      ChangeCase{"ForcedRefresh", Change::ForcedRefresh, true, "101", 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
