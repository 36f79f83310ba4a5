#pragma once
// Serves the files of one folder over HTTP on 127.0.0.1, on a thread of its
// own, and logs every request, so that a browser test can tell which
// requests a page made and which failed.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

namespace testsupport {

class FolderServer {
 public:
  struct Request {
    QString method;
    QString path;  // decoded, from "/"
    int status = 0;
  };

  // Starts listening on a free port; port() is 0 when that failed.
  explicit FolderServer(const QString& folder);
  ~FolderServer();
  FolderServer(const FolderServer&) = delete;
  FolderServer& operator=(const FolderServer&) = delete;

  quint16 port() const { return m_port; }
  // "http://127.0.0.1:port/" + the path relative to the folder, encoded.
  QString url(const QString& relativePath) const;
  std::vector<Request> requests() const;

 private:
  friend class FolderServerWorker;
  void log(const Request& r);

  QString m_folder;
  quint16 m_port = 0;
  QThread m_thread;
  mutable QMutex m_mutex;
  std::vector<Request> m_requests;
};

}  // namespace testsupport
