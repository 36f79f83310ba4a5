// May of the sample ward created and stored, a reservation of 早 on 105's
// 20 May, then 早番 renumbered from 2 to 9: in the maintenance window's
// table viewer, by importing the shift-type table from a file that numbers
// 早 as 9, in the shift types window, or by another program (then 強制更新
// here); with the roster's typing unsaved (a cell picked 早, a 前期勤務 entry
// 早) or nothing unsaved. The roster still shows 早 where it did; シフト表保存
// asks about no cell and stores every 早 as 9, the file read back by another
// connection: the stored days of April and May, the reservation and the
// 前期勤務 entry written with ★更新 name 早 by its new number, and nothing
// names 2 any more. An import that swaps two numbers keeps each shift so; a
// number that stored days keep for a deleted type is refused.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>

#include "app/import_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "common/lock_file.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "db/connection.h"
#include "db/first_db_fixture.h"
#include "model/grid_bridge.h"
#include "model/sheet_headers.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"
#include "views/frm_main.h"
#include "views/roster_grid_pane.h"

namespace {

namespace ctl = app::ctl;
using conditions::frm勤務種別;

enum class Way { TableViewer, TableImport, ShiftTypesWindow, AnotherProgram };

struct RenumberCase {
  const char* name;
  Way way;
  bool typingUnsaved;
};
void PrintTo(const RenumberCase& c, std::ostream* os) { *os << c.name; }

// The columns of T_勤務種別表 as the table viewer shows them.
constexpr int kNoColumn = 0, kAbbrColumn = 2;

class ShiftTypeNumbers : public apptest::SampleWardProgram {
 protected:
  QString base() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
  // A query on the open file read by a connection of its own.
  QStringList readBack(const QString& sql) const {
    db::Connection cn;
    if (!cn.OpenReadOnly(base())) return {QStringLiteral("cannot open the file")};
    return testdb::dump(cn, sql);
  }
  // The roster's day cells as member ID, day and the text shown.
  static QStringList shownCells() {
    const model::PeriodState& p = model::period();
    QStringList cells;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        cells << QStringLiteral("%1|%2|%3")
                     .arg(common::GetMemberIdFromRow(m))
                     .arg(d)
                     .arg(model::GetSheetText(m, d).toString());
    return cells;
  }
  // May's stored days read back, each as the text of its shift.
  QStringList storedMay() const {
    QStringList cells;
    for (const QString& row :
         readBack(QStringLiteral("SELECT ID, CAST(substr(日付, 9, 2) AS INTEGER), 勤務No FROM "
                                 "T_勤務表 WHERE 日付 >= '2026-05-01' AND 日付 < '2026-06-01' "
                                 "ORDER BY ID, 日付"))) {
      const int no = row.section(u'|', 2).toInt();
      cells << row.section(u'|', 0, 1) + u'|' +
                   (no == 0 ? model::period().RestMark : common::GetShiftAbbr(no));
    }
    return cells;
  }
  // A copy of the open file with `sqls` run on it.
  QString sourceWith(const QStringList& sqls) {
    const QString source = m_folder.path(QStringLiteral("other/源.mde"));
    apptest::copyOpenDatabase(source, sqls);
    return source;
  }
  // 保守 opened on 初期化・インポート, `act` run in it, 閉じる.
  void inMaintenance(const std::function<void(settings::frm保守*)>& act) {
    apptest::inMaintenance(*m_window, act);
  }
  // The table viewer of T_勤務種別表: 編集可 ticked, `no` typed into the
  // number of the type `abbr`, Enter. A number refused stays in its editor:
  // given up with Esc.
  void typeNumberInTheViewer(const QString& abbr, const QString& no, bool refused = false) {
    inMaintenance([&](settings::frm保守* maintenance) {
      settingstest::inTableViewer(
          *maintenance, "T_勤務種別表", [&](qtui::TableEditorWindow* viewer) {
            QCheckBox* edit = viewer->chkAllowEdit;
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            QTableView* view = viewer->DataGrid_Table;
            const int row = apptest::rowShowing(view, abbr, kAbbrColumn);
            ASSERT_GE(row, 0);
            apptest::typeIntoCell(view, row, kNoColumn, no, !refused);
            if (!refused) return;
            const auto editor = [view, row] {
              return view->indexWidget(view->model()->index(row, kNoColumn));
            };
            QTest::keyClick(editor(), Qt::Key_Return);
            qttest::settle();
            ASSERT_TRUE(qttest::waitUntil([&] { return editor() != nullptr; }, "the editor"));
            QTest::keyClick(editor(), Qt::Key_Escape);
            ASSERT_TRUE(qttest::waitUntil([view] { return !qtui::isEditing(view); }, "no editor"));
          });
    });
  }
  // T_勤務種別表 imported from `source` in 保守, its questions answered OK.
  void importTypesFrom(const QString& source) {
    apptest::clickInMaintenance(
        *m_window, *m_ui, source, [] {},
        [](settings::frm保守* maintenance) {
          settingstest::importTable(*maintenance, "T_勤務種別表");
        });
  }
  void renumber(Way way) {
    switch (way) {
      case Way::TableViewer:
        typeNumberInTheViewer(QStringLiteral("早"), QStringLiteral("9"));
        break;
      case Way::TableImport:
        importTypesFrom(
            sourceWith({QStringLiteral("UPDATE T_勤務種別表 SET [No] = 9 WHERE [No] = 2")}));
        break;
      case Way::ShiftTypesWindow:
        apptest::inShiftTypes(*m_window, [this](frm勤務種別* window) {
          int row = -1;
          for (int r = 1; r < window->gridSyu.rows(); ++r)
            if (window->gridSyu.text(r, conditions::stcol::略称) == u"早") row = r;
          ASSERT_GE(row, 1);
          apptest::renumberShiftType(*m_ui, window, row, 9);
          m_ui->msgBoxAnswers = {ui::vbOK};
          QTest::mouseClick(window->cmd保存, Qt::LeftButton);
          qttest::settle();
          QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
        });
        break;
      case Way::AnotherProgram: {
        // As its shift types window stores it: the days and the
        // reservation follow; then 強制更新 here.
        db::Connection other;
        ASSERT_TRUE(other.Open(base()));
        for (const char* sql : {"UPDATE T_勤務種別表 SET [No] = 9 WHERE [No] = 2",
                                "UPDATE T_勤務表 SET 勤務No = 9 WHERE 勤務No = 2",
                                "UPDATE T_Work_予約 SET 勤務 = 9 WHERE 勤務 = 2"})
          ASSERT_TRUE(other.runNative(QString::fromUtf8(sql))) << sql;
        other.Close();
        db::lockfile::releaseUnused();
        m_window->action(ctl::mnu強制情報更新)->trigger();
        break;
      }
    }
    m_ui->msgBoxAnswers.clear();
    qttest::settle();
  }
  // The roster window's tab 前期勤務: 早 picked into 101's last day.
  void type早IntoThePreviousPeriod(views::frmMain* roster) {
    roster->picMain->TabStrip1->setCurrentIndex(2);
    qttest::settle();
    qtui::GridView* view = roster->picMain->TallyGrids[2];
    const grid::Grid& g = view->grid();
    int row = -1;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == u"101") row = r;
    ASSERT_GE(row, 0);
    pickIntoViewCell(view, row, g.cols() - 1, QStringLiteral("早"));
  }
};

class RenumberedShiftType : public ShiftTypeNumbers,
                            public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberedShiftType, KeepsEveryCellItsShiftThroughTheStore) {
  const RenumberCase& c = GetParam();
  changeSample(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (105, 20, 2)"));
  startAndOpenTheSample();
  create();
  storeByMenu();
  ASSERT_EQ(model::period().RosterMonth, 5);
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 勤務No = 2 AND "
                                    "日付 < '2026-05-01'")),
            QStringList{"60"});
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  const int row105 = common::GetMemberRowFromId(105);
  ASSERT_EQ(model::GetSheetText(row105, 20).toString(), "早");
  if (c.typingUnsaved) {
    // 103's first day that is not 早, picked 早.
    const int row103 = common::GetMemberRowFromId(103);
    int day = 1;
    while (model::GetSheetText(row103, day).toString() == u"早") ++day;
    pickIntoCell(roster, common::GetMemberNameFromRow(row103), day, QStringLiteral("早"));
    type早IntoThePreviousPeriod(roster);
    if (HasFatalFailure()) return;
    ASSERT_EQ(shell::state().ShiftUnsaved, -1);
  }
  const QStringList shown = shownCells();
  ASSERT_GT(shown.filter(QRegularExpression("\\|早$")).size(), 20);

  renumber(c.way);
  if (HasFatalFailure()) return;
  ASSERT_EQ(readBack(QStringLiteral("SELECT [No] FROM T_勤務種別表 WHERE 略称 = '早'")),
            QStringList{"9"});
  EXPECT_EQ(shownCells(), shown);
  EXPECT_EQ(model::GetSheetShift(row105, 20), 9);
  // The reservation as the roster frames and holds it.
  EXPECT_EQ(model::period().ReserveTableOrg.get(row105, 20), 9);
  EXPECT_EQ(model::period().ReserveTable.get(row105, 20), 9);

  storeByMenu();
  const QString said = m_ui->texts("msgBox").join(u'\n');
  EXPECT_FALSE(said.contains(QStringLiteral("勤務の略称ではない"))) << said.toStdString();
  EXPECT_EQ(storedMay(), shown);
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 勤務No = 2")),
            QStringList{"0"});
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 勤務No = 9 AND "
                                    "日付 < '2026-05-01'")),
            QStringList{"60"});
  EXPECT_EQ(readBack(QStringLiteral("SELECT 勤務 FROM T_Work_予約 WHERE Id = 105 AND 日付 = 20")),
            QStringList{"9"});
  if (!c.typingUnsaved) return;
  // The entry is still the one change of 前期勤務, and ★更新 writes it.
  const std::vector<model::PrevEdit> pending = model::PrevPeriodEdits(model::sheets().flxPast10);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "早");
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  QTest::mouseClick(roster->picMain->cmd先月データ保存, Qt::LeftButton);
  qttest::settle();
  EXPECT_EQ(readBack(QStringLiteral(
                "SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 >= '2026-04-30' AND "
                "日付 < '2026-05-01'")),
            QStringList{"9"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RenumberedShiftType,
    ::testing::Values(RenumberCase{"TableViewer", Way::TableViewer, false},
                      RenumberCase{"TableViewerTypingUnsaved", Way::TableViewer, true},
                      RenumberCase{"TableImport", Way::TableImport, false},
                      RenumberCase{"TableImportTypingUnsaved", Way::TableImport, true},
                      RenumberCase{"ShiftTypesWindow", Way::ShiftTypesWindow, false},
                      RenumberCase{"ShiftTypesWindowTypingUnsaved", Way::ShiftTypesWindow, true},
                      RenumberCase{"AnotherProgram", Way::AnotherProgram, false},
                      RenumberCase{"AnotherProgramTypingUnsaved", Way::AnotherProgram, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 早 and 遅 swap their numbers (2 and 3) in a file whose shift-type table
// is imported: each cell, stored day and reservation keeps its shift by
// abbreviation, none passes to the other type.
TEST_F(ShiftTypeNumbers, AnImportThatSwapsTwoNumbersKeepsEachShift) {
  changeSample(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (105, 20, 2)"));
  startAndOpenTheSample();
  create();
  storeByMenu();
  const QStringList shown = shownCells();
  const QStringList april =
      readBack(QStringLiteral("SELECT 勤務No, count(*) FROM T_勤務表 WHERE 日付 < '2026-05-01' AND "
                              "勤務No IN (2, 3) GROUP BY 勤務No ORDER BY 勤務No"));
  ASSERT_EQ(april, (QStringList{"2|60", "3|60"}));

  importTypesFrom(sourceWith({QStringLiteral("UPDATE T_勤務種別表 SET [No] = 99 WHERE [No] = 2"),
                              QStringLiteral("UPDATE T_勤務種別表 SET [No] = 2 WHERE [No] = 3"),
                              QStringLiteral("UPDATE T_勤務種別表 SET [No] = 3 WHERE [No] = 99")}));
  ASSERT_EQ(readBack(QStringLiteral(
                "SELECT [No], 略称 FROM T_勤務種別表 WHERE [No] IN (2, 3) ORDER BY [No]")),
            (QStringList{"2|遅", "3|早"}));
  EXPECT_EQ(shownCells(), shown);
  EXPECT_EQ(model::period().ReserveTableOrg.get(common::GetMemberRowFromId(105), 20), 3);

  storeByMenu();
  const QString said = m_ui->texts("msgBox").join(u'\n');
  EXPECT_FALSE(said.contains(QStringLiteral("勤務の略称ではない"))) << said.toStdString();
  EXPECT_EQ(storedMay(), shown);
  EXPECT_EQ(
      readBack(QStringLiteral("SELECT 勤務No, count(*) FROM T_勤務表 WHERE 日付 < '2026-05-01' AND "
                              "勤務No IN (2, 3) GROUP BY 勤務No ORDER BY 勤務No")),
      april);
  EXPECT_EQ(readBack(QStringLiteral("SELECT 勤務 FROM T_Work_予約 WHERE Id = 105 AND 日付 = 20")),
            QStringList{"3"});
}

struct HeldCase {
  const char* name;
  Way way;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class NumberHeldByStoredDays : public ShiftTypeNumbers,
                               public ::testing::WithParamInterface<HeldCase> {};

// A stored day of March keeps 9 for a type deleted since: 早 renumbered to
// 9 in 保守 would take that day, so the write is refused, naming March, and
// nothing changes: the types, the stored days, the roster and its store.
TEST_P(NumberHeldByStoredDays, RefusesToGiveItToARenumberedType) {
  changeSample(QStringLiteral(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) VALUES (101, '2026-03-31', 9, 0, 0)"));
  startAndOpenTheSample();
  const QString storedBefore =
      readBack(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付"))
          .join(u'\n');
  const QStringList shown = shownCells();
  m_ui->shown.clear();
  if (GetParam().way == Way::TableViewer)
    typeNumberInTheViewer(QStringLiteral("早"), QStringLiteral("9"), true);
  else
    importTypesFrom(
        sourceWith({QStringLiteral("UPDATE T_勤務種別表 SET [No] = 9 WHERE [No] = 2")}));
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_EQ(said.filter(QStringLiteral("No=9 は保存済みの月で削除された勤務種別に使われています："
                                       "\r\n　2026年03月"))
                .size(),
            1)
      << said.join(u'\n').toStdString();
  EXPECT_EQ(readBack(QStringLiteral("SELECT [No] FROM T_勤務種別表 WHERE 略称 = '早'")),
            QStringList{"2"});
  EXPECT_EQ(readBack(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付"))
                .join(u'\n'),
            storedBefore);
  EXPECT_EQ(shownCells(), shown);
}

INSTANTIATE_TEST_SUITE_P(Ways, NumberHeldByStoredDays,
                         ::testing::Values(HeldCase{"TableViewer", Way::TableViewer},
                                           HeldCase{"TableImport", Way::TableImport}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
