/*
 * Carries a value from an editor into a modal dialog and back. The editor fills the one shared
 * record of inputDlgParam() before it constructs the dialog, which can split its parameters with
 * dlgFields(); storeResult() sends the answer to the target. Both buttons, pressed by mouse or by
 * Enter, go through press(), which clears InputDlgOk before ok() or cancel() unless the dialog
 * asked to leave it alone, and closeWithResult() sets it again.
 */
#include "views/input_dlg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "common/entered_text.h"
#include "common/form_place.h"
#include "common/grid.h"
#include "common/shell_state.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "qtui/error_guard.h"
#include "qtui/window_routines.h"

namespace conditions {

DlgTarget::DlgTarget(QLineEdit* box) : m_lineEdit(box) {}
DlgTarget::DlgTarget(QComboBox* box) : m_combo(box) {}

// The boxes are held by QPointer, so a box destroyed meanwhile reads as no target. The grid is a
// plain pointer and has to outlive the target.
QString DlgTarget::text() const {
  if (m_grid) return m_grid->cellText();
  if (m_lineEdit) return m_lineEdit->text();
  if (m_combo) return m_combo->currentText();
  return QString();
}

void DlgTarget::setText(const QString& text) const {
  if (m_grid) m_grid->setCellText(text);
  if (m_lineEdit) m_lineEdit->setText(text);
  if (m_combo) m_combo->setCurrentText(text);
}

InputDlgParam& inputDlgParam() {
  static InputDlgParam p;
  return p;
}

void resetInputDlgParam() { inputDlgParam() = InputDlgParam{}; }

// Only the upper end is tested: index must not be negative.
QString dlgField(const QStringList& fields, int index) {
  return index < fields.size() ? fields[index] : QString();
}

// Empty fields are kept, so positions hold: "a", tab, tab, "b" gives three fields, the middle one
// empty.
QStringList dlgFields() { return inputDlgParam().InputDlgText.toString().split(u'\t'); }

int64_t wholeValue(const QString& text) {
  const double v = vb::roundHalfEven(common::typedNumber(text));
  // 2^63 is the first double past the range.
  constexpr double kLimit = 9223372036854775808.0;
  if (std::isnan(v)) return 0;
  // The ends are tested before the cast, which C++ leaves undefined outside the range. -2^63
  // itself fits, hence >= here and < below. Halves were rounded before: 2.5 gives 2, 3.5 gives 4.
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

namespace {

class KeyDropper : public QObject {
 public:
  KeyDropper(QObject* parent, std::function<bool(const QKeyEvent&)> drops)
      : QObject(parent), m_drops(std::move(drops)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && m_drops(*static_cast<QKeyEvent*>(e))) return true;
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<bool(const QKeyEvent&)> m_drops;
};

}  // namespace

// The filter, owned by the control, sees key presses only, so the menu and the input method, which
// bring text in without one, are shut off separately.
void dropKeys(QWidget* control, std::function<bool(const QKeyEvent&)> drops) {
  control->installEventFilter(new KeyDropper(control, std::move(drops)));
  control->setContextMenuPolicy(Qt::NoContextMenu);
  control->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Enter's text is a carriage return and a lone Shift has none, so both give false.
bool typesCharacter(const QKeyEvent& key) {
  const QString typed = key.text();
  return !typed.isEmpty() && typed[0].isPrint();
}

void storeResult(const QString& text) {
  const DlgTarget& target = inputDlgParam().InputDlgTarget;
  // The dialogs' results are one-line texts: a pasted tab or line break
  // would split every copy of the cell.
  const QString line = common::oneLine(text);
  if (target.isEmpty())
    shell::state().MsgBoxBuf = line;
  else
    target.setText(line);
}

InputDialog::InputDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  qtui::SetTopMost(this, false);
}

std::array<QPushButton*, 2> InputDialog::makeButtons(QWidget* parent, const QString& ok,
                                                     const QString& cancel) {
  std::array<QPushButton*, 2> buttons{new QPushButton(ok, parent), new QPushButton(cancel, parent)};
  for (int index = 0; index < 2; ++index) {
    // Enter presses the button that has the focus, or Ok (keyPressEvent).
    buttons[index]->setAutoDefault(false);
    connect(buttons[index], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, index] { press(index); }));
  }
  return buttons;
}

void InputDialog::press(int index) {
  if (m_clearsOk) inputDlgParam().InputDlgOk = 0;
  if (index == 0)
    ok();
  else
    cancel();
}

// The popup routines reckon in twips: at 15 twips per pixel a dialog 200 pixels wide is passed as
// 3000, and the answer is divided back into pixels.
void InputDialog::placeNextToPoint() {
  const shell::ShellState& s = shell::state();
  const long left = common::PopupLeft(width() * s.TwipsPerPixelX);
  const long top = common::PopupTop(height() * s.TwipsPerPixelY);
  qtui::placeWindow(
      this, {static_cast<int>(left / s.TwipsPerPixelX), static_cast<int>(top / s.TwipsPerPixelY)});
}

void InputDialog::ignoreEscIn(QWidget* control) {
  m_escDeaf.insert(control);
  control->installEventFilter(this);
}

// Both flags are set before done(), so that they stand when exec() returns to the caller.
void InputDialog::closeWithResult() {
  shell::state().DataChanged = -1;
  inputDlgParam().InputDlgOk = -1;
  done(Accepted);
}

void InputDialog::cancel() { done(Rejected); }

void InputDialog::keyPressEvent(QKeyEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // Returning here keeps Esc from QDialog, which would reject the dialog.
    if (e->key() == Qt::Key_Escape && !m_escCloses) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
        button->click();
      else if (entersOk())
        press(0);
      // Enter ends here in every case, so QDialog's own default button handling never sees it.
      return;
    }
    QDialog::keyPressEvent(e);
  });
}

bool InputDialog::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && m_escDeaf.contains(o) &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
    return true;
  return QDialog::eventFilter(o, e);
}

}  // namespace conditions
