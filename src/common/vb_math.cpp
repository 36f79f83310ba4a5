#include "common/vb_math.h"

#include <cmath>
#include <limits>

namespace vb {

double roundHalfEven(double x) { return std::nearbyint(x); }  // default mode: to even

int32_t CLng(double x) {
  double r = roundHalfEven(x);
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int32_t FixLong(double x) { return std::isnan(x) ? 0 : CLng(std::trunc(x)); }

int16_t CInt(double x) {
  double r = roundHalfEven(x);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }
int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\x3000';
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Reads a decimal number at text[i..]; Val skips blanks inside the number too.
double readLeading(const QString& text, int* consumed, bool skipInnerBlanks) {
  const int n = text.size();
  int i = 0;
  while (i < n && isBlank(text[i])) ++i;
  if (i + 1 < n && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
    int j = i + 2;
    // Unsigned: sixteen digits fill 64 bits without a wrap.
    uint64_t v = 0;
    int digits = 0;
    while (j < n && digits < 16 && hexDigit(text[j]) >= 0) {
      v = v * 16 + hexDigit(text[j]);
      ++j;
      ++digits;
    }
    if (consumed) *consumed = j;
    // Hex literals up to 4 digits are Integers, up to 8 Longs (sign from the top bit);
    // longer ones are the whole number they write.
    if (digits <= 4 && v >= 0x8000) return static_cast<double>(static_cast<int16_t>(v));
    if (digits <= 8 && v >= 0x80000000ULL) return static_cast<double>(static_cast<int32_t>(v));
    return static_cast<double>(v);
  }
  // Whole numbers of up to 15 digits, most of what is read, are exact as
  // doubles: they need no text to convert.
  {
    int j = i;
    const bool negative = j < n && text[j] == u'-';
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
    int64_t whole = 0;
    int count = 0;
    while (j < n && count <= 15) {
      const QChar c = text[j];
      if (c >= u'0' && c <= u'9') {
        whole = whole * 10 + (c.unicode() - u'0');
        ++count;
      } else if (!(skipInnerBlanks && isBlank(c))) {
        break;
      }
      ++j;
    }
    const bool more = j < n && (text[j] == u'.' || text[j] == u'e' || text[j] == u'E' ||
                                (text[j] >= u'0' && text[j] <= u'9'));
    if (count > 0 && count <= 15 && !more) {
      if (consumed) *consumed = j;
      return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
  }
  QString num;
  int j = i;
  if (j < n && (text[j] == u'+' || text[j] == u'-')) num += text[j++];
  bool digits = false, dot = false;
  while (j < n) {
    QChar c = text[j];
    if (c >= u'0' && c <= u'9') {
      num += c;
      digits = true;
    } else if (c == u'.' && !dot) {
      num += c;
      dot = true;
    } else if (skipInnerBlanks && isBlank(c)) {
      // Val ignores blanks between digits.
    } else {
      break;
    }
    ++j;
  }
  if (digits && j < n && (text[j] == u'e' || text[j] == u'E')) {
    int k = j + 1;
    QString ex = "e";
    if (k < n && (text[k] == u'+' || text[k] == u'-')) ex += text[k++];
    int start = k;
    while (k < n && text[k] >= u'0' && text[k] <= u'9') ex += text[k++];
    if (k > start) {
      num += ex;
      j = k;
    }
  }
  if (consumed) *consumed = digits ? j : 0;
  if (!digits) return 0;
  return num.toDouble();
}

}  // namespace

double Val(const QString& text) { return readLeading(text, nullptr, true); }

bool parseNumber(const QString& text, double* out) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  int consumed = 0;
  double v = readLeading(t, &consumed, false);
  if (consumed != t.size()) return false;
  if (out) *out = v;
  return true;
}

bool IsNumericText(const QString& text) { return parseNumber(text, nullptr); }

QString numberText(double x) {
  if (x == 0) return QStringLiteral("0");
  if (std::isnan(x)) return QStringLiteral("NaN");
  // Counts and tallies are whole: their text needs no digit search.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return QString::number(static_cast<qint64>(x));
  QString s = QString::number(x, 'g', 15);
  if (s.contains(u'e')) {
    // Whole numbers and ordinary fractions are written out in full.
    double ax = std::fabs(x);
    if (ax >= 1e-5 && ax < 1e15) {
      s = QString::number(x, 'f', 15);
      while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    } else {
      s.replace(QStringLiteral("e+"), QStringLiteral("E+"))
          .replace(QStringLiteral("e-"), QStringLiteral("E-"));
    }
  }
  return s;
}

QString singleText(float x) {
  if (x == 0) return QStringLiteral("0");
  QString s = QString::number(static_cast<double>(x), 'g', 7);
  return s.contains(u'e') ? numberText(QString::number(static_cast<double>(x), 'g', 7).toDouble())
                          : s;
}

}  // namespace vb
