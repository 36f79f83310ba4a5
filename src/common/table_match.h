#pragma once
// Key tests of the master-table lookups: a cell of a variant table against
// a number or a text, as "=" between a cell and a typed value. Null equals
// nothing; Empty reads as 0 or as the empty text.

#include "common/variant.h"

namespace common {

inline bool cellIsNumber(const vb::Variant& cell, double number) {
  if (cell.isNull()) return false;
  bool ok = true;
  const double v = cell.toDouble(&ok);
  return ok && v == number;
}

inline bool cellIsText(const vb::Variant& cell, const QString& text) {
  return !cell.isNull() && cell.toString() == text;
}

// Lookups by name take the caller's variable and turn a Null into "" first.
inline void nullToEmptyText(vb::Variant& name) {
  if (name.isNull()) name = QString();
}

}  // namespace common
