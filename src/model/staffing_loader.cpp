/*
 * Loads the staffing conditions from the work tables and settings into the period state, and logs
 * the demand against the available work days. Member conditions come first, into lists rebuilt
 * with fixed slots; group conditions are read into temporary lists and then appended behind those
 * slots as member lists. The order matters, since readMemberConditions discards whatever the two
 * lists held. The helpers share period(), and groupMemberIds keeps each group's Ids for the length
 * of one load.
 */
#include "model/staffing_loader.h"

#include <array>
#include <map>
#include <vector>

#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_format.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "model/group_membership.h"
#include "model/loader_values.h"
#include "model/work_arrays.h"

using namespace db::keys;

namespace model {

namespace {

constexpr int kMemberConditions = 5;  // per list, numbered 1 .. 5 and 6 .. 10
constexpr int kGroupSlots = 20;
// A グループ of this value makes expand append one condition per group.
constexpr int kAllGroups = 999;
constexpr int kMaxConditionMembers = 301;

// A group condition as read, before its group is turned into members. A slot with 人数 at 0 is
// inactive, and expand passes over it; slots that no row fills stay that way.
struct GroupCondition {
  int32_t 勤務 = 0;
  int32_t 人数 = 0;
  int32_t グループ = 0;
  QString 条件No;
  int32_t 努力 = 0;
};
using GroupList = std::array<GroupCondition, kGroupSlots + 2>;

void logCount(const char16_t* label, long count) {
  if (count > 0) analyzeLog(label, QString::number(count) + QStringLiteral(" 個"));
}

// Mem[0] is the number of Ids held and the Ids follow from Mem[1]: the first one added sets Mem[0]
// to 1 and goes to Mem[1]. Once 301 are held, further Ids are dropped, which keeps the index
// within the limit.
void addMember(CombCondition& c, int32_t id) {
  if (c.Mem[0] >= kMaxConditionMembers) return;
  c.Mem[++c.Mem[0]] = id;
}

void readNeeds() {
  PeriodState& p = period();
  // Rebuilt whole, so that a second load does not add to the day totals.
  for (auto& row : p.NeedTable) row.fill(0);
  db::Recordset& rs = db::RsOpenOrRaise(QStringLiteral("select * from T_Work_要員"), -1);
  long total = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int32_t no = valLong(rs.value(QStringLiteral("No")));
    const int r = common::GetShiftRowFromNo(no);
    const int32_t d = valLong(rs.value(QStringLiteral("日")));
    const int32_t n = valLong(rs.value(QStringLiteral("人数")));
    // Row 0 is the day total: a count for a number without a shift type
    // would overwrite it.
    if (r <= 0 || d < 0 || d > kMaxDay) {
      analyzeLog(u"要員設定", QStringLiteral("勤務種別なし %1,%2,%3人").arg(no).arg(d).arg(n));
      continue;
    }
    total += n;
    p.NeedTable[r][d] = n;
    p.NeedTable[0][d] += n;
    // Such a day is logged but still stored and counted, as long as it is within kMaxDay.
    if (d > p.Day_Cnt)
      analyzeLog(u"要員設定", QStringLiteral("月日数以上の設定 %1,%2,%3人")
                                  .arg(d)
                                  .arg(common::GetShiftAbbr(no))
                                  .arg(n));
  }
  analyzeLog(u"要求人員数", QString::number(total) + QStringLiteral(" 人"));
  double avail = 0;
  // Planned work days may be fractional, so they are summed as double and rounded once, after the
  // loop.
  for (int m = 1; m <= p.Member_Cnt2 && m <= kMaxMember; ++m) avail += p.PlanWorkDays[m].toDouble();
  const int32_t available = vb::CLng(avail);
  analyzeLog(u"可働人員数", QString::number(available) + QStringLiteral(" 人"));
  db::RsClose();
  // With 180 required and 200 available the rate is 0.9, logged as 90.0 %. With nothing available
  // it is 0, which avoids a division by zero.
  const double rate = available >= 1 ? static_cast<double>(total) / available : 0;
  analyzeLog(u"人員要求率", vb::Format(rate, QStringLiteral("0.0 %")));
}

// The condition of list number no (1 .. 5 forbid, 6 .. 10 require).
CombCondition* memberCondition(int32_t no) {
  PeriodState& p = period();
  if (no < 0 || no > 2 * kMemberConditions) return nullptr;
  // No 3 gives CombNgList[3] and No 7 gives CombMustList[2]. The pointer holds only until its list
  // grows, so it must not be kept until expand appends to the lists.
  return no > kMemberConditions ? &p.CombMustList[no - kMemberConditions] : &p.CombNgList[no];
}

void readMemberConditions() {
  PeriodState& p = period();
  // Resetting both lists to their fixed slots also removes the group conditions that an earlier
  // load appended. The slots exist before any row is read, so members can be added ahead of the
  // condition they belong to.
  p.CombNgList.assign(kMemberConditions + 1, CombCondition{});
  p.CombMustList.assign(kMemberConditions + 1, CombCondition{});
  db::Recordset& members =
      db::RsOpenOrRaise(QStringLiteral("select * from T_Work_組み合せ条件_Sub order by [No]"), -1);
  for (; !members.Eof(); members.MoveNext()) {
    CombCondition* c = memberCondition(valLong(members.value(QStringLiteral("No"))));
    const int32_t id = valLong(members.value(QStringLiteral("Id")));
    const int row = common::GetMemberRowFromId(id);
    // Ids without a member row, or with one beyond Member_Cnt, are left out of the condition.
    if (c && row != -1 && row <= p.Member_Cnt) addMember(*c, id);
  }
  db::RsClose();

  db::Recordset& rs =
      db::RsOpenOrRaise(QStringLiteral("select * from T_Work_組み合せ条件 order by [No]"), -1);
  long forbidding = 0, requiring = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int32_t no = valLong(rs.value(QStringLiteral("No")));
    CombCondition* c = memberCondition(no);
    if (!c) continue;
    c->勤務 = valLong(rs.value(QStringLiteral("勤務")));
    c->人数 = valLong(rs.value(QStringLiteral("人数")));
    c->条件No = common::NullToSpc(rs.value(QStringLiteral("条件No")));
    c->努力 = common::NullToZero(rs.value(QStringLiteral("努力")));
    if (c->人数 > 0) ++(no <= kMemberConditions ? forbidding : requiring);
  }
  db::RsClose();
  logCount(u"組合せ禁止", forbidding);
  logCount(u"組合せ必須", requiring);
}

// The list and slot of a group condition row by its No; null for a No
// that the staffing window does not write.
GroupCondition* groupSlot(int32_t no, GroupList& ng, GroupList& must) {
  const GroupConditionPlace at = GroupConditionOf(no);
  if (at.place == 0) return nullptr;
  return &(at.requiring ? must : ng)[at.place];
}

void readGroupConditions(GroupList& ng, GroupList& must) {
  PeriodState& p = period();
  p.CombGroupsGone.clear();
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("select * from T_Work_組み合せ条件_Group order by [No]"), -1);
  long forbidding = 0, requiring = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int32_t no = valLong(rs.value(QStringLiteral("No")));
    GroupCondition* g = groupSlot(no, ng, must);
    if (!g) continue;
    g->勤務 = valLong(rs.value(QStringLiteral("勤務")));
    g->人数 = valLong(rs.value(QStringLiteral("人数")));
    g->グループ = valLong(rs.value(QStringLiteral("グループ")));
    g->条件No = common::NullToSpc(rs.value(QStringLiteral("条件No")));
    g->努力 = common::NullToZero(rs.value(QStringLiteral("努力")));
    if (g->人数 > 0 && g->勤務 > 0 && !common::IsGroupNo(g->グループ)) {
      // No roster can meet it, or it binds no one: left out, and named.
      analyzeLog(
          u"組合せ条件_Group",
          QStringLiteral("No.%1 グループ %2 なし（削除されたグループ）").arg(no).arg(g->グループ));
      p.CombGroupsGone.emplace_back(no, g->グループ);
      g->人数 = 0;
    }
    // Whether g points into ng tells which list it came from. A condition just set to 0 for its
    // missing group is not counted.
    if (g->人数 > 0) ++(g >= ng.data() && g < ng.data() + ng.size() ? forbidding : requiring);
  }
  db::RsClose();
  logCount(u"組合せ禁止_Group", forbidding);
  logCount(u"組合せ必須_Group", requiring);
}

// The reference returned holds until the next append to the same list, which may move its entries;
// the members must be added before that.
CombCondition& appendFrom(std::vector<CombCondition>& list, const GroupCondition& g) {
  CombCondition& c = list.emplace_back();
  c.勤務 = g.勤務;
  c.人数 = g.人数;
  c.条件No = g.条件No;
  c.努力 = g.努力;
  return c;
}

// The Ids that the group's member query gives, by group number: read once
// per load, not once per condition that names every group.
using GroupMemberIds = std::map<int32_t, std::vector<int32_t>>;

const std::vector<int32_t>& groupMemberIds(int32_t group, GroupMemberIds& read) {
  const auto known = read.find(group);
  if (known != read.end()) return known->second;
  // The entry is made even when the query gives no rows, so an empty group is not queried again.
  // References to map entries stay valid while other groups are added.
  std::vector<int32_t>& ids = read[group];
  const generator::BoundSql q = generator::GetGrpMemberSql(group);
  db::Recordset& rs = db::RsOpenOrRaise(q.sql, -1, 0, q.params);
  for (; !rs.Eof(); rs.MoveNext()) ids.push_back(valLong(rs.value(0)));
  db::RsClose();
  return ids;
}

// One member-level condition per group for "every group", else one with
// the members of the group and of the groups it includes.
void expand(const GroupCondition& g, std::vector<CombCondition>& list, GroupMemberIds& read) {
  if (g.人数 <= 0) return;
  const PeriodState& p = period();
  if (g.グループ == kAllGroups) {
    // With Group_Cnt at 3, one condition becomes three with the same 勤務 and 人数, each holding the
    // Ids of its own group only.
    for (int t = 1; t <= p.Group_Cnt; ++t) {
      CombCondition& c = appendFrom(list, g);
      for (int32_t id : groupMemberIds(p.GroupTable.get(t, groupcol::グループNo).toLong(), read))
        addMember(c, id);
    }
    return;
  }
  CombCondition& c = appendFrom(list, g);
  KeyedCollection ids;
  CollectGroupMembers(g.グループ, ids);
  for (int32_t id : ids) addMember(c, id);
}

void readWeekdayClasses() {
  PeriodState& p = period();
  p.WeekCondOn[0] = valLong(db::GetDt(T_基本設定::曜日別条件使用_禁止));
  p.WeekCondOn[1] = valLong(db::GetDt(T_基本設定::曜日別条件使用_必須));
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral(
          "select [No], 日曜, 月曜, 火曜, 水曜, 木曜, 金曜, 土曜 from T_曜日別条件 order by [No]"),
      -1);
  for (; !rs.Eof(); rs.MoveNext()) {
    const int32_t no = valLong(rs.value(0));
    if (no < 1 || no > 8) continue;
    // v is both the field of the select and the column of the table: 0 is the No, 1 to 7 are
    // Sunday to Saturday. Reordering the select would shift the weekdays.
    for (int v = 0; v <= 7; ++v) p.WeekCondTable(no, v) = valLong(rs.value(v));
  }
  db::RsClose();
}

}  // namespace

// Each list takes its first five places from one range and the other fifteen from a second: No 11
// is forbidding place 6 and No 25 place 20, while No 26 is requiring place 6 and No 40 place 20.
GroupConditionPlace GroupConditionOf(int32_t no) {
  if (no >= 1 && no <= 5) return {false, no};
  if (no >= 11 && no <= 25) return {false, no - 5};
  if (no >= 6 && no <= 10) return {true, no - 5};
  if (no >= 26 && no <= 40) return {true, no - 20};
  return {};
}

void ReadStaffingConditions() {
  PeriodState& p = period();
  p.KakuhoRelax = common::NullToZero(db::GetDt(T_基本設定::確保条件緩和));
  readNeeds();
  readMemberConditions();
  GroupList ng{}, must{};
  readGroupConditions(ng, must);
  GroupMemberIds read;
  // Slots are expanded in ascending order, so the appended conditions follow their places. Both
  // lists use the same cache, and a group named in each is queried once there.
  for (int k = 1; k <= kGroupSlots; ++k) {
    expand(ng[k], p.CombNgList, read);
    expand(must[k], p.CombMustList, read);
  }
  readWeekdayClasses();
  // Only the code of the chosen language is read. Any other value clears ScriptCode, so that no
  // script from an earlier load remains.
  p.ScriptLang = common::NullToSpc(db::GetDt(T_基本設定::UserScriptLang));
  if (p.ScriptLang == u"VBScript")
    p.ScriptCode = common::NullToSpc(db::GetDt(T_基本設定::UserScriptVB));
  else if (p.ScriptLang == u"JavaScript")
    p.ScriptCode = common::NullToSpc(db::GetDt(T_基本設定::UserScriptJS));
  else
    p.ScriptCode.clear();
  p.ScriptUse = common::NullToZero(db::GetDt(T_基本設定::UserScriptUse));
}

}  // namespace model
