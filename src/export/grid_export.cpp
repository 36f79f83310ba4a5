/*
 * Turns grids standing side by side into one text, row by row, and puts such a text on the
 * clipboard. The three builders differ only in the wrapper they add and the form they hand to
 * walk, which picks the rows and lets appendCell and appendStyle render the cells.
 * CopyGridsToClipboard chooses a builder by a stored setting and passes the result to
 * copyToClipboard, which ends in either the copy notice or the error box. The grids do not stay
 * untouched: walk moves their current cell and turns their drawing on.
 */
#include "export/grid_export.h"

#include "common/clipboard_routines.h"
#include "common/color_no.h"
#include "common/command_reads.h"
#include "common/entered_text.h"
#include "common/grid.h"
#include "common/ui_services.h"
#include "db/settings_store.h"

namespace exporting {

namespace {

enum class Form { Text, Table, Page };

const QString kCrLf = QStringLiteral("\r\n");
const QString kRowStart = QStringLiteral("  <tr>\r\n");
const QString kRowEnd = QStringLiteral("  </tr>\r\n");
const QString kSeparator = QStringLiteral("<td class='sepalator-table'>&nbsp;</td>\r\n");
const QString kBlack = QStringLiteral("000000");
// The face colour of buttons, as its low 24 bits give it.
const QString kButtonFace = QStringLiteral("0F0000");

// Most cells have no colour of their own: their text needs no formatting.
QString colorText(long color) {
  return color == 0 ? kBlack : common::RGBToHex(static_cast<int32_t>(color));
}

// Table states both colours in every cell, while Page writes only what differs from black text on
// no background. A back colour of black or button face counts as none, so in Table such a cell
// gets FFFFFF.
void appendStyle(QString& out, const grid::Cell& cell, Form form) {
  const QString fore = colorText(cell.foreColor);
  const QString back = colorText(cell.backColor);
  const bool noBack = back == kBlack || back == kButtonFace;
  if (form == Form::Table) {
    out += QStringLiteral(" style='color:#") + fore + QStringLiteral(";background-color:#") +
           (noBack ? QStringLiteral("FFFFFF") : back) + QStringLiteral(";'");
    return;
  }
  QString style;
  if (fore != kBlack) style += QStringLiteral("color:#") + fore + u';';
  if (!noBack) style += QStringLiteral("background-color:#") + back + u';';
  if (!style.isEmpty()) out += QStringLiteral(" style='") + style + u'\'';
}

void appendCell(QString& out, const grid::Cell& cell, Form form) {
  if (form == Form::Text) {
    out += common::tabField(cell.text);
    out += u'\t';
    return;
  }
  out += QStringLiteral("    <td");
  appendStyle(out, cell, form);
  out += u'>';
  out += cell.text.isEmpty() ? QStringLiteral("&nbsp;") : htmlText(cell.text);
  out += QStringLiteral("<br></td>\r\n");
}

// The rows shown by the first grid, every grid's cells in list order. A
// grid with fewer rows than the first gives no cells for the rows it lacks.
QString walk(const GridList& grids, Form form, PageRows rows = PageRows::UntilEmptyFirstCell) {
  QString out;
  if (grids.empty()) return out;
  struct LastRead {
    int row = -1, col = -1;
  };
  // Row -1 marks a grid from which no cell was read; the closing loop leaves its current cell and
  // drawing alone.
  std::vector<LastRead> last(grids.size());
  const grid::Grid& first = *grids.front();
  bool stopped = false;
  for (int r = 0; r < first.rows() && !stopped; ++r) {
    if (first.rowHeight(r) == 0) continue;
    if (form != Form::Text) out += kRowStart;
    for (size_t i = 0; i < grids.size() && !stopped; ++i) {
      const grid::Grid& g = *grids[i];
      // This skips the separator as well, so a shorter grid adds nothing at all to the row.
      if (r >= g.rows()) continue;
      for (int c = 0; c < g.cols(); ++c) {
        const grid::Cell& cell = g.at(r, c);
        last[i] = {r, c};
        // Column 0 of each grid is tested, not just the first grid's. Cells already gathered for
        // this row stay, and kRowEnd still follows, so the markup remains balanced.
        if (form == Form::Page && rows == PageRows::UntilEmptyFirstCell && c == 0 &&
            cell.text.isEmpty()) {
          stopped = true;
          break;
        }
        appendCell(out, cell, form);
      }
      if (form == Form::Page && !stopped) out += kSeparator;
    }
    out += form == Form::Text ? kCrLf : kRowEnd;
  }
  for (size_t i = 0; i < grids.size(); ++i) {
    if (last[i].row < 0) continue;
    grids[i]->setRow(last[i].row);
    grids[i]->setCol(last[i].col);
    grids[i]->setRedraw(true);
  }
  return out;
}

}  // namespace

QString htmlText(const QString& text) {
  // Escaping comes first, or the line break tags added below would be escaped themselves.
  QString out = text.toHtmlEscaped();
  // toHtmlEscaped leaves apostrophes alone, but the attributes built here are enclosed in them.
  out.replace(u'\'', QStringLiteral("&#39;"));
  // The pair goes before the single characters, or one CR LF would become two breaks.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  out.replace(u'\n', QStringLiteral("<br>"));
  out.replace(u'\r', QStringLiteral("<br>"));
  return out;
}

QString GridsToText(const GridList& grids) { return walk(grids, Form::Text); }

QString GridsToHtmlTable(const GridList& grids) {
  return QStringLiteral("<table><tbody>\r\n") + walk(grids, Form::Table) +
         QStringLiteral("\r\n</tbody></table>");
}

QString GridsToHtmlPage(const GridList& grids, const QString& partsPrefix, PageRows rows) {
  return QStringLiteral(
             "<!DOCTYPE html><html lang='ja'><head><link rel='stylesheet' type='text/css' href='") +
         htmlText(partsPrefix) +
         QStringLiteral("style2.css'></head><body><table class='tbl-common'><tbody>\r\n") +
         walk(grids, Form::Page, rows) + QStringLiteral("\r\n</tbody></table></body></html>");
}

void CopyGridsToClipboard(const GridList& grids) {
  const vb::Variant setting =
      db::GetDt(QStringLiteral("T_設定値"), QStringLiteral("HTML_SheetData"));
  // A null or zero setting means TAB text.
  const bool asHtml = !setting.isNull() && setting.toDouble() != 0;
  copyToClipboard(asHtml ? GridsToHtmlTable(grids) : GridsToText(grids),
                  asHtml ? kKindHtml : kKindText);
}

bool copyToClipboard(const QString& text, const QString& kind) {
  const int result =
      kind == kKindHtml ? common::SetClipboardHtml(text, text) : common::SetClipboardText(text);
  if (result != 0) {
    DspClipboardFailed();
    return false;
  }
  DspCopyDone(kind);
  return true;
}

void DspClipboardFailed() {
  ui::services().msgBox(QStringLiteral("クリップボードに書き込めませんでした。"), ui::vbOKOnly,
                        QStringLiteral("クリップボード転記エラー"));
}

void DspCopyDone(const QString& kind) {
  common::TellDone(
      QStringLiteral("表示データを ") + kind +
          QStringLiteral("形式 として、クリップボードにコピーしました。\r\n"
                         "エクセル／メモ帳／HTMLエディタなどに貼り付けて御利用下さい。"),
      ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("クリップボードにデータ転送完了"));
}

}  // namespace exporting
