/*
 * Turns a value into text under a pattern. Format first sorts the pattern into a kind (date,
 * number or text), converts the value to match, and hands both to the formatter of that kind. Each
 * formatter splits the pattern again with its own placeholder test, so a character that is a
 * placeholder to one kind is plain text to another. Nothing is kept between calls, and a value
 * whose conversion fails comes back in its default text form.
 */
#include "common/vb_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/vb_date.h"

namespace vb {

namespace {

// One piece of a pattern: a run of one placeholder letter, or literal text.
struct Token {
  QChar kind;  // the placeholder character, or 0 for literal text
  // Length of the run; stays 1 for number and text placeholders and 0 for literal text.
  int count = 0;
  QString text;
};

bool isDateLetter(QChar c) {
  const QChar l = c.toLower();
  return l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's' || l == u'a';
}

bool isNumberLetter(QChar c) {
  return c == u'0' || c == u'#' || c == u'.' || c == u',' || c == u'%';
}

// Splits the pattern; `placeholder` says which characters are placeholders.
// Letters of a date pattern group into runs; number and text placeholders
// stand alone.
template <typename Pred>
std::vector<Token> tokenize(const QString& pattern, Pred placeholder, bool runs) {
  std::vector<Token> out;
  auto literal = [&out](const QString& s) {
    // Neighbouring literals merge into one token, so escaped, quoted and plain characters in a row
    // come out as a single piece.
    if (!out.empty() && out.back().kind.isNull())
      out.back().text += s;
    else
      out.push_back({QChar(), 0, s});
  };
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // A backslash that ends the pattern has nothing to escape and falls through to be shown as
    // itself.
    if (c == u'\\' && i + 1 < pattern.size()) {
      literal(pattern[++i]);
    } else if (c == u'"') {
      const int end = pattern.indexOf(u'"', i + 1);
      // A quote that is never closed takes the rest of the pattern as literal text.
      const int stop = end < 0 ? pattern.size() : end;
      literal(pattern.mid(i + 1, stop - i - 1));
      i = stop;
    } else if (placeholder(c)) {
      // Folding the case lets "YYYY" or "Mm" form one run, and lets the date formatter switch on
      // lower-case letters alone.
      const QChar k = runs ? c.toLower() : c;
      if (runs && !out.empty() && out.back().kind == k)
        ++out.back().count;
      else
        out.push_back({k, 1, QString()});
    } else {
      literal(c);
    }
  }
  return out;
}

enum class Kind { Date, Number, Text };

// One "@" outside quotes decides for text, whatever else is there. Only "0" and "#" count towards
// a number: the point, comma and percent sign do not, so "yyyy.mm.dd" remains a date. A digit
// placeholder beside date letters makes it a number, and so does a pattern with no placeholder at
// all.
Kind patternKind(const QString& pattern) {
  bool date = false, number = false;
  for (const Token& t : tokenize(
           pattern, [](QChar c) { return c == u'@' || isNumberLetter(c) || isDateLetter(c); },
           false)) {
    if (t.kind == u'@') return Kind::Text;
    if (t.kind == u'0' || t.kind == u'#')
      number = true;
    else if (!t.kind.isNull() && isDateLetter(t.kind))
      date = true;
  }
  return date && !number ? Kind::Date : Kind::Number;
}

// ---- dates ----

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString formatDate(Date d, const QString& pattern) {
  static const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
  std::vector<Token> tokens = tokenize(pattern, isDateLetter, true);
  // Runs longer than any token split into the longest tokens that fit.
  std::vector<Token> split;
  for (const Token& t : tokens) {
    if (t.kind.isNull()) {
      split.push_back(t);
      continue;
    }
    // For example "yyyyy" becomes "yyyy" and "y", and "ddd" becomes "dd" and "d", which shows the
    // 5th as "055".
    const int longest = t.kind == u'y' || t.kind == u'a' ? 4 : 2;
    for (int left = t.count; left > 0;) {
      int n = std::min(left, longest);
      if (t.kind == u'y' && n == 3) n = 2;  // "yyy" is "yy" and "y"
      if (t.kind == u'a' && n < 3) break;   // a lone "a" or "aa" shows nothing
      split.push_back({t.kind, n, QString()});
      left -= n;
    }
  }
  QString out;
  for (size_t i = 0; i < split.size(); ++i) {
    const Token& t = split[i];
    if (t.kind.isNull()) {
      out += t.text;
      continue;
    }
    const bool wide = t.count >= 2;
    switch (t.kind.unicode()) {
      case u'y':
        if (t.count == 4)
          out += QString::number(Year(d)).rightJustified(4, u'0');
        else if (t.count == 2)
          out += two(Year(d) % 100);
        else
          out += QString::number(toQDate(d).dayOfYear());  // "y": the day of the year
        break;
      case u'm': {
        // The minute when an hour comes before it or a second after it.
        QChar before, after;
        // Literals are passed over, so the ":" in "hh:mm" does not hide the hour. In "yyyy/mm/dd
        // hh:mm" the first "mm" has a year before it and a day after it and is the month; the
        // second follows the hour and is the minute.
        for (size_t j = i; j-- > 0;)
          if (!split[j].kind.isNull()) {
            before = split[j].kind;
            break;
          }
        for (size_t j = i + 1; j < split.size(); ++j)
          if (!split[j].kind.isNull()) {
            after = split[j].kind;
            break;
          }
        const int v = (before == u'h' || after == u's') ? Minute(d) : Month(d);
        out += wide ? two(v) : QString::number(v);
        break;
      }
      case u'd':
        out += wide ? two(Day(d)) : QString::number(Day(d));
        break;
      case u'h':
        out += wide ? two(Hour(d)) : QString::number(Hour(d));
        break;
      case u'n':
        out += wide ? two(Minute(d)) : QString::number(Minute(d));
        break;
      case u's':
        out += wide ? two(Second(d)) : QString::number(Second(d));
        break;
      case u'a':
        // Weekday runs from 1 (Sunday) to 7, and is 1 for an invalid QDate too, so the index stays
        // within the table.
        out += QString::fromUtf16(kWeekdays[Weekday(d) - 1]);
        if (t.count == 4) out += QStringLiteral("曜日");
        break;
    }
  }
  return out;
}

// ---- numbers ----

// |x| rounded half away from zero to `decimals` places, taken from its
// 15-digit decimal form (so 1.005 rounds as written, to 1.01): the integer
// digits and exactly `decimals` fraction digits.
void roundDecimal(double ax, int decimals, QString* intPart, QString* fracPart) {
  const QString e = QString::number(ax, 'e', 14);  // d.dddddddddddddde±x
  const int ePos = e.indexOf(u'e');
  QString digits = e.left(ePos).remove(u'.');
  const int exp = e.mid(ePos + 1).toInt();
  // Place the point: `point` digits stand before it.
  int point = exp + 1;
  // Leading zeros are made explicit for small values: 0.005 has exponent -3, so point is -2 and
  // two zeros go in front of the digits.
  if (point < 0) {
    digits.prepend(QString(-point, u'0'));
    point = 0;
  }
  if (digits.size() < point) digits.append(QString(point - digits.size(), u'0'));
  const int keep = point + decimals;
  if (digits.size() < keep) digits.append(QString(keep - digits.size(), u'0'));
  // The first dropped digit alone decides. For 1.005 to 2 places the digits are 1005..., keep is 3
  // and digit 3 is "5", so "100" becomes "101", read as 1.01.
  const bool up = digits.size() > keep && digits[keep] >= u'5';
  digits.truncate(keep);
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[i] == u'9') {
        digits[i] = u'0';
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    // The carry ran past the first digit, so the number gains a place: 9.99 to 1 decimal goes from
    // "99" to "00" to "100", with the point now after two digits. This also covers keep being 0,
    // where 0.5 becomes "1".
    if (i < 0) {
      digits.prepend(u'1');
      ++point;
    }
  }
  *intPart = digits.left(point);
  *fracPart = digits.mid(point);
  while (intPart->size() > 1 && intPart->startsWith(u'0')) intPart->remove(0, 1);
  if (intPart->isEmpty()) *intPart = QStringLiteral("0");
}

// The first pass over the tokens only gathers the layout. The second writes the whole number at
// the first digit, point or comma placeholder, with literals and percent signs in their own places
// around it.
QString formatNumber(double x, const QString& pattern) {
  const std::vector<Token> tokens = tokenize(pattern, isNumberLetter, false);
  int minInt = 0, minDec = 0, maxDec = 0;
  bool point = false, grouping = false, percent = false;
  int firstNumeric = -1;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const QChar k = tokens[i].kind;
    if (k.isNull()) continue;
    if (k == u'%') {
      percent = true;
      continue;
    }
    if (firstNumeric < 0) firstNumeric = i;
    if (k == u'.') {
      point = true;
    } else if (k == u',') {
      grouping = !point;
    } else if (point) {
      ++maxDec;
      // The last "0" after the point sets the least number of decimals: "0.0#" gives 1 to 2
      // places, while "0.#0" gives exactly 2.
      if (k == u'0') minDec = maxDec;
    } else if (k == u'0') {
      ++minInt;
    }
  }
  // Scaled before rounding, so the decimals apply to the percentage: 0.1234 under "0.0%" shows
  // "12.3%".
  if (percent) x *= 100;
  QString intPart, frac;
  roundDecimal(std::fabs(x), maxDec, &intPart, &frac);
  while (frac.size() > minDec && frac.endsWith(u'0')) frac.chop(1);
  // Judged on the rounded digits, and before a lone "0" is cleared below, so that -0.04 under
  // "0.0" shows "0.0" without a minus sign.
  const bool zero =
      intPart == u"0" && std::all_of(frac.begin(), frac.end(), [](QChar c) { return c == u'0'; });
  if (intPart == u"0" && minInt == 0) intPart.clear();
  // Padding comes before grouping, so added zeros are grouped as well: 5 under "0,000" shows
  // "0,005".
  if (intPart.size() < minInt) intPart.prepend(QString(minInt - intPart.size(), u'0'));
  if (grouping)
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, u',');
  // The point stays even when no decimals are left: 2 under "0.#" shows "2.".
  QString number = point ? intPart + u'.' + frac : intPart;

  QString out = x < 0 && !zero ? QStringLiteral("-") : QString();
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const Token& t = tokens[i];
    if (i == firstNumeric) out += number;
    if (t.kind.isNull())
      out += t.text;
    else if (t.kind == u'%')
      out += u'%';
  }
  return out;
}

// ---- text ----

// The text fills the "@" left from the right; left left over show a blank,
// and what does not fit stands before the first slot.
QString formatText(const QString& text, const QString& pattern) {
  const std::vector<Token> tokens = tokenize(
      pattern, [](QChar c) { return c == u'@'; }, false);
  // Slots still to fill. Going from the right, the slot that brings this to 0 is the leftmost and
  // takes all the remaining text: under "@@日", "5" gives " 5日" and "123" gives "123日".
  int left = static_cast<int>(
      std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == u'@'; }));
  QString rest = text;
  QString out;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->kind.isNull()) {
      out.prepend(it->text);
    } else if (--left == 0) {
      out.prepend(rest.isEmpty() ? QStringLiteral(" ") : rest);
    } else {
      out.prepend(rest.isEmpty() ? QChar(u' ') : rest.back());
      if (!rest.isEmpty()) rest.chop(1);
    }
  }
  return out;
}

}  // namespace

QString Format(const Variant& value) { return value.toString(); }

QString Format(const Variant& value, const QString& pattern) {
  if (pattern.isEmpty()) return Format(value);
  if (value.isNull()) return QString();
  const Kind kind = patternKind(pattern);
  // Tested before Empty, since an empty value still fills "@" slots with blanks, whereas under a
  // date or number pattern it gives "".
  if (kind == Kind::Text) return formatText(value.toString(), pattern);
  if (value.isEmpty()) return QString();
  if (kind == Kind::Date) {
    bool ok = true;
    const Date d = value.toDate(&ok);
    return ok ? formatDate(d, pattern) : value.toString();
  }
  bool ok = true;
  const double x = value.toDouble(&ok);
  return ok ? formatNumber(x, pattern) : value.toString();
}

}  // namespace vb
