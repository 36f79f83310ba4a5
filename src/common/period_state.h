#pragma once
// Everything known about the current roster period: the period and its
// counts, the roster, the master tables, the condition arrays, the
// per-member sums and the settings that steer a creation run. One instance
// for the whole run of the program, rebuilt by the loaders.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "common/variant.h"
#include "common/varray.h"

namespace model {

// Capacities: members 0..151, days 0..32, shift types up to 31.
constexpr int kMaxMember = 151;
constexpr int kMaxDay = 32;
constexpr int kMaxShift = 31;

template <typename T, int N1, int N2>
using Array2 = std::array<std::array<T, N2 + 1>, N1 + 1>;

// One combination condition.
struct CombCondition {
  int32_t 勤務 = 0;
  int32_t 人数 = 0;
  std::array<int32_t, 302> Mem{};  // Mem[0] = count n, Mem[1..n] = member Ids
  QString 条件No;
  int32_t 努力 = 0;
};

// Column numbers of the master tables' rows.
namespace shiftcol {
enum : int {
  No = 0,
  勤務名,
  略称,
  区分,
  開始時刻,
  終了時刻,
  勤務時間,
  間隔,
  回数上限,
  色,
  メモ,
  並び順,
  休憩開始,
  休憩終了,
  最適化加重,
  休憩2開始,
  休憩2終了,
  休憩3開始,
  休憩3終了,
  休憩4開始,
  休憩4終了,
  休憩5開始,
  休憩5終了,
  緩和対象外,
  回数下限,
  優先GRP,
};
}  // namespace shiftcol
namespace membercol {
enum : int { Id = 1, 氏名, グループ名, 予定休み数, グループNo, 予定総勤務時間, 補助GrpNo };
}  // namespace membercol
// GroupTable and ColorTable hold their tables' columns in the schema's order.
namespace groupcol {
enum : int { グループNo = 0, グループ名, 色, 包含Grp };
}  // namespace groupcol
namespace colorcol {
enum : int { No = 0, 補色 };
}  // namespace colorcol

// A Long array whose bounds follow the members and days of the last load
// (0 .. Member_Cnt + 1, 0 .. Day_Cnt + 1).
class MemberDayArray {
 public:
  void redim(int ub1, int ub2) {
    m_ub1 = ub1;
    m_ub2 = ub2;
    m_v.assign(static_cast<size_t>(ub1 + 1) * (ub2 + 1), 0);
  }
  int ubound1() const { return m_ub1; }
  int ubound2() const { return m_ub2; }
  bool inBounds(int m, int d) const { return m >= 0 && d >= 0 && m <= m_ub1 && d <= m_ub2; }
  int32_t& operator()(int m, int d) { return m_v[static_cast<size_t>(m) * (m_ub2 + 1) + d]; }
  int32_t operator()(int m, int d) const { return m_v[static_cast<size_t>(m) * (m_ub2 + 1) + d]; }
  // 0 outside the bounds.
  int32_t get(int m, int d) const { return inBounds(m, d) ? (*this)(m, d) : 0; }
  bool operator==(const MemberDayArray&) const = default;

 private:
  int m_ub1 = -1, m_ub2 = -1;
  std::vector<int32_t> m_v;
};

// The period and the members (their Ids in row order) that an array kept by
// member row and day was made for: its rows mean nothing in another.
struct PeriodKey {
  int year = 0, month = 0, startDay = 0, days = 0;
  std::vector<long> memberIds;
  bool samePeriod(const PeriodKey& o) const {
    return year == o.year && month == o.month && startDay == o.startDay && days == o.days;
  }
  bool operator==(const PeriodKey&) const = default;
};

struct PeriodState {
  // Counts.
  int Day_Cnt = 0;
  int Member_Cnt = 0;
  int Member_Cnt2 = 0;
  int Shift_Cnt = 0;
  int Group_Cnt = 0;
  vb::Variant KinsiPtn_Cnt = 0L;
  vb::Variant HissuPtn_Cnt = 0L;

  // Period.
  int32_t RosterYear = 0;
  int32_t RosterMonth = 0;
  int32_t PeriodStartDay = 1;
  int32_t MakeStartDay = 1;
  vb::Date PeriodStartDate;
  vb::Date MakeStartDate;
  vb::Date PeriodEndDate;
  int StartDayIdx = 1;
  QString LoadState;

  // Roster arrays: [member row][day]; PrevTimeTable [member row][days back].
  Array2<int32_t, kMaxMember, kMaxDay> Time_Table{};
  Array2<int32_t, kMaxMember, 31> PrevTimeTable{};

  // Master tables.
  vb::VArray2 ShiftTable;  // (0 .. Shift_Cnt, 0 .. 25), (0,0) = Shift_Cnt
  vb::VArray2 MemberList{kMaxMember, 8};
  std::array<vb::Variant, kMaxMember + 1> PlanWorkDays{};
  std::array<vb::Variant, kMaxMember + 1> AllowDays{};
  int32_t PlanRestKubun = 0;
  vb::VArray2 GroupTable;  // rows 1 .. Group_Cnt, (0,0) = row count
  vb::VArray2 ColorTable;

  // Condition state.
  Array2<int32_t, kMaxDay, kMaxDay> NeedTable{};  // [shift row][day], row 0 = day total
  MemberDayArray ReserveTable;
  MemberDayArray ReserveTableOrg;
  // The period and members the two arrays above were built for; the member
  // load rebuilds them for its own (KeepReservationsWithMembers).
  PeriodKey ReservedFor;
  MemberDayArray UnavailTable;  // row masks: bit r-1 = shift row r not allowed
  std::array<int16_t, kMaxDay + 1> DayClass{};
  std::array<vb::Variant, kMaxDay + 1> NextDayNG{};  // by shift number
  int MaxWorkRun = 0;
  int FazyWorkRun = 0;
  int MaxRestRun = 0;
  vb::VArray2 KinsiPtn;
  vb::VArray2 HissuPtnTable;
  std::vector<CombCondition> CombNgList;
  std::vector<CombCondition> CombMustList;
  // The group conditions in use whose group no group holds now (a deleted
  // group's number): their No and that number. Left out of the lists above,
  // so that no creation tries to meet them; the checks name them.
  std::vector<std::pair<int32_t, int32_t>> CombGroupsGone;
  std::array<int32_t, 2> WeekCondOn{};
  vb::VArray2 WeekCondTable{8, 7};
  int32_t KakuhoRelax = 0;
  int32_t ScriptUse = 0;
  QString ScriptLang;
  QString ScriptCode;
  std::array<QString, 3> FlexCond;
  std::array<float, 37> ShiftWeight{};

  // Evaluation weights.
  int32_t WeightTotalDays = 0, WeightEachDays = 0, WeightHolidayOut = 0, WeightHolidayWork = 0;
  int32_t WeightTotalDaysNow = 0, WeightEachDaysNow = 0, WeightHolidayOutNow = 0,
          WeightHolidayWorkNow = 0;
  int32_t WeightRestWeekdayNow = 0, WeightSingleNow = 0, WeightSingleWorkTotalNow = 0;
  int32_t WeightSingleWorkSpreadNow = 0, WeightSingleRestTotalNow = 0,
          WeightSingleRestSpreadNow = 0;
  int32_t PriorityShift = 0, PriorityRate = 0, PriorityRateNow = 0;

  // Per-member sums.
  Array2<float, kMaxMember, 35> Member_Sum{};
  Array2<float, kMaxMember, 35> Member_Sum_Past{};
  std::array<float, kMaxMember + 1> Member_Sum_K{};
  // The past part of Member_Sum_K, as the past results loaded it: the base
  // that a rebuild of the sums (CalcMemberSum) adds this period's days to.
  std::array<float, kMaxMember + 1> Member_Sum_K_Past{};
  // The days stored of each member over the past span: the past tally's
  // days off are those of them not worked.
  std::array<float, kMaxMember + 1> Member_Days_Past{};
  Array2<float, kMaxMember, kMaxDay> Member_Sum_K_Shift{};
  std::array<float, kMaxMember + 1> WorkDays{};
  std::array<float, kMaxMember + 1> MemberHours{};
  // The cells of a work shift in each member's row on days 1 .. Day_Cnt,
  // kept with the sums: what CountWorkDays recounts, read per judged
  // exchange.
  std::array<int, kMaxMember + 1> WorkCells{};
  // Set by every write of Time_Table or of the sums that leaves them apart
  // from what CalcMemberSum would rebuild (a cell written without the
  // upkeep, a value counted twice or never taken back); the next exchange
  // of cells then rebuilds the sums in full instead of adjusting them.
  bool SumsStale = false;

  // Settings loaded with the period.
  uint8_t 透明度 = 255;
  float TimeLimit = 0;
  int AutoRetry = 0;
  int32_t TryCount = 0;
  int Background = 0;
  int AllowRetryCount = 0;
  int32_t ElapsedDisp = 0;
  int32_t PastSpan = 0;
  int32_t ProgressPos = 0;
  int MinWorkTime = 0;
  int32_t RND_SEED = 0;
  int32_t OptimizeCount = 0;
  int UseInitValue = 0;
  int UsePastTotal = 0;
  int KakuhoPriority = 0;
  int AdjustDays = 0;
  int AdjustHours = 0;
  QString AdjExclWeekday;
  int HolidayExcl = 0;
  QString RestMark;
  int32_t RestColor = 0;
  int BaseWeekday = 1;
  int WeekWorkMax = 0;
  int FukaNumFlag = 0;
  int32_t BestShiftCnt = 0;
  int32_t PriorityItem = 0;
  int WeekdayWorkFocus = 0;

  // Set by the roster window when it loads: the period's first day and the
  // width of its day columns (twips), used by the roster headers.
  vb::Date SheetStartDate;
  long DayColWidth = 270;  // twips; the column-width box sets it

  // Day classes of the days around the roster month (0 working day, 1
  // national holiday, 2 fixed weekly day off): row 40 + k, column 2 for day
  // k of the month, k = -31 .. 62. Rebuilt with the holiday list.
  Array2<int32_t, 120, 2> HolidayCal{};

  // The lunisolar calendar: the fields of each line of its file, loaded on
  // first use and kept for the run.
  std::vector<QStringList> LunarTable;

  // The user has heard of the members left out beyond the capacity; cleared
  // by ResetMemberOverflowNotice before each command's load.
  bool MemberOverflowTold = false;

  // The creation run's progress: the generator keeps it, and the lookups,
  // the scripts and the loaders below it read it (generator::resetState
  // clears it).
  long RunCount = 0;   // finished attempts of the current creation run
  int AllSecured = 0;  // -1: every requirement is staffed (an analysis assumes so)
  int MakeState = 0;   // the stage of the current creation attempt; 0 = none
  int TryNo = 0;       // the current try of the day staffing, 1 .. TryCount
  // A per-member work array of the generator, sized with the period arrays.
  std::array<int16_t, kMaxMember + 1> MemberOrder{};
  // Whether exchanges may adjust the sums (see SwapCell), for the ShiftTable
  // of that revision (0: not yet judged).
  uint64_t SumStepsRevision = 0;
  bool SumStepsExact = false;
};

namespace detail {
PeriodState& createPeriod();
}  // namespace detail
// Inline: the generator reads the state millions of times per run.
inline PeriodState& period() {
  static PeriodState& s = detail::createPeriod();
  return s;
}
// Back to a fresh, empty state (tests).
void resetPeriod();
// The period and the members loaded now.
PeriodKey CurrentPeriodKey();

}  // namespace model
