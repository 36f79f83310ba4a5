#pragma once
// How values are stored: dates as ISO text ("yyyy-mm-dd", with " hh:mm:ss"
// when a time is set; a time of day alone as "hh:mm:ss"), Yes/No as -1/0,
// and a value read back takes the kind of its column's declared type.

#include <QString>

#include "common/entered_text.h"
#include "common/variant.h"

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace db {

// Stored: the value as the file holds it, with no conversion at all.
enum class ColumnKind { Untyped, Text, Long, Integer, Single, Double, Date, Boolean, Stored };

// The kind of a declared type in the desktop database's words or SQLite's.
ColumnKind kindOf(const QString& declaredType);

// A date as stored.
QString isoText(vb::Date d);
// True for UTF-8 text in a form that isoText writes, naming a day that the
// calendar has: "yyyy-mm-dd", with " hh:mm:ss" when a time is set, or a time
// of day alone ("24:00:00" the end of a day). A date column holding anything
// else has a row that no query by date finds.
bool isStoredDate(const char* utf8, int bytes);

// A value converted for a column of `kind` before it is written: a text for
// a date column is read as a date, a Boolean column takes -1/0, a number
// column a number (a text that is no number stays as it is, as the engine
// would keep it). Untyped columns keep the value.
vb::Variant toColumn(const vb::Variant& v, ColumnKind kind);
// False when the value does not convert to the column's kind, or is a
// number out of its range (a Long column takes 32 bits, an Integer 16): the
// desktop engine refuses such a value where SQLite would keep it.
bool fitsColumn(const vb::Variant& v, ColumnKind kind);

// The numbers a column of `kind` holds; false for a column of no number.
bool numberRange(ColumnKind kind, common::NumberRange* range);

// Binds a value to parameter `index` (1-based); dates go in as ISO text,
// Booleans as -1/0.
int bindValue(sqlite3_stmt* st, int index, const vb::Variant& v);
// A column of the current row, converted by its kind. An untyped column
// holding ISO date text reads as a date (Max of a date column, for one).
vb::Variant columnValue(sqlite3_stmt* st, int col, ColumnKind kind);
// The same for a function argument, and the result of a function.
vb::Variant argValue(sqlite3_value* v);
void setResult(sqlite3_context* ctx, const vb::Variant& v);

}  // namespace db
