/*
 * Works on the path text alone, without asking the file system; join and sameFileName normalize
 * both arguments first, so mixed separators do not matter.
 */
#include "common/paths.h"

namespace paths {

QString normalize(const QString& path) {
  QString p = path;
  p.replace(u'\\', u'/');
  const bool absolute = p.startsWith(u'/');
  QString out;
  out.reserve(p.size());
  for (QChar c : p) {
    if (c == u'/' && out.endsWith(u'/')) continue;
    out += c;
  }
  if (absolute && !out.startsWith(u'/')) out.prepend(u'/');
  return out;
}

QString toNative(const QString& path) { return normalize(path); }

bool isAbsolute(const QString& path) {
  return !path.isEmpty() && (path[0] == u'/' || path[0] == u'\\');
}

QString join(const QString& folder, const QString& name) {
  QString f = normalize(folder);
  QString n = normalize(name);
  // Without a folder the name keeps its leading "/" and stays absolute.
  if (f.isEmpty()) return n;
  while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
  while (n.startsWith(u'/')) n.remove(0, 1);
  // The root already ends in "/": "/" and "a" give "/a".
  return f == u"/" ? f + n : f + u'/' + n;
}

bool sameFileName(const QString& a, const QString& b) {
  return normalize(a).compare(normalize(b), Qt::CaseInsensitive) == 0;
}

}  // namespace paths
