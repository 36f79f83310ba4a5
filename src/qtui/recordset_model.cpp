#include "qtui/recordset_model.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "common/data_stamp.h"
#include "common/entered_text.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/failed_steps.h"
#include "db/recordset.h"
#include "qtui/error_guard.h"

namespace qtui {

namespace {

const QString kRowNotStored = QStringLiteral("次を保存していません：\r\n・入力した行");

bool heldByAnother(const db::Error& e) { return db::heldElsewhere(e) || db::heldByReaders(e); }

}  // namespace

RecordsetModel::RecordsetModel(db::Recordset* rs, QObject* parent)
    : QAbstractTableModel(parent), m_rs(rs) {
  if (!m_rs->isOpen()) return;
  m_fields = m_rs->fieldNames();
  for (bool more = m_rs->MoveFirst(); more && !m_rs->Eof(); more = m_rs->MoveNext())
    m_rows.push_back(currentRow());
}

void RecordsetModel::reread() {
  std::vector<QStringList> rows;
  if (m_rs->Requery())
    for (bool more = m_rs->MoveFirst(); more && !m_rs->Eof(); more = m_rs->MoveNext())
      rows.push_back(currentRow());
  forgetRefused();
  if (rows.size() == m_rows.size() && !m_lineBelow) {
    // A record read in another place takes the views' cursors and
    // selections with it; one read no more leaves them on no row, never on
    // the record that now has its row's number.
    emit layoutAboutToBeChanged();
    QMultiHash<QString, int> places;
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r)
      places.insert(rows[static_cast<size_t>(r)].join(QChar(0x1f)), r);
    std::vector<int> moved(m_rows.size(), -1);
    for (size_t r = 0; r < m_rows.size(); ++r)
      if (const auto it = places.find(m_rows[r].join(QChar(0x1f))); it != places.end()) {
        moved[r] = it.value();
        places.erase(it);
      }
    for (const QModelIndex& at : persistentIndexList())
      if (at.row() < records())
        changePersistentIndex(at, moved[static_cast<size_t>(at.row())] < 0
                                      ? QModelIndex()
                                      : index(moved[static_cast<size_t>(at.row())], at.column()));
    m_rows = std::move(rows);
    emit layoutChanged();
    return;
  }
  beginResetModel();
  m_rows = std::move(rows);
  m_lineBelow = false;
  endResetModel();
}

QStringList RecordsetModel::currentRow() const {
  QStringList texts;
  for (int c = 0; c < m_fields.size(); ++c) {
    const vb::Variant v = m_rs->value(c);
    // Yes/No as the -1 and 0 that are typed into it.
    texts << (v.type() == vb::Variant::Type::Boolean ? QString::number(v.toBool() ? -1 : 0)
                                                     : v.toString());
  }
  return texts;
}

void RecordsetModel::setEditable(bool on) {
  if (on == m_editable) return;
  beginResetModel();
  m_editable = on;
  endResetModel();
}

void RecordsetModel::setRowEdits(RowHooks hooks, Held held) {
  m_hooks = std::move(hooks);
  m_held = held;
}

void RecordsetModel::setErrorHook(std::function<bool(const db::Error&)> hook) {
  m_errorHook = std::move(hook);
}

void RecordsetModel::setWriteHook(std::function<bool(const std::function<bool()>&)> hook) {
  m_writeHook = std::move(hook);
}

void RecordsetModel::setCellCheck(std::function<bool(int, int, const QString&)> check) {
  m_cellCheck = std::move(check);
}

void RecordsetModel::setNumberFormat(const QString& field, const QString& pattern) {
  const int column = static_cast<int>(m_fields.indexOf(field));
  if (column < 0) return;
  m_numberFormats.insert(column, pattern);
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void RecordsetModel::refuseBlank(const QString& field) {
  if (const int column = static_cast<int>(m_fields.indexOf(field)); column >= 0)
    m_blankRefused.insert(column);
}

void RecordsetModel::setEditableFields(const QStringList& fields) {
  beginResetModel();
  m_editableFields = fields;
  endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || m_fields.isEmpty()) return 0;
  return records() + (adds() ? 1 : 0) + (m_lineBelow ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QString RecordsetModel::text(int row, int column) const {
  if (row == m_pendingRow) return m_pendingTexts.value(column);
  if (row < 0 || row >= records()) return QString();
  return m_rows[static_cast<size_t>(row)].value(column);
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (role == Qt::EditRole && index == m_refusedAt) return m_refusedText;
  if (index.row() >= records() && index.row() != m_pendingRow) return {};
  const QString t = text(index.row(), index.column());
  const auto pattern = m_numberFormats.constFind(index.column());
  if (role != Qt::DisplayRole || pattern == m_numberFormats.constEnd()) return t;
  bool number = false;
  const double v = t.toDouble(&number);
  return number ? QVariant(vb::Format(vb::Variant(v), *pattern)) : QVariant(t);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  // The new line is marked; a new row held above it is numbered.
  if (o == Qt::Vertical)
    return adds() && section == rowCount() - 1 ? QVariant("*") : QVariant(section + 1);
  return m_fields.value(section);
}

void RecordsetModel::tell(int row, const db::Error& error) {
  // Another program's hold is no fault of the row: what was not stored,
  // why and what to do, once (a row held until it is left: by commitRow).
  if (heldByAnother(error)) {
    db::TellFailedStep(error, kRowNotStored, QString(), ui::vbOKOnly | ui::vbExclamation);
    return;
  }
  if (m_hooks && m_hooks->dataError && m_hooks->dataError(row, error)) return;
  if (m_errorHook && m_errorHook(error)) return;
  ui::services().msgBox(error.text(), ui::vbOKOnly | ui::vbExclamation, QString());
}

bool RecordsetModel::refuse(const QModelIndex& at, const QString& typed) {
  m_refusedAt = at;
  m_refusedText = typed;
  emit refused(at);
  return false;
}

// Shows why the edit was refused and puts the row's old texts back.
bool RecordsetModel::fail(int row, const db::Error& error) {
  tell(row, error);
  m_rs->CancelUpdate();
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  return false;
}

void RecordsetModel::rowDone(int row, bool adding) {
  if (adding && m_lineBelow) {
    // The line offered below the held row stays the new line.
    m_lineBelow = false;
    m_rows.push_back(currentRow());
  } else if (adding) {
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    m_rows.push_back(currentRow());
    endInsertRows();
  } else {
    m_rows[static_cast<size_t>(row)] = currentRow();
  }
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit changed();
}

bool RecordsetModel::takeText(int row, int column, QString& text) const {
  const db::ColumnKind kind = db::kindOf(m_rs->fieldType(column));
  common::NumberRange range{};
  if (!db::numberRange(kind, &range)) {
    if (kind == db::ColumnKind::Text) text = common::oneLine(text);
    // A Yes/No holds no blank: one taken (an editor Tabbed through) is No,
    // as a new row's column left alone is.
    if (kind == db::ColumnKind::Boolean && text.trimmed().isEmpty()) text = QStringLiteral("0");
    return true;
  }
  if (text.trimmed().isEmpty()) {
    if (m_blankRefused.contains(column) && !this->text(row, column).isEmpty()) {
      common::refuseNumber(m_fields.value(column), text, range);
      return false;
    }
    text.clear();
    return true;
  }
  double n = 0;
  if (!common::takeNumber(m_fields.value(column), text, range, &n)) return false;
  text = vb::numberText(n);
  return true;
}

bool RecordsetModel::checkText(int row, int column, QString& text) const {
  return (!m_hooks || !m_hooks->checkCell || m_hooks->checkCell(row, column, text)) &&
         (!m_cellCheck || m_cellCheck(row, column, text)) && takeText(row, column, text);
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!(flags(index) & Qt::ItemIsEditable) || role != Qt::EditRole) return false;
  const int row = index.row();
  // The held row is stored before another row takes an edit.
  if (m_pendingRow >= 0 && m_pendingRow != row && !commitRow()) return false;
  const QString typed = value.toString();
  // Nothing given to the new line (an editor passed through) starts no row.
  if (row >= records() && row != m_pendingRow && typed.isEmpty()) return true;
  QString text = typed;
  if (!checkText(row, index.column(), text)) return refuse(index, typed);
  // A value taken in another cell (an editor the cursor passed through on
  // its way back) leaves a refused one standing.
  if (index == m_refusedAt) forgetRefused();
  if (holds(row)) return holdEdit(row, index.column(), text);
  const bool adding = row >= records();
  bool tried = false, written = false;
  const auto write = [&] {
    tried = true;
    return written = (adding ? m_rs->AddNew() : m_rs->setAbsolutePosition(row + 1)) &&
                     m_rs->setValue(index.column(),
                                    text.isEmpty() ? vb::Variant::null() : vb::Variant(text)) &&
                     m_rs->Update();
  };
  if (!(m_writeHook ? m_writeHook(write) : write())) {
    // Kept first, so that an open editor keeps the typed text as the row's
    // old texts come back.
    refuse(index, typed);
    if (tried && !written) return fail(row, m_rs->error());
    // Undone with the rest, or never begun (the hook told why): the rows as
    // the database holds them.
    reread();
    return false;
  }
  rowDone(row, adding);
  return true;
}

bool RecordsetModel::holdEdit(int row, int column, const QString& text) {
  if (m_pendingRow < 0) {
    const bool adding = row >= records();
    if (adding ? !m_rs->AddNew() : !m_rs->setAbsolutePosition(row + 1))
      return fail(row, m_rs->error());
    m_pendingRow = row;
    m_pendingTexts =
        adding ? QStringList(m_fields.size(), QString()) : m_rows[static_cast<size_t>(row)];
    // A new row being typed gets a new line below it, as stored rows have
    // one: the way on to the next row, which leaves (and stores) this one.
    if (adding) {
      beginInsertRows(QModelIndex(), row + 1, row + 1);
      m_lineBelow = true;
      endInsertRows();
    }
  }
  if (!m_rs->setValue(column, text.isEmpty() ? vb::Variant::null() : vb::Variant(text))) {
    tell(row, m_rs->error());
    return refuse(index(row, column), text);
  }
  m_pendingTexts[column] = text;
  emit dataChanged(index(row, column), index(row, column));
  emit edited(row, column);
  return true;
}

bool RecordsetModel::commitRow(HeldRow held) {
  const int row = m_pendingRow;
  if (row < 0) return true;
  if (m_hooks->checkRow) {
    // A check that could not read what it checks against because another
    // program holds the file is asked about as a store kept out is.
    const common::ReadWatch checking;
    if (!m_hooks->checkRow(row)) {
      if (held != HeldRow::AskToLetGo || !checking.anotherProgramHeld()) return false;
      if (!common::AskToLetHeldEntryGo(kRowNotStored, false)) return false;
      cancelRow();
      return true;
    }
  }
  bool written = false;
  const auto store = [&] {
    if (m_rs->Update()) return written = true;
    tell(row, m_rs->error());
    return false;
  };
  const bool adding = row >= records();
  const QStringList stored = adding ? QStringList() : m_rows[static_cast<size_t>(row)];
  m_readAll = false;
  // Another program's hold that stops the row's store, in its steps too,
  // is told here once.
  std::optional<db::Error> heldBy;
  bool storedWhole = false;
  {
    const db::HeldStepsNoted noted;
    storedWhole = m_hooks->storeRow ? m_hooks->storeRow(row, stored, store) : store();
    if (!storedWhole) heldBy = noted.met();
  }
  if (!storedWhole) {
    if (heldBy && !written && held == HeldRow::AskToLetGo) {
      if (!common::AskToLetHeldEntryGo(kRowNotStored, db::heldByReaders(*heldBy))) return false;
      cancelRow();
      return true;
    }
    if (heldBy)
      db::TellFailedStep(*heldBy, kRowNotStored, QString(), ui::vbOKOnly | ui::vbExclamation);
    if (written) {
      // The database dropped the row with the rest: the rows as it holds
      // them.
      m_pendingRow = -1;
      m_pendingTexts.clear();
      reread();
    }
    return false;
  }
  m_pendingRow = -1;
  m_pendingTexts.clear();
  if (!std::exchange(m_readAll, false)) {
    rowDone(row, adding);
  } else {
    // The row as written, so that the reread finds it wherever it comes.
    if (!adding) m_rows[static_cast<size_t>(row)] = currentRow();
    reread();
    emit changed();
  }
  return true;
}

void RecordsetModel::cancelRow() {
  forgetRefused();
  const int row = m_pendingRow;
  if (row < 0) return;
  m_rs->CancelUpdate();
  m_pendingRow = -1;
  m_pendingTexts.clear();
  if (m_lineBelow) {
    beginRemoveRows(QModelIndex(), row + 1, row + 1);
    m_lineBelow = false;
    endRemoveRows();
  }
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordsetModel::forgetRefused() {
  m_refusedAt = QPersistentModelIndex();
  m_refusedText.clear();
}

bool RecordsetModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (!m_editable || parent.isValid() || row < 0 || row + count > records()) return false;
  if (m_hooks) {
    if (m_pendingRow >= row && m_pendingRow < row + count)
      cancelRow();
    else if (!commitRow())
      return false;
    if (m_hooks->confirmDelete && !m_hooks->confirmDelete(row)) return false;
  }
  bool ok = true;
  int removed = 0;
  const auto write = [&] {
    for (; removed < count && ok; ++removed)
      ok = m_rs->setAbsolutePosition(row + 1) && m_rs->Delete();
    if (!ok) --removed;
    return ok;
  };
  const bool whole = m_writeHook ? m_writeHook(write) : write();
  if (m_writeHook && !whole) {
    // Nothing of it stays: the rows as the database holds them.
    if (!ok) tell(row, m_rs->error());
    reread();
    return false;
  }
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

namespace {

// The view keeps its state to itself and its subclasses.
struct ViewState : QAbstractItemView {
  static bool editing(const QAbstractItemView* view) {
    return (view->*(&ViewState::state))() == EditingState;
  }
};

}  // namespace

bool isEditing(const QAbstractItemView* view) { return ViewState::editing(view); }

namespace {

// Gives the model the value of `editor` and closes the editor with `hint`;
// false, the editor left open on the value, when the model refused it.
bool takeEditorValue(QAbstractItemView* view, QWidget* editor, QAbstractItemDelegate* delegate,
                     QAbstractItemDelegate::EndEditHint hint) {
  bool refused = false;
  QMetaObject::Connection watch;
  if (auto* model = qobject_cast<RecordsetModel*>(view->model()))
    watch = QObject::connect(model, &RecordsetModel::refused, view, [&refused] { refused = true; });
  const QPointer<QWidget> alive(editor);
  emit delegate->commitData(editor);
  QObject::disconnect(watch);
  if (refused) return false;
  if (alive) emit delegate->closeEditor(editor, hint);
  return true;
}

// Opens the editor of the refused cell again on the typed text, once the
// way out that closed it is done.
void reopenRefused(QAbstractItemView* view, const QPersistentModelIndex& keep) {
  QTimer::singleShot(
      0, view, qtui::reportErrors(view, [view, keep] {
        auto* model = qobject_cast<RecordsetModel*>(view->model());
        if (!model || !keep.isValid() || keep != model->refusedIndex() || view->indexWidget(keep))
          return;
        view->setCurrentIndex(keep);
        view->edit(keep);
        // A view that cannot edit now (its window closed) gives it up.
        if (!isEditing(view)) model->forgetRefused();
      }));
}

}  // namespace

CellEditDelegate::CellEditDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), m_view(view) {}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  ++m_turns;
  QStyledItemDelegate::setModelData(editor, model, index);
}

void CellEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  ++m_turns;
  QStyledItemDelegate::destroyEditor(editor, index);
  if (const auto* model = qobject_cast<const RecordsetModel*>(index.model());
      model && index == model->refusedIndex())
    reopenRefused(m_view, index);
}

void CellEditDelegate::pickOnDoubleClick(std::function<bool(int column)> picks,
                                         std::function<void()> pick) {
  m_picks = std::move(picks);
  m_pick = std::move(pick);
}

void CellEditDelegate::runPick(const QModelIndex& at) {
  m_view->setCurrentIndex(at);
  qtui::runReportingErrors(m_view, m_pick);
}

bool CellEditDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QEvent::Type type = event->type();
  if (!m_picks || !m_picks(index.column()) ||
      (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  // Neither click opens the cell's editor: one on the current cell would,
  // once the time of a double-click has passed, behind the picker.
  if (type == QEvent::MouseButtonDblClick) runPick(index);
  return true;
}

bool CellEditDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::MouseButtonDblClick && m_picks) {
    const QModelIndex at = m_view->currentIndex();
    if (m_view->indexWidget(at) == editor && m_picks(at.column())) {
      if (commitOpenEditor(m_view)) runPick(at);
      return true;
    }
  }
  if (!editor || event->type() != QEvent::KeyPress)
    return QStyledItemDelegate::eventFilter(object, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Tab:
      takeEditorValue(m_view, editor, this, EditNextItem);
      return true;
    case Qt::Key_Backtab:
      takeEditorValue(m_view, editor, this, EditPreviousItem);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      QMetaObject::invokeMethod(
          this,
          qtui::reportErrors(m_view,
                             [this, editor = QPointer<QWidget>(editor), turn = m_turns] {
                               if (editor && turn == m_turns)
                                 takeEditorValue(m_view, editor, this, SubmitModelCache);
                             }),
          Qt::QueuedConnection);
      return false;
    default:
      return QStyledItemDelegate::eventFilter(object, event);
  }
}

bool commitOpenEditor(QAbstractItemView* view) {
  if (!view) return true;
  // A value refused as its editor closed (the focus went to a button) is
  // about to be shown again: the user stays on it.
  if (auto* model = qobject_cast<RecordsetModel*>(view->model());
      model && model->hasRefusedValue() && !isEditing(view))
    return false;
  if (!isEditing(view)) return true;
  const QModelIndex at = view->currentIndex();
  QWidget* editor = view->indexWidget(at);
  QAbstractItemDelegate* delegate = view->itemDelegateForIndex(at);
  if (!editor || !delegate) return true;
  return takeEditorValue(view, editor, delegate, QAbstractItemDelegate::NoHint);
}

bool commitOpenEditors(QWidget* window) {
  bool taken = true;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
    taken = commitOpenEditor(view) && taken;
  return taken;
}

void dropOpenEditors(QWidget* window) {
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    if (!isEditing(view)) continue;
    const QModelIndex at = view->currentIndex();
    QWidget* editor = view->indexWidget(at);
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(at);
    if (editor && delegate)
      emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }
}

void unbindModel(QAbstractItemView* view) {
  commitOpenEditor(view);
  QAbstractItemModel* old = view->model();
  QItemSelectionModel* oldSelection = view->selectionModel();
  view->setModel(nullptr);
  // The view leaves its old selection model to its owner.
  if (oldSelection != view->selectionModel()) delete oldSelection;
  delete old;
}

namespace {

// The column whose header is `name` (in any case), -1 for none.
int columnNamed(const QAbstractItemModel* model, const QString& name) {
  for (int c = 0; c < model->columnCount(); ++c)
    if (model->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

// The texts of the key fields on `row`; empty when a field is missing.
QStringList keyTexts(const QAbstractItemModel* model, int row, const QStringList& fields) {
  QStringList texts;
  for (const QString& field : fields) {
    const int c = columnNamed(model, field);
    if (c < 0) return {};
    texts << model->index(row, c).data(Qt::EditRole).toString();
  }
  return texts;
}

// The rows whose key fields hold `key`, in the order read.
std::vector<int> rowsOfKey(const QAbstractItemModel* model, const QStringList& fields,
                           const QStringList& key) {
  std::vector<int> rows;
  for (int r = 0; r < model->rowCount(); ++r)
    if (keyTexts(model, r, fields) == key) rows.push_back(r);
  return rows;
}

}  // namespace

RecordCursor::RecordCursor(const QAbstractItemView* view, const QStringList& keyFields)
    : m_fields(keyFields) {
  const QAbstractItemModel* model = view->model();
  const QModelIndex at = view->currentIndex();
  if (!model || !at.isValid()) return;
  m_column = model->headerData(at.column(), Qt::Horizontal).toString();
  m_key = keyTexts(model, at.row(), m_fields);
  // A row that holds no record yet (the new line) names none.
  if (std::all_of(m_key.cbegin(), m_key.cend(), [](const QString& t) { return t.isEmpty(); })) {
    m_key.clear();
    return;
  }
  const std::vector<int> sharing = rowsOfKey(model, m_fields, m_key);
  m_sharing = static_cast<int>(sharing.size());
  m_nth = static_cast<int>(std::find(sharing.begin(), sharing.end(), at.row()) - sharing.begin());
}

void RecordCursor::restore(QAbstractItemView* view) const {
  const QAbstractItemModel* model = view->model();
  if (!model) return;
  if (!m_key.isEmpty()) {
    // Rows sharing the key are told apart by their place in the order
    // read, while as many share it: with a row of the key gone or come,
    // which one was the record's is not known.
    const std::vector<int> sharing = rowsOfKey(model, m_fields, m_key);
    if (static_cast<int>(sharing.size()) == m_sharing && m_nth < m_sharing) {
      view->setCurrentIndex(
          model->index(sharing[m_nth], std::max(0, columnNamed(model, m_column))));
      return;
    }
  }
  ClearCursor(view);
}

void ClearCursor(QAbstractItemView* view) {
  // Set to none, not only left unset: a view takes its first cell as
  // current when it gets the focus without one.
  view->setCurrentIndex(QModelIndex());
  if (QItemSelectionModel* selection = view->selectionModel()) selection->clearSelection();
}

bool confirmRecordDelete(const QString& question) {
  return ui::services().msgBox(question, ui::vbOKCancel | ui::vbDefaultButton2,
                               QStringLiteral("削除確認")) == ui::vbOK;
}

namespace {

// Esc and Enter of the view itself (an open editor takes its own keys), for
// whichever row-edit model the view shows.
class RowKeys : public QObject {
 public:
  explicit RowKeys(QTableView* view) : QObject(view), m_view(view) {
    setObjectName(QStringLiteral("rowKeys"));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* model = qobject_cast<RecordsetModel*>(m_view->model());
    if (o != m_view || !model || e->type() != QEvent::KeyPress || isEditing(m_view)) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      model->cancelRow();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QModelIndex at = m_view->currentIndex();
      if (model->commitRow() && at.row() + 1 < model->rowCount())
        m_view->setCurrentIndex(model->index(at.row() + 1, at.column()));
      return true;
    }
    return false;
  }

 private:
  QTableView* m_view;
};

}  // namespace

void keepRefusedValues(QAbstractItemView* view, RecordsetModel* model) {
  if (!qobject_cast<CellEditDelegate*>(view->itemDelegate()))
    view->setItemDelegate(new CellEditDelegate(view));
  // A child of the model marks it wired; the connections go with the model.
  const QString mark = QStringLiteral("refusedValuesKept");
  if (model->findChild<QObject*>(mark, Qt::FindDirectChildrenOnly)) return;
  auto* keeper = new QObject(model);
  keeper->setObjectName(mark);
  // An open editor keeps the value, or opens again on it as it closes.
  QObject::connect(model, &RecordsetModel::refused, keeper,
                   qtui::reportErrors(view, [view](const QModelIndex& at) {
                     if (!view->indexWidget(at)) reopenRefused(view, at);
                   }));
  QObject::connect(
      view->itemDelegate(), &QAbstractItemDelegate::closeEditor, keeper,
      qtui::reportErrors(model, [model](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
        if (hint == QAbstractItemDelegate::RevertModelCache) model->forgetRefused();
      }));
}

bool storeHeldRow(QTableView* view, HeldRow held) {
  auto* model = qobject_cast<RecordsetModel*>(view->model());
  if (!model) return true;
  if (!commitOpenEditor(view)) return false;
  if (model->commitRow(held)) return true;
  // Refused: the user is put back on the row, with what was typed in it.
  if (const int pending = model->pendingRow(); pending >= 0) {
    if (view->currentIndex().row() != pending)
      view->setCurrentIndex(model->index(pending, std::max(view->currentIndex().column(), 0)));
    view->setFocus();
  }
  return false;
}

void bindRowEdits(QTableView* view, RecordsetModel* model) {
  // Typing, F2 or a double-click edits the cell; moving the cursor does not.
  view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  QObject::connect(
      view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
      qtui::reportErrors(model, [view, model](const QModelIndex& now, const QModelIndex& before) {
        const int held = model->pendingRow();
        if (held < 0 || now.row() == held || model->commitRow()) return;
        // The refusal may have put the cursor in the row already.
        const QPersistentModelIndex back = model->index(held, std::max(before.column(), 0));
        QTimer::singleShot(0, view, [view, back] {
          if (!back.isValid() || view->currentIndex().row() == back.row()) return;
          // The way out (Tab from the last cell) may have opened an editor
          // where it went; nothing typed in it, it closes untaken, so that
          // going back leaves no edit there to store the held row for
          // (which would ask about it again).
          const QModelIndex there = view->currentIndex();
          if (auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(there));
              editor && !editor->isModified())
            emit view->itemDelegateForIndex(there)->closeEditor(editor,
                                                                QAbstractItemDelegate::NoHint);
          view->setCurrentIndex(back);
        });
      }));
  keepRefusedValues(view, model);
  if (!view->findChild<QObject*>(QStringLiteral("rowKeys"), Qt::FindDirectChildrenOnly))
    view->installEventFilter(new RowKeys(view));
}

}  // namespace qtui
