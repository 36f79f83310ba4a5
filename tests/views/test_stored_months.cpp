// The stored months: the listing by each month's own period (a month
// between without rows hides what lies behind it), a load with and without
// the month's kept conditions, a delete of rows and conditions together,
// the unseen start-up load and the question before an unsaved roster is
// replaced.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <map>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "qtui/progress_windows.h"
#include "views/roster_window_fixture.h"
#include "views/stored_months.h"
#include "views/stored_months_window.h"

namespace {

using model::period;
namespace k = db::keys;

QString u(const char* s) { return QString::fromUtf8(s); }

// Member rows as loaded: 101, 102, 106, 105, 103 (104 is excluded).
class StoredMonths : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    if (HasFatalFailure()) return;
    build();
    exec("DELETE FROM T_勤務表");
    exec("UPDATE T_PrimeData SET 基準開始日=21");
    period().PeriodStartDay = 21;
    // 2024-04-21 .. 05-20 with its conditions kept.
    store(101, 2024, 4, 21, 1);
    store(101, 2024, 5, 20, 2);
    store(102, 2024, 5, 1, 4);
    store(104, 2024, 4, 22, 1);
    ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), u("202404_")), 0);
    ASSERT_TRUE(db::RecordSnapshotOrigin(u("202404_"), db::SnapshotOrigin::Store));
    // 2024-03-21 .. 04-20 without; then a gap; then 2024-01-21 .. 02-20.
    // Days that hold no whole month are laid by the current first day.
    store(106, 2024, 3, 21, 1);
    store(106, 2024, 4, 20, 3);
    store(101, 2024, 2, 1, 1);
    // Live conditions of July that differ from the kept ones.
    exec("UPDATE T_PrimeData SET 作成月=7, 月日数=31");
    exec("UPDATE T_勤務種別表 SET 勤務名='変更後' WHERE [No]=1");
    period().RosterMonth = 7;
    period().Day_Cnt = 31;
    shell::state().ShiftUnsaved = 0;
  }

  void exec(const char* sql) { ASSERT_TRUE(db::Cn().Execute(u(sql))) << sql; }
  void store(int id, int y, int m, int d, int shift) {
    ASSERT_TRUE(
        db::Cn().Execute(u("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (?, ?, ?, 0)"),
                         {id, vb::DateSerial(y, m, d), shift}));
  }
  static QStringList listTexts(const views::frm既存シフト読込& w) {
    QStringList lines;
    for (int r = 0; r < w.ListV->topLevelItemCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 6; ++c) cells << w.ListV->topLevelItem(r)->text(c);
      lines << cells.join(u'|');
    }
    return lines;
  }
  int selectedRow(const views::frm既存シフト読込& w) {
    const auto items = w.ListV->selectedItems();
    return items.isEmpty() ? -1 : w.ListV->indexOfTopLevelItem(items.first());
  }
  QString cell(int member, int day) { return model::GetSheetText(member, day).toString(); }
  // The message boxes shown, as "title|text".
  QStringList boxes() {
    QStringList out;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == u("msgBox")) out << shown.title + u'|' + shown.text;
    return out;
  }
};

TEST_F(StoredMonths, ListsMonthsByTheirOwnPeriodsUpToTheFirstGap) {
  period().RosterMonth = 4;
  views::frm既存シフト読込 w(*m_form);
  const QStringList expected = {u("  1|2024/04/21|2024/05/20|4|○|21日"),
                                u("  2|2024/03/21|2024/04/20|2|-|21日（現在の設定）")};
  EXPECT_EQ(listTexts(w), expected);
  EXPECT_EQ(selectedRow(w), 0) << "the current period's month";
  EXPECT_EQ(w.cmdDispAll->toolTip(), u("既定値は１２ヶ月"));
  EXPECT_EQ(w.cmdDispAll->text(), u("全期間表示"));
  qttest::saveShot(&w, "stored_months");

  w.cmdDispAll_Click();
  EXPECT_EQ(listTexts(w), expected) << "the gap hides the older months";
  EXPECT_TRUE(m_ui->texts(u("msgBox")).isEmpty());

  period().RosterMonth = 3;
  views::frm既存シフト読込 march(*m_form);
  EXPECT_EQ(selectedRow(march), 1);
  period().RosterMonth = 9;
  views::frm既存シフト読込 other(*m_form);
  EXPECT_EQ(selectedRow(other), 0) << "the latest month when the current one is not listed";
}

// The current first day moved since: every month keeps its own period in
// the list, and the load takes the month listed.
TEST_F(StoredMonths, AnotherCurrentFirstDayListsTheSameMonths) {
  // March stored whole from the 21st.
  for (int d = 22; d <= 31; ++d) store(106, 2024, 3, d, 4);
  for (int d = 1; d <= 19; ++d) store(106, 2024, 4, d, 4);
  period().PeriodStartDay = 1;
  exec("UPDATE T_PrimeData SET 基準開始日=1");
  views::frm既存シフト読込 w(*m_form);
  EXPECT_EQ(listTexts(w),
            (QStringList{u("  1|2024/04/21|2024/05/20|4|○|21日"),
                         u("  2|2024/03/21|2024/04/20|31|-|21日（保存された初日から）"),
                         u("  3|2024/02/01|2024/02/29|1|-|1日（現在の設定）")}));
  w.ListV->setCurrentItem(w.ListV->topLevelItem(1));
  w.cmd読み込み_Click();
  const model::PeriodState& p = period();
  EXPECT_EQ(p.PeriodStartDay, 21) << "the month's own first day";
  EXPECT_EQ(p.MakeStartDay, 21);
  EXPECT_EQ(p.Time_Table[3][1], 1) << "106 on 03-21";
  EXPECT_EQ(p.Time_Table[3][31], 3) << "106 on 04-20";
  EXPECT_EQ(boxes().value(0),
            u("保存データなし|2024年03月の条件データは保存されていません。\r\n"
              "現在の条件データが引き続き使用されます。\r\n"
              "期間は保存された勤務の21日から始まる2024/03/21～2024/04/20です。"));
}

TEST(StoredMonthRowNo, RightAlignedInThreeCharacters) {
  const std::pair<int, const char*> cases[] = {{1, "  1"}, {12, " 12"}, {240, "240"}};
  for (const auto& [i, text] : cases) EXPECT_EQ(views::StoredMonthRowNo(i), u(text)) << i;
}

TEST_F(StoredMonths, WithoutStoredRowsSaysThereIsNoData) {
  exec("DELETE FROM T_勤務表");
  views::frm既存シフト読込 w(*m_form);
  EXPECT_EQ(w.ListV->topLevelItemCount(), 0);
  EXPECT_EQ(m_ui->texts(u("msgBox")), QStringList{u("データがありません！")});
  w.cmd読み込み_Click();
  w.cmd削除_Click();
  EXPECT_EQ(m_ui->texts(u("msgBox")).size(), 1) << "nothing happens on an empty list";

  views::LoadLatestStoredMonth(*m_form);
  EXPECT_EQ(m_ui->texts(u("msgBox")).size(), 2);
  EXPECT_EQ(period().RosterMonth, 7) << "nothing loaded";
}

TEST_F(StoredMonths, LoadRestoresTheKeptConditionsAndTheStoredRows) {
  views::frm既存シフト読込 w(*m_form);
  // Fill the roster so that a cell left over would show.
  for (int d = 1; d <= 30; ++d) model::SetSheetText(3, d, u("夜"), false, 2);
  w.cmd読み込み_Click();
  EXPECT_TRUE(m_ui->texts(u("msgBox")).isEmpty());
  EXPECT_EQ(db::GetDt(k::T_PrimeData::作成月).toLong(), 4) << "the kept T_PrimeData";
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM T_勤務種別表 WHERE [No]=1")), QStringList{u("日勤")});
  // The live conditions are kept as July's, to come back with July.
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM [202407_T_勤務種別表] WHERE [No]=1")),
            QStringList{u("変更後")});
  EXPECT_EQ(rows(u("SELECT 作成月 FROM [202407_T_PrimeData]")), QStringList{u("7")});
  const model::PeriodState& p = period();
  EXPECT_EQ(p.RosterYear, 2024);
  EXPECT_EQ(p.RosterMonth, 4);
  EXPECT_EQ(p.PeriodStartDay, 21);
  EXPECT_EQ(p.Day_Cnt, 30);
  // 101 on 04-21 (day 1) and 05-20 (day 30), 102 on 05-01 (day 11).
  EXPECT_EQ(p.Time_Table[1][1], 1);
  EXPECT_EQ(p.Time_Table[1][30], 2);
  EXPECT_EQ(p.Time_Table[2][11], 4);
  EXPECT_EQ(cell(1, 1), u("日"));
  EXPECT_EQ(cell(1, 30), u("夜"));
  EXPECT_EQ(cell(2, 11), u("公"));
  int work = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) work += p.Time_Table[m][d] != 0;
  EXPECT_EQ(work, 3) << "every other cell a day off; 104 is not on the list";
  EXPECT_EQ(cell(3, 5), p.RestMark);
  const auto& calls = ui::recordingShellProcedures().calls;
  ASSERT_GE(calls.size(), 2);
  EXPECT_EQ(calls[calls.size() - 2].name, u("強制情報更新_後処理"));
  EXPECT_EQ(calls.back(), (ui::RecordingShellProcedures::Call{u("InitMenu"), {u("False")}}));
}

// The progress window of a load deletes itself once closed; events that
// run during the load (as they do in the program) must find it on the heap.
TEST_F(StoredMonths, LoadClosesItsProgressWindowAndTheWindowGoes) {
  int progressShown = 0;
  m_ui->onDoEvents = [&progressShown] {
    for (QWidget* top : QApplication::topLevelWidgets())
      progressShown += qobject_cast<qtui::ProgressWindow*>(top) && top->isVisible();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  views::frm既存シフト読込 w(*m_form);
  w.cmd読み込み_Click();
  m_ui->onDoEvents = nullptr;
  qttest::settle();
  EXPECT_GT(progressShown, 0);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<qtui::ProgressWindow*>(top), nullptr) << "the progress window is left";
  EXPECT_EQ(period().RosterMonth, 4);
}

// A load that an error breaks off still closes its progress window.
TEST_F(StoredMonths, ALoadBrokenOffClosesItsProgressWindow) {
  m_ui->onDoEvents = [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<qtui::ProgressWindow*>(top) && top->isVisible()) vb::raise(vb::errOverflow);
  };
  const views::StoredMonthListing listing = views::ListStoredMonths(12);
  ASSERT_FALSE(listing.months.empty());
  EXPECT_THROW(views::LoadStoredMonth(*m_form, listing.months[0]), vb::Error);
  m_ui->onDoEvents = nullptr;
  qttest::settle();
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<qtui::ProgressWindow*>(top), nullptr) << "the progress window is left";
}

// A month kept while the settings window's dates tab named another period
// (its copy of T_PrimeData says June): the load opens the month listed,
// with the rest of its kept conditions.
TEST_F(StoredMonths, AMonthKeptUnderAnotherPeriodOpensAsItself) {
  exec("UPDATE [202404_T_PrimeData] SET 作成月=6, 月日数=30");
  views::frm既存シフト読込 w(*m_form);
  w.cmd読み込み_Click();
  EXPECT_EQ(boxes(), QStringList());
  ASSERT_EQ(db::CnOpen(), 0) << "the load ends with the database closed";
  EXPECT_EQ(rows(u("SELECT 作成年, 作成月, 基準開始日 FROM T_PrimeData")),
            QStringList{u("2024|4|21")});
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM T_勤務種別表 WHERE [No]=1")), QStringList{u("日勤")});
  const model::PeriodState& p = period();
  EXPECT_EQ(p.RosterMonth, 4);
  EXPECT_EQ(p.Day_Cnt, 30);
  EXPECT_EQ(p.Time_Table[1][1], 1) << "101 on 04-21";
  EXPECT_EQ(p.Time_Table[1][30], 2) << "101 on 05-20";
}

// What a load leaves of a condition table: its columns with their types,
// which refuse an empty value and their places in the key, its indexes and
// its rows.
QStringList tableAfterLoad(const QString& table) {
  db::QueryResult r;
  EXPECT_TRUE(db::Cn().runNative(
      QStringLiteral("SELECT 'column ' || name || ' ' || type || ' ' || \"notnull\" || ' ' || pk "
                     "FROM pragma_table_info(?1) UNION ALL SELECT 'index ' || origin FROM "
                     "pragma_index_list(?1)"),
      {vb::Variant(table)}, &r));
  QStringList lines;
  for (const auto& row : r.rows) lines << row[0].toString();
  db::QueryResult held;
  EXPECT_TRUE(db::Cn().runNative(QStringLiteral("SELECT * FROM \"%1\"").arg(table), {}, &held));
  QStringList content;
  for (const auto& row : held.rows) {
    QStringList fields;
    for (const vb::Variant& v : row) fields << (v.isNull() ? u("<null>") : v.toString());
    content << fields.join(u'|');
  }
  content.sort();
  return lines + content;
}

// The load takes the month's conditions back and the upgrade follows: the
// reservations and the unavailable shifts end without a key, as every
// table the upgrade takes it off, each with the month's rows, whether the
// live tables are as a load left them or not.
TEST_F(StoredMonths, ALoadLeavesEveryConditionTableWithTheMonthsRowsAndTheUpgradesKey) {
  const QRegularExpression rowLines(u("^(?!column |index )"));
  const QStringList withoutKey = {u("T_Work_要員"), u("T_Work_不可"), u("T_Work_予約"),
                                  u("T_Work_組み合せ条件_Sub")};
  const QStringList list = db::GetCondTableList();
  std::map<QString, QStringList> kept;
  for (const QString& entry : list)
    if (!entry.isEmpty()) {
      const QString table = entry.section(u',', 0, 0);
      kept[table] = tableAfterLoad(u("202404_") + table).filter(rowLines);
    }
  std::map<QString, QStringList> first;
  for (const char* pass : {"over the live tables as they were", "over the tables a load left"}) {
    SCOPED_TRACE(pass);
    views::frm既存シフト読込 w(*m_form);
    w.cmd読み込み_Click();
    ASSERT_EQ(boxes(), QStringList());
    ASSERT_EQ(db::CnOpen(), 0);
    for (const auto& [table, rowsKept] : kept) {
      SCOPED_TRACE(table.toStdString());
      const QStringList now = tableAfterLoad(table);
      if (table != u"T_PrimeData" && table != u"T_基本設定") {
        EXPECT_EQ(now.filter(rowLines), rowsKept);
      }
      if (withoutKey.contains(table)) {
        EXPECT_EQ(now.filter(QRegularExpression(u("^column .* [1-9]$|^column .* 1 0$|^index"))),
                  QStringList())
            << "no key, and no column that refuses an empty value";
      }
      if (first.count(table))
        EXPECT_EQ(now, first.at(table));
      else
        first[table] = now;
    }
    w.close();
  }
  EXPECT_EQ(
      first.at(u("T_Work_予約")).filter(u("column ")),
      (QStringList{u("column Id INT 0 0"), u("column 日付 INT 0 0"), u("column 勤務 INT 0 0")}));
}

TEST_F(StoredMonths, LoadWithoutKeptConditionsMovesOnlyThePeriod) {
  views::frm既存シフト読込 w(*m_form);
  w.ListV->setCurrentItem(w.ListV->topLevelItem(1));
  w.cmd読み込み_Click();
  const auto& shown = m_ui->shown;
  const auto notice =
      std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.kind == u("msgBox"); });
  ASSERT_NE(notice, shown.end());
  EXPECT_EQ(notice->title, u("保存データなし"));
  EXPECT_EQ(notice->text, u("2024年03月の条件データは保存されていません。\r\n"
                            "現在の条件データが引き続き使用されます。"));
  ASSERT_EQ(db::CnOpen(), 0) << "the load ends with the database closed";
  EXPECT_EQ(rows(u("SELECT 作成年, 作成月, 月日数, 基準開始日 FROM T_PrimeData")),
            QStringList{u("2024|3|31|21")});
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM T_勤務種別表 WHERE [No]=1")), QStringList{u("変更後")});
  const model::PeriodState& p = period();
  EXPECT_EQ(p.RosterMonth, 3);
  // 106 is member row 3: 03-21 is day 1, 04-20 day 31.
  EXPECT_EQ(p.Time_Table[3][1], 1);
  EXPECT_EQ(p.Time_Table[3][31], 3);
}

// Loading the month on the screen keeps the conditions edited since it was
// stored.
TEST_F(StoredMonths, LoadOfTheCurrentMonthKeepsItsLiveConditions) {
  period().RosterMonth = 4;
  exec("UPDATE T_PrimeData SET 作成月=4, 月日数=30");
  views::frm既存シフト読込 w(*m_form);
  w.cmd読み込み_Click();
  ASSERT_EQ(db::CnOpen(), 0) << "the load ends with the database closed";
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM T_勤務種別表 WHERE [No]=1")), QStringList{u("変更後")});
  EXPECT_EQ(period().RosterMonth, 4);
  EXPECT_EQ(period().Time_Table[1][30], 2);
}

// Live conditions that cannot be kept are not replaced: the load stops
// with a word and changes nothing.
TEST_F(StoredMonths, ALoadThatCannotKeepTheLiveConditionsChangesNothing) {
  // A view where July's kept table would go: it cannot be replaced.
  exec("CREATE VIEW [202407_T_名簿] AS SELECT * FROM T_名簿");
  views::frm既存シフト読込 w(*m_form);
  w.show();
  w.cmd読み込み_Click();
  EXPECT_EQ(boxes(), QStringList{u("読込中止|現在の条件データを保存できないため、"
                                   "読み込みを中止しました。")});
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(u("SELECT 勤務名 FROM T_勤務種別表 WHERE [No]=1")), QStringList{u("変更後")});
  EXPECT_EQ(rows(u("SELECT 作成月 FROM T_PrimeData")), QStringList{u("7")});
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM sqlite_master WHERE name = '202407_T_PrimeData'")),
            QStringList{u("0")})
      << "no part of the copy stays";
  EXPECT_EQ(period().RosterMonth, 7);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.cmd読み込み->isEnabled());
  w.close();
}

TEST_F(StoredMonths, DeleteRemovesEveryMembersRowsAndTheKeptConditionsTogether) {
  views::frm既存シフト読込 w(*m_form);
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w.cmd削除_Click();
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM T_勤務表")), QStringList{u("7")});

  m_ui->msgBoxAnswers = {ui::vbOK};
  w.cmd削除_Click();
  EXPECT_EQ(m_ui->texts(u("msgBox")).at(1),
            u("2024/04/21～2024/05/20の勤務データを削除します。\r\nよろしいですか？"));
  EXPECT_EQ(m_ui->texts(u("msgBox")).last(), u("削除完了"));
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 >= '2024-04-21'")),
            QStringList{u("0")});
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '202404%'")),
            QStringList{u("0")});
  // The list is read again once the delete has ended, as after a change
  // made in another window.
  qttest::settle();
  EXPECT_EQ(listTexts(w), QStringList{u("  1|2024/03/21|2024/04/20|2|-|21日（現在の設定）")});
  EXPECT_EQ(shell::state().DataChanged, 1);
}

// A month whose period shares days with another kept month's (the first
// day changed between them): the delete names those days, キャンセル by
// default, and キャンセル deletes nothing.
TEST_F(StoredMonths, DeleteNamesTheDaysAnotherKeptMonthShares) {
  // May kept from the 16th: 05-16 .. 06-15, over April's 05-20.
  ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), u("202405_")), 0);
  ASSERT_TRUE(db::RecordSnapshotOrigin(u("202405_"), db::SnapshotOrigin::Store));
  exec("UPDATE [202405_T_PrimeData] SET 作成年=2024, 作成月=5, 基準開始日=16");
  store(101, 2024, 6, 1, 1);
  views::frm既存シフト読込 w(*m_form);
  ASSERT_EQ(listTexts(w).value(0), u("  1|2024/05/16|2024/06/15|2|○|16日"));
  w.ListV->setCurrentItem(w.ListV->topLevelItem(1));
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w.cmd削除_Click();
  EXPECT_EQ(boxes(), QStringList{u("削除確認|2024/04/21～2024/05/20の勤務データを削除します。\r\n"
                                   "うち 2024/05/20 は、2024年5月（2024/05/16～2024/06/15）の"
                                   "期間の日でもあります。\r\nよろしいですか？")});
  EXPECT_EQ(m_ui->shown.back().style & ui::vbDefaultButton2, ui::vbDefaultButton2);
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM T_勤務表")), QStringList{u("8")});
}

TEST_F(StoredMonths, DeleteThatCannotDropTheKeptConditionsKeepsTheRows) {
  // A view where a kept table should be: DROP TABLE refuses it.
  exec("DROP TABLE [202404_T_勤務種別表]");
  exec("CREATE VIEW [202404_T_勤務種別表] AS SELECT * FROM T_勤務種別表");
  views::frm既存シフト読込 w(*m_form);
  m_ui->msgBoxAnswers = {ui::vbOK};
  w.cmd削除_Click();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM T_勤務表")), QStringList{u("7")});
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM sqlite_master WHERE name = '202404_T_PrimeData'")),
            QStringList{u("1")});
}

TEST_F(StoredMonths, UnseenLoadTakesTheSelectedMonthWithoutAsking) {
  shell::state().ShiftUnsaved = -1;
  views::LoadLatestStoredMonth(*m_form);
  EXPECT_TRUE(m_ui->texts(u("msgBox")).isEmpty());
  EXPECT_EQ(period().Time_Table[1][30], 2);
}

TEST_F(StoredMonths, ShownWindowAsksBeforeReplacingAnUnsavedRoster) {
  views::frm既存シフト読込 w(*m_form);
  w.show();
  shell::state().ShiftUnsaved = -1;
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w.cmd読み込み_Click();
  ASSERT_EQ(m_ui->texts(u("msgBox")).size(), 1);
  EXPECT_TRUE(m_ui->texts(u("msgBox")).first().startsWith(u("シフトデータが保存されていません。")));
  EXPECT_EQ(db::GetDt(k::T_PrimeData::作成月).toLong(), 7) << "nothing loaded";
  EXPECT_TRUE(w.cmd読み込み->isEnabled());
  w.close();
}

TEST_F(StoredMonths, TheWindowGoesWithItsRosterWindow) {
  const QPointer<views::frm既存シフト読込> w = views::make既存シフト読込(*m_form);
  w->show();
  m_form.reset();
  qttest::settle();
  EXPECT_TRUE(w.isNull());
}

TEST_F(StoredMonths, AutoLoadOptionIsStoredOnlyByAShownWindow) {
  db::SetDt(k::T_設定値::最新シフト自動読込, false);
  {
    views::frm既存シフト読込 unseen(*m_form);
    unseen.chk最新シフト自動読込->setChecked(true);
    unseen.close();
  }
  EXPECT_FALSE(db::GetDt(k::T_設定値::最新シフト自動読込).toBool());
  views::frm既存シフト読込 w(*m_form);
  w.show();
  w.chk最新シフト自動読込->setChecked(true);
  w.close();
  EXPECT_TRUE(db::GetDt(k::T_設定値::最新シフト自動読込).toBool());
}

}  // namespace
