#pragma once
// How the loaders turn stored values into the period state: Val of the
// field's text (Null reads as the empty text), whole numbers rounded with
// halves to the even neighbour.

#include <cstdint>

#include "common/value_conv.h"
#include "common/variant.h"
#include "common/vb_math.h"

namespace model {

inline double valOf(const vb::Variant& v) { return common::LeadingNumber(v); }
inline int32_t valLong(const vb::Variant& v) { return vb::CLng(common::LeadingNumber(v)); }
// A Boolean setting as -1 or 0; Null and Empty are False.
inline int boolOf(const vb::Variant& v) { return !v.isNull() && v.toDouble() != 0 ? -1 : 0; }

}  // namespace model
