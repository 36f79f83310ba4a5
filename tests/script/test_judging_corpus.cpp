// The corpus of judging scripts: each script, in each language, answers as
// expected for a set of candidate cells.

#include <gtest/gtest.h>

#include "script_fixture.h"

namespace {

using script_test::Cell;

// The third value is the run that the note inside kCases speaks of: 10 in kLongRun. The cells are
// shared by several scripts in both languages, so a change to one of them touches the expected
// answers of each script that uses it.
const Cell kSundayNight{1, 3, 0, 7};
const Cell kWednesdayNight{4, 3, 3, 12};
const Cell kSaturdayDay{7, 1, 6, 123};
const Cell kMondayForbidden{2, 5, 1, 45};
const Cell kTuesdayOff{3, 0, 4, 9};
const Cell kThursdayEarly{5, 2, 2, 8};
const Cell kLongRun{6, 1, 10, 3};

struct Case {
  const char* file;
  Cell cell;
  vb::Variant expected;
};

// googletest prints a failing row through this operator instead of dumping its bytes. The cells
// all have different runs, so file and run together point to one row.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.file << " shift " << c.cell.shift << " run " << c.cell.run;
}

// Where both languages list a cell for the same script the answers agree, except kLongRun in
// conversions (10 against -1). A cell may be listed for one language alone, as kTuesdayOff is.
const Case kCases[] = {
    {"template.vbs", kSundayNight, vb::Variant()},
    {"template.js", kSundayNight, vb::Variant()},
    {"weekend_night.vbs", kSundayNight, -1},
    {"weekend_night.vbs", kWednesdayNight, 0},
    {"weekend_night.vbs", kSaturdayDay, 0},
    {"weekend_night.js", kSundayNight, -1},
    {"weekend_night.js", kWednesdayNight, 0},
    {"weekend_night.js", kSaturdayDay, 0},
    {"select_shift.vbs", kSundayNight, 1},
    {"select_shift.vbs", kWednesdayNight, -1},
    {"select_shift.vbs", kSaturdayDay, -1},
    {"select_shift.vbs", kMondayForbidden, 0},
    {"select_shift.vbs", kTuesdayOff, 0},
    {"select_shift.js", kSundayNight, 1},
    {"select_shift.js", kWednesdayNight, -1},
    {"select_shift.js", kSaturdayDay, -1},
    {"select_shift.js", kMondayForbidden, 0},
    {"loops.vbs", kMondayForbidden, -1},
    {"loops.vbs", kSundayNight, 1000},
    {"loops.vbs", kWednesdayNight, 1202},
    {"loops.vbs", kSaturdayDay, 1203},
    {"loops.js", kMondayForbidden, -1},
    {"loops.js", kSundayNight, 1000},
    {"loops.js", kWednesdayNight, 1202},
    {"loops.js", kSaturdayDay, 1203},
    {"strings.vbs", kSundayNight, -1},
    {"strings.vbs", kWednesdayNight, -1},
    {"strings.vbs", kSaturdayDay, 1},
    {"strings.vbs", kMondayForbidden, 0},
    {"strings.vbs", kThursdayEarly, 2},
    {"strings.js", kSundayNight, -1},
    {"strings.js", kSaturdayDay, 1},
    {"strings.js", kMondayForbidden, 0},
    {"strings.js", kThursdayEarly, 2},
    // Run 10: "10.5" > "2" compares as texts in VBScript, since "2" is a
    // literal text and the other side a variable; JScript compares numbers.
    {"conversions.vbs", kSundayNight, vb::Variant()},
    {"conversions.vbs", kWednesdayNight, -1},
    {"conversions.vbs", kMondayForbidden, 2},
    {"conversions.vbs", kThursdayEarly, -1},
    {"conversions.vbs", kLongRun, 10},
    {"conversions.js", kSundayNight, vb::Variant()},
    {"conversions.js", kWednesdayNight, -1},
    {"conversions.js", kMondayForbidden, 2},
    {"conversions.js", kThursdayEarly, -1},
    {"conversions.js", kLongRun, -1},
    {"on_error.vbs", kSundayNight, -9},
    {"on_error.vbs", kWednesdayNight, 0},
    {"on_error.vbs", kSaturdayDay, -1},
    {"on_error.vbs", kMondayForbidden, 0},
    {"on_error.js", kSundayNight, -9},
    {"on_error.js", kWednesdayNight, 0},
    {"on_error.js", kSaturdayDay, -1},
};

class JudgingCorpus : public testing::TestWithParam<Case> {};

TEST_P(JudgingCorpus, AnswersAsExpected) {
  const Case& c = GetParam();
  const QString file = QString::fromUtf8(c.file);
  const QString source = script_test::corpus(file);
  // Ends the case with the file's name, before an empty text can turn into a less telling error of
  // the run.
  ASSERT_FALSE(source.isEmpty()) << c.file;
  script::Engine engine;
  // Registered before the code is added, because adding runs the top-level statements and these
  // may already call a roster function.
  script_test::addRosterFunctions(engine, c.cell);
  // Any ending but .vbs runs as JavaScript.
  const QString language =
      file.endsWith(u".vbs") ? QStringLiteral("VBScript") : QStringLiteral("JavaScript");
  const auto out = script_test::addAndRun(engine, language, source);
  ASSERT_TRUE(out.ok) << out.error.number << " " << out.error.description.toStdString() << " line "
                      << out.error.line;
  // Integer or Long depends on the language; Empty must stay Empty.
  EXPECT_EQ(out.value.isEmpty(), c.expected.isEmpty());
  // By VB's rules Empty equals 0, so this comparison alone would not tell an Empty answer from 0;
  // the check before it does.
  EXPECT_TRUE(vb::looseEquals(out.value, c.expected)) << out.value.toString().toStdString();
}

// Without a name generator the cases are numbered by their place, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, JudgingCorpus, testing::ValuesIn(kCases));

// The top-level statements run again at every add, and globals keep their
// values: the counter counts the adds.
TEST(JudgingCorpus, TopLevelCounterCountsEveryAdd) {
  // Each file gets a new engine, so its count starts again at 1.
  for (const char* file : {"counter.vbs", "counter.js"}) {
    const QString name = QString::fromUtf8(file);
    script::Engine engine;
    ASSERT_TRUE(engine.setLanguage(name.endsWith(u".vbs") ? "VBScript" : "JavaScript"));
    const QString source = script_test::corpus(name);
    // The first and third add answer with the count, the second and fourth with -1.
    const int expected[] = {1, -1, 3, -1};
    for (int answer : expected) {
      vb::Variant v;
      // Adding inside this loop is what moves the counter; running JudgeKinmu again without it
      // would not repeat the top-level statements.
      ASSERT_TRUE(engine.addCode(source)) << file << engine.error().description.toStdString();
      ASSERT_TRUE(engine.run("JudgeKinmu", &v)) << file << engine.error().description.toStdString();
      EXPECT_EQ(v.toLong(), answer) << file;
    }
  }
}

}  // namespace
