/*
 * Turns the roster in the shared period state into report texts. The rest-run table and the weekly
 * survey first run PrepareAnalysis and stop when it fails; UnmetConditionReport does its own load
 * unless the caller passes noReload. GetDayOffDiff judges one member and GetDayOffDeviation
 * gathers those verdicts over the members. Neither of these two loads anything, so the work days
 * and planned work days must be current before they are called. Unmet combinations arrive from
 * ChkHissuCombo as comma-separated numbers and are laid out here.
 */
#include "generator/check_reports.h"

#include <QStringList>

#include "common/msg_box.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/combination_rules.h"
#include "generator/creation_load.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/run_counting.h"
#include "model/shell_services.h"
#include "model/staffing_loader.h"

namespace model {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Sunday comes first, so a weekday number 1 to 7 indexes it after subtracting 1.
const QString kWeekdays = QStringLiteral("日月火水木金土");

// Right-aligned in `width` characters; a longer text keeps its last ones.
QString alignRight(const QString& text, int width) {
  // Blanks go in front and the last `width` characters are kept: "7" in 3 gives two blanks and 7,
  // "1234" in 3 gives "234".
  return (QString(width, u' ') + text).right(width);
}

QString memberId(int member) { return period().MemberList(member, membercol::Id).toString(); }

// Field `i` (from 0) of the answer, "" when missing.
QString field(const QStringList& fields, int i) {
  return i < fields.size() ? fields[i] : QString();
}

struct SurveyQuestion {
  int shift = 0;
  int weekStart = 1;
  double ngLength = 0;
};

// Takes the fields by position: "1 , 2 , 6" gives shift 1, Monday and NG length 6. A missing field
// is read as "", which Val turns into 0, so the default "0 , 1" means all shifts, weeks from
// Sunday and no NG length.
SurveyQuestion readSurveyAnswer(const QString& answer) {
  const QStringList fields = answer.split(u',');
  SurveyQuestion q;
  q.shift = vb::CLng(vb::Val(field(fields, 0)));
  q.weekStart = vb::CLng(vb::Val(field(fields, 1)));
  // Only Sunday .. Saturday name a weekday; anything else reads as Sunday.
  if (q.weekStart < 1 || q.weekStart > 7) q.weekStart = 1;
  q.ngLength = vb::Val(field(fields, 2));
  return q;
}

// weekStart must already be 1 to 7, as readSurveyAnswer ensures, because it indexes kWeekdays
// without a further check.
QString surveyText(const SurveyQuestion& q) {
  const PeriodState& p = period();
  QString text = QStringLiteral("勤務 ") + QString::number(q.shift) + u':' +
                 (q.shift == 0 ? QStringLiteral("全勤務") : common::GetShiftAbbr(q.shift)) +
                 QStringLiteral("  基点曜日 ") + QString::number(q.weekStart) + u':' +
                 kWeekdays[q.weekStart - 1] + QStringLiteral("　NG長:") +
                 vb::numberText(q.ngLength) + QStringLiteral("日「'」記号付加") + kCrLf + kCrLf;
  // The 5 blanks stand over the ID column and a day takes 3 columns, so the dashed line is Day_Cnt
  // * 3 + 5 long (95 for 30 days). A weekday gets one blank only, since its full-width character
  // fills two columns. These widths must change together.
  QString days = QStringLiteral("     "), weekdays = days;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    days += alignRight(QString::number(common::GetMonthDay(d)), 3);
    weekdays += u' ' + kWeekdays[common::GetDayWeekday(d) - 1];
  }
  text += days + kCrLf + weekdays + kCrLf + QString(p.Day_Cnt * 3 + 5, u'-') + kCrLf;
  for (int r = 1; r <= p.Member_Cnt; ++r) {
    text += alignRight(memberId(r), 5);
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int t = GetWeekWorkDays(r, d, q.weekStart, q.shift, -1);
      // Length 0 turns the marking off. A count equal to the length is marked too: with 6, a count
      // of 6 prints as "6'" and 5 stays plain.
      const bool ng = q.ngLength > 0 && t >= q.ngLength;
      text += common::PadLeftB(QString::number(t) + (ng ? QStringLiteral("'") : QString()), 3);
    }
    text += kCrLf;
  }
  return text;
}

}  // namespace

QString GetConsHolidaysReport() {
  if (!PrepareAnalysis()) return {};
  const PeriodState& p = period();
  QString text = QStringLiteral(
      "No: ID     \t休み数\t連休数\t　単休\t２連休\t３連休\t４連休\t 2連休以上\t 5連休以上");
  text += kCrLf;
  for (int r = 1; r <= p.Member_Cnt; ++r) {
    // Cut to the last 4 characters so the colons line up: row 7 gives " 7: " and row 12 gives "12:
    // ".
    text += (QStringLiteral("  ") + QString::number(r) + QStringLiteral(": ")).right(4);
    text += (memberId(r) + QString(7, u' ')).left(7) + u'\t';
    text += alignRight(vb::singleText(static_cast<float>(p.Day_Cnt) - p.WorkDays[r]), 6) + u'\t';
    int runs[5];
    for (int h = 0; h <= 4; ++h) {
      // Index 0 asks for the runs of all lengths, 1 to 4 for the runs of exactly that length; the
      // last two columns are derived from these by subtraction.
      runs[h] = CountRestRuns(h, r);
      text += alignRight(QString::number(runs[h]), 6) + u'\t';
    }
    // With 7 runs, of which 3 single, 2 double, 1 triple and none of four, this shows 4 runs of
    // two or more days and the next column 1 run of five or more.
    text += alignRight(QString::number(runs[0] - runs[1]), 10) + u'\t';
    text += alignRight(QString::number(runs[0] - runs[1] - runs[2] - runs[3] - runs[4]), 10);
    text += kCrLf;
  }
  return text;
}

// The last answer is offered again as the next default, so the user can alter one field and
// compare. An empty answer ends the survey, and so does leaving the message box with anything but
// 1.
void WeekWorkDaysSurvey() {
  if (!PrepareAnalysis()) return;
  const QString prompt = QStringLiteral("勤務番号(0 は全勤務)　基点曜日(1:日～7:土)") + kCrLf +
                         QStringLiteral("NG長(チェック日数:省略可)　を入力") + kCrLf + kCrLf +
                         QStringLiteral("例：1 , 2 , 6　　勤務番号:1　基点:月曜　6:NG長");
  QString answer = QStringLiteral("0 , 1");
  for (;;) {
    bool cancelled = false;
    answer =
        ui::services().inputBox(prompt, QStringLiteral("週間勤務日数調査"), answer, &cancelled);
    if (answer.isEmpty()) return;
    const int pressed = common::MyMsgBox(surveyText(readSurveyAnswer(answer)), 1,
                                         QStringLiteral("週間勤務日数調査　続行しますか？"), 800,
                                         500, 0, {}, -1, {}, -1, {}, -1, 1);
    if (pressed != 1) return;
  }
}

// Works on work days: fewer worked than planned means extra days off. With 20 planned, 18 worked
// gives 2; 22 worked gives 0 when 2 days are allowed and -1 when only 1 is. The -1 is a flag, not
// the size of the shortage.
float GetDayOffDiff(int member) {
  const PeriodState& p = period();
  const double plan = p.PlanWorkDays[member].toDouble();
  if (plan == p.Day_Cnt) return 0;
  const auto d = static_cast<float>(plan - p.WorkDays[member]);
  if (d >= 0) return d;
  return d + p.AllowDays[member].toDouble() >= 0 ? 0.0f : -1.0f;
}

// Members whose verdict is 0, including those short within tolerance, get no line.
float GetDayOffDeviation(QString& text) {
  const PeriodState& p = period();
  int shortMembers = 0, extraMembers = 0;
  for (int r = 1; r <= p.Member_Cnt; ++r) {
    const float g = GetDayOffDiff(r);
    if (g == 0) continue;
    ++(g < 0 ? shortMembers : extraMembers);
    const int actual = vb::CLng(p.Day_Cnt - static_cast<double>(p.WorkDays[r]));
    const int planned = vb::CLng(p.Day_Cnt - p.PlanWorkDays[r].toDouble());
    // The printed difference is the real one: a member 3 days off short shows -3 although the
    // verdict was -1.
    text += kCrLf + common::PadLeftB(r, 3) + u' ' +
            common::PadLeftB(p.MemberList(r, membercol::Id), 8) + QStringLiteral(" : ") +
            common::PadLeftB(actual - planned, 3) + QStringLiteral("   (") +
            common::PadLeftB(actual, 2) + u'/' + common::PadRightB(planned, 2) + u')';
  }
  if (!text.isEmpty())
    text = QStringLiteral(" No       Id :  ± (実績/予定)") + kCrLf + QString(30, u'-') + text;
  // A shortage outweighs extras: 2 members short and 3 with extra days give -2, so the sign alone
  // tells whether anyone is short.
  return shortMembers > 0 ? static_cast<float>(-shortMembers) : static_cast<float>(extraMembers);
}

std::optional<QString> UnmetConditionReport(bool noReload) {
  if (!noReload) {
    // One load: a read that fails stops it (told by the load), and nothing
    // is judged of what it could not read.
    const PeriodLoad load(QStringLiteral("解析前の読み込み"), LoadScope::Own);
    // Reservations are skipped. The conditions are loaded first; the day count for the roster read
    // is taken from the period state afterwards.
    作成条件読込(true);
    if (load.failed()) return std::nullopt;
    過去結果読込();
    int last = period().Day_Cnt;
    ReadTimeTable(1, last, false);
    if (load.failed()) return std::nullopt;
  }
  QString text;
  // A required group condition whose group is gone: no roster meets it.
  for (const auto& [no, group] : period().CombGroupsGone)
    if (const GroupConditionPlace at = GroupConditionOf(no); at.requiring)
      text += QStringLiteral(
                  "グループ組み合わせ必須条件 %1：グループNo=%2 がありません"
                  "（削除されたグループ）。「要員設定」で選び直して下さい。")
                  .arg(at.place)
                  .arg(group) +
              kCrLf;
  for (int d = 1; d <= period().Day_Cnt; ++d) {
    QString reason;
    // 0 means unmet here and -1 met. The check stops at the first unmet record, so a day yields
    // one line at most, even when several records fail.
    if (generator::ChkHissuCombo(d, reason) != 0) continue;
    const QStringList fields = reason.split(u',');
    auto number = [&](int i) { return vb::CLng(vb::Val(field(fields, i))); };
    // The positions follow the text ChkHissuCombo builds: record, shift, head count, effort, held.
    // A change of order there must be repeated here.
    const int index = number(0), shift = number(1), held = number(4);
    text += common::FormatPeriodDay(d, QStringLiteral("yyyy/mm/dd")) + u' ';
    // Records 1 to 5 print as individual conditions, higher ones as group conditions counted from
    // 1 again: record 7 is group condition 2.
    text += index <= 5 ? QStringLiteral("個人条件No=") + common::PadLeftB(index, 2)
                       : QStringLiteral("Grp条件No =") + common::PadLeftB(index - 5, 2);
    text += QStringLiteral("：勤務=") + common::PadLeftB(shift, 2) + u' ' +
            common::PadRightB(common::GetShiftName(shift), 8);
    text += QStringLiteral("：確保=") + common::PadRightB(held, 2) + QStringLiteral(" 必要=") +
            common::PadRightB(number(2), 2);
    if (number(3) == 1) text += QStringLiteral(" 非厳守:オン");
    text += kCrLf;
  }
  return text;
}

}  // namespace model
