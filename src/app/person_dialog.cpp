/*
 * Lays out a fixed-size window with two buttons and wires each to its handler through
 * qtui::reportErrors. Saving is a question and, only after OK, a notice; no setting is written.
 * The window takes its title from the shell's AppTitle once, at construction, the message boxes at
 * each save.
 */
#include "app/person_dialog.h"

#include <QPushButton>

#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace app {

const char16_t kNoSpreadsheet[] = u"表計算ソフトが接続されていないため、設定を反映できません。";

frm個人別::frm個人別(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frm個人別"));
  setWindowTitle(shell::state().AppTitle);
  cmd設定保存 = new QPushButton(QStringLiteral("設定を保存"), this);
  cmd設定保存->setObjectName(QStringLiteral("cmd設定保存"));
  cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  // Two buttons and three gaps make the window 3 * 120 + 2 * 1500 = 3360 twips wide, converted to
  // pixels part by part.
  const int w = qtui::twipsToPx(1500), h = qtui::twipsToPx(450), gap = qtui::twipsToPx(120);
  cmd設定保存->setGeometry(gap, gap, w, h);
  cmdClose->setGeometry(2 * gap + w, gap, w, h);
  setFixedSize(3 * gap + 2 * w, 2 * gap + h);
  connect(cmd設定保存, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd設定保存_Click(); }));
  connect(cmdClose, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdClose_Click(); }));
  // Above every other window, in the upper middle of the screen.
  qtui::SetTopMost(this, false);
  // Comes after setFixedSize because width() and height() enter the sums; a third of the free
  // height stays above the window.
  const QSize screen = ui::services().screenSize();
  qtui::placeWindow(this, {(screen.width() - width()) / 2, (screen.height() - height()) / 3});
}

void frm個人別::cmd設定保存_Click() {
  ui::UiServices& ui = ui::services();
  const QString title = shell::state().AppTitle;
  if (ui.msgBox(QStringLiteral("設定を反映します。\r\nよろしいですね！"),
                ui::vbOKCancel | ui::vbSystemModal, title) != ui::vbOK)
    return;
  common::DspSplash(QStringLiteral("設定を保存中！"));
  ui.msgBox(QString::fromUtf16(kNoSpreadsheet), ui::vbOKOnly | ui::vbExclamation, title);
  common::DspSplash(QString());
}

void frm個人別::cmdClose_Click() { close(); }

}  // namespace app
