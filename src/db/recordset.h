#pragma once
// A recordset over one SQL text or table/view name on a connection: the rows
// are read at Open, the cursor moves over them, and edits are written back to
// the base table of each column by key (over a join too: a missing row on the
// outer side is added). Action statements run at Open and leave it closed.

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "common/variant.h"
#include "db/connection.h"

namespace db {

enum CursorType : int {
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3
};
enum LockType : int {
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4
};
enum EditModeValue : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

class Recordset;

// One field of the current row, reached by name or position.
class Field {
 public:
  Field(Recordset& rs, int index) : m_rs(rs), m_index(index) {}
  QString Name() const;
  // The declared type of its column ("" for an expression without one).
  QString Type() const;
  vb::Variant value() const;
  bool setValue(const vb::Variant& v);
  Field& operator=(const vb::Variant& v) {
    setValue(v);
    return *this;
  }
  operator vb::Variant() const { return value(); }

 private:
  Recordset& m_rs;
  int m_index;  // -1: no such field (reads give Empty and set kErrItemNotFound)
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // `source` is an SQL text (SELECT, TRANSFORM or an action statement) or
  // the name of a table or saved query. Fails with kErrObjectOpen when open.
  bool Open(const QString& source, Connection& cn, int cursorType = adOpenForwardOnly,
            int lockType = adLockReadOnly, const Params& params = {});
  // Drops a pending edit; closing a closed recordset is a no-op.
  void Close();
  bool isOpen() const;
  int State() const { return isOpen() ? adStateOpen : adStateClosed; }
  const QString& Source() const;
  // The values bound to the source's placeholders.
  const Params& params() const;
  // Reads the rows again (pending edits are stored first); keeps the filter.
  bool Requery();

  // The cursor. A move stores a pending edit first.
  bool Eof() const;
  bool Bof() const;
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrevious();
  bool Move(long n);
  long RecordCount() const;
  // 1-based position of the current row, -1 at BOF/EOF or when empty.
  long AbsolutePosition() const;
  bool setAbsolutePosition(long position);

  int FieldCount() const;
  Field Fields(int index);
  Field Fields(const QString& name);
  Field operator[](const QString& name) { return Fields(name); }
  int fieldIndex(const QString& name) const;  // -1 when missing
  QString fieldName(int index) const;
  QString fieldType(int index) const;
  QStringList fieldNames() const;
  vb::Variant value(int index) const;
  vb::Variant value(const QString& name) const { return value(fieldIndex(name)); }
  bool setValue(int index, const vb::Variant& v);
  bool setValue(const QString& name, const vb::Variant& v);

  // Editing. A field assignment begins an edit of the current row; AddNew
  // begins a new row that becomes current. Update writes the pending edit;
  // any move, Requery or a second AddNew writes it too.
  bool AddNew();
  bool Update();
  bool CancelUpdate();
  bool Delete();
  int EditMode() const;
  // The fields assigned in the pending edit of the current row, by name,
  // with their values: none when no edit is pending.
  std::vector<std::pair<QString, vb::Variant>> PendingFields() const;
  // True while an edit of a row sets each field it names to the value the
  // row holds: its update would change nothing.
  bool PendingChangesNothing() const;
  bool isUpdatable() const;

  // Shows only the rows for which the condition (a WHERE expression over the
  // fields) holds; the empty text shows all rows again. A pending edit is
  // stored first.
  bool setFilter(const QString& condition);
  const QString& Filter() const;

  // All rows from the current one on, as [field][row] (GetRows).
  std::vector<std::vector<vb::Variant>> GetRows();

  const Error& error() const;
  Connection* ActiveConnection() const;

 private:
  friend class Field;
  struct Impl;
  std::unique_ptr<Impl> m_d;
};

}  // namespace db
