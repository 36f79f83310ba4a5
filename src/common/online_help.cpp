#include "common/online_help.h"

#include <QUrl>

#include "common/conf_file.h"
#include "common/ui_services.h"

namespace common {

namespace {

// The manual's folder on the site.
const QString kManual = QStringLiteral("web_dl/orvalink/orvahelp/");

QString siteUrl(const QString& path) { return confValue(QStringLiteral("helpbase")) + path; }

bool isWebAddress(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  return u.isValid() && !u.host().isEmpty() &&
         (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

void showUnreachable(const QString& message, const QString& title) {
  ui::UiServices& ui = ui::services();
  if (!message.isEmpty())
    ui.msgBox(QString(message).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")), ui::vbOKOnly,
              title);
  else
    ui.msgBox(QStringLiteral("インターネットに接続されていないようです。"), ui::vbOKOnly,
              QStringLiteral("オンラインヘルプ不可"));
}

}  // namespace

// The browser failing to open stands for the platform's "no internet": there
// is no other check of the connection here.
void OpenOnlineHelp(const QString& url, const QString& message, const QString& title) {
  if (!ui::services().openExternal(url)) showUnreachable(message, title);
}

QString HelpUrl(const QString& path) { return siteUrl(kManual + path); }

void OpenHelpPage(const QString& path) { OpenSitePage(kManual + path); }

void OpenSitePage(const QString& path) {
  // A Conf.txt that cannot be read names no site: that is the cause, not
  // the connection.
  QString unreadable;
  const QString url = confValue(QStringLiteral("helpbase"), nullptr, &unreadable) + path;
  if (!unreadable.isEmpty()) {
    ui::services().msgBox(
        QStringLiteral("ヘルプの場所を設定ファイルから読み込めませんでした。\r\n\r\n") + unreadable,
        ui::vbOKOnly, QStringLiteral("オンラインヘルプ不可"));
    return;
  }
  if (isWebAddress(url))
    OpenOnlineHelp(url, QString(), QString());
  else
    showUnreachable(QString(), QString());
}

}  // namespace common
