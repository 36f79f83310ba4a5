#pragma once
// A copy of the first database filled with one period (April 2024, 30
// days, from the 1st, a Monday) and its conditions, laid out so that a
// loader mixing up what it should not gets a wrong answer:
// - shift types numbered out of display order: rows 1 .. 4 hold the
//   numbers 3 (半, 並び順 empty, half day), 2 (夜, 並び順 1), 1 (日, 並び順 2)
//   and 4 (公, 並び順 3, day off); RestMark "休";
// - members in display order 101 (group 1), 102 (group 2, sub-group 3),
//   106 (group 3; 並び順 tied with 102, later Id), 105 (group 9, which does
//   not exist), 103 (no 並び順, no group, sub-groups "1,3"); 104 is excluded;
// - groups 1 (includes 2), 2 and 3;
// - conditions stored anchored on weekdays (index 2 is the period's first
//   day); the reservations carry their anchor, the unavailable shifts none,
//   so that they are read as plain days; stored masks keyed by shift
//   number;
// - a stored previous month, and past months January and February.

#include <vector>

#include "db/first_db_fixture.h"
#include "support/setting_keys_guard.h"

namespace testsupport {

class PeriodDb : public testdb::FirstDb {
 protected:
  void SetUp() override;
  // The whole creation load, the roster grid laid out for the members first.
  static int load(bool skipReserved = false);

  StrictSettingKeys m_strictKeys;
};

// Every per-member sum that the upkeep keeps, in one list, to compare bit
// for bit.
std::vector<float> sumsSnapshot();

}  // namespace testsupport
