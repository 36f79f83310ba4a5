/*
 * Reads machine facts from Qt and maps classic folder numbers to this system's paths.
 * SpecialFolderName works in reverse, comparing the given path with the result of
 * GetSpecialFolderPath for each number it knows, so both sides must be normalized alike.
 */
#include "common/system_info.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include "common/paths.h"

namespace common {

void SetProcessPriority(long) {}

QString GetWinVersion() {
  // Keeps only the leading dotted digits: "6.1.0-13-amd64" gives "6.1.0", and a text without a
  // leading digit gives "".
  static const QRegularExpression leading(QStringLiteral("^\\d+(\\.\\d+)*"));
  return leading.match(QSysInfo::kernelVersion()).captured(0);
}

QString GetOsName() { return QSysInfo::prettyProductName(); }

bool IsWow64() {
  // The word size is that of the process, the architecture that of the processor, with names such
  // as "x86_64" or "arm64".
  return QSysInfo::WordSize == 32 &&
         QSysInfo::currentCpuArchitecture().contains(QStringLiteral("64"));
}

QString ComputerName() { return QSysInfo::machineHostName(); }

QString SpecialFolderName(QString& path) {
  if (path.endsWith(u'\\') || path.endsWith(u'/')) path.chop(1);
  static const struct {
    int csidl;
    const char16_t* name;
  } folders[] = {{CSIDL_DESKTOPDIRECTORY, u"デスクトップ"},
                 {CSIDL_PERSONAL, u"マイドキュメント"},
                 {CSIDL_PROGRAM_FILES, u"プログラムフォルダ"},
                 {CSIDL_COMMON_DOCUMENTS, u"共有ドキュメント"}};
  const QString p = paths::normalize(path);
  for (const auto& f : folders) {
    const QString candidate = GetSpecialFolderPath(f.csidl);
    // An empty candidate means the number has no folder here, as with CSIDL_PROGRAM_FILES, and
    // must not match an empty path.
    if (!candidate.isEmpty() && p.compare(candidate, Qt::CaseInsensitive) == 0)
      return QString::fromUtf16(f.name);
  }
  return QString();
}

QString GetShellSpecialFolder(int which) {
  switch (which) {
    case 0:
      return QStringLiteral("/usr");
    case 1:
      return QStringLiteral("/usr/lib");
    case 2:
      return paths::normalize(QDir::tempPath());
    default:
      return QString();
  }
}

QString GetSpecialFolderPath(int csidl) {
  QStandardPaths::StandardLocation location;
  switch (csidl) {
    case CSIDL_PERSONAL:
      location = QStandardPaths::DocumentsLocation;
      break;
    case CSIDL_DESKTOPDIRECTORY:
      location = QStandardPaths::DesktopLocation;
      break;
    case CSIDL_COMMON_DOCUMENTS:
      location = QStandardPaths::PublicShareLocation;
      break;
    default:  // no folder of installed programs per user here
      return QString();
  }
  // The result may be empty when Qt cannot determine the location; the size test below keeps a
  // bare "/" whole.
  QString p = paths::normalize(QStandardPaths::writableLocation(location));
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

}  // namespace common
