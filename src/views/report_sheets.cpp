/*
 * Opens and runs the report windows of the roster: a common base with title, jump buttons and copy
 * commands, and sheets that add their own selection boxes and grid contents. OpenSheetForm returns
 * the window already open under a name or makes one and registers it until it closes. The base
 * constructor lays out the shared parts and follows data changes; the sheet's constructor then
 * adds its boxes, calls fill, clears Loading and places the grid. A relevant change runs Reload,
 * which fills the same window again and keeps the selection where it still exists. While Loading
 * is set, the rebuilds that check it do nothing.
 */
#include "views/report_sheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <functional>

#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/member_lookup.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "db/settings_store.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "model/condition_loaders.h"
#include "model/master_loaders.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/sheet_builders.h"
#include "views/time_band.h"

namespace views {

namespace {

using qtui::twipsToPx;

// Places a control by the twips of its design.
void placeTw(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

// In twips, like the rectangles that gridRect returns; the top keeps the title and the menu row
// clear of the grid.
constexpr int kGridLeft = 100, kGridTop = 400;
// The changes a sheet is built again at.
constexpr unsigned kFollowed =
    common::kConditionsReloaded | common::kRosterChanged | common::kStoredRowsChanged;
constexpr int kControlHeight = 315;

using SheetMaker = std::function<ReportSheet*()>;

const QHash<QString, SheetMaker>& sheetMakers() {
  // Built at the first call and then kept. An entry only knows how to make its window; nothing is
  // constructed until it is called.
  static const QHash<QString, SheetMaker> makers{
      {QStringLiteral("frmSheet_シフト一覧"), [] { return new frmSheet_シフト一覧; }},
      {QStringLiteral("frmSheet_シフト別"), [] { return new frmSheet_シフト別; }},
      {QStringLiteral("frmSheet_個人別"), [] { return new frmSheet_個人別; }},
      {QStringLiteral("frmSheet_日別"), [] { return new frmSheet_日別; }},
      {QStringLiteral("frmSheet_時間帯表"), [] { return new frmSheet_時間帯表; }}};
  return makers;
}

// The pointers own nothing and turn null when a window is deleted, so an entry left behind reads
// as not open.
QHash<QString, QPointer<QWidget>>& openSheets() {
  static QHash<QString, QPointer<QWidget>> sheets;
  return sheets;
}

QComboBox* dropDown(QWidget* parent, int left, int width) {
  auto* box = new QComboBox(parent);
  placeTw(box, left, 0, width, kControlHeight);
  return box;
}

}  // namespace

QWidget* OpenSheetForm(const QString& formName) {
  if (QWidget* open = openSheets().value(formName)) return open;
  // The main window is only looked up by its object name and never made here, so the result is
  // null while it does not exist.
  if (formName == u"frmMain") {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == formName) return w;
    return nullptr;
  }
  const auto maker = sheetMakers().find(formName);
  if (maker == sheetMakers().end()) return nullptr;
  // The sheet's load is one read: one that failed is told once.
  const common::ReadWatch load;
  ReportSheet* sheet = (*maker)();
  if (common::TellFailedRead(load, sheet->windowTitle(),
                             QStringLiteral("読み込めた分だけを表示しています。\r\n"
                                            "閉じるときに、この画面の大きさは保存しません。")))
    sheet->loadFailed();
  // The window is registered but still hidden; ShowSheetForm is the call that also shows it.
  openSheets().insert(formName, sheet);
  return sheet;
}

QWidget* ShowSheetForm(const QString& formName) {
  QWidget* w = OpenSheetForm(formName);
  if (w) w->show();
  return w;
}

ReportSheet::ReportSheet(const QString& formName, const QString& caption, const QString& title,
                         long sizeNo)
    : m_title(caption), m_sizeNo(sizeNo) {
  // A closed sheet deletes itself, so a pointer to it must not be kept past its closing except in
  // a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(formName);
  setWindowTitle(caption);
  // The window's identity stands for its handle.
  shell::state().SheetWindowHandle = static_cast<long>(reinterpret_cast<quintptr>(this));

  frame.FrTitle = new QWidget(this);
  frame.lblTitle = new QLabel(title, frame.FrTitle);
  frame.lblDate = new QLabel(frame.FrTitle);
  frOptions = new QWidget(this);

  frMenu = new QWidget(this);
  int left = 0;
  // The buttons are set side by side by a running left edge: 0, 1425, 2425 and so on. After the
  // loop it is the right end of the row, where the copy button follows.
  for (size_t i = 0; i < frame.cmdJump.size(); ++i) {
    const int width = i == 0 ? 1425 : 1000;
    auto* b = new QPushButton(kJumpCaptions[i], frMenu);
    placeTw(b, left, 90, width, 285);
    left += width;
    frame.cmdJump[i] = b;
    // The index is captured by value, since the loop variable is gone when the click comes.
    // Handing over OpenSheetForm lets a jump find a window that is already open.
    connect(b, &QPushButton::clicked, this, qtui::reportErrors(this, [this, i] {
              JumpToSheet(static_cast<int>(i), this, OpenSheetForm);
            }));
  }
  // The colour number is in the order blue, green, red, so the style sheet receives #80ffff, a
  // light cyan.
  frame.cmdJump[0]->setStyleSheet(
      QStringLiteral("background-color: %1;").arg(qtui::fromColorRef(0xFFFF80).name()));
  cmdCopy = new QPushButton(frMenu);
  cmdCopy->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdCopy->setToolTip(qtui::kCopyTip);
  placeTw(cmdCopy, left + 60, 110, 315, 240);
  connect(cmdCopy, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdCopy_Click(); }));
  placeTw(frMenu, 0, 0, left + 60 + 315 + 30, 400);

  // The view shows the member grid itself: the sheets write into grid and have no second copy to
  // keep in step.
  flxSheet = new qtui::GridView(&grid, this);
  flxSheet->setObjectName(QStringLiteral("flxSheet"));
  mnuShortcut = new QMenu(QStringLiteral("ショートカットメニュー一覧"), this);
  copyPlain = mnuShortcut->addAction(QStringLiteral("全コピー（テキスト）"));
  copyHtm = mnuShortcut->addAction(QStringLiteral("全コピー（HTML）"));
  dispBrowser = mnuShortcut->addAction(QStringLiteral("既定ブラウザに表示"));
  copyPlain->setObjectName(QStringLiteral("copyPlain"));
  copyHtm->setObjectName(QStringLiteral("copyHtm"));
  dispBrowser->setObjectName(QStringLiteral("dispBrowser"));
  connect(copyPlain, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { copyPlain_Click(); }));
  connect(copyHtm, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { copyHtm_Click(); }));
  connect(dispBrowser, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { dispBrowser_Click(); }));
  // With this policy Qt sends a signal for a right click, from which the menu is opened.
  flxSheet->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(flxSheet, &QWidget::customContextMenuRequested, this,
          qtui::reportErrors(this, [this](QPoint p) {
            // For a scroll area the point is given in the viewport's coordinates, so it is the
            // viewport that maps it to the screen.
            mnuShortcut->popup(flxSheet->viewport()->mapToGlobal(p));
          }));

  // The sheet's own fill cannot be called from here, as a virtual call in a base constructor does
  // not reach the derived class and its boxes do not exist yet. Each sheet therefore calls fill
  // and Form_Resize at the end of its own constructor.
  InitSheetForm(this, frame, false);
  placeTitle();
  qtui::LoadFormSizeInto(this, sizeNo);
  // Centred after the stored size was loaded, since the position depends on it: a window 800 wide
  // on a screen of 1920 starts at 560.
  const QSize screen = ui::services().screenSize();
  qtui::placeWindow(this, {(screen.width() - width()) / 2, (screen.height() - height()) / 2});
  // Lists filled by member row, dates of the period and a grid built from
  // them would otherwise show another member's or another month's roster;
  // the grid shows the roster as it is after every change of its cells and
  // of the stored days before it.
  m_follower = common::FollowDataChanges(this, [this](unsigned changes) {
    // The changes arrive as a set of bits; one bit in common with the followed ones is enough for
    // a reload.
    if (changes & kFollowed) qtui::runReportingErrors(this, [this] { Reload(); });
  });
}

void ReportSheet::placeTitle() {
  frame.lblTitle->adjustSize();
  frame.lblDate->adjustSize();
  // The labels must have their final texts and sizes first. With a title 100 wide and a date 80
  // wide, the date starts at 106, its right() is 185, and the plus 1 makes the frame 186 wide.
  frame.lblDate->move(frame.lblTitle->width() + 6, 0);
  frame.FrTitle->resize(frame.lblDate->geometry().right() + 1, frame.lblTitle->height());
}

void ReportSheet::Reload() {
  // Set before the boxes are refilled, so that handlers that check it do not build the grid from a
  // half-filled selection.
  Loading = true;
  InitSheetForm(this, frame, false);
  placeTitle();
  fill();
  Loading = false;
  // Comes after fill, because some sheets derive the grid's height from its number of rows.
  Form_Resize();
}

QString ReportSheet::month() const {
  return vb::Format(model::period().PeriodStartDate, QStringLiteral("yyyy年mm月"));
}

QString ReportSheet::subtitle() const { return month(); }

void ReportSheet::cmdCopy_Click() { exporting::CopyGridsToClipboard({&grid}); }

void ReportSheet::copyPlain_Click() {
  exporting::copyToClipboard(exporting::GridsToText({&grid}), exporting::kKindText);
}

// Every shown row goes into the page: most sheets begin with an empty
// first cell.
void ReportSheet::copyHtm_Click() {
  exporting::copyToClipboard(exporting::GridsToHtmlPage({&grid}, exporting::kBrowserPartsPrefix,
                                                        exporting::PageRows::AllShown),
                             exporting::kKindHtml);
}

void ReportSheet::dispBrowser_Click() {
  exporting::DspInBrowser(exporting::GridsToHtmlPage({&grid}, exporting::kBrowserPartsPrefix,
                                                     exporting::PageRows::AllShown),
                          m_title, subtitle(), QString());
}

void ReportSheet::Form_Resize() {
  const int sw = qtui::pxToTwips(width()), sh = qtui::pxToTwips(height());
  // Asked in twips, and free to place other controls too: the shift list sets its bottom box in
  // this call.
  const QRect r = gridRect(sw, sh);
  // A size the layout cannot take leaves the grid as it was.
  if (r.width() > 0 && r.height() > 0) placeTw(flxSheet, r.x(), r.y(), r.width(), r.height());
  const int menuWidth = qtui::pxToTwips(frMenu->width());
  // Keeps the menu 100 twips from the right edge. It is raised by 60, so that the jump buttons, at
  // 90 inside it, appear at 30.
  frMenu->move(twipsToPx(sw - menuWidth - 100), twipsToPx(-60));
}

void ReportSheet::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // The name leads to a new window from now on, even before this one is
    // deleted.
    if (openSheets().value(objectName()) == this) openSheets().remove(objectName());
    shell::state().SheetWindowHandle = 0;
    // A size that could not be read is not written over.
    if (!m_loadFailed) qtui::SaveFormSizeOf(this, m_sizeNo);
    QWidget::closeEvent(e);
  });
}

void ReportSheet::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QWidget::resizeEvent(e);
    Form_Resize();
  });
}

// ---- シフト一覧

frmSheet_シフト一覧::frmSheet_シフト一覧()
    : ReportSheet(QStringLiteral("frmSheet_シフト一覧"), QStringLiteral("シフト一覧"),
                  QStringLiteral("シフト一覧"), 20) {
  placeTw(frOptions, 2340, 60, 5685, kControlHeight);
  placeTw(new QLabel(QStringLiteral("区切り文字"), frOptions), 0, 0, 1095, kControlHeight);
  cmbSeparator = dropDown(frOptions, 1140, 795);
  cmbSeparator->addItems({QStringLiteral("改行"), QStringLiteral("/")});
  chkLastName = new QCheckBox(QStringLiteral("姓のみ"), frOptions);
  placeTw(chkLastName, 1980, 0, 945, kControlHeight);
  placeTw(new QLabel(QStringLiteral("グループ"), frOptions), 2970, 0, 855, kControlHeight);
  cmbGrp = dropDown(frOptions, 3840, 1755);
  frmBottom = new QGroupBox(this);
  frmBottom->resize(frmBottom->width(), twipsToPx(1095));
  auto* legend = new QLabel(QStringLiteral("★：予約"), frmBottom);
  legend->move(10, 10);

  // Chosen before the signals are connected, so this does not start a build ahead of fill.
  cmbSeparator->setCurrentIndex(0);
  fill();
  Loading = false;
  connect(chkLastName, &QCheckBox::toggled, this,
          qtui::reportErrors(this, [this] { BuildSheet(); }));
  for (QComboBox* box : {cmbSeparator, cmbGrp})
    connect(box, &QComboBox::currentIndexChanged, this, qtui::reportErrors(this, [this] {
              if (!Loading) BuildSheet();
            }));
  Form_Resize();
}

void frmSheet_シフト一覧::fill() {
  // The group is remembered by its text, because the list is emptied and its positions may change.
  const QString group = cmbGrp->currentText();
  {
    // The inner block ends the silence as soon as the list is complete; without it, clearing and
    // adding would each report a new index.
    const QSignalBlocker block(cmbGrp);
    cmbGrp->clear();
    cmbGrp->addItem(QStringLiteral("*"));
    vb::VArray2 groups;
    const long n = db::LoadTableToArray(groups, QStringLiteral("T_グループ"));
    for (long r = 1; r <= n; ++r)
      cmbGrp->addItem(common::PadLeftB(groups(r, 0), 2) + u' ' + groups(r, 1).toString());
    // A group that is gone, or the empty text of the first fill, gives -1, which the maximum turns
    // into the first entry "*".
    cmbGrp->setCurrentIndex(std::max(0, cmbGrp->findText(group)));
  }
  // By member row, as the rows stand now.
  model::ReadReservations(m_reserved);
  LayoutShiftList(grid);
  BuildSheet();
}

// The reservations are not read again here: a changed option reuses those that fill read.
void frmSheet_シフト一覧::BuildSheet() {
  BuildShiftList(grid,
                 {cmbSeparator->currentText(), chkLastName->isChecked(), cmbGrp->currentText()},
                 m_reserved);
}

QRect frmSheet_シフト一覧::gridRect(int sw, int sh) {
  // The bottom box keeps its height and the grid takes what is left. In a window 8000 twips high
  // with a box of 1095, the box starts at 6905 and the grid is 6405 high.
  const int bottomTop = sh - qtui::pxToTwips(frmBottom->height());
  placeTw(frmBottom, 0, bottomTop, sw, qtui::pxToTwips(frmBottom->height()));
  return {kGridLeft, kGridTop, sw - kGridLeft - 200, bottomTop - kGridTop - 100};
}

// ---- シフト別

frmSheet_シフト別::frmSheet_シフト別()
    : ReportSheet(QStringLiteral("frmSheet_シフト別"), QStringLiteral("シフト別"),
                  QStringLiteral("シフト別"), 21) {
  mnuShortcut->setTitle(QStringLiteral("ショートカットメニュー"));
  copyHtm->setObjectName(QStringLiteral("copyHtml"));
  placeTw(frOptions, 2910, 60, 2000, kControlHeight);
  placeTw(new QLabel(QStringLiteral("勤務"), frOptions), 0, 60, 435, kControlHeight - 60);
  cmb勤務 = dropDown(frOptions, 480, 1512);
  fill();
  Loading = false;
  // Connected after the first fill, so only later choices get here. The list holds names, which
  // are turned into the shift number the builder takes.
  connect(cmb勤務, &QComboBox::currentIndexChanged, this, qtui::reportErrors(this, [this] {
            BuildSheet(common::GetShiftNoFromName(cmb勤務->currentText()));
          }));
  Form_Resize();
}

void frmSheet_シフト別::fill() {
  const QString shift = cmb勤務->currentText();
  {
    const QSignalBlocker block(cmb勤務);
    cmb勤務->clear();
    const model::PeriodState& p = model::period();
    for (int i = 1; i <= p.Shift_Cnt; ++i)
      cmb勤務->addItem(p.ShiftTable(i, model::shiftcol::勤務名).toString());
    // The shift is found again by name, or the first one is taken. Without any shifts the index
    // stays at -1 and the text empty.
    if (cmb勤務->count() > 0) cmb勤務->setCurrentIndex(std::max(0, cmb勤務->findText(shift)));
  }
  LayoutByShift(grid);
  // Calls the builder directly, because BuildSheet does nothing while Loading is set, as it is
  // during a reload.
  BuildByShift(grid, common::GetShiftNoFromName(cmb勤務->currentText()));
}

void frmSheet_シフト別::BuildSheet(int shiftNo) {
  if (!Loading) BuildByShift(grid, shiftNo);
}

QRect frmSheet_シフト別::gridRect(int sw, int sh) {
  return {kGridLeft, kGridTop, sw - kGridLeft - 100, sh - kGridTop - 200};
}

QString frmSheet_シフト別::subtitle() const {
  return cmb勤務->currentText() + QStringLiteral("　　") + month();
}

// ---- 個人別

frmSheet_個人別::frmSheet_個人別()
    : ReportSheet(QStringLiteral("frmSheet_個人別"), QStringLiteral("個人別カレンダー"),
                  QStringLiteral("個人別カレンダー"), 22) {
  placeTw(frOptions, 3000, 60, 1995, kControlHeight);
  cmbName = dropDown(frOptions, 0, 1995);
  flxSheet->setFont(qtui::gothicFont(14.25, true));
  fill();
  Loading = false;
  // The entries were added in the order of the member rows, so index 0 is member 1.
  connect(cmbName, &QComboBox::currentIndexChanged, this,
          qtui::reportErrors(this, [this](int index) { BuildSheet(index + 1); }));
  Form_Resize();
}

void frmSheet_個人別::fill() {
  // The member is remembered by ID, as rows can move and two members can share a name.
  const QVariant member = cmbName->currentData();
  {
    const QSignalBlocker block(cmbName);
    cmbName->clear();
    for (int m = 1; m <= model::period().Member_Cnt; ++m)
      cmbName->addItem(common::GetMemberNameFromRow(m), common::GetMemberIdFromRow(m));
    // An ID no longer in the list falls back to the first member, as does the empty value of the
    // first fill.
    if (cmbName->count() > 0) cmbName->setCurrentIndex(std::max(0, cmbName->findData(member)));
  }
  LayoutCalendar(grid);
  model::ReadHolidayList();
  // With no members the index is -1, and the builder is called with member 0.
  BuildSheet(cmbName->currentIndex() + 1);
}

void frmSheet_個人別::BuildSheet(int member) { BuildCalendar(grid, member); }

QRect frmSheet_個人別::gridRect(int sw, int sh) {
  // Takes every row to be as high as row 0 and stops the grid from growing far past its rows.
  // Seven rows of 600 make 4200: a window 8000 high gives a grid of 4600, one 4000 high gives
  // 3400.
  const int full = grid.shownRowHeight(0) * grid.rows();
  return {kGridLeft, kGridTop, sw - kGridLeft - 200,
          std::min(sh - kGridTop, kGridTop + full + 200) - 200};
}

QString frmSheet_個人別::subtitle() const {
  return cmbName->currentText() + QStringLiteral("　　") + month();
}

// ---- 日付の選択

DatedSheet::DatedSheet(const QString& formName, const QString& caption, const QString& title,
                       long sizeNo)
    : ReportSheet(formName, caption, title, sizeNo) {
  placeTw(frOptions, 2820, 30, 4000, kControlHeight);
  cmbDate = dropDown(frOptions, 0, 1755);
  HSDate = new QScrollBar(Qt::Horizontal, frOptions);
  // The first number is the place in the window, less the left edge of the options frame: 1836,
  // just right of the box that ends at 1755.
  placeTw(HSDate, 4656 - 2820, 0, 465, 285);
  HSDate->setSingleStep(1);
  HSDate->setPageStep(4);
  // The bar only moves the box; the box's own signal then builds the grid, so both ways of
  // choosing a day share one path.
  connect(HSDate, &QScrollBar::valueChanged, cmbDate, &QComboBox::setCurrentIndex);
}

void DatedSheet::fillDates() {
  const QString chosen = cmbDate->currentText();
  const QStringList entries = PeriodDateEntries();
  // Both are silenced, since refilling the box reports new indexes and a new range or value of the
  // bar would set the box in turn.
  const QSignalBlocker blockList(cmbDate), blockBar(HSDate);
  cmbDate->clear();
  cmbDate->addItems(entries);
  // The day is kept by its text. After a change of the period it may not be found, and the first
  // day is taken.
  cmbDate->setCurrentIndex(std::max(0, static_cast<int>(entries.indexOf(chosen))));
  // The bar counts list positions, so 31 days give 0 to 30. For an empty list Qt reduces the range
  // to the single value 0.
  HSDate->setRange(0, cmbDate->count() - 1);
  HSDate->setValue(cmbDate->currentIndex());
}

// ---- 日別

frmSheet_日別::frmSheet_日別()
    : DatedSheet(QStringLiteral("frmSheet_日別"), QStringLiteral("日別勤務状況"),
                 QStringLiteral("日別勤務表"), 24) {
  fill();
  Loading = false;
  connect(cmbDate, &QComboBox::currentIndexChanged, this,
          qtui::reportErrors(this, [this] { cmbDate_Click(); }));
  Form_Resize();
}

void frmSheet_日別::fill() {
  fillDates();
  LayoutByDay(grid);
  // List positions count from 0 and the builder's days from 1.
  BuildByDay(grid, cmbDate->currentIndex() + 1);
}

void frmSheet_日別::cmbDate_Click() {
  if (!Loading) BuildByDay(grid, cmbDate->currentIndex() + 1);
}

QRect frmSheet_日別::gridRect(int sw, int sh) {
  return {kGridLeft, kGridTop, sw - kGridLeft - 200, sh - kGridTop - 100};
}

QString frmSheet_日別::subtitle() const { return cmbDate->currentText(); }

// ---- 時間帯表

frmSheet_時間帯表::frmSheet_時間帯表()
    : DatedSheet(QStringLiteral("frmSheet_時間帯表"), QStringLiteral("時間帯勤務状況"),
                 QStringLiteral("時間帯勤表"), 23) {
  // In the frame this is 2376, which leaves 75 twips after the scroll bar that ends at 2301.
  cmbSort = dropDown(frOptions, 4656 - 2820 + 540, 1300);
  qtui::SetComboEditable(cmbSort, true);
  // Text typed into the editable box is not added to the list, whose entries stay as given below.
  cmbSort->setInsertPolicy(QComboBox::NoInsert);
  cmbSort->setToolTip(QStringLiteral("並べ替え"));
  cmbSort->addItems({QStringLiteral("並び順"), QStringLiteral("Id"), QStringLiteral("氏名"),
                     QStringLiteral("前日"), QStringLiteral("勤務"), QStringLiteral("開始時刻"),
                     QStringLiteral("終了時刻")});
  cmbSort->setCurrentIndex(0);
  fill();
  Form_Resize();
  // Cleared before the boxes are connected; otherwise BuildSheet would return at once for every
  // choice.
  Loading = false;
  for (QComboBox* box : {cmbDate, cmbSort})
    connect(box, &QComboBox::currentIndexChanged, this,
            qtui::reportErrors(this, [this] { BuildSheet(); }));
}

void frmSheet_時間帯表::fill() {
  fillDates();
  LayoutTimeBand(grid);
  BuildTimeBand(grid, cmbDate->currentIndex() + 1, cmbSort->currentText());
}

void frmSheet_時間帯表::BuildSheet() {
  if (Loading) return;
  BuildTimeBand(grid, cmbDate->currentIndex() + 1, cmbSort->currentText());
  // The bar follows a day chosen in the box, so that its next step counts from there. It is
  // silenced because its signal would set the box again.
  const QSignalBlocker quiet(HSDate);
  HSDate->setValue(cmbDate->currentIndex());
}

QRect frmSheet_時間帯表::gridRect(int sw, int sh) {
  // The height ends 400 twips past the rows at most: ten rows of 300 give a grid of 3400 in a high
  // window. In a low one it ends 100 above the window's lower edge.
  const int full = grid.shownRowHeight(0) * grid.rows();
  return {kGridLeft, kGridTop, sw - kGridLeft - 200,
          std::min(sh - kGridTop, kGridTop + full + 100) - 100};
}

}  // namespace views
