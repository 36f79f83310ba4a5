#pragma once
// Which stored shift type each row of the shift-type table stands for, and
// the number a store gives each row. A row stands for the type it was
// filled with, through every change of its number and the row moves, so
// that a new number takes the type's references along; a row pasted over
// whole stands for the stored type of the number it holds. A stored type
// that no row stands for is deleted: its
// conditions go with it, while the stored roster days and the monthly
// snapshots keep its number, which no other type is given then: only the
// type itself, put back (its number with an abbreviation and name it had
// at its deletion or in a month's snapshot: model::GiveKey), which takes
// back everything that names the number, or, once the user agrees, another
// that takes it over as the type put back.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/grid.h"
#include "common/grid_routines.h"
#include "conditions/shift_type_grid.h"
#include "db/db_error.h"
#include "model/deleted_owners.h"
#include "model/references.h"

namespace conditions {

struct ShiftTypePlan {
  db::Error failure;                 // a read that failed: no plan
  GridRefusal refusal;               // a number the grid may not give
  std::vector<int32_t> numbers;      // the number of each grid row 1 .. n (index = row)
  model::ShiftAbbrs before;          // the types stored: number to abbreviation
  std::map<int32_t, QString> names;  // and to name
  std::set<int32_t> deleted;         // stored types that no row stands for
  // Every number that a place may name, to the number it names after (the
  // types that stay, and the numbers they free taking those they take).
  std::map<int32_t, int32_t> moves;
  // What the conditions hold of these numbers goes: the deleted types', and
  // what names a number that a type takes while no stored type had it.
  std::set<int32_t> gone;
  // The roster's cells: a type's new number; for one deleted, its own where
  // stored days or a snapshot keep it, else kInvalidShift.
  common::ShiftMoves cells;
  // The numbers of rows that stand for no stored type (new types).
  std::set<int32_t> added;
  // The numbers whose type takes back what names them: a type put back,
  // new or renumbered (model::GiveKey), or a new one the user chose to give
  // what names its number.
  std::set<int32_t> putBack;
  // The types given the number of another deleted here, which take over
  // what names it (put back too) once the user agrees.
  std::vector<model::TakeOver> takeOvers;
};

// The plan of a store of rows 1 .. n (checked by CheckShiftTypeGrid). A
// number that the stored roster days or a month's snapshot give a type that
// no row stands for, or that names a type deleted here while conditions
// name it, is refused where it is typed (unless the row puts that type
// back, or takes over a type deleted here: asked before the store) and
// passed over where a row without a number is given the lowest free one. A
// read that fails is the plan's failure: nothing may be stored on it.
ShiftTypePlan PlanShiftTypes(const grid::Grid& g, int n);
// Runs `write`, a write of T_勤務種別表 as a table (its rows edited, added
// or deleted one by one, or the table imported), inside the caller's
// transaction, and takes along what names the types, as a store of the
// shift types window does: a type that the table then holds under its
// abbreviation at another number was renumbered, one whose abbreviation
// went while its number stayed was renamed. A type deleted leaves what
// names it as it was, unless another type takes its number; a number that
// stored days or a snapshot keep for a type no row stands for is refused
// unless the row puts that type back, or takes over one deleted here where
// `takenOver` holds the number (the user chose so when asked). A new type
// given a number that conditions name while no type has it takes them
// where `adopted` holds the number (the user chose so when asked); else
// the write is refused, naming them. False when `write` failed (it told
// why) or the plan failed or was refused (`plan` says why): nothing may be
// committed then.
bool FollowShiftTableWrite(const std::function<bool()>& write, ShiftTypePlan* plan,
                           const std::set<int32_t>& adopted = {},
                           const std::set<int32_t>& takenOver = {});
// The conditions that name shift number `no`, as a question names them;
// nullopt when they cannot be read (the error on `cn`).
std::optional<QStringList> NamedWithoutType(db::Connection& cn, int32_t no);
// What a question or refusal says of them while no type has the number.
QString WithoutTypeText(int32_t no, const QStringList& names);
// The question before deleted types go: the conditions that go with each,
// and the stored days that keep its number; "" when nothing names them;
// nullopt when they cannot be read (the error on db::Cn()).
std::optional<QString> ShiftDeletionQuestion(const ShiftTypePlan& plan);
// The types were written as `after`: every reference follows its type's
// new number and abbreviation, in the stored days and in every month's
// snapshot too, and what the deleted types leave in the conditions goes;
// the file records the deleted types whose number no type takes (their
// stored days keep it). Inside the caller's transaction; false on a
// database error.
bool MoveShiftReferences(const ShiftTypePlan& plan, const model::ShiftAbbrs& after);
// After the store of `plan` was committed: the copies kept of the types,
// of what names them and of the stored days hear of it, with each type's
// new number (or its deletion).
void TellShiftTypesStored(const ShiftTypePlan& plan);
// After the change of FollowShiftTableWrite was committed: the copies hear
// of it as of a store (TellShiftTypesStored), and the roster's cells follow
// their types' new numbers.
void TellShiftTableWritten(const ShiftTypePlan& plan);
// The box of a table write that FollowShiftTableWrite refused, or whose
// plan failed (titled `title`, `notDone` naming what was not written);
// nothing when the write itself failed, which told it.
void TellShiftTableNotWritten(const ShiftTypePlan& plan, const QString& notDone,
                              const QString& title);
// Each row stands for the type filled into it, or written from it by a
// store (rows 1 .. numbers.size() - 1; the others stand for none).
void PinShiftTypeRows(grid::Grid& g, const std::vector<int32_t>& numbers);

}  // namespace conditions
