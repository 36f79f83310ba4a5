// The one rule of every number field and cell, and of one-line fields and
// the tab-separated copies.

#include <gtest/gtest.h>

#include <limits>

#include "common/entered_text.h"
#include "common/scripted_ui.h"
#include "common/ui_services.h"

using namespace common;

namespace {

// One typed text with the range of its field. When taken is false, number is not looked at.
struct NumberCase {
  const char* name;
  const char* typed;
  NumberRange range;
  bool taken;
  double number;  // when taken
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// Whole numbers from 0 to 9999, where typed decimals are rounded and not refused.
constexpr NumberRange kCount{0, 9999, Fraction::Rounded};
// Keeps decimals as typed, for fields that hold fractions.
constexpr NumberRange kDecimal{-1e6, 1e6, Fraction::Kept};

class EnteredNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(EnteredNumber, TakesWhatTheFieldHoldsAndNothingElse) {
  const NumberCase& c = GetParam();
  // Starts with a value of its own so that a refused text can be seen to leave the caller's
  // variable alone.
  double n = -7;
  EXPECT_EQ(enteredNumber(QString::fromUtf8(c.typed), c.range, &n), c.taken);
  EXPECT_EQ(n, c.taken ? c.number : -7);
}

// The fraction rule of the range decides what 2.5 becomes: 2 under kLongRange, since a half goes
// to the even neighbour, 2.5 under kDecimal, and a refusal under kWholeLongRange. The limits are
// inclusive: 2147483647 is taken and 2147483648 is not. Text after a number, as in 3abc or 8:30,
// refuses the whole entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnteredNumber,
    ::testing::Values(
        NumberCase{"HalfWidthDigits", "12", kLongRange, true, 12},
        NumberCase{"FullWidthDigits", "１２", kLongRange, true, 12},
        NumberCase{"FullWidthSignAndPoint", "－２．５", kDecimal, true, -2.5},
        NumberCase{"BlanksAround", " 5　", kLongRange, true, 5},
        NumberCase{"HalfRoundedToEven", "2.5", kLongRange, true, 2},
        NumberCase{"DecimalKeptWhereDecimalsAre", "2.5", kDecimal, true, 2.5},
        NumberCase{"DecimalRefusedWhereOnlyWholeNumbersAre", "2.5", kWholeLongRange, false, 0},
        NumberCase{"WholeNumberWhereOnlyWholeNumbersAre", "-7", kWholeLongRange, true, -7},
        NumberCase{"LargestLong", "2147483647", kLongRange, true, 2147483647},
        NumberCase{"SmallestLong", "-2147483648", kLongRange, true, -2147483648.0},
        NumberCase{"JustBeyondTheLongRange", "2147483648", kLongRange, false, 0},
        NumberCase{"TenDigits", "9999999999", kLongRange, false, 0},
        NumberCase{"FarBelowTheLongRange", "-3000000000", kLongRange, false, 0},
        NumberCase{"AboveTheFieldsLimit", "10000", kCount, false, 0},
        NumberCase{"BelowTheFieldsLimit", "-1", kCount, false, 0},
        NumberCase{"Word", "abc", kLongRange, false, 0},
        NumberCase{"LeadingNumberOfAWord", "3abc", kLongRange, false, 0},
        NumberCase{"TimeOfDay", "8:30", kLongRange, false, 0},
        NumberCase{"Empty", "", kLongRange, false, 0},
        NumberCase{"Blank", "　", kLongRange, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell read by its leading number is checked on that number.
TEST(EnteredText, ALeadingNumberIsInRangeWholeWhereTheRangeRefusesDecimals) {
  // inRange gets a number that is already read, so only limits and fraction count: 2.5 lies inside
  // the long range but fails where whole numbers are required. Infinity fails even where decimals
  // are kept.
  const std::tuple<double, NumberRange, bool> cases[] = {
      {3, kWholeLongRange, true}, {2.5, kWholeLongRange, false},
      {2.5, kDecimal, true},      {-1, kCount, false},
      {9999, kCount, true},       {std::numeric_limits<double>::infinity(), kDecimal, false}};
  for (const auto& [number, range, in] : cases) EXPECT_EQ(inRange(number, range), in) << number;
}

TEST(EnteredText, TheRefusalNamesTheFieldTheTextAndWhatItHolds) {
  // The second line is built from the range: it asks for 整数 where the result is whole and for 数値
  // where decimals are kept. Limits are written out in full, so 1e6 reads 1000000.
  EXPECT_EQ(numberRefusal(QStringLiteral("人数"), QStringLiteral("abc"), kLongRange),
            QStringLiteral("「人数」の abc は保存できません。\r\n"
                           "-2147483648～2147483647 の整数を入力して下さい。"));
  EXPECT_EQ(numberRefusal(QStringLiteral("間隔"), QStringLiteral("x"), kDecimal),
            QStringLiteral(
                "「間隔」の x は保存できません。\r\n-1000000～1000000 の数値を入力して下さい。"));
}

TEST(EnteredText, ABlankIsRefusedAsABlank) {
  // Empty text, a half-width blank and a full-width blank get the same message, which leaves out
  // the typed text because there would be nothing to see.
  for (const char* typed : {"", " ", "　"})
    EXPECT_EQ(numberRefusal(QStringLiteral("休み色"), QString::fromUtf8(typed), kLongRange),
              QStringLiteral("「休み色」は空欄では保存できません。\r\n"
                             "-2147483648～2147483647 の整数を入力して下さい。"))
        << '"' << typed << '"';
}

TEST(EnteredText, DigitKeysAreTheDigitsANumberIsReadFrom) {
  // Half-width and full-width digits count. The Arabic-Indic digit does not, although
  // QChar::isDigit would accept it, so that call cannot stand in for this check. Sign and point
  // may be part of a number but are no digit keys.
  const std::pair<const char*, bool> keys[] = {{"0", true},   {"9", true},  {"０", true},
                                               {"９", true},  {"a", false}, {"-", false},
                                               {"．", false}, {"٣", false}, {" ", false}};
  for (const auto& [key, digit] : keys)
    EXPECT_EQ(isDigitKey(QString::fromUtf8(key).at(0)), digit) << key;
}

TEST(EnteredText, TakeNumberShowsTheRefusalOnce) {
  ui::ScriptedUi scripted;
  // The interface is a global pointer to a local object. It is taken out again at the end, before
  // scripted is destroyed.
  ui::install(&scripted);
  double n = 0;
  EXPECT_TRUE(takeNumber(QStringLiteral("人数"), QStringLiteral("３"), kLongRange, &n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(takeNumber(QStringLiteral("人数"), QStringLiteral("9999999999"), kLongRange, &n));
  // Still the 3 from the accepted entry: a refusal does not touch the variable.
  EXPECT_EQ(n, 3);
  // The list holds exactly one text, so the accepted entry showed no box and the refused one
  // showed a single box.
  EXPECT_EQ(
      scripted.texts(QStringLiteral("msgBox")),
      QStringList{numberRefusal(QStringLiteral("人数"), QStringLiteral("9999999999"), kLongRange)});
  EXPECT_EQ(scripted.titles(QStringLiteral("msgBox")), QStringList{QStringLiteral("入力エラー")});
  ui::install(nullptr);
}

TEST(EnteredText, OneLineFieldsTakeNoTabNorLineBreak) {
  // A tab or line break inside the text becomes one blank, with \r\n counted as one break. One
  // line break at the very end is dropped instead, so a\r\n\r\n loses its last break and keeps a
  // blank for the one before it. A lone tab is not dropped.
  const std::pair<const char*, const char*> cases[] = {{"田中\t直子", "田中 直子"},
                                                       {"a\r\nb", "a b"},
                                                       {"a\nb\rc", "a b c"},
                                                       {"\t", " "},
                                                       {"日勤", "日勤"},
                                                       {"", ""},
                                                       {"木下\t七子\r\n", "木下 七子"},
                                                       {"夜勤\n", "夜勤"},
                                                       {"夜勤\r", "夜勤"},
                                                       {"a\r\n\r\n", "a "}};
  for (const auto& [typed, stored] : cases)
    EXPECT_EQ(oneLine(QString::fromUtf8(typed)), QString::fromUtf8(stored)) << typed;
}

// A pasted block is read as spreadsheets and the program's copies write it.
struct TabRowsCase {
  const char* name;
  const char* pasted;
  // Outer list by row, inner list by cell, with the quotes that only served the copying already
  // taken off.
  QList<QStringList> rows;
};
void PrintTo(const TabRowsCase& c, std::ostream* os) { *os << c.name; }

class TabRows : public ::testing::TestWithParam<TabRowsCase> {};

TEST_P(TabRows, AreReadAsTheCopiesWriteThem) {
  EXPECT_EQ(tabRows(QString::fromUtf8(GetParam().pasted)), GetParam().rows);
}

// A line end closes its row and opens no further one, so 日\r\n is a single row, while empty text
// still gives one row with one empty cell. Quotes enclose a cell only if they open it and the
// closing quote is followed by a tab, a line end or the end of the text. Otherwise they are plain
// characters: in "a"b both stay, and an opening quote that is never closed does not stop the tab
// from splitting.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabRows,
    ::testing::Values(
        TabRowsCase{"Empty", "", {{""}}}, TabRowsCase{"OneCell", "日", {{"日"}}},
        TabRowsCase{"OneCellAndItsLineEnd", "日\r\n", {{"日"}}},
        TabRowsCase{"TwoByTwo", "日\t夜\r\n半\t公", {{"日", "夜"}, {"半", "公"}}},
        TabRowsCase{"LineFeedsAndReturns", "a\nb\rc", {{"a"}, {"b"}, {"c"}}},
        TabRowsCase{"EmptyCellsAtTheEnds", "\ta\t\r\n\r\n", {{"", "a", ""}, {""}}},
        TabRowsCase{"QuotedLineBreak",
                    "\"夜勤\r\n不可\"\t2\r\n日\t3\r\n",
                    {{"夜勤\r\n不可", "2"}, {"日", "3"}}},
        TabRowsCase{"QuotedTabAndQuotes", "\"a\tb\"\t\"\"\"x\"\"\ny\"", {{"a\tb", "\"x\"\ny"}}},
        TabRowsCase{"QuoteNotClosing", "\"a\tb", {{"\"a", "b"}}},
        TabRowsCase{"QuoteClosingInsideACell", "\"a\"b\tc", {{"\"a\"b", "c"}}},
        TabRowsCase{"QuoteInsideAPlainCell", "5\"\t6", {{"5\"", "6"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the copies write is read back cell for cell.
TEST(EnteredText, TheCopiesAreReadBackCellForCell) {
  // Chosen to be hard to read back: tabs, line breaks, an empty cell, a lone quote, and texts that
  // already look quoted.
  const QStringList cells = {"日勤",       "a\tb",  "1行目\r\n2行目", "\"x\"\ny", "",
                             "say \"hi\"", "\"A\"", "\"a\"\"b\"",     "\"",       "\"quoted\" end"};
  QString copy;
  // Each cell gets a tab after it, so the word end becomes the eleventh and last cell and the line
  // end closes the single row.
  for (const QString& cell : cells) copy += tabField(cell) + u'\t';
  copy += QStringLiteral("end\r\n");
  EXPECT_EQ(tabRows(copy), QList<QStringList>{cells + QStringList{"end"}});
}

TEST(EnteredText, ACopiedFieldWithATabALineBreakOrAQuoteIsQuotedAsSpreadsheetsQuoteIt) {
  // One quote anywhere is enough to have the field enclosed. "A" has its two quotes doubled and a
  // pair put round them, which gives three on each side.
  const std::pair<const char*, const char*> cases[] = {{"日勤", "日勤"},
                                                       {"say \"hi\"", "\"say \"\"hi\"\"\""},
                                                       {"\"A\"", "\"\"\"A\"\"\""},
                                                       {"a\tb", "\"a\tb\""},
                                                       {"1行目\r\n2行目", "\"1行目\r\n2行目\""},
                                                       {"\"x\"\ny", "\"\"\"x\"\"\ny\""},
                                                       {"", ""}};
  for (const auto& [stored, copied] : cases)
    EXPECT_EQ(tabField(QString::fromUtf8(stored)), QString::fromUtf8(copied)) << stored;
}

}  // namespace
