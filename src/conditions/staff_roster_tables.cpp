#include "conditions/staff_roster_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "common/data_stamp.h"
#include "common/failed_reads.h"
#include "common/setup_checks.h"
#include "common/shell_state.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_recordsets.h"
#include "db/failed_steps.h"
#include "db/month_snapshots.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/deleted_owners.h"
#include "model/references.h"
#include "qtui/recordset_model.h"

namespace conditions {

namespace {

const QString kInputError = QStringLiteral("入力エラー");
const QString kHeldIdTitle = QStringLiteral("ID確認");
const QString kBadInput = QStringLiteral("入力不正");

// A whole number in the range of a Long, from a half-width text.
bool wholeLong(const QString& text, double* value) {
  return vb::parseNumber(text, value) && *value == std::floor(*value) && *value >= INT32_MIN &&
         *value <= INT32_MAX;
}

// A failed read or write, told; false.
bool toldFailure(db::Connection& cn) {
  const db::Error e = cn.error();
  // Another program's hold: what was not done, why and what to do, once.
  if (db::heldElsewhere(e) || db::heldByReaders(e)) {
    db::TellFailedStep(e, QStringLiteral("次を保存していません：\r\n・名簿の変更"),
                       shell::state().AppTitle, ui::vbOKOnly | ui::vbExclamation);
    return false;
  }
  common::NoteFailedReadsTold();
  ui::services().msgBox(e.text(), ui::vbOKOnly | ui::vbExclamation, shell::state().AppTitle);
  return false;
}

// A write of several rows that failed: nothing of it stays, and the user
// reads why.
bool rolledBack(db::Transaction& t, db::Connection& cn) {
  t.rollback();
  return toldFailure(cn);
}

bool refuse(const QString& message, const QString& title) {
  ui::services().msgBox(message, ui::vbOKOnly, title);
  return false;
}

using model::Month;

const QString kMembers = QStringLiteral("T_名簿");
const QString kGroups = QStringLiteral("T_グループ");

// Whether `table` has a row whose `key` holds `value`; nullopt on a
// database error (the connection holds it).
std::optional<bool> holds(db::Connection& cn, const QString& table, const QString& key,
                          long value) {
  db::QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                        .arg(db::access_sql::quoteIdentifier(table), key),
                    {vb::Variant(value)}, &r))
    return std::nullopt;
  return !r.rows.empty();
}

// The months in which stored data keep `id` for someone who is no member
// now: stored roster days, and the members and member conditions of the
// monthly snapshots. A member given that ID would take their days.
std::optional<std::set<Month>> monthsHoldingId(db::Connection& cn, long id) {
  std::optional<std::set<Month>> months =
      model::SnapshotMonthsNaming(cn, model::Owner::Member, static_cast<int32_t>(id));
  const std::optional<std::map<Month, long>> days =
      model::StoredDaysBy(cn, QStringLiteral("ID"), id);
  if (!months || !days) return std::nullopt;
  for (const auto& entry : *days) months->insert(entry.first);
  return months;
}

// What names one of the numbers goes with its owner, or gives way to a new
// owner given the number.
model::NumberChange goneNumbers(const QList<long>& numbers) {
  model::NumberChange change;
  for (long no : numbers) change.watched.insert(static_cast<int32_t>(no));
  change.gone = [gone = change.watched](int32_t n) { return gone.count(n) > 0; };
  return change;
}

model::NumberChange movedNumber(long from, long to) {
  model::NumberChange change;
  change.move = [from, to](int32_t n) { return n == from ? static_cast<int32_t>(to) : n; };
  change.watched = {static_cast<int32_t>(from)};
  return change;
}

// A question lists at most this many lines of members, so that its box
// fits the screen.
constexpr qsizetype kListedMembers = 10;

QStringList atMost(const QStringList& members) {
  QStringList shown = members.mid(0, kListedMembers);
  if (members.size() > kListedMembers)
    shown << QStringLiteral("ほか %1 人").arg(members.size() - kListedMembers);
  return shown;
}

// What names group `no` besides its own row, as lines of a question: the
// members first.
std::optional<QStringList> groupReferenceLines(db::Connection& cn, long no) {
  const std::optional<model::GroupReferenceNames> named =
      model::GroupReferences(cn, static_cast<int32_t>(no));
  if (!named) return std::nullopt;
  return atMost(named->members) + named->conditions;
}

}  // namespace

QString MemberGridSql(bool showAll) {
  return QStringLiteral(
             "SELECT T_名簿.除外, T_名簿.ID, T_名簿.並び順, T_名簿.氏名, T_名簿.フリガナ, "
             "T_名簿.グループNo, T_名簿.補助GrpNo, T_Work_予定休み数.予定休み数, "
             "T_Work_予定休み数.許容日数, T_名簿.予定総勤務時間 As 予定勤務時間, T_名簿.メモ "
             "FROM T_Work_予定休み数 RIGHT JOIN T_名簿 ON T_Work_予定休み数.Id = T_名簿.ID ") +
         (showAll ? QString() : QStringLiteral(" where ( [除外]=false ) ")) +
         QStringLiteral("ORDER BY IIf(IsNull([並び順]),9999999,[並び順]), T_名簿.ID;");
}

const QString kGroupGridSql =
    QStringLiteral("SELECT グループNo as No, グループ名, 色, 包含Grp, メモ FROM T_グループ;");

bool CheckMemberCell(int column, QString& text) {
  // Every column but the names and the memo holds numbers: full-width digits
  // are taken as the digits they show.
  if (column != membercol::氏名 && column != membercol::フリガナ && column != membercol::メモ)
    text = common::HalfWidth(text);
  switch (column) {
    case membercol::ID: {
      double id = 0;
      if (!wholeLong(text, &id) || id < 1)
        return refuse(QStringLiteral("１以上の整数を入力して下さい！"), kInputError);
      // Bound as a number: the text never reaches the SQL.
      const std::optional<vb::Variant> held = db::LookupByKey(
          QStringLiteral("T_名簿"), QStringLiteral("ID"), vb::Variant(id), QStringLiteral("ID"));
      // An ID that could not be looked up is not taken as free.
      if (!held)
        return refuse(QStringLiteral("ID=") + text +
                          QStringLiteral(" が使われているか確かめられませんでした。\r\n") +
                          db::lastError().text(),
                      shell::state().AppTitle);
      if (!held->isEmpty())
        return refuse(QStringLiteral("ID=") + text + QStringLiteral(" は既に存在してます！"),
                      shell::state().AppTitle);
      return true;
    }
    case membercol::並び順: {
      double order = 0;
      if (text.isEmpty() || wholeLong(text, &order)) return true;
      return refuse(QStringLiteral("空白または整数を入力して下さい！"), kInputError);
    }
    case membercol::予定休み数:
      if (text.isEmpty()) return true;
      if (!common::IsDigits(text)) return false;
      if (vb::Val(text) > 31)
        return refuse(
            QStringLiteral("予定休み数 以上　かつ　31以下の数字、もしくは、空白を入力して下さい！"),
            kInputError);
      return true;
    case membercol::グループNo:
    case membercol::補助GrpNo:
      return true;
    default:
      shell::state().DataChanged = 1;
      return true;
  }
}

bool CheckMemberRow(const QString& name) {
  return !name.trimmed().isEmpty() || refuse(QStringLiteral("氏名 は必須です。"), kInputError);
}

GroupRowFault CheckGroupRow(const QStringList& row) {
  GroupRowFault fault;
  const QString no = row.value(groupcol::No).trimmed();
  if (no.isEmpty())
    fault = {QStringLiteral("グループNoは必須です。"), groupcol::No};
  else if (!vb::IsNumericText(no))
    fault = {QStringLiteral("グループNoは0以上の整数"), groupcol::No};
  if (row.value(groupcol::グループ名).trimmed().isEmpty())
    fault = {QStringLiteral("グループ名は必須です。"), groupcol::グループ名};
  const QString colour = row.value(groupcol::色).trimmed();
  if (!colour.isEmpty() && !vb::IsNumericText(colour))
    fault = {QStringLiteral("色番号は 1～15 の整数です。"), groupcol::色};
  return fault;
}

QString GroupCellFault(int column, const QString& text) {
  double value = 0;
  if (text.trimmed().isEmpty()) return QString();
  if (column == groupcol::No && (!wholeLong(text, &value) || value < 0))
    return QStringLiteral("グループNoは0以上の整数");
  if (column == groupcol::色 && !wholeLong(text, &value))
    return QStringLiteral("色番号は 1～15 の整数です。");
  return QString();
}

std::optional<QString> MemberDeletionQuestion(db::Connection& cn, const QList<long>& ids) {
  QString question = QStringLiteral("選択しているレコードを削除します。よろしいですか？");
  std::map<Month, long> days;
  QStringList conditions;
  for (long id : ids) {
    const std::optional<std::map<Month, long>> stored =
        model::StoredDaysBy(cn, QStringLiteral("ID"), id);
    const std::optional<QStringList> named =
        model::ReferenceNames(cn, model::Owner::Member, model::kConditions, goneNumbers({id}));
    if (!stored || !named) return std::nullopt;
    for (const auto& [month, count] : *stored) days[month] += count;
    if (named->isEmpty()) continue;
    db::QueryResult name;
    if (!cn.runNative(QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID = ?"), {vb::Variant(id)},
                      &name))
      return std::nullopt;
    conditions << QStringLiteral("%1 %2：").arg(id).arg(
                      name.rows.empty() ? QString() : name.rows[0][0].toString()) +
                      model::CountedNames(*named).join(u'、');
  }
  if (days.empty() && conditions.isEmpty()) return question;
  if (!days.empty())
    question += QStringLiteral("\r\n\r\n保存済みの勤務データも一緒に削除され、元には戻せません：") +
                model::DayCountLines(days);
  if (!conditions.isEmpty())
    question +=
        QStringLiteral("\r\n\r\nメンバーの条件も、保存済みの月の条件からも一緒に削除されます：") +
        QStringLiteral("\r\n　") + atMost(conditions).join(QStringLiteral("\r\n　"));
  return question + QStringLiteral(
                        "\r\n\r\nシフトから外すだけなら、削除せずに「除外」を -1 にして下さい。"
                        "保存済みの勤務データと条件は残ります。");
}

namespace {

// Everything stored under the IDs goes, live and in every month's
// snapshot: the members' rows, stored days and conditions. In the
// caller's transaction; false on a database error.
bool deleteUnderIds(db::Connection& cn, const QList<long>& ids) {
  std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return false;
  prefixes->insert(QString());
  const model::NumberChange gone = goneNumbers(ids);
  for (const QString& prefix : *prefixes)
    if (!model::RewriteReferences(cn, prefix, model::Owner::Member,
                                  model::kOwnRow | model::kHistory | model::kConditions, gone))
      return false;
  return true;
}

}  // namespace

bool DeleteMembers(db::Connection& cn, const QList<long>& ids) {
  db::Transaction t(cn);
  if (!t.active() || !deleteUnderIds(cn, ids) || !t.commit()) return rolledBack(t, cn);
  common::NumberMoves moves;
  for (long id : ids) moves[static_cast<int32_t>(id)] = 0;
  common::NoteNumberMoves(common::Numbered::Member, moves);
  return true;
}

bool ClearLeftUnderId(db::Connection& cn, long id, bool stored) {
  db::Transaction t(cn);
  return t.active() &&
         (stored ? deleteUnderIds(cn, {id})
                 : model::RewriteReferences(cn, QString(), model::Owner::Member, model::kConditions,
                                            goneNumbers({id}))) &&
         t.commit();
}

std::optional<HeldMonths> HeldIdMonths(db::Connection& cn, const QList<long>& ids) {
  HeldMonths held;
  for (long id : ids) {
    const std::optional<std::set<Month>> months = monthsHoldingId(cn, id);
    if (!months) return std::nullopt;
    if (!months->empty()) held[id] = *months;
  }
  return held;
}

QString HeldIdsQuestion(const HeldMonths& months) {
  QString held;
  for (const auto& [id, of] : months)
    held += QStringLiteral("\r\n\r\nID=%1：").arg(id) + model::MonthLines(of);
  if (held.isEmpty()) return QString();
  return QStringLiteral(
             "次の ID は、今はいないメンバーの ID として保存済みのデータに残っています：") +
         held +
         QStringLiteral(
             "\r\n\r\n新しいメンバーにこの ID を付けると、それらの勤務データと条件は"
             "削除され、元には戻せません。よろしいですか？");
}

namespace {

// Whether an owner given `key` under `names` takes back what stays under
// it (model::GiveKey): the one deleted there put back, asked nothing, or
// another once the user agrees to take it over. False when the user did
// not; nullopt when that cannot be read (the error on `cn`). Asked before
// the write begins: an open question holds no lock.
std::optional<bool> takesBack(db::Connection& cn, model::Owner owner, long key, const QString& name,
                              bool* declined) {
  const std::optional<model::GivenKey> given =
      model::GiveKey(cn, owner, static_cast<int32_t>(key), {name});
  if (!given) return std::nullopt;
  *declined = given->takeOver && !model::TakeOverAgreed(owner, {*given->takeOver});
  return given->putBack || (given->takeOver && !*declined);
}

}  // namespace

bool AddMember(db::Connection& cn, long id, const QString& name,
               const std::function<bool()>& store) {
  bool declined = false;
  const std::optional<bool> putBack = takesBack(cn, model::Owner::Member, id, name, &declined);
  if (!putBack) return toldFailure(cn);
  if (declined) return false;
  // What is kept under the ID of a member put back is hers.
  std::optional<HeldMonths> months = HeldMonths();
  if (!*putBack) months = HeldIdMonths(cn, {id});
  if (!months) return toldFailure(cn);
  const bool held = !months->empty();
  if (held && ui::services().msgBox(HeldIdsQuestion(*months),
                                    ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbExclamation,
                                    kHeldIdTitle) != ui::vbOK)
    return false;
  db::Transaction t(cn);
  if (!t.active() || (!*putBack && !ClearLeftUnderId(cn, id, held))) return rolledBack(t, cn);
  if (!store()) return false;
  if (!model::RecordOwnerDeletions(cn, model::Owner::Member)) return rolledBack(t, cn);
  return t.commit() || rolledBack(t, cn);
}

bool ChangeMemberId(db::Connection& cn, long oldId, long newId, const QString& name,
                    const std::function<bool()>& store) {
  bool declined = false;
  const std::optional<bool> putBack = takesBack(cn, model::Owner::Member, newId, name, &declined);
  if (!putBack) return toldFailure(cn);
  if (declined) return false;
  db::Transaction t(cn);
  if (!t.active()) return rolledBack(t, cn);
  // A member put back takes back what is kept under the ID, beside her own.
  model::NumberChange moved = movedNumber(oldId, newId);
  if (*putBack) {
    moved.keptAt = {static_cast<int32_t>(newId)};
  } else {
    const std::optional<std::set<Month>> held = monthsHoldingId(cn, newId);
    if (!held) return rolledBack(t, cn);
    if (!held->empty())
      return refuse(
          QStringLiteral("ID=%1 は保存済みのデータで他のメンバーに使われています：").arg(newId) +
              model::MonthLines(*held) +
              QStringLiteral("\r\n\r\nその勤務データと混ざるため、この ID には"
                             "変更できません。"),
          kInputError);
    // Rows left under the new ID by a deleted member give way to the
    // member's own.
    if (!ClearLeftUnderId(cn, newId, false)) return rolledBack(t, cn);
  }
  // The member's row takes the ID, and every row of the member follows it,
  // in every month's snapshot too.
  if (!store()) return false;
  if (!model::RewriteReferences(cn, QString(), model::Owner::Member,
                                model::kHistory | model::kConditions, moved))
    return rolledBack(t, cn);
  const std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return rolledBack(t, cn);
  for (const QString& prefix : *prefixes)
    if (!model::RewriteReferences(cn, prefix, model::Owner::Member,
                                  model::kOwnRow | model::kConditions, moved))
      return rolledBack(t, cn);
  if (!model::RecordOwnerDeletions(cn, model::Owner::Member) || !t.commit())
    return rolledBack(t, cn);
  common::NoteNumberMoves(common::Numbered::Member,
                          {{static_cast<int32_t>(oldId), static_cast<int32_t>(newId)}});
  return true;
}

std::optional<QString> GroupDeletionQuestion(db::Connection& cn, long no) {
  const QString question = qtui::kDeleteRecordsQuestion;
  const std::optional<QStringList> references = groupReferenceLines(cn, no);
  if (!references) return std::nullopt;
  if (references->isEmpty()) return question;
  db::QueryResult name;
  if (!cn.runNative(QStringLiteral("SELECT グループ名 FROM T_グループ WHERE グループNo = ?"),
                    {vb::Variant(no)}, &name))
    return std::nullopt;
  return question +
         QStringLiteral(
             "\r\n\r\nグループ %1 %2 は次のメンバーと条件から参照されています。"
             "削除すると、これらは無いグループを指したままになります：")
             .arg(no)
             .arg(name.rows.empty() ? QString() : name.rows[0][0].toString()) +
         QStringLiteral("\r\n　") + references->join(QStringLiteral("\r\n　"));
}

namespace {

// A number that no group has while members or conditions name it: those
// pasted or typed with the number before a group had it, or what a deleted
// group left. The lines that name them, the number called a deleted
// group's only where a stored month's conditions show a group that had it;
// "" when a group has the number or nothing names it; nullopt when they
// cannot be read.
std::optional<QString> namedWithoutGroup(db::Connection& cn, long no) {
  const std::optional<bool> taken = holds(cn, kGroups, QStringLiteral("グループNo"), no);
  if (!taken) return std::nullopt;
  if (*taken) return QString();
  const std::optional<QStringList> references = groupReferenceLines(cn, no);
  if (!references) return std::nullopt;
  if (references->isEmpty()) return QString();
  const std::optional<std::set<Month>> had =
      model::SnapshotMonthsHolding(cn, kGroups, QStringLiteral("グループNo"), no);
  if (!had) return std::nullopt;
  const QString lead =
      had->empty() ? QStringLiteral(
                         "グループNo=%1 のグループはありませんが、次のメンバーと条件が"
                         "この番号を指しています：")
                   : QStringLiteral(
                         "グループNo=%1 は削除されたグループの番号として次のメンバーと条件に"
                         "残っています：");
  return lead.arg(no) + QStringLiteral("\r\n　") + references->join(QStringLiteral("\r\n　"));
}

}  // namespace

bool AddGroup(db::Connection& cn, long no, const QString& name,
              const std::function<bool()>& store) {
  bool declined = false;
  const std::optional<bool> putBack = takesBack(cn, model::Owner::Group, no, name, &declined);
  if (!putBack) return toldFailure(cn);
  if (declined) return false;
  // A group put back takes back what names it, asked nothing.
  std::optional<QString> named = QString();
  if (!*putBack) named = namedWithoutGroup(cn, no);
  if (!named) return toldFailure(cn);
  if (!named->isEmpty() &&
      ui::services().msgBox(*named + QStringLiteral("\r\n\r\nこの番号でグループを作ると、これらは"
                                                    "そのグループのメンバーと条件になります。"
                                                    "作成しますか？"),
                            ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbQuestion,
                            QStringLiteral("グループ確認")) != ui::vbOK)
    return false;
  db::Transaction t(cn);
  if (!t.active()) return rolledBack(t, cn);
  if (!store()) return false;
  if (!model::RecordOwnerDeletions(cn, model::Owner::Group) || !t.commit())
    return rolledBack(t, cn);
  return true;
}

bool ChangeGroupNo(db::Connection& cn, long oldNo, long newNo, const QString& name,
                   const std::function<bool()>& store) {
  bool declined = false;
  const std::optional<bool> putBack = takesBack(cn, model::Owner::Group, newNo, name, &declined);
  if (!putBack) return toldFailure(cn);
  if (declined) return false;
  db::Transaction t(cn);
  if (!t.active()) return rolledBack(t, cn);
  // A group put back takes back what names the number, beside its own.
  if (!*putBack) {
    const std::optional<QString> named = namedWithoutGroup(cn, newNo);
    if (!named) return rolledBack(t, cn);
    if (!named->isEmpty())
      return refuse(*named + QStringLiteral("\r\n\r\nそれらを引き継ぐことになるため、この番号には"
                                            "できません。先にそれらのグループを選び直して下さい。"),
                    kBadInput);
    // A group that holds the number now is the database's to refuse.
    const std::optional<bool> taken = holds(cn, kGroups, QStringLiteral("グループNo"), newNo);
    if (!taken) return rolledBack(t, cn);
    std::optional<std::set<Month>> held = std::set<Month>();
    if (!*taken)
      held = model::SnapshotMonthsHolding(cn, kGroups, QStringLiteral("グループNo"), newNo);
    if (!held) return rolledBack(t, cn);
    if (!held->empty())
      return refuse(
          QStringLiteral("グループNo=%1 は保存済みの月の条件で他のグループに使われています：")
                  .arg(newNo) +
              model::MonthLines(*held) +
              QStringLiteral("\r\n\r\nその月の条件と混ざるため、この番号には変更できません。"),
          kBadInput);
  }
  if (!store()) return false;
  // The live tables, then every month's snapshot of them.
  std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return rolledBack(t, cn);
  prefixes->insert(QString());
  for (const QString& prefix : *prefixes)
    if (!model::RenumberGroup(cn, prefix, static_cast<int32_t>(oldNo), static_cast<int32_t>(newNo),
                              *putBack))
      return rolledBack(t, cn);
  if (!model::RecordOwnerDeletions(cn, model::Owner::Group) || !t.commit())
    return rolledBack(t, cn);
  common::NoteNumberMoves(common::Numbered::Group,
                          {{static_cast<int32_t>(oldNo), static_cast<int32_t>(newNo)}});
  return true;
}

bool InitialiseRoster(db::Connection& cn) {
  db::Transaction t(cn);
  // No member's stored days are left to take back.
  if (t.active() && cn.Execute(QStringLiteral("Delete * from T_勤務表")) &&
      cn.Execute(QStringLiteral("Delete * from T_名簿")) &&
      model::ForgetOwnerDeletions(cn, model::Owner::Member) && t.commit()) {
    common::NoteNumbersUnknown(common::kMembersChanged);
    common::TellDataChanged(common::kMembersChanged | common::kStoredRowsChanged);
    return true;
  }
  return rolledBack(t, cn);
}

}  // namespace conditions
