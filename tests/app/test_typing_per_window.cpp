// The condition windows that keep the control window waiting (要員設定,
// 予約設定, 個人不可設定), open beside the roster window on the sample ward
// with May and June stored and May shown, typed into as a user types, while
// another window changes the data: a hand edit in the roster window (its
// picker's Ok), a store, a candidate restored, a 前期勤務 update, June
// deleted in the stored-months window, June deleted and April loaded. What
// the window decides is typed is its own typing, never the program-wide
// flag that the picker's Ok and the deletion set: the typing stays on
// screen, キャンセル asks before it drops it, and 保存 stores it where it
// was typed, or refuses naming the month that moved and writes nothing.
// The same windows with nothing typed, after a hand edit and a month load:
// each shows the month loaded and キャンセル asks nothing.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest/QTest>
#include <functional>

#include "app/beside_steps.h"
#include "conditions/reserve_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "qtui/grid_view.h"

namespace {

using apptest::Beside;
namespace ctl = app::ctl;

enum class Window { Staffing, Reservations, Unavailable };

struct TypingCase {
  const char* name;
  Window window;
  Beside change;
  bool typed;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

const QString kAskTitle = QStringLiteral("確認");

// What each window is, where the user types into it, and what it stores.
struct WindowSteps {
  QStringView item;       // of the control window's menu
  QString table;          // the query of what it stores
  QStringList typedRows;  // what the typing changes of it
  // The cell typed into: its grid view and its grid position.
  std::function<void(QWidget*)> type;
  std::function<QString(QWidget*)> typedCell;
  std::function<QString(QWidget*)> month;             // the month the window shows
  std::function<QPushButton*(QWidget*, int)> button;  // 0 保存, 1 キャンセル
};

int memberRowOf(const grid::Grid& g, const QString& id) {
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, 0).startsWith(id)) return r;
  ADD_FAILURE() << "no row of " << id.toStdString();
  return 1;
}

class TypingPerWindow : public apptest::BesideChanges,
                        public testing::WithParamInterface<TypingCase> {
 protected:
  static WindowSteps stepsOf(Window window) {
    switch (window) {
      case Window::Staffing:
        return {
            ctl::mnu要員設定,
            QStringLiteral("SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"),
            {QStringLiteral("-2|2|2"), QStringLiteral("+2|2|9")},
            [](QWidget* w) {
              // 日勤 on the 2nd: a click, 9, Enter.
              auto* staffing = static_cast<conditions::frm要員設定*>(w);
              qtui::GridView* view = staffing->flx要員設定;
              view->refresh();
              const QPoint at =
                  view->cellRect(conditions::kStaffingFirstRow, staffing->grid.fixedCols() + 1)
                      .center();
              QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
              QTest::keyClick(view, Qt::Key_9);
              QTest::keyClick(view, Qt::Key_Return);
            },
            [](QWidget* w) {
              const grid::Grid& g = static_cast<conditions::frm要員設定*>(w)->grid;
              return g.text(conditions::kStaffingFirstRow, g.fixedCols() + 1);
            },
            [](QWidget* w) { return static_cast<conditions::frm要員設定*>(w)->grid.text(0, 0); },
            [](QWidget* w, int i) {
              return static_cast<conditions::frm要員設定*>(w)->cmd閉じる[i];
            }};
      case Window::Reservations:
        return {ctl::mnu予約勤務,
                QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id, 日付"),
                {QStringLiteral("+101|3|6")},
                [](QWidget* w) {
                  auto* r = static_cast<conditions::frm予約勤務*>(w);
                  pickIntoViewCell(r->flx予約勤務, memberRowOf(r->grid, "101"), 3,
                                   QStringLiteral("希"));
                },
                [](QWidget* w) {
                  const grid::Grid& g = static_cast<conditions::frm予約勤務*>(w)->grid;
                  return g.text(memberRowOf(g, "101"), 3);
                },
                [](QWidget* w) { return w->windowTitle(); },
                [](QWidget* w, int i) {
                  return static_cast<conditions::frm予約勤務*>(w)->cmd閉じる[i];
                }};
      case Window::Unavailable:
        return {ctl::mnu不可勤務,
                QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付, 勤務"),
                {QStringLiteral("+101|3|8")},
                [](QWidget* w) {
                  auto* u = static_cast<conditions::frm不可勤務*>(w);
                  pickIntoViewCell(u->flx不可勤務, memberRowOf(u->grid, "101"), 3 + 1,
                                   QStringLiteral("夜"));
                },
                [](QWidget* w) {
                  const grid::Grid& g = static_cast<conditions::frm不可勤務*>(w)->grid;
                  return g.text(memberRowOf(g, "101"), 3 + 1);
                },
                [](QWidget* w) { return w->windowTitle(); },
                [](QWidget* w, int i) {
                  return static_cast<conditions::frm不可勤務*>(w)->cmd閉じる[i];
                }};
    }
    return {};
  }

  // The boxes titled 確認 among `shown`.
  static int asks(const QStringList& shown) {
    int n = 0;
    for (const QString& b : shown)
      if (b.startsWith(kAskTitle + u'|')) ++n;
    return n;
  }
};

TEST_P(TypingPerWindow, IsTheWindowsOwnThroughEveryChangeBesideIt) {
  const TypingCase& c = GetParam();
  const WindowSteps steps = stepsOf(c.window);
  prepareMonths();
  if (HasFatalFailure()) return;
  if (c.change == Beside::Restore) prepareCandidates();
  if (c.change == Beside::MonthDeleted || c.change == Beside::MonthLoaded) openStoredMonths();
  if (HasFatalFailure()) return;
  const bool moves = c.change == Beside::MonthLoaded;

  QStringList afterChange, shownAtCancel, shownAtSave;
  QString monthBefore, monthAfter, cellAfter;
  bool openAfterSave = false;
  QPointer<QWidget> open;
  const auto use = [&](QWidget* w) {
    open = w;
    // Left with キャンセル however the case ends: the control window waits.
    const auto closing = qScopeGuard([&] {
      if (!open || !open->isVisible()) return;
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(steps.button(w, 1), Qt::LeftButton);
      qttest::settle();
      if (!open || !open->isVisible()) return;
      ADD_FAILURE() << "キャンセル left the window open";
      open->deleteLater();
    });
    monthBefore = steps.month(w);
    if (c.typed) steps.type(w);
    qttest::settle();
    const QString typedText = steps.typedCell(w);
    if (!c.typed) make(Beside::HandEdit);
    make(c.change);
    if (HasFatalFailure()) return;
    qttest::settle();
    afterChange = rows(steps.table);
    monthAfter = steps.month(w);
    cellAfter = steps.typedCell(w);
    if (c.typed) {
      EXPECT_EQ(cellAfter, typedText) << "the typing stays on screen";
    }
    boxes();
    // キャンセル, and Cancel at its question: the window stays.
    m_ui->msgBoxAnswers = {ui::vbCancel};
    QTest::mouseClick(steps.button(w, 1), Qt::LeftButton);
    qttest::settle();
    shownAtCancel = boxes();
    m_ui->msgBoxAnswers.clear();
    if (!c.typed) return;  // nothing asked: the window has closed
    ASSERT_TRUE(open && open->isVisible()) << "キャンセル dropped the typing without a word";
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    QTest::mouseClick(steps.button(w, 0), Qt::LeftButton);
    qttest::settle();
    shownAtSave = boxes();
    openAfterSave = open && open->isVisible();
  };
  if (c.window == Window::Staffing)
    EXPECT_TRUE(
        qttest::useOpenedWindow<conditions::frm要員設定>(m_window->action(steps.item), use));
  else if (c.window == Window::Reservations)
    EXPECT_TRUE(
        qttest::useOpenedWindow<conditions::frm予約勤務>(m_window->action(steps.item), use));
  else
    EXPECT_TRUE(
        qttest::useOpenedWindow<conditions::frm不可勤務>(m_window->action(steps.item), use));
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers.clear();

  if (!c.typed) {
    EXPECT_EQ(asks(shownAtCancel), 0) << shownAtCancel.join(u'\n').toStdString();
    EXPECT_NE(monthAfter, monthBefore) << "the window shows the month loaded";
    EXPECT_FALSE(open) << "closed by キャンセル";
    return;
  }
  EXPECT_EQ(asks(shownAtCancel), 1) << shownAtCancel.join(u'\n').toStdString();
  const QStringList stored = rows(steps.table);
  if (moves) {
    EXPECT_EQ(monthAfter, monthBefore) << "the typing's month stays shown";
    EXPECT_TRUE(shownAtSave.join(u'\n').contains(QStringLiteral("保存できません|")))
        << shownAtSave.join(u'\n').toStdString();
    EXPECT_TRUE(shownAtSave.join(u'\n').contains(QStringLiteral("表示中の月")))
        << shownAtSave.join(u'\n').toStdString();
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(stored, afterChange) << "nothing written over the month loaded";
  } else {
    EXPECT_FALSE(shownAtSave.join(u'\n').contains(QStringLiteral("保存できません")))
        << shownAtSave.join(u'\n').toStdString();
    EXPECT_FALSE(openAfterSave);
    EXPECT_EQ(changes(afterChange, stored), steps.typedRows) << "the typing stored where typed";
  }
}

std::vector<TypingCase> typingCases() {
  std::vector<TypingCase> cases;
  static const std::pair<Window, const char*> windows[] = {{Window::Staffing, "Staffing"},
                                                           {Window::Reservations, "Reservations"},
                                                           {Window::Unavailable, "Unavailable"}};
  static std::vector<std::string> names;
  names.reserve(64);
  for (const auto& [window, windowName] : windows) {
    for (const apptest::BesideCase& change : apptest::kChangesBeside) {
      names.push_back(std::string(windowName) + "TypedThen" + change.name);
      cases.push_back({names.back().c_str(), window, change.change, true});
    }
    names.push_back(std::string(windowName) + "UntypedThenHandEditAndMonthLoaded");
    cases.push_back({names.back().c_str(), window, Beside::MonthLoaded, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Copies, TypingPerWindow, testing::ValuesIn(typingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
