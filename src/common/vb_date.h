#pragma once
// Date serials: days from 1899-12-30, time of day as the fraction.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "common/variant.h"

namespace vb {

// Day and month roll over into the neighbouring month or year.
Date DateSerial(int year, int month, int day);
// The date lies in the years 1 to 9999: those that the program stores and
// its queries compute with (not a number, or one beyond, lies in none).
bool inDateRange(Date d);
Date TimeSerial(int hour, int minute, int second);
Date fromQDate(const QDate& d);
Date fromQDateTime(const QDateTime& dt);
QDate toQDate(Date d);
QDateTime toQDateTime(Date d);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
// Sunday = 1.
int Weekday(Date d);
// Whole days only (the date part).
Date DateValue(Date d);

// Default text form: "yyyy/mm/dd", with " H:mm:ss" when a time is set; a
// time alone is "H:mm:ss".
QString defaultText(Date d);
// Reads "yyyy/mm/dd", "yyyy-mm-dd", "m/d/yyyy", optionally with a time
// "h:mm[:ss]", or a time alone.
bool parseDate(const QString& text, Date* out);
// The same text read as its day (the zero date for a time alone) and the
// time of day it writes, as a fraction of a day: "24:00" writes a whole one.
bool parseDateParts(const QString& text, Date* day, double* time);

}  // namespace vb
