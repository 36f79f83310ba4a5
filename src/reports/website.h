#pragma once
// The web site of the current period: the folder "ShiftHtml" under the
// output folder HTML_PATH holds a frameset with a menu bar, a start page,
// the page groups chosen in HTML_ITEM and a copy of the program's
// html-parts. Every run removes the previous site first.

#include <QString>

class QWidget;

namespace reports {

// The output folder a stored or shown text names: surrounding quotes
// removed, a relative path under the program folder; "" when the text is
// empty or names no existing folder.
QString resolveHtmlFolder(const QString& text);
// A page of the site: CP932 bytes, characters that CP932 lacks as numeric
// character references; a file of that name is replaced.
void writeSitePage(const QString& path, const QString& text);
// Writes the site and reports its time and size. The progress window stands
// just above `dialog` (when given); its cancel button stops the run at the
// next group.
void CreateWebsite(const QWidget* dialog = nullptr);

}  // namespace reports
