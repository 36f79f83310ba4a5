#pragma once
// Numeric conversions with the rounding and parsing rules of the program.

#include <QString>
#include <cstdint>

namespace vb {

// Round to the nearest whole number, halves to the even neighbour (CInt, CLng).
double roundHalfEven(double x);
int32_t CLng(double x);
int16_t CInt(double x);
// The whole part toward zero, held to a Long's range (0 for no number): a
// number read from a text may be any size, and a plain cast of one past the
// range is undefined.
int32_t FixLong(double x);
// Int: the largest whole number not above x. Fix: toward zero.
double Int(double x);
double Fix(double x);
int Sgn(double x);

// Val: the leading number of a text (blanks skipped, "&H" hex too), 0 when
// the text does not begin with one.
double Val(const QString& text);
// True when the whole text (trimmed) reads as a number.
bool IsNumericText(const QString& text);
// Full parse for conversions: the trimmed text must be wholly a number.
bool parseNumber(const QString& text, double* out);

// CStr of a Double: up to 15 significant digits, no exponent for ordinary
// magnitudes, "-0" shown as "0". Single: 7 digits.
QString numberText(double x);
QString singleText(float x);

}  // namespace vb
