#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/vb_date.h"
#include "db/first_db_fixture.h"
#include "db/schema.h"
#include "model/holiday_list.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "support/setting_keys_guard.h"

namespace {

// A period from 21 April 2024 to 20 May 2024 (across the month end and the
// holiday week), Sundays and Saturdays as fixed weekly days off.
class HolidayList : public testdb::FirstDb {
 protected:
  testsupport::StrictSettingKeys m_strictKeys;

  void SetUp() override {
    FirstDb::SetUp();
    exec(QStringLiteral("update T_PrimeData set 作成年=2024, 作成月=4, 基準開始日=21"));
    exec(QStringLiteral("update T_休日 set 固定休='1000001', NoNationalHoliday=0"));
    exec(QStringLiteral("delete from T_祝日表"));
    for (const char* row : {
             "#2024/02/29#, '範囲外前'",  // before the month preceding April
             "#2024/03/20#, '春分の日'",  // inside the month preceding April
             "#2024/04/29#, '昭和の日'", "#2024/05/03#, '憲法記念日'",
             "#2024/05/03#, '重複'",        // a second row for the same date: the first name counts
             "#2024/05/04#, 'みどりの日'",  // a Saturday
             "#2024/05/05#, 'こどもの日'",  // a Sunday
             "#2024/05/06#, '振替休日'",
             "#2024/06/01#, '範囲外後'",  // after the month following April (a Saturday)
         })
      exec(QStringLiteral("insert into T_祝日表 (日付, 祝日名) values (%1)")
               .arg(QString::fromUtf8(row)));
    model::period().RosterYear = 2024;
    model::period().RosterMonth = 4;
  }

  // The class column of the 31 rows in stored order.
  QString classes() {
    QString out;
    for (const QString& r : rows(QStringLiteral("select 休日 from T_休日リスト"))) out += r;
    return out;
  }
};

TEST_F(HolidayList, RowsOfAPeriodAcrossTheMonthEnd) {
  ASSERT_EQ(model::休日リスト作成(), QString());
  const QStringList got =
      rows(QStringLiteral("select No, d, w, 固定休, 休日, 祝日名 from T_休日リスト"));
  ASSERT_EQ(got.size(), 31);
  // Day 1 is Sunday 21 April; day 31 is Tuesday 21 May, past the period's end.
  EXPECT_EQ(got[0], QStringLiteral("1|2024/04/21|1|1|2|<null>"));
  EXPECT_EQ(got[1], QStringLiteral("2|2024/04/22|2|0|0|<null>"));
  EXPECT_EQ(got[8], QStringLiteral("9|2024/04/29|2|0|1|昭和の日"));
  EXPECT_EQ(got[12], QStringLiteral("13|2024/05/03|6|0|1|憲法記念日"));
  // A national holiday on a fixed weekly day off: class 1, 固定休 stays 1.
  EXPECT_EQ(got[13], QStringLiteral("14|2024/05/04|7|1|1|みどりの日"));
  EXPECT_EQ(got[14], QStringLiteral("15|2024/05/05|1|1|1|こどもの日"));
  EXPECT_EQ(got[30], QStringLiteral("31|2024/05/21|3|0|0|<null>"));
  //        21 April ... 27   28 29 30   1 2   3 .. 6   7 .. 10  11 12  13 .. 17  18 19  20 21
  EXPECT_EQ(classes(), QStringLiteral("2000002"
                                      "21"
                                      "0"
                                      "00"
                                      "1111"
                                      "0000"
                                      "22"
                                      "00000"
                                      "22"
                                      "00"));
  EXPECT_EQ(rows(QStringLiteral("select 祝日 from T_休日リスト where 休日=1 order by No")),
            (QStringList{QStringLiteral("2024/04/29"), QStringLiteral("2024/05/03"),
                         QStringLiteral("2024/05/04"), QStringLiteral("2024/05/05"),
                         QStringLiteral("2024/05/06")}));
}

TEST_F(HolidayList, CalendarAroundTheRosterMonth) {
  model::period().HolidayCal[0][2] = 7;  // rebuilt from scratch
  ASSERT_EQ(model::休日リスト作成(), QString());
  const auto& cal = model::period().HolidayCal;
  auto at = [&](int offset) { return cal[offset + 40][2]; };
  EXPECT_EQ(cal[0][2], 0);
  EXPECT_EQ(at(-31), 0);  // 29 February: its holiday row lies before March
  EXPECT_EQ(at(-11), 1);  // 20 March
  EXPECT_EQ(at(-9), 0);   // Friday 22 March
  EXPECT_EQ(at(-8), 2);   // Saturday 23 March
  EXPECT_EQ(at(0), 2);    // Sunday 31 March, the day before the 1st
  EXPECT_EQ(at(1), 0);    // Monday 1 April
  EXPECT_EQ(at(29), 1);   // 29 April
  EXPECT_EQ(at(34), 1);   // Saturday 4 May: the holiday wins
  EXPECT_EQ(at(36), 1);   // 6 May
  EXPECT_EQ(at(62), 2);   // Saturday 1 June: a holiday row after May is not read
  for (int row = 0; row <= 8; ++row) EXPECT_EQ(cal[row][2], 0);
  for (int row = 103; row <= 120; ++row) EXPECT_EQ(cal[row][2], 0);
  for (int row = 0; row <= 120; ++row) {
    EXPECT_EQ(cal[row][0], 0);
    EXPECT_EQ(cal[row][1], 0);
  }
}

TEST_F(HolidayList, NoNationalHolidays) {
  exec(QStringLiteral("update T_休日 set NoNationalHoliday=-1"));
  ASSERT_EQ(model::休日リスト作成(), QString());
  EXPECT_EQ(classes().count(u'1'), 0);
  EXPECT_EQ(rows(QStringLiteral("select 祝日名 from T_休日リスト where 祝日名 is not null")),
            QStringList());
  for (const auto& row : model::period().HolidayCal) EXPECT_NE(row[2], 1);
}

TEST_F(HolidayList, MissingOrShortFixedDaysOffAreWorkingDays) {
  for (const char* flags : {"null", "'1'"}) {
    exec(QStringLiteral("update T_休日 set 固定休=%1, NoNationalHoliday=-1")
             .arg(QString::fromUtf8(flags)));
    ASSERT_EQ(model::休日リスト作成(), QString());
    // "1" alone sets Sundays only.
    QString expected(31, u'0');
    if (QString::fromUtf8(flags) != QStringLiteral("null"))
      for (int sunday : {0, 7, 14, 21, 28}) expected[sunday] = u'2';
    EXPECT_EQ(classes(), expected) << flags;
  }
}

TEST_F(HolidayList, TheListFollowsTPrimeDataAndLosesNothingOnFailure) {
  exec(QStringLiteral("update T_PrimeData set 作成年=2023, 作成月=2, 基準開始日=1"));
  ASSERT_EQ(model::休日リスト作成(), QString());
  const QStringList days = rows(QStringLiteral("select d from T_休日リスト"));
  ASSERT_EQ(days.size(), 31);  // a 28-day period still has 31 rows
  EXPECT_EQ(days[28], QStringLiteral("2023/03/01"));

  // Without the saved query the rebuild fails and the old list stays.
  exec(QStringLiteral("drop view Q_休日_exl"));
  EXPECT_NE(model::休日リスト作成(), QString());
  EXPECT_EQ(rows(QStringLiteral("select d from T_休日リスト")), days);
}

// A holiday name longer than the list's column, which the holiday table
// takes: the list takes the name shortened to its column, and the day is a
// holiday.
TEST_F(HolidayList, ANameLongerThanTheListsColumnIsListedShortened) {
  const QString name = QStringLiteral("振替休日（５月３日の憲法記念日が日曜日のため）");
  ASSERT_EQ(name.size(), 23);
  ASSERT_TRUE(db::Cn().Execute(
      QStringLiteral("update T_祝日表 set 祝日名 = ? where 日付 = #2024/05/06#"), {name}));
  ASSERT_EQ(model::休日リスト作成(), QString());
  EXPECT_EQ(rows(QStringLiteral("select 休日, 祝日名 from T_休日リスト where d = #2024/05/06#")),
            QStringList{QStringLiteral("1|") + name.left(20)});
}

struct OtherDaysCase {
  const char* name;
  // Run after June's list is made, as another program or a damaged file
  // leaves the file.
  const char* spoil;
  QString classes;  // DayClass(1 .. 31) of April's period afterwards
  bool toldFailure;
};
void PrintTo(const OtherDaysCase& c, std::ostream* os) { *os << c.name; }

class ListOfOtherDays : public HolidayList, public ::testing::WithParamInterface<OtherDaysCase> {};

// A list of June's days, the file's period, while the period loaded is
// April's (a month picked and not loaded yet): the load never takes June's
// classes. It classes April's days from the rules without writing the file,
// so it needs no write to go through; a rule it cannot read is told and
// leaves the classes as they were, never all working days.
TEST_P(ListOfOtherDays, ClassesTheLoadedPeriodsDaysWithoutWriting) {
  exec(QStringLiteral("update T_PrimeData set 作成年=2024, 作成月=4, 基準開始日=21"));
  model::ReadPrimeData();
  ASSERT_EQ(model::period().PeriodStartDate.serial, vb::DateSerial(2024, 4, 21).serial);
  exec(QStringLiteral("update T_PrimeData set 作成年=2024, 作成月=6, 基準開始日=1"));
  ASSERT_EQ(model::休日リスト作成(), QString());
  if (*GetParam().spoil) {
    ASSERT_EQ(db::schema::runOwnSql(db::Cn(), QString::fromUtf8(GetParam().spoil)), QString());
  }
  const QStringList list = rows(QStringLiteral("select * from T_休日リスト"));
  ASSERT_EQ(list.size(), 31);
  auto& dayClass = model::period().DayClass;
  std::fill(dayClass.begin(), dayClass.end(), 7);
  const auto stamp = db::Cn().contentStamp();
  m_ui->shown.clear();
  model::ReadHolidayList();
  QString classes;
  for (int d = 1; d <= 31; ++d) classes += QString::number(dayClass[d]);
  EXPECT_EQ(classes, GetParam().classes);
  EXPECT_EQ(db::Cn().contentStamp(), stamp) << "the read wrote the file";
  EXPECT_EQ(rows(QStringLiteral("select * from T_休日リスト")), list);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).isEmpty(), !GetParam().toldFailure)
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListOfOtherDays,
    ::testing::Values(
        //        21 April ... 27   28 29 30   1 2   3 .. 6   7 .. 10  11 12  13 .. 17  18 19  20 21
        OtherDaysCase{"Readable", "", QStringLiteral("2000002210001111000022000002200"), false},
        OtherDaysCase{"ListRefusingWrites",
                      "CREATE TRIGGER refused BEFORE INSERT ON T_休日リスト "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                      QStringLiteral("2000002210001111000022000002200"), false},
        OtherDaysCase{"WithoutNationalHolidays", "update T_休日 set NoNationalHoliday=-1",
                      QStringLiteral("2000002200000220000022000002200"), false},
        OtherDaysCase{"HolidaysUnreadable", "drop table T_祝日表", QString(31, u'7'), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
