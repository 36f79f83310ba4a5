/*
 * Checks the bit masks that stand for sets of shift types, where type n has the value 2^(n-1) and
 * bits 1 to 31 are in use. A mask is keyed either by shift number or by table row, and the
 * conversions between the two, and to and from abbreviations, need the shift types loaded. The
 * ShiftBits tests cover plain arithmetic and run without a fixture; the ShiftMask tests load the
 * sample types first and reset the global state around each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "common/period_state.h"
#include "common/shift_mask.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

using namespace common;

namespace {

class ShiftMask : public ::testing::Test {
 protected:
  // Numbers 3, 5, 1, 7 in rows 1 .. 4: all shifts = 1 + 4 + 16 + 64 = 85 by
  // number, 15 by row.
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
  }
  void TearDown() override { testsupport::resetAllState(); }
};

// Number 3 gives 2^2 = 4 and 31 gives 2^30. 32 would be the sign bit, so it gives 0 like the other
// numbers out of range. Both functions must agree.
TEST(ShiftBits, BitValuesHaveNoBitOutsideOneTo31) {
  const std::pair<int, int32_t> cases[] = {{0, 0},        {-1, 0}, {1, 1},   {3, 4},
                                           {31, 1 << 30}, {32, 0}, {200, 0}, {999, 0}};
  for (auto [n, v] : cases) {
    EXPECT_EQ(GetBitValue(n), v) << n;
    EXPECT_EQ(BitValue(n), v) << n;
  }
}

// The three arrays belong together by position: value 1 << 29 has index and number 30. BitIndex
// gives -1 for whatever is not a single bit, while GetBitNo tells 0 (no bit) from 99 (several bits
// or a negative value). INT32_MIN has one bit set, but it is the sign bit and does not count.
TEST(ShiftBits, SingleBitNumbers) {
  const std::array<int32_t, 10> values = {3,         0, 1 << 29,       1, 1 << 30, -4,
                                          INT32_MIN, 6, (1 << 20) + 1, 4};
  const std::array<int, 10> index = {-1, -1, 30, 1, 31, -1, -1, -1, -1, 3};
  const std::array<int, 10> bitNo = {99, 0, 30, 1, 31, 99, 99, 99, 99, 3};
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(BitIndex(values[i]), index[i]) << values[i];
    EXPECT_EQ(GetBitNo(values[i]), bitNo[i]) << values[i];
  }
}

// The bit counts as set when a / b, rounded down, is odd. 5 / 4 gives 1, so it is set; 5 / 2 gives
// 2, so it is not. Rounding goes down for negative values too: -3 / 2 is -1.5 and becomes -2,
// which is even, where cutting off the fraction would give -1. Divisor 0 gives false.
TEST(ShiftBits, ChkBitTakesTheWholePartOfTheQuotient) {
  struct Case {
    int32_t a, b;
    bool set;
  } cases[] = {
      {5, 1, true},   {5, 2, false}, {5, 4, true},  {-1, 1 << 30, true},         {-2, 1, false},
      {-3, 2, false}, {7, 3, false}, {10, 3, true}, {INT32_MIN, 1 << 30, false}, {5, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(ChkBit(c.a, c.b), c.set) << c.a << "/" << c.b;
}

TEST(ShiftBits, AndOfTheLowBitsAndCounts) {
  // The sign bit is left out of the result, hence 0x7FFFFFFF and not -1.
  EXPECT_EQ(BitAnd(-1, -1), 0x7FFFFFFF);
  EXPECT_EQ(BitAnd(6, 3), 2);
  EXPECT_EQ(CountBits(0b1111, 3), 3);
  // Just the lowest three bits are counted here, and the one set bit is the fourth.
  EXPECT_EQ(CountBits(0b1000, 3), 0);
  EXPECT_EQ(CountBits(-1, 31), 31);
  EXPECT_EQ(CountBits(-1, 0), 0);
}

TEST(ShiftBits, SumUnsetBitsOverBothTableShapes) {
  std::array<std::array<int32_t, 3>, 5> nested{};
  model::MemberDayArray bounded;
  bounded.redim(4, 2);
  // Fills both tables with the same values, 10 to 40 in column 1. Mask 0b0101 has bits 1 and 3
  // set, so rows 2 and 4 are added up; in the last call the count 3 leaves row 4 out.
  for (int i = 1; i <= 4; ++i) nested[i][1] = bounded(i, 1) = 10 * i;
  EXPECT_EQ(SumUnsetBits(0b0101, 4, 1, nested), 20 + 40);
  EXPECT_EQ(SumUnsetBits(0b0101, 4, 1, bounded), 20 + 40);
  EXPECT_EQ(SumUnsetBits(0, 3, 1, nested), 10 + 20 + 30);
}

// The mask comes from Shift_Cnt and not from the rows loaded, so 31 fills the low 31 bits although
// the sample has four types.
TEST_F(ShiftMask, AllShiftsByRowFollowShiftCnt) {
  const std::pair<int, int32_t> cases[] = {{4, 15}, {0, 0}, {1, 1}, {31, 0x7FFFFFFF}};
  for (auto [n, mask] : cases) {
    model::period().Shift_Cnt = n;
    EXPECT_EQ(GetAllShiftRowMask(), mask) << n;
  }
}

// Numbers with gaps, as a deleted shift type leaves them: "*" still means
// every type, and a mask of every type still reads back as "*".
TEST_F(ShiftMask, AllShiftsByNumberAreTheBitsOfTheNumbersInUse) {
  struct AllCase {
    const char* name;
    std::vector<int> numbers;
    int32_t mask;
  };
  const AllCase cases[] = {
      {"1, 2, 4 after a deletion", {1, 2, 4}, 0b1011},
      {"1 .. 3", {1, 2, 3}, 0b111},
      {"31 alone", {31}, 1 << 30},
      {"out of display order", {7, 2}, 0b1000010},
      {"none", {}, 0},
  };
  for (const AllCase& c : cases) {
    std::vector<testsupport::ShiftType> types;
    for (int no : c.numbers)
      types.push_back(
          {no, QStringLiteral("種%1").arg(no), QStringLiteral("%1").arg(no), 1, {}, {}, {}});
    testsupport::setShiftTypes(types);
    EXPECT_EQ(GetAllShiftMask(), c.mask) << c.name;
    // By row there are no gaps: numbers 1, 2 and 4 give 0b1011 by number but 0b111 by row.
    EXPECT_EQ(GetAllShiftRowMask(), (1 << c.numbers.size()) - 1) << c.name;
    EXPECT_EQ(AbbrToBit(QStringLiteral("*")), c.mask) << c.name;
    // With no shift types the full mask is 0, which reads back as the text for an empty mask and
    // not as "*".
    if (c.mask != 0) {
      EXPECT_EQ(BitToAbbr(c.mask, QString()), u"*") << c.name;
    }
  }
  testsupport::setShiftTypes({{1, "日勤", "日", 1, {}, {}, {}},
                              {2, "夜勤", "夜", 1, {}, {}, {}},
                              {4, "公休", "公", 0, {}, {}, {}}});
  EXPECT_EQ(BitToAbbr(0b111, QString()), u"混");  // no type 3, not the type numbered 4
}

// 0 is the answer for unknown text as well as for marks that name no shift type, so the two cannot
// be told apart from the result.
TEST_F(ShiftMask, AbbreviationsToNumberKeyedBits) {
  const std::pair<const char16_t*, int32_t> cases[] = {{u"", 0},   {u"-", 0},  {u"*", 85},
                                                       {u"日", 4}, {u"夜", 1}, {u"公", 64},
                                                       {u"??", 0}, {u"休", 0}, {u"x", 0}};
  for (auto [abbr, bit] : cases) EXPECT_EQ(AbbrToBit(QString::fromUtf16(abbr)), bit);
}

// The second argument is the text for an empty mask. 85 holds all the sample numbers and gives
// "*"; 15 would be complete by row but is a mixture by number. 2 is a single bit whose number 2 is
// not in use, hence "Err".
TEST_F(ShiftMask, MasksToAbbreviations) {
  EXPECT_EQ(BitToAbbr(0, QStringLiteral("-")), u"-");
  EXPECT_EQ(BitToAbbr(0, QString()), u"");
  EXPECT_EQ(BitToAbbr(85, QString()), u"*");
  EXPECT_EQ(BitToAbbr(15, QString()), u"混");
  EXPECT_EQ(BitToAbbr(4, QString()), u"日");
  EXPECT_EQ(BitToAbbr(5, QString()), u"混");
  EXPECT_EQ(BitToAbbr(2, QString()), u"Err");
  EXPECT_EQ(BitToAbbr(INT32_MIN | 4, QString()), u"混");
  testsupport::setShiftTypes({{1, "日勤", "日", 1, {}, {}, {}}});
  // With one shift type the mask is both complete and a single bit, and the test for completeness
  // wins.
  EXPECT_EQ(BitToAbbr(1, QString()), u"*");
}

// 半 is number 5 in row 2, so its bit is 16 by number and 2 by row. Unlike AbbrToBit, "*" gives 0
// here, and a bit without a shift type reads back as empty text, not "Err".
TEST_F(ShiftMask, FlagBitsKeyedByNumberOrRow) {
  struct Case {
    const char16_t* abbr;
    bool byNo;
    int32_t bit;
  } cases[] = {{u"半", true, 16}, {u"半", false, 2}, {u"夜", false, 4}, {u"夜", true, 1},
               {u"x", true, 0},   {u"??", false, 0}, {u"*", true, 0},   {u"休", false, 0}};
  for (const auto& c : cases) EXPECT_EQ(AbbrToFlagBit(QString::fromUtf16(c.abbr), c.byNo), c.bit);

  EXPECT_EQ(FlagBitToAbbr(16, true), u"半");
  EXPECT_EQ(FlagBitToAbbr(2, false), u"半");
  EXPECT_EQ(FlagBitToAbbr(6, false), u"混");
  EXPECT_EQ(FlagBitToAbbr(0, true), u"");
  EXPECT_EQ(FlagBitToAbbr(1 << 10, false), u"");
}

// Bit 16 is number 5, which sits in row 2, so it becomes 2. Bits of numbers without a row are
// dropped, as is the sign bit. With false the mask comes back unchanged.
TEST_F(ShiftMask, NumberKeyedMasksToRowKeyed) {
  const std::pair<int32_t, int32_t> cases[] = {{16, 2},      {1 | 4 | 16 | 64, 15}, {2, 0},
                                               {1 << 30, 0}, {INT32_MIN | 4, 1},    {0, 0}};
  for (auto [byNo, byRow] : cases) EXPECT_EQ(ConvMaskNoToRow(byNo, true), byRow) << byNo;
  EXPECT_EQ(ConvMaskNoToRow(16, false), 16);
}

}  // namespace
