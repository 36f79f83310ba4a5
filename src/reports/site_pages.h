#pragma once
// The texts of the web site's frame pages and the common frame of every
// group page. Pure text builders over the period state: the writer
// (website.h) puts them into files.

#include <QString>
#include <QStringList>
#include <array>

namespace grid {
class Grid;
}

namespace reports {

// One page group of the site, by its position in HTML_ITEM.
struct SiteGroup {
  const char16_t* caption;  // its check box in the dialog
  const char16_t* folder;
  const char16_t* title;  // shown while the group is written
  const char16_t* firstPage;
  const char16_t* menuText;  // the link in the menu bar
};
inline constexpr int kSiteGroupCount = 11;
// Index = position - 1.
const std::array<SiteGroup, kSiteGroupCount>& siteGroups();
// The order of the menu bar.
inline constexpr std::array<int, kSiteGroupCount> kSiteGroupOrder = {1, 2, 8, 3,  4, 5,
                                                                     6, 7, 9, 10, 11};

inline constexpr char16_t kDefaultHtmlItem[] = u"11100000100";
// The stored choice padded with "0" and cut to one character per group.
QString paddedHtmlItem(const QString& stored);

// Where a page finds the site's parts: group pages sit one folder below.
inline const QString kGroupPartsPrefix = QStringLiteral("../html-parts/");
inline const QString kRootPartsPrefix = QStringLiteral("html-parts/");

// The head lines that every page shares, each ended by CR LF.
QString commonHeadLines(const QString& partsPrefix);
// The frameset; no line end after its last tag.
QString indexPageText();
// The menu bar: the month cell and one link per selected group (selection
// as HTML_ITEM, already padded).
QString topPageText(const QString& htmlItem);
// The start page with the period, the member count, the time stamp and the
// time the site took.
QString bottomPageText(int elapsedSeconds);
// "作成時間：" + minutes + "分" + seconds + "秒".
QString elapsedText(int elapsedSeconds);
// Whole seconds between two tick counts (ms), halves to the even neighbour.
int elapsedSeconds(qint64 startMs, qint64 endMs);

// The frame around a group page's body.
QString MakeHtmlPage(const QString& body);
// Fills in the frame height of the shift-type table: Shift_Cnt * 28 + 100.
QString SetIframeHeight(const QString& text);
// The grid's shown rows as table rows; texts escaped, line ends as "<br>".
// Leaves the current cell at the last cell read and the drawing on.
QString FlxToHtmlRows(grid::Grid& grid);

}  // namespace reports
