#pragma once
// Grids placed side by side turned into text for other programs: TAB text,
// an HTML table for the clipboard and a one-page HTML table for the browser
// view and the web site. The builders only read: the clipboard changes only
// through the copy commands.

#include <QString>
#include <vector>

namespace grid {
class Grid;
}

namespace exporting {

// Grids standing side by side; the first decides which rows exist and which
// are shown (height 0 hides a row in every grid). Reading leaves each grid's
// current cell at the last cell read and its drawing on.
using GridList = std::vector<grid::Grid*>;

// Where a page finds "style2.css": the web site's pages sit one folder below
// the parts, the browser view's page beside them.
inline const QString kSitePartsPrefix = QStringLiteral("../html-parts/");
inline const QString kBrowserPartsPrefix = QStringLiteral("html-parts/");

// The words of the copy notice.
inline const QString kKindText = QStringLiteral("テキスト");
inline const QString kKindHtml = QStringLiteral("HTML");

// Each cell followed by TAB, each shown row ended by CR LF, texts as they are.
QString GridsToText(const GridList& grids);
// The clipboard's HTML table: every cell styled with its colours.
QString GridsToHtmlTable(const GridList& grids);
// Which rows a page holds: the web site's pages end at the first shown row
// whose first cell is empty; copies and the browser view hold every shown
// row (lunar rows have an empty first cell).
enum class PageRows { UntilEmptyFirstCell, AllShown };
// A page of one table, colours only where a cell has its own, a separator
// cell after each grid.
QString GridsToHtmlPage(const GridList& grids, const QString& partsPrefix,
                        PageRows rows = PageRows::UntilEmptyFirstCell);

// A cell's text as HTML: escaped, line ends as "<br>".
QString htmlText(const QString& text);

// Puts the grids on the clipboard as the HTML table or as TAB text, by the
// setting HTML_SheetData, and tells the user.
void CopyGridsToClipboard(const GridList& grids);
// Places the text (the HTML kind also as HTML, so that spreadsheets paste a
// table) and shows the copy notice; a clipboard that refuses every try gets
// the error box instead. False then.
bool copyToClipboard(const QString& text, const QString& kind);
// Shows the error box of a clipboard that refused every try.
void DspClipboardFailed();
void DspCopyDone(const QString& kind);

}  // namespace exporting
