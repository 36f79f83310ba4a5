// The sample ward as a new user meets it: the program started on a copy of
// the built program folder, the file opened from the file menu through the
// roster files window, the roster window showing it, and a creation run on it.
// Its stored months keep its own rules, and its conditions say what the
// README says of it. Entries picked into its emptied roster stay through a
// run with the roster kept.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/sample_ward_fixture.h"
#include "app/sample_window.h"
#include "app/shell_window_fixture.h"
#include "app/start_up.h"
#include "common/color_no.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "conditions/combination_page.h"
#include "conditions/staffing_window.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"
#include "generator/result_list_window.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/grid_view.h"
#include "settings/format_tab.h"
#include "settings/operation_settings_window.h"
#include "support/module_state.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"

namespace {

using apptest::SampleWardProgram;

TEST_F(SampleWardProgram, TheFileMenuOpensTheSampleAndTheRosterWindowShowsItsMay) {
  startAndOpenTheSample();
  EXPECT_TRUE(
      m_description.startsWith("一般病棟（リーダー6名、A班7名、B班7名）の2026年5月の例です。"))
      << m_description.toStdString();
  EXPECT_TRUE(m_description.contains("「シフト表作成」"));

  const model::PeriodState& p = model::period();
  ASSERT_EQ(p.Member_Cnt, 20);
  ASSERT_EQ(p.Day_Cnt, 31);
  const grid::Grid& g = sheet();
  const int nameCol = g.fixedCols() - 2, prevCol = g.fixedCols() - 1;
  EXPECT_EQ(g.text(g.fixedRows(), nameCol), "佐藤　美咲");
  EXPECT_EQ(g.text(g.fixedRows() + 19, nameCol), "清水　陽子");
  EXPECT_EQ(g.text(0, g.fixedCols()), "1");
  EXPECT_EQ(g.text(0, g.fixedCols() + 30), "31");
  // 3 to 6 May are holidays, 2 and 7 May not.
  const int32_t holiday = common::ColorNoToRGB(12);
  for (int d = 2; d <= 7; ++d)
    EXPECT_EQ(g.foreColor(0, g.fixedCols() + d - 1) == holiday, d >= 3 && d <= 6) << "day " << d;

  // April's last day in "前勤務", as stored.
  QStringList shown, stored;
  for (int m = 1; m <= 20; ++m) shown << g.text(g.fixedRows() + m - 1, prevCol);
  for (const QString& row : testdb::dump(
           db::Cn(), QStringLiteral("SELECT Nz(略称, '休') FROM T_勤務表 LEFT JOIN T_勤務種別表 "
                                    "ON T_勤務種別表.No = T_勤務表.勤務No LEFT JOIN T_名簿 "
                                    "ON T_名簿.ID = T_勤務表.ID WHERE 日付 = #2026/04/30# "
                                    "ORDER BY T_名簿.並び順")))
    stored << row;
  EXPECT_EQ(shown, stored);
  EXPECT_EQ(shown.count("夜"), 2);

  // The head counts asked for, below the row "要求数", on a weekday and on
  // a holiday.
  const grid::Grid& a = model::sheets().flxAllocate;
  const auto asked = [&a](int day) {
    QStringList counts;
    bool below = false;
    for (int r = a.fixedRows(); r < a.rows(); ++r) {
      if (below) counts << a.text(r, a.fixedCols() - 1) + u':' + a.text(r, a.fixedCols() + day - 1);
      below = below || a.text(r, a.fixedCols() - 2) == QStringLiteral("要求数");
    }
    return counts;
  };
  EXPECT_EQ(asked(7), QStringList({"早:2", "日:7", "遅:2", "夜:2", "明:", "希:", "計:13"}));
  EXPECT_EQ(asked(4), QStringList({"早:2", "日:3", "遅:2", "夜:2", "明:", "希:", "計:9"}));
}

TEST_F(SampleWardProgram, ACreationRunFillsTheRosterWindow) {
  startAndOpenTheSample();
  generator::RunCreation();
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t s = p.Time_Table[m][d];
      EXPECT_EQ(cell(m, d), s == 0 ? QStringLiteral("休") : common::GetShiftAbbr(s))
          << m << " " << d;
    }
  auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  ASSERT_NE(roster, nullptr);
  roster->resize(1400, 820);
  EXPECT_TRUE(roster->isVisible());
  qttest::settle();
  const QImage shot = roster->grab().toImage();
  EXPECT_GE(shot.width(), 1400);
  qttest::saveShot(shot, "sample_ward_roster");

  // Each tab shows its own grid, and only that one.
  QTabBar* tabs = roster->picMain->TabStrip1;
  for (int tab = tabs->count() - 1; tab >= 0; --tab) {
    tabs->setCurrentIndex(tab);
    qttest::settle();
    for (int i = 0; i < tabs->count(); ++i) {
      const QWidget* grid = roster->picMain->TallyGrids[static_cast<size_t>(i)];
      EXPECT_EQ(grid->isVisibleTo(roster), i == tab) << tab << " " << i;
    }
    qttest::saveShot(roster, QStringLiteral("sample_ward_roster_tab%1").arg(tab + 1));
  }
}

TEST_F(SampleWardProgram, EveryTallyNumberFitsItsCellAfterACreationRun) {
  startAndOpenTheSample();
  generator::RunCreation();
  auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  ASSERT_NE(roster, nullptr);
  qttest::settle();
  // The day shift's total over twenty members and 31 days has three digits.
  const grid::Grid& summary = model::sheets().flxSummary;
  int widest = 0;
  for (int c = summary.fixedCols(); c < summary.cols(); ++c)
    widest = std::max(widest, static_cast<int>(summary.text(1, c).size()));
  EXPECT_GE(widest, 3);
  for (qtui::GridView* view : roster->picMain->TallyGrids) {
    const grid::Grid& g = view->grid();
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 0; c < g.cols(); ++c) {
        bool number = false;
        g.text(r, c).toDouble(&number);
        if (!number || view->colWidthPx(c) == 0) continue;
        const QFontMetricsF metrics(view->cellFont(r, c), view);
        EXPECT_LE(metrics.horizontalAdvance(g.text(r, c)), view->textRoomPx(c))
            << view->objectName().toStdString() << " (" << r << ", " << c << ") "
            << g.text(r, c).toStdString();
      }
  }
}

// Each check item of the option menu, and what it says when the roster
// breaks none of its rules.
struct RuleCheck {
  QStringView command;
  const char* none;
};

// Every month stored in the sample, loaded from the file menu's stored
// months, breaks none of the sample's rules by any check of the option
// menu, one by one and all at once.
TEST_F(SampleWardProgram, EveryStoredMonthKeepsTheSamplesOwnRules) {
  namespace ctl = app::ctl;
  const RuleCheck checks[] = {
      {ctl::mnuChkYoin, "要員確保不足はありません！"},
      {ctl::mnuChkWorkLowLimit, "勤務回数下限未満はありません！"},
      {ctl::mnuChkWorkLowLimitGrp, "勤務回数下限未満はありません！"},
      {ctl::mnuChkDayOnCnt, "連続勤務日数の超過はありません！"},
      {ctl::mnuChkDayOffCnt, "連続休み日数の超過はありません！"},
      {ctl::mnuChkKinsiPattern, "違反はありません！"},
      {ctl::mnuChkHissuPattern, "違反はありません！"},
      {ctl::mnuHissuMember, "必須メンバー不足は生じていません。"},
      {ctl::mnuChkFlexYoin, "不足無し"},
  };
  startAndOpenTheSample();
  const QStringList months = apptest::storedMonths(*m_window);
  EXPECT_EQ(months, QStringList{"2026/04/01"});
  for (const QString& month : months) {
    m_ui->shown.clear();
    apptest::loadStoredMonth(*m_window, month);
    // The month kept its own conditions.
    EXPECT_FALSE(m_ui->titles("msgBox").contains("保存データなし")) << month.toStdString();
    EXPECT_EQ(model::period().RosterMonth, month.mid(5, 2).toInt());
    for (const RuleCheck& check : checks) {
      m_ui->shown.clear();
      m_window->action(check.command)->trigger();
      qttest::settle();
      QString said;
      for (const auto& shown : m_ui->shown)
        if (shown.kind == "msgBox" || shown.kind == "messageWindow") said = shown.text;
      EXPECT_TRUE(said.contains(QString::fromUtf8(check.none)))
          << month.toStdString() << " " << check.command.toString().toStdString() << ":\n"
          << said.toStdString();
    }
    // All of them at once, and the planned days off.
    m_window->action(ctl::mnuChkAllAlert)->trigger();
    qttest::settle();
    const generator::ResultListWindowState& alerts = generator::frmリスト結果();
    EXPECT_EQ(alerts.txtDesc, "警告は発生していません。")
        << month.toStdString() << ":\n"
        << alerts.lstResult.join(u'\n').toStdString();
  }
}

// 簡単転記 of the staffing window fills May as the README says: 日 7 on
// weekdays, 3 on Saturdays, Sundays and the holidays; closing stores it.
TEST_F(SampleWardProgram, QuickFillGivesWeekendsAndHolidaysTheirOwnHeadCounts) {
  startAndOpenTheSample();
  qttest::whenShown<conditions::frm要員設定>([this](conditions::frm要員設定* window) {
    m_ui->msgBoxAnswers = {ui::vbOK};  // the quick fill's question
    QTest::mouseClick(window->cmd簡単転記, Qt::LeftButton);
    QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
  });
  m_window->action(app::ctl::mnu要員設定)->trigger();
  qttest::settle();
  ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
  ASSERT_EQ(db::CnOpen(), 0);

  QStringList expected;
  for (int day = 1; day <= 31; ++day) {
    const QDate date(2026, 5, day);
    const bool off = date.dayOfWeek() >= 6 || (day >= 3 && day <= 6);
    expected << QStringLiteral("%1:%2").arg(day).arg(off ? 3 : 7);
  }
  EXPECT_EQ(testdb::dump(db::Cn(), QStringLiteral("SELECT 日 & ':' & 人数 FROM T_Work_要員 "
                                                  "WHERE [No] = 1 ORDER BY 日")),
            expected);
}

// The README's steps for one member of each group on every shift, followed
// on the sample ward with its two teams A班 and B班: the control window's
// "要員数設定", the tab "メンバー組み合わせ必須条件", under "グループ指定" a
// row a shift type and a team, the shift under "勤務名", the team under
// "グループ名" and 1 under "人数 (以上)", each picked from its list, then
// "保存". The rows are stored, and the roster a creation makes holds a
// member of each team on every shift of every day, as the check of the
// option menu finds too.
TEST_F(SampleWardProgram, TheReadmesGroupRowsPutAMemberOfEachTeamOnEveryShift) {
  using conditions::GroupCombo;
  const QStringList shifts = {"早番", "日勤", "遅番", "夜勤"}, teams = {"A班", "B班"};
  startAndOpenTheSample();
  qttest::whenShown<conditions::frm要員設定>([&](conditions::frm要員設定* window) {
    QTabBar* tabs = window->TabStrip1;
    int tab = 0;
    while (tab < tabs->count() && tabs->tabText(tab) != "メンバー組み合わせ必須条件") ++tab;
    ASSERT_LT(tab, tabs->count());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    auto& page = dynamic_cast<conditions::CombinationPage&>(*window->pages[tab]);
    ASSERT_EQ(page.lblグループ->text(), "グループ指定");
    // A ward of two teams: the sample's own row, a リーダー on every night,
    // is picked over, since its nights (a head count of 2) hold no third
    // member beside one of each team.
    int row = 0;
    for (const QString& shift : shifts)
      for (const QString& team : teams) {
        qttest::pickFromList(page.groupCombo(GroupCombo::勤務, row), shift);
        qttest::pickFromList(page.groupCombo(GroupCombo::Group, row), team);
        qttest::pickFromList(page.groupCombo(GroupCombo::人数, row), "1");
        ++row;
      }
    ASSERT_EQ(window->cmd閉じる[0]->text(), "保存");
    QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
  });
  QPushButton* opener = m_window->button(app::ctl::cmd要員設定);
  ASSERT_EQ(opener->text().trimmed(), "要員数設定");
  QTest::mouseClick(opener, Qt::LeftButton);
  qttest::settle();
  ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"))
      << m_ui->texts("msgBox").join(u'|').toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  // Positions 1 to 5 of the page are conditions 6 to 10, positions 6 on
  // conditions 26 on; the shift numbers 2, 1, 3, 4 and the groups 2 and 3
  // are the sample's.
  EXPECT_EQ(
      testdb::dump(db::Cn(), QStringLiteral("SELECT [No] & ':' & 勤務 & ':' & グループ & ':' & "
                                            "人数 FROM T_Work_組み合せ条件_Group WHERE 勤務 "
                                            "<> 0 ORDER BY [No]")),
      QStringList({"6:2:2:1", "7:2:3:1", "8:1:2:1", "9:1:3:1", "10:3:2:1", "26:3:3:1", "27:4:2:1",
                   "28:4:3:1"}));

  generator::RunCreation();
  const model::PeriodState& p = model::period();
  QStringList missing;
  for (int d = 1; d <= p.Day_Cnt; ++d)
    for (const QString& shift : shifts)
      for (const QString& team : teams) {
        int members = 0;
        for (int m = 1; m <= p.Member_Cnt; ++m)
          if (common::GetShiftName(p.Time_Table[m][d]) == shift &&
              p.MemberList.get(m, model::membercol::グループ名).toString() == team)
            ++members;
        if (members == 0) missing << QStringLiteral("%1 %2 %3").arg(d).arg(shift, team);
      }
  EXPECT_EQ(missing, QStringList());
  m_ui->shown.clear();
  m_window->action(app::ctl::mnuHissuMember)->trigger();
  qttest::settle();
  QString said;
  for (const auto& s : m_ui->shown)
    if (s.kind == "msgBox" || s.kind == "messageWindow") said = s.text;
  EXPECT_TRUE(said.contains("必須メンバー不足は生じていません。")) << said.toStdString();
}

// What a user puts into the roster before a run: the shift of one member on
// one day.
struct RosterEntry {
  const char* member;  // the start of the name the roster shows
  int day;
  const char* shift;
};

// With 「既存シフトをクリアせず、空き日に上書き作成」 ticked in the settings
// window, the shifts picked into the emptied roster, cell by cell, stay
// through シフト表作成 and are stored as picked, not as reservations.
TEST_F(SampleWardProgram, AKeptRosterKeepsThePickedEntriesThroughTheCreateButton) {
  const RosterEntry entries[] = {{"佐藤", 3, "遅"}, {"田中", 12, "日"}, {"小林", 14, "日"}};
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  m_window->button(app::ctl::cmd勤務表クリア)->click();
  for (int m = 1; m <= model::period().Member_Cnt; ++m)
    for (int d = 1; d <= model::period().Day_Cnt; ++d)
      ASSERT_EQ(cell(m, d), QString()) << m << " " << d;

  // 作成日・動作設定, the tab 書式・動作設定, the check box, 閉じる.
  bool ticked = false;
  qttest::whenShown<settings::frm動作設定>([&ticked](settings::frm動作設定* w) {
    QTabBar* tabs = w->TabStrip1;
    // A tab is loaded once it is marked.
    const auto loaded = [tabs] {
      return tabs->isEnabled() &&
             tabs->tabTextColor(tabs->currentIndex()) == tabs->palette().color(QPalette::Highlight);
    };
    qttest::waitUntil(loaded, "the settings window to load its tab");
    ASSERT_EQ(tabs->tabText(2), "書式・動作設定");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    qttest::waitUntil([&] { return tabs->currentIndex() == 2 && loaded(); },
                      "the tab 書式・動作設定 to load");
    QCheckBox* box = w->format->chkシフト表非初期化;
    EXPECT_EQ(box->text(), "シフト表非初期化");
    EXPECT_EQ(box->toolTip(), "既存シフトをクリアせず、空き日に上書き作成");
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    ticked = box->isChecked();
    QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
  });
  m_window->action(app::ctl::mnu作成日設定)->trigger();
  qttest::settle();
  ASSERT_TRUE(ticked);
  ASSERT_NE(common::NullToZero(db::GetDt(db::keys::T_設定値::シフト表非初期化)), 0);
  ASSERT_TRUE(m_window->menuChecked(app::ctl::mnuReMake.toString(), -1));

  // Each shift picked into its cell.
  for (const RosterEntry& e : entries)
    pickIntoCell(roster, QString::fromUtf8(e.member), e.day, QString::fromUtf8(e.shift));
  qttest::saveShot(roster, "sample_ward_kept_entries");

  m_window->button(app::ctl::cmd勤務表作成)->click();
  EXPECT_TRUE(m_ui->texts("splash").contains("シフト作成開始！"));
  EXPECT_EQ(model::period().MakeState, 1);
  qttest::saveShot(roster, "sample_ward_kept_entries_created");
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  m_ui->shown.clear();
  m_window->action(app::ctl::mnuシフト表保存)->trigger();
  EXPECT_EQ(m_ui->titles("msgBox"), (QStringList{"確認", "保存"}));
  ASSERT_EQ(shell::state().ShiftUnsaved, 0);

  // A day off is stored without a shift type: it reads 休.
  for (const RosterEntry& e : entries)
    EXPECT_EQ(
        testdb::dump(db::Cn(),
                     QStringLiteral("SELECT Nz(略称, '休'), 予約 FROM (T_勤務表 INNER JOIN "
                                    "T_名簿 ON T_名簿.ID = T_勤務表.ID) LEFT JOIN T_勤務種別表 "
                                    "ON T_勤務種別表.[No] = T_勤務表.勤務No WHERE 氏名 LIKE "
                                    "'%1%' AND 日付 = #2026/05/%2#")
                         .arg(QString::fromUtf8(e.member))
                         .arg(e.day)),
        QStringList{QString::fromUtf8(e.shift) + QStringLiteral("|0")})
        << e.member << " " << e.day;
}

}  // namespace
