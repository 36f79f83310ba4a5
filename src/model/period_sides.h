#pragma once
// While the roster shows a period that is not the file's (a month picked
// and not loaded yet, or one that a load failed to load), a window that
// reads the file's period (a condition or settings window opened then)
// reads it into a state of its own: the file's side. The period's arrays
// and the roster grids that the roster window, its header, tallies and
// caption are drawn with stay the shown side's, the period shown, until a
// load of the whole period succeeds. What runs for such a window runs with
// the file's side swapped in (the window layer swaps it at each event the
// window takes), everything else with the shown side.

namespace model {

enum class PeriodSide { Shown, File };

// Keeps the file's side apart from now on when the roster shows another
// period than the file's; false (nothing kept) while it shows the file's.
// Made from the side shown, it is to be read from the file before anything
// runs on it (the period's load, the roster aside): no window takes the
// month shown, its days or its conditions for the file's.
bool KeepFilePeriodApart();
// Whether the file's side is kept apart now.
bool FilePeriodApart();
// The side period() and sheets() hold now.
PeriodSide ActivePeriodSide();
// The file's side is needed no more (its windows have gone): the shown side
// stays, the file's goes, once no code of the file's side runs.
void EndFilePeriodApart();

// While it lives, period() and sheets() hold `side`'s state (nothing
// changes when no file's side is kept apart, or `side` is in already).
class OnPeriodSide {
 public:
  explicit OnPeriodSide(PeriodSide side);
  ~OnPeriodSide();
  OnPeriodSide(const OnPeriodSide&) = delete;
  OnPeriodSide& operator=(const OnPeriodSide&) = delete;

 private:
  bool m_swapped = false;
};

// Forgets the file's side (tests).
void resetPeriodSides();

}  // namespace model
