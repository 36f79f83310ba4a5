#include "common/qt/recordset_model.h"

#include "common/ui_services.h"
#include "db/recordset.h"

namespace qtui {

RecordsetModel::RecordsetModel(db::Recordset* rs, QObject* parent)
    : QAbstractTableModel(parent), m_rs(rs) {}

long RecordsetModel::records() const {
  return m_rs->isOpen() ? std::max(m_rs->RecordCount(), 0L) : 0;
}

void RecordsetModel::setEditable(bool on) {
  if (on == m_editable) return;
  beginResetModel();
  m_editable = on;
  endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_rs->isOpen()) return 0;
  return static_cast<int>(records()) + (m_editable ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_rs->isOpen() ? 0 : m_rs->FieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
      index.row() >= records())
    return {};
  if (!m_rs->setAbsolutePosition(index.row() + 1)) return {};
  return m_rs->value(index.column()).toString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical) return section < records() ? QVariant(section + 1) : QVariant("*");
  return m_rs->fieldName(section);
}

bool RecordsetModel::fail() {
  ui::services().msgBox(m_rs->error().text(), ui::vbOKOnly | ui::vbExclamation, QString());
  m_rs->CancelUpdate();
  return false;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!m_editable || !index.isValid() || role != Qt::EditRole) return false;
  const bool adding = index.row() >= records();
  if (adding ? !m_rs->AddNew() : !m_rs->setAbsolutePosition(index.row() + 1)) return fail();
  const QString text = value.toString();
  if (!m_rs->setValue(index.column(), text.isEmpty() ? vb::Variant::null() : vb::Variant(text)) ||
      !m_rs->Update())
    return fail();
  if (adding) {
    beginInsertRows(QModelIndex(), index.row() + 1, index.row() + 1);
    endInsertRows();
  }
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  emit changed();
  return true;
}

bool RecordsetModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (!m_editable || parent.isValid() || row < 0 || row + count > records()) return false;
  beginRemoveRows(parent, row, row + count - 1);
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) ok = m_rs->setAbsolutePosition(row + 1) && m_rs->Delete();
  endRemoveRows();
  if (!ok) return fail();
  emit changed();
  return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable |
         (m_editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

}  // namespace qtui
