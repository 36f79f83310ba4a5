#pragma once
// A ward built from a short description: shift types, members, a period of
// 28 to 31 days from the 1st, daily requirements, run limits, next-day
// forbidden pairs and a start roster, written to a fresh first database and
// loaded the way a creation run loads it, with the start roster on the
// screen and the days before the period stored as the roster continued
// backwards. kRotationWard describes one whose start roster breaks no rule.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "db/first_db_fixture.h"
#include "support/setting_keys_guard.h"

namespace wardtest {

struct WardShift {
  int no = 0;  // the shift number; the list gives the display order
  QString name;
  QString abbr;
  double kubun = 1;  // 0 a rest type
  double hours = 8;
};

struct Ward {
  std::vector<WardShift> shifts;
  int members = 0;  // Ids 201, 202, … in display order
  int days = 30;
  int maxWorkRun = 0, maxRestRun = 0;  // 0: no limit
  int plannedDaysOff = 0;
  // Shift number a may not be followed by shift number b.
  std::vector<std::pair<int, int>> nextDayNG;
  // Head count per shift number and day (1 .. days).
  std::function<int(int shift, int day)> need;
  // The start roster: shift number (0 a day off) of member row m on day d,
  // for d from -6 up to days; days up to 0 are the previous period.
  std::function<int(int member, int day)> start;
};

// 20 members over 30 days, four work types (numbered out of display order)
// and a rest type. Members 1 .. 10 repeat "DDEE.LLN..", members 11 .. 20
// "DELLN.DDE.", each member a day further on, so that every day is staffed
// alike while the members' counts differ; night is never followed by day or
// early, late never by early. Runs of work are limited to six days (the
// roster has five at most, which leaves the exchanges room), runs of days
// off to three (it has two at most). Eight planned days off each.
Ward RotationWard();
// Shift numbers of RotationWard: day, early, late, night and the rest type.
constexpr int kD = 3, kE = 1, kL = 4, kN = 2, kRest = 5;

class WardTest : public testdb::FirstDb {
 protected:
  // Writes the ward, loads it and shows its start roster; false (with a
  // failure) when the database refused a row.
  bool build(const Ward& ward);
  // The start roster on the screen again, as build left it.
  void showStart();

  testsupport::StrictSettingKeys m_strictKeys;
  Ward m_ward;
};

}  // namespace wardtest
