#pragma once
// Creation runs on planted wards (wards a planted roster staffs fully), each
// judged by the roster checker of the tests.

#include <QString>
#include <optional>

namespace bench {

// Stores the roster of the finished run and prints the checker's figures:
// the breaks it finds, those of cell rules, those the program's reports
// leave out, whether every head count is met and whether the run finished
// (built every day).
void printCheckedRoster(bool finished);

// Writes `perSize` planted wards of each size (8, 15, 30, 60, 100 and 151
// members) and runs each alone through `program check FILE`; prints per
// size the share fully staffed, the checker's breaks, the breaks not
// reported and the run time, and the seeds of wards with cell-rule breaks.
// With a series, every ward runs on it instead of its own.
int comparePlantedRuns(const QString& program, int perSize, std::optional<int> series);

}  // namespace bench
