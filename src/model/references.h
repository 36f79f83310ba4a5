#pragma once
// Every place of a roster file that names a member by ID, a shift type by
// its number (a few settings by its abbreviation) or a group by its number,
// in one table: each read as the program's loaders read it and written back
// in the form they take. The places of an owner fall into its own row, its
// history (the stored roster days) and the conditions that name it; the
// monthly snapshots ("yyyymm_" and the table's name) copy own rows and
// conditions.
//
// An owner's new number takes every place along. What a place names when
// its owner goes is removed as the place keeps it: the row goes, or the
// entry, bit, field or line, or the value becomes "none". What names a
// number that no owner holds gives way to the owner that takes the number.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace db {
class Connection;
}

namespace model {

enum class Owner { Member, Shift, Group };

// Which places of an owner a walk takes (flags).
enum Reach : int {
  kOwnRow = 1,        // the owner's row in its own table
  kHistory = 2,       // stored roster days (never copied by the snapshots)
  kConditions = 4,    // conditions and settings that name the owner by number
  kAbbreviations = 8  // settings that name a shift type by its abbreviation
};

// What becomes of the numbers that places name: each number `n` a place
// names is named `move(n)` after, unless `gone(n)`, when what the place
// holds of it is removed. A shift type is named by abbreviation through
// the types before and after (number to abbreviation).
using ShiftAbbrs = std::map<int32_t, QString>;
struct NumberChange {
  std::function<int32_t(int32_t)> move = [](int32_t n) { return n; };
  std::function<bool(int32_t)> gone = [](int32_t) { return false; };
  const ShiftAbbrs* before = nullptr;
  const ShiftAbbrs* after = nullptr;
  // The numbers that move or go, so that the rows of a column holding one
  // number are read only where they hold one of them.
  std::set<int32_t> watched;
  // Numbers of owners that take back what names them: a text that named
  // no type keeps naming the type of such a number that has it now.
  std::set<int32_t> takenBack;
  // A live table whose places keep what they name: one taken whole from
  // another file names the numbers of that file already.
  QString passedOver;
  // Numbers of owners put back while another number moves onto them: what
  // names them stays theirs, and a row moving onto one where it keeps the
  // same day, condition or key already gives way to the row kept.
  std::set<int32_t> keptAt;
};

// Each abbreviation that exactly one of `types` has, to that type's number:
// what names a type by abbreviation names that one.
std::map<QString, int32_t> SoleAbbreviations(const ShiftAbbrs& types);

// The change written into the places of `reach` under `prefix` ("" the live
// tables, "yyyymm_" a month's snapshot); tables and columns that an older
// file lacks are passed over. Inside the caller's transaction; false on a
// database error, a catalogue that cannot be read too (the connection
// holds it).
bool RewriteReferences(db::Connection& cn, const QString& prefix, Owner owner, int reach,
                       const NumberChange& change);
// The rows of the live places of `reach` that hold something of a number
// that `change.gone` takes, as a question names them (a line of a text
// named with its line number), in the order of the table; nothing written.
// Nullopt on a database error (the connection holds it), as for every
// reader below.
std::optional<QStringList> ReferenceNames(db::Connection& cn, Owner owner, int reach,
                                          const NumberChange& change);
// Equal names joined into one with their count: "不可勤務（31件）".
QStringList CountedNames(const QStringList& names);

// "yyyymm_" of every month that has a snapshot of a condition table.
std::optional<std::set<QString>> SnapshotPrefixes(db::Connection& cn);

// Group `from` named `to` everywhere under `prefix`, its own row too;
// `putBack`: what names `to` is the group's, put back (NumberChange::keptAt).
bool RenumberGroup(db::Connection& cn, const QString& prefix, int32_t from, int32_t to,
                   bool putBack = false);

// The places of the live tables, besides the group's own row, that name a
// group: a line each, for the question before the group goes.
struct GroupReferenceNames {
  QStringList members;     // whose main or further group it is
  QStringList conditions;  // groups, shift types and conditions
};
std::optional<GroupReferenceNames> GroupReferences(db::Connection& cn, int32_t no);

// A year and a month.
using Month = std::pair<int, int>;
QString MonthText(Month m);  // "2026年04月"
// The months as lines of a message ("\r\n　2026年04月" each), counted by
// year ("\r\n　2017年：12か月分") when they are more than a box shows.
QString MonthLines(const std::set<Month>& months);
// Stored days counted per month ("\r\n　2026年04月：60日分"), per year
// ("\r\n　2017年：365日分") when there are more months than a box shows.
QString DayCountLines(const std::map<Month, long>& days);
// The same on one line ("保存済みの勤務データ：2026年04月 30日分、2026年05月
// 31日分"; "2026年04月、2026年05月"), twelve months at most and the rest
// counted ("ほか 3 件").
QString StoredDaysText(const std::map<Month, long>& days);
QString MonthsText(const std::set<Month>& months);
// The stored roster days whose `column` ("ID" or "勤務No") holds `value`,
// counted by the month whose period holds each day.
std::optional<std::map<Month, long>> StoredDaysBy(db::Connection& cn, const QString& column,
                                                  long value);
// The months whose snapshot holds a row that names `value` by number in a
// place of `owner`: the owner's own row, or a condition.
std::optional<std::set<Month>> SnapshotMonthsNaming(db::Connection& cn, Owner owner, int32_t value);
// The months whose snapshot copy of `table` holds `value` under `key`.
std::optional<std::set<Month>> SnapshotMonthsHolding(db::Connection& cn, const QString& table,
                                                     const QString& key, long value);
// An owner's own table: its key and the columns that name the owner (a
// member's 氏名; a group's グループ名; a shift type's 略称 and 勤務名).
struct OwnTable {
  QString table;
  QString key;
  QStringList names;
};
const OwnTable& OwnTableOf(Owner owner);
// Whether a month's snapshot of the owner's own table holds `key` for an
// owner named `names` (as OwnTableOf lists them): an owner given that key
// is the one the stored month had, put back. Nullopt on a database error.
std::optional<bool> SnapshotKnowsOwnerAs(db::Connection& cn, Owner owner, int32_t key,
                                         const QStringList& names);

}  // namespace model
