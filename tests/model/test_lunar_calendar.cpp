#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/cp932.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/vb_date.h"
#include "model/lunar_calendar.h"
#include "support/module_state.h"

using model::GetLunarInfo;

namespace {

const QString kShippedCalendar =
    QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt");

vb::Date ymd(int y, int m, int d) { return vb::DateSerial(y, m, d); }

// A program folder of its own with the shipped calendar in "parts".
class LunarCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    ASSERT_TRUE(m_dir.isValid());
    shell::setProgramFolder(m_dir.path());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("parts"));
    ASSERT_TRUE(QFile::copy(kShippedCalendar, model::LunarCalendarPath()));
  }
  void TearDown() override { testsupport::resetAllState(); }

  QTemporaryDir m_dir;
};

QString text(const vb::Variant& v) { return v.toString(); }

}  // namespace

TEST_F(LunarCalendar, FirstDaysOfLunarYears) {
  struct Case {
    vb::Date date;
    const char* lunar;
  } cases[] = {
      {ymd(2024, 2, 10), "20240101"}, {ymd(2025, 1, 29), "20250101"},
      {ymd(2026, 2, 17), "20260101"}, {ymd(2024, 2, 9), "20231230"},
      {ymd(2024, 1, 11), "20231201"}, {ymd(2024, 3, 9), "20240129"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(GetLunarInfo(c.date, model::kLunarDate, 0)), c.lunar)
        << vb::defaultText(c.date).toStdString();
    EXPECT_EQ(text(GetLunarInfo(c.date, model::kLunarDate, 1)), c.lunar);
  }
}

TEST_F(LunarCalendar, LeapMonthsBeginOnTheirKnownDays) {
  struct Case {
    vb::Date first;
    const char* lunar;
  } cases[] = {
      {ymd(2020, 5, 23), "20200401"},
      {ymd(2023, 3, 22), "20230201"},
      {ymd(2025, 7, 25), "20250601"},
      // The widely accepted reading of 2033: a leap 11th month.
      {ymd(2033, 12, 22), "20331101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vb::defaultText(c.first).toStdString());
    EXPECT_EQ(text(GetLunarInfo(c.first, model::kLunarDate, 0)), c.lunar);
    EXPECT_EQ(GetLunarInfo(c.first, model::kLeapMark, 1), vb::Variant(int16_t{1}));
    EXPECT_EQ(text(GetLunarInfo(c.first, model::kLeapMark, 0)), QStringLiteral("閏"));
    // Every day of the leap month carries the mark; the day before does not.
    EXPECT_EQ(GetLunarInfo(vb::Date{c.first.serial + 28}, model::kLeapMark, 1),
              vb::Variant(int16_t{1}));
    const vb::Date before{c.first.serial - 1};
    EXPECT_EQ(GetLunarInfo(before, model::kLeapMark, 1), vb::Variant(int16_t{0}));
    EXPECT_EQ(text(GetLunarInfo(before, model::kLeapMark, 0)), "");
    // A Boolean true asks for text.
    EXPECT_EQ(text(GetLunarInfo(before, model::kLeapMark, -1)), "");
  }
}

TEST_F(LunarCalendar, Rokuyo) {
  struct Case {
    vb::Date date;
    int index;
    const char16_t* name;
    int color;
  } cases[] = {
      {ymd(2024, 2, 10), 0, u"先勝", 0},  // first day of month 1
      {ymd(2024, 3, 10), 1, u"友引", 0},  // first day of month 2
      {ymd(2024, 7, 6), 5, u"赤口", 0},   // first day of month 6
      {ymd(2024, 8, 4), 0, u"先勝", 0},   // first day of month 7
      {ymd(2024, 2, 13), 3, u"仏滅", 9},
      {ymd(2024, 2, 14), 4, u"大安", 12},
      {ymd(2024, 1, 1), 5, u"赤口", 0},
      {ymd(2025, 1, 1), 0, u"先勝", 0},
      // A leap month counts with the number it repeats.
      {ymd(2025, 7, 25), 5, u"赤口", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vb::defaultText(c.date).toStdString());
    EXPECT_EQ(GetLunarInfo(c.date, model::kRokuyo, 1), vb::Variant(static_cast<int16_t>(c.index)));
    EXPECT_EQ(text(GetLunarInfo(c.date, model::kRokuyo, 0)), QString::fromUtf16(c.name));
    EXPECT_EQ(model::GetRokuyoColor(c.date), c.color);
  }
  EXPECT_EQ(model::GetRokuyoColor(ymd(1989, 6, 1)), 0);  // an error answer
}

TEST_F(LunarCalendar, SexagenaryDay) {
  struct Case {
    vb::Date date;
    int number;
    const char16_t* name;
  } cases[] = {
      {ymd(2001, 1, 1), 0, u"甲子"},
      {ymd(2001, 1, 11), 10, u"甲戌"},
      {ymd(2024, 1, 1), 8400, u"甲子"},
      // Before 2001 the cycle continues backwards.
      {ymd(2000, 12, 31), -1, u"癸亥"},
      {ymd(2000, 11, 2), -60, u"甲子"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetLunarInfo(c.date, model::kSexagenaryDay, 1),
              vb::Variant(static_cast<int16_t>(c.number)));
    EXPECT_EQ(text(GetLunarInfo(c.date, model::kSexagenaryDay, 0)), QString::fromUtf16(c.name));
  }
}

TEST_F(LunarCalendar, YearsOutsideTheCalendarAndUnknownKinds) {
  // The first and last years of the file bound the years served, even on a
  // day that has a line of its own.
  for (vb::Date d : {ymd(1989, 2, 6), ymd(1989, 12, 31), ymd(2061, 1, 1), ymd(2061, 2, 1)})
    for (int kind = 0; kind <= 3; ++kind)
      EXPECT_EQ(GetLunarInfo(d, kind, 1), vb::Variant(model::kLunarOutOfRange));
  EXPECT_TRUE(text(GetLunarInfo(ymd(1990, 1, 1), model::kLunarDate, 0)).startsWith("198912"));
  EXPECT_TRUE(text(GetLunarInfo(ymd(2060, 12, 31), model::kLunarDate, 0)).startsWith("2060"));
  EXPECT_EQ(GetLunarInfo(ymd(2024, 5, 1), 4, 1), vb::Variant(model::kLunarNoFile));
  EXPECT_EQ(GetLunarInfo(ymd(2024, 5, 1), -1, 0), vb::Variant(model::kLunarNoFile));
}

TEST_F(LunarCalendar, MissingFileAnswersUntilItIsBack) {
  const QString path = model::LunarCalendarPath();
  ASSERT_TRUE(QFile::rename(path, path + ".away"));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(GetLunarInfo(ymd(2024, 2, 10), model::kLunarDate, 0),
              vb::Variant(model::kLunarNoFile));
  ASSERT_TRUE(QFile::rename(path + ".away", path));
  EXPECT_EQ(text(GetLunarInfo(ymd(2024, 2, 10), model::kLunarDate, 0)), "20240101");
  // Once loaded, the table stays.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(text(GetLunarInfo(ymd(2024, 2, 11), model::kLunarDate, 0)), "20240102");
}

TEST_F(LunarCalendar, MalformedLinesAnswerFailure) {
  // A line without the leap field, a line with one field, a line that is no
  // date (passed over by the walk) and empty lines.
  ASSERT_EQ(textfile::write(model::LunarCalendarPath(),
                            "1999/12/08\t19991101\t\n"
                            "2000/01/07\t19991201\t\n"
                            "\n"
                            "2000/02/05\t20000101\n"
                            "header\tx\t\n"
                            "2000/03/06\n"
                            "2002/01/01\t20011201\t\n"),
            "");
  EXPECT_EQ(text(GetLunarInfo(ymd(2000, 2, 7), model::kLunarDate, 0)), "20000103");
  EXPECT_EQ(GetLunarInfo(ymd(2000, 2, 7), model::kLeapMark, 1), vb::Variant(model::kLunarFailure));
  EXPECT_EQ(GetLunarInfo(ymd(2000, 3, 6), model::kLunarDate, 0), vb::Variant(model::kLunarFailure));
  const auto daysTo2001 = static_cast<int16_t>(ymd(2000, 3, 6).serial - ymd(2001, 1, 1).serial);
  EXPECT_EQ(GetLunarInfo(ymd(2000, 3, 6), model::kSexagenaryDay, 1), vb::Variant(daysTo2001));
  EXPECT_EQ(model::period().LunarTable.size(), 6u);
}

// The first and last lines bound the years served: one that begins with no
// year of the calendar (a number beyond every year) is a damaged line, and
// the calendar answers failure for every day.
TEST_F(LunarCalendar, ABoundingLineOfNoYearIsDamaged) {
  struct Case {
    const char* name;
    const char* first;
    const char* last;
  } cases[] = {
      {"FirstBeyondEveryYear", "1E98/01/07\t19991201\t", "2002/01/01\t20011201\t"},
      {"LastBeyondEveryYear", "1999/12/08\t19991101\t", "9E99/01/01\t20011201\t"},
      {"FirstOfNegativeYears", "-1E9\t19991201\t", "2002/01/01\t20011201\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(textfile::write(model::LunarCalendarPath(),
                              QString::fromUtf8(c.first) +
                                  "\n2000/02/05\t20000101\t\n2000/03/06\t20000201\t\n" +
                                  QString::fromUtf8(c.last) + "\n"),
              "");
    model::period().LunarTable.clear();
    for (int kind = 0; kind <= 3; ++kind)
      EXPECT_EQ(GetLunarInfo(ymd(2000, 2, 7), kind, 1), vb::Variant(model::kLunarFailure)) << kind;
  }
}

TEST(LunarTable, LoadedWithTwoLinesOfTwoFields) {
  std::vector<QStringList> table;
  EXPECT_FALSE(model::IsLunarTableLoaded(table));
  table.push_back({"2000/01/01", "19991201", ""});
  EXPECT_FALSE(model::IsLunarTableLoaded(table));
  table.push_back({"2000/02/05"});
  EXPECT_FALSE(model::IsLunarTableLoaded(table));
  table.back().push_back("20000101");
  EXPECT_TRUE(model::IsLunarTableLoaded(table));
  // Loading replaces what the table held.
  model::LoadLunarTable(kShippedCalendar, table);
  EXPECT_EQ(table.front(), QStringList({"1989/01/08", "19881201", ""}));
  EXPECT_EQ(model::ReadFileAsText(QStringLiteral("/nonexistent/file.txt")), "");
}

TEST(SolarTerms, DaysOf2024) {
  // The published days of the 24 terms in 2024 (JST).
  const int days[24] = {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21,
                        6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 7, 21};
  for (int t = 1; t <= 24; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(model::SolarTermDay(2024, t, false), vb::Variant(days[t - 1]));
    const vb::Date date = ymd(2024, (t + 1) / 2, days[t - 1]);
    EXPECT_EQ(model::GetSolarTerm(date, true), model::SolarTermDay(2024, t, true).toString());
    EXPECT_EQ(model::GetSolarTerm(date, false), QString::number(days[t - 1]));
  }
  EXPECT_EQ(model::GetSolarTerm(ymd(2024, 3, 20), true), QStringLiteral("春分"));
  EXPECT_EQ(model::GetSolarTerm(ymd(2024, 2, 4), true), QStringLiteral("立春"));
  EXPECT_EQ(model::GetSolarTerm(ymd(2024, 3, 19), true), "");
  EXPECT_EQ(model::SolarTermDay(1900, 24, true), vb::Variant(QStringLiteral("冬至")));
  EXPECT_TRUE(model::SolarTermDay(2024, 25, false).isEmpty());
}

// The shipped file: CP932 with CR LF, one line per lunar month from 1989 to
// 2061, months of 29 or 30 days, each lunar year numbered 1 .. 12 in order
// with at most one leap month repeating the month before it.
TEST(LunarCalendarFile, ShippedDataIsConsistent) {
  QFile f(kShippedCalendar);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
  EXPECT_TRUE(bytes.contains(cp932::encode(QStringLiteral("\t閏\r\n"))));

  QStringList lines = cp932::decode(bytes).split(QStringLiteral("\r\n"));
  lines.removeLast();
  ASSERT_GT(lines.size(), 12 * 73);
  EXPECT_TRUE(lines.front().startsWith("1989/"));
  EXPECT_TRUE(lines.back().startsWith("2061/"));

  double previous = 0;
  int lastYear = 1988, lastMonth = 11, leaps = 0;
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    const QStringList f = line.split(u'\t');
    ASSERT_EQ(f.size(), 3);
    vb::Date start;
    ASSERT_TRUE(vb::parseDate(f[0], &start));
    if (previous != 0) {
      EXPECT_TRUE(start.serial - previous == 29 || start.serial - previous == 30);
    }
    previous = start.serial;
    ASSERT_EQ(f[1].size(), 8);
    EXPECT_TRUE(f[1].endsWith("01"));
    const int year = f[1].left(4).toInt(), month = f[1].mid(4, 2).toInt();
    if (f[2] == u"閏") {
      EXPECT_EQ(year * 100 + month, lastYear * 100 + lastMonth);
      ++leaps;
    } else {
      ASSERT_EQ(f[2], "");
      EXPECT_EQ(month, lastMonth % 12 + 1);
      EXPECT_EQ(year, month == 1 ? lastYear + 1 : lastYear);
    }
    lastYear = year;
    lastMonth = month;
  }
  // Seven leap months in every nineteen years.
  EXPECT_EQ(leaps, 27);
}
