#pragma once
// The environment for an outside program run by a test: its home, caches,
// settings and temporary files all in the test's own folder, removed with it.

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

inline QProcessEnvironment privateEnvironment(const QString& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    env.insert(QString::fromLatin1(name), folder);
  return env;
}

}  // namespace testsupport
