#pragma once
// Owners deleted as rows while what names them stays under their key (the
// maintenance window's table editor, 初期化 and import of one table, a
// shift type deleted in its window), with the names each had when it went:
// the owner put back with its key and a name it had, then or in a month's
// snapshot, is the same owner and takes back what names it, whatever month
// was stored meanwhile. A record is only of a key that no owner holds (the
// write that gives a key to an owner forgets it); a file records none
// before its first deletion.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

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
// The names recorded for `key`; none when the file records no deletion of
// it.
std::optional<std::optional<QStringList>> DeletedOwnerNames(db::Connection& cn, Owner owner,
                                                            int32_t key);

// Whether an owner given `key` and `names` is one deleted here, put back:
// its deletion was recorded under those names, or a month's snapshot shows
// it so.
std::optional<bool> PutBackAs(db::Connection& cn, Owner owner, int32_t key,
                              const QStringList& names);

// The refusal of `key` for an owner that is not the one deleted under it
// (`names` as recorded): what names the key is that owner's.
QString DeletedOwnerText(Owner owner, int32_t key, const QStringList& names);

// Every record forgotten (the file's data initialised), or replaced by
// those of the database attached as `schema` (its tables imported whole),
// none when it records none. Inside the caller's transaction.
bool ForgetOwnerDeletions(db::Connection& cn);
bool TakeOwnerDeletions(db::Connection& cn, const QString& schema);

}  // namespace model
