// The condition windows in the table of windows whose load fails, and the
// parts of the staffing window read after its load (the pages shown later,
// the relax list): a failure there is told and writes nothing either.

#include <QCheckBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "app/control_names.h"
#include "app/failed_read_windows.h"
#include "common/data_changes.h"
#include "common/scripted_ui.h"
#include "conditions/plan_days_window.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"

namespace apptest {
namespace {

// When pictures are asked for: the window as its failed load left it, and
// the box that told the user.
// (A window that did not open: the box alone.)
void shoot(QWidget* window, const QString& name) {
  if (qttest::shotFolder().isEmpty()) return;
  if (window) qttest::saveShot(window, name);
  const auto* ui = dynamic_cast<const ui::ScriptedUi*>(&ui::services());
  if (!ui) return;
  for (const ui::ScriptedUi::Shown& s : ui->shown)
    if (s.kind == QStringLiteral("msgBox") &&
        s.text.contains(QStringLiteral("読み込めませんでした"))) {
      QMessageBox box(QMessageBox::Warning, s.title, s.text);
      box.show();
      qttest::saveShot(&box, name + QStringLiteral("_box"));
      return;
    }
}

// Opens the window of type W by `opener` (a button or menu item of the
// control window). A window whose opening was refused is not waited for
// beyond the opener's return.
template <typename W>
auto opened(const char* name, std::function<void(SampleWardProgram&)> opener) {
  return [name, opener](SampleWardProgram& program, const std::function<void(QWidget*)>& use) {
    QObject guard;  // stops the watch when no window came
    auto* watch = new QTimer(&guard);
    watch->setInterval(5);
    bool came = false;
    QObject::connect(watch, &QTimer::timeout, [watch, name, use, &came] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<W*>(top); window && window->isVisible()) {
          watch->stop();
          came = true;
          // A window may close itself at its start (its deferred unload).
          const QPointer<W> alive(window);
          qttest::waitTimersFired(window);
          if (!alive) return;
          shoot(window, QString::fromUtf8(name));
          use(window);
          return;
        }
    });
    watch->start();
    opener(program);
    qttest::settle();
    if (!came) shoot(nullptr, QString::fromUtf8(name) + QStringLiteral("_not_opened"));
  };
}
template <typename W>
auto byButton(const char* name, QStringView button) {
  return opened<W>(name, [button = button.toString()](SampleWardProgram& program) {
    program.controlWindow().button(button)->click();
  });
}
template <typename W>
auto byMenu(const char* name, QStringView item) {
  return opened<W>(name, [item = item.toString()](SampleWardProgram& program) {
    program.controlWindow().action(item)->trigger();
  });
}
const auto kStaffing = byButton<conditions::frm要員設定>("staffing_window", app::ctl::cmd要員設定);

// The tab `index` of the window's tab strip clicked, then the way out `then`.
WayOut tabThen(const char* name, int index, WayOut then) {
  return {name, [index, then](QWidget* w) {
            QTabBar* tabs = w->findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            qttest::settle();
            then.take(w);
          }};
}

const QString kForm = QStringLiteral("T_書式_画面");
const QString kBasic = QStringLiteral("T_基本設定");
const QString kValues = QStringLiteral("T_設定値");

const QStringList kStaffingTables = {QStringLiteral("T_Work_要員"),
                                     QStringLiteral("T_Work_組み合せ条件"),
                                     QStringLiteral("T_Work_組み合せ条件_Sub"),
                                     QStringLiteral("T_Work_組み合せ条件_Group"),
                                     QStringLiteral("T_曜日別条件"),
                                     QStringLiteral("T_勤務種別表"),
                                     kBasic,
                                     kValues,
                                     kForm};
const QStringList kPlanDaysTables = {QStringLiteral("T_Work_予定休み数"),
                                     QStringLiteral("T_名簿"),
                                     kBasic,
                                     kValues,
                                     QStringLiteral("T_PrimeData"),
                                     kForm};
const auto kPlanDays = byMenu<conditions::frm予定休み>("plan_days_window", app::ctl::mnu月間休数);

// The staff roster window stores a row when the user leaves it, and
// deletes the selected rows at Delete; the member IDs its rows carry are
// named in the conditions and the stored days too.
const QStringList kStaffRosterTables = {QStringLiteral("T_名簿"),
                                        QStringLiteral("T_グループ"),
                                        QStringLiteral("T_Work_予定休み数"),
                                        QStringLiteral("T_勤務表"),
                                        QStringLiteral("T_Work_不可"),
                                        QStringLiteral("T_Work_予約"),
                                        QStringLiteral("T_Work_組み合せ条件_Sub"),
                                        kBasic,
                                        kValues};

// The grid of the page shown, and the row the user works on: the second
// one, or the first (the adding row) of a grid that shows none.
QTableView* shownGrid(QWidget* w) {
  auto* window = static_cast<conditions::frm名簿設定*>(w);
  return window->selectedTab() == 1 ? window->DataGrid_名簿 : window->DataGrid_グループ;
}
int workRow(const QTableView* view) { return std::min(1, view->model()->rowCount() - 1); }

// A cell of that row typed in (digits, as a number or a name takes them),
// then the row left downwards.
void typeInRowThenLeave(QWidget* w) {
  QTableView* view = shownGrid(w);
  if (const int row = workRow(view); row >= 0) {
    const QModelIndex at = view->model()->index(row, 1);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  }
  QTest::keyClicks(view, QStringLiteral("97"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  qttest::settle();
}
// That row selected whole (its row header) and Delete pressed; every
// question answered OK.
void deleteWorkRow(QWidget* w) {
  QTableView* view = shownGrid(w);
  if (const int row = workRow(view); row >= 0) {
    QHeaderView* rows = view->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(row) + 2));
  }
  QTest::keyClick(view, Qt::Key_Delete);
  qttest::settle();
}
// The other page's tab, then 閉じる.
void otherPageThenClose(QWidget* w) {
  auto* window = static_cast<conditions::frm名簿設定*>(w);
  const int other = window->selectedTab() == 1 ? 2 : 1;
  QTest::mouseClick(window->TabStrip1, Qt::LeftButton, {},
                    window->TabStrip1->tabRect(other - 1).center());
  qttest::settle();
  QTest::mouseClick(window->cmdClose[1], Qt::LeftButton);
}
const std::vector<WayOut> kStaffRosterWaysOut = {
    clickButton("Close", QStringLiteral("閉じる")),
    closeBox(),
    escape(),
    {"OtherPageThenClose", otherPageThenClose},
    {"RowTypedInAndLeft",
     [](QWidget* w) {
       typeInRowThenLeave(w);
       QTest::mouseClick(static_cast<conditions::frm名簿設定*>(w)->cmdClose[0], Qt::LeftButton);
     }},
    {"DeleteThenClose",
     [](QWidget* w) {
       deleteWorkRow(w);
       QTest::mouseClick(static_cast<conditions::frm名簿設定*>(w)->cmdClose[0], Qt::LeftButton);
     }},
};

const std::vector<FailedLoadWindow> kWindows = {
    {"ReserveWindow",
     QStringLiteral("Q_予約"),
     {QStringLiteral("T_Work_予約"), QStringLiteral("T_Work_予定休み数"), kBasic,
      QStringLiteral("T_PrimeData"), kForm},
     byButton<conditions::frm予約勤務>("reserve_window", app::ctl::cmd個人予約設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape()}},
    {"UnavailWindow",
     QStringLiteral("Q_不可"),
     {QStringLiteral("T_Work_不可"), kBasic, QStringLiteral("T_PrimeData"), kForm},
     byButton<conditions::frm不可勤務>("unavail_window", app::ctl::cmd個人不可設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape()}},
    // Its load reads tables only.
    {"ShiftTypeWindow",
     QString(),
     {QStringLiteral("T_勤務種別表"), QStringLiteral("T_Work_要員"), QStringLiteral("T_Work_不可"),
      QStringLiteral("T_Work_予約"), QStringLiteral("T_HissuPattern"),
      QStringLiteral("T_KinsiPattern"), QStringLiteral("T_DayBefore_Table"), kBasic, kValues,
      kForm},
     byButton<conditions::frm勤務種別>("shift_type_window", app::ctl::cmd勤務種別設定),
     {clickButton("Save", QStringLiteral("保存")), clickButton("Close", QStringLiteral("閉じる")),
      closeBox(), escape(),
      tabThen("TabThenClose", 1, clickButton("Close", QStringLiteral("閉じる")))}},
    // Its load reads tables only (簡単転記 reads a saved query only in a
    // mode the sample ward does not use).
    {"StaffingWindow",
     QString(),
     kStaffingTables,
     byButton<conditions::frm要員設定>("staffing_window", app::ctl::cmd要員設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape(),
      tabThen("TabThenCancel", 3, clickButton("Cancel", QStringLiteral("キャンセル")))}},
    // Its load reads the stored days through Q_勤務表 for the past months.
    {"PlanDaysWindow",
     QStringLiteral("Q_勤務表"),
     kPlanDaysTables,
     kPlanDays,
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape()}},
    // The staff roster window reads its grids from tables: held only.
    {"StaffRosterMembers", QString(), kStaffRosterTables,
     byMenu<conditions::frm名簿設定>("staff_roster_members", app::ctl::mnu名簿設定),
     kStaffRosterWaysOut},
    {"StaffRosterGroups", QString(), kStaffRosterTables,
     byMenu<conditions::frm名簿設定>("staff_roster_groups", app::ctl::mnuグループ設定),
     kStaffRosterWaysOut},
};

INSTANTIATE_TEST_SUITE_P(ConditionWindows, WindowWhoseLoadFails,
                         testing::ValuesIn(failedLoadCases(kWindows)), failedLoadCaseName);

// The staffing window counts the days off that its members cannot work on
// a copy of the period's arrays (the count reloads them): a load that a
// held file broke off there leaves the period's own as they were.
class StaffingWindowBrokenOff : public SampleWardProgram {};

TEST_F(StaffingWindowBrokenOff, LeavesThePeriodsArraysAsTheyWere) {
  startAndOpenTheSample();
  const model::PeriodState& p = model::period();
  const model::MemberDayArray unavailable = p.UnavailTable, reserved = p.ReserveTable;
  ASSERT_NE(unavailable, model::MemberDayArray());
  {
    testsupport::FailingLoad failing(testsupport::LoadFailure::HeldDuringLoad,
                                     m_folder.sampleWard(), QString());
    kStaffing(*this, [](QWidget*) { ADD_FAILURE() << "opened on a load broken off"; });
  }
  EXPECT_EQ(p.UnavailTable, unavailable);
  EXPECT_EQ(p.ReserveTable, reserved);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))
                .filter(QStringLiteral("この画面は開きませんでした"))
                .size(),
            1);
}

// A part of a window read after its load succeeded, while another program
// holds the file: a page shown for the first time (the staffing window's
// script and individual pages, the staff roster window's other page), the
// list of relaxed types behind the staffing window's check box, the read
// again that follows another window's change.
struct LaterRead {
  const char* name;
  // Opens the window as the user does, its load succeeding.
  std::function<void(SampleWardProgram&, const std::function<void(QWidget*)>& use)> open;
  std::function<void(QWidget*)> read;
  QStringList tables;
  std::vector<WayOut> waysOut;
};
struct LaterReadCase {
  const LaterRead* part;
  const WayOut* way;
};
void PrintTo(const LaterReadCase& c, std::ostream* os) {
  *os << c.part->name << '_' << c.way->name;
}

std::function<void(QWidget*)> staffingTab(int index) {
  return [index](QWidget* w) {
    QTabBar* tabs = static_cast<conditions::frm要員設定*>(w)->TabStrip1;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  };
}

void anotherWindowChangesTheConditions(QWidget*) {
  common::TellDataChanged(common::kConditionsChanged);
  qttest::settle();
}

const std::vector<LaterRead> kLaterReads = {
    {"ScriptPage",
     kStaffing,
     staffingTab(3),
     {kBasic, QStringLiteral("T_Work_要員")},
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    {"KobetuPage",
     kStaffing,
     staffingTab(4),
     {kBasic, QStringLiteral("T_Work_要員")},
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    {"RelaxList",
     kStaffing,
     [](QWidget* window) {
       auto* w = static_cast<conditions::frm要員設定*>(window);
       ASSERT_FALSE(w->chk確保条件緩和->isChecked());
       // A list shown would be a fault: it is closed unchosen.
       QObject guard;
       auto* timer = new QTimer(&guard);
       bool shown = false;
       QObject::connect(timer, &QTimer::timeout, [&shown] {
         if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
           shown = true;
           d->reject();
         }
       });
       timer->start(5);
       QTest::mouseClick(w->chk確保条件緩和, Qt::LeftButton);
       qttest::settle();
       EXPECT_FALSE(shown);
       EXPECT_FALSE(w->chk確保条件緩和->isChecked());
     },
     {QStringLiteral("T_勤務種別表"), kBasic},
     {clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    // Another window's change of the conditions while the window holds
    // nothing typed: it reads them again, and that read fails.
    {"StaffingReadAgain",
     kStaffing,
     anotherWindowChangesTheConditions,
     kStaffingTables,
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    {"PlanDaysReadAgain",
     kPlanDays,
     anotherWindowChangesTheConditions,
     kPlanDaysTables,
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    // The page shown next is read when it is shown; its grid is read only
    // then, and the page shown first again is read anew.
    {"StaffRosterGroupPage",
     byMenu<conditions::frm名簿設定>("staff_roster_members", app::ctl::mnu名簿設定),
     [](QWidget* window) {
       auto* w = static_cast<conditions::frm名簿設定*>(window);
       QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
       qttest::settle();
       EXPECT_EQ(w->selectedTab(), 2);
     },
     kStaffRosterTables, kStaffRosterWaysOut},
    {"StaffRosterMemberPage",
     byMenu<conditions::frm名簿設定>("staff_roster_groups", app::ctl::mnuグループ設定),
     [](QWidget* window) {
       auto* w = static_cast<conditions::frm名簿設定*>(window);
       QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(0).center());
       qttest::settle();
       EXPECT_EQ(w->selectedTab(), 1);
     },
     kStaffRosterTables, kStaffRosterWaysOut},
};

std::vector<LaterReadCase> laterReadCases() {
  std::vector<LaterReadCase> cases;
  for (const LaterRead& part : kLaterReads)
    for (const WayOut& way : part.waysOut) cases.push_back({&part, &way});
  return cases;
}

class PartReadLater : public SampleWardProgram,
                      public testing::WithParamInterface<LaterReadCase> {};

TEST_P(PartReadLater, TellsWhatItCouldNotReadAndWritesNothing) {
  const LaterReadCase& c = GetParam();
  startAndOpenTheSample();
  const QString file = m_folder.sampleWard();
  const QStringList before = testsupport::tableRows(file, c.part->tables);
  bool used = false;
  c.part->open(*this, [&](QWidget* window) {
    m_ui->shown.clear();
    {
      testsupport::FailingLoad failing(testsupport::LoadFailure::HeldDuringLoad, file, QString());
      c.part->read(window);
    }
    used = true;
    EXPECT_TRUE(toldWhatCouldNotBeRead(*m_ui))
        << "told: " << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
    shoot(window, QStringLiteral("later_") + QString::fromUtf8(c.part->name));
    takeWayOut(*m_ui, window, *c.way);
  });
  EXPECT_TRUE(used) << "the window did not open";
  EXPECT_EQ(testsupport::tableRows(file, c.part->tables), before);
}

INSTANTIATE_TEST_SUITE_P(ConditionWindows, PartReadLater, testing::ValuesIn(laterReadCases()),
                         [](const testing::TestParamInfo<LaterReadCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
}  // namespace apptest
