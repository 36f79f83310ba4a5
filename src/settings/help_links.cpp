/*
 * Connects the small "?" labels of the settings pages to pages of the manual, and makes the copy
 * button for a grid. A help label carries its key as its object name; on a mouse release that name
 * is looked up in a fixed table and the path found is passed to OpenHelpPage. The copy button
 * works on its own: it checks the state of the shown rows at each click and then copies the
 * recordset to the clipboard.
 */
#include "settings/help_links.h"

#include <QPushButton>
#include <QTableView>
#include <utility>

#include "common/data_stamp.h"
#include "common/online_help.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "views/clipboard_copies.h"

namespace settings {

namespace {

// Maps a label's object name to a page and anchor. Names must be unique, since the search stops at
// the first match, but several may share one target, as Label51, Label52 and Label72 do. A label
// renamed on its tab must be renamed here too.
constexpr std::pair<const char16_t*, const char16_t*> kHelpLinks[] = {
    {u"Label1", u"joken_settei/kaisi_bi.htm#kijun_bi"},
    {u"hlpHtml", u"joken_settei/kaisi_bi.htm#kaisi_bi"},
    {u"Label56", u"settei/index.html#dousa_jogen_renzoku_nissu"},
    {u"Label57", u"settei/index.html#dousa_jogen_renzoku_yasumi"},
    {u"Label58", u"settei/index.html#day_over"},
    {u"Label59", u"settei/index.html#dousa_kinmu_syuchu"},
    {u"Label61", u"settei/index.html#dousa_yasumi_color"},
    {u"Label60", u"settei/index.html#dousa_jogen_week"},
    {u"Label54", u"settei/index.html#dousa_syokichi_siyo"},
    {u"Label55", u"settei/index.html#dousa_ruikei_siyo"},
    {u"Label51", u"settei/index.html#dousa_jido_chosei_nissu"},
    {u"Label52", u"settei/index.html#dousa_jido_chosei_nissu"},
    {u"Label72", u"settei/index.html#dousa_jido_chosei_nissu"},
    {u"Label71", u"settei/index.html#optimize-level"},
    {u"hlpFormatDay", u"settei/index.html#FormatDay"},
    {u"Label15", u"settei/index.html#dousa_background"},
    {u"hlp過去参照スパン", u"settei/index.html#dousa_kako_sansyo"},
    {u"Label17", u"settei/index.html#dousa_kako_sansyo"},
    {u"hlp経過表示", u"settei/index.html#dousa_keika_hyouji"},
    {u"lblシフト表非初期化", u"settei/index.html#shift_no_clear"},
    {u"Label49", u"settei/index.html#auto-load"},
    {u"Label48", u"settei/index.html#dousa_houhou_background"},
    {u"Label47", u"settei/index.html#dousa_day_fix"},
    {u"Label46", u"settei/index.html#dousa_houhou_fukakinmu"},
    {u"Label44", u"settei/index.html#dousa_sheet_jikan_syukei"},
    {u"Label41", u"settei/index.html#dousa_sheet_magnify"},
    {u"Label42", u"settei/index.html#dousa_try_count"},
    {u"Label43", u"settei/index.html#dousa_auto_retry"},
    {u"Label45", u"settei/index.html#dousa_kyureki"},
    {u"Label50", u"settei/index.html#dousa_disp_pos"},
    {u"Label53", u"settei/index.html#holiday"},
    {u"Label63", u"settei/index.html#dousa_youin1"},
    {u"Label64", u"settei/index.html#dousa_youin2"},
    {u"Label65", u"settei/index.html#dousa_rokuyo"},
    {u"Label66", u"settei/index.html#kyujitu-sitei"},
    {u"Label62", u"settei/index.html#dousa_national-holidays"},
    // The manual's anchor is spelled so.
    {u"Label73", u"settei/index.html#update-national-hoplidays"},
    {u"Label67", u"settei/index.html#dousa_alldata"},
    {u"Label68", u"customize/custom_query.htm"},
};

}  // namespace

// Compares names exactly, including case, and gives an empty string for a name that is not in the
// table.
QString HelpPath(const QString& labelName) {
  for (const auto& [name, path] : kHelpLinks)
    if (labelName == QString::fromUtf16(name)) return QString::fromUtf16(path);
  return {};
}

HelpLabel::HelpLabel(const QString& name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
  // The object name is the lookup key read at each click, so changing it later changes the page
  // that opens.
  setObjectName(name);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral("color: #0000c0"));
}

void HelpLabel::mouseReleaseEvent(QMouseEvent* e) {
  // Qt does not support exceptions passing out of an event handler, so the whole body runs inside
  // the reporting wrapper. The button is not tested, so a release of any mouse button opens the
  // page.
  qtui::runReportingErrors(this, [&] {
    QLabel::mouseReleaseEvent(e);
    common::OpenHelpPage(HelpPath(objectName()));
  });
}

// The recordset is captured by reference and the grid as a pointer, so both must live as long as
// the button can be clicked. The struct shown is copied, but what its read member points to must
// stay valid as well.
QPushButton* makeCopyButton(const QString& name, QWidget* parent, QTableView* grid,
                            db::Recordset& rs, const ShownRowsRead& shown) {
  auto* b = new QPushButton(QStringLiteral("コピー"), parent);
  b->setObjectName(name);
  b->setToolTip(qtui::kCopyTip);
  QObject::connect(
      b, &QPushButton::clicked, b, qtui::reportErrors(b, [b, grid, &rs, shown] {
        // A null read means there is no row state to check, and the copy goes ahead. Otherwise the
        // state is looked at on each click, not when the button is made, and a refusal ends the
        // click before anything is copied.
        if (shown.read && common::RefuseUnreadRows(*shown.read, QStringLiteral("コピーできません"),
                                                   shown.whatToDo))
          return;
        b->setEnabled(false);
        reports::CopyRsToClipboard(grid, rs);
        b->setEnabled(true);
      }));
  return b;
}

}  // namespace settings
