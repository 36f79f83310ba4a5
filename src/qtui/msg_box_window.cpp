/*
 * Turns one request string into a message window: the constructor splits it into style, mode,
 * text, highlights, countdown and title and fills one of two text panes, a centred strip of
 * buttons and a countdown field. A pressed button leaves its caption as the answer, stores the
 * window's size and accepts. A mouse press on the window or in the rich pane stops the countdown.
 * Both panes and all three buttons are created whatever the request says, so later code can use
 * either pane or any button without a null check.
 */
#include "qtui/msg_box_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "common/command_reads.h"
#include "common/msg_box.h"
#include "common/ui_services.h"
#include "db/settings_store.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {

constexpr int kStripHeight = 29;  // 435 twips
constexpr int kButtonWidth = 65, kButtonHeight = 25;
// Left edges within the strip: the first button ends at 6 + 65 = 71, and the third ends at 140 +
// 65 = 205, the full strip width.
constexpr std::array<int, 3> kButtonLeft{6, 72, 140};
constexpr int kCountdownTickMs = 100;

}  // namespace

// Line breaks inside the text are kept as they come; a caller that wants CR LF throughout converts
// them first, as copySelection does.
QString boxCopyText(const QString& title, const QString& text) {
  const QString line = QStringLiteral("---------------------------\r\n");
  return line + title + QStringLiteral("\r\n") + line + text + QStringLiteral("\r\n") + line;
}

// The mask drops the flags 256 and 512, which defaultButton reads from the same style. Style 260
// (256 + 4) thus gives two captions here and the second button as default.
QStringList msgBoxCaptions(int style) {
  switch (style & 255) {
    case 0:
      return {"Ok"};
    case 1:
      return {"Ok", "Cancel"};
    case 2:
      return {"中止", "再試行", "無視"};
    case 3:
      return {"はい", "いいえ", "キャンセル"};
    case 4:
      return {"はい", "いいえ"};
    default:
      return {};
  }
}

MsgBoxWindow::MsgBoxWindow(const QString& request, QWidget* parent) : CountdownDialog(parent) {
  const common::MsgBoxParam req = common::splitMsgBoxParam(request);
  m_style = static_cast<int>(req.buttons);
  m_mode = static_cast<int>(req.textMode);
  resize(499, 369);  // 7485 x 5535 twips

  const QFont body = gothicFont(9.75, false);
  m_rich = new QTextEdit(this);
  m_rich->setFont(body);
  m_rich->setAcceptRichText(false);
  m_rich->setReadOnly(true);
  m_rich->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_rich->hide();
  m_plain = new QPlainTextEdit(this);
  m_plain->setFont(body);
  m_plain->setReadOnly(true);
  m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_plain->hide();
  m_time = new QLineEdit(this);
  m_time->setFont(gothicFont(11.25, false));
  m_time->setFrame(false);
  m_time->setReadOnly(true);
  m_time->setFocusPolicy(Qt::NoFocus);
  m_time->setFixedSize(40, 20);
  m_time->setAlignment(Qt::AlignRight);
  m_time->setStyleSheet("background: palette(button);");

  m_strip = new QWidget(this);
  m_strip->resize(kButtonLeft[2] + kButtonWidth, kStripHeight);
  for (int i = 0; i < 3; ++i) {
    m_buttons[i] = new QPushButton(m_strip);
    m_buttons[i]->setGeometry(kButtonLeft[i], 0, kButtonWidth, kButtonHeight);
    // Focus alone must not turn a button into the default: Enter stays with the one chosen by
    // defaultButton.
    m_buttons[i]->setAutoDefault(false);
    m_buttons[i]->hide();
    connect(m_buttons[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { press(i); }));
  }

  // Load steps: the body, the buttons, the countdown, the title, on top.
  if (m_mode == 1) {
    m_plain->setPlainText(req.text);
    m_plain->show();
  } else {
    m_rich->setPlainText(req.text);
    // Needs the text in place, since it searches the document.
    colourHighlights(req);
    m_rich->show();
    // A press inside a scrolled text pane goes to its viewport, not to this window's
    // mousePressEvent.
    m_rich->viewport()->installEventFilter(this);
  }
  const QStringList captions = msgBoxCaptions(m_style);
  for (int i = 0; i < captions.size(); ++i) {
    m_buttons[i]->setText(captions[i]);
    m_buttons[i]->show();
  }
  // The strip ends at its last visible button, so that layoutControls centres only what is shown:
  // 71 pixels wide for one button, 137 for two, 205 for three.
  if (!captions.isEmpty())
    m_strip->resize(kButtonLeft[captions.size() - 1] + kButtonWidth, kStripHeight);
  if (QPushButton* def = defaultButton()) {
    def->setDefault(true);
    // The focus is set once the event loop runs. The button is the timer's context, so nothing is
    // called if the window is gone by then.
    QTimer::singleShot(10, def, [def] { def->setFocus(Qt::OtherFocusReason); });
  }

  if (req.autoCloseMs > 0) startCountdown(req.autoCloseMs, kCountdownTickMs);
  setWindowTitle(req.title);
  SetTopMost(this, false);

  auto* selectAllAction = new QAction("すべて選択", this);
  selectAllAction->setShortcut(QKeySequence("Ctrl+A"));
  connect(selectAllAction, &QAction::triggered, this,
          qtui::reportErrors(this, &MsgBoxWindow::selectAll));
  auto* copyAction = new QAction("コピー", this);
  copyAction->setShortcut(QKeySequence("Ctrl+C"));
  connect(copyAction, &QAction::triggered, this,
          qtui::reportErrors(this, &MsgBoxWindow::copySelection));
  // Valid in the whole window, so that both keys also work while a button has the focus.
  for (QAction* a : {selectAllAction, copyAction}) a->setShortcutContext(Qt::WindowShortcut);
  // A shortcut acts only once its action belongs to a widget; the menu below shows the same two
  // actions.
  addActions({selectAllAction, copyAction});
  m_rich->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_rich, &QWidget::customContextMenuRequested, this,
          qtui::reportErrors(this, [this, selectAllAction, copyAction](QPoint p) {
            QMenu menu(this);
            menu.addAction(selectAllAction);
            menu.addAction(copyAction);
            menu.exec(m_rich->mapToGlobal(p));
          }));
  // Qt sends a hidden window's resize event only when it is shown, so the first layout is done by
  // hand, after the strip has its final width.
  layoutControls();
}

QPushButton* MsgBoxWindow::defaultButton() const {
  const int shown = static_cast<int>(msgBoxCaptions(m_style).size());
  if (shown == 0) return nullptr;
  // 256 wins over 512 when both are set. An index past the last button falls back to it: style 513
  // (512 + 1) asks for index 2, has two buttons and gets "Cancel".
  const int index = (m_style & 256) ? 1 : (m_style & 512) ? 2 : 0;
  return m_buttons[std::min(index, shown - 1)];
}

// Every occurrence, also one at the very first character, in the found
// text's own colour; -1 stands for red.
void MsgBoxWindow::colourHighlights(const common::MsgBoxParam& req) {
  QTextDocument* doc = m_rich->document();
  for (int i = 0; i < 3; ++i) {
    if (req.highlight[i].isEmpty()) continue;
    QTextCharFormat fmt;
    // The lowest byte is red, so 0xFF is pure red.
    fmt.setForeground(fromColorRef(req.colour[i] == -1 ? 0xFF : req.colour[i]));
    QTextCursor found = doc->find(req.highlight[i], 0);
    while (!found.isNull()) {
      found.mergeCharFormat(fmt);
      // The search goes on behind the last match, which ends the loop. Where matches of different
      // words overlap, the later word's colour stays.
      found = doc->find(req.highlight[i], found);
    }
  }
  m_rich->moveCursor(QTextCursor::Start);
}

// Rounds up: 1001 ms shows "2", 1000 ms and 1 ms both show "1". At zero the field is left as it is
// and false is returned.
bool MsgBoxWindow::showRemaining(qint64 remainingMs) {
  if (remainingMs <= 0) return false;
  // The seconds not yet over: "1" until the very end.
  m_time->setText(QString::number((remainingMs + 999) / 1000));
  return true;
}

void MsgBoxWindow::stopByClick() {
  stopCountdown();
  m_time->clear();
}

// The caption is itself the result, so changing a text in msgBoxCaptions changes what callers
// receive. The size is stored only here; the close box and the countdown leave the stored one
// alone.
void MsgBoxWindow::press(int index) {
  m_answer = m_buttons[index]->text();
  storeMsgBoxSize(width(), height());
  accept();
}

void MsgBoxWindow::copySelection() {
  QString text =
      m_mode == 1 ? m_plain->textCursor().selectedText() : m_rich->textCursor().selectedText();
  // The text cursor marks line breaks with the paragraph separator.
  text.replace(QChar::ParagraphSeparator, "\r\n");
  if (text.isEmpty()) {
    // Unlike selectedText, toPlainText separates lines with a plain line feed.
    text = m_mode == 1 ? m_plain->toPlainText() : m_rich->toPlainText();
    text = boxCopyText(windowTitle(), text.replace(u'\n', QStringLiteral("\r\n")));
  }
  ui::services().setClipboardText(text);
}

void MsgBoxWindow::selectAll() {
  if (m_mode == 1) {
    m_plain->selectAll();
    SetCtrlFocus(m_plain);
  } else {
    m_rich->selectAll();
    SetCtrlFocus(m_rich);
  }
}

// At 499 x 369 with three buttons the strip lies at (147, 340) and the text takes 479 x 320 from
// (10, 10), ending 10 pixels above the strip. The lower bound of 0 keeps a very small window from
// asking for negative sizes.
void MsgBoxWindow::layoutControls() {
  const int w = width(), h = height();
  m_strip->move((w - m_strip->width()) / 2, h - m_strip->height());
  const QRect body(10, 10, std::max(w - 20, 0), std::max(m_strip->y() - 20, 0));
  m_rich->setGeometry(body);
  m_plain->setGeometry(body);
  m_time->move(w - m_time->width() - 10, h - m_time->height());
}

void MsgBoxWindow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  layoutControls();
}

// Only a button, the close box and the countdown end the window; Esc does
// not.
void MsgBoxWindow::keyPressEvent(QKeyEvent* e) {
  // QDialog would reject on this key, so it is taken before the base class sees it.
  if (e->matches(QKeySequence::Cancel)) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void MsgBoxWindow::mousePressEvent(QMouseEvent* e) {
  stopByClick();
  QDialog::mousePressEvent(e);
}

bool MsgBoxWindow::eventFilter(QObject* o, QEvent* e) {
  // The press is only noted, not consumed here, so that it can still start a selection.
  if (o == m_rich->viewport() && e->type() == QEvent::MouseButtonPress) stopByClick();
  return QDialog::eventFilter(o, e);
}

void storeMsgBoxSize(int widthPx, int heightPx) {
  // The window's own size: bookkeeping, written only where it differs from
  // what the file holds, and logged when it cannot be written.
  common::WriteOwnPlace(QStringLiteral("メッセージ画面のサイズ"), [&] {
    const QString error = db::SetDtIfChanged(db::keys::T_設定値::幅_MyMsgBox, widthPx);
    // The height is written only after the width succeeded; the first error is the one handed
    // back.
    return error.isEmpty() ? db::SetDtIfChanged(db::keys::T_設定値::高_MyMsgBox, heightPx) : error;
  });
}

}  // namespace qtui
