#include "common/conf_file.h"

#include "common/paths.h"
#include "common/shell_state.h"
#include "common/text_file.h"

namespace common {

namespace {

// Every key the program reads from the file: a file that names none of
// them tells nothing.
const QStringList kConfKeys = {QStringLiteral("dbdriver"), QStringLiteral("dbpassword"),
                               QStringLiteral("helpbase")};

}  // namespace

QString confValue(const QString& key, bool* found, QString* unreadable) {
  if (found) *found = false;
  if (unreadable) unreadable->clear();
  const std::optional<QStringList> lines =
      textfile::readSettingLines(paths::join(shell::state().MyPath, QStringLiteral("Conf.txt")),
                                 kConfKeys, Qt::CaseInsensitive, unreadable);
  if (!lines) return {};
  for (const QString& line : *lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
      continue;
    if (found) *found = true;
    return line.mid(eq + 1).trimmed();
  }
  return {};
}

}  // namespace common
