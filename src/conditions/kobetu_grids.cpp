/*
 * Moves the flex staffing conditions and the lower shift-count limits between their stored texts
 * and grid cells. For each kind a set-up function sizes and empties the grid, a loader fills it
 * from tab-separated fields in CRLF lines, and a writer checks the cells and builds the text
 * again. The set-up must run before the loader, which relies on the grid's size. No state is kept
 * between calls; the flex writer also rewrites cells as it checks them, so callers redraw the view
 * afterwards.
 */
#include "conditions/kobetu_grids.h"

#include <QStringList>
#include <Qt>
#include <algorithm>
#include <limits>

#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_routines.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/editor_commands.h"
#include "views/input_dlg.h"

namespace conditions {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr long kRed = 0x0000FF;
constexpr long kLightGrey = 0xF0F0F0;
constexpr int kFlexFirstShiftRow = 2;
constexpr int kFlexLastShiftRow = 4;

// Clamps before the cast, so that a number beyond the range of int ends at its limit instead of
// wrapping into some other shift's number: 3000000000 becomes 2147483647.
int boundedInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A stored group number: none (negative), any (999) or an existing group.
bool isGroupNumber(double v) {
  // A double outside the range of int has no defined conversion, so the rounded value is brought
  // into range before the cast.
  const double n = std::clamp(vb::roundHalfEven(v), double{std::numeric_limits<int>::min()},
                              double{std::numeric_limits<int>::max()});
  return common::GetGrpName(static_cast<int>(n)) != u"Err";
}

bool isWorkingShift(const QString& text) {
  const int n = boundedInt(wholeValue(text));
  return common::GetShiftAbbr(n) != u"Err" && !common::IsRestShift(n);
}

}  // namespace

void SetUpFlexGrid(grid::Grid& g, int index) {
  const int days = model::period().Day_Cnt;
  const long color = kFlexColors[static_cast<size_t>(index)];
  g.setRedraw(false);
  g.setFillSelection(false);
  g.setRows(kFlexRows);
  g.setCols(days + 1);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.clear();
  g.setDefaultFontSize(10);
  g.setColWidth(0, 1350);
  g.setColAlignment(0, grid::RightBottom);
  for (int c = 1; c <= days; ++c) g.setColWidth(c, 440);
  // The empty names of rows 5 and 6 do more than leave the label blank: FlexConditionText writes
  // fields only for rows that have a name here.
  const QString headers[kFlexRows] = {QStringLiteral("条件 ") + QChar(u'Ａ' + index),
                                      QStringLiteral("必要合計人数"),
                                      QStringLiteral("勤務No 1"),
                                      QStringLiteral("勤務No 2"),
                                      QStringLiteral("勤務No 3"),
                                      QString(),
                                      QString(),
                                      QStringLiteral("適用GrpNo")};
  for (int r = 0; r < kFlexRows; ++r) {
    g.setText(r, 0, headers[r]);
    g.setBackColor(r, 0, color);
    g.setRowHeight(r, -1);
  }
  g.setRowHeight(5, 0);
  g.setRowHeight(6, 0);
  g.setBold(0, 0, true);
  g.setAlign(0, 0, grid::CenterBottom);
  for (int c = 1; c <= days; ++c) {
    g.setText(0, c, common::FormatPeriodDay(c, QStringLiteral("ddaaa")));
    g.setFontSize(0, c, 8);
    g.setBackColor(0, c, color);
    if (model::period().DayClass[c] != 0) g.setForeColor(0, c, kRed);
  }
  for (int r : {kFlexCountRow, kFlexGroupRow}) {
    g.setBold(r, 0, true);
    for (int c = 1; c <= days; ++c) g.setBackColor(r, c, kLightGrey);
  }
  g.setRow(1);
  g.setCol(1);
  g.setFillSelection(true);
  g.setRedraw(true);
}

void LoadFlexGrid(grid::Grid& g, const QString& text) {
  const QStringList lines = text.split(kCrLf);
  // Row r takes line r - 1 of the text, and the smaller of both sizes bounds each loop. For 30
  // days a stored line has 31 fields, the last one empty after the closing tab, and that one is
  // dropped. Cells the text does not reach keep what they hold.
  for (int r = 1; r <= std::min<int>(kFlexRows - 1, lines.size()); ++r) {
    const QStringList fields = lines[r - 1].split(u'\t');
    for (int c = 1; c <= std::min<int>(g.cols() - 1, fields.size()); ++c)
      g.setText(r, c, fields[c - 1]);
  }
  g.touch();
}

bool FlexConditionText(grid::Grid& g, QString& text, int* refusedCount) {
  bool valid = true;
  if (refusedCount) *refusedCount = 0;
  text.clear();
  for (int r = 1; r < kFlexRows; ++r) {
    const bool stored = !g.text(r, 0).isEmpty();
    for (int c = 1; c < g.cols(); ++c) {
      const QString cell = g.text(r, c);
      if (!cell.isEmpty()) {
        // The rows hold numbers, stored as the half-width texts that the
        // creation run reads.
        if (r == kFlexCountRow) {
          const double v = common::typedNumber(cell);
          if (v == 0 || common::inRange(v, kFlexCountRange)) {
            g.setText(r, c, v == 0 ? QString() : vb::Format(v));
          } else {
            // Row 1 is checked first, so valid is still true here only for the first bad count;
            // later ones do not replace its column.
            if (valid && refusedCount) *refusedCount = c;
            valid = false;
          }
        }
        if (r >= kFlexFirstShiftRow && r <= kFlexLastShiftRow) {
          g.setText(r, c, common::HalfWidth(cell));
          if (!isWorkingShift(cell)) valid = false;
        }
        if (r == kFlexGroupRow) {
          const double v = common::typedNumber(cell);
          g.setText(r, c, vb::Format(v));
          if (!isGroupNumber(v)) valid = false;
        }
      }
      // The cell is read again because the checks above may have rewritten it. A tab closes every
      // field, the last one too.
      if (stored) text += g.text(r, c) + u'\t';
    }
    // Rows 5 and 6 have no fields but still get their line break, which keeps the group numbers on
    // the seventh line, where LoadFlexGrid expects them.
    text += kCrLf;
  }
  g.touch();
  return valid;
}

QString FlexCountName(const grid::Grid& g, int index, int col) {
  return QStringLiteral("条件") + QChar(u'A' + index) + u' ' + g.text(kFlexCountRow, 0) + u' ' +
         QString::number(col) + u'日';
}

bool FlexKeyDown(grid::Grid& g, TypedCell& marker, int key) {
  bool edited = true;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    edited = false;
    if (g.row() == g.rows() - 1) {
      // Enter on the last row goes on at the top of the next day, and from the last day back to
      // day 1: with 30 days, row 7 column 30 leads to row 1 column 1.
      const int col = g.col() < g.cols() - 1 ? g.col() + 1 : 1;
      g.setRow(1);
      g.setCol(col);
    } else {
      g.setRow(g.row() + 1);
    }
  } else if (key == Qt::Key_Delete) {
    g.setCellText(QString());
  } else if (key == Qt::Key_Backspace) {
    if (!g.cellText().isEmpty()) g.setCellText(g.cellText().chopped(1));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    marker.type(g, QChar(u'0' + (key - Qt::Key_0)));
  } else {
    edited = false;
  }
  marker.row = g.row();
  marker.col = g.col();
  g.touch();
  return edited;
}

void SetUpMinKinmuGrid(grid::Grid& g) {
  g.setRedraw(false);
  g.setFillSelection(false);
  g.setRows(2);
  g.setCols(4);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.clear();
  g.setText(0, kMinAbbrCol, QStringLiteral("勤務略称"));
  g.setText(0, kMinGroupCol, QStringLiteral("Grp番号"));
  g.setText(0, kMinCountCol, QStringLiteral("下限回数"));
  g.setColWidth(0, 300);
  g.setText(1, 0, QStringLiteral("1"));
  g.setRow(1);
  g.setCol(1);
  g.setFillSelection(true);
  g.setRedraw(true);
}

void LoadMinKinmuGrid(grid::Grid& g, const QString& text) {
  const QStringList lines = text.split(kCrLf);
  for (int i = 1; i <= lines.size(); ++i) {
    QStringList fields = lines[i - 1].split(u'\t');
    // split returns at least one field, so fields[0] exists even for an empty line. The stored
    // text ends with a line break, and the empty line after it stops the loop here.
    if (fields[0].isEmpty()) break;
    while (fields.size() < 3) fields << QString();
    g.setRows(i + 1);
    g.setText(i, 0, QString::number(i));
    for (int c = kMinAbbrCol; c <= kMinCountCol; ++c) g.setText(i, c, fields[c - 1]);
  }
  // Two stored lines have set 3 rows, so this makes 4: header, rows 1 and 2, and the blank one.
  // With an empty text the 2 rows of the set-up become 3.
  g.setRows(g.rows() + 1);
  g.touch();
}

int FirstEmptyCol(const grid::Grid& g, int row) {
  for (int c = 1; c < g.cols(); ++c)
    if (g.text(row, c).isEmpty()) return c;
  return 0;
}

bool AddMinKinmuRow(grid::Grid& g, int clickedRow) {
  if (clickedRow != g.rows() - 1) return false;
  if (clickedRow != 1 && FirstEmptyCol(g, clickedRow - 1) != 0) return false;
  g.setRows(g.rows() + 1);
  g.setText(clickedRow, 0, QString::number(clickedRow));
  g.touch();
  return true;
}

bool MinKinmuText(const grid::Grid& g, QString& text, MissingCell& missing) {
  text.clear();
  for (int r = 1; r < g.rows(); ++r) {
    // Rows are only ever emptied, never removed: an emptied row ends nothing.
    if (g.text(r, kMinAbbrCol).isEmpty()) continue;
    if (const int c = FirstEmptyCol(g, r)) {
      missing = {r, c};
      // A half-built text is discarded so that the caller cannot store some of the rows.
      text.clear();
      return false;
    }
    // The group number and the count are stored as the half-width texts
    // that the creation run reads.
    for (int c = kMinAbbrCol; c <= kMinCountCol; ++c)
      text += (c == kMinAbbrCol ? g.text(r, c) : common::HalfWidth(g.text(r, c))) + u'\t';
    text += kCrLf;
  }
  return true;
}

}  // namespace conditions
