// The window system's request to close the control window or the roster
// window (the title bar's close box) while a command of the control window
// waits for a window it opened, on the sample ward: each settings or
// condition window (and the stored-months window, which waits without
// disabling the control window) typed into as a user types. The program
// goes on, nothing is asked, the typing stays on screen and the window
// waited for comes to the front; it is then left by its own way out, and
// the control window comes back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest/QTest>
#include <functional>
#include <utility>

#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "conditions/color_palette.h"
#include "conditions/plan_days_grid.h"
#include "conditions/plan_days_window.h"
#include "conditions/reserve_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "reports/tally_window.h"
#include "settings/backup_window.h"
#include "settings/maintenance_window.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;

// Drives the program through one wait for each pairing of a window and a title bar. stepsOf turns
// the window of a case into a WindowSteps: the menu item that opens it and functions to recognise
// it, type into it, read the typing back and leave it. The test hands these to whenShown before it
// triggers the menu action, because the command waits until the window is left; the typing, the
// close request and the leaving all run from a timer during that wait. What is seen there goes
// into local variables, which are checked after the action has returned. The codes the end-program
// hook collects in m_ends show whether the program tried to end.
enum class Window {
  Reservations,
  Unavailable,
  Staffing,
  PlannedDays,
  ShiftTypes,
  StaffRoster,
  Settings,
  Tally,
  Maintenance,
  Backups,
  StoredMonths,
};
// Whose title bar asks to close.
enum class Target { ControlWindow, RosterWindow };

struct CloseCase {
  // Put together at run time by closeCases, so the case owns its text. It is also the test name's
  // suffix, so it has to be unique and made of letters, digits and underscores.
  std::string name;
  Window window;
  Target target;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// What each window is, how the user types into it, what shows the typing
// and its own way out (every question answered OK).
struct WindowSteps {
  QStringView item;  // of the control window
  // Passed to action() together with the item; -1 for the items used without an index, 1 for the
  // maintenance window.
  int index;
  std::function<bool(QWidget*)> is;
  std::function<void(QWidget*)> type;
  // Called three times: before the typing, after it and after the close request. It must only
  // read, and must read the place that `type` changes.
  std::function<QString(QWidget*)> typed;
  std::function<void(QWidget*)> leave;
  // False for the stored-months window only; the test expects the control window enabled during
  // the wait exactly when this is false.
  bool disablesControl = true;
};

template <typename W>
std::function<bool(QWidget*)> isA() {
  // The dynamic_cast gives null for a widget of another class, so whenShown can try this on every
  // top-level widget.
  return [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; };
}
template <typename W>
W* as(QWidget* w) {
  // Unchecked: valid only for a window that isA<W> has accepted. The steps keep to this, since
  // whenShown passes them no other widget.
  return static_cast<W*>(w);
}

// Finds the row whose first column starts with the ID and a space. The space keeps "101" from
// matching a row that starts with "1011 ". Without a match the test is marked failed but runs on,
// and the first row below the fixed ones is returned so that callers still have a row to use.
int memberRowOf(const grid::Grid& g, const QString& id) {
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0).startsWith(id + u' ')) return r;
  ADD_FAILURE() << "no row of " << id.toStdString();
  return g.fixedRows();
}

void clickGridCell(qtui::GridView* view, int row, int col) {
  // Comes before cellRect, so the point clicked is worked out from the view as it stands after the
  // refresh.
  view->refresh();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col).center());
}

// Runs `use` with the first shown top-level window that `is` accepts, once
// its start-up timers have fired.
void whenShown(const std::function<bool(QWidget*)>& is, const std::function<void(QWidget*)>& use) {
  // Has no parent; it deletes itself once a window has been accepted. The functions are captured
  // by copy because whenShown returns before the first tick, when a std::function made from a
  // lambda in the call is already gone.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, is, use] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && is(top)) {
        // Stopped before anything else: the waiting below and `use` both run the event loop, where
        // a further tick would find the same window and start `use` a second time.
        timer->stop();
        timer->deleteLater();
        // The window may be closed and destroyed while its timers are waited for; the QPointer is
        // then null and `use` is not called.
        const QPointer<QWidget> alive(top);
        qttest::waitTimersFired(top);
        if (alive) use(top);
        return;
      }
  });
  timer->start();
}

class CloseWhileWaiting : public apptest::SampleWardProgram,
                          public testing::WithParamInterface<CloseCase> {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the hook set next is the one in force when the test starts.
    // The hook only notes the exit code, which lets the test go on and look at the windows.
    SampleWardProgram::SetUp();
    common::setEndProgramHook([this](int code) { m_ends << code; });
  }

  // A condition window typed into the cell `cell` picks in its grid, left
  // by キャンセル (its question answered OK).
  template <typename W>
  WindowSteps typedCell(QStringView item,
                        std::function<std::pair<int, int>(const grid::Grid&)> cell,
                        std::function<void(W*, int row, int col)> type) {
    // `cell` and `type` are copied into the functions, which outlive this call. `type` and `typed`
    // each ask `cell` for the position again, so both work on the same cell as long as `cell`
    // gives the same answer before and after the typing.
    return {item,
            -1,
            isA<W>(),
            [cell, type](QWidget* w) {
              const auto [row, col] = cell(as<W>(w)->grid);
              type(as<W>(w), row, col);
            },
            [cell](QWidget* w) {
              const grid::Grid& g = as<W>(w)->grid;
              const auto [row, col] = cell(g);
              return g.text(row, col);
            },
            [this](QWidget* w) {
              // Set before the click, because the question comes up while the click is being
              // handled.
              m_ui->msgBoxAnswers = {ui::vbOK};
              QTest::mouseClick(as<W>(w)->cmd閉じる[1], Qt::LeftButton);
            }};
  }

  WindowSteps stepsOf(Window window) {
    // Digits typed into a cell clicked first, as the count grids take them.
    const auto typeDigits = [](qtui::GridView* view, int row, int col, QString keys) {
      clickGridCell(view, row, col);
      // A digit's character code equals its Qt::Key value, so "42" is sent as Key_4 and Key_2. The
      // line feed has no such match and is sent as Return: "9\n" is Key_9 and then Key_Return.
      for (const QChar k : keys)
        QTest::keyClick(view, k == u'\n' ? Qt::Key_Return : Qt::Key(k.unicode()));
    };
    switch (window) {
      case Window::Reservations:
        return typedCell<conditions::frm予約勤務>(
            ctl::mnu予約勤務,
            [](const grid::Grid& g) { return std::pair(memberRowOf(g, "101"), g.fixedCols()); },
            [](conditions::frm予約勤務* w, int row, int col) {
              pickIntoViewCell(w->flx予約勤務, row, col, QStringLiteral("日"));
            });
      case Window::Unavailable:
        return typedCell<conditions::frm不可勤務>(
            ctl::mnu不可勤務,
            [](const grid::Grid& g) { return std::pair(memberRowOf(g, "101"), 3 + 1); },
            [](conditions::frm不可勤務* w, int row, int col) {
              pickIntoViewCell(w->flx不可勤務, row, col, QStringLiteral("夜"));
            });
      case Window::Staffing:
        return typedCell<conditions::frm要員設定>(
            ctl::mnu要員設定,
            [](const grid::Grid& g) {
              return std::pair(conditions::kStaffingFirstRow, g.fixedCols() + 1);
            },
            [typeDigits](conditions::frm要員設定* w, int row, int col) {
              typeDigits(w->flx要員設定, row, col, QStringLiteral("9\n"));
            });
      case Window::PlannedDays:
        return typedCell<conditions::frm予定休み>(
            ctl::mnu月間休数,
            [](const grid::Grid&) { return std::pair(2, conditions::plancol::日数); },
            [typeDigits](conditions::frm予定休み* w, int row, int col) {
              // No Return follows these digits, unlike in the staffing grid, so the cell has to
              // show them without one.
              typeDigits(w->flx予定休み数, row, col, QStringLiteral("42"));
            });
      case Window::ShiftTypes:
        return {ctl::mnu勤務種別,
                -1,
                isA<conditions::frm勤務種別>(),
                [this](QWidget* w) {
                  apptest::retypeShiftTypeText(*m_ui, as<conditions::frm勤務種別>(w), 1,
                                               conditions::stcol::勤務名, QStringLiteral("日勤帯"));
                },
                [](QWidget* w) {
                  // Row 1 and the same column as in the typing step; the two have to be changed
                  // together.
                  return as<conditions::frm勤務種別>(w)->gridSyu.text(1, conditions::stcol::勤務名);
                },
                [this](QWidget* w) {
                  // 保存確認: No drops the typing.
                  m_ui->msgBoxAnswers = {ui::vbNo};
                  QTest::mouseClick(as<conditions::frm勤務種別>(w)->cmd閉じる, Qt::LeftButton);
                }};
      case Window::StaffRoster:
        return {ctl::mnu名簿設定,
                -1,
                isA<conditions::frm名簿設定>(),
                [](QWidget* w) {
                  // Taken with Enter; the row is not left, so nothing is stored.
                  apptest::typeIntoCell(as<conditions::frm名簿設定>(w)->DataGrid_名簿, 0,
                                        conditions::membercol::氏名, QStringLiteral("佐藤一"));
                },
                [](QWidget* w) {
                  // Read from the model and not from the cell's editor, so the name counts as
                  // typed only once the grid has taken it.
                  const QAbstractItemModel* m =
                      as<conditions::frm名簿設定>(w)->DataGrid_名簿->model();
                  return m->data(m->index(0, conditions::membercol::氏名)).toString();
                },
                [](QWidget* w) {
                  QTest::mouseClick(as<conditions::frm名簿設定>(w)->cmdClose[0], Qt::LeftButton);
                }};
      case Window::Settings:
        return {
            ctl::mnu作成日設定,
            -1,
            isA<settings::frm動作設定>(),
            [](QWidget* w) {
              QPlainTextEdit* summary = as<settings::frm動作設定>(w)->date->txt概要;
              QTest::mouseClick(summary->viewport(), Qt::LeftButton);
              // Ctrl+End puts the cursor at the end of the text, so "abc" is added to what is
              // there and the text differs from before whatever the summary held.
              QTest::keyClick(summary, Qt::Key_End, Qt::ControlModifier);
              QTest::keyClicks(summary, QStringLiteral("abc"));
            },
            [](QWidget* w) { return as<settings::frm動作設定>(w)->date->txt概要->toPlainText(); },
            [](QWidget* w) {
              QTest::mouseClick(as<settings::frm動作設定>(w)->cmdClose[0], Qt::LeftButton);
            }};
      case Window::Tally:
        return {ctl::mnu集計表,
                -1,
                isA<reports::frm集計>(),
                [](QWidget* w) {
                  // The first day of the tab shown, a day later.
                  auto* t = as<reports::frm集計>(w);
                  QDateEdit* date = t->dtp(t->currentTab(), 0);
                  // The click falls 8 pixels from the left edge, on the text and away from the
                  // buttons at the right. End then goes to the last section of the date and Up
                  // raises that section by one.
                  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(8, date->height() / 2));
                  QTest::keyClick(date, Qt::Key_End);
                  QTest::keyClick(date, Qt::Key_Up);
                },
                [](QWidget* w) {
                  auto* t = as<reports::frm集計>(w);
                  return t->dtp(t->currentTab(), 0)->date().toString(Qt::ISODate);
                },
                [](QWidget* w) {
                  QTest::mouseClick(as<reports::frm集計>(w)->cmdClose[0], Qt::LeftButton);
                }};
      case Window::Maintenance:
        return {ctl::mnu保守タブ,
                1,
                isA<settings::frm保守>(),
                [](QWidget* w) {
                  // The palette's first colour changed (not yet saved).
                  auto* m = as<settings::frm保守>(w);
                  // Set up before the double click that opens the palette: the palette is modal,
                  // so it has to be answered from within its own event loop.
                  qttest::whenModal<conditions::frmColorPalette>(
                      [](conditions::frmColorPalette* palette) {
                        palette->lblNo->setText(QStringLiteral("12"));
                        QTest::mouseClick(palette->cmdCLose[0], Qt::LeftButton);
                      });
                  qtui::GridView* view = m->flxColorTable;
                  view->refresh();
                  const QPoint at = view->cellRect(1, 1).center();
                  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                  qttest::settle();
                },
                [](QWidget* w) { return as<settings::frm保守>(w)->colorTable.text(1, 1); },
                [this](QWidget* w) {
                  // データ未保存: OK closes without saving.
                  m_ui->msgBoxAnswers = {ui::vbOK};
                  QTest::mouseClick(as<settings::frm保守>(w)->cmdClose[0], Qt::LeftButton);
                }};
      case Window::Backups:
        return {
            ctl::mnuBackup,
            -1,
            isA<settings::frmバックアップ>(),
            [](QWidget* w) {
              // The number of copies kept (not yet changed with 変更).
              qttest::pickFromList(as<settings::frmバックアップ>(w)->cmbData[1],
                                   QStringLiteral(" 7"));
            },
            [](QWidget* w) { return as<settings::frmバックアップ>(w)->cmbData[1]->currentText(); },
            [](QWidget* w) {
              QTest::mouseClick(as<settings::frmバックアップ>(w)->cmdClose[0], Qt::LeftButton);
            }};
      case Window::StoredMonths:
        return {ctl::mnuシフト表読込,
                -1,
                isA<views::frm既存シフト読込>(),
                [](QWidget* w) {
                  // The click turns the tick over, so the text read back changes between "0" and
                  // "1" whichever state the window opened with.
                  QTest::mouseClick(as<views::frm既存シフト読込>(w)->chk最新シフト自動読込,
                                    Qt::LeftButton);
                },
                [](QWidget* w) {
                  return QString::number(
                      as<views::frm既存シフト読込>(w)->chk最新シフト自動読込->isChecked());
                },
                [](QWidget* w) {
                  QTest::mouseClick(as<views::frm既存シフト読込>(w)->cmd閉じる, Qt::LeftButton);
                },
                false};
    }
    // Every enumerator returns above. A window added to the enumeration without a case would end
    // here with empty functions, and calling one of them throws std::bad_function_call.
    return {};
  }

  // Exit codes passed to the end-program hook, in order; empty as long as the program has not
  // tried to end.
  QList<int> m_ends;
};

TEST_P(CloseWhileWaiting, EndsNothingAndBringsTheWaitedWindowForward) {
  const CloseCase& c = GetParam();
  const WindowSteps steps = stepsOf(c.window);
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  // Stored before the menu action is triggered. The Settings steps click into the summary field
  // and depend on its tab being the one shown.
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  const QPointer<views::frmMain> roster = rosterWindow();
  ASSERT_TRUE(roster);
  qttest::settle();

  bool used = false;
  // Turns null when the window is destroyed, so the later checks can tell a window that is gone
  // from one still open.
  QPointer<QWidget> open;
  QString untyped, typed, typedAfter;
  QStringList asked;
  bool controlShown = false, controlEnabled = true, rosterShown = false, openShown = false;
  whenShown(steps.is, [&](QWidget* w) {
    used = true;
    open = w;
    // Left by its own way out however the case ends: the command waits.
    const auto leaving = qScopeGuard([&] {
      // Runs on each way out of this function, the early returns included. A window that the close
      // request has already closed needs no leaving.
      if (!open || !open->isVisible()) return;
      steps.leave(open);
      qttest::settle();
      // Answers left over would otherwise be given to questions asked later in the test.
      m_ui->msgBoxAnswers.clear();
      if (open && open->isVisible()) {
        ADD_FAILURE() << "its way out left the window open";
        // Removes the window so that the command does not go on waiting for it; the failure is
        // already noted.
        open->deleteLater();
      }
    });
    untyped = steps.typed(w);
    steps.type(w);
    qttest::settle();
    typed = steps.typed(w);
    // The user was in the roster window last.
    if (roster) {
      // The opened window would otherwise still be the active one, and the wait for it to come
      // forward would succeed at once without proving anything.
      roster->activateWindow();
      qttest::waitUntil([&] { return QApplication::activeWindow() == roster; },
                        "the roster window to be active");
    }
    // Cleared just before the close request, so boxes shown during the typing are not taken for
    // questions about closing.
    m_ui->shown.clear();
    QWidget* target = c.target == Target::ControlWindow ? static_cast<QWidget*>(m_window.get())
                                                        : static_cast<QWidget*>(roster.data());
    // A fatal assertion here leaves only this function, not the test; the guard above still closes
    // the window.
    ASSERT_NE(target, nullptr);
    qttest::closeByTitleBar(target);
    qttest::settle();
    // Taken before the window is left, since leaving may ask questions of its own that must not
    // count. The states below are read here for the same reason: they describe the time of the
    // wait.
    asked = m_ui->titles(QStringLiteral("msgBox"));
    controlShown = m_window->isVisible();
    controlEnabled = m_window->isEnabled();
    rosterShown = roster && roster->isVisible();
    openShown = open && open->isVisible();
    // If the close request did close the window, `w` may no longer exist, so the typing is not
    // read again.
    if (!openShown) return;
    typedAfter = steps.typed(w);
    qttest::waitUntil([&] { return QApplication::activeWindow() == open; },
                      "the window waited for to come to the front");
  });
  // Must come after whenShown: the timer finds the window while this command waits for it. The
  // function given to whenShown uses the test's local variables by reference, so it has to finish
  // before the test returns.
  m_window->action(steps.item, steps.index)->trigger();
  qttest::settle();

  // Stops here if the window was never found, because the variables below would then hold only
  // their starting values.
  ASSERT_TRUE(used) << "the window did not open";
  // Without this, typing that had no effect would pass the later check that it stays, since both
  // readings would be equal anyway.
  EXPECT_NE(typed.toStdString(), untyped.toStdString()) << "the typing took";
  // Looked at after the window has been left, so it covers both the close request and the leaving.
  EXPECT_EQ(m_ends, QList<int>{}) << "the program went on";
  EXPECT_EQ(asked.join(u',').toStdString(), "") << "nothing asked";
  EXPECT_TRUE(openShown) << "the window stays open";
  EXPECT_EQ(typedAfter.toStdString(), typed.toStdString()) << "the typing stays";
  EXPECT_TRUE(controlShown);
  // For the Settings case disablesControl is true and the control window must have been disabled;
  // for StoredMonths it is false and the control window must have stayed enabled.
  EXPECT_EQ(controlEnabled, !steps.disablesControl) << "the control window still waits";
  EXPECT_TRUE(rosterShown);
  // Its way out taken, the control window is back and takes the next click.
  EXPECT_FALSE(open && open->isVisible());
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_TRUE(m_window->isEnabled());
  EXPECT_EQ(m_ends, QList<int>{});
}

// Pairs eleven windows with two title bars, 22 cases in all, with names such as
// "ReservationsTypedControlWindowCloseBox". A new window needs an entry here as well as its case
// in stepsOf; without the entry it is simply not run.
std::vector<CloseCase> closeCases() {
  static const std::pair<Window, const char*> windows[] = {
      {Window::Reservations, "Reservations"}, {Window::Unavailable, "Unavailable"},
      {Window::Staffing, "Staffing"},         {Window::PlannedDays, "PlannedDays"},
      {Window::ShiftTypes, "ShiftTypes"},     {Window::StaffRoster, "StaffRoster"},
      {Window::Settings, "Settings"},         {Window::Tally, "Tally"},
      {Window::Maintenance, "Maintenance"},   {Window::Backups, "Backups"},
      {Window::StoredMonths, "StoredMonths"}};
  static const std::pair<Target, const char*> targets[] = {{Target::ControlWindow, "ControlWindow"},
                                                           {Target::RosterWindow, "RosterWindow"}};
  std::vector<CloseCase> cases;
  for (const auto& [window, windowName] : windows)
    for (const auto& [target, targetName] : targets)
      cases.push_back(
          {std::string(windowName) + "Typed" + targetName + "CloseBox", window, target});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseWhileWaiting, testing::ValuesIn(closeCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
