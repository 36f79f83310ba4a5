// The entries typed into the roster window's tab 前期勤務 and not written
// (★更新) are what the box 「前期勤務」 names when what the roster window
// shows moves away from them, and nothing else. The sample ward with May
// shown, every way that rebuilds the tab: 既定のデータベース of the file
// menu, a month loaded, a member left out (除外), a member deleted. With
// nothing typed no box comes; with one entry typed (101's 30 April) the
// entry stays shown where it can be, and where it cannot one box names it
// alone: the 保存確認 before the roster is replaced (answered いいえ,
// nothing is told after), the box 「前期勤務」 after a member deleted.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "app/stored_month_steps.h"
#include "common/shell_state.h"
#include "model/holiday_work.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/tally_tabs.h"

namespace {

namespace ctl = app::ctl;

enum class Way { DefaultDatabase, MonthLoaded, OtherMemberLeftOut, MemberDeleted };

// The box that names what was typed and is given up.
const QString kTitle = QStringLiteral("前期勤務");
// 101's 30 April, as the box names it once typed over with 早.
const QString kEntry = QStringLiteral("101：2026/04/30 : 早");
// The question asked before the roster is replaced.
const QString kSaveQuestion = QStringLiteral("保存確認");

// The ways that replace the roster, asking first.
bool replacesTheRoster(Way way) { return way == Way::DefaultDatabase || way == Way::MonthLoaded; }

struct WayCase {
  const char* name;
  Way way;
  bool typed;
  bool entryGivenUp;  // the typed entry can no longer be shown
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class PrevPeriodEntries : public apptest::SampleWardProgram,
                          public ::testing::WithParamInterface<WayCase> {
 protected:
  // The tab 前期勤務 of the roster window, shown.
  qtui::GridView* pastView() {
    views::frmMain* form = rosterWindow();
    if (!form) return nullptr;
    form->picMain->TabStrip1->setCurrentIndex(2);
    qttest::settle();
    return form->picMain->TallyGrids[2];
  }
  // 101's last day of April picked as 早 from the picker.
  void typeEntry() {
    qtui::GridView* view = pastView();
    ASSERT_NE(view, nullptr);
    const grid::Grid& g = view->grid();
    ASSERT_EQ(g.text(g.fixedRows(), 0), "101");
    ASSERT_NE(g.text(g.fixedRows(), g.cols() - 1), "早");
    pickIntoViewCell(view, g.fixedRows(), g.cols() - 1, QStringLiteral("早"));
    ASSERT_FALSE(model::GetPrvDataDiff(g).isEmpty());
  }
  // `asked`: the typed entry is asked about first, and given up.
  void takeTheWay(Way way, bool asked) {
    switch (way) {
      case Way::DefaultDatabase:
        m_ui->msgBoxAnswers = {ui::vbOK};
        if (asked) m_ui->msgBoxAnswers.push_back(ui::vbNo);
        m_window->action(ctl::mnu既定のデータベース)->trigger();
        qttest::settle();
        ASSERT_EQ(shell::state().DbName, "shift_db.mde");
        break;
      case Way::MonthLoaded:
        if (asked) m_ui->msgBoxAnswers = {ui::vbNo};
        apptest::loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
        ASSERT_EQ(model::period().RosterMonth, 4);
        break;
      case Way::OtherMemberLeftOut:
        apptest::setExclusion(*m_window, "102", "-1", false);
        break;
      case Way::MemberDeleted:
        apptest::inStaffRoster(*m_window, 1, [this](conditions::frm名簿設定* window) {
          QTableView* view = window->DataGrid_名簿;
          // The deletion and its stored days, both asked.
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
          apptest::deleteByRowHeaders(
              view, {apptest::rowShowing(view, QStringLiteral("101"), conditions::membercol::ID)});
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        });
        break;
    }
    m_ui->msgBoxAnswers.clear();
  }
  // The texts of the boxes titled `title`.
  QStringList boxesTitled(const QString& title) {
    QStringList texts;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == "msgBox" && shown.title == title) texts << shown.text;
    return texts;
  }
};

TEST_P(PrevPeriodEntries, AreNamedOnlyWhenTypedAndGivenUp) {
  const WayCase& c = GetParam();
  startAndOpenTheSample();
  ASSERT_NE(pastView(), nullptr);
  if (c.typed) typeEntry();
  m_ui->shown.clear();
  const bool asked = c.typed && replacesTheRoster(c.way);
  takeTheWay(c.way, asked);
  const QStringList told = boxesTitled(kTitle), questions = boxesTitled(kSaveQuestion);
  const QStringList& naming = asked ? questions : told;
  if (!c.typed || !c.entryGivenUp) {
    EXPECT_EQ(told + questions, QStringList()) << (told + questions).join(u'\n').toStdString();
  } else {
    EXPECT_EQ((asked ? told : questions), QStringList());
    ASSERT_EQ(naming.size(), 1);
    // The question names the day as stored, then as typed.
    const QString named =
        asked ? kEntry.left(kEntry.size() - 1) + QStringLiteral("休 > 早") : kEntry;
    EXPECT_TRUE(naming[0].endsWith(QStringLiteral("\r\n") + named + QStringLiteral("\r\n")))
        << naming[0].toStdString();
  }
  if (c.typed && !c.entryGivenUp) {
    const grid::Grid& g = model::sheets().flxPast10;
    EXPECT_EQ(g.text(g.fixedRows(), g.cols() - 1), "早");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrevPeriodEntries,
    ::testing::Values(WayCase{"DefaultDatabaseNothingTyped", Way::DefaultDatabase, false, true},
                      WayCase{"DefaultDatabaseTyped", Way::DefaultDatabase, true, true},
                      WayCase{"MonthLoadedNothingTyped", Way::MonthLoaded, false, true},
                      WayCase{"MonthLoadedTyped", Way::MonthLoaded, true, true},
                      WayCase{"OtherMemberLeftOutNothingTyped", Way::OtherMemberLeftOut, false,
                              false},
                      WayCase{"OtherMemberLeftOutTyped", Way::OtherMemberLeftOut, true, false},
                      WayCase{"MemberDeletedNothingTyped", Way::MemberDeleted, false, true},
                      WayCase{"MemberDeletedTyped", Way::MemberDeleted, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
