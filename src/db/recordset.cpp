/*
 * Holds the rows of one query in memory and lets a caller walk, edit, add and delete them in the
 * manner of an ADO recordset. Open notes the source and hands over to Requery, which reads the
 * whole result, builds the view of row indexes and puts the cursor on the first row. setValue and
 * AddNew only fill a buffer; Update sends it to the database through RowWriter and then brings the
 * rows in memory into line. The moves, AddNew, Requery and GetRows store a pending edit first,
 * while Close and CancelUpdate drop it.
 */
#include "db/recordset.h"

#include <QHash>
#include <QSet>
#include <optional>

#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/row_writer.h"
#include "db/schema.h"

namespace db {

// In a writable recordset data.rows, data.stored and the writer's row ids share one index per row.
// Rows are appended but not removed until the next read or Close, so the indexes in view stay
// valid; a delete only takes its index out of view.
struct Recordset::Impl {
  Connection* cn = nullptr;
  long generation = 0;  // of the connection when the rows were read
  QString source;
  Params params;
  int cursorType = adOpenForwardOnly;
  int lockType = adLockReadOnly;
  QString filter;
  bool opened = false;
  QueryResult data;
  RowWriter writer;
  // Rows in view (indexes into data.rows): the filter applied, deleted rows gone.
  std::vector<int> view;
  long pos = -1;  // index into view; -1 before the first row, view.size() after the last
  // Set by Delete while pos already names the row that followed: there is then no current row
  // until a move clears it.
  bool currentDeleted = false;
  // The pending edit.
  int editMode = adEditNone;
  long posBeforeAdd = -1;
  std::vector<vb::Variant> buffer;
  // Marks the columns written by setValue, so that RowWriter can tell them from those merely
  // copied or preset to Null.
  std::vector<bool> dirty;
  // What each column takes, worked out at its first write: a store of many
  // rows writes the same columns again and again.
  std::vector<std::optional<ColumnRule>> rules;
  Error error;

  bool fail(long number, const QString& detail = {}) {
    error = Error{number, describe(number, detail)};
    setLastError(error);
    return false;
  }
  bool failWith(const Error& e) {
    error = e;
    setLastError(e);
    return false;
  }
  long count() const { return static_cast<long>(view.size()); }
  // Closing the connection closes its recordsets.
  bool isOpen() const { return opened && cn && cn->isOpen() && cn->generation() == generation; }
  void endEdit() {
    editMode = adEditNone;
    buffer.clear();
    dirty.clear();
  }
  bool atRow() const {
    return editMode == adEditAdd || (pos >= 0 && pos < count() && !currentDeleted);
  }
  // During an edit reads come from the buffer, so a caller sees its own values before Update. Call
  // only when atRow() holds.
  const std::vector<vb::Variant>& row() const {
    return editMode != adEditNone ? buffer : data.rows[view[pos]];
  }
  const ColumnRule& ruleOf(int index) {
    std::optional<ColumnRule>& rule = rules[index];
    if (!rule) {
      const ColumnInfo& col = data.columns[index];
      // Looked up by table and origin because nameDuplicates may have rewritten col.name as
      // "table.column".
      rule = columnRule(col.declaredType, schema::dateFormOf(col.table, col.origin));
    }
    return *rule;
  }
};

Recordset::Recordset() : m_d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

namespace {

// The statement a recordset runs: a name opens the table or query, a filter
// wraps the source.
QString effectiveSql(const QString& source, const QString& filter) {
  if (filter.trimmed().isEmpty()) return source;
  const access_sql::Statement s = access_sql::translate(source);
  // The source becomes a subquery, so trailing semicolons must go and a bare name must become a
  // SELECT: "T_A" with the filter "x > 3" runs as SELECT * FROM (SELECT * FROM [T_A]) WHERE x > 3.
  QString inner = source.trimmed();
  while (inner.endsWith(u';')) inner.chop(1);
  if (s.isQuery && !inner.contains(u' ')) inner = QStringLiteral("SELECT * FROM [%1]").arg(inner);
  return QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(inner, filter);
}

// Columns of different tables that share a name are told apart as
// "table.column", as the desktop engine names them.
void nameDuplicates(std::vector<ColumnInfo>& cols) {
  // Most results have no name twice: find that out before any further work.
  QSet<QString> seen;
  seen.reserve(static_cast<qsizetype>(cols.size()));
  QSet<QString> repeated;
  for (const auto& c : cols) {
    QString name = c.name.toLower();
    if (seen.contains(name))
      repeated.insert(name);
    else
      seen.insert(std::move(name));
  }
  if (repeated.isEmpty()) return;
  // A name is qualified only when its columns come from more than one table: ID of T_A and id of
  // T_B become "T_A.ID" and "T_B.id", while one table's column selected twice keeps its name, as
  // does an expression, which has no table.
  QHash<QString, QSet<QString>> tables;
  for (const auto& c : cols)
    if (repeated.contains(c.name.toLower())) tables[c.name.toLower()].insert(c.table.toLower());
  for (auto& c : cols)
    if (tables.value(c.name.toLower()).size() > 1 && !c.table.isEmpty())
      c.name = c.table + u'.' + c.name;
}

}  // namespace

bool Recordset::Open(const QString& source, Connection& cn, int cursorType, int lockType,
                     const Params& params) {
  Impl& d = *m_d;
  // An open recordset is refused with its rows and pending edit left alone; call Close first.
  if (d.isOpen()) return d.fail(kErrObjectOpen);
  if (!cn.isOpen()) {
    d.fail(kErrObjectClosed);
    if (isReadText(source)) noteFailedRead(source, d.error, false, {});
    return false;
  }
  // The filter is not reset: one set while the recordset was closed narrows this first read.
  d.cn = &cn;
  d.source = source;
  d.params = params;
  d.cursorType = cursorType;
  d.lockType = lockType;
  d.error = Error{};
  return Requery();
}

// A pending edit is dropped, not stored. Source, parameters, filter and error stay, so Requery can
// run the same query again afterwards.
void Recordset::Close() {
  Impl& d = *m_d;
  d.opened = false;
  d.data = QueryResult{};
  d.rules.clear();
  d.view.clear();
  d.pos = -1;
  d.endEdit();
  d.currentDeleted = false;
}

bool Recordset::isOpen() const { return m_d->isOpen(); }
const QString& Recordset::Source() const { return m_d->source; }
const Params& Recordset::params() const { return m_d->params; }
const Error& Recordset::error() const { return m_d->error; }
Connection* Recordset::ActiveConnection() const { return m_d->cn; }
const QString& Recordset::Filter() const { return m_d->filter; }
int Recordset::EditMode() const { return m_d->editMode; }
bool Recordset::isUpdatable() const { return m_d->isOpen() && m_d->lockType != adLockReadOnly; }

bool Recordset::Requery() {
  Impl& d = *m_d;
  if (!d.cn) return d.fail(kErrObjectClosed);
  // Must come before Close, which would discard the edit; if it cannot be stored, the recordset
  // stays open with the edit pending.
  if (d.isOpen() && d.editMode != adEditNone && !Update()) return false;
  Close();
  QueryResult r;
  r.keepStored = d.lockType != adLockReadOnly;
  const QString sql = effectiveSql(d.source, d.filter);
  // The old rows are already gone, so a failed run leaves the recordset closed.
  if (!d.cn->run(sql, d.params, &r)) return d.failWith(d.cn->error());
  // An action statement has run; the recordset stays closed.
  if (!r.isQuery) return true;
  nameDuplicates(r.columns);
  d.data = std::move(r);
  d.rules.assign(d.data.columns.size(), std::nullopt);
  // Reading the keys from the catalog costs more than the read itself.
  d.writer = d.lockType == adLockReadOnly ? RowWriter() : RowWriter(*d.cn, d.data, d.source);
  d.view.resize(d.data.rows.size());
  for (size_t i = 0; i < d.view.size(); ++i) d.view[i] = static_cast<int>(i);
  d.pos = d.view.empty() ? -1 : 0;
  d.opened = true;
  d.generation = d.cn->generation();
  return true;
}

// An empty view is at both ends at once. While a new row is being filled in, neither end is
// reported. A closed recordset answers false as well, so a loop on Eof needs a successful open
// first.
bool Recordset::Eof() const {
  const Impl& d = *m_d;
  if (!d.isOpen() || d.editMode == adEditAdd) return false;
  return d.view.empty() || d.pos >= d.count();
}

bool Recordset::Bof() const {
  const Impl& d = *m_d;
  if (!d.isOpen() || d.editMode == adEditAdd) return false;
  return d.view.empty() || d.pos < 0;
}

namespace {
// Moves that store a pending edit first.
bool storePending(Recordset& rs, int editMode) { return editMode == adEditNone || rs.Update(); }
}  // namespace

bool Recordset::MoveFirst() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (!storePending(*this, d.editMode)) return false;
  d.currentDeleted = false;
  d.pos = d.view.empty() ? -1 : 0;
  return true;
}

bool Recordset::MoveLast() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (!storePending(*this, d.editMode)) return false;
  d.currentDeleted = false;
  d.pos = d.view.empty() ? -1 : d.count() - 1;
  return true;
}

bool Recordset::MoveNext() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (!storePending(*this, d.editMode)) return false;
  if (d.currentDeleted) {
    // The rows after the deleted one moved up into its place.
    d.currentDeleted = false;
    return true;
  }
  if (Eof()) return d.fail(kErrNoCurrentRecord);
  ++d.pos;
  return true;
}

bool Recordset::MovePrevious() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (!storePending(*this, d.editMode)) return false;
  // After a delete pos names the following row, so clearing the flag and stepping back one gives
  // the row before the deleted one.
  d.currentDeleted = false;
  if (Bof()) return d.fail(kErrNoCurrentRecord);
  --d.pos;
  return true;
}

bool Recordset::Move(long n) {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (!storePending(*this, d.editMode)) return false;
  d.currentDeleted = false;
  const long target = d.pos + n;
  // Both ends are allowed targets: with 3 rows, -1 lies before the first and 3 after the last.
  if (target < -1 || target > d.count()) return d.fail(kErrNoCurrentRecord);
  d.pos = target;
  return true;
}

long Recordset::RecordCount() const { return m_d->isOpen() ? m_d->count() : -1; }

long Recordset::AbsolutePosition() const {
  const Impl& d = *m_d;
  if (!d.isOpen() || d.pos < 0 || d.pos >= d.count()) return -1;
  return d.pos + 1;
}

bool Recordset::setAbsolutePosition(long position) {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (position < 1 || position > d.count()) return d.fail(kErrInvalidArgument);
  if (!storePending(*this, d.editMode)) return false;
  d.currentDeleted = false;
  d.pos = position - 1;
  return true;
}

int Recordset::FieldCount() const {
  return m_d->isOpen() ? static_cast<int>(m_d->data.columns.size()) : 0;
}

int Recordset::fieldIndex(const QString& name) const {
  const auto& cols = m_d->data.columns;
  for (int i = 0; i < static_cast<int>(cols.size()); ++i)
    if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  // "table.column" names a column of that table.
  const int dot = static_cast<int>(name.lastIndexOf(u'.'));
  // Reaches columns that nameDuplicates left unqualified or that the query renamed, since it
  // compares the table and the origin instead of the result's name.
  if (dot > 0) {
    const QString table = name.left(dot), column = name.mid(dot + 1);
    for (int i = 0; i < static_cast<int>(cols.size()); ++i)
      if (cols[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
          cols[i].origin.compare(column, Qt::CaseInsensitive) == 0)
        return i;
  }
  return -1;
}

QString Recordset::fieldName(int index) const {
  return index >= 0 && index < FieldCount() ? m_d->data.columns[index].name : QString();
}

QString Recordset::fieldType(int index) const {
  return index >= 0 && index < FieldCount() ? m_d->data.columns[index].declaredType : QString();
}

QStringList Recordset::fieldNames() const {
  QStringList names;
  for (int i = 0; i < FieldCount(); ++i) names << fieldName(i);
  return names;
}

Field Recordset::Fields(int index) {
  return Field(*this, index >= 0 && index < FieldCount() ? index : -1);
}
Field Recordset::Fields(const QString& name) { return Field(*this, fieldIndex(name)); }

vb::Variant Recordset::value(int index) const {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed), vb::Variant();
  if (index < 0 || index >= FieldCount()) return d.fail(kErrItemNotFound), vb::Variant();
  if (!d.atRow()) return d.fail(kErrNoCurrentRecord), vb::Variant();
  return d.row()[index];
}

bool Recordset::setValue(const QString& name, const vb::Variant& v) {
  return setValue(fieldIndex(name), v);
}

bool Recordset::setValue(int index, const vb::Variant& v) {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (index < 0 || index >= FieldCount()) return d.fail(kErrItemNotFound);
  if (d.lockType == adLockReadOnly) return d.fail(kErrNotUpdatable);
  if (!d.atRow()) return d.fail(kErrNoCurrentRecord);
  const ColumnInfo& col = d.data.columns[index];
  if (col.table.isEmpty()) return d.fail(kErrErrorsOccurred);
  const ColumnRule& rule = d.ruleOf(index);
  // The value is judged before an edit begins, so a refused one neither starts an edit nor changes
  // the buffer.
  switch (columnMisfit(v, rule)) {
    case Misfit::Kind:
      return d.fail(kErrErrorsOccurred);
    case Misfit::Size:
      return d.failWith(Error{kErrErrorsOccurred, describeTooLong(col.name, rule.textSize)});
    case Misfit::None:
      break;
  }
  const vb::Variant converted = toColumn(v, col.kind);
  if (d.editMode == adEditNone) {
    d.editMode = adEditInProgress;
    // The first write copies the whole row, so unwritten columns still read their present values
    // and the row itself stays untouched for CancelUpdate.
    d.buffer = d.data.rows[d.view[d.pos]];
    d.dirty.assign(d.buffer.size(), false);
  }
  d.buffer[index] = converted;
  d.dirty[index] = true;
  return true;
}

std::vector<std::pair<QString, vb::Variant>> Recordset::PendingFields() const {
  const Impl& d = *m_d;
  std::vector<std::pair<QString, vb::Variant>> fields;
  if (d.editMode != adEditInProgress) return fields;
  for (size_t i = 0; i < d.dirty.size(); ++i)
    if (d.dirty[i]) fields.emplace_back(d.data.columns[i].name, d.buffer[i]);
  return fields;
}

// True when an edit wrote only values equal to the row's own, such as 5 over 5. False without an
// edit and for an added row.
bool Recordset::PendingChangesNothing() const {
  const Impl& d = *m_d;
  if (d.editMode != adEditInProgress) return false;
  const auto& row = d.data.rows[d.view[d.pos]];
  for (size_t i = 0; i < d.dirty.size(); ++i)
    if (d.dirty[i] && !(d.buffer[i] == row[i])) return false;
  return true;
}

bool Recordset::AddNew() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (d.lockType == adLockReadOnly) return d.fail(kErrNotUpdatable);
  if (!storePending(*this, d.editMode)) return false;
  d.currentDeleted = false;
  d.posBeforeAdd = d.pos;
  d.editMode = adEditAdd;
  d.buffer.assign(d.data.columns.size(), vb::Variant::null());
  d.dirty.assign(d.data.columns.size(), false);
  return true;
}

// On failure the buffer and edit mode stay, so the caller can correct a value and try again or
// call CancelUpdate; a move in between tries the same store again.
bool Recordset::Update() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (d.editMode == adEditNone) return true;
  if (d.editMode == adEditAdd) {
    RowWriter::Row added;
    if (!d.writer.insert(d.buffer, d.dirty, &added)) return d.failWith(d.cn->error());
    d.data.rows.push_back(std::move(added.values));
    d.data.stored.push_back(std::move(added.stored));
    d.writer.appendRowIds(added.rowIds);
    // The new row joins the view at its end without being checked against the filter; a Requery
    // decides whether it stays. With 3 rows read before, it gets index 3.
    d.view.push_back(static_cast<int>(d.data.rows.size()) - 1);
    d.pos = d.count() - 1;
  } else {
    const int r = d.view[d.pos];
    RowWriter::Row changed;
    if (!d.writer.update(r, d.buffer, d.dirty, &changed)) return d.failWith(d.cn->error());
    d.data.rows[r] = std::move(changed.values);
    d.data.stored[r] = std::move(changed.stored);
  }
  d.endEdit();
  return true;
}

bool Recordset::CancelUpdate() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (d.editMode == adEditAdd) d.pos = d.posBeforeAdd;
  d.endEdit();
  return true;
}

bool Recordset::Delete() {
  Impl& d = *m_d;
  if (!d.isOpen()) return d.fail(kErrObjectClosed);
  if (d.lockType == adLockReadOnly) return d.fail(kErrNotUpdatable);
  // A row not yet stored exists only in the buffer, so deleting it means giving up the edit.
  if (d.editMode == adEditAdd) return CancelUpdate();
  if (d.pos < 0 || d.pos >= d.count() || d.currentDeleted) return d.fail(kErrNoCurrentRecord);
  if (!d.writer.remove(d.view[d.pos])) return d.failWith(d.cn->error());
  d.endEdit();
  // With rows 0, 1, 2 in view and pos 1, the view becomes 0, 2 and pos now names row 2;
  // currentDeleted makes the next MoveNext stop there instead of passing it.
  d.view.erase(d.view.begin() + d.pos);
  d.currentDeleted = true;
  return true;
}

bool Recordset::setFilter(const QString& condition) {
  Impl& d = *m_d;
  // Kept for the next read when closed. An open recordset rereads at once, which stores a pending
  // edit first and returns to the first row.
  d.filter = condition;
  if (!d.isOpen()) return true;
  return Requery();
}

// The result is ordered by column, then row: with 2 fields, 3 rows and the cursor on the second
// row, it holds 2 lists of 2 values. The cursor ends at Eof, so a second call gives empty lists.
std::vector<std::vector<vb::Variant>> Recordset::GetRows() {
  Impl& d = *m_d;
  std::vector<std::vector<vb::Variant>> out(FieldCount());
  if (!d.isOpen() || !storePending(*this, d.editMode)) return out;
  d.currentDeleted = false;
  for (long p = std::max(0L, d.pos); p < d.count(); ++p)
    for (int f = 0; f < FieldCount(); ++f) out[f].push_back(d.data.rows[d.view[p]][f]);
  d.pos = d.count();
  return out;
}

QString Field::Name() const { return m_rs.fieldName(m_index); }
QString Field::Type() const { return m_rs.fieldType(m_index); }
vb::Variant Field::value() const { return m_rs.value(m_index); }
bool Field::setValue(const vb::Variant& v) { return m_rs.setValue(m_index, v); }

}  // namespace db
