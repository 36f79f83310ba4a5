// Group 1 renumbered 7 in each form a stored value names a group, as the
// loaders read each: a text by its leading number, a comma list entry by
// entry, the lower limits up to the first line without a shift, a flex
// condition on its group line. What names another group, or what no loader
// reads, stays as it is written.

#include <gtest/gtest.h>

#include "db/first_db_fixture.h"
#include "model/references.h"
#include "support/case_printer.h"

namespace {

// A value stored in a column, and what a change makes of it.
struct Stored {
  const char* name;
  const char* column;  // of the table below, or of the settings row
  const char* table;
  const char* before;
  const char* after;  // "" for a table's row that goes
};
void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }
std::string storedName(const ::testing::TestParamInfo<Stored>& info) { return info.param.name; }

const Stored kStored[] = {
    {"FurtherGroupsEntryByEntry", "補助GrpNo", "T_名簿", "1,11,01,3", "7,11,7,3"},
    {"ContainedGroupsOfAnotherNumber", "包含Grp", "T_グループ", "11,2", "11,2"},
    {"PriorityGroup", "優先GRP", "T_勤務種別表", "1", "7"},
    {"PriorityGroupOfAnotherNumber", "優先GRP", "T_勤務種別表", "11", "11"},
    {"NoExemptGroup", "Grp", "T_HissuPattern", "", ""},
    {"LowerLimitsUpToTheFirstLineWithoutAShift", "個人条件_勤務回数下限", "T_基本設定",
     "夜\t1\t2\t\r\n日\t11\t1\t\r\n\r\n早\t1\t3\t\r\n",
     "夜\t7\t2\t\r\n日\t11\t1\t\r\n\r\n早\t1\t3\t\r\n"},
    {"FlexConditionOnItsGroupLineOnly", "個人条件_フレックス要員_1", "T_基本設定",
     "1\t\t\r\n4\t\t\r\n\r\n\r\n\r\n\r\n1\t\t11\t\r\n",
     "1\t\t\r\n4\t\t\r\n\r\n\r\n\r\n\r\n7\t\t11\t\r\n"},
};

class GroupRenumbering : public testdb::FirstDb, public ::testing::WithParamInterface<Stored> {};

TEST_P(GroupRenumbering, FollowsTheFormTheLoadersRead) {
  const Stored& c = GetParam();
  exec(
      "INSERT INTO T_グループ (グループNo, グループ名, 包含Grp) VALUES (1, 'A', ''), (2, 'B', '')");
  exec("INSERT INTO T_名簿 (ID, 氏名, グループNo, 補助GrpNo) VALUES (101, 'X', 2, '')");
  exec("INSERT INTO T_勤務種別表 ([No], 勤務名, 略称) VALUES (1, '日勤', '日')");
  exec("INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (1, 1, 1, '')");
  const QString table = QString::fromUtf8(c.table), column = QString::fromUtf8(c.column);
  ASSERT_TRUE(db::Cn().runNative(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?").arg(table, column),
                                 {QString::fromUtf8(c.before)}));
  const QString stored = QStringLiteral("SELECT [%2] FROM [%1]").arg(table, column);
  const qsizetype n = rows(stored).size();
  ASSERT_TRUE(model::RenumberGroup(db::Cn(), QString(), 1, 7));
  EXPECT_EQ(rows(stored), QStringList(n, QString::fromUtf8(c.after)));
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"), (QStringList{"2", "7"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, GroupRenumbering, ::testing::ValuesIn(kStored), storedName);

}  // namespace

namespace {

// A list that grows past its column with the longer number is refused
// naming the column, as every write of a text too long is.
using GroupRenumberingOfLists = testdb::FirstDb;

TEST_F(GroupRenumberingOfLists, AListTooLongForItsColumnIsRefusedNamingIt) {
  exec("INSERT INTO T_グループ (グループNo, グループ名, 包含Grp) VALUES (1, 'A', '')");
  QStringList groups(33, QStringLiteral("1"));  // 65 characters
  exec(QStringLiteral(
           "INSERT INTO T_名簿 (ID, 氏名, グループNo, 補助GrpNo) VALUES (101, 'X', 1, '%1')")
           .arg(groups.join(u',')));
  EXPECT_FALSE(model::RenumberGroup(db::Cn(), QString(), 1, 1000));
  EXPECT_EQ(db::Cn().error().number, db::kErrErrorsOccurred);
  EXPECT_TRUE(db::Cn().error().description.contains(QStringLiteral("補助GrpNo")))
      << db::Cn().error().description.toStdString();
}

}  // namespace

namespace {

// Shift type 3 renumbered 8 while type 5 goes, in each form a stored value
// names a shift type, as the loaders read each: a number, a mask bit by
// bit, the lines of a flex condition that hold shifts, the comma list of
// the adjusted types (the older form without commas names display rows),
// and the abbreviations of the lower limits, which follow the types'
// abbreviations after the store. What a place holds of type 5 goes: the
// bit, the entry, the field, the line, or the row where nothing is left.
const Stored kShiftStored[] = {
    {"NextDayMaskBitByBit", "値", "T_DayBefore_Table", "28", "136"},
    {"ForbiddenStepLeftWithoutAShiftTakesItsRule", "d2", "T_KinsiPattern", "16", ""},
    {"ForbiddenStepKeepsItsOtherShifts", "d2", "T_KinsiPattern", "20", "128"},
    {"RequiredStepOfTheTypeGone", "d2", "T_HissuPattern", "16", ""},
    {"RequiredStepMoved", "d2", "T_HissuPattern", "4", "128"},
    {"UnavailableMask", "勤務", "T_Work_不可", "21", "129"},
    {"UnavailableOfTheGoneTypeOnly", "勤務", "T_Work_不可", "16", ""},
    {"Reservation", "勤務", "T_Work_予約", "3", "8"},
    {"ReservationOfTheTypeGone", "勤務", "T_Work_予約", "5", ""},
    {"DailyHeadCount", "No", "T_Work_要員", "3", "8"},
    {"DailyHeadCountOfTheTypeGone", "No", "T_Work_要員", "5", ""},
    {"MemberCombinationShiftBecomesNone", "勤務", "T_Work_組み合せ条件", "5", "0"},
    {"GroupCombinationShift", "勤務", "T_Work_組み合せ条件_Group", "3", "8"},
    {"FlexConditionOnItsShiftLines", "個人条件_フレックス要員_2", "T_基本設定",
     "3\t\r\n3\t5\t\r\n5\t\r\n1\t\r\n\r\n\r\n3\t\r\n",
     "3\t\r\n8\t\t\r\n\t\r\n1\t\r\n\r\n\r\n3\t\r\n"},
    {"AdjustedTypesEntryByEntry", "勤務リスト", "T_基本設定", "3,5,1,", "8,1,"},
    {"AdjustedTypesOfTheOlderFormByRow", "勤務リスト", "T_基本設定", "0101", "0101"},
    {"LowerLimitsByAbbreviationUpToTheFirstLineWithoutOne", "個人条件_勤務回数下限", "T_基本設定",
     "遅\t1\t2\t\r\n明\t1\t1\t\r\n\r\n明\t2\t1\t\r\n", "晩\t1\t2\t\r\n\r\n明\t2\t1\t\r\n"},
    {"PriorityAbbreviationOfTheTypeGone", "優先勤務略称", "T_基本設定", "明", ""},
};

class ShiftRenumbering : public testdb::FirstDb, public ::testing::WithParamInterface<Stored> {
 protected:
  // 3 becomes 8 (whose number 3 is then free), 5 goes; 3 is named 晩 after.
  bool renumber() {
    const model::ShiftAbbrs before{{1, "日"}, {3, "遅"}, {5, "明"}};
    const model::ShiftAbbrs after{{1, "日"}, {8, "晩"}};
    model::NumberChange change;
    change.move = [](int32_t n) { return n == 3 ? 8 : n == 8 ? 3 : n; };
    change.gone = [](int32_t n) { return n == 5 || n == 8; };
    change.before = &before;
    change.after = &after;
    change.watched = {3, 5, 8};
    return model::RewriteReferences(db::Cn(), QString(), model::Owner::Shift,
                                    model::kConditions | model::kAbbreviations, change);
  }
};

TEST_P(ShiftRenumbering, FollowsTheFormTheLoadersRead) {
  const Stored& c = GetParam();
  const QString table = QString::fromUtf8(c.table), column = QString::fromUtf8(c.column);
  exec("UPDATE T_設定値 SET フラグNo基準 = 1");
  if (table != "T_基本設定")
    ASSERT_TRUE(db::Cn().runNative(
        QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(table, column),
        {QString::fromUtf8(c.before)}));
  else
    ASSERT_TRUE(db::Cn().runNative(QStringLiteral("UPDATE T_基本設定 SET \"%1\" = ?").arg(column),
                                   {QString::fromUtf8(c.before)}));
  ASSERT_TRUE(renumber());
  const QString after = QString::fromUtf8(c.after);
  EXPECT_EQ(rows(QStringLiteral("SELECT [%2] FROM [%1]").arg(table, column)),
            after.isEmpty() && table != "T_基本設定" ? QStringList() : QStringList{after});
}

INSTANTIATE_TEST_SUITE_P(Forms, ShiftRenumbering, ::testing::ValuesIn(kShiftStored), storedName);

// A row that stands for a number (one per shift number): the type's row
// takes its new number, the row of the number it takes that no type had
// is emptied and takes the number the type leaves, so that each number
// keeps one row.
TEST_F(ShiftRenumbering, KeyedRowsChangeNumbersWithTheirTypes) {
  exec("UPDATE T_休平日要人数 SET 日 = 2, 月 = 3 WHERE 勤務種別 = 3");
  exec("UPDATE T_休平日要人数 SET 日 = 9 WHERE 勤務種別 = 8");
  exec("INSERT INTO T_DayBefore_Table ([No], 値) VALUES (3, 2), (8, 64)");
  ASSERT_TRUE(renumber());
  EXPECT_EQ(rows("SELECT 勤務種別, 日, 月 FROM T_休平日要人数 WHERE 勤務種別 IN (3, 8) "
                 "ORDER BY 勤務種別"),
            (QStringList{"3|<null>|<null>", "8|2|3"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_休平日要人数"), QStringList{"100"});
  EXPECT_EQ(rows("SELECT [No], 値 FROM T_DayBefore_Table ORDER BY [No]"),
            (QStringList{"3|0", "8|2"}));
}

// A member who goes takes every condition row along, and no other.
using MemberRows = testdb::FirstDb;

TEST_F(MemberRows, GoWithTheMemberAndNoOther) {
  for (const char* table : {"T_Work_不可", "T_Work_予約", "T_Work"})
    exec(QStringLiteral("INSERT INTO %1 (Id, 日付, 勤務) VALUES (119, 1, 2), (120, 1, 2)")
             .arg(QString::fromUtf8(table)));
  exec("INSERT INTO T_Work_予定休み数 (Id, 予定休み数) VALUES (119, 9), (120, 8)");
  exec("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 119), (1, 120)");
  model::NumberChange change;
  change.gone = [](int32_t n) { return n == 119; };
  change.watched = {119};
  EXPECT_EQ(
      model::CountedNames(
          *model::ReferenceNames(db::Cn(), model::Owner::Member, model::kConditions, change)),
      (QStringList{"予定休み数", "不可勤務", "予約勤務", "メンバー組み合わせ条件 No.1", "T_Work"}));
  ASSERT_TRUE(model::RewriteReferences(db::Cn(), QString(), model::Owner::Member,
                                       model::kConditions, change));
  for (const char* table :
       {"T_Work_不可", "T_Work_予約", "T_Work", "T_Work_予定休み数", "T_Work_組み合せ条件_Sub"})
    EXPECT_EQ(rows(QStringLiteral("SELECT Id FROM %1").arg(QString::fromUtf8(table))),
              QStringList{"120"})
        << table;
}

}  // namespace

namespace {

// An owner put back by another's move onto its number (NumberChange::keptAt)
// keeps what its number held; what the moving owner held comes along where
// it repeats nothing kept: no member has two rows of a day, a condition or
// a planned count, no number two rows of its own.
using PutBackByAMove = testdb::FirstDb;

TEST_F(PutBackByAMove, KeepsWhatTheNumberHeldAndTakesTheRestAlong) {
  exec(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (120, '2026-05-01', 1, 0), "
      "(120, '2026-05-02', 1, 0), (121, '2026-05-02', 0, 0), (121, '2026-05-03', 2, 0), "
      "(119, '2026-05-03', 4, 0)");
  exec("INSERT INTO T_Work_予定休み数 (Id, 予定休み数) VALUES (120, 8), (121, 9)");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (120, 14, 8), (121, 14, 4), (121, 15, 2)");
  exec("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (121, 12, 2)");
  exec("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 120), (1, 121), (2, 121)");
  model::NumberChange change;
  change.move = [](int32_t n) { return n == 121 ? 120 : n; };
  change.watched = {121};
  change.keptAt = {120};
  ASSERT_TRUE(model::RewriteReferences(db::Cn(), QString(), model::Owner::Member,
                                       model::kHistory | model::kConditions, change));
  EXPECT_EQ(rows("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY 日付, ID"),
            (QStringList{"120|2026/05/01|1", "120|2026/05/02|1", "119|2026/05/03|4",
                         "120|2026/05/03|2"}));
  EXPECT_EQ(rows("SELECT Id, 予定休み数 FROM T_Work_予定休み数 WHERE Id >= 120"),
            QStringList{"120|8"});
  EXPECT_EQ(rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY 日付"),
            (QStringList{"120|14|8", "120|15|2"}));
  EXPECT_EQ(rows("SELECT Id, 日付, 勤務 FROM T_Work_予約"), QStringList{"120|12|2"});
  EXPECT_EQ(rows("SELECT [No], Id FROM T_Work_組み合せ条件_Sub ORDER BY [No]"),
            (QStringList{"1|120", "2|120"}));
}

// A shift type put back by another's renumbering: the rows of its number
// stay its own, the moving type's day counts come along for the days the
// number had none, and its stored days take the number.
TEST_F(PutBackByAMove, OfAShiftTypeKeepsTheRowsOfItsNumber) {
  exec("UPDATE T_休平日要人数 SET 日 = 2 WHERE 勤務種別 = 3");
  exec("UPDATE T_休平日要人数 SET 日 = 5 WHERE 勤務種別 = 7");
  exec("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (3, 1, 2), (7, 1, 4), (7, 2, 1)");
  exec(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, '2026-05-01', 3, 0), "
      "(101, '2026-05-02', 7, 0)");
  model::NumberChange change;
  change.move = [](int32_t n) { return n == 7 ? 3 : n; };
  change.watched = {7};
  change.keptAt = {3};
  ASSERT_TRUE(model::RewriteReferences(db::Cn(), QString(), model::Owner::Shift,
                                       model::kHistory | model::kConditions, change));
  EXPECT_EQ(rows("SELECT 勤務種別, 日 FROM T_休平日要人数 WHERE 勤務種別 IN (3, 7)"),
            QStringList{"3|2"});
  EXPECT_EQ(rows("SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY 日"),
            (QStringList{"3|1|2", "3|2|1"}));
  EXPECT_EQ(rows("SELECT 勤務No FROM T_勤務表 ORDER BY 日付"), (QStringList{"3", "3"}));
}

}  // namespace
