#pragma once
// One table over every window that reads at its opening and writes at a
// way out (保存, キャンセル, 閉じる, a page change, the close box, Esc):
// the window's load fails (another program holds the file during the load
// only, or the file lacks the saved query the load reads), the user is told
// what could not be read, and after the way out every table the window
// could write reads back unchanged. The rows are given by the folders'
// files beside this one (INSTANTIATE_TEST_SUITE_P of WindowWhoseLoadFails).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <vector>

#include "app/qt_test_support.h"
#include "app/sample_ward_fixture.h"
#include "common/scripted_ui.h"
#include "support/failed_loads.h"

namespace apptest {

// A way out of a window, taken as the user takes it.
struct WayOut {
  const char* name;
  std::function<void(QWidget*)> take;
};

// The button captioned `caption` of the window, clicked.
inline WayOut clickButton(const char* name, const QString& caption) {
  return {name, [caption](QWidget* w) {
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
              if (b->text() == caption && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
              }
            ADD_FAILURE() << "no button " << caption.toStdString();
          }};
}
inline WayOut closeBox() {
  return {"CloseBox", [](QWidget* w) { qttest::closeByTitleBar(w); }};
}
inline WayOut escape() {
  return {"Esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }};
}

// A window of the table.
struct FailedLoadWindow {
  const char* name;
  // A saved query (view) that the window's load reads: dropped for
  // QueryMissing; "" for a window whose load reads none (HeldDuringLoad
  // only).
  QString query;
  // Every table the window could write at a way out.
  QStringList tables;
  // Opens the window as the user does (its load runs now) and runs `use`
  // with it once it is up; returns once the window is gone (or at once,
  // for a window that stays beside the control window).
  std::function<void(SampleWardProgram&, const std::function<void(QWidget*)>& use)> open;
  std::vector<WayOut> waysOut;
  // Steps before the failure begins, when the window's load needs them (a
  // creation whose candidates a list shows); what they write is not the
  // window's.
  std::function<void(SampleWardProgram&)> prepare = {};
};

inline void PrintTo(const FailedLoadWindow* w, std::ostream* os) { *os << w->name; }

struct FailedLoadCase {
  const FailedLoadWindow* window;
  testsupport::LoadFailure failure;
  const WayOut* way;
};
inline void PrintTo(const FailedLoadCase& c, std::ostream* os) {
  *os << c.window->name << '_' << testsupport::loadFailureName(c.failure) << '_' << c.way->name;
}
// Every window × failure × way out of `windows` (which outlive the table).
inline std::vector<FailedLoadCase> failedLoadCases(const std::vector<FailedLoadWindow>& windows) {
  std::vector<FailedLoadCase> cases;
  for (const FailedLoadWindow& w : windows)
    for (testsupport::LoadFailure f :
         {testsupport::LoadFailure::HeldDuringLoad, testsupport::LoadFailure::QueryMissing})
      if (f == testsupport::LoadFailure::HeldDuringLoad || !w.query.isEmpty())
        for (const WayOut& way : w.waysOut) cases.push_back({&w, f, &way});
  return cases;
}
inline std::string failedLoadCaseName(const testing::TestParamInfo<FailedLoadCase>& info) {
  std::ostringstream os;
  PrintTo(info.param, &os);
  return os.str();
}

// Whether the user was told what could not be read.
inline bool toldWhatCouldNotBeRead(const ui::ScriptedUi& ui) {
  return ui.texts(QStringLiteral("msgBox")).filter(QStringLiteral("読み込めませんでした")).size() >
         0;
}
// The way out taken, every question answered OK; a window that refused to
// write and stays is closed by the title bar's close box then.
inline void takeWayOut(ui::ScriptedUi& ui, QWidget* opened, const WayOut& way) {
  QPointer<QWidget> window(opened);
  ui.msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  way.take(window);
  qttest::settle();
  if (window && window->isVisible()) qttest::closeByTitleBar(window);
  qttest::settle();
  ui.msgBoxAnswers.clear();
}

class WindowWhoseLoadFails : public SampleWardProgram,
                             public testing::WithParamInterface<FailedLoadCase> {};

}  // namespace apptest
