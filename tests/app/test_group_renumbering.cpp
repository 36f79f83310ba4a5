// The sample ward's group リーダー (1) in 名簿設定 → グループ設定, with members
// 101 to 106, the group combination 「夜勤に毎日1名以上」 and, put in place for
// the test, every other kind of condition that names a group: 107's further
// group, B班's contained group, 夜勤's priority group, the exempt group of a
// forbidden sequence, a lower limit and a flex condition. Its new number
// takes every one of them along, the month kept in April's snapshot too, so
// that a creation still puts a リーダー on every night; a number that April's
// conditions give another group is refused. Its deletion asks naming them.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QTabBar>
#include <algorithm>

#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/period_state.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "model/group_membership.h"

namespace {

namespace ctl = app::ctl;
namespace groupcol = conditions::groupcol;
using conditions::frm名簿設定;

// A flex condition asking on day 1 for one member of group 1 on a night.
QString flexCondition() {
  QString text;
  const QString day1[7] = {"1", "4", "", "", "", "", "1"};
  for (const QString& first : day1) {
    text += first + u'\t';
    for (int d = 2; d <= 31; ++d) text += u'\t';
    text += QStringLiteral("\r\n");
  }
  return text;
}

class GroupReferences : public apptest::SampleWardProgram {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    if (HasFatalFailure()) return;
    for (const char* sql : {
             "UPDATE T_名簿 SET 補助GrpNo = '3,1' WHERE ID = 107",
             "UPDATE T_グループ SET 包含Grp = '1' WHERE グループNo = 3",
             "UPDATE T_勤務種別表 SET 優先GRP = '1' WHERE [No] = 4",
             "INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, Grp, メモ) "
             "VALUES (1, 3, 2, 2, 2, '1', '早番は2日まで')",
             "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = '夜' || char(9) || '1' || char(9) || "
             "'2' "
             "|| char(9) || char(13, 10)",
         })
      changeSample(QString::fromUtf8(sql));
    changeSample("UPDATE T_基本設定 SET 個人条件_フレックス要員_0 = ?", {flexCondition()});
  }
  // Opens 名簿設定 from the control window on the page グループ設定 and runs
  // `use` in it; `use` closes it.
  void onGroupPage(const std::function<void(frm名簿設定*)>& use) {
    apptest::inStaffRoster(*m_window, 2, [&](frm名簿設定* window) {
      ASSERT_EQ(window->model()->text(0, groupcol::グループ名), "リーダー");
      use(window);
    });
  }
  // Every stored reference to group `no`, as the program stores each.
  QStringList referencesTo(const QString& no) {
    const QString limits = rows("SELECT 個人条件_勤務回数下限 FROM T_基本設定").value(0);
    const QString flex = rows("SELECT 個人条件_フレックス要員_0 FROM T_基本設定").value(0);
    return rows("SELECT ID FROM T_名簿 WHERE グループNo = " + no + " ORDER BY ID") +
           rows("SELECT 補助GrpNo FROM T_名簿 WHERE ID = 107") +
           rows("SELECT 包含Grp FROM T_グループ WHERE グループNo = 3") +
           rows("SELECT 優先GRP FROM T_勤務種別表 WHERE [No] = 4") +
           rows("SELECT Grp FROM T_KinsiPattern WHERE [No] = 1") +
           rows("SELECT グループ FROM T_Work_組み合せ条件_Group WHERE [No] = 6") +
           QStringList{limits.section(u'\t', 1, 1),
                       flex.split(QStringLiteral("\r\n")).value(6).section(u'\t', 0, 0)} +
           rows("SELECT ID FROM [202604_T_名簿] WHERE グループNo = " + no + " ORDER BY ID") +
           rows("SELECT グループ FROM [202604_T_Work_組み合せ条件_Group] WHERE [No] = 6") +
           rows("SELECT グループ名 FROM [202604_T_グループ] WHERE グループNo = " + no);
  }
  static QStringList expectedReferences(const QString& no) {
    const QStringList leaders = {"101", "102", "103", "104", "105", "106"};
    return leaders + QStringList{"3," + no, no, no, no, no, no, no} + leaders +
           QStringList{no, "リーダー"};
  }
};

class RenumberedGroup : public GroupReferences,
                        public ::testing::WithParamInterface<apptest::RosterLeavingCase> {};

TEST_P(RenumberedGroup, TakesItsMembersAndConditionsAlong) {
  startAndOpenTheSample();
  ASSERT_EQ(referencesTo("1"), expectedReferences("1"));
  m_ui->shown.clear();
  onGroupPage([this](frm名簿設定* window) {
    const apptest::RosterLeaving how = GetParam().how;
    apptest::typeIntoCell(window->DataGrid_グループ, 0, groupcol::No, "7",
                          apptest::entersFirst(how));
    apptest::leaveStaffRoster(window, window->DataGrid_グループ, 0, how);
  });
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList());
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"),
            (QStringList{"2", "3", "7"}));
  EXPECT_EQ(referencesTo("7"), expectedReferences("7"));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE グループNo = 1 OR 補助GrpNo LIKE '%1%'"),
            QStringList{"0"});

  // The creation puts one of the group's members on every night.
  create();
  model::KeyedCollection leaders;
  model::CollectGroupMembers(7, leaders);
  for (int32_t id : {101, 102, 103, 104, 105, 106})
    EXPECT_NE(std::find(leaders.begin(), leaders.end(), id), leaders.end()) << id;
  const model::PeriodState& p = model::period();
  QList<int> nightsWithout;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    bool led = false;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      led =
          led || (p.Time_Table[m][d] == 4 &&
                  std::find(leaders.begin(), leaders.end(),
                            static_cast<int32_t>(p.MemberList(m, model::membercol::Id).toLong())) !=
                      leaders.end());
    if (!led) nightsWithout << d;
  }
  EXPECT_EQ(nightsWithout, QList<int>());
}

INSTANTIATE_TEST_SUITE_P(Ways, RenumberedGroup, ::testing::ValuesIn(apptest::kRosterLeavings),
                         [](const auto& info) { return std::string(info.param.name); });

// April's conditions had a group 8 of their own: リーダー cannot take 8, and
// the user, told which month, stays on the row until Esc.
TEST_F(GroupReferences, ANumberThatAStoredMonthGivesAnotherGroupIsRefused) {
  changeSample(
      "INSERT INTO [202604_T_グループ] (グループNo, グループ名, 色, 包含Grp) "
      "VALUES (8, '夜勤専従', 38, '')");
  startAndOpenTheSample();
  m_ui->shown.clear();
  onGroupPage([this](frm名簿設定* window) {
    const QPointer<frm名簿設定> open(window);
    apptest::typeIntoCell(window->DataGrid_グループ, 0, groupcol::No, "8");
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    qttest::settle();
    ASSERT_TRUE(open && window->isVisible());
    EXPECT_EQ(window->selectedTab(), 2);
    QTest::keyClick(window->DataGrid_グループ, Qt::Key_Escape);
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  });
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0],
            "グループNo=8 は保存済みの月の条件で他のグループに使われています：\r\n"
            "　2026年04月\r\n\r\nその月の条件と混ざるため、この番号には変更できません。");
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"入力不正"});
  EXPECT_EQ(referencesTo("1"), expectedReferences("1"));
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"),
            (QStringList{"1", "2", "3"}));
}

// The deletion's question names every member and condition that names the
// group; Cancel keeps it, OK deletes the group alone.
struct DeletionCase {
  const char* name;
  int answer;
};
void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class DeletedGroup : public GroupReferences, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletedGroup, IsAskedForNamingWhatRefersToIt) {
  startAndOpenTheSample();
  m_ui->shown.clear();
  onGroupPage([this](frm名簿設定* window) {
    QTableView* view = window->DataGrid_グループ;
    QHeaderView* header = view->verticalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->width() / 2, header->sectionViewportPosition(0) + 4));
    m_ui->msgBoxAnswers = {ui::vbOK, GetParam().answer};
    QTest::keyClick(view, Qt::Key_Delete);
    qttest::settle();
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  });
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(m_ui->titles("msgBox"), (QStringList{"レコード削除", "削除確認"}));
  EXPECT_EQ(boxes[1].toStdString(),
            "選択レコードを削除します。よろしいですか？\r\n\r\n"
            "グループ 1 リーダー は次のメンバーと条件から参照されています。"
            "削除すると、これらは無いグループを指したままになります：\r\n"
            "　メンバー 101 佐藤　美咲（グループNo）\r\n"
            "　メンバー 102 鈴木　由美（グループNo）\r\n"
            "　メンバー 103 高橋　恵（グループNo）\r\n"
            "　メンバー 104 田中　直子（グループNo）\r\n"
            "　メンバー 105 伊藤　健太（グループNo）\r\n"
            "　メンバー 106 渡辺　真理（グループNo）\r\n"
            "　メンバー 107 山本　彩（補助GrpNo）\r\n"
            "　グループ 3 B班（包含Grp）\r\n"
            "　勤務種別 夜勤（優先GRP）\r\n"
            "　連続勤務禁止パターン No.1（適用対象外グループ）\r\n"
            "　グループ組み合わせ条件 No.6\r\n"
            "　個別_勤務回数下限 1行目\r\n"
            "　フレックス要員 条件A");
  const bool deleted = GetParam().answer == ui::vbOK;
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"),
            deleted ? (QStringList{"2", "3"}) : (QStringList{"1", "2", "3"}));
  // Every reference stays as it was, named in the question.
  EXPECT_EQ(referencesTo("1"), expectedReferences("1"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletedGroup,
                         ::testing::Values(DeletionCase{"Cancel", ui::vbCancel},
                                           DeletionCase{"Ok", ui::vbOK}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
