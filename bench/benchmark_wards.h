#pragma once
// The two periods the creation benchmarks measure: a 30-member ward of three
// work types and 151 members over 31 days with 19 work types, both with a
// weekly limit, a forbidden next-day pair, a required sequence and a member
// combination. Each benchmark adds the conditions it needs.

#include <QString>

#include "../tests/support/ward_builder.h"

namespace bench {

inline testsupport::Ward smallWard() {
  testsupport::Ward w;
  w.members = 30;
  w.shifts = {{QStringLiteral("日"), 1, 6},
              {QStringLiteral("準"), 1, 2},
              {QStringLiteral("深"), 1, 2},
              {QStringLiteral("公"), 0, 0}};
  w.weekLimit = 6;
  w.nextDayNg = {{3, 7}};
  w.required = {{3, 4}};
  w.combinations = {{1, 2, {1, 2, 3, 4, 5}, 0}};
  return w;
}

// 19 work types of 3 a day and a day off.
inline testsupport::Ward largeWard() {
  testsupport::Ward w;
  w.members = 151;
  w.days = 31;
  for (int s = 1; s < 20; ++s) w.shifts.push_back({QStringLiteral("S%1").arg(s), 1, 3});
  w.shifts.push_back({QStringLiteral("公"), 0, 0});
  w.weekLimit = 6;
  w.nextDayNg = {{3, 7}};
  w.required = {{3, 20}};
  w.combinations = {{1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 0}};
  return w;
}

}  // namespace bench
