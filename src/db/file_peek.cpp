/*
 * Runs one query on a file through a read-only SQLite connection of its own and hands back the
 * first column as text, keeping "no value" apart from "could not be read".
 */
#include "db/file_peek.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "db/sqlite_files.h"

namespace db {

std::optional<QString> PeekText(const QString& path, const QString& sql) {
  // SQLite would take an empty file for an empty database.
  const QFileInfo file(path);
  if (!file.isFile() || file.size() == 0) return std::nullopt;
  sqlite3* cn = nullptr;
  if (openSqlite(file.absoluteFilePath(), &cn, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    // A failed open can still leave a handle to be closed.
    sqlite3_close_v2(cn);
    return std::nullopt;
  }
  std::optional<QString> text;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(cn, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // SQLite gives a null pointer for Null, which becomes an empty string.
      text = bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(st, 0)) : QString();
    } else if (rc == SQLITE_DONE) {
      text = QString();
    }
  }
  sqlite3_finalize(st);
  sqlite3_close_v2(cn);
  return text;
}

}  // namespace db
