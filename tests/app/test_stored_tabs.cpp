// Every tabbed window opens on the tab it stored and shows that tab's page
// with its set-up run, also when the stored tab is the one the window is
// made on: selecting the current tab again tells the tab bar nothing.

#include <gtest/gtest.h>

#include <QFrame>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

#include "app/qt_test_support.h"
#include "common/shell_state.h"
#include "conditions/condition_windows.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "db/settings_store.h"
#include "reports/report_windows.h"
#include "reports/tally_window.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/settings_windows.h"
#include "support/period_db_fixture.h"

namespace {

namespace k = db::keys;

// SetDt answers with an error text, so an empty string means the number was stored. A failed
// ASSERT_EQ leaves only this helper; the calling test goes on, marked as failed.
void storeSetting(const db::SettingName& key, int tab) { ASSERT_EQ(db::SetDt(key, tab), ""); }

// Every tab's click routine ends by marking its tab, and only its tab.
bool onlyMarked(const QTabBar* tabs, int tab) {
  // Tabs are numbered from 1 here and from 0 in the tab bar.
  if (tabs->currentIndex() != tab - 1) return false;
  // Comparing the two conditions catches both errors: the wanted tab left unmarked and another tab
  // marked. With tab 2, index 1 must have the highlight colour and every other index must not.
  for (int i = 0; i < tabs->count(); ++i)
    if ((tabs->tabTextColor(i) == tabs->palette().color(QPalette::Highlight)) != (i == tab - 1))
      return false;
  return true;
}

// The page of `tab` (from 1) is up and its set-up has run.
bool shiftTypePageShown(QWidget* w, int tab) {
  // The cast is unchecked: it holds because each row of kCases pairs a page check with the factory
  // of the same window.
  auto* f = static_cast<conditions::frm勤務種別*>(w);
  return onlyMarked(f->TabStrip1, tab) && f->fraTabStrip[tab - 1]->isVisible();
}
bool staffRosterPageShown(QWidget* w, int tab) {
  auto* f = static_cast<conditions::frm名簿設定*>(w);
  // A visible page is not enough here: the window must also have its model.
  return onlyMarked(f->TabStrip1, tab) && f->fraTabStrip[tab - 1]->isVisible() && f->model();
}
bool staffingPageShown(QWidget* w, int tab) {
  auto* f = static_cast<conditions::frm要員設定*>(w);
  return onlyMarked(f->TabStrip1, tab) && f->frTab[tab - 1]->isVisible();
}
bool settingsPageShown(QWidget* w, int tab) {
  auto* f = static_cast<settings::frm動作設定*>(w);
  // currentTab() and page() count from 0, so tab 3 is index 2.
  return onlyMarked(f->TabStrip1, tab) && f->currentTab() == tab - 1 &&
         f->page(tab - 1)->isVisible();
}
bool maintenancePageShown(QWidget* w, int tab) {
  auto* f = static_cast<settings::frm保守*>(w);
  return onlyMarked(f->TabStrip1, tab) && f->fraTabStrip[tab - 1]->isVisible();
}
// A tally tab's query fills its list's or grid's columns.
bool tallyPageShown(QWidget* w, int tab) {
  auto* f = static_cast<reports::frm集計*>(w);
  if (!onlyMarked(f->TabStrip1->tabBar(), tab)) return false;
  // A QTreeWidget has one column before anything is set up, so only more than one shows that the
  // query has filled it. A tab without a list falls through to its grid.
  if (QTreeWidget* l = f->list(tab)) return l->isVisible() && l->columnCount() > 1;
  // A view has no model until one is set, so that is tested before the columns are counted.
  return f->grid(tab)->isVisible() && f->grid(tab)->model() &&
         f->grid(tab)->model()->columnCount() > 0;
}

struct StoredTabCase {
  const char* name;
  void (*store)(int tab);
  QWidget* (*make)(QWidget*);
  bool (*shown)(QWidget*, int tab);
  int tab;  // from 1
};
void PrintTo(const StoredTabCase& c, std::ostream* os) { *os << c.name; }

// The number is kept in the form each window reads: the maintenance rows put tab - 1 into
// TabNoToOpen (tab 3 gives 2), while the staff roster rows put the tab itself there (tab 2 gives
// 2).
const StoredTabCase kCases[] = {
    {"ShiftTypesFirstTab", [](int t) { storeSetting(k::T_基本設定::勤務種別タブNo, t); },
     conditions::make勤務種別, shiftTypePageShown, 1},
    {"ShiftTypesSecondTab", [](int t) { storeSetting(k::T_基本設定::勤務種別タブNo, t); },
     conditions::make勤務種別, shiftTypePageShown, 2},
    {"StaffRosterFirstTab", [](int t) { shell::state().TabNoToOpen = t; }, conditions::make名簿設定,
     staffRosterPageShown, 1},
    {"StaffRosterSecondTab", [](int t) { shell::state().TabNoToOpen = t; },
     conditions::make名簿設定, staffRosterPageShown, 2},
    {"StaffingFirstTab", [](int t) { storeSetting(k::T_基本設定::要員設定タブNo, t); },
     conditions::make要員設定, staffingPageShown, 1},
    {"StaffingThirdTab", [](int t) { storeSetting(k::T_基本設定::要員設定タブNo, t); },
     conditions::make要員設定, staffingPageShown, 3},
    {"SettingsFirstTab", [](int t) { storeSetting(k::T_基本設定::動作設定タブNo, t); },
     settings::make動作設定, settingsPageShown, 1},
    {"SettingsThirdTab", [](int t) { storeSetting(k::T_基本設定::動作設定タブNo, t); },
     settings::make動作設定, settingsPageShown, 3},
    {"MaintenanceFirstTab", [](int t) { shell::state().TabNoToOpen = t - 1; }, settings::make保守,
     maintenancePageShown, 1},
    {"MaintenanceThirdTab", [](int t) { shell::state().TabNoToOpen = t - 1; }, settings::make保守,
     maintenancePageShown, 3},
    {"TallyFirstTab", [](int t) { storeSetting(k::T_設定値::集計表Tab, t); }, reports::make集計,
     tallyPageShown, 1},
    {"TallySecondTab", [](int t) { storeSetting(k::T_設定値::集計表Tab, t); }, reports::make集計,
     tallyPageShown, 2},
};

class StoredTab : public testsupport::PeriodDb,
                  public ::testing::WithParamInterface<StoredTabCase> {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked before
    // the period is loaded.
    if (HasFatalFailure()) return;
    ASSERT_EQ(load(), 1);
  }
  void TearDown() override {
    // The window goes before the base fixture is torn down. If it has already been destroyed, the
    // pointer is null and the delete does nothing.
    delete w.data();
    PeriodDb::TearDown();
  }
  QPointer<QWidget> w;
};

TEST_P(StoredTab, OpensWithTheStoredTabsPageShown) {
  const StoredTabCase& c = GetParam();
  // The tab is stored before the window is made, so that the window finds it whenever it reads it.
  c.store(c.tab);
  w = c.make(nullptr);
  w->resize(900, 650);
  w->show();
  // The pointer is tested first on each poll, since the window could be destroyed while events
  // run.
  qttest::waitUntil([&] { return w && c.shown(w, c.tab); }, "the stored tab's page to be shown");
  // The caption is painted once the strip takes input again.
  qttest::settle();
  // Settling runs further events, so the window and its page are checked once more.
  ASSERT_TRUE(w);
  EXPECT_TRUE(c.shown(w, c.tab));
}

// The case name ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Windows, StoredTab, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
