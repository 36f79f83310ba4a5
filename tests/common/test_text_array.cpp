/*
 * Checks padding by CP932 byte width and by character count, in-place sorting of name lists and
 * row tables, row swaps, and dimension and bound queries on many kinds of value. The sorts and
 * swaps change the container they are given, so the tests compare that container afterwards. Where
 * a test sorts twice, the second call starts from the order the first one left. Row 0 or column 0
 * often holds a marker that must still be in place at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/period_state.h"
#include "common/text_array.h"

using namespace common;

namespace {

TEST(TextWidth, PaddingCountsCp932Bytes) {
  struct Case {
    vb::Variant value;
    // A width below the text's own size does not cut it: "勤務" takes 4 bytes and comes back whole
    // for width 3. A negative width gives an empty text instead.
    int width;
    const char16_t* left;
    const char16_t* right;
  } cases[] = {
      {"勤務", 6, u"  勤務", u"勤務  "}, {"勤務", 4, u"勤務", u"勤務"},
      {"勤務", 3, u"勤務", u"勤務"},     {"勤務", -1, u"", u""},
      {"ab", 4, u"  ab", u"ab  "},       {7, 3, u"  7", u"7  "},
      {"ｱｲ", 4, u"  ｱｲ", u"ｱｲ  "},       {"", 0, u"", u""},
      {"日a", 5, u"  日a", u"日a  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadLeftB(c.value, c.width), QString::fromUtf16(c.left)) << c.width;
    EXPECT_EQ(PadRightB(c.value, c.width), QString::fromUtf16(c.right)) << c.width;
  }
}

// Width counts characters here, not bytes. 左詰 puts the blanks behind the number; 右詰 or no mode
// puts them in front. A number longer than the width stays whole.
TEST(TextWidth, PadNumAlignsWholeNumbersInCharacters) {
  EXPECT_EQ(PadNum(7, 3, QStringLiteral("左詰")), u"7  ");
  EXPECT_EQ(PadNum(7, 3, QStringLiteral("右詰")), u"  7");
  EXPECT_EQ(PadNum(7, 3, QString()), u"  7");
  EXPECT_EQ(PadNum(-3, 4, QStringLiteral("右詰")), u"  -3");
  EXPECT_EQ(PadNum(1234, 2, QString()), u"1234");
  EXPECT_EQ(PadNum(2.4, 2, QString()), u" 2");
}

TEST(SortStrArray, DescendingGivesTheNewestDatedNameFirst) {
  QStringList names = {"shift_db_20240105.mde", "shift_db_20231231.mde", "shift_db_20240210.mde"};
  // A direction of 1 is descending. The yyyymmdd part makes text order equal date order, so the
  // newest file comes first.
  SortStrArray(names, 1, 0, false);
  EXPECT_EQ(names, QStringList({"shift_db_20240210.mde", "shift_db_20240105.mde",
                                "shift_db_20231231.mde"}));
}

TEST(SortStrArray, IgnoresCaseAndKeepsEqualKeysInOrder) {
  QStringList list = {"b", "A", "a", "B"};
  SortStrArray(list, 0, 0, false);
  EXPECT_EQ(list, QStringList({"A", "a", "b", "B"}));
  // -1 is descending too, and 0 ascending. Equal keys keep the order they had rather than being
  // reversed: "b" stays before "B".
  SortStrArray(list, -1, 0, false);
  EXPECT_EQ(list, QStringList({"b", "B", "A", "a"}));
}

TEST(SortStrArray, ElementsBeforeStartStay) {
  QStringList list = {"z", "c", "a", "b"};
  SortStrArray(list, 0, 1, false);
  EXPECT_EQ(list, QStringList({"z", "a", "b", "c"}));
}

TEST(SortStrArray, UniqueShrinksRunsOfExactlyEqualNames) {
  QStringList list = {"x", "b", "a", "b", "a", "A"};
  // Sorting ignores case but dropping duplicates does not: the second "a" and second "b" go, while
  // "A" stays beside "a".
  SortStrArray(list, 0, 0, true);
  EXPECT_EQ(list, QStringList({"a", "A", "b", "x"}));
  QStringList tail = {"z", "c", "c", "c"};
  // Start 1 protects "z"; the three "c" behind it shrink to one, so the list itself gets shorter.
  SortStrArray(tail, 0, 1, true);
  EXPECT_EQ(tail, QStringList({"z", "c"}));
  QStringList empty;
  SortStrArray(empty, 0, 0, true);
  EXPECT_TRUE(empty.isEmpty());
}

// Rows 1 .. 4: column 0 a tag that stays, column 1 the key, column 2 a
// payload that moves with the key.
std::array<std::array<int32_t, 3>, 5> longRows(std::array<int32_t, 4> keys) {
  std::array<std::array<int32_t, 3>, 5> t{};
  // Keys count from 0 and rows from 1, hence r - 1. Row 0 stays zero.
  for (int r = 1; r <= 4; ++r) t[r] = {100 * r, keys[r - 1], r};
  return t;
}

TEST(SortLngRows, SortsColumnsOneToNAndLeavesColumnZero) {
  auto t = longRows({3, 1, 2, 1});
  // The last column to move, the key column, the first row, the number of rows and the direction.
  // Unlike in SortStrArray, 0 is descending here, and both 1 and -1 are ascending.
  SortLngRows(t, 2, 1, 1, 4, 0);
  const int32_t keysDown[] = {3, 2, 1, 1}, payloadDown[] = {1, 3, 2, 4};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(t[r][0], 100 * r);
    EXPECT_EQ(t[r][1], keysDown[r - 1]);
    EXPECT_EQ(t[r][2], payloadDown[r - 1]) << "equal keys keep their order";
  }
  SortLngRows(t, 2, 1, 1, 4, -1);
  const int32_t payloadUp[] = {2, 4, 3, 1};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t[r][2], payloadUp[r - 1]);
}

TEST(SortLngRows, OnlyTheGivenRowsAndSignedKeys) {
  auto t = longRows({5, -1, 4, -7});
  // Starts at row 2 and takes 3 rows, so rows 2 to 4 are sorted and the 5 in row 1 stays. The
  // fifth argument is a count, not a last row.
  SortLngRows(t, 2, 1, 2, 3, 1);
  const int32_t keys[] = {5, -7, -1, 4};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t[r][1], keys[r - 1]);
}

TEST(SortLngRows, BoundedTablesToo) {
  model::MemberDayArray t;
  t.redim(3, 2);
  for (int r = 1; r <= 3; ++r) t(r, 1) = 4 - r, t(r, 2) = r;
  SortLngRows(t, 2, 1, 1, 3, 1);
  EXPECT_EQ(t(1, 2), 3);
  EXPECT_EQ(t(3, 2), 1);
}

TEST(SortVarRows, ComparesCharacterCodesAndMovesWholeRows) {
  vb::VArray2 t(4, 2);
  t(0, 0) = "header";
  const char* keys[] = {"b", "B", "a", "B"};
  for (int r = 1; r <= 4; ++r) t(r, 0) = r, t(r, 1) = keys[r - 1];
  SortVarRows(t, 1);
  EXPECT_EQ(t(0, 0), vb::Variant("header"));
  // Upper case sorts before lower case by character code, so the keys run B, B, a, b. The two "B"
  // rows, 2 and 4, keep their order.
  const int order[] = {2, 4, 3, 1};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t(r, 0), vb::Variant(order[r - 1])) << r;
}

TEST(SwapRows, VariantRowsSwapEveryColumn) {
  vb::VArray2 t(2, 1);
  // One cell is null, so that the swap must carry a null across as a null and not as a text.
  t(1, 0) = 1, t(1, 1) = "a", t(2, 0) = 2, t(2, 1) = vb::Variant::null();
  SwapVarRows(t, 1, 2);
  EXPECT_EQ(t(1, 0), vb::Variant(2));
  EXPECT_TRUE(t(1, 1).isNull());
  EXPECT_EQ(t(2, 1), vb::Variant("a"));
}

// -1 means no array at all, 0 an array without elements, otherwise the number of dimensions. A
// text is not an array of characters.
TEST(ArrayBounds, DimensionsOfValues) {
  EXPECT_EQ(ArrayDims(5), -1);
  EXPECT_EQ(ArrayDims(vb::Variant(5)), -1);
  EXPECT_EQ(ArrayDims(QStringLiteral("abc")), -1);
  EXPECT_EQ(ArrayDims(QStringList()), 0);
  EXPECT_EQ(ArrayDims(QStringList({"a"})), 1);
  EXPECT_EQ(ArrayDims(vb::VArray2()), 0);
  EXPECT_EQ(ArrayDims(vb::VArray2(3, 4)), 2);
  EXPECT_EQ(ArrayDims(std::array<std::array<int, 3>, 4>{}), 2);
}

// Dimensions count from 1, and 0 is taken as the first. A missing dimension, an empty array and a
// plain value give -1, so a loop from 0 to the bound does not run.
TEST(ArrayBounds, SafeUpperBounds) {
  const vb::VArray2 table(3, 4);
  EXPECT_EQ(SafeUBound(table), 3);
  EXPECT_EQ(SafeUBound(table, 0), 3);
  EXPECT_EQ(SafeUBound(table, 2), 4);
  EXPECT_EQ(SafeUBound(table, 3), -1);
  EXPECT_EQ(SafeUBound(vb::VArray2()), -1);
  EXPECT_EQ(SafeUBound(model::MemberDayArray()), -1);
  EXPECT_EQ(SafeUBound(QStringList()), -1);
  EXPECT_EQ(SafeUBound(QStringList({"a", "b"})), 1);
  EXPECT_EQ(SafeUBound(std::vector<int>{1, 2, 3}, 2), -1);
  // The inner array is the second dimension: 3 elements, so the bound is 2.
  EXPECT_EQ(SafeUBound(std::array<std::array<int, 3>, 4>{}, 2), 2);
  EXPECT_EQ(SafeUBound(7), -1);
}

}  // namespace
