/*
 * Shows what the generator reports about a running optimisation and takes the user's wish to stop
 * back to it. InstallOptimizeWindow() registers a view that passes each reported state, with
 * g_window, to showRecord(); showState() turns such a state into texts and a bar. While the window
 * exists its address stands in the generator's state. A timer fades it in from the moment of
 * construction.
 */
#include "views/optimize_progress_window.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/period_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/generator_state.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/creation_progress_window.h"
#include "views/record_window.h"

namespace views {

namespace {

// Turns null by itself when the window is destroyed, and optimizeWindow() with it.
QPointer<frm最適化> g_window;

}  // namespace

frm最適化::frm最適化() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("最適化"));
  resize(300, 96);
  fr標準偏差 = new QFrame(this);
  fr標準偏差->setFrameShape(QFrame::Box);
  fr標準偏差->setGeometry(8, 8, 180, 30);
  lblHensati = new QLabel(QStringLiteral("分散計"), fr標準偏差);
  lblHensati->setFont(qtui::gothicFont(10, false));
  lblHensati->setGeometry(6, 4, 60, 22);
  lbl標準偏差 = new QLabel(QStringLiteral("8888.999"), fr標準偏差);
  lbl標準偏差->setFont(qtui::gothicFont(12, false));
  lbl標準偏差->setGeometry(70, 4, 104, 22);
  cmd中止 = new QPushButton(QStringLiteral("中止"), this);
  cmd中止->setFont(qtui::gothicFont(10, true));
  cmd中止->setGeometry(208, 8, 84, 30);
  Prg = new QProgressBar(this);
  Prg->setTextVisible(false);
  Prg->setGeometry(8, 44, 284, 16);
  lblMsg = new QLabel(QStringLiteral("最適化中"), this);
  lblMsg->setFont(qtui::gothicFont(10, true));
  lblMsg->setGeometry(8, 66, 284, 22);
  connect(cmd中止, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd中止_Click(); }));

  // The control window finds it by this name to hand it the focus.
  setObjectName(QStringLiteral("frm最適化"));
  // Kept as a bare number, which nothing resets by itself: the destructor has to set it back to 0.
  generator::state().OptimizeWnd = reinterpret_cast<quintptr>(this);
  qtui::ClearTopMost(this);
  const QSize screen = ui::services().screenSize();
  qtui::placeWindow(this,
                    qtui::progressPlace(model::period().ProgressPos, screen, size(), pos(), 0.5));
  // The places were made for a larger screen: the creation's progress
  // window stays uncovered, so that its stop button can be pressed.
  if (auto* creation = creationProgressWindow(); creation && creation->isVisible()) {
    const QRect other = creation->frameGeometry();
    // The title bar and borders are measured on the other window, since this one has no frame
    // before it is shown. If they add 2 by 30, the 300 by 96 window is placed as 302 by 126.
    const QSize frame = other.size() - creation->size();
    qtui::placeWindow(this, qtui::placeClearOf(QRect(pos(), size() + frame), other, screen));
  }
  lblMsg->setText(QStringLiteral("最適化しています！"));
  qtui::FormTr(this, 0);
  qtui::enableDragMove(this);
  Timer1 = new QTimer(this);
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, qtui::reportErrors(this, [this] { Timer1_Timer(); }));
  m_loadTick = ui::services().tickMs();
  Timer1->start();
}

frm最適化::~frm最適化() { generator::state().OptimizeWnd = 0; }

void frm最適化::showState(const generator::OptimizeWindowState& s) {
  lblMsg->setText(s.lblMsg.isEmpty() ? QStringLiteral("最適化しています！") : s.lblMsg);
  // An empty figure leaves the last one standing.
  if (!s.lbl標準偏差.isEmpty()) lbl標準偏差->setText(s.lbl標準偏差);
  // A maximum below the minimum is raised to it, as clamp needs ordered ends. With a range of 0 to
  // 10, a value of 12 shows as 10.
  Prg->setRange(s.prgMin, std::max(s.prgMin, s.prgMax));
  Prg->setValue(std::clamp(s.prgValue, Prg->minimum(), Prg->maximum()));
  setVisible(s.visible);
}

// The opacity follows the clock, not the number of ticks: at 1400 ms it is 400 / 4 = 100, at 2000
// ms 250, and the first tick after that sets 255 and ends the timer.
void frm最適化::Timer1_Timer() {
  const qint64 elapsed = ui::services().tickMs() - m_loadTick;
  if (elapsed > 2000) {
    qtui::FormTr(this, 255);
    Timer1->stop();
  } else if (elapsed > 1000) {
    qtui::FormTr(this, std::min<int>(255, vb::CLng((elapsed - 1000) / 4.0)));
  }
}

void frm最適化::cmd中止_Click() {
  // The second button, No, is the default, so a stray Enter does not stop the run.
  if (ui::services().msgBox(QStringLiteral("中止しますか？"), ui::vbYesNo + ui::vbDefaultButton2,
                            QStringLiteral("中止確認")) == ui::vbYes)
    generator::PressOptimizeStop();
}

frm最適化* optimizeWindow() { return g_window; }

void InstallOptimizeWindow() {
  generator::SetOptimizeWindowView(
      [](const generator::OptimizeWindowState& s) { showRecord(g_window, s); });
}

}  // namespace views
