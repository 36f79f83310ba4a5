#pragma once
// The optimiser's progress window frm最適化: the generator's record of it
// shown as a small window that fades in on the services' clock, can be
// dragged by its body and asks before its stop button stops the run.

#include <QWidget>

#include "generator/optimize_window.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace views {

class frm最適化 : public QWidget {
 public:
  frm最適化();
  ~frm最適化() override;
  void showState(const generator::OptimizeWindowState& s);
  // The fade-in: invisible for a second, opaque after two.
  void Timer1_Timer();
  void cmd中止_Click();

  QFrame* fr標準偏差;
  QLabel* lblHensati;
  QLabel* lbl標準偏差;
  QPushButton* cmd中止;
  QProgressBar* Prg;
  QLabel* lblMsg;
  QTimer* Timer1;

 private:
  qint64 m_loadTick;
};

// The window now loaded, or null.
frm最適化* optimizeWindow();
// Makes the optimiser's record show in this window.
void InstallOptimizeWindow();

}  // namespace views
