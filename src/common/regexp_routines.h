#pragma once
// Regular-expression matching and replacing. Patterns match without regard
// to case, find every match and treat the text as several lines; a pattern
// that does not compile counts as no match.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace common {

// The pattern with the switches every routine here uses.
QRegularExpression makeRegExp(const QString& pattern);

// The text itself for an empty pattern; otherwise the first match's first
// group when the pattern has groups, else the whole first match; "" when
// nothing matches.
QString RegExpMatch(const QString& text, const QString& pattern);
// For each match of the pattern over the original text, in order: the
// replacement is `templ` with every "$" standing for the match; with groups
// only the first group's part of the match is replaced. Every occurrence of
// the match text in the current text then takes the replacement. The text
// (updated in the caller's variable) is returned.
QString RegExpReplace(QString& text, const QString& pattern, const QString& templ);
// For each match: every text of `remove` is deleted from the match text, and
// every occurrence of the match in the text takes the shortened one. Returns
// the final text; "" when nothing matches (the caller's text then stays). An
// empty pattern returns the text.
QString RegExpRemove(QString& text, const QString& pattern, const QStringList& remove);

}  // namespace common
