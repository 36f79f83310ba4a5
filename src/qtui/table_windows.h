#pragma once
// Two generic windows: the table editor that shows the rows of one table or
// query and edits them once its edit switch is ticked, and the viewer that
// shows a comma-separated text and saves it to a file.

#include <QDialog>

#include "db/recordset.h"

class QCheckBox;
class QPlainTextEdit;
class QTableView;

namespace qtui {

class RecordsetModel;

// Shows the SQL text held in DlgValue (the window empties it) from a
// recordset of its own. After the window has closed DlgValue is "change"
// when the user changed data.
class TableEditorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TableEditorWindow(QWidget* parent = nullptr);
  ~TableEditorWindow() override;

  QCheckBox* chkAllowEdit;
  QTableView* DataGrid_Table;
  RecordsetModel* model() const { return m_model; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void applyEditSwitch();
  void deleteSelectedRows();
  db::Recordset m_rs;
  RecordsetModel* m_model;
};

class CsvViewerWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CsvViewerWindow(QWidget* parent = nullptr);
  QPlainTextEdit* txtData;
  // "名前を付けて保存": a cancelled dialog writes nothing.
  void saveAs();
};

}  // namespace qtui
