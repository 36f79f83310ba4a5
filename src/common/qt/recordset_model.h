#pragma once
// A Qt table model over a recordset that its window owns: one row per
// record, the field names as headers. It paints from the rows it has read,
// so nothing that moves the recordset's cursor changes what it shows. While
// editing is allowed, cells can be changed, rows deleted, and a last empty
// row adds a record; every edit is written through the recordset at once,
// and a refused one leaves the old value.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace db {
class Recordset;
struct Error;
}  // namespace db

namespace qtui {

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordsetModel(db::Recordset* rs, QObject* parent = nullptr);

  void setEditable(bool on);
  bool editable() const { return m_editable; }
  // Editing limited to these fields (rows can still be deleted, none
  // added): a join writes each column to its own table, and only some of
  // them are the user's to change. Empty: every field, and rows can be added.
  void setEditableFields(const QStringList& fields);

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

 private:
  bool fail(int row, const db::Error& error);
  // The texts of the recordset's current row.
  QStringList currentRow() const;
  int records() const { return static_cast<int>(m_rows.size()); }
  db::Recordset* m_rs;
  QStringList m_fields;
  std::vector<QStringList> m_rows;
  bool adds() const { return m_editable && m_editableFields.isEmpty(); }
  bool m_editable = false;
  QStringList m_editableFields;
};

}  // namespace qtui
