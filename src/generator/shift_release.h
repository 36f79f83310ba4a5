#pragma once
// Frees a member, or every member of a group, from the shifts of a range of
// days: each shift goes to another member who is off that day, by an
// exchange of the two cells that the swap judge must accept. The menu
// commands ask through the UI services and repaint the roster grid.

#include <cstdint>

namespace model {

// Hands the member's shifts on days first .. last (either way; the end cut
// to Day_Cnt) to the first member in row order who is off that day, is not
// of the excluded main group (-1: none) and whose exchange the judge
// accepts. The member keeps a shift nobody may take.
void RemoveWorkOfMember(int member, int first, int last, int32_t excludedGroup);
// RemoveWorkOfMember for every member of the group, members whose main group
// is that group never taking a shift.
void RemoveWorkOfGroup(int32_t group, int first, int last);
// The menu commands: one member by Id (with an optional excluded group), or
// one group by number, asked again until the answer is empty.
void RemoveWorkIndv();
void RemoveWorkGrp();

}  // namespace model
