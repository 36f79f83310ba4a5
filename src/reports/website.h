#pragma once
// The web site of the current period: the folder "ShiftHtml" under the
// output folder HTML_PATH holds a frameset with a menu bar, a start page,
// the page groups chosen in HTML_ITEM and a copy of the program's
// html-parts. Each build writes a whole new site beside the last one, which
// it replaces only when whole, in one step, so that the folder always holds
// one whole site; it first removes the hidden folders that builds ended
// before their end (killed, a power cut) left beside it.

#include <QString>
#include <optional>

class QWidget;

namespace reports {

// What T_保守 keeps of the site: HTML_ITEM and HTML_PATH as stored (Null
// read as "").
struct SiteSettings {
  QString item;
  QString folder;
};
// The settings of the site; nullopt when they could not be read (never
// the empty values of "none stored" then).
std::optional<SiteSettings> ReadSiteSettings();

// The output folder a stored or shown text names: surrounding quotes
// removed, a relative path under the program folder; "" when the text is
// empty or names no existing folder.
QString resolveHtmlFolder(const QString& text);
// A page of the site: CP932 bytes, characters that CP932 lacks as numeric
// character references; a file of that name is replaced.
void writeSitePage(const QString& path, const QString& text);
// 作成開始: the dialog's `choices` stored (when given), the period read
// again and the site written, one read from the first of them to the last
// page. A read that fails, or choices that cannot be stored, stop it: the
// last site stays as it was, nothing is said done, and the user is told
// once what could not be read (the loads and windows it runs through say
// nothing of their own). Otherwise the new site takes the last one's place,
// and its time and size are reported. The progress window stands just above
// `dialog` (when given); its cancel button stops the run at the next group,
// the last site kept. The windows the pictures pass through store no size
// or tab.
void CreateWebsite(const QWidget* dialog = nullptr,
                   const std::optional<SiteSettings>& choices = std::nullopt);

}  // namespace reports
