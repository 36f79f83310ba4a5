/*
 * Shows and edits the unavailable shifts of each listed member and day in one grid that the
 * window, its menu, its dialogs and its key and mouse handlers all share. Loading fills the grid
 * from the database and keeps the masks as read in m_stored, so that saving can still tell an
 * untouched cell from an edited one. Edits change the grid, mark m_read as typed and repaint;
 * saving, cancelling and switching the entry mode consult that mark and m_read's read state before
 * they write or discard. Switching the mode and a reload asked for by m_read both run Form_Load
 * again, which rebuilds everything from storage.
 */
#include "conditions/unavail_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/command_reads.h"
#include "common/grid_clipboard.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/unavail_grid.h"
#include "conditions/window_widgets.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/roster_marks.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"
#include "views/disp_dt_window.h"
#include "views/input_dlg.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

using db::keys::T_設定値::不可勤務入力方法;

using qtui::kCopyTip;
// A twip is 1/1440 inch, so 15 twips make one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// Integer division drops the remainder: px(100) is 6 and px(200) is 13, so px(100) + px(100) gives
// 12, one less than px(200).
int px(int twips) { return twips / kTwipsPerPixel; }

using widgets::helpLabel;
using widgets::label;

}  // namespace

// Builds the widgets, connects them and loads last, because Form_Load touches nearly all of them.
// The callback given to m_read runs the same load later, so Form_Load must stay repeatable on a
// window that is already filled.
frm不可勤務::frm不可勤務(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_read(this, common::kRosterShape | common::kConditionsChanged, [this] { Form_Load(); }) {
  commands = {&grid, QStringLiteral("不可勤務設定表"), kSize不可勤務};

  frHeader = new QWidget(this);
  Opt入力方法[0] = new QRadioButton(QStringLiteral("略称入力"), frHeader);
  Opt入力方法[0]->setToolTip(QStringLiteral("略称で入力します。不可勤務が一種類の場合"));
  // The Tag is the exact text that Opt入力方法_Click writes to the settings, and flagMode() compares
  // with the same constants. The visible captions may change, these values may not.
  Opt入力方法[0]->setProperty("Tag", kMode略称);
  Opt入力方法[1] = new QRadioButton(QStringLiteral("フラグ入力（複数指定可）"), frHeader);
  Opt入力方法[1]->setToolTip(QStringLiteral("複数の勤務を同時に指定できます"));
  Opt入力方法[1]->setProperty("Tag", kModeフラグ);
  Opt入力方法[0]->setGeometry(4, 4, 96, 24);
  Opt入力方法[1]->setGeometry(104, 4, 180, 24);
  // Without a filled background the palette colour that marks the chosen mode would not show.
  for (QRadioButton* o : Opt入力方法) o->setAutoFillBackground(true);
  // Never shown: its text records the mode in which the grid's present cells were loaded, and
  // flagMode() reads it.
  lbl入力方法 = new QLabel(frHeader);
  lbl入力方法->hide();
  frDetail = new QWidget(frHeader);
  frDetail->setGeometry(290, 2, 220, 28);
  lblDetail = label(frDetail, QStringLiteral("詳細分析"), 0, 6);
  cmb不可勤務詳細 = new QComboBox(frDetail);
  cmb不可勤務詳細->addItems(
      {views::kMode可能人数, views::kMode個人別, views::kMode勤務別, views::kMode日別});
  cmb不可勤務詳細->setCurrentIndex(-1);
  cmb不可勤務詳細->setToolTip(QStringLiteral("不可勤務の入力を詳細に分析します。"));
  cmb不可勤務詳細->setGeometry(lblDetail->width() + 6, 2, 140, 24);
  hlpDetail = helpLabel(frDetail, lblDetail->width() + 152, 6);
  cmd月間休み日数設定 = new QPushButton(QStringLiteral("月間休み日数設定"), frHeader);
  cmd月間休み日数設定->setGeometry(516, 2, 120, 28);
  cmdCopyflx不可勤務 = new QPushButton(QStringLiteral("コピー"), frHeader);
  cmdCopyflx不可勤務->setToolTip(kCopyTip);
  cmdCopyflx不可勤務->setGeometry(642, 2, 60, 28);
  Label67 = helpLabel(frHeader, 708, 8);
  cmd閉じる[0] = new QPushButton(QStringLiteral("保存"), frHeader);
  cmd閉じる[1] = new QPushButton(QStringLiteral("キャンセル"), frHeader);
  lbl重複 = new QLabel(frHeader);
  lbl重複->setStyleSheet(QStringLiteral("color: red"));
  lbl重複->setGeometry(4, 32, 300, 20);
  frHeader->resize(900, 56);

  flm不可勤務 = new QGroupBox(QStringLiteral("不可勤務"), this);
  // The view draws the window's own grid object. Handlers change that object directly and then
  // call refresh() on the view.
  flx不可勤務 = new qtui::GridView(&grid, flm不可勤務);
  flx不可勤務->move(px(90), px(360));
  lblFukyoka = new QLabel(QStringLiteral("不許可→"), flm不可勤務);
  lblFukyoka->adjustSize();
  frBottom = new QWidget(flm不可勤務);
  const QString hints[] = {
      QStringLiteral("複数セルの選択："), QStringLiteral("Ctrl(コントロール)キー"),
      QStringLiteral("を併用"),           QStringLiteral("コピー/貼り付け："),
      QStringLiteral("Ctrl+C/Ctrl+V "),   QStringLiteral("を使用")};
  // Lays the hints out from left to right by their measured widths. The gap is 2 pixels, but 24
  // after the third, which separates the selection hint from the copy hint.
  int x = 0;
  for (int i = 0; i < 6; ++i) {
    Msg1[i] = label(frBottom, hints[i], x, 2);
    if (i == 1 || i == 4) Msg1[i]->setStyleSheet(QStringLiteral("color: blue"));
    x += Msg1[i]->width() + (i == 2 ? 24 : 2);
  }
  frBottom->resize(x, 22);
  Prgb = new QProgressBar(this);
  Prgb->setTextVisible(false);
  Prgb->hide();

  mnuShortcut = new QMenu(QStringLiteral("ショートカットメニュー"), this);
  Setting = mnuShortcut->addAction(QStringLiteral("入力"), this,
                                   qtui::reportErrors(this, [this] { EditSelectedCells(); }));
  mnuShortcut->addSeparator();
  commands.addCopyItem(mnuShortcut);
  QAction* paste = mnuShortcut->addAction(QStringLiteral("貼り付け"), this,
                                          qtui::reportErrors(this, [this] { mnuPaste_Click(); }));
  paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  paste->setShortcutVisibleInContextMenu(true);
  QAction* cut = mnuShortcut->addAction(QStringLiteral("切り取り"), this,
                                        qtui::reportErrors(this, [this] { mnuCut_Click(); }));
  cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  cut->setShortcutVisibleInContextMenu(true);
  mnuShortcut->addSeparator();
  commands.addWholeGridItems(mnuShortcut, QStringLiteral("既定のブラウザに表示"));

  for (int i = 0; i < 2; ++i) {
    connect(Opt入力方法[i], &QRadioButton::clicked, this,
            qtui::reportErrors(this, [this, i] { Opt入力方法_Click(i); }));
    connect(cmd閉じる[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd閉じる_Click(i); }));
  }
  // activated comes from the user's choice only, so the handler can reset the index to -1 without
  // calling itself.
  connect(cmb不可勤務詳細, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmb不可勤務詳細_Click(); }));
  connect(cmd月間休み日数設定, &QPushButton::clicked, this, qtui::reportErrors(this, [this] {
            conditions::cmd月間休み日数設定_Click(this, m_read);
          }));
  connect(cmdCopyflx不可勤務, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { commands.copyButton(); }));
  connect(flx不可勤務, &qtui::GridView::cellDoubleClicked, this, [this] { EditSelectedCells(); });
  // Both need the filter: in a scroll area the keys arrive at the view itself and the mouse events
  // at its viewport.
  flx不可勤務->installEventFilter(this);
  flx不可勤務->viewport()->installEventFilter(this);
  Label67->installEventFilter(this);
  hlpDetail->installEventFilter(this);
  resize(960, 520);
  Form_Load();
}

frm不可勤務::~frm不可勤務() = default;

// Reads the hidden label, not the radio buttons. During a click the buttons already show the new
// mode while the cells still hold text of the old one, and a save at that moment must read them in
// the old one.
bool frm不可勤務::flagMode() const { return lbl入力方法->text() == kModeフラグ; }

void frm不可勤務::progress(int value) {
  Prgb->setValue(value);
  ui::services().doEvents();
}

// Runs at construction, after a mode change and when m_read asks for a reload. It replaces the
// grid and the stored masks, so typed input that was not saved before is lost. The progress bar
// counts down from 7 to 0.
void frm不可勤務::Form_Load() {
  model::PeriodState& p = model::period();
  Tag.clear();
  model::ReadPrimeData();
  model::ReadHolidayList();
  Prgb->setRange(0, 7);
  Prgb->setValue(7);
  Prgb->show();
  if (isVisible()) {
    raise();
    activateWindow();
  }
  qtui::DisableCloseButton(this);
  commands.loadSize(this);
  const UnavailLayout layout = ReadUnavailLayout();
  progress(6);
  // While m_guard is set the click handler returns at once, so showing the stored mode cannot
  // start another mode change.
  m_guard = true;
  // Must precede the overlap check and the colouring below, which both interpret the cells through
  // flagMode().
  lbl入力方法->setText(layout.flagMode ? kModeフラグ : kMode略称);
  Opt入力方法[layout.flagMode ? 1 : 0]->setChecked(true);
  m_guard = false;
  setWindowTitle(QStringLiteral("不可勤務設定") + u'　' +
                 vb::Format(p.MakeStartDate, QStringLiteral("yyyy年mm月")));
  // The order matters: reset() sizes the masks by the grid's rows and columns, so the grid must
  // have its new shape first.
  SetUpUnavailGrid(grid, layout);
  m_stored.reset(grid);
  LastTyped.forget();
  flx不可勤務->refresh();
  progress(4);
  // Starts at the left edge of the first day column, just above the grid. The two column widths
  // are read after refresh(), when the view knows the new layout.
  lblFukyoka->move(flx不可勤務->x() + flx不可勤務->colWidthPx(0) + flx不可勤務->colWidthPx(1),
                   flx不可勤務->y() - lblFukyoka->height());
  frDetail->setVisible(layout.flagMode);
  if (p.Member_Cnt > 0) {
    progress(3);
    // A read that failed is told by m_read.took() below; no way out writes
    // from it.
    LoadUnavailable(grid, layout.flagMode, m_stored);
    progress(2);
    CheckReserveOverlap();
    progress(1);
    db::フラグNo基準設定();
    m_highlightRow = m_highlightCol = -1;
    grid.setTopRow(1);
    grid.setLeftCol(1);
    RefreshCellColors();
  }
  progress(0);
  Prgb->hide();
  shell::state().DataChanged = 0;
  // Has to follow the colouring, which in flag mode rewrites each number in its plain form. Noted
  // earlier, an untouched cell could differ from its noted text and would then be saved from what
  // it shows instead of from its stored mask.
  m_stored.keepShown(grid);
  Tag = common::GridArrayToText({&grid});
  m_read.took();
  Form_Resize();
}

// Paints the conflicting cells, shows their number in lbl重複 and hands it on. Nullopt means the
// reservations could not be read, which callers must not treat as zero conflicts.
std::optional<int> frm不可勤務::CheckReserveOverlap() {
  const std::optional<int> conflicts = conditions::CheckReserveOverlap(grid, flagMode());
  lbl重複->setText(OverlapText(conflicts));
  flx不可勤務->refresh();
  return conflicts;
}

// Recolouring comes first because it gives every day cell its unmarked colours; run after the
// check, it would wipe out the conflict colours. It also removes the marks of a multiple
// selection. Focus is moved only in a visible window, so not during the load in the constructor.
void frm不可勤務::RefreshCellColors() {
  RecolorDayCells(grid, flagMode());
  CheckReserveOverlap();
  if (isVisible()) qtui::SetCtrlFocus(flx不可勤務);
}

// Index 0 saves and closes, index 1 closes without saving. Each early return leaves the window
// open with its input intact; whatever reaches the end closes it.
void frm不可勤務::cmd閉じる_Click(int index) {
  shell::ShellState& sh = shell::state();
  ui::UiServices& ui = ui::services();
  if (index == 0) {
    if (m_read.refuseSave()) return;
    // A check that could not read stores nothing: the command tells what it
    // could not read, why and what to do.
    const std::optional<int> conflicts = CheckReserveOverlap();
    // Only a known count goes on to the save; 0 needs no question, a higher one asks first, with
    // Cancel as the default button.
    if (!conflicts) return;
    if (*conflicts > 0 &&
        ui.msgBox(QStringLiteral("予約・不可の重複データがあります！\r\nこのまま保存しますか？"),
                  ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                  QStringLiteral("データ重複")) != ui::vbOK)
      return;
    // SaveUnavailable returns 0 when written and -1 when rolled back. After a rollback the error
    // has been shown and the user can try again.
    if (m_read.ownWrite([&] { return SaveUnavailable(grid, flagMode(), m_stored); }) != 0) return;
    sh.DataChanged = 1;
    common::TellDone(QStringLiteral("保存完了"), ui::vbOKOnly | ui::vbSystemModal, sh.AppTitle);
  } else if (m_read.typed()) {
    if (ui.msgBox(QStringLiteral("変更を保存せずに終了しますか？"),
                  ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                  QStringLiteral("確認")) != ui::vbOK)
      return;
    sh.DataChanged = 0;
  } else if (model::period().FukaNumFlag == 0 && m_read.moved() == 0 && !m_read.readFailed()) {
    // A table this window never saved is written once in its own keying,
    // from what it holds: a cell shows a mixed set only as "混". Not from a
    // grid read before its data moved, nor from one whose read failed: the
    // next opening keys it. The program's own bookkeeping, not the user's
    // input: kept out by another program, it is logged and left for the
    // next closing, and the window closes.
    m_read.ownWrite([&] {
      return common::WriteBookkeeping(
          QStringLiteral("不可勤務表の番号の付け直しをしていません（次に閉じるときに行います）"),
          [&] { return RekeyUnavailable(grid, m_stored); });
    });
  }
  close閉じる();
}

// The flag must be set before close(), which calls closeEvent at once; there it tells this
// deliberate close from a press of the close box.
void frm不可勤務::close閉じる() {
  m_closing = true;
  close();
}

// Changes the entry mode by storing it and reloading. With nothing typed the answer stays vbNo and
// the reload follows directly; a real No discards the typed cells. Cancel, or a Yes whose save
// fails, checks the other button again: after a click on 1, button 1 - 1 = 0.
void frm不可勤務::Opt入力方法_Click(int index) {
  if (m_guard) return;
  int answer = ui::vbNo;
  if (m_read.typed())
    answer = ui::services().msgBox(
        QStringLiteral("未保存のデータがあります。\r\n保存してよろしいですか？"), ui::vbYesNoCancel,
        QStringLiteral("未保存データあり"));
  if (answer == ui::vbCancel) {
    m_guard = true;
    Opt入力方法[1 - index]->setChecked(true);
    m_guard = false;
    return;
  }
  for (int i = 0; i < 2; ++i) {
    QPalette pal = Opt入力方法[i]->palette();
    pal.setColor(QPalette::Window,
                 i == index ? QColor(0xC0, 0xFF, 0xFF) : palette().color(QPalette::Button));
    Opt入力方法[i]->setPalette(pal);
  }
  // The cells are still read in the mode they were typed in.
  const auto saved = [&] {
    return !m_read.refuseSave() &&
           m_read.ownWrite([&] { return SaveUnavailable(grid, flagMode(), m_stored); }) == 0;
  };
  if (answer == ui::vbYes && !saved()) {
    m_guard = true;
    Opt入力方法[1 - index]->setChecked(true);
    m_guard = false;
    return;
  }
  // The setting must be stored before the reload, since Form_Load takes the mode from the settings
  // and not from the buttons.
  db::SetDt(不可勤務入力方法, Opt入力方法[index]->property("Tag").toString());
  Form_Load();
}

// Opens the input dialog that fits the column and the mode, then tidies and repaints what it
// changed. Redrawing is off meanwhile, so every way out has to turn it on again. In abbreviation
// mode the column "許可" opens no dialog.
void frm不可勤務::EditSelectedCells() {
  grid.setRedraw(false);
  InputDlgParam& p = inputDlgParam();
  // The parameters are shared by all input dialogs. An OK left from an earlier one would otherwise
  // count as this one's.
  p.InputDlgOk = 0;
  ui::UiServices& ui = ui::services();
  const bool flags = flagMode();
  const int col = grid.col(), colSel = grid.colSel();
  if (col == 0) {
    ui.msgBox(QStringLiteral("対象セルを選択してください！"), ui::vbOKOnly,
              shell::state().AppTitle);
    grid.setRedraw(true);
    return;
  }
  p.InputDlgTarget = DlgTarget(&grid, flx不可勤務);
  // A selection can run either way, so both ends are tested. Columns 1 to 3 and 3 to 1 are
  // refused, while 1 to 1 and 2 to 5 pass.
  if ((col == kPermitCol && colSel > kPermitCol) || (colSel == kPermitCol && col > kPermitCol)) {
    ui.msgBox(QStringLiteral("選択範囲が「許可」フィールドと「日付」にまたがっています。"),
              ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("範囲選択エラー"));
    grid.setRedraw(true);
    return;
  }
  if (col == kPermitCol && flags) {
    p.InputDlgText = AbbreviationList();
    p.InputDlgValue = grid.cellText();
    {
      frm入力_略称 dialog(this);
      dialog.exec();
    }
    // The dialog's choice is read back from the cell. If the largest shift number is 4 and the
    // permitted shift is 2, FillPermittedShift makes 1, 3 and 4 unavailable on every day of the
    // selected rows.
    const int s = common::GetShiftNoFromAbbr(grid.cellText());
    if (p.InputDlgOk && s > 0) FillPermittedShift(grid, s);
  } else if (col >= kFirstDayCol && flags) {
    frm入力_フラグ dialog(this);
    dialog.exec();
  } else if (col >= kFirstDayCol) {
    p.InputDlgText = AbbreviationList();
    p.InputDlgValue = grid.cellText();
    frm入力_略称 dialog(this);
    dialog.tag = QStringLiteral("色指示");
    dialog.exec();
  }
  if (p.InputDlgOk) {
    m_read.markTyped();
    // Only the selected block is normalised, as the dialog's target is the selection.
    NormalizeCells(grid, flags, false);
    CheckReserveOverlap();
  }
  RefreshCellColors();
  grid.setRedraw(true);
  flx不可勤務->refresh();
}

// The analysis window receives the grid itself and may write to it. The colours are renewed in
// either case, but the input counts as typed only when it reports a change.
void frm不可勤務::cmb不可勤務詳細_Click() {
  const QString mode = cmb不可勤務詳細->currentText();
  if (mode.isEmpty()) return;
  const bool written = views::ShowDispDt(mode, grid, this);
  cmb不可勤務詳細->setCurrentIndex(-1);
  RefreshCellColors();
  if (written) markTyped(1);
}

void frm不可勤務::mnuCut_Click() {
  // Copying comes first, as the next line empties what is to be copied.
  commands.copySelection();
  grid.setCellText(QString());
  grid.touch();
  flx不可勤務->refresh();
  markTyped(1);
}

void frm不可勤務::mnuPaste_Click() {
  // Pasting starts in a day column only; the labels and "許可" are left alone.
  if (grid.col() < kFirstDayCol) return;
  common::GridPaste(grid, QString(), grid.cols());
  NormalizeCells(grid, flagMode(), false);
  flx不可勤務->refresh();
  markTyped(1);
}

void frm不可勤務::markTyped(long changed) {
  // The program-wide flag tells the control window after closing; what
  // this window decides goes by its own mark.
  shell::state().DataChanged = changed;
  m_read.markTyped();
}

// True means the key is used up, false passes it on to the view. Ctrl+C and Ctrl+V outside the day
// cells are used up without effect, so the view does not act on them either. Other Ctrl
// combinations are passed on.
bool frm不可勤務::flx不可勤務_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_V)) {
    if (grid.col() < kFirstDayCol || grid.row() < 1) return true;
    if (key == Qt::Key_C) {
      commands.copySelection();
    } else {
      common::GridPaste(grid, QString(), grid.cols());
      markTyped(-1);
    }
    flx不可勤務->refresh();
    return true;
  }
  if (modifiers & Qt::ControlModifier) return false;
  bool edited = false;
  if (!UnavailKeyDown(grid, LastTyped, flagMode(), key, &edited)) return false;
  if (edited) markTyped(-1);
  // Emptying a cell can remove a conflict, so the colours and the count are worked out anew.
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace) RefreshCellColors();
  flx不可勤務->refresh();
  return true;
}

void frm不可勤務::flx不可勤務_MouseDown(Qt::MouseButton button, QPoint globalPos) {
  GridMouseDown(grid, mnuShortcut, button, globalPos, m_highlightRow, m_highlightCol);
  flx不可勤務->refresh();
}

// Ctrl+click toggles the mark of the current cell, which builds up a selection of scattered cells.
// A plain click on a single cell recolours everything and so drops those marks; dragging over a
// block or clicking with Shift keeps them.
void frm不可勤務::flx不可勤務_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton || grid.col() < kFirstDayCol || grid.colSel() < kFirstDayCol) return;
  if (modifiers == Qt::ControlModifier) {
    SetSelectColor(grid, flagMode(), !IsMarked(grid, grid.row(), grid.col()));
    grid.touch();
    flx不可勤務->refresh();
  } else if (grid.row() == grid.rowSel() && grid.col() == grid.colSel() &&
             !(modifiers & Qt::ShiftModifier)) {
    RefreshCellColors();
  }
}

void frm不可勤務::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

// Works from the outside in: header, frame, hint line, then the grid in the space left. At 960 by
// 520 the frame starts at 63 and measures 948 by 444, the hint line lies at 409 inside it, and the
// grid gets 935 by 385.
void frm不可勤務::Form_Resize() {
  const int w = width(), h = height();
  cmd閉じる[1]->setGeometry(w - px(100) - 90, 30, 86, 24);
  cmd閉じる[0]->setGeometry(cmd閉じる[1]->x() - 92, 30, 86, 24);
  frHeader->setGeometry(0, 2, w - px(100), 56);
  const int top = frHeader->y() + frHeader->height() + 5;
  const int frameW = w - px(100) - px(100), frameH = h - top - px(200);
  Prgb->setGeometry(320, 34, 200, 16);
  // A window made too small keeps the last layout.
  if (frameW <= 0 || frameH <= 0) return;
  flm不可勤務->setGeometry(px(100), top, frameW, frameH);
  frBottom->setGeometry(px(100), frameH - px(200) - frBottom->height(), frameW - px(200),
                        frBottom->height());
  const int gridW = frBottom->x() + frBottom->width() - flx不可勤務->x();
  const int gridH = frBottom->y() - flx不可勤務->y();
  if (gridW > 0 && gridH > 0) flx不可勤務->resize(gridW, gridH);
}

// The close box acts as the cancel button, so unsaved input is asked about there too. Only a close
// that CloseBoxPresses does not take over stores the size and is accepted.
void frm不可勤務::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (CloseBoxPresses(e, m_closing, this, [this] { cmd閉じる_Click(1); })) return;
    // The size shown after a failed read is no size the user chose.
    if (!m_read.readFailed()) commands.saveSize(this);
    e->accept();
  });
}

bool frm不可勤務::eventFilter(QObject* o, QEvent* e) {
  // A QLabel has no clicked signal, so the help labels open their page on the release of a mouse
  // button. The second label jumps to the section on the analysis.
  if ((o == Label67 || o == hlpDetail) && e->type() == QEvent::MouseButtonRelease) {
    OpenHelpPage(o == Label67 ? QStringLiteral("joken_settei/fuka.html")
                              : QStringLiteral("joken_settei/fuka.html#fuka-analyze"));
    return true;
  }
  const GridEventHandlers handlers{
      [this](int key, Qt::KeyboardModifiers m) { return flx不可勤務_KeyDown(key, m); },
      [this](Qt::MouseButton b, QPoint at) { flx不可勤務_MouseDown(b, at); },
      [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { flx不可勤務_MouseUp(b, m); }};
  if (RouteGridEvent(flx不可勤務, o, e, handlers)) return true;
  return QWidget::eventFilter(o, e);
}

}  // namespace conditions
