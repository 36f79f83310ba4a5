/*
 * Lets the user set the optimiser's weights and starts one of three runs, by a click or when a
 * countdown ends. readValues() fills the boxes from the open file's settings; a changed weight is
 * marked in m_edited, and saveWeights() writes the marked ones at a start, a preset or the
 * closing, while the priority shift type and its multipliers are stored as soon as they are
 * chosen. Timer_Load preselects a run and starts Timer_Go, which counts down until StopCountdown()
 * or the start. The run goes on with the window hidden, which then closes. After a failed read
 * nothing is saved or started.
 */
#include "views/optimize_weights_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

#include "common/entered_text.h"
#include "common/online_help.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "db/settings_store.h"
#include "generator/optimizer_drivers.h"
#include "model/period_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace views {

namespace {

namespace kb = db::keys::T_基本設定;

const QString kCaption = QStringLiteral("最適化荷重設定");
const QStringList kWide{QStringLiteral(" 0"), QStringLiteral("10"),  QStringLiteral("20"),
                        QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                        QStringLiteral("500")};
const QStringList kNarrow{QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2"),
                          QStringLiteral(" 5"), QStringLiteral("10")};

// Key and list are references, so both must live as long as the table; they are objects of
// namespace scope.
struct WeightBox {
  const db::SettingName& key;
  const QStringList& list;
  int tag;  // the default
  const char* tip;
};
// The position is the weight's index everywhere: in cmb最適化荷重, in m_edited and in the constructor's
// layout, where 0 to 8 fill the upper grid and 9 to 12 the single-day frame. Whoever moves an
// entry has to change the layout too. The tip also names the box when its text is refused.
const WeightBox kWeights[13] = {
    {kb::荷重_総勤務日数_今期, kWide, 10, "全勤務種別の合計総日数　今期"},
    {kb::荷重_各勤務日数_今期, kWide, 10, "勤務種別ごとの勤務総日数　今期"},
    {kb::荷重_休日出勤_今期, kWide, 10, "休日出勤の総日数　今期"},
    {kb::荷重_総勤務日数, kWide, 10, "全勤務種別の合計総日数　累計"},
    {kb::荷重_各勤務日数, kWide, 10, "勤務種別ごとの勤務総日数　累計"},
    {kb::荷重_休日出勤, kWide, 10, "休日出勤の総日数　累計"},
    {kb::荷重_休日勤務_今期, kWide, 10, "休日の各勤務ごとの日数　今期"},
    {kb::荷重_休日勤務, kWide, 10, "休日の各勤務ごとの日数　累計"},
    {kb::荷重_休み曜日_今期, kWide, 10, "休みとなる日の曜日ごとの日数 　今期"},
    {kb::荷重_単勤総数_今期, kNarrow, 1, "一日だけの勤務、総数"},
    {kb::荷重_単休総数_今期, kNarrow, 1, "一日だけの休み、総数"},
    {kb::荷重_単勤分散_今期, kWide, 1, "一日だけの勤務、分散"},
    {kb::荷重_単休分散_今期, kWide, 1, "一日だけの休み、分散"},
};
// Index 0 is this period's multiplier and 1 the cumulative one, in the order of cmb優先勤務倍率.
const db::SettingName* const kMultipliers[2] = {&kb::荷重_優先勤務倍率_今期,
                                                &kb::荷重_優先勤務倍率};
constexpr int kMultiplierTag = 10;

// Val skips blanks and reads what number it finds in front: " 5" gives 5, and an empty text gives
// 0.
int leadingNumber(const QString& text) { return vb::CLng(vb::Val(text)); }

// A box's whole number. A text that is no number (a blank too) or too large
// is refused with the box's name and gives false.
bool boxNumber(const QComboBox* box, const QString& name, int32_t* n) {
  double v = 0;
  // The range is tested before the cast, since a double that does not fit must not be cast to
  // int32_t. On a refusal *n keeps its value.
  if (!common::takeNumber(name, box->currentText(), common::kLongRange, &v)) return false;
  *n = static_cast<int32_t>(v);
  return true;
}

// A setting never stored shows as an empty box, which keeps it apart from a stored 0.
QString valueText(const vb::Variant& v) {
  return v.isNull() || v.isEmpty() ? QString() : QString::number(v.toLong());
}

// Shows the list line of the value, or the value itself in an editable box.
void showValue(QComboBox* box, const QString& text) {
  // Compared as numbers, so a stored 5 finds the line " 5". An empty text also reads as 0 and
  // would pick " 0" without the test for it. A 30, which is on no list, is shown as typed text in
  // an editable box and as no choice in the others.
  for (int i = 0; i < box->count(); ++i)
    if (leadingNumber(box->itemText(i)) == leadingNumber(text) && !text.isEmpty()) {
      box->setCurrentIndex(i);
      return;
    }
  if (box->isEditable())
    box->setEditText(text);
  else
    box->setCurrentIndex(-1);
}

// Failed writes of one save, told once.
void reportFailures(const QStringList& errors) {
  if (errors.isEmpty()) return;
  ui::services().msgBox(QStringLiteral("最適化の設定を保存できませんでした。\r\n") + errors.first(),
                        ui::vbOKOnly + ui::vbExclamation, QStringLiteral("保存エラー"));
}

// SetDt answers with an error text, empty on success. Failures are gathered so that one save can
// go on and tell them together.
void write(QStringList& errors, const db::SettingName& key, const vb::Variant& value) {
  const QString e = db::SetDt(key, value);
  if (!e.isEmpty()) errors << e;
}

QFrame* frame(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::NoFrame);
  return f;
}

}  // namespace

frm最適化荷重設定::frm最適化荷重設定() : QWidget(nullptr, Qt::Window) {
  setFont(qtui::gothicFont(9, true));
  auto* outer = new QVBoxLayout(this);

  fr開閉メニュー = frame(this);
  fr開閉メニュー->setFrameShape(QFrame::StyledPanel);
  auto* weights = new QGridLayout(fr開閉メニュー);
  for (int i = 0; i < 13; ++i) {
    QComboBox* box = new QComboBox(fr開閉メニュー);
    qtui::SetComboEditable(box, true);
    box->addItems(kWeights[i].list);
    box->setToolTip(QString::fromUtf8(kWeights[i].tip));
    qtui::GateTypedKeys(box, true);
    box->setMinimumWidth(64);
    cmb最適化荷重[i] = box;
    // This signal also comes when code sets the text, so readValues() raises m_reading while it
    // fills the boxes. cmd値設定_荷重_Click() does not, and that is how its presets come to be marked
    // and saved.
    connect(box, &QComboBox::currentTextChanged, this, [this, i] {
      if (!m_reading) m_edited[i] = true;
    });
  }
  auto* now = new QLabel(QStringLiteral("今期"), fr開閉メニュー);
  now->setToolTip(QStringLiteral("今期のみ対象"));
  auto* total = new QLabel(QStringLiteral("累計"), fr開閉メニュー);
  total->setToolTip(QStringLiteral("今期を含めた累計が対象"));
  weights->addWidget(now, 0, 1);
  weights->addWidget(total, 0, 2);
  const char* rows[] = {"総勤務日数", "個別勤務日数", "休日出勤日数", "休日出勤日数",
                        "休み曜日日数"};
  // Indexes into kWeights by row: r = 1 puts weight 1 under 今期 and weight 4 under 累計.
  const int thisPeriod[] = {0, 1, 2, 6, 8};
  // -1 leaves the cell empty: the weekday weight exists for this period only.
  const int cumulative[] = {3, 4, 5, 7, -1};
  for (int r = 0; r < 5; ++r) {
    weights->addWidget(new QLabel(QString::fromUtf8(rows[r]), fr開閉メニュー), r + 1, 0);
    weights->addWidget(cmb最適化荷重[thisPeriod[r]], r + 1, 1);
    if (cumulative[r] >= 0) weights->addWidget(cmb最適化荷重[cumulative[r]], r + 1, 2);
  }
  fr単勤単休 = frame(fr開閉メニュー);
  auto* single = new QGridLayout(fr単勤単休);
  single->addWidget(new QLabel(QStringLiteral("単勤/単休 今期"), fr単勤単休), 0, 0);
  single->addWidget(new QLabel(QStringLiteral("総数"), fr単勤単休), 0, 1);
  single->addWidget(new QLabel(QStringLiteral("分散"), fr単勤単休), 0, 2);
  single->addWidget(new QLabel(QStringLiteral("単勤"), fr単勤単休), 1, 0);
  single->addWidget(cmb最適化荷重[9], 1, 1);
  single->addWidget(cmb最適化荷重[11], 1, 2);
  single->addWidget(new QLabel(QStringLiteral("単休"), fr単勤単休), 2, 0);
  single->addWidget(cmb最適化荷重[10], 2, 1);
  single->addWidget(cmb最適化荷重[12], 2, 2);
  weights->addWidget(fr単勤単休, 6, 0, 1, 3);
  outer->addWidget(fr開閉メニュー);

  fr優先勤務 = frame(this);
  auto* priority = new QGridLayout(fr優先勤務);
  priority->addWidget(new QLabel(QStringLiteral("優先勤務"), fr優先勤務), 0, 0);
  priority->addWidget(new QLabel(QStringLiteral("勤務略称"), fr優先勤務), 1, 0);
  cmb優先勤務 = new QComboBox(fr優先勤務);
  qtui::GateTypedKeys(cmb優先勤務, false);
  priority->addWidget(cmb優先勤務, 1, 1);
  for (int i = 0; i < 2; ++i) {
    cmb優先勤務倍率[i] = new QComboBox(fr優先勤務);
    cmb優先勤務倍率[i]->addItems(kWide);
    qtui::GateTypedKeys(cmb優先勤務倍率[i], false);
    priority->addWidget(cmb優先勤務倍率[i], 1, 2 + i);
    // activated comes from the user's choice only, not from setCurrentIndex, so filling the boxes
    // in readValues() writes nothing back.
    connect(cmb優先勤務倍率[i], &QComboBox::activated, this,
            qtui::reportErrors(this, [this, i] { cmb優先勤務倍率_Click(i); }));
  }
  priority->addWidget(new QLabel(QStringLiteral("今期"), fr優先勤務), 0, 2);
  priority->addWidget(new QLabel(QStringLiteral("累計"), fr優先勤務), 0, 3);
  connect(cmb優先勤務, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmb優先勤務_Click(); }));
  outer->addWidget(fr優先勤務);

  auto* values = new QHBoxLayout;
  const char* valueCaptions[] = {"既定値", "最小値"};
  const char* valueTips[] = {"既定値を各フィールドに設定", "最小値(=0)を各フィールドに設定"};
  for (int i = 0; i < 2; ++i) {
    cmd値設定_荷重[i] = new QPushButton(QString::fromUtf8(valueCaptions[i]), this);
    cmd値設定_荷重[i]->setToolTip(QString::fromUtf8(valueTips[i]));
    values->addWidget(cmd値設定_荷重[i]);
    connect(cmd値設定_荷重[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd値設定_荷重_Click(i); }));
  }
  values->addStretch();
  lblHlp = new QLabel(QStringLiteral("<a href=\"help\">?</a>"), this);
  lblHlp->setToolTip(QStringLiteral("オンラインヘルプ"));
  connect(lblHlp, &QLabel::linkActivated, this,
          qtui::reportErrors(this, [this] { lblHlp_Click(); }));
  values->addWidget(lblHlp);
  outer->addLayout(values);

  fr最適化 = frame(this);
  auto* start = new QGridLayout(fr最適化);
  start->addWidget(new QLabel(QStringLiteral("試行回数"), fr最適化), 0, 0);
  cmd試行回数 = new QComboBox(fr最適化);
  qtui::SetComboEditable(cmd試行回数, true);
  cmd試行回数->addItems({QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2"),
                         QStringLiteral(" 3"), QStringLiteral(" 5"), QStringLiteral(" 7"),
                         QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")});
  // Empty until Timer_Load_Timer() puts in the stored count of the preselected run.
  cmd試行回数->setEditText(QString());
  start->addWidget(cmd試行回数, 0, 1);
  lblTime = new QLabel(QStringLiteral("99"), fr最適化);
  lblTime->setFont(qtui::gothicFont(14, true));
  start->addWidget(lblTime, 0, 2);
  const char* startCaptions[] = {"最適化(勤務交換)", "最適化(休み交換)", "ランダム入替"};
  for (int i = 0; i < 3; ++i) {
    cmd最適化[i] = new QPushButton(QString::fromUtf8(startCaptions[i]), fr最適化);
    cmd最適化[i]->setAutoFillBackground(true);
    // The start buttons are watched for the loss of the focus, the frames and labels below for
    // presses; eventFilter() tells them apart.
    cmd最適化[i]->installEventFilter(this);
    start->addWidget(cmd最適化[i], 1, i);
    connect(cmd最適化[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd最適化_Click(i); }));
  }
  cmdClose = new QPushButton(QStringLiteral("キャンセル"), fr最適化);
  start->addWidget(cmdClose, 2, 2);
  // This gives up the run, not the weights: closeEvent() still stores the edited ones.
  connect(cmdClose, &QPushButton::clicked, this, qtui::reportErrors(this, [this] { close(); }));
  outer->addWidget(fr最適化);

  // A press on the window, its frames or its labels stops the countdown.
  for (QWidget* w : {fr最適化, fr優先勤務, fr開閉メニュー, fr単勤単休}) w->installEventFilter(this);
  // Finds only the labels made so far, so a label added further down would not stop the countdown
  // when pressed.
  for (QLabel* l : findChildren<QLabel*>())
    if (l != lblHlp) l->installEventFilter(this);

  Timer_Load = new QTimer(this);
  Timer_Load->setInterval(100);
  connect(Timer_Load, &QTimer::timeout, this,
          qtui::reportErrors(this, [this] { Timer_Load_Timer(); }));
  Timer_Go = new QTimer(this);
  Timer_Go->setInterval(100);
  connect(Timer_Go, &QTimer::timeout, this, qtui::reportErrors(this, [this] { Timer_Go_Timer(); }));

  qtui::SetTopMost(this, false);
  qtui::DisableCloseButton(this);
  setWindowTitle(kCaption + QStringLiteral(" カウントダウン停止：どこかをクリック"));
  readValues();
  m_follower = common::FollowMovedData(this, m_read, [this](unsigned) {
    qtui::runReportingErrors(this, [this] { followMovedData(); });
  });
  Timer_Load->start();
}

// Run by the follower, and by the handlers before they write. Without a move it does nothing;
// otherwise all is read anew, and boxes with unsaved typing keep it as long as the file is the
// same.
void frm最適化荷重設定::followMovedData() {
  const unsigned moved = m_read.moved();
  if (moved == 0) return;
  // The weights are the open file's settings: another file's are read, the
  // typing dropped, so that none of this file's goes into the other.
  if (moved & common::kFileChanged) m_edited.fill(false);
  readValues();
}

void frm最適化荷重設定::readValues() {
  // Put back on every way out, also by an exception, so that later typing is marked again.
  const QScopedValueRollback reading(m_reading, true);
  m_read.begin();
  const common::ReadWatch read;
  for (int i = 0; i < 13; ++i)
    if (!m_edited[i]) showValue(cmb最適化荷重[i], valueText(db::GetDt(kWeights[i].key)));
  // The type shown follows its new number; the stored one is taken at the
  // opening.
  const auto moves = common::NumberMovesSince(m_read.stamp(), common::Numbered::Shift);
  // The list is empty only before the first reading, as every filling adds at least the blank
  // line; so count() tells a rereading from the opening. Without known moves the stored number is
  // taken.
  const int shown = cmb優先勤務->count() > 0 && moves ? common::MovedNumber(*moves, m_priorityNo)
                                                      : db::GetDt(kb::荷重_優先勤務).toLong();
  m_priorityNo = shown;
  cmb優先勤務->clear();
  // The blank first line means no priority type. The presets choose it by index 0.
  cmb優先勤務->addItem(QString());
  const model::PeriodState& p = model::period();
  // Rest types are left out, so a line's position is not the type's row; the choice is therefore
  // looked up by its abbreviation, never by its index.
  for (int r = 1; r <= p.Shift_Cnt; ++r)
    if (!common::IsRestShift(common::GetShiftNoFromRow(r)))
      cmb優先勤務->addItem(p.ShiftTable.get(r, model::shiftcol::略称).toString());
  // findText gives -1 for a type that is not in the list, which becomes the blank line.
  cmb優先勤務->setCurrentIndex(std::max(0, cmb優先勤務->findText(common::GetShiftAbbr(shown))));
  cmb優先勤務->setToolTip(common::GetShiftName(shown));
  for (int i = 0; i < 2; ++i) showValue(cmb優先勤務倍率[i], valueText(db::GetDt(*kMultipliers[i])));
  // One text holds the counts of the three runs: "5,10,0," splits into "5", "10", "0" and an empty
  // field. The padding makes fields 0 to 2 exist even when nothing was stored.
  m_counts = db::GetDt(kb::最適化試行回数).toString().split(u',');
  while (m_counts.size() < 6) m_counts << QString();
  m_read.take();
  // Comes before the failure is told, so that the countdown cannot run out meanwhile and press a
  // start button.
  if (m_read.failed()) StopCountdown();
  common::TellFailedRead(read, kCaption,
                         QStringLiteral("この画面からは何も保存せず、最適化も開始しません。\r\n"
                                        "ほかのプログラムが書き込みを終えてから、開き直して"
                                        "ください。"));
}

// True tells the caller to leave at once without writing.
bool frm最適化荷重設定::refuseFailedRead() const {
  return common::RefuseFailedRead(m_read, kCaption,
                                  QStringLiteral("この画面を閉じて開き直してください。"));
}

// Runs once, at the first tick after the constructor: it preselects a run, fills in its count and
// sets the countdown going.
void frm最適化荷重設定::Timer_Load_Timer() {
  if (!Timer_Load->isActive()) return;
  // The preselected run comes in MsgBoxBuf as 0, 1 or 2. Any other number falls back to 0, and a
  // text without a number reads as 0 anyway.
  int n = leadingNumber(shell::state().MsgBoxBuf.toString());
  Timer_Load->stop();
  // Values that could not be read start no countdown.
  if (!isVisible() || m_read.failed()) return;
  if (n < 0 || n > 2) n = 0;
  m_preselected = n;
  cmd試行回数->setEditText(m_counts[n]);
  // All three counts are kept, because a start writes them back together and changes only its own.
  for (int b = 0; b < 3; ++b) m_tags[b] = m_counts[b];
  markButton(n);
  // The focus moves before Timer_Go starts: a start button that loses it stops the countdown, so a
  // later move could end it at once.
  qtui::SetFocusAndCursor(cmd最適化[n], false);
  m_lastTick = ui::services().tickMs();
  Timer_Go->start();
}

void frm最適化荷重設定::Timer_Go_Timer() {
  if (!Timer_Go->isActive()) return;
  const qint64 now = ui::services().tickMs();
  // The time really passed is taken off, so late ticks do not lengthen the countdown.
  m_countdownMs -= now - m_lastTick;
  m_lastTick = now;
  // Rounded up to the second under way: 4500 ms left show 5, 2999 ms show 3, the first red figure,
  // and the last 999 ms show 1.
  const int seconds = static_cast<int>(vb::Int(m_countdownMs / 1000.0 + 1));
  lblTime->setText(QString::number(seconds));
  QPalette pal = lblTime->palette();
  pal.setColor(QPalette::WindowText, seconds <= 3 ? Qt::red : Qt::black);
  lblTime->setPalette(pal);
  if (m_countdownMs >= 1) return;
  // Stopped before the start, which waits and may show messages: a further tick would press the
  // button again.
  Timer_Go->stop();
  cmd最適化_Click(m_preselected);
}

// Final for this window: Timer_Go is started only by Timer_Load_Timer(), which runs once. Calling
// it again does no harm.
void frm最適化荷重設定::StopCountdown() {
  Timer_Go->stop();
  lblTime->hide();
  lblTime->clear();
  setWindowTitle(kCaption);
}

// Called again at a start, as the button pressed need not be the preselected one.
void frm最適化荷重設定::markButton(int index) {
  for (int b = 0; b < 3; ++b) {
    QPalette pal = cmd最適化[b]->palette();
    pal.setColor(QPalette::Button, b == index ? qtui::fromColorRef(0xFFECEC)
                                              : QApplication::palette().color(QPalette::Button));
    cmd最適化[b]->setPalette(pal);
  }
}

// False when at least one weight was refused; the others are stored all the same. A failed write
// does not make it false but goes into errors.
bool frm最適化荷重設定::saveWeights(QStringList& errors) {
  bool all = true;
  for (int i = 0; i < 13; ++i) {
    int32_t n = 0;
    // Only the weights changed here: the others stay as the file holds
    // them, also when they changed elsewhere meanwhile. A blank over a
    // stored blank changes nothing.
    if (!m_edited[i] || (cmb最適化荷重[i]->currentText().trimmed().isEmpty() &&
                         db::GetDt(kWeights[i].key).isNull()))
      continue;
    if (!boxNumber(cmb最適化荷重[i], QString::fromUtf8(kWeights[i].tip), &n)) {
      all = false;
      // The refused box stays marked, so the next save asks for it again.
      continue;
    }
    // Stored, the weight is the file's again, no typing of the user's.
    const qsizetype failed = errors.size();
    write(errors, kWeights[i].key, n);
    // write() shows a failure only by a longer list. After one the mark stays, and the next save
    // tries this weight again.
    if (errors.size() == failed) m_edited[i] = false;
  }
  return all;
}

// The shift type's number is stored, though the box shows its abbreviation; the blank line stores
// 0. m_priorityNo takes over the choice, so that a later renumbering is followed from it.
void frm最適化荷重設定::savePriority(QStringList& errors) {
  const QString abbr = cmb優先勤務->currentText();
  const int shiftNo = abbr.isEmpty() ? 0 : common::GetShiftNoFromAbbr(abbr);
  write(errors, kb::荷重_優先勤務, shiftNo);
  m_priorityNo = shiftNo;
  cmb優先勤務->setToolTip(common::GetShiftName(shiftNo));
}

// A box without a choice has an empty text and stores 0.
void frm最適化荷重設定::saveMultiplier(int index, QStringList& errors) {
  write(errors, *kMultipliers[index], leadingNumber(cmb優先勤務倍率[index]->currentText()));
}

// Saves first, then runs. Up to hide() each early return leaves the window open with its countdown
// ended, so the user can correct a value and press again.
void frm最適化荷重設定::cmd最適化_Click(int index) {
  StopCountdown();
  // A change not yet told is met before anything is written.
  followMovedData();
  if (refuseFailedRead()) return;
  QStringList errors;
  int32_t count = 0;
  // A refused weight or count starts nothing: the window waits for it. An
  // empty count runs no round.
  const bool weightsTaken = saveWeights(errors);
  // An empty count is caught before boxNumber(), which would refuse it; count then stays 0.
  const bool noCount = cmd試行回数->currentText().trimmed().isEmpty();
  if (!weightsTaken || (!noCount && !boxNumber(cmd試行回数, QStringLiteral("試行回数"), &count))) {
    reportFailures(errors);
    return;
  }
  // Only the slot of this run changes: with 5, 3 and 0 remembered, a count of 10 for the second
  // run writes "5,10,0,".
  m_tags[index] = QString::number(count);
  QString joined;
  for (const QString& t : m_tags) joined += t + u',';
  write(errors, kb::最適化試行回数, joined);
  // A setting that could not be written is told but does not hold up the run, whose count comes
  // from the box.
  reportFailures(errors);
  markButton(index);
  common::WaitMs(100);
  hide();
  // From here on closeEvent() neither rereads nor saves: the weights were written above.
  m_started = true;
  shell::state().StopFlag = 0;
  // The lambda refers to the locals index and count, so it has to run before ChangeRoster()
  // returns.
  model::ChangeRoster([&] {
    if (index == 0)
      generator::OptimizeShiftSwap(count, false);
    else if (index == 1)
      generator::OptimizeDayOffSwap(count, false, true);
    else
      generator::RandomReplace(count);
  });
  // StopFlag is 0 for the length of the run and goes to -1 behind it.
  shell::state().StopFlag = -1;
  // The window was only hidden during the run; this ends it.
  close();
}

void frm最適化荷重設定::cmd値設定_荷重_Click(int index) {
  if (refuseFailedRead()) return;
  // Index 0 sets each weight's own default, 10 for the first and 1 for the single-day ones; index
  // 1 sets 0 throughout. A box whose text changes is marked by its signal, which saveWeights()
  // below relies on; one that already shows the value is left alone.
  for (int i = 0; i < 13; ++i)
    showValue(cmb最適化荷重[i],
              index == 0 ? QString::number(kWeights[i].tag) : QStringLiteral("0"));
  cmb優先勤務->setCurrentIndex(0);
  for (QComboBox* box : cmb優先勤務倍率)
    showValue(box, QString::number(index == 0 ? kMultiplierTag : 0));
  QStringList errors;
  // Setting these boxes from code sends no activated, so their handlers do not run and the values
  // are saved here by hand.
  savePriority(errors);
  saveMultiplier(0, errors);
  saveMultiplier(1, errors);
  saveWeights(errors);
  reportFailures(errors);
}

void frm最適化荷重設定::cmb優先勤務_Click() {
  // The list offers the shift types read; a choice made as another file
  // opened is made again.
  if (m_read.moved() & common::kFileChanged) return followMovedData();
  // Asked after the change of file, since the rereading above may have replaced a failed reading
  // by a good one.
  if (refuseFailedRead()) return;
  QStringList errors;
  savePriority(errors);
  reportFailures(errors);
}

// Stored at once, like the priority type. If another file was opened, the choice is dropped and
// that file's multiplier shown, so that nothing chosen for one file lands in the other.
void frm最適化荷重設定::cmb優先勤務倍率_Click(int index) {
  if (m_read.moved() & common::kFileChanged) return followMovedData();
  if (refuseFailedRead()) return;
  QStringList errors;
  saveMultiplier(index, errors);
  reportFailures(errors);
}

void frm最適化荷重設定::lblHlp_Click() {
  common::OpenHelpPage(QStringLiteral("optimize/index.html"));
}

void frm最適化荷重設定::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // Both timers stop first: the messages below may let ticks through, and a tick of Timer_Go
    // could start a run from a closing window.
    Timer_Load->stop();
    Timer_Go->stop();
    // Comes before the save: when another file was opened, this clears the marks, and the typing
    // meant for the old file is not written into the new one.
    if (!m_started) followMovedData();
    // Nothing is written from values that could not be read.
    if (!m_started && !m_read.failed()) {
      QStringList errors;
      // The answer is not looked at: a refused weight is told, but the window closes without it.
      saveWeights(errors);
      reportFailures(errors);
    }
    QWidget::closeEvent(e);
  });
}

// Gets the presses on the window's bare ground; those on frames and labels are caught in
// eventFilter().
void frm最適化荷重設定::mousePressEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    StopCountdown();
    QWidget::mousePressEvent(e);
  });
}

bool frm最適化荷重設定::eventFilter(QObject* o, QEvent* e) {
  // Start buttons are left out of the press rule, as their click ends the countdown itself. They
  // end it when they lose the focus, as by Tab into another box or by a change to another window.
  const bool startButton = std::find(cmd最適化.begin(), cmd最適化.end(), o) != cmd最適化.end();
  if ((!startButton && e->type() == QEvent::MouseButtonPress) ||
      (startButton && e->type() == QEvent::FocusOut))
    StopCountdown();
  // The event is passed on in every case, so the watched controls behave as before.
  return QWidget::eventFilter(o, e);
}

}  // namespace views
