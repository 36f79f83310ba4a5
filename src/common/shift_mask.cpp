/*
 * Translates between shift numbers, abbreviations and 31-bit masks. Text goes to a number and then
 * to a bit, and back the same way; GetBitValue drops numbers outside 1 .. 31 by giving them no
 * bit. A mask does not record whether it is keyed by number or by display row, so both directions
 * must use the same keying.
 */
#include "common/shift_mask.h"

#include <bit>

#include "common/period_state.h"
#include "common/shift_lookup.h"

namespace common {

namespace {

const QString kMixedAbbr = QStringLiteral("混");

// Bit number 1 .. 31 of a positive one-bit value, else 0.
int singleBitNo(int32_t value) {
  // The sign test is needed because a value with only the sign bit set also has a single bit and
  // would give 32.
  if (value <= 0 || !std::has_single_bit(static_cast<uint32_t>(value))) return 0;
  return std::countr_zero(static_cast<uint32_t>(value)) + 1;
}

}  // namespace

int32_t GetBitValue(int n) { return (n >= 1 && n <= 31) ? int32_t{1} << (n - 1) : 0; }

int BitIndex(int32_t value) {
  const int n = singleBitNo(value);
  return n > 0 ? n : -1;
}

int GetBitNo(int32_t value) {
  if (value == 0) return 0;
  const int n = singleBitNo(value);
  return n > 0 ? n : 99;
}

bool ChkBit(int32_t a, int32_t b) {
  if (b == 0) return false;
  // Int() rounds down, also for negative quotients.
  int64_t q = int64_t{a} / b;
  // C++ division truncates towards zero, so inexact negative quotients are lowered by one: -3 / 2
  // gives -1, corrected to -2, which is even, and bit 1 of -3 is indeed clear.
  if ((int64_t{a} % b != 0) && ((a < 0) != (b < 0))) --q;
  return (q & 1) != 0;
}

int32_t BitAnd(int32_t a, int32_t b) { return a & b & 0x7FFFFFFF; }

int CountBits(int32_t mask, int n) {
  if (n <= 0) return 0;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case; n = 3 gives the mask 7.
  const uint32_t low = n >= 32 ? ~uint32_t{0} : (uint32_t{1} << n) - 1;
  return std::popcount(static_cast<uint32_t>(mask) & low);
}

int32_t GetAllShiftMask() {
  // A scan of at most 31 rows, like every lookup of the shift types: the
  // callers are loaders and windows, not the generator's loops.
  int32_t mask = 0;
  const int n = ShiftTableCount();
  for (int row = 1; row <= n; ++row) mask |= GetBitValue(GetShiftNoFromRow(row));
  return mask;
}

int32_t GetAllShiftRowMask() {
  const int n = model::period().Shift_Cnt;
  if (n <= 0) return 0;
  // 31 types need their own case, since 1 << 31 lands on the sign bit; 4 types give 15.
  return n >= 31 ? 0x7FFFFFFF : (int32_t{1} << n) - 1;
}

int32_t AbbrToBit(const QString& abbr) {
  if (abbr.isEmpty() || abbr == kDashAbbr) return 0;
  if (abbr == kAnyAbbr) return GetAllShiftMask();
  return GetBitValue(GetShiftNoFromAbbr(abbr));
}

QString BitToAbbr(int32_t mask, const QString& emptyText) {
  if (mask == 0) return emptyText;
  // Comes before the single-bit test, so with only one shift type defined its bit reads as "*".
  if (mask == GetAllShiftMask()) return kAnyAbbr;
  const int n = singleBitNo(mask);
  return n > 0 ? GetShiftAbbr(n) : kMixedAbbr;
}

int32_t AbbrToFlagBit(const QString& abbr, bool byNo) {
  const int shiftNo = GetShiftNoFromAbbr(abbr);
  if (shiftNo < 1 || shiftNo > 31) return 0;
  return GetBitValue(byNo ? shiftNo : GetShiftRowFromNo(shiftNo));
}

QString FlagBitToAbbr(int32_t mask, bool byNo) {
  if (mask == 0) return QString();
  const int n = singleBitNo(mask);
  if (n == 0) return kMixedAbbr;
  return GetShiftAbbr(byNo ? n : GetShiftNoFromRow(n));
}

int32_t ConvMaskNoToRow(int32_t mask, bool convert) {
  if (!convert) return mask;
  int32_t rows = 0;
  for (int k = 1; k <= 31; ++k) {
    // Number 5 in display row 2 turns bit value 16 into 2; a number without a row gives row 0 and
    // adds nothing.
    if (mask & GetBitValue(k)) rows |= GetBitValue(GetShiftRowFromNo(k));
  }
  return rows;
}

}  // namespace common
