#pragma once
// What the check menus, the creation run's alert check and the best-candidate
// list find wrong with the roster: runs of work or days off over their
// limits, cells that break a cell rule, and required successors that are
// missing. Each leaves Time_Table exactly as it found it.

#include <QString>
#include <vector>

namespace model {

// A run of work days over MaxWorkRun that holds a cell not reserved.
struct WorkRunEntry {
  int member = 0;
  int length = 0;
  int firstDay = 0;
};
// A run of days off over MaxRestRun, from its first day off of any kind.
struct RestRunEntry {
  QString label;  // member row ":" Id "　" 氏名
  int length = 0;
  int firstDay = 0;
  int member = 0;
};

// The runs in member and day order; returns their number.
int GetDayOnOverList(std::vector<WorkRunEntry>& list);
int GetDayOffOverList(std::vector<RestRunEntry>& list);
// Judges every cell of days fromDay .. endDay - 1 (endDay -1: the whole
// period to Day_Cnt, the last day included) as if it were being assigned
// now, without the working-time limits; one line per refusal that is not a
// reservation or a required sequence. fromDay is raised to 1 at least and
// written back.
QString GetRuleViolationText(int endDay, int& fromDay);
// After a fresh analysis: one line per cell whose required successor is
// missing and could not be blamed on a forbidden sequence.
QString GetHissuPatternText();

}  // namespace model
