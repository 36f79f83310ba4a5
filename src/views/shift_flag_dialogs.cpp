/*
 * Lets the user edit a mask of shift types, or pick one abbreviation, and writes the result to the
 * dialog's target. The target is either a grid or a single text: for a grid the selection and the
 * marked cells are written directly, otherwise the result is stored for the caller. The mask
 * dialog reads the selected cells when it opens and merges the boxes into those texts on Ok, so
 * cells with different masks can be edited together.
 */
#include "views/shift_flag_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "common/color_no.h"
#include "common/grid.h"
#include "common/setup_checks.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_search.h"

namespace conditions {

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kCheckedBack = 0xFFF0B0;
constexpr int kMaxShiftNo = 31;
constexpr int kBoxHeightPx = 18;
constexpr int kFlagWidthTwips = 2850;

// The bit of shift number n; none for n <= 0.
int64_t shiftBit(int n) { return n >= 1 && n <= 63 ? int64_t{1} << (n - 1) : 0; }

// Both ends are inclusive.
struct Block {
  int r0, r1, c0, c1;
};

// A selection can be dragged upwards or to the left, so the current cell may be its end: row 5
// with rowSel 2 gives rows 2 to 5.
Block selectedBlock(const grid::Grid& g) {
  return {std::min(g.row(), g.rowSel()), std::max(g.row(), g.rowSel()),
          std::min(g.col(), g.colSel()), std::max(g.col(), g.colSel())};
}

std::vector<QStringList> readBlock(const grid::Grid& g) {
  const Block b = selectedBlock(g);
  std::vector<QStringList> cells;
  for (int r = b.r0; r <= b.r1; ++r) {
    QStringList row;
    for (int c = b.c0; c <= b.c1; ++c) row << g.text(r, c);
    cells.push_back(row);
  }
  return cells;
}

// The texts go into the selected block from its top-left cell on, as far as
// both reach: a single selected cell takes the first text.
void writeBlock(grid::Grid& g, const std::vector<QStringList>& texts) {
  // The block is taken anew at each call, because writeWithMarkedCells moves the current cell
  // between calls.
  const Block b = selectedBlock(g);
  for (int r = b.r0; r <= b.r1 && r - b.r0 < static_cast<int>(texts.size()); ++r) {
    const QStringList& row = texts[r - b.r0];
    for (int c = b.c0; c <= b.c1 && c - b.c0 < row.size(); ++c) g.setText(r, c, row[c - b.c0]);
  }
}

// Writes into the current cell (or the selection the grid fills), then
// into every marked cell from row 1 and column `firstCol` on, each made the
// current cell; the grid's current cell and selection come back afterwards.
template <typename Write>
void writeWithMarkedCells(grid::Grid& g, int firstCol, Write write) {
  // Kept before the first write, since the loop below moves the current cell.
  const int row = g.row(), col = g.col(), rowSel = g.rowSel(), colSel = g.colSel();
  write();
  for (int r = 1; r < g.rows(); ++r)
    for (int c = firstCol; c < g.cols(); ++c) {
      // The colour is tested when the cell is reached, so a cell that the first write has already
      // repainted is not written again.
      if (g.backColor(r, c) != kMarkedCellColor) continue;
      g.setRow(r);
      g.setCol(c);
      write();
    }
  // The current cell goes back first and the far corner of the selection after it, because moving
  // the cell can reset that corner.
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(rowSel);
  g.setColSel(colSel);
}

}  // namespace

QString AbbreviationList() {
  QStringList list;
  for (int k = 1; k <= common::ShiftTableCount(); ++k)
    list << common::GetShiftAbbr(common::GetShiftNoFromRow(k));
  return list.join(u'\t');
}

frm入力_フラグ::frm入力_フラグ(QWidget* parent) : InputDialog("フラグ入力", parent) {
  const DlgTarget& target = inputDlgParam().InputDlgTarget;
  // Without a grid the single text becomes a block of one cell, so the rest of the dialog needs no
  // second path.
  m_cells = target.grid() ? readBlock(*target.grid()) : std::vector<QStringList>{{target.text()}};

  lblList = new QLabel("   No 略称  フラグ", this);
  lblList->setFont(qtui::gothicFont(9, false));
  Pic1 = new QWidget(this);
  Pic2 = new QWidget(Pic1);
  Pic2->setFocusPolicy(Qt::StrongFocus);
  VS = new QScrollBar(Qt::Vertical, this);
  // Pic2 holds all the boxes and slides up inside Pic1, which shows only the part within its own
  // area.
  connect(VS, &QScrollBar::valueChanged, this,
          qtui::reportErrors(this, [this](int v) { Pic2->move(0, -v); }));
  frBottom = new QWidget(this);
  txtFlag = new QLineEdit(frBottom);
  txtFlag->setReadOnly(true);
  ignoreEscIn(txtFlag);
  全選択 = new QPushButton("全て選択", frBottom);
  全選択->setToolTip("全選択⇔全解除 トグルボタン");
  全選択->setAutoDefault(false);
  connect(全選択, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm入力_フラグ::toggleAll));
  Cmd = makeButtons(frBottom, "Ok", "Cancel");

  // Fills index 0 of both lists, so that a box's index equals its shift type's display row.
  auto* templateBox = new QCheckBox("Check1", Pic2);
  templateBox->hide();
  ChkList.push_back(templateBox);
  m_shiftNo.push_back(0);
  const int n = common::ShiftTableCount();
  int64_t initial = 0;
  for (int k = 1; k <= n; ++k) {
    const int f = common::GetShiftNoFromRow(k);
    const int64_t b = shiftBit(f);
    int on = 0, off = 0;
    // Counts the cells with and without this bit. For cells holding 3 and 1, the bit of shift 1 is
    // in both, so its box is checked, while the bit of shift 2 is in one only, so its box is
    // mixed.
    for (const QStringList& row : m_cells)
      for (const QString& cell : row) ((wholeValue(cell) & b) ? on : off)++;
    const QString abbr = common::GetShiftAbbr(f);
    // The number is right-aligned in two places, so 5 becomes " 5 " and 12 becomes "12 ". The
    // abbreviation is padded to six bytes, with at least one space, to keep the flag column
    // straight in the fixed-width font.
    const QString caption = ("  " + QString::number(f) + " ").right(3) + abbr +
                            QString(std::max<long>(1, 6 - common::ByteLen(abbr)), u' ') + "\t" +
                            QString::number(b);
    auto* box = new QCheckBox(caption, Pic2);
    box->setFont(qtui::gothicFont(9, false));
    box->setGeometry(2, (k - 1) * kBoxHeightPx + 5, 170, kBoxHeightPx);
    box->setAutoFillBackground(true);
    if (on >= 1 && off == 0) {
      box->setChecked(true);
      initial += b;
    } else if (on > 0) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    }
    // A rest shift's box starts unchecked and cannot be clicked, whatever the cells hold.
    if (common::IsRestShift(f)) {
      box->setEnabled(false);
      box->setCheckState(Qt::Unchecked);
    }
    ignoreEscIn(box);
    connect(box, &QCheckBox::stateChanged, this,
            qtui::reportErrors(this, [this, k] { boxClicked(k); }));
    // Once clicked, a mixed box has two states.
    connect(box, &QCheckBox::clicked, box,
            qtui::reportErrors(box, [box] { box->setTristate(false); }));
    box->show();
    ChkList.push_back(box);
    m_shiftNo.push_back(f);
    // Painted directly, because the box got its first state before its signal was connected.
    paintBox(k);
  }
  Pic2->resize(170, n * kBoxHeightPx + 10);
  txtFlag->setText(QString::number(initial));
  m_loading = false;

  setFixedWidth(qtui::twipsToPx(kFlagWidthTwips));
  resize(width(), 320);
  placeNextToPoint();
}

void frm入力_フラグ::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::resizeEvent(e);
    const int w = width();
    lblList->setGeometry(4, 2, w - 8, 18);
    frBottom->setGeometry(0, height() - 66, w, 66);
    txtFlag->setGeometry(4, 4, 80, 24);
    全選択->setGeometry(88, 4, w - 92, 24);
    Cmd[0]->setGeometry(4, 34, (w - 12) / 2, 26);
    Cmd[1]->setGeometry(8 + (w - 12) / 2, 34, (w - 12) / 2, 26);
    const int top = lblList->geometry().bottom() + 1;
    VS->setGeometry(w - 16, top, 16, frBottom->y() - top);
    Pic1->setGeometry(0, top, w - 16, VS->height());
    Pic2->resize(Pic1->width(), Pic2->height());
    const QCheckBox* last = ChkList.back();
    // The extra 10 pixels leave a margin under the last box. If that box ends at 365 and 200
    // pixels are visible, the range is 175, and it is 0 when everything fits.
    VS->setMaximum(std::max(0, last->y() + last->height() - VS->height() + 10));
  });
}

void frm入力_フラグ::paintBox(int k) {
  QCheckBox* box = ChkList[k];
  QPalette p = box->palette();
  // A mixed box keeps the plain background, and only a full check is highlighted.
  p.setColor(QPalette::Window, box->checkState() == Qt::Checked
                                   ? qtui::fromColorRef(kCheckedBack)
                                   : palette().color(QPalette::Window));
  box->setPalette(p);
}

void frm入力_フラグ::boxClicked(int k) {
  if (m_loading) return;
  // Added up afresh from the checked boxes. Mixed boxes are left out, and the field is for display
  // only: ok() reads the boxes themselves.
  int64_t sum = 0;
  for (size_t i = 1; i < ChkList.size(); ++i)
    if (ChkList[i]->checkState() == Qt::Checked) sum += shiftBit(m_shiftNo[i]);
  txtFlag->setText(QString::number(sum));
  paintBox(k);
}

void frm入力_フラグ::toggleAll() {
  // The button's caption is the only record of which way the next press goes.
  const bool on = 全選択->text() == "全て選択";
  for (size_t k = 1; k < ChkList.size(); ++k) {
    ChkList[k]->setTristate(false);
    // A changed state fires the box's signal, which updates the sum and the background.
    ChkList[k]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  全選択->setText(on ? "全て解除" : "全て選択");
}

void frm入力_フラグ::ok() {
  int64_t on = 0, off = 0;
  // Runs over shift numbers, not boxes. A number without a box counts as unchecked, so its bit is
  // removed from the cells, while bits above number 31 pass through unchanged.
  for (int n = 1; n <= kMaxShiftNo; ++n) {
    const int row = common::GetShiftRowFromNo(n);
    const Qt::CheckState state = row >= 1 && row < static_cast<int>(ChkList.size())
                                     ? ChkList[row]->checkState()
                                     : Qt::Unchecked;
    // A mixed box enters neither mask, which lets each cell keep its own bit.
    if (state == Qt::Checked) on |= shiftBit(n);
    if (state == Qt::Unchecked) off |= shiftBit(n);
  }
  std::vector<QStringList> texts;
  for (const QStringList& row : m_cells) {
    QStringList out;
    for (const QString& cell : row) {
      // With shift 1 checked, shift 2 mixed and shift 3 unchecked, a cell holding 6 becomes (1 |
      // 6) without 4, which is 3, and a cell holding 4 becomes 1. A result of 0 is written as an
      // empty text.
      const int64_t value = (on | wholeValue(cell)) & ~off;
      out << (value > 0 ? QString::number(value) : QString());
    }
    texts.push_back(out);
  }
  const DlgTarget& target = inputDlgParam().InputDlgTarget;
  if (grid::Grid* g = target.grid()) {
    const bool redraw = g->redraw();
    g->setRedraw(false);
    writeWithMarkedCells(*g, g->fixedCols(), [&] {
      writeBlock(*g, texts);
      // The white background also takes away the mark colour.
      g->setCellBackColor(kWhite);
      g->setCellForeColor(0);
    });
    g->setRedraw(redraw);
  } else {
    storeResult(texts.front().value(0));
  }
  closeWithResult();
}

frm入力_略称::frm入力_略称(QWidget* parent) : InputDialog("略称入力", parent) {
  cmb勤務名リスト = new QComboBox(this);
  // The list takes the keys of any list (arrows, Alt+Down, Space, a typed
  // abbreviation); an abbreviation in kanji is typed through the input
  // method.
  cmb勤務名リスト->setAttribute(Qt::WA_InputMethodEnabled);
  qtui::SetComboHeight(cmb勤務名リスト, 12);
  const QStringList f = dlgFields();
  cmb勤務名リスト->addItem(QString());
  cmb勤務名リスト->addItems(f);
  const QString value = inputDlgParam().InputDlgValue.toString();
  const qsizetype at = f.indexOf(value);
  // The empty entry shifts the list by one: the field at index 2 is entry 3. A value that is not
  // in the list selects nothing, and entersOk() then keeps Enter from confirming.
  cmb勤務名リスト->setCurrentIndex(value.isEmpty() ? 0 : at < 0 ? -1 : static_cast<int>(at) + 1);

  setFixedSize(200, 80);
  cmb勤務名リスト->setGeometry(10, 10, 180, 24);
  Cmd = makeButtons(this, "Ok", "Cancel");
  Cmd[0]->setGeometry(10, 44, 84, 26);
  Cmd[1]->setGeometry(106, 44, 84, 26);
  placeNextToPoint();
}

bool frm入力_略称::entersOk() const { return cmb勤務名リスト->currentIndex() >= 0; }

void frm入力_略称::ok() {
  const QStringList tagFields = tag.split(u'\t');
  const bool colour = dlgField(tagFields, 0) == "色指示";
  if (common::StrToBool(dlgField(tagFields, 1))) {
    ui::UiServices& ui = ui::services();
    // The second question comes only after the first is accepted. Refusing either closes the
    // dialog with nothing written.
    if (ui.msgBox("更新しても宜しいですか？", ui::vbOKCancel, "更新確認") != ui::vbOK ||
        ui.msgBox("本当に更新しても宜しいですか？", ui::vbOKCancel, "更新再確認") != ui::vbOK) {
      done(Rejected);
      return;
    }
  }
  const QString text = cmb勤務名リスト->currentText();
  const DlgTarget& target = inputDlgParam().InputDlgTarget;
  grid::Grid* g = target.grid();
  if (!g) {
    storeResult(text);
    closeWithResult();
    return;
  }
  if (target.window()) qtui::LockWindow(target.window());
  g->setRedraw(false);
  // Marked cells are looked for from column 1 on, whatever the grid's number of fixed columns.
  writeWithMarkedCells(*g, 1, [&] {
    g->setCellText(text);
    if (!colour) return;
    // An empty text resets the background to 0 and leaves the alignment and text colour as they
    // are.
    if (text.isEmpty()) {
      g->setCellBackColor(0);
      return;
    }
    const int colorNo = common::GetAbbrColorNo(text);
    g->setCellAlign(grid::CenterCenter);
    // 0 stands for no colour of its own here, so black, which is also 0, is raised to 1, a shade
    // that looks the same.
    g->setCellBackColor(std::max<long>(1, common::ColorNoToRGB(colorNo)));
    g->setCellForeColor(
        std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
  });
  g->setRedraw(true);
  if (target.window()) qtui::LockWindow(nullptr);
  closeWithResult();
}

}  // namespace conditions
