#pragma once
// What the condition-window tests share: a modal dialog answered as soon as
// it is up, and a fixture that opens one window on the period database.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <ostream>

#include "app/qt_test_support.h"
#include "support/period_db_fixture.h"
#include "views/input_dlg.h"

namespace conditionstest {

// Runs `f` on the next modal window that `skip` does not pass over, as soon
// as it is up; a check that failed before pressing a button leaves no dialog
// behind.
inline void whenModal(std::function<void(QWidget*)> f,
                      std::function<bool(QWidget*)> skip = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, f, skip] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || (skip && skip(w))) return;
    timer->stop();
    timer->deleteLater();
    f(w);
    if (QApplication::activeModalWidget() == w) w->close();
  });
  timer->start();
}

// How the user leaves a condition window without storing: its cancelling
// button, or the title bar's close box, which the window system turns into
// a close event of the window; either asks the same question.
enum class Leaving { Button, CloseBox };
inline const char* leavingName(Leaving how) {
  return how == Leaving::Button ? "Button" : "CloseBox";
}
inline void PrintTo(Leaving how, std::ostream* os) { *os << leavingName(how); }
inline void leave(QWidget* window, QAbstractButton* button, Leaving how) {
  if (how == Leaving::Button) {
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    qttest::closeByTitleBar(window);
  }
  qttest::settle();
}

// One window of type W on the period database, with the input dialogs'
// exchange cleared before and after.
template <typename W>
class ConditionWindowTest : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    conditions::resetInputDlgParam();
  }
  void TearDown() override {
    w.reset();
    conditions::resetInputDlgParam();
    PeriodDb::TearDown();
  }
  void open() {
    w.reset(new W);
    w->show();
    qttest::waitTimersFired(w.get());
  }
  // The texts and titles of the message boxes shown so far.
  QStringList boxes() { return this->m_ui->texts(QStringLiteral("msgBox")); }
  QStringList titles() { return this->m_ui->titles(QStringLiteral("msgBox")); }
  QStringList history() { return this->rows("SELECT 更新テーブル FROM T_管理_更新履歴"); }
  // The fixture's combination conditions No 2 and group No 3 have a shift
  // without a count, which the staffing window's check refuses at a save.
  void completeCombinationCounts() {
    this->exec(QStringLiteral("UPDATE T_Work_組み合せ条件 SET 人数 = 1 WHERE [No] = 2"));
    this->exec(QStringLiteral("UPDATE T_Work_組み合せ条件_Group SET 人数 = 3 WHERE [No] = 3"));
  }
  // The first row of a query, "" for none.
  QString setting(const char* sql) {
    const QStringList r = this->rows(QString::fromUtf8(sql));
    return r.isEmpty() ? QString() : r[0];
  }
  // The window grid's current cell and the selection's other corner.
  void at(int r, int c, int rSel = -1, int cSel = -1) {
    w->grid.setRow(r);
    w->grid.setCol(c);
    w->grid.setRowSel(rSel < 0 ? r : rSel);
    w->grid.setColSel(cSel < 0 ? c : cSel);
  }

  std::unique_ptr<W> w;
};

}  // namespace conditionstest
