#pragma once
// Pages of the online manual, opened in the browser.

#include <QString>

namespace common {

// Opens the address in the browser. When it cannot be opened, shows
// `message` (the two characters "\n" in it become line breaks) under
// `title`, or, without a message, that the internet seems unreachable.
void OpenOnlineHelp(const QString& url, const QString& message, const QString& title);

}  // namespace common
