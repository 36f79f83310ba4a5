// Clicks and keys given on the roster window while a command changes the
// file of the 151-member ward (シフト表保存 from the roster's right-click
// menu, シフト表読込 of April, ★更新 of 前期勤務), queued as the window
// system queues them while the program is busy, the boxes real modal ones
// answered as a user answers them: a click on a cell and Delete, twice.
// Each click and key is applied after the change (both cells empty in the
// roster, what the change stored as it was), never taken by the box that
// follows the change.

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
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
#include <ostream>
#include <vector>

#include "app/beside_steps.h"
#include "common/shift_lookup.h"
#include "qtui/command_guard.h"
#include "qtui/msg_box_window.h"
#include "qtui/qt_ui_services.h"

namespace apptest {
namespace {

// A hand on the mouse and the keyboard of the window system: what it gives
// waits in the window system's queue until the program takes it up.
void queueClick(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  const QPointF local(widget->mapTo(top, at)), global(widget->mapToGlobal(at));
  using Q = QWindowSystemInterface;
  Q::handleMouseEvent<Q::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::LeftButton,
                                               Qt::LeftButton, QEvent::MouseButtonPress);
  Q::handleMouseEvent<Q::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::NoButton,
                                               Qt::LeftButton, QEvent::MouseButtonRelease);
}
void queueKey(QWidget* window, Qt::Key key) {
  using Q = QWindowSystemInterface;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    Q::handleKeyEvent<Q::AsynchronousDelivery>(window->windowHandle(), type, key, Qt::NoModifier);
}

// Runs `give` once, at the first statement that writes the program's file
// within a transaction: while the change is open.
class AtTheChangesFirstWrite {
 public:
  explicit AtTheChangesFirstWrite(std::function<void()> give) : m_give(std::move(give)) {
    follow();
  }
  ~AtTheChangesFirstWrite() { detach(); }
  AtTheChangesFirstWrite(const AtTheChangesFirstWrite&) = delete;
  AtTheChangesFirstWrite& operator=(const AtTheChangesFirstWrite&) = delete;

  // The program's connection, opened anew since, is watched on.
  void follow() {
    db::Connection& cn = db::Cn();
    if (!cn.handle() || (cn.handle() == m_db && cn.generation() == m_generation)) return;
    detach();
    m_db = cn.handle();
    m_generation = cn.generation();
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &AtTheChangesFirstWrite::traced, this);
  }
  bool given() const { return m_given; }

 private:
  static int traced(unsigned, void* self, void* statement, void*) {
    auto* at = static_cast<AtTheChangesFirstWrite*>(self);
    if (!at->m_given && db::Cn().transactionLevel() > 0 &&
        !sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(statement))) {
      at->m_given = true;
      at->m_give();
    }
    return 0;
  }
  void detach() {
    db::Connection& cn = db::Cn();
    if (m_db && cn.handle() == m_db && cn.generation() == m_generation)
      sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
  }

  std::function<void()> m_give;
  sqlite3* m_db = nullptr;
  long m_generation = 0;
  bool m_given = false;
};

// The program's own services (its message boxes, its pumping of events),
// the statements watched on when it opens its file anew.
class ProgramServices : public qtui::QtUiServices {
 public:
  AtTheChangesFirstWrite* watch = nullptr;
  void doEvents() override {
    if (watch) watch->follow();
    QtUiServices::doEvents();
  }
};

// Answers every modal box as a user does, with a click on a button:
// 保存確認 (whether to store the roster shown) with いいえ, the others with
// OK or はい (the first button of the program's own window). The boxes'
// "title|text".
class BoxAnswerer {
 public:
  BoxAnswerer() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* up = QApplication::activeModalWidget();
      if (!up || !up->isVisible() || up == m_answering) return;
      QAbstractButton* button = nullptr;
      if (auto* box = qobject_cast<QMessageBox*>(up)) {
        told << box->windowTitle() + u'|' + box->text();
        if (box->windowTitle() == u"保存確認") button = box->button(QMessageBox::No);
        for (const auto yes : {QMessageBox::Ok, QMessageBox::Yes})
          if (!button) button = box->button(yes);
        if (!button) button = box->defaultButton();
      } else if (auto* window = qobject_cast<qtui::MsgBoxWindow*>(up)) {
        told << window->windowTitle() + u'|' +
                    (window->plainBox() ? window->plainBox()->toPlainText() : QString());
        button = window->button(0);
      }
      if (!button) return;
      m_answering = up;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    m_timer.start();
  }
  QStringList told;

 private:
  QTimer m_timer;
  QPointer<QWidget> m_answering;
};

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
  // シフト表読込: April in the stored-months window, 読み込み, 閉じる.
  static void loadApril(InputDuringAChange& t) {
    loadStoredMonthByMenu(*t.m_window, QStringLiteral("2026/04/01"));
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
    // The ward grown to 151 members, each after the last of the sample's.
    changeSample(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, フリガナ, グループNo) "
                     "SELECT 1000 + i, 0, 100 + i, '追加　' || i, 'ツイカ', 1 FROM n")
                     .arg(kMembers - 20));
  }
};

TEST_P(InputDuringAChange, IsAppliedAfterTheChangeNotTakenByItsBox) {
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
  ProgramServices services;
  BoxAnswerer answerer;
  AtTheChangesFirstWrite during([&] {
    queueClick(view->viewport(), first.center());
    queueKey(roster(), Qt::Key_Delete);
    queueClick(view->viewport(), second.center());
    queueKey(roster(), Qt::Key_Delete);
  });
  services.watch = &during;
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
  if (*c.boxAfter) {
    EXPECT_FALSE(answerer.told.filter(QString::fromUtf8(c.boxAfter)).isEmpty())
        << "the box after the change";
  }
  const grid::Grid& g = sheet();
  EXPECT_EQ(g.text(rowOf(105), dayCol()), QString()) << "the first click and Delete";
  EXPECT_EQ(g.text(rowOf(106), dayCol()), QString()) << "the second click and Delete";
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
