/*
 * Shows a modal list of possible shift exchanges, carries out the chosen one on the roster sheet
 * and can take it back. Choosing a row parses the two member rows and the day out of its text into
 * fields that the exchange, the undo and the flashing then share. An exchange locks the list until
 * it is undone, so those fields still name the same pair and day when the undo runs. The generator
 * side opens the window through a callback registered at the end.
 */
#include "views/swap_list_window.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/member_lookup.h"
#include "common/online_help.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "model/grid_bridge.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace views {

namespace {

// A prompt containing this text is shown in red; the exchange button is enabled all the same.
const QString kRefused = QStringLiteral("<…>");
constexpr int kMargin = 5;

}  // namespace

frmリストボックス_交換::frmリストボックス_交換(const generator::SwapListRequest& request,
                                               QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("交換勤務可能リスト"));
  lblPromptTop = new QLabel(request.lblPromptTop, this);
  hlp交換可能勤務リスト = new QLabel(QStringLiteral("<a href=\"help\">?</a>"), this);
  connect(hlp交換可能勤務リスト, &QLabel::linkActivated, this,
          qtui::reportErrors(this, [this] { hlp交換可能勤務リスト_Click(); }));
  frItem = new QFrame(this);
  frItem->setFrameShape(QFrame::StyledPanel);
  lstItem = new QListWidget(frItem);
  lstItem->setFont(qtui::gothicFont(10, false));
  lstItem->addItems(request.lstItem);
  // With the frame disabled no row can be chosen, and since only a chosen row enables the exchange
  // button, the list is then for reading only.
  frItem->setEnabled(request.frItemEnabled);
  lblPromptBottom = new QLabel(this);
  lblPromptBottom->setWordWrap(true);
  frBottom = new QFrame(this);
  auto* buttons = new QHBoxLayout(frBottom);
  const QStringList captions{QStringLiteral("交換"), QStringLiteral("戻す"),
                             QStringLiteral("閉じる")};
  for (int i = 0; i < 3; ++i) {
    cmdOk[i] = new QPushButton(captions[i], frBottom);
    buttons->addWidget(cmdOk[i]);
    // The index is captured by value because the loop variable is gone by the time a button is
    // clicked.
    connect(cmdOk[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdOk_Click(i); }));
  }
  setButton(0, false);
  setButton(1, false);
  // Follows the current row rather than clicks, so the arrow keys choose as well, while clicking
  // the row that is already current raises nothing.
  connect(lstItem, &QListWidget::currentRowChanged, this,
          qtui::reportErrors(this, [this] { lstItem_Click(); }));

  resize(480, 450);
  qtui::SetListHScroll(lstItem, 1);
  // Both sizes must be positive to count: a request of 600 by 0 keeps 480 by 450.
  if (request.width > 0 && request.height > 0) resize(request.width, request.height);
  // At the pointer, once its size is known.
  qtui::placeWindow(this, ui::services().mousePosition());
  qtui::SetTopMost(this, false);
}

void frmリストボックス_交換::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QDialog::resizeEvent(e);
    // Placed from the edges inwards, as each step reads geometry set before it. At 480 by 450 the
    // buttons start at 406, the bottom prompt at 365 and the list frame at 23, which leaves the
    // frame 337 high.
    const int w = width();
    const int h = height();
    hlp交換可能勤務リスト->setGeometry(w - kMargin - 16, kMargin, 16, 18);
    lblPromptTop->setGeometry(2 * kMargin, kMargin, hlp交換可能勤務リスト->x() - 2 * kMargin, 18);
    frBottom->setGeometry(0, h - 44, w, 44);
    lblPromptBottom->setGeometry(2 * kMargin, frBottom->y() - kMargin - 36, w - 2 * kMargin, 36);
    const int top = lblPromptTop->geometry().bottom() + 1;
    frItem->setGeometry(0, top, w, lblPromptBottom->y() - kMargin - top);
    lstItem->setGeometry(frItem->contentsRect());
  });
}

// Bold marks the step that can be taken next; of exchange and undo at most one is on at a time.
void frmリストボックス_交換::setButton(int index, bool on) {
  QFont f = cmdOk[index]->font();
  f.setBold(on);
  cmdOk[index]->setFont(f);
  cmdOk[index]->setEnabled(on);
}

QString frmリストボックス_交換::linePrompt(const QString& question) const {
  QString prompt = generator::JoinLineFields(m_line, 6);
  common::NormalizeSpc(prompt);
  // The gap is added after the normalizing, which therefore cannot alter it.
  return prompt + QStringLiteral("   ") + question;
}

void frmリストボックス_交換::setPrompt(const QString& text, const QColor& color) {
  lblPromptBottom->setText(text);
  QPalette pal = lblPromptBottom->palette();
  pal.setColor(QPalette::WindowText, color);
  lblPromptBottom->setPalette(pal);
}

void frmリストボックス_交換::flashPair() {
  model::FlashCellPair(model::sheets().flxSheet, m_memberA, m_memberB, m_day, 1, 10);
}

void frmリストボックス_交換::lstItem_Click() {
  if (!frItem->isEnabled() || !lstItem->currentItem()) return;
  m_line = lstItem->currentItem()->text();
  // The row is the number before the colon: a top prompt starting "12:" gives 12.
  m_memberA = vb::CLng(vb::Val(lblPromptTop->text().section(u':', 0, 0)));
  const QStringList fields = m_line.split(u'\t');
  if (fields.size() < 3) return;
  setButton(0, false);
  m_memberB = vb::CLng(vb::Val(fields.value(3).section(u':', 0, 0)));
  m_day = vb::CLng(vb::Val(fields.value(8)));
  const QString prompt = linePrompt(QStringLiteral("交換しますか？"));
  setPrompt(prompt, prompt.contains(kRefused) ? Qt::red : Qt::blue);
  // While the pair flashes the frame is off, so a row change arriving meanwhile returns at the
  // first check and cannot replace the pair.
  frItem->setEnabled(false);
  flashPair();
  frItem->setEnabled(true);
  setButton(0, true);
}

void frmリストボックス_交換::cmdOk_Click(int index) {
  if (index == 2) {
    // Closing undoes nothing: an exchange already made stays.
    close();
    return;
  }
  if (index == 0) {
    QString detail = generator::JoinLineFields(m_line, 7);
    common::NormalizeSpc(detail);
    const QString question =
        QStringLiteral("「") + QString::number(common::GetMemberIdFromRow(m_memberA)) +
        QStringLiteral("：") + common::GetMemberNameFromRow(m_memberA) + QStringLiteral("」 を、") +
        QStringLiteral("下記で交換しますか？") + QStringLiteral("\r\n\r\n") + detail;
    if (ui::services().msgBox(question, ui::vbOKCancel, QStringLiteral("勤務交換")) != ui::vbOK)
      return;
    setButton(0, false);
    // Stays off until the undo, which needs the pair and day of this row.
    frItem->setEnabled(false);
  } else {
    if (ui::services().msgBox(QStringLiteral("元に戻しますか？"), ui::vbOKCancel,
                              QStringLiteral("元に戻す")) != ui::vbOK)
      return;
    lblPromptBottom->clear();
    setButton(1, false);
  }
  lblPromptBottom->setText(QStringLiteral("処理中・・・・・"));
  // Exchange and undo make the same call: swapping the same pair on the same day a second time
  // puts the first swap back.
  generator::SwapPairAndRecount(m_memberA, m_memberB, m_day);
  flashPair();
  model::休み色設定();
  if (index == 0) {
    setButton(1, true);
    setPrompt(linePrompt(QStringLiteral("元に戻しますか？")), Qt::black);
    return;
  }
  setButton(0, true);
  frItem->setEnabled(true);
  const QString prompt = linePrompt(QStringLiteral("交換しますか？"));
  // Keeps the black set after the exchange unless the text calls for red; blue returns when
  // another row is chosen.
  lblPromptBottom->setText(prompt);
  if (prompt.contains(kRefused)) setPrompt(prompt, Qt::red);
}

void frmリストボックス_交換::hlp交換可能勤務リスト_Click() {
  common::OpenHelpPage(QStringLiteral("option/allocate-change/index.html"));
}

void InstallSwapListWindow() {
  generator::SetSwapListWindowView([](const generator::SwapListRequest& request) {
    // The window can live on the stack because exec() returns only once it is closed.
    frmリストボックス_交換 window(request);
    window.exec();
  });
}

}  // namespace views
