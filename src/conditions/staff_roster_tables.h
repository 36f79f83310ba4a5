#pragma once
// The member table T_名簿 and the group table T_グループ as the staff roster
// window edits them, without widgets: the member grid's query, the checks
// of typed cells and of group rows, and the deletions.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "model/references.h"

namespace db {
class Connection;
}

namespace conditions {

// Columns of the member grid's query.
namespace membercol {
enum : int {
  除外 = 0,
  ID,
  並び順,
  氏名,
  フリガナ,
  グループNo,
  補助GrpNo,
  予定休み数,
  許容日数,
  予定勤務時間,
  メモ
};
}  // namespace membercol

// Columns of the group grid's query.
namespace groupcol {
enum : int { No = 0, グループ名, 色, 包含Grp, メモ };
}  // namespace groupcol

// The members with their planned days off, in display order; without
// showAll only those taking part.
QString MemberGridSql(bool showAll);
extern const QString kGroupGridSql;

// The check of a typed member cell: false refuses it, after its message;
// numbers typed in full-width characters become their half-width forms.
// Free columns set DataChanged.
bool CheckMemberCell(int column, QString& text);

// The check of a member row before it is stored: a member needs a name
// (the ID is the table's key); false refuses it, after its message.
bool CheckMemberRow(const QString& name);

// The fault of a group row (texts by groupcol) that its report names:
// the message and the column to put the cursor in; "" when none.
struct GroupRowFault {
  QString message;
  int column = -1;
};
GroupRowFault CheckGroupRow(const QStringList& row);
// A typed group cell that cannot be stored: its message, else "".
QString GroupCellFault(int column, const QString& text);

// The question before the members go: it names their stored roster days
// that go with them, per month (per year when there are many), the
// conditions that go with them, and how to leave a member out of the
// rosters with the days and conditions kept. Nullopt when what it names
// cannot be read (the error on `cn`).
std::optional<QString> MemberDeletionQuestion(db::Connection& cn, const QList<long>& ids);
// Deletes the members with their stored roster rows and every condition
// that names them, in the monthly snapshots too, all together; false when
// rolled back, after the failure was reported (a catalogue that cannot be
// read too).
bool DeleteMembers(db::Connection& cn, const QList<long>& ids);
// The IDs of `ids` under which stored data keep days or conditions of
// someone who is no member now (stored roster days, members and member
// conditions of a month's snapshot), each with those months; nullopt when
// they cannot be read (the error on `cn`).
using HeldMonths = std::map<long, std::set<model::Month>>;
std::optional<HeldMonths> HeldIdMonths(db::Connection& cn, const QList<long>& ids);
// The question before new members are given such IDs: it names each ID
// with its months, which a member given the ID would take, and says that
// they go. "" when no ID is held.
QString HeldIdsQuestion(const HeldMonths& months);
// Rows that someone who is no member now left under `id` give way to a
// member given the ID, all or nothing: those of the live member
// conditions, and with `stored` the stored days and the rows of every
// month's snapshot too (what HeldIdMonths finds). False on a database
// error (the connection holds it).
bool ClearLeftUnderId(db::Connection& cn, long id, bool stored);
// A new member given `id`: HeldIdsQuestion asked first when the ID is held
// (キャンセル refuses
// the ID); then what was left under the ID goes (ClearLeftUnderId) and
// `store` writes the member's row (false: refused and told), in one
// transaction. A member put back (model::GiveKey) is asked nothing and
// takes back what is kept under the ID; another given the ID of a member
// deleted here is asked first whether she takes it over as the one put
// back (model::TakeOverAgreed). False when nothing was written.
bool AddMember(db::Connection& cn, long id, const QString& name,
               const std::function<bool()>& store);
// Member `name`'s ID changed from oldId to newId: `store` writes the
// member's row (false: refused and told), and every row kept under the old
// ID goes with it in the same transaction: the stored roster days, the
// planned days off and the other member conditions, and their copies in
// the monthly snapshots (the snapshots' member lists too). Rows that a
// deleted member left under the new ID give way. Refused with a message
// that names the months when stored data keep the new ID for someone who is
// no member now (as HeldIdMonths finds them): the member would take their
// days. A member put back by the new ID takes back what is kept under it
// instead (where both keep a day or condition, hers kept under the ID
// stays), as does, once the user agrees, one that takes over the ID of a
// member deleted here, as AddMember asks. False when nothing was written.
bool ChangeMemberId(db::Connection& cn, long oldId, long newId, const QString& name,
                    const std::function<bool()>& store);
// The question before group `no` goes: it names the members and conditions
// that refer to the group, which then name no group. Nullopt when they
// cannot be read (the error on `cn`).
std::optional<QString> GroupDeletionQuestion(db::Connection& cn, long no);
// A new group `name` given `no`: where members or conditions name the
// number while no group has it (pasted or typed before the group was made,
// or left by a deleted group), asks first, naming them, whether the group
// is made with them as its own; then `store` writes it. A group put back
// (model::GiveKey) is asked nothing and takes them back; another given the
// number of a group deleted here is asked first whether it takes it over
// as the one put back. False when nothing was written.
bool AddGroup(db::Connection& cn, long no, const QString& name, const std::function<bool()>& store);
// A group's number changed from oldNo to newNo: `store` writes the group's
// row (false: refused and told), and every member and condition that names
// the group by number follows it in the same transaction, in the live
// tables and in every month's snapshot of them (model/references.h).
// Refused, naming them, when members or conditions name newNo while no
// group has it (the group would take them over), and with a message that
// names the months when a month's snapshot holds newNo for another group:
// the two would merge there; but group `name` put back by newNo takes them
// back, as does one that takes over the number as AddGroup asks. False when
// nothing was written.
bool ChangeGroupNo(db::Connection& cn, long oldNo, long newNo, const QString& name,
                   const std::function<bool()>& store);
// Empties T_勤務表 and T_名簿 together and forgets the members deleted
// here, whose stored days went; false when rolled back.
bool InitialiseRoster(db::Connection& cn);

}  // namespace conditions
