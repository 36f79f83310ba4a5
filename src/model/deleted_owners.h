#pragma once
// Owners deleted as rows while what names them stays under their key (the
// maintenance window's table editor, 初期化 and import of one table, a
// shift type deleted in its window), with the names each had when it went:
// the owner put back with its key and a name it had, then or in a month's
// snapshot, is the same owner and takes back what names it, whatever month
// was stored meanwhile, however it got the key. An owner of other names
// given the key takes it over so only once the user agrees (GiveKey). A
// record is only of a key that no owner holds (the write that gives a key
// to an owner forgets it); a file records none before its first deletion.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/references.h"

namespace db {
class Connection;
}

namespace model {

// Deleted owners: key to the names each had, as OwnTableOf lists them.
using DeletedOwners = std::map<int32_t, QStringList>;

// After a write of the owner's table, inside the caller's transaction: the
// owners `deleted` are recorded, each in place of an earlier record of its
// key, and the records of keys that the table holds again are forgotten.
// False on a database error (the connection holds it).
bool RecordOwnerDeletions(db::Connection& cn, Owner owner, const DeletedOwners& deleted = {});

// The owners whose deletion the file records; nullopt on a database error
// (the connection holds it), as below.
std::optional<DeletedOwners> DeletedOwnersOf(db::Connection& cn, Owner owner);

// What stays under a key that no owner holds: its stored days counted per
// month, the live conditions that name it, and the months whose snapshot
// names it.
struct KeptUnderKey {
  std::map<Month, long> days;
  QStringList conditions;
  std::set<Month> months;
  bool empty() const { return days.empty() && conditions.isEmpty() && months.empty(); }
};
std::optional<KeptUnderKey> KeptUnder(db::Connection& cn, Owner owner, int32_t key);

// An owner of other names given the key of one deleted here: its key and
// names, those of the one deleted, and what it takes over.
struct TakeOver {
  int32_t key = 0;
  QStringList names;
  QStringList deleted;
  KeptUnderKey kept;
};

// What giving `key` to an owner named `names` is, for every way a key is
// given (an addition, a new ID or number, an import): the owner deleted
// under it put back, asked nothing, where its deletion was recorded under
// those names or a month's snapshot shows it so; or, where the file records
// the deletion of another while something stays under the key, a take-over
// to ask about first: the owner given the key takes what stays as the one
// deleted, put back. Neither: the key is any other's. Nullopt on a
// database error (the connection holds it).
struct GivenKey {
  bool putBack = false;
  std::optional<TakeOver> takeOver;
};
std::optional<GivenKey> GiveKey(db::Connection& cn, Owner owner, int32_t key,
                                const QStringList& names);

// The take-overs as a question names them, each with what it takes over.
QString TakeOverText(Owner owner, const std::vector<TakeOver>& takeOvers);
// The question of the take-overs asked alone: true at はい; いいえ, the
// default, writes nothing, as the question says.
bool TakeOverAgreed(Owner owner, const std::vector<TakeOver>& takeOvers);
// The refusal of a write that would take them over unasked.
QString TakeOverUnasked(Owner owner, const std::vector<TakeOver>& takeOvers);

// Every record forgotten (the file's data initialised), or those of one
// owner (every member's stored days deleted: nothing is left to take
// back), or replaced by those of the database attached as `schema` (its
// tables imported whole), none when it records none. Inside the caller's
// transaction.
bool ForgetOwnerDeletions(db::Connection& cn);
bool ForgetOwnerDeletions(db::Connection& cn, Owner owner);
bool TakeOwnerDeletions(db::Connection& cn, const QString& schema);

}  // namespace model
