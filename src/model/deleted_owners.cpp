#include "model/deleted_owners.h"

#include <QRegularExpression>
#include <tuple>

#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_error.h"

namespace model {

namespace {

// A row for each deleted owner: its own table's name, its key, and its names in
// the order OwnTableOf gives them (a shift type has two).
const QString kTable = QStringLiteral("sys_deleted_owners");
constexpr int kNames = 2;
const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS main.sys_deleted_owners (owner TEXT NOT NULL, number INTEGER NOT "
    "NULL, name1 TEXT, name2 TEXT, PRIMARY KEY (owner, number))");

// Whether the file records deletions; nullopt when that cannot be read.
std::optional<bool> recorded(db::Connection& cn) {
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!catalog) return std::nullopt;
  return catalog->isTable(kTable);
}

}  // namespace

bool RecordOwnerDeletions(db::Connection& cn, Owner owner, const DeletedOwners& deleted) {
  const std::optional<bool> has = recorded(cn);
  if (!has) return false;
  if (!*has && deleted.empty()) return true;
  const OwnTable& own = OwnTableOf(owner);
  if (!cn.runNative(kCreate) ||
      !cn.runNative(
          QStringLiteral("DELETE FROM %1 WHERE owner = ? AND number IN (SELECT %2 FROM %3)")
              .arg(kTable, db::access_sql::quoteIdentifier(own.key),
                   db::access_sql::quoteIdentifier(own.table)),
          {vb::Variant(own.table)}))
    return false;
  for (const auto& [key, names] : deleted)
    if (!cn.runNative(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?, ?, ?, ?)").arg(kTable),
                      {vb::Variant(own.table), vb::Variant(key), vb::Variant(names.value(0)),
                       vb::Variant(names.value(1))}))
      return false;
  return true;
}

std::optional<DeletedOwners> DeletedOwnersOf(db::Connection& cn, Owner owner) {
  const std::optional<bool> has = recorded(cn);
  if (!has) return std::nullopt;
  DeletedOwners deleted;
  if (!*has) return deleted;
  const OwnTable& own = OwnTableOf(owner);
  db::QueryResult r;
  if (!cn.runNative(
          QStringLiteral("SELECT number, name1, name2 FROM %1 WHERE owner = ?").arg(kTable),
          {vb::Variant(own.table)}, &r))
    return std::nullopt;
  for (const auto& row : r.rows) {
    QStringList& names = deleted[static_cast<int32_t>(row[0].toLong())];
    for (qsizetype i = 0; i < own.names.size() && i < kNames; ++i)
      names << (row[i + 1].isNull() ? QString() : row[i + 1].toString());
  }
  return deleted;
}

std::optional<std::optional<QStringList>> DeletedOwnerNames(db::Connection& cn, Owner owner,
                                                            int32_t key) {
  const std::optional<DeletedOwners> deleted = DeletedOwnersOf(cn, owner);
  if (!deleted) return std::nullopt;
  const auto it = deleted->find(key);
  if (it == deleted->end()) return std::optional<QStringList>();
  return it->second;
}

std::optional<bool> PutBackAs(db::Connection& cn, Owner owner, int32_t key,
                              const QStringList& names) {
  const std::optional<std::optional<QStringList>> atDeletion = DeletedOwnerNames(cn, owner, key);
  if (!atDeletion) return std::nullopt;
  if (*atDeletion && **atDeletion == names) return true;
  return SnapshotKnowsOwnerAs(cn, owner, key, names);
}

QString DeletedOwnerText(Owner owner, int32_t key, const QStringList& names) {
  // How the owner is named: its key, itself, and the name a box shows.
  const auto [keyLabel, what, shown] = owner == Owner::Member ? std::tuple(u"ID", u"メンバー", 0)
                                       : owner == Owner::Group
                                           ? std::tuple(u"グループNo", u"グループ", 0)
                                           : std::tuple(u"No", u"勤務種別", 1);
  return QStringLiteral(
             "%1=%2 は削除した%3「%4」の番号で、保存済みのデータや条件がこの番号のまま"
             "残っています。\r\n\r\n同じ番号・名前で戻すと元どおりになります。別の名前の%3には、"
             "この番号を付けられません。")
      .arg(QString::fromUtf16(keyLabel))
      .arg(key)
      .arg(QString::fromUtf16(what), names.value(shown));
}

bool ForgetOwnerDeletions(db::Connection& cn) {
  return cn.runNative(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(kTable));
}

bool TakeOwnerDeletions(db::Connection& cn, const QString& schema) {
  // Only a schema name of ours reaches the statement.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!name.match(schema).hasMatch()) return cn.fail(db::kErrUnspecified, schema);
  db::QueryResult r;
  if (!ForgetOwnerDeletions(cn) ||
      !cn.runNative(
          QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
              .arg(schema),
          {vb::Variant(kTable)}, &r))
    return false;
  if (r.rows.empty()) return true;
  return cn.runNative(kCreate) &&
         cn.runNative(QStringLiteral("INSERT INTO main.%1 (owner, number, name1, name2) SELECT "
                                     "owner, number, name1, name2 FROM %2.%1")
                          .arg(kTable, schema));
}

}  // namespace model
