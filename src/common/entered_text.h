#pragma once
// How a text typed or pasted into a field or cell is taken in, and how a
// stored text goes out again in a tab-separated copy. Every number field and
// number cell reads its text through enteredNumber and refuses what it cannot
// hold through refuseNumber; every one-line field stores oneLine.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace common {

// What a number field or column does with a decimal.
enum class Fraction {
  Kept,
  Rounded,  // to a whole number, halves to the even neighbour
  Refused,
};
// What a number field or column can hold.
struct NumberRange {
  double lo;
  double hi;
  Fraction fraction;
};
inline constexpr NumberRange kLongRange{INT32_MIN, INT32_MAX, Fraction::Rounded};
inline constexpr NumberRange kWholeLongRange{INT32_MIN, INT32_MAX, Fraction::Refused};

// The number of a typed or pasted text: full-width digits, signs and points
// are read as half-width ones. False for a text that is no number as a
// whole (a word, a time such as "8:30", an empty text) or whose number the
// range cannot hold; nothing is ever clamped, wrapped or zeroed.
bool enteredNumber(const QString& text, const NumberRange& range, double* number);
// For cells read by their leading number: the range holds the number (a
// whole one where it refuses a decimal).
bool inRange(double number, const NumberRange& range);
// What a field of that range asks for, as a refusal ends.
QString numberAsked(const NumberRange& range);
// The refusal of `text` for the field named `field`; an empty or blank text
// is refused as a blank.
QString numberRefusal(const QString& field, const QString& text, const NumberRange& range);
// Shows that refusal, titled "入力エラー".
void refuseNumber(const QString& field, const QString& text, const NumberRange& range);
// enteredNumber for the field named `field`, the refusal shown when false.
bool takeNumber(const QString& field, const QString& text, const NumberRange& range,
                double* number);

// A typed character that a number's digits are read from: 0 .. 9 in
// half-width or full-width.
bool isDigitKey(QChar c);

// A one-line field's text: a tab or a line break (a CR LF pair counts as one)
// becomes a blank, so that no copy of the field is split. The line end that
// a spreadsheet puts after a copied row is dropped.
QString oneLine(const QString& text);
// The first control character of the text (a tab, a line break, NUL, an
// escape …), nothing when it holds none: a field stored from a paste or a
// file holds none.
std::optional<QChar> controlCharacterIn(const QString& text);
// A field of a tab-separated copy: one holding a tab, a line break or a
// double quote is put in double quotes with its own quotes doubled, as
// spreadsheets quote such cells, so that tabRows reads it back whole.
QString tabField(const QString& text);
// The rows of cells of a pasted tab-separated text, read as tabField writes
// them and as spreadsheets copy a block: cells end at a tab, rows at CR LF,
// LF or CR; a cell in double quotes is one cell, whatever tabs and line
// breaks it holds, its doubled quotes read as one. The line end after the
// last row ends no further row.
QList<QStringList> tabRows(const QString& text);

}  // namespace common
