#pragma once
// The time, text, list and numbered list-box dialogs of the exchange.

#include <QWidget>

#include "common/entered_text.h"
#include "views/input_dlg.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace conditions {

// Up and down arrows that move the number in their buddy box by a step,
// stopping at the limits.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(QLineEdit* buddy, int64_t min, int64_t max, int64_t step, QWidget* parent);
  void stepUp() { move(m_step); }
  void stepDown() { move(-m_step); }
  QToolButton* up;
  QToolButton* down;

 private:
  void move(int64_t delta);
  QLineEdit* m_buddy;
  int64_t m_min, m_max, m_step;
};

// Fields: current time, hours lower limit, upper limit, step, the same for
// the minutes. Ok refuses an hour outside the hours' limits or a minute
// outside 0 .. 59 and writes "hh:mm", hours of the next day carried into the
// day.
class frm入力_時刻 : public InputDialog {
 public:
  explicit frm入力_時刻(QWidget* parent = nullptr);
  QLineEdit* 時;
  QLineEdit* 分;
  UpDown* UpD1;
  UpDown* UpD2;
  std::array<QPushButton*, 2> Cmd;

 protected:
  void ok() override;
  bool entersOk() const override { return true; }
  void showEvent(QShowEvent* e) override;

 private:
  common::NumberRange m_hours{}, m_minutes{};
};

// Fields: current text, shortest and longest length in half-width units.
class frm入力_文字 : public InputDialog {
 public:
  explicit frm入力_文字(QWidget* parent = nullptr);
  void setVisible(bool visible) override;
  QLineEdit* Text1;
  std::array<QPushButton*, 2> Cmd;

 protected:
  void ok() override;
  bool entersOk() const override { return true; }
  void showEvent(QShowEvent* e) override;

 private:
  int64_t m_min, m_max;
};

// Field 0 is the caller's own; fields 1 on are the entries. InputDlgValue is
// shown even when no entry equals it.
class frm入力_リスト : public InputDialog {
 public:
  explicit frm入力_リスト(QWidget* parent = nullptr);
  QComboBox* cmbリスト;
  std::array<QPushButton*, 2> Cmd;

 protected:
  void ok() override;
  bool entersOk() const override { return true; }
  void showEvent(QShowEvent* e) override;
};

// The caller fills lstItem with entries whose first TAB field is a number
// and puts the current shift number in MsgBoxBuf; either button returns the
// chosen number there.
class frm入力_リストボックス : public InputDialog {
 public:
  explicit frm入力_リストボックス(QWidget* parent = nullptr);
  QListWidget* lstItem;
  QWidget* frBottom;
  std::array<QPushButton*, 2> cmdOk;

 protected:
  void ok() override { choose(true); }
  void cancel() override { choose(false); }
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void activate();
  void choose(bool ok);
  bool m_wasInactive = false;
};

}  // namespace conditions
