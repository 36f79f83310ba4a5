/*
 * Finds one-day runs that an exchange between two members can remove, shows them and carries them
 * out after a yes. Both commands share run(), which takes its finder, labels and judge mode from a
 * Command. The finders try each candidate on the real roster through judgeRow and take it back, so
 * candidates are found independently of one another. That is why run() judges them again, in list
 * order, while the exchanges accumulate.
 */
#include "generator/single_day_runs.h"

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool rests(int member, int day) {
  return common::IsRestShift(model::period().Time_Table[member][day]);
}

void exchange(const SingleDaySwap& row) {
  SwapCell(row.member, row.other, row.day);
  if (row.laterDay > 0) SwapCell(row.member, row.other, row.laterDay);
}

// An exchange is its own inverse, so undoing repeats the same calls, in reverse order.
void undo(const SingleDaySwap& row) {
  if (row.laterDay > 0) SwapCell(row.member, row.other, row.laterDay);
  SwapCell(row.member, row.other, row.day);
}

// The judge reads the roster after the exchange, so the row's exchanges are
// made first; the two days of a lone work day are one move. The exchanges
// stay only when `keep` is set and the judge allows both days.
bool judgeRow(const SingleDaySwap& row, const QString& mode, bool keep) {
  exchange(row);
  int32_t code = 0;
  // Both days are already exchanged when the first one is judged, so each verdict takes the whole
  // move into account. A laterDay of 0 skips the second question.
  const bool allowed =
      ChkSwappable(mode, row.day, row.member, row.other, code) == 0 &&
      (row.laterDay == 0 || ChkSwappable(mode, row.laterDay, row.member, row.other, code) == 0);
  if (!allowed || !keep) undo(row);
  return allowed;
}

const QString kWorkMode;  // work-day tests off, rest-run test on

// The first later day that member m can take from o for the lone work day d.
int laterDayFor(int d, int m, int o) {
  const model::PeriodState& p = model::period();
  for (int d2 = d + 1; d2 <= p.Day_Cnt - 1; ++d2) {
    // The member must rest on the later day to take over work there. A rest run of exactly two is
    // left alone, since losing one of its days would create a lone day off.
    if (!rests(m, d2) || model::GetRestRunLength(m, d2) == 2 ||
        model::GetShiftRunLength(m, d2, -1, -1) == 2)
      continue;
    if (judgeRow({d, d2, m, o}, kWorkMode, false)) return d2;
  }
  // 0 can stand for "none" because a later day is at least 3 here.
  return 0;
}

// What differs between the two commands: the finder, the run kind and label for the count, and the
// mode handed to the judge.
struct Command {
  long (*find)(SwapList&);
  const char16_t* runKind;
  const char16_t* countLabel;
  const QString& mode;
};

const Command kWorkCommand{FindSingleWorkSwaps, u"勤務", u"単日勤務個数 =", kWorkMode};
const Command kDayOffCommand{FindSingleDayOffSwaps, u"休み", u"単日休み個数 =", kModeWorkDays};

// Counted afresh at each call, so the same function gives the number before the question and the
// number after the exchanges.
QString countText(const Command& c) {
  return QString::fromUtf16(c.countLabel) +
         QString::number(model::SumRunsByLength(QString::fromUtf16(c.runKind), 1, 0, 0));
}

void run(const Command& c) {
  ui::UiServices& ui = ui::services();
  const QString title = shell::state().AppTitle;
  SwapList list;
  if (c.find(list) == 0) {
    ui.msgBox(
        countText(c) + kCrLf + kCrLf + QStringLiteral("入れ替え可能な箇所はありませんでした。"),
        ui::vbOKOnly, title);
    return;
  }
  const QString question = countText(c) + kCrLf + kCrLf + SwapListText(list) + kCrLf +
                           QStringLiteral("入替可能です。実行しますか？");
  if (ui.msgBox(question, ui::vbYesNo, title) != ui::vbYes) return;
  // An earlier exchange may have changed what a later row would break.
  SwapList applied;
  for (const SingleDaySwap& row : list) {
    if (!judgeRow(row, c.mode, true)) continue;
    model::DspPairCells(row.member, row.other, row.day);
    if (row.laterDay > 0) model::DspPairCells(row.member, row.other, row.laterDay);
    // Rows refused on the second judging are left out, so the closing message lists just what was
    // exchanged.
    applied.push_back(row);
  }
  ui.msgBox(SwapListText(applied) + kCrLf + kCrLf + QStringLiteral("を入れ替えました。") + kCrLf +
                kCrLf + countText(c),
            ui::vbOKOnly, title);
}

}  // namespace

long FindSingleWorkSwaps(SwapList& list) {
  const model::PeriodState& p = model::period();
  list.clear();
  // The first and last day are left out, so both neighbours of a day lie within the period.
  for (int d = 2; d <= p.Day_Cnt - 1; ++d) {
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      if (rests(m, d) || model::GetShiftRunLength(m, d, -1, -1) != 1) continue;
      // Starting at m + 1 looks at a pair from its upper row alone. The first partner that fits
      // ends the search for this member and day.
      for (int o = m + 1; o <= p.Member_Cnt; ++o) {
        // The partner takes the work on this day, so breaking a rest run of two would leave the
        // partner with a lone day off.
        if (!rests(o, d) || model::GetRestRunLength(o, d) == 2) continue;
        const int d2 = laterDayFor(d, m, o);
        if (d2 == 0) continue;
        list.push_back({d, d2, m, o});
        break;
      }
    }
  }
  return static_cast<long>(list.size());
}

long FindSingleDayOffSwaps(SwapList& list) {
  const model::PeriodState& p = model::period();
  list.clear();
  for (int d = 2; d <= p.Day_Cnt - 1; ++d) {
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      // A rest day with work on both sides is the lone day off looked for.
      if (!rests(m, d) || rests(m, d - 1) || rests(m, d + 1)) continue;
      for (int o = m + 1; o <= p.Member_Cnt; ++o) {
        if (rests(o, d) || !judgeRow({d, 0, m, o}, kModeWorkDays, false)) continue;
        list.push_back({d, 0, m, o});
        break;
      }
    }
  }
  return static_cast<long>(list.size());
}

QString SwapListText(const SwapList& list) {
  const QString dayFormat = QStringLiteral("@@日");
  QString text;
  for (const SingleDaySwap& row : list) {
    // Days are padded to two places: day 5 with later day 12 reads " 5日 & 12日".
    text += vb::Format(row.day, dayFormat);
    if (row.laterDay > 0) text += QStringLiteral(" & ") + vb::Format(row.laterDay, dayFormat);
    text += QStringLiteral(" : ") + kCrLf +
            vb::Format(common::GetMemberIdFromRow(row.member), QStringLiteral("@@@@@@@@")) +
            QStringLiteral(" ⇔ ") + QString::number(common::GetMemberIdFromRow(row.other)) + kCrLf;
  }
  return text;
}

void SwapSingleWorkDays() { run(kWorkCommand); }
void SwapSingleDayOffs() { run(kDayOffCommand); }

}  // namespace generator
