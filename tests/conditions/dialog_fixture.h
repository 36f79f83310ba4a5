#pragma once
// Window tests of the small input dialogs: a fresh exchange, shell and
// period state per test, the sample shift types, the 46 colours of the
// palette, scripted UI services, and helpers that drive a modal dialog.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <functional>

#include "app/qt_test_support.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/first_db_fixture.h"
#include "support/period_fixture.h"
#include "views/input_dlg.h"

namespace dlgtest {

// 補色 of colour n in the fixture's palette: a number of its own for each,
// so that a test reading the wrong row fails.
inline int complementOf(int n) { return (n + 7) % 46; }

inline void setPalette(int count) {
  vb::VArray2& t = model::period().ColorTable;
  t.redim(count, 2);
  t(0, 0) = count;
  for (int r = 1; r <= count; ++r) {
    t(r, model::colorcol::No) = r - 1;
    t(r, model::colorcol::補色) = complementOf(r - 1);
  }
}

// Runs `f` as soon as the dialog is the modal window (the dialogs with
// Japanese names have no meta object of their own to cast to). The poll
// ends with the dialog, so a test that fails early leaves none behind.
inline void whenModal(QWidget* dialog, std::function<void()> f) {
  auto* timer = new QTimer(dialog);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, dialog, f] {
    // Up means shown and active, so that its focus has settled.
    if (QApplication::activeModalWidget() != dialog || !dialog->isActiveWindow()) return;
    timer->stop();
    timer->deleteLater();
    f();
  });
  timer->start();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::resetState();
    model::resetPeriod();
    conditions::resetInputDlgParam();
    testsupport::setSampleShiftTypes();
    setPalette(46);
  }
  void TearDown() override {
    conditions::resetInputDlgParam();
    model::resetPeriod();
    shell::resetState();
  }

  // Opens the dialog modally as a caller does and runs `act` once it is up;
  // returns the result of exec().
  template <typename D>
  int open(std::function<void(D*)> act, std::function<void(D*)> beforeShow = nullptr) {
    D dialog;
    if (beforeShow) beforeShow(&dialog);
    whenModal(&dialog, [&] { act(&dialog); });
    return dialog.exec();
  }

  ui::ScopedScriptedUi m_ui;
};

// A key typed into the widget; unhandled keys go on to its window.
inline void typeKey(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

inline void typeText(QWidget* w, const QString& text) {
  for (QChar c : text) typeKey(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, QString(c));
}

// Test names of table cases: their `name` field.
template <typename C>
std::string caseName(const ::testing::TestParamInfo<C>& info) {
  return info.param.name;
}

// How the dialog ends without a button.
enum class Closing { Esc, CloseBox };

inline const char* closingName(Closing c) { return c == Closing::Esc ? "Esc" : "CloseBox"; }
inline void PrintTo(Closing c, std::ostream* os) { *os << closingName(c); }

}  // namespace dlgtest
