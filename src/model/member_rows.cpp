/*
 * Turns grid rows into member ID lists, one entry a row, and compares such a list with the loaded
 * members before a write relies on row positions.
 */
#include "model/member_rows.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/ui_services.h"
#include "model/sheet_grids.h"

namespace model {

std::optional<std::vector<long>> MemberIdsNow(const std::vector<long>& ids,
                                              const common::DataStamp& then) {
  const std::optional<common::NumberMoves> moves =
      common::NumberMovesSince(then, common::Numbered::Member);
  if (!moves) return std::nullopt;
  std::vector<long> now;
  now.reserve(ids.size());
  // A negative result becomes 0 and is still pushed, so entry i keeps answering for row i.
  for (long id : ids)
    now.push_back(std::max(0, common::MovedNumber(*moves, static_cast<int32_t>(id))));
  return now;
}

std::vector<long> RosterRowIds() {
  const grid::Grid& g = sheets().flxSheet;
  std::vector<long> ids;
  // Starts below the fixed rows; a grid with fewer rows than Member_Cnt gives a shorter list.
  for (int r = g.fixedRows(); r < g.rows() && static_cast<int>(ids.size()) < period().Member_Cnt;
       ++r)
    ids.push_back(g.text(r, 0).toLong());
  return ids;
}

bool RowsAreLoadedMembers(const std::vector<long>& ids) {
  // Length and order both count: {3, 5} against {5, 3} fails, as does a missing last row.
  return ids == CurrentPeriodKey().memberIds;
}

void TellRowsNotMembers(const QString& shown, const QString& whatNow, const QString& title) {
  ui::services().msgBox(shown +
                            QStringLiteral("を表示した後に、名簿の人・並び順が変わりました。"
                                           "\r\n\r\n") +
                            whatNow,
                        ui::vbOKOnly | ui::vbExclamation, title);
}

}  // namespace model
