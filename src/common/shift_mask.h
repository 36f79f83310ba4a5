#pragma once
// Shift masks: a set of shift types in one Long, bit k-1 for shift k (keyed
// by shift number or by display row, as the caller says); the sign bit
// carries no shift. Numbers without a shift type (0, 200, 999, -1) have no
// bit. Called in the generator's inner loops: nothing here allocates except
// the texts.

#include <QString>
#include <cstdint>

#include "common/array2.h"

namespace common {

// 2^(n-1) for n = 1 .. 31; 0 for any other n (n <= 0 means no bit).
int32_t GetBitValue(int n);
inline int32_t BitValue(int n) { return GetBitValue(n); }
// n when the value is exactly 2^(n-1); -1 for 0, negative and several bits.
int BitIndex(int32_t value);
// 0 for 0; n when the value is exactly 2^(n-1); 99 for any other value.
int GetBitNo(int32_t value);
// True when Int(a / b) is odd: with b = 2^k, bit k of a (two's complement).
bool ChkBit(int32_t a, int32_t b);
// AND of the low 31 bits.
int32_t BitAnd(int32_t a, int32_t b);
// Bits 0 .. n-1 set in the mask.
int CountBits(int32_t mask, int n);
// Sum of table[i][column] over i = 1 .. n whose bit i-1 is clear in the mask.
template <typename Table>
int32_t SumUnsetBits(int32_t mask, int n, int column, const Table& table) {
  int32_t sum = 0;
  for (int i = 1; i <= n && i <= 31; ++i) {
    if ((mask & (int32_t{1} << (i - 1))) == 0) sum += cellAt(table, i, column);
  }
  return sum;
}
// Every shift type keyed by number: the bits of the numbers the shift types
// have. Numbers may have gaps (a type deleted), so this is no 2^n - 1.
int32_t GetAllShiftMask();
// Every shift type keyed by display row: 2^Shift_Cnt - 1. The unavailable
// masks in memory are keyed so.
int32_t GetAllShiftRowMask();

// Number-keyed: "" and "-" give 0, "*" all shifts, an abbreviation its
// shift's bit; any other text ("??" and RestMark too) 0.
int32_t AbbrToBit(const QString& abbr);
// "*" for all shifts, emptyText for 0, the abbreviation of a single bit,
// else "混".
QString BitToAbbr(int32_t mask, const QString& emptyText);
// The shift's bit keyed by number (byNo) or by display row; 0 for a text
// that names no shift type.
int32_t AbbrToFlagBit(const QString& abbr, bool byNo);
// The abbreviation of a single bit keyed by number or by row; "混" for
// several bits, "" for none.
QString FlagBitToAbbr(int32_t mask, bool byNo);
// A number-keyed mask as a row-keyed one (convert), else unchanged; bits of
// numbers without a shift type are dropped.
int32_t ConvMaskNoToRow(int32_t mask, bool convert);

}  // namespace common
