#pragma once
// The date box of the windows that pick a day (yyyy/MM/dd, with a calendar
// to drop down). A date typed whole over the box's text chosen whole
// (Ctrl+A) is taken as typed, year, month and day, with or without
// separators. What is typed is taken when the typing ends (Enter, Tab, the
// focus leaving) or goes past a part typed short ("4/"), not at each key.

#include <QDateEdit>

namespace qtui {

class DateBox : public QDateEdit {
 public:
  explicit DateBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The part typed last was full and the box moved on to the next by
  // itself: a separator typed now is the one already passed.
  bool m_movedOn = false;
};

}  // namespace qtui
