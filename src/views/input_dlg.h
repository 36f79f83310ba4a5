#pragma once
// The exchange through which editors hand the small input dialogs their
// parameters and get the result back, and what all these dialogs share:
// always on top, placed next to the edited cell or the pointer, Ok at button
// index 0 and Cancel at 1, Esc and the close box ending them without change.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/variant.h"

class QKeyEvent;
class QPushButton;

namespace grid {
class Grid;
}

namespace conditions {

// The control that receives a dialog's result: a grid (its current cell, or
// the selection where the grid fills it), a line edit, a combo box, or none,
// in which case the result goes to MsgBoxBuf.
class DlgTarget {
 public:
  DlgTarget() = default;
  // `window` is the widget that shows the grid; its drawing is frozen while
  // a dialog writes several cells.
  DlgTarget(grid::Grid* g, QWidget* window = nullptr) : m_grid(g), m_window(window) {}
  DlgTarget(QLineEdit* box);
  DlgTarget(QComboBox* box);

  bool isEmpty() const { return !m_grid && !m_lineEdit && !m_combo; }
  grid::Grid* grid() const { return m_grid; }
  QWidget* window() const { return m_window; }
  // The text of the current cell, the box or the combo box; "" for none.
  QString text() const;
  void setText(const QString& text) const;

 private:
  grid::Grid* m_grid = nullptr;
  QPointer<QWidget> m_window;
  QPointer<QLineEdit> m_lineEdit;
  QPointer<QComboBox> m_combo;
};

// The exchange values besides those of the shell (MsgBoxBuf, DlgValue,
// PopupX, PopupY, DataChanged). They keep their values between openings.
struct InputDlgParam {
  DlgTarget InputDlgTarget;
  vb::Variant InputDlgText;
  vb::Variant InputDlgValue;
  int16_t InputDlgOk = 0;  // -1 after a result was stored through Ok
  int DlgButton = 0;       // the multi-group picker's closing button: 0 Ok, 1 Cancel
};

InputDlgParam& inputDlgParam();
// Back to a fresh exchange (tests).
void resetInputDlgParam();

// Field `index` of the TAB-separated parameter string; "" past the last.
QString dlgField(const QStringList& fields, int index);
QStringList dlgFields();
// The leading number of a typed or stored text (full-width digits read as
// digits) rounded to a whole number (halves to even) in 64 bits, saturating
// at the ends; 0 when the text begins with none.
int64_t wholeValue(const QString& text);
// Key presses in the control for which `drops` holds are dropped; the
// control takes no paste from its menu and no input method text either.
void dropKeys(QWidget* control, std::function<bool(const QKeyEvent&)> drops);
// Keys that type a printable character: Enter, Tab, Backspace and Esc do
// not.
bool typesCharacter(const QKeyEvent& key);
// The result goes to the target's text, or to MsgBoxBuf when there is none,
// on one line (a tab or line break as a blank).
void storeResult(const QString& text);

// The frame of every small dialog. It reads the exchange in its
// constructor; callers construct it, may set its caption, and exec() it.
// The dialogs with Japanese names carry no Q_OBJECT of their own, since moc
// reads ASCII names only; they declare no signals or slots.
class InputDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InputDialog(const QString& caption, QWidget* parent = nullptr);

 protected:
  // Buttons with the captions of index 0 (Ok) and 1 (Cancel); each press
  // first clears InputDlgOk (press() runs a press the same way).
  std::array<QPushButton*, 2> makeButtons(QWidget* parent, const QString& ok,
                                          const QString& cancel);
  // Next to (PopupX, PopupY) or the pointer, at the dialog's present size.
  void placeNextToPoint();
  // Esc typed in these controls does nothing.
  void ignoreEscIn(QWidget* control);
  // Esc does nothing anywhere in the dialog.
  void ignoreEsc() { m_escCloses = false; }
  // The buttons leave InputDlgOk alone (pickers answer in DlgValue only).
  void leaveInputDlgOk() { m_clearsOk = false; }
  // Closing after a stored result.
  void closeWithResult();

  void press(int index);
  virtual void ok() = 0;
  virtual void cancel();
  // Whether Enter presses Ok while the focus is on none of the buttons (on
  // a button, Enter presses that button).
  virtual bool entersOk() const { return false; }

  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QSet<QObject*> m_escDeaf;
  bool m_escCloses = true;
  bool m_clearsOk = true;
};

}  // namespace conditions
