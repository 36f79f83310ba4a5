// A member's ID changed in the staff roster window opened from the control
// window: the member's stored roster days, planned days off, conditions and
// their monthly snapshot copies go with the new ID, the roster window shows
// the member's days under it, and storing the roster keeps them, a day
// typed over by hand after the change as typed, asked nothing. A member
// deleted and a new one given the old ID: the new member shows days off,
// never the deleted member's days.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "conditions/condition_window_fixture.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "qtui/recordset_model.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;
using apptest::rosterById;
using conditions::frm名簿設定;

class MemberIdChange : public apptest::MarkedRoster {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    // The previous period is read as the program reads it.
    model::InstallPeriodReloads();
  }
  // Opens the member page of the staff roster window from the control
  // window and runs `use` in it; `use` closes it.
  void inStaffRoster(const std::function<void(frm名簿設定*)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<frm名簿設定>(w->action(ctl::mnu名簿設定), use));
  }
  // シフト表保存 answered OK throughout.
  void storeRoster() {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    w->action(ctl::mnuシフト表保存)->trigger();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }
  QString base() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
};

class MemberIdChangeLeaving : public MemberIdChange,
                              public ::testing::WithParamInterface<apptest::RosterLeavingCase> {};

// Member 103, the last row of the grid, becomes 123. Rows that a deleted
// member left under 123 give way to the member's own.
TEST_P(MemberIdChangeLeaving, TakesTheMembersDaysAndConditionsAlong) {
  storeRoster();  // April stored, with its snapshot of the conditions
  exec("INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (123, 5, '1')");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (123, 9, 1)");
  const QHash<QString, QStringList> before = rosterById();
  const auto idRows = [this](const char* table, const char* id) {
    return rows(QStringLiteral("SELECT * FROM [%1] WHERE ID = %2 ORDER BY 1, 2")
                    .arg(QString::fromUtf8(table), QString::fromUtf8(id)));
  };
  const QStringList stored = idRows("T_勤務表", "103");
  ASSERT_EQ(stored.size(), 33);  // April and three past days
  const QStringList planned =
      rows("SELECT 予定休み数, 許容日数 FROM T_Work_予定休み数 WHERE Id = 103");
  const QStringList reserved = rows("SELECT 日付, 勤務 FROM T_Work_予約 WHERE Id = 103 ORDER BY 1");
  const QStringList snapshot = idRows("202404_T_名簿", "103");
  ASSERT_EQ(snapshot.size(), 1);

  m_ui->shown.clear();
  inStaffRoster([this](frm名簿設定* window) {
    ASSERT_EQ(window->model()->text(4, membercol::ID), "103");
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const apptest::RosterLeaving how = GetParam().how;
    apptest::typeIntoCell(window->DataGrid_名簿, 4, membercol::ID, "123",
                          apptest::entersFirst(how));
    apptest::leaveStaffRoster(window, window->DataGrid_名簿, 4, how);
  });
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList());
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID IN (103, 123)"), QStringList{"1"});
  EXPECT_EQ(idRows("T_勤務表", "103"), QStringList());
  EXPECT_EQ(idRows("T_勤務表", "123"), QStringList(stored).replaceInStrings("103|", "123|"));
  EXPECT_EQ(rows("SELECT 予定休み数, 許容日数 FROM T_Work_予定休み数 WHERE Id = 123"), planned);
  EXPECT_EQ(rows("SELECT 日付, 勤務 FROM T_Work_予約 WHERE Id = 123 ORDER BY 1"), reserved);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_Work_不可 WHERE Id = 123"), QStringList{"0"});
  EXPECT_EQ(rows("SELECT [No] FROM T_Work_組み合せ条件_Sub WHERE Id = 123"), QStringList{"6"});
  for (const char* table : {"T_Work_予定休み数", "T_Work_予約", "T_Work_組み合せ条件_Sub",
                            "202404_T_Work_予定休み数", "202404_T_Work_予約", "202404_T_名簿"})
    EXPECT_EQ(idRows(table, "103"), QStringList()) << table;
  EXPECT_EQ(idRows("202404_T_名簿", "123"), QStringList(snapshot).replaceInStrings("103|", "123|"));

  // The roster window: the member's days under the new ID, the roster and
  // the previous period read as the grid shows them.
  qttest::saveShot(m_form.get(), "member_id_changed_roster");
  QHash<QString, QStringList> expected = before;
  expected.insert("123", expected.take("103"));
  EXPECT_EQ(rosterById(), expected);
  const model::PeriodState& p = model::period();
  const int member = common::GetMemberRowFromId(123);
  ASSERT_GT(member, 0);
  for (int d = 1; d <= p.Day_Cnt; ++d)
    EXPECT_EQ(p.Time_Table[member][d], model::GetSheetShift(member, d)) << d;
  // 3 (半) stored on 1 March, the first day shown of the previous period.
  const grid::Grid& past = model::sheets().flxPast10;
  EXPECT_EQ(p.PrevTimeTable[member][31], 3);
  EXPECT_EQ(past.text(past.fixedRows() + member - 1, past.fixedCols()), "半");

  // A day of work of the member typed over with a day off is the user's
  // own: the store counts no stored work it did not read.
  const int day = static_cast<int>(before.value("103").indexOf("日")) + 1;
  ASSERT_GT(day, 0);
  model::EditRosterByHand([&] { model::SetSheetText(member, day, p.RestMark, true); });
  m_ui->shown.clear();
  storeRoster();
  EXPECT_FALSE(m_ui->texts("msgBox").join(u'\n').contains("読み込まれていない"))
      << m_ui->texts("msgBox").join(u'\n').toStdString();
  QStringList numbers = shiftNumbers(before.value("103")).split(u',');
  numbers[day - 1] = "0";
  EXPECT_EQ(storedApril(base(), "123"), numbers.join(u','));
  EXPECT_EQ(idRows("T_勤務表", "103"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, MemberIdChangeLeaving, ::testing::ValuesIn(apptest::kRosterLeavings),
                         [](const auto& info) { return std::string(info.param.name); });

// Member 106 gone, by the Delete key on its row (the third) or by
// "名簿初期化", and a new member given 106 in the same sitting: the new
// member's month shows days off and is stored so. What 名簿初期化 leaves
// under 106 (April's snapshot) is named by a question, and goes at OK.
enum class Gone { DeletedRow, Initialisation };
struct GoneCase {
  const char* name;
  Gone how;
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class ReusedMemberId : public MemberIdChange, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ReusedMemberId, ANewMemberShowsNoneOfTheGoneMembersDays) {
  storeRoster();
  inStaffRoster([this](frm名簿設定* window) {
    QTableView* view = window->DataGrid_名簿;
    ASSERT_EQ(window->model()->text(2, membercol::ID), "106");
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    if (GetParam().how == Gone::DeletedRow) {
      QHeaderView* header = view->verticalHeader();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->width() / 2, header->sectionViewportPosition(2) + 4));
      QTest::keyClick(view, Qt::Key_Delete);
    } else {
      QTest::mouseClick(window->cmd名簿初期化, Qt::LeftButton);
    }
    qttest::settle();
    const int adding = window->model()->records();
    apptest::typeIntoCell(view, adding, membercol::ID, "106");
    apptest::typeIntoCell(view, adding, membercol::氏名, "Kimura");
    apptest::clickCell(view, 0, membercol::メモ);
    qttest::settle();
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  });
  EXPECT_EQ(m_ui->titles("msgBox").contains("ID確認"), GetParam().how == Gone::Initialisation);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [202404_T_名簿] WHERE ID = 106"), QStringList{"0"});
  ASSERT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 106"), QStringList{"Kimura"});
  const model::PeriodState& p = model::period();
  EXPECT_EQ(rosterById().value("106"), QStringList(p.Day_Cnt, p.RestMark));
  const int member = common::GetMemberRowFromId(106);
  ASSERT_GT(member, 0);
  for (int d = 1; d <= p.Day_Cnt; ++d) EXPECT_EQ(p.Time_Table[member][d], 0) << d;

  storeRoster();
  EXPECT_EQ(storedApril(base(), "106"), QStringList(p.Day_Cnt, "0").join(u','));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReusedMemberId,
                         ::testing::Values(GoneCase{"DeletedRow", Gone::DeletedRow},
                                           GoneCase{"Initialisation", Gone::Initialisation}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
