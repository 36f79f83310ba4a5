/*
 * Runs chromedriver as a child process and talks to it over HTTP on the local host, blocking until
 * each answer is in. The constructor finds the programs, starts the driver on a free port and
 * opens a session; each later call to the browser goes through command(), which sends one request
 * and unpacks the answer. m_session stays empty if the start fails, and the calls that reach the
 * page need it. m_error belongs to the latest request: a failure sets it and a success clears it.
 */
#include "support/web_driver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/private_environment.h"

namespace testsupport {

namespace {

// A browser session starts slowly on a busy machine; the limit only ends a
// wait that would never end.
constexpr int kWaitMs = 120000;

// A port free at the moment of asking.
quint16 freePort() {
  // Port 0 lets the system choose. The probe closes on return, which frees the port for
  // chromedriver.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

WebDriver::WebDriver() {
  const QString driver = QStandardPaths::findExecutable(QStringLiteral("chromedriver"));
  const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (driver.isEmpty() || browser.isEmpty()) {
    m_error = QStringLiteral("chromium or chromedriver is not installed");
    return;
  }
  // The browser's profile, caches and temporary files stay in our folder.
  m_driver.setProcessEnvironment(privateEnvironment(m_dir.path()));
  // Both streams in one, as readAll below reads standard output only.
  m_driver.setProcessChannelMode(QProcess::MergedChannels);
  m_port = freePort();
  m_driver.start(driver, {QStringLiteral("--port=%1").arg(m_port)});
  QByteArray output;
  // kWaitMs limits each wait for more output, not the whole start; the loop also ends if the
  // driver exits early, and then the text so far goes into m_error.
  while (!output.contains("started successfully") && m_driver.waitForReadyRead(kWaitMs))
    output += m_driver.readAll();
  if (!output.contains("started successfully")) {
    m_error = QStringLiteral("chromedriver did not start: ") + QString::fromLocal8Bit(output);
    return;
  }
  const QJsonArray args{
      QStringLiteral("--headless"),
      QStringLiteral("--no-sandbox"),
      QStringLiteral("--disable-gpu"),
      QStringLiteral("--disable-quic"),
      QStringLiteral("--no-first-run"),
      QStringLiteral("--disable-background-networking"),
      QStringLiteral("--disable-component-update"),
      QStringLiteral("--disable-sync"),
      QStringLiteral("--disable-dev-shm-usage"),
      QStringLiteral("--user-data-dir=") + m_dir.path() + QStringLiteral("/profile")};
  const QJsonObject options{{QStringLiteral("binary"), browser}, {QStringLiteral("args"), args}};
  // Without the ALL level for the browser log, consoleEntries() might miss the lower levels.
  const QJsonObject always{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                           {QStringLiteral("goog:chromeOptions"), options},
                           {QStringLiteral("goog:loggingPrefs"),
                            QJsonObject{{QStringLiteral("browser"), QStringLiteral("ALL")}}}};
  const QJsonValue value =
      command("POST", QStringLiteral("/session"),
              QJsonObject{{QStringLiteral("capabilities"),
                           QJsonObject{{QStringLiteral("alwaysMatch"), always}}}});
  m_session = value[QStringLiteral("sessionId")].toString();
  if (m_session.isEmpty() && m_error.isEmpty())
    m_error = QString::fromUtf8(QJsonDocument(value.toObject()).toJson());
}

// The session is ended first so that the browser closes; then the driver should be gone before
// m_dir, destroyed after this body, removes the folder they write to.
WebDriver::~WebDriver() {
  if (!m_session.isEmpty()) command("DELETE", QStringLiteral("/session/") + m_session, {});
  if (m_driver.state() != QProcess::NotRunning) {
    m_driver.terminate();
    if (!m_driver.waitForFinished(kWaitMs)) {
      m_driver.kill();
      m_driver.waitForFinished(kWaitMs);
    }
  }
}

bool WebDriver::navigate(const QString& url) {
  command("POST", QStringLiteral("/session/%1/url").arg(m_session),
          QJsonObject{{QStringLiteral("url"), url}});
  return m_error.isEmpty();
}

// A failed call gives a null value, and so does a script that returns nothing; error() tells the
// two apart.
QJsonValue WebDriver::execute(const QString& script) {
  return command(
      "POST", QStringLiteral("/session/%1/execute/sync").arg(m_session),
      QJsonObject{{QStringLiteral("script"), script}, {QStringLiteral("args"), QJsonArray()}});
}

QStringList WebDriver::consoleEntries() {
  const QJsonValue entries =
      command("POST", QStringLiteral("/session/%1/se/log").arg(m_session),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("browser")}});
  QStringList out;
  for (const QJsonValue& e : entries.toArray())
    out << e[QStringLiteral("level")].toString() + u' ' + e[QStringLiteral("message")].toString();
  return out;
}

QByteArray WebDriver::screenshot() {
  const QJsonValue value =
      command("GET", QStringLiteral("/session/%1/screenshot").arg(m_session), {});
  return QByteArray::fromBase64(value.toString().toLatin1());
}

// One request on a connection of its own; the answer's "value", or
// undefined with error() set.
QJsonValue WebDriver::command(const QByteArray& method, const QString& path,
                              const QJsonValue& body) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, m_port);
  if (!socket.waitForConnected(kWaitMs)) {
    m_error = QStringLiteral("no connection to chromedriver");
    return {};
  }
  const QByteArray payload = body.isObject()
                                 ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
                                 : QByteArray();
  socket.write(method + ' ' + path.toUtf8() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
               "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
               QByteArray::number(payload.size()) + "\r\n\r\n" + payload);
  // The driver may keep the connection open: the answer ends with its length.
  QByteArray answer;
  qsizetype split = -1;
  qsizetype length = -1;
  // Reads until the headers, the four bytes that end them and the body are in: with split 120 and
  // length 30 that is 154 bytes. A closed connection or a timeout breaks off earlier.
  while (length < 0 || answer.size() < split + 4 + length) {
    if (!socket.waitForReadyRead(kWaitMs)) break;
    answer += socket.readAll();
    split = answer.indexOf("\r\n\r\n");
    if (split < 0 || length >= 0) continue;
    // Header names ignore case; 15 is the length of "content-length:", and trimmed() drops the
    // carriage return left by the split at line feeds.
    for (const QByteArray& line : answer.left(split).split('\n'))
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
    // No length header: taking 0 ends the loop once the headers are in.
    if (length < 0) length = 0;
  }
  if (answer.isEmpty()) {
    m_error = QStringLiteral("chromedriver did not answer %1 %2 within %3 s")
                  .arg(QString::fromLatin1(method), path)
                  .arg(kWaitMs / 1000);
    return {};
  }
  const QJsonDocument doc =
      QJsonDocument::fromJson(split < 0 ? QByteArray() : answer.mid(split + 4));
  const QJsonValue value = doc.object().value(QStringLiteral("value"));
  // A refused command also answers with JSON, whose value carries a message; it joins the status
  // line in m_error.
  if (!answer.startsWith("HTTP/1.1 200")) {
    m_error = QString::fromUtf8(answer.left(answer.indexOf("\r\n"))) + u' ' +
              value[QStringLiteral("message")].toString();
    return {};
  }
  m_error.clear();
  return value;
}

}  // namespace testsupport
