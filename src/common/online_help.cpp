#include "common/online_help.h"

#include "common/ui_services.h"

namespace common {

// The browser failing to open stands for the platform's "no internet": there
// is no other check of the connection here.
void OpenOnlineHelp(const QString& url, const QString& message, const QString& title) {
  ui::UiServices& ui = ui::services();
  if (ui.openExternal(url)) return;
  if (!message.isEmpty())
    ui.msgBox(QString(message).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")), ui::vbOKOnly,
              title);
  else
    ui.msgBox(QStringLiteral("インターネットに接続されていないようです。"), ui::vbOKOnly,
              QStringLiteral("オンラインヘルプ不可"));
}

}  // namespace common
