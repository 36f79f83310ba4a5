/*
 * Moves a rectangular block of cell texts between a grid and the clipboard. Copying joins the
 * selected cells into one text, which replaces the clipboard's contents once it is complete.
 * Pasting splits the clipboard text into lines of fields, works out how often that block fits the
 * selection, and writes the cells one by one while redrawing is off. What was written comes back
 * as a PastedBlock, from which the caller knows which rows and columns to refresh. Both directions
 * catch standard exceptions and show them in a message box, so callers get no exception of that
 * kind.
 */
#include "common/grid_clipboard.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "common/clipboard_routines.h"
#include "common/entered_text.h"
#include "common/grid.h"
#include "common/ui_services.h"
#include "common/vb_error.h"

namespace common {

namespace {

// "number description" of a failure, as the message boxes show it.
QString failureText(const std::exception& e) {
  // The program's own error type carries its number and description; other exceptions have only
  // what(), whose bytes are taken to be in the local encoding.
  if (const auto* vbError = dynamic_cast<const vb::Error*>(&e)) return vbError->text();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

void GridCopy(const grid::Grid& g) {
  try {
    // RowSel and ColSel are the end of the drag and can lie above or left of the current cell, so
    // the corners are sorted before the loops.
    const int r1 = std::min(g.row(), g.rowSel()), r2 = std::max(g.row(), g.rowSel());
    const int c1 = std::min(g.col(), g.colSel()), c2 = std::max(g.col(), g.colSel());
    QString text;
    for (int r = r1; r <= r2; ++r) {
      // Separators go in front of every row and cell but the first, which is what keeps the text
      // free of a trailing CR LF or Tab.
      if (r > r1) text += QStringLiteral("\r\n");
      for (int c = c1; c <= c2; ++c) {
        if (c > c1) text += u'\t';
        text += tabField(g.text(r, c));
      }
    }
    // The clipboard is emptied only now: a failure while the text was being built leaves its
    // former contents in place.
    ClearClipboard();
    SetClipboardText(text);
  } catch (const std::exception& e) {
    ui::services().msgBox(failureText(e), ui::vbOKOnly, QString());
  }
}

PastedBlock GridPaste(grid::Grid& g, const QString& filterText, int maxCols) {
  PastedBlock block;
  const QString text = GetClipboardText();
  // An empty clipboard returns before redrawing is touched, so the views see no change.
  if (text.isEmpty()) return block;
  g.setRedraw(false);
  try {
    const QList<QStringList> lines = tabRows(text);
    const int n = static_cast<int>(lines.size());
    // The first line's width stands for the whole block when the selection is measured against it.
    const int w0 = static_cast<int>(lines.front().size());
    // A block selected upwards or leftwards has the current cell at its
    // far corner: it is filled from its top left all the same.
    const int top = std::min(g.row(), g.rowSel()), left = std::min(g.col(), g.colSel());
    const int spanR = std::abs(g.rowSel() - g.row()) + 1;
    const int spanC = std::abs(g.colSel() - g.col()) + 1;
    // With 2 lines, a selection of 6 rows gives 3 repeats; one of 5 rows gives 0, which means no
    // fit and leads to a single copy below.
    int repR = spanR % n == 0 ? spanR / n : 0;
    int repC = 1;
    if (repR > 0 && spanC % w0 == 0) {
      repC = spanC / w0;
    } else {
      // Both directions must fit or neither repeats: for a 2 by 2 block on 4 rows and 3 columns,
      // repR was 2 but goes back to 1, and the block is written once.
      repR = 1;
    }
    for (int i = 0; i < repC; ++i) {
      for (int j = 0; j < n; ++j) {
        const QStringList& cells = lines[j];
        const int wj = static_cast<int>(cells.size());
        // The limit counts the cells of one copy of the line, not the columns of the whole paste.
        const int lastCell = std::min(maxCols, wj) - 1;
        for (int k = 0; k < repR; ++k) {
          for (int m = 0; m <= lastCell; ++m) {
            // With top 2 and 2 lines, line j = 1 of repeat k = 1 lands on row 2 + 1 * 2 + 1 = 5;
            // columns step the same way by the width of the line itself.
            const int r = top + k * n + j;
            const int c = left + i * wj + m;
            const QString& cell = cells[m];
            // Skips the single cell and goes on, since later cells of the same line can still fall
            // inside the grid.
            if (r == 0 || c == 0 || r >= g.rows() || c >= g.cols()) continue;
            // An empty clipboard cell passes every filter, so pasting can clear cells even where
            // only one text is allowed.
            if (cell.isEmpty() || filterText.isEmpty() || cell == filterText) {
              g.setText(r, c, oneLine(cell));
              block.add(r, c);
            }
          }
        }
      }
    }
  } catch (const std::exception& e) {
    ui::services().msgBox(failureText(e), ui::vbOKOnly, QStringLiteral("貼り付けエラー"));
  }
  // Reached after a caught failure too: drawing comes back on, and the block returned still covers
  // the cells written before the failure.
  g.setRedraw(true);
  return block;
}

}  // namespace common
