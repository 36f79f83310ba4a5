#pragma once
// What the function library's files share: argument helpers and the tables
// of the functions that each file holds.

#include <QHash>
#include <QString>
#include <vector>

#include "common/variant.h"
#include "script/vbs_errors.h"
#include "script/vbs_functions.h"
#include "script/vbs_value.h"

namespace script::vbs::lib {

using Args = std::vector<Value>;

inline Value text(const QString& s) { return Value(vb::Variant(s)); }
inline Value whole(int32_t n) { return Value(vb::Variant(n)); }
inline Value truth(bool b) { return Value(vb::Variant(b)); }

inline int32_t argLong(const Args& a, size_t i, int32_t fallback) {
  return i < a.size() ? toLong(a[i]) : fallback;
}

// Invalid procedure call or argument.
inline void require(bool ok) {
  if (!ok) throw runtimeError(kInvalidCall);
}

// Conversions, arithmetic and dates.
const QHash<QString, Builtin>& numberAndDateFunctions();

}  // namespace script::vbs::lib
