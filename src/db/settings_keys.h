#pragma once
// The keys of the one-row settings tables, declared once in
// settings_keys.def: table, key, declared type, the value the upgrade writes
// when it adds the column, the value the reset writes, and the value the
// first database ships with. The upgrade, the reset and the first database
// all read this list; code names a key by its constant, db::keys::table::key,
// so that a mistyped key does not compile.

#include <QString>
#include <functional>
#include <span>

#include "common/variant.h"

// u"name" of a table or key name written as an identifier.
#define TESSALY_SETTING_TEXT(name) u## #name

namespace db {

// A declared key as code names it.
struct SettingName {
  const char16_t* table;
  const char16_t* key;

  QString tableName() const { return QString::fromUtf16(table); }
  QString keyName() const { return QString::fromUtf16(key); }
};

// One constant per declared key: db::keys::T_設定値::試行回数.
namespace keys {
#define SETTING(table, key, ...)                                                            \
  namespace table {                                                                         \
  inline constexpr SettingName key{TESSALY_SETTING_TEXT(table), TESSALY_SETTING_TEXT(key)}; \
  }
#include "db/settings_keys.def"
#undef SETTING

// The keys that say how the stored condition tables are read: day indexes
// by weekday or by date, shift masks by shift number or by display place,
// the masks of T_Work_不可, planned days off or planned work days. Changed,
// they would read the stored conditions on other days or shifts.
inline constexpr SettingName kConditionReading[] = {
    T_PrimeData::不可予約_曜日固定, T_設定値::フラグNo基準, T_基本設定::不可_NUM_FLAG,
    T_基本設定::予定休み日数区分};
}  // namespace keys

// A default as declared: absent, Null, or a value. `TwipsY` is a whole number
// of pixels that becomes twips by the screen's factor at the time of use.
struct SettingValue {
  enum Kind : unsigned char { None, Null, Int, Long, Real, Text, Bool, TwipsY };
  Kind kind = None;
  double number = 0;
  const char16_t* text = u"";

  bool given() const { return kind != None; }
  // The value as written: whole numbers as 16-bit integers (Long and TwipsY
  // as 32-bit), Real as Single, Bool as a Yes/No value.
  vb::Variant value() const;
};

struct SettingKey {
  const char16_t* table;
  const char16_t* key;
  // Declared type of the column. The upgrade adds the column only when
  // `upgradeAdds` is set; otherwise the type is the one the first database uses.
  const char16_t* type;
  bool upgradeAdds;
  SettingValue atAdd;
  SettingValue atReset;
  // Value of the first database where neither the reset nor the upgrade
  // writes one, or where initialising all data ends with another value.
  SettingValue first;

  // The value the first database holds: `first`, else the reset value, else
  // the value at add, else Null.
  vb::Variant firstValue() const;
};

// All keys, grouped by table (the reset writes them in this order).
std::span<const SettingKey> settingKeys();
// The keys of one table, in declaration order.
std::span<const SettingKey> settingKeysOf(const QString& table);
// The six one-row settings tables.
std::span<const char16_t* const> settingTables();
bool isSettingsTable(const QString& table);
// nullptr when the key is not declared.
const SettingKey* findSettingKey(const QString& table, const QString& key);

// The routines that take a key as text check it here: a key of a settings
// table must be declared above, a column of another table (the upgrade
// writes the starting values of added columns) must be in the schema. An
// undeclared key is the caller's fault (a mistyped key would read Empty): it
// asserts in debug builds and is written once to log.txt in release builds,
// or goes to the handler that a test installed. False for such a key.
bool checkDeclaredKey(const QString& table, const QString& key);
using UndeclaredKeyHandler = std::function<void(const QString& table, const QString& key)>;
// Installs the handler (an empty one restores the assertion and the log
// line) and forgets which keys were logged.
void setUndeclaredKeyHandler(UndeclaredKeyHandler handler);

}  // namespace db
