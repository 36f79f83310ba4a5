/*
 * Builds the page on which a user script is written in VBScript or JavaScript, checked by a trial
 * run and stored in the settings, with a list of reference entries beside it. ScriptTexts holds
 * one text per language, and the editor shows the one whose radio button is checked, which lang()
 * gives as an index. Typing passes through txtMsg_Change, which copies the box into ScriptTexts,
 * recolours the comments, pushes an undo entry and calls onTyped. Code that replaces the text sets
 * m_updating when that path must not run. InitScriptPage has to come before FillReferenceList,
 * because it reads the file that the list is built from.
 */
#include "conditions/script_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "common/file_routines.h"
#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/variant.h"
#include "common/vb_math.h"
#include "conditions/staffing_window.h"
#include "conditions/window_widgets.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "script/script_page_text.h"
#include "script/script_state.h"
#include "script/user_script.h"

namespace conditions {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QColor kChosen(0, 255, 255);
const QColor kComment(0, 128, 0);
const QColor kUnused = qtui::fromColorRef(0xE0E0E0);

model::PeriodState& p() { return model::period(); }

// The box keeps LF; the page and the database keep CR LF.
QString boxText(const QPlainTextEdit* box) { return box->toPlainText().replace(u'\n', kCrLf); }
QString toBox(QString text) { return text.replace(kCrLf, QStringLiteral("\n")); }

// Turns a 1-based day of the period into a date. Both the start day and the day count from 1,
// hence the 2 taken off: with PeriodStartDay 21, day 1 adds 20 days to the 1st and gives the 21st.
// Later days run over into the next month by themselves; day 11 adds 30, which in a 30-day month
// is the 1st of the next.
QDate periodDate(int day) {
  return QDate(p().RosterYear, p().RosterMonth, 1).addDays(p().PeriodStartDay + day - 2);
}

// The gutter beside the text. It hands its paint event back to the editor, since the block
// geometry needed to place the numbers is reachable only through protected members of
// QPlainTextEdit.
class LineNumbers : public QWidget {
 public:
  explicit LineNumbers(ScriptEdit* edit) : QWidget(edit), m_edit(edit) {}
  QSize sizeHint() const override { return QSize(m_edit->gutterWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* e) override { m_edit->paintLineNumbers(e); }

 private:
  ScriptEdit* m_edit;
};

// Adapter that lets the staffing window drive a ScriptEditorPage through the StaffingPage
// interface. The editor page is a child widget of frTab[3], which owns it, so nothing is deleted
// here.
class ScriptStaffingPage : public StaffingPage {
 public:
  explicit ScriptStaffingPage(frm要員設定& window)
      : m_window(window), m_page(new ScriptEditorPage(window.frTab[3])) {
    // Replaces the default hook set in the ScriptEditorPage constructor. The window is captured by
    // reference and must outlive the page. The hook also fires during load(), because
    // LoadScriptPage goes through Opt_Click and ChkNoUse_Click.
    m_page->onTyped = [&window] { window.markTyped(); };
    window.addHelpLink(m_page->hlpパラメータ指定,
                       QStringLiteral("customize/user-script-debug/index.html#functions"));
  }
  void load() override { m_page->InitScriptPage(); }
  void shown() override { m_page->FillReferenceList(); }
  void layOut() override {
    const QWidget* frame = m_window.frTab[3];
    // Leaves 4 pixels at the left, right and bottom and 32 at the top: a frame of 800 by 600 gives
    // a page of 792 by 564. The max keeps a frame that is still tiny from giving a negative size.
    m_page->setGeometry(4, 32, std::max(0, frame->width() - 8), std::max(0, frame->height() - 36));
  }
  QPlainTextEdit* editor() override { return m_page->txtMsg; }
  PageSave save() override {
    // SaveScriptPage returns the failure text, so an empty string means that the settings were
    // stored.
    return m_page->SaveScriptPage().isEmpty() ? PageSave::Stored : PageSave::Failed;
  }

 private:
  frm要員設定& m_window;
  ScriptEditorPage* m_page;
};

}  // namespace

ScriptEdit::ScriptEdit(QWidget* parent) : QPlainTextEdit(parent), lblLineNo(new LineNumbers(this)) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(qtui::gothicFont(10, false));
  // Must precede the margin below, because gutterWidth measures with this bold font.
  lblLineNo->setFont(qtui::gothicFont(10, true));
  setViewportMargins(gutterWidth(), 0, 0, 0);
  connect(this, &QPlainTextEdit::updateRequest, lblLineNo,
          qtui::reportErrors(lblLineNo, [this](const QRect& r, int dy) {
            // A nonzero dy means the text was scrolled vertically, so the gutter's pixels are
            // moved along with it; otherwise only the strip level with the changed rectangle is
            // repainted.
            if (dy != 0)
              lblLineNo->scroll(0, dy);
            else
              lblLineNo->update(0, r.y(), lblLineNo->width(), r.height());
          }));
}

// Room for four digits plus 6 pixels. The viewport margin and the gutter's geometry both use this
// width, so the numbers and the text do not overlap.
int ScriptEdit::gutterWidth() const {
  return lblLineNo->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 6;
}

void ScriptEdit::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QPlainTextEdit::resizeEvent(e);
    const QRect r = contentsRect();
    // The gutter lies inside the frame, in the space that the viewport margin keeps free; Qt does
    // not place it, so each resize has to.
    lblLineNo->setGeometry(r.left(), r.top(), gutterWidth(), r.height());
  });
}

// Walks the text blocks from the first visible one down to the bottom of the dirty area, adding up
// their heights to find each number's place.
void ScriptEdit::paintLineNumbers(QPaintEvent* e) {
  QPainter painter(lblLineNo);
  painter.fillRect(e->rect(), palette().color(QPalette::Window));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= e->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    // A hidden block gets no number but is still counted, as blockNumber runs over the whole
    // document. Numbers start at 1 and are padded to three digits: block 6 shows 007, block 999
    // shows 1000.
    if (block.isVisible())
      painter.drawText(0, top, lblLineNo->width() - 3, height, Qt::AlignRight,
                       QStringLiteral("%1").arg(block.blockNumber() + 1, 3, 10, QChar(u'0')));
    block = block.next();
    top += height;
  }
}

// Until an owner sets its own onTyped, a change marks the shared shell state as changed. The
// constructor only builds and connects the widgets; the texts arrive with InitScriptPage.
ScriptEditorPage::ScriptEditorPage(QWidget* parent)
    : QWidget(parent), onTyped([] { shell::state().DataChanged = -1; }) {
  auto* top = new QHBoxLayout;
  Opt[0] = new QRadioButton(QStringLiteral("VBScript"), this);
  Opt[1] = new QRadioButton(QStringLiteral("JavaScript"), this);
  ChkNoUse = new QCheckBox(QStringLiteral("使用しない"), this);
  ChkNoUse->setToolTip(QStringLiteral("スクリプトを使用しない"));
  cmdInitialize = new QPushButton(QStringLiteral("既定値に戻す"), this);
  cmdComment[0] = new QPushButton(QStringLiteral("コメント"), this);
  cmdComment[0]->setToolTip(QStringLiteral("コメントブロック"));
  cmdComment[1] = new QPushButton(QStringLiteral("解除"), this);
  cmdComment[1]->setToolTip(QStringLiteral("コメントブロックを解除"));
  cmdRestore[0] = new QPushButton(QStringLiteral("元に戻す"), this);
  cmdRestore[0]->setToolTip(QStringLiteral("元に戻す　入力"));
  cmdRestore[1] = new QPushButton(QStringLiteral("やり直し"), this);
  cmdRestore[1]->setToolTip(QStringLiteral("やり直し　入力"));
  cmdRun = new QPushButton(QStringLiteral("構文チェック"), this);
  cmdRun->setToolTip(QStringLiteral("実行してみます。"));
  ChkRunParemeter = new QCheckBox(QStringLiteral("パラメータ指定"), this);
  hlpパラメータ指定 = widgets::link(this, QStringLiteral("?"), 0, 0);
  hlpパラメータ指定->setObjectName(QStringLiteral("hlpパラメータ指定"));
  for (QWidget* w : std::initializer_list<QWidget*>{
           Opt[0], Opt[1], ChkNoUse, cmdInitialize, cmdComment[0], cmdComment[1], cmdRestore[0],
           cmdRestore[1], cmdRun, ChkRunParemeter, hlpパラメータ指定})
    top->addWidget(w);
  top->addStretch();

  frRunParemeter = new QGroupBox(QStringLiteral("関数戻り値確認　パラメータ"), this);
  auto* params = new QHBoxLayout(frRunParemeter);
  const QStringList labels{QStringLiteral("ID"), QStringLiteral("日にち"),
                           QStringLiteral("勤務略称")};
  for (int i = 0; i < 3; ++i) {
    cmbParameter[i] = new QComboBox(frRunParemeter);
    // Editable, so that a value missing from the list can be typed; cmdRun_Click therefore reads
    // the text and not the index.
    qtui::SetComboEditable(cmbParameter[i], true);
    cmbParameter[i]->setMinimumWidth(i == 1 ? 110 : 70);
    params->addWidget(new QLabel(labels[i], frRunParemeter));
    params->addWidget(cmbParameter[i]);
  }
  params->addStretch();
  frRunParemeter->hide();

  frMsg = new QFrame(this);
  auto* msg = new QVBoxLayout(frMsg);
  msg->setContentsMargins(0, 0, 0, 0);
  txtMsg = new ScriptEdit(frMsg);
  // Turns off the editor's built-in menu in favour of the three-entry one connected below.
  txtMsg->setContextMenuPolicy(Qt::CustomContextMenu);
  msg->addWidget(txtMsg);

  auto* reference = new QWidget(this);
  auto* refLayout = new QVBoxLayout(reference);
  refLayout->setContentsMargins(0, 0, 0, 0);
  lstReference = new QListWidget(reference);
  frReferenceInfo = new QGroupBox(reference);
  auto* info = new QVBoxLayout(frReferenceInfo);
  txtReferenceInfo = new QPlainTextEdit(frReferenceInfo);
  txtReferenceInfo->setReadOnly(true);
  cmdReferenceInfo = new QPushButton(QStringLiteral("一覧に戻る"), frReferenceInfo);
  info->addWidget(txtReferenceInfo);
  info->addWidget(cmdReferenceInfo);
  frReferenceInfo->hide();
  refLayout->addWidget(lstReference);
  refLayout->addWidget(frReferenceInfo);

  auto* middle = new QHBoxLayout;
  middle->addWidget(frMsg, 3);
  middle->addWidget(reference, 1);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addLayout(top);
  all->addWidget(frRunParemeter);
  all->addLayout(middle, 1);

  connect(txtMsg, &QPlainTextEdit::textChanged, this,
          qtui::reportErrors(this, [this] { txtMsg_Change(); }));
  // The buttons are connected through clicked, which setChecked does not emit. Code that checks a
  // button itself must call the handler too, as LoadScriptPage does.
  for (int i = 0; i < 2; ++i) {
    connect(Opt[i], &QRadioButton::clicked, this,
            qtui::reportErrors(this, [this, i] { Opt_Click(i); }));
    connect(cmdComment[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdComment_Click(i); }));
    connect(cmdRestore[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdRestore_Click(i); }));
  }
  connect(cmdInitialize, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdInitialize_Click(); }));
  connect(cmdRun, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdRun_Click(); }));
  connect(ChkNoUse, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { ChkNoUse_Click(); }));
  connect(ChkRunParemeter, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { ChkRunParemeter_Click(); }));
  connect(lstReference, &QListWidget::itemClicked, this,
          qtui::reportErrors(this, [this] { lstReference_Click(); }));
  connect(cmdReferenceInfo, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdReferenceInfo_Click(); }));
  connect(txtMsg, &QWidget::customContextMenuRequested, this,
          qtui::reportErrors(this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("コピー"), txtMsg, &QPlainTextEdit::copy);
            menu.addAction(QStringLiteral("貼り付け"), txtMsg, &QPlainTextEdit::paste);
            menu.addAction(QStringLiteral("切り取り"), txtMsg, &QPlainTextEdit::cut);
            menu.exec(txtMsg->mapToGlobal(at));
          }));
  syncUndoButtons();
}

// 0 is VBScript and 1 is JavaScript; the same index serves Opt, ScriptTexts and the calls into the
// script routines.
int ScriptEditorPage::lang() const { return Opt[1]->isChecked() ? 1 : 0; }

// setPlainText emits textChanged, so this runs txtMsg_Change unless m_updating is set. It also
// resets the caret.
void ScriptEditorPage::showText(const QString& text) { txtMsg->setPlainText(toBox(text)); }

void ScriptEditorPage::syncUndoButtons() {
  cmdRestore[0]->setEnabled(undoButtons[0]);
  cmdRestore[1]->setEnabled(undoButtons[1]);
}

void ScriptEditorPage::InitScriptPage() {
  LoadScriptPage();
  txtReference = common::MyFileRead(script::ScriptFunctionsPath(), QStringLiteral("shift-jis"));
  // Emptied first, so that loading the page again does not list the entries twice.
  for (QComboBox* c : cmbParameter) c->clear();
  for (int r = 1; r <= p().Member_Cnt; ++r)
    cmbParameter[0]->addItem(vb::Variant(p().MemberList(r, 1)).toString());
  for (int d = 1; d <= p().Day_Cnt; ++d)
    cmbParameter[1]->addItem(periodDate(d).toString(QStringLiteral("yyyy/MM/dd")));
  for (int r = 1; r <= p().Shift_Cnt; ++r)
    cmbParameter[2]->addItem(common::GetShiftAbbr(common::GetShiftNoFromRow(r)));
  // Comes after the lists are filled, since it sets the current text of the combo boxes.
  SetRunParamsFromSheet();
}

void ScriptEditorPage::LoadScriptPage() {
  namespace k = db::keys::T_基本設定;
  QString vbs = db::GetDt(k::UserScriptVB).toString();
  if (vbs.isEmpty()) vbs = script::ScriptTemplate(0);
  // Applied to a stored script as well as to the template, so the VBScript text shown may differ
  // from the one in the database. The JavaScript text is taken as it is.
  ScriptTexts[0] = script::WithOptionExplicit(vbs);
  QString js = db::GetDt(k::UserScriptJS).toString();
  ScriptTexts[1] = js.isEmpty() ? script::ScriptTemplate(1) : js;
  const QString language = db::GetDt(k::UserScriptLang).toString();
  // With no language stored, JavaScript is chosen; any stored name other than JavaScript, compared
  // without regard to case, selects VBScript.
  const bool javaScript = language.isEmpty() ||
                          language.compare(QStringLiteral("JavaScript"), Qt::CaseInsensitive) == 0;
  Opt[javaScript ? 1 : 0]->setChecked(true);
  Opt_Click(javaScript ? 1 : 0);
  ColorScriptComments();
  // The setting says "in use" while the box says "not used", so the value is turned round: a
  // stored 1 gives 0 and leaves the box unchecked, a stored 0 gives 1 and checks it.
  // SaveScriptPage writes the reverse.
  ChkNoUse->setChecked(1 - vb::CLng(common::LeadingNumber(db::GetDt(k::UserScriptUse))) != 0);
  ChkNoUse_Click();
}

QString ScriptEditorPage::SaveScriptPage() {
  namespace k = db::keys::T_基本設定;
  // Undo, redo and the comment buttons change the box with m_updating set, which leaves
  // ScriptTexts behind; this brings the current language up to date before it is stored.
  txtMsg_Change();
  // The braced list is evaluated in full before the loop starts, so all four settings are written
  // even when one fails. The first failure in list order is returned.
  for (const QString& failure :
       {db::SetDt(k::UserScriptLang, Opt[lang()]->text()),
        db::SetDt(k::UserScriptVB, ScriptTexts[0]), db::SetDt(k::UserScriptJS, ScriptTexts[1]),
        db::SetDt(k::UserScriptUse, ChkNoUse->isChecked() ? 0 : 1)})
    if (!failure.isEmpty()) return failure;
  return QString();
}

void ScriptEditorPage::txtMsg_Change() {
  // Set while undo, redo or a comment toggle puts text into the box, so that their own output is
  // not pushed as a new undo entry.
  if (m_updating) return;
  ScriptTexts[lang()] = boxText(txtMsg);
  ColorScriptComments();
  common::UndoPush(boxText(txtMsg), undoButtons);
  syncUndoButtons();
  onTyped();
}

// Shows the text of one language and marks its button. Runs for a user's click and, called
// directly, while loading.
void ScriptEditorPage::Opt_Click(int index) {
  for (int i = 0; i < 2; ++i) {
    Opt[i]->setAutoFillBackground(i == index);
    QPalette pal = Opt[i]->palette();
    pal.setColor(QPalette::Window, i == index ? kChosen : palette().color(QPalette::Window));
    Opt[i]->setPalette(pal);
  }
  // Must come before showText: the textChanged it raises stores the box under lang(), and with the
  // old button still checked the new text would overwrite the other language's script.
  Opt[index]->setChecked(true);
  showText(ScriptTexts[index]);
  // Comes after showText, whose change has already pushed an entry, so that the undo state is set
  // from the text now on show.
  common::UndoInit(boxText(txtMsg), undoButtons);
  syncUndoButtons();
  onTyped();
}

void ScriptEditorPage::cmdInitialize_Click() {
  if (ui::services().msgBox(QStringLiteral("現在のスクリプトを初期化します。よろしいですか？"),
                            ui::vbOKCancel, QStringLiteral("初期化")) != ui::vbOK)
    return;
  // Only the language on show is reset. The new text goes through txtMsg_Change, which pushes it
  // for undo and reports the change.
  ScriptTexts[lang()] = script::ScriptTemplate(lang());
  showText(ScriptTexts[lang()]);
}

// Index 0 steps back and 1 steps forward. An empty answer to a step back leaves the box alone,
// while a step forward is shown even when empty.
void ScriptEditorPage::cmdRestore_Click(int index) {
  const QString text = index == 0 ? common::UndoBack(undoButtons) : common::UndoRedo(undoButtons);
  if (index == 1 || !text.isEmpty()) {
    m_updating = true;
    showText(text);
    m_updating = false;
  }
  syncUndoButtons();
  ColorScriptComments();
}

// Index 0 comments the selection and 1 removes the comment. The undo push is made here because
// ToggleCommentBlock shows its result with m_updating set.
void ScriptEditorPage::cmdComment_Click(int index) {
  if (ToggleCommentBlock(index == 1)) onTyped();
  ColorScriptComments();
  common::UndoPush(boxText(txtMsg), undoButtons);
  syncUndoButtons();
}

// Converts the selection to positions in the CR LF text, lets the script routine edit that text,
// then puts it back with selection and scroll position restored. Returns whether the routine
// reported a change.
bool ScriptEditorPage::ToggleCommentBlock(bool remove) {
  QTextCursor cursor = txtMsg->textCursor();
  const int start = cursor.selectionStart();
  const int length = cursor.selectionEnd() - start;
  if (start == 0) return false;
  const QString plain = txtMsg->toPlainText();
  // Positions in the CR LF text: one more for every line end before them.
  const int crStart = start + static_cast<int>(plain.left(start).count(u'\n'));
  // For "ab\ncd\nef" with "cd" and its line end selected, start is 3 and length 3. One line end
  // lies before the start and two before the end, giving 4 and 8, so the length passed on is 4 and
  // covers both CR and LF.
  const int crEnd = start + length + static_cast<int>(plain.left(start + length).count(u'\n'));
  QString text = boxText(txtMsg);
  const bool changed = script::ToggleCommentBlock(text, crStart, crEnd - crStart, lang(), remove);
  // Read before showText, which would lose both the scroll position and the selection.
  const int firstVisible = txtMsg->verticalScrollBar()->value();
  m_updating = true;
  showText(text);
  m_updating = false;
  cursor = txtMsg->textCursor();
  // The old offsets are reused but cut to the new length, as setPosition refuses a position beyond
  // the text. A selection from 6 to 10 in a text now 8 long becomes 6 to 8.
  cursor.setPosition(std::min(start, static_cast<int>(txtMsg->toPlainText().size())));
  cursor.setPosition(std::min(start + length, static_cast<int>(txtMsg->toPlainText().size())),
                     QTextCursor::KeepAnchor);
  txtMsg->setTextCursor(cursor);
  txtMsg->verticalScrollBar()->setValue(firstVisible);
  return changed;
}

// Colours through extra selections, which leave the document untouched: no textChanged follows, so
// txtMsg_Change can call this without setting itself off again. The ranges are taken from the LF
// text, whose offsets match cursor positions. Each call replaces the whole set.
void ScriptEditorPage::ColorScriptComments() {
  QList<QTextEdit::ExtraSelection> marks;
  for (const auto& [start, length] : script::ScriptCommentRanges(txtMsg->toPlainText(), lang())) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(txtMsg->document());
    mark.cursor.setPosition(start);
    mark.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    mark.format.setForeground(kComment);
    marks << mark;
  }
  txtMsg->setExtraSelections(marks);
}

// Fills the run parameters from the current cell of the roster sheet. A row outside the member
// list leaves the ID as it was.
void ScriptEditorPage::SetRunParamsFromSheet() {
  const int row = vb::CLng(common::LeadingNumber(model::GetSheetPos(QStringLiteral("row"))));
  const int col = vb::CLng(common::LeadingNumber(model::GetSheetPos(QStringLiteral("col"))));
  if (row >= 1 && row <= p().Member_Cnt)
    cmbParameter[0]->setCurrentText(QString::number(common::GetMemberIdFromRow(row)));
  // A header cell is no roster cell: its parts stay as they are.
  if (col < 1) return;
  cmbParameter[1]->setCurrentText(periodDate(col).toString(QStringLiteral("yyyy/MM/dd")));
  if (row >= 1)
    cmbParameter[2]->setCurrentText(model::GetSheetPos(QStringLiteral("dt")).toString());
}

// Runs the text in the box, saved or not, against the member, day and shift chosen in the
// parameter fields, and reports the result.
void ScriptEditorPage::cmdRun_Click() {
  // Set for the length of this run and cleared on the last line; a return added in between would
  // leave it set.
  script::state().ScriptErrStop = -1;
  p().ScriptLang = Opt[lang()]->text();
  p().ScriptCode = boxText(txtMsg);
  const int row = common::GetMemberRowFromId(vb::CLng(vb::Val(cmbParameter[0]->currentText())));
  if (cmbParameter[1]->currentText().isEmpty() && cmbParameter[1]->count() > 0)
    cmbParameter[1]->setCurrentIndex(0);
  const QDate date = QDate::fromString(cmbParameter[1]->currentText(), QStringLiteral("yyyy/M/d"));
  // Counts days from the start of the period: if that is the 21st, the 23rd is 2 days on and gives
  // day 3. An earlier date is raised to 1, and text that is no date also gives 1.
  const int day = date.isValid() ? std::max<qint64>(1, periodDate(1).daysTo(date) + 1) : 1;
  const int shift = common::GetShiftNoFromAbbr(cmbParameter[2]->currentText());
  QString conv = QStringLiteral("変換後のスクリプト内容");
  vb::Variant raw;
  const QString answer = script::RunUserScript(1, row, day, shift, &raw, conv);
  // On this answer no message is shown here. Any other answer counts as a passed check, and the
  // return value is added only when there is one.
  if (answer != u"##Error##") {
    QString message = QStringLiteral("構文チェック　ＯＫ");
    if (!answer.isEmpty()) message += kCrLf + kCrLf + QStringLiteral("JudgeKinmu = ") + answer;
    if (shell::state().DebugMode != 0) {
      const QString rule = QStringLiteral("――――――――――――");
      common::MyMsgBox(message + kCrLf + kCrLf + kCrLf + rule + kCrLf +
                           QStringLiteral(" 実行時のスクリプト内容") + kCrLf + rule + kCrLf + conv,
                       0, QString(), 200, 120);
    } else {
      ui::services().msgBox(message, ui::vbOKOnly, shell::state().AppTitle);
    }
  }
  script::state().ScriptErrStop = 0;
}

void ScriptEditorPage::ChkNoUse_Click() {
  // The box says "not used", so the editing controls are enabled while it is clear.
  const bool enabled = !ChkNoUse->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{frMsg, Opt[0], Opt[1], cmdInitialize, cmdRun,
                                                    cmdComment[0], cmdComment[1]})
    w->setEnabled(enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{txtMsg->viewport(), txtMsg->lblLineNo}) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, enabled ? palette().color(QPalette::Base) : kUnused);
    pal.setColor(QPalette::Window, enabled ? palette().color(QPalette::Window) : kUnused);
    w->setPalette(pal);
  }
  if (!enabled) ChkRunParemeter->setChecked(false);
  ChkRunParemeter->setEnabled(enabled);
  onTyped();
}

// The parameters are read afresh from the sheet at each click, replacing what was typed in them
// wherever the sheet has a value to give.
void ScriptEditorPage::ChkRunParemeter_Click() {
  SetRunParamsFromSheet();
  frRunParemeter->setVisible(ChkRunParemeter->isChecked());
}

void ScriptEditorPage::FillReferenceList() {
  script::SetScriptFuncList(ScriptFuncList, txtReference);
  lstReference->clear();
  // Only the first line of an entry becomes its title. One row is added per entry in the same
  // order, and lstReference_Click relies on this when it uses the row as an index into
  // ScriptFuncList.
  for (const QString& entry : ScriptFuncList) lstReference->addItem(entry.section(kCrLf, 0, 0));
  qtui::SetListHScroll(lstReference, 1);
}

void ScriptEditorPage::lstReference_Click() {
  const int i = lstReference->currentRow();
  if (i < 0 || i >= ScriptFuncList.size()) return;
  txtReferenceInfo->setPlainText(toBox(ScriptFuncList[i]));
  // Entries starting with "--" do not open the detail view; the list stays on show.
  if (ScriptFuncList[i].startsWith(QStringLiteral("--"))) return;
  lstReference->hide();
  frReferenceInfo->show();
}

void ScriptEditorPage::cmdReferenceInfo_Click() {
  frReferenceInfo->hide();
  lstReference->show();
}

// The page keeps a reference to the window, which must therefore outlive it.
std::unique_ptr<StaffingPage> MakeScriptStaffingPage(frm要員設定& window) {
  return std::make_unique<ScriptStaffingPage>(window);
}

}  // namespace conditions
