#pragma once
// Chores around the roster tables: the holiday list of a period, the
// numbering of stored shift masks, statements retried on another file,
// counts for the editors and loaders, the member list of a combo box, and
// compaction of a database file.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/variant.h"

namespace db {

class Connection;

// A day of the holiday list: the 31 days from DateSerial(year, month,
// firstDay) with weekday (Sunday 1), whether it is a national holiday (T_祝日表
// holds the date once or more, and T_休日.NoNationalHoliday is not set), the
// fixed-day-off mark of the weekday ("1", "0" or "") and the class (1
// holiday, 2 fixed day off, 0 working day).
struct HolidayListDay {
  vb::Date date;
  int weekday = 0;
  bool holiday = false;
  QString fixedMark;
  int dayClass = 0;
};
// The 31 days as the rules stored now make them, read without writing;
// nullopt when a read failed (counted and reported by the data layer, the
// error the layer's last).
std::optional<std::vector<HolidayListDay>> HolidayListDays(long year, long month, long firstDay);
// T_休日リスト afterwards holds exactly 31 rows, day 1 first: the days of
// HolidayListDays with weekday, holiday date (or ""), fixed-day-off mark
// and class. Returns "" or the error text (the list is then left as it was).
QString RebuildHolidayList(long year, long month, long firstDay);

// True when フラグNo基準 of T_設定値 is 1: stored masks are keyed by shift
// number (read afresh at every call).
bool IsFlagNoBase();
// Moves フラグNo基準 from 0 to 1 when the shift types are numbered in display
// order or T_Work_不可 and T_Work_予約 are both empty.
void フラグNo基準設定();

// Runs the statement on `cn` up to ten times, waiting about a second after
// each failure. 0 success, -1 after ten failures.
long ExecuteWithRetry(Connection& cn, const QString& sql);
long TryExecute(Connection& cn, const QString& sql);

// Rows of T_Work_不可 whose stored day index falls into the current period.
long CountUnavailableInPeriod();
// Rows of T_翌日不可勤務.
long GetNextDayRuleCount();

// An item of a member combo: its text "Id 氏名" and the member's ID as the
// item's data (0 for the extra item).
struct MemberComboItem {
  QString text;
  int32_t id = 0;
  bool operator==(const MemberComboItem&) const = default;
};

// The items of a member combo, one for each member taking part, with
// `extraItem` (when not empty) as item 0. Sets SqlText.
std::vector<MemberComboItem> MemberComboItems(const QString& extraItem);

// Compacts the database file in place (all connections are closed first and
// reopen on next use). "" on success, else "number description"; the file is
// never left only in a temporary copy. The lock of a file that the program
// did not hold before is released again.
QString CompactDb(const QString& dbPath);

}  // namespace db
