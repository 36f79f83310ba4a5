#pragma once
// The writes of the maintenance window that change a table whose rows
// others name by key as a table (the table editor's edits, additions and
// deletions, the import of one table, 初期化 of one table): the members'
// IDs, the groups' numbers and the shift types' numbers. Each follows a key
// as the proper window does (名簿設定, グループ設定, 勤務種別), in one
// transaction with the write, through model/references; a key that would
// mix an owner with what another left is refused, naming it.
//
// What names an owner deleted as a row stays, named by its key, as the
// question before the deletion says, and the file records the deletion
// (model/deleted_owners); the owner put back (its key and a name it had,
// model::GiveKey), however it gets the key, takes it back, and another
// owner given the key takes it over as the one put back where the user
// chose so when asked. A key given while conditions name it and no owner
// has it takes them where the user chose so when asked.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "conditions/shift_type_numbers.h"
#include "db/db_error.h"

namespace conditions {

enum class KeyTable { Members, Groups, ShiftTypes };

// The key table `table` is (matched without regard to case), none for
// another table.
std::optional<KeyTable> KeyTableOf(const QString& table);

// The columns of the table that give an owner: its key, then its names.
QStringList KeyTableColumns(KeyTable table);

// An owner as a row of its table gives it: the row, its key and its names
// (a member's 氏名; a group's グループ名; a shift type's 略称 and 勤務名).
struct OwnerRow {
  int64_t rowid = 0;
  int32_t key = 0;
  QStringList names;
};

// Which owner each row of a table written stands for. A row stands for the
// owner whose row it is when the table was edited in place (`inPlace`: the
// same stored row), else for the owner of its first name where one owner
// had it and one row has it, else for the owner of its key.
struct OwnerPlan {
  std::map<int32_t, int32_t> moves;    // an owner's key to its new one
  std::set<int32_t> deleted;           // owners no row stands for
  std::vector<OwnerRow> added;         // rows that stand for no owner
  std::map<int32_t, QStringList> was;  // the owners before, by key
};
OwnerPlan PlanOwnerRows(const std::vector<OwnerRow>& before, const std::vector<OwnerRow>& after,
                        bool inPlace);

// The owners the table holds now, or those of the table of the same name
// in the file attached as `schema` ("src"); nullopt when they cannot be
// read (the error on db::Cn()).
std::optional<std::vector<OwnerRow>> ReadOwnerRows(KeyTable table,
                                                   const QString& schema = QString());

// What the user agreed to before a write: the keys whose orphans the owner
// given the key takes (`adopted`), and the keys of owners deleted here
// that an owner of other names takes over as the one put back
// (`takenOver`).
struct KeysAgreed {
  std::set<int32_t> adopted;
  std::set<int32_t> takenOver;
};

// What to ask before a write of `plan`: the owners it deletes with what
// names them (kept, named by key), the owners it moves to another key with
// what names them (which goes along), the keys of owners deleted here that
// it gives to owners of other names (taken over when the user agrees:
// `takenOver`), and the keys it gives while conditions name them and no
// owner has them (taken by the new owner when the user agrees: `adopted`).
// A key that stored data keep for another owner is the refusal; the text
// is "" when there is nothing to ask.
struct RawWriteQuestion {
  QString text;
  std::set<int32_t> adopted;
  std::set<int32_t> takenOver;
  QString refusal;
};
std::optional<RawWriteQuestion> AskBeforeRawWrite(KeyTable table, const OwnerPlan& plan);
// The words of that question after `lead` (the box's own words), or
// nullopt when the write may not go on: a key refused, or a read that
// failed, told in a box titled `title`. `agreed` receives what the user
// agrees to with OK.
std::optional<QString> RawWriteQuestionText(KeyTable table, const OwnerPlan& plan,
                                            const QString& lead, KeysAgreed* agreed,
                                            const QString& title);
// A key typed over the key of the owner named `names`, asked about before
// it is written where it is the key of an owner deleted here under other
// names (model::TakeOverAgreed): false when the user chose not to take
// that one's over, or a read failed (told in a box titled `title`); else
// `takenOver` holds the key where the user chose to.
bool AgreeToKey(KeyTable table, int32_t key, const QStringList& names, std::set<int32_t>* takenOver,
                const QString& title);

// The outcome of a followed write.
struct RawKeyWrite {
  KeyTable table = KeyTable::Members;
  OwnerPlan owners;      // members and groups
  ShiftTypePlan shifts;  // shift types
  db::Error failure;     // a read or write that failed
  QString refusal;       // why the keys may not be written so
};
// Runs `write` inside the caller's transaction and takes along what names
// the keys it changes: false when the write failed (it told why), or a key
// was refused or a read failed (`out` says why); nothing may be committed
// then. `agreed` holds what the user agreed to when asked; `inPlace` that
// the table was edited in place.
bool FollowRawKeyWrite(KeyTable table, const std::function<bool()>& write, const KeysAgreed& agreed,
                       bool inPlace, RawKeyWrite* out);
// After the change was committed: the copies kept of the owners, of what
// names them and of the roster hear how the keys moved.
void TellRawKeyWritten(const RawKeyWrite& written);
// The box of a write refused or failed in its plan (titled `title`,
// `notDone` naming what was not written); nothing when the write itself
// failed, which told it.
void TellRawKeyNotWritten(const RawKeyWrite& written, const QString& notDone, const QString& title);

}  // namespace conditions
