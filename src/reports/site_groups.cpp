#include "reports/site_groups.h"

namespace reports {

// The groups' pages come with the report sheets and condition windows they
// read; until then each step leaves its folder empty.
void writeGroupPages(SiteStep, const QString&) {}

}  // namespace reports
