// The menu command シフト表読込: the stored-months window is shown and the
// command waits until it is gone; a month chosen there becomes the period,
// and the conditions it replaces come back with their own month.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <map>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/qt_test_support.h"
#include "app/shell_window_fixture.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "qtui/recordset_model.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;

using StoredMonthCommand = apptest::ShellWindow;

TEST_F(StoredMonthCommand, ShowsTheWindowAndLoadsTheChosenMonth) {
  // The fixture stores March 2024, the month before its period.
  int listed = -1;
  qttest::whenShown<views::frm既存シフト読込>([&listed](views::frm既存シフト読込* window) {
    listed = window->ListV->topLevelItemCount();
    window->ListV->setCurrentItem(window->ListV->topLevelItem(0));
    window->cmd読み込み_Click();
  });
  w->action(QStringLiteral("mnuシフト表読込"), -1)->trigger();
  EXPECT_GE(listed, 1);
  EXPECT_EQ(model::period().RosterMonth, 3);
}

// March stored with its conditions, April (the period) stored from the
// file menu; then a member added and a planned figure changed in the staff
// roster window.
class ConditionsKept : public apptest::MarkedRoster {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    if (HasFatalFailure()) return;
    keepMarchConditions();
    if (HasFatalFailure()) return;
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // add the month; done
    w->action(ctl::mnuシフト表保存)->trigger();
    ASSERT_EQ(m_ui->titles("msgBox"), (QStringList{"確認", "保存"}));
    editMembers();
    ASSERT_EQ(db::CnOpen(), 0);
    ASSERT_EQ(newMember(), QStringList{"201|新人"});
    m_ui->shown.clear();
  }
  // In the staff roster window of the settings menu: member 201 added with
  // 9 planned days off, and 101's changed to 12. A row is stored when the
  // grid's cursor leaves it.
  void editMembers() {
    qttest::whenShown<conditions::frm名簿設定>([](conditions::frm名簿設定* window) {
      qtui::RecordsetModel* m = window->model();
      QTableView* grid = window->DataGrid_名簿;
      const auto edit = [m, grid](int row, const std::map<int, QString>& cells) {
        grid->setCurrentIndex(m->index(row, membercol::ID));
        qttest::settle();
        for (const auto& [col, text] : cells) m->setData(m->index(row, col), text);
      };
      edit(m->records(),
           {{membercol::ID, "201"}, {membercol::氏名, "新人"}, {membercol::予定休み数, "9"}});
      int first = 0;
      while (first < m->records() && m->text(first, membercol::ID) != "101") ++first;
      edit(first, {{membercol::予定休み数, "12"}});
      grid->setCurrentIndex(m->index(first == 0 ? 1 : 0, membercol::ID));
      qttest::settle();
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    });
    w->action(ctl::mnu名簿設定)->trigger();
    qttest::settle();
  }
  QStringList newMember() { return rows("SELECT ID, 氏名 FROM T_名簿 WHERE ID = 201"); }
  QStringList plannedDaysOff() {
    return rows("SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id IN (101, 201) ORDER BY Id");
  }
};

TEST_F(ConditionsKept, LoadingTheMonthOnTheScreenKeepsWhatWasEditedSince) {
  apptest::loadStoredMonth(*w, "2024/04/01");
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(newMember(), QStringList{"201|新人"});
  EXPECT_EQ(plannedDaysOff(), (QStringList{"12", "9"}));
  EXPECT_GT(common::GetMemberRowFromId(201), 0) << "the member is on the roster";
}

TEST_F(ConditionsKept, AnotherMonthLoadedInBetweenGivesTheConditionsBackWithTheirMonth) {
  apptest::loadStoredMonth(*w, "2024/04/01");
  apptest::loadStoredMonth(*w, "2024/03/01");
  EXPECT_EQ(model::period().RosterMonth, 3);
  EXPECT_EQ(newMember(), QStringList()) << "March's own conditions";
  apptest::loadStoredMonth(*w, "2024/04/01");
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(newMember(), QStringList{"201|新人"});
  EXPECT_EQ(plannedDaysOff(), (QStringList{"12", "9"}));
  EXPECT_GT(common::GetMemberRowFromId(201), 0) << "the member is on the roster";
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList()) << "every month had its conditions";
}

}  // namespace
