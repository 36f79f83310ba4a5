#pragma once
// Shift numbers and the lookups between numbers, display rows, names,
// abbreviations, colour numbers, hours and day weights. A lookup scans the
// current ShiftTable in display order and answers a missing key with its
// failure value instead of an error; the lookups by number that the
// generator makes for every cell (row, 区分, hours, rest) read a table
// prepared from ShiftTable instead, prepared again whenever ShiftTable has
// changed since, so they too always reflect the last load.

#include <QString>
#include <array>
#include <cstdint>

#include "common/period_state.h"
#include "common/variant.h"

namespace common {

// Shift numbers besides the shift types 1 .. 31.
constexpr int kRestShift = 0;         // day off, shown with RestMark
constexpr int kDashShift = 100;       // "-"
constexpr int kUndecidedShift = 200;  // "??"
constexpr int kAnyShift = 999;        // "*"
constexpr int kInvalidShift = -1;     // "Err"

// Texts of the special numbers and failures.
inline const QString kErrText = QStringLiteral("Err");
inline const QString kUndecidedAbbr = QStringLiteral("??");
inline const QString kAnyAbbr = QStringLiteral("*");
inline const QString kDashAbbr = QStringLiteral("-");

// The number of shift types in ShiftTable (its corner element), never past
// the rows the array holds.
int ShiftTableCount();

// What the per-cell lookups read of the shift numbers 0 .. kMaxShift.
struct ShiftNumberFacts {
  uint64_t revision = 0;  // of the ShiftTable it was prepared from; 0 = none
  // Some row holds a number outside 1 .. kMaxShift: lookups of such numbers
  // search the table.
  bool otherNumbers = false;
  std::array<int, model::kMaxShift + 1> row{};
  std::array<float, model::kMaxShift + 1> kubun{}, hours{};
};

namespace detail {
extern ShiftNumberFacts preparedShiftNumbers;
void prepareShiftNumbers();
// The search the table stands in for.
int searchShiftRow(int shiftNo);
float shiftCellSingle(int shiftNo, int col);
}  // namespace detail

inline const ShiftNumberFacts& shiftNumbers() {
  if (detail::preparedShiftNumbers.revision != model::period().ShiftTable.revision())
    detail::prepareShiftNumbers();
  return detail::preparedShiftNumbers;
}

QString GetShiftAbbr(int shiftNo);
// The text a roster cell shows: RestMark for 0.
QString GetDspAbbr(int shiftNo);
// "" for 0, "-1" when no shift type has the number.
QString GetShiftName(int shiftNo);
// Searches every number, 0 included; "" when not found.
QString GetShiftNameOrNull(int shiftNo);
// Display row 1 .. n; 0 for 0 and when not found.
inline int GetShiftRowFromNo(int shiftNo) {
  const ShiftNumberFacts& f = shiftNumbers();
  if (shiftNo >= 0 && shiftNo <= model::kMaxShift) return f.row[shiftNo];
  return f.otherNumbers ? detail::searchShiftRow(shiftNo) : 0;
}
// 0 for a row outside 1 .. the array's last row.
int GetShiftNoFromRow(int row);
// "" and RestMark give 0, "??" 200, "*" 999; -1 when not found.
int GetShiftNoFromAbbr(const QString& abbr);
// A plain search of the abbreviations, no special marks; -1 when not found.
int FindShiftNoByAbbr(const QString& abbr);
// Replaces an empty text by RestMark in the caller's variable.
QString EmptyToRestMark(QString& text);
// "" gives 0; -1 when not found. The variant form turns a Null name into ""
// in the caller's variable first.
int GetShiftNoFromName(const QString& name);
int GetShiftNoFromName(vb::Variant& name);

// Cell values of a shift type; a number without a shift type reads the
// empty row 0, so it gives 0 (and IsRestShift true).
// The forms taking the facts serve loops that look up many cells: they
// fetch the facts once.
inline float shiftHoursIn(const ShiftNumberFacts& f, int shiftNo) {
  if (shiftNo >= 0 && shiftNo <= model::kMaxShift) return f.hours[shiftNo];
  return f.otherNumbers ? detail::shiftCellSingle(shiftNo, model::shiftcol::勤務時間) : f.hours[0];
}
inline float shiftKubunIn(const ShiftNumberFacts& f, int shiftNo) {
  if (shiftNo >= 0 && shiftNo <= model::kMaxShift) return f.kubun[shiftNo];
  return f.otherNumbers ? detail::shiftCellSingle(shiftNo, model::shiftcol::区分) : f.kubun[0];
}
inline bool isRestShiftIn(const ShiftNumberFacts& f, int shiftNo) {
  return shiftNo == kRestShift || shiftKubunIn(f, shiftNo) == 0;
}
inline float GetShiftHours(int shiftNo) { return shiftHoursIn(shiftNumbers(), shiftNo); }
inline float GetShiftKubun(int shiftNo) { return shiftKubunIn(shiftNumbers(), shiftNo); }
// 0, 0.5 or 1 when 区分 is exactly that; 0 otherwise.
float GetShiftWorkUnit(int shiftNo);
int GetShiftInterval(int shiftNo);
inline bool IsRestShift(int shiftNo) { return isRestShiftIn(shiftNumbers(), shiftNo); }

// Colour numbers: 0 and 200 give 15, 100 RestColor, -1 and unknown 12.
int GetShiftColorNo(int shiftNo);
// "??" and "" give 15, RestMark RestColor, else the colour of its number.
int GetAbbrColorNo(const QString& abbr);

}  // namespace common
