/*
 * Turns cell text into a number by narrowing full-width characters before Val parses it.
 */
#include "common/typed_number.h"

#include "common/text_routines.h"
#include "common/vb_math.h"

namespace common {

double typedNumber(const QString& text) { return vb::Val(HalfWidth(text)); }

}  // namespace common
