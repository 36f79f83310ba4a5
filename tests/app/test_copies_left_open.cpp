// Every window and kept copy of the list (common/kept_copies.cpp) left open
// while another window changes the data it read, on the sample ward with
// May created and stored, 佐藤 (101) moved last and April loaded again.
//
// The settings windows: the control window waits while one is open, so only
// the windows already open beside it change the data: the stored-months
// window loads a month, the roster window stores the roster. The user types
// into the settings window, the change is made, the window's own save runs;
// every table it could touch is read back. What the user typed is stored
// where it was typed, or kept in the window with a message naming what
// changed, nothing written.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "common/kept_copies.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "db/settings_store.h"
#include "qtui/grid_view.h"
#include "qtui/recordset_model.h"
#include "settings/creation_tab.h"
#include "settings/operation_settings_window.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;

// What another window changes while a settings window is open.
enum class Beside {
  Store,      // the roster window's right-click シフト表保存
  MonthLoad,  // the stored-months window opened before it: May, 読み込み
};

class CopiesLeftOpen : public apptest::SampleWardProgram {
 protected:
  void TearDown() override {
    if (m_storedMonths) m_storedMonths->close();
    SampleWardProgram::TearDown();
  }

  // May created and stored, 101 moved last, April loaded; the roster window
  // and the stored-months window open.
  void prepare() {
    startAndOpenTheSample();
    create();
    storeByMenu();
    apptest::inStaffRoster(*m_window, 1, [](conditions::frm名簿設定* window) {
      apptest::typeIntoCell(
          window->DataGrid_名簿,
          apptest::rowShowing(window->DataGrid_名簿, QStringLiteral("101"), membercol::ID),
          membercol::並び順, QStringLiteral("99"));
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    });
    apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
    ASSERT_EQ(model::period().RosterMonth, 4);
    m_roster = rosterWindow();
    ASSERT_NE(m_roster, nullptr);
    m_storedMonths = views::make既存シフト読込(*m_roster);
    m_storedMonths->show();
    qttest::settle();
  }

  void make(Beside change) {
    if (change == Beside::Store) {
      QMenu* menu = m_roster->picSheet->flxSheet->findChild<QMenu*>();
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text() == u"シフト表保存") {
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
          a->trigger();
        }
      qttest::settle();
      m_ui->msgBoxAnswers.clear();
      return;
    }
    ASSERT_TRUE(m_storedMonths);
    QTreeWidget* list = m_storedMonths->ListV;
    const QList<QTreeWidgetItem*> may = list->findItems("2026/05/01", Qt::MatchExactly, 1);
    ASSERT_EQ(may.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->indexFromItem(may[0])).center());
    QTest::mouseClick(m_storedMonths->cmd読み込み, Qt::LeftButton);
    qttest::settle();
    ASSERT_EQ(model::period().RosterMonth, 5);
  }

  // The boxes shown since the last look, "title|text".
  QStringList boxes() {
    QStringList shown;
    for (const auto& s : m_ui->shown) shown << s.title + u'|' + s.text;
    m_ui->shown.clear();
    return shown;
  }
  static bool refusedNaming(const QStringList& shown, const QString& part) {
    for (const QString& b : shown)
      if (b.startsWith(QStringLiteral("保存できません|")) && b.contains(part)) return true;
    return false;
  }

  // The grid row of member `id` in a member-by-day condition grid.
  static int memberRowOf(const grid::Grid& g, const QString& id) {
    for (int r = 1; r < g.rows(); ++r)
      if (g.text(r, 0).startsWith(id)) return r;
    ADD_FAILURE() << "no row of " << id.toStdString();
    return 1;
  }

  views::frmMain* m_roster = nullptr;
  QPointer<views::frm既存シフト読込> m_storedMonths;
};

// A settings window on the list, with the user's typing, its save and what
// the typing must store when nothing moved under it.
enum class Window { Reservations, Unavailable, Staffing, ShiftTypes, StaffRoster, Settings };
struct SettingsCase {
  const char* name;
  Window window;
  Beside change;
  const char16_t* entry;  // its name on the list
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsWindowsLeftOpen : public CopiesLeftOpen,
                                public testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsWindowsLeftOpen, StoreWhereTypedOrRefuseNamingWhatChanged) {
  const SettingsCase& c = GetParam();
  const common::KeptCopy* entry = common::FindKeptCopy(c.entry);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->opened, common::Opened::Settings);
  prepare();
  if (HasFatalFailure()) return;
  m_ui->shown.clear();
  const bool moves = c.change == Beside::MonthLoad;
  // The refusal names the month shown for a window that shows one.
  const QString named = (entry->dependsOn & common::kPeriodChanged) ? QStringLiteral("表示中の月")
                                                                    : QStringLiteral("勤務種別");
  QStringList tables;  // read back after the save: what it could touch
  QStringList afterChange;
  QStringList shown;

  switch (c.window) {
    case Window::Reservations: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id, 日付"));
      };
      EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
          m_window->action(ctl::mnu予約勤務), [&](conditions::frm予約勤務* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("予約勤務設定　2026年04月"));
            pickIntoViewCell(w->flx予約勤務, memberRowOf(w->grid, "101"), 3, QStringLiteral("希"));
            make(c.change);
            afterChange = read();
            m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
            QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
            qttest::settle();
            shown = boxes();
            if (moves) {
              EXPECT_TRUE(w->isVisible()) << "the typing stays on screen";
              EXPECT_EQ(w->grid.text(memberRowOf(w->grid, "101"), 3), QStringLiteral("希"));
              m_ui->msgBoxAnswers = {ui::vbOK};
              QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
            }
          }));
      tables = read();
      if (moves) {
        EXPECT_EQ(tables, afterChange) << "May's reservations as loaded, nothing of April's";
      } else {
        // 101's 3 April, stored under 101 by April's stored day index.
        EXPECT_EQ(tables.size(), afterChange.size() + 1);
        bool found = false;
        for (const QString& row : tables) found = found || row.startsWith(QStringLiteral("101|"));
        EXPECT_TRUE(found) << tables.join(u'\n').toStdString();
      }
      break;
    }
    case Window::Unavailable: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付"));
      };
      EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
          m_window->action(ctl::mnu不可勤務), [&](conditions::frm不可勤務* w) {
            pickIntoViewCell(w->flx不可勤務, memberRowOf(w->grid, "101"), 3 + 1,
                             QStringLiteral("夜"));
            make(c.change);
            afterChange = read();
            m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
            QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
            qttest::settle();
            shown = boxes();
            if (moves) {
              EXPECT_TRUE(w->isVisible());
              m_ui->msgBoxAnswers = {ui::vbOK};
              QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
            }
          }));
      tables = read();
      if (moves) {
        EXPECT_EQ(tables, afterChange) << "May's unavailable shifts as loaded";
      } else {
        bool found = false;
        for (const QString& row : tables) found = found || row.startsWith(QStringLiteral("101|"));
        EXPECT_TRUE(found) << tables.join(u'\n').toStdString();
      }
      break;
    }
    case Window::Staffing: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"));
      };
      EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
          m_window->action(ctl::mnu要員設定), [&](conditions::frm要員設定* w) {
            qtui::GridView* view = w->flx要員設定;
            view->refresh();
            const QPoint at =
                view->cellRect(conditions::kStaffingFirstRow, w->grid.fixedCols() + 2).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::keyClick(view, Qt::Key_7);
            QTest::keyClick(view, Qt::Key_Return);
            make(c.change);
            afterChange = read();
            m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
            QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
            qttest::settle();
            shown = boxes();
            if (moves) {
              EXPECT_TRUE(w->isVisible());
              m_ui->msgBoxAnswers = {ui::vbOK};
              QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
            }
          }));
      tables = read();
      if (moves)
        EXPECT_EQ(tables, afterChange) << "May's staffing as loaded";
      else
        EXPECT_TRUE(tables.join(u'\n').contains(QStringLiteral("|7"))) << "the 7 typed";
      break;
    }
    case Window::ShiftTypes: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT [No], 勤務名, 略称 FROM T_勤務種別表 ORDER BY [No]"));
      };
      EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm勤務種別>(
          m_window->action(ctl::mnu勤務種別), [&](conditions::frm勤務種別* w) {
            apptest::retypeShiftTypeText(*m_ui, w, 1, conditions::stcol::勤務名,
                                         QStringLiteral("早番A"));
            make(c.change);
            afterChange = read();
            m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
            QTest::mouseClick(w->cmd保存, Qt::LeftButton);
            qttest::settle();
            shown = boxes();
            m_ui->msgBoxAnswers = {ui::vbNo};  // 変更を保存しますか
            QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
          }));
      tables = read();
      if (moves)
        EXPECT_EQ(tables, afterChange) << "May's shift types as loaded";
      else
        EXPECT_TRUE(tables.contains(QStringLiteral("2|早番A|早")))
            << tables.join(u'\n').toStdString();
      break;
    }
    case Window::StaffRoster: {
      const auto memo = [] {
        return rows(QStringLiteral("SELECT ID, メモ FROM T_名簿 WHERE ID = 102"));
      };
      apptest::inStaffRoster(*m_window, 1, [&](conditions::frm名簿設定* w) {
        QTableView* view = w->DataGrid_名簿;
        apptest::typeIntoCell(view, apptest::rowShowing(view, QStringLiteral("102"), membercol::ID),
                              membercol::メモ, QStringLiteral("memo"), false);
        make(c.change);
        afterChange = memo();
        // Leaving the row stores it.
        apptest::clickCell(view, apptest::rowShowing(view, QStringLiteral("104"), membercol::ID),
                           membercol::メモ);
        qttest::settle();
        shown = boxes();
        // The page shows the members as the file holds them now.
        EXPECT_EQ(
            w->model()->records(),
            rows(QStringLiteral("SELECT COUNT(*) FROM T_名簿 WHERE 除外 = 0")).value(0).toInt());
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      });
      tables = memo();
      EXPECT_EQ(tables, QStringList{QStringLiteral("102|memo")}) << "stored on the member typed";
      break;
    }
    case Window::Settings: {
      const auto focus = [] { return rows(QStringLiteral("SELECT 勤務集中 FROM T_基本設定")); };
      db::SetDt(db::keys::T_基本設定::動作設定タブNo, 2);
      const QString before = focus().value(0);
      EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
          m_window->action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
            QTest::mouseClick(w->creation->chk勤務集中化, Qt::LeftButton, {},
                              QPoint(4, w->creation->chk勤務集中化->height() / 2));
            make(c.change);
            afterChange = focus();
            m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
            QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
          }));
      shown = boxes();
      tables = focus();
      EXPECT_NE(tables.value(0), before)
          << "the tick typed is stored" << shown.join(u'\n').toStdString();
      break;
    }
  }

  // A window that stores by key what was typed follows; one that holds its
  // rows by the month and members read refuses.
  if (moves && entry->meets == common::Meets::Refuses) {
    EXPECT_TRUE(refusedNaming(shown, named)) << shown.join(u'\n').toStdString();
  } else {
    for (const QString& b : shown)
      EXPECT_FALSE(b.startsWith(QStringLiteral("保存できません"))) << b.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, SettingsWindowsLeftOpen,
    testing::Values(
        SettingsCase{"ReservationsAfterAStore", Window::Reservations, Beside::Store,
                     u"frm予約勤務"},
        SettingsCase{"ReservationsAfterAMonthLoad", Window::Reservations, Beside::MonthLoad,
                     u"frm予約勤務"},
        SettingsCase{"UnavailableAfterAStore", Window::Unavailable, Beside::Store, u"frm不可勤務"},
        SettingsCase{"UnavailableAfterAMonthLoad", Window::Unavailable, Beside::MonthLoad,
                     u"frm不可勤務"},
        SettingsCase{"StaffingAfterAStore", Window::Staffing, Beside::Store, u"frm要員設定"},
        SettingsCase{"StaffingAfterAMonthLoad", Window::Staffing, Beside::MonthLoad,
                     u"frm要員設定"},
        SettingsCase{"ShiftTypesAfterAStore", Window::ShiftTypes, Beside::Store, u"frm勤務種別"},
        SettingsCase{"ShiftTypesAfterAMonthLoad", Window::ShiftTypes, Beside::MonthLoad,
                     u"frm勤務種別"},
        SettingsCase{"StaffRosterAfterAStore", Window::StaffRoster, Beside::Store, u"frm名簿設定"},
        SettingsCase{"StaffRosterAfterAMonthLoad", Window::StaffRoster, Beside::MonthLoad,
                     u"frm名簿設定"},
        SettingsCase{"SettingsAfterAStore", Window::Settings, Beside::Store, u"frm動作設定"},
        SettingsCase{"SettingsAfterAMonthLoad", Window::Settings, Beside::MonthLoad,
                     u"frm動作設定"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
