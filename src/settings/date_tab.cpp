#include "settings/date_tab.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/failed_reads.h"
#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/transaction.h"
#include "generator/creation_run.h"
#include "model/holiday_list.h"
#include "model/period_load.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "settings/data_control.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kFoldedHeight = 375 / kTwipsPerPixel;
constexpr int kUnfoldedHeight = 1125 / kTwipsPerPixel;

// A start day as the month's days keep it: at most the month's last.
double dayWithinMonth(QComboBox* combo) {
  const long most = qtui::ComboMax(combo);
  const double day = vb::Val(combo->currentText());
  return day > most ? most : day;
}

// A date list opens on the item shown, so that Return on the opened list
// takes that item again.
class DateCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // True while the focus leaves the list: it then hands its text in as if
  // that item were picked, which is no pick.
  bool leaving() const { return m_leaving; }
  void showPopup() override {
    QComboBox::showPopup();
    if (const int i = findText(currentText()); i >= 0)
      view()->setCurrentIndex(model()->index(i, modelColumn()));
  }

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    m_leaving = true;
    QComboBox::focusOutEvent(e);
    m_leaving = false;
  }

 private:
  bool m_leaving = false;
};

// The handler of an item picked from the list; a text typed is taken by the
// list's entry check instead.
template <class F>
auto onPick(QComboBox* combo, F f) {
  return [combo, f] {
    if (!static_cast<DateCombo*>(combo)->leaving()) f();
  };
}

QComboBox* dateCombo(QWidget* parent, const QString& name) {
  auto* c = new DateCombo(parent);
  c->setObjectName(name);
  qtui::SetComboEditable(c, true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// "2026年6月" of the year and month lists and the first day.
QString periodText(const QComboBox* year, const QComboBox* month, QComboBox* firstDay) {
  return model::PeriodName(vb::FixLong(vb::Val(year->currentText())),
                           vb::FixLong(vb::Val(month->currentText())),
                           vb::FixLong(dayWithinMonth(firstDay)));
}

// Why a write of the pick failed, for the user: the hold of another
// program said as such, any other error by its description.
QString whyNotWritten(const db::Error& why) {
  if (db::heldElsewhere(why))
    return QStringLiteral(
        "ほかのプログラムがこのファイルに書き込み中のため、書き込めませんでした。");
  if (db::heldByReaders(why))
    return QStringLiteral(
        "ほかのプログラムがこのファイルを読み込み中のため、書き込めませんでした。");
  return why.description;
}

// Clears the combo and adds first .. last; the text shown stays as given.
void fillNumbers(QComboBox* c, int first, int last, const QString& text) {
  c->clear();
  for (int i = first; i <= last; ++i) c->addItem(QString::number(i));
  c->setEditText(text);
}

}  // namespace

DateTab::DateTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip0"));
  txt概要 = new QPlainTextEdit(m_page);
  txt概要->setFixedHeight(kFoldedHeight);
  txt概要->setLineWrapMode(QPlainTextEdit::NoWrap);
  cmdExpand = new QPushButton(QStringLiteral("▼"), m_page);
  cmdExpand->setToolTip(QStringLiteral("拡張"));
  cmdExpand->setFixedSize(kFoldedHeight, kFoldedHeight);
  txt説明 = new QPlainTextEdit(m_page);
  txt説明->setToolTip(QStringLiteral("条件概要"));
  FrDate = new QFrame(m_page);
  FrDate->setFrameShape(QFrame::StyledPanel);

  cmb年 = dateCombo(FrDate, QStringLiteral("cmb年"));
  cmb月 = dateCombo(FrDate, QStringLiteral("cmb月"));
  cmb基準開始日 = dateCombo(FrDate, QStringLiteral("cmb基準開始日"));
  cmb基準開始日->setToolTip(QStringLiteral("期間の初日（＝〆日前日）"));
  cmb作成開始日 = dateCombo(FrDate, QStringLiteral("cmb作成開始日"));
  cmb作成開始日->setToolTip(QStringLiteral(
      "再作成で開始したい日（期間の開始日は1日だが、16日から再作成したい場合は16を選択）"));
  txt月日数 = new QLineEdit(FrDate);
  txt月日数->setReadOnly(true);
  txt月日数->setStyleSheet(QStringLiteral("background: #c0c0c0"));
  txt月日数->setMaximumWidth(40);
  cmb作成期間 = new QComboBox(FrDate);
  cmb作成期間->addItems(
      {QStringLiteral("１週間"), QStringLiteral("２週間"), QStringLiteral("１ヶ月")});
  cmb作成期間->setCurrentIndex(2);
  cmb作成期間->setToolTip(QStringLiteral("作成する期間を選択"));

  auto* g = new QGridLayout(FrDate);
  auto label = [this](const char16_t* t) { return new QLabel(QString::fromUtf16(t), FrDate); };
  g->addWidget(new HelpLabel(QStringLiteral("Label1"), QStringLiteral("基準作成開始日"), FrDate), 0,
               0);
  g->addWidget(cmb年, 0, 1);
  g->addWidget(label(u"年"), 0, 2);
  g->addWidget(cmb月, 0, 3);
  g->addWidget(label(u"月"), 0, 4);
  g->addWidget(cmb基準開始日, 0, 5);
  g->addWidget(label(u"日"), 0, 6);
  g->addWidget(label(u"月の日数"), 0, 7);
  g->addWidget(txt月日数, 0, 8);
  g->addWidget(label(u"日"), 0, 9);
  g->addWidget(label(u"作成開始日"), 1, 0);
  g->addWidget(cmb作成開始日, 1, 5);
  g->addWidget(label(u"作成期間"), 1, 7);
  g->addWidget(cmb作成期間, 1, 8, 1, 2);

  Adodc1 = new DataControl(this);
  Adodc1->add(cmb年, QStringLiteral("作成年"));
  Adodc1->add(cmb月, QStringLiteral("作成月"));
  Adodc1->add(cmb基準開始日, QStringLiteral("基準開始日"));
  Adodc1->add(cmb作成開始日, QStringLiteral("作成開始日"));
  Adodc1->add(txt月日数, QStringLiteral("月日数"));
  Adodc1->add(cmb作成期間, QStringLiteral("作成期間"));
  Adodc1->add(txt概要, QStringLiteral("概要"));
  Adodc1->add(txt説明, QStringLiteral("説明"));

  connect(cmb年, &QComboBox::activated, this,
          qtui::reportErrors(this, onPick(cmb年, [this] { cmb年_Click(); })));
  connect(cmb月, &QComboBox::activated, this,
          qtui::reportErrors(this, onPick(cmb月, [this] { cmb月_Click(); })));
  connect(cmb基準開始日, &QComboBox::activated, this,
          qtui::reportErrors(this, onPick(cmb基準開始日, [this] { cmb基準開始日_Click(); })));
  connect(cmb作成開始日, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { mark(false); }));
  connect(cmb作成開始日->lineEdit(), &QLineEdit::textEdited, this,
          qtui::reportErrors(this, [this] { mark(false); }));
  // A typed date is taken whole, as the list's item of that text, when the
  // user moves on or presses Enter; a key alone asks nothing.
  for (QComboBox* c : {cmb年, cmb月, cmb基準開始日, cmb作成開始日}) {
    m_w.setValidate(c, [this, c] { return takeDate(c); });
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
  }
  for (QPlainTextEdit* t : {txt概要, txt説明})
    connect(t, &QPlainTextEdit::textChanged, this,
            qtui::reportErrors(this, [this] { mark(false); }));
  txt概要->installEventFilter(this);
  connect(cmdExpand, &QPushButton::clicked, this,
          qtui::reportErrors(this, &DateTab::cmdExpand_Click));
}

void DateTab::mark(bool periodChanged) {
  if (m_w.IsLoading) return;
  markDirty(m_page);
  if (periodChanged) shell::state().DbReplaced = 1;
}

void DateTab::LoadTab() {
  m_w.IsLoading = true;
  m_w.OpenTabTable(Adodc1, QStringLiteral("T_PrimeData"));
  fillNumbers(cmb年, 2006, 2059, QString::number(common::NullToZero(cmb年->currentText())));
  fillNumbers(cmb月, 1, 12, QString::number(common::NullToZero(cmb月->currentText())));
  RefreshMonthDays();
  m_shownPeriod.clear();
  for (QComboBox* c : periodCombos()) m_shownPeriod << c->currentText();
  m_takenPeriod = m_shownPeriod;
  m_noticedPeriod = periodChosen();
  m_filePeriod = periodText(cmb年, cmb月, cmb基準開始日);
  m_w.IsLoading = false;
}

std::array<int, 3> DateTab::periodChosen() const {
  return {vb::FixLong(vb::Val(cmb年->currentText())), vb::FixLong(vb::Val(cmb月->currentText())),
          vb::FixLong(dayWithinMonth(cmb基準開始日))};
}

QList<QComboBox*> DateTab::periodCombos() const { return {cmb年, cmb月, cmb基準開始日}; }

// The new period replaces the roster when the window has closed. Each
// period taken asks about an unsaved roster: the roster takes no edit from
// the first pick on, so one that is unsaved still has its own month stored
// as the file's period, and is stored with its month's conditions; Cancel
// puts the dates back.
bool DateTab::periodMayChange() {
  if (generator::シフト保存確認() != 2) return true;
  m_w.IsLoading = true;
  const QList<QComboBox*> combos = periodCombos();
  for (int i = 0; i < combos.size(); ++i) combos[i]->setEditText(m_shownPeriod.value(i));
  m_takenPeriod = m_shownPeriod;
  RefreshMonthDays();
  m_w.IsLoading = false;
  return false;
}

// The lists report the item already shown too, and a typed date is taken
// at Enter and again as the focus leaves: only another date than the one
// last taken is a change.
bool DateTab::takesNewDate(QComboBox* combo) {
  const int i = periodCombos().indexOf(combo);
  if (m_w.IsLoading || combo->currentText() == m_takenPeriod.value(i) || !periodMayChange())
    return false;
  m_beforePick = m_takenPeriod;
  m_beforePick << cmb作成開始日->currentText();
  m_takenPeriod[i] = combo->currentText();
  return true;
}

// The period, its days and start days and the holiday list built for it
// are one change of the file, committed before the notice: the window may
// stay open as long as the user likes, and what is done meanwhile is each
// command's own. The reload after the window only reads.
void DateTab::takePeriod(bool clampDays) {
  if (clampDays) ClampStartDays();
  const QString picked = periodText(cmb年, cmb月, cmb基準開始日);
  const QString before = m_filePeriod;
  QString failure, logged;
  bool waitHelps = false;
  {
    // The pick's own reads, told once, here.
    const common::CommandRead pick;
    const common::ReadWatch reads;
    const common::OneFailedReadBox toldHere;
    db::CommandChange change;
    db::Error why = change.active() ? m_w.writeRow() : db::Cn().error();
    if (why.ok() && !reads.failed() && !model::休日リスト作成().isEmpty()) why = db::lastError();
    if (why.ok() && !reads.failed() && change.commit()) {
      m_filePeriod = picked;
      model::NoteFilePeriod(picked);
    } else if (reads.failed()) {
      failure = reads.failedText();
      waitHelps = reads.anotherProgramHeld();
    } else {
      if (why.ok()) why = db::Cn().error();
      failure = whyNotWritten(why);
      logged = why.text();
      waitHelps = db::heldByReaders(why) || db::heldElsewhere(why);
    }
  }
  if (failure.isEmpty()) {
    ShowDateNotice(clampDays);
    mark(true);
    return;
  }
  common::NoteFailedReadsTold();
  common::WriteLogQuiet(QStringLiteral("作成期間の変更 書き込み失敗 ") + picked + u' ' +
                        (logged.isEmpty()
                             ? QString(failure).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                             : logged));
  // The tab shows what the file holds again: read anew, or, where that
  // read fails too, the dates it showed before the pick (told here, in the
  // pick's one box).
  bool readAgain = false;
  {
    const common::OneFailedReadBox toldHere;
    readAgain = m_w.readTabAnew();
  }
  if (!readAgain) {
    common::NoteFailedReadsTold();
    showDatesBeforePick(before);
  }
  ui::services().msgBox(
      QStringLiteral("作成期間を%1に変更できませんでした。\r\n\r\n").arg(picked) + failure +
          QStringLiteral("\r\n\r\n期間の変更はすべて取り消しました。ファイルは変更の前のまま、"
                         "作成期間は%1のままです。\r\n")
              .arg(before) +
          (readAgain ? QString()
                     : QStringLiteral("この画面の日付も読み直せなかったため、変更の前の%1を表示"
                                      "しています（この画面では変更できません）。\r\n")
                           .arg(before)) +
          (!waitHelps ? common::FailedReadAdvice(false)
           : readAgain ? QStringLiteral("ほかのプログラムがファイルを使い終えてから、もう一度"
                                        "選んで下さい。")
                       : QStringLiteral("ほかのプログラムがファイルを使い終えてから、この画面を"
                                        "閉じて開き直し、もう一度選んで下さい。")),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("作成期間の変更"));
}

void DateTab::showDatesBeforePick(const QString& filePeriod) {
  m_w.IsLoading = true;
  const QList<QComboBox*> combos = periodCombos() << cmb作成開始日;
  for (int i = 0; i < combos.size(); ++i) combos[i]->setEditText(m_beforePick.value(i));
  RefreshMonthDays();
  m_takenPeriod = m_beforePick.mid(0, 3);
  m_shownPeriod = m_takenPeriod;
  m_noticedPeriod = periodChosen();
  m_filePeriod = filePeriod;
  m_w.IsLoading = false;
}

void DateTab::RefreshMonthDays() {
  const int year = vb::FixLong(vb::Val(cmb年->currentText()));
  const int month = vb::FixLong(vb::Val(cmb月->currentText()));
  const int n = vb::Day(vb::DateSerial(year, month + 1, 0));
  txt月日数->setText(QString::number(n));
  for (QComboBox* c : {cmb基準開始日, cmb作成開始日}) {
    const int kept = common::NullToZero(c->currentText());
    fillNumbers(c, 1, n, kept > 0 ? QString::number(kept) : QString());
  }
}

void DateTab::ClampStartDays() {
  for (QComboBox* c : {cmb基準開始日, cmb作成開始日})
    c->setEditText(vb::numberText(dayWithinMonth(c)));
}

bool DateTab::CheckDateCombo(QComboBox* combo) {
  if (!combo->currentText().isEmpty() && qtui::FindComboItem(combo, combo->currentText()) >= 0) {
    RefreshMonthDays();
    return true;
  }
  ui::services().msgBox(QStringLiteral("入力に誤りがあります！"), ui::vbOKOnly,
                        combo->objectName());
  return false;
}

bool DateTab::cmb年月_Validate(QComboBox* combo) {
  if (!CheckDateCombo(combo)) return false;
  ClampStartDays();
  return true;
}

bool DateTab::takeDate(QComboBox* combo) {
  const bool period = combo == cmb年 || combo == cmb月;
  if (!(period ? cmb年月_Validate(combo) : CheckDateCombo(combo))) {
    Adodc1->revert(combo);
    return false;
  }
  if (combo == cmb年)
    cmb年_Click();
  else if (combo == cmb月)
    cmb月_Click();
  else if (combo == cmb基準開始日)
    cmb基準開始日_Click();
  return true;
}

void DateTab::ShowDateNotice(bool yearOrMonth) {
  QString text = QStringLiteral(
      "日付を変更した場合、要員設定表（場合により＋予約／不可表）も変更する必要があ"
      "りますので御注意下さい。\r\n\r\n月日数によっては、確保エラーとなることがあ"
      "ります。");
  // The creation start day stays with the new period: one other than the
  // period's first day makes only the days from it.
  const QString start = vb::numberText(dayWithinMonth(cmb作成開始日));
  const QString first = vb::numberText(dayWithinMonth(cmb基準開始日));
  if (start != first)
    text += QStringLiteral(
                "\r\n\r\n作成開始日は%1日のままです。次のシフト表作成は%1日から始まり、"
                "それより前の日は作りません。期間の初日から作るときは、作成開始日を%2にして"
                "ください。")
                .arg(start, first);
  // A first day that moves (chosen, or lowered to the last day of a shorter
  // month) moves the period's days: the months stored keep theirs.
  const std::array<int, 3> before = m_noticedPeriod, after = periodChosen();
  m_noticedPeriod = after;
  if (before[2] != after[2]) {
    const auto period = [](const std::array<int, 3>& at) {
      return vb::defaultText(vb::DateSerial(at[0], at[1], at[2])) + QStringLiteral("～") +
             vb::defaultText(vb::DateSerial(at[0], at[1] + 1, at[2] - 1));
    };
    text += QStringLiteral(
                "\r\n\r\n基準開始日（期間の初日）が%1日から%2日に変わります%3。\r\n"
                "期間：%4 → %5\r\n保存済みの月は、それぞれ保存したときの期間の日付"
                "のまま一覧・読込・保存されます。")
                .arg(before[2])
                .arg(after[2])
                .arg(yearOrMonth
                         ? QStringLiteral("（%1月は%2日までのため）").arg(after[1]).arg(after[2])
                         : QString())
                .arg(period(before), period(after));
  }
  ui::services().msgBox(text, ui::vbOKOnly, QStringLiteral("日付変更時のご注意"));
}

void DateTab::cmb月_Click() {
  if (!takesNewDate(cmb月)) return;
  RefreshMonthDays();
  takePeriod(true);
}

void DateTab::cmb年_Click() {
  if (!takesNewDate(cmb年)) return;
  RefreshMonthDays();
  takePeriod(true);
}

void DateTab::cmb基準開始日_Click() {
  if (!takesNewDate(cmb基準開始日)) return;
  cmb作成開始日->setEditText(cmb基準開始日->currentText());
  takePeriod(false);
}

void DateTab::cmdExpand_Click() {
  const bool unfold = cmdExpand->text() == QStringLiteral("▼");
  cmdExpand->setText(unfold ? QStringLiteral("▲") : QStringLiteral("▼"));
  cmdExpand->setToolTip(unfold ? QStringLiteral("折りたたみ") : QStringLiteral("拡張"));
  txt概要->setFixedHeight(unfold ? kUnfoldedHeight : kFoldedHeight);
  ArrangeTab();
}

bool DateTab::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QObject::eventFilter(o, e);
  // Folded to one line, the summary takes no line breaks.
  if (o == txt概要) return cmdExpand->text() == QStringLiteral("▼");
  // Enter takes the typed date as leaving the list does.
  for (QComboBox* c : {cmb年, cmb月, cmb基準開始日, cmb作成開始日})
    if (o == c || o == c->lineEdit()) {
      qtui::runReportingErrors(m_page, [this, c] { takeDate(c); });
      return true;
    }
  return QObject::eventFilter(o, e);
}

void DateTab::LeaveTab() {
  // The holiday list of a period picked was built with the pick.
  m_w.storeRow();
  m_w.Rs.Close();
  Adodc1->unbind();
}

void DateTab::ArrangeTab() {
  const int w = m_page->width();
  const int h = m_page->height();
  const int frameHeight = FrDate->sizeHint().height();
  txt概要->setGeometry(5, 5, w - 10 - cmdExpand->width() - 3, txt概要->height());
  cmdExpand->move(txt概要->geometry().right() + 3, 5);
  FrDate->setGeometry(5, h - 10 - frameHeight, w - 10, frameHeight);
  const int top = txt概要->geometry().bottom() + 1 + 3;
  txt説明->setGeometry(5, top, w - 10, std::max(0, FrDate->y() - 5 - top));
}

}  // namespace settings
