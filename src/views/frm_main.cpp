#include "views/frm_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <cmath>
#include <exception>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/failed_reads.h"
#include "common/period_state.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/period_store.h"
#include "model/roster_marks.h"
#include "model/sheet_headers.h"
#include "model/tally_grids.h"
#include "qtui/command_guard.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "qtui/window_search.h"
#include "views/allocation_folding.h"
#include "views/prev_period_editing.h"
#include "views/report_sheets.h"
#include "views/roster_cell_editing.h"
#include "views/roster_copies.h"

namespace views {

namespace k = db::keys;

namespace {

constexpr int kSplitterTwips = 75;

QRect toPixels(const TwipsRect& r) {
  return QRect(qtui::twipsToPx(r.left), qtui::twipsToPx(r.top), qtui::twipsToPx(r.width),
               qtui::twipsToPx(r.height));
}

TwipsRect toTwips(const QRect& r) {
  return {qtui::pxToTwips(r.x()), qtui::pxToTwips(r.y()), qtui::pxToTwips(r.width()),
          qtui::pxToTwips(r.height())};
}

void thaw() {
  DummyLockWindow(nullptr);
  model::SetSheetRedraw(true);
}

// The layout thaws however it ends.
struct ThawAtExit {
  ~ThawAtExit() { thaw(); }
};

// What a build leaves frozen stays frozen; a step that throws thaws it all.
class BuildGuard {
 public:
  explicit BuildGuard(bool& building)
      : m_building(building), m_exceptions(std::uncaught_exceptions()) {}
  ~BuildGuard() {
    m_building = false;
    if (std::uncaught_exceptions() != m_exceptions) thaw();
  }

 private:
  bool& m_building;
  int m_exceptions;
};

}  // namespace

void DummyLockWindow(QWidget* window) { qtui::LockWindow(window); }

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  setObjectName("frmMain");
  setWindowTitle(QStringLiteral("シフト表"));
  model::SheetGrids& grids = model::sheets();
  frMain = new RosterOptionBar(this);
  picSheet = new RosterGridPane(this, grids);
  picMain = new TallyTabs(this, grids);
  picSplitter = new QWidget(this);
  picSplitter->setObjectName("picSplitter");
  picSplitter->setToolTip(QStringLiteral("↑↓上下サイズ調整可"));
  picSplitter->setCursor(Qt::SizeVerCursor);
  picSplitter->setAutoFillBackground(true);
  picSplitter->resize(100, qtui::twipsToPx(kSplitterTwips));
  picSplitter->installEventFilter(this);
  picAllocate = new AllocationPane(this, grids);
  lblStatusBar = new QLabel(this);
  lblStatusBar->resize(100, 18);

  connect(frMain->cmb列幅, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmb列幅_Click(); }));
  connect(frMain->cmbFontSize, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmbFontSize_Click(); }));
  connect(frMain->chk旧暦表示, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chk旧暦表示_Click(); }));
  connect(frMain->cmdSheet_syukei, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdSheet_syukei_Click(); }));
  openTimeBandSheet = [] { return ShowSheetForm(QStringLiteral("frmSheet_時間帯表")); };
  connect(frMain->cmd停止, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd停止_Click(); }));
  connect(frMain->chkHighLight, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chkHighLight_Click(); }));
  // The member rows of the roster and the tally grids scroll together.
  std::vector<qtui::GridView*> rows{picSheet->flxSheet};
  rows.insert(rows.end(), picMain->TallyGrids.begin(), picMain->TallyGrids.end());
  for (qtui::GridView* v : rows)
    connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qtui::reportErrors(this, [this, v] { SyncTopRow(v->grid().topRow()); }));
  InstallCopyCommands(*this);
  InstallRosterEditing(*this);
  InstallPrevDataEditing(*this);
  connect(picAllocate->cmd縮小, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd縮小_Click(*this); }));
  connect(picSheet->cmdExpand, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdExpand_Click(*this); }));
  connect(picAllocate->flxAllocate, &qtui::GridView::cellPressed, this,
          [this](int, int, Qt::MouseButton button) {
            if (button == Qt::LeftButton) flxAllocate_Click(*this);
          });
  // Beyond their cells the grids show the window's face, the allocation
  // grid a light grey.
  for (qtui::GridView* v : rows) v->setOutsideColor(palette().color(QPalette::Button));
  picAllocate->flxAllocate->setOutsideColor(qtui::fromColorRef(0xE0E0E0));
  SetAllocateHeight(*this, true);
  // A load that failed puts the period and the grids back: the captions of
  // the period that the grids show come back with them (from the period in
  // memory, not the file's, which may name the period that failed), with
  // the file's period when the file holds another already.
  model::FollowPeriodPutBack(this, [this] {
    qtui::runReportingErrors(this, [this] {
      showPeriodShown();
      // The entries of 前期勤務 came back: so do their buttons.
      FollowPrevDataEdits(*this);
      layOut();
    });
  });
  // A command that a failed read or an error cut short may have left the
  // panes where one of its steps put them: they are laid out from the grids.
  qtui::Command::followCutShort(this, [this] {
    if (!Building) layOut();
  });
  // Commands that wait for a window of theirs hold the roster window.
  qtui::Command::staysWhileWaiting(this);
  // Its close box is the program's 閉じる, as the control window's is.
  qtui::Command::closeRequestRuns(this, [] { ui::shellProcedures().cmd閉じる_Click(); });
  // Stored days of the period shown that another window writes: shown at
  // once where the roster holds nothing unsaved, else asked about before the
  // next creation or store. Those written while the rows were not the
  // loaded members' follow once the roster is rebuilt.
  m_storedDays = common::FollowDataChanges(this, [this](unsigned changes) {
    if (changes & (common::kStoredRowsChanged | common::kFileChanged | common::kConditionsReloaded))
      qtui::runReportingErrors(this, [] { model::FollowStoredDaysWritten(false); });
  });
  resize(1000, 700);
}

std::array<QWidget*, static_cast<size_t>(Ctl::count)> frmMain::controls() const {
  const auto& t = picMain->TallyGrids;
  return {frMain,
          picSheet,
          picSheet->flxSheet,
          picSheet->lblSheet,
          picSheet->cmdCopy0,
          picMain,
          picMain->frSheet,
          picMain->TabStrip1,
          picMain->fr先月データ,
          picMain->cmdCopy1,
          picMain->frSumTitle,
          t[0],
          t[1],
          t[2],
          t[3],
          picSplitter,
          picAllocate,
          picAllocate->frAllocate,
          picAllocate->cmdCopy4,
          picAllocate->flxAllocate,
          picAllocate->frDesc,
          picAllocate->txtDbDesc[0],
          picAllocate->txtDbDesc[1],
          lblStatusBar};
}

Placement frmMain::placement() const {
  Placement p;
  const auto c = controls();
  for (size_t i = 0; i < c.size(); ++i) p[i] = toTwips(c[i]->geometry());
  return p;
}

void frmMain::place(const Placement& p) {
  const auto c = controls();
  for (size_t i = 0; i < c.size(); ++i) c[i]->setGeometry(toPixels(p[i]));
}

void frmMain::showPeriodShown() {
  const model::PeriodState& p = model::period();
  const QString filePeriod = model::FilePeriodNotShown();
  frMain->ShowPeriod(
      QStringLiteral("%1年%2月").arg(p.RosterYear).arg(p.RosterMonth) +
          (filePeriod.isEmpty() ? QString()
                                : QStringLiteral("（ファイルは%1・未読込）").arg(filePeriod)),
      QString::number(p.MakeStartDay));
}

void frmMain::SetFlxFontSize() {
  const float size =
      model::SheetFontSize(static_cast<float>(vb::Val(frMain->cmbFontSize->currentText())));
  model::SheetGrids& s = model::sheets();
  for (grid::Grid* g :
       {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast, &s.flxAllocate}) {
    g->setDefaultFontSize(size);
    g->touch();
  }
}

void frmMain::LoadViewOptions() {
  picMain->setBackgroundRole(QPalette::Button);
  model::PeriodState& p = model::period();
  p.SheetStartDate = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  const long twips = db::GetDt(k::T_設定値::列幅_シフト, 1).toLong();
  frMain->cmb列幅->setCurrentText(QString::number(twips / qtui::kTwipsPerPixel));
  frMain->chk旧暦表示->setChecked(std::abs(db::GetDt(k::T_設定値::旧暦表示, 1).toLong()) != 0);
  picSheet->lblStatus->setFrameShape(QFrame::NoFrame);
  for (size_t i = 0; i < kShiftStateLegend.size(); ++i) {
    QPalette pal = picAllocate->lblShiftStateColor[i]->palette();
    pal.setColor(QPalette::Window, qtui::fromColorRef(kShiftStateLegend[i].color));
    picAllocate->lblShiftStateColor[i]->setPalette(pal);
  }
}

void frmMain::ApplyRosterWidths() {
  model::period().DayColWidth =
      std::lround(vb::Val(frMain->cmb列幅->currentText()) * qtui::kTwipsPerPixel);
}

void frmMain::シフト表表示(bool hold) {
  Q_UNUSED(hold);  // every grid is built frozen and stays so until Form_Resize
  Building = true;
  BuildGuard guard(Building);
  SetFlxFontSize();
  LoadViewOptions();
  ApplyRosterWidths();
  qtui::DisableCloseButton(this);
  frMain->chkHighLight->setChecked(db::GetDt(k::T_基本設定::Excel_Highlight, 1).toBool());
  picAllocate->txtDbDesc[0]->setPlainText(common::NullToSpc(db::GetDt(k::T_PrimeData::概要, 1)));
  picAllocate->txtDbDesc[1]->setPlainText(common::NullToSpc(db::GetDt(k::T_PrimeData::説明, 1)));
  frMain->cmbFontSize->setCurrentText(
      QString::number(db::GetDt(k::T_設定値::フォントサイズ, 1).toLong()));
  frMain->move(0, 0);

  DummyLockWindow(this);
  model::SetSheetRedraw(false);
  const bool lunarRows = std::abs(db::GetDt(k::T_設定値::旧暦表示, 1).toLong()) != 0;
  model::LayoutSheetGrids(
      {.lunarRows = lunarRows,
       .fontSize = static_cast<float>(vb::Val(frMain->cmbFontSize->currentText()))});
  HighlightRow = HighlightCol = -1;
  const model::PeriodCaptions captions = model::ShowPeriodCaption();
  frMain->ShowPeriod(captions.yearMonth, captions.makeStartDay);
  // The file's period is not the one the grids show: the captions say so.
  if (!model::FilePeriodNotShown().isEmpty()) showPeriodShown();
  model::要員数設定();
  model::FillPreviousPeriod(false);
  model::PaintPreviousShiftColumn();
  model::SetIdToFlx(model::sheets().flxPast10);
  FollowPrevDataEdits(*this);
  model::集計総更新(true);
  for (size_t i : {0, 1, 3}) Flx幅設定(picMain->TallyGrids[i]);
  picSheet->flxSheet->resize(qtui::twipsToPx(FlxWidth(model::sheets().flxSheet) + 300),
                             picSheet->flxSheet->height());
  SetExpandCaption(*this, false);
  setWindowState(db::GetDt(k::T_設定値::自動最大化, 1).toBool() ? Qt::WindowMaximized
                                                                : Qt::WindowNoState);
}

void frmMain::Flx幅設定(qtui::GridView* view) {
  view->resize(qtui::twipsToPx(FlxWidth(view->grid())) + 30, view->height());
}

void frmMain::Form_Resize() {
  // A share that could not be read (another program writing the file)
  // keeps the one read before: the grids stay where they were. The read is
  // the layout's own: the command that lays the window out is no less done.
  const common::CommandRead layoutOnItsOwn;
  const common::ReadWatch splitRead;
  const vb::Variant split = db::GetDt(k::T_設定値::Main_Splitter, 1);
  if (!splitRead.failed()) m_split = split.toDouble();
  layOut();
}

void frmMain::layOut() {
  DummyLockWindow(this);
  const ThawAtExit thawed;
  const model::SheetGrids& s = model::sheets();
  ResizeMeasures m;
  m.W = qtui::pxToTwips(width());
  m.H = qtui::pxToTwips(height());
  m.sheetWidth = FlxWidth(s.flxSheet);
  m.sheetHeight = FlxHeight(s.flxSheet);
  m.tallyWidths = {FlxWidth(s.flxSummary), FlxWidth(s.flxSumTotal), FlxWidth(s.flxPast10),
                   FlxWidth(s.flxSumPast)};
  m.allocWidth = FlxWidth(s.flxAllocate);
  m.allocHeight = FlxHeight(s.flxAllocate);
  m.split = m_split;
  m.descDesignHeights = m_descDesignHeights;
  Placement p = placement();
  Form_ResizeLayout(p, m);
  m_descDesignHeights = m.descDesignHeights;
  place(p);
  // The tab row keeps its own height; the grids below it are the page.
  picMain->TabStrip1->resize(picMain->TabStrip1->width(), picMain->TabStrip1->sizeHint().height());
  lblStatusBar->setFrameShape(QFrame::NoFrame);
  lblStatusBar->clear();
}

void frmMain::SyncTopRow(int top) {
  model::SheetGrids& s = model::sheets();
  for (grid::Grid* g : {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast})
    if (top < g->rows()) g->setTopRow(top);
}

void frmMain::rebuildLocked() {
  DummyLockWindow(this);
  シフト表表示(true);
  Form_Resize();
  DummyLockWindow(nullptr);
}

namespace {

// A choice of the roster's layout, named as its control is, stored as it
// is made: false when it could not be (one box has said why), and the
// roster stays as it was.
bool storeChoice(const QString& name, const db::SettingName& key, const vb::Variant& value) {
  return db::WriteSetting(name, [&] { return db::SetDt(key, value); });
}

}  // namespace

void frmMain::cmb列幅_Click() {
  if (Building) return;
  QComboBox* widths = frMain->cmb列幅;
  // Stored when picked: the roster's display only reads the width.
  if (!storeChoice(QStringLiteral("列幅"), k::T_設定値::列幅_シフト,
                   static_cast<int32_t>(
                       std::lround(vb::Val(widths->currentText()) * qtui::kTwipsPerPixel)))) {
    widths->setCurrentText(QString::number(model::period().DayColWidth / qtui::kTwipsPerPixel));
    return;
  }
  DspStatus(QStringLiteral("処理中・・・"));
  ApplyRosterWidths();
  rebuildLocked();
  DspStatus(QString());
}

void frmMain::cmbFontSize_Click() {
  if (Building) return;
  QComboBox* sizes = frMain->cmbFontSize;
  if (!storeChoice(QStringLiteral("フォント"), k::T_設定値::フォントサイズ,
                   vb::FixLong(vb::Val(sizes->currentText())))) {
    sizes->setCurrentText(QString::number(std::lround(model::sheets().flxSheet.defaultFontSize())));
    return;
  }
  DspStatus(QStringLiteral("処理中・・・"));
  SetFlxFontSize();
  rebuildLocked();
  DspStatus(QString());
}

void frmMain::chk旧暦表示_Click() {
  QCheckBox* box = frMain->chk旧暦表示;
  if (!storeChoice(box->text(), k::T_設定値::旧暦表示, box->isChecked() ? 1 : 0)) {
    box->setChecked(!box->isChecked());
    return;
  }
  DspStatus(QStringLiteral("処理中・・・"));
  シフト表表示(true);
  model::SetSheetRedraw(true);
  DummyLockWindow(nullptr);
  DspStatus(QString());
}

void frmMain::chkHighLight_Click() {
  QCheckBox* box = frMain->chkHighLight;
  if (!storeChoice(box->text(), k::T_基本設定::Excel_Highlight, box->isChecked() ? 1 : 0))
    box->setChecked(!box->isChecked());
}

void frmMain::cmdSheet_syukei_Click() {
  if (QWidget* sheet = openTimeBandSheet ? openTimeBandSheet() : nullptr)
    qtui::ShowAndWaitVisible(sheet);
  ui::controlWindow().bringToFront();
}

void frmMain::cmd停止_Click() {
  if (ui::services().msgBox(QStringLiteral("中止しますか？"),
                            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                            QStringLiteral("中止確認")) == ui::vbYes)
    shell::state().StopFlag = -1;
}

void frmMain::picSplitter_Mouse(const QString& action) {
  const int h = height();
  qtui::DragSplitter(picSplitter, action, static_cast<int>(std::lround(h * 4 / 5.0)),
                     static_cast<int>(std::lround(h / 5.0)));
  if (action != u"up") return;
  db::SetDt(k::T_設定値::Main_Splitter,
            SplitterShare(qtui::pxToTwips(picSplitter->y()), qtui::pxToTwips(picSheet->y()),
                          qtui::pxToTwips(h)));
  Form_Resize();
}

void frmMain::Form_Load() {
  qtui::LoadFormSizeInto(this, 0);
  // A size kept from a larger screen is made to fit this one.
  qtui::placeWindow(this, pos());
}

void frmMain::Form_Unload() {
  model::SaveColWidths();
  qtui::SaveFormSizeOf(this, 0);
}

void frmMain::DspStatus(const QString& text) {
  picSheet->lblStatus->setText(text);
  ui::services().doEvents();
}

void frmMain::DspStatusBar(const QString& text) { lblStatusBar->setText(text); }

void frmMain::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QWidget::resizeEvent(e);
    if (!Building) Form_Resize();
  });
}

void frmMain::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    Form_Unload();
    e->accept();
  });
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picSplitter) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        picSplitter_Mouse(QStringLiteral("down"));
        break;
      case QEvent::MouseMove:
        picSplitter_Mouse(QStringLiteral("move"));
        break;
      case QEvent::MouseButtonRelease:
        picSplitter_Mouse(QStringLiteral("up"));
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace views
