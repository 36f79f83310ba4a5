/*
 * Turns the evaluation value and its components into fixed-width text, shows it and logs it.
 * AnalyzeDispersion drives the usual path: it prepares the analysis, reads the clock, lets
 * BuildResultReport join the component report, the weight listing and the debug dump, and hands
 * the text to ShowResultReport. BuildEvalReport works the components out from the current roster
 * and sets them beside an EvalSnapshot, so a snapshot has to be taken before the roster changes
 * for the marks to show anything. Headings and value lines take their widths from the same
 * constants, which keeps the columns in line. The weights, shift types and priority settings are
 * read from the shared period state.
 */
#include "generator/eval_report.h"

#include <QStringList>
#include <cmath>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/file_routines.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "generator/creation_load.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/memory_dump.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Passed as the kind of one-day run. The evaluation compares with this exact text and takes
// anything else as rest, so a change here alone would turn the work figures into rest figures
// without an error.
const QString kWork = QStringLiteral("勤務");
const QString kRest = QStringLiteral("休み");

// Shared by EvalReportHeader and ReportLines. With comparison a line is 24 + 10 + 10 + 6 + 6 = 56
// bytes wide, without it 24 + 10 + 6 = 40.
constexpr int kLabelWidth = 24;
constexpr int kValueWidth = 10;
constexpr int kWeightWidth = 6;
constexpr int kChangeWidth = 6;

// The before and change columns vanish without comparison.
int beforeWidth(bool compare) { return compare ? kValueWidth : -kValueWidth; }
// The negative width is what makes the padding routine drop the column, so the callers can
// concatenate the same pieces in both layouts.
int changeWidth(bool compare) { return compare ? kChangeWidth : -kChangeWidth; }

// The deviation components are Empty for a roster without members or shift types; the report shows
// them as 0.
float single(const vb::Variant& v) { return v.isEmpty() ? 0.0f : v.toSingle(); }

// ",v1,...,vS," of a per-shift component.
QString perShiftText(vb::Variant (*component)(int32_t)) {
  // The leading comma puts an empty piece at index 0 when the text is split, so piece r belongs to
  // display row r. Rest types are written too, although the table leaves them out; skipping them
  // here would shift the later rows.
  QString text = QStringLiteral(",");
  for (int r = 1; r <= model::period().Shift_Cnt; ++r)
    text += component(common::GetShiftNoFromRow(r)).toString() + u',';
  return text;
}

// Collects the report text line by line. The value arguments are non-const references because
// ChangeMark rounds them in place, so callers pass variables they can afford to have changed.
class ReportLines {
 public:
  explicit ReportLines(bool compare) : m_compare(compare) {}

  void header(const QString& title) {
    m_text += EvalReportHeader(m_compare, title) + RuleLine(QStringLiteral("-"), 45);
  }
  void summary(const QString& label, vb::Variant& after, vb::Variant& before,
               const QString& weight) {
    line(common::PadLeftB(label, kLabelWidth), FormatEvalCell(after, kValueWidth),
         FormatEvalCell(before, beforeWidth(m_compare)), weight, after, before);
  }
  // Counts end where the integer part of the decimal lines ends.
  void count(const QString& label, vb::Variant& after, vb::Variant& before, const QString& weight) {
    // Six blanks stand in for the point, the three decimals and the two trailing blanks of a
    // decimal cell. A count of 12 becomes "12" plus six blanks, padded on the left to ten: its
    // last digit falls in column 4, as the units digit of FormatEvalCell does.
    const QString pad = QStringLiteral("      ");
    line(common::PadLeftB(label, kLabelWidth),
         common::PadLeftB(after.toString() + pad, kValueWidth),
         common::PadLeftB(before.toString() + pad, beforeWidth(m_compare)), weight, after, before);
  }
  void shiftLine(int32_t s, vb::Variant& after, vb::Variant& before, const QString& weight) {
    // The number is right-aligned in 9 bytes so that the colons stand under each other, then the
    // label is filled up on the right. It reaches summary at its full width, so the left padding
    // there does not move it.
    const QString label = common::PadLeftB(s, 9) + u'：' + common::GetShiftAbbr(s) + u'(' +
                          common::GetShiftName(s) + u')';
    summary(common::PadRightB(label, kLabelWidth), after, before, weight);
  }
  void text(const QString& t) { m_text += t; }
  const QString& result() const { return m_text; }

 private:
  // The cells are formed before the mark rounds the values.
  void line(const QString& label, const QString& afterCell, const QString& beforeCell,
            const QString& weight, vb::Variant& after, vb::Variant& before) {
    m_text += label + afterCell + beforeCell + common::PadLeftB(weight, kWeightWidth) +
              common::PadLeftB(ChangeMark(before, after), changeWidth(m_compare)) + kCrLf;
  }

  bool m_compare;
  QString m_text;
};

// "0.0##秒", with whole minutes in front.
QString processingTime(qint64 start) {
  // The difference is reduced to 32 bits, so a millisecond counter that wraps at 32 bits between
  // the two readings still gives the short elapsed time.
  const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(ui::services().tickMs() - start));
  const float seconds = static_cast<float>(elapsed) / 1000.0f;
  // 75500 ms gives 75.5 seconds, 1 whole minute and a rest of 15.5, shown as "1分15.5秒". Below one
  // minute the minutes part is left out.
  const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  const double rest = static_cast<double>(seconds) - 60.0 * minutes;
  QString text = vb::Format(rest, QStringLiteral("0.0##")) + u'秒';
  if (minutes > 0) text = QString::number(minutes) + u'分' + text;
  return text;
}

// Rows of the per-shift table: this period's or the cumulative deviations.
void shiftTable(ReportLines& lines, const QString& title, vb::Variant (*component)(int32_t),
                const vb::Variant& beforeText, int32_t rate) {
  const model::PeriodState& p = model::period();
  lines.header(title);
  // Splitting ",v1,v2," gives an empty piece, v1, v2 and an empty piece, hence the index r without
  // an offset. An Empty snapshot value gives no piece for row 1 and up, and those rows fall back
  // to 0.
  const QStringList before = beforeText.toString().split(u',');
  for (int r = 1; r <= p.Shift_Cnt; ++r) {
    const int32_t s = common::GetShiftNoFromRow(r);
    // Rest types get no line, but r still advances, which keeps the lookup in the earlier values
    // aligned.
    if (common::IsRestShift(s)) continue;
    // The component wants the shift number, while the earlier values are found by display row; the
    // two differ as soon as the display order is not the number order.
    vb::Variant after = component(s).toSingle();
    vb::Variant was = r < before.size() ? vb::Variant(before[r]) : vb::Variant(0);
    // The weight column carries the priority rate on the line of the priority shift and stays
    // blank on the others.
    lines.shiftLine(s, after, was, s == p.PriorityShift ? QString::number(rate) : QString());
  }
}

// Goes through the text form so that numbers and the text pieces of the per-shift snapshot are
// read the same way before they are compared.
double numberOf(const vb::Variant& v) { return vb::Val(v.toString()); }

}  // namespace

void TakeEvalSnapshot(EvalSnapshot& snapshot) {
  // Clears what an earlier use left behind, so the indexes not set below are Empty again.
  snapshot = EvalSnapshot();
  // Besides giving the value, this call stores the missing planned work days of the members in the
  // period state.
  snapshot.now[0] = CalcEvaluation();
  snapshot.now[1] = ShiftDevNow(-1);
  snapshot.total[1] = ShiftDevTotal(-1);
  // Calls the component once per display row, and each call recounts the roster, so this is a
  // costly part of the snapshot.
  snapshot.now[2] = perShiftText(ShiftDevNow);
  snapshot.total[2] = perShiftText(ShiftDevTotal);
  snapshot.now[3] = HolidayDevNow();
  snapshot.total[3] = HolidayDevTotal();
  snapshot.now[4] = SingleRunCount(kWork);
  snapshot.now[5] = SingleRunCount(kRest);
  snapshot.now[6] = SingleRunSpread(kWork);
  snapshot.now[7] = SingleRunSpread(kRest);
}

QString BuildEvalReport(qint64 start, const EvalSnapshot* before, bool compare,
                        const QString& lead) {
  const model::PeriodState& p = model::period();
  // Works on a copy, because ChangeMark rounds the earlier values while the lines are written and
  // the caller's snapshot must keep its full precision.
  EvalSnapshot was = before ? *before : EvalSnapshot();
  auto& b = was.now;
  auto& u = was.total;
  std::array<vb::Variant, 11> n, t;
  // These are worked out before processingTime is called below, so the time shown includes them.
  // The per-shift tables are calculated afterwards and are not in it.
  n[0] = CalcEvaluation();
  n[1] = single(ShiftDevNow(-1));
  t[1] = single(ShiftDevTotal(-1));
  n[3] = single(HolidayDevNow());
  t[3] = single(HolidayDevTotal());
  n[4] = static_cast<float>(SingleRunCount(kWork));
  n[5] = static_cast<float>(SingleRunCount(kRest));
  n[6] = single(SingleRunSpread(kWork));
  n[7] = single(SingleRunSpread(kRest));

  ReportLines lines(compare);
  lines.text(lead + QStringLiteral("処理時間 ") + processingTime(start) + kCrLf);
  const auto weight = [](int32_t w) { return QString::number(w); };
  lines.header(QString());
  lines.summary(QStringLiteral("【荷重分散計】 "), n[0], b[0], QString());
  lines.text(kCrLf);
  lines.summary(QStringLiteral("[累計]　"), t[1], u[1], weight(p.WeightTotalDays));
  lines.summary(QStringLiteral("個別勤務計 今期 　"), n[1], b[1], weight(p.WeightEachDaysNow));
  lines.summary(QStringLiteral("[累計]　"), t[1], u[1], weight(p.WeightEachDays));
  lines.summary(QStringLiteral("休日出勤 今期 　"), n[3], b[3], weight(p.WeightHolidayWorkNow));
  lines.summary(QStringLiteral("[累計]　"), t[3], u[3], weight(p.WeightHolidayWork));
  lines.text(kCrLf);

  shiftTable(lines, QStringLiteral("今期 "), ShiftDevNow, b[2], p.PriorityRateNow);
  lines.text(kCrLf);
  shiftTable(lines, QStringLiteral("[累計]"), ShiftDevTotal, u[2], p.PriorityRate);
  lines.text(kCrLf + kCrLf + QStringLiteral("  --- 単勤(1日だけの勤務)、単休(1日だけの休み) ---") +
             kCrLf + kCrLf);

  lines.header(QString());
  lines.count(QStringLiteral("総数 単勤   "), n[4], b[4], weight(p.WeightSingleWorkTotalNow));
  lines.count(QStringLiteral("単休   "), n[5], b[5], weight(p.WeightSingleRestTotalNow));
  lines.summary(QStringLiteral("分散 単勤   "), n[6], b[6], weight(p.WeightSingleWorkSpreadNow));
  lines.summary(QStringLiteral("単休   "), n[7], b[7], weight(p.WeightSingleRestSpreadNow));
  return lines.result();
}

QString BuildWeightListing() {
  const model::PeriodState& p = model::period();
  const QString f = QStringLiteral("   ");
  const auto w = [](int32_t weight) { return common::PadLeftB(weight, 4); };
  const auto spaces = [](int n) { return QString(n, u' '); };
  QString text = QStringLiteral("  ■分散値計算 荷重パラメータ ■ =====================") + kCrLf;
  text += kCrLf;
  text += f + spaces(20) + QStringLiteral("荷重") + spaces(2) + spaces(9) + QStringLiteral("荷重") +
          kCrLf;
  text += spaces(4) + QString(50, u'-') + kCrLf;
  text += f + QStringLiteral("　今期  各勤務日数：") + w(p.WeightEachDaysNow) +
          QStringLiteral("　 [累計]：") + w(p.WeightEachDays) + kCrLf;
  text += f + QStringLiteral("　　　　　休日勤務：") + w(p.WeightHolidayWorkNow) +
          QStringLiteral("　       ：") + w(p.WeightHolidayWork) + kCrLf;
  text += f + QStringLiteral("　　　　　休み曜日：") + w(p.WeightRestWeekdayNow) + kCrLf + kCrLf;
  // Without a priority shift there is no number to look up for the label, so the whole block is
  // left out.
  if (p.PriorityShift > 0) {
    text += f + PriorityShiftLabel(26) + kCrLf;
    text += spaces(23) + w(p.PriorityRateNow) + QStringLiteral("         ：") + w(p.PriorityRate) +
            kCrLf + kCrLf;
  }
  const std::pair<const char16_t*, int32_t> singles[] = {
      {u"総数 単勤：", p.WeightSingleWorkTotalNow},
      {u"　　 単休：", p.WeightSingleRestTotalNow},
      {u"分散 単勤：", p.WeightSingleWorkSpreadNow},
      {u"　　 単休：", p.WeightSingleRestSpreadNow},
  };
  for (const auto& [label, weight] : singles)
    text += f + common::PadLeftB(QString::fromUtf16(label), 20) + w(weight) + kCrLf;
  return text + kCrLf;
}

QString EvalReportHeader(bool compare, const QString& title) {
  // The pieces follow the order and widths used by ReportLines::line; a column added to one has to
  // be added to the other.
  return common::PadLeftB(title, kLabelWidth) +
         common::PadRightB(compare ? QStringLiteral("　更新後") : QStringLiteral("　解析値"),
                           kValueWidth) +
         common::PadRightB(QStringLiteral("　更新前"), beforeWidth(compare)) +
         common::PadLeftB(QStringLiteral("荷重"), kWeightWidth) +
         common::PadLeftB(QStringLiteral("増減"), changeWidth(compare)) + kCrLf;
}

QString RuleLine(const QString& character, int count) {
  return QStringLiteral("     ") + character.repeated(count) + kCrLf;
}

QString FormatEvalCell(const vb::Variant& value, int width) {
  // FormatAligned gives 4 + 1 + 3 = 8 characters, and the padding adds two blanks on the right to
  // fill a ten-byte column. A negative width drops the cell.
  return common::PadRightB(FormatAligned(static_cast<float>(numberOf(value)), 4, 3), width);
}

QString ChangeMark(vb::Variant& before, vb::Variant& after) {
  // 1.2341 and 1.2344 both become 1.234 and get no mark, while 1.2341 against 1.2346 compares
  // 1.234 with 1.235 and shows a rise.
  const auto round3 = [](const vb::Variant& v) {
    return vb::roundHalfEven(numberOf(v) * 1000) / 1000;
  };
  before = round3(before);
  after = round3(after);
  const double b = before.toDouble(), a = after.toDouble();
  QString mark;
  if (b < a)
    mark = QStringLiteral("▲");
  else if (b > a)
    mark = QStringLiteral("▽");
  return common::PadLeftB(mark, 2);
}

QString FormatAligned(float value, int intWidth, int fracWidth) {
  QString t = vb::singleText(value);
  // The split below needs a point to give two pieces; a whole number such as 3 therefore becomes
  // "3.0".
  if (!t.contains(u'.')) t += QStringLiteral(".0");
  // Blanks on both sides let the cuts reach their full width. For 12.5 the pieces are "    12" and
  // "5    ", cut to "  12" and "5  ", which gives "  12.5  ".
  const QString pad(t.size(), u' ');
  const QStringList pieces = (pad + t + pad).split(u'.');
  return pieces[0].right(intWidth) + u'.' + pieces[1].left(fracWidth);
}

QString PriorityShiftLabel(int width) {
  const int32_t s = model::period().PriorityShift;
  return common::PadLeftB(QStringLiteral("優先勤務　") + QString::number(s) + u'：' +
                              common::GetShiftAbbr(s) + u'(' + common::GetShiftName(s) + u')',
                          width);
}

void AnalyzeDispersion(bool withSnapshot) {
  shell::ShellState& sh = shell::state();
  model::period().AllSecured = -1;
  sh.StopFlag = 0;
  if (!model::PrepareAnalysis()) return;
  // Read after the preparation, so the processing time leaves that out but includes the snapshot
  // when one is asked for.
  const qint64 start = ui::services().tickMs();
  if (withSnapshot) {
    EvalSnapshot unused;
    TakeEvalSnapshot(unused);
  }
  common::DspSplash(QString());
  ShowResultReport(BuildResultReport(start, nullptr), QStringLiteral("処理結果"), 1000, true);
}

QString BuildResultReport(qint64 start, const EvalSnapshot* before) {
  QString text =
      BuildEvalReport(start, before, before != nullptr, QString()) + kCrLf + BuildWeightListing();
  if (shell::state().DebugMode != 0) text += GetMemoryDump();
  return text;
}

void ShowResultReport(const QString& text, const QString& title, int debugWidth, bool log) {
  ui::ControlWindow& window = ui::controlWindow();
  // A result worked out from a read that failed is no result.
  if (!common::TellDone([&] {
        common::MyMsgBox(text, ui::vbOKOnly, title,
                         shell::state().DebugMode != 0 ? debugWidth : 500, 450);
      })) {
    // The window order is restored on this path as well; only the log and the menu are left as
    // they were.
    window.ApplyWindowOrder();
    return;
  }
  // The file is written first because the menu entry is enabled by the length the file has
  // afterwards.
  if (log) {
    common::WriteResultLog(text, true);
    window.setMenuEnabled(
        QStringLiteral("mnu実行結果ログ表示"), -1,
        common::GetFileLen(common::logFolder() + QStringLiteral("/log_result.txt")) > 0);
  }
  window.ApplyWindowOrder();
}

}  // namespace generator
