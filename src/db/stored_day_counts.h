#pragma once
// The stored days of T_勤務表 counted, a row for each date value it holds:
// how many rows that day has and how many of them name a shift. The list
// of the stored months reads the days and counts of the months it shows
// there, a row a day, instead of stepping through every stored row.
//
// The table is kept true by two means. The program's connections note
// every date that a write of T_勤務表 touches (SQLite's pre-update hook)
// and count those days again before the transaction commits, in it; they
// run no trigger of the table, which would cost thousands of instructions
// a stored row. Any other program that writes the file runs the table's
// triggers, which keep the counts row by row. Counts are read only while
// the table and its triggers stand exactly as made here: a file whose
// triggers went (a tool that rebuilt T_勤務表) is read by its rows until
// the schema upgrade makes and fills the table again.

#include <QString>
#include <optional>
#include <vector>

struct sqlite3_value;

namespace db {

class Connection;

namespace catalog {
class Map;
}

namespace stored_day_counts {

// The table and its triggers' names.
extern const QString kTable;
bool IsOwnTrigger(const QString& name);

// Whether the file of `map` keeps the counts: the table and every trigger
// exactly as made here. nullopt when the catalogue cannot be read.
std::optional<bool> Kept(const catalog::Map& map);

// Makes the table and its triggers where the file lacks them or holds them
// otherwise, and fills the table from T_勤務表: on `cn`, inside the
// caller's transaction. True when the counts are kept (also when the file
// has no T_勤務表 to count: nothing is made); false on failure (the
// connection says why).
bool Keep(Connection& cn);

// Counts again the days of T_勤務表 of `schema` from `low` to `high` (the
// date values as stored, both included), or every day where both are
// null. The caller's transaction holds it. False on failure.
bool Recount(Connection& cn, const QString& schema, sqlite3_value* low, sqlite3_value* high);

// A day of the counts: its date serial, its rows and those naming a shift.
struct DayCount {
  double day = 0;
  long rows = 0;
  long shifts = 0;
};
// The counted days of from .. before (not included), in order, each
// day's values summed. nullopt when the file keeps no counts, this
// connection holds writes not counted yet or a day is stored in another
// form than a date text (the caller reads the rows instead), and when the
// read failed (a failed read, as any of the connection's).
std::optional<std::vector<DayCount>> Read(Connection& cn, double from, double before);

}  // namespace stored_day_counts

}  // namespace db
