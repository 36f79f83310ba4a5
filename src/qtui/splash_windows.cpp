/*
 * Two frameless windows that show text while the program is busy. SplashWindow is recoloured,
 * resized and placed afresh by each request given to apply(), and its handle stays in the shared
 * shell state from construction to destruction. BootSplash has a fixed size and runs on its own
 * one-second timer, which flashes the message, counts the seconds and closes the window once it is
 * found hidden. Both delete themselves when closed, so they have to be created with new, and a
 * plain pointer kept to one dangles after that.
 */
#include "qtui/splash_windows.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "common/cp932.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/vb_format.h"
#include "qtui/busy_input.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {

constexpr int kSplashHeight = 85;  // 1275 twips: one line of 36-point text

QSize screenSize(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1920, 1080);
}

// Both colours are COLORREF values with blue in the high byte: 0xD000 is a mid green. The
// background goes to the window and only the text colour to the label, so calling this for each
// label repaints the same window.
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
  // winId() creates the native window at once, so the handle is valid before the first show().
  shell::state().SplashHwnd = static_cast<long>(winId());
}

SplashWindow::~SplashWindow() { shell::state().SplashHwnd = 0; }

void SplashWindow::apply(const ui::SplashRequest& request) {
  const long fore = request.foreColor == -1 ? 0xD000 : request.foreColor;
  const long back = request.backColor == -1 ? 0xE0FFE0 : request.backColor;
  setColours(this, m_msg, fore, back);
  setColours(this, m_sub, fore, back);
  // The width follows the text: a byte width of 20 gives (20 + 4) * 350 = 8400 twips, which is 560
  // pixels at 15 twips each.
  const int width = twipsToPx((cp932::byteWidth(request.message) + 4) * 350.0);
  resize(width, kSplashHeight);
  m_msg->resize(width - m_msg->x(), m_msg->sizeHint().height());
  m_sub->setGeometry(m_msg->x(), kSplashHeight - 20, width - m_msg->x(), 18);
  show();
  FormTr(this, request.alpha);
  // Placed only after the resize, since the position is worked out from size().
  placeWindow(this,
              progressPlace(model::period().ProgressPos, screenSize(this), size(), pos(), 1.2 / 5));
  m_msg->setText(request.message);
  m_sub->setText(request.subMessage);
  // The work it tells of may keep the program from its events: it shows
  // now, in front.
  ShowNow(this);
}

namespace {

// Blue is the high byte here too, so the text flashes between pure blue and a lighter blue on pale
// green.
constexpr long kBootBack = 0xC0FFC0;
constexpr long kBootFore = 0xFF0000;
constexpr long kBootFlash = 0xFF8080;

QLabel* bootLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
  label->setFont(font);
  return label;
}

void setTextColour(QLabel* label, long bgr) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, fromColorRef(bgr));
  label->setPalette(p);
}

}  // namespace

BootSplash::BootSplash() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen) {
  setObjectName(QStringLiteral("frmBootSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(twipsToPx(13215), twipsToPx(1125));
  QPalette back = palette();
  back.setColor(QPalette::Window, fromColorRef(kBootBack));
  setPalette(back);
  setAutoFillBackground(true);
  QFont big = gothicFont(36, true);
  big.setItalic(true);
  m_msg = bootLabel(this, 120, 120, 12975, 855, big);
  m_msg->setObjectName(QStringLiteral("lblMsg"));
  setTextColour(m_msg, kBootFore);
  m_progress = bootLabel(this, 3780, 840, 6525, 225, gothicFont(11.25, true));
  m_progress->setObjectName(QStringLiteral("lblProgress"));
  setTextColour(m_progress, kBootFore);
  m_time = bootLabel(this, 12270, 720, 825, 255, font());
  m_time->setObjectName(QStringLiteral("lblTime"));
  setTextColour(m_time, 0xC0C0C0);
  SetTopMost(this, false);
  enableDragMove(this);
  m_loadedAt = ui::services().tickMs();
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, qtui::reportErrors(this, &BootSplash::Timer1_Timer));
  m_timer->start();
}

BootSplash::~BootSplash() { m_timer->stop(); }

void BootSplash::showText(const QString& text) {
  const QSize screen = ui::services().screenSize();
  // Centred across, and 14% of the free height from the top: on a 1080-pixel screen the 75-pixel
  // window lands at 1005 * 0.7 / 5 = 140.
  placeWindow(this, {(screen.width() - width()) / 2,
                     static_cast<int>((screen.height() - height()) * 0.7 / 5)});
  m_msg->setText(text);
  show();
}

// The timer starts in the constructor, so a splash that has not been shown by its first tick is
// closed just like one hidden later.
void BootSplash::Timer1_Timer() {
  if (!isVisible()) {
    m_timer->stop();
    close();
    return;
  }
  SetTopMost(this, false);
  // The label's own colour is the flash state: any colour other than kBootFore turns back to
  // kBootFore on the next tick.
  const bool first = m_msg->palette().color(QPalette::WindowText) == fromColorRef(kBootFore);
  setTextColour(m_msg, first ? kBootFlash : kBootFore);
  const double seconds = static_cast<double>(ui::services().tickMs() - m_loadedAt) / 1000.0;
  m_time->setText(vb::Format(seconds, QStringLiteral("#")));
  // Kept last because the events run here may close the window; no member is touched afterwards.
  ui::services().doEvents();
}

}  // namespace qtui
