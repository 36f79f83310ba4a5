// A cell of the sample ward's created May that the creation holds (a
// reservation, or the 明 a required sequence placed after a 夜) changed by
// hand in the roster window: the cell loses its hold, so the checks judge
// what was put there and シフト表保存 stores it without 予約, while a held
// cell left alone keeps its 予約.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "common/period_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "generator/creation_run.h"
#include "generator/result_list_window.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"

namespace {

namespace ctl = app::ctl;

// How 早 gets into the cell.
enum class Way { CtrlV, MenuPaste, DoubleClickPick, MenuInputPick };
// Which hold the cell had.
enum class Hold { Reservation, RequiredSequence };

struct HandCase {
  const char* name;
  Way way;
  Hold hold;
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

struct Cell {
  int member = 0, day = 0;
};

class HandEditOverHold : public apptest::SampleWardProgram,
                         public ::testing::WithParamInterface<HandCase> {
 protected:
  QStringList rows(const QString& sql) { return testdb::dump(db::Cn(), sql); }
  static long id(int member) {
    return model::period().MemberList(member, model::membercol::Id).toLong();
  }
  // The first held cell of the kind, of a member other than `other`.
  static Cell held(Hold hold, int other = 0) {
    const model::PeriodState& p = model::period();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        if (m == other || p.ReserveTable.get(m, d) == 0) continue;
        const bool reserved = p.ReserveTableOrg.get(m, d) != 0;
        if (hold == Hold::Reservation ? reserved : !reserved && cell(m, d) == "明") return {m, d};
      }
    return {};
  }
  static QString date(int day) {
    return QStringLiteral("#2026/05/%1#").arg(day, 2, 10, QChar(u'0'));
  }
  // The texts shown by the last command, its boxes and message windows.
  QString said() {
    QString text;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == "msgBox" || shown.kind == "messageWindow") text += shown.text;
    return text;
  }
  static QAction* menuItem(qtui::GridView* view, const QString& caption) {
    for (QAction* a : view->findChild<QMenu*>()->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
};

TEST_P(HandEditOverHold, TheCellIsJudgedAndStoredAsTyped) {
  const HandCase& c = GetParam();
  startAndOpenTheSample();
  generator::RunCreation();
  const Cell target = held(c.hold);
  ASSERT_GT(target.member, 0);
  const Cell untouched = held(Hold::RequiredSequence, target.member);
  ASSERT_GT(untouched.member, 0);
  ASSERT_NE(cell(target.member, target.day), "早");
  // 早 is not for the member on that day.
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::Cn().runNative(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) "
                                                "VALUES (%1, %2, 2)")
                                     .arg(id(target.member))
                                     .arg(target.day)));

  auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  ASSERT_NE(roster, nullptr);
  roster->resize(1400, 820);
  roster->show();
  qtui::GridView* view = roster->picSheet->flxSheet;
  view->refresh();
  const QPoint at =
      view->cellRect(sheet().fixedRows() + target.member - 1, sheet().fixedCols() + target.day - 1)
          .center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  const auto pickWhenAsked = [] {
    qttest::whenModal<conditions::frm入力_略称>([](conditions::frm入力_略称* picker) {
      qttest::pickFromList(picker->cmb勤務名リスト, QStringLiteral("早"));
      QTest::mouseClick(picker->Cmd[0], Qt::LeftButton);
    });
  };
  m_ui->clipboard = QStringLiteral("早");
  switch (c.way) {
    case Way::CtrlV:
      QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
      break;
    case Way::MenuPaste:
      menuItem(view, QStringLiteral("貼り付け"))->trigger();
      break;
    case Way::DoubleClickPick:
      pickWhenAsked();
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
      break;
    case Way::MenuInputPick:
      pickWhenAsked();
      menuItem(view, QStringLiteral("入力"))->trigger();
      break;
  }
  qttest::settle();
  ASSERT_EQ(cell(target.member, target.day), "早");

  // The forbidden-pattern check names the cell, and so does 全警告チェック.
  const QString head = QStringLiteral("2026/05/%1").arg(target.day, 2, 10, QChar(u'0'));
  m_ui->shown.clear();
  m_window->action(ctl::mnuChkKinsiPattern)->trigger();
  qttest::settle();
  const QString found = said();
  EXPECT_TRUE(found.contains(head) && found.contains(QString::number(id(target.member))))
      << found.toStdString();
  m_window->action(ctl::mnuChkAllAlert)->trigger();
  qttest::settle();
  EXPECT_TRUE(generator::frmリスト結果().lstResult.contains("▲\t連続勤務禁止パターン"))
      << generator::frmリスト結果().lstResult.join(u'\n').toStdString();

  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  m_window->action(ctl::mnuシフト表保存)->trigger();
  qttest::settle();
  ASSERT_EQ(db::CnOpen(), 0);
  const auto stored = [this](const Cell& at) {
    return rows(QStringLiteral("SELECT 勤務No, 予約 FROM T_勤務表 WHERE ID = %1 AND 日付 = %2")
                    .arg(id(at.member))
                    .arg(date(at.day)));
  };
  EXPECT_EQ(stored(target), QStringList{"2|0"});
  EXPECT_EQ(stored(untouched), QStringList{"5|1"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandEditOverHold,
    ::testing::Values(HandCase{"CtrlVOverARequiredSequence", Way::CtrlV, Hold::RequiredSequence},
                      HandCase{"MenuPasteOverAReservation", Way::MenuPaste, Hold::Reservation},
                      HandCase{"DoubleClickPickOverARequiredSequence", Way::DoubleClickPick,
                               Hold::RequiredSequence},
                      HandCase{"MenuInputPickOverAReservation", Way::MenuInputPick,
                               Hold::Reservation}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
