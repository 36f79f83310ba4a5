#pragma once
// The nine questions of the tally window about the stored roster: one query
// per tab over a day or a range of days. Dates, member IDs and the shift
// filter are bound values, never text spliced into the SQL.

#include <QString>
#include <cstdint>
#include <vector>

#include "common/variant.h"
#include "db/connection.h"

namespace exporting {

// Tab indexes, in the order of the tab strip.
enum TallyTab : int {
  kTab日別要員 = 1,
  kTab個人別集計,
  kTab勤務日数クロス集計,
  kTab勤務時間クロス集計,
  kTab種別日数クロス集計,
  kTab種別曜日クロス集計,
  kTab休日勤務クロス集計,
  kTab休み曜日クロス集計,
  kTab全勤務データ,
};
inline constexpr int kTallyTabCount = 9;

// An SQL text and the values bound to its placeholders; an empty text is a
// query that is not run.
struct TallyQuery {
  QString sql;
  db::Params params;
};

// The current period's first and last day, for the date pickers.
vb::Date TallyPeriodFirstDay();
vb::Date TallyPeriodLastDay();

// Tab 1: every column of Q_日別要員 for one day. `forSort` leaves off the
// closing ";" so that a sort clause can follow.
TallyQuery DailyStaffingQuery(vb::Date day, bool forSort = false);
// Tab 2: one member's stored days; not run for an ID not above 0.
TallyQuery PersonQuery(int32_t memberId, vb::Date from, vb::Date to);

// The shift filter of tab 6: all worked shifts, days off, or one shift number.
inline constexpr int kAllWorkedShifts = -1;
inline constexpr int kDaysOffOnly = 0;
struct ShiftFilterItem {
  QString text;
  int shiftNo;  // kAllWorkedShifts, kDaysOffOnly or a shift number
};
// "*", "-", then the abbreviation of every shift type in display order.
std::vector<ShiftFilterItem> ShiftFilterItems();

// Tabs 3 to 8; `shiftFilter` is read by tab 6 only.
TallyQuery CrosstabQuery(int tab, vb::Date from, vb::Date to, int shiftFilter = kAllWorkedShifts);
// Tab 9: the raw rows of T_勤務表 with their member, group and shift type;
// `memberId` 0 means every member.
TallyQuery RawRowsQuery(vb::Date from, vb::Date to, int32_t memberId);
// The columns of tab 9 that belong to T_勤務表 and may be edited there.
bool IsRawRowsEditableField(const QString& field);
// Why an edit of a stored roster row (tab 9, or T_勤務表 itself) would store
// what no roster holds, "" when it may be stored: a 勤務No that is neither a
// day off (0) nor a shift type, a 日付 on which the member already has a
// row, or an ID that is no member of T_名簿 or whose member already has a
// row on the row's day; a look-up that could not be made refuses too, saying
// so. `memberId` and `day` are the row's texts as shown;
// a typed text that is no number or date is left to the column's own check.
QString RawRowEditRefusal(db::Connection& cn, const QString& field, const QString& text,
                          const QString& memberId, const QString& day);
// Why a new row of T_勤務表 with these texts would store what no roster
// holds, "" when it may be stored: it needs a member of T_名簿 without a row
// on its day, a day, and a day off (0) or a shift type.
QString RawNewRowRefusal(db::Connection& cn, const QString& memberId, const QString& day,
                         const QString& shiftNo);

// The sort clause of a grid header click: " order by [field] asc|desc"
// when the field is one of the result's, "" otherwise. `tag` holds the
// grid's sort state ("1" after an ascending sort, "0" after a descending
// one, empty at first) and is toggled by every click with a column.
QString GridSortClause(const QStringList& resultFields, int clickedColumn, QString& tag);

}  // namespace exporting
