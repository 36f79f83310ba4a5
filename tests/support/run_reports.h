#pragma once
// The program's own reports of a finished run, read as a user reads them,
// to tell which breaks that the roster checker finds the program reported.

#include <QDate>
#include <QString>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "support/roster_checker.h"

namespace rostercheck {

struct RunReports {
  bool read = false;  // the roster and its conditions could be read again
  QDate first;
  QString shortfall;        // GetYoinShort
  QString lowerLimits;      // GetMinKinmuShort
  QString ruleViolations;   // GetRuleViolationText of the whole period
  QString hissuPattern;     // GetHissuPatternText
  QString dayOffDeviation;  // GetDayOffDeviation
  // Member Id, first day, length.
  std::set<std::tuple<int, int, int>> workRuns, restRuns;
};

// Reads the roster on the screen again and runs every report.
RunReports CollectRunReports();
bool isReported(const Break& b, const RunReports& reports);

}  // namespace rostercheck
