/*
 * Keeps a table of deleted members, groups and shift types in the open database, each with its key
 * and last names, and uses it to judge what happens when such a key is given out again.
 * RecordOwnerDeletions writes the records, and GiveKey compares them with the names now wanted,
 * then with the month snapshots. If the names differ and KeptUnder still finds data under the key,
 * GiveKey returns a take-over, which the text functions put into words for the user. The database
 * functions open no transaction of their own, so a caller that needs several steps to stand or
 * fall together must hold one.
 */
#include "model/deleted_owners.h"

#include <QRegularExpression>

#include "common/ui_services.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_error.h"

namespace model {

namespace {

// A row for each deleted owner: its own table's name, its key, and its names in
// the order OwnTableOf gives them (a shift type has two).
const QString kTable = QStringLiteral("sys_deleted_owners");
// Matches the columns name1 and name2 of the table; a third name would need a new column as well.
constexpr int kNames = 2;
// The primary key over owner and number lets the same number be recorded for a member and a shift
// type side by side, and makes a repeated deletion replace the earlier row.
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

// The owner's table must already hold its new rows when this runs, because the keys found there
// lose their deletion record.
bool RecordOwnerDeletions(db::Connection& cn, Owner owner, const DeletedOwners& deleted) {
  const std::optional<bool> has = recorded(cn);
  if (!has) return false;
  // A file without any deletion is left without the table.
  if (!*has && deleted.empty()) return true;
  const OwnTable& own = OwnTableOf(owner);
  // A key in use again is no longer deleted: with 3 and 5 recorded and 5 back in the owner's
  // table, only 3 stays.
  if (!cn.runNative(kCreate) ||
      !cn.runNative(
          QStringLiteral("DELETE FROM %1 WHERE owner = ? AND number IN (SELECT %2 FROM %3)")
              .arg(kTable, db::access_sql::quoteIdentifier(own.key),
                   db::access_sql::quoteIdentifier(own.table)),
          {vb::Variant(own.table)}))
    return false;
  // An owner with one name gets an empty name2, since value(1) past the end of the list gives an
  // empty string.
  for (const auto& [key, names] : deleted)
    if (!cn.runNative(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?, ?, ?, ?)").arg(kTable),
                      {vb::Variant(own.table), vb::Variant(key), vb::Variant(names.value(0)),
                       vb::Variant(names.value(1))}))
      return false;
  return true;
}

// An empty map means that no deletion is recorded; nullopt means that the read failed, and callers
// must not take one for the other.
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
    // The list gets as many entries as the owner has names, because GiveKey compares whole lists:
    // an extra empty entry for a member would make equal names look different.
    for (qsizetype i = 0; i < own.names.size() && i < kNames; ++i)
      names << (row[i + 1].isNull() ? QString() : row[i + 1].toString());
  }
  return deleted;
}

namespace {

// The names recorded for `key`; none when the file records no deletion of
// it.
std::optional<std::optional<QStringList>> deletedOwnerNames(db::Connection& cn, Owner owner,
                                                            int32_t key) {
  const std::optional<DeletedOwners> deleted = DeletedOwnersOf(cn, owner);
  if (!deleted) return std::nullopt;
  const auto it = deleted->find(key);
  // The typed empty value fills the outer optional, so it reads as "no deletion recorded"; a plain
  // nullopt here would report a failed read.
  if (it == deleted->end()) return std::optional<QStringList>();
  return it->second;
}

// How a question names an owner's key and the owner.
struct Words {
  QString keyLabel;
  QString what;
};
Words wordsOf(Owner owner) {
  switch (owner) {
    case Owner::Member:
      return {QStringLiteral("ID"), QStringLiteral("メンバー")};
    case Owner::Group:
      return {QStringLiteral("グループNo"), QStringLiteral("グループ")};
    case Owner::Shift:
      break;
  }
  return {QStringLiteral("No"), QStringLiteral("勤務種別")};
}

// An owner's names as a question shows them: a shift type's name with its
// abbreviation, which two types may share.
QString shownName(Owner owner, const QStringList& names) {
  return owner == Owner::Shift ? QStringLiteral("%1（%2）").arg(names.value(1), names.value(0))
                               : names.value(0);
}

const QString kLine = QStringLiteral("\r\n　");
// A question names at most this many take-overs, so that its box fits the
// screen.
constexpr size_t kTakeOversNamed = 10;

}  // namespace

std::optional<KeptUnderKey> KeptUnder(db::Connection& cn, Owner owner, int32_t key) {
  KeptUnderKey kept;
  // Stored days are looked up by member ID or shift number; a group has no such column here, so
  // its days stay empty.
  if (owner != Owner::Group) {
    const std::optional<std::map<Month, long>> days = StoredDaysBy(
        cn, owner == Owner::Member ? QStringLiteral("ID") : QStringLiteral("勤務No"), key);
    if (!days) return std::nullopt;
    kept.days = *days;
  }
  // The references are asked for as if this one number were to go, which yields the conditions
  // that name it.
  NumberChange gone;
  gone.gone = [key](int32_t n) { return n == key; };
  gone.watched = {key};
  const std::optional<QStringList> conditions = ReferenceNames(cn, owner, kConditions, gone);
  const std::optional<std::set<Month>> months = SnapshotMonthsNaming(cn, owner, key);
  if (!conditions || !months) return std::nullopt;
  kept.conditions = *conditions;
  kept.months = *months;
  return kept;
}

// Tells apart an owner put back under its own names, a take-over of another owner's data, and a
// plain new key, where neither field is set. If 7 was deleted as "A", giving it to "A" is a
// put-back; giving it to "B" is a take-over, provided that no snapshot knows 7 as "B" and
// something is still kept under 7.
std::optional<GivenKey> GiveKey(db::Connection& cn, Owner owner, int32_t key,
                                const QStringList& names) {
  GivenKey given;
  const std::optional<std::optional<QStringList>> atDeletion = deletedOwnerNames(cn, owner, key);
  if (!atDeletion) return std::nullopt;
  if (*atDeletion && **atDeletion == names) {
    given.putBack = true;
    return given;
  }
  const std::optional<bool> inSnapshot = SnapshotKnowsOwnerAs(cn, owner, key, names);
  if (!inSnapshot) return std::nullopt;
  given.putBack = *inSnapshot;
  // Past this line a deletion record exists, which the double dereference below relies on.
  if (given.putBack || !*atDeletion) return given;
  const std::optional<KeptUnderKey> kept = KeptUnder(cn, owner, key);
  if (!kept) return std::nullopt;
  // A deleted owner that left nothing behind raises no question.
  if (!kept->empty()) given.takeOver = TakeOver{key, names, **atDeletion, *kept};
  return given;
}

QString TakeOverText(Owner owner, const std::vector<TakeOver>& takeOvers) {
  const Words words = wordsOf(owner);
  QString text =
      QStringLiteral(
          "次の%1には、削除した%1の%2を付けています。名前は違いますが、削除した%1を戻した"
          "ものとして、その%2のまま残っている保存済みのデータと条件を引き継ぎます：")
          .arg(words.what, words.keyLabel);
  for (size_t i = 0; i < takeOvers.size(); ++i) {
    // With 12 take-overs, ten are named and the last line counts the other 2; with exactly ten the
    // loop ends before this line is written.
    if (i == kTakeOversNamed) {
      text += kLine + QStringLiteral("ほか %1 件").arg(takeOvers.size() - i);
      break;
    }
    const TakeOver& t = takeOvers[i];
    // The names go in last and in a single call, so a "%1" inside a name is not taken for a
    // placeholder.
    text += kLine + QStringLiteral("%1=%2「%3」← 削除した%4「%5」")
                        .arg(words.keyLabel)
                        .arg(t.key)
                        .arg(shownName(owner, t.names), words.what, shownName(owner, t.deleted));
    if (!t.kept.days.empty()) text += kLine + u'　' + StoredDaysText(t.kept.days);
    if (!t.kept.conditions.isEmpty())
      text += kLine + QStringLiteral("　条件：") + CountedNames(t.kept.conditions).join(u'、');
    // The months of stored days show their snapshots too.
    std::set<Month> others = t.kept.months;
    // With days stored in April and May and snapshots for April to June, only June is listed
    // below.
    for (const auto& entry : t.kept.days) others.erase(entry.first);
    if (!others.empty())
      text += kLine + QStringLiteral("　月ごとに保存した条件：") + MonthsText(others);
  }
  return text;
}

// "No" is the default button, and only an explicit "Yes" counts as agreement.
bool TakeOverAgreed(Owner owner, const std::vector<TakeOver>& takeOvers) {
  const Words words = wordsOf(owner);
  return ui::services().msgBox(
             TakeOverText(owner, takeOvers) +
                 QStringLiteral("\r\n\r\n引き継ぎますか？\r\n\r\n「はい」－この%1を付けて、"
                                "引き継ぎます。\r\n「いいえ」－何も書き込みません。")
                     .arg(words.keyLabel),
             ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
             owner == Owner::Member ? QStringLiteral("ID確認") : QStringLiteral("番号確認")) ==
         ui::vbYes;
}

QString TakeOverUnasked(Owner owner, const std::vector<TakeOver>& takeOvers) {
  return TakeOverText(owner, takeOvers) +
         QStringLiteral("\r\n\r\n引き継ぐか確かめていないため、何も書き込んでいません。");
}

bool ForgetOwnerDeletions(db::Connection& cn) {
  return cn.runNative(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(kTable));
}

// The check comes first because a DELETE on a missing table would fail, while having nothing to
// forget is a success.
bool ForgetOwnerDeletions(db::Connection& cn, Owner owner) {
  const std::optional<bool> has = recorded(cn);
  if (!has) return false;
  return !*has || cn.runNative(QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(kTable),
                               {vb::Variant(OwnTableOf(owner).table)});
}

bool TakeOwnerDeletions(db::Connection& cn, const QString& schema) {
  // Only a schema name of ours reaches the statement.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // A schema name cannot be bound as a parameter, so it is checked before it is put into the SQL
  // text.
  if (!name.match(schema).hasMatch()) return cn.fail(db::kErrUnspecified, schema);
  db::QueryResult r;
  // The open database's own records go first, even if the source has none: they describe owners of
  // the data being replaced. During an import this runs inside the transaction of copyTables, so a
  // later failure brings them back.
  if (!ForgetOwnerDeletions(cn) ||
      !cn.runNative(
          QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
              .arg(schema),
          {vb::Variant(kTable)}, &r))
    return false;
  if (r.rows.empty()) return true;
  // The table was just dropped, so the plain INSERT meets no existing keys; naming the columns
  // makes the copy independent of their order in the source.
  return cn.runNative(kCreate) &&
         cn.runNative(QStringLiteral("INSERT INTO main.%1 (owner, number, name1, name2) SELECT "
                                     "owner, number, name1, name2 FROM %2.%1")
                          .arg(kTable, schema));
}

}  // namespace model
