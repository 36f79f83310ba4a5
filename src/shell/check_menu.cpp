/*
 * Runs checks on the roster and shows each result in a message window. ChkHissuMember and
 * ChkHissuPattern find out about a failed read in their own way; the other commands call
 * PrepareAnalysis first and return without a report when it gives false. A generator or model
 * function then supplies the finding as text or as a list of runs, which DayOnCntText and
 * DayOffCntText turn into text. Except for the all-clear of ChkDayOnCnt, results go through
 * showFinding, which picks the wording and the frame.
 */
#include "shell/check_menu.h"

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/msg_box.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "generator/alert_reports.h"
#include "generator/check_reports.h"
#include "generator/creation_load.h"
#include "generator/flex_staffing.h"

namespace model {

using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kCopyHint = u" - Ctrl+C でコピー可"_s;
constexpr long kPlain = 1;
constexpr long kRich = -1;

// How a report's message window looks; the title "" is the program's.
struct Frame {
  QString title;
  int width = 0;
  int height = 0;
  // A frame written without a mode gets this default: {u"正常結果", 300, 400} is shown with kRich,
  // while the shortage frame beside it asks for kPlain.
  long mode = kRich;
};

void show(const QString& text, const Frame& frame) {
  common::MyMsgBox(text, ui::vbOKOnly, frame.title, frame.width, frame.height, 0, QString(), -1,
                   QString(), -1, QString(), -1, frame.mode);
}

// A finding in its frame, or the text for none in the frame for none: that
// all is well is said only when everything could be read.
void showFinding(const QString& text, const QString& noneText, const Frame& found,
                 const Frame& none) {
  // Empty text is the sole sign of no finding, so a caller may put a heading only before text that
  // is not empty; a heading alone would be shown as a finding.
  if (text.isEmpty())
    common::TellDone([&] { show(noneText, none); });
  else
    show(text, found);
}

void showMinKinmu(const QString& text) {
  const Frame frame{u"勤務回数下限調査"_s + kCopyHint, 500, 400};
  showFinding(text, u"勤務回数下限未満はありません！"_s, frame, frame);
}

// One line for a run of days. The last day counts the first one in, hence the minus 1: a run of 7
// from day 3 is shown as days 3 to 9. The member is a row of MemberList, printed before the Id and
// name read from that row.
QString runLine(int length, int firstDay, int member) {
  const PeriodState& p = period();
  const QString form = u"dd(aaa)"_s;
  return common::PadLeftB(length, 2) + u"日: "_s + common::FormatPeriodDay(firstDay, form) + u'～' +
         common::FormatPeriodDay(firstDay + length - 1, form) + u"　　"_s +
         common::PadLeftB(member, 2) + u": "_s + p.MemberList(member, membercol::Id).toString() +
         u'　' + p.MemberList(member, membercol::氏名).toString() + kCrLf;
}

}  // namespace

QString DayOnCntText(const std::vector<WorkRunEntry>& list) {
  const PeriodState& p = period();
  QString text = u"連続勤務日数上限超過（予約以外）："_s + QString::number(p.MaxWorkRun) + u'日' +
                 kCrLf + u"　一日超過許可："_s + (p.FazyWorkRun != 0 ? u"True"_s : u"False"_s) +
                 kCrLf + u"　適用リトライ回数："_s + QString::number(p.TryCount) + u"回以降"_s +
                 kCrLf + kCrLf;
  for (const WorkRunEntry& e : list) text += runLine(e.length, e.firstDay, e.member);
  return text;
}

QString DayOffCntText(const std::vector<RestRunEntry>& list) {
  QString text = u"自動割当の休みから始まる超過連続数"_s + kCrLf + QString(44, u'-') + kCrLf +
                 kCrLf + u"連続休み日数上限： "_s + QString::number(period().MaxRestRun) + u'日' +
                 kCrLf + kCrLf;
  // The member's row is the part of the label before its first colon: "12:x" gives 12. A part that
  // is no number gives 0, as toInt does.
  for (const RestRunEntry& e : list)
    text += runLine(e.length, e.firstDay, e.label.section(u':', 0, 0).toInt());
  return text;
}

void ChkYoin() {
  if (!PrepareAnalysis()) return;
  const Frame frame{u"要員確保調査"_s + kCopyHint, 500, 400};
  showFinding(generator::GetYoinShort(), u"要員確保不足はありません！"_s, frame, frame);
}

void ChkHissuMember() {
  // No finding from a reload whose read failed (told by its load).
  const std::optional<QString> found = UnmetConditionReport(false);
  if (!found) return;
  // The report has three outcomes: no value stopped the command above, an empty text means the
  // conditions are met and is passed on bare, and other text gets its heading here.
  showFinding(found->isEmpty() ? *found : u"メンバー必須条件検査結果"_s + kCrLf + kCrLf + *found,
              u"必須メンバー不足は生じていません。"_s,
              {u"不足発生"_s + kCopyHint, 550, 400, kPlain}, {u"正常結果"_s, 300, 400});
}

void ChkWorkLowLimit() {
  if (!PrepareAnalysis()) return;
  showMinKinmu(generator::GetMinKinmuShort(false, false));
}

void ChkWorkLowLimitGrp() {
  if (!PrepareAnalysis()) return;
  showMinKinmu(generator::GetMinKinmuGrpShort());
}

void ChkDayOnCnt() {
  if (!PrepareAnalysis()) return;
  std::vector<WorkRunEntry> list;
  // The count decides before any text is built, because DayOnCntText writes its heading even for
  // an empty list and so never returns empty text.
  if (GetDayOnOverList(list) == 0) {
    common::TellDone(u"連続勤務日数の超過はありません！"_s, ui::vbOKOnly, shell::state().AppTitle);
    return;
  }
  show(DayOnCntText(list), {u"連続勤務日数超過発生"_s + kCopyHint, 500, 400});
}

void ChkDayOffCnt() {
  if (!PrepareAnalysis()) return;
  std::vector<RestRunEntry> list;
  const Frame frame{u"連続休み日数超過解析"_s, 400, 400, kPlain};
  // DayOffCntText also writes a heading for an empty list, so a count of zero is turned into empty
  // text here to reach the all-clear.
  const QString text = GetDayOffOverList(list) == 0 ? QString() : DayOffCntText(list);
  showFinding(text, u"連続休み日数の超過はありません！"_s, frame, frame);
}

void ChkKinsiPattern() {
  if (!PrepareAnalysis()) return;
  int fromDay = -1;
  showFinding(GetRuleViolationText(-1, fromDay), u"違反はありません！"_s,
              {u"連続勤務禁止パターン解析"_s + kCopyHint, 700, 400, kPlain},
              {u"連続勤務禁止パターン解析"_s, 300, 400});
}

void ChkHissuPattern() {
  // Must be made before the analysis runs, as it is asked afterwards whether a read failed
  // meanwhile. The text is then dropped even if it holds findings.
  const common::ReadWatch analysis;
  const QString found = GetHissuPatternText();
  // No finding from an analysis whose read failed (told by its load).
  if (analysis.failed()) return;
  showFinding(found, u"違反はありません！"_s,
              {u"連続勤務必須パターン解析"_s + kCopyHint, 750, 400, kPlain},
              {u"連続勤務必須パターン解析"_s, 300, 400});
}

void ChkFlexYoin() {
  if (!PrepareAnalysis()) return;
  const QString shortage = generator::GetFlexYoinShort();
  // The column heading and its rule are added only to a real shortage, so that an empty result
  // still leads to the all-clear.
  const QString text = shortage.isEmpty() ? shortage
                                          : u"       要求 不足     Grp　対象勤務番号"_s + kCrLf +
                                                QString(31, u'-') + kCrLf + shortage;
  const Frame frame{QString(), 400, 400};
  showFinding(text, u"不足無し"_s, frame, frame);
}

void ChkReserved() {
  if (!PrepareAnalysis()) return;
  const QString found = generator::GetUnheldReservations();
  showFinding(found.isEmpty() ? found : u"予約と異なる勤務の日"_s + kCrLf + kCrLf + found,
              u"予約勤務はすべて守られています。"_s,
              {u"予約勤務調査"_s + kCopyHint, 500, 400, kPlain}, {u"予約勤務調査"_s, 300, 400});
}

}  // namespace model
