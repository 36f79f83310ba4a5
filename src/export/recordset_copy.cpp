/*
 * Builds a TAB-separated copy of what a recordset shows by opening a second recordset on the same
 * source, filter and parameters, so that reading the rows does not step through the one on
 * display. Each failure returns its message at once.
 */
#include "export/recordset_copy.h"

#include "common/entered_text.h"
#include "db/access_sql.h"
#include "db/db_connections.h"
#include "db/recordset.h"

namespace exporting {

namespace {

// The connection runs queries only while the guard lives, so that nothing
// in a source or filter can write.
class QueryOnly {
 public:
  explicit QueryOnly(db::Connection& cn) : m_cn(cn) {
    m_cn.runNative(QStringLiteral("PRAGMA query_only = 1"));
  }
  ~QueryOnly() { m_cn.runNative(QStringLiteral("PRAGMA query_only = 0")); }
  QueryOnly(const QueryOnly&) = delete;
  QueryOnly& operator=(const QueryOnly&) = delete;

 private:
  db::Connection& m_cn;
};

}  // namespace

QString RsCopyText(db::Recordset& shown, QString& text) {
  if (!shown.isOpen()) return kRsClosedText;
  if (shown.RecordCount() <= 0) return kRsEmptyText;
  if (shown.AbsolutePosition() != 1) shown.MoveFirst();

  QString out;
  for (const QString& name : shown.fieldNames()) out += name + u'\t';
  out += QStringLiteral("\r\n");

  if (db::CnOpen() != 0) return db::lastError().text();
  // A source that is not a query is refused here, before it is run.
  if (!db::access_sql::translate(shown.Source()).isQuery)
    return db::Error{db::kErrInvalidArgument, db::describe(db::kErrInvalidArgument)}.text();
  db::Recordset rows;
  {
    // The guard covers only the opening; rows is declared outside the block because it is read
    // after the guard has ended.
    const QueryOnly guard(db::Cn());
    rows.setFilter(shown.Filter());
    if (!rows.Open(shown.Source(), db::Cn(), db::adOpenForwardOnly, db::adLockReadOnly,
                   shown.params()))
      return rows.error().text();
  }
  for (; !rows.Eof(); rows.MoveNext()) {
    for (int f = 0; f < rows.FieldCount(); ++f) {
      if (f > 0) out += u'\t';
      out += common::tabField(rows.value(f).toString());
    }
    out += QStringLiteral("\r\n");
  }
  rows.Close();
  // Set only on success: after an error the caller's text is unchanged.
  text = out;
  return QString();
}

}  // namespace exporting
