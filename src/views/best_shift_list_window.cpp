/*
 * Lists the candidates of the last best-candidate run, one row each, and lets the user restore one
 * or open the reports behind its warnings. The figures of both modes lie in the same candidate
 * row, the cumulative block 80 columns after this period's, so a change of mode stores the mode
 * and has fill() build the list again. Rows are tied to candidates by the number in column 0, not
 * by their position, because a sort moves them. The generator opens and closes the window through
 * the two callbacks installed at the end.
 */
#include "views/best_shift_list_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "generator/check_reports.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/period_store.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "shell/check_menu.h"

namespace views {

namespace k = db::keys;

namespace {

// Colours per mode: light yellow for this period, light cyan cumulative.
const QColor kModeColours[2] = {QColor(0xFF, 0xFF, 0xE0), QColor(0xF0, 0xFF, 0xFF)};
// Serves both as the column's header and as the key by which DspAlertLink finds that column, so
// the two must stay the same text.
const QString kDetail = QStringLiteral("？詳細");
constexpr int kLinkWidth = 1215;  // twips
constexpr int kLinkTop = 180;
constexpr int kMargin = 60;

// What a column shows of a candidate row with block start b.
struct Column {
  // A width of 0 makes fill() hide the column. It still exists and keeps its index, but the
  // clipboard copy leaves it out.
  QString header;
  int width;        // twips
  // With inBlock the mode's block start is added: source 3 reads column 3 in mode 0 and column 83
  // in mode 1.
  int source = -1;  // -1 nothing; else the list column (block-relative when inBlock)
  bool inBlock = false;
  bool threeDecimals = false;
  // Above 0, the number that type had in the run is added to source as well; 0 marks a column that
  // belongs to no shift type.
  int shiftNo = 0;  // a shift type's column: its number now
};

// The columns in display order. Their count varies with the number of shift types, so code that
// needs a particular one finds it by its header or by its place at the end.
std::vector<Column> columns() {
  const bool debug = shell::state().DebugMode != 0;
  std::vector<Column> cols = {
      {QStringLiteral("No"), 500},
      {QStringLiteral("?"), 350, 21},
      {QStringLiteral("Score"), 1000, 0, true},
      {QStringLiteral("単勤総数"), 1000, 1, true},
      {QStringLiteral("単休総数"), 1000, 2, true},
      {QStringLiteral("単勤分散"), 1000, 3, true, true},
      {QStringLiteral("単休分散"), 1000, 4, true, true},
      {QStringLiteral("全分散計"), 1000, 20, true, true},
      {QStringLiteral("-"), 50},
      {QStringLiteral("個別勤務日数"), 1400, 8, true, true},
      {QStringLiteral("休日出勤日数"), 1400, 5, true, true},
      {QStringLiteral("休日出勤曜日"), 0, 7, true, true},
      {QStringLiteral("-"), 50},
      {QStringLiteral("累 個勤(累計個別勤務日数)"), 0},
      {QStringLiteral("累 休出(休日出勤日数累計)"), 0},
      {QStringLiteral("-"), 50},
      {QStringLiteral("-"), 50},
      // Hidden: the day-off column.
      {QStringLiteral("0:") + model::period().RestMark, 0},
  };
  // Every shift column has the same source, 30; what tells them apart is shiftNo, which fill()
  // turns into the number used in the run.
  for (int j = 1; j <= model::period().Shift_Cnt; ++j) {
    const int no = common::GetShiftNoFromRow(j);
    QString abbr = common::GetShiftAbbr(no);
    common::EmptyToRestMark(abbr);
    cols.push_back({QString::number(no) + u':' + abbr, 800, 30, true, true, no});
  }
  cols.push_back({QStringLiteral("乱数初期値"), debug ? 600 : 0, 23});
  cols.push_back({kDetail, 12000, 22});
  // Must stay the last column: the column sort writes its keys into whatever column is last.
  cols.push_back({QStringLiteral("Sort"), debug ? 1000 : 0});
  return cols;
}

// The QPointer turns null by itself when the window is deleted, so no caller is left with a
// dangling pointer.
QPointer<frmベストシフトリスト>& openWindow() {
  static QPointer<frmベストシフトリスト> window;
  return window;
}

int px(int twips) { return qtui::twipsToPx(twips); }

}  // namespace

QString ThreeDecimals(const vb::Variant& value) {
  const double x = vb::Val(value.toString());
  // Cut on the decimal text, so that 0.29 is not 0.289 in binary.
  QString text = QString::number(x, 'f', 9);
  // Keeps the point and three digits: in "1.234567000" the point is at 1, so 5 characters stay,
  // "1.234".
  text.truncate(text.indexOf(u'.') + 4);
  // A small negative value is cut to "-0.000"; its sign is dropped so that it reads as plain zero.
  if (text.startsWith(u'-') && vb::Val(text) == 0) text.remove(0, 1);
  return text;
}

// The list compares texts, by which "10" would come before "9"; padded, "0000000009" comes before
// "0000000010". Figures with three decimals line up at the point too: "12.500" becomes
// "000012.500".
QString BestListSortKey(const QString& text) {
  return (QStringLiteral("0000000000") + text).right(10);
}

// The captions are compared whole with the pieces that DspAlertLink cuts from the detail text, so
// a name changed here no longer opens its report from a link.
bool RunBestListReport(const QString& kind) {
  static const std::pair<const char16_t*, void (*)()> reports[] = {
      {u"要員確保状況", model::ChkYoin},
      {u"勤務回数下限", model::ChkWorkLowLimit},
      {u"回数下限_Grp", model::ChkWorkLowLimitGrp},
      {u"休み数過不足",
       [] {
         // This check hands back text instead of showing a report of its own, so the message box
         // is opened here.
         QString text;
         model::GetDayOffDeviation(text);
         common::MyMsgBox(QStringLiteral("休み数過不足一覧\r\n") + text, ui::vbOKOnly,
                          QStringLiteral("休み数調査"), 300, 400);
       }},
      {u"連続勤務上限", model::ChkDayOnCnt},
      {u"連続休み上限", model::ChkDayOffCnt},
      {u"メンバー組合せ必須", model::ChkHissuMember},
      {u"フレックス割当", model::ChkFlexYoin},
      {u"禁止パターン", model::ChkKinsiPattern},
      {u"必須パターン", model::ChkHissuPattern},
      {u"予約勤務", model::ChkReserved},
  };
  for (const auto& [name, report] : reports)
    if (kind == QStringView(name)) {
      report();
      return true;
    }
  return false;
}

// Builds the widgets first, then connects them, and fills the list last, because fill() uses
// nearly all of them. The outer frames and the list are in no layout; Form_Resize places them.
frmベストシフトリスト::frmベストシフトリスト(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmベストシフトリスト"));
  setWindowTitle(QStringLiteral("ベストシフト一覧"));
  frTop = new QFrame(this);
  cmdCopyflx = new QToolButton(frTop);
  cmdCopyflx->setIcon(cmdCopyflx->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdCopyflx->setToolTip(
      QStringLiteral("表示中のデータをクリップボードにコピーします。"
                     "エクセルなどに貼り付けて御利用下さい。"));
  lblTop0 = new QLabel(QStringLiteral("選択したシフト作成例を復元"), frTop);
  lblTop1 = new QLabel(QStringLiteral("値：分散値(値：小さいほど偏り小)"), frTop);
  lblTop1->setStyleSheet(QStringLiteral("color: #404040"));
  frTopCom = new QFrame(frTop);
  cmdRestore = new QPushButton(QStringLiteral("シフト復元"), frTopCom);
  frOptVar = new QFrame(frTopCom);
  lblOptVar = new QLabel(QStringLiteral("分散値"), frOptVar);
  OptVar[0] = new QRadioButton(QStringLiteral("今期"), frOptVar);
  OptVar[1] = new QRadioButton(QStringLiteral("累計"), frOptVar);
  // Without this the buttons would not paint the background colour that colourOptions() puts in
  // their palettes.
  for (QRadioButton* b : OptVar) b->setAutoFillBackground(true);
  auto* opt = new QHBoxLayout(frOptVar);
  opt->setContentsMargins(0, 0, 0, 0);
  opt->addWidget(lblOptVar);
  opt->addWidget(OptVar[0]);
  opt->addWidget(OptVar[1]);
  auto* com = new QHBoxLayout(frTopCom);
  com->setContentsMargins(0, 0, 0, 0);
  com->addWidget(cmdRestore);
  com->addWidget(frOptVar);
  // This frame is not in the layout of frTop, so nothing else gives it a size. Its width is needed
  // below for the space kept free at the right, its height for the height of the bar.
  frTopCom->adjustSize();
  auto* top = new QHBoxLayout(frTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(cmdCopyflx);
  top->addWidget(lblTop0);
  top->addWidget(lblTop1);
  top->addStretch();
  top->addSpacing(frTopCom->width() + px(kMargin));
  frTop->setFixedHeight(std::max(frTopCom->height(), cmdCopyflx->sizeHint().height()));

  lstBestShiftList = new QTreeWidget(this);
  lstBestShiftList->setRootIsDecorated(false);
  lstBestShiftList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstBestShiftList->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstBestShiftList->setAutoFillBackground(true);
  lstBestShiftList->header()->setSectionsClickable(true);
  lstBestShiftList->header()->setStretchLastSection(false);

  frBottom = new QFrame(this);
  lblStatus = new QLabel(frBottom);
  lblStatus->setStyleSheet(QStringLiteral("color: #008000"));
  lblStatus->setFixedWidth(px(1500));
  frAlert = new QFrame(frBottom);
  cmdClose = new QPushButton(QStringLiteral("閉じる"), frBottom);
  cmdClose->setFixedWidth(cmdRestore->sizeHint().width());
  frBottom->setFixedHeight(std::max(cmdClose->sizeHint().height(), px(kLinkTop) + 20));

  // clicked comes only from the user, not from the setChecked in fill(), so a refill does not
  // start another one.
  connect(OptVar[0], &QRadioButton::clicked, this,
          qtui::reportErrors(this, [this] { OptVar_Click(0); }));
  connect(OptVar[1], &QRadioButton::clicked, this,
          qtui::reportErrors(this, [this] { OptVar_Click(1); }));
  connect(lstBestShiftList->header(), &QHeaderView::sectionClicked, this,
          qtui::reportErrors(this, [this](int c) { lstBestShiftList_ColumnClick(c); }));
  connect(lstBestShiftList, &QTreeWidget::itemClicked, this,
          qtui::reportErrors(this, [this] { lstBestShiftList_Click(); }));
  connect(lstBestShiftList, &QTreeWidget::itemDoubleClicked, this,
          qtui::reportErrors(this, [this] { cmdRestore_Click(); }));
  // Only widths dragged by the user are taken over. While fill() sets or hides columns, m_filling
  // keeps the pixel sizes from being converted back over the exact twips in m_widths.
  connect(lstBestShiftList->header(), &QHeaderView::sectionResized, this,
          qtui::reportErrors(this, [this](int c, int, int size) {
            if (!m_filling && c >= 0 && c < static_cast<int>(m_widths.size()))
              m_widths[static_cast<size_t>(c)] = qtui::pxToTwips(size);
          }));
  connect(cmdRestore, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdRestore_Click(); }));
  connect(cmdCopyflx, &QToolButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdCopyflx_Click(); }));
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  // Each shift type's figures stay under the type as its number moves.
  m_follower = common::FollowDataChanges(this, [this](unsigned changes) {
    if (changes & (common::kShiftTypesChanged | common::kFileChanged))
      qtui::runReportingErrors(this, [this] { refillKeepingChoice(); });
  });

  resize(900, 400);
  fill();
}

// The chosen button takes the colour of the list in its mode, the other one the window's ordinary
// button colour.
void frmベストシフトリスト::colourOptions() {
  for (int i = 0; i < 2; ++i) {
    QPalette pal = OptVar[i]->palette();
    pal.setColor(QPalette::Window,
                 i == m_mode ? kModeColours[i] : palette().color(QPalette::Button));
    OptVar[i]->setPalette(pal);
  }
}

// Leaves the rows in candidate order with the best one selected, and the warning links set to that
// candidate. Column widths and the sort state start afresh.
void frmベストシフトリスト::fill() {
  qtui::SetTopMost(this, false);
  lblStatus->clear();
  // A stored mode other than 0 or 1 reads as the cumulative one.
  const common::ReadWatch read;
  const vb::Variant mode = db::GetDt(k::T_設定値::個別勤務分散区分);
  m_readFailed =
      common::TellFailedRead(read, windowTitle(),
                             QStringLiteral("表示中の分散値の区分のまま一覧を表示します。\r\n"
                                            "閉じるときに列幅は保存しません。"));
  // After a failed read m_mode keeps its value and nothing is written, neither here nor at
  // closing. Otherwise a stored 2, for example, becomes mode 1 and is written back as 1.
  if (!m_readFailed) {
    const int stored = vb::FixLong(vb::Val(mode.toString()));
    m_mode = stored == 0 ? 0 : 1;
    if (m_mode != stored) db::SetDt(k::T_設定値::個別勤務分散区分, m_mode);
  }
  OptVar[m_mode]->setChecked(true);
  colourOptions();
  // Start of the mode's block in a candidate row: 0 for this period, 80 for the cumulative
  // figures.
  const int b = 80 * m_mode;
  QPalette pal = lstBestShiftList->palette();
  pal.setColor(QPalette::Base, kModeColours[m_mode]);
  lstBestShiftList->setPalette(pal);

  m_filling = true;
  lstBestShiftList->setUpdatesEnabled(false);
  QFont font = lstBestShiftList->font();
  font.setPointSize(10);
  lstBestShiftList->setFont(font);
  lstBestShiftList->clear();
  const std::vector<Column> cols = columns();
  QStringList headers;
  m_widths.clear();
  for (const Column& c : cols) {
    headers << c.header;
    m_widths.push_back(c.width);
  }
  lstBestShiftList->setColumnCount(static_cast<int>(cols.size()));
  lstBestShiftList->setHeaderLabels(headers);
  for (size_t c = 0; c < cols.size(); ++c) {
    lstBestShiftList->setColumnWidth(static_cast<int>(c), px(m_widths[c]));
    lstBestShiftList->setColumnHidden(static_cast<int>(c), m_widths[c] == 0);
  }
  const generator::BestListState& list = generator::bestList();
  // Element 0 of the list is no candidate: a size of 6 gives candidates 1 to 5, and a size of 0 or
  // 1 gives none.
  const long n = std::max<long>(0, static_cast<long>(list.BestList.size()) - 1);
  for (long kRow = 1; kRow <= n; ++kRow) {
    const generator::BestListRow& row = list.BestList[static_cast<size_t>(kRow)];
    QStringList texts;
    for (size_t c = 0; c < cols.size(); ++c) {
      const Column& col = cols[c];
      if (c == 0) {
        texts << QString::number(kRow);
      } else if (col.source < 0) {
        // For a column without a shift type the run number is 0, which passes the test for a
        // negative one and adds nothing to the index below.
        texts << QString();
      } else if (const int32_t runNo =
                     col.shiftNo > 0 ? generator::RunShiftNumber(kRow, col.shiftNo) : 0;
                 runNo < 0) {
        // A type the run did not have, or whose figures cannot be followed.
        texts << QString();
      } else {
        // For a type that was number 4 in the run, the cumulative figure is at 30 + 4 + 80 = 114.
        // An index past the end of the row gives an empty value instead of reading outside it.
        const int at = col.source + runNo + (col.inBlock ? b : 0);
        const vb::Variant v =
            at < generator::kBestListCols ? row[static_cast<size_t>(at)] : vb::Variant();
        texts << (col.threeDecimals ? ThreeDecimals(v) : v.toString());
      }
    }
    // Passing the list as parent appends the row and makes the list its owner; clear() deletes it
    // at the next fill.
    new QTreeWidgetItem(lstBestShiftList, texts);
  }
  // No column counts as sorted now, so the first click on any header sorts in ascending order.
  m_sortCol = -1;
  m_sortOrder = 0;
  // Candidate n is at index n - 1 only because the new rows are still unsorted. With no candidates
  // best is 0 and nothing is selected.
  const long best = n > 0 ? generator::GetBestTimeTableNo() : 0;
  if (QTreeWidgetItem* item =
          best > 0 ? lstBestShiftList->topLevelItem(static_cast<int>(best - 1)) : nullptr) {
    lstBestShiftList->setCurrentItem(item);
    lstBestShiftList->scrollToItem(item);
  }
  lstBestShiftList->setUpdatesEnabled(true);
  m_filling = false;
  // Selecting a row from code sends no itemClicked, so the status text is brought up to date by
  // hand.
  lstBestShiftList_Click();
  // A best of 0 matches no row, which just removes the old links.
  DspAlertLink(best);
}

void frmベストシフトリスト::refillKeepingChoice() {
  // Read before fill(), which deletes the rows and selects the best candidate. If nothing was
  // chosen, that selection stays.
  const long chosen = selectedCandidate();
  fill();
  if (chosen <= 0) return;
  // The candidate chosen stays chosen by its number, whatever row it is on.
  const QList<QTreeWidgetItem*> rows =
      lstBestShiftList->findItems(QString::number(chosen), Qt::MatchExactly, 0);
  // A candidate no longer in the list leaves no row selected, so the restore button does nothing
  // until the user picks one, instead of restoring another candidate unasked.
  lstBestShiftList->setCurrentItem(rows.isEmpty() ? nullptr : rows.first());
  if (rows.isEmpty()) lstBestShiftList->clearSelection();
  lstBestShiftList_Click();
}

// The mode must be stored before fill(), which reads it back from the settings. The buttons are
// recoloured and events handled first, so the click shows before the list is rebuilt.
void frmベストシフトリスト::OptVar_Click(int index) {
  m_mode = index;
  db::SetDt(k::T_設定値::個別勤務分散区分, index);
  colourOptions();
  ui::services().doEvents();
  fill();
}

// Copies the clicked column as padded keys into the last column and sorts by that one, so the
// visible texts stay as they are.
void frmベストシフトリスト::lstBestShiftList_ColumnClick(int c) {
  const int last = lstBestShiftList->columnCount() - 1;
  for (int r = 0; r < lstBestShiftList->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = lstBestShiftList->topLevelItem(r);
    item->setText(last, BestListSortKey(item->text(c)));
  }
  // A second click on the same column sorts descending, a third ascending again; a different
  // column starts ascending.
  const int order = c == m_sortCol && m_sortOrder == 0 ? 1 : 0;
  lstBestShiftList->sortItems(last, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  m_sortCol = c;
  m_sortOrder = order;
}

// Taken from the text of column 0, so it holds after any sort.
long frmベストシフトリスト::selectedCandidate() const {
  const QList<QTreeWidgetItem*> items = lstBestShiftList->selectedItems();
  return items.isEmpty() ? 0 : vb::FixLong(vb::Val(items.first()->text(0)));
}

// SelNo is the row's present position counted from 1, which after a sort can differ from the
// candidate number in column 0.
void frmベストシフトリスト::lstBestShiftList_Click() {
  const QList<QTreeWidgetItem*> items = lstBestShiftList->selectedItems();
  if (items.isEmpty()) return;
  lblStatus->setText(QStringLiteral("SelNo = ") +
                     QString::number(lstBestShiftList->indexOfTopLevelItem(items.first()) + 1));
}

// Runs for the button and for a double click on a row. Without a selected candidate nothing
// happens.
void frmベストシフトリスト::cmdRestore_Click() {
  const long n = selectedCandidate();
  if (n <= 0) return;
  // A candidate of the roster shown is no roster of the file's period.
  if (model::RefuseWhileNotFilePeriod(cmdRestore->text(),
                                      QStringLiteral("シフト表は変更していません。")))
    return;
  // 0 means success. The follow-up step runs either way, but only a success marks the roster as
  // unsaved.
  const int r = generator::RestoreTimeTableNo(n);
  generator::作成後処理(r != 0 ? QStringLiteral("失敗") : QStringLiteral("成功"));
  // The candidate on screen is not stored yet.
  if (r == 0) model::MarkRosterUnsaved();
  DspAlertLink(n);
  common::DspSplash(QString());
  qtui::SetCtrlFocus(lstBestShiftList);
}

// Copies the list as it stands on screen: visible columns only, rows in their sorted order, cells
// parted by TABs and a line break after every row, the last included.
void frmベストシフトリスト::cmdCopyflx_Click() {
  QStringList lines;
  const auto shown = [this](int c) { return !lstBestShiftList->isColumnHidden(c); };
  QStringList cells;
  for (int c = 0; c < lstBestShiftList->columnCount(); ++c)
    if (shown(c)) cells << lstBestShiftList->headerItem()->text(c);
  lines << cells.join(u'\t');
  for (int r = 0; r < lstBestShiftList->topLevelItemCount(); ++r) {
    cells.clear();
    for (int c = 0; c < lstBestShiftList->columnCount(); ++c)
      if (shown(c)) cells << lstBestShiftList->topLevelItem(r)->text(c);
    lines << cells.join(u'\t');
  }
  ui::services().setClipboardText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Replaces all links by those of candidate n. The detail column moves with the number of shift
// types (with five of them it is index 24), so it is looked up by its header.
void frmベストシフトリスト::DspAlertLink(long n) {
  int detail = -1;
  for (int c = 0; c < lstBestShiftList->columnCount() && detail < 0; ++c)
    if (lstBestShiftList->headerItem()->text(c) == kDetail) detail = c;
  if (detail < 0) {
    ui::services().msgBox(QStringLiteral("データ不正"), ui::vbOKOnly,
                          QStringLiteral("DspAlertLink"));
    return;
  }
  QString text;
  // Looks for the number in every row, because a sorted row's position says nothing about its
  // candidate.
  for (int r = 0; r < lstBestShiftList->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = lstBestShiftList->topLevelItem(r);
    if (vb::FixLong(vb::Val(item->text(0))) == n) text = item->text(detail);
  }
  for (QLabel* link : alert) delete link;
  alert.clear();
  // Splitting an empty text would give one empty piece and so a blank link, hence the test. "A /
  // B" gives two links.
  const QStringList kinds = text.isEmpty() ? QStringList{} : text.split(QStringLiteral(" / "));
  for (int i = 0; i < kinds.size(); ++i) {
    auto* link = new QLabel(kinds[i], frAlert);
    link->setStyleSheet(QStringLiteral("color: #0000FF"));
    link->setCursor(Qt::PointingHandCursor);
    link->setGeometry(i * (px(kLinkWidth) + 5), px(kLinkTop) - link->sizeHint().height() / 2,
                      px(kLinkWidth), link->sizeHint().height());
    // A QLabel has no clicked signal; eventFilter() catches the mouse release instead.
    link->installEventFilter(this);
    // A child added to a window already on screen stays hidden until it is shown.
    link->show();
    alert.push_back(link);
  }
}

// A release on one of the present links is used up here; every other event goes on to the base
// class.
bool frmベストシフトリスト::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease)
    if (auto* link = qobject_cast<QLabel*>(watched);
        link && std::find(alert.begin(), alert.end(), link) != alert.end()) {
      alert_Click(link->text());
      return true;
    }
  return QWidget::eventFilter(watched, e);
}

// The creation conditions and the roster are read again before the report runs. A caption that
// RunBestListReport does not know ends without a report.
void frmベストシフトリスト::alert_Click(const QString& kind) {
  common::DspSplash(QStringLiteral("処理中・・・"), 0, 0, 0, false, 255);
  model::作成条件読込(true);
  int toDay = 0;
  model::ReadTimeTable(1, toDay, false);
  common::DspSplash(QString());
  RunBestListReport(kind);
}

// The order matters: the list takes the space between the two bars, and the link area the space
// between status text and close button, so these are placed first. The + 1 is there because
// QRect's bottom() and right() name the last pixel inside. Sizes are held at 0 or more for a very
// small window.
void frmベストシフトリスト::Form_Resize() {
  const int m = px(kMargin);
  const int w = width() - 2 * m;
  frTop->setGeometry(m, m, w, frTop->height());
  frTopCom->move(w - frTopCom->width() - m, (frTop->height() - frTopCom->height()) / 2);
  frBottom->setGeometry(m, height() - frBottom->height() - m, w, frBottom->height());
  cmdClose->move(w - cmdClose->width() - m,
                 (frBottom->height() - cmdClose->sizeHint().height()) / 2);
  lblStatus->move(0, (frBottom->height() - lblStatus->sizeHint().height()) / 2);
  const int top = frTop->geometry().bottom() + 1 + 5;
  lstBestShiftList->setGeometry(m, top, w, std::max(0, frBottom->y() - top));
  const int alertLeft = lblStatus->geometry().right() + 1 + m;
  frAlert->setGeometry(alertLeft, 0, std::max(0, cmdClose->x() - alertLeft - 5),
                       frBottom->height());
}

void frmベストシフトリスト::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

void frmベストシフトリスト::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // A window whose last read failed writes nothing.
    if (!m_readFailed) {
      QString text;
      // Each width in twips is followed by a comma, the last one too: "500,350,1000,".
      for (int width : m_widths) text += QString::number(width) + u',';
      common::WriteOwnPlace(QStringLiteral("ベストシフトリストの列幅"), [&text] {
        return db::SetDtIfChanged(k::T_設定値::ベストシフト列幅, text);
      });
    }
    e->accept();
  });
}

frmベストシフトリスト* bestShiftListWindow() { return openWindow().data(); }

// The first callback shows the window, the second closes it.
void InstallBestShiftListWindow() {
  generator::SetBestListWindow(
      [] {
        QPointer<frmベストシフトリスト>& window = openWindow();
        // An open window is filled again for the new candidates; a new one has already been filled
        // by its constructor.
        if (window) {
          window->fill();
        } else {
          window = qtui::makeSelfDeleting<frmベストシフトリスト>();
        }
        window->show();
        window->raise();
      },
      [] {
        // A closed window waits for its deletion: the next list gets a new one.
        if (QPointer<frmベストシフトリスト>& window = openWindow()) {
          window->close();
          window.clear();
        }
      });
}

}  // namespace views
