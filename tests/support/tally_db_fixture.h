#pragma once
// The period database (April 2024) with a stored roster laid out for the
// tallies: members with and without a group, a row of a member no longer
// in T_名簿 (999), a half-day shift (3), a shift numbered 12, days off, a
// national holiday (4/29) and fixed days off (weekends), and one row
// outside the period.

#include "support/period_db_fixture.h"

namespace testsupport {

class TallyDb : public PeriodDb {
 protected:
  void SetUp() override;
};

}  // namespace testsupport
