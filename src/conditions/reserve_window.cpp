/*
 * Runs the window in which reservations are edited: it builds the widgets, loads the grid, passes
 * keys, mouse and menu commands on to the grid functions, and stores or discards the result.
 * Form_Load runs at the end of the constructor and is also m_read's callback, so it resets all the
 * state of an editing session. Edits change only the grid and mark m_read as typed, which makes
 * cancelling ask first; the database is written by the save button. Saving and cancelling both end
 * in close閉じる, and closeEvent tells by m_closing whether the closing was already decided.
 */
#include "conditions/reserve_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

#include "common/clipboard_routines.h"
#include "common/color_no.h"
#include "common/command_reads.h"
#include "common/entered_text.h"
#include "common/grid_clipboard.h"
#include "common/grid_routines.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "conditions/color_palette.h"
#include "conditions/reserve_grid.h"
#include "conditions/unavail_grid.h"
#include "conditions/window_widgets.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "model/period_loader.h"
#include "model/roster_marks.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/input_dlg.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kDashes = QString(37, u'-');

// Integer division drops the remainder: 100 gives 6 pixels and 200 gives 13.
int px(int twips) { return twips / kTwipsPerPixel; }

using widgets::helpLabel;

}  // namespace

frm予約勤務::frm予約勤務(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_read(this, common::kRosterShape | common::kReservationsChanged, [this] { Form_Load(); }) {
  // Set before Form_Load runs, which loads the window size through `commands`.
  commands = {&grid, QStringLiteral("予約設定表"), kSize予約勤務};

  frHeader = new QWidget(this);
  Label67 = helpLabel(frHeader, 4, 8);
  cmdPaste = new QPushButton(QStringLiteral("Excel から貼り付け"), frHeader);
  cmdPaste->setToolTip(QStringLiteral("エクセルの表をコピー後に、このボタンをクリックします。"));
  cmdPaste->setGeometry(20, 2, 130, 28);
  cmd月間休み日数設定 = new QPushButton(QStringLiteral("月間休み日数設定"), frHeader);
  cmd月間休み日数設定->setGeometry(156, 2, 120, 28);
  cmdCopyflx予約勤務 = new QPushButton(QStringLiteral("コピー"), frHeader);
  cmdCopyflx予約勤務->setToolTip(widgets::kCopyTip);
  cmdCopyflx予約勤務->setGeometry(282, 2, 60, 28);
  cmd閉じる[0] = new QPushButton(QStringLiteral("保存"), frHeader);
  cmd閉じる[0]->setGeometry(348, 2, 86, 28);
  cmd閉じる[1] = new QPushButton(QStringLiteral("キャンセル"), frHeader);
  cmd閉じる[1]->setGeometry(440, 2, 86, 28);
  frHeader->resize(530, 34);
  lbl重複 = new QLabel(this);
  lbl重複->setStyleSheet(QStringLiteral("color: red"));
  Prgb = new QProgressBar(this);
  Prgb->setTextVisible(false);
  Prgb->hide();

  flm予約勤務 = new QGroupBox(QStringLiteral("予約勤務"), this);
  flx予約勤務 = new qtui::GridView(&grid, flm予約勤務);
  flx予約勤務->move(px(100), 18);
  frBottom = new QWidget(flm予約勤務);
  const QString hints[] = {
      QStringLiteral("入力："),           QStringLiteral("DblClick/右クリック"),
      QStringLiteral("消去："),           QStringLiteral("Deleteキー"),
      QStringLiteral("複数セルの選択は"), QStringLiteral("Ctrl(コントロール)キー"),
      QStringLiteral("を併用します。")};
  int x = 0;
  // The texts alternate between a label and the key or click it speaks of. The odd ones are blue
  // and followed by a gap of 16 pixels instead of 2, which sets the pairs apart.
  for (int i = 0; i < 7; ++i) {
    Msg[i] = widgets::label(frBottom, hints[i], x, 6);
    if (i % 2 == 1 && i < 6) Msg[i]->setStyleSheet(QStringLiteral("color: blue"));
    x += Msg[i]->width() + (i % 2 == 1 ? 16 : 2);
  }
  fr予約罫線色 = new QWidget(frBottom);
  fr予約罫線色->setGeometry(x + 8, 0, 330, 28);
  cmb予約罫線色 = new QComboBox(fr予約罫線色);
  // Text can be typed freely as well as picked, so borderColorNo() and the save must cope with
  // entries that are no number.
  qtui::SetComboEditable(cmb予約罫線色, true);
  cmb予約罫線色->setToolTip(
      QStringLiteral("シフト表で「予約」勤務の罫線を強調表示します（0:指定無し）"));
  for (int n = 0; n < 56; ++n) cmb予約罫線色->addItem(QString::number(n));
  cmb予約罫線色->setGeometry(0, 2, 56, 24);
  lblColorPaletteNo = new QLabel(fr予約罫線色);
  lblColorPaletteNo->setToolTip(QStringLiteral("カラーパレット番号"));
  lblColorPaletteNo->setGeometry(60, 6, 24, 18);
  Shape予約罫線色 = new QLabel(fr予約罫線色);
  Shape予約罫線色->setGeometry(86, 4, 28, 20);
  lblColorPalette = widgets::link(fr予約罫線色, QStringLiteral("予約罫線色変更"), 120, 6,
                                  QStringLiteral("カラーパレットから色を選択できます"));
  Label2 = widgets::label(fr予約罫線色, QStringLiteral("(0:罫線なし)"),
                          124 + lblColorPalette->width(), 6);
  Label1 = helpLabel(fr予約罫線色, 128 + lblColorPalette->width() + Label2->width(), 6);
  frBottom->resize(fr予約罫線色->x() + fr予約罫線色->width(), 30);

  mnuShortcut = new QMenu(QStringLiteral("ショートカットメニュー"), this);
  Setting = mnuShortcut->addAction(QStringLiteral("入力"), this,
                                   qtui::reportErrors(this, [this] { EditReservedCell(); }));
  mnuPasteFromExcel =
      mnuShortcut->addAction(QStringLiteral("Excelから貼り付け"), this,
                             qtui::reportErrors(this, [this] { mnuPasteFromExcel_Click(); }));
  mnuShortcut->addSeparator();
  commands.addCopyItem(mnuShortcut);
  mnuShortcut->addAction(QStringLiteral("貼り付け"), this,
                         qtui::reportErrors(this, [this] { mnuPaste_Click(); }));
  mnuShortcut->addAction(QStringLiteral("切り取り"), this,
                         qtui::reportErrors(this, [this] { mnuCut_Click(); }));
  mnuShortcut->addSeparator();
  commands.addWholeGridItems(mnuShortcut, QStringLiteral("既定のブラウザに表示"));

  // The index tells the buttons apart in cmd閉じる_Click: 0 saves, 1 leaves without saving.
  for (int i = 0; i < 2; ++i)
    connect(cmd閉じる[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd閉じる_Click(i); }));
  connect(cmdPaste, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { mnuPasteFromExcel_Click(); }));
  connect(cmd月間休み日数設定, &QPushButton::clicked, this, qtui::reportErrors(this, [this] {
            conditions::cmd月間休み日数設定_Click(this, m_read);
          }));
  connect(cmdCopyflx予約勤務, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { commands.copyButton(); }));
  // Connected before Form_Load puts in the stored colour, so the handler runs during loading as
  // well; m_loading keeps that from counting as an edit.
  connect(cmb予約罫線色, &QComboBox::editTextChanged, this,
          qtui::reportErrors(this, [this] { cmb予約罫線色_Change(); }));
  connect(flx予約勤務, &qtui::GridView::cellDoubleClicked, this, [this] { EditReservedCell(); });
  // Both objects are watched because keys arrive at the view itself and mouse events at its
  // viewport.
  flx予約勤務->installEventFilter(this);
  flx予約勤務->viewport()->installEventFilter(this);
  for (QLabel* l : {Label67, Label1, lblColorPalette}) l->installEventFilter(this);
  resize(960, 520);
  // Comes last, since loading fills, colours and lays out the widgets made above.
  Form_Load();
}

frm予約勤務::~frm予約勤務() = default;

int frm予約勤務::borderColorNo() const {
  // A text that is no colour number draws no border; saving refuses it.
  double n = 0;
  common::enteredNumber(cmb予約罫線色->currentText(), common::kLongRange, &n);
  return static_cast<int>(n);
}

void frm予約勤務::Form_Load() {
  // Cleared on every way out, an error's too.
  const QScopedValueRollback loading(m_loading, true);
  Tag.clear();
  common::DspSplash(QStringLiteral("予約勤務表示中・・"));
  if (isVisible()) {
    raise();
    activateWindow();
  }
  qtui::DisableCloseButton(this);
  commands.loadSize(this);
  // The title and the grid both use the period, so it is read before them.
  model::ReadPrimeData();
  setWindowTitle(QStringLiteral("予約勤務設定") + u'　' +
                 vb::Format(model::period().MakeStartDate, QStringLiteral("yyyy年mm月")));
  // The grid must have its rows and columns before LoadReservedGrid, which skips members whose row
  // lies beyond them.
  SetUpReservedGrid(grid);
  cmb予約罫線色->setEditText(QString::number(ReadReserveBorderColor()));
  // Called directly as well, because putting in a text equal to the old one sends no change signal
  // and the colour sample would not be updated.
  cmb予約罫線色_Change();
  // A read that failed leaves the grid partly empty: m_read.took() below
  // tells so, and no way out writes it.
  LoadReservedGrid(grid);
  // The change handler above drew the borders while the cells were still unloaded, so they are
  // drawn again for the loaded texts.
  DrawReservedBorders(grid, borderColorNo());
  CheckReservedClashes();
  db::フラグNo基準設定();
  m_highlightRow = m_highlightCol = -1;
  // What was just loaded counts as unchanged in the flags shared with the other windows.
  shell::state().DataChanged = 0;
  shell::state().ViewChanged = 0;
  Tag = QStringLiteral("load_complete");
  // A grid with nothing but headers has no first data row to scroll to; the same goes for the
  // columns below.
  if (grid.rows() > grid.fixedRows()) grid.setTopRow(1);
  if (grid.cols() > grid.fixedCols()) grid.setLeftCol(1);
  flx予約勤務->refresh();
  common::DspSplash(QString());
  // Keeps the grid's content as loaded; the save compares against it to see whether a reservation
  // really changed.
  Tag = common::GridArrayToText({&grid});
  m_read.took();
  Form_Resize();
}

std::optional<int> frm予約勤務::CheckReservedClashes() {
  const std::optional<int> clashes = conditions::CheckReservedClashes(grid);
  // The label follows the result on each call, so a failed check replaces an older count instead
  // of leaving it standing.
  lbl重複->setText(ReservedClashText(clashes));
  lbl重複->adjustSize();
  flx予約勤務->refresh();
  return clashes;
}

void frm予約勤務::RepaintReservedGrid() {
  conditions::RepaintReservedGrid(grid);
  // Repainting gives clashing cells their plain colours, so the clashes are painted anew.
  CheckReservedClashes();
  // Focus is taken only when the window is showing.
  if (isVisible()) qtui::SetCtrlFocus(flx予約勤務);
}

// Notes an edit both in the shared flags and in m_read. When cancelling, m_read.typed() alone
// decides whether to ask.
void frm予約勤務::changed() {
  shell::state().DataChanged = -1;
  shell::state().ViewChanged = 3;
  m_read.markTyped();
}

void frm予約勤務::cmd閉じる_Click(int index) {
  shell::ShellState& sh = shell::state();
  ui::UiServices& ui = ui::services();
  if (index == 1) {
    if (m_read.typed()) {
      if (ui.msgBox(QStringLiteral("変更を保存せずに終了しますか？"),
                    ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                    QStringLiteral("確認")) != ui::vbOK)
        return;
      // The edits are given up, so the shared flags must no longer announce a change.
      sh.DataChanged = 0;
      sh.ViewChanged = 0;
    }
    close閉じる();
    return;
  }
  // Stops the save before anything is written; a grid left partly empty by a failed read would
  // otherwise replace the stored rows.
  if (m_read.refuseSave()) return;
  const QString color = cmb予約罫線色->currentText();
  if (double n = 0;
      !color.trimmed().isEmpty() &&
      !common::takeNumber(QStringLiteral("予約罫線色"), color, common::kLongRange, &n)) {
    // A text that is no number in range ends the save with the cursor back in the box. An empty
    // text is let through.
    qtui::SetFocusAndCursor(cmb予約罫線色, true);
    return;
  }
  // A check that could not read stores nothing: the command tells what it
  // could not read, why and what to do.
  const std::optional<int> clashes = CheckReservedClashes();
  if (!clashes) return;
  // Clashes do not forbid saving, but the second button, Cancel, is the default, so pressing Enter
  // at once stores nothing.
  if (*clashes > 0 &&
      ui.msgBox(QStringLiteral("予約・不可の重複データがあります！\r\nこのまま保存しますか？"),
                ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                QStringLiteral("データ重複")) != ui::vbOK)
    return;
  // SaveReservedGrid reports each member's row as it starts on it, so the bar runs up to the
  // number of members.
  Prgb->setRange(0, model::period().Member_Cnt2);
  Prgb->setValue(0);
  Prgb->show();
  // This window itself listens for kReservationsChanged, which the save passes on; ownWrite lets
  // m_read know that the write is its own.
  const int saved = m_read.ownWrite([&] {
    return SaveReservedGrid(grid, borderColorNo(), [this](int r) { Prgb->setValue(r); });
  });
  Prgb->hide();
  // After a failed write the window stays open with the edits still in the grid.
  if (saved != 0) return;
  // Covers changed reservations only; a changed border colour was already noted by
  // cmb予約罫線色_Change.
  if (common::GridArrayToText({&grid}) != Tag) common::ColAdd(QStringLiteral("予約設定"));
  sh.DataChanged = 1;
  commands.saveSize(this);
  common::TellDone(QStringLiteral("保存完了"), ui::vbOKOnly | ui::vbSystemModal, sh.AppTitle);
  model::ShowStoredReservations();
  close閉じる();
}

void frm予約勤務::close閉じる() {
  // Set before close(), which runs closeEvent at once.
  m_closing = true;
  close();
}

void frm予約勤務::EditReservedCell() {
  // Row 0 and column 0 are headers and take no input.
  if (grid.row() < 1 || grid.col() < 1) return;
  InputDlgParam& p = inputDlgParam();
  // The parameter block is shared with the dialog, and an OK left from an earlier use would look
  // like an answer.
  p.InputDlgOk = 0;
  p.InputDlgTarget = DlgTarget(&grid, flx予約勤務);
  p.InputDlgText = AbbreviationList();
  p.InputDlgValue = grid.cellText();
  {
    // The dialog works on the grid through the target set above. The block around it destroys it
    // before its outcome is used.
    frm入力_略称 dialog(this);
    // Set before exec(), while the dialog can still take it into account.
    dialog.tag = QStringLiteral("色指示");
    dialog.exec();
  }
  if (p.InputDlgOk) shell::state().DataChanged = -1;
  // The font size depends on the text, which the dialog may have changed.
  grid.setCellFontSize(CellFontSize(grid.cellText(), QString()));
  shell::state().ViewChanged = 3;
  m_read.markTyped();
  common::DrawCellPicture(grid, borderColorNo(), 3);
  CheckReservedClashes();
}

void frm予約勤務::mnuCut_Click() {
  // Copied first; after the next line the cell's text would be gone.
  commands.copySelection();
  grid.setCellText(QString());
  shell::state().DataChanged = 1;
  m_read.markTyped();
  common::DrawCellPicture(grid, borderColorNo(), 3);
  flx予約勤務->refresh();
}

void frm予約勤務::mnuPaste_Click() {
  common::GridPaste(grid, QString(), 999);
  // The cell's text may have changed, so its border picture is drawn again to match.
  common::DrawCellPicture(grid, borderColorNo(), 3);
  shell::state().DataChanged = 1;
  m_read.markTyped();
  flx予約勤務->refresh();
}

void frm予約勤務::mnuPasteFromExcel_Click() {
  ui::UiServices& ui = ui::services();
  const QString text = common::GetClipboardText();
  if (text.isEmpty()) {
    ui.msgBox(QStringLiteral("クリップボードにテキストデータがありません。"), ui::vbOKOnly,
              shell::state().AppTitle);
    return;
  }
  common::DspSplash(QStringLiteral("データ解析中・・・・・・・"));
  const std::vector<PasteLine> lines = SplitPasteText(text);
  common::DspSplash(QString());
  // All lines are checked before the grid is touched: one bad line refuses the whole paste, and
  // the cells stay as they were.
  const QString errors = CheckPasteLines(lines);
  if (!errors.isEmpty()) {
    const QString crlf = QStringLiteral("\r\n");
    // Shows the bad lines first and the clipboard's own text below, so that the user can find them
    // in the source table.
    common::MyMsgBox(kDashes + crlf + QStringLiteral("以下のデータが不正です！") + crlf + kDashes +
                         crlf + errors + crlf + crlf + kDashes + crlf +
                         QStringLiteral("クリップボード内容") + crlf + kDashes + crlf +
                         common::GetClipboardText(),
                     ui::vbOKOnly, QStringLiteral("データエラー"), 500, 400, 0, QString(), -1,
                     QString(), -1, QString(), -1, 1);
    return;
  }
  // Asked because the transfer empties every day cell first, also for members the clipboard does
  // not name.
  if (ui.msgBox(
          QStringLiteral("クリップボードから予約データを転記します。\r\n\r\nよろしいですか？"),
          ui::vbOKCancel, QStringLiteral("予約入力")) != ui::vbOK)
    return;
  // Changes the grid only; the database follows when the user saves.
  TransferPasteLines(grid, lines);
  shell::state().DataChanged = -1;
  m_read.markTyped();
  // The border pictures follow the cells, as after every other change.
  DrawReservedBorders(grid, borderColorNo());
  CheckReservedClashes();
}

void frm予約勤務::cmb予約罫線色_Change() {
  const int n = borderColorNo();
  lblColorPaletteNo->setText(QString::number(n));
  const QColor c = qtui::fromColorRef(common::ColorNoToRGB(n));
  Shape予約罫線色->setStyleSheet(n != 0 ? QStringLiteral("border: 2px solid %1").arg(c.name())
                                        : QString());
  // The border colour applies to all reservations, so every picture is redrawn, not just the
  // current cell's.
  DrawReservedBorders(grid, n);
  flx予約勤務->refresh();
  // Everything above is wanted while loading too; only what follows records an edit by the user.
  if (m_loading) return;
  common::ColAdd(QStringLiteral("予約罫線"));
  shell::state().ViewChanged = 3;
  m_read.markTyped();
}

void frm予約勤務::lblColorPalette_Click() {
  shell::ShellState& sh = shell::state();
  // DlgValue carries the colour both ways: the current text goes in, and the choice comes back in
  // the same field.
  sh.DlgValue = cmb予約罫線色->currentText();
  {
    frmColorPalette dialog(this);
    dialog.exec();
  }
  const QString value = sh.DlgValue.toString();
  // Changing the text runs cmb予約罫線色_Change, which redraws the borders and records the edit. An
  // empty answer leaves the colour alone.
  if (!value.isEmpty()) cmb予約罫線色->setEditText(value);
}

bool frm予約勤務::flx予約勤務_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // An exact comparison: Ctrl together with Shift does not count here, and the test further down
  // hands it on unhandled.
  const bool ctrl = modifiers == Qt::ControlModifier;
  if (ctrl && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X)) {
    // The key is used up on a header cell without doing anything, so the view does not act on it
    // either.
    if (grid.row() < 1 || grid.col() < 1) return true;
    if (key == Qt::Key_C) {
      commands.copySelection();
    } else if (key == Qt::Key_V) {
      common::GridPaste(grid, QString(), 999);
      common::DrawCellPicture(grid, borderColorNo(), 3);
      CheckReservedClashes();
      changed();
    } else {
      // As in mnuCut_Click, the copy has to come before the cell is emptied.
      commands.copySelection();
      grid.setCellText(QString());
      common::DrawCellPicture(grid, borderColorNo(), 3);
      changed();
    }
    flx予約勤務->refresh();
    return true;
  }
  if (modifiers & Qt::ControlModifier) return false;
  if (!ReservedKeyDown(grid, key)) return false;
  // Enter only moves the current cell, so just Delete counts as an edit and needs a new clash
  // check.
  if (key == Qt::Key_Delete) {
    CheckReservedClashes();
    changed();
  }
  flx予約勤務->refresh();
  return true;
}

void frm予約勤務::flx予約勤務_MouseDown(Qt::MouseButton button, QPoint globalPos) {
  // The highlighted row and column are members, so that they last from one press to the next;
  // Form_Load sets them back to -1.
  GridMouseDown(grid, mnuShortcut, button, globalPos, m_highlightRow, m_highlightCol);
  flx予約勤務->refresh();
}

void frm予約勤務::flx予約勤務_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton || grid.row() < 1 || grid.col() < 1) return;
  if (modifiers == Qt::ControlModifier) {
    // Ctrl with a click switches the mark of the current cell on or off and leaves other marks as
    // they are.
    PaintReservedCell(grid, !IsMarked(grid, grid.row(), grid.col()));
    flx予約勤務->refresh();
  } else if (grid.row() == grid.rowSel() && grid.col() == grid.colSel() &&
             !(modifiers & Qt::ShiftModifier)) {
    // A plain click on a single cell removes all marks. A dragged block or a Shift click does not
    // get here, so marks survive it.
    RepaintReservedGrid();
  }
}

void frm予約勤務::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

void frm予約勤務::Form_Resize() {
  const int w = width(), h = height();
  // The header keeps its distance from the right edge, which leaves the left side to the clash
  // text and the progress bar.
  frHeader->move(w - px(100) - frHeader->width(), 4);
  lbl重複->move(8, 12);
  Prgb->setGeometry(8, 30, 200, 10);
  const int top = frHeader->y() + frHeader->height();
  // At 960 by 520, `top` is 4 + 34 = 38, so the frame becomes 960 - 13 = 947 wide and 520 - 38 -
  // 13 = 469 high.
  const int frameW = w - px(200), frameH = h - top - px(200);
  // A window made too small keeps the last layout.
  if (frameW <= 0 || frameH <= 0) return;
  flm予約勤務->setGeometry(px(100), top, frameW, frameH);
  frBottom->setGeometry(px(100), frameH - frBottom->height() - px(200), frameW - px(200),
                        frBottom->height());
  // The grid fills the frame down to the bottom strip. With a frame 469 high the strip starts at
  // 469 - 30 - 13 = 426, and the grid, which starts at 18, gets 408.
  const int gridH = frBottom->y() - flx予約勤務->y();
  if (frBottom->width() > 0 && gridH > 0) flx予約勤務->resize(frBottom->width(), gridH);
}

void frm予約勤務::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // Unless m_closing is set, a press on the close box is handled as the cancel button, so
    // unsaved edits are asked about there too.
    if (CloseBoxPresses(e, m_closing, this, [this] { cmd閉じる_Click(1); })) return;
    // The size shown after a failed read is no size the user chose.
    if (!m_read.readFailed()) commands.saveSize(this);
    e->accept();
  });
}

bool frm予約勤務::eventFilter(QObject* o, QEvent* e) {
  // These labels are no buttons and send no click signal, so their mouse releases are caught here.
  if (e->type() == QEvent::MouseButtonRelease && (o == Label67 || o == Label1)) {
    OpenHelpPage(o == Label67 ? QStringLiteral("joken_settei/yoyaku.htm")
                              : QStringLiteral("joken_settei/yoyaku.htm#keisen_a"));
    return true;
  }
  if (o == lblColorPalette && e->type() == QEvent::MouseButtonRelease) {
    lblColorPalette_Click();
    return true;
  }
  // Built anew for each event. The key handler's result says whether the key was used up.
  const GridEventHandlers handlers{
      [this](int key, Qt::KeyboardModifiers m) { return flx予約勤務_KeyDown(key, m); },
      [this](Qt::MouseButton b, QPoint at) { flx予約勤務_MouseDown(b, at); },
      [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { flx予約勤務_MouseUp(b, m); }};
  if (RouteGridEvent(flx予約勤務, o, e, handlers)) return true;
  // What nothing above has handled takes its normal course.
  return QWidget::eventFilter(o, e);
}

}  // namespace conditions
