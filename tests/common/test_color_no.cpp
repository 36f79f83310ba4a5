/*
 * Pins the colour table, the conversions on its values and the lookups from one colour number to
 * another. A value keeps red in its low byte while the hex text puts red first, so the two read in
 * opposite byte order. The complement lookup reads a palette in shared period state, which its
 * test resets before and after.
 */
#include <gtest/gtest.h>

#include "common/color_no.h"
#include "common/period_state.h"
#include "support/module_state.h"

using namespace common;

namespace {

TEST(ColorNo, TableAsHtmlColours) {
  // RRGGBB of colour numbers 0 .. 45.
  const char* const expected[] = {
      "010000", "000080", "008000", "008080", "800000", "800080", "808000", "C0C0C0",
      "808080", "0000FF", "00FF00", "00FFFF", "FF0000", "FF00FF", "FFFF00", "FFFFFF",
      "9999FF", "993366", "FFFFCC", "CCFFFF", "660066", "FF8080", "0066CC", "CCCCFF",
      "000080", "FF00FF", "FFFF00", "00FFFF", "800080", "800000", "008080", "0000FF",
      "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99",
      "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600"};
  for (int n = 0; n <= 45; ++n)
    EXPECT_EQ(RGBToHex(ColorNoToRGB(n)), QString::fromLatin1(expected[n])) << n;
}

TEST(ColorNo, ValuesHoldRedInTheLowByte) {
  // Colour 0 has the value 1, which keeps it apart from the 0 returned for numbers outside 0 to
  // 45.
  EXPECT_EQ(ColorNoToRGB(0), 1);
  EXPECT_EQ(ColorNoToRGB(12), 0x0000FF);
  EXPECT_EQ(ColorNoToRGB(9), 0xFF0000);
  // Both are CCFFFF, so a value does not lead back to a single number.
  EXPECT_EQ(ColorNoToRGB(19), ColorNoToRGB(33));
  EXPECT_EQ(ColorNoToRGB(46), 0);
  EXPECT_EQ(ColorNoToRGB(-1), 0);
}

TEST(ColorNo, HexAndInversion) {
  EXPECT_EQ(RGBToHex(255), u"FF0000");
  EXPECT_EQ(RGBToHex(0), u"000000");
  EXPECT_EQ(RGBToHex(0x123456), u"563412");
  EXPECT_EQ(InvertRGB(1), 0xFFFFFE);
  EXPECT_EQ(InvertRGB(0xFFFFFE), 1);
  EXPECT_EQ(InvertRGB(0x102030), 0xEFDFCF);
}

TEST(ColorNo, ImportedColourNumbers) {
  const std::pair<int, int> cases[] = {
      {2, 15},  {3, 12}, {4, 10},  {5, 9},  {6, 14}, {7, 13}, {8, 11},  {9, 4},   {10, 2},
      {11, 1},  {12, 6}, {13, 5},  {14, 3}, {15, 7}, {16, 8}, {17, 16}, {23, 22}, {46, 45},
      {47, 22}, {48, 8}, {49, 24}, {50, 2}, {0, 0},  {1, 0},  {51, 0}};
  for (auto [in, own] : cases) EXPECT_EQ(ConvImportColorNo(in), own) << in;
}

TEST(ColorNo, ComplementFromTheFirstMatchingPaletteRow) {
  testsupport::resetAllState();
  vb::VArray2& t = model::period().ColorTable;
  t.redim(4, 3);
  // Row 0 holds no colour: its first cell is the count of the rows filled from 1 on.
  t(0, 0) = 4;
  const int rows[][2] = {{0, 15}, {15, 0}, {12, 15}, {12, 0}};
  for (int r = 1; r <= 4; ++r) {
    t(r, model::colorcol::No) = rows[r - 1][0];
    t(r, model::colorcol::補色) = rows[r - 1][1];
  }
  EXPECT_EQ(GetComplementColorNo(0), 15);
  EXPECT_EQ(GetComplementColorNo(15), 0);
  // Two rows hold 12; the earlier one, with 15, wins.
  EXPECT_EQ(GetComplementColorNo(12), 15);
  EXPECT_EQ(GetComplementColorNo(5), 0);
  testsupport::resetAllState();
  EXPECT_EQ(GetComplementColorNo(0), 0);
}

}  // namespace
