// Clicks and keys given on the roster window while a command changes the
// file of the 151-member ward (シフト表保存 from the roster's right-click
// menu, シフト表読込 of April, ★更新 of 前期勤務), queued as the window
// system queues them while the program is busy, the boxes real modal ones
// answered as a user answers them: a click on a cell and Delete, twice.
// The program shows it is busy meanwhile, and takes none of them: not
// during the change, not after it (both cells as the change left them, what
// it stored as it was), and not by the box that follows the change.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "app/beside_steps.h"
#include "app/busy_program_steps.h"
#include "common/shift_lookup.h"
#include "qtui/busy_input.h"
#include "qtui/command_guard.h"
#include "qtui/msg_box_window.h"
#include "qtui/qt_ui_services.h"
#include "support/queued_input.h"

namespace apptest {
namespace {

using testsupport::queueClick;
using testsupport::queueKey;

class InputDuringAChange;

struct ChangeCase {
  const char* name;
  // What the roster holds on the two days the clicks are given to.
  void (*prepare)(InputDuringAChange&);
  // The command as the user gives it.
  void (*give)(InputDuringAChange&);
  // The month shown afterwards.
  int month;
  // A box the command shows once its change has ended; "" when none.
  const char* boxAfter;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Members 151 in all: the sample ward's twenty and those added after them.
constexpr int kMembers = 151;

class InputDuringAChange : public BesideChanges, public testing::WithParamInterface<ChangeCase> {
 public:
  // The two cells the clicks are given to: 105's and 106's 10th.
  static constexpr int kDay = 10;
  static int rowOf(int id) {
    const grid::Grid& g = sheet();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (common::GetMemberIdFromRow(r - g.fixedRows() + 1) == id) return r;
    ADD_FAILURE() << "no row of " << id;
    return g.fixedRows();
  }
  static int dayCol() { return sheet().fixedCols() + kDay - 1; }

  // 夜 picked into both cells.
  static void pickBoth(InputDuringAChange& t) {
    for (const int id : {105, 106})
      t.pickIntoCell(t.roster(), common::GetMemberNameFromRow(common::GetMemberRowFromId(id)), kDay,
                     QStringLiteral("夜"));
  }
  // 夜 picked into both cells and stored; an entry typed into 前期勤務.
  static void pickStoreAndTypeAnEntry(InputDuringAChange& t) {
    pickBoth(t);
    t.storeFromRoster();
    t.typePrevEntry(QStringLiteral("101"), QStringLiteral("早"));
  }
  static void nothing(InputDuringAChange&) {}

  // シフト表保存 of the roster grid's right-click menu: the menu asked
  // for, the item clicked.
  static void storeFromTheMenu(InputDuringAChange& t) {
    qtui::GridView* view = t.roster()->picSheet->flxSheet;
    QMenu* menu = view->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const QPoint at = view->viewport()->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &ask);
    ASSERT_TRUE(qttest::waitUntil([menu] { return menu->isVisible(); }, "the roster's menu"));
    for (QAction* a : menu->actions())
      if (a->text() == u"シフト表保存")
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    t.waitForTheCommand();
  }
  // シフト表読込: April in the stored-months window, 読み込み, and once
  // the program waits for the user again, 閉じる: each a click of its own.
  static void loadApril(InputDuringAChange& t) {
    QPointer<views::frm既存シフト読込> shown;
    qttest::whenShown<views::frm既存シフト読込>([&shown](views::frm既存シフト読込* window) {
      pickStoredMonth(window, QStringLiteral("2026/04/01"));
      shown = window;
      QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
      if (shown && shown->isVisible() && !qtui::Busy())
        QTest::mouseClick(shown->cmd閉じる, Qt::LeftButton);
    });
    closer.start(5);
    t.m_window->action(app::ctl::mnuシフト表読込)->trigger();
    qttest::settle();
    t.waitForTheCommand();
  }
  // ★更新 of 前期勤務, clicked.
  static void updateThePreviousPeriod(InputDuringAChange& t) {
    QTest::mouseClick(t.roster()->picMain->cmd先月データ保存, Qt::LeftButton);
    t.waitForTheCommand();
  }

  void waitForTheCommand() {
    qttest::waitUntil([] { return qtui::Command::running() == nullptr; }, "the command's end");
  }

 protected:
  void SetUp() override {
    BesideChanges::SetUp();
    if (HasFatalFailure()) return;
    growTheSampleTo(kMembers);
  }
};

TEST_P(InputDuringAChange, IsNotTakenThenNorAfterNorByItsBox) {
  const ChangeCase& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  ASSERT_NE(roster(), nullptr);
  ASSERT_EQ(model::period().Member_Cnt, kMembers);
  c.prepare(*this);
  if (HasFatalFailure()) return;

  qtui::GridView* view = roster()->picSheet->flxSheet;
  view->refresh();
  const QRect first = view->cellRect(rowOf(105), dayCol());
  const QRect second = view->cellRect(rowOf(106), dayCol());
  ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << "both cells on screen";
  const QString firstBefore = sheet().text(rowOf(105), dayCol());
  const QString secondBefore = sheet().text(rowOf(106), dayCol());
  qtui::QtUiServices services;
  BoxAnswerer answerer;
  std::optional<Qt::CursorShape> cursor;
  // The first write of the change.
  const AtAStatement during(
      m_folder.sampleWard(),
      [](sqlite3_stmt* st, const char*) {
        return db::Cn().transactionLevel() > 0 && !sqlite3_stmt_readonly(st);
      },
      [&] {
        if (const QCursor* c = QGuiApplication::overrideCursor()) cursor = c->shape();
        queueClick(view->viewport(), first.center());
        queueKey(roster(), Qt::Key_Delete);
        queueClick(view->viewport(), second.center());
        queueKey(roster(), Qt::Key_Delete);
      });
  {
    ui::install(&services);
    const auto scripted = qScopeGuard([this] { ui::install(&*m_ui); });
    c.give(*this);
  }
  if (HasFatalFailure()) return;
  ASSERT_TRUE(during.given()) << "the command changed nothing of the file: "
                              << answerer.told.join(u'\n').toStdString();
  // What the event loop has to take up.
  qttest::settle();
  qttest::settle();

  SCOPED_TRACE(answerer.told.join(u'\n').toStdString());
  EXPECT_EQ(model::period().RosterMonth, c.month);
  EXPECT_EQ(cursor, Qt::WaitCursor) << "the program showed it was busy";
  EXPECT_FALSE(qtui::Busy());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  if (*c.boxAfter) {
    EXPECT_FALSE(answerer.told.filter(QString::fromUtf8(c.boxAfter)).isEmpty())
        << "the box after the change";
  }
  const grid::Grid& g = sheet();
  if (c.month == 4) {
    // April's cells are April's stored days: loaded again without a click,
    // the roster shows the same.
    const QStringList loaded = dayCells();
    loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
    EXPECT_EQ(dayCells(), loaded) << "the clicks and Delete taken by April";
    return;
  }
  EXPECT_EQ(g.text(rowOf(105), dayCol()), firstBefore) << "the first click and Delete";
  EXPECT_EQ(g.text(rowOf(106), dayCol()), secondBefore) << "the second click and Delete";
  if (c.month == 5) {
    // Given during the change, they were no part of what it wrote.
    const QString night = QString::number(common::GetShiftNoFromAbbr(QStringLiteral("夜")));
    for (const char* id : {"105", "106"}) {
      const QStringList day = fileDays(kSampleWard)
                                  .filter(QRegularExpression(u'^' + QString::fromUtf8(id) +
                                                             QStringLiteral("\\|2026/05/10\\|")));
      ASSERT_EQ(day.size(), 1) << id;
      EXPECT_EQ(day[0].section(u'|', 2, 2), night) << id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, InputDuringAChange,
    testing::Values(ChangeCase{"Store", InputDuringAChange::pickBoth,
                               InputDuringAChange::storeFromTheMenu, 5, "保存完了！"},
                    ChangeCase{"StoredMonthLoad", InputDuringAChange::nothing,
                               InputDuringAChange::loadApril, 4, ""},
                    ChangeCase{"PrevPeriodUpdate", InputDuringAChange::pickStoreAndTypeAnEntry,
                               InputDuringAChange::updateThePreviousPeriod, 5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
