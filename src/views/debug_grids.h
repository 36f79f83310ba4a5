#pragma once
// Two plain windows that show raw arrays of the period for checking:
// Time_Table ("ShowTimeTable") and Member_Sum ("ShowMemberSum"). Each fills
// its grid once when it loads; using its item again while it is open only
// brings it forward.

class QWidget;

namespace views {

// Loads and shows the window, or brings the open one forward.
QWidget* ShowDebugTimeTable();
QWidget* ShowDebugMemberSum();

}  // namespace views
