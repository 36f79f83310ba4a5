/*
 * Compiles patterns with one fixed set of options and uses them to extract, replace or shorten
 * text. The two changing routines collect their matches from the untouched text first, then
 * rewrite it by plain string replacement. A match therefore counts as a text, not a place: equal
 * text elsewhere changes too, even where the pattern would not match it.
 */
#include "common/regexp_routines.h"

#include <QSet>

namespace common {

namespace {

// The matches of the pattern over the text, one per distinct match text
// (each is replaced everywhere at once, so a repeat would wrap it twice);
// none for an invalid pattern.
std::vector<QRegularExpressionMatch> distinctMatches(const QString& text, const QString& pattern) {
  std::vector<QRegularExpressionMatch> out;
  const QRegularExpression re = makeRegExp(pattern);
  if (!re.isValid()) return out;
  // The set compares case, as the later replacement does, so "Ab" and "ab" are both kept although
  // the pattern ignores case.
  QSet<QString> seen;
  for (auto it = re.globalMatch(text); it.hasNext();) {
    QRegularExpressionMatch m = it.next();
    if (!seen.contains(m.captured(0))) {
      seen.insert(m.captured(0));
      out.push_back(std::move(m));
    }
  }
  return out;
}

// Replaces every occurrence of a non-empty `from` (an empty one matches nothing).
void replaceEvery(QString& text, const QString& from, const QString& to) {
  if (!from.isEmpty()) text.replace(from, to);
}

}  // namespace

QRegularExpression makeRegExp(const QString& pattern) {
  return QRegularExpression(
      pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
}

QString RegExpMatch(const QString& text, const QString& pattern) {
  if (pattern.isEmpty()) return text;
  const QRegularExpression re = makeRegExp(pattern);
  if (!re.isValid()) return QString();
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return QString();
  // The pattern's groups decide, not the match: if the first group took no part in it, the result
  // is empty.
  return re.captureCount() > 0 ? m.captured(1) : m.captured(0);
}

QString RegExpReplace(QString& text, const QString& pattern, const QString& templ) {
  if (pattern.isEmpty()) return text;
  for (const QRegularExpressionMatch& m : distinctMatches(text, pattern)) {
    const QString whole = m.captured(0);
    QString replacement = templ;
    replacement.replace(u'$', whole);
    // A first group that took no part leaves the whole match to be replaced. Otherwise "$" still
    // means the whole match: "a(b)c" with the template "[$]" turns "abc" into "a[abc]c".
    if (m.lastCapturedIndex() >= 1 && m.capturedStart(1) >= 0) {
      const qsizetype at = m.capturedStart(1) - m.capturedStart(0);
      replacement = whole.left(at) + replacement + whole.mid(at + m.capturedLength(1));
    }
    // Works on the text as changed so far, so a later match text is also replaced inside earlier
    // replacements.
    replaceEvery(text, whole, replacement);
  }
  return text;
}

QString RegExpRemove(QString& text, const QString& pattern, const QStringList& remove) {
  if (pattern.isEmpty()) return text;
  const std::vector<QRegularExpressionMatch> matches = distinctMatches(text, pattern);
  if (matches.empty()) return QString();
  for (const QRegularExpressionMatch& m : matches) {
    const QString whole = m.captured(0);
    QString shortened = whole;
    // The removals build on each other in list order: "b" and then "ac" leave nothing of "abc".
    for (const QString& r : remove) replaceEvery(shortened, r, QString());
    replaceEvery(text, whole, shortened);
  }
  return text;
}

}  // namespace common
