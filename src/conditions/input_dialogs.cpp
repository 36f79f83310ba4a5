#include "conditions/input_dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "common/entered_text.h"
#include "common/setup_checks.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;

// Hours and minutes carried into one day: (60 h + m) mod 1440, as "hh:mm".
QString carriedTime(int64_t hours, int64_t minutes) {
  const auto mod = [](int64_t v, int64_t n) { return ((v % n) + n) % n; };
  const int64_t total = mod(mod(hours, 24) * 60 + mod(minutes, kMinutesPerDay), kMinutesPerDay);
  return QString::asprintf("%02d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
}

// Digits and Backspace only; every other typed character, Esc included,
// is dropped. Tab and Shift+Tab move on, Enter is Ok and Ctrl+A selects, as
// in any box.
bool notDigitOrBack(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Return ||
      key.key() == Qt::Key_Enter || key.matches(QKeySequence::SelectAll))
    return false;
  const QString typed = key.text();
  const bool digitOrBack =
      typed.size() == 1 && ((typed[0] >= u'0' && typed[0] <= u'9') || typed[0] == u'\b');
  return !typed.isEmpty() && !digitOrBack;
}

QLineEdit* numberBox(QWidget* parent, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setAlignment(Qt::AlignRight);
  dropKeys(box, notDigitOrBack);
  return box;
}

}  // namespace

UpDown::UpDown(QLineEdit* buddy, int64_t min, int64_t max, int64_t step, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_min(min), m_max(max), m_step(step) {
  up = new QToolButton(this);
  down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  connect(up, &QToolButton::clicked, this, qtui::reportErrors(this, &UpDown::stepUp));
  connect(down, &QToolButton::clicked, this, qtui::reportErrors(this, &UpDown::stepDown));
}

void UpDown::move(int64_t delta) {
  // Wide limits and steps saturate instead of overflowing.
  const int64_t from = std::clamp(wholeValue(m_buddy->text()), m_min, std::max(m_min, m_max));
  const int64_t to = delta > 0 && from > m_max - delta   ? m_max
                     : delta < 0 && from < m_min - delta ? m_min
                                                         : from + delta;
  m_buddy->setText(QString::number(std::clamp(to, m_min, std::max(m_min, m_max))));
}

frm入力_時刻::frm入力_時刻(QWidget* parent) : InputDialog("時刻入力", parent) {
  const QStringList f = dlgFields();
  vb::Date t;
  const bool isTime = vb::parseDate(dlgField(f, 0), &t);
  時 = numberBox(this, QString::number(isTime ? vb::Hour(t) : 0));
  分 = numberBox(this, QString::number(isTime ? vb::Minute(t) : 0));
  const auto limit = [&f](int i) { return wholeValue(dlgField(f, i)); };
  UpD1 = new UpDown(時, limit(1), limit(2), limit(3), this);
  UpD2 = new UpDown(分, limit(4), limit(5), limit(6), this);
  // A typed hour keeps to the hour arrows' limits (the column's; a limit
  // not given bounds nothing). A typed minute is any minute of the hour:
  // the minute arrows stop at their last step (55 in steps of 5), which
  // would refuse 56 to 59.
  const double lo = static_cast<double>(limit(1));
  const double hi = dlgField(f, 2).isEmpty() ? INT32_MAX : static_cast<double>(limit(2));
  m_hours = common::NumberRange{lo, std::max(lo, hi), common::Fraction::Refused};
  m_minutes = common::NumberRange{0, kMinutesPerHour - 1, common::Fraction::Refused};

  setFixedSize(196, 84);
  時->setGeometry(10, 10, 40, 24);
  UpD1->setGeometry(50, 10, 16, 24);
  (new QLabel("時", this))->setGeometry(70, 10, 16, 24);
  (new QLabel("：", this))->setGeometry(86, 10, 12, 24);
  分->setGeometry(100, 10, 40, 24);
  UpD2->setGeometry(140, 10, 16, 24);
  (new QLabel("分", this))->setGeometry(160, 10, 16, 24);
  for (UpDown* u : {UpD1, UpD2}) {
    u->up->setGeometry(0, 0, 16, 12);
    u->down->setGeometry(0, 12, 16, 12);
  }
  Cmd = makeButtons(this, "Ok", "Cancel");
  Cmd[0]->setGeometry(10, 48, 84, 26);
  Cmd[1]->setGeometry(102, 48, 84, 26);
  placeNextToPoint();
}

// The hour box takes the focus with its value selected: what is typed
// replaces it.
void frm入力_時刻::showEvent(QShowEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::showEvent(e);
    時->setFocus();
    時->selectAll();
  });
}

// A number outside its box's limits is refused naming the box, which keeps
// the focus; the carry then only turns hours of the next day into a time.
void frm入力_時刻::ok() {
  const auto take = [](QLineEdit* box, const QString& name, const common::NumberRange& range,
                       double* value) {
    if (common::takeNumber(name, box->text(), range, value)) return true;
    box->setFocus();
    box->selectAll();
    return false;
  };
  double hours = 0, minutes = 0;
  if (!take(時, QStringLiteral("時"), m_hours, &hours) ||
      !take(分, QStringLiteral("分"), m_minutes, &minutes))
    return;
  storeResult(carriedTime(static_cast<int64_t>(hours), static_cast<int64_t>(minutes)));
  closeWithResult();
}

frm入力_文字::frm入力_文字(QWidget* parent) : InputDialog("文字入力", parent) {
  // The calling window's input method state carries over.
  qtui::SetImeOpen(this, qtui::GetImeOpen(parent ? parent->window() : nullptr));
  const QStringList f = dlgFields();
  Text1 = new QLineEdit(dlgField(f, 0), this);
  Text1->setFont(qtui::gothicFont(10, false));
  Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
  m_min = wholeValue(dlgField(f, 1));
  m_max = wholeValue(dlgField(f, 2));

  setFixedSize(300, 80);
  Text1->setGeometry(10, 10, 280, 24);
  Cmd = makeButtons(this, "Ok", "Cancel");
  Cmd[0]->setGeometry(114, 44, 84, 26);
  Cmd[1]->setGeometry(206, 44, 84, 26);
  placeNextToPoint();
}

void frm入力_文字::showEvent(QShowEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::showEvent(e);
    Text1->setFocus();
  });
}

// Showing a dialog focuses its box as if tabbed to, which selects the whole
// text; the caret goes back after the last character.
void frm入力_文字::setVisible(bool visible) {
  InputDialog::setVisible(visible);
  if (!visible) return;
  Text1->deselect();
  Text1->end(false);
}

void frm入力_文字::ok() {
  const long n = common::ByteLen(Text1->text());
  if (n < m_min || n > m_max) {
    ui::services().msgBox("文字列の長さが不正です。\r\n半角換算　最小長=" + QString::number(m_min) +
                              " 最大長=" + QString::number(m_max),
                          ui::vbOKCancel | ui::vbSystemModal, "入力不正");
    return;
  }
  storeResult(Text1->text());
  closeWithResult();
}

frm入力_リスト::frm入力_リスト(QWidget* parent) : InputDialog("リスト入力", parent) {
  cmbリスト = new QComboBox(this);
  qtui::SetComboEditable(cmbリスト, true);
  cmbリスト->setInsertPolicy(QComboBox::NoInsert);
  dropKeys(cmbリスト, typesCharacter);
  dropKeys(cmbリスト->lineEdit(), typesCharacter);
  // Editable only to show a value that is not in the list: the field looks
  // like a picked one, so nobody types into it in vain.
  cmbリスト->lineEdit()->setReadOnly(true);
  QPalette face = cmbリスト->lineEdit()->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  cmbリスト->lineEdit()->setPalette(face);
  qtui::SetComboHeight(cmbリスト, 12);
  const QStringList f = dlgFields();
  if (f.size() > 1) cmbリスト->addItems(f.mid(1));
  const QString value = inputDlgParam().InputDlgValue.toString();
  if (value.isEmpty()) {
    cmbリスト->setCurrentIndex(cmbリスト->count() > 0 ? 0 : -1);
  } else {
    cmbリスト->setCurrentIndex(cmbリスト->findText(value));
    cmbリスト->setEditText(value);
  }

  setFixedSize(200, 80);
  cmbリスト->setGeometry(10, 10, 180, 24);
  Cmd = makeButtons(this, "Ok", "Cancel");
  Cmd[0]->setGeometry(10, 44, 84, 26);
  Cmd[1]->setGeometry(106, 44, 84, 26);
  placeNextToPoint();
}

void frm入力_リスト::showEvent(QShowEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::showEvent(e);
    cmbリスト->setFocus();
  });
}

void frm入力_リスト::ok() {
  storeResult(cmbリスト->currentText());
  closeWithResult();
}

frm入力_リストボックス::frm入力_リストボックス(QWidget* parent) : InputDialog(QString(), parent) {
  ignoreEsc();
  lstItem = new QListWidget(this);
  lstItem->setFont(qtui::gothicFont(10, false));
  frBottom = new QWidget(this);
  frBottom->resize(180, 34);
  cmdOk = makeButtons(frBottom, "Ok", "Cancel");
  cmdOk[0]->setGeometry(4, 4, 84, 26);
  cmdOk[1]->setGeometry(92, 4, 84, 26);
  setGeometry(qtui::twipsToPx(120), qtui::twipsToPx(450), qtui::twipsToPx(3015),
              qtui::twipsToPx(4665));
}

void frm入力_リストボックス::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::resizeEvent(e);
    frBottom->move(width() - frBottom->width(), height() - frBottom->height());
    lstItem->setGeometry(0, 0, width(), frBottom->y());
  });
}

void frm入力_リストボックス::showEvent(QShowEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::showEvent(e);
    activate();
  });
}

void frm入力_リストボックス::changeEvent(QEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::changeEvent(e);
    // Showing activates it the first time; later it comes back after another
    // window had the focus.
    if (e->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow())
      m_wasInactive = true;
    else if (m_wasInactive)
      activate();
  });
}

// At the pointer, on the side the window's right (bottom) edge is from it.
void frm入力_リストボックス::activate() {
  const shell::ShellState& s = shell::state();
  const QPoint pointer = ui::services().mousePosition();
  const long widthTw = width() * s.TwipsPerPixelX, heightTw = height() * s.TwipsPerPixelY;
  const long pointerX = pointer.x() * s.TwipsPerPixelX, pointerY = pointer.y() * s.TwipsPerPixelY;
  const long left = (x() * s.TwipsPerPixelX + widthTw) / s.TwipsPerPixelX < pointer.x()
                        ? pointerX - widthTw
                        : pointerX;
  const long top = (y() * s.TwipsPerPixelY + heightTw) / s.TwipsPerPixelY < pointer.y()
                       ? pointerY - heightTw
                       : pointerY;
  qtui::placeWindow(
      this, {static_cast<int>(left / s.TwipsPerPixelX), static_cast<int>(top / s.TwipsPerPixelY)});
  qtui::SetTopMost(this, false);
  const int row = common::GetShiftRowFromNo(vb::CLng(vb::Val(shell::state().MsgBoxBuf.toString())));
  lstItem->setCurrentRow(row - 1);
  if (row == 0) lstItem->clearSelection();
}

void frm入力_リストボックス::choose(bool ok) {
  const QList<QListWidgetItem*> chosen = lstItem->selectedItems();
  const QString entry = chosen.isEmpty() ? QString() : chosen.first()->text();
  inputDlgParam().InputDlgOk = ok ? -1 : 0;
  shell::state().MsgBoxBuf = vb::Val(entry.section(u'\t', 0, 0));
  done(ok ? Accepted : Rejected);
}

}  // namespace conditions
