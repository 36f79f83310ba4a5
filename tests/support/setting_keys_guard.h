#pragma once
// Settings keys that the declarations lack, during one test: recorded, or a
// failure of the test (the loaders' tests run so).

#include <gtest/gtest.h>

#include <QStringList>

#include "db/settings_keys.h"

namespace testsupport {

// Records "table.key" of every undeclared key read or written while it lives.
class UndeclaredSettingKeys {
 public:
  UndeclaredSettingKeys() {
    db::setUndeclaredKeyHandler(
        [this](const QString& table, const QString& key) { m_keys << table + u'.' + key; });
  }
  ~UndeclaredSettingKeys() { db::setUndeclaredKeyHandler({}); }
  UndeclaredSettingKeys(const UndeclaredSettingKeys&) = delete;
  UndeclaredSettingKeys& operator=(const UndeclaredSettingKeys&) = delete;

  const QStringList& keys() const { return m_keys; }

 private:
  QStringList m_keys;
};

// Fails the running test at any undeclared key.
class StrictSettingKeys {
 public:
  StrictSettingKeys() {
    db::setUndeclaredKeyHandler([](const QString& table, const QString& key) {
      ADD_FAILURE() << "undeclared settings key " << table.toStdString() << '.'
                    << key.toStdString();
    });
  }
  ~StrictSettingKeys() { db::setUndeclaredKeyHandler({}); }
  StrictSettingKeys(const StrictSettingKeys&) = delete;
  StrictSettingKeys& operator=(const StrictSettingKeys&) = delete;
};

}  // namespace testsupport
