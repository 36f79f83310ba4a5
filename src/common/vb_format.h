#pragma once
// Format as the program uses it: date and time patterns ("yyyy/mm/dd",
// "m/d/yyyy", "hh:nn:ss", "aaa" …), number patterns ("0", "0.0#", "0.0%",
// "#,##0" …) and text patterns ("@@日").

#include <QString>

#include "common/variant.h"

namespace vb {

// With no pattern: the value's text form; Null and Empty give "".
QString Format(const Variant& value);
// Date and time tokens: yyyy yy y (day of the year) m mm d dd h hh n nn s ss
// aaa aaaa (Japanese weekday); "m" after an hour or before a second is the
// minute. Number tokens: 0 # . , % with halves rounded away from zero. Text
// tokens: @ filled from the right. Other characters, "\x" and "quoted text"
// are shown as they stand. A value that does not fit the pattern's kind (a
// text that is no date or number) comes back unchanged.
QString Format(const Variant& value, const QString& pattern);

}  // namespace vb
