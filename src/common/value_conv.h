#pragma once
// Null-safe conversions through which database and grid values enter the
// program, and the comparison of mixed values by their leading number.

#include <QString>
#include <cstdint>

#include "common/variant.h"

namespace common {

// The number read from the start of a value's text form; 0 when the text
// does not begin with one.
double LeadingNumber(const vb::Variant& value);
// The leading number of a text a user typed or pasted into a grid cell. An
// input method or a spreadsheet may give full-width digits, signs and
// points: they are read as the half-width ones, so that a cell never shows a
// number other than the one that is counted and stored.
double typedNumber(const QString& text);

// The text form; "" for Null.
QString NullToSpc(const vb::Variant& value);
// A whole number, halves to the even neighbour; 0 for Null and for any value
// that cannot be converted.
int32_t NullToZero(const vb::Variant& value);
// Check-box values.
bool ChkToBool(int32_t value);
int BoolToChk(int value);
// "" when the leading number is 0 (blank tally cells instead of zeros).
QString ZeroToSpc(const vb::Variant& value);
// True for "1", "yes" and "true" in any case.
bool StrToBool(const vb::Variant& value);
// Null for Empty and the empty text, so that an empty grid cell stores Null.
vb::Variant EmptyToNull(const vb::Variant& value);

// The value with the larger (smaller) leading number, itself and not its
// number; ties give the first.
vb::Variant MaxVal(const vb::Variant& a, const vb::Variant& b);
vb::Variant MinVal(const vb::Variant& a, const vb::Variant& b);

}  // namespace common
