// The menus that follow debug mode and the stored creation settings, and
// the creation-mode commands of the 設定 menu.

#include <gtest/gtest.h>

#include <QMenu>

#include "app/control_names.h"
#include "app/shell_window_fixture.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"

namespace {

namespace ctl = app::ctl;
namespace kb = db::keys::T_基本設定;
namespace sv = db::keys::T_設定値;
using apptest::ShellWindow;

class CreationMenus : public ShellWindow {
 protected:
  QAction* item(QStringView name, int index = -1) { return w->action(name, index); }
  // The marked items of a menu array.
  QList<int> marked(QStringView name) {
    QList<int> out;
    // Items are numbered from 0 without gaps, and the first index that yields no action ends the
    // loop.
    for (int i = 0; item(name, i); ++i)
      if (item(name, i)->isChecked()) out << i;
    return out;
  }
  QStringList shownMenus() {
    QStringList out;
    for (QAction* a : w->menuBar()->actions())
      if (a->isVisible()) out << a->text();
    return out;
  }
  // Everything InitMenu may change, item by item.
  QStringList snapshot() {
    QStringList out;
    // Covers every action below the window, so an action added, removed or changed by a call makes
    // the lists differ. Name and text are filled in by one arg call, so a percent sign in a text
    // is not taken for a later place marker.
    for (QAction* a : w->findChildren<QAction*>())
      out << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(a->objectName(), a->text())
                 .arg(a->isVisible())
                 .arg(a->isEnabled())
                 .arg(a->isChecked());
    return out;
  }
  // Reads the settings store, not the period state, and so shows that a menu command really saved
  // its choice.
  QString stored(const db::SettingName& key) { return db::GetDt(key).toString(); }
};

const QStringList kDebugItems = {"mnu作成例に保存",  "mnuAdjDayOffCnt",  "mnuShowTimeTable",
                                 "mnuShowMemberSum", "mnuSkipEnding",    "mnuTimeAdj",
                                 "mnuDebug",         "mnuDebugRndChange"};

TEST_F(CreationMenus, DebugModeShowsTheDevelopmentItemsAndTheRestore) {
  // Going back to 0 at the end shows that the development items are hidden again, not merely
  // hidden at the start.
  for (int debug : {0, -1, 0}) {
    SCOPED_TRACE(debug);
    shell::state().DebugMode = debug;
    w->InitMenu(false);
    const QStringList normal = {"ファイル", "データ", "オプション", "設定"};
    EXPECT_EQ(shownMenus(), debug ? QStringList(normal) << "デバッグ" : normal);
    for (const QString& name : kDebugItems)
      EXPECT_EQ(item(name)->isVisible(), debug != 0) << name.toStdString();
    // The restore item is only checked for being enabled, as debug mode does not hide it along
    // with the items above.
    EXPECT_EQ(item(ctl::mnuRestoreBestTimeTable)->isEnabled(), debug != 0);
    EXPECT_TRUE(item(ctl::mnuDayAdj)->isVisible());
    // Hidden at design, and left so.
    for (QStringView name : {ctl::mnuPriority, ctl::mnu単勤単休総数, ctl::mnuTuning})
      EXPECT_FALSE(item(name)->isVisible());
  }
}

// A row of stored settings and the menu state they must lead to. The mark lists hold the indexes
// of the checked items, so an empty list means that none is checked.
struct MarkCase {
  const char* name;
  int kakuho, best, priority;
  bool switches;  // 初期値使用, 自動再挑戦, シフト表非初期化, バックグラウンド
  QList<int> allocMarks;
  bool bestMark;
  QList<int> priorityMarks;
  const char* caption;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class MenuMarks : public CreationMenus, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MenuMarks, FollowTheStoredSettingsAndASecondCallChangesNothing) {
  const MarkCase& c = GetParam();
  db::SetDt(kb::確保優先, c.kakuho);
  db::SetDt(kb::ベストシフト, c.best);
  db::SetDt(kb::優先項目, c.priority);
  for (const db::SettingName& key :
       {kb::初期値使用, sv::自動再挑戦, sv::シフト表非初期化, sv::バックグラウンド})
    db::SetDt(key, c.switches ? -1 : 0);
  // The settings were written straight to the store, so they are read into the period state before
  // the menus are built from them.
  model::ReadPrimeData();
  w->InitMenu(false);

  EXPECT_EQ(marked(ctl::mnu単勤単休最少化), c.allocMarks);
  EXPECT_EQ(item(ctl::mnuBestShift)->isChecked(), c.bestMark);
  EXPECT_EQ(marked(ctl::mnuPri), c.priorityMarks);
  EXPECT_EQ(item(ctl::mnuPriority)->text(), c.caption);
  for (QStringView name : {ctl::mnuUseInitVal, ctl::mnuReTry, ctl::mnuReMake, ctl::mnuBackGround})
    EXPECT_EQ(item(name)->isChecked(), c.switches) << name.toString().toStdString();
  const QStringList once = snapshot();
  // The other argument value is used on purpose: with the same settings it must give the same
  // menus, down to each text and check mark.
  w->InitMenu(true);
  EXPECT_EQ(snapshot(), once);
}

// Any best-shift value but 0 sets its mark, so 2 and -1 do as well. A priority of 9 marks the last
// item, 5, yet the caption loses its bracketed part, while -1 marks nothing. An allocation value
// of 7 or -1 marks no item at all.
INSTANTIATE_TEST_SUITE_P(
    Settings, MenuMarks,
    ::testing::Values(
        MarkCase{"Stored", 2, 2, 3, true, {2}, true, {3}, "確保方法　(休み 平均化)"},
        MarkCase{"First", 0, 0, 0, false, {0}, false, {0}, "確保方法　(単勤＋単休 最少化)"},
        MarkCase{"Last", 1, 1, 5, true, {1}, true, {5}, "確保方法　(累計平均化)"},
        // Only an import or a hand edit stores these.
        MarkCase{"BeyondTheItems", 7, 0, 9, false, {}, false, {5}, "確保方法"},
        MarkCase{"Negative", -1, -1, -1, false, {}, true, {}, "確保方法"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationMenus, BestShiftOnExplainsItselfAndOffSaysNothing) {
  w->action(ctl::mnuBestShift)->trigger();
  EXPECT_TRUE(item(ctl::mnuBestShift)->isChecked());
  EXPECT_EQ(model::period().BestShiftCnt, 1);
  EXPECT_EQ(stored(kb::ベストシフト), "1");
  const QStringList requests = m_ui->texts("messageWindow");
  // Stops the test here if there is no notice, since requests[0] is read next.
  ASSERT_EQ(requests.size(), 1);
  // The notice arrives as one packed string, which has to be split to get at its title and text.
  const common::MsgBoxParam notice = common::splitMsgBoxParam(requests[0]);
  EXPECT_EQ(notice.title, "ベストシフト作成");
  EXPECT_EQ(notice.text,
            "制限時間を全て使ってシフト表を作成します。\r\n\r\n"
            "制限時間後に作成された中でベストのシフト表を表示します。\r\n\r\n"
            "最適化の詳細は「サブメニュー」から指定\r\n\r\n制限時間内でも「中止」可能");
  EXPECT_NE(notice.textMode, 1);

  w->action(ctl::mnuBestShift)->trigger();
  EXPECT_FALSE(item(ctl::mnuBestShift)->isChecked());
  EXPECT_EQ(model::period().BestShiftCnt, 0);
  EXPECT_EQ(stored(kb::ベストシフト), "0");
  // The record keeps the notice from switching on, so a count still at 1 means that switching off
  // added none.
  EXPECT_EQ(m_ui->texts("messageWindow").size(), 1);
}

TEST_F(CreationMenus, APriorityItemIsTheOnlyMarkStoredAndInTheCaption) {
  // The order 5, 1, 3 moves the mark both down and up the list, so an old mark that is not removed
  // is caught in either direction.
  const std::pair<int, const char*> cases[] = {{5, "確保方法　(累計平均化)"},
                                               {1, "確保方法　(単勤 最少化)"},
                                               {3, "確保方法　(休み 平均化)"}};
  for (auto [index, caption] : cases) {
    w->click(ctl::mnuPri, index);
    EXPECT_EQ(marked(ctl::mnuPri), QList<int>{index});
    EXPECT_EQ(item(ctl::mnuPriority)->text(), caption);
    EXPECT_EQ(model::period().PriorityItem, index);
    EXPECT_EQ(stored(kb::優先項目), QString::number(index));
  }
  // Unlike an allocation method, choosing a priority opens no box of any kind.
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(CreationMenus, AnAllocationMethodIsMarkedStoredAndExplained) {
  w->click(ctl::mnu単勤単休最少化, 2);
  EXPECT_EQ(marked(ctl::mnu単勤単休最少化), QList<int>{2});
  EXPECT_EQ(stored(kb::確保優先), "2");
  // Title and text are joined by a bar, title first.
  EXPECT_EQ(boxes("msgBox"),
            QStringList{"確保優先|要員確保を最優先にして、シフト表を作成します。"});
}

TEST_F(CreationMenus, TheSingleDayTotalsAreShown) {
  // A single duty on day 2 of the first member gives the totals something to report.
  model::SetSheetText(1, 2, "日", false);
  const QString totals = generator::単勤単休総数情報();
  // The expected text comes from the generator itself, so an empty one would let an empty box
  // pass.
  ASSERT_FALSE(totals.isEmpty());
  w->click(ctl::mnu単勤単休総数);
  EXPECT_EQ(boxes("msgBox"), QStringList{"単勤単休総数|" + totals});
}

}  // namespace
