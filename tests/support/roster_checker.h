#pragma once
// A second reading of the hard rules: reads the stored roster of the period
// (T_勤務表) and the condition tables straight from the SQLite file and
// lists every rule the roster breaks. It shares nothing with the generator,
// so that a fault there cannot hide itself here.

#include <QDate>
#include <QString>
#include <vector>

struct sqlite3;

namespace rostercheck {

enum class Rule {
  HeadCount,       // fewer members on a shift type than T_Work_要員 asks
  NextDay,         // a pair of T_DayBefore_Table
  Forbidden,       // a sequence of T_KinsiPattern
  Required,        // a first shift of T_HissuPattern without its successor
  Unavailable,     // a shift of T_Work_不可
  Reserved,        // a cell other than its T_Work_予約 shift
  WorkRun,         // a run of work over 連続勤務日数上限
  RestRun,         // a run of days off over 連続休み日数上限
  WeekLimit,       // a week over 週間勤務日数上限
  CountUpper,      // more of a type than its 回数上限
  CountLower,      // fewer of a type than its 回数下限
  PlannedDaysOff,  // days off off the plan beyond the tolerance
};

struct Break {
  Rule rule;
  int memberId = 0;  // 0 for a head count
  int day = 0;       // the first day concerned; 0 for the whole period
  int shift = 0;     // the shift type concerned, 0 when none
  int length = 0;    // days of a run; the rule's number of a sequence
  QString text() const;
};

// The rules the generator must never break: every other break must be
// reported by the program.
bool isCellRule(Rule rule);
const char* ruleName(Rule rule);

// Every break of the stored roster of the period set in T_PrimeData.
std::vector<Break> CheckStoredRoster(sqlite3* db);

// The day index of the first day of the week holding `day` (1 the first
// day of the period starting on `first`); the week starts on `weekStart`
// (1 Sunday .. 7 Saturday). 0 or below when the week began earlier.
int weekStartDay(const QDate& first, int day, int weekStart);

}  // namespace rostercheck
