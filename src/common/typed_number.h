#pragma once
// The number a user typed or pasted into a grid cell. A Japanese input
// method or a spreadsheet may give full-width digits, signs and points;
// they are read as the half-width ones, so that a cell never shows a number
// other than the one that is counted and stored.

#include <QString>

namespace common {

// The cell text's leading number (as Val reads it), full-width characters
// read as their half-width forms; 0 when it starts with no number.
double typedNumber(const QString& text);

}  // namespace common
