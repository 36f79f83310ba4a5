/*
 * Copies standard head counts from the database into the daily staffing grid, one column per day.
 * LoadQuickFillTable runs first: it stores the mode in cell (0, 0) and the counts by shift number
 * and column. QuickFill then reads the mode back from that cell and picks one table column for
 * each day. The column numbers listed per mode and those QuickFill picks must therefore change
 * together.
 */
#include "conditions/quick_fill.h"

#include <algorithm>

#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "conditions/staffing_grid.h"
#include "db/db_recordsets.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "model/lunar_calendar.h"

namespace conditions {

namespace {

using model::period;

struct ModeSource {
  const char* sql;
  std::vector<std::pair<const char*, int>> columns;  // field, column of the table
};

// `mode` must be 1 to 3, as it indexes the array unchecked; readMode gives the lower bound and the
// caller rejects anything above 3.
const ModeSource& source(int mode) {
  static const ModeSource sources[] = {
      {"select * from Q_休平日要人数", {{"平日人数", 1}, {"休日人数", 2}}},
      {"SELECT T_勤務種別表.[No], 勤務名,略称,日, 月,火, 水, 木, 金, 土, 休日 FROM T_休平日要人数 "
       "RIGHT JOIN T_勤務種別表 ON T_休平日要人数.勤務種別 = T_勤務種別表.[No];",
       {{"日", 1}, {"月", 2}, {"火", 3}, {"水", 4}, {"木", 5}, {"金", 6}, {"土", 7}, {"休日", 8}}},
      {"SELECT T_勤務種別表.[No], 勤務名,略称,先勝,友引,先負,大安,仏滅,赤口,六曜休日 as 休日 FROM "
       "T_休平日要人数 RIGHT JOIN T_勤務種別表 ON T_休平日要人数.勤務種別 = T_勤務種別表.[No];",
       {{"先勝", 1}, {"友引", 2}, {"先負", 3}, {"仏滅", 4}, {"大安", 5}, {"赤口", 6}, {"休日", 7}}},
  };
  return sources[mode - 1];
}

// A missing field means mode 1, and a stored value below 1 is raised to 1.
int readMode() {
  if (db::FieldExists(QStringLiteral("T_休日"), QStringLiteral("指定区分")) != true) return 1;
  const QString v = common::NullToSpc(db::GetDt(db::keys::T_休日::指定区分));
  return std::max(1, static_cast<int>(vb::CLng(vb::Val(v))));
}

// A count of 0 becomes empty text, so the grid shows a blank cell.
QString countText(const vb::Variant& v) {
  const int32_t n = vb::CLng(vb::Val(common::NullToSpc(v)));
  return n == 0 ? QString() : QString::number(n);
}

// Writes column k of the table into every shift-type cell of day d.
void fillDay(grid::Grid& g, const QuickFillTable& table, int d, int k) {
  for (int n = 1; n <= model::kMaxShift; ++n) {
    // Shift numbers are not grid rows: row 1 from the lookup lands on kStaffingFirstRow, and a
    // shift without a row is skipped.
    const int r = common::GetShiftRowFromNo(n);
    if (r > 0) g.setText(r + kStaffingFirstRow - 1, d, countText(table[n][k]));
  }
}

}  // namespace

bool LoadQuickFillTable(QuickFillTable& table) {
  table = {};
  const int mode = readMode();
  // Stored before the checks below, so the caller can read the mode even when the result is false.
  table[0][0] = mode;
  if (mode > 3) return false;
  const ModeSource& s = source(mode);
  bool any = false;
  if (db::RsOpen(QString::fromUtf8(s.sql), -1) != 0) return false;
  db::Recordset& rs = db::Rs();
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant no = rs["No"].value();
    if (common::NullToSpc(no).isEmpty()) {
      ui::services().msgBox(QStringLiteral("「T_休平日要員数」テーブルデータ不正"), ui::vbOKOnly,
                            shell::state().AppTitle);
      continue;
    }
    // The table is indexed by shift number.
    const int32_t n = vb::CLng(vb::Val(common::NullToSpc(no)));
    if (n < 1 || n > model::kMaxShift) continue;
    for (const auto& [field, k] : s.columns) {
      const int32_t count =
          vb::CLng(vb::Val(common::NullToSpc(rs[QString::fromUtf8(field)].value())));
      table[n][k] = count;
      any = any || count > 0;
    }
  }
  db::RsClose();
  return any;
}

QString QuickFillTitle(int mode) {
  switch (mode) {
    case 1:
      return QStringLiteral("簡単転記");
    case 2:
      return QStringLiteral("簡単転記-曜日人数");
    case 3:
      return QStringLiteral("簡単転記-六曜人数");
    default:
      return QString();
  }
}

QString QuickFillPrompt(int mode) {
  static const QString sentences[] = {QStringLiteral("休日・平日の最少要員数を設定します。"),
                                      QStringLiteral("曜日別の最少要員数を設定します。"),
                                      QStringLiteral("六曜日別の最少要員数を設定します。")};
  if (mode < 1 || mode > 3) return QString();
  return QStringLiteral("日別要員数に、休日関連の設定から、\r\n") + sentences[mode - 1] +
         QStringLiteral("\r\nよろしいですか？");
}

bool QuickFill(grid::Grid& g, const QuickFillTable& table, bool holidayCounts) {
  const model::PeriodState& p = period();
  const int mode = table[0][0].toLong();
  bool allKnown = true;
  for (int d = 1; d <= p.Day_Cnt && d < g.cols(); ++d) {
    const bool holiday = p.DayClass[d] > 0;
    if (mode == 1) {
      fillDay(g, table, d, holiday ? 2 : 1);
    } else if (mode == 2) {
      fillDay(g, table, d, holiday && holidayCounts ? 8 : common::GetDayWeekday(d));
    } else if (mode == 3) {
      // Days past the month's end roll over: start day 21 in April with d = 15 gives April 35,
      // which is May 5.
      const vb::Date date = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + d - 1);
      const long rokuyo =
          model::GetLunarInfo(date, model::kRokuyo, model::kLunarNumberForm).toLong();
      if (holiday && holidayCounts) {
        fillDay(g, table, d, 7);
      } else if (rokuyo >= 0 && rokuyo <= 5) {
        // Values 0 to 5 map to columns 1 to 6, so 3 takes column 4, 仏滅. The query selects 大安
        // before 仏滅, but fields are read by name, so that order does not matter.
        fillDay(g, table, d, static_cast<int>(rokuyo) + 1);
      } else {
        // No rokuyō known for the day: nothing to take.
        fillDay(g, table, d, 0);
        // Column 0 is filled only in row 0, with the mode, so copying it blanked the day's shift
        // cells.
        allKnown = false;
      }
    }
  }
  g.touch();
  return allKnown;
}

}  // namespace conditions
