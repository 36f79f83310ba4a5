/*
 * Checks the conversions that turn loosely typed vb::Variant values into texts, numbers, flags and
 * nulls. Most tests run a small table of inputs through one function, with null, unset and
 * unreadable values among them. The functions differ in how they treat such input, so each has its
 * own table.
 */
#include <gtest/gtest.h>

#include "common/value_conv.h"
#include "common/vb_date.h"

using namespace common;

namespace {

TEST(ValueConv, NullToSpc) {
  const std::pair<vb::Variant, const char16_t*> cases[] = {
      {vb::Variant::null(), u""},
      {vb::Variant(), u""},
      {12, u"12"},
      {1.5, u"1.5"},
      {"abc", u"abc"},
      {vb::DateSerial(2024, 1, 5), u"2024/01/05"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(NullToSpc(v), QString::fromUtf16(text));
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A number too large for 32 bits,
// such as 1e12, gives 0, as does a text that is only partly a number.
TEST(ValueConv, NullToZeroRoundsHalvesToEvenAndSwallowsFailures) {
  const std::pair<vb::Variant, int32_t> cases[] = {
      {"12", 12},         {"abc", 0},  {vb::Variant::null(), 0},
      {vb::Variant(), 0}, {2.5, 2},    {3.5, 4},
      {"3.5", 4},         {-2.5, -2},  {1e12, 0},
      {true, -1},         {"12abc", 0}};
  for (const auto& [v, n] : cases) EXPECT_EQ(NullToZero(v), n) << v.toString().toStdString();
}

// Any nonzero number here is checked, but the way back gives 1, never the -1 that a true value
// converts to.
TEST(ValueConv, CheckBoxValues) {
  EXPECT_TRUE(ChkToBool(1));
  EXPECT_TRUE(ChkToBool(-1));
  EXPECT_FALSE(ChkToBool(0));
  EXPECT_EQ(BoolToChk(-1), 1);
  EXPECT_EQ(BoolToChk(true), 1);
  EXPECT_EQ(BoolToChk(0), 0);
}

TEST(ValueConv, ZeroToSpc) {
  const std::pair<vb::Variant, const char16_t*> cases[] = {
      {0, u""}, {"0.0", u""}, {5, u"5"}, {"0.5", u"0.5"}, {2.5, u"2.5"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(ZeroToSpc(v), QString::fromUtf16(text));
}

// This is no test for nonzero: the number -1 gives false, although the Boolean true gives true.
TEST(ValueConv, StrToBool) {
  const std::pair<vb::Variant, bool> cases[] = {
      {"1", true},  {"Yes", true}, {"TRUE", true}, {true, true}, {1, true},
      {"0", false}, {"no", false}, {"", false},    {-1, false},  {vb::Variant::null(), false}};
  for (const auto& [v, b] : cases) EXPECT_EQ(StrToBool(v), b) << v.toString().toStdString();
}

TEST(ValueConv, EmptyToNull) {
  // Zero is a real value and stays; only empty text, unset and null become null.
  EXPECT_EQ(EmptyToNull(0), vb::Variant(0));
  EXPECT_TRUE(EmptyToNull("").isNull());
  EXPECT_TRUE(EmptyToNull(vb::Variant()).isNull());
  EXPECT_TRUE(EmptyToNull(vb::Variant::null()).isNull());
  EXPECT_EQ(EmptyToNull("a"), vb::Variant("a"));
}

// Reads as far as the number goes, so "12abc" gives 12 where NullToZero gives 0.
TEST(ValueConv, LeadingNumber) {
  const std::pair<vb::Variant, double> cases[] = {
      {"12abc", 12}, {" 3.5", 3.5}, {"abc", 0}, {vb::Variant::null(), 0}, {7, 7}, {-2.25, -2.25}};
  for (const auto& [v, x] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(v), x);
}

// Compares by leading number, so "10" beats "9", which it would not as text. The argument itself
// is returned, and on a tie the first one.
TEST(ValueConv, MaxAndMinCompareLeadingNumbersAndReturnTheValue) {
  EXPECT_EQ(MaxVal("10", "9"), vb::Variant("10"));
  EXPECT_EQ(MinVal("10", "9"), vb::Variant("9"));
  EXPECT_EQ(MaxVal("abc", 0), vb::Variant("abc"));  // both 0: the first
  EXPECT_EQ(MinVal("abc", 0), vb::Variant("abc"));
  EXPECT_EQ(MaxVal(3, 3.0), vb::Variant(3));
  EXPECT_EQ(MinVal(3.0, 3), vb::Variant(3.0));
  EXPECT_EQ(MaxVal(" 7x", 8), vb::Variant(8));
}

}  // namespace
