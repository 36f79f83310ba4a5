/*
 * Pins down, with worked inputs and outputs, how the CSV helpers quote, split and name cells and
 * how the regular expression helpers match, replace and shorten. The calls take literal text and
 * share no state, so the tests can run in any order. Split cases come from a table through a
 * parameterized fixture. Some helpers also write to the variable they are given: the splitter
 * fills in an empty delimiter, and replace and remove edit the text in place. For these both the
 * returned value and the variable matter.
 */
#include <gtest/gtest.h>

#include "common/csv.h"
#include "common/regexp_routines.h"
#include "support/case_printer.h"

namespace {

// Either flag set to 1 puts quotes round a,b, while plain has nothing that needs them and stays
// bare.
TEST(CsvQuote, QuotesWhenAsked) {
  EXPECT_EQ(common::CsvQuote(QStringLiteral("a,b"), 1, 0), QStringLiteral("\"a,b\""));
  EXPECT_EQ(common::CsvQuote(QStringLiteral("a,b"), 0, 1), QStringLiteral("\"a,b\""));
  EXPECT_EQ(common::CsvQuote(QStringLiteral("plain"), 1, 0), QStringLiteral("plain"));
  // Both inner quotes are doubled before the outer pair goes on, so say "hi" now becomes "say
  // ""hi"" now".
  EXPECT_EQ(common::CsvQuote(QStringLiteral("say \"hi\" now"), 1, 1),
            QStringLiteral("\"say \"\"hi\"\" now\""));
  // Outer quotes are stripped before quoting again.
  EXPECT_EQ(common::CsvQuote(QStringLiteral("\"x,y\""), 1, 0), QStringLiteral("\"x,y\""));
  // With both flags 0 the text ID gets a leading blank, though a,b comes back as it is. Setting
  // the first flag leaves ID alone.
  EXPECT_EQ(common::CsvQuote(QStringLiteral("ID"), 0, 0), QStringLiteral(" ID"));
  EXPECT_EQ(common::CsvQuote(QStringLiteral("ID"), 1, 0), QStringLiteral("ID"));
  EXPECT_EQ(common::CsvQuote(QStringLiteral("a,b"), 0, 0), QStringLiteral("a,b"));
}

struct SplitCase {
  const char* line;
  const char* delimiter;
  // Expected fields keep their outer quotes and doubled inner quotes: the splitter cuts the line
  // but does not unquote.
  QStringList fields;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// SplitCase for a failing case to print readable fields.
void PrintTo(const SplitCase& c, std::ostream* os) {
  testsupport::printFields(os, c.line, c.delimiter, c.fields);
}

class CsvSplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplitTable, SplitsOutsideQuotes) {
  const SplitCase& c = GetParam();
  // A named variable is needed because CsvSplit may write to its delimiter argument.
  QString delimiter = QString::fromUtf8(c.delimiter);
  EXPECT_EQ(common::CsvSplit(QString::fromUtf8(c.line), delimiter), c.fields);
}

// The second case ends in a comma and so yields a third, empty field. An empty line yields no
// fields at all, while a lone comma yields two empty ones.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvSplitTable,
    testing::Values(SplitCase{"a,\"b,c\",d", ",", {"a", "\"b,c\"", "d"}},
                    SplitCase{"1,\"say \"\"x\"\"\",", ",", {"1", "\"say \"\"x\"\"\"", ""}},
                    SplitCase{"", ",", {}}, SplitCase{"only", ",", {"only"}},
                    SplitCase{",", ",", {"", ""}},
                    SplitCase{"a\t\"b\tc\"\td", "\t", {"a", "\"b\tc\"", "d"}},
                    // Text that looks like a protection token stays as it is.
                    SplitCase{"x%%COMM%%y,%%DBLQ%%", ",", {"x%%COMM%%y", "%%DBLQ%%"}},
                    SplitCase{"日本,\"語,です\"", ",", {"日本", "\"語,です\""}}));

TEST(CsvSplit, EmptyDelimiterBecomesComma) {
  // The null delimiter is replaced in the caller's own variable, which holds a comma after the
  // call.
  QString delimiter;
  EXPECT_EQ(common::CsvSplit(QStringLiteral("a,b"), delimiter), (QStringList{"a", "b"}));
  EXPECT_EQ(delimiter, QStringLiteral(","));
}

// The row comes first and the column second, counted from 1. Letters have no zero digit: 52 is
// 1*26+26, hence AZ, 53 is 2*26+1, hence BA, and 702 is 26*26+26, hence ZZ.
TEST(GetCellName, NamesColumnsWithLetters) {
  EXPECT_EQ(common::GetCellName(1, 1), QStringLiteral("A1"));
  EXPECT_EQ(common::GetCellName(5, 26), QStringLiteral("Z5"));
  EXPECT_EQ(common::GetCellName(1, 27), QStringLiteral("AA1"));
  EXPECT_EQ(common::GetCellName(3, 28), QStringLiteral("AB3"));
  EXPECT_EQ(common::GetCellName(9, 52), QStringLiteral("AZ9"));
  EXPECT_EQ(common::GetCellName(2, 53), QStringLiteral("BA2"));
  EXPECT_EQ(common::GetCellName(1, 702), QStringLiteral("ZZ1"));
}

// An empty pattern returns the text itself. Matching ignores case, as function finds Function. No
// match and a broken pattern both compare equal to an empty string, so the result alone does not
// tell them apart.
TEST(RegExpMatch, GivesTheFirstGroupOrTheMatch) {
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("Function JudgeKinmu(x)"),
                                QStringLiteral("function\\s+(\\w+)")),
            QStringLiteral("JudgeKinmu"));
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("勤務=早番 勤務=遅番"), QStringLiteral("勤務=\\S+")),
            QStringLiteral("勤務=早番"));
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("abc"), QStringLiteral("x")), QString());
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("abc"), QStringLiteral("(")), QString());
  // Several lines: "^" matches at every line start.
  EXPECT_EQ(common::RegExpMatch(QStringLiteral("a\r\nkey=1"), QStringLiteral("^key=(\\d)")),
            QStringLiteral("1"));
}

TEST(RegExpReplace, ReplacesEveryOccurrenceOfEachMatch) {
  // Two equal comments: each is wrapped once, not twice.
  QString t = QStringLiteral("x = 1 ' note\ny = 2 ' note\nz = 3 ' other");
  const QString wrapped = QStringLiteral("x = 1 <' note>\ny = 2 <' note>\nz = 3 <' other>");
  EXPECT_EQ(common::RegExpReplace(t, QStringLiteral("'.*$"), QStringLiteral("<$>")), wrapped);
  EXPECT_EQ(t, wrapped);

  // With a group only the group's part of the match takes the template.
  QString g = QStringLiteral("a1 b2");
  // The group decides what is replaced, but $ stands for the whole match: in a1 the group 1 gives
  // way to [a1], which makes a[a1].
  EXPECT_EQ(common::RegExpReplace(g, QStringLiteral("[a-z](\\d)"), QStringLiteral("[$]")),
            QStringLiteral("a[a1] b[b2]"));

  // No match, an empty pattern and a broken pattern all hand back the text as it was.
  QString same = QStringLiteral("abc");
  EXPECT_EQ(common::RegExpReplace(same, QStringLiteral("z"), QStringLiteral("q")),
            QStringLiteral("abc"));
  EXPECT_EQ(common::RegExpReplace(same, QString(), QStringLiteral("q")), QStringLiteral("abc"));
  EXPECT_EQ(common::RegExpReplace(same, QStringLiteral("["), QStringLiteral("q")),
            QStringLiteral("abc"));
  // A pattern that matches the empty text changes nothing.
  EXPECT_EQ(common::RegExpReplace(same, QStringLiteral("z*"), QStringLiteral("q")),
            QStringLiteral("abc"));
}

// The list names the pieces to cut out of each match, not the match itself: <b>a</b> loses its two
// tags and leaves a.
TEST(RegExpRemove, ShortensEveryMatch) {
  QString t = QStringLiteral("<b>a</b> and <b>a</b>");
  EXPECT_EQ(common::RegExpRemove(t, QStringLiteral("<b>.*?</b>"),
                                 {QStringLiteral("<b>"), QStringLiteral("</b>")}),
            QStringLiteral("a and a"));
  EXPECT_EQ(t, QStringLiteral("a and a"));

  QString kept = QStringLiteral("abc");
  // The returned text differs by cause: empty for no match or a broken pattern, the unchanged text
  // for an empty pattern. The variable keeps abc in all three, so an empty result does not mean
  // the text was emptied.
  EXPECT_EQ(common::RegExpRemove(kept, QStringLiteral("z"), {QStringLiteral("a")}), QString());
  EXPECT_EQ(kept, QStringLiteral("abc"));
  EXPECT_EQ(common::RegExpRemove(kept, QString(), {QStringLiteral("a")}), QStringLiteral("abc"));
  EXPECT_EQ(common::RegExpRemove(kept, QStringLiteral("("), {QStringLiteral("a")}), QString());
  EXPECT_EQ(kept, QStringLiteral("abc"));
}

}  // namespace
