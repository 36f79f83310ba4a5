/*
 * Ranks the rosters that creation attempts leave behind, stores them and puts a chosen one back.
 * candidateRow turns the present roster into a row of figures, sort key and warnings;
 * BestListAppend stores that row beside a copy of the roster, and both it and KeepCompleteAttempt
 * offer the row for the single kept attempt. A restore from the list goes through FollowAttempt,
 * which maps member rows and shift numbers to their present places or refuses, while the kept
 * attempt is put back as it is. The state behind bestList() is shared by all this, and its row and
 * roster vectors must stay parallel.
 */
#include "generator/best_list.h"

#include <algorithm>
#include <set>

#include "common/control_window.h"
#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/alert_reports.h"
#include "generator/check_lists.h"
#include "generator/check_reports.h"
#include "generator/creation_run.h"
#include "generator/evaluation.h"
#include "generator/flex_staffing.h"
#include "generator/generator_state.h"
#include "generator/make_attempt.h"
#include "model/condition_loaders.h"
#include "model/grid_bridge.h"
#include "model/member_rows.h"
#include "model/tally_grids.h"

namespace generator {

namespace {

// Rows whose key reaches this value take no part in the choice of the best row.
constexpr double kNoKey = 999999;
const QString kWarned = QStringLiteral("?");
const QString kWarningLog = QStringLiteral("log_warning.txt");

QString text(const vb::Variant& v) { return v.toString(); }
QString text(float v) { return vb::singleText(v); }

// Each label brings its own trailing separator; warnings cuts off the last one.
void addLabel(QString& w, bool holds, const QString& label) {
  if (holds) w += label + QStringLiteral(" / ");
}

// The checks match those of ChkAllAlert in substance, but the result is one line of labels.
// logShortfalls is passed on to the shift minimum check alone.
QString warnings(bool logShortfalls) {
  const model::PeriodState& p = model::period();
  QString w;
  addLabel(w, !GetYoinShort().isEmpty(), QStringLiteral("要員確保状況"));
  addLabel(w, !GetMinKinmuShort(logShortfalls, false).isEmpty(), QStringLiteral("勤務回数下限"));
  addLabel(w, !GetMinKinmuGrpShort().isEmpty(), QStringLiteral("回数下限_Grp"));
  QString scratch;
  // Days off are judged only while the work days are adjusted to the plan, as dayOffLines does.
  addLabel(w, p.AdjustDays != 0 && model::GetDayOffDeviation(scratch) != 0,
           QStringLiteral("休み数過不足"));
  std::vector<model::WorkRunEntry> on;
  addLabel(w, model::GetDayOnOverList(on) > 0, QStringLiteral("連続勤務上限"));
  std::vector<model::RestRunEntry> off;
  addLabel(w, model::GetDayOffOverList(off) > 0, QStringLiteral("連続休み上限"));
  // Not read: not judged met.
  const std::optional<QString> unmet = model::UnmetConditionReport(false);
  addLabel(w, !unmet || !unmet->isEmpty(), QStringLiteral("メンバー組合せ必須"));
  addLabel(w, !GetFlexYoinShort().isEmpty(), QStringLiteral("フレックス割当"));
  int from = 1;
  addLabel(w, !model::GetRuleViolationText(-1, from).isEmpty(), QStringLiteral("禁止パターン"));
  addLabel(w, !model::GetHissuPatternText().isEmpty(), QStringLiteral("必須パターン"));
  addLabel(w, !GetUnheldReservations().isEmpty(), QStringLiteral("予約勤務"));
  // Removes the three characters of the last separator. Without a warning w stays empty, and
  // candidateRow then leaves the warning columns unset.
  if (w.endsWith(QStringLiteral(" / "))) w.chop(3);
  return w;
}

// Also true right after BestListReset, when there is no candidate yet, because the reset leaves
// the unused entry 0 in place.
bool listed() { return !bestList().BestTables.empty(); }

// The roster as it stands as one row: its figures, its key and, when it has
// any, its warnings.
BestListRow candidateRow(bool logShortfalls) {
  const model::PeriodState& p = model::period();
  BestListRow row;
  // Columns 1 to 8 and 20 take the present figures, and those from 30 on take one figure per shift
  // type. The same layout follows 80 columns higher, with totals where there are any: 5 becomes
  // 85, 20 becomes 100 and 30 + s becomes 110 + s.
  row[1] = text(SingleRunCount(QStringLiteral("勤務")));
  row[2] = text(SingleRunCount(QStringLiteral("休み")));
  row[3] = text(SingleRunSpread(QStringLiteral("勤務")));
  row[4] = text(SingleRunSpread(QStringLiteral("休み")));
  row[5] = text(HolidayDevNow());
  row[7] = text(RestWeekdayDevNow());
  row[8] = text(ShiftDevNow(-1));
  row[20] = text(CalcEvaluation());
  const int types = common::ShiftTableCount();
  for (int r = 1; r <= types; ++r) {
    const int s = common::GetShiftNoFromRow(r);
    // Shift 49 lands in column 79. A higher number would run into the second block, which starts
    // at 80, so it gets no column here.
    if (s >= 0 && 30 + s < 80) row[30 + s] = text(ShiftDevNow(s));
  }
  for (int c = 1; c <= 4; ++c) row[80 + c] = row[c];
  row[85] = text(HolidayDevTotal());
  row[87] = text(RestWeekdayDevNow());
  row[88] = text(ShiftDevTotal(-1));
  row[100] = text(CalcEvaluation());
  for (int r = 0; r <= types; ++r) {
    // Row 0 adds shift number 0 to the totals, in column 110. Negative shift numbers are left out.
    const int s = r == 0 ? 0 : common::GetShiftNoFromRow(r);
    // The last column is 150, so shift numbers above 40 get no total.
    if (s >= 0 && 110 + s < kBestListCols) row[110 + s] = text(ShiftDevTotal(s));
  }
  // BestListKey reads columns 1 to 4 and 20, so these have to be filled before this line.
  row[0] = row[80] = BestListKey(p.PriorityItem, row);
  const QString w = warnings(logShortfalls);
  // Column 21 is the flag that warned tests and so decides the ranking; column 22 holds the text
  // for the user.
  if (!w.isEmpty()) {
    row[21] = kWarned;
    row[22] = w;
  }
  row[23] = static_cast<long>(p.RND_SEED);
  return row;
}

bool warned(const BestListRow& row) { return !row[21].toString().isEmpty(); }

// The attempt kept when it ranks before the one kept so far.
void keep(const BestListRow& row) {
  KeptAttempt& k = bestList().Kept;
  // On equal rank the attempt already kept stays, since RanksBefore is false for equals.
  if (k.held && !RanksBefore(row, k.row)) return;
  k.held = true;
  k.row = row;
  k.attempt = CopyAttempt();
  // Measured after candidateRow has logged, so the attempt's own shortage lines lie inside this
  // length and survive the cut in RestoreKeptAttempt.
  k.warningLogLength = common::LogFileLength(kWarningLog);
}

// The attempt in Time_Table, ReserveTable and the roster grid (left frozen).
void showAttempt(const AttemptCopy& attempt) {
  model::PeriodState& p = model::period();
  model::SetSheetRedraw(false);
  p.Time_Table = attempt.Time_Table;
  p.ReserveTable = attempt.ReserveTable;
  // The cells are replaced as a whole, so the running sums no longer match them. The flag makes
  // WorkLimitExceeded count the work days instead of reading WorkCells.
  p.SumsStale = true;
  WriteTimeTableToSheet(QString());
}

}  // namespace

AttemptCopy CopyAttempt() {
  const model::PeriodState& p = model::period();
  // The values must stand in the order of the AttemptCopy fields. ReserveTable and
  // storedReservations share one type, so swapping them would still compile.
  AttemptCopy copy{p.Time_Table, p.ReserveTable, model::CurrentPeriodKey(), common::ReadDataStamp(),
                   p.ReserveTableOrg};
  // Applied to the copy, so the reservations of the running period stay as they are.
  ReleaseKeptEntries(copy.ReserveTable);
  return copy;
}

BestListState& bestList() { return state().Best; }

void BestListReset() {
  BestListState& b = bestList();
  b.BestCnt = b.BestCleanCnt = b.BestWarnCnt = 0;
  // The blank entry 0 makes the first candidate number 1 in both vectors, which is the number that
  // restore expects.
  b.BestList.assign(1, BestListRow{});
  b.BestTables.assign(1, AttemptCopy{});
}

vb::Variant BestListKey(int priorityItem, const BestListRow& row) {
  switch (priorityItem) {
    case 0:
      // Adds two figures read back from their text: "1.5" and "0.5" give 2.
      return vb::Val(row[1].toString()) + vb::Val(row[2].toString());
    case 1:
    case 2:
    case 3:
    case 4:
      // Items 1 to 4 are also the column numbers of their figures, so the item serves as the
      // index.
      return row[priorityItem].toDouble();
    case 5:
      return row[20].toDouble();
    default:
      return vb::Variant();
  }
}

void BestListAppend() {
  BestListState& b = bestList();
  const BestListRow row = candidateRow(true);
  // Without entry 0 the first candidate would become number 0, which RestoreTimeTableNo refuses.
  if (!listed()) BestListReset();
  // The conditional selects the counter itself, so each append raises one of the two together with
  // BestCnt.
  ++(warned(row) ? b.BestWarnCnt : b.BestCleanCnt);
  ++b.BestCnt;
  b.BestList.push_back(row);
  b.BestTables.push_back(CopyAttempt());
  keep(row);
  ui::services().statusLabel(row[22].toString());
  ui::controlWindow().setMenuEnabled(QStringLiteral("mnuRestoreBestTimeTable"), -1, true);
}

bool RanksBefore(const BestListRow& a, const BestListRow& b) {
  // A row without a warning and key 9 ranks before a warned row with key 2. Keys decide only
  // between rows of the same kind.
  if (warned(a) != warned(b)) return !warned(a);
  return a[0].toDouble() < b[0].toDouble();
}

// The shortfalls are not logged here, and the roster gets no row in the list.
void KeepCompleteAttempt() { keep(candidateRow(false)); }

void ForgetKeptAttempts() { bestList().Kept = KeptAttempt{}; }

bool RestoreKeptAttempt() {
  const KeptAttempt& k = bestList().Kept;
  if (!k.held) return false;
  showAttempt(k.attempt);
  // showAttempt leaves the grid frozen, so drawing has to be switched on again here.
  model::SetSheetRedraw(true);
  // The tries given up after it logged their own shortfalls and failed day.
  common::CutLogFile(kWarningLog, k.warningLogLength);
  common::WriteResultLog(QString(), true);
  return true;
}

long GetBestTimeTableNo() {
  const std::vector<BestListRow>& rows = bestList().BestList;
  long chosen = -1;
  for (size_t i = 1; i < rows.size(); ++i) {
    // Written as a negated comparison, so a key that is not a number is passed over too.
    if (!(rows[i][0].toDouble() < kNoKey)) continue;
    // With keys 2 (warned), 5 and 5 (both without a warning), row 2 replaces row 1, and row 3 does
    // not replace row 2.
    if (chosen < 0 || RanksBefore(rows[i], rows[chosen])) chosen = static_cast<long>(i);
  }
  // The fallback 1 is also returned when no candidate exists; the range check in
  // RestoreTimeTableNo then rejects it.
  return chosen < 0 ? 1 : chosen;
}

namespace {

// The attempt as the roster of now holds it: each member's row by ID and
// each shift under its type's number now; nullopt, and `why` naming what
// changed, when it cannot be.
std::optional<AttemptCopy> FollowAttempt(const AttemptCopy& attempt, QString* why) {
  const model::PeriodKey now = model::CurrentPeriodKey();
  unsigned changed = common::MovedSince(attempt.stamp, common::kFileChanged);
  if (!attempt.madeFor.samePeriod(now)) changed |= common::kPeriodChanged;
  const auto members = common::NumberMovesSince(attempt.stamp, common::Numbered::Member);
  const auto shifts = common::NumberMovesSince(attempt.stamp, common::Numbered::Shift);
  // Each member's row of the run, by the ID the member holds now.
  std::vector<int> runRow(now.memberIds.size() + 1, 0);
  if (members) {
    std::vector<long> ids;
    for (long id : attempt.madeFor.memberIds)
      ids.push_back(common::MovedNumber(*members, static_cast<int32_t>(id)));
    // Sorted copies compare who is in the list without regard to order, so a reordered roster can
    // be followed, while an added or removed member leads to refusal.
    std::vector<long> sortedIds = ids, sortedNow = now.memberIds;
    std::sort(sortedIds.begin(), sortedIds.end());
    std::sort(sortedNow.begin(), sortedNow.end());
    if (sortedIds != sortedNow) changed |= common::kMembersChanged;
    // If the run had the IDs 11, 12, 13 and they now stand as 13, 11, 12, the rows 1 to 3 get the
    // values 3, 1, 2.
    for (size_t m = 0; m < now.memberIds.size(); ++m) {
      const auto at = std::find(ids.begin(), ids.end(), now.memberIds[m]);
      if (at != ids.end()) runRow[m + 1] = static_cast<int>(at - ids.begin()) + 1;
    }
  } else {
    changed |= common::kMembersChanged;
  }
  // The roster grid's rows are no longer the members loaded (a page of
  // 名簿設定 left while it is open): a member's cells would land on
  // another member's row.
  if (!model::RowsAreLoadedMembers(model::RosterRowIds())) changed |= common::kMembersChanged;
  // A shift type deleted since: its cells can name no type now.
  std::set<int32_t> deleted;
  // Values outside 1 to kMaxShift pass through unchanged. As a side effect, a number that has no
  // type now is noted in deleted, and that alone blocks the restore below.
  const auto moved = [&](int32_t v) {
    if (v < 1 || v > model::kMaxShift || !shifts) return v;
    const int32_t to = common::MovedNumber(*shifts, v);
    if (to <= 0) deleted.insert(v);
    return to;
  };
  if (!shifts) changed |= common::kShiftTypesChanged;
  AttemptCopy followed = attempt;
  // Both tables start blank, so no cell in the old row order remains where the loop writes
  // nothing.
  followed.Time_Table = BestTable{};
  followed.ReserveTable.redim(attempt.ReserveTable.ubound1(), attempt.ReserveTable.ubound2());
  if (changed == 0)
    for (int m = 1; m < static_cast<int>(runRow.size()); ++m)
      for (int d = 0; d <= model::kMaxDay; ++d) {
        followed.Time_Table[m][d] = moved(attempt.Time_Table[runRow[m]][d]);
        if (followed.ReserveTable.inBounds(m, d))
          followed.ReserveTable(m, d) = moved(attempt.ReserveTable.get(runRow[m], d));
      }
  // The reservations stored now, against those the run was made with, each
  // on its member and under its type's number now: one saved, changed or
  // released since would be lost or overwritten by the candidate's cells.
  if (changed == 0) {
    model::MemberDayArray stored;
    model::ReadReservations(stored);
    for (int m = 1; m < static_cast<int>(runRow.size()); ++m)
      for (int d = 1; d <= now.days; ++d)
        if (std::max(0, moved(attempt.storedReservations.get(runRow[m], d))) !=
            std::max(0, stored.get(m, d)))
          changed |= common::kReservationsChanged;
  }
  if (changed == 0 && deleted.empty()) {
    // The cells now carry present rows and numbers, so the period and the stamp have to be the
    // present ones too.
    followed.madeFor = now;
    followed.stamp = common::ReadDataStamp();
    return followed;
  }
  QString text = common::DataPartsText(changed);
  for (int32_t no : deleted)
    text += QStringLiteral("・勤務種別（No %1 の勤務は削除されました）\r\n").arg(no);
  *why = QStringLiteral(
             "このベストシフト候補を作成した後に、ほかの画面で次のデータが変わったため、"
             "候補をそのまま復元できません。\r\n\r\n") +
         text + QStringLiteral("\r\nシフト表は変えていません。シフト表を作成し直してください。");
  return std::nullopt;
}

}  // namespace

int32_t RunShiftNumber(long n, int32_t shiftNo) {
  const BestListState& b = bestList();
  if (n < 1 || n >= static_cast<long>(b.BestTables.size())) return -1;
  const auto moves = common::NumberMovesSince(b.BestTables[n].stamp, common::Numbered::Shift);
  if (!moves) return -1;
  // The map leads from the run's number to the present one and is searched backwards here. If only
  // 3 moved, to 5, then 5 gives 3, 7 stays 7, and 3 gives -1.
  for (const auto& [from, to] : *moves)
    if (to == shiftNo) return from;
  // The run's number names another type now, or none.
  return moves->contains(shiftNo) ? -1 : shiftNo;
}

int RestoreTimeTableNo(long n) {
  const BestListState& b = bestList();
  if (n < 1 || n >= static_cast<long>(b.BestTables.size())) {
    common::DspSplash(QString());
    return 1;
  }
  // A change since the run: the cells would land on other days, members or
  // shift types, or drop a reservation made since.
  QString why;
  // The followed attempt is a separate copy. The list entry keeps the numbers of its run, which
  // RunShiftNumber and a later restore depend on.
  const std::optional<AttemptCopy> followed = FollowAttempt(b.BestTables[n], &why);
  if (!followed) {
    common::DspSplash(QString());
    ui::services().msgBox(why, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("復元できません"));
    return 1;
  }
  common::DspSplash(QStringLiteral("No") + QString::number(n) +
                    QStringLiteral("のシフト表復元中・・・"));
  // The first change to the roster; the refusals above return before it is touched.
  showAttempt(*followed);
  common::DspSplash(QString());
  return 0;
}

void WriteTimeTableToSheet(const QString& restText) {
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t v = p.Time_Table[m][d];
      model::SetSheetText(m, d, v > 0 ? common::GetShiftAbbr(v) : restText, false, v);
    }
  // Counts and tallies run after the cell loop, so none is taken from a half-written roster.
  for (int d = 1; d <= p.Day_Cnt; ++d) model::RecountDay(d);
  model::TallyPeriod();
  model::TallyPast();
  model::TallyTotal();
}

void RestoreBestTimeTable() {
  if (!listed()) {
    ui::services().msgBox(QStringLiteral("データがありません！"), ui::vbOKOnly,
                          shell::state().AppTitle);
    return;
  }
  common::DspSplash(QStringLiteral("ベストシフト 復元処理中・・・"));
  model::SetSheetRedraw(false);
  if (RestoreTimeTableNo(GetBestTimeTableNo()) == 0) {
    作成後処理(QStringLiteral("成功"));
    BestListState& b = bestList();
    // Counted even when no window function is set.
    ++b.listWindowShown;
    if (b.ListWindow) b.ListWindow();
  } else {
    作成後処理(QStringLiteral("失敗"));
  }
  ui::controlWindow().ApplyWindowOrder();
  common::DspSplash(QString());
}

// Both functions are replaced together, so leaving out close drops an earlier one.
void SetBestListWindow(std::function<void()> show, std::function<void()> close) {
  bestList().ListWindow = std::move(show);
  bestList().ListWindowClose = std::move(close);
}

void UnloadBestListWindow() {
  if (bestList().ListWindowClose) bestList().ListWindowClose();
}

}  // namespace generator
