#pragma once
// What a database file holds, as texts to compare before and after a user's
// steps: every table, its rows as "column=value" joined by "|" (a table of
// one row, a settings table, a line per column, so that a change names its
// key), without what only lays the windows out (the window sizes and the
// columns of widths, heights, splitters and tabs shown) and the history of
// updates, which follows the writes.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>

#include "db/catalog.h"
#include "db/connection.h"

namespace testsupport {

using FileContents = std::map<QString, QStringList>;

// The contents of the file `cn` has open; `error` names what could not be
// read (empty when all was).
inline FileContents fileContents(db::Connection& cn, QString* error) {
  static const QRegularExpression layout(QStringLiteral("幅|高|Splitter|タブNo|Tab$|表示位置"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  FileContents contents;
  error->clear();
  const auto map = db::catalog::read(cn);
  if (!map) {
    *error = cn.error().text();
    return contents;
  }
  for (const QString& table : map->tables(false)) {
    if (table == u"T_書式_画面" || table == u"T_管理_更新履歴") continue;
    db::QueryResult result;
    if (!cn.runNative(QStringLiteral("SELECT * FROM \"%1\"").arg(table), {}, &result)) {
      *error = table + QStringLiteral(": ") + cn.error().text();
      return contents;
    }
    QStringList& rows = contents[table];
    for (const auto& row : result.rows) {
      QStringList fields;
      for (size_t c = 0; c < row.size(); ++c)
        if (!layout.match(result.columns[c].name).hasMatch())
          fields << result.columns[c].name + u'=' +
                        (row[c].isNull() ? QStringLiteral("<null>") : row[c].toString());
      if (result.rows.size() == 1)
        rows << fields;
      else
        rows << fields.join(u'|');
    }
    rows.sort();
  }
  return contents;
}

// The lines of `now` that `then` lacks and those gone, as "table|+line" and
// "table|-line", but for the tables `skipped` names.
inline QStringList contentChanges(const FileContents& then, const FileContents& now,
                                  const std::function<bool(const QString&)>& skipped = {}) {
  QStringList out;
  std::set<QString> tables;
  for (const auto& [t, rows] : then) tables.insert(t);
  for (const auto& [t, rows] : now) tables.insert(t);
  for (const QString& t : tables) {
    if (skipped && skipped(t)) continue;
    const QStringList was = then.count(t) ? then.at(t) : QStringList{};
    const QStringList is = now.count(t) ? now.at(t) : QStringList{};
    for (const QString& row : was)
      if (!is.contains(row)) out << t + QStringLiteral("|-") + row;
    for (const QString& row : is)
      if (!was.contains(row)) out << t + QStringLiteral("|+") + row;
  }
  return out;
}

}  // namespace testsupport
