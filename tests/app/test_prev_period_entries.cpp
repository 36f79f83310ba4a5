// The entries typed into the roster window's tab 前期勤務 and not written
// (★更新) are what the box 「前期勤務」 names when what the roster window
// shows moves away from them, and nothing else. The sample ward with May
// shown, every way that rebuilds the tab: 既定のデータベース of the file
// menu, a month loaded, a member left out (除外), a member deleted. With
// nothing typed no box comes; with one entry typed (101's 30 April) the
// box names that entry alone where the entry can no longer be shown, and
// the entry stays shown where it can.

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

// The box that names what was typed and is given up.
const QString kTitle = QStringLiteral("前期勤務");
// 101's 30 April, as the box names it once typed over with 早.
const QString kEntry = QStringLiteral("101：2026/04/30 : 早");

enum class Way { DefaultDatabase, MonthLoaded, OtherMemberLeftOut, MemberDeleted };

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
  void takeTheWay(Way way) {
    switch (way) {
      case Way::DefaultDatabase:
        m_ui->msgBoxAnswers = {ui::vbOK};
        m_window->action(ctl::mnu既定のデータベース)->trigger();
        qttest::settle();
        ASSERT_EQ(shell::state().DbName, "shift_db.mde");
        break;
      case Way::MonthLoaded:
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
  // The texts of the boxes titled 前期勤務.
  QStringList prevBoxes() {
    QStringList texts;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == "msgBox" && shown.title == kTitle) texts << shown.text;
    return texts;
  }
};

TEST_P(PrevPeriodEntries, AreNamedOnlyWhenTypedAndGivenUp) {
  const WayCase& c = GetParam();
  startAndOpenTheSample();
  ASSERT_NE(pastView(), nullptr);
  if (c.typed) typeEntry();
  m_ui->shown.clear();
  takeTheWay(c.way);
  const QStringList boxes = prevBoxes();
  if (!c.typed || !c.entryGivenUp) {
    EXPECT_EQ(boxes, QStringList()) << boxes.join(u'\n').toStdString();
  } else {
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\n\r\n") + kEntry + QStringLiteral("\r\n")))
        << boxes[0].toStdString();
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
