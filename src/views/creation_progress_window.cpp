/*
 * Shows the generator's record of a creation attempt and passes a press of the stop button back to
 * it. The window keeps no state of the attempt: each new record goes through the installed
 * callback to showState(), which sets every changing widget from it.
 */
#include "views/creation_progress_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "common/period_state.h"
#include "common/ui_services.h"
#include "generator/generator_state.h"
#include "qtui/busy_input.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/record_window.h"

namespace views {

namespace {

// Turns null by itself when the window is deleted.
QPointer<frm処理中> g_window;

// A field for display only: it cannot be edited and never takes the focus.
QLineEdit* readOnlyLine(QWidget* parent, const QRect& r) {
  auto* box = new QLineEdit(parent);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  box->setGeometry(r);
  return box;
}

}  // namespace

frm処理中::frm処理中() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("処理中"));
  resize(420, 118);
  setFont(qtui::gothicFont(10, true));
  txt試行 = readOnlyLine(this, {8, 8, 300, 24});
  cmd中止 = new QPushButton(QStringLiteral("中止"), this);
  cmd中止->setGeometry(320, 8, 92, 26);
  PBar = new QProgressBar(this);
  PBar->setTextVisible(false);
  PBar->setGeometry(8, 38, 404, 14);
  txtMsg = readOnlyLine(this, {8, 58, 300, 24});
  Label3 = new QLabel(QStringLiteral("残分"), this);
  Label3->setGeometry(318, 58, 36, 24);
  txt残分 = readOnlyLine(this, {356, 58, 56, 24});
  txt残分->setAlignment(Qt::AlignRight);
  txtErr = readOnlyLine(this, {8, 88, 404, 24});
  QPalette red = txtErr->palette();
  red.setColor(QPalette::Text, Qt::red);
  txtErr->setPalette(red);
  connect(cmd中止, &QPushButton::clicked, this,
          qtui::reportErrors(this, [] { generator::PressProgressStop(); }));
  qtui::WorksWhileBusy(cmd中止);

  // The control window finds it by this name to hand it the focus.
  setObjectName(QStringLiteral("frm処理中"));
  // The window's address serves as its handle in the generator's state; the destructor sets it
  // back to 0 so that no handle of a deleted window remains.
  generator::state().ProcessingWnd = reinterpret_cast<quintptr>(this);
  qtui::ClearTopMost(this);
  qtui::placeWindow(this, qtui::progressPlace(model::period().ProgressPos,
                                              ui::services().screenSize(), size(), pos(), 2.9 / 5));
  // Dragged by its bar, as by the rest of its surface.
  qtui::enableDragMove(this);
}

frm処理中::~frm処理中() { generator::state().ProcessingWnd = 0; }

void frm処理中::showState(const generator::ProgressWindowState& s) {
  txtErr->setText(s.txtErr);
  txtErr->setVisible(s.txtErrVisible);
  txt試行->setText(s.txt試行);
  txtMsg->setText(s.txtMsg);
  txt残分->setText(s.txt残分);
  // A maximum below the minimum is raised to it, since std::clamp below needs ordered bounds. The
  // range comes before the value: QProgressBar ignores a value outside its range, so with 0 to 100
  // a 120 is shown as 100.
  PBar->setRange(s.pbarMin, std::max(s.pbarMin, s.pbarMax));
  PBar->setValue(std::clamp(s.pbarValue, PBar->minimum(), PBar->maximum()));
  cmd中止->setEnabled(s.cmd中止Enabled);
  // Comes last, so the window appears with its contents already set.
  setVisible(s.visible);
}

frm処理中* creationProgressWindow() { return g_window; }

void InstallCreationProgressWindow() {
  generator::SetProgressWindowView(
      [](const generator::ProgressWindowState& s) { showRecord(g_window, s); });
}

}  // namespace views
