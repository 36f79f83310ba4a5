#include "common/vb_date.h"

#include <QRegularExpression>
#include <cmath>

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
}  // namespace

Date DateSerial(int year, int month, int day) {
  // Months roll over first, then days count from the first of that month.
  int m0 = month - 1;
  int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
  int m = ((m0 % 12) + 12) % 12 + 1;
  QDate first(y, m, 1);
  return Date{static_cast<double>(kEpoch.daysTo(first) + day - 1)};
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

QDate toQDate(Date d) { return kEpoch.addDays(static_cast<qint64>(std::floor(d.serial))); }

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

bool parseDate(const QString& text, Date* out) {
  static const QRegularExpression ymd(QStringLiteral(
      R"(^\s*(\d{4})[/\-](\d{1,2})[/\-](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  static const QRegularExpression mdy(QStringLiteral(
      R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  static const QRegularExpression hms(
      QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
  auto time = [](const QRegularExpressionMatch& m, int first) {
    if (m.captured(first).isEmpty()) return 0.0;
    return TimeSerial(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                      m.captured(first + 2).toInt())
        .serial;
  };
  int y, mo, da;
  QRegularExpressionMatch m = ymd.match(text);
  double t = 0;
  if (m.hasMatch()) {
    y = m.captured(1).toInt(), mo = m.captured(2).toInt(), da = m.captured(3).toInt();
    t = time(m, 4);
  } else if ((m = mdy.match(text)).hasMatch()) {
    mo = m.captured(1).toInt(), da = m.captured(2).toInt(), y = m.captured(3).toInt();
    t = time(m, 4);
  } else if ((m = hms.match(text)).hasMatch()) {
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 24 || mi > 59 || s > 59) return false;
    if (out) *out = TimeSerial(h, mi, s);
    return true;
  } else {
    return false;
  }
  if (!QDate::isValid(y, mo, da)) return false;
  if (out) *out = Date{fromQDate(QDate(y, mo, da)).serial + t};
  return true;
}

}  // namespace vb
