/*
 * Plain string helpers, most of which leave the disk alone. The counting and extension routines
 * first pass their input through StripQuotes, and the path routines that look for a separator
 * share lastSeparator, so both slash forms count alike. ChangeCurrentDir, GetFileName and
 * ReadTextFile do reach the file system, and they convert the path with localPath first.
 */
#include "common/text_routines.h"

#include <QDir>
#include <QFileInfo>

#include "common/file_routines.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "common/vb_error.h"

namespace common {

namespace {

// Blanks only, as the program's Trim removes: not tabs or line ends.
QString trimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

qsizetype lastSeparator(const QString& path) {
  // With no separator both searches give -1, and so does the maximum; callers rely on that value.
  return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

}  // namespace

QString StripQuotes(const QString& text) {
  QString t = trimBlanks(text);
  // The length test keeps a lone quote from matching as both the start and the end.
  while (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
    t = trimBlanks(t.mid(1, t.size() - 2));
  return t;
}

int CountString(const QString& text, const QString& search, bool ignoreCase) {
  const QString t = StripQuotes(text), s = StripQuotes(search);
  if (t.isEmpty() || s.isEmpty()) return 0;
  const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  int n = 0;
  // Stepping on by the length of the search text keeps matches apart: "aa" is found once in "aaa".
  for (qsizetype at = t.indexOf(s, 0, cs); at >= 0; at = t.indexOf(s, at + s.size(), cs)) ++n;
  return n;
}

QString ReplaceIfFound(const QString& text, const QString& find, const QString& replacement,
                       int start, int count, Qt::CaseSensitivity cs) {
  if (text.isEmpty() || start < 1 || start > text.size()) return text;
  QString rest = text.mid(start - 1);
  // Tested before any cutting, so that a miss returns the whole text: "abab" from 3 with "b" to
  // "x" gives "ax", but with "z" it gives "abab".
  if (rest.indexOf(find, 0, cs) < 0) return text;
  // An empty search text matches without moving `from` on, so with a negative count the loop below
  // would never end.
  if (find.isEmpty()) return rest;  // nothing to replace
  QString out;
  qsizetype from = 0;
  // `from` moves through the source only, so inserted replacements are not searched again.
  for (int done = 0; count < 0 || done < count; ++done) {
    const qsizetype at = rest.indexOf(find, from, cs);
    if (at < 0) break;
    out += rest.mid(from, at - from) + replacement;
    from = at + find.size();
  }
  return out + rest.mid(from);
}

void NormalizeSpc(QString& text) {
  text = trimBlanks(text);
  // One pass only shortens a long run, four blanks to two, hence the repeat.
  while (text.contains(QStringLiteral("  ")))
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString HalfWidth(QString text) {
  for (QChar& c : text) {
    // The whole block shifts by one offset: U+FF11 less 0xFEE0 is U+0031, "1". The full-width
    // blank lies outside it and needs its own case.
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
      c = QChar(c.unicode() - 0xFEE0);
    else if (c == QChar(0x3000))
      c = u' ';
  }
  return text;
}

QString TrimLeadingZeros(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u'0') ++i;
  return text.mid(i);
}

void ChangeCurrentDir(const QString& path) {
  if (!QDir::setCurrent(localPath(path))) vb::raise(vb::errPathNotFound);
}

QString RemoveExtension(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot < 0 ? path : path.left(dot);
}

QString GetExtension(const QString& path) {
  const QString p = StripQuotes(path);
  const qsizetype dot = p.lastIndexOf(u'.');
  // In "a.b\c" the separator at 3 follows the dot at 1, so the dot belongs to a folder.
  if (dot < 0 || lastSeparator(p) > dot) return QString();
  return p.mid(dot + 1);
}

QString GetFileName(const QString& path) {
  if (!path.isEmpty() && QFileInfo(localPath(path)).isDir()) return QString();
  return path.mid(lastSeparator(path) + 1);
}

QString GetParentFolder(const QString& path) {
  const qsizetype sep = lastSeparator(path);
  const bool network =
      path.size() >= 2 && (path[0] == u'\\' || path[0] == u'/') && path[1] == path[0];
  // "\\server" has its last separator at 1 and gives ""; "\\server\share" has it at 8 and gives
  // "\\server".
  if (sep <= 0 || (network && sep < 3)) return QString();
  return path.left(sep);
}

QString ReadTextFile(const QString& folder, const QString& fileName) {
  return textfile::readLines(localPath(paths::join(folder, fileName)), QStringLiteral("cp932"))
      .join(QStringLiteral("\r\n"));
}

}  // namespace common
