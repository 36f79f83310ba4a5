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
//
// The windows that stay open beside every other (the best-candidate list
// and the menu's restore, 勤務可能判定, the script-function test window,
// the creation's result list, the debug view, the optimiser's launcher)
// after each change another window can make: a member reordered, excluded,
// added, deleted, renumbered; a shift type renamed, renumbered, deleted; a
// group renumbered; a reservation saved; a store; a month load; a period
// change; another file; an import; 強制情報更新; a creation. A restore
// puts the candidate back on its members and shift types or refuses naming
// what changed, writing nothing; a judgement judges what its lists offer of
// the data now, or asks for a choice again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <tuple>

#include "app/roster_file_steps.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/sample_window.h"
#include "app/shell_window_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "app/stored_month_steps.h"
#include "common/data_stamp.h"
#include "common/kept_copies.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "qtui/grid_view.h"
#include "qtui/recordset_model.h"
#include "settings/creation_tab.h"
#include "settings/date_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "views/allocation_bench.h"
#include "views/best_shift_list_window.h"
#include "views/debug_grids.h"
#include "views/generator_windows.h"
#include "views/optimize_weights_window.h"
#include "views/result_list_view.h"
#include "views/script_function_bench.h"
#include "views/sheet_builders.h"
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
    apptest::loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/05/01"));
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

  // A condition window whose 保存 is cmd閉じる[0] and キャンセル cmd閉じる[1],
  // opened from the control window's `item`: `type` done in it, `change`
  // made beside it, 保存. A window still open after a change that moved its
  // data keeps the typing (`kept` looks at it) and is left with キャンセル.
  // What `read` gives after the change and after the window; the boxes of
  // the save in `shown`.
  template <typename W>
  std::pair<QStringList, QStringList> typeChangeAndSave(QStringView item, Beside change,
                                                        const std::function<void(W*)>& type,
                                                        const std::function<QStringList()>& read,
                                                        QStringList* shown,
                                                        const std::function<void(W*)>& kept = {}) {
    QStringList afterChange;
    EXPECT_TRUE(qttest::useOpenedWindow<W>(m_window->action(item), [&](W* w) {
      type(w);
      make(change);
      afterChange = read();
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
      // A save that closes the window deletes it once the events have run.
      const QPointer<W> open(w);
      QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
      qttest::settle();
      *shown = boxes();
      if (!open || !open->isVisible()) return;
      EXPECT_EQ(change, Beside::MonthLoad) << "only a refused save keeps the window";
      if (kept) kept(w);
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
    }));
    return {afterChange, read()};
  }
  static bool holdsRowOf(const QStringList& rows, const char* id) {
    return std::any_of(rows.cbegin(), rows.cend(), [id](const QString& row) {
      return row.startsWith(QString::fromUtf8(id) + u'|');
    });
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
      std::tie(afterChange, tables) = typeChangeAndSave<conditions::frm予約勤務>(
          ctl::mnu予約勤務, c.change,
          [](conditions::frm予約勤務* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("予約勤務設定　2026年04月"));
            pickIntoViewCell(w->flx予約勤務, memberRowOf(w->grid, "101"), 3, QStringLiteral("希"));
          },
          read, &shown,
          [](conditions::frm予約勤務* w) {
            EXPECT_EQ(w->grid.text(memberRowOf(w->grid, "101"), 3), QStringLiteral("希"))
                << "the typing stays on screen";
          });
      // May's reservations as loaded, nothing of April's; or 101's 3 April
      // stored under 101 beside the others.
      if (moves) {
        EXPECT_EQ(tables, afterChange);
      } else {
        EXPECT_EQ(tables.size(), afterChange.size() + 1);
        EXPECT_TRUE(holdsRowOf(tables, "101")) << tables.join(u'\n').toStdString();
      }
      break;
    }
    case Window::Unavailable: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付"));
      };
      std::tie(afterChange, tables) = typeChangeAndSave<conditions::frm不可勤務>(
          ctl::mnu不可勤務, c.change,
          [](conditions::frm不可勤務* w) {
            pickIntoViewCell(w->flx不可勤務, memberRowOf(w->grid, "101"), 3 + 1,
                             QStringLiteral("夜"));
          },
          read, &shown);
      if (moves)
        EXPECT_EQ(tables, afterChange);
      else
        EXPECT_TRUE(holdsRowOf(tables, "101")) << tables.join(u'\n').toStdString();
      break;
    }
    case Window::Staffing: {
      const auto read = [] {
        return rows(QStringLiteral("SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"));
      };
      std::tie(afterChange, tables) = typeChangeAndSave<conditions::frm要員設定>(
          ctl::mnu要員設定, c.change,
          [](conditions::frm要員設定* w) {
            qtui::GridView* view = w->flx要員設定;
            view->refresh();
            const QPoint at =
                view->cellRect(conditions::kStaffingFirstRow, w->grid.fixedCols() + 2).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::keyClick(view, Qt::Key_7);
            QTest::keyClick(view, Qt::Key_Return);
          },
          read, &shown);
      if (moves)
        EXPECT_EQ(tables, afterChange);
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

// The roster window beside 名簿設定 whose member page was left for the
// group page: the members are read again in their new order while the
// roster still shows the rows it was built with. シフト表保存 from the
// roster window is refused, nothing stored; once 名簿設定 is closed the
// roster is built for the new order, and its store keeps each member's
// days under the member.
TEST_F(CopiesLeftOpen, TheRosterStoresOnlyWhileItsRowsAreTheMembersLoaded) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  m_roster = rosterWindow();
  ASSERT_NE(m_roster, nullptr);
  const QHash<QString, QStringList> shown = apptest::rosterById();
  const auto days = [] {
    return rows(
        QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= #2026/05/01# "
                       "ORDER BY ID, 日付"));
  };
  const QStringList stored = days();
  apptest::inStaffRoster(*m_window, 1, [&](conditions::frm名簿設定* w) {
    apptest::typeIntoCell(
        w->DataGrid_名簿,
        apptest::rowShowing(w->DataGrid_名簿, QStringLiteral("101"), membercol::ID),
        membercol::並び順, QStringLiteral("99"));
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
    qttest::settle();
    ASSERT_EQ(w->selectedTab(), 2);
    m_ui->shown.clear();
    make(Beside::Store);
    EXPECT_TRUE(boxes().join(u'\n').contains(QStringLiteral("保存できません|")));
    EXPECT_EQ(days(), stored) << "nothing stored under another member";
    QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
  });
  EXPECT_EQ(apptest::rosterById(), shown);
  make(Beside::Store);
  EXPECT_EQ(days(), stored) << "each member's days under the member";
}

// The changes another usable window makes while the windows beside every
// other are open.
enum class Change {
  MemberReordered,
  MemberExcluded,
  MemberAdded,
  MemberDeleted,
  MemberRenumbered,
  ShiftRenamed,
  ShiftRenumbered,
  ShiftDeleted,
  GroupRenumbered,
  ReservationSaved,
  Store,
  MonthLoad,
  PeriodChange,
  OtherFile,
  Import,
  ForcedRefresh,
  Creation,
};
struct ModelessCase {
  const char* name;
  Change change;
  // What a restore of a candidate meets: nullptr when it puts the candidate
  // back, else the part its refusal names.
  const char16_t* refusedFor;
};
void PrintTo(const ModelessCase& c, std::ostream* os) { *os << c.name; }

// 102's ID once renumbered; the type 遅番 (No 3) renamed, renumbered or
// deleted.
constexpr int kRenumberedId = 202;
const QString kLate = QStringLiteral("遅");

// The windows beside every other opened after a best-candidate run, and the
// changes made as a user makes them.
class ChangesLeftOpen : public CopiesLeftOpen {
 protected:
  // May created and stored; a best-candidate run; the windows opened, each
  // with a choice made.
  void prepareRun() {
    // As the program does: the run's lists in their windows.
    views::InstallResultListWindow();
    views::InstallBestShiftListWindow();
    startAndOpenTheSample();
    create();
    storeByMenu();
    m_roster = rosterWindow();
    ASSERT_NE(m_roster, nullptr);
    bestRun();
    ASSERT_GE(generator::bestList().BestTables.size(), 3u) << "two candidates";
    m_list = views::bestShiftListWindow();
    ASSERT_TRUE(m_list && m_list->isVisible());
    m_candidate = candidateTexts(2);

    m_window->action(ctl::mnu勤務可能判定)->trigger();
    m_bench = shownWindow<views::frm勤務可能判定>();
    ASSERT_NE(m_bench, nullptr);
    qttest::pickFromList(
        m_bench->cmbInConst[0],
        QStringLiteral("102:\t") + common::GetMemberNameFromRow(common::GetMemberRowFromId(102)));
    qttest::pickFromList(m_bench->cmbInConst[1], QStringLiteral("31"));
    qttest::pickFromList(m_bench->cmbInConst[2], QStringLiteral("3:\t") + kLate);
    m_window->action(ctl::mnuDebug_ScriptFunction1)->trigger();
    m_scriptBench = shownWindow<views::frmスクリプト関数デバッグ>();
    ASSERT_NE(m_scriptBench, nullptr);
    m_debug = views::ShowDebugTimeTable();
    m_weights = views::make最適化荷重設定();
    m_weights->show();
    auto* weights = static_cast<views::frm最適化荷重設定*>(m_weights.data());
    weights->StopCountdown();
    qttest::pickFromList(weights->cmb優先勤務, kLate);
    m_results = views::resultListWindow();
    qttest::settle();
    m_ui->shown.clear();
  }

  // The shown window of class W (no Q_OBJECT: found by its type).
  template <typename W>
  static W* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* found = dynamic_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
  }

  // 設定 → ベストシフト, a run of a minute by the services' clock, its best
  // restored: the list window shows the candidates.
  void bestRun() {
    if (!m_window->action(ctl::mnuBestShift)->isChecked())
      m_window->action(ctl::mnuBestShift)->trigger();
    db::SetDt(db::keys::T_設定値::作成時間上限, 1);
    m_ui->msgBoxAnswers.clear();
    m_window->button(ctl::cmd勤務表作成)->click();
    qttest::settle();
  }

  // The roster candidate n holds, as texts by member ID and day.
  static QHash<long, QStringList> candidateTexts(long n) {
    const generator::AttemptCopy& a = generator::bestList().BestTables[static_cast<size_t>(n)];
    QHash<long, QStringList> texts;
    for (size_t m = 0; m < a.madeFor.memberIds.size(); ++m)
      for (int d = 1; d <= a.madeFor.days; ++d) {
        const int32_t v = a.Time_Table[static_cast<int>(m) + 1][d];
        texts[a.madeFor.memberIds[m]] << (v > 0 ? common::GetShiftAbbr(v) : QString());
      }
    return texts;
  }
  // The roster shown, as texts by member ID and day.
  static QHash<long, QStringList> rosterTexts() {
    const model::PeriodState& p = model::period();
    QHash<long, QStringList> texts;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        const QString t = cell(m, d);
        texts[common::GetMemberIdFromRow(m)] << (t == p.RestMark ? QString() : t);
      }
    return texts;
  }

  // The roster held, as shift numbers by member ID and day.
  static QHash<long, QList<int32_t>> rosterNumbers() {
    const model::PeriodState& p = model::period();
    QHash<long, QList<int32_t>> numbers;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        numbers[common::GetMemberIdFromRow(m)] << p.Time_Table[m][d];
    return numbers;
  }

  void make(Change change) {
    using conditions::frm名簿設定;
    const auto members = [this](const std::function<void(frm名簿設定*)>& use, int tab = 1) {
      apptest::inStaffRoster(*m_window, tab, [&use](frm名簿設定* w) {
        use(w);
        qttest::settle();
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      });
    };
    const auto memberRow = [](frm名簿設定* w, int id) {
      return apptest::rowShowing(w->DataGrid_名簿, QString::number(id), membercol::ID);
    };
    const auto shiftTypes = [this](const std::function<void(conditions::frm勤務種別*)>& use) {
      apptest::inShiftTypes(*m_window, [&](conditions::frm勤務種別* w) {
        use(w);
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
        QTest::mouseClick(w->cmd保存, Qt::LeftButton);
        qttest::settle();
        QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
      });
      m_ui->msgBoxAnswers.clear();
    };
    switch (change) {
      case Change::MemberReordered:
        return members([&](frm名簿設定* w) {
          apptest::typeIntoCell(w->DataGrid_名簿, memberRow(w, 101), membercol::並び順, "99");
        });
      case Change::MemberExcluded:
        return members([&](frm名簿設定* w) {
          apptest::typeIntoCell(w->DataGrid_名簿, memberRow(w, 120), membercol::除外, "-1");
        });
      case Change::MemberAdded:
        return members([&](frm名簿設定* w) {
          const int adding = w->model()->records();
          apptest::typeIntoCell(w->DataGrid_名簿, adding, membercol::ID, "121");
          apptest::typeIntoCell(w->DataGrid_名簿, adding, membercol::氏名, "Kimura");
          apptest::clickCell(w->DataGrid_名簿, 0, membercol::氏名);
        });
      case Change::MemberDeleted:
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        members([&](frm名簿設定* w) {
          apptest::deleteByRowHeaders(w->DataGrid_名簿, {memberRow(w, 110)});
        });
        m_ui->msgBoxAnswers.clear();
        return;
      case Change::MemberRenumbered:
        return members([&](frm名簿設定* w) {
          apptest::typeIntoCell(w->DataGrid_名簿, memberRow(w, 102), membercol::ID,
                                QString::number(kRenumberedId));
          apptest::clickCell(w->DataGrid_名簿, 0, membercol::メモ);
        });
      case Change::ShiftRenamed:
        return shiftTypes([this](conditions::frm勤務種別* w) {
          apptest::retypeAbbreviation(*m_ui, w, 3, QStringLiteral("L"));
        });
      case Change::ShiftRenumbered:
        // 遅番 3 → 8, then 夜勤 4 → 3.
        return shiftTypes([this](conditions::frm勤務種別* w) {
          apptest::renumberShiftType(*m_ui, w, 3, 8);
          apptest::renumberShiftType(*m_ui, w, 4, 3);
        });
      case Change::ShiftDeleted:
        return shiftTypes([this](conditions::frm勤務種別* w) {
          // As a user deletes a type: moved last, then cleared.
          const int last = model::period().Shift_Cnt;
          apptest::moveShiftTypeDown(*m_ui, w, 3, last);
          apptest::clearShiftType(*m_ui, w, last);
        });
      case Change::GroupRenumbered:
        return members(
            [](frm名簿設定* w) {
              apptest::typeIntoCell(w->DataGrid_グループ, 0, 0, QStringLiteral("9"));
              apptest::clickCell(w->DataGrid_グループ, 1, 1);
            },
            2);
      case Change::ReservationSaved:
        EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
            m_window->action(ctl::mnu予約勤務), [&](conditions::frm予約勤務* w) {
              pickIntoViewCell(w->flx予約勤務, memberRowOf(w->grid, "101"), 4,
                               QStringLiteral("希"));
              m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
              QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
            }));
        m_ui->msgBoxAnswers.clear();
        return;
      case Change::Store:
        storeByMenu();
        return;
      case Change::MonthLoad:
        m_ui->msgBoxAnswers = {ui::vbNo};  // the unsaved candidate is not stored
        apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
        m_ui->msgBoxAnswers.clear();
        return;
      case Change::PeriodChange:
        db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
        EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
            m_window->action(ctl::mnu作成日設定), [this](settings::frm動作設定* w) {
              m_ui->msgBoxAnswers = {ui::vbNo};
              qttest::pickFromList(w->date->cmb月, QStringLiteral("6"));
              qttest::settle();
              QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
            }));
        m_ui->msgBoxAnswers.clear();
        ASSERT_EQ(model::period().RosterMonth, 6);
        return;
      case Change::OtherFile: {
        const QString other = m_folder.path(QStringLiteral("拡張シフト表/第一病棟.mde"));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(TESSALY_PROGRAM_DIR "/拡張シフト表/") + apptest::kSampleWard, other));
        QFile(other).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_ui->msgBoxAnswers = {ui::vbNo};
        apptest::openRosterFile(*m_window, QStringLiteral("第一病棟.mde"));
        m_ui->msgBoxAnswers.clear();
        return;
      }
      case Change::Import: {
        const QString source = m_folder.path(QStringLiteral("source.mde"));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(TESSALY_PROGRAM_DIR "/拡張シフト表/") + apptest::kSampleWard, source));
        QFile(source).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qttest::whenShown<settings::frm保守>([source](settings::frm保守* maintenance) {
          maintenance->chooseFile = [source](const QString&, const QString&, int, int) {
            return source;
          };
          QTest::mouseClick(maintenance->cmd全てインポート, Qt::LeftButton);
          QTest::mouseClick(maintenance->cmdClose[0], Qt::LeftButton);
        });
        // The import's question, then the unsaved candidate not stored.
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbNo, ui::vbOK};
        m_window->action(ctl::mnu保守タブ, 2)->trigger();
        qttest::settle();
        m_ui->msgBoxAnswers.clear();
        EXPECT_TRUE(m_ui->texts("msgBox").contains(QStringLiteral("インポート完了")))
            << m_ui->texts("msgBox").join(u'\n').toStdString();
        return;
      }
      case Change::ForcedRefresh:
        m_window->action(ctl::mnu強制情報更新)->trigger();
        qttest::settle();
        return;
      case Change::Creation:
        bestRun();
        m_candidate = candidateTexts(2);
        return;
    }
  }

  // The candidate's texts as the change moved its members and shift types.
  QHash<long, QStringList> expectedAfter(Change change) const {
    QHash<long, QStringList> texts = m_candidate;
    if (change == Change::MemberRenumbered) texts[kRenumberedId] = texts.take(102);
    if (change == Change::ShiftRenamed)
      for (QStringList& days : texts)
        for (QString& t : days)
          if (t == kLate) t = QStringLiteral("L");
    return texts;
  }

  // The candidate list's row of candidate n clicked, then シフト復元.
  void restoreFromTheList(long n) {
    ASSERT_TRUE(m_list);
    QTreeWidget* list = m_list->lstBestShiftList;
    const QList<QTreeWidgetItem*> rows = list->findItems(QString::number(n), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    list->scrollToItem(rows[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows[0]).center());
    QTest::mouseClick(m_list->cmdRestore, Qt::LeftButton);
    qttest::settle();
  }

  // Each list of a bench window holds what a window opened now holds.
  template <typename Bench>
  void expectCurrentLists(Bench* bench) {
    std::array<QComboBox*, 3> fresh{new QComboBox, new QComboBox, new QComboBox};
    views::BenchFill fill;
    views::FillBenchSelectors(fresh, bench->cmbInConst[0]->itemText(0), fill);
    for (int i = 0; i < 3; ++i) {
      QStringList shown, now;
      for (int k = 0; k < bench->cmbInConst[i]->count(); ++k)
        shown << bench->cmbInConst[i]->itemText(k);
      for (int k = 0; k < fresh[i]->count(); ++k) now << fresh[i]->itemText(k);
      EXPECT_EQ(shown, now) << "list " << i;
      delete fresh[i];
    }
  }

  QPointer<views::frmベストシフトリスト> m_list;
  QPointer<views::frm勤務可能判定> m_bench;
  QPointer<views::frmスクリプト関数デバッグ> m_scriptBench;
  QPointer<QWidget> m_debug;
  QPointer<QWidget> m_weights;
  QPointer<views::frmリスト結果> m_results;
  QHash<long, QStringList> m_candidate;
};

class ModelessLeftOpen : public ChangesLeftOpen,
                         public testing::WithParamInterface<ModelessCase> {};

TEST_P(ModelessLeftOpen, FollowOrRefuseNamingWhatChanged) {
  const ModelessCase& c = GetParam();
  for (const char16_t* name :
       {u"frmベストシフトリスト", u"frm勤務可能判定", u"frmスクリプト関数デバッグ",
        u"frmリスト結果", u"DebugGridWindow", u"frm最適化荷重設定"})
    ASSERT_EQ(common::FindKeptCopy(name)->opened, common::Opened::Modeless);
  prepareRun();
  if (HasFatalFailure()) return;
  make(c.change);
  if (HasFatalFailure()) return;
  qttest::settle();
  m_ui->shown.clear();
  if (c.change == Change::Creation) m_list = views::bestShiftListWindow();

  // The candidate list and the menu's restore: both restore or both refuse;
  // neither writes.
  const auto stored = [] {
    return rows(QStringLiteral("SELECT ID, 日付, 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付")) +
           rows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id, 日付"));
  };
  const QStringList before = stored();
  const QHash<long, QList<int32_t>> numbersBefore = rosterNumbers();
  restoreFromTheList(2);
  if (HasFatalFailure()) return;
  const QStringList afterList = boxes();
  if (c.refusedFor) {
    EXPECT_TRUE(afterList.join(u'\n').contains(QStringLiteral("復元できません|")))
        << afterList.join(u'\n').toStdString();
    EXPECT_TRUE(afterList.join(u'\n').contains(QString::fromUtf16(c.refusedFor)))
        << afterList.join(u'\n').toStdString();
    EXPECT_EQ(rosterNumbers(), numbersBefore) << "the roster stays";
  } else {
    EXPECT_FALSE(afterList.join(u'\n').contains(QStringLiteral("復元できません")))
        << afterList.join(u'\n').toStdString();
    const QHash<long, QStringList> expected = expectedAfter(c.change);
    const QHash<long, QStringList> shown = rosterTexts();
    for (auto it = expected.begin(); it != expected.end(); ++it)
      EXPECT_EQ(shown.value(it.key()), it.value()) << "member " << it.key();
  }
  // The menu's 「　復元」 (on while the run's list is current) takes the
  // same way.
  if (QAction* menu = m_window->action(ctl::mnuRestoreBestTimeTable); menu->isEnabled()) {
    menu->trigger();
    qttest::settle();
    EXPECT_EQ(boxes().join(u'\n').contains(QStringLiteral("復元できません|")),
              c.refusedFor != nullptr);
  }
  EXPECT_EQ(stored(), before) << "a restore writes nothing";

  // 勤務可能判定: its lists are the data's of now; 102 followed by ID, the
  // 31st by its date, 遅番 by its number; 判定 judges them or asks.
  ASSERT_TRUE(m_bench);
  expectCurrentLists(m_bench.data());
  const int member = m_bench->cmbInConst[0]->currentIndex();
  const int day = m_bench->cmbInConst[1]->currentIndex();
  const int shift = m_bench->cmbInConst[2]->currentIndex();
  const int id = c.change == Change::MemberRenumbered ? kRenumberedId : 102;
  // In another file, or after an import, an ID or a number may name another
  // member or type: nothing stays chosen.
  const bool unknown = c.change == Change::OtherFile || c.change == Change::Import;
  EXPECT_EQ(member < 0, unknown);
  if (!unknown) {
    EXPECT_TRUE(m_bench->cmbInConst[0]->currentText().startsWith(QString::number(id) + u':'))
        << m_bench->cmbInConst[0]->currentText().toStdString();
  }
  const bool dayGone = c.change == Change::MonthLoad || c.change == Change::PeriodChange;
  EXPECT_EQ(day < 0, dayGone);
  const bool shiftGone = c.change == Change::ShiftDeleted || unknown;
  EXPECT_EQ(shift < 0, shiftGone) << m_bench->cmbInConst[2]->currentText().toStdString();
  if (!shiftGone) {
    EXPECT_TRUE(m_bench->cmbInConst[2]->currentText().endsWith(
        c.change == Change::ShiftRenamed ? QStringLiteral("L") : kLate))
        << m_bench->cmbInConst[2]->currentText().toStdString();
  }
  QTest::mouseClick(m_bench->cmd開始, Qt::LeftButton);
  qttest::settle();
  QStringList judged;
  for (const auto& s : m_ui->shown) judged << s.title + u'|' + s.text;
  m_ui->shown.clear();
  if (member < 0 || dayGone || shiftGone) {
    EXPECT_TRUE(judged.join(u'\n').contains(QStringLiteral("選び直してください|")))
        << judged.join(u'\n').toStdString();
  } else {
    const QString title = QStringLiteral("31日 (") +
                          m_bench->cmbInConst[2]->currentText().section(u'\t', 1) +
                          QStringLiteral("):遅番 の勤務可否判定");
    EXPECT_TRUE(judged.join(u'\n').contains(title)) << judged.join(u'\n').toStdString();
    EXPECT_TRUE(judged.join(u'\n').contains(QStringLiteral(" %1:").arg(id)))
        << judged.join(u'\n').toStdString();
  }

  // The script-function window's lists, the debug view, the launcher's
  // priority shift.
  ASSERT_TRUE(m_scriptBench);
  expectCurrentLists(m_scriptBench.data());
  // The debug view labels its rows and columns with the members and days of
  // now.
  ASSERT_TRUE(m_debug);
  grid::Grid now;
  views::FillTimeTableGrid(now);
  const grid::Grid& shownGrid = m_debug->findChild<qtui::GridView*>()->grid();
  ASSERT_EQ(shownGrid.rows(), now.rows());
  for (int r = 0; r < now.rows(); ++r) EXPECT_EQ(shownGrid.text(r, 0), now.text(r, 0)) << r;
  for (int col = 0; col < now.cols(); ++col)
    EXPECT_EQ(shownGrid.text(0, col), now.text(0, col)) << col;
  ASSERT_TRUE(m_weights);
  auto* weights = static_cast<views::frm最適化荷重設定*>(m_weights.data());
  QStringList priorities{QString()};
  for (int r = 1; r <= model::period().Shift_Cnt; ++r)
    if (!common::IsRestShift(common::GetShiftNoFromRow(r)))
      priorities << common::GetShiftAbbr(common::GetShiftNoFromRow(r));
  QStringList offered;
  for (int k = 0; k < weights->cmb優先勤務->count(); ++k)
    offered << weights->cmb優先勤務->itemText(k);
  EXPECT_EQ(offered, priorities);
  const int priority = db::GetDt(db::keys::T_基本設定::荷重_優先勤務).toLong();
  const QString chosen = unknown ? (priority > 0 ? common::GetShiftAbbr(priority) : QString())
                         : c.change == Change::ShiftDeleted ? QString()
                         : c.change == Change::ShiftRenamed ? QStringLiteral("L")
                                                            : kLate;
  EXPECT_EQ(weights->cmb優先勤務->currentText(), chosen);

  // The creation's result list judged the run's data: gone once it changed.
  if (c.change != Change::Store && c.change != Change::Creation) {
    EXPECT_FALSE(m_results && m_results->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ModelessLeftOpen,
    testing::Values(ModelessCase{"MemberReordered", Change::MemberReordered, nullptr},
                    ModelessCase{"MemberExcluded", Change::MemberExcluded, u"メンバー"},
                    ModelessCase{"MemberAdded", Change::MemberAdded, u"メンバー"},
                    ModelessCase{"MemberDeleted", Change::MemberDeleted, u"メンバー"},
                    ModelessCase{"MemberRenumbered", Change::MemberRenumbered, nullptr},
                    ModelessCase{"ShiftRenamed", Change::ShiftRenamed, nullptr},
                    ModelessCase{"ShiftRenumbered", Change::ShiftRenumbered, nullptr},
                    ModelessCase{"ShiftDeleted", Change::ShiftDeleted, u"削除されました"},
                    ModelessCase{"GroupRenumbered", Change::GroupRenumbered, nullptr},
                    ModelessCase{"ReservationSaved", Change::ReservationSaved, u"予約勤務"},
                    ModelessCase{"Store", Change::Store, nullptr},
                    ModelessCase{"MonthLoad", Change::MonthLoad, u"表示中の月"},
                    ModelessCase{"PeriodChange", Change::PeriodChange, u"表示中の月"},
                    ModelessCase{"OtherFile", Change::OtherFile, u"開いているファイル"},
                    ModelessCase{"Import", Change::Import, u"開いているファイル"},
                    ModelessCase{"ForcedRefresh", Change::ForcedRefresh, nullptr},
                    ModelessCase{"Creation", Change::Creation, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// What each change made by a user moves of the stamp: its own parts, and
// no other, so that a copy refuses or reads again only for what moved.
struct WriterCase {
  const char* name;
  Change change;
  unsigned moves;
};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class WritersTold : public ChangesLeftOpen, public testing::WithParamInterface<WriterCase> {};

TEST_P(WritersTold, MoveTheirOwnPartsOfTheStampOnly) {
  const WriterCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  m_roster = rosterWindow();
  ASSERT_NE(m_roster, nullptr);
  qttest::settle();
  const common::DataStamp before = common::ReadDataStamp();
  make(c.change);
  if (HasFatalFailure()) return;
  qttest::settle();
  EXPECT_EQ(common::MovedSince(before), c.moves)
      << common::DataPartsText(common::MovedSince(before)).toStdString();
}

constexpr unsigned kMonthParts = common::kPeriodChanged | common::kMembersChanged |
                                 common::kShiftTypesChanged | common::kGroupsChanged |
                                 common::kReservationsChanged | common::kConditionsChanged;

INSTANTIATE_TEST_SUITE_P(
    Copies, WritersTold,
    testing::Values(WriterCase{"MemberReordered", Change::MemberReordered, common::kMembersChanged},
                    WriterCase{"MemberRenumbered", Change::MemberRenumbered,
                               common::kMembersChanged | common::kStoredRowsChanged |
                                   common::kReservationsChanged | common::kConditionsChanged},
                    WriterCase{"ShiftRenamed", Change::ShiftRenamed,
                               common::kShiftTypesChanged | common::kConditionsChanged},
                    WriterCase{"GroupRenumbered", Change::GroupRenumbered,
                               common::kGroupsChanged | common::kConditionsChanged},
                    WriterCase{"ReservationSaved", Change::ReservationSaved,
                               common::kReservationsChanged},
                    WriterCase{"Store", Change::Store, common::kStoredRowsChanged},
                    WriterCase{"MonthLoad", Change::MonthLoad, kMonthParts},
                    WriterCase{"PeriodChange", Change::PeriodChange,
                               common::kPeriodChanged | common::kConditionsChanged},
                    WriterCase{"OtherFile", Change::OtherFile, common::kAllData},
                    WriterCase{"ForcedRefresh", Change::ForcedRefresh, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
