#pragma once
// Colour numbers 0 .. 45 and colour values (red in the low byte, then green,
// then blue: BBGGRR). Windows turn numbers into values only when painting.

#include <QString>
#include <cstdint>

namespace common {

// 0 gives 1 (not 0, which a grid takes for its default colour); numbers
// outside 0 .. 45 give 0 (black).
int32_t ColorNoToRGB(int colorNo);
// 補色 of the first ColorTable row with the number; 0 (black) when none.
int GetComplementColorNo(int colorNo);
// Each channel c becomes 255 - c.
int32_t InvertRGB(int32_t rgb);
// The colour number of imported data as ours.
int ConvImportColorNo(int importedNo);
// Six upper-case hexadecimal digits, red first, as HTML writes them.
QString RGBToHex(int32_t rgb);

}  // namespace common
