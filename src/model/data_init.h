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
// cannot be read (its error box was shown).
bool ReadTableList(std::vector<TableListEntry>& rows, QStringList& columns);
// True when the row can be initialised (its type is not "不要").
bool isInitialisable(const TableListEntry& row);

// The catalog's spelling of a table of the program's schema (never a view,
// an sqlite_ table or a snapshot) into `found`; else false after a box of
// `title` that says the name is no table of the program, or why that
// cannot be told (the catalogue could not be read).
bool programTableOrTold(const QString& name, const QString& title, QString* found);

// 0 done, -1 failed after its box (title "保守"). "レコード削除" empties the
// table; "クリア" keeps rows and first column and resets the others by type;
// any other type changes nothing. Each table changes whole or not at all.
int ResetTableData(const QString& table, const QString& type);

// Deletes the stored roster rows of the member, or of all without one.
// 0, or -1 after its error box.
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
// drops the monthly snapshots and starts the period at 2008/1/1. Unless
// quiet it asks twice first (1 when cancelled) and reports at the end.
int 全て初期化(bool quiet, const InitProgress& progress = {});

}  // namespace model
