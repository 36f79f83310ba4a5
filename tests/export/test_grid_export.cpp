/*
 * Checks how grids become text, an HTML table or a whole HTML page, and how the result reaches the
 * clipboard. Most cases build small grids from strings, run one builder over a list of them and
 * compare the whole output with a text put together from the helpers below. The builders walk all
 * grids of the list side by side, row by row, and move each grid's current cell as they go. The
 * clipboard tests use a scripted UI that records contents and message boxes; the one for the copy
 * mode also needs the database, where the setting lives.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "common/grid.h"
#include "common/scripted_ui.h"
#include "db/first_db_fixture.h"
#include "export/grid_export.h"
#include "support/case_printer.h"

namespace {

using exporting::GridList;

// A grid whose rows are the given lines, cells separated by "|".
grid::Grid gridOf(const QStringList& lines) {
  // The first line gives the width, so the list must not be empty and no later line may have more
  // cells. split keeps empty parts: "|b" gives two cells and "" gives one.
  const int cols = static_cast<int>(lines.front().split(u'|').size());
  grid::Grid g(static_cast<int>(lines.size()), cols, 1, 1);
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList cells = lines[r].split(u'|');
    for (int c = 0; c < cells.size(); ++c) g.setText(r, c, cells[c]);
  }
  return g;
}

// Fits the site prefix only, since the ../ in the style sheet's address comes from it.
const QString kPageHead = QStringLiteral(
    "<!DOCTYPE html><html lang='ja'><head><link rel='stylesheet' type='text/css' "
    "href='../html-parts/style2.css'></head><body><table class='tbl-common'><tbody>\r\n");
const QString kPageTail = QStringLiteral("\r\n</tbody></table></body></html>");
const QString kTableHead = QStringLiteral("<table><tbody>\r\n");
const QString kTableTail = QStringLiteral("\r\n</tbody></table>");
// Follows each grid in a page row, the last one too, so two grids give two separators.
const QString kSep = QStringLiteral("<td class='sepalator-table'>&nbsp;</td>\r\n");
// A page cell gets a style only for colours of its own, so a plain one has a bare td. The table
// cell below names both colours even then, black on white.
QString pageCell(const QString& inner) {
  return QStringLiteral("    <td>") + inner + QStringLiteral("<br></td>\r\n");
}
QString tableCell(const QString& inner) {
  return QStringLiteral("    <td style='color:#000000;background-color:#FFFFFF;'>") + inner +
         QStringLiteral("<br></td>\r\n");
}
// Without cells this is the empty row a page ends with when it stops at the very first cell of a
// row.
QString row(const QString& cells) {
  return QStringLiteral("  <tr>\r\n") + cells + QStringLiteral("  </tr>\r\n");
}

enum class Builder { Text, Table, Page };

struct WalkCase {
  const char* name;
  QStringList first;
  QStringList second;  // empty: one grid only
  int hiddenRow;       // of the first grid, -1 none
  Builder builder;
  QString expected;
};
// gtest finds this by argument-dependent lookup when it prints a parameter. Just the name is
// passed on, which keeps the long expected texts out of the messages.
void PrintTo(const WalkCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class GridWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(GridWalk, GivesTheText) {
  const WalkCase& c = GetParam();
  grid::Grid a = gridOf(c.first);
  grid::Grid b = c.second.isEmpty() ? grid::Grid() : gridOf(c.second);
  // Height 0 hides a row. It is set on the first grid alone, yet the row must vanish from the
  // second as well: the cell "shown" is in none of the expected texts.
  if (c.hiddenRow >= 0) a.setRowHeight(c.hiddenRow, 0);
  GridList grids{&a};
  if (!c.second.isEmpty()) grids.push_back(&b);
  QString got;
  switch (c.builder) {
    case Builder::Text:
      // A tab follows each cell, the last too, and CR LF ends the row: "|b" gives tab, b, tab. A
      // cell with a line end is put in quotes and its own quotes are doubled; markup stays as it
      // is.
      got = exporting::GridsToText(grids);
      break;
    case Builder::Table:
      // Escaping has to come before line ends turn into br tags, or those tags would be escaped
      // too. An empty cell is filled with a non-breaking space.
      got = exporting::GridsToHtmlTable(grids);
      break;
    case Builder::Page:
      // An empty first cell of either grid ends the page inside that row, which is still closed.
      // With a|b, c|d, e|f beside x, an empty cell and z, the second row holds c, d and one
      // separator, and e, f and z are missing. An empty cell further right is only filled.
      got = exporting::GridsToHtmlPage(grids, exporting::kSitePartsPrefix);
      break;
  }
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridWalk,
    ::testing::Values(
        WalkCase{"TextHiddenRowMissingForEveryGrid",
                 {"a0|a1", "h0|h1", "c0|c1"},
                 {"x0", "shown", "z0"},
                 1,
                 Builder::Text,
                 "a0\ta1\tx0\t\r\nc0\tc1\tz0\t\r\n"},
        WalkCase{"TextEmptyCellIsBareTab", {"|b", "|"}, {}, -1, Builder::Text, "\tb\t\r\n\t\t\r\n"},
        WalkCase{"TextKeepsMarkupAndQuotesACellWithALineEnd",
                 {"<a>&|x\r\n\"y\""},
                 {},
                 -1,
                 Builder::Text,
                 "<a>&\t\"x\r\n\"\"y\"\"\"\t\r\n"},
        WalkCase{"TableHiddenRowMissingForEveryGrid",
                 {"a", "h"},
                 {"x", "shown"},
                 1,
                 Builder::Table,
                 kTableHead + row(tableCell("a") + tableCell("x")) + kTableTail},
        WalkCase{"TableEmptyCellIsNbsp",
                 {"|b"},
                 {},
                 -1,
                 Builder::Table,
                 kTableHead + row(tableCell("&nbsp;") + tableCell("b")) + kTableTail},
        WalkCase{"TableEscapesBeforeLineBreaks",
                 {"a\r\nb|<i>&\"'"},
                 {},
                 -1,
                 Builder::Table,
                 kTableHead + row(tableCell("a<br>b") + tableCell("&lt;i&gt;&amp;&quot;&#39;")) +
                     kTableTail},
        WalkCase{"PageTwoGridsTwoSeparatorsPerRow",
                 {"a|b", "c|d"},
                 {"x", "y"},
                 -1,
                 Builder::Page,
                 kPageHead + row(pageCell("a") + pageCell("b") + kSep + pageCell("x") + kSep) +
                     row(pageCell("c") + pageCell("d") + kSep + pageCell("y") + kSep) + kPageTail},
        WalkCase{"PageHiddenRowMissing",
                 {"a", "h", "c"},
                 {},
                 1,
                 Builder::Page,
                 kPageHead + row(pageCell("a") + kSep) + row(pageCell("c") + kSep) + kPageTail},
        WalkCase{"PageEndsAtEmptyFirstCellOfSecondGrid",
                 {"a|b", "c|d", "e|f"},
                 {"x", "", "z"},
                 -1,
                 Builder::Page,
                 kPageHead + row(pageCell("a") + pageCell("b") + kSep + pageCell("x") + kSep) +
                     row(pageCell("c") + pageCell("d") + kSep) + kPageTail},
        WalkCase{"PageEndsAtEmptyFirstCellOfFirstGrid",
                 {"a|", "|b", "c|d"},
                 {},
                 -1,
                 Builder::Page,
                 kPageHead + row(pageCell("a") + pageCell("&nbsp;") + kSep) + row("") + kPageTail},
        WalkCase{"PageEmptyTopLeftGivesOneEmptyRow",
                 {"|b", "c|d"},
                 {},
                 -1,
                 Builder::Page,
                 kPageHead + row("") + kPageTail},
        WalkCase{
            "PageEscapesBeforeLineBreaks",
            {"a\r\nb|<&>"},
            {},
            -1,
            Builder::Page,
            kPageHead + row(pageCell("a<br>b") + pageCell("&lt;&amp;&gt;") + kSep) + kPageTail}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour numbers have red in the lowest byte, the reverse of the HTML order: 0x563412 becomes
// #123456 and 0x0000FF becomes #FF0000.
struct ColourCase {
  const char* name;
  long fore;
  // 0 means no colour of its own, and the button face value 0x8000000F counts as none too.
  // 0xFFFFFF is a real colour: the page writes it out, while the table shows white in all three
  // cases.
  long back;
  QString tableStyle;
  QString pageStyle;
};
void PrintTo(const ColourCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class CellColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CellColours, StyleTheCell) {
  const ColourCase& c = GetParam();
  grid::Grid g = gridOf({"t"});
  g.setForeColor(0, 0, c.fore);
  g.setBackColor(0, 0, c.back);
  const QString table = exporting::GridsToHtmlTable({&g});
  const QString page = exporting::GridsToHtmlPage({&g}, exporting::kSitePartsPrefix);
  EXPECT_TRUE(table.contains(QStringLiteral("    <td") + c.tableStyle + QStringLiteral(">t<br>")))
      << table.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("    <td") + c.pageStyle + QStringLiteral(">t<br>")))
      << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellColours,
    ::testing::Values(ColourCase{"NoColoursOfItsOwn", 0, 0,
                                 " style='color:#000000;background-color:#FFFFFF;'", ""},
                      ColourCase{"ButtonFaceBackIsNoBack", 0, static_cast<long>(0x8000000FL),
                                 " style='color:#000000;background-color:#FFFFFF;'", ""},
                      ColourCase{"WhiteBackStays", 0, 0xFFFFFF,
                                 " style='color:#000000;background-color:#FFFFFF;'",
                                 " style='background-color:#FFFFFF;'"},
                      ColourCase{"RedFirstInTheHexText", 0x0000FF, 0x563412,
                                 " style='color:#FF0000;background-color:#123456;'",
                                 " style='color:#FF0000;background-color:#123456;'"},
                      ColourCase{"ForeOnly", 0xFF0000, 0,
                                 " style='color:#0000FF;background-color:#FFFFFF;'",
                                 " style='color:#0000FF;'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridWalk, LeavesEachGridOnItsLastCellReadWithDrawingOn) {
  grid::Grid a = gridOf({"a|b|c", "d|e|f", "g|h|i"});
  grid::Grid b = gridOf({"x|y", "", "z|w"});
  // Takes row 2 away from the second grid as well, so its z|w is not read.
  a.setRowHeight(2, 0);
  // Drawing is off beforehand, so the checks below show that the walk itself turns it on.
  a.setRedraw(false);
  b.setRedraw(false);
  exporting::GridsToText({&a, &b});
  // The walk leaves the cells it read last as the current ones. Row 2 is hidden, so these are (1,
  // 2) in the first grid and (1, 1) in the second.
  EXPECT_EQ(a.row(), 1);
  EXPECT_EQ(a.col(), 2);
  EXPECT_EQ(b.row(), 1);
  EXPECT_EQ(b.col(), 1);
  EXPECT_TRUE(a.redraw());
  EXPECT_TRUE(b.redraw());

  // The page stops at the second grid's empty first cell of row 1.
  a.setRow(0);
  // Back to 0, so that the row 1 found below comes from the second walk and not from the first.
  b.setRow(0);
  b.setCol(0);
  exporting::GridsToHtmlPage({&a, &b}, exporting::kSitePartsPrefix);
  // Within a row the grids are read in order: the first one's row 1 is done up to column 2 before
  // the second one's empty cell stops the page at column 0.
  EXPECT_EQ(a.row(), 1);
  EXPECT_EQ(a.col(), 2);
  EXPECT_EQ(b.row(), 1);
  EXPECT_EQ(b.col(), 0);
}

TEST(GridWalk, PageTakesThePartsPrefix) {
  grid::Grid g = gridOf({"a"});
  // The browser page has its parts folder beside it, so the address lacks the ../ of the site's.
  EXPECT_TRUE(
      exporting::GridsToHtmlPage({&g}, exporting::kBrowserPartsPrefix)
          .startsWith(QStringLiteral("<!DOCTYPE html><html lang='ja'><head><link rel='stylesheet' "
                                     "type='text/css' href='html-parts/style2.css'>")));
}

// The builders only read: opening a page or writing the site keeps the
// user's clipboard.
TEST(GridWalk, BuildersLeaveTheClipboardAlone) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("the user's");
  grid::Grid g = gridOf({"a|b"});
  exporting::GridsToText({&g});
  exporting::GridsToHtmlTable({&g});
  exporting::GridsToHtmlPage({&g}, exporting::kSitePartsPrefix);
  EXPECT_EQ(ui->clipboard, QStringLiteral("the user's"));
  EXPECT_EQ(ui->clockMs, 0);
}

TEST(CopyNotice, PutsTheKindOnceIntoItsText) {
  ui::ScopedScriptedUi ui;
  exporting::DspCopyDone(exporting::kKindText);
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].text,
            QStringLiteral("表示データを テキスト形式 として、クリップボードにコピーしました。\r\n"
                           "エクセル／メモ帳／HTMLエディタなどに貼り付けて御利用下さい。"));
  EXPECT_EQ(ui->shown[0].title, QStringLiteral("クリップボードにデータ転送完了"));
  EXPECT_EQ(ui->shown[0].style, ui::vbOKOnly | ui::vbSystemModal);
}

struct ModeCase {
  const char* name;
  // -1 is True as Visual Basic stores it.
  int htmlSetting;
  bool html;
};
void PrintTo(const ModeCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class CopyGrids : public testdb::FirstDb, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CopyGrids, FollowsTheSettingAndTellsTheKind) {
  const ModeCase& c = GetParam();
  // The copy takes its format from this setting, so it is written before the call.
  exec(QStringLiteral("UPDATE T_設定値 SET HTML_SheetData=%1").arg(c.htmlSetting));
  grid::Grid g = gridOf({"勤務|<b>"});
  exporting::CopyGridsToClipboard({&g});
  const QString table = kTableHead + row(tableCell("勤務") + tableCell("&lt;b&gt;")) + kTableTail;
  // In HTML mode the plain text holds the table's source as well, and the HTML format gets the
  // same string. In text mode the HTML format stays empty.
  EXPECT_EQ(m_ui->clipboard, c.html ? table : QStringLiteral("勤務\t<b>\t\r\n"));
  EXPECT_EQ(m_ui->clipboardHtml, c.html ? table : QString());
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("クリップボードにデータ転送完了"));
  EXPECT_TRUE(m_ui->shown[0].text.startsWith(
      QStringLiteral("表示データを ") +
      (c.html ? QStringLiteral("HTML形式") : QStringLiteral("テキスト形式"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyGrids,
                         ::testing::Values(ModeCase{"TextWhenOff", 0, false},
                                           ModeCase{"HtmlWhenOn", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  const char* kind;
};
void PrintTo(const FailCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class RefusedClipboard : public ::testing::TestWithParam<FailCase> {};

// A clipboard that refuses every try gets the error box, never the notice.
TEST_P(RefusedClipboard, IsReported) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("old");
  ui->clipboardFailures = 1000;
  EXPECT_FALSE(
      exporting::copyToClipboard(QStringLiteral("new"), QString::fromUtf8(GetParam().kind)));
  EXPECT_EQ(ui->clipboard, QStringLiteral("old"));
  // One box in all, and it is the error, so the notice was not shown.
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].title, QStringLiteral("クリップボード転記エラー"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedClipboard,
                         ::testing::Values(FailCase{"Text", "テキスト"}, FailCase{"Html", "HTML"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A lunar row's first cell is empty: the web site's page ends there, the
// copies and the browser view go on to every shown row.
TEST(HtmlPageRows, CopiesHoldEveryShownRowTheSiteStopsAtAnEmptyFirstCell) {
  grid::Grid g = gridOf({"5名|1", "ID|月", "|03", "m1|日"});
  // Without a third argument the page ends at the third row, whose first cell is empty, so m1 in
  // the fourth is not reached.
  const QString site = exporting::GridsToHtmlPage({&g}, exporting::kSitePartsPrefix);
  const QString all = exporting::GridsToHtmlPage({&g}, exporting::kBrowserPartsPrefix,
                                                 exporting::PageRows::AllShown);
  EXPECT_FALSE(site.contains("m1"));
  EXPECT_TRUE(all.contains(">03<br>"));
  EXPECT_TRUE(all.contains(">m1<br>"));
  // Closing tags have a slash after the bracket and are not counted, so this is the number of rows
  // opened.
  EXPECT_EQ(all.count("<tr"), 4);
}

}  // namespace
