#pragma once
// A Qt table model over an open recordset: one row per record, the field
// names as headers. While editing is allowed, cells can be changed, rows
// deleted, and a last empty row adds a record; every edit is written to the
// database at once.

#include <QAbstractTableModel>

namespace db {
class Recordset;
}

namespace qtui {

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordsetModel(db::Recordset* rs, QObject* parent = nullptr);

  void setEditable(bool on);
  bool editable() const { return m_editable; }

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
  bool fail();
  long records() const;
  db::Recordset* m_rs;
  bool m_editable = false;
};

}  // namespace qtui
