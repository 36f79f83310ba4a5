#include "conditions/shift_type_numbers.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/failed_steps.h"
#include "model/deleted_owners.h"
#include "model/master_loaders.h"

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
// shift types hold; nullopt on a database error (the connection holds it).
std::optional<std::set<int32_t>> numbersInHistory(db::Connection& cn) {
  std::set<int32_t> held;
  db::QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT DISTINCT 勤務No FROM T_勤務表"), {}, &r))
    return std::nullopt;
  for (const auto& row : r.rows) held.insert(row[0].toLong());
  const std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!prefixes || !catalog) return std::nullopt;
  for (const QString& prefix : *prefixes) {
    const QString table = catalog->table(prefix + QStringLiteral("T_勤務種別表"));
    if (table.isEmpty()) continue;
    if (!cn.runNative(
            QStringLiteral("SELECT [No] FROM %1").arg(db::access_sql::quoteIdentifier(table)), {},
            &r))
      return std::nullopt;
    for (const auto& row : r.rows) held.insert(row[0].toLong());
  }
  return held;
}

// The months whose stored days or snapshot give number `no` to a type.
std::optional<std::set<model::Month>> monthsHolding(db::Connection& cn, int32_t no) {
  std::optional<std::set<model::Month>> months =
      model::SnapshotMonthsHolding(cn, QStringLiteral("T_勤務種別表"), QStringLiteral("[No]"), no);
  const std::optional<std::map<model::Month, long>> days =
      model::StoredDaysBy(cn, QStringLiteral("勤務No"), no);
  if (!months || !days) return std::nullopt;
  for (const auto& entry : *days) months->insert(entry.first);
  return months;
}

// The refusal of number `no` typed into `row`, naming the months that
// hold it; nothing when they cannot be read (the plan's failure then).
std::optional<GridRefusal> heldNumber(db::Connection& cn, int row, int32_t no) {
  const std::optional<std::set<model::Month>> months = monthsHolding(cn, no);
  if (!months) return std::nullopt;
  return GridRefusal{
      row, stcol::No, QStringLiteral("入力不正"),
      QStringLiteral("No=%1 は保存済みの月で削除された勤務種別に使われています：").arg(no) +
          model::MonthLines(*months) +
          QStringLiteral("\r\n\r\nその月の勤務データと混ざるため、この番号にはできません。")};
}

}  // namespace

std::optional<QStringList> NamedWithoutType(db::Connection& cn, int32_t no) {
  model::NumberChange change;
  change.gone = [no](int32_t n) { return n == no; };
  change.watched = {no};
  return model::ReferenceNames(cn, model::Owner::Shift, model::kConditions, change);
}

QString WithoutTypeText(int32_t no, const QStringList& names) {
  return QStringLiteral("No=%1 の勤務種別はありませんが、次の条件がこの番号を指しています：")
             .arg(no) +
         QStringLiteral("\r\n　") + model::CountedNames(names).join(QStringLiteral("\r\n　"));
}

namespace {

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
  change.keptAt = plan.putBack;
  return change;
}

// The stored types into plan.before and plan.names; false, the plan's
// failure set, when they cannot be read.
bool readStoredTypes(db::Connection& cn, ShiftTypePlan& plan) {
  db::QueryResult stored;
  if (!cn.runNative(QStringLiteral("SELECT [No], 略称, 勤務名 FROM T_勤務種別表"), {}, &stored)) {
    plan.failure = cn.error();
    return false;
  }
  for (const auto& row : stored.rows) {
    plan.before[row[0].toLong()] = row[1].toString();
    plan.names[row[0].toLong()] = row[2].toString();
  }
  return true;
}

// The plan of rows 1 .. n that hold the numbers `typed` (0: none) and stand
// for the stored types `pinned` (0: none), else for the stored type of the
// number they hold; plan.before and plan.names hold the stored types.
// `named` gives each row's abbreviation and name: a row given the number of
// a type deleted here, or one that stored days or a snapshot keep, is that
// type put back where it had the abbreviation and name (model::GiveKey), a
// take-over where another type deleted here had it (one the user agreed to,
// `takenOver`, is a put-back).
void planRows(ShiftTypePlan& plan, const std::vector<int32_t>& typed,
              const std::vector<int32_t>& pinned, const std::vector<QStringList>& named,
              const std::set<int32_t>& takenOver) {
  db::Connection& cn = db::Cn();
  const auto failed = [&plan, &cn] { plan.failure = cn.error(); };
  const int n = static_cast<int>(typed.size()) - 1;
  // The type each row stands for: the one filled into it, else the stored
  // type whose number it holds.
  std::vector<int32_t> type(n + 1, 0);
  std::set<int32_t> taken;
  for (int r = 1; r <= n; ++r)
    if (plan.before.count(pinned[r]) && taken.insert(pinned[r]).second) type[r] = pinned[r];
  for (int r = 1; r <= n; ++r)
    if (type[r] == 0 && plan.before.count(typed[r]) && taken.insert(typed[r]).second)
      type[r] = typed[r];
  for (const auto& entry : plan.before)
    if (!taken.count(entry.first)) plan.deleted.insert(entry.first);

  // A number that the days or a snapshot keep for a type that no row
  // stands for names that type there; read once, and only when a row is
  // given a number that is not its own type's (or a type goes). `unread`
  // when it, or what names a deleted type's number, cannot be read.
  std::optional<std::set<int32_t>> history;
  bool unread = false;
  const auto held = [&](int32_t no) {
    if (!history && !unread && !(history = numbersInHistory(cn))) unread = true;
    return history && history->count(no) > 0 && !taken.count(no);
  };
  // A number of a type deleted here that stored days, a snapshot or
  // conditions still name there: no other type takes it.
  const std::optional<model::DeletedOwners> deleted =
      model::DeletedOwnersOf(cn, model::Owner::Shift);
  if (!deleted) return failed();
  const auto keptForDeleted = [&](int32_t no) {
    if (!deleted->count(no) || taken.count(no)) return false;
    if (held(no)) return true;
    const std::optional<QStringList> conditions = NamedWithoutType(cn, no);
    if (!conditions) unread = true;
    return conditions && !conditions->isEmpty();
  };
  std::set<int32_t> used;
  for (int r = 1; r <= n; ++r)
    if (typed[r] > 0) used.insert(typed[r]);
  plan.numbers.assign(n + 1, 0);
  for (int r = 1; r <= n; ++r) {
    if (typed[r] > 0) {
      const bool kept = typed[r] != type[r] && held(typed[r]);
      const bool deletedHere = typed[r] != type[r] && keptForDeleted(typed[r]);
      if (unread) return failed();
      if (kept || deletedHere) {
        // A row that puts the type back takes it back, as does one that
        // takes it over once the user agrees; any other is refused the
        // number, as is a type moved onto the number of a type this store
        // deletes: that one's days are not its own.
        std::optional<model::GivenKey> given = model::GivenKey();
        if (takenOver.count(typed[r]))
          given->putBack = true;
        else if (type[r] == 0 || !plan.before.count(typed[r]))
          given = model::GiveKey(cn, model::Owner::Shift, typed[r], named[r]);
        if (!given) return failed();
        if (given->takeOver) plan.takeOvers.push_back(*given->takeOver);
        if (given->putBack || given->takeOver) {
          plan.putBack.insert(typed[r]);
          plan.numbers[r] = typed[r];
          continue;
        }
        const std::optional<GridRefusal> refusal = heldNumber(cn, r, typed[r]);
        if (!refusal) return failed();
        plan.refusal = *refusal;
        return;
      }
      plan.numbers[r] = typed[r];
    } else if (type[r] > 0 && used.insert(type[r]).second) {
      plan.numbers[r] = type[r];  // a row without a number keeps its type's
    }
  }
  for (int r = 1; r <= n; ++r) {
    if (plan.numbers[r] > 0) continue;
    int32_t no = 1;
    while (no <= kLastShiftNo && (used.count(no) || held(no) || keptForDeleted(no))) ++no;
    if (unread) return failed();
    if (no > kLastShiftNo) {
      plan.refusal = {r, stcol::No, QStringLiteral("入力不正"),
                      QStringLiteral("[No] に使える番号がありません。\r\n\r\n保存済みの月で"
                                     "削除された勤務種別に使われている番号は使えません。")};
      return;
    }
    plan.numbers[r] = no;
    used.insert(no);
  }

  // The types that stay move to their numbers; the numbers they leave go
  // to those they take that no type had, so that a number's row goes on,
  // but for a number put back, which keeps what names it.
  std::set<int32_t> image;
  for (int r = 1; r <= n; ++r) {
    if (type[r] == 0) {
      plan.added.insert(plan.numbers[r]);
      // A type put back takes back what names it.
      if (!taken.count(plan.numbers[r]) && !plan.putBack.count(plan.numbers[r]))
        plan.gone.insert(plan.numbers[r]);
      continue;
    }
    if (!plan.putBack.count(plan.numbers[r])) image.insert(plan.numbers[r]);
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
  // The roster's cells of a deleted type keep its number where stored days
  // or a snapshot keep it, which no type is given then; else they read as
  // no type, whichever type takes the number.
  for (int32_t no : plan.deleted) {
    plan.gone.insert(no);
    plan.cells[no] = held(no) ? no : common::kInvalidShift;
  }
  if (unread) failed();
}

}  // namespace

ShiftTypePlan PlanShiftTypes(const grid::Grid& g, int n) {
  ShiftTypePlan plan;
  if (!readStoredTypes(db::Cn(), plan)) return plan;
  std::vector<int32_t> typed(n + 1, 0), pinned(n + 1, 0);
  std::vector<QStringList> named(n + 1);
  for (int r = 1; r <= n; ++r) {
    typed[r] = typedNo(g.text(r, stcol::No));
    pinned[r] = g.shiftNo(r, kTypeCol);
    named[r] = {g.text(r, stcol::略称), g.text(r, stcol::勤務名)};
  }
  planRows(plan, typed, pinned, named, {});
  return plan;
}

bool FollowShiftTableWrite(const std::function<bool()>& write, ShiftTypePlan* out,
                           const std::set<int32_t>& adopted, const std::set<int32_t>& takenOver) {
  ShiftTypePlan& plan = *out = ShiftTypePlan();
  db::Connection& cn = db::Cn();
  if (!readStoredTypes(cn, plan) || !write()) return false;
  db::QueryResult written;
  if (!cn.runNative(QStringLiteral("SELECT [No], 略称, 勤務名 FROM T_勤務種別表"), {}, &written)) {
    plan.failure = cn.error();
    return false;
  }
  // As the loader takes them: numbers outside the period's arrays are no type.
  model::ShiftAbbrs after;
  std::map<int32_t, QString> names;
  for (const auto& row : written.rows)
    if (const int32_t no = row[0].toLong(); no >= 1 && no <= kLastShiftNo) {
      after[no] = row[1].toString();
      names[no] = row[2].toString();
    }
  const std::map<QString, int32_t> was = model::SoleAbbreviations(plan.before),
                                   now = model::SoleAbbreviations(after);
  // Each row stands for the type of its abbreviation, where one type had it
  // and one has it; else for the type of its number.
  std::vector<int32_t> typed{0}, pinned{0};
  std::vector<QStringList> named{{}};
  for (const auto& [no, abbr] : after) {
    typed.push_back(no);
    const auto it = was.find(abbr);
    pinned.push_back(it != was.end() && now.count(abbr) ? it->second : 0);
    named.push_back({abbr, names[no]});
  }
  planRows(plan, typed, pinned, named, takenOver);
  if (!plan.failure.ok() || plan.refusal.refused()) return false;
  // The row that holds a number refused.
  const auto rowOf = [&typed](int32_t no) {
    int row = 1;
    while (row < static_cast<int>(typed.size()) && typed[row] != no) ++row;
    return row;
  };
  if (!plan.takeOvers.empty()) {
    plan.refusal = {rowOf(plan.takeOvers.front().key), stcol::No, QStringLiteral("入力不正"),
                    model::TakeOverUnasked(model::Owner::Shift, plan.takeOvers)};
    return false;
  }
  // A type deleted as a row keeps what names it, as a table edit always
  // left it, while no other type takes its number.
  for (int32_t no : plan.deleted)
    if (!after.count(no)) plan.gone.erase(no);
  // What names the number of a new type while no type had it is taken by
  // it where the user chose so when asked; else the write is refused,
  // naming it: it may be what a type deleted here left.
  for (int32_t no : plan.added) {
    if (plan.putBack.count(no) || plan.before.count(no)) continue;
    const std::optional<QStringList> orphans = NamedWithoutType(cn, no);
    if (!orphans) {
      plan.failure = cn.error();
      return false;
    }
    if (orphans->isEmpty()) continue;
    if (!adopted.count(no)) {
      plan.refusal = {
          rowOf(no), stcol::No, QStringLiteral("入力不正"),
          WithoutTypeText(no, *orphans) +
              QStringLiteral("\r\n\r\nそれらを引き継ぐか確かめていないため、この番号には"
                             "できません。")};
      return false;
    }
    plan.gone.erase(no);
    plan.putBack.insert(no);
  }
  if (!MoveShiftReferences(plan, after)) {
    plan.failure = cn.error();
    return false;
  }
  return true;
}

std::optional<QString> ShiftDeletionQuestion(const ShiftTypePlan& plan) {
  db::Connection& cn = db::Cn();
  QString text;
  for (int32_t no : plan.deleted) {
    model::NumberChange change;
    change.gone = [no](int32_t n) { return n == no; };
    change.before = &plan.before;
    change.watched = {no};
    const std::optional<QStringList> conditions = model::ReferenceNames(
        cn, model::Owner::Shift, model::kConditions | model::kAbbreviations, change);
    const std::optional<std::map<model::Month, long>> days =
        model::StoredDaysBy(cn, QStringLiteral("勤務No"), no);
    if (!conditions || !days) return std::nullopt;
    const QString type = QStringLiteral("勤務種別 %1 %2").arg(no).arg(plan.names.at(no));
    if (!conditions->isEmpty())
      text += QStringLiteral("\r\n\r\n") + type +
              QStringLiteral(" を参照する次の条件も一緒に削除されます：\r\n　") +
              model::CountedNames(*conditions).join(QStringLiteral("\r\n　"));
    if (days->empty()) continue;
    text += QStringLiteral("\r\n\r\n") + type +
            QStringLiteral(
                " の保存済みの勤務データは削除された勤務として残り、"
                "この番号は他の勤務種別には付けられません：") +
            model::DayCountLines(*days);
  }
  return text.isEmpty() ? QString()
                        : QStringLiteral("勤務種別を削除します。よろしいですか？") + text;
}

bool MoveShiftReferences(const ShiftTypePlan& plan, const model::ShiftAbbrs& after) {
  db::Connection& cn = db::Cn();
  model::NumberChange change = changeOf(plan);
  // What names a type deleted here by its abbreviation names the type put
  // back under its number, by the abbreviation it has now.
  model::ShiftAbbrs before = plan.before;
  if (!plan.putBack.empty()) {
    const std::optional<model::DeletedOwners> deletedHere =
        model::DeletedOwnersOf(cn, model::Owner::Shift);
    if (!deletedHere) return false;
    for (int32_t no : plan.putBack) {
      const auto it = deletedHere->find(no);
      if (it == deletedHere->end() || before.count(no)) continue;
      const QString abbr = it->second.value(0);
      if (std::none_of(plan.before.begin(), plan.before.end(),
                       [&abbr](const auto& type) { return type.second == abbr; }))
        before[no] = abbr;
    }
  }
  change.before = &before;
  change.after = &after;
  change.takenBack = plan.putBack;
  // Abbreviations follow a rename too; the rest only a number that changes.
  const int reach =
      change.watched.empty() ? model::kAbbreviations : model::kConditions | model::kAbbreviations;
  if (!model::RewriteReferences(cn, QString(), model::Owner::Shift, reach, change)) return false;
  // A type deleted while no other takes its number leaves its stored days
  // (and, deleted as a row, its conditions) to take back when put back.
  model::DeletedOwners deleted;
  for (int32_t no : plan.deleted)
    if (!after.count(no)) deleted[no] = {plan.before.at(no), plan.names.at(no)};
  if (!model::RecordOwnerDeletions(cn, model::Owner::Shift, deleted)) return false;
  if (plan.moves.empty()) return true;
  // The stored days and the months' snapshots keep what a deleted type left.
  change.gone = [](int32_t) { return false; };
  if (!model::RewriteReferences(cn, QString(), model::Owner::Shift, model::kHistory, change))
    return false;
  const std::optional<std::set<QString>> prefixes = model::SnapshotPrefixes(cn);
  if (!prefixes) return false;
  for (const QString& prefix : *prefixes)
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
  // A deleted type is gone for the copies that name types, even where the
  // roster's cells keep its number for its stored days.
  common::ShiftMoves moves = plan.cells;
  for (int32_t no : plan.deleted) moves[no] = common::kInvalidShift;
  common::NoteNumberMoves(common::Numbered::Shift, moves);
  unsigned changes = common::kShiftTypesChanged | common::kConditionsChanged;
  if (!plan.moves.empty() || !plan.deleted.empty())
    changes |= common::kStoredRowsChanged | common::kReservationsChanged;
  common::TellDataChanged(changes);
}

void TellShiftTableWritten(const ShiftTypePlan& plan) {
  TellShiftTypesStored(plan);
  model::period().Shift_Cnt = static_cast<int>(model::ReadShiftTypes(plan.cells));
}

void TellShiftTableNotWritten(const ShiftTypePlan& plan, const QString& notDone,
                              const QString& title) {
  if (plan.refusal.refused())
    ui::services().msgBox(plan.refusal.text, ui::vbOKOnly | ui::vbExclamation, plan.refusal.title);
  else if (!plan.failure.ok())
    db::TellFailedStep(plan.failure, notDone, title, ui::vbOKOnly);
}

}  // namespace conditions
