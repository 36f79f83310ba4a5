#include "common/shift_lookup.h"

#include <algorithm>

#include "common/table_match.h"
#include "model/period_state.h"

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

int ShiftTableCount() {
  const vb::VArray2& t = shifts();
  const int n = t.get(0, 0).toLong();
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
  const int r = rowOfNumber(model::shiftcol::No, shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::略称).toString() : kErrText;
}

QString GetDspAbbr(int shiftNo) {
  return shiftNo == kRestShift ? model::period().RestMark : GetShiftAbbr(shiftNo);
}

QString GetShiftName(int shiftNo) {
  if (shiftNo == kRestShift) return QString();
  const int r = rowOfNumber(model::shiftcol::No, shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::勤務名).toString() : QStringLiteral("-1");
}

QString GetShiftNameOrNull(int shiftNo) {
  const int r = rowOfNumber(model::shiftcol::No, shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::勤務名).toString() : QString();
}

int GetShiftRowFromNo(int shiftNo) {
  return shiftNo == kRestShift ? 0 : rowOfNumber(model::shiftcol::No, shiftNo);
}

int GetShiftNoFromRow(int row) {
  const vb::VArray2& t = shifts();
  if (row <= 0 || row > t.ubound1()) return 0;
  return t.get(row, model::shiftcol::No).toLong();
}

int GetShiftNoFromAbbr(const QString& abbr) {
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

float GetShiftHours(int shiftNo) {
  return shiftCell(shiftNo, model::shiftcol::勤務時間).toSingle();
}

float GetShiftKubun(int shiftNo) { return shiftCell(shiftNo, model::shiftcol::区分).toSingle(); }

float GetShiftWorkUnit(int shiftNo) {
  const float k = GetShiftKubun(shiftNo);
  return (k == 0.5f || k == 1.0f) ? k : 0.0f;
}

int GetShiftInterval(int shiftNo) { return shiftCell(shiftNo, model::shiftcol::間隔).toLong(); }

bool IsRestShift(int shiftNo) { return shiftNo == kRestShift || GetShiftKubun(shiftNo) == 0; }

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
  const int r = rowOfNumber(model::shiftcol::No, shiftNo);
  return r > 0 ? shifts().get(r, model::shiftcol::色).toLong() : 12;
}

int GetAbbrColorNo(const QString& abbr) {
  if (abbr == kUndecidedAbbr || abbr.isEmpty()) return 15;
  if (abbr == model::period().RestMark) return model::period().RestColor;
  return GetShiftColorNo(GetShiftNoFromAbbr(abbr));
}

}  // namespace common
