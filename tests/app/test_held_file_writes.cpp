// What renumbers or deletes a member, a shift type or a group, done in its
// window on the sample ward while another program holds the file for a
// write: refused with a message, the window still showing what the file
// holds, and the file unchanged once the other program lets it go.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "conditions/shift_type_grid.h"
#include "conditions/staff_roster_tables.h"
#include "db/db_connections.h"
#include "support/other_writer.h"

namespace {

namespace stcol = conditions::stcol;
using conditions::frm勤務種別;
using conditions::frm名簿設定;

class HeldFileWrites;

// A user's change in a window: `prepare` does what comes before the write
// (picks, typing), `write` the step that stores, while the file is held.
struct HeldCase {
  const char* name;
  std::function<void(HeldFileWrites&)> run;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldFileWrites : public apptest::SampleWardProgram,
                       public ::testing::WithParamInterface<HeldCase> {
 public:
  // Another program (a process of its own) holds the file for a write
  // while `write` runs.
  void whileHeld(const std::function<void()>& write) {
    {
      const testsupport::OtherProcessWriter other(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
      write();
    }
  }
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& window() { return *m_window; }

  // The sample's members, groups, shift types, their conditions and
  // stored days, and a month's snapshot.
  static QStringList stored() {
    QStringList all;
    for (const char* sql :
         {"SELECT ID, 氏名 FROM T_名簿 ORDER BY ID", "SELECT グループNo FROM T_グループ",
          "SELECT グループNo, COUNT(*) FROM T_名簿 GROUP BY グループNo",
          "SELECT [No], 略称 FROM T_勤務種別表 ORDER BY [No]",
          "SELECT ID, 勤務No, COUNT(*) FROM T_勤務表 GROUP BY ID, 勤務No",
          "SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id, 日付",
          "SELECT [No], COUNT(*) FROM T_Work_要員 GROUP BY [No]",
          "SELECT ID FROM [202604_T_名簿] ORDER BY ID"})
      all << rows(QString::fromUtf8(sql));
    return all;
  }
  static int gridRow(const grid::Grid& g, const QString& name) {
    for (int r = 1; r < g.rows(); ++r)
      if (g.text(r, stcol::勤務名) == name) return r;
    return -1;
  }
  static int typeRow(frm勤務種別* w, const QString& name) {
    for (int r = 1; r < w->gridSyu.rows(); ++r)
      if (w->gridSyu.text(r, stcol::勤務名) == name) return r;
    return -1;
  }
  // The row of a data grid whose `key` column shows `from` typed over with
  // `to`, and left (a click on another row's `memo`) while the file is
  // held; then the row given up with Esc.
  void renumberHeld(QTableView* view, int key, const QString& from, const QString& to, int memo) {
    const int row = apptest::rowShowing(view, from, key);
    ASSERT_GE(row, 0);
    apptest::typeIntoCell(view, row, key, to);
    whileHeld([&] {
      apptest::clickCell(view, row == 0 ? 1 : 0, memo);
      qttest::settle();
    });
    QTest::keyClick(view, Qt::Key_Escape);
  }
  // The shift types window: the store, held; then the window given up.
  void storeTypesHeld(frm勤務種別* w) {
    whileHeld([&] {
      QTest::mouseClick(w->cmd保存, Qt::LeftButton);
      qttest::settle();
    });
    EXPECT_EQ(m_ui->titles("msgBox").filter(QStringLiteral("保存")), QStringList());
    m_ui->msgBoxAnswers = {ui::vbNo};
    QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
  }
};

const HeldCase kCases[] = {
    {"MemberDeleted",
     [](HeldFileWrites& t) {
       apptest::inStaffRoster(t.window(), 1, [&](frm名簿設定* w) {
         QTableView* view = w->DataGrid_名簿;
         const int row =
             apptest::rowShowing(view, QStringLiteral("108"), conditions::membercol::ID);
         ASSERT_GE(row, 0);
         const int shown = w->model()->records();
         // Every box answered OK, as a user answers what is asked.
         t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK};
         t.whileHeld([&] { apptest::deleteByRowHeaders(view, {row}); });
         t.ui().msgBoxAnswers.clear();
         // The grid and the roster show what the file holds: the member is
         // still there, with the rows of its reservations.
         const std::vector<long>& reserved = model::period().ReservedFor.memberIds;
         EXPECT_NE(std::find(reserved.begin(), reserved.end(), 108), reserved.end());
         EXPECT_EQ(w->model()->records(), shown);
         EXPECT_GE(apptest::rowShowing(view, QStringLiteral("108"), conditions::membercol::ID), 0);
         EXPECT_EQ(w->frMiddle->title(), QStringLiteral("全%1件").arg(shown));
         QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
       });
     }},
    {"MemberRenumbered",
     [](HeldFileWrites& t) {
       apptest::inStaffRoster(t.window(), 1, [&](frm名簿設定* w) {
         t.renumberHeld(w->DataGrid_名簿, conditions::membercol::ID, QStringLiteral("108"),
                        QStringLiteral("150"), conditions::membercol::メモ);
         QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
       });
     }},
    {"ShiftTypeRenumbered",
     [](HeldFileWrites& t) {
       apptest::inShiftTypes(t.window(), [&](frm勤務種別* w) {
         apptest::renumberShiftType(t.ui(), w, HeldFileWrites::typeRow(w, QStringLiteral("遅番")),
                                    9);
         t.storeTypesHeld(w);
       });
     }},
    {"ShiftTypeDeleted",
     [](HeldFileWrites& t) {
       apptest::inShiftTypes(t.window(), [&](frm勤務種別* w) {
         int last = 0;
         while (!w->gridSyu.text(last + 1, stcol::勤務名).isEmpty()) ++last;
         apptest::moveShiftTypeDown(t.ui(), w, HeldFileWrites::typeRow(w, QStringLiteral("遅番")),
                                    last);
         apptest::clearShiftType(t.ui(), w, last);
         t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK};
         t.storeTypesHeld(w);
       });
     }},
    {"GroupRenumbered",
     [](HeldFileWrites& t) {
       apptest::inStaffRoster(t.window(), 2, [&](frm名簿設定* w) {
         t.renumberHeld(w->DataGrid_グループ, conditions::groupcol::No, QStringLiteral("3"),
                        QStringLiteral("7"), conditions::groupcol::メモ);
         QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
       });
     }},
    // The routines the windows store through, called as they call them.
    {"DeleteMembers",
     [](HeldFileWrites& t) {
       t.whileHeld([] { EXPECT_FALSE(conditions::DeleteMembers(db::Cn(), {108})); });
     }},
    {"ChangeMemberId",
     [](HeldFileWrites& t) {
       t.whileHeld([] {
         EXPECT_FALSE(
             conditions::ChangeMemberId(db::Cn(), 108, 150, QStringLiteral("中村　翔"), [] {
               return db::Cn().Execute(QStringLiteral("UPDATE T_名簿 SET ID = 150 WHERE ID = 108"));
             }));
       });
     }},
    {"ChangeGroupNo",
     [](HeldFileWrites& t) {
       t.whileHeld([] {
         EXPECT_FALSE(conditions::ChangeGroupNo(db::Cn(), 3, 7, QStringLiteral("B班"), [] {
           return db::Cn().Execute(
               QStringLiteral("UPDATE T_グループ SET グループNo = 7 WHERE グループNo = 3"));
         }));
       });
     }},
    {"SaveShiftTypesOfANewNumber",
     [](HeldFileWrites& t) {
       grid::Grid g;
       conditions::FillShiftTypeGrid(g);
       g.setText(HeldFileWrites::gridRow(g, QStringLiteral("遅番")), stcol::No, "9");
       t.whileHeld([&] { EXPECT_EQ(conditions::SaveShiftTypes(g), -1); });
     }},
    {"SaveShiftTypesOfADeletion",
     [](HeldFileWrites& t) {
       grid::Grid g;
       conditions::FillShiftTypeGrid(g);
       const int late = HeldFileWrites::gridRow(g, QStringLiteral("遅番"));
       for (int r = late; r + 1 < g.rows(); ++r)
         for (int c = 0; c < g.cols(); ++c) g.setText(r, c, g.text(r + 1, c));
       t.ui().msgBoxAnswers = {ui::vbOK};
       t.whileHeld([&] { EXPECT_EQ(conditions::SaveShiftTypes(g), -1); });
     }},
};

// Member 108's reservations on the roster: "day:shift" of each.
QStringList reservationsOf108() {
  const model::PeriodState& p = model::period();
  const int m = common::GetMemberRowFromId(108);
  QStringList held;
  for (int d = 1; m > 0 && d <= p.Day_Cnt; ++d)
    if (p.ReserveTable.get(m, d) != 0)
      held << QStringLiteral("%1:%2").arg(d).arg(p.ReserveTable.get(m, d));
  return held;
}

TEST_P(HeldFileWrites, IsRefusedWithAMessageAndChangesNothing) {
  startAndOpenTheSample();
  const QStringList before = stored();
  const QStringList reserved = reservationsOf108();
  ASSERT_FALSE(reserved.isEmpty());
  m_ui->shown.clear();
  GetParam().run(*this);
  // The database's own words, or the box that tells another program's
  // hold, shown at the latest when the command that gave the write ends
  // (here the test's step, which closes the window too).
  EXPECT_FALSE(m_ui->texts("msgBox")
                   .filter(QRegularExpression(
                       QStringLiteral("使用中|ほかのプログラムがこのファイルに書き込み中")))
                   .isEmpty())
      << m_ui->texts("msgBox").join(u'\n').toStdString();
  EXPECT_EQ(stored(), before);
  // The roster keeps the member with its reservations.
  EXPECT_EQ(reservationsOf108(), reserved);
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldFileWrites, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
