#pragma once
// A small roster database built in a temporary folder: members, shift
// types, groups, stored roster rows and the saved query over them, written
// in the program's SQL dialect so that building it exercises the
// translation too.

#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "common/variant.h"
#include "db/connection.h"

namespace dbtest {

class Fixture {
 public:
  Fixture();
  ~Fixture();
  QString path() const { return m_path; }
  QString folder() const { return m_dir.path(); }
  db::Connection& cn() { return m_cn; }

 private:
  QTemporaryDir m_dir;
  QString m_path;
  db::Connection m_cn;
};

// Runs a query and returns its rows; fails the test on an error.
std::vector<std::vector<vb::Variant>> rowsOf(db::Connection& cn, const QString& sql,
                                             QStringList* names = nullptr);
// A row of texts as the tests compare them: Null "<null>", dates by their default text.
QStringList texts(const std::vector<vb::Variant>& row);

}  // namespace dbtest
