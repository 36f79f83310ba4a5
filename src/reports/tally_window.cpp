/*
 * Shows stored duty data as tabs of query results, each driven by the dates and lists on its own
 * page. A changed date or choice goes through readWatched, which reports failed reads, to
 * RunTabQuery, which reads the inputs and fills either a grid bound to the shared TallyRs or a
 * list. Switching tabs goes through TabStrip1_Click, which refills the inputs before the query.
 * Tabs are numbered from 1 while the arrays start at 0, so most methods convert with tab - 1.
 * Form_Load must run after the controls exist, and Form_Unload stores the layout before it
 * releases recordsets and connection.
 */
#include "reports/tally_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "export/tally_lists.h"
#include "qtui/control_routines.h"
#include "qtui/date_box.h"
#include "qtui/error_guard.h"
#include "qtui/recordset_model.h"
#include "qtui/window_routines.h"
#include "reports/report_windows.h"
#include "views/clipboard_copies.h"

namespace reports {

using namespace exporting;
using db::keys::T_設定値::集計表Tab;
using db::keys::T_設定値::集計表列幅;
using db::keys::T_設定値::集計表幅高;

namespace {

constexpr int kTwips = 15;  // per pixel
// Both sizes are in twips and are divided by kTwips as integers, so the default window is 766 by
// 666 pixels.
constexpr int kDefaultWidth = 11500, kDefaultHeight = 10000;

// Indexed by tab number less one, so the order of the captions must follow the kTab constants.
const char16_t* const kTabCaptions[kTallyTabCount] = {
    u"日別要員",           u"個人別集計",         u"勤務日数クロス集計",
    u"勤務時間クロス集計", u"種別日数クロス集計", u"種別曜日クロス集計",
    u"休日勤務クロス集計", u"休み曜日クロス集計", u"全勤務データ"};

// A range test, so it holds only while the crosstab tabs keep consecutive numbers between these
// two constants.
bool isListTab(int tab) { return tab >= kTab勤務日数クロス集計 && tab <= kTab休み曜日クロス集計; }

// One stored row a member and day.
const QStringList kRawRowKey = {QStringLiteral("Id"), QStringLiteral("日付")};

vb::Date dateOf(const QDateEdit* d) { return vb::fromQDate(d->date()); }

void fillMemberCombo(QComboBox* combo, const QString& extraItem) {
  const QSignalBlocker block(combo);
  combo->clear();
  for (const db::MemberComboItem& item : db::MemberComboItems(extraItem))
    combo->addItem(item.text, item.id);
  // An empty list stays at index -1, where currentData().toInt() yields 0.
  combo->setCurrentIndex(0);
}

// The entry of the list that holds `data` chosen again, when it is still
// there.
void reselect(QComboBox* combo, const QVariant& data) {
  const QSignalBlocker block(combo);
  // When the entry is gone, findData gives -1 and the list keeps the entry it already has, which
  // after a refill is the first.
  if (const int at = combo->findData(data); at >= 0) combo->setCurrentIndex(at);
}

// Each click on a header runs `sort` with its column, the second click of
// a quick pair too (the window system makes it a double click); the header
// marks the sort, none before the first click.
void sortsOnHeaderClicks(QHeaderView* header, QWidget* window,
                         const std::function<void(int)>& sort) {
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  for (auto clicked : {&QHeaderView::sectionClicked, &QHeaderView::sectionDoubleClicked})
    QObject::connect(header, clicked, window, qtui::reportErrors(window, sort));
}

// Form_Load keeps this text and FollowStoredData compares it with a fresh one, so both must build
// the path here: another spelling of the same file would count as another file.
QString openFile() {
  const shell::ShellState& s = shell::state();
  return s.DbPath + u'/' + s.DbName;
}

}  // namespace

frm集計::frm集計(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("集計表"));
  QFont fixed(QStringLiteral("IPAGothic"));
  fixed.setStyleHint(QFont::TypeWriter);
  setFont(fixed);

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdClose[i] = new QPushButton(QStringLiteral("閉じる"), this);
    connect(cmdClose[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this] { cmdClose_Click(); }));
  }
  top->addWidget(cmdClose[0]);
  outer->addLayout(top);
  TabStrip1 = new QTabWidget(this);
  TabStrip1->tabBar()->installEventFilter(this);
  outer->addWidget(TabStrip1, 1);
  auto* bottom = new QHBoxLayout;
  lblBottom =
      new QLabel(QStringLiteral("【列見出し】 クリックで並べ替え ([全勤務データ] 以外)"), this);
  bottom->addWidget(lblBottom, 1);
  bottom->addWidget(cmdClose[1]);
  outer->addLayout(bottom);

  // Made before the pages because buildTab puts them into its layouts, which then move them to the
  // page as parent.
  cmb個人別 = new QComboBox(this);
  cmb勤務 = new QComboBox(this);
  cmb氏名 = new QComboBox(this);
  for (int tab = 1; tab <= kTallyTabCount; ++tab)
    TabStrip1->addTab(buildTab(tab), QString::fromUtf16(kTabCaptions[tab - 1]));
  connect(cmb個人別, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            SaveTabColumnWidths();
            readWatched([this] { RunTabQuery(kTab個人別集計); });
          }));
  connect(cmb勤務, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            readWatched([this] { RunTabQuery(kTab種別曜日クロス集計); });
          }));
  connect(cmb氏名, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            readWatched([this] { RunTabQuery(kTab全勤務データ); });
          }));
  // Connected only after the tabs are added: adding the first one already emits currentChanged,
  // which would start a query before Form_Load has opened the connection.
  connect(TabStrip1, &QTabWidget::currentChanged, this, qtui::reportErrors(this, [this] {
            if (!TabSwitching) TabStrip1_Click();
          }));

  Prg = new QProgressBar(this);
  Prg->setFixedWidth(300);
  Prg->hide();

  resize(kDefaultWidth / kTwips, kDefaultHeight / kTwips);
  Form_Load();
}

// The recordsets go before the grids.
frm集計::~frm集計() { qtui::dropOpenEditors(this); }

// Builds the page of one tab and files its controls under tab - 1. Slots a tab has no use for stay
// null (the second date of the day tab, the grid of a list tab), and the other methods test for
// null instead of asking which tab it is.
QWidget* frm集計::buildTab(int tab) {
  auto* page = new QWidget;
  auto* box = new QVBoxLayout(page);
  auto* inputs = new QHBoxLayout;
  const int i = tab - 1;
  if (tab == kTab個人別集計) inputs->addWidget(cmb個人別);
  if (tab == kTab全勤務データ) inputs->addWidget(cmb氏名);
  if (tab == kTab日別要員) {
    m_dtp[i][0] = new qtui::DateBox(page);
    inputs->addWidget(m_dtp[i][0]);
  } else {
    auto* period = new QGroupBox(QStringLiteral("期間"), page);
    auto* row = new QHBoxLayout(period);
    m_dtp[i][0] = new qtui::DateBox(period);
    m_dtp[i][1] = new qtui::DateBox(period);
    row->addWidget(m_dtp[i][0]);
    row->addWidget(new QLabel(QStringLiteral("～"), period));
    row->addWidget(m_dtp[i][1]);
    inputs->addWidget(period);
    // A range that runs backwards holds no day: the empty result says why,
    // on a line of its own, so that the row of inputs keeps its width.
    m_backwards[i] =
        new QLabel(QStringLiteral("期間の初日が最終日より後です。集計する日がありません。"), page);
    m_backwards[i]->setStyleSheet(QStringLiteral("color: red"));
    m_backwards[i]->hide();
  }
  if (tab == kTab種別曜日クロス集計) {
    inputs->addWidget(new QLabel(QStringLiteral("勤務"), page));
    inputs->addWidget(cmb勤務);
    inputs->addWidget(new QLabel(QStringLiteral("*：全勤務　-：休(自動)"), page));
  }
  inputs->addStretch();
  cmdCopy[i] = new QPushButton(QStringLiteral("コピー"), page);
  cmdCopy[i]->setToolTip(
      QStringLiteral("クリップボードにコピーします。エクセルなどに貼り付けて御利用下さい。"));
  connect(cmdCopy[i], &QPushButton::clicked, this,
          qtui::reportErrors(this, [this, i] { cmdCopy_Click(i); }));
  inputs->addWidget(cmdCopy[i]);
  box->addLayout(inputs);
  if (m_backwards[i]) box->addWidget(m_backwards[i]);
  // Reacts to dates the user changes; SetPeriodDates blocks this signal while it sets both dates
  // itself. Widths are saved before the query replaces the columns they belong to.
  for (QDateEdit* d : m_dtp[i])
    if (d)
      connect(d, &QDateEdit::dateChanged, this, qtui::reportErrors(this, [this, tab] {
                // The raw-data tab keeps its widths list: its grid sizes itself.
                if (!TabSwitching && tab != kTab全勤務データ) SaveTabColumnWidths();
                readWatched([this, tab] { RunTabQuery(tab); });
              }));

  if (isListTab(tab)) {
    auto* list = new QTreeWidget(page);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // No columns until a query supplies them; without this the tree would start with one.
    list->setColumnCount(0);
    sortsOnHeaderClicks(list->header(), this,
                        [this, tab](int column) { LstV_ColumnClick(tab, column); });
    m_lists[i] = list;
    box->addWidget(list, 1);
  } else {
    auto* grid = new QTableView(page);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    if (tab == kTab全勤務データ) {
      // The raw rows get a key filter in place of header sorting, so m_sortRs has no header click
      // to fill it from this tab.
      grid->installEventFilter(this);
    } else {
      sortsOnHeaderClicks(grid->horizontalHeader(), this,
                          [this, tab](int column) { DataGrid_HeadClick(tab, column); });
    }
    m_grids[i] = grid;
    box->addWidget(grid, 1);
  }
  return page;
}

void frm集計::Form_Load() {
  qtui::SetTopMost(this, false);
  qtui::DisableCloseButton(this);
  m_file = openFile();
  // The opening is one read, told once with the first tab's.
  const QScopedValueRollback watching(m_watching, true);
  const common::ReadWatch load;
  // On failure m_loaded is still false, so closing stores nothing. The close waits for a timer
  // because the constructor is still running here.
  if (!TallyCn.Open(m_file)) {
    if (!common::TellFailedRead(load, windowTitle(), QStringLiteral("集計表は閉じます。")))
      ui::services().msgBox(TallyCn.error().text(), ui::vbOKOnly, QString());
    QTimer::singleShot(10, this, [this] { close(); });
    return;
  }
  const vb::Variant storedTab = db::GetDt(集計表Tab);
  // An empty setting opens tab 1; other values are held within the tab numbers, so 0 becomes 1 and
  // 12 becomes 9.
  int tab = common::NullToSpc(storedTab).isEmpty()
                ? 1
                : common::MaxVal(common::MinVal(common::NullToZero(storedTab), kTallyTabCount), 1)
                      .toLong();
  // The text is "width,height" in twips, as SizeText writes it: "11490,9990" gives 766 by 666
  // pixels. A missing or non-positive width keeps the default size.
  const QStringList size = common::NullToSpc(db::GetDt(集計表幅高)).split(u',');
  if (common::LeadingNumber(size.value(0)) > 0)
    resize(static_cast<int>(common::LeadingNumber(size.value(0))) / kTwips,
           static_cast<int>(common::LeadingNumber(size.value(1))) / kTwips);
  // Must follow the resize above, so that restoring the stored size does not count as the user's
  // resizing when Form_Unload asks ResizedSinceShown.
  qtui::NoteShownSize(this);
  const QStringList widths =
      SplitWidthLists(common::NullToSpc(db::GetDt(集計表列幅)), kTallyTabCount);
  for (int i = 0; i < kTallyTabCount; ++i) TabColumnWidths[i] = widths[i];
  m_loaded = true;
  m_follower = common::FollowDataChanges(
      this, [this](unsigned) { qtui::runReportingErrors(this, [this] { FollowStoredData(); }); });

  // setCurrentIndex emits currentChanged only when the index changes, so a stored tab 1 would emit
  // nothing and a stored tab 5 would. Muting the signal and calling TabStrip1_Click directly loads
  // the tab exactly once in both cases.
  TabSwitching = true;
  TabStrip1->setCurrentIndex(tab - 1);
  TabSwitching = false;
  TabStrip1_Click();
  m_openFailed = common::TellFailedRead(
      load, windowTitle(),
      QStringLiteral("読み込めた分だけを表示しています。\r\n"
                     "閉じるときに、この画面のタブ、大きさ、列幅は保存しません。"));
  QTimer::singleShot(10, this, [this] { qtui::HighlightSelectedTab(TabStrip1->tabBar()); });
}

void frm集計::readWatched(const std::function<void()>& load) {
  if (m_watching) {
    load();
    return;
  }
  // Marks the outermost read, so a nested call takes the branch above and shows no message of its
  // own. The mark is put back even when `load` throws.
  const QScopedValueRollback watching(m_watching, true);
  const common::ReadWatch read;
  load();
  common::TellFailedRead(read, windowTitle(), QStringLiteral("読み込めた分だけを表示しています。"));
}

int frm集計::currentTab() const { return TabStrip1->currentIndex() + 1; }

void frm集計::SetPeriodDates(int tab) {
  for (int i = 0; i < 2; ++i)
    if (QDateEdit* d = m_dtp[tab - 1][i]) {
      // Without the block, each setDate would run the tab's query through dateChanged, the first
      // time with only one date of the new period set.
      const QSignalBlocker block(d);
      d->setDate(vb::toQDate(i == 0 ? TallyPeriodFirstDay() : TallyPeriodLastDay()));
    }
}

// The order matters: RunTabQuery takes its conditions from the lists and dates that the first two
// calls fill.
void frm集計::PrepareTab(int tab) {
  FillTabLists(tab);
  SetPeriodDates(tab);
  RunTabQuery(tab);
}

void frm集計::FillTabLists(int tab) {
  if (tab == kTab個人別集計) fillMemberCombo(cmb個人別, QString());
  if (tab == kTab全勤務データ) fillMemberCombo(cmb氏名, QStringLiteral("*"));
  if (tab == kTab種別曜日クロス集計) {
    const QSignalBlocker block(cmb勤務);
    cmb勤務->clear();
    for (const ShiftFilterItem& item : ShiftFilterItems())
      cmb勤務->addItem(item.text, item.shiftNo);
    cmb勤務->setCurrentIndex(0);
  }
}

void frm集計::FollowStoredData() {
  if (!m_loaded) return;
  // Its connection reads the file it opened: on another file the window
  // goes, and keeps its layout for the file it came from.
  if (openFile() != m_file) {
    // Form_Unload stores the layout only while m_loaded is set, so this must come before close().
    m_loaded = false;
    close();
    return;
  }
  // The rows shown may have been written afresh: what the grid holds of
  // them (an open editor included) goes, and the shown tab reads them
  // again with the dates and the choices of its lists kept.
  qtui::dropOpenEditors(this);
  const int tab = currentTab();
  const std::array<QComboBox*, 3> lists{cmb個人別, cmb勤務, cmb氏名};
  std::array<QVariant, 3> chosen;
  // Taken before FillTabLists clears the lists. Lists of other tabs are not refilled, and choosing
  // their own entry again changes nothing.
  for (size_t i = 0; i < lists.size(); ++i) chosen[i] = lists[i]->currentData();
  // The raw rows' cursor stays on its member's day, whatever order the
  // rows come in now; the other grids and lists hold no cursor to write
  // from.
  std::optional<qtui::RecordCursor> at;
  if (tab == kTab全勤務データ) at.emplace(grid(tab), kRawRowKey);
  readWatched([&] {
    FillTabLists(tab);
    for (size_t i = 0; i < lists.size(); ++i) reselect(lists[i], chosen[i]);
    RunTabQuery(tab);
  });
  if (at) at->restore(grid(tab));
}

void frm集計::TabStrip1_Click() {
  TabSwitching = true;
  SaveTabColumnWidths();
  // The disabled tab bar also serves as the busy mark: cmdClose_Click ignores clicks until it is
  // enabled again, so the window isn't closed under a running load.
  TabStrip1->tabBar()->setEnabled(false);
  const int tab = currentTab();
  readWatched([this, tab] { PrepareTab(tab); });
  // Takes the array index, unlike PrepareTab, which takes the tab number.
  ApplyGridColumnWidths(tab - 1);
  TabStrip1->tabBar()->setEnabled(true);
  qtui::HighlightSelectedTab(TabStrip1->tabBar());
  TabSwitching = false;
}

void frm集計::RunTabQuery(int tab) {
  const int i = tab - 1;
  // Opens the record of this read that cmdCopy_Click consults. The guard below ends it on each way
  // out, the early returns and exceptions included.
  m_shownReads[i].begin();
  const auto took = qScopeGuard([this, i] { m_shownReads[i].take(); });
  const vb::Date from = dateOf(m_dtp[i][0]);
  const vb::Date to = m_dtp[i][1] ? dateOf(m_dtp[i][1]) : from;
  // Equal dates are a valid period of one day, so only a first day later than the last shows the
  // note.
  if (m_backwards[i]) m_backwards[i]->setVisible(from.serial > to.serial);
  switch (tab) {
    case kTab日別要員:
      BindGridQuery(tab, DailyStaffingQuery(from), db::adLockReadOnly);
      ApplyGridColumnWidths(i);
      return;
    case kTab個人別集計:
      BindGridQuery(tab, PersonQuery(cmb個人別->currentData().toInt(), from, to),
                    db::adLockReadOnly);
      return;
    case kTab全勤務データ:
      // The one query opened with a lock that allows writing, since this grid edits the stored
      // rows; the others are read-only.
      BindGridQuery(tab, RawRowsQuery(from, to, cmb氏名->currentData().toInt()),
                    db::adLockOptimistic);
      return;
    default:
      // The crosstabs share this call, though only one of them shows the 勤務 list. Until that tab
      // is first opened the list is empty with index -1, and kAllWorkedShifts stands in for the 0
      // that its missing data would give.
      FillListFromQuery(m_lists[i],
                        CrosstabQuery(tab, from, to,
                                      cmb勤務->currentIndex() < 0 ? kAllWorkedShifts
                                                                  : cmb勤務->currentData().toInt()),
                        TabColumnWidths[i]);
  }
}

void frm集計::cmdCopy_Click(int index) {
  if (common::RefuseUnreadRows(
          m_shownReads[index], QStringLiteral("コピーできません"),
          QStringLiteral(
              "ほかのプログラムの書き込みが終わってから、期間などを選び直して表示し直して"
              "ください。")))
    return;
  // TallyRs is shared by the grid tabs and holds the rows of the one queried last. The copy button
  // sits on its tab's own page, so that is the tab in view.
  const int tab = index + 1;
  if (isListTab(tab))
    CopyListViewToClipboard(m_lists[index]);
  else  // the rows the grid shows: those of its header sort when it has one
    CopyRsToClipboard(m_grids[index], m_sortRs[index] ? *m_sortRs[index] : TallyRs);
}

void frm集計::cmdClose_Click() {
  if (TabStrip1->tabBar()->isEnabled()) close();
}

// Works in whole pixels, so a stored size comes back unchanged: 766 pixels become 11490 twips and
// 766 again. A width of 300 pixels is raised from 4500 to the minimum of 6000.
QString frm集計::SizeText() const {
  const QSize screen = ui::services().screenSize();
  const int minimum = 400 * kTwips;
  const int w = std::max(std::min(width(), screen.width()) * kTwips, minimum);
  const int h = std::max(std::min(height(), screen.height()) * kTwips, minimum);
  return QString::number(w) + u',' + QString::number(h);
}

void frm集計::Form_Unload() {
  // A layout that may not have been read is not written over.
  // The window's own tab, size and column widths: bookkeeping, logged when
  // they cannot be written.
  if (m_loaded && !m_openFailed) {
    // Brings TabColumnWidths up to date while the grids still have their models, which are removed
    // further down.
    SaveTabColumnWidths();
    common::WriteOwnPlace(QStringLiteral("集計表の画面サイズ・列幅"), [this] {
      // Only what differs from what the file holds, the size only once the
      // user resized the window.
      QString error = db::SetDtIfChanged(集計表Tab, currentTab());
      // Each write runs only if those before it succeeded, so the error returned is the first one.
      if (error.isEmpty() && qtui::ResizedSinceShown(this))
        error = db::SetDtIfChanged(集計表幅高, SizeText());
      if (error.isEmpty())
        error = db::SetDtIfChanged(集計表列幅, JoinWidthLists(QStringList(TabColumnWidths.begin(),
                                                                          TabColumnWidths.end())));
      return error;
    });
  }
  m_loaded = false;
  // Released from the outside in: the grids let go of their models first, then the recordsets
  // close, and last the connection they read through.
  for (QTableView* g : m_grids)
    if (g) g->setModel(nullptr);
  TallyRs.Close();
  for (auto& rs : m_sortRs) rs.reset();
  TallyCn.Close();
}

// The close buttons, the timer of a failed opening and FollowStoredData all end here, so
// Form_Unload must also cope with a window that never loaded.
void frm集計::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    Form_Unload();
    e->accept();
  });
}

QWidget* make集計(QWidget* parent) { return qtui::makeSelfDeleting<frm集計>(parent); }

}  // namespace reports
