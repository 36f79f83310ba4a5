// What a user gives through the window system while a command changes the
// file of the 151-member ward: シフト表読込 of April, 強制更新, the reload
// of June picked on the dates tab, シフト表保存. The first statement of the
// change that reads or writes the stored days (of 強制更新, which keeps the
// roster's days: its first statement) is a slow disk's: it waits until the
// window system has taken what the user gives meanwhile. Then:
// two cells clicked and Delete after each, a cell clicked and ctrl+V, Enter,
// a double-click on シフト表作成. The program shows it is busy, and none of
// it runs, then or afterwards: no click or key reaches the roster or the
// control window, no command starts, no box asks what the user did not
// ask, and every cell of the month shown is what a load of the same month
// shows without a click.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

#include "app/beside_steps.h"
#include "app/busy_program_steps.h"
#include "common/member_lookup.h"
#include "qtui/busy_input.h"
#include "qtui/command_guard.h"
#include "window_system/window_system_hand.h"

namespace windowsystem {
namespace {

using apptest::AtAStatement;
using apptest::BoxAnswerer;

class InputWhileBusy;

struct Command {
  const char* name;
  // The command given, as the user gives it.
  void (*give)(InputWhileBusy&);
  // The same month shown again without any input: what its cells are.
  void (*again)(InputWhileBusy&);
  int month;
  // The table whose first statement keeps the program waiting; null: the
  // first statement while busy.
  const char* slowTable;
};
struct Input {
  const char* name;
  void (*give)(InputWhileBusy&);
};
struct Case {
  Command command;
  Input input;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.command.name << c.input.name; }

// Counts the clicks and keys that reach the roster or the control window.
class Reached : public QObject {
 public:
  Reached(QWidget* roster, QWidget* control) : m_roster(roster), m_control(control) {
    qApp->installEventFilter(this);
  }
  ~Reached() override { qApp->removeEventFilter(this); }
  QStringList events;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        break;
      default:
        return false;
    }
    const auto* w = qobject_cast<const QWidget*>(o);
    if (w && (w->window() == m_roster || w->window() == m_control))
      events << QString::fromLatin1(o->metaObject()->className()) + u' ' +
                    QString::number(e->type());
    return false;
  }

 private:
  QPointer<QWidget> m_roster, m_control;
};

class InputWhileBusy : public apptest::BesideChanges, public testing::WithParamInterface<Case> {
 public:
  static constexpr int kMembers = 151;

  // The grid cell of member `id` on `day`, on the screen.
  QPoint cellOnScreen(int id, int day) {
    qtui::GridView* view = roster()->picSheet->flxSheet;
    view->refresh();
    const grid::Grid& g = sheet();
    const int row = g.fixedRows() + common::GetMemberRowFromId(id) - 1;
    const QRect rect = view->cellRect(row, g.fixedCols() + day - 1);
    EXPECT_FALSE(rect.isEmpty()) << id << " on " << day << " not on the screen";
    return view->viewport()->mapToGlobal(rect.center());
  }

  // Commands.
  static void store(InputWhileBusy& t) {
    // The roster's right-click menu, its item シフト表保存.
    qtui::GridView* view = t.roster()->picSheet->flxSheet;
    QMenu* menu = view->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const QPoint at = view->viewport()->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &ask);
    ASSERT_TRUE(qttest::waitUntil([menu] { return menu->isVisible(); }, "the roster's menu"));
    for (QAction* a : menu->actions())
      if (a->text() == u"シフト表保存") t.m_hand.click(menu, menu->actionGeometry(a).center());
    // The click reaches the menu through the window system: the item runs
    // as the menu closes.
    ASSERT_TRUE(qttest::waitUntil([menu] { return !menu->isVisible(); }, "the item chosen"));
    t.waitForTheProgram();
  }
  static void loadApril(InputWhileBusy& t) {
    // April clicked in the stored-months window, 読み込み; 閉じる once the
    // program waits for the user again.
    QPointer<views::frm既存シフト読込> shown;
    qttest::whenShown<views::frm既存シフト読込>([&t, &shown](views::frm既存シフト読込* window) {
      shown = window;
      apptest::pickStoredMonth(window, QStringLiteral("2026/04/01"));
      t.m_hand.click(window->cmd読み込み);
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&t, &shown] {
      if (shown && shown->isVisible() && !qtui::Busy() && shown->cmd閉じる->isEnabled())
        t.m_hand.click(shown->cmd閉じる);
    });
    closer.start(50);
    t.m_window->action(app::ctl::mnuシフト表読込)->trigger();
    t.waitForTheProgram();
  }
  static void againApril(InputWhileBusy& t) {
    apptest::loadStoredMonthByMenu(*t.m_window, QStringLiteral("2026/04/01"));
  }
  static void forcedRefresh(InputWhileBusy& t) {
    t.m_window->action(app::ctl::mnu強制情報更新)->trigger();
    t.waitForTheProgram();
  }
  static void againRefresh(InputWhileBusy& t) {
    t.m_window->action(app::ctl::mnu強制情報更新)->trigger();
    qttest::settle();
  }
  static void pickJune(InputWhileBusy& t) {
    // June taken from the month's list of the dates tab, then 閉じる once
    // the program waits for the user again: the window's reload follows.
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    QPointer<settings::frm動作設定> shown;
    bool picked = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
      if (!shown)
        for (QWidget* top : QApplication::topLevelWidgets())
          if (auto* w = dynamic_cast<settings::frm動作設定*>(top); w && w->isVisible()) shown = w;
      if (!shown || !shown->isVisible() || qtui::Busy() || QApplication::activeModalWidget())
        return;
      if (!picked) {
        QComboBox* months = shown->date->cmb月;
        if (months->currentText().isEmpty()) return;
        picked = true;
        const int june = months->findText(QStringLiteral("6"));
        months->setCurrentIndex(june);
        emit months->activated(june);
        return;
      }
      t.m_hand.click(shown->cmdClose[0]);
    });
    steps.start(50);
    t.m_window->action(app::ctl::mnu作成日設定)->trigger();
    t.waitForTheProgram();
  }

  // Inputs.
  static void clicksAndDelete(InputWhileBusy& t) {
    for (const int id : {105, 106}) {
      t.m_hand.click(t.cellOnScreen(id, 10));
      t.m_hand.key("Delete");
    }
  }
  static void clickAndPaste(InputWhileBusy& t) {
    t.m_hand.click(t.cellOnScreen(107, 12));
    t.m_hand.key("v", true);
  }
  static void enter(InputWhileBusy& t) { t.m_hand.key("Return"); }
  static void createTwice(InputWhileBusy& t) {
    t.m_hand.click(t.m_window->button(app::ctl::cmd勤務表作成), 2);
  }

  void waitForTheProgram() {
    qttest::waitUntil([] { return !qtui::Command::running() && !qtui::Busy(); },
                      "the program to wait for the user");
    qttest::settle();
  }

 protected:
  void SetUp() override {
    BesideChanges::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_hand.isValid()) << "no X display";
    growTheSampleTo(kMembers);
  }

  Hand m_hand;
};

TEST_P(InputWhileBusy, IsNotTakenThenNorAfter) {
  const Case& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  ASSERT_EQ(model::period().Member_Cnt, kMembers);
  ASSERT_NE(roster(), nullptr);
  // 夜 picked into two cells, stored: a store has days to take.
  for (const int id : {105, 106})
    pickIntoCell(roster(), common::GetMemberNameFromRow(common::GetMemberRowFromId(id)), 10,
                 QStringLiteral("夜"));
  storeByMenu();
  QGuiApplication::clipboard()->setText(QStringLiteral("早\t早\t早\r\n早\t早\t早\r\n"));
  const QStringList before = dayCells();
  // The roster in front with the focus on a cell, the control window's
  // buttons in sight beside it.
  roster()->move(0, 0);
  m_window->move(1420, 0);
  m_window->raise();
  roster()->raise();
  roster()->activateWindow();
  roster()->picSheet->flxSheet->setFocus();
  ASSERT_TRUE(qttest::waitUntil([this] { return QApplication::activeWindow() == roster(); },
                                "the roster to have the focus"));

  qtui::QtUiServices services;
  BoxAnswerer answerer;
  std::optional<Reached> reached;
  std::optional<Qt::CursorShape> cursor;
  const AtAStatement slowDisk(
      m_folder.sampleWard(),
      [&c](sqlite3_stmt*, const char* sql) {
        return qtui::Busy() && sql &&
               (!c.command.slowTable || std::strstr(sql, c.command.slowTable));
      },
      [&] {
        if (const QCursor* shown = QGuiApplication::overrideCursor()) cursor = shown->shape();
        reached.emplace(roster(), m_window.get());
        c.input.give(*this);
        m_hand.sync();
      });
  {
    ui::install(&services);
    const auto scripted = qScopeGuard([this] { ui::install(&*m_ui); });
    c.command.give(*this);
  }
  if (HasFatalFailure()) return;
  SCOPED_TRACE(answerer.told.join(u'\n').toStdString());
  ASSERT_TRUE(slowDisk.given()) << "the command read no stored day while busy";
  EXPECT_EQ(cursor, Qt::WaitCursor) << "the program showed it was busy";
  EXPECT_TRUE(reached->events.isEmpty()) << reached->events.join(u", ").toStdString();
  reached.reset();
  EXPECT_TRUE(answerer.told.filter(QStringLiteral("中止")).isEmpty()) << "a stop asked";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(model::period().RosterMonth, c.command.month);

  const QStringList shown = dayCells();
  if (c.command.again) {
    c.command.again(*this);
    EXPECT_EQ(dayCells(), shown) << "the cells are not what a load of the month shows";
  } else {
    EXPECT_EQ(shown, before) << "the store changed the roster";
  }
}

constexpr Command kCommands[] = {
    {"Store", InputWhileBusy::store, nullptr, 5, "T_勤務表"},
    {"StoredMonthLoad", InputWhileBusy::loadApril, InputWhileBusy::againApril, 4, "T_勤務表"},
    {"ForcedRefresh", InputWhileBusy::forcedRefresh, InputWhileBusy::againRefresh, 5, nullptr},
    {"ReloadOfAPick", InputWhileBusy::pickJune, InputWhileBusy::againRefresh, 6, "T_勤務表"},
};
constexpr Input kInputs[] = {
    {"ClicksAndDelete", InputWhileBusy::clicksAndDelete},
    {"ClickAndPaste", InputWhileBusy::clickAndPaste},
    {"Enter", InputWhileBusy::enter},
    {"DoubleClickOnCreate", InputWhileBusy::createTwice},
};

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const Command& command : kCommands)
    for (const Input& input : kInputs) cases.push_back({command, input});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, InputWhileBusy, testing::ValuesIn(everyCase()),
                         [](const auto& info) {
                           return std::string(info.param.command.name) + info.param.input.name;
                         });

}  // namespace
}  // namespace windowsystem
