#pragma once
// How the loaders turn stored values into the period state: Val of the
// field's text (Null reads as the empty text), whole numbers rounded with
// halves to the even neighbour. Also the analysis log they write; settings
// are read by their constants (db::keys).

#include <cstdint>

#include "common/log_files.h"
#include "common/value_conv.h"
#include "common/variant.h"
#include "common/vb_math.h"
#include "db/settings_store.h"

namespace model {

inline double valOf(const vb::Variant& v) { return common::LeadingNumber(v); }
inline int32_t valLong(const vb::Variant& v) { return vb::CLng(common::LeadingNumber(v)); }
// A Boolean setting as -1 or 0; Null and Empty are False.
inline int boolOf(const vb::Variant& v) { return !v.isNull() && v.toDouble() != 0 ? -1 : 0; }

inline void analyzeLog(const char16_t* label, const vb::Variant& value, bool overwrite = false) {
  common::WriteAnalyzeLog(QString::fromUtf16(label), value, overwrite);
}

}  // namespace model
