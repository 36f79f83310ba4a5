/*
 * Builds the list of declared settings keys at compile time from settings_keys.def and answers
 * lookups in it by table and key, ignoring case. Defaults are stored as plain constants and become
 * Variants only when asked for. Routines that take a key as text pass through the declaration
 * check, which keeps its handler and the names already logged in one state shared by the whole
 * process.
 */
#include "db/settings_keys.h"

#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <iterator>

#include "common/log_files.h"
#include "common/shell_state.h"
#include "db/schema.h"

namespace db {

namespace {

constexpr SettingValue N{};
constexpr SettingValue I(double n) { return {SettingValue::Int, n}; }
constexpr SettingValue L(double n) { return {SettingValue::Long, n}; }
constexpr SettingValue R(double n) { return {SettingValue::Real, n}; }
constexpr SettingValue T(const char16_t* t) { return {SettingValue::Text, 0, t}; }
constexpr SettingValue B(bool b) { return {SettingValue::Bool, b ? 1.0 : 0.0}; }
// Stays in pixels here because the screen's factor is known only at run time; value() does the
// conversion.
constexpr SettingValue TW(double pixels) { return {SettingValue::TwipsY, pixels}; }

constexpr bool kAdd = true;   // the upgrade adds the column
constexpr bool kOwn = false;  // the column comes with the file or its window

// The .def file is expanded a second time here, after the header made its constants from it, so
// constants and rows cannot drift apart.
constexpr SettingKey kKeys[] = {
// The rest of a line is type, upgradeAdds, atAdd, atReset and first.
#define SETTING(table, key, ...) \
  {TESSALY_SETTING_TEXT(table), TESSALY_SETTING_TEXT(key), __VA_ARGS__},
#include "db/settings_keys.def"
#undef SETTING
};

constexpr const char16_t* kTables[] = {u"T_設定値",    u"T_基本設定", u"T_プログラム設定値",
                                       u"T_PrimeData", u"T_保守",     u"T_休日"};

bool sameName(const QString& a, const char16_t* b) {
  return a.compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

// What becomes of undeclared keys for the run.
struct UndeclaredKeys {
  UndeclaredKeyHandler handler;
  QSet<QString> logged;  // "table.key" already in log.txt
};

UndeclaredKeys& undeclaredKeys() {
  static UndeclaredKeys state;
  return state;
}

}  // namespace

// None and Null both come out as Null, so a caller that must tell "no default" from "write Null"
// has to ask given() first. TwipsY is worked out at each call: 100 pixels at a factor of 15 give
// 1500, any fraction being cut off.
vb::Variant SettingValue::value() const {
  switch (kind) {
    case None:
    case Null:
      return vb::Variant::null();
    case Int:
      return static_cast<int16_t>(number);
    case Long:
      return static_cast<int>(number);
    case Real:
      return static_cast<float>(number);
    case Text:
      return QString::fromUtf16(text);
    case Bool:
      return number != 0;
    case TwipsY:
      return static_cast<int>(number * shell::state().TwipsPerPixelY);
  }
  return vb::Variant::null();
}

vb::Variant SettingKey::firstValue() const {
  if (first.given()) return first.value();
  if (atReset.given()) return atReset.value();
  return atAdd.value();
}

std::span<const SettingKey> settingKeys() { return kKeys; }

// Takes the first unbroken run of rows of the table, so the .def file must keep each table's keys
// together: keys in a later, separate block would not be found. An unknown table gives an empty
// span.
std::span<const SettingKey> settingKeysOf(const QString& table) {
  auto inTable = [&](const SettingKey& k) { return sameName(table, k.table); };
  auto begin = std::find_if(std::begin(kKeys), std::end(kKeys), inTable);
  auto end = std::find_if_not(begin, std::end(kKeys), inTable);
  return {begin, end};
}

std::span<const char16_t* const> settingTables() { return kTables; }

bool isSettingsTable(const QString& table) {
  return std::any_of(std::begin(kTables), std::end(kTables),
                     [&](const char16_t* t) { return sameName(table, t); });
}

const SettingKey* findSettingKey(const QString& table, const QString& key) {
  for (const SettingKey& k : settingKeysOf(table))
    if (sameName(key, k.key)) return &k;
  return nullptr;
}

bool checkDeclaredKey(const QString& table, const QString& key) {
  if (isSettingsTable(table) ? findSettingKey(table, key) != nullptr
                             : !schema::declaredType(table, key).isEmpty())
    return true;
  UndeclaredKeys& state = undeclaredKeys();
  const QString name = table + u'.' + key;
  // An installed handler replaces both the assertion and the log line, and it is called on every
  // occurrence, not once per key.
  if (state.handler) {
    state.handler(table, key);
    return false;
  }
  Q_ASSERT_X(false, "db::checkDeclaredKey", qPrintable(u"undeclared settings key " + name));
  if (!state.logged.contains(name)) {
    state.logged.insert(name);
    common::WriteLogQuiet(QStringLiteral("未宣言の設定キー ") + name);
  }
  return false;
}

void setUndeclaredKeyHandler(UndeclaredKeyHandler handler) {
  undeclaredKeys() = {std::move(handler), {}};
}

}  // namespace db
