#pragma once
// The README's first ward, followed step by step as it is written.

#include <QString>
#include <vector>

#include "journeys/user_player.h"

namespace journey {

// The steps on the program folder `programFolder`, which holds the
// holiday file 祝日.txt.
std::vector<Step> readmeWard(const QString& programFolder);

}  // namespace journey
