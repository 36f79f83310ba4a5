#pragma once
// A fresh copy of the first database in a temporary program folder for each
// test, with scripted UI services. The database is made once per test
// program and copied.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "support/module_state.h"

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join(u"; ").toStdString() << ']';
}

namespace testdb {

// The first database as createFirstDatabase writes it, made once.
inline const QString& templateFile() {
  static QTemporaryDir dir;
  static const QString file = [] {
    const QString path = dir.path() + QStringLiteral("/template.mde");
    const QString error = db::createFirstDatabase(path);
    EXPECT_EQ(error, QString());
    db::lockfile::releaseAll();
    return path;
  }();
  return file;
}

// Rows of a query as texts, one line per row, fields joined with "|".
inline QStringList dump(db::Connection& cn, const QString& sql) {
  QStringList lines;
  db::Recordset rs;
  if (!rs.Open(sql, cn, db::adOpenKeyset, db::adLockReadOnly))
    return {QStringLiteral("open failed: ") + sql};
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const vb::Variant v = rs.value(i);
      fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    lines << fields.join(u'|');
  }
  return lines;
}

class FirstDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QString source = templateFile();
    testsupport::resetAllState();
    shell::setProgramFolder(m_dir.path());
    QDir().mkpath(m_dir.path() + QStringLiteral("/log"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/Shift/App_Data"));
    ASSERT_TRUE(QFile::copy(source, dbFile()));
    ASSERT_EQ(db::CnOpen(), 0);
  }
  void TearDown() override { testsupport::resetAllState(); }
  QString dbFile() const { return m_dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde"); }
  // Runs an SQL text on the main connection, failing the test on error.
  void exec(const QString& sql) {
    ASSERT_TRUE(db::Cn().Execute(sql))
        << sql.toStdString() << " " << db::Cn().error().text().toStdString();
  }
  QStringList rows(const QString& sql) { return dump(db::Cn(), sql); }
  // The table as files laid down before the first database gave its Yes/No
  // columns defaults have it: the schema's layout without defaults, the
  // rows kept.
  void withoutDefaults(const QString& table) {
    db::schema::Table t = *db::schema::findTable(table);
    for (db::schema::Column& c : t.columns) c.defaultSql.clear();
    const QString name = u'"' + t.name + u'"', kept = u'"' + t.name + QStringLiteral("__kept\"");
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(kept, name),
          QStringLiteral("DROP TABLE ") + name, db::schema::createTableSql(t),
          QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(name, kept),
          QStringLiteral("DROP TABLE ") + kept})
      ASSERT_EQ(db::schema::runOwnSql(db::Cn(), sql), QString()) << sql.toStdString();
  }
  // Help pages open below this site: Conf.txt names it under "helpbase".
  static QString helpBase() { return QStringLiteral("https://help.example.invalid/"); }
  void writeHelpBase() {
    ASSERT_EQ(textfile::write(m_dir.path() + QStringLiteral("/Conf.txt"),
                              QStringLiteral("helpbase=") + helpBase() + QStringLiteral("\r\n")),
              QString());
  }

  QTemporaryDir m_dir;
  ui::ScopedScriptedUi m_ui;
};

}  // namespace testdb
