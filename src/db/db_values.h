#pragma once
// How values are stored: dates as ISO text ("yyyy-mm-dd", with " hh:mm:ss"
// when a time is set; a time of day alone as "hh:mm:ss"), Yes/No as -1/0,
// and a value read back takes the kind of its column's declared type.

#include <QString>
#include <optional>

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

// What a date column holds. Any: a date, with its time of day when one is
// set, or a time of day alone. Days: a day alone (the roster's 日付), which
// the reads of a period compare with "yyyy-mm-dd" as text.
enum class DateForm { Any, Days };

// The one rule of what a date column holds, by which the file check judges
// a stored value and every write the text it would store: UTF-8 text
// "yyyy-mm-dd" naming a day of the years 1 to 9999 that the calendar has,
// with " hh:mm:ss" when a time is set, or a time of day alone ("24:00:00"
// the end of a day). A column of days takes a day alone, or that day at
// 00:00:00, which is stored as the day alone when the file is opened or
// imported; never the zero date 1899-12-30, which is how a time of day alone
// is written. A date column holding anything else has a row that no query by
// date finds, or one that belongs to no period.
bool isStoredDate(const char* utf8, int bytes, DateForm form);
// The day that a value of a column of days names, where isStoredDate takes
// it as one; nullopt for anything else.
std::optional<vb::Date> storedDay(const char* utf8, int bytes);

// A value converted for a column of `kind` before it is written: a text for
// a date column is read as a date, a Boolean column takes -1/0, a number
// column a number (a text that is no number stays as it is, as the engine
// would keep it). Untyped columns keep the value.
vb::Variant toColumn(const vb::Variant& v, ColumnKind kind);
// What a column takes: the kind of its declared type, the most characters
// of a text column ("TEXT(50)": 50; 0 for no limit) and the dates of a date
// column.
struct ColumnRule {
  ColumnKind kind = ColumnKind::Untyped;
  int textSize = 0;
  DateForm dates = DateForm::Any;
};
ColumnRule columnRule(const QString& declaredType, DateForm dates = DateForm::Any);

// Why a value cannot go into a column, as the desktop engine refuses it
// where SQLite would keep it. Kind: it does not convert to the column's
// kind, is a number out of its range (a Long column takes 32 bits, an
// Integer 16), a date that isStoredDate refuses in the text it would be
// stored as, or, for a column of days, a text that writes a time of day
// (one that ends a day, "24:00", too). Size: its text, as toColumn
// converts it, is longer than the column's.
enum class Misfit { None, Kind, Size };
Misfit columnMisfit(const vb::Variant& v, const ColumnRule& rule);
// The refusal of `v` for the column `field` of `declaredType` when its text
// is longer than the column's (describeTooLong), empty when it fits.
QString describeIfTooLong(const vb::Variant& v, const QString& declaredType, const QString& field);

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
