#pragma once
// Shift numbers and the lookups between numbers, display rows, names,
// abbreviations, colour numbers, hours and day weights. Every lookup scans
// the current ShiftTable in display order (no cache, so it always reflects
// the last load) and answers a missing key with its failure value instead
// of an error.

#include <QString>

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

QString GetShiftAbbr(int shiftNo);
// The text a roster cell shows: RestMark for 0.
QString GetDspAbbr(int shiftNo);
// "" for 0, "-1" when no shift type has the number.
QString GetShiftName(int shiftNo);
// Searches every number, 0 included; "" when not found.
QString GetShiftNameOrNull(int shiftNo);
// Display row 1 .. n; 0 for 0 and when not found.
int GetShiftRowFromNo(int shiftNo);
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
float GetShiftHours(int shiftNo);
float GetShiftKubun(int shiftNo);
// 0, 0.5 or 1 when 区分 is exactly that; 0 otherwise.
float GetShiftWorkUnit(int shiftNo);
int GetShiftInterval(int shiftNo);
bool IsRestShift(int shiftNo);

// Colour numbers: 0 and 200 give 15, 100 RestColor, -1 and unknown 12.
int GetShiftColorNo(int shiftNo);
// "??" and "" give 15, RestMark RestColor, else the colour of its number.
int GetAbbrColorNo(const QString& abbr);

}  // namespace common
