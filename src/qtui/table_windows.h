#pragma once
// Two generic windows: the table editor that shows the rows of one table or
// query and edits them once its edit switch is ticked, and the viewer that
// shows a comma-separated text and saves it to a file.

#include <QAbstractItemView>
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "db/recordset.h"
#include "qtui/recordset_model.h"

class QCheckBox;
class QPlainTextEdit;
class QTableView;

namespace qtui {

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
  // The rows shown are the stored roster's (T_勤務表): they take only what a
  // roster holds, as the settings window's raw-data tab takes them (one row
  // a member and day, a member of the roster, a day off or a shift type),
  // and a new row is written once, whole, when it is left or the window
  // closes; a refused one keeps the window open.
  void takeRosterRowsOnly();
  // The rows shown are a table whose rows others name by key: a new row is
  // held until it is left or the window closes and then written once,
  // whole, through `hooks` (a refused one keeps the window open).
  void holdAddedRows(RecordsetModel::RowHooks hooks);
  // The question asked before the selected rows (by model row) are
  // deleted, in place of the grids' own: nullopt deletes nothing (the
  // question told why it could not be asked).
  void setDeletionQuestion(std::function<std::optional<QString>(const std::vector<int>&)> question);

  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void applyEditSwitch();
  void deleteSelectedRows();
  db::Recordset m_rs;
  RecordsetModel* m_model;
  bool m_rosterRows = false;
  bool m_heldRows = false;
  std::function<std::optional<QString>(const std::vector<int>&)> m_deletionQuestion;
  // The ways into a cell while editing is allowed.
  QAbstractItemView::EditTriggers m_editTriggers = QAbstractItemView::AllEditTriggers;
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
