/*
 * Checks the lookups that lead from a shift's number, abbreviation, name or row to its other
 * properties, and the values they give when nothing is found. They read the global period state,
 * so the fixture loads sample shift types before a test and clears the state afterwards. Several
 * tests then write cells of ShiftTable directly and look again, which shows whether answers follow
 * the table. The last test does this for many kinds of change, with a lookup before and after.
 */
#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

using namespace common;

namespace {

// The sample types are numbers 3 (日), 5 (半), 1 (夜) and 7 (公) in rows 1 to 4. Number and row differ
// in each of them, so a mix-up of the two gives a wrong answer.
class ShiftLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
  }
  void TearDown() override { testsupport::resetAllState(); }
};

// Depending on the table, "no" is the number passed in, the number expected back, or, in the
// abbreviation colour test, a colour number.
struct NoText {
  int no;
  const char16_t* text;
};

// 100, 200 and 999 have marks of their own and need no row in the table. Other numbers without a
// row, such as 2 and 31, give "Err". Number 0 is empty text here but the rest mark in GetDspAbbr.
TEST_F(ShiftLookup, AbbreviationsOfNumbersAndSpecials) {
  const NoText cases[] = {{3, u"日"},   {1, u"夜"},  {7, u"公"},   {0, u""},    {100, u"-"},
                          {200, u"??"}, {999, u"*"}, {-1, u"Err"}, {2, u"Err"}, {31, u"Err"}};
  for (const auto& c : cases) EXPECT_EQ(GetShiftAbbr(c.no), QString::fromUtf16(c.text)) << c.no;
  EXPECT_EQ(GetDspAbbr(0), u"休");
  EXPECT_EQ(GetDspAbbr(5), u"半");
  EXPECT_EQ(GetDspAbbr(4), u"Err");
}

// GetShiftName reports failure as the text "-1", GetShiftNameOrNull as empty text. 200 and 999
// have an abbreviation but no name, so they fail here.
TEST_F(ShiftLookup, NamesAndTheirFailureTexts) {
  const NoText names[] = {{3, u"日勤"}, {0, u""}, {4, u"-1"}, {999, u"-1"}, {200, u"-1"}};
  for (const auto& c : names) EXPECT_EQ(GetShiftName(c.no), QString::fromUtf16(c.text)) << c.no;
  const NoText orNull[] = {{3, u"日勤"}, {0, u""}, {4, u""}, {999, u""}};
  for (const auto& c : orNull)
    EXPECT_EQ(GetShiftNameOrNull(c.no), QString::fromUtf16(c.text)) << c.no;
}

// 0 means "not found" in both directions. Number 2 gives 0 although there is a row 2, and number 5
// leads to row 2 and back.
TEST_F(ShiftLookup, NumbersAndDisplayRowsDiffer) {
  const std::pair<int, int> noRow[] = {{3, 1}, {5, 2}, {1, 3},   {7, 4},
                                       {0, 0}, {2, 0}, {999, 0}, {-1, 0}};
  for (auto [no, row] : noRow) EXPECT_EQ(GetShiftRowFromNo(no), row) << no;
  const std::pair<int, int> rowNo[] = {{1, 3}, {2, 5}, {3, 1}, {4, 7}, {0, 0}, {-1, 0}, {5, 0}};
  for (auto [row, no] : rowNo) EXPECT_EQ(GetShiftNoFromRow(row), no) << row;
}

// Cell (0, 0) holds the count of shift types. Lowered to 2, it hides numbers 1 and 7 in rows 3 and
// 4 from the searches by number, while GetShiftNoFromRow(4) still reads 7 because the array keeps
// that row.
TEST_F(ShiftLookup, ScansTheCountButRowLookupTestsTheArrayBound) {
  model::period().ShiftTable(0, 0) = 2;
  EXPECT_EQ(GetShiftRowFromNo(1), 0);
  EXPECT_EQ(GetShiftAbbr(7), u"Err");
  EXPECT_EQ(GetShiftNoFromRow(4), 7);
}

TEST_F(ShiftLookup, ShiftNumberFromAbbreviation) {
  const NoText cases[] = {{0, u""},   {0, u"休"}, {200, u"??"}, {999, u"*"},  {3, u"日"},
                          {1, u"夜"}, {-1, u"-"}, {-1, u"x"},   {-1, u"日勤"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetShiftNoFromAbbr(QString::fromUtf16(c.text)), c.no)
        << QString::fromUtf16(c.text).toStdString();
  }
  // FindShiftNoByAbbr searches the table alone, so the special marks give -1 as well.
  const NoText plain[] = {{3, u"日"}, {-1, u""}, {-1, u"休"}, {-1, u"??"}, {-1, u"*"}};
  for (const auto& c : plain) EXPECT_EQ(FindShiftNoByAbbr(QString::fromUtf16(c.text)), c.no);
}

TEST_F(ShiftLookup, RestMarkIsTestedBeforeTheSpecialMarks) {
  model::period().RestMark = QStringLiteral("??");
  EXPECT_EQ(GetShiftNoFromAbbr(QStringLiteral("??")), 0);
}

// "-" is an ordinary abbreviation once a shift type uses it. Of the two types that share 早, the
// one in the earlier row wins, number 2 in row 2.
TEST_F(ShiftLookup, DashAndDuplicateAbbreviationsFollowTheTable) {
  testsupport::setShiftTypes({{4, "早", "-", 1, {}, {}, {}},
                              {2, "早2", "早", 1, {}, {}, {}},
                              {6, "早3", "早", 1, {}, {}, {}}});
  EXPECT_EQ(GetShiftNoFromAbbr(QStringLiteral("-")), 4);
  EXPECT_EQ(GetShiftNoFromAbbr(QStringLiteral("早")), 2);
}

TEST_F(ShiftLookup, LookupsFollowTheLastLoad) {
  EXPECT_EQ(GetShiftAbbr(3), u"日");
  model::period().ShiftTable(1, model::shiftcol::略称) = QStringLiteral("D");
  EXPECT_EQ(GetShiftAbbr(3), u"D");
  EXPECT_EQ(GetShiftNoFromAbbr(QStringLiteral("日")), -1);
}

// A number that cannot be found counts as rest and gets colour 12, so callers receive a usable
// value instead of an error.
TEST_F(ShiftLookup, EmptyTableGivesFailureValues) {
  testsupport::resetAllState();
  EXPECT_EQ(GetShiftAbbr(3), u"Err");
  EXPECT_EQ(GetShiftRowFromNo(3), 0);
  EXPECT_EQ(GetShiftNoFromRow(1), 0);
  EXPECT_EQ(GetShiftNoFromAbbr(QStringLiteral("日")), -1);
  EXPECT_TRUE(IsRestShift(3));
  EXPECT_EQ(GetShiftColorNo(3), 12);
}

TEST_F(ShiftLookup, EmptyToRestMarkChangesTheCallersText) {
  QString empty, day = QStringLiteral("日");
  EXPECT_EQ(EmptyToRestMark(empty), u"休");
  EXPECT_EQ(empty, u"休");
  EXPECT_EQ(EmptyToRestMark(day), u"日");
}

// The null is replaced by empty text in the caller's own variable. Empty text then gives 0,
// whereas a text that matches no name, here an abbreviation, gives -1.
TEST_F(ShiftLookup, NameLookupTurnsNullIntoEmptyText) {
  vb::Variant name = vb::Variant::null();
  EXPECT_EQ(GetShiftNoFromName(name), 0);
  EXPECT_TRUE(name.isString());
  vb::Variant night = QStringLiteral("夜勤");
  EXPECT_EQ(GetShiftNoFromName(night), 1);
  EXPECT_EQ(GetShiftNoFromName(QStringLiteral("夜")), -1);
}

TEST_F(ShiftLookup, HoursKubunAndInterval) {
  EXPECT_FLOAT_EQ(GetShiftHours(1), 7.5f);
  EXPECT_FLOAT_EQ(GetShiftHours(3), 8.0f);
  EXPECT_FLOAT_EQ(GetShiftHours(7), 0.0f);
  EXPECT_FLOAT_EQ(GetShiftHours(4), 0.0f);
  // Row 2 holds number 5. A null in its hours cell reads as 0 hours.
  model::period().ShiftTable(2, model::shiftcol::勤務時間) = vb::Variant::null();
  EXPECT_FLOAT_EQ(GetShiftHours(5), 0.0f);

  EXPECT_FLOAT_EQ(GetShiftKubun(5), 0.5f);
  EXPECT_FLOAT_EQ(GetShiftKubun(3), 1.0f);
  EXPECT_FLOAT_EQ(GetShiftKubun(999), 0.0f);
  EXPECT_EQ(GetShiftInterval(1), 2);
  EXPECT_EQ(GetShiftInterval(4), 0);
}

// The value 2 in row 3, number 1, is neither a half nor a whole and gives 0; it is not cut down to
// 1.
TEST_F(ShiftLookup, WorkUnitIsZeroHalfOrOne) {
  model::period().ShiftTable(3, model::shiftcol::区分) = 2;
  EXPECT_FLOAT_EQ(GetShiftWorkUnit(5), 0.5f);
  EXPECT_FLOAT_EQ(GetShiftWorkUnit(3), 1.0f);
  EXPECT_FLOAT_EQ(GetShiftWorkUnit(1), 0.0f);
  EXPECT_FLOAT_EQ(GetShiftWorkUnit(7), 0.0f);
}

// The half shift 5 is work. Besides 7, the special numbers and unknown ones count as rest, so a
// caller cannot take a true answer as proof that the shift type exists.
TEST_F(ShiftLookup, RestShifts) {
  const std::pair<int, bool> cases[] = {{0, true},   {7, true},   {3, false}, {5, false},
                                        {100, true}, {200, true}, {-1, true}, {999, true}};
  for (auto [no, rest] : cases) EXPECT_EQ(IsRestShift(no), rest) << no;
}

TEST_F(ShiftLookup, ColourNumbersOfShifts) {
  const std::pair<int, int> cases[] = {{0, 15}, {200, 15}, {100, 7}, {-1, 12}, {999, 12},
                                       {4, 12}, {3, 2},    {5, 36},  {7, 0}};
  for (auto [no, color] : cases) EXPECT_EQ(GetShiftColorNo(no), color) << no;
}

// The rest mark gives 7 here, although shift number 0 gives 15 in GetShiftColorNo. "-" gives 12
// for the same reason that it has no number: it is not found as an abbreviation.
TEST_F(ShiftLookup, ColourNumbersOfAbbreviations) {
  const NoText cases[] = {{15, u"??"}, {15, u""},  {7, u"休"}, {2, u"日"},
                          {12, u"*"},  {12, u"x"}, {12, u"-"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetAbbrColorNo(QString::fromUtf16(c.text)), c.no)
        << QString::fromUtf16(c.text).toStdString();
  }
  // An empty rest mark makes empty text match two rules. 15 shows that the test for empty text
  // goes before the one for the rest mark, which would give 7.
  model::period().RestMark.clear();
  EXPECT_EQ(GetAbbrColorNo(QString()), 15);
}

// The per-cell lookups answer from a prepared table: every way of changing
// the shift types after a lookup must show in the next one.
struct TableChange {
  // "no" is the number looked up after the change; row, hours and rest are the answers expected
  // then. The lambdas capture nothing, which lets them convert to the plain function pointer.
  const char* name;
  void (*change)();
  int no;
  int row;
  float hours;
  bool rest;
};

TEST_F(ShiftLookup, LookupsFollowEveryChangeOfTheShiftTable) {
  const TableChange cases[] = {
      {"hours written", [] { model::period().ShiftTable(1, model::shiftcol::勤務時間) = 6; }, 3, 1,
       6, false},
      {"kubun written",
       [] { model::period().ShiftTable(1, model::shiftcol::区分) = vb::Variant::null(); }, 3, 1, 8,
       true},
      {"number moved to another row",
       [] {
         // Number 3 leaves row 1 and takes the place of number 1 in row 3, so it must now be found
         // there with that row's 7.5 hours instead of 8.
         model::period().ShiftTable(1, model::shiftcol::No) = 9;
         model::period().ShiftTable(3, model::shiftcol::No) = 3;
       },
       3, 3, 7.5, false},
      {"number beyond the shift types",
       [] { model::period().ShiftTable(4, model::shiftcol::No) = 200; }, 200, 4, 0, true},
      {"count lowered", [] { model::period().ShiftTable(0, 0) = 2; }, 1, 0, 0, true},
      {"table emptied", [] { model::period().ShiftTable.redim(0, 25); }, 3, 0, 0, true},
      {"table assigned",
       [] {
         // A table with a single shift type: the count goes into (0, 0), then number 3 in row 1
         // with a half unit and 4 hours.
         vb::VArray2 other(1, 25);
         other(0, 0) = 1;
         other(1, model::shiftcol::No) = 3;
         other(1, model::shiftcol::区分) = 0.5;
         other(1, model::shiftcol::勤務時間) = 4;
         model::period().ShiftTable = other;
       },
       3, 1, 4, false},
      {"period reset", [] { model::resetPeriod(); }, 3, 0, 0, true},
      {"shift types set again", [] { testsupport::setSampleShiftTypes(); }, 5, 2, 4, false},
  };
  for (const TableChange& c : cases) {
    SCOPED_TRACE(c.name);
    // These lookups also get the prepared table built from the sample types before the change.
    // Without them an outdated table could not show up in the checks below.
    ASSERT_EQ(GetShiftRowFromNo(3), 1);
    ASSERT_FALSE(IsRestShift(3));
    c.change();
    EXPECT_EQ(GetShiftRowFromNo(c.no), c.row);
    EXPECT_FLOAT_EQ(GetShiftHours(c.no), c.hours);
    EXPECT_EQ(IsRestShift(c.no), c.rest);
    // Undoes the change, since the next case again expects number 3 in row 1.
    testsupport::setSampleShiftTypes();
  }
}

}  // namespace
