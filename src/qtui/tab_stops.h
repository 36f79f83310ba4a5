#pragma once
// Evenly spaced tab stops in a multi-line text box.

class QPlainTextEdit;

namespace qtui {

// n stops, each n × a dialog units after the last, a being a quarter of the
// system font's average character width rounded to a whole number (a dialog
// unit is itself a quarter of that width). The analysis window uses n = 35.
void SetTabStops(QPlainTextEdit* textBox, int n);

}  // namespace qtui
