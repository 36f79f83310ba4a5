/*
 * Runs two dialogs, a table editor and a CSV viewer. The editor takes its SQL from the shared
 * DlgValue, opens its own recordset on it and shows the rows through a model that stays read-only
 * until the check box is ticked; DlgValue is then emptied, and set to "change" when the model
 * reports one. takeRosterRowsOnly, holdAddedRows and setDeletionQuestion adjust a window already
 * built, and done() keeps it open while a held row cannot be stored. The viewer shows the text put
 * into its box and saves it on request.
 */
#include "qtui/table_windows.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "common/file_routines.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "qtui/error_guard.h"
#include "qtui/file_dialogs.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "qtui/roster_row_edits.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {
const QColor kReadOnlyBack(224, 224, 224);
}

TableEditorWindow::TableEditorWindow(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  resize(twipsToPx(8175), twipsToPx(6360));
  chkAllowEdit = new QCheckBox("編集可", this);
  chkAllowEdit->setFont(gothicFont(9.75, true));
  chkAllowEdit->move(8, 6);
  DataGrid_Table = new QTableView(this);
  DataGrid_Table->move(8, 30);
  DataGrid_Table->installEventFilter(this);

  // False stands for "not behind", so this puts the window above all others rather than switching
  // anything off.
  SetTopMost(this, false);
  // Rows of its own: other routines move the shared Rs while it is open.
  db::CnOpen();
  shell::ShellState& s = shell::state();
  const QString sql = s.DlgValue.toString();
  db::RsOpenObj(m_rs, sql, 0);
  m_model = new RecordsetModel(&m_rs, this);
  DataGrid_Table->setModel(m_model);
  keepRefusedValues(DataGrid_Table, m_model);
  setWindowTitle("テーブル編集(" + sql + ")");
  connect(chkAllowEdit, &QCheckBox::toggled, this,
          qtui::reportErrors(this, &TableEditorWindow::applyEditSwitch));
  connect(m_model, &RecordsetModel::changed, this,
          qtui::reportErrors(this, [] { shell::state().DlgValue = QStringLiteral("change"); }));
  // The box starts unticked and toggled reports changes only, so the read-only state has to be
  // applied once by hand.
  applyEditSwitch();
  s.DlgValue = QStringLiteral("");
}

// The recordset goes before the grid.
TableEditorWindow::~TableEditorWindow() { dropOpenEditors(this); }

void TableEditorWindow::applyEditSwitch() {
  const bool editable = chkAllowEdit->isChecked();
  m_model->setEditable(editable);
  DataGrid_Table->setEditTriggers(editable ? m_editTriggers : QAbstractItemView::NoEditTriggers);
  QPalette p = DataGrid_Table->palette();
  p.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : kReadOnlyBack);
  DataGrid_Table->setPalette(p);
}

void TableEditorWindow::takeRosterRowsOnly() {
  refuseWhatNoRosterHolds(m_model, db::Cn());
  bindRowEdits(DataGrid_Table, m_model);
  // Noted before applyEditSwitch, which replaces the grid's triggers with none while the box is
  // unticked; read later, they would be lost.
  m_editTriggers = DataGrid_Table->editTriggers();
  m_rosterRows = true;
  applyEditSwitch();
}

void TableEditorWindow::holdAddedRows(RecordsetModel::RowHooks hooks) {
  m_model->setRowEdits(std::move(hooks), RecordsetModel::Held::AddedRow);
  bindRowEdits(DataGrid_Table, m_model);
  m_editTriggers = DataGrid_Table->editTriggers();
  m_heldRows = true;
  applyEditSwitch();
}

void TableEditorWindow::setDeletionQuestion(
    std::function<std::optional<QString>(const std::vector<int>&)> question) {
  m_deletionQuestion = std::move(question);
}

// In a QDialog the close box, Esc and the result buttons all come through here, so returning early
// keeps the window open with its unsaved row. Windows without held rows close at once.
void TableEditorWindow::done(int result) {
  if ((m_rosterRows || m_heldRows) && !storeHeldRow(DataGrid_Table, HeldRow::AskToLetGo)) return;
  QDialog::done(result);
}

void TableEditorWindow::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QDialog::resizeEvent(e);
    // The grid keeps its top left corner and grows to a margin of 100 twips; the lower bound of 0
    // stops a tiny window from giving a negative size.
    DataGrid_Table->resize(std::max(width() - DataGrid_Table->x() - twipsToPx(100), 0),
                           std::max(height() - DataGrid_Table->y() - twipsToPx(100), 0));
  });
}

// Del deletes the selected rows after the question the other grids ask (an
// open cell editor takes its own keys).
bool TableEditorWindow::eventFilter(QObject* o, QEvent* e) {
  if (o == DataGrid_Table && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && m_model->editable()) {
    deleteSelectedRows();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void TableEditorWindow::deleteSelectedRows() {
  std::vector<int> rows;
  // selectedRows lists only rows selected over their full width, so a lone selected cell deletes
  // nothing.
  for (const QModelIndex& at : DataGrid_Table->selectionModel()->selectedRows())
    if (at.row() < m_model->records()) rows.push_back(at.row());  // the adding row holds none
  if (rows.empty()) return;
  const std::optional<QString> question =
      m_deletionQuestion ? m_deletionQuestion(rows) : kDeleteRecordsQuestion;
  if (!question || !confirmRecordDelete(*question)) return;
  // The highest first, so that each removal leaves the rows still to go
  // where they were; the selection lists them in the order they were chosen.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // A refused removal ends the run but undoes nothing: with rows 7, 5 and 2 chosen and 5 refused,
  // 7 is gone while 5 and 2 stay.
  for (int row : rows)
    if (!m_model->removeRow(row)) return;
}

CsvViewerWindow::CsvViewerWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("CSV Data");
  resize(twipsToPx(10380), twipsToPx(5625));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu("ファイル");
  file->addAction("名前を付けて保存", this, &CsvViewerWindow::saveAs);
  file->addSeparator();
  file->addAction("閉じる", this, &QDialog::close);
  layout->setMenuBar(menu);
  txtData = new QPlainTextEdit(this);
  txtData->setFont(gothicFont(9.75, false));
  txtData->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(txtData);
}

void CsvViewerWindow::saveAs() {
  // QStringLiteral takes its length from the literal, so the zero characters that part the
  // filter's names and patterns survive; text built from a plain char pointer would end at the
  // first.
  const QString path =
      ShowSaveDialog(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), this, 0,
                     QString(), QStringLiteral("CSV ファイル\0*.CSV\0すべてのファイル\0*.*\0"));
  // The box keeps bare line feeds; the program's text files end lines with CR LF.
  if (!path.isEmpty()) common::MyFileWrite(path, txtData->toPlainText().replace('\n', "\r\n"));
}

}  // namespace qtui
