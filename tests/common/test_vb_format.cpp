/*
 * Checks vb::Format, which turns a value into text by a pattern in the Visual Basic style. One
 * parameterised test does the comparing, and three tables feed it: date patterns, number patterns
 * and "@" placeholders for texts. A separate test covers calls without a pattern. Failing cases
 * print their value, pattern and expected text through PrintTo.
 */
#include <gtest/gtest.h>

#include "common/vb_date.h"
#include "common/vb_format.h"
#include "support/case_printer.h"

namespace {

struct Case {
  vb::Variant value;
  const char16_t* pattern;
  const char16_t* expected;
};
// Has to be in the same namespace as Case, or GoogleTest would not find it and would print raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  testsupport::printFields(os, c.value, c.pattern, c.expected);
}

// A date is a number of days whose fraction is the time of day, so the two serials can be added:
// 12:00 adds 0.5 to the date.
vb::Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return vb::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, s).serial};
}

class FormatTable : public testing::TestWithParam<Case> {};

TEST_P(FormatTable, GivesTheText) {
  const Case& c = GetParam();
  EXPECT_EQ(vb::Format(c.value, QString::fromUtf16(c.pattern)), QString::fromUtf16(c.expected))
      << "pattern " << QString::fromUtf16(c.pattern).toStdString() << " value "
      << c.value.toString().toStdString();
}

// "nn" is the minute, while "mm" is the month unless an hour comes before it. "y" alone is the day
// of the year: 1 February is 31 + 1 = 32. "aaa" and "aaaa" give the short and the full Japanese
// weekday. Parts the pattern does not name are dropped: 3723 seconds are 1:02:03, and "nn:ss"
// shows 02:03.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatTable,
    testing::Values(Case{at(2024, 3, 5), u"yyyy/mm/dd", u"2024/03/05"},
                    Case{at(2024, 3, 5), u"m/d/yyyy", u"3/5/2024"},
                    Case{at(2024, 3, 25), u"mm/dd", u"03/25"},
                    Case{at(2024, 3, 5, 7, 8, 9), u"yyyy/mm/dd hh:nn:ss", u"2024/03/05 07:08:09"},
                    // "mm" after an hour is the minute.
                    Case{at(2024, 3, 5, 7, 8, 9), u"yyyy/mm/dd hh:mm:ss", u"2024/03/05 07:08:09"},
                    Case{at(2024, 3, 5, 17, 4, 0), u"h:mm", u"17:04"},
                    Case{at(2024, 3, 5, 7, 8, 9), u"hhnnss", u"070809"},
                    Case{at(2024, 3, 5, 9, 30), u"yyyymmdd_hhnn", u"20240305_0930"},
                    Case{at(2024, 3, 5), u"yyyy/m/d", u"2024/3/5"},
                    Case{at(2024, 3, 5), u"yyyy年mm月", u"2024年03月"},
                    Case{at(2024, 3, 5), u"m月d日", u"3月5日"}, Case{at(2024, 3, 3), u"aaa", u"日"},
                    Case{at(2024, 3, 5), u"aaaa", u"火曜日"},
                    Case{at(2024, 3, 9), u"ddaaa", u"09土"},
                    Case{at(2024, 3, 9), u"yyyy/mm/dd(aaa)", u"2024/03/09(土)"},
                    Case{at(2024, 3, 9), u"yy", u"24"}, Case{at(2024, 2, 1), u"y", u"32"},
                    // Numbers are date serials: 1 is 1899-12-31, a Sunday.
                    Case{1, u"aaa", u"日"}, Case{7, u"aaaa", u"土曜日"},
                    Case{vb::Date{83.0 / 86400}, u"nn:ss", u"01:23"},
                    Case{vb::Date{3723.0 / 86400}, u"nn:ss", u"02:03"},
                    // Texts that read as dates are dates; others come back as they are.
                    Case{"2024/03/05", u"m/d/yyyy", u"3/5/2024"}, Case{"abc", u"yyyy", u"abc"},
                    Case{vb::Variant::null(), u"yyyy/mm/dd", u""}));

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike the whole-number
// conversions, which round to even. Rounding follows the decimal digits as written: 1.005 gives
// 1.01 although the stored double lies slightly below it. A "%" multiplies by 100, and "#" after
// the point shows a digit only if there is one. A value that rounds to zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTable,
    testing::Values(
        Case{7, u"0", u"7"}, Case{2.5, u"0", u"3"}, Case{-2.5, u"0", u"-3"},
        Case{0.125, u"0.00", u"0.13"}, Case{1.005, u"0.00", u"1.01"}, Case{3.14159, u"0.0", u"3.1"},
        Case{0.05, u"0.0", u"0.1"}, Case{7, u"000", u"007"}, Case{7, u"000 ", u"007 "},
        Case{2024, u"0000", u"2024"}, Case{3, u"00", u"03"}, Case{1234567, u"#,##0", u"1,234,567"},
        Case{999, u"#,##0", u"999"}, Case{0, u"#,##0", u"0"}, Case{-1234.5, u"#,##0", u"-1,235"},
        Case{0.853, u"0.0%", u"85.3%"}, Case{0.853, u"0.0 %", u"85.3 %"},
        Case{0.5, u" (0.0%)", u" (50.0%)"}, Case{8.5, u"0.0#", u"8.5"},
        Case{8.25, u"0.0#", u"8.25"}, Case{8, u"0.0#", u"8.0"}, Case{24, u"0.0#", u"24.0"},
        Case{1.23456, u"0.0###", u"1.2346"}, Case{2.5, u"0.0##秒", u"2.5秒"},
        Case{1.23456, u"0.000", u"1.235"},
        // "#" shows nothing for a value that rounds to 0.
        Case{0.4, u"#", u""}, Case{12.6, u"#", u"13"}, Case{-0.01, u"0.0", u"0.0"},
        Case{0.99, u"0.0", u"1.0"}, Case{9.99, u"0.0", u"10.0"}, Case{1e-7, u"0.00", u"0.00"},
        Case{"12", u"000", u"012"}, Case{"abc", u"0", u"abc"}, Case{true, u"0", u"-1"},
        Case{vb::Variant(), u"0", u""}));

// Each "@" stands for one character, filled from the right, with blanks for those left over: 5 in
// "@@" is " 5". A longer text is not cut, so 123 keeps its three digits. An empty text still gives
// the blanks and the literal part.
INSTANTIATE_TEST_SUITE_P(Texts, FormatTable,
                         testing::Values(Case{5, u"@@日", u" 5日"}, Case{25, u"@@日", u"25日"},
                                         Case{123, u"@@日", u"123日"}, Case{3, u"@@", u" 3"},
                                         Case{"ab", u"@@@", u" ab"},
                                         Case{"12345", u"@@@@@@@@", u"   12345"},
                                         Case{"", u"@@日", u"  日"}));

TEST(Format, WithoutPatternGivesTheTextForm) {
  EXPECT_EQ(vb::Format(vb::Variant(2.5)), QStringLiteral("2.5"));
  EXPECT_EQ(vb::Format(vb::Variant(at(2024, 3, 5))), QStringLiteral("2024/03/05"));
  EXPECT_EQ(vb::Format(vb::Variant::null()), QString());
  // An empty pattern acts like a missing one and gives the value's ordinary text.
  EXPECT_EQ(vb::Format(vb::Variant(3), QString()), QStringLiteral("3"));
}

}  // namespace
