// After a reload that failed, the file holding June picked and the roster
// still showing May: every command of the control window and of the
// roster window is refused in one box that names the way on (強制更新 or
// シフト表読込), the roster and the file left as they were, or is free of
// the roster (the files, the settings windows, logs, help, the menu's
// settings), or is a way on: シフト表読込 loads the month it names.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QtTest/QTest>
#include <optional>
#include <vector>

#include "app/commands.h"
#include "app/period_pick_steps.h"
#include "model/period_load.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

namespace ctl = app::ctl;
using app::WhileNotFilePeriod;

struct Command {
  QStringView name;
  int index = -1;
};

// The commands that work on the roster shown: refused before they start.
const Command kRefused[] = {
    {ctl::cmd勤務表作成},
    {ctl::cmd勤務表クリア},
    {ctl::mnuRestoreBestTimeTable},
    {ctl::mnu単勤単休総数},
    {ctl::mnuCreateHtml},
    {ctl::mnu勤務分散解析},
    {ctl::mnuChkAllAlert},
    {ctl::mnuChkYoin},
    {ctl::mnuChkWorkLowLimit},
    {ctl::mnuChkWorkLowLimitGrp},
    {ctl::mnuChkDayOnCnt},
    {ctl::mnuChkDayOffCnt},
    {ctl::mnuChkKinsiPattern},
    {ctl::mnuChkHissuPattern},
    {ctl::mnuHissuMember},
    {ctl::mnuChkFlexYoin},
    {ctl::mnuChkConsHolidays},
    {ctl::mnuChk週間勤務日数一覧},
    {ctl::mnu組合せ回数一覧},
    {ctl::chk勤務日数調整可否一覧},
    {ctl::mnu交換可能勤務一覧},
    {ctl::mnuDebug_ScriptFunction1},
    {ctl::mnu勤務可能判定},
    {ctl::mnuOptimize, 0},
    {ctl::mnuOptimize, 1},
    {ctl::mnuOptimize, 2},
    {ctl::mnuAdjOveroff},
    {ctl::mnuDayAdj},
    {ctl::mnuAdjDayOffCnt},
    {ctl::mnuDebugMinKinmuModefy},
    {ctl::mnuDebugMinKinmuModefyGrp},
    {ctl::mnuRemoveWorkIndv},
    {ctl::mnuRemoveWorkGrp},
    {ctl::mnu優先割当},
    {ctl::mnuFlexYoin},
    {ctl::mnuTimeAdj},
    {ctl::mnuErase1dayWork},
    {ctl::mnuErase1dayOff},
    {ctl::cmdCommand1},
    {ctl::cmdCommand2},
    {ctl::cmdCommand3},
    {ctl::mnuDebugMinKinmu},
};
// The stores of the roster: the store refuses, naming what was not loaded.
const QStringView kStores[] = {ctl::mnuシフト表保存, ctl::mnu作成例に保存, ctl::mnu前期データ更新};
// The commands free of the roster, and those that load a period.
const QStringView kFree[] = {
    ctl::mnu既定のデータベース,
    ctl::mnu作成例の読込,
    ctl::mnu新規作成,
    ctl::mnuシフト表読込,
    ctl::mnuImportData,
    ctl::mnu実行結果ログ表示,
    ctl::mnu実行結果注意ログ表示,
    ctl::mnu設定条件値ログ表示,
    ctl::mnuCustomQuery,
    ctl::cmd閉じる,
    ctl::cmd停止,
    ctl::mnu作成日設定,
    ctl::mnu集計表,
    ctl::mnu名簿設定,
    ctl::mnuグループ設定,
    ctl::mnu勤務種別,
    ctl::mnu不可勤務,
    ctl::mnu予約勤務,
    ctl::mnu要員設定,
    ctl::mnu月間休数,
    ctl::mnu保守タブ,
    ctl::mnu設定値の初期化,
    ctl::mnuBackup,
    ctl::mnu強制情報更新,
    ctl::mnuBestShift,
    ctl::mnu単勤単休最少化,
    ctl::mnuPri,
    ctl::mnuReMake,
    ctl::mnuReTry,
    ctl::mnuUseInitVal,
    ctl::mnuBackGround,
    ctl::mnuSkipEnding,
    ctl::mnuNoRandomize,
    ctl::mnuDebugRndConst,
    ctl::mnuDebugRndUpDown,
    ctl::mnuDebugRndChange,
    ctl::mnuShowTimeTable,
    ctl::mnuShowMemberSum,
    ctl::mnuDebugMemoryDump,
    ctl::mnuDebug_ScriptFunction2,
    ctl::mnuVersion,
    ctl::mnuHelpDemo,
    ctl::mnuHelpInf,
    ctl::mnuHlpFaq,
    ctl::cmdH個人不可設定,
    ctl::cmdH個人予約設定,
    ctl::cmdH要員,
    ctl::cmdH基本,
    ctl::cmdH設定値変更,
};

TEST(CommandsOfAnotherPeriod, EveryCommandIsRefusedOrFreeOfTheRoster) {
  QSet<QStringView> listed;
  for (const Command& c : kRefused) {
    listed.insert(c.name);
    EXPECT_EQ(app::whileNotFilePeriod(c.name), WhileNotFilePeriod::Refused)
        << c.name.toString().toStdString();
  }
  for (QStringView name : kStores) {
    listed.insert(name);
    EXPECT_EQ(app::whileNotFilePeriod(name), WhileNotFilePeriod::RefusesItself)
        << name.toString().toStdString();
  }
  for (QStringView name : kFree) {
    listed.insert(name);
    EXPECT_EQ(app::whileNotFilePeriod(name), WhileNotFilePeriod::Runs)
        << name.toString().toStdString();
  }
  for (QStringView name : app::commands().keys())
    EXPECT_TRUE(listed.contains(name)) << "not judged here: " << name.toString().toStdString();
}

class RosterNotTheFilesPeriod : public PeriodPickSteps {
 protected:
  // What was refused: one box, titled `title` when given, that names the
  // way on; the roster, 前期勤務 and the stored days as they were.
  void expectRefused(const std::function<void()>& give, const QString& title = {}) {
    const QStringList cells = dayCells();
    const QStringList past = pastCells();
    const QStringList stored = days();
    m_ui->shown.clear();
    const PickerWatch picker;
    m_ui->clipboard = QStringLiteral("夜");
    give();
    qttest::settle();
    const QStringList told = boxes();
    EXPECT_FALSE(picker.shown());
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    if (!title.isEmpty()) {
      EXPECT_TRUE(told[0].startsWith(title + u'|')) << told[0].toStdString();
    }
    EXPECT_TRUE(told[0].contains(QStringLiteral("ファイルの作成期間は2026年6月")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("［強制更新］"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("［シフト表読込］"))) << told[0].toStdString();
    EXPECT_EQ(dayCells(), cells);
    EXPECT_EQ(pastCells(), past);
    EXPECT_EQ(days(), stored);
    EXPECT_EQ(model::period().RosterMonth, 5);
    EXPECT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
  }

  static QAction* menuItem(qtui::GridView* view, const QString& caption) {
    for (QAction* a : view->findChild<QMenu*>()->actions())
      if (a->text() == caption) return a;
    ADD_FAILURE() << "no item " << caption.toStdString();
    return nullptr;
  }
};

TEST_F(RosterNotTheFilesPeriod, RefusesEveryCommandOfTheControlWindowThatWorksOnIt) {
  failTheReload();
  if (HasFatalFailure()) return;
  for (const Command& c : kRefused) {
    SCOPED_TRACE(c.name.toString().toStdString() + " " + std::to_string(c.index));
    expectRefused([&] {
      // As the user gives it: its button, or its menu item (one the menu
      // keeps off until a creation is given as the item would be).
      if (QPushButton* b = m_window->button(c.name))
        b->click();
      else if (QAction* a = m_window->action(c.name, c.index); a && a->isEnabled())
        a->trigger();
      else
        m_window->click(c.name, c.index);
    });
    if (HasFatalFailure()) return;
  }
  expectRefused([&] { m_window->action(ctl::mnuシフト表保存)->trigger(); },
                QStringLiteral("保存できません"));
  expectRefused([&] { m_window->click(ctl::mnu前期データ更新); }, QStringLiteral("前期勤務"));
}

TEST_F(RosterNotTheFilesPeriod, RefusesEveryEntryOfTheRosterWindow) {
  failTheReload();
  if (HasFatalFailure()) return;
  qtui::GridView* view = roster()->picSheet->flxSheet;
  view->refresh();
  const grid::Grid& g = sheet();
  const QPoint at = view->cellRect(g.fixedRows() + 1, g.fixedCols() + 11).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  struct Entry {
    const char* name;
    std::function<void()> give;
    const char* title;
  };
  const Entry entries[] = {
      {"double-click", [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at); },
       "入力"},
      {"入力", [&] { menuItem(view, QStringLiteral("入力"))->trigger(); }, "入力"},
      {"Delete", [&] { QTest::keyClick(view, Qt::Key_Delete); }, "入力"},
      {"Backspace", [&] { QTest::keyClick(view, Qt::Key_Backspace); }, "入力"},
      {"ctrl+X", [&] { QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier); }, "切り取り"},
      {"ctrl+V", [&] { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); }, "貼り付け"},
      {"切り取り", [&] { menuItem(view, QStringLiteral("切り取り"))->trigger(); }, "切り取り"},
      {"貼り付け", [&] { menuItem(view, QStringLiteral("貼り付け"))->trigger(); }, "貼り付け"},
      {"シフト表保存", [&] { menuItem(view, QStringLiteral("シフト表保存"))->trigger(); },
       "保存できません"},
      {"前期勤務 double-click",
       [&] {
         qtui::GridView* past = pastView();
         const grid::Grid& p = past->grid();
         past->refresh();
         const QPoint cell = past->cellRect(p.fixedRows() + 1, p.cols() - 1).center();
         QTest::mouseClick(past->viewport(), Qt::LeftButton, {}, cell);
         QTest::mouseDClick(past->viewport(), Qt::LeftButton, {}, cell);
       },
       "前期勤務"},
      {"前期勤務 入力", [&] { menuItem(pastView(), QStringLiteral("入力"))->trigger(); },
       "前期勤務"},
      {"前期勤務 貼り付け", [&] { menuItem(pastView(), QStringLiteral("貼り付け"))->trigger(); },
       "貼り付け"},
      {"★前期勤務更新", [&] { menuItem(pastView(), QStringLiteral("★前期勤務更新"))->trigger(); },
       "前期勤務"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    expectRefused(e.give, QString::fromUtf8(e.title));
    if (HasFatalFailure()) return;
  }
}

TEST_F(RosterNotTheFilesPeriod, RefusesACandidateOfTheMonthShown) {
  failTheReload(true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(m_list && m_list->isVisible());
  expectRefused([&] { make(Beside::Restore); }, QStringLiteral("シフト復元"));
}

TEST_F(RosterNotTheFilesPeriod, LoadsAStoredMonthFromTheFileMenu) {
  failTheReload();
  if (HasFatalFailure()) return;
  loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(model::FilePeriodNotShown(), QString());
  EXPECT_FALSE(roster()->frMain->lbl基準開始年月->text().contains(QStringLiteral("ファイルは")));
  // April is the file's period: the roster takes work again.
  m_ui->shown.clear();
  EXPECT_TRUE(storeByMenu().contains(QStringLiteral("保存")))
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")));
}

// The roster window's display options are free of the roster: a font
// size picked rebuilds the grids, and the month says still which month the
// roster shows and which the file holds.
TEST_F(RosterNotTheFilesPeriod, ADisplayOptionKeepsTheMonthShownAndTheFilesInTheCaption) {
  failTheReload();
  if (HasFatalFailure()) return;
  const QStringList cells = dayCells();
  QComboBox* size = roster()->frMain->cmbFontSize;
  const int other = size->currentIndex() > 0 ? 0 : 1;
  size->setCurrentIndex(other);
  emit size->activated(other);
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(roster()->frMain->lbl基準開始年月->text(),
            QStringLiteral("2026年5月（ファイルは2026年6月・未読込）"));
  EXPECT_EQ(dayCells(), cells);
}

// 名簿設定 is free of the roster: a member's change loads the file's period
// as it is, with none of May's days carried onto June's by member.
TEST_F(RosterNotTheFilesPeriod, AMemberChangeLoadsTheFilesPeriodWithoutTheShownMonthsDays) {
  failTheReload();
  if (HasFatalFailure()) return;
  setExclusion(*m_window, "120", "-1", false);
  qttest::settle();
  ASSERT_EQ(model::period().RosterMonth, 6);
  EXPECT_EQ(model::FilePeriodNotShown(), QString());
  const QStringList loaded = dayCells();
  // June loaded afresh, as a reload that went through shows it.
  m_ui->msgBoxAnswers = {ui::vbNo, ui::vbOK};
  changeMonth(5);
  m_ui->msgBoxAnswers = {ui::vbNo, ui::vbOK};
  changeMonth(6);
  m_ui->msgBoxAnswers.clear();
  EXPECT_EQ(dayCells(), loaded);
}

}  // namespace
}  // namespace apptest
