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

struct Stored {
  const char* name;
  const char* column;  // of the table below, or of the settings row
  const char* table;
  const char* before;
  const char* after;
};
void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }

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

INSTANTIATE_TEST_SUITE_P(Forms, GroupRenumbering, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return std::string(info.param.name); });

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
