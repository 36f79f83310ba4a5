/*
 * Keeps the planned-days table as text cells and moves it between the database, the user's keys
 * and the period state. SetUpPlanGrid has to run first, because LoadPlanGrid only fills rows that
 * already exist. PlanKeyDown changes cell texts without touching the derived columns, so a caller
 * runs RecalcPlanGrid after it. SavePlanGrid checks the figures, replaces the rows in a
 * transaction and only then updates the period state. A grid row number is also the member's row
 * number in the lookup functions and in Member_Sum.
 */
#include "conditions/plan_days_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/data_stamp.h"
#include "common/entered_text.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/editor_commands.h"
#include "conditions/shift_type_grid.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"

namespace conditions {

namespace {

using db::keys::T_基本設定::予定休み日数区分;
using db::keys::T_設定値::許容適用再試行回数;
using model::period;

// Applied both on loading and on storing, so a tolerance of 40 shows and is written as 31.
constexpr int kMaxTolerance = 31;

double value(const grid::Grid& g, int r, int c) { return common::typedNumber(g.text(r, c)); }

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", and 8.0 gives "8".
QString number(double v) { return QString::number(v, 'g', 15); }

// Whole numbers that a 32-bit column holds.
bool isWhole32(double v) {
  // NaN and fractions fail the floor comparison; infinities pass it and are stopped by the range.
  // 2147483647 is accepted, 2147483648 is not.
  return v == std::floor(v) && v >= std::numeric_limits<int32_t>::min() &&
         v <= std::numeric_limits<int32_t>::max();
}

QString memberName(int r) {
  return vb::Format(common::GetMemberIdFromRow(r), QStringLiteral("000 ")) +
         common::GetMemberNameFromRow(r);
}

QString memberLabel(int r) {
  const QString no = (QStringLiteral("   ") + QString::number(r)).right(3);
  return no + QStringLiteral("  ") + memberName(r);
}

}  // namespace

void SetUpPlanGrid(grid::Grid& g) {
  const int members = period().Member_Cnt2;
  g.clear();
  g.setCols(plancol::Count);
  g.setRows(members + 1);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.setFillSelection(true);
  // One entry per plancol column, like headers below: the loops run to Count, so a new column
  // needs an entry in both arrays.
  const int widths[] = {2000, 700, 650, 600, 600, 600, 600};
  for (int c = 0; c < plancol::Count; ++c) {
    g.setColWidth(c, widths[c]);
    g.setColAlignment(c, c == plancol::Label ? grid::LeftCenter : grid::RightCenter);
  }
  const QString headers[] = {QString(),
                             QStringLiteral("日数"),
                             QStringLiteral("許容"),
                             QStringLiteral("休み"),
                             QStringLiteral("要求"),
                             QStringLiteral("過計"),
                             QStringLiteral("累計")};
  for (int c = 0; c < plancol::Count; ++c) g.setText(0, c, headers[c]);
  for (int r = 1; r <= members; ++r) {
    g.setText(r, plancol::Label, memberLabel(r));
    g.setFontSize(r, plancol::Label, 8);
    // Relies on the enum order: every column from 補数 on is computed, and PlanKeyDown uses the same
    // boundary to refuse keys.
    for (int c = plancol::補数; c < plancol::Count; ++c) g.setBackColor(r, c, kComputedBackColor);
  }
  if (g.rows() > 1 && g.cols() > 1) {
    g.setRow(1);
    g.setCol(1);
  }
}

bool LoadPlanGrid(grid::Grid& g) {
  // Created before the query so that failed() at the end also covers the reads inside the loop.
  const common::ReadWatch read;
  if (db::RsOpen(QStringLiteral("select * from T_Work_予定休み数"), -1) != 0) return false;
  db::Recordset& rs = db::Rs();
  for (; !rs.Eof(); rs.MoveNext()) {
    const int r = common::GetMemberRowFromId(rs["Id"].value().toLong());
    // Skips members without a row here; row 0 is excluded too, so that no figure can overwrite the
    // headers.
    if (r < 1 || r >= g.rows()) continue;
    const double days = rs["予定休み数"].value().toDouble();
    // Halves round to the even number in the default rounding mode: 2.5 shows as 2, 3.5 as 4. Zero
    // and negative figures become blank.
    g.setText(r, plancol::日数, days > 0 ? QString::number(std::nearbyint(days)) : QString());
    const double allow = vb::Val(rs["許容日数"].value().toString());
    g.setText(r, plancol::許容,
              allow > 0 ? number(std::min<double>(kMaxTolerance, allow)) : QString());
  }
  db::RsClose();
  g.touch();
  return !read.failed();
}

QString ComplementHeader(bool workDays) {
  return workDays ? QStringLiteral("休み") : QStringLiteral("勤務");
}

// The two input columns are only read. With Day_Cnt 30, a past sum of 20 and a figure of 8, 補数 is
// 22 either way, while 累計 is 20 + 8 = 28 for work days and 20 + (30 - 8) = 42 for days off.
std::array<int32_t, plancol::Count> RecalcPlanGrid(grid::Grid& g, bool workDays) {
  const model::PeriodState& p = period();
  if (g.rows() > 1) g.setText(0, plancol::補数, ComplementHeader(workDays));
  for (int r = 1; r < g.rows(); ++r) {
    const double days = value(g, r, plancol::日数);
    const bool summed = r <= p.Member_Cnt2;
    const double past = p.Member_Sum[r][32];
    g.setText(r, plancol::要求, QString::number(p.Day_Cnt));
    g.setText(r, plancol::過計, summed ? number(past) : QString());
    g.setText(r, plancol::累計, number(past + (workDays ? days : p.Day_Cnt - days)));
    g.setText(r, plancol::補数, number(p.Day_Cnt - days));
  }
  std::array<int32_t, plancol::Count> totals{};
  for (int c = 1; c < plancol::Count; ++c) {
    double sum = 0;
    // Rounds after each addition, not once at the end: cells of 1.5 and 1.5 add up as 2, then 3.5,
    // giving 4.
    for (int r = 1; r < g.rows(); ++r) sum = std::nearbyint(sum + value(g, r, c));
    totals[c] = static_cast<int32_t>(sum);
  }
  g.touch();
  return totals;
}

int32_t RequirementTotal() {
  const model::PeriodState& p = period();
  int32_t total = 0;
  // Shift rows and days count from 1; index 0 of NeedTable stays out of the sum.
  for (int s = 1; s <= p.Shift_Cnt; ++s)
    for (int d = 1; d <= p.Day_Cnt; ++d) total += p.NeedTable[s][d];
  return total;
}

bool PlanKeyDown(grid::Grid& g, TypedCell& typed, int key, bool* edited) {
  *edited = false;
  if (g.cols() < 2 || g.rows() < 2 || g.col() >= plancol::補数) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter walks down a column and then on to the top of the next: with five members, row 5 of 日数
    // leads to row 1 of 許容.
    if (g.row() < g.rows() - 1) {
      g.setRow(g.row() + 1);
    } else {
      g.setRow(1);
      g.setCol(g.col() + 1);
    }
    // Pulls the selection's end along, so that it covers just the new current cell.
    g.setRowSel(g.row());
    g.setColSel(g.col());
    return true;
  }
  if (key == Qt::Key_Delete) {
    g.setCellText(QString());
  } else if (key == Qt::Key_Backspace) {
    if (!g.cellText().isEmpty()) g.setCellText(g.cellText().chopped(1));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    typed.type(g, QChar(u'0' + (key - Qt::Key_0)));
  } else {
    return false;
  }
  *edited = true;
  return true;
}

QString StoredTolerance(const QString& cell) {
  const double v = common::typedNumber(cell);
  return v == 0 ? QString() : number(std::min<double>(kMaxTolerance, v));
}

// Stops at the first figure that does not fit. Tolerances are not checked here, as StoredTolerance
// caps them and hands them over as text.
QString PlanFigureRefusal(const grid::Grid& g, const QString& retryCountText) {
  for (int r = 1; r < g.rows(); ++r) {
    const QString text = g.text(r, plancol::日数);
    // A figure such as 12.5 is refused here, before CLng in SavePlanGrid could round it.
    if (!isWhole32(common::typedNumber(text)))
      return memberName(r) + u'：' +
             common::numberRefusal(QStringLiteral("日数"), text, common::kLongRange);
  }
  if (double retry = 0; !common::enteredNumber(retryCountText, common::kWholeLongRange, &retry))
    return common::numberRefusal(QStringLiteral("許容適用再試行回数"), retryCountText,
                                 common::kWholeLongRange);
  return {};
}

int SavePlanGrid(const grid::Grid& g, bool workDays, const QString& retryCountText) {
  const QString refusal = PlanFigureRefusal(g, retryCountText);
  if (!refusal.isEmpty()) {
    ui::services().msgBox(refusal, ui::vbExclamation | ui::vbSystemModal,
                          QStringLiteral("入力エラー"));
    return -1;
  }
  double retryCount = 0;
  // The result needs no test: PlanFigureRefusal has already accepted the same text with the same
  // range, which also makes the cast below fit.
  common::enteredNumber(retryCountText, common::kWholeLongRange, &retryCount);
  const auto retry = static_cast<int32_t>(retryCount);
  // Returning false at any step undoes the members already replaced, so the table never mixes old
  // and new figures.
  const int stored = StoreInTransaction([&] {
    db::Connection& cn = db::Cn();
    for (int r = 1; r < g.rows(); ++r) {
      const int id = common::GetMemberIdFromRow(r);
      // Only the listed members' rows: a member left out for a month keeps
      // the figures for the month he comes back.
      if (!cn.Execute(QStringLiteral("DELETE FROM T_Work_予定休み数 WHERE Id = ?"), {id}) ||
          !cn.Execute(
              QStringLiteral(
                  "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (?, ?, ?)"),
              {id, vb::CLng(value(g, r, plancol::日数)),
               StoredTolerance(g.text(r, plancol::許容))}))
        return false;
    }
    if (!db::SetDt(予定休み日数区分, workDays ? 1 : 0).isEmpty() ||
        !db::SetDt(許容適用再試行回数, retry).isEmpty())
      return false;
    db::WriteUpdateHistory(QStringLiteral("T_Work_予定休み数"));
    return true;
  });
  if (stored != 0) return stored;
  // Changed only after the transaction succeeded; after a rollback the period state still agrees
  // with the stored settings.
  period().PlanRestKubun = workDays ? 1 : 0;
  period().AllowRetryCount = retry;
  return 0;
}

}  // namespace conditions
