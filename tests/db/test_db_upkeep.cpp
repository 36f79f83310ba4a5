// The holiday list, the numbering of stored masks, the pauses, the counts of
// the editors and the compaction of a database file.

#include <gtest/gtest.h>

#include "common/vb_date.h"
#include "db/catalog.h"
#include "db/db_upkeep.h"
#include "db/pauses.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"

namespace db {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of MemberComboItem; without it a failed comparison of the combo lists would print raw bytes.
void PrintTo(const MemberComboItem& item, std::ostream* os) {
  *os << item.id << " \"" << item.text.toStdString() << '"';
}
}  // namespace db

namespace {

using testdb::FirstDb;

// Each row is compared as one string of its columns: number, date, weekday with Sunday as 1,
// holiday date, fixed day off, class. The last column stays null even on February 11, whose name
// is stored.
TEST_F(FirstDb, HolidayListHoldsThirtyOneDaysWithTheirClasses) {
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2009/03/01#, '日曜の祝日')"_qs);
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2009/02/11#, '建国記念の日')"_qs);
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2009/02/11#, '重複')"_qs);
  // The mask has one digit for each weekday, from Sunday to Saturday, so both weekend days are
  // fixed days off here.
  db::SetDt(u"T_休日"_qs, u"固定休"_qs, u"1000001"_qs);
  // A 28-day period: rows 29..31 are the first days of March.
  ASSERT_EQ(db::RebuildHolidayList(2009, 2, 1), QString());
  const QStringList list = rows(u"select * from T_休日リスト"_qs);
  ASSERT_EQ(list.size(), 31);
  EXPECT_EQ(list[0], u"1|2009/02/01|1||1|2|<null>"_qs);  // Sunday, a fixed day off
  EXPECT_EQ(list[1], u"2|2009/02/02|2||0|0|<null>"_qs);
  // Listed twice, still a holiday.
  EXPECT_EQ(list[10], u"11|2009/02/11|4|2009/02/11|0|1|<null>"_qs);
  // A holiday on a fixed day off is class 1 and keeps its mark.
  EXPECT_EQ(list[28], u"29|2009/03/01|1|2009/03/01|1|1|<null>"_qs);
  // February 2009 has 28 days, so row 31 is March 3, a Tuesday (3), with neither mark.
  EXPECT_EQ(list[30], u"31|2009/03/03|3||0|0|<null>"_qs);
  // The 31st of a 30-day month rolls over.
  ASSERT_EQ(db::RebuildHolidayList(2009, 4, 31), QString());
  EXPECT_TRUE(rows(u"select d from T_休日リスト"_qs).front() == u"2009/05/01"_qs);
}

// The column names are compared as ordered lists, so a column in another place fails as surely as
// a missing one. They are read before the table is dropped.
TEST_F(FirstDb, HolidayListRebuiltFromItsSavedQueryKeepsTheSameColumns) {
  const QStringList before = db::catalog::read(db::Cn())->columns(u"T_休日リスト"_qs)->names();
  // The settings window's rebuild.
  exec(u"drop table T_休日リスト;"_qs);
  exec(u"SELECT Q_休日_exl.* INTO T_休日リスト FROM Q_休日_exl;"_qs);
  // SELECT INTO creates just the columns the query yields, so the name column is added afterwards
  // and comes last.
  exec(u"ALTER TABLE T_休日リスト ADD 祝日名  text(20)"_qs);
  EXPECT_EQ(db::catalog::read(db::Cn())->columns(u"T_休日リスト"_qs)->names(), before);
  EXPECT_EQ(rows(u"select No, d, w, 祝日, 固定休, 休日 from T_休日リスト where No=1"_qs),
            QStringList{"1|2008/01/01|3||0|0"});
  ASSERT_EQ(db::RebuildHolidayList(2008, 1, 1), QString());
  // The make-table query had already filled the table; a total of 31 shows that the rebuild
  // replaces those rows and does not append to them.
  EXPECT_EQ(db::GetRecordCount(u"T_休日リスト"_qs).toLong(), 31);
}

// The rules say no national holidays: the list of a stored month's load
// has none, as the settings window's list has none.
TEST_F(FirstDb, HolidayListWithoutNationalHolidaysWhenTheRulesSaySo) {
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2009/02/11#, '建国記念の日')"_qs);
  db::SetDt(u"T_休日"_qs, u"固定休"_qs, u"1000001"_qs);
  db::SetDt(u"T_休日"_qs, u"NoNationalHoliday"_qs, true);
  ASSERT_EQ(db::RebuildHolidayList(2009, 2, 1), QString());
  EXPECT_EQ(rows(u"select 祝日, 休日 from T_休日リスト where No=11"_qs), QStringList{"|0"});
  // From February 1 to March 3, 2009 there are five Sundays and four Saturdays, which makes nine
  // fixed days off.
  EXPECT_EQ(rows(u"select count(*) from T_休日リスト where 休日=2"_qs), QStringList{"9"});
}

// A null mask marks no weekday, and with no holiday added here all rows keep class 0.
TEST_F(FirstDb, HolidayListWithoutFixedDaysOff) {
  db::SetDt(u"T_休日"_qs, u"固定休"_qs, vb::Variant::null());
  ASSERT_EQ(db::RebuildHolidayList(2008, 1, 1), QString());
  EXPECT_EQ(rows(u"select count(*) from T_休日リスト where 休日<>0"_qs), QStringList{"0"});
}

// The setting goes from 0 to 1 if each row's shift number equals its position, or if no stored
// condition depends on the old numbering. With {1, 3, 2}, row 2 holds shift 3, so a stored
// condition keeps the setting at 0.
TEST_F(FirstDb, FlagNumberingMovesToShiftNumbersOnlyWhenSafe) {
  struct Case {
    std::vector<int> order;
    bool conditionRows;
    int expected;
  };
  const Case cases[] = {
      {{1, 2, 3}, true, 1},  // numbered in display order
      {{1, 3, 2}, true, 0},  // reordered, with stored conditions
      {{1, 3, 2}, false, 1},
      {{}, true, 1},
  };
  for (const Case& c : cases) {
    // The cases share one database: the setting goes back to 0 because a 1 would stick, and the
    // previous case's condition row is deleted.
    db::SetDt(u"T_設定値"_qs, u"フラグNo基準"_qs, 0);
    exec(u"delete from T_Work_予約"_qs);
    if (c.conditionRows) exec(u"insert into T_Work_予約 (Id, 日付, 勤務) values (1, 1, 1)"_qs);
    auto& shifts = model::period().ShiftTable;
    shifts.redim(static_cast<int>(c.order.size()), 25);
    // Column 0 holds the shift number; table rows count from 1, the vector from 0.
    for (size_t r = 0; r < c.order.size(); ++r) shifts(static_cast<int>(r) + 1, 0) = c.order[r];
    db::フラグNo基準設定();
    EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"フラグNo基準"_qs).toLong(), c.expected) << c.order.size();
  }
  // Once 1, nothing moves it back.
  exec(u"update T_Work_予約 set 勤務=2"_qs);
  db::SetDt(u"T_設定値"_qs, u"フラグNo基準"_qs, 1);
  db::フラグNo基準設定();
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"フラグNo基準"_qs).toLong(), 1);
}

TEST_F(FirstDb, PausesAreLookedUpByTheirExactName) {
  const std::pair<const char16_t*, long> cases[] = {
      {u"連続休み数超過！再挑戦！", 4000},
      {u"連続休み数超過!再挑戦!", 4000},
      {u"休みが多過ぎる", 4000},
      {u"休みが少な過ぎる", 4000},
      {u"作成完了", 2000},
      {u"確保成功", 1000},
      {u"自動開始", 5000},
      {u"連続勤務日数超過", 10000},
      {u"無い間", -1},
  };
  for (const auto& [name, ms] : cases) EXPECT_EQ(db::GetWaitTime(QString::fromUtf16(name)), ms);
  exec(u"delete from T_動作_間 where 間名='連続休み数超過!再挑戦!'"_qs);
  // The spelling with full-width exclamation marks is still stored, but it does not stand in for
  // the deleted half-width one. A missing name gives -1.
  EXPECT_EQ(db::GetWaitTime(u"連続休み数超過!再挑戦!"_qs), -1);
  // A second add inserts nothing, also after the user changed the time.
  exec(u"update T_動作_間 set 時間=123 where 間名='作成完了'"_qs);
  // The result is 0 whether or not a row was added, so the stored time has to be read to tell the
  // two apart.
  EXPECT_EQ(db::AddWaitTimeIfMissing(u"作成完了"_qs, 2000, u"x"_qs), 0);
  EXPECT_EQ(rows(u"select 時間 from T_動作_間 where 間名='作成完了'"_qs), QStringList{"123"});
  EXPECT_EQ(db::AddWaitTimeIfMissing(u"新しい間"_qs, 50, u"説明"_qs), 0);
  EXPECT_EQ(db::GetWaitTime(u"新しい間"_qs), 50);
  // Here the result does tell: 0 for a key already there, whose Width stays 15000, and -1 for an
  // inserted row.
  EXPECT_EQ(db::AddKeyedRowIfMissing(u"T_書式_画面"_qs, u"No"_qs, 0, {u"Width=1"_qs}), 0);
  EXPECT_EQ(
      db::AddKeyedRowIfMissing(u"T_書式_画面"_qs, u"No"_qs, 30, {u"名前=新"_qs, u"Width=1"_qs}),
      -1);
  EXPECT_EQ(rows(u"select 名前, Width from T_書式_画面 where No in (0, 30) order by No"_qs),
            QStringList({"Main|15000", "新|1"}));
}

TEST_F(FirstDb, UnavailableRowsAreCountedByThePeriodsDayIndexes) {
  auto& p = model::period();
  p.PeriodStartDate = vb::DateSerial(2024, 5, 1);  // a Wednesday
  p.Day_Cnt = 30;
  for (int day : {1, 3, 4, 30, 33, 34})
    exec(QStringLiteral("insert into T_Work_不可 (Id, 日付, 勤務) values (1, %1, 1)").arg(day));
  db::SetDt(u"T_PrimeData"_qs, u"不可予約_曜日固定"_qs, 0);
  // Days 1, 3, 4 and 30 count; 33 and 34 lie past the 30 days of the period.
  EXPECT_EQ(db::CountUnavailableInPeriod(), 4);  // 1..30
  db::SetDt(u"T_PrimeData"_qs, u"不可予約_曜日固定"_qs, 1);
  db::SetDt(u"T_PrimeData"_qs, u"条件開始曜日_不可"_qs, 4);
  // The range is still 30 days long but starts at 4, so 4, 30 and 33 count while 1, 3 and 34 drop
  // out.
  EXPECT_EQ(db::CountUnavailableInPeriod(), 3);  // 4..33
  EXPECT_EQ(db::GetNextDayRuleCount(), 100);
}

// A member whose 除外 is -1 is left out. A non-empty argument becomes the first item, with id 0; an
// empty one adds no item.
TEST_F(FirstDb, MemberComboListsMembersTakingPart) {
  exec(u"insert into T_名簿 (ID, 除外, 氏名) values (5, 0, '鈴木')"_qs);
  exec(u"insert into T_名簿 (ID, 除外, 氏名) values (6, -1, '外')"_qs);
  using Items = std::vector<db::MemberComboItem>;
  EXPECT_EQ(db::MemberComboItems(u"*"_qs), (Items{{u"*"_qs, 0}, {u"5 鈴木"_qs, 5}}));
  EXPECT_EQ(db::MemberComboItems(QString()), (Items{{u"5 鈴木"_qs, 5}}));
}

TEST_F(FirstDb, CompactionKeepsEveryRow) {
  for (int i = 0; i < 200; ++i)
    exec(QStringLiteral(
             "insert into T_勤務表 (ID, 日付, 勤務No, 休平日) values (%1, #2024/04/01#, 1, 0)")
             .arg(i));
  // Deleting half of the inserted rows leaves unused space inside the file for the compaction to
  // work on.
  exec(u"delete from T_勤務表 where ID < 100"_qs);
  const QStringList roster = rows(u"select * from T_勤務表"_qs);
  const QStringList settings = rows(u"select * from T_基本設定"_qs);
  EXPECT_EQ(db::CompactDb(dbFile()), QString());
  // The comparison needs an open main connection after the compaction. The queries have no ORDER
  // BY, so the order of the rows is compared too.
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(u"select * from T_勤務表"_qs), roster);
  EXPECT_EQ(rows(u"select * from T_基本設定"_qs), settings);
  // No work copy is left beside it (the lock file is the program's own).
  EXPECT_EQ(QDir(m_dir.path() + u"/Shift/App_Data"_qs).entryList({u"*.mde*"_qs}, QDir::Files),
            QStringList{"shift_db.mde"});
}

TEST_F(FirstDb, AStatementThatAlwaysFailsIsTriedTenTimes) {
  const qint64 start = m_ui->clockMs;
  EXPECT_EQ(db::ExecuteWithRetry(db::Cn(), u"select * from 無い表"_qs), -1);
  // The time passes on the scripted clock, so the test does not really wait; ten failed tries add
  // 10000 ms, on average 1000 ms each. The start is subtracted because the clock may already have
  // moved.
  EXPECT_EQ(m_ui->clockMs - start, 10000);
  EXPECT_EQ(db::ExecuteWithRetry(db::Cn(), u"update T_設定値 set 試行回数=4"_qs), 0);
}

}  // namespace
