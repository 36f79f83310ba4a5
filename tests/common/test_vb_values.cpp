#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/variant.h"
#include "common/vb_date.h"
#include "common/vb_math.h"

using vb::Variant;

TEST(VbMath, WholeNumberConversionRoundsHalvesToEven) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2},  {-3.5, -4},
               {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.4, 0}};
  for (const Case& c : cases) EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
  EXPECT_EQ(vb::CInt(40000), 32767);
  EXPECT_EQ(vb::Int(-1.5), -2);
  EXPECT_EQ(vb::Fix(-1.5), -1);
}

// Texts typed into group lists, IDs and conditions are read with Val and
// used as whole numbers: any size is held to a Long, cut toward zero.
TEST(VbMath, FixLongCutsTowardZeroAndHoldsAnyNumberToALong) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"2.7", 2},
      {"-2.7", -2},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483648},
      {"1e300", 2147483647},
      {"-1e300", -2147483648},
      {"1e999", 2147483647},
      {"&H8000000000000000", 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vb::FixLong(vb::Val(QString::fromUtf8(c.text))), c.value) << c.text;
  EXPECT_EQ(vb::FixLong(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(VbMath, ValReadsTheLeadingNumber) {
  struct Case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"", 0},        {u"abc", 0},   {u"12abc", 12},    {u"  3.5日", 3.5}, {u"-7", -7},
      {u"1 2 3", 123}, {u"&H10", 16}, {u"&HFFFF", -1},   {u"1e3x", 1000},   {u".5", 0.5},
      {u"1,000", 1},   {u"+4", 4},    {u"12.5.3", 12.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf16(c.text)), c.value)
        << QString::fromUtf16(c.text).toStdString();
}

// Sixteen hex digits fill 64 bits: read as the whole number they write,
// with no wrap into a negative one (which no Long holds either).
TEST(VbMath, LongHexIsReadAsTheWholeNumberItWrites) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"&H100000000", 4294967296.0},
      {"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0},
      {"&H8000000000000000", 9223372036854775808.0},
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    double read = 0;
    EXPECT_TRUE(vb::parseNumber(QString::fromUtf8(c.text), &read)) << c.text;
    EXPECT_EQ(read, c.value) << c.text;
  }
}

TEST(VbMath, NumberTextHasNoExponentForOrdinaryValues) {
  EXPECT_EQ(vb::numberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(vb::numberText(1e10), "10000000000");
  EXPECT_EQ(vb::numberText(-2.5), "-2.5");
  EXPECT_EQ(vb::singleText(0.1f), "0.1");
}

TEST(Variant, EmptyNullAndTypesStayDistinguishable) {
  Variant e, n = Variant::null(), s{QString()}, z(0);
  EXPECT_TRUE(e.isEmpty());
  EXPECT_TRUE(n.isNull());
  EXPECT_TRUE(s.isString());
  EXPECT_NE(e, n);
  EXPECT_NE(s, e);
  EXPECT_EQ(e.toDouble(), 0);
  EXPECT_EQ(n.toString(), "");
  EXPECT_EQ(z.type(), Variant::Type::Long);
}

TEST(Variant, Conversions) {
  bool ok = true;
  EXPECT_EQ(Variant("12").toLong(&ok), 12);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Variant("12x").toLong(&ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Variant(true).toLong(), -1);
  EXPECT_EQ(Variant(2.5).toLong(), 2);
  EXPECT_EQ(Variant(true).toString(), "True");
  EXPECT_EQ(Variant(vb::DateSerial(2024, 2, 29)).toString(), "2024/02/29");
  EXPECT_TRUE(Variant(" 3.5 ").isNumeric());
  EXPECT_FALSE(Variant("3.5日").isNumeric());
  EXPECT_TRUE(vb::looseEquals(Variant(3), Variant("3")));
  EXPECT_FALSE(vb::looseEquals(Variant("a"), Variant("A")));
}

TEST(VbDate, DateSerialRollsOver) {
  struct Case {
    int y, m, d;
    const char* text;
  } cases[] = {
      {2024, 2, 29, "2024/02/29"},  {2023, 2, 29, "2023/03/01"}, {2024, 13, 1, "2025/01/01"},
      {2024, 0, 1, "2023/12/01"},   {2024, 3, 0, "2024/02/29"},  {2024, 4, 31, "2024/05/01"},
      {2024, -1, 15, "2023/11/15"}, {2024, 25, 1, "2026/01/01"},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::defaultText(vb::DateSerial(c.y, c.m, c.d)), c.text);
  // The day after the serial epoch is 1.
  EXPECT_EQ(vb::DateSerial(1899, 12, 31).serial, 1);
  // A period from the 31st of a 30-day month starts on the 1st of the next.
  EXPECT_EQ(vb::defaultText(vb::DateSerial(2024, 4, 31)), "2024/05/01");
}

// Parts at the ends of an int roll over past the years that an int counts,
// never wrapping into years before the epoch.
TEST(VbDate, DateSerialOfExtremePartsRollsOverWithoutAWrap) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const vb::Date last = vb::DateSerial(9999, 12, 31);
  EXPECT_GT(vb::DateSerial(kMax, kMax, kMax).serial, last.serial);
  EXPECT_GT(vb::DateSerial(kMax, 1, 1).serial, last.serial);
  EXPECT_LT(vb::DateSerial(kMin, kMin, kMin).serial, vb::DateSerial(1, 1, 1).serial);
  // The months of the last year an int counts and of the one after it.
  EXPECT_EQ(vb::DateSerial(kMax, 13, 1).serial - vb::DateSerial(kMax, 12, 1).serial, 31);
  EXPECT_EQ(vb::DateSerial(kMax, 14, 1).serial - vb::DateSerial(kMax, 13, 1).serial, 31);
  // 2^31 is a leap year.
  EXPECT_EQ(vb::DateSerial(kMax, 24, 1).serial - vb::DateSerial(kMax, 12, 1).serial, 366);
  EXPECT_EQ(vb::DateSerial(2024, kMax, 1).serial - vb::DateSerial(2024, kMax - 12, 1).serial,
            vb::DateSerial(2024 + kMax / 12 + 1, 1, 1).serial -
                vb::DateSerial(2024 + kMax / 12, 1, 1).serial);
}

// The years of the calendar, and serials beyond every calendar.
TEST(VbDate, DatesOutsideTheYearsOfTheCalendar) {
  EXPECT_TRUE(vb::inDateRange(vb::DateSerial(1, 1, 1)));
  EXPECT_TRUE(vb::inDateRange(vb::Date{vb::DateSerial(9999, 12, 31).serial + 0.99}));
  EXPECT_FALSE(vb::inDateRange(vb::DateSerial(10000, 1, 1)));
  EXPECT_FALSE(vb::inDateRange(vb::DateSerial(0, 12, 31)));
  EXPECT_FALSE(vb::inDateRange(vb::Date{std::nan("")}));
  for (double far : {-1e308, 1e300, 1e16, -std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(vb::inDateRange(vb::Date{far})) << far;
    EXPECT_FALSE(vb::toQDate(vb::Date{far}).isValid()) << far;
    EXPECT_EQ(vb::Year(vb::Date{far}), 0) << far;
  }
}

TEST(VbDate, WeekdayCountsSundayAsOne) {
  EXPECT_EQ(vb::Weekday(vb::DateSerial(2026, 12, 13)), 1);  // a Sunday
  EXPECT_EQ(vb::Weekday(vb::DateSerial(2026, 12, 12)), 7);
}

TEST(VbDate, ParsesTheAcceptedForms) {
  struct Case {
    const char* text;
    const char* back;
  } cases[] = {
      {"2024/02/10", "2024/02/10"},
      {"2024-02-10", "2024/02/10"},
      {"2024/02-10", "2024/02/10"},
      {"2024-2-10", "2024/02/10"},
      {" 2024/02/10", "2024/02/10"},
      {"2/10/2024", "2024/02/10"},
      {"2024/02/10 8:05:09", "2024/02/10 8:05:09"},
      {"2024-02-10 13:30:00", "2024/02/10 13:30:00"},
      {"9:30", "9:30:00"},
  };
  for (const Case& c : cases) {
    vb::Date d;
    ASSERT_TRUE(vb::parseDate(c.text, &d)) << c.text;
    EXPECT_EQ(vb::defaultText(d), c.back) << c.text;
  }
  vb::Date d;
  for (const char* refused : {"2023/02/29", "2023-02-29", "2024/13/01", "0000/01/01", "2024/02/1x"})
    EXPECT_FALSE(vb::parseDate(refused, &d)) << refused;
  EXPECT_FALSE(vb::parseDate("tomorrow", &d));
}
