#pragma once
// Whole creation runs with a judging script beside the same runs without:
// the written 30- and 151-member periods, each run alone with no script, a
// VBScript and a JScript judging function.

#include <QString>

namespace bench {

// Needs the files of "write FOLDER"; program is this benchmark itself,
// which runs each period in a process of its own `repeats` times.
int compareScriptedRuns(const QString& program, const QString& folder, int repeats);

}  // namespace bench
