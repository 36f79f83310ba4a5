/*
 * Reads every record's texts once at construction and answers the view from that copy. An edit
 * takes the other way: the recordset is positioned, written and read back, then the copy is
 * updated and the view told. Model row r is the recordset's absolute position r + 1, so both must
 * keep the same order.
 */
#include "common/qt/recordset_model.h"

#include "common/ui_services.h"
#include "db/db_error.h"
#include "db/recordset.h"

namespace qtui {

RecordsetModel::RecordsetModel(db::Recordset* rs, QObject* parent)
    : QAbstractTableModel(parent), m_rs(rs) {
  // Without fields the model has no columns, and rowCount then reports no rows either, not even
  // the one for adding.
  if (!m_rs->isOpen()) return;
  m_fields = m_rs->fieldNames();
  for (bool more = m_rs->MoveFirst(); more && !m_rs->Eof(); more = m_rs->MoveNext())
    m_rows.push_back(currentRow());
}

// Depends on the cursor: the caller has to put the recordset on the wanted record first.
QStringList RecordsetModel::currentRow() const {
  QStringList texts;
  for (int c = 0; c < m_fields.size(); ++c) texts << m_rs->value(c).toString();
  return texts;
}

// A full reset, because the switch changes the row count as well as the flags of the cells.
void RecordsetModel::setEditable(bool on) {
  if (on == m_editable) return;
  beginResetModel();
  m_editable = on;
  endResetModel();
}

void RecordsetModel::setEditableFields(const QStringList& fields) {
  beginResetModel();
  m_editableFields = fields;
  endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || m_fields.isEmpty()) return 0;
  return records() + (adds() ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  // The row for adding has no entry in m_rows and so shows empty cells.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
      index.row() >= records())
    return {};
  return m_rows[static_cast<size_t>(index.row())].value(index.column());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical) return section < records() ? QVariant(section + 1) : QVariant("*");
  return m_fields.value(section);
}

// Shows why the edit was refused and puts the row's old texts back.
bool RecordsetModel::fail(int row, const db::Error& error) {
  ui::services().msgBox(error.text(), ui::vbOKOnly | ui::vbExclamation, QString());
  m_rs->CancelUpdate();
  // m_rows is changed only after a successful write, so a repaint is enough to bring the old texts
  // back.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  return false;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!(flags(index) & Qt::ItemIsEditable) || role != Qt::EditRole) return false;
  const int row = index.row();
  const bool adding = row >= records();
  if (adding ? !m_rs->AddNew() : !m_rs->setAbsolutePosition(row + 1))
    return fail(row, m_rs->error());
  const QString text = value.toString();
  // An emptied cell is stored as Null, not as an empty string.
  if (!m_rs->setValue(index.column(), text.isEmpty() ? vb::Variant::null() : vb::Variant(text)) ||
      !m_rs->Update())
    return fail(row, m_rs->error());
  if (adding) {
    // The edited row becomes the record and the new empty row is announced below it. With 3
    // records, row 3 is filled in and row 4 is inserted, so the view's current cell stays on the
    // new record.
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    // Read back from the recordset, so the row shows what it holds now rather than what was typed.
    m_rows.push_back(currentRow());
    endInsertRows();
  } else {
    m_rows[static_cast<size_t>(row)] = currentRow();
  }
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
  emit changed();
  return true;
}

bool RecordsetModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (!m_editable || parent.isValid() || row < 0 || row + count > records()) return false;
  bool ok = true;
  int removed = 0;
  // The position stays the same because each deletion moves the next record up into it.
  for (; removed < count && ok; ++removed)
    ok = m_rs->setAbsolutePosition(row + 1) && m_rs->Delete();
  // The loop counts the failed attempt too: if the second of three deletions fails, removed is 2
  // here and becomes 1. Rows already deleted still leave the model.
  if (!ok) --removed;
  if (removed > 0) {
    beginRemoveRows(parent, row, row + removed - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + removed);
    endRemoveRows();
    emit changed();
  }
  return ok || fail(row, m_rs->error());
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const bool editable = m_editable && (m_editableFields.isEmpty() ||
                                       m_editableFields.contains(m_fields.value(index.column())));
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable |
         (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

}  // namespace qtui
