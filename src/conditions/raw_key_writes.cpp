#include "conditions/raw_key_writes.h"

#include <algorithm>

#include "common/data_stamp.h"
#include "common/ui_services.h"
#include "conditions/staff_roster_tables.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/failed_steps.h"
#include "model/db_import.h"
#include "model/deleted_owners.h"
#include "model/references.h"
#include "model/roster_marks.h"

namespace conditions {

namespace {

const QString kLine = QStringLiteral("\r\n　");
const QString kBadInput = QStringLiteral("入力不正");
// A question names at most this many owners, so that its box fits the screen.
constexpr size_t kOwnersNamed = 10;

// A table others name by key: its owner, and how a question names them.
struct TableOf {
  KeyTable table;
  model::Owner owner;
  const char16_t* what;      // the owner
  const char16_t* keyLabel;  // its key
  int shownName;             // the name a question shows, of its own table's names
};

const TableOf kTables[] = {
    {KeyTable::Members, model::Owner::Member, u"メンバー", u"ID", 0},
    {KeyTable::Groups, model::Owner::Group, u"グループ", u"グループNo", 0},
    {KeyTable::ShiftTypes, model::Owner::Shift, u"勤務種別", u"No", 1},
};

const TableOf& tableOf(KeyTable table) {
  return *std::find_if(std::begin(kTables), std::end(kTables),
                       [table](const TableOf& t) { return t.table == table; });
}

QString what(KeyTable table) { return QString::fromUtf16(tableOf(table).what); }

// The owner as a question names it: "メンバー 121 佐藤 美咲".
QString ownerText(KeyTable table, int32_t key, const QStringList& names) {
  return QStringLiteral("%1 %2 %3")
      .arg(what(table))
      .arg(key)
      .arg(names.value(tableOf(table).shownName));
}

// What names a key: one condition a line, or one owner's lines.
QStringList atMost(const QStringList& lines, size_t most) {
  QStringList shown = lines.mid(0, static_cast<qsizetype>(most));
  if (static_cast<size_t>(lines.size()) > most)
    shown << QStringLiteral("ほか %1 件").arg(static_cast<size_t>(lines.size()) - most);
  return shown;
}

// The shift types as the abbreviations name them.
std::optional<model::ShiftAbbrs> shiftAbbrs(db::Connection& cn) {
  db::QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT [No], 略称 FROM T_勤務種別表"), {}, &r))
    return std::nullopt;
  model::ShiftAbbrs abbrs;
  for (const auto& row : r.rows) abbrs[row[0].toLong()] = row[1].toString();
  return abbrs;
}

model::NumberChange goneKey(int32_t key, const model::ShiftAbbrs* before = nullptr) {
  model::NumberChange change;
  change.gone = [key](int32_t n) { return n == key; };
  change.watched = {key};
  change.before = before;
  return change;
}

// What names an owner besides its own row: its stored days and the lines
// of what else names it; nullopt when they cannot be read.
std::optional<QStringList> namingLines(db::Connection& cn, KeyTable table, int32_t key) {
  QStringList lines;
  std::map<model::Month, long> days;
  std::optional<QStringList> names;
  switch (table) {
    case KeyTable::Members: {
      const auto stored = model::StoredDaysBy(cn, QStringLiteral("ID"), key);
      if (!stored) return std::nullopt;
      days = *stored;
      names = model::ReferenceNames(cn, model::Owner::Member, model::kConditions, goneKey(key));
      break;
    }
    case KeyTable::Groups: {
      const std::optional<model::GroupReferenceNames> named = model::GroupReferences(cn, key);
      if (!named) return std::nullopt;
      names = atMost(named->members, kOwnersNamed) + named->conditions;
      break;
    }
    case KeyTable::ShiftTypes: {
      const auto stored = model::StoredDaysBy(cn, QStringLiteral("勤務No"), key);
      const std::optional<model::ShiftAbbrs> abbrs = shiftAbbrs(cn);
      if (!stored || !abbrs) return std::nullopt;
      days = *stored;
      names =
          model::ReferenceNames(cn, model::Owner::Shift, model::kConditions | model::kAbbreviations,
                                goneKey(key, &*abbrs));
      break;
    }
  }
  if (!names) return std::nullopt;
  if (!days.empty()) lines << model::StoredDaysText(days);
  if (!names->isEmpty()) lines << model::CountedNames(*names).join(u'、');
  return lines;
}

// The conditions that name `key` while no owner has it.
std::optional<QStringList> orphans(db::Connection& cn, KeyTable table, int32_t key) {
  switch (table) {
    case KeyTable::Members:
      return model::ReferenceNames(cn, model::Owner::Member, model::kConditions, goneKey(key));
    case KeyTable::Groups: {
      const std::optional<model::GroupReferenceNames> named = model::GroupReferences(cn, key);
      if (!named) return std::nullopt;
      return named->members + named->conditions;
    }
    case KeyTable::ShiftTypes:
      break;
  }
  return NamedWithoutType(cn, key);
}

// The months whose stored data keep `key` for an owner (stored days, a
// month's snapshot): an owner given it would mix with theirs.
std::optional<std::set<model::Month>> heldMonths(db::Connection& cn, KeyTable table, int32_t key) {
  switch (table) {
    case KeyTable::Members: {
      const std::optional<HeldMonths> held = HeldIdMonths(cn, {key});
      if (!held) return std::nullopt;
      return held->empty() ? std::set<model::Month>() : held->begin()->second;
    }
    case KeyTable::Groups:
      return model::SnapshotMonthsHolding(cn, QStringLiteral("T_グループ"),
                                          QStringLiteral("グループNo"), key);
    case KeyTable::ShiftTypes:
      break;
  }
  std::optional<std::set<model::Month>> months =
      model::SnapshotMonthsHolding(cn, QStringLiteral("T_勤務種別表"), QStringLiteral("[No]"), key);
  const auto days = model::StoredDaysBy(cn, QStringLiteral("勤務No"), key);
  if (!months || !days) return std::nullopt;
  for (const auto& entry : *days) months->insert(entry.first);
  return months;
}

QString keyText(KeyTable table, int32_t key) {
  return QString::fromUtf16(tableOf(table).keyLabel) + QStringLiteral("=%1").arg(key);
}

// The refusal of a key that stored data keep for another owner.
QString heldText(KeyTable table, int32_t key, const std::set<model::Month>& months) {
  return keyText(table, key) +
         QStringLiteral(" は保存済みの月で、今はない別の%1に使われています：").arg(what(table)) +
         model::MonthLines(months) +
         QStringLiteral("\r\n\r\nその月のデータと混ざるため、この番号にはできません。");
}

QString orphansText(KeyTable table, int32_t key, const QStringList& names) {
  return keyText(table, key) +
         QStringLiteral(" の%1はありませんが、次のメンバーと条件がこの番号を指しています：")
             .arg(what(table)) +
         kLine + atMost(model::CountedNames(names), kOwnersNamed).join(kLine);
}

// What stored data and conditions keep under `key` while no owner has it:
// the months and the conditions. Nullopt when that cannot be read.
struct KeptUnder {
  std::set<model::Month> months;
  QStringList named;
};
std::optional<KeptUnder> keptUnder(db::Connection& cn, KeyTable table, int32_t key) {
  std::optional<std::set<model::Month>> months = heldMonths(cn, table, key);
  std::optional<QStringList> named = orphans(cn, table, key);
  if (!months || !named) return std::nullopt;
  return KeptUnder{std::move(*months), std::move(*named)};
}

// What giving `key` to an owner named `names` is (model::GiveKey): a
// take-over the user agreed to (`takenOver`) is a put-back.
std::optional<model::GivenKey> givenKey(db::Connection& cn, KeyTable table, int32_t key,
                                        const QStringList& names,
                                        const std::set<int32_t>& takenOver = {}) {
  if (takenOver.count(key)) return model::GivenKey{true, std::nullopt};
  return model::GiveKey(cn, tableOf(table).owner, key, names);
}

// The keys of rows that stand for no owner, where no owner that stays
// keeps the key: what is left under them is another's.
std::vector<std::pair<int32_t, QStringList>> keysTaken(const OwnerPlan& plan) {
  std::vector<std::pair<int32_t, QStringList>> taken;
  for (const OwnerRow& row : plan.added)
    if (!plan.was.count(row.key) || plan.deleted.count(row.key))
      taken.emplace_back(row.key, row.names);
  return taken;
}

}  // namespace

std::optional<KeyTable> KeyTableOf(const QString& table) {
  for (const TableOf& t : kTables)
    if (table.compare(model::OwnTableOf(t.owner).table, Qt::CaseInsensitive) == 0) return t.table;
  return std::nullopt;
}

QStringList KeyTableColumns(KeyTable table) {
  const model::OwnTable& own = model::OwnTableOf(tableOf(table).owner);
  return QStringList{own.key} + own.names;
}

OwnerPlan PlanOwnerRows(const std::vector<OwnerRow>& before, const std::vector<OwnerRow>& after,
                        bool inPlace) {
  OwnerPlan plan;
  std::map<int64_t, int32_t> byRow;
  std::map<QString, int> nameCount, nameCountAfter;
  std::map<QString, int32_t> byName;
  for (const OwnerRow& row : before) {
    plan.was[row.key] = row.names;
    byRow[row.rowid] = row.key;
    const QString name = row.names.value(0);
    if (name.isEmpty()) continue;
    ++nameCount[name];
    byName[name] = row.key;
  }
  for (const OwnerRow& row : after)
    if (!row.names.value(0).isEmpty()) ++nameCountAfter[row.names.value(0)];
  // The owner each row stands for: its own stored row, else the one owner of
  // its name, else the owner of its key.
  std::vector<int32_t> owner(after.size(), 0);
  std::vector<bool> stands(after.size(), false);
  std::set<int32_t> taken;
  const auto take = [&](size_t r, int32_t key) {
    if (stands[r] || !plan.was.count(key) || !taken.insert(key).second) return;
    owner[r] = key;
    stands[r] = true;
  };
  for (size_t r = 0; r < after.size() && inPlace; ++r)
    if (const auto it = byRow.find(after[r].rowid); it != byRow.end()) take(r, it->second);
  for (size_t r = 0; r < after.size(); ++r) {
    const QString name = after[r].names.value(0);
    if (!name.isEmpty() && nameCount[name] == 1 && nameCountAfter[name] == 1) take(r, byName[name]);
  }
  for (size_t r = 0; r < after.size(); ++r) take(r, after[r].key);
  for (size_t r = 0; r < after.size(); ++r) {
    if (!stands[r])
      plan.added.push_back(after[r]);
    else if (owner[r] != after[r].key)
      plan.moves[owner[r]] = after[r].key;
  }
  for (const auto& entry : plan.was)
    if (!taken.count(entry.first)) plan.deleted.insert(entry.first);
  return plan;
}

std::optional<std::vector<OwnerRow>> ReadOwnerRows(KeyTable table, const QString& source) {
  const QString name = model::OwnTableOf(tableOf(table).owner).table;
  const QStringList columns = KeyTableColumns(table);
  std::vector<std::vector<vb::Variant>> rows;
  if (!source.isEmpty()) {
    auto read = model::ReadSourceRows(source, name, columns);
    if (!read) return std::nullopt;
    rows = std::move(*read);
  } else {
    QStringList quoted;
    for (const QString& c : columns) quoted << u'[' + c + u']';
    db::QueryResult r;
    if (!db::Cn().runNative(
            QStringLiteral("SELECT rowid, %1 FROM [%2]").arg(quoted.join(u", "), name), {}, &r))
      return std::nullopt;
    rows = std::move(r.rows);
  }
  std::vector<OwnerRow> owners;
  for (const auto& row : rows) {
    if (row[1].isNull()) continue;
    OwnerRow owner{
        static_cast<int64_t>(row[0].toDouble()), static_cast<int32_t>(row[1].toLong()), {}};
    for (size_t c = 2; c < row.size(); ++c)
      owner.names << (row[c].isNull() ? QString() : row[c].toString());
    owners.push_back(std::move(owner));
  }
  return owners;
}

std::optional<RawWriteQuestion> AskBeforeRawWrite(KeyTable table, const OwnerPlan& plan) {
  db::Connection& cn = db::Cn();
  RawWriteQuestion asked;
  QStringList parts;
  // The owners of `keys` as `owner` names each, with what names it, after
  // `lead`; those that nothing names are left out. False when what names
  // them cannot be read.
  const auto listed = [&](const QString& lead,
                          const std::vector<std::pair<int32_t, QString>>& keys) {
    QStringList owners;
    for (const auto& [key, owner] : keys) {
      const std::optional<QStringList> lines = namingLines(cn, table, key);
      if (!lines) return false;
      if (!lines->isEmpty())
        owners << owner + QStringLiteral("\r\n　　") + lines->join(QStringLiteral("\r\n　　"));
    }
    if (!owners.isEmpty()) parts << lead + kLine + atMost(owners, kOwnersNamed).join(kLine);
    return true;
  };
  std::vector<std::pair<int32_t, QString>> deleted, moved;
  for (int32_t key : plan.deleted)
    deleted.emplace_back(key, ownerText(table, key, plan.was.at(key)));
  // An owner whose row is now under another key takes what names it along.
  for (const auto& [from, to] : plan.moves)
    moved.emplace_back(from,
                       QStringLiteral("%1 %2：%3 %4 → %5")
                           .arg(what(table), plan.was.at(from).value(tableOf(table).shownName),
                                QString::fromUtf16(tableOf(table).keyLabel))
                           .arg(from)
                           .arg(to));
  if (!listed(QStringLiteral("次の%1は保存済みのデータや条件から参照されています。削除しても、"
                             "これらは番号のまま残り、同じ番号・名前で戻すと元どおりになります：")
                  .arg(what(table)),
              deleted) ||
      !listed(QStringLiteral("次の%1は同じ名前の行に合わせて番号が変わり、保存済みのデータや条件も"
                             "一緒に新しい番号に移ります：")
                  .arg(what(table)),
              moved))
    return std::nullopt;
  // An owner moved onto, or a row given, the key of one deleted here takes
  // back what stays under it where put back; another is asked first.
  std::vector<model::TakeOver> takeOvers;
  const auto takesBack = [&](int32_t key, const QStringList& names) -> std::optional<bool> {
    const std::optional<model::GivenKey> given = givenKey(cn, table, key, names);
    if (!given) return std::nullopt;
    if (!given->takeOver) return given->putBack;
    takeOvers.push_back(*given->takeOver);
    asked.takenOver.insert(key);
    return true;
  };
  // (A key an owner held until this write is that owner's, never one put
  // back.)
  for (const auto& [from, to] : plan.moves)
    if (!plan.was.count(to) && !takesBack(to, plan.was.at(from))) return std::nullopt;
  HeldMonths cleared;
  for (const auto& [key, names] : keysTaken(plan)) {
    const std::optional<bool> back = takesBack(key, names);
    if (!back) return std::nullopt;
    if (*back) continue;
    const std::optional<KeptUnder> kept = keptUnder(cn, table, key);
    if (!kept) return std::nullopt;
    if (!kept->months.empty()) {
      // A new member given an ID held so lets what is held go, as the
      // staff roster window asks; the other owners are refused.
      if (table == KeyTable::Members) {
        cleared[key] = kept->months;
        asked.adopted.insert(key);
        continue;
      }
      asked.refusal = heldText(table, key, kept->months);
      return asked;
    }
    if (kept->named.isEmpty()) continue;
    parts << orphansText(table, key, kept->named) +
                 QStringLiteral("\r\n\r\nこの番号で作ると、これらはその%1のものになります。")
                     .arg(what(table));
    asked.adopted.insert(key);
  }
  if (!takeOvers.empty()) parts << model::TakeOverText(tableOf(table).owner, takeOvers);
  if (!cleared.empty()) parts << HeldIdsQuestion(cleared);
  asked.text = parts.join(QStringLiteral("\r\n\r\n"));
  return asked;
}

namespace {

// A read before a write that failed, told in a box titled `title`.
void tellUnread(const common::ReadWatch& read, const QString& title) {
  if (!common::TellFailedRead(read, title, QStringLiteral("何も書き込んでいません。")))
    ui::services().msgBox(db::Cn().error().text(), ui::vbOKOnly | ui::vbExclamation, title);
}

}  // namespace

std::optional<QString> RawWriteQuestionText(KeyTable table, const OwnerPlan& plan,
                                            const QString& lead, KeysAgreed* agreed,
                                            const QString& title) {
  const common::ReadWatch read;
  const std::optional<RawWriteQuestion> asked = AskBeforeRawWrite(table, plan);
  if (!asked) {
    tellUnread(read, title);
    return std::nullopt;
  }
  if (!asked->refusal.isEmpty()) {
    ui::services().msgBox(asked->refusal, ui::vbOKOnly | ui::vbExclamation, kBadInput);
    return std::nullopt;
  }
  if (agreed) *agreed = {asked->adopted, asked->takenOver};
  if (asked->text.isEmpty() || lead.isEmpty()) return lead + asked->text;
  return lead + QStringLiteral("\r\n\r\n") + asked->text;
}

bool AgreeToKey(KeyTable table, int32_t key, const QStringList& names, std::set<int32_t>* takenOver,
                const QString& title) {
  const common::ReadWatch read;
  const std::optional<model::GivenKey> given = givenKey(db::Cn(), table, key, names);
  if (!given) {
    tellUnread(read, title);
    return false;
  }
  if (!given->takeOver) return true;
  if (!model::TakeOverAgreed(tableOf(table).owner, {*given->takeOver})) return false;
  takenOver->insert(key);
  return true;
}

namespace {

// What stored data and the conditions keep under a member's ID goes, live
// and in every month's snapshot, but for the member's own live row: the
// new member who has the ID now.
bool clearHistory(db::Connection& cn, int32_t id) {
  const std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return false;
  const model::NumberChange gone = goneKey(id);
  if (!model::RewriteReferences(cn, QString(), model::Owner::Member,
                                model::kHistory | model::kConditions, gone))
    return false;
  for (const QString& prefix : *prefixes)
    if (!model::RewriteReferences(cn, prefix, model::Owner::Member,
                                  model::kOwnRow | model::kConditions, gone))
      return false;
  return true;
}

// Members and groups: the plan read around `write`, its keys checked and
// what names them moved; false, `out` saying why, when not.
bool followOwners(KeyTable table, const std::function<bool()>& write, const KeysAgreed& agreed,
                  bool inPlace, RawKeyWrite& out) {
  db::Connection& cn = db::Cn();
  const auto failed = [&] {
    out.failure = cn.error();
    return false;
  };
  const std::optional<std::vector<OwnerRow>> before = ReadOwnerRows(table);
  if (!before) return failed();
  if (!write()) return false;
  const std::optional<std::vector<OwnerRow>> after = ReadOwnerRows(table);
  if (!after) return failed();
  out.owners = PlanOwnerRows(*before, *after, inPlace);
  const OwnerPlan& plan = out.owners;
  const model::Owner owner = tableOf(table).owner;
  // A key of one deleted here that an owner is given takes back what stays
  // under it: the one deleted, put back, or another the user chose to take
  // it over, never one not asked.
  std::vector<model::TakeOver> unasked;
  const auto takesBack = [&](int32_t key, const QStringList& names) -> std::optional<bool> {
    const std::optional<model::GivenKey> given = givenKey(cn, table, key, names, agreed.takenOver);
    if (!given) return std::nullopt;
    if (given->takeOver) unasked.push_back(*given->takeOver);
    return given->putBack;
  };
  const auto refusedUnasked = [&] {
    out.refusal = model::TakeOverUnasked(owner, unasked);
    return false;
  };
  // A key an owner moves to, as the proper window takes it: a member's
  // over what a deleted member left in the live conditions, never over
  // stored data kept for another; a group's only to a number nothing names.
  std::set<int32_t> putBack;
  for (const auto& [from, to] : plan.moves) {
    if (plan.was.count(to) && !plan.deleted.count(to)) continue;
    // A key an owner held until this write is that owner's, never one put
    // back.
    if (!plan.was.count(to)) {
      const std::optional<bool> back = takesBack(to, plan.was.at(from));
      if (!back) return failed();
      if (!unasked.empty()) return refusedUnasked();
      if (*back) {
        putBack.insert(to);
        continue;
      }
    }
    const std::optional<KeptUnder> kept = keptUnder(cn, table, to);
    if (!kept) return failed();
    if (!kept->months.empty()) {
      out.refusal = heldText(table, to, kept->months);
      return false;
    }
    if (table == KeyTable::Members) {
      if (!ClearLeftUnderId(cn, to, false)) return failed();
      continue;
    }
    if (!kept->named.isEmpty()) {
      out.refusal = orphansText(table, to, kept->named) +
                    QStringLiteral(
                        "\r\n\r\nそれらを引き継ぐことになるため、この番号には"
                        "できません。先にそれらのグループを選び直して下さい。");
      return false;
    }
  }
  // A key given to a new owner: the owner put back takes back what names
  // it; else what names it is the new owner's where the user chose so.
  for (const auto& [key, names] : keysTaken(plan)) {
    const std::optional<bool> back = takesBack(key, names);
    if (!back) return failed();
    if (!unasked.empty()) return refusedUnasked();
    if (*back) continue;
    const std::optional<KeptUnder> kept = keptUnder(cn, table, key);
    if (!kept) return failed();
    if (kept->months.empty() && kept->named.isEmpty()) continue;
    if (!agreed.adopted.count(key)) {
      out.refusal = kept->months.empty() ? orphansText(table, key, kept->named) +
                                               QStringLiteral(
                                                   "\r\n\r\nそれらを引き継ぐか確かめていないため、"
                                                   "この番号にはできません。")
                                         : heldText(table, key, kept->months);
      return false;
    }
    if (!kept->months.empty() && !clearHistory(cn, key)) return failed();
  }
  // The owners deleted leave what names them under their keys, to take it
  // back when put back.
  model::DeletedOwners gone;
  for (int32_t key : plan.deleted)
    if (std::none_of(after->begin(), after->end(),
                     [key](const OwnerRow& r) { return r.key == key; }))
      gone[key] = plan.was.at(key);
  if (!model::RecordOwnerDeletions(cn, owner, gone)) return failed();
  if (plan.moves.empty()) return true;
  model::NumberChange change;
  change.move = [&plan](int32_t n) {
    const auto it = plan.moves.find(n);
    return it == plan.moves.end() ? n : it->second;
  };
  for (const auto& entry : plan.moves) change.watched.insert(entry.first);
  change.keptAt = putBack;
  // A table taken whole from another file names that file's numbers in
  // its own places already.
  if (!inPlace) change.passedOver = model::OwnTableOf(owner).table;
  const int live =
      table == KeyTable::Members ? model::kHistory | model::kConditions : model::kConditions;
  if (!model::RewriteReferences(cn, QString(), owner, live, change)) return failed();
  const std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return failed();
  change.passedOver.clear();
  for (const QString& prefix : *prefixes)
    if (!model::RewriteReferences(cn, prefix, owner, model::kOwnRow | model::kConditions, change))
      return failed();
  return true;
}

}  // namespace

bool FollowRawKeyWrite(KeyTable table, const std::function<bool()>& write, const KeysAgreed& agreed,
                       bool inPlace, RawKeyWrite* out) {
  *out = RawKeyWrite();
  out->table = table;
  if (table != KeyTable::ShiftTypes) return followOwners(table, write, agreed, inPlace, *out);
  const bool followed =
      FollowShiftTableWrite(write, &out->shifts, agreed.adopted, agreed.takenOver);
  out->failure = out->shifts.failure;
  out->refusal = out->shifts.refusal.refused() ? out->shifts.refusal.text : QString();
  return followed;
}

void TellRawKeyWritten(const RawKeyWrite& written) {
  if (written.table == KeyTable::ShiftTypes) {
    TellShiftTableWritten(written.shifts);
    return;
  }
  common::NumberMoves moves(written.owners.moves.begin(), written.owners.moves.end());
  for (int32_t key : written.owners.deleted) moves[key] = 0;
  const bool members = written.table == KeyTable::Members;
  if (members) model::RenameRosterRows(moves);
  common::NoteNumberMoves(members ? common::Numbered::Member : common::Numbered::Group, moves);
  unsigned changes = members ? common::kMembersChanged : common::kGroupsChanged;
  if (!written.owners.moves.empty())
    changes |= common::kConditionsChanged |
               (members ? common::kStoredRowsChanged | common::kReservationsChanged : 0u);
  common::TellDataChanged(changes);
}

void TellRawKeyNotWritten(const RawKeyWrite& written, const QString& notDone,
                          const QString& title) {
  if (!written.refusal.isEmpty())
    ui::services().msgBox(written.refusal, ui::vbOKOnly | ui::vbExclamation, kBadInput);
  else if (!written.failure.ok())
    db::TellFailedStep(written.failure, notDone, title, ui::vbOKOnly);
}

}  // namespace conditions
