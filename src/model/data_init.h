#pragma once
// Initialising the database: one table as its row of T_TableList says, the
// stored roster of one member or of all, and everything at once (back to the
// delivered state, monthly snapshots included). Table names come from
// T_TableList, which an import can replace, so only tables of the program's
// schema are ever named in a statement.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/variant.h"

namespace model {

// A row of T_TableList, its columns by position.
struct TableListEntry {
  vb::Variant no;
  QString table;
  QString description;
  QString initType;
  vb::Variant fifth;
};

// The rows in stored order with the column names; false when the table
// cannot be read (`why` receives the error; nothing is shown).
bool ReadTableList(std::vector<TableListEntry>& rows, QStringList& columns, QString* why = nullptr);
// True when the row can be initialised (its type is not "不要").
bool isInitialisable(const TableListEntry& row);

// The catalog's spelling of a table of the program's schema (never a view,
// an sqlite_ table or a snapshot); "" for a name that is no table of the
// program; nullopt when that cannot be told (the catalogue could not be
// read: the error on db::Cn()).
std::optional<QString> programTable(const QString& name);
// What a box says of a name that is no table of the program.
QString notAProgramTable(const QString& name);

// "" done, else the text that names the table and says why it could not be
// initialised (nothing is shown). "レコード削除" empties the table;
// "クリア" keeps rows and first column and resets the others by type; any
// other type changes nothing. Each table changes whole or not at all.
QString ResetTableData(const QString& table, const QString& type);
// The 初期化 of one row of the list: the table as its type says, and with
// the members their planned days off, in one transaction. "" done, else why
// not (ResetTableData's text); nothing changed then.
QString InitListedTable(const TableListEntry& row);

// Deletes the stored roster rows of the member, or of all without one
// (forgetting the members deleted here, whose days went). 0, or -1 after
// its error box.
int DeleteShiftRows(std::optional<int32_t> id);

// The word at `position` (0 the ID, 1 the name) of a member item
// "ID 氏名"; an item without a space is returned whole.
QString SplitMemberItem(const QString& item, int position);

// What the initialising of everything reports while it runs.
struct InitProgress {
  std::function<void(bool shown)> footer;
  std::function<void(int value, int max)> bar;
  std::function<void(const QString& text)> status;
};

// Initialises every table of the list that can be, resets the settings,
// drops the monthly snapshots and starts the period at 2008/1/1, all in one
// transaction. Unless quiet it asks twice first (1 when cancelled) and
// reports at the end. A list that cannot be read, or a write that fails,
// stops it before anything is kept: its box names what failed and why,
// and it returns -1.
int 全て初期化(bool quiet, const InitProgress& progress = {});

}  // namespace model
