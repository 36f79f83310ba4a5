#pragma once
// Members pasted from a spreadsheet: the clipboard text in the layout of the
// member page's copy button (a header line of column names, then one line
// per member) is checked, previewed as 追加/変更, confirmed and stored member
// by member. No widgets: the window shows the progress texts it is handed.

#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace db {
class Connection;
}

namespace conditions {

// Fields read from a line; further fields are ignored.
constexpr int kImportFields = 11;

// The rows of one import: row 0 the header line, each padded to
// kImportFields fields; isNew per row (the new-member mark).
struct ImportTable {
  std::vector<QStringList> rows;
  std::vector<bool> isNew;
  // The new members' IDs that stored data keep for someone who is no
  // member now (their rows go when the member is stored).
  std::set<long> heldIds;
  // The new members' IDs of members deleted here, put back or taken over
  // (model::GiveKey): what is kept under them is theirs.
  std::set<long> putBack;
  int dataRows() const { return static_cast<int>(rows.size()) - 1; }
};

// Splits the text into its non-empty rows and their cells, as
// common::tabRows reads them, each cell on one line.
ImportTable ParseImportText(const QString& text);
// The last header cell equal to `name` without regard to case; -1: none.
int FindHeaderColumn(const QStringList& header, const QString& name);
// The error list of the data rows (one line each, "" when all pass); an
// accepted 除外 cell becomes -1 or 0, an accepted cell of another number
// column of T_名簿 the number it reads as.
QString CheckImportRows(ImportTable& table, db::Connection& cn);

using ImportProgress = std::function<void(const QString&)>;

// The preview list ("追加 : " or "変更 : ", ID and name per row); marks the
// new members, and those put back. False after a database failure
// (reported), when the user answers いいえ to the question of new members
// given the IDs of members deleted here under other names
// (model::TakeOverAgreed), and when the user answers キャンセル to the
// question of new members' IDs that stored data keep for someone who is no
// member now (HeldIdsQuestion).
bool PreviewImport(ImportTable& table, db::Connection& cn, QString* list,
                   const ImportProgress& progress);
// Stores the rows one after the other; a new member's row after what was
// left under its ID went (ClearLeftUnderId, stored days and snapshots too
// for heldIds), but for a member put back. False after a failure (reported
// as "エラー発生"); rows before it stay stored.
bool StoreImport(const ImportTable& table, db::Connection& cn, const ImportProgress& progress);

// The button "エクセル からの貼り付け": the whole import from the clipboard,
// asking before it stores. True when it stored the rows; `progress` gets
// the texts of the progress line and "" to hide it.
bool cmdPaste_Click(db::Connection& cn, const ImportProgress& progress);

}  // namespace conditions
