#pragma once
// The period's roster stored in T_勤務表 (one row per member and day), the
// stored days before a period read back, the crosstab statistics over the
// past months that a creation may weigh, and the update history of the
// editors. Dates and other values go into the SQL as bound parameters.

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/period_state.h"
#include "common/variant.h"

namespace db {

// What the box of a store whose write of the rows failed says was not done.
const QString& RosterNotStored();
// Adds the current roster (members 1 .. Member_Cnt, days 1 .. Day_Cnt) to
// T_勤務表, all rows or none: one transaction, a savepoint inside a caller's.
// 予約 is 1 on a day whose shift is the one ReserveTable holds for it. 0
// stored; -1 after a system-modal message with the error.
int SaveTimeTable();
// Leaves the rows of first .. last (but those of the Ids `kept`) as
// DeleteRosterRange(first, last, kept) and then SaveTimeTable() would, by
// rewriting in place only the rows whose shift, day class or reserved mark
// the roster changes. Only where that ends the same, row for row and in the
// same order: the period's rows are the last of the table, each the
// roster's member and day in the order SaveTimeTable writes them, numbered
// on from the row before them, and no trigger, other column or missing
// reservations would tell the difference, and the rows the roster changes
// are `most` at the most. NotSo, nothing written, where they are not;
// Failed after a read or a write that failed (a write told as SaveTimeTable
// tells it). `written` gets the rows rewritten.
enum class InPlace { Rewritten, NotSo, Failed };
InPlace RewriteTimeTableInPlace(vb::Date first, vb::Date last, const std::vector<long>& kept,
                                long most, long* written = nullptr);
// Rows of T_勤務表 dated first .. last, counted per member Id.
std::map<long, long> GetRosterCount(vb::Date first, vb::Date last);
// A statement of the dates holding rows from a first date (its first
// parameter) to a last one (the second and third), `below` ("<" or "<=")
// comparing with the last, each date sought after the one before in the
// index of the stored days, no row read; beside each, `perDate` (an
// expression of the date d.x, whose parameters follow).
QString EachStoredDateSql(const QString& below, const QString& perDate);
// The dates of first .. last holding rows, in order, each once, and
// whether a row of them has an Id in none of the ranges `within` (each
// from .. to, both included; any row when none): each date sought after the one
// before in the index of the stored days, and each gap between the ranges
// sought on it, no row read.
struct StoredDates {
  std::vector<vb::Date> dates;
  bool outside = false;
};
StoredDates StoredDatesWithin(vb::Date first, vb::Date last,
                              const std::vector<std::pair<long, long>>& within);
// The days of from .. before (not included) that hold rows, in order, each
// once, as date serials: each sought after the one before in the index of
// the stored days by one statement bound again, no row read, all in one
// read of the file. nullopt when the read failed or a day is stored in
// another form than a date text (nothing reported: a read that tells it
// is the caller's).
std::optional<std::vector<double>> StoredDaysBefore(vb::Date from, vb::Date before);
// Deletes the rows of T_勤務表 dated first .. last but those of the Ids
// `kept`. 0, or -1 when the database refused.
int DeleteRosterRange(vb::Date first, vb::Date last, const std::vector<long>& kept = {});

// The 31 stored days before the period beginning on (year, month,
// firstDay), into [member row][days back] (1 = the day before the period);
// the array is not cleared first. Returns the number of rows read.
long ReadPrevTimeTable(model::Array2<int32_t, model::kMaxMember, 31>& prev, int year, int month,
                       int firstDay);

// The span of the past statistics: PastSpan months up to the day before
// the period, starting on the period's first day of the month.
struct PastSpan {
  vb::Date first;
  vb::Date last;
};
PastSpan GetPastSpan();
// Each of these walks the stored rows of the span; a walk that fails (told
// by the open) leaves its array as it was and answers -1 (false): never
// "nothing stored".
// Weighted days per member row and shift number over the span (in place of
// what the array held). Returns the days of the span.
long ReadPastShiftSum(model::Array2<float, model::kMaxMember, 35>& sums);
// The stored days of each member row over the span (in place of what the
// array held).
bool ReadPastStoredDays(std::array<float, model::kMaxMember + 1>& days);
// Adds each member's worked days of the holiday classes over the span; 0.
int ReadPastDayClassCount(std::array<float, model::kMaxMember + 1>& counts);
// Sets the holiday-class days per member row and shift number (0 = day
// off) over the span; pairs without stored days keep their values; 0.
int ReadPastHolidayShiftCount(model::Array2<float, model::kMaxMember, model::kMaxDay>& counts);

// Appends the save of one table, stamped now, to T_管理_更新履歴.
void WriteUpdateHistory(const QString& table);
// Empties T_管理_更新履歴: the program's bookkeeping, so a failure is only
// logged.
void 更新履歴消去();

}  // namespace db
