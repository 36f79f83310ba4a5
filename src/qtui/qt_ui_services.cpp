#include "qtui/qt_ui_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QThread>
#include <QUrl>
#include <algorithm>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "model/period_load.h"
#include "qtui/busy_input.h"
#include "qtui/msg_box_window.h"
#include "qtui/progress_windows.h"
#include "qtui/splash_windows.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {

QMessageBox::StandardButton standardButton(int answer) {
  switch (answer) {
    case ui::vbCancel:
      return QMessageBox::Cancel;
    case ui::vbAbort:
      return QMessageBox::Abort;
    case ui::vbRetry:
      return QMessageBox::Retry;
    case ui::vbIgnore:
      return QMessageBox::Ignore;
    case ui::vbYes:
      return QMessageBox::Yes;
    case ui::vbNo:
      return QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon iconOf(int style) {
  switch (style & 0x70) {
    case ui::vbCritical:
      return QMessageBox::Critical;
    case ui::vbQuestion:
      return QMessageBox::Question;
    case ui::vbExclamation:
      return QMessageBox::Warning;
    case ui::vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A box stands above the window it speaks for, also when that window is
// kept on top: the box's parent is the window the user works in.
QWidget* boxParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// A text taller than the screen leaves the buttons out of reach: it goes
// into a scrolled pane that keeps the box within the screen's free area.
// The box wraps a line wider than half the screen (at most 500 pixels), as
// Qt's box does: the text's height is judged at that width.
void fitToScreen(QMessageBox* box, const QRect& area) {
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (!label || !grid) return;
  const int most = area.height() * 9 / 10;
  const int wrapAt = std::min(area.width() / 2, 500);
  const bool wordWrap = label->wordWrap();
  label->setWordWrap(false);
  const QSize unwrapped = label->sizeHint();
  // What the box holds besides the text: the buttons, the margins.
  const int rest = box->sizeHint().height() - unwrapped.height();
  label->setWordWrap(unwrapped.width() > wrapAt);
  const int textHeight = label->wordWrap() ? label->heightForWidth(wrapAt) : unwrapped.height();
  if (rest + textHeight <= most) {
    label->setWordWrap(wordWrap);
    return;
  }
  int row = 0, col = 0, rows = 0, cols = 0;
  grid->getItemPosition(grid->indexOf(label), &row, &col, &rows, &cols);
  grid->removeWidget(label);
  auto* pane = new QScrollArea(box);
  pane->setObjectName(QStringLiteral("msgbox_text_pane"));
  pane->setFrameShape(QFrame::NoFrame);
  pane->setWidgetResizable(true);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pane->setMinimumWidth(std::min(unwrapped.width(), wrapAt) +
                        pane->verticalScrollBar()->sizeHint().width());
  pane->setFixedHeight(std::max(most - rest, area.height() / 3));
  pane->setWidget(label);
  grid->addWidget(pane, row, col, rows, cols);
}

}  // namespace

QtUiServices::QtUiServices() {
  m_clock.start();
  WatchChangesForBusy(true);
}

QtUiServices::~QtUiServices() {
  WatchChangesForBusy(false);
  delete m_splash;
  delete m_boot;
}

int QtUiServices::msgBox(const QString& prompt, int style, const QString& title) {
  // What was given before the box is not the box's to take.
  DropInputBeforeBox();
  // Owned here, but gone with its parent should that close meanwhile.
  QPointer<QMessageBox> box =
      new QMessageBox(iconOf(style), title.isEmpty() ? shell::state().AppTitle : title, prompt,
                      QMessageBox::NoButton, boxParent());
  const std::vector<int> answers = ui::msgBoxButtons(style);
  std::vector<QAbstractButton*> buttons;
  for (int answer : answers) buttons.push_back(box->addButton(standardButton(answer)));
  box->setDefaultButton(static_cast<QPushButton*>(buttons[ui::msgBoxDefaultIndex(style)]));
  // Qt's box copies itself only on Windows; the program's boxes promise it.
  QObject::connect(new QShortcut(QKeySequence::Copy, box), &QShortcut::activated, box,
                   [this, box] { setClipboardText(boxCopyText(box->windowTitle(), box->text())); });
  if (style & ui::vbSystemModal) {
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
  }
  fitToScreen(box, screenArea(box->parentWidget() ? box->parentWidget()->geometry().center()
                                                  : QCursor::pos()));
  {
    const common::BoxUp up;
    box->exec();
  }
  QAbstractButton* clicked = box ? box->clickedButton() : nullptr;
  delete box;
  for (size_t i = 0; i < answers.size(); ++i)
    if (clicked == buttons[i]) return answers[i];
  // Closed by Esc or the close box: the cancelling answer, else the last one.
  for (int answer : answers)
    if (answer == ui::vbCancel) return answer;
  return answers.back();
}

QString QtUiServices::inputBox(const QString& prompt, const QString& title,
                               const QString& defaultText, bool* cancelled) {
  DropInputBeforeBox();
  bool ok = false;
  const QString text =
      QInputDialog::getText(boxParent(), title.isEmpty() ? shell::state().AppTitle : title, prompt,
                            QLineEdit::Normal, defaultText, &ok);
  if (cancelled) *cancelled = !ok;
  return ok ? text : QString("");
}

QString QtUiServices::messageWindow(const QString& request, QSize sizePx) {
  DropInputBeforeBox();
  QPointer<MsgBoxWindow> window = new MsgBoxWindow(request, boxParent());
  // The size inside the frame, the one the window stores: its frame is known
  // only once a window manager has framed it.
  if (sizePx.width() > 0 && sizePx.height() > 0) window->resize(sizePx);
  // Centred on the screen, not over its parent.
  const QSize screen = screenSize();
  const QSize outer = window->frameGeometry().size();
  placeWindow(window,
              {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2});
  {
    const common::BoxUp up;
    window->exec();
  }
  const QString answer = window ? window->answer() : QString();
  delete window;
  return answer;
}

void QtUiServices::waitNotice(const QString& message, int waitMs) {
  DropInputBeforeBox();
  WaitNoticeWindow window(message, waitMs);
  window.exec();
}

void QtUiServices::splash(const ui::SplashRequest& request) {
  if (request.message.isEmpty()) {
    delete m_splash;
    return;
  }
  if (!m_splash) m_splash = new SplashWindow;
  m_splash->apply(request);
}

void QtUiServices::statusBar(const QString& text) {
  if (statusBarHook) statusBarHook(text);
}

void QtUiServices::statusLabel(const QString& text) {
  if (statusLabelHook) statusLabelHook(text);
}

void QtUiServices::bootSplash(const QString& message) {
  if (message.isEmpty()) {
    CloseForm(m_boot, false);
  } else {
    if (!m_boot) m_boot = new BootSplash;
    m_boot->showText(message);
  }
}

void QtUiServices::bootSplashProgress(const QString& text) {
  if (m_boot && m_boot->isVisible()) m_boot->lblProgress()->setText(text);
}

void QtUiServices::doEvents() {
  const common::DataChangesHeld midCommand;
  // While a change of the file is open, or the roster shown is being
  // replaced, the program is busy: what the user clicks or types goes, and
  // no command of the user's begins within it.
  const db::Connection& cn = db::Cn();
  ProcessEventsWhileBusy((cn.isOpen() && cn.transactionLevel() > 0) || model::WholeLoadRuns());
}

void QtUiServices::sleepMs(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 QtUiServices::tickMs() { return m_clock.elapsed(); }
QDateTime QtUiServices::now() { return QDateTime::currentDateTime(); }

QString QtUiServices::clipboardText() { return QGuiApplication::clipboard()->text(); }

bool QtUiServices::setClipboardText(const QString& text) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->setText(text);
  return cb->text() == text;
}

bool QtUiServices::setClipboardHtml(const QString& html, const QString& plainText) {
  auto* data = new QMimeData;
  data->setHtml(html);
  data->setText(plainText);
  QClipboard* cb = QGuiApplication::clipboard();
  cb->setMimeData(data);
  return cb->text() == plainText;
}

// Addresses with a scheme go as they are, anything else is a local file or
// folder; no shell ever sees the text.
bool QtUiServices::openExternal(const QString& target) {
  const QUrl url(target);
  const bool isAddress = url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(target);
  return QDesktopServices::openUrl(
      isAddress ? url : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

QSize QtUiServices::screenSize() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize();
}

// Without the desktop's panels, so that what they cover stays reachable.
QRect QtUiServices::screenArea(QPoint point) {
  const QScreen* s = QGuiApplication::screenAt(point);
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(QPoint(0, 0), screenSize());
}

QPoint QtUiServices::mousePosition() { return QCursor::pos(); }

}  // namespace qtui
