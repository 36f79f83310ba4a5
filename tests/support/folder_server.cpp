/*
 * Answers HTTP GET requests with files from one folder, for tests that load pages. The constructor
 * starts a thread, hands it a worker and blocks until that worker has tried to listen. From then
 * on the worker accepts connections, collects each request, logs it and replies on that thread.
 * The mutex guards the log alone, as the test's thread reads it while the worker adds to it.
 */
#include "support/folder_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace testsupport {

namespace {

QByteArray contentType(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // No charset for pages: the page's own meta line decides.
  if (suffix == u"html" || suffix == u"htm") return "text/html";
  if (suffix == u"css") return "text/css";
  if (suffix == u"js") return "text/javascript";
  if (suffix == u"png") return "image/png";
  if (suffix == u"gif") return "image/gif";
  return "application/octet-stream";
}

}  // namespace

// Lives on the server's thread: answers each connection once and closes it.
class FolderServerWorker : public QObject {
 public:
  FolderServerWorker(FolderServer& owner, QSemaphore& ready) : m_owner(owner), m_ready(ready) {}

  void start() {
    m_server = new QTcpServer(this);
    // The port is stored before the release below, so the waiting constructor never returns ahead
    // of it.
    if (m_server->listen(QHostAddress::LocalHost, 0)) m_owner.m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    m_ready.release();
  }

 private:
  void serve(QTcpSocket* socket) {
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    // A request may arrive in pieces, so its bytes are kept per socket until the blank line that
    // ends the headers.
    if (!buffer.contains("\r\n\r\n")) return;
    const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
    m_pending.remove(socket);
    FolderServer::Request request;
    request.method = QString::fromLatin1(first.value(0));
    const QUrl url(QString::fromLatin1(first.value(1)));
    request.path = url.path(QUrl::FullyDecoded);
    const QString file = QDir(m_owner.m_folder).filePath(request.path.mid(1));
    // Canonical paths resolve ".." and links, and a missing file gives an empty one, which fails
    // here. The added slash keeps folder "/t/a" from matching "/t/ab/x".
    const bool inside = QFileInfo(file).canonicalFilePath().startsWith(
        QFileInfo(m_owner.m_folder).canonicalFilePath() + u'/');
    QFile f(file);
    QByteArray body;
    QByteArray type = "text/plain";
    if (request.method == u"GET" && inside && QFileInfo(file).isFile() &&
        f.open(QIODevice::ReadOnly)) {
      request.status = 200;
      body = f.readAll();
      type = contentType(file);
    } else {
      request.status = 404;
      body = "not found";
    }
    // Logged before the reply is written, so a client holding its answer finds the request in
    // requests().
    m_owner.log(request);
    socket->write("HTTP/1.1 " + QByteArray::number(request.status) +
                  (request.status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: " + type +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  FolderServer& m_owner;
  QSemaphore& m_ready;
  QTcpServer* m_server = nullptr;
  QHash<QTcpSocket*, QByteArray> m_pending;
};

FolderServer::FolderServer(const QString& folder) : m_folder(folder) {
  QSemaphore ready;
  auto* worker = new FolderServerWorker(*this, ready);
  worker->moveToThread(&m_thread);
  // With the worker as context, start() runs on the worker's thread, where its sockets must live.
  QObject::connect(&m_thread, &QThread::started, worker, [worker] { worker->start(); });
  QObject::connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
  m_thread.start();
  ready.acquire();
}

FolderServer::~FolderServer() {
  m_thread.quit();
  // The worker uses this object's members, so its thread must end before they are destroyed.
  m_thread.wait();
}

QString FolderServer::url(const QString& relativePath) const {
  QUrl u;
  u.setScheme(QStringLiteral("http"));
  u.setHost(QStringLiteral("127.0.0.1"));
  u.setPort(m_port);
  // The path is taken as decoded text: "a b.html" becomes "/a%20b.html", which serve() decodes
  // again.
  u.setPath(u'/' + relativePath);
  return QString::fromLatin1(u.toEncoded());
}

std::vector<FolderServer::Request> FolderServer::requests() const {
  QMutexLocker lock(&m_mutex);
  return m_requests;
}

void FolderServer::log(const Request& r) {
  QMutexLocker lock(&m_mutex);
  m_requests.push_back(r);
}

}  // namespace testsupport
