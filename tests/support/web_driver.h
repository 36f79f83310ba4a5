#pragma once
// Drives a headless Chromium through chromedriver (WebDriver): opens pages,
// runs scripts and reads the browser's console. Everything the browser
// writes stays in a temporary folder removed with the driver; the network
// is never used beyond 127.0.0.1.

#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class WebDriver {
 public:
  // Starts chromedriver and a browser session; error() says why when
  // ok() is false (the programs missing, the session refused).
  WebDriver();
  ~WebDriver();
  WebDriver(const WebDriver&) = delete;
  WebDriver& operator=(const WebDriver&) = delete;

  bool ok() const { return !m_session.isEmpty(); }
  QString error() const { return m_error; }

  // Opens the address and waits until the page has loaded.
  bool navigate(const QString& url);
  // The value of a script run in the page ("return …;").
  QJsonValue execute(const QString& script);
  // The browser's console entries since the last call, as "LEVEL message".
  QStringList consoleEntries();
  // What the browser's window shows, as PNG bytes (empty on failure).
  QByteArray screenshot();

 private:
  QJsonValue command(const QByteArray& method, const QString& path, const QJsonValue& body);

  QTemporaryDir m_dir;
  QProcess m_driver;
  quint16 m_port = 0;
  QString m_session;
  QString m_error;
};

}  // namespace testsupport
