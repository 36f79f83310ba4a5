#include "conditions/staff_roster_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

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
#include "db/month_snapshots.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/group_references.h"
#include "qtui/recordset_model.h"

namespace conditions {

namespace {

const QString kInputError = QStringLiteral("入力エラー");
const QString kBadInput = QStringLiteral("入力不正");

// A whole number in the range of a Long, from a half-width text.
bool wholeLong(const QString& text, double* value) {
  return vb::parseNumber(text, value) && *value == std::floor(*value) && *value >= INT32_MIN &&
         *value <= INT32_MAX;
}

// A write of several rows that failed: nothing of it stays, and the user
// reads why.
bool rolledBack(db::Transaction& t, db::Connection& cn) {
  t.rollback();
  ui::services().msgBox(cn.error().text(), ui::vbOKOnly | ui::vbExclamation,
                        shell::state().AppTitle);
  return false;
}

bool refuse(const QString& message, const QString& title) {
  ui::services().msgBox(message, ui::vbOKOnly, title);
  return false;
}

using Month = std::pair<int, int>;  // year, month

QString monthText(Month m) {
  return QStringLiteral("%1年%2月").arg(m.first).arg(m.second, 2, 10, QChar(u'0'));
}

// The member's stored roster days, counted by the month whose period holds
// each day.
std::map<Month, long> storedDays(db::Connection& cn, long id) {
  const int startDay = std::clamp(
      static_cast<int>(common::NullToZero(db::GetDt(db::keys::T_PrimeData::基準開始日))), 1, 31);
  std::map<Month, long> days;
  db::Recordset rs;
  if (!rs.Open(QStringLiteral("SELECT 日付 FROM T_勤務表 WHERE ID = ?"), cn, db::adOpenForwardOnly,
               db::adLockReadOnly, {vb::Variant(id)}))
    return days;
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Date day{rs.value(0).toDate().serial - (startDay - 1)};
    ++days[{vb::Year(day), vb::Month(day)}];
  }
  return days;
}

// The tables besides T_名簿 that keep a member's rows under the member's
// ID: the member conditions, which the monthly snapshots copy with T_名簿,
// and the stored roster, which they do not.
const QStringList kMemberConditions = {QStringLiteral("T_Work_予定休み数"),
                                       QStringLiteral("T_Work_不可"), QStringLiteral("T_Work_予約"),
                                       QStringLiteral("T_Work_組み合せ条件_Sub"),
                                       QStringLiteral("T_Work")};
const QString kStoredRoster = QStringLiteral("T_勤務表");
const QString kMembers = QStringLiteral("T_名簿");
const QString kGroups = QStringLiteral("T_グループ");

// The tables of the file that are one of `tables` (with `live`) or a
// monthly snapshot copy of one, as the catalog names them.
QStringList tablesIn(db::Connection& cn, const QStringList& tables, bool live) {
  QStringList found;
  for (const QString& name : db::catalog::tableNames(cn, false)) {
    const QString copied = db::SnapshotSourceTable(name);
    if ((!copied.isEmpty() || live) &&
        tables.contains(copied.isEmpty() ? name : copied, Qt::CaseInsensitive))
      found << name;
  }
  return found;
}

bool holds(db::Connection& cn, const QString& table, const QString& key, long value) {
  db::QueryResult r;
  return cn.runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                          .arg(db::access_sql::quoteIdentifier(table), key),
                      {vb::Variant(value)}, &r) &&
         !r.rows.empty();
}

Month monthOf(const QString& snapshot) {
  return {snapshot.left(4).toInt(), snapshot.mid(4, 2).toInt()};
}

// The months whose snapshot copy of `table` holds `value` under `key`.
std::set<Month> snapshotMonthsHolding(db::Connection& cn, const QString& table, const QString& key,
                                      long value) {
  std::set<Month> months;
  for (const QString& snapshot : tablesIn(cn, {table}, false))
    if (holds(cn, snapshot, key, value)) months.insert(monthOf(snapshot));
  return months;
}

// The months in which stored data keep `id` for someone who is no member
// now: stored roster days, and members of the monthly snapshots. A member
// given that ID would take their days.
std::set<Month> monthsHoldingId(db::Connection& cn, long id) {
  std::set<Month> months = snapshotMonthsHolding(cn, kMembers, QStringLiteral("ID"), id);
  for (const auto& entry : storedDays(cn, id)) months.insert(entry.first);
  return months;
}

QString monthLines(const std::set<Month>& months) {
  QString lines;
  for (const Month& m : months) lines += QStringLiteral("\r\n　") + monthText(m);
  return lines;
}

bool runForEach(db::Connection& cn, const QStringList& tables, const QString& sql,
                const db::Params& params) {
  for (const QString& table : tables)
    if (!cn.runNative(sql.arg(db::access_sql::quoteIdentifier(table)), params)) return false;
  return true;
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
      if (!db::LookupByKey(QStringLiteral("T_名簿"), QStringLiteral("ID"), vb::Variant(id),
                           QStringLiteral("ID"))
               .isEmpty())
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

QString MemberDeletionQuestion(db::Connection& cn, const QList<long>& ids) {
  QString question = QStringLiteral("選択しているレコードを削除します。よろしいですか？");
  std::map<Month, long> days;
  for (long id : ids)
    for (const auto& [month, count] : storedDays(cn, id)) days[month] += count;
  if (days.empty()) return question;
  question += QStringLiteral("\r\n\r\n保存済みの勤務データも一緒に削除され、元には戻せません：");
  for (const auto& [month, count] : days)
    question += QStringLiteral("\r\n　") + monthText(month) + QStringLiteral("：%1日分").arg(count);
  return question + QStringLiteral(
                        "\r\n\r\nシフトから外すだけなら、削除せずに「除外」を -1 にして下さい。"
                        "保存済みの勤務データは残ります。");
}

bool DeleteMembers(db::Connection& cn, const QList<long>& ids) {
  db::Transaction t(cn);
  bool ok = t.active();
  for (qsizetype n = 0; ok && n < ids.size(); ++n) {
    const db::Params id = {vb::Variant(ids[n])};
    ok = cn.Execute(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = ?"), id) &&
         cn.Execute(QStringLiteral("DELETE FROM T_名簿 WHERE ID = ?"), id);
  }
  return ok && t.commit() ? true : rolledBack(t, cn);
}

bool ChangeMemberId(db::Connection& cn, long oldId, long newId,
                    const std::function<bool()>& store) {
  db::Transaction t(cn);
  if (!t.active()) return rolledBack(t, cn);
  const std::set<Month> held = monthsHoldingId(cn, newId);
  if (!held.empty())
    return refuse(
        QStringLiteral("ID=%1 は保存済みのデータで他のメンバーに使われています：").arg(newId) +
            monthLines(held) +
            QStringLiteral("\r\n\r\nその勤務データと混ざるため、この ID には"
                           "変更できません。"),
        kInputError);
  const QStringList conditions = tablesIn(cn, kMemberConditions, true);
  const db::Params both = {vb::Variant(newId), vb::Variant(oldId)};
  // Rows left under the new ID by a deleted member give way to the member's
  // own; then the member's row takes the ID, and every row of the member
  // follows it.
  if (!runForEach(cn, conditions, QStringLiteral("DELETE FROM %1 WHERE ID = ?"),
                  {vb::Variant(newId)}))
    return rolledBack(t, cn);
  if (!store()) return false;
  if (!runForEach(cn, conditions + QStringList{kStoredRoster} + tablesIn(cn, {kMembers}, false),
                  QStringLiteral("UPDATE %1 SET ID = ? WHERE ID = ?"), both) ||
      !t.commit())
    return rolledBack(t, cn);
  return true;
}

QString GroupDeletionQuestion(db::Connection& cn, long no) {
  const QString question = qtui::kDeleteRecordsQuestion;
  const model::GroupReferenceNames named = model::GroupReferences(cn, static_cast<int32_t>(no));
  // A large group's members in a few lines, so that the box fits the screen.
  constexpr qsizetype kListedMembers = 10;
  QStringList references = named.members.mid(0, kListedMembers);
  if (named.members.size() > kListedMembers)
    references << QStringLiteral("ほか %1 人").arg(named.members.size() - kListedMembers);
  references << named.conditions;
  if (references.isEmpty()) return question;
  db::QueryResult name;
  cn.runNative(QStringLiteral("SELECT グループ名 FROM T_グループ WHERE グループNo = ?"),
               {vb::Variant(no)}, &name);
  return question +
         QStringLiteral(
             "\r\n\r\nグループ %1 %2 は次のメンバーと条件から参照されています。"
             "削除すると、これらは無いグループを指したままになります：")
             .arg(no)
             .arg(name.rows.empty() ? QString() : name.rows[0][0].toString()) +
         QStringLiteral("\r\n　") + references.join(QStringLiteral("\r\n　"));
}

bool ChangeGroupNo(db::Connection& cn, long oldNo, long newNo, const std::function<bool()>& store) {
  db::Transaction t(cn);
  if (!t.active()) return rolledBack(t, cn);
  // A group that holds the number now is the database's to refuse.
  const std::set<Month> held =
      holds(cn, kGroups, QStringLiteral("グループNo"), newNo)
          ? std::set<Month>()
          : snapshotMonthsHolding(cn, kGroups, QStringLiteral("グループNo"), newNo);
  if (!held.empty())
    return refuse(
        QStringLiteral("グループNo=%1 は保存済みの月の条件で他のグループに使われています：")
                .arg(newNo) +
            monthLines(held) +
            QStringLiteral("\r\n\r\nその月の条件と混ざるため、この番号には変更できません。"),
        kBadInput);
  if (!store()) return false;
  // The live tables, then every month's snapshot of them.
  std::set<QString> prefixes{QString()};
  for (const QString& name : db::catalog::tableNames(cn, false))
    if (const QString copied = db::SnapshotSourceTable(name); !copied.isEmpty())
      prefixes.insert(name.chopped(copied.size()));
  for (const QString& prefix : prefixes)
    if (!model::RenumberGroup(cn, prefix, static_cast<int32_t>(oldNo), static_cast<int32_t>(newNo)))
      return rolledBack(t, cn);
  return t.commit() || rolledBack(t, cn);
}

bool InitialiseRoster(db::Connection& cn) {
  db::Transaction t(cn);
  if (t.active() && cn.Execute(QStringLiteral("Delete * from T_勤務表")) &&
      cn.Execute(QStringLiteral("Delete * from T_名簿")) && t.commit())
    return true;
  return rolledBack(t, cn);
}

}  // namespace conditions
