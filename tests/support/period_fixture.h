#pragma once
// Fills the master tables of model::period() the way the loaders lay them
// out, for tests of the routines that read them.

#include <QString>
#include <vector>

#include "common/variant.h"

namespace testsupport {

struct ShiftType {
  int no = 0;
  QString name;
  QString abbr;
  vb::Variant kubun = 1;
  vb::Variant hours;
  vb::Variant interval;
  vb::Variant color;
};

struct Member {
  int id = 0;
  vb::Variant name;
  int grpNo = -1;  // -1 = no group
  double restDays = 0;
};

struct Group {
  int no = 0;
  QString name;
  vb::Variant color;
  QString include;
};

// Rows in display order; sets Shift_Cnt and the corner count.
void setShiftTypes(const std::vector<ShiftType>& rows);
// Rows in display order; sets Member_Cnt and Member_Cnt2.
void setMembers(const std::vector<Member>& rows);
// Sets Group_Cnt and the corner count.
void setGroups(const std::vector<Group>& rows);

// One text per member row, one character per day from day 0: "0" day off,
// a digit the shift number, "?" undecided ("??"). Sets Day_Cnt.
void setRoster(const std::vector<const char*>& rows);

// Four shift types numbered out of display order, so that a test mixing up
// numbers and rows fails: rows 1 .. 4 hold the numbers 3 (日, full day),
// 5 (半, half day), 1 (夜, full day, 7.5 hours) and 7 (公, day off, empty
// cells). RestMark "休", RestColor 7.
void setSampleShiftTypes();

}  // namespace testsupport
