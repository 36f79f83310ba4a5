/*
 * Builds the texts and lists with which a user examines the roster on the screen: how often
 * members share given shifts, which shifts a member could take on each day, and which cells two
 * members could exchange. Each of the three commands first has PrepareAnalysis load the shared
 * period state, then asks for input in a loop until the box comes back empty. Anonymous helpers
 * turn that state into text or rows. Exchange candidates are kept in the generator state and
 * passed to a view installed from outside; the remaining functions carry out an exchange and
 * refresh colours and tallies.
 */
#include "generator/diagnostic_lists.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/cp932.h"
#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/text_array.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "generator/cell_rules.h"
#include "generator/creation_load.h"
#include "generator/generator_state.h"
#include "generator/shift_counts.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBusy = QStringLiteral("処理中・・・・");

model::PeriodState& p() { return model::period(); }

// The next answer of a command that asks until its box is left empty.
QString ask(const QString& prompt, const QString& title, const QString& defaultText) {
  // The flag is read by nobody: the commands end on an empty text alone.
  bool cancelled = false;
  return ui::services().inputBox(prompt, title, defaultText, &cancelled);
}

void badId() {
  ui::services().msgBox(QStringLiteral("ID不正"), ui::vbOKOnly, shell::state().AppTitle);
}

// Takes the number at the start of the text, so "12 *" gives ID 12 and the option mark does no
// harm. The callers treat a negative row as an unknown ID.
int memberOfId(const QString& text) {
  return common::GetMemberRowFromId(vb::CLng(common::LeadingNumber(vb::Variant(text))));
}

QString shiftLabel(int32_t s) { return QString::number(s) + u':' + common::GetShiftAbbr(s); }

QString memberLabel(int m) {
  return QString::number(m) + u':' + QString::number(common::GetMemberIdFromRow(m)) + u' ' +
         common::GetMemberNameFromRow(m);
}

// Builds a square table, members down and across, whose cells hold the combined count for the pair
// over all shifts entered. It ends with the question that the calling box asks.
QString comboCountText(const QStringList& pieces) {
  std::vector<int32_t> shifts;
  QString text = QStringLiteral("調査勤務 ");
  for (const QString& piece : pieces) {
    const auto s = static_cast<int32_t>(common::LeadingNumber(vb::Variant(piece)));
    shifts.push_back(s);
    text += QStringLiteral("  ") + shiftLabel(s);
  }
  text += QStringLiteral(" の合計回数") + kCrLf + kCrLf;
  // Every column is one wider than the longest ID, so neighbours never touch: a longest ID of 4
  // digits gives 5. The minimum of 2 leaves room for the "--" of the diagonal.
  int w = 2;
  for (int r = 1; r <= p().Member_Cnt; ++r)
    w = std::max(w, cp932::byteWidth(QString::number(common::GetMemberIdFromRow(r))) + 1);
  text += QString(w, u' ');
  for (int c = 1; c <= p().Member_Cnt; ++c)
    text += common::PadLeftB(common::GetMemberIdFromRow(c), w);
  text += kCrLf;
  for (int r = 1; r <= p().Member_Cnt; ++r) {
    text += common::PadLeftB(common::GetMemberIdFromRow(r), w);
    for (int c = 1; c <= p().Member_Cnt; ++c) {
      if (c == r) {
        text += common::PadLeftB(QStringLiteral("--"), w);
        continue;
      }
      // Counts add up per number entered, so "2 2" counts shift 2 twice. A number of 0 or less
      // appears in the heading but adds nothing.
      int n = 0;
      for (int32_t s : shifts)
        if (s > 0) n += model::CntComboDays(s, r, c, -1, -1, -1);
      text += common::PadLeftB(n, w);
    }
    text += kCrLf;
  }
  return text + kCrLf + common::PadLeftB(QStringLiteral("続行しますか？"), 80);
}

// Lists, day by day, the verdict of ChkAssignable for each target shift: an empty reason is a
// circle, any other a cross with the reason. Days left without a line are omitted altogether.
QString adjustableText(int m, bool all, const std::vector<int32_t>& shifts) {
  QString text = memberLabel(m) + kCrLf + QString(47, u'-') + kCrLf;
  for (int d = 1; d <= p().Day_Cnt; ++d) {
    QString lines;
    // Starts at 1: element 0 of the target list is not a shift to examine.
    for (size_t k = 1; k < shifts.size(); ++k) {
      const int32_t sh = shifts[k];
      const QString reason = ChkAssignable(m, sh, d, 0, 0);
      // A reason that opens with a bracket is shown only when the user added "*" to the ID.
      if (reason.startsWith(u'(') && !all) continue;
      lines += u'\t' + common::PadLeftB(sh, 2) + u':' +
               common::PadRightB(common::GetShiftAbbr(sh), 6) + u' ' +
               (reason.isEmpty() ? QStringLiteral("〇 ") : QStringLiteral("× ") + reason) + kCrLf;
    }
    if (!lines.isEmpty())
      text += common::FormatPeriodDay(d, QStringLiteral("mm/dd(aaa)")) + kCrLf + lines;
  }
  return text;
}

double remainingWorkDays(int m) { return common::GetPlanWorkDays(m) - model::CountWorkDays(m); }

// Splits the code into three decimal groups before its explanation: 12034005 gives 12, 34 and 5.
// The values SwapReasonText returns through its arguments are not used here, only its text.
QString reasonBlock(int32_t code) {
  int32_t reason = 0;
  int32_t secondId = 0;
  int32_t firstId = 0;
  const QString text = SwapReasonText(code, reason, secondId, firstId);
  return common::PadLeftB(common::ZeroToSpc(code / 1000000), 2) + u',' +
         common::PadRightB(common::ZeroToSpc((code / 1000) % 1000), 2) + u' ' +
         common::PadLeftB(code % 1000, 3) + u':' + text;
}

// Run while the cells of m and i on the day are exchanged.
QString candidateLine(int m, int i, int d, int32_t c, int32_t u, bool refused, int32_t code) {
  // Taken while the exchange is in place, whereas c and u are the shifts from before it.
  const double gap = std::fabs(remainingWorkDays(m) - remainingWorkDays(i));
  // Tab-separated columns. The first shows the day of the month, the last the day's index in the
  // period; the reason column is 50 wide whether or not it is filled.
  const QStringList fields{
      common::PadLeftB(common::GetMonthDay(d), 3) + u'日',
      shiftLabel(c),
      refused ? QStringLiteral("<…>") : QStringLiteral("<==>"),
      common::PadLeftB(i, 3) + u':' + QString::number(common::GetMemberIdFromRow(i)),
      shiftLabel(u),
      common::ZeroToSpc(gap),
      refused ? common::PadRightB(reasonBlock(code), 50) : QString(50, u' '),
      QString(),
      QString::number(d)};
  return fields.join(u'\t');
}

// Tries each exchange on the live roster, has it judged there, and takes it back before the next
// one.
QStringList swapCandidates(int m, bool restOnly, bool all) {
  QStringList items;
  for (int d = 1; d <= p().Day_Cnt; ++d) {
    for (int i = 1; i <= p().Member_Cnt; ++i) {
      if (i == m) continue;
      const int32_t c = p().Time_Table[m][d];
      const int32_t u = p().Time_Table[i][d];
      // Equal shifts would change nothing. With restOnly a pair is kept only if the product is
      // below 1: 3 and 0 give 0 and stay, 3 and 2 give 6 and are skipped. The 64-bit product
      // cannot overflow.
      if (c == u || (restOnly && static_cast<int64_t>(c) * u >= 1)) continue;
      SwapCell(m, i, d);
      int32_t code = 0;
      const bool refused = ChkSwappable(kModeWorkDays, d, m, i, code) == -1;
      if (!refused || all) items << candidateLine(m, i, d, c, u, refused, code);
      // The same call again restores both cells. Any way out of this block added between the two
      // calls would leave the roster exchanged.
      SwapCell(m, i, d);
    }
  }
  return items;
}

// The request is stored before the view is called, so lastSwapListRequest returns it even when no
// view is installed.
void showSwapList(const SwapListRequest& request) {
  state().SwapList = request;
  if (state().SwapListView) state().SwapListView(request);
}

}  // namespace

void DspComboCountList() {
  if (!model::PrepareAnalysis()) return;
  QString last = QStringLiteral("1");
  const QString prompt = QStringLiteral("調べる勤務番号を入力。") + kCrLf +
                         QStringLiteral("複数の勤務での合計回数を求める場合はスペース区切り") +
                         kCrLf + kCrLf + QStringLiteral("　1個の場合： ") + u'2' + kCrLf +
                         QStringLiteral("　3個の場合： ") + QStringLiteral("2 3 4");
  for (;;) {
    const QString answer = ask(prompt, QStringLiteral("勤務組合せの回数一覧"), last);
    if (answer.isEmpty()) return;
    last = answer;
    const QString text = comboCountText(common::HalfWidth(answer).split(u' '));
    // Any result but 1 ends the command; 1 asks for the next shifts, with the last answer as the
    // default.
    if (common::MyMsgBox(text, 1, QStringLiteral("組合せ回数一覧"), 700, 500, 0, QString(), -1,
                         QString(), -1, QString(), -1, 1) != 1)
      return;
  }
}

void DspAdjustableList() {
  common::DspSplash(kBusy);
  const bool prepared = model::PrepareAnalysis();
  // Cleared before the result is tested, so that a failed load does not leave the busy notice
  // standing.
  common::DspSplash(QString());
  if (!prepared) return;
  std::vector<int32_t> shifts;
  GetTargetShiftList(shifts);
  const QString id1 = QString::number(common::GetMemberIdFromRow(1));
  QString last = id1 + u' ';
  const QString prompt = QStringLiteral("調査対象のIDを入力") + kCrLf + kCrLf +
                         QStringLiteral("未割当てのみ： 　　　") + id1 + u' ' + kCrLf +
                         QStringLiteral("割当て済みも含む：　") + id1 + u' ' +
                         QStringLiteral("* 　(「*」を付加）") + kCrLf + kCrLf +
                         QStringLiteral("例：") + id1;
  for (;;) {
    const QString answer = ask(prompt, QStringLiteral("勤務日数調整可否一覧"), last);
    if (answer.isEmpty()) return;
    const int m = memberOfId(answer);
    if (m < 0) {
      badId();
      continue;
    }
    // Reached only with a known ID, so after a wrong one the box offers the last accepted answer
    // again.
    last = answer;
    common::MyMsgBox(adjustableText(m, answer.contains(u'*'), shifts), 0, QString(), 600, 400);
  }
}

void DspSwappableList() {
  if (!model::PrepareAnalysis()) return;
  const QString p1 = common::PadLeftB(common::GetMemberIdFromRow(1), 6);
  QString last = p1.trimmed() + QStringLiteral(" -");
  const QString prompt = QStringLiteral("調査対象のIDを入力") + kCrLf +
                         QStringLiteral("休みと勤務の交換　スペース　- (マイナス)を入力") + kCrLf +
                         QStringLiteral("交換不可も含める　スペース　* (アスタリスク)を入力") +
                         kCrLf + kCrLf + QStringLiteral("例") + kCrLf + p1 +
                         QStringLiteral("　　交換可能な全て") + kCrLf + p1 +
                         QStringLiteral(" -　片方が休みの場合のみ") + kCrLf + p1 +
                         QStringLiteral(" *　交換不可も含める");
  for (;;) {
    const QString answer = ask(prompt, QStringLiteral("入替可能判定"), last);
    if (answer.isEmpty()) return;
    const bool restOnly = answer.contains(u'-');
    const bool all = answer.contains(u'*');
    const int m = memberOfId(common::HalfWidth(answer).split(u' ').first());
    if (m < 0) {
      badId();
      continue;
    }
    last = answer;
    common::DspSplash(kBusy);
    // Loaded anew for each accepted answer, because the roster on the screen may have changed
    // since the last list, for instance by an exchange through SwapPairAndRecount.
    if (!model::PrepareAnalysis()) {
      common::DspSplash(QString());
      return;
    }
    SwapListRequest request;
    request.lstItem = swapCandidates(m, restOnly, all);
    // Set before the message rows go in: an empty result then shows its message in a disabled
    // list, where it cannot pass for a candidate.
    request.frItemEnabled = !request.lstItem.isEmpty();
    if (!request.frItemEnabled)
      request.lstItem << QString() << QStringLiteral("交換可能な勤務は有りません！\t");
    common::DspSplash(QString());
    request.lblPromptTop = memberLabel(m);
    // The wider window makes room for the reasons, which appear only when refused exchanges are
    // included.
    request.width = all ? 650 : 450;
    request.height = 450;
    showSwapList(request);
  }
}

// Changes the roster itself, unlike the trial exchanges of swapCandidates: the cells are swapped
// first, then shown, then colours and tallies are brought up to date.
void SwapPairAndRecount(int memberA, int memberB, int day) {
  SwapCell(memberA, memberB, day);
  model::DspPairCells(memberA, memberB, day);
  RecolourAndRetally();
}

void RecolourAndRetally() {
  model::勤務色設定();
  model::TallyPeriod();
  model::TallyPast();
  model::TallyTotal();
  model::休み色設定();
}

// Joins fields 0 to n, so n + 1 of them, each followed by a space. Fields the line lacks count as
// empty: "a", tab, "b" with n = 3 gives "a b" and three spaces.
QString JoinLineFields(const QString& line, int n) {
  const QStringList fields = line.split(u'\t');
  QString joined;
  for (int i = 0; i <= n; ++i) joined += (i < fields.size() ? fields[i] : QString()) + u' ';
  return joined;
}

// An empty view is allowed: lists are then stored but not displayed.
void SetSwapListWindowView(SwapListWindowView view) { state().SwapListView = std::move(view); }

// The reference is to the shared state, so the next list overwrites what it shows; copy it to keep
// it.
const SwapListRequest& lastSwapListRequest() { return state().SwapList; }

}  // namespace generator
