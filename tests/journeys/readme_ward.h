#pragma once
// The README's first ward, followed step by step as it is written.

#include <QString>
#include <vector>

#include "journeys/user_player.h"

namespace journey {

// The steps on the program folder `programFolder`, which holds the
// holiday file 祝日.txt (kReadmeHolidays): the ward made for the month
// `month` of `year`, then `months` months created and stored one after the
// other.
std::vector<Step> readmeWard(const QString& programFolder, int year, int month, int months);

}  // namespace journey
