/*
 * Builds a complete database file from nothing, through the program's shared connections. The
 * shared path and name are pointed at the new file while the work runs and put back at the end. In
 * between, the steps go in a fixed order: file, schema objects, seed rows, upgrade, holiday list.
 * Each runs only while the error text is still empty, so the first failure is the one returned.
 */
#include "db/first_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/paths.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/pauses.h"
#include "db/schema.h"
#include "db/schema_upgrade.h"
#include "db/seed_rows.h"
#include "db/settings_keys.h"
#include "db/transaction.h"

namespace db {

namespace {

using Row = std::vector<std::pair<QString, vb::Variant>>;

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// Adds the rows to a table in one go; "" or the error text.
QString addRows(const QString& table, const std::vector<Row>& rows) {
  if (RsOpen(QStringLiteral("select * from [%1]").arg(table), 0) != 0) return lastError().text();
  Recordset& rs = Rs();
  QString e;
  // The first refused value skips the rest of its row and its Update, and ends the loop. The error
  // is read from the recordset before RsClose.
  for (const Row& row : rows) {
    bool ok = rs.AddNew();
    for (const auto& [column, value] : row) ok = ok && rs.setValue(column, value);
    if (!(ok && rs.Update())) {
      e = table + u' ' + rs.error().text();
      break;
    }
  }
  RsClose();
  return e;
}

// Gathers the rows of all tables in memory first, then writes them in one transaction; the commit
// is reached only when every table took its rows.
QString seedRows() {
  std::vector<std::pair<QString, std::vector<Row>>> tables;
  for (const char16_t* table : settingTables()) {
    Row row;
    // Only a table whose whole primary key is "no" gets the number 1 here; other settings tables
    // get just their keys' first values.
    if (const schema::Table* t = schema::findTable(str(table));
        t && t->primaryKey == QStringList{u"no"_qs})
      row.emplace_back(QStringLiteral("no"), 1);
    for (const SettingKey& k : settingKeysOf(str(table)))
      row.emplace_back(str(k.key), k.firstValue());
    tables.push_back({str(table), {row}});
  }
  std::vector<Row> windows, pauses, palette, tableList;
  for (const seed::WindowRow& w : seed::windowRows())
    windows.push_back({{u"No"_qs, w.no},
                       {u"名前"_qs, str(w.name)},
                       {u"Width"_qs, w.width},
                       {u"Height"_qs, w.height}});
  for (const auto& list : {seed::upgradePauses(), seed::firstPauses()})
    for (const seed::Pause& p : list)
      pauses.push_back({{u"間名"_qs, str(p.name)},
                        {u"時間"_qs, p.milliseconds},
                        {u"説明"_qs, str(p.description)}});
  const auto complements = seed::complementColours();
  // Palette rows are numbered from 0, the colour's place in the list.
  for (int no = 0; no < static_cast<int>(complements.size()); ++no)
    palette.push_back({{u"No"_qs, no}, {u"補色"_qs, complements[no]}});
  for (const seed::TableListRow& r : seed::tableListRows())
    tableList.push_back({{u"No"_qs, r.no},
                         {u"テーブル名"_qs, str(r.table)},
                         {u"説明"_qs, str(r.description)},
                         {u"初期化タイプ"_qs, str(r.initType)},
                         {u"値"_qs, str(r.value)}});
  tables.push_back({u"T_書式_画面"_qs, windows});
  tables.push_back({u"T_動作_間"_qs, pauses});
  tables.push_back({u"T_ColorPalette"_qs, palette});
  tables.push_back({u"T_TableList"_qs, tableList});

  Transaction tx(Cn());
  for (const auto& [table, rows] : tables)
    if (QString e = addRows(table, rows); !e.isEmpty()) return e;
  return tx.commit() ? QString() : Cn().error().text();
}

}  // namespace

QString createFirstDatabase(const QString& path) {
  const QString file = paths::normalize(path);
  const QFileInfo info(paths::toNative(file));
  // Closed before the old file is removed, since Windows does not delete a file that is open.
  CnCloseAll();
  QDir().mkpath(info.absolutePath());
  // Returning here is still harmless to the shared state, which is changed only below.
  if (info.exists() && !QFile::remove(info.absoluteFilePath()))
    return QStringLiteral("cannot replace ") + file;

  // From here on there is no early return: failures go into `e`, so that the old path and name are
  // always restored.
  auto& s = shell::state();
  const QString oldPath = s.DbPath, oldName = s.DbName;
  s.DbPath = info.absolutePath();
  s.DbName = info.fileName();
  QString e;
  if (!Cn().Create(paths::toNative(file))) e = Cn().error().text();
  if (e.isEmpty()) e = schema::createObjects(Cn());
  if (e.isEmpty()) e = seedRows();
  // The upgrade adds the weekday classes and the shift-keyed rows.
  if (e.isEmpty() && AddTableField() != 0) e = QStringLiteral("upgrade failed");
  if (e.isEmpty()) e = RebuildHolidayList(2008, 1, 1);
  CnCloseAll();
  s.DbPath = oldPath;
  s.DbName = oldName;
  return e;
}

}  // namespace db
