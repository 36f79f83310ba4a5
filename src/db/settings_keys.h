#pragma once
// The keys of the one-row settings tables, declared once: table, key,
// declared type, the value the upgrade writes when it adds the column, the
// value the reset writes, and the value the first database ships with.
// The upgrade, the reset and the first database all read this list.

#include <QString>
#include <span>

#include "common/variant.h"

namespace db {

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

}  // namespace db
