/*
 * Turns the loaded condition tables into lookup structures that rules can read without searching
 * or parsing. PrepareRuleTables clears the shared tables in the generator state and fills them
 * step by step; the steps store group indexes, not group numbers, and a group's members are
 * collected once, when a step first names it. ruleTables() hands out the result and builds it
 * first when nothing is prepared.
 */
#include "generator/rule_tables.h"

#include <QStringList>
#include <algorithm>

#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/vb_math.h"
#include "generator/combination_rules.h"
#include "generator/generator_state.h"
#include "generator/shift_counts.h"
#include "model/group_membership.h"

namespace generator {

namespace {

// The widest forbidden sequence the 13-day window of MatchKinsiPtn holds
// at every start.
constexpr int kWindowSteps = 7;

// The index of the group's member set, collected on first use.
int groupIndex(RuleTables& t, int32_t groupNo) {
  // Slot 0 is the empty set and is skipped, so a group numbered 0 gets an index of its own instead
  // of matching the placeholder. Slot 0 must already exist: the first group collected then gets
  // index 1.
  const auto it = std::find(t.groupNos.begin() + 1, t.groupNos.end(), groupNo);
  if (it != t.groupNos.end()) return static_cast<int>(it - t.groupNos.begin());
  model::KeyedCollection ids;
  model::CollectGroupMembers(groupNo, ids);
  MemberSet set;
  std::vector<int> rows;
  const model::PeriodState& p = model::period();
  const int n = std::min(p.Member_Cnt2, model::kMaxMember);
  for (int32_t id : ids) {
    for (int r = 1; r <= n; ++r) {
      if (p.MemberList.get(r, model::membercol::Id).toLong() != id) continue;
      set.set(r);
      rows.push_back(r);
      // Only the first row with the Id joins the set, the same row that rowOfId keeps for a
      // repeated Id.
      break;
    }
  }
  t.groupSets.push_back(set);
  t.groupRows.push_back(std::move(rows));
  t.groupNos.push_back(groupNo);
  return static_cast<int>(t.groupSets.size()) - 1;
}

int groupOfText(RuleTables& t, const QString& text) {
  return groupIndex(t, vb::FixLong(vb::Val(text)));
}

void prepareShifts(RuleTables& t) {
  const model::PeriodState& p = model::period();
  for (int no = 0; no <= model::kMaxShift; ++no) {
    ShiftFacts& f = t.shifts[no];
    f = ShiftFacts{};
    f.row = common::GetShiftRowFromNo(no);
    f.rest = common::IsRestShift(no);
    f.hours = common::GetShiftHours(no);
    f.interval = common::GetShiftInterval(no);
    f.maxCount = p.ShiftTable.get(f.row, model::shiftcol::回数上限).toLong();
    f.minCount = p.ShiftTable.get(f.row, model::shiftcol::回数下限).toLong();
    const QString group = p.ShiftTable.get(f.row, model::shiftcol::優先GRP).toString();
    // Row 0 serves numbers without a shift type, so nothing in its cell may give them a priority
    // group.
    f.hasPriorityGroup = f.row > 0 && !group.isEmpty();
    if (f.hasPriorityGroup) f.priorityGroup = groupOfText(t, group);
  }
  for (int no = 0; no <= model::kMaxDay; ++no) t.nextDayNG[no] = p.NextDayNG[no].toLong();
  t.allShiftMask = common::GetAllShiftMask();
}

void prepareMembers(RuleTables& t) {
  const model::PeriodState& p = model::period();
  const int n = std::min(p.Member_Cnt2, model::kMaxMember);
  // Walking down lets the lowest row overwrite the others: an Id on rows 8 and 3 ends as 3.
  for (int r = n; r >= 1; --r) {
    const int32_t id = p.MemberList.get(r, model::membercol::Id).toLong();
    if (id > 0) t.rowOfId[id] = r;
  }
  for (int r = 0; r <= model::kMaxMember; ++r)
    t.planHours[r] = p.MemberList.get(r, model::membercol::予定総勤務時間).toDouble();
}

void prepareSequences(RuleTables& t) {
  const model::PeriodState& p = model::period();
  const int kinsiCount = p.KinsiPtn_Cnt.toLong();
  for (int b = 1; b <= kinsiCount; ++b) {
    if (p.KinsiPtn.get(b, 0).toDouble() <= 0) continue;
    KinsiRow& row = t.kinsi.emplace_back();
    row.length = p.KinsiPtn.get(b, 1).toLong();
    // Step i lies in column i + 1, so a sequence of length 3 reads columns 2 to 4.
    for (int i = 1; i <= row.length; ++i) row.steps.push_back(p.KinsiPtn.get(b, i + 1).toLong());
    row.number = p.KinsiPtn.get(b, 20).toLong();
    const QString group = p.KinsiPtn.get(b, 11).toString();
    // An empty group column exempts nobody, members without a group too.
    row.excludedGroup = group.isEmpty() ? kNoGroup : groupOfText(t, group);
    // Some starts of a longer sequence leave the window and never match.
    if (row.length > kWindowSteps)
      common::WriteLog(
          QStringLiteral("禁止パターン No=%1: %2 日の並びは判定範囲を超える位置で照合しない")
              .arg(row.number)
              .arg(row.length));
  }
  const int hissuCount = p.HissuPtn_Cnt.toLong();
  for (int c = 1; c <= hissuCount; ++c) {
    HissuRow& row = t.hissu.emplace_back();
    row.d1 = p.HissuPtnTable.get(c, 1).toLong();
    row.d2 = p.HissuPtnTable.get(c, 2).toLong();
    const QString group = p.HissuPtnTable.get(c, 3).toString();
    row.hasGroup = !group.isEmpty();
    if (row.hasGroup) row.group = groupOfText(t, group);
    for (int32_t element : {row.d1, row.d2}) {
      const int no = common::BitIndex(element);
      if (no < 0) t.hissuInvalid = true;
      // The range test is needed because set() throws for a position outside the bitset.
      if (no >= 0 && no <= model::kMaxShift) t.hissuShifts.set(no);
    }
  }
}

std::vector<CombRecord> prepareCombinations(const std::vector<model::CombCondition>& list,
                                            int32_t weekCondOn) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = state().Rules;
  std::vector<CombRecord> out;
  // Entry 0 is passed over. The index keeps the place in the source list, so when entry 1 has no
  // shift, entry 2 becomes the first record but still carries index 2.
  for (int i = 1; i < static_cast<int>(list.size()); ++i) {
    const model::CombCondition& c = list[i];
    if (c.勤務 <= 0) continue;
    CombRecord& r = out.emplace_back();
    r.index = i;
    r.shift = c.勤務;
    r.head = c.人数;
    r.effort = c.努力;
    // Mem[0] is the count of the Ids that follow it; the clamp keeps the loop inside the array and
    // turns a negative count into 0.
    r.listed = std::clamp(c.Mem[0], 0, static_cast<int32_t>(c.Mem.size()) - 1);
    for (int k = 1; k <= r.listed; ++k) {
      const int row = rowOfMemberId(t, c.Mem[k]);
      // An unknown Id stays here as -1 to keep the list order, but does not enter the member set.
      r.rows.push_back(row);
      if (row >= 1) r.members.set(row);
    }
    // Reading the set back sorts the rows and drops repeats: 5, 2, 5 becomes 2, 5.
    for (int row = 1; row <= model::kMaxMember; ++row)
      if (r.members.test(row)) r.memberRows.push_back(row);
    // The mask has 64 bits, so day 63 is the last it can hold; a shift by 64 would be undefined.
    for (int d = 0; d <= std::min(p.Day_Cnt, 63); ++d)
      if (ChkDayClass(d, c.条件No, weekCondOn)) r.days |= uint64_t{1} << d;
  }
  return out;
}

void prepareFlex(RuleTables& t) {
  for (int k = 0; k < 3; ++k) {
    FlexCondArray cond;
    ReadFlexCond(cond, k);
    for (int c = 0; c < model::kMaxDay; ++c) {
      FlexDay& day = t.flex[k][c];
      day = FlexDay{};
      const QString group = cond[6][c].trimmed();
      day.hasGroup = !group.isEmpty();
      if (day.hasGroup) day.group = groupOfText(t, group);
      day.groupText = group;
      // A count beyond what the editor stores, from an older text, reads as
      // the largest: a need never met, not a wrapped one always met.
      day.required = vb::CInt(vb::Val(cond[0][c]));
      int sum = 0;
      for (int f = 1; f <= 5; ++f) {
        day.fields[f - 1] = vb::FixLong(vb::Val(cond[f][c]));
        sum += day.fields[f - 1];
        // shifts is packed while fields keeps the positions: "3", blank, "5" gives shifts 3, 5
        // with shiftCount 2, but fields 3, 0, 5. A written 0 counts as a shift here, yet adds
        // nothing to the sum.
        if (!cond[f][c].trimmed().isEmpty()) day.shifts[day.shiftCount++] = day.fields[f - 1];
      }
      day.listed = sum > 0;
    }
  }
  FlexCondArray none;
  t.flexDefined = ReadFlexCond(none, -1) != 0;
}

void prepareMinCounts(RuleTables& t, const QString& text) {
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    const QStringList fields = line.split(u'\t');
    // The first blank line, or line without a shift name, ends the reading; lines after it are
    // ignored.
    if (line.isEmpty() || fields[0].isEmpty()) break;
    MinCountLine& l = t.minCountLines.emplace_back();
    l.abbr = fields[0];
    l.shift = common::GetShiftNoFromAbbr(l.abbr);
    // value() yields an empty string for a missing column, where indexing would run past the list.
    l.group = groupOfText(t, fields.value(1));
    l.minimum = vb::CInt(vb::Val(fields.value(2)));
  }
}

}  // namespace

void PrepareRuleTables(const QString& minCountText) {
  const model::PeriodState& p = model::period();
  RuleTables& t = state().Rules;
  // The reset also clears ready. Slot 0 of the three group vectors has to be laid down next,
  // before a step looks up a group.
  t = RuleTables{};
  t.groupSets.assign(1, MemberSet{});
  t.groupRows.assign(1, {});
  t.groupNos.assign(1, 0);
  prepareShifts(t);
  prepareMembers(t);
  prepareSequences(t);
  // This must follow prepareMembers: the records resolve their Ids through rowOfId, and with that
  // map still empty each Id would become -1.
  t.combNg = prepareCombinations(p.CombNgList, p.WeekCondOn[0]);
  t.combMust = prepareCombinations(p.CombMustList, p.WeekCondOn[1]);
  prepareFlex(t);
  prepareMinCounts(t, minCountText);
  // Set last, so that ready stands only for tables filled to the end.
  t.ready = true;
}

const RuleTables& ruleTables() {
  if (!state().Rules.ready) PrepareRuleTables(QString());
  return state().Rules;
}

}  // namespace generator
