#pragma once
// A Qt table model over a recordset that its window owns: one row per
// record, the field names as headers. It paints from the rows it has read,
// so nothing that moves the recordset's cursor changes what it shows. While
// editing is allowed, cells can be changed, rows deleted, and a last empty
// row adds a record (while one is typed there, a new line is offered below
// it). By default every edit is written through the recordset at once, and
// a refused one leaves the old value; with row edits on, a row's edits (or
// only an added row's) are held until the row is left (commitRow), as a
// data grid does, with hooks for its checks and questions.
// A refused value is kept as typed for its editor (keepRefusedValues).

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QTableView;

namespace db {
class Recordset;
struct Error;
}  // namespace db

namespace qtui {

// What becomes of a held row that another program's hold keeps from being
// stored: kept, the user told what to do; or, as its window closes, let go
// when the user says so (else kept, and the window stays).
enum class HeldRow { Tell, AskToLetGo };

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The data grid's events that a window answers.
  struct RowHooks {
    // Before a typed value is taken: false refuses it (the hook says why);
    // the hook may rewrite the text.
    std::function<bool(int row, int column, QString& text)> checkCell;
    // Before a row is deleted: false keeps it.
    std::function<bool(int row)> confirmDelete;
    // Before a row is stored: false keeps it pending (the hook said why).
    std::function<bool(int row)> checkRow;
    // The database refused the row: true when the hook reported it, else
    // the error's own text is shown. The row stays pending either way.
    std::function<bool(int row, const db::Error& error)> dataError;
    // Stores a checked row together with what goes with it: runs `store`,
    // which writes the row (false: refused and told), and returns false
    // when the whole was not written. `stored` holds the row's texts as
    // read, none for an added row. When the row was written and the whole
    // then failed, the rows are read again.
    std::function<bool(int row, const QStringList& stored, const std::function<bool()>& store)>
        storeRow;
  };

  // Which rows hold their edits until commitRow.
  enum class Held {
    EveryRow,
    // Stored rows take each edit at once; an added row is written once,
    // whole, when it is left.
    AddedRow,
  };

  explicit RecordsetModel(db::Recordset* rs, QObject* parent = nullptr);

  void setEditable(bool on);
  bool editable() const { return m_editable; }
  // Holds the rows' edits until commitRow.
  void setRowEdits(RowHooks hooks, Held held = Held::EveryRow);
  // Told when the database refuses an edit (after RowHooks::dataError): true
  // when it reported the refusal, else the error's own text follows.
  void setErrorHook(std::function<bool(const db::Error& error)> hook);
  // Every write of rows that are not held (an edit taken at once, rows
  // deleted) runs through `hook`, which runs `write` (false: the database
  // refused it, told once the hook has returned) and returns false when the
  // whole was not written (told by the hook): the rows are read again then.
  void setWriteHook(std::function<bool(const std::function<bool()>& write)> hook);
  // Asked before an edit is taken: false refuses it (the check says why)
  // and the cell keeps its stored value.
  void setCellCheck(std::function<bool(int row, int column, const QString& text)> check);

  // The row with held edits, -1 for none (a new row is records()).
  int pendingRow() const { return m_pendingRow; }
  // Stores the held row. False: refused and still pending. One that another
  // program's hold kept out is told once, or asked about (`held`): true
  // when the user let it go (dropped).
  bool commitRow(HeldRow held = HeldRow::Tell);
  // Called by a storeRow hook that wrote other rows of the recordset too:
  // once the row is stored, every row is read again, not the row alone.
  void readAllAfterStore() { m_readAll = true; }
  // Drops the held row's edits (Esc).
  void cancelRow();
  // The typed text of a refused cell, which its editor shows again until
  // the edit is taken or given up.
  void forgetRefused();
  bool hasRefusedValue() const { return m_refusedAt.isValid(); }
  // The refused cell, invalid for none.
  QModelIndex refusedIndex() const { return m_refusedAt; }
  // A field of the held row, as typed so far, or of a stored row.
  QString text(int row, int column) const;
  int records() const { return static_cast<int>(m_rows.size()); }
  // Editing limited to these fields (rows can still be deleted, none
  // added): a join writes each column to its own table, and only some of
  // them are the user's to change. Empty: every field, and rows can be added.
  void setEditableFields(const QStringList& fields);
  // The field's numbers shown in that pattern (as Format writes it); an
  // editor still gets the stored text.
  void setNumberFormat(const QString& field, const QString& pattern);
  // A blank typed into the number field is refused naming it, as a number
  // box refuses one (a blank over a stored blank changes nothing).
  void refuseBlank(const QString& field);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // A record was changed, added or deleted in the database.
  void changed();
  // A cell's text was typed (held, not yet stored).
  void edited(int row, int column);
  // A typed value was refused: its editor should open again.
  void refused(const QModelIndex& index);

 private:
  bool fail(int row, const db::Error& error);
  // Tells why the database refused an edit of the row.
  void tell(int row, const db::Error& error);
  // The typed text is refused: kept for the cell's editor, and told to the
  // view. Returns false.
  bool refuse(const QModelIndex& at, const QString& typed);
  // The checks of a typed text, in order; false: refused, and told.
  bool checkText(int row, int column, QString& text) const;
  bool holds(int row) const { return m_hooks && (m_held == Held::EveryRow || row >= records()); }
  // The typed text as the row's column takes it: a number column's number
  // (full width read as half), refused with the field's name when the text
  // is no number or one the column cannot hold; a text column's one line;
  // a Yes/No column's blank as No.
  // False: refused, and told.
  bool takeText(int row, int column, QString& text) const;
  bool holdEdit(int row, int column, const QString& text);
  void rowDone(int row, bool adding);
  // Every row read again from the database; the view keeps its place while
  // the number of rows stays.
  void reread();
  // The texts of the recordset's current row.
  QStringList currentRow() const;
  db::Recordset* m_rs;
  QStringList m_fields;
  std::vector<QStringList> m_rows;
  bool adds() const { return m_editable && m_editableFields.isEmpty(); }
  bool m_editable = false;
  std::optional<RowHooks> m_hooks;
  Held m_held = Held::EveryRow;
  int m_pendingRow = -1;
  // A new row is held, with a new line offered below it.
  bool m_lineBelow = false;
  bool m_readAll = false;
  QStringList m_pendingTexts;
  QPersistentModelIndex m_refusedAt;
  QString m_refusedText;
  QStringList m_editableFields;
  QHash<int, QString> m_numberFormats;
  QSet<int> m_blankRefused;
  std::function<bool(const db::Error&)> m_errorHook;
  std::function<bool(int, int, const QString&)> m_cellCheck;
  std::function<bool(const std::function<bool()>&)> m_writeHook;
};

// The cell editors of a view over a RecordsetModel (keepRefusedValues sets
// one; a window's own delegate derives from it). Enter, Tab and Backtab give
// the model the editor's value and close the editor; a value the model
// refuses leaves its editor open on it. Enter does so a turn later, once the
// editor and the view have seen the key, unless a way out took the value
// meanwhile (a handler of Enter that moves the current cell): no editor is
// taken twice, nor closed while the box of its refusal is up. An editor of
// a refused value that closes all the same (the current cell moved, the
// focus left) opens again on the value.
class CellEditDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit CellEditDelegate(QAbstractItemView* view);
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  // The cells of the columns that `picks` names take a pick (from a list,
  // a palette) at a double-click instead of text: `pick` runs on the cell
  // made current, wherever the cursor stood (another cell, the cell, or
  // its open editor, which gives the model its value first). A click on
  // the current cell opens no editor there; keys still do.
  void pickOnDoubleClick(std::function<bool(int column)> picks, std::function<void()> pick);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  void runPick(const QModelIndex& at);
  QAbstractItemView* m_view;
  std::function<bool(int)> m_picks;
  std::function<void()> m_pick;
  // Values given and editors closed so far: an Enter that finds the count
  // moved on has been overtaken by another way out.
  mutable quint64 m_turns = 0;
};

// Wires a view to its model so that a refused value stays in its editor,
// or opens it again on the text typed, until the edit is taken or given up
// (Esc); the view gets a CellEditDelegate unless it has one. An open editor
// whose value is refused thus keeps its window open and its page shown
// (commitOpenEditor). Wiring a model twice changes nothing.
void keepRefusedValues(QAbstractItemView* view, RecordsetModel* model);
// Wires a view to a model with row edits: leaving the held row stores it
// (and a refusal brings the cursor back), refused values are kept
// (keepRefusedValues), Esc outside an editor drops the held row, Enter
// stores it and moves down.
void bindRowEdits(QTableView* view, RecordsetModel* model);
// Stores what is typed in the view, as leaving the row does: the open
// editor's value, then the held row. False when either was refused (and
// told): the row stays held with everything typed in it, and the cursor is
// put back on it, so that a window's close or page change can stay. A
// window's close asks about a row another program's hold kept out
// (HeldRow::AskToLetGo): true when the user let it go.
bool storeHeldRow(QTableView* view, HeldRow held = HeldRow::Tell);
// True while a cell editor of the view is open.
bool isEditing(const QAbstractItemView* view);
// Gives the view's model the value of the open cell editor, as leaving the
// cell does, and closes the editor. False when the model refused the value
// (now, or as the editor lost the focus): the editor stays open on it, or
// opens again.
bool commitOpenEditor(QAbstractItemView* view);
// The same for every item view in `window`; false when one was refused.
// Every window's close does this first, before its handler closes what the
// models write through.
bool commitOpenEditors(QWidget* window);
// Closes the open cell editors of every item view in `window` without taking
// their values: for a window destroyed without closing, whose recordsets
// may go before its views (a value its page refused stays open in an
// editor).
void dropOpenEditors(QWidget* window);
// Takes the model away from the view after committing its open editor; the
// model and its selection model are deleted.
void unbindModel(QAbstractItemView* view);
// The record under a view's cursor, named by the texts of its key fields
// and, where rows share them (a table without a key may hold one member's
// day twice), by its place among those rows in the order read; kept across
// a read of the rows again (a reread may put the records in another order):
// restore() puts the cursor back on the row whose key fields hold the same
// texts, at the same place among the rows sharing them, in the same column;
// on no row when none does or when the number of rows sharing them changed
// (which was the record's is not known then); never on the row of the same
// number.
class RecordCursor {
 public:
  RecordCursor(const QAbstractItemView* view, const QStringList& keyFields);
  void restore(QAbstractItemView* view) const;

 private:
  QStringList m_fields;
  QStringList m_key;  // empty: the cursor was on no record
  int m_nth = 0;      // its place among the rows sharing the key
  int m_sharing = 0;  // the rows sharing the key
  QString m_column;   // the header of the cursor's column
};

// Puts a view's cursor on no row: a grid read afresh, whose first cell is
// no record the user chose, so that keys typed into it write nowhere.
void ClearCursor(QAbstractItemView* view);

// The question a data grid asks before its selected records go, titled
// "削除確認" with Cancel as the default: true when answered OK.
bool confirmRecordDelete(const QString& question);
// The question of most grids.
inline const QString kDeleteRecordsQuestion =
    QStringLiteral("選択レコードを削除します。よろしいですか？");

}  // namespace qtui
