#pragma once
// The shift-type table flx勤務種別表 as plain grid data: its fill from
// ShiftTable, the check of every row before anything is written, and the
// write of T_勤務種別表. No widgets, so that all of it runs without a display.

#include <QString>
#include <functional>
#include <optional>

#include "common/data_changes.h"
#include "common/grid.h"
#include "common/variant.h"
#include "db/db_error.h"

namespace conditions {

// Columns of the shift-type table.
namespace stcol {
enum : int {
  No = 0,
  勤務名,
  略称,
  区分,
  開始時刻,
  終了時刻,
  勤務時間,
  間隔,
  回数上限,
  回数下限,
  優先GRP,
  色,
  並び順,
  休憩開始,
  休憩終了,
  最適化加重,
  休憩2開始,
  休憩5終了 = 23,
  緩和対象外,
  メモ,
  Count,
};
}  // namespace stcol

// One fixed header row and the 31 rows of the shift types.
constexpr int kShiftTypeRows = 32;
// The background of the first three columns (the system's button face).
constexpr long kButtonFaceColor = 0xF0F0F0;

// A grid row that a check refused: the row and column to select, the
// message and its title. row 0: nothing refused.
struct GridRefusal {
  int row = 0;
  int col = 0;
  QString title;
  QString text;
  bool refused() const { return row > 0; }
};

// The refusal of cell (row, col) whose text, stored in `column` of
// `table`, is longer than the schema declares that column; nothing refused
// when it fits.
GridRefusal TextTooLong(const QString& table, const QString& column, int row, int col,
                        const QString& text, const QString& title);

// Non-empty and within "*- " (half-width asterisk, hyphen, space).
bool IsReservedMark(const QString& abbr);
// Work hours shown as decimal hours (units 15 and 30) rather than "h:mm".
bool isDecimalHoursUnit(int minWorkTime);
// "※ 勤務時間 ： 15分単位" with the example of the unit.
QString MinWorkHoursDescription(int minWorkTime);
// The text of stored work hours in the unit: "0.0#", or "h:mm" with 24
// hours as "24:00"; empty stays empty.
QString WorkHoursText(const vb::Variant& hours, int minWorkTime);
// Converts a 勤務時間 text to the form of the new unit; texts already in
// that form, and empty ones, come back unchanged.
QString ConvertWorkHoursText(const QString& text, int newUnit);

// Lays out the grid and fills rows 1 .. Shift_Cnt from ShiftTable (a
// reserved abbreviation is turned full-width in ShiftTable too).
void FillShiftTypeGrid(grid::Grid& g);

// The named row other than `row` whose abbreviation is `abbr`, 0 for none:
// cells are read by abbreviation, so two types cannot share one.
int AbbrOwnerRow(const grid::Grid& g, int row, const QString& abbr);
// The refusal of an abbreviation that the shift type `owner` already has.
QString AbbrInUseText(const QString& abbr, const QString& owner);

// Checks the rows 1 .. the last named one: gaps in the names, missing
// abbreviations (the bottom-most offender), then numbers repeated or outside
// 1 .. 31, abbreviations repeated, times that are no time and numbers that
// are no number. `lastRow` receives the last named row.
GridRefusal CheckShiftTypeGrid(const grid::Grid& g, int* lastRow = nullptr);
// Selects the refused row whole and shows the refusal (system modal).
void ShowRefusal(grid::Grid& g, const GridRefusal& refusal);
struct ShiftTypePlan;  // conditions/shift_type_numbers.h

// The store of rows 1 .. n worked out (`plan`): 0 to go on; -1 when a number
// was refused (message shown, row selected) or the user kept the deleted
// types at the question that names what goes with them.
int PlanShiftTypeStore(grid::Grid& g, int n, ShiftTypePlan* plan);
// Writes T_勤務種別表 from rows 1 .. n in the caller's transaction, each
// with the number of the plan (written into the grid too). Every place
// that names a type follows it to its new number and abbreviation, and the
// conditions of the deleted types go with them. False on a database error
// (the connection holds it).
bool WriteShiftTypes(grid::Grid& g, int n, const ShiftTypePlan& plan);
// Check, plan, then the table written in one transaction (a savepoint in a
// caller's), Shift_Cnt set and the save recorded in the update history.
// 0 written; -1 refused (message shown, row selected), kept by the user or
// failed (error shown, table unchanged).
int SaveShiftTypes(grid::Grid& g);

// `write` in one transaction (a savepoint in a caller's): nothing when
// committed, and the parts of the roster's data it wrote told (`writes`,
// common::DataChange bits; the copies of them check or follow); rolled
// back, the database's error, told to nobody.
std::optional<db::Error> WriteInTransaction(const std::function<bool()>& write,
                                            unsigned writes = common::kConditionsChanged);
// The same, 0 committed; -1 rolled back, the database's error shown in a
// system-modal box (ShowStoreError).
int StoreInTransaction(const std::function<bool()>& write,
                       unsigned writes = common::kConditionsChanged);
// The database's error in a system-modal box, or the one box of a write
// that another program's hold stopped (db::TellFailedStep); -1.
int ShowStoreError(const db::Error& e = db::lastError());

}  // namespace conditions
