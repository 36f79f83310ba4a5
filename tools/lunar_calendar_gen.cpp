// Writes the lunisolar calendar file: one line per lunar month, from the
// astronomical new moons and principal solar terms for Japan Standard Time.
//
//   lunar_calendar_gen [first-year last-year] output-file
//
// Algorithms: new moons by Meeus' series (Astronomical Algorithms, ch. 49);
// the Sun's apparent longitude from the truncated VSOP87 series for the
// Earth with FK5 correction, nutation and aberration (ch. 25, 32, 22); ΔT
// by the polynomials of Espenak and Meeus.
//
// Month rules: a month starts on the JST day of its new moon; the month
// holding the winter solstice is month 11; a solstice-to-solstice span of 13
// months makes its first month without a principal term a leap month, which
// repeats the number of the month before. Months are numbered in sequence
// within each span, so that a month holding two principal terms never
// changes the count.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <vector>

#include "common/text_file.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kJ2000 = 2451545.0;
constexpr double kJstHours = 9.0;

double normDeg(double x) {
  x = std::fmod(x, 360.0);
  return x < 0 ? x + 360.0 : x;
}

// ---- New moons -------------------------------------------------------------

// JDE (dynamical time) of the true new moon of lunation k (k = 0 near
// 2000-01-06).
double newMoonJde(int k) {
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = normDeg(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * kDeg;
  const double mp =
      normDeg(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) *
      kDeg;
  const double f =
      normDeg(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) *
      kDeg;
  const double om = normDeg(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * kDeg;

  jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
         0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) -
         0.00514 * e * std::sin(mp + m) + 0.00208 * e * e * std::sin(2 * m) -
         0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) +
         0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp) +
         0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
         0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om) -
         0.00007 * std::sin(mp + 2 * m) + 0.00004 * std::sin(2 * mp - 2 * f) +
         0.00004 * std::sin(3 * m) + 0.00003 * std::sin(mp + m - 2 * f) +
         0.00003 * std::sin(2 * mp + 2 * f) - 0.00003 * std::sin(mp + m + 2 * f) +
         0.00003 * std::sin(mp - m + 2 * f) - 0.00002 * std::sin(mp - m - 2 * f) -
         0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);

  // Planetary arguments.
  const std::array<std::array<double, 3>, 14> a = {{
      {299.77, 0.107408, 0.000325},
      {251.88, 0.016321, 0.000165},
      {251.83, 26.651886, 0.000164},
      {349.42, 36.412478, 0.000126},
      {84.66, 18.206239, 0.000110},
      {141.74, 53.303771, 0.000062},
      {207.14, 2.453732, 0.000060},
      {154.84, 7.306860, 0.000056},
      {34.52, 27.261239, 0.000047},
      {207.19, 0.121824, 0.000042},
      {291.34, 1.844379, 0.000040},
      {161.72, 24.198154, 0.000037},
      {239.56, 25.513099, 0.000035},
      {331.55, 3.592518, 0.000023},
  }};
  for (size_t i = 0; i < a.size(); ++i) {
    double arg = a[i][0] + a[i][1] * k;
    if (i == 0) arg -= 0.009173 * t2;
    jde += a[i][2] * std::sin(normDeg(arg) * kDeg);
  }
  return jde;
}

// ---- The Sun's apparent longitude ------------------------------------------

struct Term {
  double a, b, c;
};

// Truncated VSOP87 (heliocentric ecliptic of date) series of the Earth,
// amplitudes in 1e-8 radian (L) or 1e-8 AU (R).
const std::vector<Term> kL0 = {
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
const std::vector<Term> kL1 = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.075850},
    {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},         {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.30},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694.00},
    {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},        {9, 2.70, 242.73},
    {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
const std::vector<Term> kL2 = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
const std::vector<Term> kL3 = {
    {289, 5.844, 6283.076}, {35, 0, 0},          {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
const std::vector<Term> kL4 = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
const std::vector<Term> kL5 = {{1, 3.14, 0}};
const std::vector<Term> kR0 = {
    {100013989, 0, 0},          {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849},          {1576, 2.8469, 7860.4194}};
const std::vector<Term> kR1 = {{103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}};

double series(const std::vector<Term>& terms, double tau) {
  double s = 0;
  for (const Term& t : terms) s += t.a * std::cos(t.b + t.c * tau);
  return s;
}

// Apparent geocentric longitude of the Sun in degrees, for a JDE.
double sunApparentLongitude(double jde) {
  const double tau = (jde - kJ2000) / 365250.0;  // Julian millennia
  const double l = (series(kL0, tau) + series(kL1, tau) * tau + series(kL2, tau) * tau * tau +
                    series(kL3, tau) * std::pow(tau, 3) + series(kL4, tau) * std::pow(tau, 4) +
                    series(kL5, tau) * std::pow(tau, 5)) /
                   1e8;
  const double r = (series(kR0, tau) + series(kR1, tau) * tau) / 1e8;

  const double t = tau * 10;  // Julian centuries
  // Geocentric, in the FK5 system.
  const double theta = normDeg(l / kDeg + 180.0) - 0.09033 / 3600.0;

  // Nutation in longitude (0.5" accuracy) and aberration.
  const double omega = normDeg(125.04452 - 1934.136261 * t) * kDeg;
  const double ls = normDeg(280.4665 + 36000.7698 * t) * kDeg;
  const double lm = normDeg(218.3165 + 481267.8813 * t) * kDeg;
  const double dpsi = (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * ls) -
                       0.23 * std::sin(2 * lm) + 0.21 * std::sin(2 * omega)) /
                      3600.0;
  return normDeg(theta + dpsi - 20.4898 / 3600.0 / r);
}

// JDE at which the Sun's apparent longitude reaches `target` degrees, near
// the guess.
double solarLongitudeJde(double target, double guess) {
  double jde = guess;
  for (int i = 0; i < 50; ++i) {
    double diff = target - sunApparentLongitude(jde);
    diff = std::remainder(diff, 360.0);
    const double step = diff * 365.2422 / 360.0;
    jde += step;
    if (std::fabs(step) < 1e-7) break;
  }
  return jde;
}

// ---- Time scales and civil dates -------------------------------------------

// ΔT = TT − UT in seconds (Espenak and Meeus).
double deltaT(double year) {
  if (year < 2005) {
    const double t = year - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * std::pow(t, 3) +
           0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
  }
  if (year < 2050) {
    const double t = year - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (year - 1820) / 100;
  return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

// Day number (JD at noon of the day) of the JST civil day holding the JDE.
long jstDay(double jde) {
  const double year = 2000 + (jde - kJ2000) / 365.25;
  const double ut = jde - deltaT(year) / 86400.0;
  return static_cast<long>(std::floor(ut + 0.5 + kJstHours / 24.0));
}

struct Civil {
  int y, m, d;
};

// Gregorian date of a day number.
Civil civilOf(long jdn) {
  long a = jdn + 32044;
  long b = (4 * a + 3) / 146097;
  long c = a - 146097 * b / 4;
  long d = (4 * c + 3) / 1461;
  long e = c - 1461 * d / 4;
  long m = (5 * e + 2) / 153;
  Civil out;
  out.d = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  out.m = static_cast<int>(m + 3 - 12 * (m / 10));
  out.y = static_cast<int>(100 * b + d - 4800 + m / 10);
  return out;
}

long dayOf(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const long yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// ---- The calendar ------------------------------------------------------------

struct LunarMonth {
  long start;  // JST day number of the new moon
  int year;    // lunar year
  int month;   // 1 .. 12
  bool leap;
};

struct Calendar {
  std::vector<long> newMoons;     // JST days, ascending
  std::vector<long> principal;    // JST days of the principal terms, ascending
  std::map<int, long> solstices;  // year -> JST day of the winter solstice
};

Calendar computeEvents(int fromYear, int toYear) {
  Calendar cal;
  for (int y = fromYear; y <= toYear; ++y) {
    const double base = static_cast<double>(dayOf(y, 1, 1)) - 0.5;
    for (int j = 0; j < 12; ++j) {
      // Principal terms: longitudes 0, 30, … 330; 270 is the winter solstice.
      const double lon = 30.0 * j;
      const double guess = base + 79.0 + lon * 365.2422 / 360.0;
      const long day = jstDay(solarLongitudeJde(lon, guess));
      cal.principal.push_back(day);
      if (j == 9) cal.solstices[y] = day;
    }
  }
  std::sort(cal.principal.begin(), cal.principal.end());
  const double first = static_cast<double>(dayOf(fromYear, 1, 1));
  const double last = static_cast<double>(dayOf(toYear + 1, 1, 1)) + 60;
  for (int k = static_cast<int>(std::floor((first - 2451550.1) / 29.530588861)) - 2;; ++k) {
    const double jde = newMoonJde(k);
    if (jde > last) break;
    if (jde >= first - 60) cal.newMoons.push_back(jstDay(jde));
  }
  return cal;
}

bool holdsPrincipalTerm(const Calendar& cal, long start, long next) {
  auto it = std::lower_bound(cal.principal.begin(), cal.principal.end(), start);
  return it != cal.principal.end() && *it < next;
}

// Start of the month that holds the day.
long monthStartOf(const Calendar& cal, long day) {
  auto it = std::upper_bound(cal.newMoons.begin(), cal.newMoons.end(), day);
  return *(it - 1);
}

// The months of the span from the solstice of `year` to the next one.
bool spanMonths(const Calendar& cal, int year, std::vector<LunarMonth>* out, QString* error) {
  const long from = monthStartOf(cal, cal.solstices.at(year));
  const long to = monthStartOf(cal, cal.solstices.at(year + 1));
  std::vector<long> starts;
  for (long s : cal.newMoons)
    if (s >= from && s < to) starts.push_back(s);
  auto nextStart = [&](size_t i) { return i + 1 < starts.size() ? starts[i + 1] : to; };
  int leapAt = -1;
  if (starts.size() == 13) {
    for (size_t i = 0; i < starts.size() && leapAt < 0; ++i)
      if (!holdsPrincipalTerm(cal, starts[i], nextStart(i))) leapAt = static_cast<int>(i);
    if (leapAt < 0) {
      *error = QStringLiteral("%1: 13 months, each with a principal term").arg(year);
      return false;
    }
  } else if (starts.size() != 12) {
    *error = QStringLiteral("%1: %2 months between solstices").arg(year).arg(starts.size());
    return false;
  }
  int month = 10, lunarYear = year;
  for (size_t i = 0; i < starts.size(); ++i) {
    const bool leap = static_cast<int>(i) == leapAt;
    if (!leap) {
      month = month % 12 + 1;
      if (month == 1) lunarYear = year + 1;
    }
    out->push_back({starts[i], lunarYear, month, leap});
  }
  return true;
}

QString lineOf(const LunarMonth& m) {
  const Civil c = civilOf(m.start);
  return QString::asprintf("%04d/%02d/%02d\t%04d%02d01\t", c.y, c.m, c.d, m.year, m.month) +
         (m.leap ? QStringLiteral("閏") : QString());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  int firstYear = 1989, lastYear = 2061;
  if (args.size() == 3) {
    firstYear = args[0].toInt();
    lastYear = args[1].toInt();
    args.remove(0, 2);
  }
  if (args.size() != 1 || firstYear < 1600 || lastYear < firstYear) {
    std::fprintf(stderr, "usage: lunar_calendar_gen [first-year last-year] output-file\n");
    return 2;
  }

  // The months of January lie in the span that began in the year before.
  const Calendar cal = computeEvents(firstYear - 2, lastYear + 2);
  QString text;
  for (int y = firstYear - 1; y <= lastYear; ++y) {
    std::vector<LunarMonth> months;
    QString error;
    if (!spanMonths(cal, y, &months, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    for (const LunarMonth& m : months) {
      const int year = civilOf(m.start).y;
      if (year >= firstYear && year <= lastYear) text += lineOf(m) + QStringLiteral("\r\n");
    }
  }
  const QString error = textfile::write(args[0], text);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
