/*
 * Answers questions about the current ShiftTable in two ways: searches by text walk the rows in
 * display order, while most lookups by number read arrays that prepareShiftNumbers copies out of
 * the table. shiftNumbers() in the header compares revisions and triggers that copying, so callers
 * need no refresh call. GetShiftAbbr and GetShiftNoFromAbbr settle special numbers and marks
 * before they touch the table. Row 0 doubles as "not found" and as the row from which unknown
 * numbers take their values.
 */
#include "common/shift_lookup.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/table_match.h"

namespace common {

namespace {

const vb::VArray2& shifts() { return model::period().ShiftTable; }

// The first display row whose column `col` holds the number; 0 when none.
int rowOfNumber(int col, int number) {
  const vb::VArray2& t = shifts();
  const int n = ShiftTableCount();
  for (int r = 1; r <= n; ++r) {
    if (cellIsNumber(t.get(r, col), number)) return r;
  }
  return 0;
}

int rowOfText(int col, const QString& text) {
  const vb::VArray2& t = shifts();
  const int n = ShiftTableCount();
  for (int r = 1; r <= n; ++r) {
    if (cellIsText(t.get(r, col), text)) return r;
  }
  return 0;
}

// The cell of the shift's row, or of row 0 (empty) when no type has it.
const vb::Variant& shiftCell(int shiftNo, int col) {
  return shifts().get(GetShiftRowFromNo(shiftNo), col);
}

}  // namespace

// Rewritten in place, so a reference obtained from shiftNumbers() shows the new values after the
// next preparation.
ShiftNumberFacts detail::preparedShiftNumbers;

void detail::prepareShiftNumbers() {
  const vb::VArray2& t = shifts();
  ShiftNumberFacts f;
  f.revision = t.revision();
  // The first row of each number, as the search finds it.
  const int n = ShiftTableCount();
  // Runs upwards so that the first of several rows with the same number wins: number 5 in rows 2
  // and 7 stores 7, then 2.
  for (int r = n; r >= 1; --r) {
    const vb::Variant& cell = t.get(r, model::shiftcol::No);
    bool ok = true;
    const double v = cell.toDouble(&ok);
    if (cell.isNull() || !ok || v == 0) continue;
    // A value such as -3 or 2.5 has no slot in the arrays; the flag then lets numbers outside the
    // range be searched in the table.
    if (v >= 1 && v <= model::kMaxShift && v == static_cast<int>(v))
      f.row[static_cast<int>(v)] = r;
    else
      f.otherNumbers = true;
  }
  // A number without a row still has row 0 here, so its 区分 and hours come from that row.
  for (int no = 0; no <= model::kMaxShift; ++no) {
    f.kubun[no] = t.get(f.row[no], model::shiftcol::区分).toSingle();
    f.hours[no] = t.get(f.row[no], model::shiftcol::勤務時間).toSingle();
  }
  preparedShiftNumbers = f;
}

int detail::searchShiftRow(int shiftNo) {
  // 0 is answered without a search, because an Empty number cell compares equal to 0 and would
  // count as a match.
  return shiftNo == kRestShift ? 0 : rowOfNumber(model::shiftcol::No, shiftNo);
}

float detail::shiftCellSingle(int shiftNo, int col) { return shiftCell(shiftNo, col).toSingle(); }

int ShiftTableCount() {
  const vb::VArray2& t = shifts();
  const int n = t.get(0, 0).toLong();
  // A corner value of 12 in an array whose last row is 10 gives 10, and a negative one gives 0.
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  return std::clamp(n, 0, std::max(t.ubound1(), 0));
}

QString GetShiftAbbr(int shiftNo) {
  switch (shiftNo) {
    case kRestShift:
      return QString();
    case kDashShift:
      return kDashAbbr;
    case kUndecidedShift:
      return kUndecidedAbbr;
    case kAnyShift:
      return kAnyAbbr;
    case kInvalidShift:
      return kErrText;
  }
  const int r = GetShiftRowFromNo(shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::略称).toString() : kErrText;
}

QString GetDspAbbr(int shiftNo) {
  return shiftNo == kRestShift ? model::period().RestMark : GetShiftAbbr(shiftNo);
}

QString GetShiftName(int shiftNo) {
  if (shiftNo == kRestShift) return QString();
  const int r = GetShiftRowFromNo(shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::勤務名).toString() : QStringLiteral("-1");
}

QString GetShiftNameOrNull(int shiftNo) {
  const int r = rowOfNumber(model::shiftcol::No, shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::勤務名).toString() : QString();
}

int GetShiftNoFromRow(int row) {
  const vb::VArray2& t = shifts();
  // The limit is the array's last row, not ShiftTableCount(), so a row beyond the count is still
  // read.
  if (row <= 0 || row > t.ubound1()) return 0;
  return t.get(row, model::shiftcol::No).toLong();
}

int GetShiftNoFromAbbr(const QString& abbr) {
  // The marks win over the table: a shift type whose abbreviation equals RestMark is found only
  // through FindShiftNoByAbbr.
  if (abbr.isEmpty() || abbr == model::period().RestMark) return kRestShift;
  if (abbr == kUndecidedAbbr) return kUndecidedShift;
  if (abbr == kAnyAbbr) return kAnyShift;
  return FindShiftNoByAbbr(abbr);
}

int FindShiftNoByAbbr(const QString& abbr) {
  const int r = rowOfText(model::shiftcol::略称, abbr);
  return r > 0 ? GetShiftNoFromRow(r) : kInvalidShift;
}

QString EmptyToRestMark(QString& text) {
  if (text.isEmpty()) text = model::period().RestMark;
  return text;
}

int GetShiftNoFromName(const QString& name) {
  if (name.isEmpty()) return 0;
  const int r = rowOfText(model::shiftcol::勤務名, name);
  return r > 0 ? GetShiftNoFromRow(r) : kInvalidShift;
}

int GetShiftNoFromName(vb::Variant& name) {
  nullToEmptyText(name);
  return GetShiftNoFromName(name.toString());
}

float GetShiftWorkUnit(int shiftNo) {
  const float k = GetShiftKubun(shiftNo);
  // Exact comparison works because float holds 0.5 and 1 exactly; a 区分 of 0.75 gives 0.
  return (k == 0.5f || k == 1.0f) ? k : 0.0f;
}

int GetShiftInterval(int shiftNo) { return shiftCell(shiftNo, model::shiftcol::間隔).toLong(); }

int GetShiftColorNo(int shiftNo) {
  switch (shiftNo) {
    case kRestShift:
    case kUndecidedShift:
      return 15;
    case kDashShift:
      return model::period().RestColor;
    case kInvalidShift:
      return 12;
  }
  const int r = GetShiftRowFromNo(shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::色).toLong() : 12;
}

int GetAbbrColorNo(const QString& abbr) {
  if (abbr == kUndecidedAbbr || abbr.isEmpty()) return 15;
  // Must precede the lookup by number: RestMark becomes number 0 there, and GetShiftColorNo
  // answers 15 for 0 instead of RestColor.
  if (abbr == model::period().RestMark) return model::period().RestColor;
  return GetShiftColorNo(GetShiftNoFromAbbr(abbr));
}

}  // namespace common
