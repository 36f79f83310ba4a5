#pragma once
// What the report sheets share: the title area, the period label and the
// row of six jump buttons that lead back to the roster window or over to
// another sheet.

#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace views {

// Captions of the jump buttons, by index, and the windows they lead to.
extern const std::array<QString, 6> kJumpCaptions;
extern const std::array<QString, 6> kJumpTargets;

struct SheetControls {
  std::array<QPushButton*, 6> cmdJump{};
  QWidget* FrTitle = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblDate = nullptr;
};

// Set-up when a sheet loads. The sheet's window name (its object name, such
// as "frmSheet_日別") marks its own button, the one whose target it is, which
// is shown light green and cannot be clicked. With `resize` the sheet takes 70 % of the screen,
// centred.
void InitSheetForm(QWidget* sheet, SheetControls& controls, bool resize);

// Finds (creating on first use) the window of a target name.
using SheetOpener = std::function<QWidget*(const QString& windowName)>;
// Shows the target of the pressed button modeless and closes the sheet.
void JumpToSheet(int index, QWidget* sheet, const SheetOpener& open);

}  // namespace views
