#pragma once
// A page shown in the default browser: written with its style sheets and
// scripts into the program's folder on the user's desktop and opened by its
// file address.

#include <QString>

namespace exporting {

// "tmp-" + the program's title in the desktop folder, or in the user's cache
// folder when there is no desktop.
QString browserFolder();
// The page around `html` (see GridsToHtmlPage with kBrowserPartsPrefix);
// title and subtitle are escaped, the extra CSS goes into the page's style.
QString browserPageText(const QString& html, const QString& title, const QString& subtitle,
                        const QString& extraCss);
// Characters that CP932 lacks as numeric character references, so that the
// page keeps them.
QString withCharacterReferences(const QString& text);
// Writes "tmp-" + title + ".html" and a fresh copy of the html-parts into
// browserFolder(), readable by the owner only, and opens the page.
void DspInBrowser(const QString& html, const QString& title, const QString& subtitle,
                  const QString& extraCss);

}  // namespace exporting
