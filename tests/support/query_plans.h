#pragma once
// The statements that the program runs while a QueryPlans lives, on its
// open connection and on every connection opened meanwhile, and how SQLite
// runs each of them: the lines of its EXPLAIN QUERY PLAN.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

#include "db/db_connections.h"

namespace testsupport {

class QueryPlans {
 public:
  struct Statement {
    QString sql;
    QStringList plan;  // its lines, or the reason SQLite could not explain it
  };

  QueryPlans() {
    EXPECT_EQ(current(), nullptr) << "one QueryPlans at a time";
    current() = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&QueryPlans::follow));
    if (db::CnOpen() == 0) follow(db::Cn().handle(), nullptr, nullptr);
  }
  ~QueryPlans() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&QueryPlans::follow));
    // The connections followed may be closed by now: their trace stays,
    // and tells nothing without a QueryPlans.
    current() = nullptr;
  }
  QueryPlans(const QueryPlans&) = delete;
  QueryPlans& operator=(const QueryPlans&) = delete;

  // The statements run so far whose text holds one of `names`, each
  // explained on the program's connection as the file is now.
  std::vector<Statement> naming(const QStringList& names) const {
    std::vector<Statement> found;
    if (db::CnOpen() != 0) return found;
    sqlite3* db = db::Cn().handle();
    for (const QString& sql : m_sql) {
      if (std::none_of(names.begin(), names.end(),
                       [&sql](const QString& n) { return sql.contains(n); }))
        continue;
      Statement s{sql, {}};
      sqlite3_stmt* st = nullptr;
      const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
      if (sqlite3_prepare_v2(db, explain.constData(), -1, &st, nullptr) != SQLITE_OK)
        s.plan << QStringLiteral("not explained: ") + QString::fromUtf8(sqlite3_errmsg(db));
      while (st && sqlite3_step(st) == SQLITE_ROW)
        s.plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
      sqlite3_finalize(st);
      found.push_back(std::move(s));
    }
    return found;
  }

 private:
  static QueryPlans*& current() {
    static QueryPlans* plans = nullptr;
    return plans;
  }
  static int follow(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &QueryPlans::traced, nullptr);
    return SQLITE_OK;
  }
  static int traced(unsigned, void*, void*, void* text) {
    const char* sql = static_cast<const char*>(text);
    // A trigger's statements are told as a comment.
    if (QueryPlans* plans = current(); plans && sql && std::strncmp(sql, "--", 2) != 0)
      plans->m_sql << QString::fromUtf8(sql);
    return 0;
  }

  QStringList m_sql;
  // Every open is seen: none takes an idle handle back.
  db::NewHandlesOnly m_newHandles;
};

}  // namespace testsupport
