/*
 * Repaints the reservation pictures of the given grid from the period's reservation array as it
 * was loaded. Earlier pictures go first, then each reserved cell is drawn from its shift's colour,
 * the complement of that colour and the frame colour. The array is read and not changed. A
 * vb::Error thrown on the way is logged and shown in a message box and does not reach the caller.
 */
#include "model/reserve_highlight.h"

#include "common/color_no.h"
#include "common/grid_routines.h"
#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "model/period_state.h"

namespace model {

namespace {

constexpr int kFrameWidth = 3;

void draw(grid::Grid& g, int borderColorNo) {
  const PeriodState& p = period();
  const MemberDayArray& reserved = p.ReserveTableOrg;
  // With an array that has no rows the return comes before the clearing, so earlier pictures stay.
  if (reserved.ubound1() < 0) return;
  common::GridClearPictures(g);
  g.setRedraw(false);
  const int row = g.row(), col = g.col();
  if (borderColorNo > 0) {
    const int32_t frame = common::ColorNoToRGB(borderColorNo);
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        const int32_t s = reserved.get(m, d);
        if (s == 0) continue;
        const int colorNo = common::GetShiftColorNo(s);
        // Member 1 on day 1 falls on the first non-fixed cell: with 2 fixed rows and 3 fixed
        // columns, member 4 on day 10 is drawn at row 5, column 12.
        common::DrawCellPictureAt(
            g, g.fixedRows() + m - 1, g.fixedCols() + d - 1, common::ColorNoToRGB(colorNo),
            common::ColorNoToRGB(common::GetComplementColorNo(colorNo)), frame, kFrameWidth);
      }
    }
  }
  g.setRow(row);
  g.setCol(col);
  g.setRedraw(true);
}

}  // namespace

void 予約勤務強調表示(grid::Grid& g, int borderColorNo) {
  try {
    draw(g, borderColorNo);
  } catch (const vb::Error& e) {
    const QString text = e.text() + QStringLiteral("\r\n\r\n予約勤務強調表示");
    common::WriteLog(text);
    ui::services().msgBox(text, ui::vbOKOnly, QStringLiteral("予約勤務強調表示"));
  }
}

}  // namespace model
