#include "common/vb_date.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vb {

namespace {
const QDate kEpoch(1899, 12, 30);

double timeFraction(Date d) {
  double f = d.serial - std::floor(d.serial);
  return f;
}
int secondsOfDay(Date d) {
  return static_cast<int>(std::lround(timeFraction(d) * 86400.0)) % 86400;
}

// Days from the epoch to the first of month `m` (1 .. 12) of year `y`, in the
// proleptic Gregorian calendar, as QDate counts them; years beyond those of
// a QDate are counted on by the same rule (year 0 the one before year 1).
qint64 daysFromEpoch(qint64 y, int m) {
  if (y != 0 && y >= std::numeric_limits<int>::min() && y <= std::numeric_limits<int>::max())
    return kEpoch.daysTo(QDate(static_cast<int>(y), m, 1));
  // Days from 1970-01-01 by whole eras of 400 years, March-based years.
  const qint64 yy = m <= 2 ? y - 1 : y;
  const qint64 era = (yy >= 0 ? yy : yy - 399) / 400;
  const qint64 yearOfEra = yy - era * 400;
  const qint64 dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
  const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + kEpoch.daysTo(QDate(1970, 1, 1));
}

// Days beyond these from the epoch make no QDate (nor a whole number of 64 bits).
constexpr double kDayLimit = 1e15;

// A day alone as the program writes one, "yyyy/mm/dd" or "yyyy-mm-dd" in
// ASCII digits, read without the pattern match: the lunar calendar reads
// hundreds of its month lines' first days for each day a roster header
// shows. False for any other text.
bool readPlainDay(const QString& text, int* y, int* mo, int* da) {
  if (text.size() != 10) return false;
  int digits[8];
  int n = 0;
  for (int i = 0; i < 10; ++i) {
    const char16_t c = text[i].unicode();
    if (i == 4 || i == 7) {
      if (c != u'/' && c != u'-') return false;
    } else if (c < u'0' || c > u'9') {
      return false;
    } else {
      digits[n++] = c - u'0';
    }
  }
  *y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  *mo = digits[4] * 10 + digits[5];
  *da = digits[6] * 10 + digits[7];
  return true;
}
}  // namespace

Date DateSerial(int year, int month, int day) {
  // Months roll over first, then days count from the first of that month;
  // in 64 bits, so that parts at the ends of an int roll over too.
  const qint64 m0 = static_cast<qint64>(month) - 1;
  const qint64 years = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  const qint64 y = year + years;
  const int m = static_cast<int>(m0 - years * 12) + 1;
  return Date{static_cast<double>(daysFromEpoch(y, m) + day - 1)};
}

bool inDateRange(Date d) {
  static const double first = fromQDate(QDate(1, 1, 1)).serial;
  static const double end = fromQDate(QDate(10000, 1, 1)).serial;
  return d.serial >= first && d.serial < end;
}

Date TimeSerial(int hour, int minute, int second) {
  return Date{(hour * 3600.0 + minute * 60.0 + second) / 86400.0};
}

Date fromQDate(const QDate& d) { return Date{static_cast<double>(kEpoch.daysTo(d))}; }

Date fromQDateTime(const QDateTime& dt) {
  QTime t = dt.time();
  return Date{kEpoch.daysTo(dt.date()) +
              (t.hour() * 3600.0 + t.minute() * 60.0 + t.second()) / 86400.0};
}

QDate toQDate(Date d) {
  const double day = std::floor(d.serial);
  if (!(std::fabs(day) < kDayLimit)) return QDate();  // far beyond every calendar, or no number
  return kEpoch.addDays(static_cast<qint64>(day));
}

QDateTime toQDateTime(Date d) {
  int s = secondsOfDay(d);
  return QDateTime(toQDate(d), QTime(s / 3600, (s / 60) % 60, s % 60));
}

int Year(Date d) { return toQDate(d).year(); }
int Month(Date d) { return toQDate(d).month(); }
int Day(Date d) { return toQDate(d).day(); }
int Hour(Date d) { return secondsOfDay(d) / 3600; }
int Minute(Date d) { return (secondsOfDay(d) / 60) % 60; }
int Second(Date d) { return secondsOfDay(d) % 60; }
int Weekday(Date d) { return toQDate(d).dayOfWeek() % 7 + 1; }
Date DateValue(Date d) { return Date{std::floor(d.serial)}; }

QString defaultText(Date d) {
  QDate qd = toQDate(d);
  int s = secondsOfDay(d);
  QString time = QStringLiteral("%1:%2:%3")
                     .arg(s / 3600)
                     .arg((s / 60) % 60, 2, 10, QChar(u'0'))
                     .arg(s % 60, 2, 10, QChar(u'0'));
  if (std::floor(d.serial) == 0 && s != 0) return time;
  QString date = QStringLiteral("%1/%2/%3")
                     .arg(qd.year(), 4, 10, QChar(u'0'))
                     .arg(qd.month(), 2, 10, QChar(u'0'))
                     .arg(qd.day(), 2, 10, QChar(u'0'));
  return s == 0 ? date : date + u' ' + time;
}

bool parseDateParts(const QString& text, Date* day, double* time) {
  static const QRegularExpression ymd(QStringLiteral(
      R"(^\s*(\d{4})[/\-](\d{1,2})[/\-](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  static const QRegularExpression mdy(QStringLiteral(
      R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  static const QRegularExpression hms(
      QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
  auto timeOf = [](const QRegularExpressionMatch& m, int first) {
    if (m.captured(first).isEmpty()) return 0.0;
    return TimeSerial(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                      m.captured(first + 2).toInt())
        .serial;
  };
  int y, mo, da;
  QRegularExpressionMatch m;
  double t = 0;
  if (readPlainDay(text, &y, &mo, &da)) {
    // A day alone: no time of day to read.
  } else if ((m = ymd.match(text)).hasMatch()) {
    y = m.captured(1).toInt(), mo = m.captured(2).toInt(), da = m.captured(3).toInt();
    t = timeOf(m, 4);
  } else if ((m = mdy.match(text)).hasMatch()) {
    mo = m.captured(1).toInt(), da = m.captured(2).toInt(), y = m.captured(3).toInt();
    t = timeOf(m, 4);
  } else if ((m = hms.match(text)).hasMatch()) {
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 24 || mi > 59 || s > 59) return false;
    *day = Date{0};
    *time = TimeSerial(h, mi, s).serial;
    return true;
  } else {
    return false;
  }
  if (!QDate::isValid(y, mo, da)) return false;
  *day = fromQDate(QDate(y, mo, da));
  *time = t;
  return true;
}

bool parseDate(const QString& text, Date* out) {
  Date day;
  double time = 0;
  if (!parseDateParts(text, &day, &time)) return false;
  if (out) *out = Date{day.serial + time};
  return true;
}

}  // namespace vb
