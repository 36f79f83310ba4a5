/*
 * Builds the web site's pages as strings in memory: the frameset with its menu and start page, and
 * the frame around a group page's body. The menu joins a selection string, a fixed order and one
 * table of groups, in which a group's position is the key. Period and shell state are read at the
 * moment of each call, so they must be filled in beforehand. The grid conversion yields the table
 * rows that a body can hold, and it is the one function here that changes what it is given,
 * because it moves the grid's current cell.
 */
#include "reports/site_pages.h"

#include "common/color_no.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "export/grid_export.h"

namespace reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Stands for "no colour set". A cell whose colour comes out as black therefore gets no style for
// it and takes the style sheet's colour.
const QString kNoColor = QStringLiteral("000000");

// Every entry ends with CR LF, the last one too. Page builders that must not end in a line break
// add "</HTML>" after this call instead of putting it in the list.
QString lines(const QStringList& list) { return list.join(kCrLf) + kCrLf; }

QString dateText(const vb::Date& d, const char* pattern) {
  return vb::Format(vb::Variant(d), QString::fromUtf8(pattern));
}

// Returns an empty string or a whole attribute with a leading blank, so the result can follow
// "<td" directly. Red text on white gives " style='color:#FF0000; '", since a white background is
// left out just like an unset one.
QString cellStyle(const grid::Grid& g, int r, int c) {
  const QString fore = common::RGBToHex(static_cast<int32_t>(g.foreColor(r, c)));
  const QString back = common::RGBToHex(static_cast<int32_t>(g.backColor(r, c)));
  QString style;
  if (fore != kNoColor) style += QStringLiteral("color:#") + fore + QStringLiteral("; ");
  if (back != kNoColor && back != QStringLiteral("FFFFFF"))
    style += QStringLiteral("background-color:#") + back + QStringLiteral("; ");
  return style.isEmpty() ? style : QStringLiteral(" style='") + style + u'\'';
}

}  // namespace

// The row order is tied to the stored selection: its third character belongs to index 2, the
// folder "hibetu_shift". Moving a row would give existing selections another meaning; the menu's
// order is changed in kSiteGroupOrder instead.
const std::array<SiteGroup, kSiteGroupCount>& siteGroups() {
  static const std::array<SiteGroup, kSiteGroupCount> groups = {{
      {u"総合シフト表", u"shift", u"総合シフト表", u"index.html", u"総合シフト表"},
      {u"シフト別人員", u"shift_betu", u"シフト別人員", u"1.html", u"シフト別人員"},
      {u"日別シフト", u"hibetu_shift", u"日別要員", u"1.html", u"日別シフト"},
      {u"時間帯別", u"jikantai_betu", u"時間帯表", u"1.html", u"時間帯表"},
      {u"個人別シフト", u"kojin_betu", u"個人別", u"1.html", u"個人別シフト"},
      {u"不可勤務", u"fuka", u"不可勤務", u"index.html", u"不可勤務"},
      {u"予約勤務", u"yoyaku", u"予約勤務", u"index.html", u"予約勤務"},
      {u"シフト一覧", u"shift_list", u"シフト一覧", u"1.html", u"シフト一覧"},
      {u"勤務種別表", u"syubetu", u"勤務種別表", u"index.html", u"勤務種別"},
      {u"要員設定", u"yoin", u"要員設定", u"index.html", u"要員設定"},
      {u"各種設定値", u"setting", u"各種設定値", u"index.html", u"各種設定"},
  }};
  return groups;
}

// Zeros for all groups are appended before the cut, so any length works: "111" becomes
// "11100000000", an empty string becomes eleven zeros, and surplus characters are dropped.
QString paddedHtmlItem(const QString& stored) {
  return (stored + QString(kSiteGroupCount, u'0')).left(kSiteGroupCount);
}

// Leaves <HEAD> open: the caller adds its title and must close the tag itself. The prefix has to
// match the folder depth of the page, or the style sheet and scripts are not found.
QString commonHeadLines(const QString& partsPrefix) {
  return lines({
      QStringLiteral("<!DOCTYPE html>"),
      QStringLiteral("<html lang='ja'>"),
      QStringLiteral("<HEAD>"),
      QStringLiteral("<META http-equiv='Content-Type' content='text/html; charset=Shift_JIS'>"),
      QStringLiteral("<META http-equiv='Content-Style-Type' content='text/css'>"),
      QStringLiteral("<link rel='stylesheet' type='text/css' href='") + partsPrefix +
          QStringLiteral("style.css'>"),
      QStringLiteral("<script type='text/javascript' src='") + partsPrefix +
          QStringLiteral("jquery.js'></script>"),
      QStringLiteral("<script type='text/javascript' src='") + partsPrefix +
          QStringLiteral("js.js'></script>"),
  });
}

// The frame name "bottom" is the target of the links in topPageText, so both must change together.
QString indexPageText() {
  return commonHeadLines(kRootPartsPrefix) +
         lines({
             QString(),
             QStringLiteral("<TITLE>シフト表</TITLE>"),
             QStringLiteral("</HEAD>"),
             QStringLiteral("<FRAMESET rows='40,*' frameborder='NO' border='0'>"),
             QStringLiteral("<FRAME name='top' src='top.html' scrolling='no'>"),
             QStringLiteral("<FRAME name='bottom' src='bottom.html'>"),
             QStringLiteral("<NOFRAMES>"),
             QStringLiteral("<BODY>"),
             QStringLiteral(
                 "<P>このページを表示するには、フレームをサポートしているブラウザが必要です。</P>"),
             QStringLiteral("</BODY>"),
             QStringLiteral("</NOFRAMES>"),
             QStringLiteral("</FRAMESET>"),
         }) +
         QStringLiteral("</HTML>");
}

QString topPageText(const QString& htmlItem) {
  QStringList l = {
      QString(),
      QStringLiteral("<TITLE>シフト表</TITLE>"),
      QStringLiteral("<link rel='stylesheet' type='text/css' href='html-parts/style.css'>"),
      QStringLiteral("</HEAD>"),
      QStringLiteral("<BODY id='frame-top'>"),
      QStringLiteral("<TABLE id='menu-top'>"),
      QStringLiteral("<TBODY>"),
      QStringLiteral("<TR>"),
      QStringLiteral("<TD><FONT color='#009900'><A href='bottom.html' target='bottom'>") +
          dateText(model::period().PeriodStartDate, "yyyy年mm月") +
          QStringLiteral("</A></FONT></TD>"),
  };
  // Positions count from 1 while the string and the table count from 0. With "11100000100" the
  // links come out for groups 1, 2, 3 and 9; group 8, third in menu order, is skipped because its
  // character is "0".
  for (int pos : kSiteGroupOrder) {
    if (htmlItem.mid(pos - 1, 1) != u"1") continue;
    const SiteGroup& g = siteGroups()[pos - 1];
    l << QStringLiteral("<TD><A href='%1/%2' target='bottom'>%3</A></TD>")
             .arg(QString::fromUtf16(g.folder), QString::fromUtf16(g.firstPage),
                  QString::fromUtf16(g.menuText));
  }
  l << QStringLiteral("</TR>") << QStringLiteral("</TBODY>") << QStringLiteral("</TABLE>")
    << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
  return commonHeadLines(kRootPartsPrefix) + lines(l);
}

// Minutes are not carried into hours and seconds are not padded: 3725 gives 62 minutes and 5
// seconds.
QString elapsedText(int elapsedSeconds) {
  return QStringLiteral("作成時間：%1分%2秒").arg(elapsedSeconds / 60).arg(elapsedSeconds % 60);
}

// Dividing as floating point keeps the fraction for the rounding: 2500 ms gives 2 and 3500 ms
// gives 4, where an integer division would cut both.
int elapsedSeconds(qint64 startMs, qint64 endMs) {
  return vb::CLng(static_cast<double>(endMs - startMs) / 1000.0);
}

// Writes its own head instead of using commonHeadLines, so a change to the shared script or style
// links has to be made here as well. The time stamp is the moment of this call.
QString bottomPageText(int elapsedSeconds) {
  const model::PeriodState& p = model::period();
  const QString indent = QStringLiteral("   ");
  return lines({
             QStringLiteral("<!DOCTYPE html>"),
             QStringLiteral("<html lang='ja'>"),
             QStringLiteral("<head>"),
             QStringLiteral(
                 "<meta http-equiv='Content-Type' content='text/html; charset=Shift_JIS'>"),
             QStringLiteral("<link rel='stylesheet' type='text/css' href='html-parts/style.css'>"),
             QStringLiteral("<script type='text/javascript' src='html-parts/jquery.js'></script>"),
             QStringLiteral("<script type='text/javascript' src='html-parts/js.js'></script>"),
             QStringLiteral("<TITLE></TITLE>"),
             QStringLiteral("</HEAD>"),
             QStringLiteral("<BODY id='main_body'>"),
             QStringLiteral("<div  id='main_title'>"),
             QStringLiteral("   <IMG src='html-parts/kinmu_shift.gif'>"),
             QStringLiteral("</div>"),
             QStringLiteral("<div id='main_info'>"),
             indent + QStringLiteral("期間：") + dateText(p.PeriodStartDate, "yyyy/mm/dd") +
                 QStringLiteral("～") + dateText(p.PeriodEndDate, "yyyy/mm/dd") +
                 QStringLiteral("<br><br>"),
             indent + QStringLiteral("要員：") + QString::number(p.Member_Cnt) +
                 QStringLiteral("名<br><br>"),
             indent + dateText(vb::fromQDateTime(ui::services().now()), "yyyy/mm/dd hh:nn") +
                 QStringLiteral("作成<br><br>"),
             indent +
                 exporting::htmlText(shell::state().AppTitle + QStringLiteral(" 　") +
                                     shell::state().MyVersion) +
                 QStringLiteral("<br>"),
             indent + elapsedText(elapsedSeconds),
             QStringLiteral("</div>"),
             QStringLiteral("</BODY>"),
         }) +
         QStringLiteral("</HTML>");
}

// Matches the empty height literally, so the placeholder in MakeHtmlPage must keep exactly this
// spelling. Text without it comes back unchanged; ten shifts give 380px.
QString SetIframeHeight(const QString& text) {
  QString out = text;
  return out.replace(
      QStringLiteral("iframe style='height:;'"),
      QStringLiteral("iframe style='height:%1px;'").arg(model::period().Shift_Cnt * 28 + 100));
}

// The body goes in as it is and must already be escaped HTML. The height is filled in for the
// frame's own line only, so nothing in the body is altered.
QString MakeHtmlPage(const QString& body) {
  return commonHeadLines(kGroupPartsPrefix) +
         lines({
             QString(),
             QStringLiteral("<Title>") + shell::state().AppTitle + QStringLiteral("</TITLE>"),
             QStringLiteral("</HEAD>"),
             QStringLiteral("<BODY>"),
             body,
             QStringLiteral("<div style='margin-bottom:100px;'></div>"),
             QString(),
             SetIframeHeight(QStringLiteral("<div id='syubetu-img'><iframe style='height:;' "
                                            "src='../syubetu/shifts.html'></iframe></div>")),
             QStringLiteral(
                 "<div id='syubetu-link'><a href='javascript:void(0);'>勤務種別表</a></div>"),
             QStringLiteral("</BODY>"),
         }) +
         QStringLiteral("</HTML>");
}

QString FlxToHtmlRows(grid::Grid& g) {
  QString out;
  g.setRedraw(false);
  int lastRow = -1;
  for (int r = 0; r < g.rows(); ++r) {
    // A height of zero marks a hidden row, which gets no table row at all.
    if (g.rowHeight(r) == 0) continue;
    lastRow = r;
    out += QStringLiteral("<TR>") + kCrLf;
    for (int c = 0; c < g.cols(); ++c) {
      const QString& text = g.text(r, c);
      out += QStringLiteral("  <td");
      // An empty cell gets a non-breaking space and no style, so its colours do not reach the
      // page.
      if (text.isEmpty()) {
        out += QStringLiteral(">&nbsp;");
      } else {
        out += cellStyle(g, r, c) + u'>' + exporting::htmlText(text);
      }
      out += QStringLiteral("</td>") + kCrLf;
    }
    out += QStringLiteral("</TR>") + kCrLf;
  }
  // When every row is hidden or there are no columns, no cell was read and the current cell stays
  // where it was.
  if (lastRow >= 0 && g.cols() > 0) {
    g.setRow(lastRow);
    g.setCol(g.cols() - 1);
  }
  g.setRedraw(true);
  return out;
}

}  // namespace reports
