/*
 * Two frameless windows that show progress texts. SplashWindow takes its whole look from a
 * request, with the width worked out from the message, while BootSplash has a fixed size and
 * changes only its text. Both delete themselves when closed, so a pointer to one must not be used
 * after that.
 */
#include "common/qt/splash_windows.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "common/cp932.h"
#include "common/qt/qt_convert.h"
#include "common/qt/window_routines.h"
#include "common/shell_state.h"
#include "model/period_state.h"

namespace qtui {

namespace {

constexpr int kSplashHeight = 85;  // 1275 twips: one line of 36-point text

QSize screenSize(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1920, 1080);
}

// Only the window gets the background colour; the label paints none of its own and lets it show
// through.
void setColours(QWidget* w, QLabel* label, long fore, long back) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, fromColorRef(back));
  w->setPalette(p);
  QPalette lp = label->palette();
  lp.setColor(QPalette::WindowText, fromColorRef(fore));
  label->setPalette(lp);
}

}  // namespace

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  m_msg = new QLabel("設定を保存しています", this);
  m_msg->setFont(gothicFont(36, true));
  m_msg->move(8, 10);  // 120, 150 twips
  m_sub = new QLabel(this);
  m_sub->setFont(gothicFont(10, true));
  resize(400, kSplashHeight);
  setColours(this, m_msg, 0xD000, 0xE0FFE0);
  setColours(this, m_sub, 0xD000, 0xE0FFE0);
  ClearTopMost(this);
  enableDragMove(this);
  // winId() creates the native window if need be, so the handle is known before the first show.
  shell::state().SplashHwnd = static_cast<long>(winId());
}

SplashWindow::~SplashWindow() { shell::state().SplashHwnd = 0; }

void SplashWindow::apply(const ui::SplashRequest& request) {
  // -1 asks for the default colours, the same ones the constructor sets.
  const long fore = request.foreColor == -1 ? 0xD000 : request.foreColor;
  const long back = request.backColor == -1 ? 0xE0FFE0 : request.backColor;
  setColours(this, m_msg, fore, back);
  setColours(this, m_sub, fore, back);
  // The width follows the CP932 byte count, in which a full-width character counts as two, plus 4
  // bytes of room. Ten such characters give (20 + 4) * 350 = 8400 twips, or 560 pixels at 15 twips
  // each.
  const int width = twipsToPx((cp932::byteWidth(request.message) + 4) * 350.0);
  resize(width, kSplashHeight);
  m_msg->resize(width - m_msg->x(), m_msg->sizeHint().height());
  m_sub->setGeometry(m_msg->x(), kSplashHeight - 20, width - m_msg->x(), 18);
  show();
  FormTr(this, request.alpha);
  // The place is computed from size(), so the resize above has to come first.
  move(progressPlace(model::period().ProgressPos, screenSize(this), size(), pos(), 1.2 / 5));
  m_msg->setText(request.message);
  m_sub->setText(request.subMessage);
}

BootSplash::BootSplash() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_msg = new QLabel(this);
  m_msg->setFont(gothicFont(12, true));
  m_msg->setAlignment(Qt::AlignCenter);
  resize(480, 60);
  m_msg->setGeometry(rect());
}

void BootSplash::showText(const QString& text) {
  const QSize screen = screenSize(this);
  // The top edge lies at 14 % of the free height: on a 1080-pixel screen (1080 - 60) * 0.7 / 5
  // gives 142.
  move((screen.width() - width()) / 2, static_cast<int>((screen.height() - height()) * 0.7 / 5));
  m_msg->setText(text);
  show();
}

}  // namespace qtui
