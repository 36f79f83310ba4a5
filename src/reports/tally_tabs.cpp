// The result controls of the tally window: lists filled from a crosstab,
// grids bound to a query, their header sorts and their remembered widths.

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "common/ui_services.h"
#include "common/vb_date.h"
#include "db/db_recordsets.h"
#include "export/tally_lists.h"
#include "qtui/recordset_model.h"
#include "qtui/roster_row_edits.h"
#include "reports/tally_window.h"

namespace reports {

using namespace exporting;

namespace {

constexpr int kTwips = 15;  // per pixel

// The list sorts its rows by the texts of a column; the row numbers and the
// numbers of a column are blank-padded to one length, so texts order them
// by value.
class TallyListItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // An item outside a list has no sort column and falls back to column 0. The comparison is by
  // text, so " 9" sorts before "10" only thanks to the padding.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c) < other.text(c);
  }
};

// Null when the grid has no model or one of another kind; callers test for it.
qtui::RecordsetModel* modelOf(QTableView* grid) {
  return dynamic_cast<qtui::RecordsetModel*>(grid->model());
}

// The view does not own its model, so the replaced one is deleted here, after the view has let go
// of it. Pass a new model or null, never the one already set, which would be deleted while in use.
void setModel(QTableView* grid, QAbstractItemModel* model) {
  QAbstractItemModel* old = grid->model();
  grid->setModel(model);
  delete old;
}

}  // namespace

// Measures in the window's font and returns twips, the unit of the stored widths: 80 pixels give
// 1200.
int frm集計::twipsOfText(const QString& text) const {
  return QFontMetrics(font()).horizontalAdvance(text) * kTwips;
}

// Must run before TallyRs is opened for another query. Editing is switched off first, so the grid
// that was bound to the recordset takes no more input once it is closed; the grid keeps its model.
void frm集計::ReleaseTallyRs() {
  if (m_tallyRsGrid)
    if (auto* model = modelOf(m_tallyRsGrid)) model->setEditable(false);
  m_tallyRsGrid = nullptr;
  db::RsUpdateClose(TallyRs);
}

// Empties the list before looking at the result, so a failed or empty query leaves no old rows or
// headers behind. Rows are copied out of TallyRs into items, and the list does not depend on the
// recordset afterwards.
void frm集計::FillListFromQuery(QTreeWidget* list, const TallyQuery& q, const QString& widthList) {
  ReleaseTallyRs();
  // A query that cannot be opened leaves the list empty.
  const bool opened = TallyRs.Open(q.sql, TallyCn, db::adOpenKeyset, db::adLockReadOnly, q.params);
  list->clear();
  list->setHeaderLabels({});
  list->setColumnCount(0);
  // The rows come in the query's order; no header shows a sort.
  list->header()->setSortIndicator(-1, Qt::AscendingOrder);
  if (!opened || TallyRs.RecordCount() == 0) return;

  list->hide();
  list->setUpdatesEnabled(false);
  const QStringList fields = TallyRs.fieldNames();
  const TallyList filled = TallyListOf(fields, TallyRs.GetRows());
  list->setColumnCount(static_cast<int>(filled.headers.size()));
  list->setHeaderLabels(filled.headers);
  const int last = static_cast<int>(filled.rows.size()) - 1;
  // The bar starts full and runs down: with five rows the range is 0 to 4, row 0 shows 4 and row 4
  // shows 0.
  ShowFillProgress(QStringLiteral("show"), last, 0, last);
  QList<QTreeWidgetItem*> items;
  for (int r = 0; r <= last; ++r) {
    items << new TallyListItem(filled.rows[r]);
    ShowFillProgress(QStringLiteral("disp"), r, 0, 0);
  }
  list->addTopLevelItems(items);

  // One more than the fields, because column 0 holds the row number. Field j therefore uses entry
  // j + 1, both here and in the rows.
  const std::vector<int> stored = ReadWidthList(widthList, static_cast<int>(fields.size()) + 1);
  // The row number column has a fixed width of 33 pixels; its stored entry is not used.
  list->header()->resizeSection(0, 500 / kTwips);
  for (int j = 0; j < fields.size(); ++j) {
    int twips = stored[j + 1];
    // Zero or less means no remembered width: the widest of the header and all row texts counts,
    // plus 20 pixels.
    if (twips <= 0) {
      int widest = twipsOfText(fields[j]);
      for (const QStringList& row : filled.rows) widest = std::max(widest, twipsOfText(row[j + 1]));
      twips = widest + 20 * kTwips;
    }
    list->header()->resizeSection(j + 1, twips / kTwips);
  }
  ShowFillProgress(QStringLiteral("close"), 0, 0, 0);
  list->show();
  list->setUpdatesEnabled(true);
}

// The action is compared without regard to case, an empty one counts as "disp", and an unknown one
// does nothing. Only "show" uses min and max.
void frm集計::ShowFillProgress(const QString& action, int value, int min, int max) {
  const QString a = action.toLower();
  if (a == QLatin1String("show")) {
    Prg->setRange(min, max);
    Prg->setValue(value);
    Prg->move((width() - Prg->width()) / 2, height() / 3);
    Prg->show();
    Prg->raise();
  } else if (a == QLatin1String("disp") || a.isEmpty()) {
    Prg->setValue(Prg->maximum() - value);
  } else if (a == QLatin1String("close")) {
    Prg->hide();
  }
}

// Each tab has either a list or a grid. Widths are stored as pixels times 15, so dividing on
// reading gives back the same pixels.
void frm集計::SaveTabColumnWidths() {
  for (int i = 0; i < kTallyTabCount; ++i) {
    QHeaderView* header = m_lists[i] ? m_lists[i]->header() : m_grids[i]->horizontalHeader();
    const int columns = m_lists[i] ? m_lists[i]->columnCount() : header->count();
    // The tab's earlier string stays as it is, instead of being overwritten by the present
    // columns.
    if (KeepsStoredWidths(m_lists[i] != nullptr, columns)) continue;
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c) widths.push_back(header->sectionSize(c) * kTwips);
    TabColumnWidths[i] = WriteWidthList(widths);
  }
}

// Takes an index from 0, unlike the methods with a tab number from 1. A list tab or a grid without
// a model is left alone.
void frm集計::ApplyGridColumnWidths(int tabIndex) {
  QTableView* grid = m_grids[tabIndex];
  if (!grid || !grid->model()) return;
  QAbstractItemModel* model = grid->model();
  const int columns = model->columnCount();
  const std::vector<int> stored = ReadWidthList(TabColumnWidths[tabIndex], columns);
  // At most 21 rows are measured, so a longer text further down does not widen its column.
  const int rows = std::min(model->rowCount(), 21);
  grid->hide();
  for (int c = 0; c < columns; ++c) {
    int twips = stored[c];
    if (twips <= 0) {
      int widest = twipsOfText(model->headerData(c, Qt::Horizontal).toString());
      for (int r = 0; r < rows; ++r)
        widest = std::max(widest, twipsOfText(model->index(r, c).data().toString()));
      twips = widest + 10 * kTwips;
    }
    grid->setColumnWidth(c, twips / kTwips);
  }
  grid->show();
}

// The grid must be one of m_grids, as its place there selects the recordset slot. Each such grid
// reads from a recordset of its own, leaving TallyRs free for others.
void frm集計::OpenGridQuery(QTableView* grid, const TallyQuery& q) {
  const int i = static_cast<int>(std::find(m_grids.begin(), m_grids.end(), grid) - m_grids.begin());
  auto rs = std::make_unique<db::Recordset>();
  rs->Open(q.sql, TallyCn, db::adOpenKeyset, db::adLockReadOnly, q.params);
  setModel(grid, new qtui::RecordsetModel(rs.get(), grid));
  if (m_tallyRsGrid == grid) m_tallyRsGrid = nullptr;
  // Comes last because it frees the tab's previous recordset; by now setModel has deleted the
  // model that read from it.
  m_sortRs[i] = std::move(rs);
}

// The field names come from the model on show, so they must be collected before OpenGridQuery
// replaces it. The clause is appended to the SQL, which must therefore not have an ordering of its
// own.
void frm集計::SortGridByColumn(QTableView* grid, const TallyQuery& q, int column) {
  const int i = static_cast<int>(std::find(m_grids.begin(), m_grids.end(), grid) - m_grids.begin());
  QStringList fields;
  if (QAbstractItemModel* m = grid->model())
    for (int c = 0; c < m->columnCount(); ++c)
      fields << m->headerData(c, Qt::Horizontal).toString();
  const QString clause = GridSortClause(fields, column, m_sortTags[i]);
  OpenGridQuery(grid, {q.sql + clause + u' ', q.params});
  // The header marks the order the rows come in.
  grid->horizontalHeader()->setSortIndicator(
      clause.isEmpty() ? -1 : column,
      clause.endsWith(u"desc") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Detaches the grid's model before closing or freeing any recordset, since a model must not
// outlive the data it reads. The grid then shows TallyRs itself, which m_tallyRsGrid records for
// the next release.
void frm集計::BindGridQuery(int tab, const TallyQuery& q, int lockType) {
  QTableView* grid = m_grids[tab - 1];
  setModel(grid, nullptr);
  grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  if (m_tallyRsGrid == grid) m_tallyRsGrid = nullptr;
  ReleaseTallyRs();
  m_sortRs[tab - 1].reset();
  // A query that is not run or cannot be opened shows an empty grid.
  if (!q.sql.isEmpty()) TallyRs.Open(q.sql, TallyCn, db::adOpenKeyset, lockType, q.params);
  auto* model = new qtui::RecordsetModel(&TallyRs, grid);
  // Editing needs both a lock type that permits writing and a recordset that really opened; even
  // then only the fields accepted by IsRawRowsEditableField can be changed.
  if (lockType != db::adLockReadOnly && TallyRs.isOpen()) {
    model->setEditable(true);
    QStringList editable;
    for (const QString& f : TallyRs.fieldNames())
      if (IsRawRowsEditableField(f)) editable << f;
    model->setEditableFields(editable);
    qtui::refuseWhatNoRosterHolds(model, TallyCn);
  }
  setModel(grid, model);
  qtui::keepRefusedValues(grid, model);
  qtui::ClearCursor(grid);
  m_tallyRsGrid = grid;
  if (tab == kTab全勤務データ && TallyRs.isOpen()) {
    // 80 pixels for the first column and 53 for the others.
    grid->setColumnWidth(0, 1200 / kTwips);
    for (int c = 1; c < model->columnCount(); ++c) grid->setColumnWidth(c, 800 / kTwips);
  }
}

// Builds the query anew from the date fields and the person list as they stand now, so a sort also
// picks up changed conditions. An empty query leaves the grid untouched.
void frm集計::DataGrid_HeadClick(int tab, int column) {
  const int i = tab - 1;
  const vb::Date from = vb::fromQDate(dtp(tab, 0)->date());
  const TallyQuery q = tab == kTab日別要員 ? DailyStaffingQuery(from, true)
                                           : PersonQuery(cmb個人別->currentData().toInt(), from,
                                                         vb::fromQDate(dtp(tab, 1)->date()));
  if (q.sql.isEmpty()) return;
  m_shownReads[i].begin();
  {
    // Ends the read begun above when the block is left, even by an exception, and before the
    // column widths are measured.
    const auto took = qScopeGuard([this, i] { m_shownReads[i].take(); });
    SortGridByColumn(m_grids[i], q, column);
  }
  // The sort put in a new model, so the remembered widths are applied again.
  ApplyGridColumnWidths(i);
}

void frm集計::LstV_ColumnClick(int tab, int column) {
  // Sorted once per click: the list sorts nothing by itself, so that the
  // direction alternates whichever column is clicked.
  const bool descending = NextSortDescending(m_sortTags[tab - 1]);
  m_lists[tab - 1]->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Returns true when the key is dealt with and must not reach the grid. Enter moves one row down in
// the same column and stays put on the last row.
bool frm集計::DataGrid_全勤務データ_KeyDown(int key) {
  QTableView* grid = m_grids[kTab全勤務データ - 1];
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The value being typed is taken first: one refused keeps its cell.
    if (!qtui::commitOpenEditor(grid)) return true;
    const QModelIndex at = grid->currentIndex();
    if (at.isValid() && at.row() + 1 < grid->model()->rowCount())
      grid->setCurrentIndex(at.sibling(at.row() + 1, at.column()));
    return true;
  }
  if (key != Qt::Key_Delete) return false;
  // Only whole rows are deleted; Delete in a cell is the grid's own.
  QModelIndexList rows =
      grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
  if (rows.isEmpty()) return false;
  // Cancel is the default button, and refusing still returns true, so the grid does not act on
  // Delete itself.
  if (ui::services().msgBox(QStringLiteral("選択しているレコードを削除します。よろしいですか？"),
                            ui::vbOKCancel | ui::vbDefaultButton2,
                            QStringLiteral("レコード削除")) != ui::vbOK)
    return true;
  // Deletes from the bottom up, so the rows still to go keep their numbers: with 2 and 5 selected,
  // removing 2 first would turn 5 into 4.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
  for (const QModelIndex& r : rows) grid->model()->removeRows(r.row(), 1);
  return true;
}

// Returning true swallows the event: the tab bar never sees the click and the page does not
// change. A click on the current tab passes through without committing anything.
bool frm集計::eventFilter(QObject* o, QEvent* e) {
  // A click on another tab leaves the page shown: a value typed there that
  // the page refuses keeps it shown, with its editor open.
  if (QTabBar* tabs = TabStrip1->tabBar(); o == tabs && e->type() == QEvent::MouseButtonPress) {
    const int tab = tabs->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (tab >= 0 && tab != tabs->currentIndex() &&
        !qtui::commitOpenEditors(TabStrip1->currentWidget()))
      return true;
  }
  if (o == m_grids[kTab全勤務データ - 1] && e->type() == QEvent::KeyPress)
    return DataGrid_全勤務データ_KeyDown(static_cast<QKeyEvent*>(e)->key());
  return QWidget::eventFilter(o, e);
}

}  // namespace reports
