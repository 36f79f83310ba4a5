#pragma once
// How the loaders turn stored values into the period state: Val of the
// field's text (Null reads as the empty text), whole numbers rounded with
// halves to the even neighbour. Also the settings they read by key and the
// analysis log they write.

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

inline vb::Variant basicSetting(const char16_t* key, int quiet = 0) {
  return db::GetDt(QStringLiteral("T_基本設定"), QString::fromUtf16(key), quiet);
}
inline vb::Variant primeSetting(const char16_t* key) {
  return db::GetDt(QStringLiteral("T_PrimeData"), QString::fromUtf16(key));
}
inline vb::Variant valueSetting(const char16_t* key) {
  return db::GetDt(QStringLiteral("T_設定値"), QString::fromUtf16(key));
}

inline void analyzeLog(const char16_t* label, const vb::Variant& value, bool overwrite = false) {
  common::WriteAnalyzeLog(QString::fromUtf16(label), value, overwrite);
}

}  // namespace model
