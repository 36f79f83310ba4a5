/*
 * Turns colour numbers into colour values and converts between the forms in use. Colour values
 * hold red in the lowest byte (BBGGRR), while the fixed table and the hex text put red first.
 * Complements come from the period's own colour table instead.
 */
#include "common/color_no.h"

#include <algorithm>
#include <array>

#include "common/period_state.h"
#include "common/table_match.h"

namespace common {

namespace {

// RRGGBB as people read them; turned into BBGGRR values below.
constexpr std::array<uint32_t, 46> kColorTable = {
    0x010000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600,
};

// Swaps the outer bytes and keeps green: 0x993366 becomes 0x663399.
constexpr int32_t swapRedBlue(uint32_t rrggbb) {
  return static_cast<int32_t>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | (rrggbb >> 16));
}

}  // namespace

int32_t ColorNoToRGB(int colorNo) {
  // No table entry is 0, so a result of 0 means the number was outside 0 to 45.
  if (colorNo < 0 || colorNo >= static_cast<int>(kColorTable.size())) return 0;
  return swapRedBlue(kColorTable[colorNo]);
}

int GetComplementColorNo(int colorNo) {
  const vb::VArray2& t = model::period().ColorTable;
  // Cell (0, 0) holds the number of rows in use. It is limited to the table's upper bound, and a
  // negative bound counts as 0, so the loop then does not run.
  const int n = std::clamp(static_cast<int>(t.get(0, 0).toLong()), 0, std::max(t.ubound1(), 0));
  for (int r = 1; r <= n; ++r) {
    if (cellIsNumber(t.get(r, model::colorcol::No), colorNo))
      return t.get(r, model::colorcol::補色).toLong();
  }
  return 0;
}

// Takes each channel from 255, for values from 0 to 0xFFFFFF: pure red, 0x0000FF, becomes
// 0xFFFF00.
int32_t InvertRGB(int32_t rgb) {
  const int32_t red = rgb % 256, green = (rgb / 256) % 256, blue = rgb / 65536;
  return (255 - red) + (255 - green) * 256 + (255 - blue) * 65536;
}

// Examples: 2 gives 15, 17 gives 16, 47 gives 22. Numbers outside 2 to 50 give 0.
int ConvImportColorNo(int importedNo) {
  // Imported 2 .. 16 and 47 .. 50; 17 .. 46 move down by one.
  static constexpr int kLow[] = {15, 12, 10, 9, 14, 13, 11, 4, 2, 1, 6, 5, 3, 7, 8};
  static constexpr int kHigh[] = {22, 8, 24, 2};
  if (importedNo >= 2 && importedNo <= 16) return kLow[importedNo - 2];
  if (importedNo >= 17 && importedNo <= 46) return importedNo - 1;
  if (importedNo >= 47 && importedNo <= 50) return kHigh[importedNo - 47];
  return 0;
}

// Red is written first, so 0x0000FF gives "FF0000". Each channel is padded to two digits, and bits
// above the lower 24 are ignored.
QString RGBToHex(int32_t rgb) {
  const uint32_t v = static_cast<uint32_t>(rgb);
  return QStringLiteral("%1%2%3")
      .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace common
