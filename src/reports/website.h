#pragma once
// The web site of the current period: the folder "ShiftHtml" under the
// output folder HTML_PATH holds a frameset with a menu bar, a start page,
// the page groups chosen in HTML_ITEM and a copy of the program's
// html-parts. Every run removes the previous site first.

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
// Writes the site and reports its time and size. The progress window stands
// just above `dialog` (when given); its cancel button stops the run at the
// next group. Settings that cannot be read write nothing, and say so.
void CreateWebsite(const QWidget* dialog = nullptr);

}  // namespace reports
