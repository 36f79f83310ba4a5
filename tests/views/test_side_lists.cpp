// The two lists beside the roster window: the best candidates of a
// best-candidate run (columns, the two value modes, three-decimal texts,
// sorting, restore with its warning links, the widths stored at closing) and
// the alert check's warning list with its line clicks.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "generator/result_list_window.h"
#include "model/grid_bridge.h"
#include "views/best_shift_list_window.h"
#include "views/result_list_view.h"
#include "views/roster_window_fixture.h"

namespace {

using model::period;
namespace k = db::keys;

QString u(const char* s) { return QString::fromUtf8(s); }

// Digits past the third decimal are dropped, so 0.0009 gives 0.000 and -0.5678 gives -0.567. The
// binary value of 0.29 lies just below it, so a bare cut would show 0.289. Empty or non-numeric
// input counts as zero, and a negative value cut down to zero loses its sign.
TEST(ThreeDecimals, CutsAfterTheThirdDecimalWithoutRounding) {
  const std::pair<vb::Variant, const char*> cases[] = {
      {u("0.0009"), "0.000"},
      {u("12.3456"), "12.345"},
      {vb::Variant(), "0.000"},
      {u(""), "0.000"},
      {2L, "2.000"},
      {u("-0.5678"), "-0.567"},
      {u("0.29"), "0.290"},
      {u("abc"), "0.000"},
      {u("-0.0004"), "0.000"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(views::ThreeDecimals(value), u(text)) << value.toString().toStdString();
}

// The keys are compared as text, where an unpadded "10.500" would come before "2.000". Five
// characters get five leading zeros. A text of eleven characters keeps only its last ten, so its
// leading digit is lost.
TEST(BestListSortKey, PadsToTenCharacters) {
  EXPECT_EQ(views::BestListSortKey(u("2.000")), u("000002.000"));
  EXPECT_EQ(views::BestListSortKey(u("10.500")), u("000010.500"));
  EXPECT_EQ(views::BestListSortKey(u("12345678901")), u("2345678901"));
}

// Some names differ only by a prefix, such as 禁止パターン and 連続勤務禁止パターン, so the whole name has to
// match. False means that no report was run.
TEST(ListReports, EachListKnowsOnlyItsOwnKindNames) {
  // The other vocabulary's names open nothing (and so run nothing here).
  for (const char* kind :
       {"禁止パターン", "必須パターン", "メンバー組合せ必須", "休み数過不足", ""})
    EXPECT_FALSE(views::RunAlertListReport(u(kind))) << kind;
  for (const char* kind :
       {"連続勤務禁止パターン", "連続勤務必須パターン", "メンバー組み合わせ必須", ""})
    EXPECT_FALSE(views::RunBestListReport(u(kind))) << kind;
}

// Three candidates on the period fixture (shift rows 3 半, 2 夜, 1 日, 4 公).
class BestShiftList : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so this one has to stop by
    // itself before it uses a half-built window.
    if (HasFatalFailure()) return;
    build();
    generator::BestListReset();
    const char* total[] = {"10.5", "2", "0.0009"};
    const char* cumulative[] = {"1.23456", "7", "12.3456"};
    const char* warnings[] = {"", "要員確保状況 / 連続勤務上限", ""};
    generator::BestListState& b = generator::bestList();
    // Each row holds every value twice, the cumulative one 80 places after the single one: 0 and
    // 80 for the score, 20 and 100 for the total, 32 and 112 for the night shift. The two copies
    // differ, so a column read from the wrong block shows up.
    for (int n = 1; n <= 3; ++n) {
      generator::BestListRow row;
      row[0] = static_cast<double>(10 - n);
      row[80] = static_cast<double>(100 + n);
      row[20] = u(total[n - 1]);
      row[100] = u(cumulative[n - 1]);
      row[32] = u("0.5");
      row[112] = u("5.5");
      // The mark and the warning text belong together: only candidate 2 has them, and its two
      // warnings are joined by " / ".
      if (*warnings[n - 1]) row[21] = u("?");
      row[22] = u(warnings[n - 1]);
      row[23] = 1000L + n;
      b.BestList.push_back(row);
      // The candidate's tables are a copy of the current attempt with its own number in cell
      // [1][1], which is how the restore tests recognise it. Rows, tables and the count grow in
      // step, so the same position in both lists means the same candidate.
      generator::AttemptCopy candidate = generator::CopyAttempt();
      candidate.Time_Table[1][1] = n;
      b.BestTables.push_back(candidate);
      ++b.BestCnt;
    }
    views::InstallBestShiftListWindow();
    // Cleared last, so that a later -1 can only come from the test's own actions.
    shell::state().ShiftUnsaved = 0;
  }
  // The window has to go before the base fixture is torn down, and the hook is removed so that no
  // later test opens a window through it.
  void TearDown() override {
    if (auto* w = views::bestShiftListWindow()) delete w;
    generator::SetBestListWindow(nullptr);
    RosterWindow::TearDown();
  }
  // Opens the window through the hook the generator calls, not by constructing it, so the
  // installation is tested along the way. It needs the hook that SetUp installs.
  views::frmベストシフトリスト& open() {
    generator::bestList().ListWindow();
    return *views::bestShiftListWindow();
  }
  // Reads the cells from top to bottom as displayed, so the result follows the current sort order.
  static QStringList column(const views::frmベストシフトリスト& w, int c) {
    QStringList texts;
    for (int r = 0; r < w.lstBestShiftList->topLevelItemCount(); ++r)
      texts << w.lstBestShiftList->topLevelItem(r)->text(c);
    return texts;
  }
  // Looks the column up by its heading, since positions behind the shift columns depend on the
  // number of shift types. It gives -1 when no heading matches.
  static int columnOf(const views::frmベストシフトリスト& w, const QString& header) {
    for (int c = 0; c < w.lstBestShiftList->columnCount(); ++c)
      if (w.lstBestShiftList->headerItem()->text(c) == header) return c;
    return -1;
  }
  // Makes the row current without calling the window's click handler. Tests that need the handler
  // call it themselves.
  static void select(views::frmベストシフトリスト& w, int row) {
    w.lstBestShiftList->setCurrentItem(w.lstBestShiftList->topLevelItem(row));
  }
};

TEST_F(BestShiftList, ColumnsFollowTheShiftTypesAndHideTheDebugOnes) {
  views::frmベストシフトリスト& w = open();
  const int s = period().Shift_Cnt;
  ASSERT_EQ(w.lstBestShiftList->columnCount(), 21 + s);
  QStringList headers;
  // Five headings from column 17 on: the day off with number 0, then the four shift types in row
  // order, not in the order of their numbers.
  for (int c = 17; c < 17 + 1 + s; ++c) headers << w.lstBestShiftList->headerItem()->text(c);
  EXPECT_EQ(headers, (QStringList{u("0:休"), u("3:半"), u("2:夜"), u("1:日"), u("4:公")}));
  QList<int> hidden;
  for (int c = 0; c < w.lstBestShiftList->columnCount(); ++c)
    if (w.lstBestShiftList->isColumnHidden(c)) hidden << c;
  // With four shift types the last two positions are 22 and 24. Column 23 between them, the
  // warning details, stays visible.
  EXPECT_EQ(hidden, (QList<int>{11, 13, 14, 17, 18 + s, 20 + s}));
  EXPECT_EQ(w.lstBestShiftList->headerItem()->text(19 + s), u("？詳細"));
  qttest::saveShot(&w, "best_shift_list");
}

TEST_F(BestShiftList, ModesShowTheirBlockInTheirColour) {
  views::frmベストシフトリスト& w = open();
  const int total = columnOf(w, u("全分散計"));
  const int night = columnOf(w, u("2:夜"));
  EXPECT_EQ(w.mode(), 1);
  EXPECT_TRUE(w.OptVar[1]->isChecked());
  // Mode 1 reads the cumulative block, so 1.23456 is cut to 1.234 and 7 becomes 7.000.
  EXPECT_EQ(column(w, total), (QStringList{u("1.234"), u("7.000"), u("12.345")}));
  EXPECT_EQ(column(w, night), (QStringList{u("5.500"), u("5.500"), u("5.500")}));
  EXPECT_EQ(column(w, 2), (QStringList{u("101"), u("102"), u("103")})) << "Score unformatted";
  EXPECT_EQ(column(w, 1), (QStringList{u(""), u("?"), u("")})) << "own columns in any mode";
  EXPECT_EQ(w.lstBestShiftList->palette().color(QPalette::Base), QColor(0xF0, 0xFF, 0xFF));

  w.OptVar_Click(0);
  // The click also stores the choice, so the setting has to read 0 from here on.
  EXPECT_EQ(db::GetDt(k::T_設定値::個別勤務分散区分).toLong(), 0);
  EXPECT_EQ(column(w, total), (QStringList{u("10.500"), u("2.000"), u("0.000")}));
  EXPECT_EQ(column(w, night), (QStringList{u("0.500"), u("0.500"), u("0.500")}));
  EXPECT_EQ(column(w, 2), (QStringList{u("9"), u("8"), u("7")}));
  EXPECT_EQ(w.lstBestShiftList->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));
}

TEST_F(BestShiftList, AStoredModeOtherThanZeroOrOneReadsAsCumulative) {
  db::SetDt(k::T_設定値::個別勤務分散区分, 5);
  views::frmベストシフトリスト& w = open();
  EXPECT_EQ(w.mode(), 1);
  // The stored 5 is not just ignored but replaced by the mode actually used.
  EXPECT_EQ(db::GetDt(k::T_設定値::個別勤務分散区分).toLong(), 1);
}

TEST_F(BestShiftList, SortsAndRestoresTheCandidateOfTheSelectedRow) {
  // The mode is read when the window opens, so it has to be stored beforehand. Mode 0 gives the
  // totals 10.500, 2.000 and 0.000.
  db::SetDt(k::T_設定値::個別勤務分散区分, 0);
  views::frmベストシフトリスト& w = open();
  const int total = columnOf(w, u("全分散計"));
  w.lstBestShiftList_ColumnClick(total);
  EXPECT_EQ(column(w, total), (QStringList{u("0.000"), u("2.000"), u("10.500")}));
  // A second click on the same column reverses the order. Sorting by another column in between
  // makes the next click on the total start ascending again.
  w.lstBestShiftList_ColumnClick(total);
  EXPECT_EQ(column(w, total), (QStringList{u("10.500"), u("2.000"), u("0.000")}));
  w.lstBestShiftList_ColumnClick(0);
  EXPECT_EQ(column(w, 0), (QStringList{u("1"), u("2"), u("3")}));
  w.lstBestShiftList_ColumnClick(total);
  // Ascending again: candidates 3, 2, 1.

  select(w, 1);
  w.lstBestShiftList_Click();
  EXPECT_EQ(w.lblStatus->text(), u("SelNo = 2"));
  w.cmdRestore_Click();
  // Row 1 holds candidate 2 and row 0 holds candidate 3, so the restore has to go by the
  // candidate's number and not by the row's position.
  EXPECT_EQ(period().Time_Table[1][1], 2);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1) << "the restored candidate is not stored yet";
  // The joined warning text of candidate 2 is split into one link per warning, set side by side
  // with a gap of 5 pixels.
  ASSERT_EQ(w.alert.size(), 2u);
  EXPECT_EQ(w.alert[0]->text(), u("要員確保状況"));
  EXPECT_EQ(w.alert[1]->text(), u("連続勤務上限"));
  EXPECT_EQ(w.alert[1]->x() - w.alert[0]->x(), w.alert[0]->width() + 5);

  select(w, 0);
  w.cmdRestore_Click();
  EXPECT_EQ(period().Time_Table[1][1], 3);
  EXPECT_TRUE(w.alert.empty()) << "the links of the previous candidate go";
}

TEST_F(BestShiftList, NothingSelectedRestoresNothing) {
  views::frmベストシフトリスト& w = open();
  w.lstBestShiftList->clearSelection();
  const int32_t before = period().Time_Table[1][1];
  // Without a selection the restore must neither touch the table nor report unsaved changes.
  w.cmdRestore_Click();
  EXPECT_EQ(period().Time_Table[1][1], before);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

TEST_F(BestShiftList, ALinkRunsItsReport) {
  views::frmベストシフトリスト& w = open();
  const size_t before = m_ui->shown.size();
  w.alert_Click(u("要員確保状況"));
  EXPECT_GT(m_ui->shown.size(), before + 2) << "the progress text and the report";
}

TEST_F(BestShiftList, CopyPutsTheShownColumnsOnTheClipboard) {
  views::frmベストシフトリスト& w = open();
  w.cmdCopyflx_Click();
  // Lines end in CR LF and cells are separated by tabs. A heading and three candidates make at
  // least four lines.
  const QStringList lines = m_ui->clipboard.split(u("\r\n"));
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(u("No\t?\tScore\t単勤総数")));
  EXPECT_FALSE(lines[0].contains(u("乱数初期値")));
  // Candidate 1 has no warning mark, so two tabs stand between its number and its cumulative score
  // of 101.
  EXPECT_TRUE(lines[1].startsWith(u("1\t\t101\t")));
}

TEST_F(BestShiftList, ClosingStoresTheColumnWidths) {
  views::frmベストシフトリスト& w = open();
  w.close();
  // One width per column in column order, each followed by a comma, 25 in all. The zeros at 11,
  // 13, 14, 17, 22 and 24 are the hidden columns.
  EXPECT_EQ(db::GetDt(k::T_設定値::ベストシフト列幅).toString(),
            u("500,350,1000,1000,1000,1000,1000,1000,50,1400,1400,0,50,0,0,50,50,0,"
              "800,800,800,800,0,12000,0,"));
}

TEST_F(BestShiftList, ANewRunClosesTheWindow) {
  open();
  generator::UnloadBestListWindow();
  // The window's deletion is deferred, so it is delivered here before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(views::bestShiftListWindow(), nullptr);
}

// The alert check's lines as it leaves them.
class WarningList : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    if (HasFatalFailure()) return;
    build();
    views::InstallResultListWindow();
  }
  // The unload comes first, while the view is still installed. The deferred deletion is then
  // delivered, and only after that is the view detached.
  void TearDown() override {
    generator::UnloadResultListWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    generator::SetResultListWindowView(nullptr);
    RosterWindow::TearDown();
  }
  // Plays the part of the alert check: it sets the summary, fills the list with nine kinds and an
  // empty last line, then shows it. A kind in marked gets ▲ before the tab, the others start with
  // the tab. Clearing comes before adding, so a second check replaces the ten lines instead of
  // doubling them.
  static void check(const QString& summary, const QStringList& marked) {
    const char* kinds[] = {"要員確保状況",         "勤務回数下限",           "回数下限_Grp",
                           "連続勤務上限",         "連続休み上限",           "連続勤務禁止パターン",
                           "連続勤務必須パターン", "メンバー組み合わせ必須", "フレックス割当"};
    generator::SetResultListText(summary);
    generator::ClearResultList();
    for (const char* kind : kinds)
      generator::AddResultListItem((marked.contains(u(kind)) ? u("▲") : QString()) + u("\t") +
                                   u(kind));
    generator::AddResultListItem(QString());
    generator::ShowResultListWindow();
  }
  void click(int row) {
    views::frmリスト結果* w = views::resultListWindow();
    w->lstResult->setCurrentRow(row);
    w->lstResult_Click();
  }
};

TEST_F(WarningList, ShowsTheSummaryAndTenLines) {
  check(u("２ 個の警告発生！\r\n　　▲の項目クリックで詳細を表示"),
        {u("要員確保状況"), u("連続勤務上限")});
  views::frmリスト結果* w = views::resultListWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), u("作成結果リスト"));
  // The text field hands line breaks back as a single \n, although the summary was set with CR LF.
  EXPECT_EQ(w->txtDesc->toPlainText(), u("２ 個の警告発生！\n　　▲の項目クリックで詳細を表示"));
  ASSERT_EQ(w->lstResult->count(), 10);
  EXPECT_EQ(w->lstResult->item(0)->text(), u("▲\t要員確保状況"));
  EXPECT_EQ(w->lstResult->item(1)->text(), u("\t勤務回数下限"));
  EXPECT_EQ(w->lstResult->item(3)->text(), u("▲\t連続勤務上限"));
  EXPECT_EQ(w->lstResult->item(9)->text(), QString());
  qttest::saveShot(w, "warning_list");

  // A second check while the window is open has to refill that window, not create another.
  check(u("警告は発生していません。"), {});
  EXPECT_EQ(views::resultListWindow(), w) << "the open window takes the new lines";
  EXPECT_EQ(w->txtDesc->toPlainText(), u("警告は発生していません。"));
  EXPECT_EQ(w->lstResult->count(), 10);
}

TEST_F(WarningList, UnmarkedLinesSayThereIsNoWarningAndMarkedOnesOpenTheirReport) {
  check(u("１ 個の警告発生！"), {u("要員確保状況")});
  // Row 1 names a kind but has no mark, and row 9 is the empty last line. Both have to end in the
  // same message.
  for (int row : {1, 9}) {
    click(row);
    EXPECT_EQ(m_ui->texts(u("msgBox")).last(), u("警告はありません！")) << row;
  }
  // Counted after the two messages above, so only what the marked line opens is measured.
  const size_t before = m_ui->shown.size();
  click(0);
  EXPECT_GT(m_ui->shown.size(), before) << "the staffing report";
  EXPECT_NE(m_ui->shown.back().text, u("警告はありません！"));
}

TEST_F(WarningList, ClosingUnloadsTheRecord) {
  check(u("警告は発生していません。"), {});
  views::resultListWindow()->close();
  // Both the window pointer and the generator's loaded flag have to be cleared, or the next check
  // would take the list for open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(views::resultListWindow(), nullptr);
  EXPECT_FALSE(generator::frmリスト結果().loaded);
}

TEST_F(WarningList, LayoutKeepsTheCloseButtonCentred) {
  check(u("警告は発生していません。"), {});
  views::frmリスト結果* w = views::resultListWindow();
  // The lists keep 5 pixels on either side in total terms, so they are 390 and 240 wide here.
  // Centring uses integer division, so an odd remainder puts the button half a pixel to the left.
  for (int width : {400, 250}) {
    w->resize(width, 300);
    w->Form_Resize();
    EXPECT_EQ(w->cmdClose->x(), (width - w->cmdClose->width()) / 2) << width;
    EXPECT_EQ(w->lstResult->width(), width - 10) << width;
    EXPECT_EQ(w->txtDesc->width(), width - 10) << width;
  }
}

}  // namespace
