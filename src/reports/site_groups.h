#pragma once
// The pages of each group of the web site, written into the group's folder.

#include <QString>

namespace reports {

// The writer's steps that write pages, in its order.
enum class SiteStep {
  Group1,
  Group2,
  Group8,
  Group3,
  Group4,
  Group5,
  Group5Print,  // print.html in the folder of group 5
  Group6,
  Group7,
  ShiftTypes,  // shifts.html in "syubetu", written whatever the selection
  Group9,
  Group10,
  Group11,
};

// Writes the step's pages into `folder` (with a trailing separator).
void writeGroupPages(SiteStep step, const QString& folder);

}  // namespace reports
