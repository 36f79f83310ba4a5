#include "conditions/shift_type_numbers.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/data_stamp.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/db_connections.h"

namespace conditions {

namespace {

constexpr int32_t kLastShiftNo = 31;
// The cell that holds the type a row stands for: the hidden 並び順, which
// no entry writes and the row moves carry.
constexpr int kTypeCol = stcol::並び順;

int32_t typedNo(const QString& text) {
  return text.isEmpty() ? 0 : vb::CLng(common::typedNumber(text));
}

// The numbers that the stored roster days or a month's snapshot of the
// shift types hold.
std::set<int32_t> numbersInHistory(db::Connection& cn) {
  std::set<int32_t> held;
  db::QueryResult r;
  if (cn.runNative(QStringLiteral("SELECT DISTINCT 勤務No FROM T_勤務表"), {}, &r))
    for (const auto& row : r.rows) held.insert(row[0].toLong());
  for (const QString& prefix : model::SnapshotPrefixes(cn)) {
    const QString table = db::catalog::checkedTable(cn, prefix + QStringLiteral("T_勤務種別表"));
    if (!table.isEmpty() &&
        cn.runNative(
            QStringLiteral("SELECT [No] FROM %1").arg(db::access_sql::quoteIdentifier(table)), {},
            &r))
      for (const auto& row : r.rows) held.insert(row[0].toLong());
  }
  return held;
}

// The months whose stored days or snapshot give number `no` to a type.
std::set<model::Month> monthsHolding(db::Connection& cn, int32_t no) {
  std::set<model::Month> months =
      model::SnapshotMonthsHolding(cn, QStringLiteral("T_勤務種別表"), QStringLiteral("[No]"), no);
  for (const auto& entry : model::StoredDaysBy(cn, QStringLiteral("勤務No"), no))
    months.insert(entry.first);
  return months;
}

GridRefusal heldNumber(db::Connection& cn, int row, int32_t no) {
  QString text =
      QStringLiteral("No=%1 は保存済みの月で削除された勤務種別に使われています：").arg(no);
  for (const model::Month& m : monthsHolding(cn, no))
    text += QStringLiteral("\r\n　") + model::MonthText(m);
  return {
      row, stcol::No, QStringLiteral("入力不正"),
      text + QStringLiteral("\r\n\r\nその月の勤務データと混ざるため、この番号にはできません。")};
}

model::NumberChange changeOf(const ShiftTypePlan& plan) {
  model::NumberChange change;
  change.move = [&plan](int32_t n) {
    const auto it = plan.moves.find(n);
    return it == plan.moves.end() ? n : it->second;
  };
  change.gone = [&plan](int32_t n) { return plan.gone.count(n) > 0; };
  change.before = &plan.before;
  change.watched = plan.gone;
  for (const auto& entry : plan.moves) change.watched.insert(entry.first);
  return change;
}

}  // namespace

ShiftTypePlan PlanShiftTypes(const grid::Grid& g, int n) {
  ShiftTypePlan plan;
  db::Connection& cn = db::Cn();
  db::QueryResult stored;
  cn.runNative(QStringLiteral("SELECT [No], 略称, 勤務名 FROM T_勤務種別表"), {}, &stored);
  for (const auto& row : stored.rows) {
    plan.before[row[0].toLong()] = row[1].toString();
    plan.names[row[0].toLong()] = row[2].toString();
  }
  // The type each row stands for: the one filled into it, else the stored
  // type whose number it holds.
  std::vector<int32_t> typed(n + 1, 0), type(n + 1, 0);
  std::set<int32_t> taken;
  for (int r = 1; r <= n; ++r) {
    typed[r] = typedNo(g.text(r, stcol::No));
    const int32_t pinned = g.shiftNo(r, kTypeCol);
    if (plan.before.count(pinned) && taken.insert(pinned).second) type[r] = pinned;
  }
  for (int r = 1; r <= n; ++r)
    if (type[r] == 0 && plan.before.count(typed[r]) && taken.insert(typed[r]).second)
      type[r] = typed[r];
  for (const auto& entry : plan.before)
    if (!taken.count(entry.first)) plan.deleted.insert(entry.first);

  // A number that the days or a snapshot keep for a type that no row
  // stands for names that type there; read once, and only when a row is
  // given a number that is not its own type's.
  std::optional<std::set<int32_t>> history;
  const auto held = [&](int32_t no) {
    if (!history) history = numbersInHistory(cn);
    return history->count(no) > 0 && !taken.count(no);
  };
  std::set<int32_t> used;
  for (int r = 1; r <= n; ++r)
    if (typed[r] > 0) used.insert(typed[r]);
  plan.numbers.assign(n + 1, 0);
  for (int r = 1; r <= n; ++r) {
    if (typed[r] > 0) {
      if (typed[r] != type[r] && held(typed[r])) {
        plan.refusal = heldNumber(cn, r, typed[r]);
        return plan;
      }
      plan.numbers[r] = typed[r];
    } else if (type[r] > 0 && used.insert(type[r]).second) {
      plan.numbers[r] = type[r];  // a row without a number keeps its type's
    }
  }
  for (int r = 1; r <= n; ++r) {
    if (plan.numbers[r] > 0) continue;
    int32_t no = 1;
    while (no <= kLastShiftNo && (used.count(no) || held(no))) ++no;
    if (no > kLastShiftNo) {
      plan.refusal = {r, stcol::No, QStringLiteral("入力不正"),
                      QStringLiteral("[No] に使える番号がありません。\r\n\r\n保存済みの月で"
                                     "削除された勤務種別に使われている番号は使えません。")};
      return plan;
    }
    plan.numbers[r] = no;
    used.insert(no);
  }

  // The types that stay move to their numbers; the numbers they leave go
  // to those they take that no type had, so that a number's row goes on.
  std::set<int32_t> image;
  for (int r = 1; r <= n; ++r) {
    if (type[r] == 0) {
      if (!taken.count(plan.numbers[r])) plan.gone.insert(plan.numbers[r]);
      continue;
    }
    image.insert(plan.numbers[r]);
    if (plan.numbers[r] == type[r]) continue;
    plan.moves[type[r]] = plan.numbers[r];
    plan.cells[type[r]] = plan.numbers[r];
  }
  std::vector<int32_t> freed, vacated;
  std::set_difference(taken.begin(), taken.end(), image.begin(), image.end(),
                      std::back_inserter(freed));
  std::set_difference(image.begin(), image.end(), taken.begin(), taken.end(),
                      std::back_inserter(vacated));
  for (size_t i = 0; i < vacated.size() && i < freed.size(); ++i) {
    plan.moves[vacated[i]] = freed[i];
    plan.gone.insert(vacated[i]);
  }
  for (int32_t no : plan.deleted) {
    plan.gone.insert(no);
    plan.cells[no] = common::kInvalidShift;
  }
  return plan;
}

QString ShiftDeletionQuestion(const ShiftTypePlan& plan) {
  db::Connection& cn = db::Cn();
  QString text;
  for (int32_t no : plan.deleted) {
    model::NumberChange change;
    change.gone = [no](int32_t n) { return n == no; };
    change.before = &plan.before;
    change.watched = {no};
    const QStringList conditions = model::CountedNames(model::ReferenceNames(
        cn, model::Owner::Shift, model::kConditions | model::kAbbreviations, change));
    const std::map<model::Month, long> days = model::StoredDaysBy(cn, QStringLiteral("勤務No"), no);
    const QString type = QStringLiteral("勤務種別 %1 %2").arg(no).arg(plan.names.at(no));
    if (!conditions.isEmpty())
      text += QStringLiteral("\r\n\r\n") + type +
              QStringLiteral(" を参照する次の条件も一緒に削除されます：\r\n　") +
              conditions.join(QStringLiteral("\r\n　"));
    if (days.empty()) continue;
    text += QStringLiteral("\r\n\r\n") + type +
            QStringLiteral(
                " の保存済みの勤務データは削除された勤務として残り、"
                "この番号は他の勤務種別には付けられません：");
    for (const auto& [month, count] : days)
      text += QStringLiteral("\r\n　") + model::MonthText(month) +
              QStringLiteral("：%1日分").arg(count);
  }
  return text.isEmpty() ? QString()
                        : QStringLiteral("勤務種別を削除します。よろしいですか？") + text;
}

bool MoveShiftReferences(const ShiftTypePlan& plan, const model::ShiftAbbrs& after) {
  db::Connection& cn = db::Cn();
  model::NumberChange change = changeOf(plan);
  change.after = &after;
  // Abbreviations follow a rename too; the rest only a number that changes.
  const int reach =
      change.watched.empty() ? model::kAbbreviations : model::kConditions | model::kAbbreviations;
  if (!model::RewriteReferences(cn, QString(), model::Owner::Shift, reach, change)) return false;
  if (plan.moves.empty()) return true;
  // The stored days and the months' snapshots keep what a deleted type left.
  change.gone = [](int32_t) { return false; };
  if (!model::RewriteReferences(cn, QString(), model::Owner::Shift, model::kHistory, change))
    return false;
  for (const QString& prefix : model::SnapshotPrefixes(cn))
    if (!model::RewriteReferences(cn, prefix, model::Owner::Shift,
                                  model::kOwnRow | model::kConditions, change))
      return false;
  return true;
}

void PinShiftTypeRows(grid::Grid& g, const std::vector<int32_t>& numbers) {
  for (int r = 1; r < g.rows(); ++r)
    g.setShiftNo(r, kTypeCol, r < static_cast<int>(numbers.size()) ? numbers[r] : grid::kNoShift);
}

void TellShiftTypesStored(const ShiftTypePlan& plan) {
  common::NoteNumberMoves(common::Numbered::Shift, plan.cells);
  unsigned changes = common::kShiftTypesChanged | common::kConditionsChanged;
  if (!plan.moves.empty() || !plan.deleted.empty())
    changes |= common::kStoredRowsChanged | common::kReservationsChanged;
  common::TellDataChanged(changes);
}

}  // namespace conditions
