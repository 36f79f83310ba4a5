/*
 * Writes the pages of the generated web site into the folder given for each step. writeGroupPages
 * picks the writer: sheet grids become HTML tables, a report sheet becomes a numbered series with
 * one page per entry of its list, and condition and settings windows give either their grid or
 * pictures of their parts. Windows are really opened and pending events run in between, so one can
 * vanish midway; guards close them however a step ends. A missing or wrong window raises an error
 * that ends the step.
 */
#include "reports/site_groups.h"

#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <functional>
#include <vector>

#include "common/grid.h"
#include "common/period_state.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/waits.h"
#include "conditions/condition_windows.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "export/grid_export.h"
#include "model/sheet_grids.h"
#include "qtui/gif_codec.h"
#include "qtui/grid_view.h"
#include "qtui/picture_files.h"
#include "qtui/window_routines.h"
#include "reports/site_pages.h"
#include "reports/website.h"
#include "settings/operation_settings_window.h"
#include "settings/settings_windows.h"
#include "views/report_sheets.h"

namespace reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Closes both elements, so an opening passed to tableOf has to start the table and its body.
const QString kTableEnd = QStringLiteral("</tbody></table>");
// A window that is gone when the writer needs it.
constexpr int kObjectRequired = 424;

QString tableOf(const QString& opening, grid::Grid& g) {
  return opening + FlxToHtmlRows(g) + kTableEnd;
}

void writeBodyPage(const QString& path, const QString& body) {
  writeSitePage(path, MakeHtmlPage(body));
}

// A window the build opened for its pages: closed however the step ends,
// and, being the build's, its closing stores no size or tab.
class OpenedForTheSite {
 public:
  explicit OpenedForTheSite(QWidget* window) : m_window(window) { qtui::KeepPlaceOf(window); }
  ~OpenedForTheSite() { qtui::CloseForm(m_window, false); }
  OpenedForTheSite(const OpenedForTheSite&) = delete;
  OpenedForTheSite& operator=(const OpenedForTheSite&) = delete;
  // The step closed it itself.
  void closed() { m_window = nullptr; }

 private:
  QPointer<QWidget> m_window;
};

// ---- roster and report sheets

void writeRosterPage(const QString& folder) {
  model::SheetGrids& s = model::sheets();
  const QString plain = QStringLiteral("<table><tbody>");
  const auto tally = [](const char16_t* caption, const QString& opening, grid::Grid& g) {
    return QStringLiteral("<div class='sumTab'>") + QString::fromUtf16(caption) +
           QStringLiteral("<br>") + kCrLf + tableOf(opening, g) + QStringLiteral("</div>");
  };
  // Each grid's rows end with their own line end; an empty line follows.
  const QString rows =
      QStringLiteral("<table class='総合シフト表'><tbody>") + FlxToHtmlRows(s.flxSheet) + kCrLf +
      QStringLiteral("<tr><td><h2>割当数</h2></td></tr>") + FlxToHtmlRows(s.flxAllocate) + kCrLf;
  // The allotment rows stand in the same table as the roster, which is therefore closed only here,
  // after both grids.
  const QStringList body = {
      rows + QStringLiteral("</tbody></table>"),
      QStringLiteral("<br><br>"),
      QStringLiteral("<h2>集計表</h2>"),
      tally(u"今期計", QStringLiteral("<table class='集計表'><tbody>"), s.flxSummary),
      tally(u"累計", plain, s.flxSumTotal),
      tally(u"前期下旬10日", plain, s.flxPast10),
      tally(u"過去計", plain, s.flxSumPast),
  };
  writeBodyPage(folder + QStringLiteral("index.html"), body.join(kCrLf));
}

template <class Sheet>
Sheet* sheetWindow(const char16_t* formName) {
  // A null result and a window of another type both come out of the cast as null and raise the
  // same error.
  auto* sheet = dynamic_cast<Sheet*>(views::OpenSheetForm(QString::fromUtf16(formName)));
  if (!sheet) vb::raise(kObjectRequired);
  return sheet;
}

// The labels are matched to the sheet's combo box by position alone, so they have to run in the
// order of its entries, from shift 1 on.
QStringList shiftNames() {
  const model::PeriodState& p = model::period();
  QStringList l;
  for (int i = 1; i <= p.Shift_Cnt; ++i)
    l << exporting::htmlText(p.ShiftTable(i, model::shiftcol::勤務名).toString());
  return l;
}

QStringList periodDays() {
  const model::PeriodState& p = model::period();
  QStringList l;
  // Day 1 is the start date itself, hence the - 1: a period of 28 days ends at serial + 27.
  for (int i = 1; i <= p.Day_Cnt; ++i)
    l << vb::Format(vb::Variant(vb::Date{p.PeriodStartDate.serial + i - 1}),
                    QStringLiteral("yyyy/mm/dd(aaa)"));
  return l;
}

// The member of row `row` as the person sheet's list names them: Id, a
// blank and the name.
QString memberLabel(int row) {
  const model::PeriodState& p = model::period();
  return exporting::htmlText(p.MemberList(row, model::membercol::Id).toString() + u' ' +
                             p.MemberList(row, model::membercol::氏名).toString());
}

QStringList memberLabels() {
  QStringList l;
  for (int i = 1; i <= model::period().Member_Cnt; ++i) l << memberLabel(i);
  return l;
}

// The pointer to member tells which combo box of the sheet lists the pages, so one function serves
// sheets of different types; the labels have to follow that box's order.
template <class Sheet>
void writeSeries(const QString& folder, QProgressBar& pageBar, const char16_t* formName,
                 QComboBox* Sheet::*list, const QStringList& labels, const char16_t* title,
                 const QString& extra = {}) {
  Sheet* sheet = sheetWindow<Sheet>(formName);
  // A sheet the user has open keeps the size the user gave it.
  if (!sheet->isVisible()) qtui::KeepPlaceOf(sheet);
  WriteSheetPages(folder, sheet, sheet->*list, labels, QString::fromUtf16(title), pageBar, extra);
}

QString periodText() {
  const model::PeriodState& p = model::period();
  const QString pattern = QStringLiteral("yyyy/mm/dd");
  return vb::Format(vb::Variant(p.PeriodStartDate), pattern) + QStringLiteral("～") +
         vb::Format(vb::Variant(p.PeriodEndDate), pattern);
}

// Puts members 1 to Member_Cnt on one page: the person sheet's combo box is stepped through, and
// the grid is turned into a table after each choice.
void writePrintPage(const QString& folder) {
  // The empty first entry makes the joined text begin with a line end, parting it from the common
  // head lines.
  QStringList l = {
      QString(),
      QStringLiteral("<Title>個人別</TITLE>"),
      QStringLiteral("<link rel='stylesheet' type='text/css' href='../html-parts/style.css'>"),
      QStringLiteral("<script type='text/javascript' src='../html-parts/jquery.js'></script>"),
      QStringLiteral("<script type='text/javascript' src='../html-parts/js.js'></script>"),
      QStringLiteral("</HEAD>"),
      QStringLiteral("<BODY id='印刷-個人別'>"),
  };
  // Read without being shown, built for this run from the roster as it is,
  // and closed after, so that no window of the build stays to store its size.
  auto* sheet = sheetWindow<views::frmSheet_個人別>(u"frmSheet_個人別");
  const OpenedForTheSite opened(sheet);
  // Choosing the entry that is current already signals no change in a combo box, so without this
  // the first member could be written from an old grid.
  sheet->Reload();
  for (int i = 1; i <= model::period().Member_Cnt; ++i) {
    // Members count from 1 and combo entries from 0; the box has to list the members in roster
    // order, or heading and grid would differ.
    sheet->cmbName->setCurrentIndex(i - 1);
    l << QString() << QStringLiteral("<div>")
      << QStringLiteral("  <h3>") + memberLabel(i) + QStringLiteral("<span>") + periodText() +
             QStringLiteral("</span></h3>")
      << tableOf(QStringLiteral("<table class='個人別'><tbody>"), sheet->grid)
      << QStringLiteral("</div>");
  }
  l << QStringLiteral("</BODY>");
  writeSitePage(
      folder + QStringLiteral("print.html"),
      commonHeadLines(kGroupPartsPrefix) + l.join(kCrLf) + kCrLf + QStringLiteral("</HTML>"));
}

// ---- condition tables and pictures

// Shown windows draw through pending events; the pause lets them settle.
void settle() {
  ui::services().doEvents();
  common::WaitMs(100);
}

template <class W>
W* conditionWindow(QWidget* (*maker)(QWidget*)) {
  auto* w = dynamic_cast<W*>(maker(nullptr));
  if (!w) vb::raise(kObjectRequired);
  return w;
}

// Groups 6 and 7: the window's grid once its loading has ended.
template <class W>
void writeConditionTable(const QString& folder, QWidget* (*maker)(QWidget*)) {
  QPointer<W> w = conditionWindow<W>(maker);
  OpenedForTheSite opened(w);
  // An empty Tag means the window is still loading. The loop ends when Tag is filled or when the
  // window is destroyed, which the events run here can bring about.
  while (w && w->Tag.isEmpty()) {
    ui::services().doEvents();
    if (w && w->Tag.isEmpty()) common::WaitMs(100);
  }
  if (!w) vb::raise(kObjectRequired);
  const QString body = tableOf(QStringLiteral("<table style='margin-left:20px;'><tbody>"), w->grid);
  qtui::CloseForm(w, false);
  // Tells the guard that the window has been closed here, so that its destructor does not close it
  // a second time; an error before this line leaves the closing to the guard.
  opened.closed();
  writeBodyPage(folder + QStringLiteral("index.html"), body);
}

void writeShiftTypesPage(const QString& folder) {
  auto* w = conditionWindow<conditions::frm勤務種別>(conditions::make勤務種別);
  OpenedForTheSite opened(w);
  w->show();
  const QString text =
      exporting::GridsToHtmlPage({&w->flx勤務種別表->grid()}, exporting::kSitePartsPrefix);
  w->cmd閉じる_Click();
  opened.closed();
  writeSitePage(folder + QStringLiteral("shifts.html"), text);
}

// One picture of a picture page: the tab it selects first (0 for none),
// the part it captures, its file name after "shift_" and its heading.
struct Shot {
  int tab;
  // Called only when the picture is due, after the tab is selected, so it can return a part that
  // depends on the window's state.
  std::function<QWidget*()> part;
  const char16_t* file;
  const char16_t* heading;
};

QString imageLine(const Shot& s) {
  return QString::fromUtf16(s.heading) + QStringLiteral("<img src='shift_") +
         QString::fromUtf16(s.file) + QStringLiteral("'>");
}

// Shows the window, takes its pictures in order and unloads it; a tab is
// selected through `select`, as a click on it does.
void takePictures(const QString& folder, QWidget* window, const std::vector<Shot>& shots,
                  const std::function<void(int tab)>& select) {
  // settle() runs events in which the window may be closed and destroyed; this pointer then reads
  // null.
  QPointer<QWidget> w = window;
  OpenedForTheSite opened(w);
  w->show();
  settle();
  for (const Shot& s : shots) {
    if (!w) vb::raise(kObjectRequired);
    if (s.tab > 0) select(s.tab);
    settle();
    // Asked again after the pause: the part functions hold a bare window pointer and must not run
    // once the window has gone.
    const QImage picture = captureShownPart(w ? s.part() : nullptr);
    // A failed capture has nothing to write; the page keeps the reference.
    if (!picture.isNull())
      SavePictureAsGif(picture, folder + QStringLiteral("shift_") + QString::fromUtf16(s.file));
  }
}

void writeShiftTypePictures(const QString& folder) {
  auto* w = conditionWindow<conditions::frm勤務種別>(conditions::make勤務種別);
  const std::vector<Shot> shots = {
      {1, [w] { return w->fraTabStrip[0]; }, u"syubetu.gif", u"<h2>勤務種別表</h2>"},
      {2, [w] { return w->fraTabStrip[1]; }, u"seigenu.gif", u"<h2>勤務制限表</h2>"},
  };
  takePictures(folder, w, shots, [w](int tab) { w->selectTab(tab); });
  writeBodyPage(
      folder + QStringLiteral("index.html"),
      QStringList{imageLine(shots[0]), QStringLiteral("<hr>"), imageLine(shots[1])}.join(kCrLf));
}

void writeStaffingPictures(const QString& folder) {
  auto* w = conditionWindow<conditions::frm要員設定>(conditions::make要員設定);
  // Turns a tab number into the function that returns its frame: tab 3 gives frTab[2], while
  // selectTab takes the 3 itself.
  const auto tabPage = [w](int tab) {
    return [w, tab] { return static_cast<QWidget*>(w->frTab[tab - 1]); };
  };
  const std::vector<Shot> shots = {
      {0, [w] { return static_cast<QWidget*>(w->flx要員設定); }, u"yoin.gif", u"<h2>要員設定</h2>"},
      {1, tabPage(1), u"yoin-kinsi.gif", u"<h2>メンバー組み合わせ禁止</h2>"},
      {2, tabPage(2), u"yoin-hissu.gif", u"<h2>メンバー組み合わせ必須</h2>"},
      {3, tabPage(3), u"yoin-youbi.gif", u"<h2>曜日別条件</h2>"},
      {4, tabPage(4), u"yoin-script.gif", u"<h2>ユーザースクリプト</h2>"},
      {5, tabPage(5), u"yoin-kobetu.gif", u"<h2>個別条件設定</h2>"},
  };
  takePictures(folder, w, shots, [w](int tab) { w->selectTab(tab); });
  // Only the first heading stands on a line of its own; a rule follows
  // every picture.
  QStringList body = {QString::fromUtf16(shots[0].heading),
                      QStringLiteral("<img src='shift_yoin.gif'>"), QStringLiteral("<hr>")};
  for (size_t k = 1; k < shots.size(); ++k) body << imageLine(shots[k]) << QStringLiteral("<hr>");
  writeBodyPage(folder + QStringLiteral("index.html"), body.join(kCrLf));
}

void writeSettingsPictures(const QString& folder) {
  auto* w = conditionWindow<settings::frm動作設定>(settings::make動作設定);
  const auto tabPage = [w](int tab) { return [w, tab] { return w->page(tab - 1); }; };
  const std::vector<Shot> shots = {
      {1, tabPage(1), u"hiduke.gif", u"<h2>日付設定</h2>"},
      {2, tabPage(2), u"sakusei.gif", u"<h2>シフト作成時設定</h2>"},
      {3, tabPage(3), u"dousa.gif", u"<h2>書式・動作設定</h2>"},
      {4, tabPage(4), u"kyujitu.gif", u"<h2>休日設定</h2>"},
      {5, tabPage(5), u"holiday.gif", u"<h2>祝日表</h2>"},
      {6, tabPage(6), u"alldata.gif", u"<h2>全勤務データ</h2>"},
      {7, tabPage(7), u"customize.gif", u"<h2>カスタマイズ</h2>"},
  };
  // This window's selectTab counts from 0, unlike those in the two writers above: the shot for tab
  // 6 selects 5 and captures page(5).
  takePictures(folder, w, shots, [w](int tab) { w->selectTab(tab - 1); });
  // Rules stand only between the pictures here: seven images, six rules.
  QStringList body;
  for (const Shot& s : shots) body << imageLine(s);
  writeBodyPage(folder + QStringLiteral("index.html"),
                body.join(kCrLf + QStringLiteral("<hr>") + kCrLf));
}

}  // namespace

// Steps through the list from its first entry to its last and writes the grid each choice gives as
// 1.html, 2.html and so on. Each page carries a selection box of all the pages, in which an
// option's value is the page's number. The sheet is shown, reloaded and finally closed here, so
// the caller must not use it afterwards.
void WriteSheetPages(const QString& folder, views::ReportSheet* sheet, QComboBox* list,
                     const QStringList& labels, const QString& title, QProgressBar& pageBar,
                     const QString& extra) {
  // Declared before the guard that refers to it, so it still exists when the guard runs; it turns
  // null if the sheet is destroyed during the series.
  const QPointer<views::ReportSheet> alive(sheet);
  // However the series ends, the sheet draws again and goes.
  const auto unload = qScopeGuard([&alive] {
    if (!alive) return;
    alive->grid.setRedraw(true);
    qtui::CloseForm(alive, false);
  });
  sheet->show();
  ui::services().doEvents();
  // Every page is built in this run from the roster as it is: also the
  // entry the sheet shows already, which choosing it again does not build.
  sheet->Reload();
  // Drawing stays off while the grid is refilled for page after page; the guard turns it on again
  // even after an error.
  sheet->grid.setRedraw(false);
  // The combo box sets the number of pages. With no entries, the range 0 to 0 makes Qt show a busy
  // bar, and no page is written.
  const int n = list->count();
  pageBar.setRange(0, n);
  pageBar.setValue(0);
  // Checked before the first page, since labels[j - 1] would otherwise run past the end. Surplus
  // labels are ignored.
  if (labels.size() < n) vb::raise(vb::errSubscriptRange);
  for (int i = 1; i <= n; ++i) {
    list->setCurrentIndex(i - 1);
    QStringList body = {QStringLiteral("<SELECT id='Sel' onChange='replaceHref(Sel.value)'>")};
    // Page 2 of 3 lists the values 1, 2 and 3 and marks 2 as Selected. The label goes in last, so
    // a percent sign and digit inside it are not taken for a marker.
    for (int j = 1; j <= n; ++j)
      body << QStringLiteral("<OPTION value=%1%2>%3</OPTION>")
                  .arg(j)
                  .arg(j == i ? QStringLiteral(" Selected") : QString())
                  .arg(labels[j - 1]);
    body << QString() << QStringLiteral("</SELECT>") + extra << QString()
         << tableOf(QStringLiteral("<table style='margin-left:20px;' class='") + title +
                        QStringLiteral("'><tbody>"),
                    sheet->grid);
    writeBodyPage(folder + QString::number(i) + QStringLiteral(".html"), body.join(kCrLf));
    pageBar.setValue(i);
  }
}

int SavePictureAsGif(const QImage& picture, const QString& fileName) {
  return qtui::writeGif(fileName, picture) ? 0 : -1;
}

// Captures a widget and cuts the picture down to what lies on its screen; a null image means that
// the capture failed or that nothing of the widget is on the screen.
QImage captureShownPart(QWidget* part) {
  QImage picture;
  if (qtui::CaptureWindow(part, &picture) != 0) return QImage();
  const QPoint origin = part->mapToGlobal(QPoint(0, 0));
  QRect shown(origin, part->size());
  if (const QScreen* screen = part->screen()) shown = shown.intersected(screen->geometry());
  if (shown.isEmpty()) return QImage();
  const qreal ratio = picture.devicePixelRatio();
  const QRect local = shown.translated(-origin);
  // The rectangles are in logical pixels, the picture in device pixels. A part of 400 x 300 at
  // (-100, 50) on a large screen starting at (0, 0) shows 300 x 300 from local (100, 0); at ratio
  // 1.5 that cuts 450 x 450 from (150, 0).
  return picture.copy(QRect((local.topLeft() * ratio), local.size() * ratio));
}

// Runs the writer for one step. The writers append file names straight to `folder`, so it has to
// end with its separator, and only the five series move pageBar. An error raised by a writer
// passes through to the caller.
void writeGroupPages(SiteStep step, const QString& folder, QProgressBar& pageBar) {
  switch (step) {
    case SiteStep::Group1:
      return writeRosterPage(folder);
    case SiteStep::Group2:
      return writeSeries<views::frmSheet_シフト別>(folder, pageBar, u"frmSheet_シフト別",
                                                   &views::frmSheet_シフト別::cmb勤務, shiftNames(),
                                                   u"シフト別人員");
    // The two labels are fixed, so a separator box with more than two entries makes
    // WriteSheetPages raise.
    case SiteStep::Group8:
      return writeSeries<views::frmSheet_シフト一覧>(
          folder, pageBar, u"frmSheet_シフト一覧", &views::frmSheet_シフト一覧::cmbSeparator,
          {QStringLiteral("改行"), QStringLiteral("／")}, u"シフト一覧");
    case SiteStep::Group3:
      return writeSeries<views::frmSheet_日別>(folder, pageBar, u"frmSheet_日別",
                                               &views::frmSheet_日別::cmbDate, periodDays(),
                                               u"日別要員");
    case SiteStep::Group4:
      return writeSeries<views::frmSheet_時間帯表>(folder, pageBar, u"frmSheet_時間帯表",
                                                   &views::frmSheet_時間帯表::cmbDate, periodDays(),
                                                   u"時間帯表");
    case SiteStep::Group5:
      return writeSeries<views::frmSheet_個人別>(
          folder, pageBar, u"frmSheet_個人別", &views::frmSheet_個人別::cmbName, memberLabels(),
          u"個人別",
          QStringLiteral("<span><a href='print.html' target='_blank' style='margin-left:20px;'>"
                         "印刷用ページ（全メンバー）</a></span>"));
    // Writes print.html, which the link in the Group5 pages names without a path: both steps need
    // the same folder.
    case SiteStep::Group5Print:
      return writePrintPage(folder);
    case SiteStep::Group6:
      return writeConditionTable<conditions::frm不可勤務>(folder, conditions::make不可勤務);
    case SiteStep::Group7:
      return writeConditionTable<conditions::frm予約勤務>(folder, conditions::make予約勤務);
    case SiteStep::ShiftTypes:
      return writeShiftTypesPage(folder);
    case SiteStep::Group9:
      return writeShiftTypePictures(folder);
    case SiteStep::Group10:
      return writeStaffingPictures(folder);
    case SiteStep::Group11:
      return writeSettingsPictures(folder);
  }
}

}  // namespace reports
