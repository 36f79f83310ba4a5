#pragma once
// The settings store: values of the one-row settings tables read and written
// by table and key, in the roster database now open or in the base database,
// and the small table utilities that the loaders, the upgrade and the
// editors share. Table and column names are checked against the catalog;
// values go in as bound parameters.

#include <QString>
#include <optional>
#include <span>

#include "common/variant.h"
#include "common/varray.h"
#include "db/settings_keys.h"

namespace db {

class Connection;

// The value of the key in the first row of the table; Null for an empty
// field; Empty when the table cannot be opened (after the open error box),
// has no row or no such column. `quiet` is accepted for the callers' sake:
// the result is the same either way. A key given as text is checked against
// the declarations (checkDeclaredKey); code names its keys by constant.
vb::Variant GetDt(const QString& table, const QString& key, int quiet = 0);
vb::Variant GetDt(const SettingName& key, int quiet = 0);
// Writes the value into the first row. Returns "" or the error text (number
// and description): the table cannot be opened, has no row, lacks the
// column, or every try of the update failed (also written to log.txt).
QString SetDt(const QString& table, const QString& key, const vb::Variant& value);
QString SetDt(const SettingName& key, const vb::Variant& value);
// The same for what the program writes of its own accord (a tab left, a
// window's tab): a value the file holds already is not written again, so
// that another program's hold keeps nothing out when nothing changed.
QString SetDtIfChanged(const SettingName& key, const vb::Variant& value);
// The same in the base database (DbBasePath/DbNameOrg), whatever file is open.
vb::Variant GetDtFromBase(const QString& table, const QString& key, int quiet = 0);
vb::Variant GetDtFromBase(const SettingName& key, int quiet = 0);
QString SetDtToBase(const QString& table, const QString& key, const vb::Variant& value);
QString SetDtToBase(const SettingName& key, const vb::Variant& value);

// Writes the reset value of every settings key that has one, but the keys
// in `keep`, into the roster database now open, one SetDt each, in one
// transaction; a key whose column the file lacks is passed over. "" when
// all were written, else the first failure (the key and why): the writes
// stop there and none is kept.
QString ResetSettingsToDefaults(std::span<const SettingName> keep = {});

// Loads a table (ordered by its first column) or a SELECT text into `arr`:
// rows 1..n, columns 0..fields-1 (one spare column), Null fields left Empty,
// (0, 0) = n. Returns n, or -1 when the read failed (`arr` unchanged): a
// failure is never "no rows".
long LoadTableToArray(vb::VArray2& arr, const QString& source);
// Whether the table has the column; nullopt when the table could not be
// read (a failure, never "no such column"). Uses Rs and closes it.
std::optional<bool> FieldExists(const QString& table, const QString& column);
// The number of rows as a Long, or Empty when the table cannot be read
// (never 0 then).
vb::Variant GetRecordCount(const QString& table, int quiet = 0);
// Changes the declared type of a column; returns 0 whether it worked or not.
int AlterColumnType(const QString& table, const QString& column, const QString& type);

// The value of `column` in the first row whose key column equals the key
// value (a raw value, bound as a parameter); Empty when none matches;
// nullopt when the table could not be read.
std::optional<vb::Variant> LookupByKey(const QString& table, const QString& keyColumn,
                                       const vb::Variant& keyValue, const QString& column);
// Writes `column` of the first row (in stored order) whose key column equals
// the key value. Returns "" or the error text.
QString UpdateByKey(const QString& table, const QString& keyColumn, const vb::Variant& keyValue,
                    const QString& column, const vb::Variant& newValue);
// Reads `column` of the first row (in stored order) whose key column equals
// the key value; Empty when none does; nullopt when the table could not be
// read.
std::optional<vb::Variant> FindByKey(const QString& table, const QString& keyColumn,
                                     const vb::Variant& keyValue, const QString& column);

// "[name]" as the catalog of `cn` spells the table or column; a name that
// the catalog does not know is bracketed as given (brackets dropped), so the
// statement fails instead of running text from the name.
QString tableRef(Connection& cn, const QString& table);
QString columnRef(Connection& cn, const QString& table, const QString& column);

}  // namespace db
