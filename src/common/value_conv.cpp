/*
 * Converts variants for storage and display. Comparisons and blanking of zeros rest on
 * LeadingNumber, whereas NullToZero converts the value as a whole and rejects what does not
 * convert.
 */
#include "common/value_conv.h"

#include <limits>

#include "common/text_routines.h"
#include "common/vb_math.h"

namespace common {

double LeadingNumber(const vb::Variant& value) {
  using T = vb::Variant::Type;
  const T t = value.type();
  if (t == T::Integer || t == T::Long) return value.toDouble();
  return vb::Val(value.toString());
}

double typedNumber(const QString& text) { return vb::Val(HalfWidth(text)); }

QString NullToSpc(const vb::Variant& value) { return value.toString(); }

int32_t NullToZero(const vb::Variant& value) {
  if (value.isNull()) return 0;
  bool ok = true;
  // Rounding precedes the range check, so 2147483647.4 still fits; 2.5 gives 2 and 3.5 gives 4.
  const double x = vb::roundHalfEven(value.toDouble(&ok));
  // Out of the Long range counts as not convertible, not as the nearest end.
  if (!ok || x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  return static_cast<int32_t>(x);
}

bool ChkToBool(int32_t value) { return value != 0; }

int BoolToChk(int value) { return value != 0 ? 1 : 0; }

QString ZeroToSpc(const vb::Variant& value) {
  // Text without a leading number also counts as 0 and comes back blank.
  return LeadingNumber(value) == 0 ? QString() : value.toString();
}

bool StrToBool(const vb::Variant& value) {
  const QString t = value.toString().toLower();
  return t == u"1" || t == u"yes" || t == u"true";
}

vb::Variant EmptyToNull(const vb::Variant& value) {
  if (value.isEmpty() || (value.isString() && value.toString().isEmpty()))
    return vb::Variant::null();
  return value;
}

vb::Variant MaxVal(const vb::Variant& a, const vb::Variant& b) {
  return LeadingNumber(a) >= LeadingNumber(b) ? a : b;
}

vb::Variant MinVal(const vb::Variant& a, const vb::Variant& b) {
  // The strict comparison returns `a` on a tie, as MaxVal does with its >=.
  return LeadingNumber(a) > LeadingNumber(b) ? b : a;
}

}  // namespace common
