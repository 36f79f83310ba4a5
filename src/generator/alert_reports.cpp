/*
 * Turns the shortfalls of a finished roster into text blocks and counts how many kinds of alert it
 * raises. The reports read the shared period state and the rule tables, and an empty string stands
 * for nothing found, so ChkAllAlert can use them as yes/no checks. The group report appends the
 * member report, which in turn asks the single-line report about each member row of a condition
 * line. ChkAllAlert prepares the analysis first, runs its table of checks in display order, adds
 * the days-off lines and, on request, fills the result list.
 */
#include "generator/alert_reports.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "generator/check_lists.h"
#include "generator/check_reports.h"
#include "generator/creation_load.h"
#include "generator/flex_staffing.h"
#include "generator/result_list_window.h"
#include "generator/rule_tables.h"
#include "generator/shift_counts.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRule48 = QString(48, u'-');

QString num(long n) { return QString::number(n); }

// The shortage is count - minimum and prints as a negative number: 2 shifts against a minimum of 4
// give -2.
QString memberLine(int member, int count, int minimum) {
  const model::PeriodState& p = model::period();
  return QStringLiteral("　 回数:") + num(count) + QStringLiteral(" 不足:") + num(count - minimum) +
         QStringLiteral("　　") + common::PadLeftB(member, 2) + u'　' +
         p.MemberList.get(member, model::membercol::Id).toString() + u':' +
         p.MemberList.get(member, model::membercol::氏名).toString() + kCrLf;
}

// The logging and the box that the shortage reports share.
QString logAndShow(QString text, bool logIt, bool showBox) {
  // The heading becomes part of the text itself, so a logged shortage is also shown and returned
  // with it. An empty text writes nothing to the log.
  if (!text.isEmpty() && logIt) {
    text = QStringLiteral("「勤務回数下限」不足発生") + kCrLf + kRule48 + kCrLf + text;
    common::WriteLogFile(QStringLiteral("log_warning.txt"), text, false, false);
  }
  if (showBox) {
    // From here on the result is not empty although nothing is short, so a caller that tests the
    // result for emptiness has to pass showBox as false.
    if (text.isEmpty()) text = QStringLiteral("不足勤務無し！");
    ui::services().msgBox(text, ui::vbOKOnly, shell::state().AppTitle);
  }
  return text;
}

// Moves each digit by its distance from '0' into the full-width range, so 12 becomes １２. The shift
// is applied to every character, hence n must not be negative: a minus sign would turn into some
// other character.
QString fullWidthDigits(int n) {
  QString text = num(n);
  for (QChar& c : text) c = QChar(c.unicode() - u'0' + u'０');
  return text;
}

// Days off above the plan (+), or below it beyond the tolerance (-).
double dayOffBeyondPlan(int member) {
  const model::PeriodState& p = model::period();
  const float g = model::GetDayOffDiff(member);
  if (g >= 0) return g;
  // Reached only when the difference is negative. With 20 planned days, 23 worked and 1 tolerated,
  // the result is 20 - 23 + 1 = -2.
  return p.PlanWorkDays[member].toDouble() - p.WorkDays[member] + p.AllowDays[member].toDouble();
}

// One line per member off the planned days off, with the signed difference
// beyond the tolerance, while the work days are adjusted to the plan.
QStringList dayOffLines() {
  const model::PeriodState& p = model::period();
  QStringList lines;
  if (p.AdjustDays == 0) return lines;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const double g = dayOffBeyondPlan(m);
    if (g == 0) continue;
    lines << QStringLiteral("▲\t休み数過不足　") + num(m) + u':' +
                 p.MemberList.get(m, model::membercol::Id).toString() + u'　' +
                 p.MemberList.get(m, model::membercol::氏名).toString() + u'　' +
                 (g > 0 ? QStringLiteral("+") : QString()) + QString::number(g);
  }
  return lines;
}

}  // namespace

QString GetYoinShort() {
  const model::PeriodState& p = model::period();
  QString text;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    QString lines;
    for (int r = 1; r <= p.Shift_Cnt; ++r) {
      const int sh = common::GetShiftNoFromRow(r);
      if (common::IsRestShift(sh)) continue;
      // NeedTable goes by table row, while the members are counted by shift number, so r and sh
      // must not be swapped.
      const int need = p.NeedTable[r][d];
      const int cnt = common::CountMembersWithShift(sh, d);
      // Having more members than required is no alert: 2 of 3 gets a line, 3 of 3 and 4 of 3 do
      // not.
      if (cnt >= need) continue;
      lines += QStringLiteral("   ") + common::PadLeftB(sh, 2) + u':' +
               common::PadRightB(p.ShiftTable.get(r, model::shiftcol::略称), 4) + u'(' +
               common::PadLeftB(cnt, 2) + u'/' + common::PadRightB(need, 2) + u')' + kCrLf;
    }
    // The date heading is added only once a shift of that day is short, which keeps the text empty
    // for a roster without gaps.
    if (!lines.isEmpty())
      text += common::FormatPeriodDay(d, QStringLiteral("mm/dd")) +
              QStringLiteral("   (確保/要求)") + kCrLf + lines;
  }
  return text;
}

QString GetMinKinmuShort(bool logIt, bool showBox) {
  const model::PeriodState& p = model::period();
  QString text;
  for (int r = 1; r <= p.Shift_Cnt; ++r) {
    const int sh = common::GetShiftNoFromRow(r);
    const int minimum = GetMinCount(sh);
    // A minimum of 0 or less sets no lower limit, so the members need not be counted.
    if (minimum <= 0) continue;
    QString lines;
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      const int cnt = CountMemberShift(m, sh);
      if (cnt < minimum) lines += memberLine(m, cnt, minimum);
    }
    if (!lines.isEmpty())
      text += QStringLiteral("勤務:") + num(sh) + u' ' + common::GetShiftName(sh) + kCrLf + lines +
              kCrLf;
  }
  return logAndShow(text, logIt, showBox);
}

QString GetMinKinmuGrpShort() {
  const RuleTables& t = ruleTables();
  QString text;
  // A line whose shift type was deleted: no roster can meet it. One whose
  // group was deleted names nobody.
  for (const MinCountLine& line : t.minCountLines) {
    // line.group is an index into groupNos and groupRows. The group number that is checked and
    // printed comes from groupNos.
    const int32_t group = t.groupNos[line.group];
    // The shift is tested first, so a line that lost both its shift type and its group gives one
    // block, the one about the shift.
    if (line.shift == common::kInvalidShift)
      text += QStringLiteral("勤務:「") + line.abbr +
              QStringLiteral("」　勤務種別にない略称（削除された勤務）") + kCrLf +
              QStringLiteral("　Grp:") + num(group) + u' ' + common::GetGrpName(group) +
              QStringLiteral("　回数下限：") + num(line.minimum) + kCrLf +
              QStringLiteral("　「個別_勤務回数下限」で勤務を選び直して下さい。") + kCrLf +
              kRule48 + kCrLf + kCrLf;
    else if (!common::IsGroupNo(group))
      text += QStringLiteral("勤務:") + num(line.shift) + u' ' + common::GetShiftName(line.shift) +
              QStringLiteral("　Grp:") + num(group) +
              QStringLiteral("　グループにない番号（削除されたグループ）") + kCrLf +
              QStringLiteral("　回数下限：") + num(line.minimum) + kCrLf +
              QStringLiteral("　「個別_勤務回数下限」でグループを選び直して下さい。") + kCrLf +
              kRule48 + kCrLf + kCrLf;
  }
  return text + GetMinKinmuGrpMembersShort();
}

QString GetMinKinmuGrpMembersShort() {
  const RuleTables& t = ruleTables();
  QString text;
  for (const MinCountLine& line : t.minCountLines) {
    // GetMinKinmuGrpShort gives such a line its own block; here there is no shift to count for the
    // members.
    if (line.shift == common::kInvalidShift) continue;
    for (int r : t.groupRows[line.group]) {
      // The row is passed on as a member ID, which GetMinKinmuGrpLine turns back into a row.
      // Logging and box stay off, so an empty block means not short.
      const QString block =
          GetMinKinmuGrpLine(common::GetMemberIdFromRow(r), line.shift, line.minimum, false, false);
      if (!block.isEmpty()) text += block + kCrLf;
    }
  }
  return text;
}

QString GetMinKinmuGrpLine(int32_t memberId, int32_t shiftNo, int minimum, bool logIt,
                           bool showBox) {
  QString text;
  if (minimum > 0) {
    // A negative lookup result becomes row 0, which keeps a negative row out of the count and the
    // member line.
    const int m = std::max(0, common::GetMemberRowFromId(memberId));
    const int cnt = CountMemberShift(m, shiftNo);
    if (cnt < minimum)
      text = QStringLiteral("勤務:") + num(shiftNo) + u' ' + common::GetShiftName(shiftNo) +
             QStringLiteral("　回数下限：") + num(minimum) + kCrLf + memberLine(m, cnt, minimum) +
             kRule48 + kCrLf;
  }
  return logAndShow(text, logIt, showBox);
}

QString GetUnheldReservations() {
  const model::PeriodState& p = model::period();
  // Numbers of 0 and less are not looked up as shifts but shown with the rest mark.
  const auto abbr = [&p](int32_t s) { return s > 0 ? common::GetShiftAbbr(s) : p.RestMark; };
  QString text;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      // Compares with the reservations as loaded, because ReserveTable also holds the required
      // sequences that an attempt placed itself. A loaded value of 0 or less means there was
      // nothing to keep on that day.
      const int32_t reserved = p.ReserveTableOrg.get(m, d), shift = p.Time_Table[m][d];
      if (reserved <= 0 || shift == reserved) continue;
      text += common::FormatPeriodDay(d, QStringLiteral("mm/dd(aaa)")) + QStringLiteral("　") +
              p.MemberList.get(m, model::membercol::Id).toString() + u':' +
              p.MemberList.get(m, model::membercol::氏名).toString() + QStringLiteral("　予約:") +
              abbr(reserved) + QStringLiteral("　勤務:") + abbr(shift) + kCrLf;
    }
  return text;
}

int ChkAllAlert(bool show) {
  // A failed preparation also gives 0, so the result alone does not tell that case from a roster
  // without alerts.
  if (!model::PrepareAnalysis()) return 0;
  ui::UiServices& ui = ui::services();
  // Filled by the two run-length checks; only the return values of those checks are used here.
  std::vector<model::WorkRunEntry> workRuns;
  std::vector<model::RestRunEntry> restRuns;
  int fromDay = -1;
  struct Check {
    const char16_t* label;
    std::function<bool()> finds;
  };
  // The order of the entries is the order of the result lines and of the progress steps. Some
  // lambdas refer to the locals above, so the table must not outlive this call.
  const Check checks[] = {
      {u"要員確保状況", [] { return !GetYoinShort().isEmpty(); }},
      {u"勤務回数下限", [] { return !GetMinKinmuShort(false, false).isEmpty(); }},
      {u"回数下限_Grp", [] { return !GetMinKinmuGrpShort().isEmpty(); }},
      {u"連続勤務上限", [&] { return model::GetDayOnOverList(workRuns) != 0; }},
      {u"連続休み上限", [&] { return model::GetDayOffOverList(restRuns) != 0; }},
      {u"連続勤務禁止パターン",
       [&] { return !model::GetRuleViolationText(-1, fromDay).isEmpty(); }},
      {u"連続勤務必須パターン", [] { return !model::GetHissuPatternText().isEmpty(); }},
      {u"メンバー組み合わせ必須", [] { return !model::UnmetConditionReport(true)->isEmpty(); }},
      {u"フレックス割当", [] { return !GetFlexYoinShort().isEmpty(); }},
      {u"予約勤務", [] { return !GetUnheldReservations().isEmpty(); }},
  };
  // The days-off lines count as one more step: ten checks show 1/11 to 10/11 inside the loop and
  // 11/11 after it.
  const QString steps = QStringLiteral("/") + num(static_cast<long>(std::size(checks)) + 1);
  QStringList lines;
  int count = 0;
  for (size_t k = 0; k < std::size(checks); ++k) {
    const bool found = checks[k].finds();
    const QString mark = IIfEqual(found, true, QStringLiteral("▲"), QString());
    if (found) ++count;
    // The tab is written even without a mark, so found and not found checks share the same two
    // columns.
    lines << mark + u'\t' + QString::fromUtf16(checks[k].label);
    ui.statusBar(num(static_cast<long>(k) + 1) + steps);
  }
  ui.statusBar(num(static_cast<long>(std::size(checks)) + 1) + steps);
  const QStringList offPlan = dayOffLines();
  // Three members off the plan raise the count by one, not by three, although each has its own
  // line.
  if (!offPlan.isEmpty()) ++count;
  lines << offPlan;
  if (show) {
    SetResultListText(count != 0 ? fullWidthDigits(count) + QStringLiteral(" 個の警告発生！") +
                                       kCrLf + QStringLiteral("　　▲の項目クリックで詳細を表示")
                                 : QStringLiteral("警告は発生していません。"));
    ClearResultList();
    for (const QString& line : lines) AddResultListItem(line);
    ShowResultListWindow();
  }
  return count;
}

}  // namespace generator
