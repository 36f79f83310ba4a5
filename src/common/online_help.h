#pragma once
// Pages of the online manual, opened in the browser.

#include <QString>

namespace common {

// Opens the address in the browser. When it cannot be opened, shows
// `message` (the two characters "\n" in it become line breaks) under
// `title`, or, without a message, that the internet seems unreachable.
void OpenOnlineHelp(const QString& url, const QString& message, const QString& title);

// A page of the online manual: the Conf.txt key "helpbase" (the site) joined
// to the manual's folder and `path`.
QString HelpUrl(const QString& path);
// Opens the page with OpenOnlineHelp's notice when it cannot.
void OpenHelpPage(const QString& path);
// Opens `path` below the site of the manual ("helpbase") in the same way.
// Only an http or https address is handed to the desktop: a base address of
// another scheme counts as unreachable.
void OpenSitePage(const QString& path);

}  // namespace common
