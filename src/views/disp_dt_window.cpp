/*
 * Builds a modal dialog around one grid and fills it in one of four layouts chosen by the mode
 * text. Three layouts load a drop-down list and then let cmbリスト_Click paint the grid for the
 * chosen entry; the counting layout is computed once and has no list. Cells combine two inputs,
 * the day masks read from the caller's grid and the reservations of the loaded period. Edits
 * change only the marks on screen, then WriteBackFlags turns the marks into masks again, stores
 * them in the caller's grid and raises the flag that ShowDispDt returns.
 */
#include "views/disp_dt_window.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "common/color_no.h"
#include "common/grid_clipboard.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/settings_store.h"
#include "export/grid_export.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "views/input_dlg.h"

namespace views {

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kButtonFace = 0xF0F0F0;
constexpr int kReservedColorNo = 11;  // the cell's own shift reserved
constexpr int kOtherColorNo = 35;     // another shift reserved
// This text is data as well as display: WriteBackFlags and mnuInput_Click find marks by comparing
// cells with it, so cells must be marked with exactly this string.
const QString kMark = QStringLiteral("×");

long colorOf(int colorNo) { return common::ColorNoToRGB(colorNo); }
// Takes the complement of the given colour number, and lifts a result of 0 (black) to 1.
long textColorOf(int colorNo) {
  return std::max<long>(1, colorOf(common::GetComplementColorNo(colorNo)));
}

// The background is kept within 1 to 0xFFFFFE, so a colour of 0 is stored as 1 and pure white as
// 0xFFFFFE.
void paintLabel(grid::Grid& g, int r, int c, const QString& text, int colorNo) {
  g.setText(r, c, text);
  g.setBackColor(r, c, std::clamp<long>(colorOf(colorNo), 1, 0xFFFFFE));
  g.setForeColor(r, c, textColorOf(colorNo));
}

// A colour of 0 means a plain label without a filled background. The parent owns the label.
QLabel* legend(const QString& text, long color, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAutoFillBackground(color != 0);
  if (color != 0) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, qtui::fromColorRef(color));
    l->setPalette(pal);
  }
  return l;
}

}  // namespace

// Keeps a reference to the source grid, not a copy, so that grid must outlive the dialog. Control
// creation comes first, because the Show methods called at the end fill the labels, the list and
// the grid.
frmDispDt::frmDispDt(const QString& mode, grid::Grid& source, QWidget* parent)
    : QDialog(parent), dt(2, 2, 2, 1), m_mode(mode), m_source(source) {
  setObjectName("frmDispDt");
  resize(900, 520);
  frTop = new QWidget(this);
  frTop->resize(880, 64);
  lblTitle = new QLabel(frTop);
  lblTitle->setGeometry(8, 4, 200, 20);
  QFont title = lblTitle->font();
  title.setBold(true);
  lblTitle->setFont(title);
  lblMsg = new QLabel(frTop);
  lblMsg->setGeometry(8, 30, 160, 20);
  lblMsg->hide();
  frリスト = new QWidget(frTop);
  frリスト->setGeometry(210, 4, 260, 26);
  lblリスト = new QLabel(frリスト);
  lblリスト->setGeometry(0, 4, 40, 18);
  cmbリスト = new QComboBox(frリスト);
  cmbリスト->setEditable(false);
  cmbリスト->setGeometry(44, 0, 210, 24);
  frリスト->hide();
  frCopyflx不可勤務 = new QWidget(frTop);
  frCopyflx不可勤務->resize(140, 26);
  cmdCopyflx不可勤務 = new QPushButton(QStringLiteral("写"), frCopyflx不可勤務);
  cmdCopyflx不可勤務->setGeometry(0, 0, 28, 24);
  cmdCopyflx不可勤務->setToolTip(qtui::kCopyTip);
  lblCopyflx不可勤務 = new QLabel(QStringLiteral("全データコピー"), frCopyflx不可勤務);
  lblCopyflx不可勤務->setGeometry(32, 4, 108, 18);
  // A QLabel has no clicked signal, so eventFilter catches the mouse release and makes the caption
  // act like the button beside it.
  lblCopyflx不可勤務->installEventFilter(this);

  frBottom = new QWidget(this);
  frBottom->resize(880, 44);
  frColorInfo = new QWidget(frBottom);
  frColorInfo->setGeometry(4, 2, 420, 20);
  legend(QStringLiteral("×：不可勤務"), 0, frColorInfo)->setGeometry(0, 0, 90, 20);
  legend(QStringLiteral("予約による不可勤務"), 0xC0FFFF, frColorInfo)->setGeometry(94, 0, 150, 20);
  // Kept in a member, unlike the other legends, because cmbリスト_Click recolours it later.
  lbl予約勤務 = legend(QStringLiteral("予約勤務"), 0xFFFFC0, frColorInfo);
  lbl予約勤務->setGeometry(248, 0, 80, 20);
  frColorInfo->hide();
  frComment = new QWidget(frBottom);
  frComment->setGeometry(4, 22, 870, 20);
  new QLabel(QStringLiteral("「不可勤務設定」フォームと連動　ダブルクリック：「×」入力/消去　"
                            "Deleteキー：消去　Ctrl+C/V/X または 右クリックメニュー："
                            "コピー/貼り付け/切り取り"),
             frComment);
  frComment->hide();

  flxDt = new qtui::GridView(&dt, this);
  flxDt->setObjectName("flxDt");
  // Two filters are needed: key presses reach the view itself, while mouse presses reach its
  // viewport.
  flxDt->installEventFilter(this);
  flxDt->viewport()->installEventFilter(this);
  mnuShortcut = new QMenu(QStringLiteral("ショートカットメニュー"), this);
  mnuCopy = mnuShortcut->addAction(QStringLiteral("コピー"));
  mnuCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  mnuCut = mnuShortcut->addAction(QStringLiteral("切り取り"));
  mnuCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  mnuPaste = mnuShortcut->addAction(QStringLiteral("貼り付け"));
  mnuPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  mnuInput = mnuShortcut->addAction(QStringLiteral("入力(×/消去)"));
  // The grid's key handler serves the keys; the shortcuts are only shown.
  for (QAction* a : mnuShortcut->actions()) a->setShortcutContext(Qt::WidgetShortcut);
  connect(mnuCopy, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { mnuCopy_Click(); }));
  connect(mnuCut, &QAction::triggered, this, qtui::reportErrors(this, [this] { mnuCut_Click(); }));
  connect(mnuPaste, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { mnuPaste_Click(); }));
  connect(mnuInput, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { mnuInput_Click(); }));
  connect(flxDt, &qtui::GridView::cellDoubleClicked, this, [this] { flxDt_DblClick(); });
  connect(cmbリスト, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmbリスト_Click(); }));
  connect(cmdCopyflx不可勤務, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdCopyflx不可勤務_Click(); }));

  // Form_Load
  lblTitle->setText(mode);
  setWindowTitle(mode);
  // The flag lives in shared dialog parameters, so it is cleared here; otherwise a value left from
  // earlier would make ShowDispDt report a change.
  conditions::inputDlgParam().InputDlgOk = 0;
  if (mode == kMode可能人数) ShowAvailableCount();
  if (mode == kMode個人別) ShowPersonUnavail();
  if (mode == kMode勤務別) ShowShiftUnavail();
  if (mode == kMode日別) ShowDayUnavail();
  lblCopyflx不可勤務->setToolTip(cmdCopyflx不可勤務->toolTip());
  Form_Resize();
}

// A member or day beyond the source grid gives 0, which reads as no unavailable shift. The column
// is d + 1, so day 1 is read from column 2. Callers test single shifts in the result with
// GetBitValue.
int32_t frmDispDt::mask(int m, int d) const {
  if (m >= m_source.rows() || d + 1 >= m_source.cols()) return 0;
  return vb::FixLong(vb::Val(m_source.text(m, d + 1)));
}

// Row 0 is the header and row 1 holds totals or flag values, so item n sits in row n + 1: 5 shifts
// over 30 days give 7 rows and 31 columns. Loading stays true on return; the caller must clear it
// before calling cmbリスト_Click, which otherwise does nothing.
void frmDispDt::startLayout(int rowItems, int colItems, int colWidth) {
  Loading = true;
  dt.clear();
  dt.setRows(2 + rowItems);
  dt.setCols(1 + colItems);
  for (int c = 0; c < dt.cols(); ++c) {
    dt.setColWidth(c, colWidth);
    if (m_mode != kMode可能人数) dt.setColAlignment(c, grid::CenterBottom);
  }
  // Set after the loop, which gave column 0 the common width too.
  dt.setColWidth(0, 2000);
}

void frmDispDt::SetDateHeader() {
  const model::PeriodState& p = model::period();
  const auto size = static_cast<float>(db::GetDt(db::keys::T_設定値::フォントサイズ, 1).toLong());
  for (int i = 1; i < dt.cols(); ++i) {
    // Replaces the width passed to startLayout, so only the layout by day, which skips this
    // method, keeps its own column width.
    dt.setColWidth(i, 480);
    dt.setFontSize(0, i, size);
    dt.setBackColor(0, i, kButtonFace);
    dt.setColAlignment(0, grid::LeftBottom);
    if (i <= p.Day_Cnt) {
      const vb::Date date{p.PeriodStartDate.serial + i - 1};
      dt.setText(0, i,
                 vb::Format(date, QStringLiteral("dd")) + vb::Format(date, QStringLiteral("aaa")));
      const int weekday = vb::Weekday(date);
      // A day with a class above 0 takes colour 12 even on a weekend. Otherwise Sunday (1) takes
      // 44 and Saturday (7) takes 40, and 0 leaves the default text colour.
      const int colorNo = p.DayClass[i] > 0 ? 12 : weekday == 1 ? 44 : weekday == 7 ? 40 : 0;
      if (colorNo != 0) dt.setForeColor(0, i, colorOf(colorNo));
    }
    dt.setFontSize(1, i, 8);
  }
}

void frmDispDt::ShowAvailableCount() {
  const model::PeriodState& p = model::period();
  startLayout(p.Shift_Cnt, p.Day_Cnt, 600);
  setWindowTitle(kMode可能人数);
  // The counting layout has no use for row 1, so it is hidden rather than removed, and the item
  // rows keep the same offset in all layouts.
  dt.setRowHeight(1, 0);
  SetDateHeader();
  for (int f = 1; f <= p.Shift_Cnt; ++f) {
    // f is the shift's position in the table and s its number. Masks and reservations are compared
    // by number, so the two must not be swapped.
    const int s = common::GetShiftNoFromRow(f);
    paintLabel(dt, f + 1, 0,
               QStringLiteral("%1:").arg(s, 2) + p.ShiftTable(f, model::shiftcol::略称).toString(),
               vb::FixLong(vb::Val(p.ShiftTable(f, model::shiftcol::色).toString())));
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      int n = 0;
      for (int m = 1; m <= p.Member_Cnt; ++m) {
        const int32_t r = p.ReserveTable.get(m, d);
        // A member counts when the shift's bit is clear and the day is either unreserved or
        // reserved for this very shift. Of 10 members, 2 with the bit set and 1 other reserved for
        // a different shift leave 7.
        n += common::BitAnd(mask(m, d), common::GetBitValue(s)) == 0 && (r == 0 || r == s);
      }
      dt.setText(f + 1, d, QStringLiteral("%1").arg(n, 3));
    }
  }
  Loading = false;
}

void frmDispDt::ShowPersonUnavail() {
  const model::PeriodState& p = model::period();
  frColorInfo->show();
  frComment->show();
  lblMsg->setText(QStringLiteral("本フォームは入力可"));
  lblMsg->show();
  startLayout(p.Shift_Cnt, p.Day_Cnt, 600);
  lblリスト->setText(QStringLiteral("氏名"));
  dt.setText(1, 0, QStringLiteral("フラグ値"));
  dt.setAlign(1, 0, grid::RightBottom);
  // Entries are added in member row order, because the list index + 1 is later used as the
  // member's row in the masks, the reservations and the source grid.
  for (int m = 1; m <= p.Member_Cnt; ++m)
    cmbリスト->addItem(QString::number(common::GetMemberIdFromRow(m)) + u':' +
                       common::GetMemberNameFromRow(m));
  frリスト->show();
  SetDateHeader();
  for (int f = 1; f <= p.Shift_Cnt; ++f)
    paintLabel(dt, f + 1, 0,
               QStringLiteral("%1:").arg(common::GetShiftNoFromRow(f), 2) +
                   p.ShiftTable(f, model::shiftcol::略称).toString(),
               vb::FixLong(vb::Val(p.ShiftTable(f, model::shiftcol::色).toString())));
  Loading = false;
  // Filling the list does not emit activated, which follows only a user's choice, so the first
  // entry is painted by this call.
  cmbリスト_Click();
}

void frmDispDt::ShowShiftUnavail() {
  const model::PeriodState& p = model::period();
  frColorInfo->show();
  startLayout(p.Member_Cnt, p.Day_Cnt, 600);
  lblリスト->setText(QStringLiteral("勤務"));
  // The list follows the order of the shift table; cmbリスト_Click turns the position back into a
  // shift number.
  for (int f = 1; f <= p.Shift_Cnt; ++f) {
    const int n = common::GetShiftNoFromRow(f);
    cmbリスト->addItem(QString::number(n) + u':' + common::GetShiftAbbr(n));
  }
  frリスト->show();
  SetDateHeader();
  dt.setText(1, 0, QStringLiteral("可能人数"));
  dt.setAlign(1, 0, grid::RightBottom);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    paintLabel(
        dt, m + 1, 0,
        QString::number(common::GetMemberIdFromRow(m)) + u':' + common::GetMemberNameFromRow(m),
        common::GetGrpColorNo(common::GetGrpNoFromRow(m)));
  Loading = false;
  cmbリスト_Click();
}

void frmDispDt::ShowDayUnavail() {
  const model::PeriodState& p = model::period();
  frColorInfo->show();
  startLayout(p.Member_Cnt, p.Shift_Cnt, 700);
  lblリスト->setText(QStringLiteral("日付"));
  // The day number may run past the end of the month and DateSerial carries it over: with a start
  // day of 21 in April, entry 15 asks for day 35 and shows May 5.
  for (int i = 1; i <= p.Day_Cnt; ++i)
    cmbリスト->addItem(
        vb::Format(vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + i - 1),
                   QStringLiteral("yyyy/mm/dd")));
  frリスト->show();
  // Columns stand for shifts here, so the header is written in this loop instead of by
  // SetDateHeader.
  for (int f = 1; f <= p.Shift_Cnt; ++f) {
    const int n = common::GetShiftNoFromRow(f);
    paintLabel(dt, 0, f, QString::number(n) + u':' + common::GetShiftAbbr(n),
               common::GetShiftColorNo(n));
    dt.setAlign(0, f, grid::LeftBottom);
  }
  dt.setText(1, 0, QStringLiteral("可能人数"));
  dt.setAlign(1, 0, grid::RightBottom);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    paintLabel(
        dt, m + 1, 0,
        QString::number(common::GetMemberIdFromRow(m)) + u':' + common::GetMemberNameFromRow(m),
        common::GetGrpColorNo(common::GetGrpNoFromRow(m)));
  Loading = false;
  cmbリスト_Click();
}

// Mark and background are independent: the mark comes from the mask, the colour from the
// reservation. For shift 2, a member reserved for shift 3 gets the other-shift colour and is left
// out of the total even without a mark.
void frmDispDt::fillMemberColumn(int col, int day, int shift) {
  const model::PeriodState& p = model::period();
  int available = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const bool unavailable = common::BitAnd(mask(m, day), common::GetBitValue(shift)) != 0;
    const int32_t r = p.ReserveTable.get(m, day);
    dt.setText(m + 1, col, unavailable ? kMark : QString());
    dt.setBackColor(m + 1, col,
                    r == 0       ? kWhite
                    : r == shift ? colorOf(kReservedColorNo)
                                 : colorOf(kOtherColorNo));
    available += !unavailable && (r == 0 || r == shift);
  }
  dt.setText(1, col, QString::number(available));
}

void frmDispDt::cmbリスト_Click() {
  // Stops painting while a layout is half built. An empty list has index -1, which would give
  // position 0, and items are counted from 1.
  if (Loading || cmbリスト->count() == 0) return;
  const model::PeriodState& p = model::period();
  // The meaning depends on the mode: a member row, a position in the shift table, or a day of the
  // period.
  const int d0 = cmbリスト->currentIndex() + 1;
  dt.setRedraw(false);
  if (m_mode == kMode個人別) {
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t k = mask(d0, d);
      dt.setText(1, d, k == 0 ? QString() : QString::number(k));
      const int32_t r = p.ReserveTable.get(d0, d);
      for (int f = 1; f <= p.Shift_Cnt; ++f) {
        const int s = common::GetShiftNoFromRow(f);
        dt.setText(f + 1, d, common::BitAnd(k, common::GetBitValue(s)) != 0 ? kMark : QString());
        // The rest test comes before the equality test, so a reserved rest shift gives every row
        // of that day the other-shift colour, its own row included.
        dt.setBackColor(f + 1, d,
                        r == 0                   ? kWhite
                        : common::IsRestShift(r) ? colorOf(kOtherColorNo)
                        : r == s                 ? colorOf(kReservedColorNo)
                                                 : colorOf(kOtherColorNo));
      }
    }
    // The legend takes its colour from the same number as the cells, so the two agree.
    QPalette pal = lbl予約勤務->palette();
    pal.setColor(QPalette::Window, qtui::fromColorRef(colorOf(kReservedColorNo)));
    lbl予約勤務->setPalette(pal);
  } else if (m_mode == kMode勤務別) {
    const int s = common::GetShiftNoFromRow(d0);
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      fillMemberColumn(d, d, s);
      dt.setFontSize(1, d, 9.75F);
    }
  } else if (m_mode == kMode日別) {
    // Each column is one shift, all for the chosen day; in the branch above each column is a day
    // for one shift.
    for (int f = 1; f <= p.Shift_Cnt; ++f) fillMemberColumn(f, d0, common::GetShiftNoFromRow(f));
  }
  dt.setRedraw(true);
  flxDt->refresh();
}

void frmDispDt::cmdCopyflx不可勤務_Click() { exporting::CopyGridsToClipboard({&dt}); }

// Recomputes every day of the chosen member from the marks instead of adjusting the old masks.
// Marks on shifts with bit values 2 and 8 give "10" in row 1 and in the source. Cells with any
// other text count as unmarked, and row 1 is overwritten, so edits made there do not last.
void frmDispDt::WriteBackFlags() {
  const model::PeriodState& p = model::period();
  const int m = cmbリスト->currentIndex() + 1;
  for (int d = 1; d <= p.Day_Cnt && d < dt.cols(); ++d) {
    int32_t v = 0;
    for (int f = 1; f <= p.Shift_Cnt && f + 1 < dt.rows(); ++f)
      if (dt.text(f + 1, d) == kMark) v += common::GetBitValue(common::GetShiftNoFromRow(f));
    // A day without marks is stored as an empty text, not "0", as the source grid expects.
    const QString t = v == 0 ? QString() : QString::number(v);
    dt.setText(1, d, t);
    if (m >= 1 && m < m_source.rows() && d + 1 < m_source.cols()) m_source.setText(m, d + 1, t);
  }
  // Set on every write-back, even when the masks come out the same as before.
  conditions::inputDlgParam().InputDlgOk = -1;
  flxDt->refresh();
}

void frmDispDt::mnuInput_Click() {
  dt.setCellText(dt.cellText() == kMark ? QString() : kMark);
  WriteBackFlags();
}

void frmDispDt::flxDt_DblClick() {
  if (editable()) mnuInput_Click();
}

void frmDispDt::flxDt_MouseDown(Qt::MouseButton button, QPoint globalPos) {
  if (button != Qt::RightButton) return;
  // Copying stays available in all modes; the entries that change cells are enabled only in the
  // mode that edits.
  for (QAction* a : {mnuCut, mnuPaste, mnuInput}) a->setEnabled(editable());
  mnuShortcut->popup(globalPos);
}

void frmDispDt::mnuCopy_Click() { common::GridCopy(dt); }

void frmDispDt::mnuCut_Click() {
  common::GridCopy(dt);
  dt.setText(dt.row(), dt.col(), QString());
  WriteBackFlags();
}

void frmDispDt::mnuPaste_Click() {
  common::GridPaste(dt, QString(), 999);
  WriteBackFlags();
}

// Returning false passes the key on to the grid, so navigation still works. Outside the editing
// mode this goes for every key.
bool frmDispDt::flxDt_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!editable()) return false;
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
    // The selection may have been extended upwards or leftwards, so both ends are ordered first:
    // row 6 with rowSel 3 clears rows 3 to 6. The masks are written back once, after the whole
    // block.
    for (int r = std::min(dt.row(), dt.rowSel()); r <= std::max(dt.row(), dt.rowSel()); ++r)
      for (int c = std::min(dt.col(), dt.colSel()); c <= std::max(dt.col(), dt.colSel()); ++c)
        dt.setText(r, c, QString());
    WriteBackFlags();
    return true;
  }
  // Ctrl must be held without Shift or Alt, so Ctrl+Shift+C is left to the grid.
  const bool ctrlAlone =
      (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
      Qt::ControlModifier;
  // The clipboard keys work only from a mark cell: column 0 holds labels, and rows 0 and 1 the
  // header and flag values.
  if (!ctrlAlone || dt.col() < 1 || dt.row() < 2) return false;
  switch (key) {
    case Qt::Key_C:
      common::GridCopy(dt);
      return true;
    case Qt::Key_V:
      common::GridPaste(dt, kMark, 999);
      WriteBackFlags();
      return true;
    case Qt::Key_X:
      mnuCut_Click();
      return true;
    default:
      return false;
  }
}

// The top and bottom strips keep their heights and the grid takes the rest. At 900 by 520, with
// strips of 64 and 44, it is 895 wide and 412 high. The height stops at 0 when the window is
// shorter than both strips.
void frmDispDt::Form_Resize() {
  const int p = 1;  // pixels
  frTop->setGeometry(0, 0, width() - 5 * p, frTop->height());
  frCopyflx不可勤務->move(frTop->width() - frCopyflx不可勤務->width() - 5 * p, 4);
  frBottom->setGeometry(0, height() - frBottom->height(), width(), frBottom->height());
  const int top = frTop->y() + frTop->height();
  flxDt->setGeometry(0, top, width() - 5 * p, std::max(0, frBottom->y() - top));
}

void frmDispDt::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QDialog::resizeEvent(e);
    Form_Resize();
  });
}

bool frmDispDt::eventFilter(QObject* o, QEvent* e) {
  if (o == lblCopyflx不可勤務 && e->type() == QEvent::MouseButtonRelease) {
    cmdCopyflx不可勤務_Click();
    return true;
  }
  if (o == flxDt && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    return flxDt_KeyDown(k->key(), k->modifiers());
  }
  // The press is not consumed: popup returns at once, and the event then goes on to the grid.
  if (o == flxDt->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    flxDt_MouseDown(m->button(), m->globalPosition().toPoint());
  }
  return QDialog::eventFilter(o, e);
}

// The result comes from the shared flag, not from how the dialog was closed, since edits are
// already in the source grid by then and closing does not undo them.
bool ShowDispDt(const QString& mode, grid::Grid& source, QWidget* parent) {
  frmDispDt window(mode, source, parent);
  window.exec();
  return conditions::inputDlgParam().InputDlgOk != 0;
}

}  // namespace views
