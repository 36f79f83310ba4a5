/*
 * Staffs one day of the roster in one try. StaffOneDay takes a copy of the working state, carries
 * on required sequences from the day before, places the members of required combinations and then
 * fills the remaining head counts shift by shift, choosing members by score. If a step fails, the
 * copy is put back, so the caller can try again from the same start. Roster cells, reservations
 * and member sums have to change together, and WeekLimitNote carries the reasons of a failure to
 * the result log.
 */
#include "generator/staff_one_day.h"

#include <algorithm>
#include <span>

#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/text_array.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "generator/cell_rules.h"
#include "generator/combination_rules.h"
#include "generator/generator_state.h"
#include "generator/rule_tables.h"
#include "generator/sequence_rules.h"
#include "model/holiday_work.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

model::PeriodState& period() { return model::period(); }
bool stopped() { return shell::state().StopFlag != 0; }
QString dayText(int day) { return common::FormatPeriodDay(day, QStringLiteral("mm/dd")); }

// One cell of the day staffed, with the sums.
void assign(int member, int day, int32_t shiftNo) {
  // Cell and sums are written as a pair; a cell set without its sum would leave the member's
  // totals behind the roster.
  period().Time_Table[member][day] = shiftNo;
  UpdateMemberSum(member, shiftNo, day, 1);
}

}  // namespace

// Looks at the shift each member holds on the previous day and places the successor that a
// required sequence demands. For day 1 that is column 0, which counts only when UseInitValue is
// set.
void CarryRequiredSequences(int day) {
  model::PeriodState& p = period();
  if (day < 1 || (day == 1 && p.UseInitValue == 0)) return;
  const RuleTables& t = ruleTables();
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int32_t h = p.Time_Table[m][day - 1];
    if (h <= 0) continue;
    for (const HissuRow& r : t.hissu) {
      if (common::GetBitNo(r.d1) != h) continue;
      const int32_t o = common::GetBitNo(r.d2);
      // An empty group column exempts nobody, members without a group too.
      const bool exempt = r.hasGroup && inGroup(t, r.group, m);
      // A reservation already on the day wins over the rule. When a row cannot be used, the search
      // goes on, as another row may start with the same shift.
      if (p.ReserveTable.get(m, day) != 0 || o <= 0 || exempt) continue;
      if (!ChkAssignable(m, o, day, -1, 0).isEmpty()) continue;
      assign(m, day, o);
      // Reserved as well as written, which marks the day as bound by the sequence. One successor
      // per member is enough, hence the break.
      p.ReserveTable(m, day) = o;
      break;
    }
  }
}

namespace {

enum class CombResult { Done, Failed };

// The members of required combinations; Failed ends the try.
CombResult placeRequiredCombinations(int day, int tryNo) {
  model::PeriodState& p = period();
  GeneratorState& g = state();
  g.WeekLimitNote.clear();
  for (size_t k = 1; k < p.CombMustList.size(); ++k) {
    const model::CombCondition& c = p.CombMustList[k];
    const int row = c.勤務 > 0 ? common::GetShiftRowFromNo(c.勤務) : -1;
    // Skips a condition that has no known shift, no demand on this day or no validity for this
    // kind of day. One asking for more members than it lists could not be met and would fail the
    // try.
    if (c.勤務 <= 0 || row < 0 || p.NeedTable[row][day] <= 0 ||
        !ChkDayClass(day, c.条件No, p.WeekCondOn[1]) || c.人数 > c.Mem[0])
      continue;
    // One member is placed per pass and the shortage is then counted again. With 2 required and 1
    // of the listed members already on the shift, need is 1; after one placement it is 0 and the
    // loop ends.
    for (;;) {
      std::vector<int32_t> list(static_cast<size_t>(c.Mem[0]) + 1, 0);
      int n = 0;
      for (int i = 1; i <= c.Mem[0]; ++i) {
        const int r = common::GetMemberRowFromId(c.Mem[i]);
        // An Id without a roster row ends the list, so the Ids behind it are not considered.
        if (r < 1) break;
        list[++n] = r;
      }
      // Shuffled on each pass so that the order in the condition does not favour the same member.
      common::RandomShuffle(std::span<int32_t>(list), n);
      const std::vector<int> rows(list.begin(), list.end());
      const int need = c.人数 - CountListOnShift(day, c.勤務, rows, n);
      if (need <= 0) break;
      QString report;
      const int member = PickMustMember(day, c.勤務, rows, n, report);
      if (member > 0) {
        p.Time_Table[member][day] = c.勤務;
        // The trial leaves the roster as it was, so just this day's cell is written here. Any
        // answer other than 0, refusals included, also reserves the cell; the successors can
        // follow through CarryRequiredSequences when the next day is staffed.
        const bool chain = TryHissuChain(c.勤務, member, day) != 0;
        UpdateMemberSum(member, c.勤務, day, 1);
        if (chain) p.ReserveTable(member, day) = c.勤務;
        continue;
      }
      // 0 asks for another pass with a new shuffle; a negative answer means that nobody can be
      // placed.
      if (member == 0) continue;
      // With 努力 at 1 the shortage fails the earlier tries but is merely logged as a warning on the
      // last one. Without it the try fails however many have gone before, and the reasons go into
      // the note.
      if (c.努力 == 1) {
        if (tryNo < p.TryCount) return CombResult::Failed;
        QString message = QStringLiteral(" 勤務=") + common::GetShiftNameOrNull(c.勤務) +
                          QStringLiteral(" 組合せ必須メンバー失敗！") +
                          QString::number(CountListOnShift(day, c.勤務, rows, n)) + u'/' +
                          QString::number(c.人数) + u'(' + QString::number(need) +
                          QStringLiteral("人)");
        common::WriteWarningLog(day, message);
        return CombResult::Done;
      }
      g.WeekLimitNote += QStringLiteral("日=") + dayText(day) + QStringLiteral(" 勤務=") +
                         common::GetShiftNameOrNull(c.勤務) +
                         QStringLiteral(" 組合せ必須メンバー失敗！ 必要要員数<必須メンバー数") +
                         u'(' + QString::number(need) + QStringLiteral("人)") + kCrLf + report;
      return CombResult::Failed;
    }
  }
  return CombResult::Done;
}

// The day's head counts against what it holds, appended to the report.
QString allocationTable(int day) {
  const model::PeriodState& p = period();
  const QString right = QStringLiteral("右詰");
  QString text = kCrLf + QStringLiteral("勤務番号　必要人数　確保人数") + kCrLf;
  for (int i = 1; i <= p.Shift_Cnt; ++i) {
    const int s = common::GetShiftNoFromRow(i);
    text += common::PadNum(s, 8, right) + u'　' + common::PadNum(p.NeedTable[i][day], 8, right) +
            u'　' + common::PadNum(common::CountMembersWithShift(s, day), 8, right) + u'　' + kCrLf;
  }
  return text;
}

// The failure report when the previous period is empty while 初期値使用 is
// on and a reason names one of the listed items.
QString initValueNote(const QString& reasons) {
  QString items;
  // The list ends with a comma, so the split yields an empty item, which contains() would find in
  // every text; it is skipped.
  for (const QString& item : QStringLiteral("禁止パターン,").split(u','))
    if (!item.isEmpty() && reasons.contains(item)) items += QStringLiteral("　・") + item + u',';
  if (items.isEmpty()) return {};
  items.chop(1);
  return QStringLiteral("　★先月末勤務:無し 初期値使用:オン ＯＫ？") + kCrLf + items + kCrLf +
         kCrLf;
}

bool previousPeriodEmpty() {
  const model::PeriodState& p = period();
  // Reads column 1 of the previous period alone; a sum of 0 counts as empty.
  long sum = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m) sum += p.PrevTimeTable[m][1];
  return sum == 0;
}

// Member rows listed in a text of rows each followed by ",".
std::vector<bool> rowSet(const QString& text, int members) {
  // Indexed directly by row, with element 0 unused. "3,7," sets 3 and 7; text that is no number
  // becomes 0 and drops out with the rows beyond the member count.
  std::vector<bool> set(static_cast<size_t>(members) + 1, false);
  for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
    const int r = item.trimmed().toInt();
    if (r >= 1 && r <= members) set[r] = true;
  }
  return set;
}

}  // namespace

// There is one copy, and the next save overwrites it. The tables are stored flat with days + 1
// cells per member: in a 30-day period, member 2 on day 5 sits at 2 * 31 + 5 = 67.
void SaveWorkState() {
  const model::PeriodState& p = period();
  WorkStateCopy& c = state().SavedWork;
  const int n = p.Member_Cnt, days = p.Day_Cnt;
  c.members = n;
  c.days = days;
  c.roster.assign(static_cast<size_t>(n + 1) * (days + 1), 0);
  c.reserved.assign(c.roster.size(), 0);
  c.sums.assign(static_cast<size_t>(n + 1) * kSumTotalCol, 0);
  c.workDays.assign(p.WorkDays.begin(), p.WorkDays.begin() + n + 1);
  c.hours.assign(p.MemberHours.begin(), p.MemberHours.begin() + n + 1);
  c.workCells.assign(p.WorkCells.begin(), p.WorkCells.begin() + n + 1);
  c.dayCount.assign(p.Member_Sum_K.begin(), p.Member_Sum_K.begin() + n + 1);
  // Saved with the sums, because the flag tells whether they can be relied on and must match them
  // after a restore.
  c.sumsStale = p.SumsStale;
  for (int m = 1; m <= n; ++m) {
    for (int d = 1; d <= days; ++d) {
      c.roster[m * (days + 1) + d] = p.Time_Table[m][d];
      c.reserved[m * (days + 1) + d] = p.ReserveTable.get(m, d);
    }
    // Sum columns start at 1 in the period but at 0 in the copy, so column c lands at m *
    // kSumTotalCol + c - 1. RestoreWorkState shifts them back the same way.
    std::copy_n(p.Member_Sum[m].begin() + 1, kSumTotalCol, c.sums.begin() + m * kSumTotalCol);
  }
}

void RestoreWorkState() {
  model::PeriodState& p = period();
  const WorkStateCopy& c = state().SavedWork;
  // A negative member count means that nothing has been saved yet.
  if (c.members < 0) return;
  const int n = c.members, days = c.days;
  // Uses the counts stored with the copy, since they define its layout. The whole period is put
  // back, not just the day being staffed, because a required chain may have written later days.
  for (int m = 1; m <= n; ++m) {
    for (int d = 1; d <= days; ++d) {
      p.Time_Table[m][d] = c.roster[m * (days + 1) + d];
      if (p.ReserveTable.inBounds(m, d)) p.ReserveTable(m, d) = c.reserved[m * (days + 1) + d];
    }
    std::copy_n(c.sums.begin() + m * kSumTotalCol, kSumTotalCol, p.Member_Sum[m].begin() + 1);
  }
  std::copy(c.workDays.begin(), c.workDays.end(), p.WorkDays.begin());
  std::copy(c.hours.begin(), c.hours.end(), p.MemberHours.begin());
  std::copy(c.workCells.begin(), c.workCells.end(), p.WorkCells.begin());
  std::copy(c.dayCount.begin(), c.dayCount.end(), p.Member_Sum_K.begin());
  p.SumsStale = c.sumsStale;
}

std::vector<int32_t> ShiftOrder(int tryNo) {
  const model::PeriodState& p = period();
  const int n = p.Shift_Cnt;
  std::vector<std::array<int32_t, 3>> rows(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const int32_t s = common::GetShiftNoFromRow(i);
    rows[i][1] = s;
    // The sort key changes with the try: the shift's interval on the first, table order on tries 2
    // to 5, and a random 0 .. 9 from the sixth on, so that repeated failures meet new orders.
    rows[i][2] = tryNo == 1  ? common::GetShiftInterval(s)
                 : tryNo < 6 ? i
                             : static_cast<int32_t>(vb::Int(common::MyRnd() * 10));
  }
  // Mixed before the sort so that shifts with equal keys do not keep their table order. The swaps
  // draw random numbers on every try, so removing them would also change the later draws.
  for (int k = 0; k < 2 * n; ++k) {
    // Gives a row from 1 to n: with n = 5, a draw of 0.5 yields Int(2.5) + 1 = 3.
    const int a = static_cast<int>(vb::Int(common::MyRnd() * static_cast<float>(n))) + 1;
    const int b = static_cast<int>(vb::Int(common::MyRnd() * static_cast<float>(n))) + 1;
    common::SwapLngRows(rows, a, b, 2);
  }
  common::SortLngRows(rows, 2, 2, 1, n, 0);
  std::vector<int32_t> order;
  for (int i = 1; i <= n; ++i) order.push_back(rows[i][1]);
  return order;
}

float StaffOneDay(int day, int tryNo) {
  model::PeriodState& p = period();
  GeneratorState& g = state();
  // Must come before the carried sequences, or a failed try would leave them in the roster.
  SaveWorkState();
  CarryRequiredSequences(day);
  float result = 0;
  if (placeRequiredCombinations(day, tryNo) == CombResult::Done) {
    // A new member order per try; PickMember lists its candidates in this order before scoring
    // them.
    common::RandomPermutation(std::span<int16_t>(model::period().MemberOrder),
                              static_cast<int16_t>(p.Member_Cnt));
    result = StaffShiftsOfDay(ShiftOrder(tryNo), day, tryNo) != 0 ? 1.0f : 0.0f;
  }
  // Success clears the note, and a stop by the user leaves it empty, so neither is logged. The
  // table has to be built before the restore, which takes the day's placements away.
  if (!g.WeekLimitNote.isEmpty())
    common::WriteResultLog(g.WeekLimitNote + allocationTable(day), true);
  if (result == 0) {
    // Keeps the day's column as the failed try left it, since the restore below wipes it from the
    // roster.
    g.LastDayColumn.assign(static_cast<size_t>(p.Member_Cnt) + 1, 0);
    for (int m = 1; m <= p.Member_Cnt; ++m) g.LastDayColumn[m] = p.Time_Table[m][day];
    RestoreWorkState();
  }
  return result;
}

int StaffShiftsOfDay(const std::vector<int32_t>& order, int day, int tryNo) {
  model::PeriodState& p = period();
  GeneratorState& g = state();
  g.WeekLimitNote.clear();
  for (const int32_t s : order) {
    const int row = common::GetShiftRowFromNo(s);
    // Members placed by the earlier steps are deducted: a need of 3 with 1 already on the shift
    // leaves 2. A surplus gives a negative number and no pass.
    const int missing = p.NeedTable[row][day] - common::CountMembersWithShift(s, day);
    for (int k = 0; k < missing; ++k) {
      if (stopped()) return 0;
      QString reasons;
      const int f = PickMember(s, day, reasons);
      if (f == 0) {
        // Picking also ends with 0 when the user stops, so this is asked first; otherwise a stop
        // would be reported as a lack of members.
        if (stopped()) return 0;
        const bool relaxable =
            common::NullToZero(p.ShiftTable.get(row, model::shiftcol::緩和対象外)) == 0;
        // On the last try a shortage may stand if relaxing is on and the shift is not exempt from
        // it. The warning is logged and the next shift is taken up, instead of failing the day.
        if (tryNo == p.TryCount && relaxable && p.KakuhoRelax == 1) {
          QString message = QStringLiteral(" 勤務=") + common::GetShiftName(s) +
                            QStringLiteral(" 要員確保不足！\t") +
                            QString::number(common::CountMembersWithShift(s, day)) + u'/' +
                            QString::number(p.NeedTable[row][day]) + QStringLiteral("(確保/要求)");
          common::WriteWarningLog(day, message);
          break;
        }
        g.WeekLimitNote += kCrLf + QStringLiteral("月日=") + dayText(day) +
                           QStringLiteral(",勤務=") + QString::number(s) + u'(' +
                           common::GetShiftName(s) + QStringLiteral("),適合無し") + kCrLf + kCrLf;
        // The note about the previous period concerns day 1 alone, where the day before lies in
        // that period.
        if (day == 1 && p.UseInitValue != 0 && previousPeriodEmpty())
          g.WeekLimitNote += initValueNote(reasons);
        g.WeekLimitNote += reasons + kCrLf;
        return 0;
      }
      const int partner = Pair_Check(f, s);
      if (partner < 1) {
        // A positive answer is the length of a required chain, which PlaceHissuChain writes
        // together with the shift. Otherwise the shift is written alone.
        if (TryHissuChain(s, f, day) > 0)
          PlaceHissuChain(s, f, day);
        else
          assign(f, day, s);
        continue;
      }
      // The partner is tested before either cell is written, so a refusal leaves no half-placed
      // pair.
      const QString refusal = ChkAssignable(partner, s, day, 0, 0);
      if (!refusal.isEmpty()) {
        g.WeekLimitNote += kCrLf + QStringLiteral("月日=") + dayText(day) +
                           QStringLiteral(",勤務=") + QString::number(s) + u'(' +
                           common::GetShiftName(s) + QStringLiteral("),メンバー組合せ必須エラー") +
                           kCrLf + refusal + kCrLf;
        return 0;
      }
      assign(f, day, s);
      assign(partner, day, s);
    }
  }
  g.WeekLimitNote.clear();
  return -1;
}

int PickMember(int32_t shiftNo, int day, QString& reasons) {
  const model::PeriodState& p = period();
  const int n = p.Member_Cnt;
  // When HasNextDayWork answers 0, a member with a rest shift reserved for the next day goes
  // first. The first such member in row order who may take the shift is returned without scoring.
  if (HasNextDayWork(shiftNo) == 0) {
    for (int m = 1; m <= n; ++m) {
      const int32_t next = p.ReserveTable.get(m, day + 1);
      if (next != 0 && common::IsRestShift(next) && ChkAssignable(m, shiftNo, day, 0, 0).isEmpty())
        return m;
    }
  }
  CandidateTable table(static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) table[k][candcol::Member] = model::period().MemberOrder[k];
  ScoreCandidates(table, n, day, shiftNo);
  common::SortLngRows(table, candcol::Interval, candcol::Score, 1, n, 0);
  // The refusals are kept and only turned into lines when nobody is chosen.
  std::vector<QString> refusals(static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n && !stopped(); ++k) {
    const int m = table[k][candcol::Member];
    QString reason = ChkAssignable(m, shiftNo, day, 0, 0);
    if (reason.isEmpty()) {
      // Passing the cell rules is not enough: a negative answer means the required chain cannot be
      // placed, so the next candidate is tried. Such a member adds no line to the reasons, nor
      // does a refusal of "-".
      if (TryHissuChain(shiftNo, m, day) >= 0) return m;
    } else if (reason != QStringLiteral("-")) {
      refusals[m] = std::move(reason);
    }
  }
  reasons.clear();
  const QString right = QStringLiteral("右詰");
  for (int m = 1; m <= n; ++m)
    if (!refusals[m].isEmpty())
      reasons += common::PadNum(m, 3, right) + u':' +
                 common::PadNum(common::GetMemberIdFromRow(m), 3, right) + QStringLiteral("→") +
                 refusals[m] + kCrLf;
  return 0;
}

int Pair_Check(int member, int32_t shiftNo) {
  const model::PeriodState& p = period();
  const int id = common::GetMemberIdFromRow(member);
  int partner = 0;
  for (size_t k = 1; k < p.CombMustList.size(); ++k) {
    const model::CombCondition& c = p.CombMustList[k];
    // Looks at conditions that need their full list on the shift at once. With Ids 11 and 12
    // listed and 2 required, choosing 11 returns the row of 12. With several others or several
    // matching conditions, the last one found is returned.
    if (c.勤務 != shiftNo || c.人数 != c.Mem[0]) continue;
    const auto listed = c.Mem.begin() + 1, end = listed + c.Mem[0];
    if (std::find(listed, end, id) == end) continue;
    for (auto it = listed; it != end; ++it)
      if (*it != id) partner = common::GetMemberRowFromId(*it);
  }
  return partner;
}

// Fills the sort columns for each candidate. Score gathers the balance, the spacing since the same
// shift and bonuses for the surrounding days; Interval is kept separately too because PickMember
// sorts on both.
void ScoreCandidates(CandidateTable& table, int n, int day, int32_t shiftNo) {
  const model::PeriodState& p = period();
  const int dayCount = p.Day_Cnt;
  // Balance: how the candidates already hold work on the day.
  std::vector<int> count(static_cast<size_t>(n) + 1, 0), total(static_cast<size_t>(n) + 1, 0);
  double shiftSum = 0, totalSum = 0;
  for (int k = 1; k <= n; ++k) {
    const int32_t cell = p.Time_Table[table[k][candcol::Member]][day];
    if (cell <= 0 || cell > model::kMaxShift || common::IsRestShift(cell)) continue;
    total[k] = 1;
    count[k] = cell == shiftNo ? 1 : 0;
    shiftSum += count[k];
    totalSum += 1;
  }
  const int32_t all = common::GetAllShiftRowMask();
  const int interval = common::GetShiftInterval(shiftNo);
  std::vector<bool> most, least;
  // The lists are built for days with a day class alone. The same test guards their use below, as
  // the vectors are empty otherwise.
  if (p.DayClass[day] != 0) {
    most = rowSet(model::GetMostHolidayWorkMembers(), p.Member_Cnt);
    least = rowSet(model::GetLeastHolidayWorkMembers(), p.Member_Cnt);
  }
  for (int k = 1; k <= n; ++k) {
    auto& row = table[k];
    const int m = row[candcol::Member];
    row[candcol::WorkRun] = model::GetWorkRunBefore(m, day) - 1;
    row[candcol::RestRun] = model::GetRestRunBefore(m, day) - 1;
    // With 4 candidates, 2 of them working and 1 on this shift, a free candidate gets (2 * -0.25 -
    // 0.5) * -500 = 500, and one working another shift gets (2 * 0.75 - 0.5) * -500 = -500.
    int32_t balance = static_cast<int32_t>(vb::Int(
        (2 * (std::min(total[k], 8) - shiftSum / n) + (std::min(count[k], 8) - totalSum / n)) *
        -500));
    if (row[candcol::RestRun] >= p.MaxRestRun) balance += 20000;
    // The 1 stands for the day itself: with MaxRestRun 3 and two reserved rest days following,
    // resting today would reach the limit. Both additions can apply, giving 40000.
    if (1 + model::CountReservedRestAfter(m, day) >= p.MaxRestRun) balance += 20000;
    row[candcol::Balance] = balance;
    int32_t spacing = 0;
    if (interval > 0) {
      // Counts the days beyond the shift's interval: a gap of 10 with an interval of 7 gives
      // 30000. A gap within the interval gives 0.
      const int gap = common::GetSameShiftGap(m, shiftNo, day) - interval;
      if (gap > 0) spacing = std::max(10000 * gap, -65535);
    }
    row[candcol::Interval] = spacing;
    int32_t score = row[candcol::WorkRun] == 1 ? 10000 : 0;
    if (row[candcol::RestRun] >= p.MaxRestRun)
      score += 1000;
    else if (row[candcol::RestRun] == 1)
      score -= 10000;
    // 300 for rest on the next day, 600 when the day after is rest too. The inner day test keeps
    // the look-ahead within the period.
    if (day < dayCount && common::IsRestShift(p.Time_Table[m][day + 1]))
      score += day < dayCount - 1 && common::IsRestShift(p.Time_Table[m][day + 2]) ? 600 : 300;
    // Grows by 100 for each unbroken following day that is blocked for all shifts, up to four
    // days, and stops at the period's end.
    if (day < dayCount && p.UnavailTable.get(m, day + 1) == all) {
      int bonus = 100;
      if (day < dayCount - 1 && p.UnavailTable.get(m, day + 2) == all) {
        bonus = 200;
        if (day < dayCount - 2 && p.UnavailTable.get(m, day + 3) == all) {
          bonus = 300;
          if (day < dayCount - 3 && p.UnavailTable.get(m, day + 4) == all) bonus = 400;
        }
      }
      score += bonus;
    }
    score += row[candcol::Balance] + row[candcol::Interval];
    if (p.DayClass[day] != 0) {
      if (most[m])
        score -= 1000;
      else if (least[m])
        score += 1000;
    }
    // A reservation still undecided replaces the whole score with 65000, whatever was added above;
    // the Interval column keeps its value.
    row[candcol::Score] =
        common::GetReservedShift(m, day, true) == common::kUndecidedShift ? 65000 : score;
  }
}

}  // namespace generator
