/*
 * Moves the sequence rules between their three database tables and in-memory grids. The tables
 * hold shift types as bit masks, while the grids show them as abbreviations or as marks in a
 * matrix. Set-up lays a grid out and then loads it. The two pattern grids need their check before
 * a write, because the write turns text into bits without testing it. The matrix also keeps
 * NextDayNG in step, which is indexed by shift number although the matrix is laid out in display
 * order.
 */
#include "conditions/sequence_grids.h"

#include <cmath>
#include <functional>

#include "common/color_no.h"
#include "common/cp932.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"

namespace conditions {

namespace {

using model::period;

// RGB(208, 240, 240) and red, as the grids store colours.
constexpr long kGrpBackColor = 208 + 240 * 256 + 240 * 65536;
constexpr long kRed = 255;

// Display row and shift number are separate things: row 1 may hold shift number 7. Masks and
// NextDayNG go by number, so a matrix index has to pass through here first.
int shiftNoAt(int displayRow) {
  return common::NullToZero(period().ShiftTable.get(displayRow, model::shiftcol::No));
}

// Bounded by both counts, so the matrix loops stay within the smaller one.
int shiftCount() { return std::min(period().Shift_Cnt, common::ShiftTableCount()); }

int roundedNo(const vb::Variant& v) { return vb::CLng(v.toDouble()); }

// Rule grids: row numbers in the fixed column, day headers, the exempt group
// column coloured, the memo column last.
void layOutRuleGrid(grid::Grid& g, int rows, int steps, int stepWidth) {
  g.setRedraw(false);
  // Columns are the row number, the steps, the group and the memo. With 7 steps that is 10
  // columns, group in 8 and memo in 9; with 2 steps it is 5, group in 3 and memo in 4.
  // kKinsiGrpCol and kHissuGrpCol must agree with this.
  g.setCols(steps + 3);
  g.setRows(rows);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.setColWidth(0, 300);
  g.setColAlignment(0, grid::CenterCenter);
  // Runs one column past the steps so that the group column gets its width and centring too; only
  // the steps get a day header.
  for (int k = 1; k <= steps + 1; ++k) {
    g.setColWidth(k, k <= steps ? stepWidth : 600);
    g.setColAlignment(k, grid::CenterCenter);
    if (k <= steps) g.setText(0, k, QString::number(k) + u'日');
  }
  const int grp = steps + 1, memo = steps + 2;
  g.setColWidth(memo, 2000);
  g.setText(0, grp, QStringLiteral("^Grp"));
  g.setForeColor(0, grp, kRed);
  g.setText(0, memo, QStringLiteral("メモ"));
  for (int r = 1; r < rows; ++r) {
    g.setText(r, 0, QString::number(r));
    g.setBackColor(r, grp, kGrpBackColor);
    g.setForeColor(r, grp, kRed);
  }
  g.setRedraw(true);
}

// Each row of the table through `f`; false when the table cannot be opened
// (reported by RsOpen).
bool forEachRow(const QString& table, const std::function<void(db::Recordset&)>& f) {
  if (db::RsOpen(QStringLiteral("select * from ") + table, -1) != 0) return false;
  // The callback gets the open recordset itself and must not advance it, since the loop does so
  // after each call.
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) f(rs);
  db::RsClose();
  return true;
}

GridRefusal stepRefusal(int row, int col, const QString& title) {
  return {row, col, title, QStringLiteral("使用できない記号が使われています")};
}

bool isCurrentAbbr(const QString& text) { return common::FindShiftNoByAbbr(text) > 0; }

vb::Variant textOrNull(const QString& text) {
  return text.isEmpty() ? vb::Variant::null() : vb::Variant(text);
}

}  // namespace

QString NextDayRowHeader(int shiftNo, const QString& abbr, const QString& name) {
  // A double-byte abbreviation such as 日 takes 2 bytes, so it gets 1 blank of padding plus the
  // fixed one before the name. Abbreviations over 3 bytes get no padding, as the maximum keeps the
  // count from going negative.
  const int pad = std::max(0, 3 - cp932::byteWidth(abbr));
  return QStringLiteral("%1 ").arg(shiftNo, 2, 10, QLatin1Char('0')) + abbr + QString(pad, u' ') +
         u' ' + name;
}

int LoadNextDayTable() {
  auto& ng = period().NextDayNG;
  // Numbers outside 0 to 31 are skipped because they index the array. Entries without a table row
  // keep their old value, which is why SetUpNextDayGrid empties the array before calling this.
  forEachRow(QStringLiteral("T_DayBefore_Table"), [&](db::Recordset& rs) {
    const int n = roundedNo(rs.value(QStringLiteral("No")));
    if (n >= 0 && n <= 31) ng[n] = common::NullToZero(rs.value(QStringLiteral("値")));
  });
  return 0;
}

// Each row's mask is built from zero, so a cleared mark drops its bit as well. Marks under shift
// numbers 2 and 5 give the OR of those two bits. Entries of shift numbers not in the matrix are
// left as they were.
void GridToNextDayMasks(const grid::Grid& g) {
  auto& ng = period().NextDayNG;
  const int rows = std::min(g.rows() - 1, shiftCount());
  const int cols = std::min(g.cols() - 1, shiftCount());
  for (int r = 1; r <= rows; ++r) {
    int32_t mask = 0;
    for (int c = 1; c <= cols; ++c)
      if (g.text(r, c) == kNgMark) mask |= common::GetBitValue(shiftNoAt(c));
    ng[shiftNoAt(r)] = mask;
  }
}

void SetUpNextDayGrid(grid::Grid& g) {
  period().NextDayNG.fill(vb::Variant());
  LoadNextDayTable();
  const int n = shiftCount();
  const vb::VArray2& t = period().ShiftTable;
  g.setRedraw(false);
  g.setCols(n + 1);
  g.setRows(n + 1);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.setColWidth(0, 1600);
  g.setColAlignment(0, grid::LeftCenter);
  for (int c = 1; c <= n; ++c) {
    g.setColWidth(c, 400);
    g.setColAlignment(c, grid::CenterCenter);
  }
  for (int i = 1; i <= n; ++i) {
    const QString abbr = common::NullToSpc(t.get(i, model::shiftcol::略称));
    g.setText(
        i, 0,
        NextDayRowHeader(shiftNoAt(i), abbr, common::NullToSpc(t.get(i, model::shiftcol::勤務名))));
    g.setText(0, i, abbr);
  }
  for (int r = 1; r <= n; ++r) {
    // A shift type without a stored row reads as mask 0, so its row starts without marks.
    const int32_t mask = common::NullToZero(period().NextDayNG[shiftNoAt(r)]);
    for (int c = 1; c <= n; ++c) {
      const bool marked = (mask & common::GetBitValue(shiftNoAt(c))) != 0;
      g.setText(r, c, marked ? kNgMark : QString());
      g.setBackColor(r, c, marked ? common::ColorNoToRGB(kNgMarkColorNo) : 0);
    }
  }
  g.setRedraw(true);
}

void ToggleNextDayCell(grid::Grid& g) {
  const bool marked = g.cellText() == kNgMark;
  g.setText(g.row(), g.col(), marked ? QString() : kNgMark);
  // The flag holds the state before the toggle, so the colours are chosen the opposite way round
  // from RecolorNextDayCell, which goes by the text as it now stands.
  g.setBackColor(g.row(), g.col(), common::ColorNoToRGB(marked ? kNgClearColorNo : kNgMarkColorNo));
  g.touch();
  GridToNextDayMasks(g);
}

// Changes the colour only; the masks stay as they are, unlike after ToggleNextDayCell.
void RecolorNextDayCell(grid::Grid& g) {
  g.setBackColor(g.row(), g.col(),
                 common::ColorNoToRGB(g.cellText() == kNgMark ? kNgMarkColorNo : kNgClearColorNo));
  g.touch();
}

void SetUpKinsiGrid(grid::Grid& g) {
  layOutRuleGrid(g, kKinsiRows, kKinsiSteps, 500);
  LoadKinsiPatterns(g);
}

void LoadKinsiPatterns(grid::Grid& g) {
  forEachRow(QStringLiteral("T_KinsiPattern"), [&](db::Recordset& rs) {
    // The stored number decides the grid row, so gaps survive: number 5 goes to row 5 even if 1 to
    // 4 are absent. Numbers without a grid row are passed over.
    const int r = roundedNo(rs.value(QStringLiteral("No")));
    if (r < 1 || r >= kKinsiRows) return;
    g.setText(r, 0, QString::number(r));
    // Capped at 7 so that a larger stored count cannot write steps into the group column.
    const int cnt = std::min(common::NullToZero(rs.value(QStringLiteral("cnt"))), kKinsiSteps);
    for (int k = 1; k <= cnt; ++k) {
      // Steps are read by field position after No and cnt, so step 1 is field 2; this depends on
      // the column order of the table. A mask that comes back as 混 is shown as the any mark, which
      // the check and the write accept.
      const QString abbr =
          common::BitToAbbr(common::NullToZero(rs.value(k + 1)), common::kDashAbbr);
      g.setText(r, k, abbr == QStringLiteral("混") ? common::kAnyAbbr : abbr);
    }
    g.setText(r, kKinsiGrpCol, common::NullToSpc(rs.value(QStringLiteral("Grp"))));
    g.setText(r, kKinsiGrpCol + 1, common::NullToSpc(rs.value(QStringLiteral("メモ"))));
  });
}

void SetUpHissuGrid(grid::Grid& g) {
  layOutRuleGrid(g, kHissuRows, 2, 600);
  LoadHissuPatterns(g);
}

void LoadHissuPatterns(grid::Grid& g) {
  forEachRow(QStringLiteral("T_HissuPattern"), [&](db::Recordset& rs) {
    const int r = roundedNo(rs.value(QStringLiteral("No")));
    if (r < 1 || r >= kHissuRows) return;
    g.setText(r, 0, QString::number(r));
    // This table has no count field, so step 1 is field 1 and step 2 is field 2.
    for (int k = 1; k <= 2; ++k)
      g.setText(r, k, common::BitToAbbr(common::NullToZero(rs.value(k)), common::kDashAbbr));
    g.setText(r, kHissuGrpCol, common::NullToSpc(rs.value(QStringLiteral("Grp"))));
    g.setText(r, kHissuGrpCol + 1, common::NullToSpc(rs.value(QStringLiteral("メモ"))));
  });
}

bool LoadSkipHoliday() {
  const vb::Variant v = db::GetDt(db::keys::T_基本設定::連続必須休日スキップ);
  bool ok = false;
  // Any nonzero number counts as on; WriteHissuPatterns stores -1 for on and 0 for off.
  const double d = v.toDouble(&ok);
  return ok && d != 0;
}

namespace {

// The group and the note of a pattern row, from column `grpCol` on, no
// longer than the table's columns hold.
GridRefusal notesTooLong(const grid::Grid& g, int r, int grpCol, const QString& table,
                         const QString& title) {
  const QString columns[] = {QStringLiteral("Grp"), QStringLiteral("メモ")};
  for (int i = 0; i < 2; ++i)
    if (const GridRefusal tooLong =
            TextTooLong(table, columns[i], r, grpCol + i, g.text(r, grpCol + i), title);
        tooLong.refused())
      return tooLong;
  return {};
}

}  // namespace

GridRefusal CheckKinsiGrid(const grid::Grid& g) {
  const QString title = QStringLiteral("連続勤務禁止パターン");
  for (int r = 1; r < g.rows(); ++r) {
    // Stops at the first empty step, as WriteKinsiPatterns does. In a row with steps 1, 2 and 4
    // filled, step 4 is neither checked nor stored.
    for (int k = 1; k <= kKinsiSteps && !g.text(r, k).isEmpty(); ++k) {
      const QString t = g.text(r, k);
      if (t != common::kAnyAbbr && t != common::kDashAbbr && !isCurrentAbbr(t))
        return stepRefusal(r, k, title);
    }
    // A row without a first step is not written, so the length of its notes does not matter.
    if (g.text(r, 1).isEmpty()) continue;
    if (const GridRefusal tooLong =
            notesTooLong(g, r, kKinsiGrpCol, QStringLiteral("T_KinsiPattern"), title);
        tooLong.refused())
      return tooLong;
  }
  return {};
}

GridRefusal CheckHissuGrid(const grid::Grid& g) {
  const QString title = QStringLiteral("連続勤務必須パターン");
  for (int r = 1; r < g.rows(); ++r) {
    const QString a = g.text(r, 1), b = g.text(r, 2);
    // Both steps or neither: the refusal points at the empty one of the two. WriteHissuPatterns
    // looks only at the first step and relies on this.
    if (a.isEmpty() != b.isEmpty())
      return {r, a.isEmpty() ? 1 : 2, title, QStringLiteral("空白は使用できません！")};
    for (int k = 1; k <= 2; ++k)
      if (!g.text(r, k).isEmpty() && !isCurrentAbbr(g.text(r, k))) return stepRefusal(r, k, title);
    if (a.isEmpty()) continue;
    if (const GridRefusal tooLong =
            notesTooLong(g, r, kHissuGrpCol, QStringLiteral("T_HissuPattern"), title);
        tooLong.refused())
      return tooLong;
  }
  return {};
}

QString RuleGridTip(bool required, int col) {
  // For required rules columns 0 to 2 are the pattern, 3 the group and 4 the memo; for forbidden
  // ones 0 to 7, 8 and 9.
  const int steps = required ? 2 : kKinsiSteps;
  if (col < 0 || col > steps + 2) return {};
  if (col <= steps)
    return required ? QStringLiteral("連続必須勤務パターン")
                    : QStringLiteral("連続禁止勤務パターン");
  return col == steps + 1 ? QStringLiteral("適用対象外のグループ")
                          : QStringLiteral("メモ（コメント）");
}

bool WriteNextDayTable(const grid::Grid& g) {
  // The masks are rebuilt first because the rows below are written from NextDayNG, not from the
  // grid.
  GridToNextDayMasks(g);
  db::Connection& cn = db::Cn();
  if (!cn.Execute(QStringLiteral("DELETE FROM T_DayBefore_Table"))) return false;
  for (int n = 1; n <= 31; ++n) {
    // A number that no current shift type uses is stored as 0, so a mask left over from a removed
    // type does not reach the table.
    const int32_t v =
        common::GetShiftRowFromNo(n) > 0 ? common::NullToZero(period().NextDayNG[n]) : 0;
    if (!cn.Execute(QStringLiteral("INSERT INTO T_DayBefore_Table ([No], 値) VALUES (?, ?)"),
                    {n, v}))
      return false;
  }
  return true;
}

bool WriteKinsiPatterns(const grid::Grid& g) {
  db::Connection& cn = db::Cn();
  if (!cn.Execute(QStringLiteral("DELETE FROM T_KinsiPattern"))) return false;
  for (int r = 1; r < std::min(g.rows(), kKinsiRows); ++r) {
    if (g.text(r, 1).isEmpty()) continue;
    // The second value is a placeholder for the step count, filled in once the steps have been
    // counted.
    db::Params v{r, 0};
    int cnt = 0;
    while (cnt < kKinsiSteps && !g.text(r, cnt + 1).isEmpty())
      v.push_back(common::AbbrToBit(g.text(r, ++cnt)));
    v[1] = cnt;
    // Unused steps become null so that the values match the 11 placeholders: 3 steps give 5
    // values, padded to 9, and the group and memo make 11.
    v.resize(2 + kKinsiSteps, vb::Variant::null());
    v.push_back(textOrNull(g.text(r, kKinsiGrpCol)));
    v.push_back(textOrNull(g.text(r, kKinsiGrpCol + 1)));
    if (!cn.Execute(QStringLiteral("INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, "
                                   "d6, d7, Grp, メモ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v))
      return false;
  }
  db::WriteUpdateHistory(QStringLiteral("T_KinsiPattern"));
  return true;
}

bool WriteHissuPatterns(const grid::Grid& g, bool skipHoliday) {
  db::Connection& cn = db::Cn();
  if (!cn.Execute(QStringLiteral("DELETE FROM T_HissuPattern"))) return false;
  for (int r = 1; r < std::min(g.rows(), kHissuRows); ++r) {
    if (g.text(r, 1).isEmpty()) continue;
    if (!cn.Execute(QStringLiteral("INSERT INTO T_HissuPattern ([No], d1, d2, Grp, メモ) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {r, common::AbbrToBit(g.text(r, 1)), common::AbbrToBit(g.text(r, 2)),
                     g.text(r, kHissuGrpCol), g.text(r, kHissuGrpCol + 1)}))
      return false;
  }
  db::WriteUpdateHistory(QStringLiteral("T_HissuPattern"));
  // SetDt answers with an error text, so an empty one means the flag was stored.
  return db::SetDt(db::keys::T_基本設定::連続必須休日スキップ, skipHoliday ? -1 : 0).isEmpty();
}

int SaveNextDayTable(grid::Grid& g) {
  return StoreInTransaction([&] { return WriteNextDayTable(g); });
}

int SaveKinsiPatterns(const grid::Grid& g) {
  return StoreInTransaction([&] { return WriteKinsiPatterns(g); });
}

int SaveHissuPatterns(const grid::Grid& g, bool skipHoliday) {
  // Patterns and skip flag are written in the same callback, so a failure of either makes the
  // whole save fail.
  return StoreInTransaction([&] { return WriteHissuPatterns(g, skipHoliday); });
}

}  // namespace conditions
