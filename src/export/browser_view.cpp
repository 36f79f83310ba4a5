/*
 * Shows a piece of HTML in the user's browser by way of a page written to disk. DspInBrowser
 * prepares an owner-only folder, copies the page's style and script parts into it, builds the full
 * page around the caller's markup, and writes and opens it. The page declares Shift_JIS, so
 * characters that CP932 cannot hold are turned into numeric references before the write.
 */
#include "export/browser_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

#include "common/cp932.h"
#include "common/file_routines.h"
#include "common/paths.h"
#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/ui_services.h"
#include "export/grid_export.h"

namespace exporting {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The encoder's answer for a character it cannot map is taken to be a lone "?", so a real question
// mark has to be excepted. Answers are kept per code point, as a page repeats the same characters
// many times.
bool inCp932(char32_t code) {
  static QHash<char32_t, bool> known;
  const auto it = known.constFind(code);
  if (it != known.constEnd()) return *it;
  const QString one = QString::fromUcs4(&code, 1);
  const QByteArray bytes = cp932::encode(one);
  const bool fits = !(bytes == "?" && code != u'?');
  known.insert(code, fits);
  return fits;
}

}  // namespace

QString browserFolder() {
  QString base = common::GetShellFolderPath(common::CSIDL_DESKTOPDIRECTORY);
  // The cache location stands in when the desktop path is empty or is not an existing folder.
  if (base.isEmpty() || !QFileInfo(base).isDir())
    base = paths::normalize(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  return paths::join(base, QStringLiteral("tmp-") + shell::state().AppTitle);
}

// Title and subtitle go through htmlText, but html and extraCss are inserted as they stand, so the
// caller must pass finished markup and CSS. extraCss follows the table rules and so wins over them
// at equal specificity.
QString browserPageText(const QString& html, const QString& title, const QString& subtitle,
                        const QString& extraCss) {
  const QString t = htmlText(title);
  const QStringList lines = {
      QStringLiteral("<!DOCTYPE html>"),
      QStringLiteral("<html lang='ja'>"),
      QStringLiteral("<head>"),
      QStringLiteral("<meta content='text/html; charset=Shift_JIS' http-equiv='Content-Type'>"),
      QStringLiteral("<title>") + t + QStringLiteral("</title >"),
      QStringLiteral("<link rel='stylesheet' type='text/css' href='html-parts/style.css'>"),
      QStringLiteral("<script type='text/javascript' src='html-parts/jquery.js'></script>"),
      QStringLiteral("<script type='text/javascript' src='html-parts/js.js'></script>"),
      QStringLiteral("<style>"),
      QStringLiteral("table,td{"),
      QStringLiteral("border: 1px silver solid;"),
      QStringLiteral("border-collapse: collapse;"),
      QStringLiteral("}"),
      extraCss,
      QStringLiteral("</style>"),
      QStringLiteral("</head>"),
      QStringLiteral("<body>"),
      QStringLiteral("<h2>") + t + QStringLiteral("</h2>"),
      QStringLiteral("<div>") + htmlText(subtitle) + QStringLiteral("</div>"),
      html,
      QStringLiteral("</body>"),
      QStringLiteral("</html>"),
  };
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// ASCII is copied untouched, which keeps the markup intact when a whole page is passed.
QString withCharacterReferences(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      out += c;
      continue;
    }
    char32_t code = c.unicode();
    qsizetype width = 1;
    // A surrogate pair is judged as one character: D83D DE00 becomes U+1F600 and, if CP932 lacks
    // it, "&#128512;".
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      code = QChar::surrogateToUcs4(c, text.at(i + 1));
      width = 2;
    }
    if (inCp932(code))
      out += text.mid(i, width);
    else
      out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    // Steps over the low half of a pair already handled.
    i += width - 1;
  }
  return out;
}

void DspInBrowser(const QString& html, const QString& title, const QString& subtitle,
                  const QString& extraCss) {
  const QString folder = browserFolder();
  // Closed before anything is written into it; an older folder is closed too.
  common::MakeFolder(common::GetParentFolderFso(folder));
  // mkdir creates only the last level, so the parent must come first; it leaves an existing
  // folder's permissions alone, hence the separate call after it.
  QDir().mkdir(folder, kOwnerOnly);
  QFile::setPermissions(folder, kOwnerOnly);
  // The page links to html-parts by relative path, so the parts must lie beside it.
  common::CopyFolder(QStringLiteral("parts/html-parts"),
                     paths::join(folder, QStringLiteral("html-parts")));
  const QString page =
      paths::join(folder, QStringLiteral("tmp-") + title + QStringLiteral(".html"));
  common::MyFileWrite(page,
                      withCharacterReferences(browserPageText(html, title, subtitle, extraCss)));
  ui::services().openExternal(QUrl::fromLocalFile(page).toString());
}

}  // namespace exporting
