// The lists whose text can be typed, in every window of the sample ward:
// Down moves one entry from the entry that the text shows, however the
// text came there (the window's load, a list filled again, a value set).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/sample_ward_fixture.h"
#include "views/generator_windows.h"
#include "views/optimize_weights_window.h"
#include "views/report_sheets.h"

namespace {

using apptest::SampleWardProgram;

// The entry that reads as the text (a padded " 5" reads as "5"); -1 when
// none does.
int entryShown(const QComboBox* c) {
  for (int i = 0; i < c->count(); ++i)
    if (c->itemText(i) == c->currentText()) return i;
  for (int i = 0; i < c->count(); ++i)
    if (c->itemText(i).trimmed() == c->currentText().trimmed()) return i;
  return -1;
}

// Down pressed, as the user does, in each editable list of `window` that
// is shown and enabled on its page: the text becomes the entry after the
// one it showed (the first, after a text of no entry), or nothing moves at
// all (a list that takes no keys, only picks). The lists that went
// elsewhere, or moved their entry and kept their text, with where they
// went.
QStringList listsThatJump(QWidget* window) {
  QStringList jumped;
  for (QComboBox* c : window->findChildren<QComboBox*>()) {
    if (!c->isEditable() || !c->isVisible() || !c->isEnabled() || c->count() < 2) continue;
    const int shown = entryShown(c);
    const QString before = c->currentText();
    const int current = c->currentIndex();
    const QString expected = c->itemText(shown < 0 ? 0 : std::min(shown + 1, c->count() - 1));
    window->activateWindow();
    QApplication::setActiveWindow(window);
    c->setFocus();
    qttest::waitUntil([c] { return c->hasFocus() || c->lineEdit()->hasFocus(); }, "the focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    qttest::settle();
    const bool keyTaken = c->currentIndex() != current || c->currentText() != before;
    if (c->currentText() != expected && keyTaken)
      jumped << QStringLiteral("%1 %2: %3 -> %4 (not %5)")
                    .arg(window->objectName(),
                         c->objectName().isEmpty() ? c->toolTip() : c->objectName(), before,
                         c->currentText(), expected);
  }
  return jumped;
}

// Every page of the window, each list of it.
QStringList listsThatJumpOnEveryPage(QWidget* window) {
  QStringList jumped = listsThatJump(window);
  for (QTabBar* tabs : window->findChildren<QTabBar*>())
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      qttest::settle();
      jumped << listsThatJump(window);
    }
  return jumped;
}

// Runs `use` in the window that `open` brings up (a top-level window not
// shown before), once its start-up timers have fired and `started` holds,
// and closes it: `open` may wait until the window has closed.
void inOpenedWindow(const std::function<void()>& open, const std::function<bool(QWidget*)>& started,
                    const std::function<void(QWidget*)>& use) {
  const QWidgetList before = QApplication::topLevelWidgets();
  bool used = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || before.contains(top)) continue;
      watch.stop();
      qttest::waitTimersFired(top);
      qttest::waitUntil([&] { return started(top); }, "the window's start");
      use(top);
      used = true;
      top->close();
      return;
    }
  });
  watch.start();
  open();
  qttest::waitUntil([&used] { return used; }, "the window to be used");
  qttest::settle();
}

struct WindowCase {
  const char* name;
  std::function<void(app::frm勤務管理&)> open;
  // A window whose start runs on a repeating timer that stops itself, not
  // on a single-shot one, says here when it has begun.
  std::function<bool(QWidget*)> started = [](QWidget*) { return true; };
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class EditableLists : public SampleWardProgram, public testing::WithParamInterface<WindowCase> {};

TEST_P(EditableLists, MoveOneEntryWithTheArrowKey) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  QStringList jumped;
  inOpenedWindow([this] { GetParam().open(*m_window); }, GetParam().started,
                 [&jumped](QWidget* w) { jumped = listsThatJumpOnEveryPage(w); });
  EXPECT_EQ(jumped, QStringList());
}

auto menuItem(const char* name) {
  return [name](app::frm勤務管理& w) { w.action(QString::fromUtf8(name))->trigger(); };
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditableLists,
    testing::Values(WindowCase{"Settings", menuItem("mnu作成日設定")},
                    WindowCase{"Staffing", menuItem("mnu要員設定")},
                    WindowCase{"PlannedDaysOff", menuItem("mnu月間休数")},
                    WindowCase{"Reservations", menuItem("mnu予約勤務")},
                    WindowCase{"Backups", menuItem("mnuBackup")},
                    // Its start fills in the count of rounds: a Down given
                    // before would be overwritten.
                    WindowCase{
                        "OptimiserWeights",
                        [](app::frm勤務管理&) { views::make最適化荷重設定()->show(); },
                        [](QWidget* w) {
                          return !static_cast<views::frm最適化荷重設定*>(w)->Timer_Load->isActive();
                        }},
                    WindowCase{"TimeBandSheet",
                               [](app::frm勤務管理&) {
                                 views::ShowSheetForm(QStringLiteral("frmSheet_時間帯表"));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
