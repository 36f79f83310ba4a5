#pragma once
// One maker per settings window of the conditions: each makes its window,
// which deletes itself when it is closed. The control window opens them
// through its table of window makers. A window whose load a failed read
// broke off does not open: the maker has told the user and gives nullptr.

class QWidget;

namespace conditions {

// The shift types and sequence rules ("勤務種別表"), loaded and ready to show.
QWidget* make勤務種別(QWidget* parent = nullptr);
// The planned days off ("予定休み"), modal: shown, it blocks the other
// windows until it is closed.
QWidget* make予定休み(QWidget* parent = nullptr);
// The staff roster and groups ("名簿設定"), on the tab of TabNoToOpen.
QWidget* make名簿設定(QWidget* parent = nullptr);
// The staffing conditions ("要員設定"), modeless.
QWidget* make要員設定(QWidget* parent = nullptr);
// The unavailable shifts ("不可勤務設定"), loaded and ready to show.
QWidget* make不可勤務(QWidget* parent = nullptr);
// The reserved shifts ("予約勤務設定"), loaded and ready to show.
QWidget* make予約勤務(QWidget* parent = nullptr);

}  // namespace conditions
