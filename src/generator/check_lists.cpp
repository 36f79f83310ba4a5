#include "generator/check_lists.h"

#include <algorithm>

#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/text_array.h"
#include "generator/cell_rules.h"
#include "generator/creation_load.h"
#include "generator/rule_tables.h"

namespace model {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The working-time limits are not what these lists look for.
constexpr int kNoWorkLimit = -1;

// "yyyy/mm/dd　 m: Id    　氏名          : ", the head of a finding's line.
QString findingHead(int day, int member) {
  const PeriodState& p = period();
  return common::FormatPeriodDay(day, QStringLiteral("yyyy/mm/dd")) + u'　' +
         common::PadLeftB(member, 2) + QStringLiteral(": ") +
         common::PadRightB(p.MemberList(member, membercol::Id), 6) + u'　' +
         common::PadRightB(p.MemberList(member, membercol::氏名), 14);
}

// Calls add(member, length, first day) for each run of work days (or of days
// off) longer than limit, in member and day order. A run of days off begins at
// its first day off of any kind, as the cell rules count it. Runs made only of
// reserved cells are left out: nothing the creation does can shorten them.
// 0 is no limit, as the cell rules read it.
template <typename Add>
void forEachOverLongRun(bool ofRest, int limit, Add add) {
  const PeriodState& p = period();
  if (limit <= 0) return;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    int length = 0, first = 0;
    bool free = false;
    auto close = [&] {
      if (length > limit && free) add(m, length, first);
      length = first = 0;
      free = false;
    };
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      if (common::IsRestShift(p.Time_Table[m][d]) != ofRest) {
        close();
        continue;
      }
      if (first == 0) first = d;
      ++length;
      if (p.ReserveTable.get(m, d) == 0) free = true;
    }
    close();
  }
}

}  // namespace

int GetDayOnOverList(std::vector<WorkRunEntry>& list) {
  list.clear();
  forEachOverLongRun(false, period().MaxWorkRun, [&](int m, int length, int first) {
    list.push_back({m, length, first});
  });
  return static_cast<int>(list.size());
}

int GetDayOffOverList(std::vector<RestRunEntry>& list) {
  const PeriodState& p = period();
  list.clear();
  forEachOverLongRun(true, p.MaxRestRun, [&](int m, int length, int first) {
    list.push_back({QString::number(m) + u':' + p.MemberList(m, membercol::Id).toString() + u'　' +
                        p.MemberList(m, membercol::氏名).toString(),
                    length, first, m});
  });
  return static_cast<int>(list.size());
}

QString GetRuleViolationText(int endDay, int& fromDay) {
  PeriodState& p = period();
  const auto kept = p.Time_Table;
  // The whole period includes its last day; a creation attempt names the
  // day it is building, which is not finished yet.
  const int lastDay = endDay == -1 ? p.Day_Cnt : endDay - 1;
  fromDay = std::max(1, fromDay);
  QString text;
  for (int d = fromDay; d <= lastDay; ++d) {
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      int32_t& cell = p.Time_Table[m][d];
      const int32_t s = cell;
      cell = 0;
      const QString answer = generator::ChkAssignable(m, s, d, 0, kNoWorkLimit);
      cell = s;
      if (answer.isEmpty() || answer.contains(u"連続必須") || answer.contains(u"予約済")) continue;
      text += findingHead(d, m) + QStringLiteral(": ") + answer + kCrLf;
    }
  }
  p.Time_Table = kept;
  return text;
}

QString GetHissuPatternText() {
  if (!PrepareAnalysis()) return {};
  PeriodState& p = period();
  const generator::RuleTables& t = generator::ruleTables();
  QString text;
  for (int d = p.UseInitValue != 0 ? 0 : 1; d <= p.Day_Cnt - 1; ++d) {
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      const int32_t a = p.Time_Table[m][d];
      if (a <= 0) continue;
      for (const generator::HissuRow& row : t.hissu) {
        // A group row frees its own members from that row alone.
        if (row.hasGroup && generator::inGroup(t, row.group, m)) continue;
        if (common::GetBitNo(row.d1) != a) continue;
        const int b = common::GetBitNo(row.d2);
        if (p.Time_Table[m][d + 1] == b) continue;
        const auto kept = p.Time_Table;
        p.Time_Table[m][d + 1] = 0;
        // The successor is listed even where a forbidden pattern would have
        // refused it: the sequence is broken all the same.
        const QString answer = generator::ChkAssignable(m, b, d + 1, 0, kNoWorkLimit);
        p.Time_Table = kept;
        text += findingHead(d + 1, m) + QStringLiteral(":「") + common::GetShiftAbbr(a) +
                QStringLiteral("」の翌日「") + common::GetShiftAbbr(b) +
                QStringLiteral("」なし - ") + answer + kCrLf;
      }
    }
  }
  return text;
}

}  // namespace model
