// One table over the commands a user gives on the sample ward (シフト表作成,
// シフト表保存, 強制更新, シフト表読込, the period change, each adjustment
// and check item, the import of all tables and of one, 公開用HTML生成) × {a custom query with a
// mistyped column run from the file menu before the command; another
// program holding the file during the command's first read only; during a
// later read only}: the command does its work or tells the user why not;
// nothing is written after a read that failed; nothing says "done" after
// it; and afterwards the control window takes clicks and the roster window
// shows its grids where they were.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "app/control_names.h"
#include "app/import_steps.h"
#include "app/sample_ward_fixture.h"
#include "common/failed_reads.h"
#include "conditions/reserve_window.h"
#include "db/settings_store.h"
#include "reports/website_dialog.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"
#include "support/damaged_files.h"
#include "support/failed_loads.h"
#include "support/held_read.h"
#include "views/roster_sizing.h"
#include "views/stored_months_window.h"

namespace apptest {
namespace {

namespace ctl = app::ctl;

// How a read fails around the command.
enum class Failure {
  EarlierFailedOpen,  // the custom query's open failed before the command
  HeldAtFirstRead,    // another program holds the file for the command's first read
  HeldAtLaterRead,    // the same for a later read of the command
};
const char* failureName(Failure f) {
  switch (f) {
    case Failure::EarlierFailedOpen:
      return "AfterAFailedOpen";
    case Failure::HeldAtFirstRead:
      return "HeldAtItsFirstRead";
    case Failure::HeldAtLaterRead:
      return "HeldAtALaterRead";
  }
  return "";
}

class CommandThatMeetsAFailedRead;
// Called by a command's steps at the moment the user gives it (the click
// that is the command, after the steps that lead to it).
using Arm = std::function<void()>;

// A command of the table.
struct CommandRow {
  const char* name;
  // The command works on a roster the creation made first.
  bool onACreatedRoster;
  // The command as the user gives it, its questions answered.
  std::function<void(CommandThatMeetsAFailedRead&, const Arm&)> give;
  // Whether it did its work, from what the user was shown and what the
  // file holds.
  std::function<bool(CommandThatMeetsAFailedRead&)> didItsWork;
  // The read of the command that "a later read" holds: one well inside it;
  // 0 for a command that reads all within one transaction after its first
  // read, or after the first write it makes just after it (the file is
  // then the program's), so that another program can hold the file at its
  // first read only.
  int laterRead;
};

struct CommandCase {
  const CommandRow* row;
  Failure failure;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.row->name << '_' << failureName(c.failure);
}

// Where the roster window's panes stand, in the order of its controls.
// The option strip's width is left out: it takes the width of the period's
// captions, which name the file's period when a reload failed.
QStringList panes(const views::frmMain* roster) {
  views::Placement placed = roster->placement();
  views::at(placed, views::Ctl::frMain).width = 0;
  QStringList out;
  for (const views::TwipsRect& r : placed)
    out << QStringLiteral("%1,%2 %3x%4").arg(r.left).arg(r.top).arg(r.width).arg(r.height);
  return out;
}

// The rows of `after` not in `before` ("+ …") and those gone ("- …").
QStringList changedRows(const QStringList& before, const QStringList& after) {
  QStringList out;
  for (const QString& row : after)
    if (!before.contains(row)) out << QStringLiteral("+ ") + row;
  for (const QString& row : before)
    if (!after.contains(row)) out << QStringLiteral("- ") + row;
  return out;
}

// What says that something was done: a box, message window or progress
// text that tells of a success or of nothing wrong found.
bool saysDone(const ui::ScriptedUi::Shown& s) {
  if (s.kind != u"msgBox" && s.kind != u"messageWindow" && s.kind != u"splash") return false;
  const QString all = s.title + u' ' + s.text;
  for (const char* word : {"していません", "未完了", "読み込めませんでした"})
    if (all.contains(QString::fromUtf8(word))) return false;
  for (const char* word : {"完了", "正常終了", "終了しました", "成功", "ありません！", "不足無し",
                           "作成時間", "守られています", "生じていません"})
    if (all.contains(QString::fromUtf8(word))) return true;
  return false;
}

class CommandThatMeetsAFailedRead : public SampleWardProgram,
                                    public testing::WithParamInterface<CommandCase> {
 public:
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& control() { return *m_window; }
  ProgramFolderCopy& folder() { return m_folder; }
  using SampleWardProgram::create;
  using SampleWardProgram::pickMonth;

  // A menu item of the control window chosen, its boxes answered by their
  // first button and its input boxes with `answers` (then cancelled).
  void choose(QStringView item, const Arm& arm, int index = -1, std::deque<QString> answers = {}) {
    m_ui->inputAnswers = std::move(answers);
    arm();
    m_window->action(item, index)->trigger();
    qttest::settle();
    m_ui->inputAnswers.clear();
  }
  // The texts shown of a kind since the command began.
  QStringList shownSince(const QString& kind) {
    QStringList out;
    for (size_t i = m_shownAtCommand; i < m_ui->shown.size(); ++i)
      if (m_ui->shown[i].kind == kind) out << m_ui->shown[i].title + u'|' + m_ui->shown[i].text;
    return out;
  }
  bool shownSinceContains(const QString& kind, const QString& text) {
    return !shownSince(kind).filter(text).isEmpty();
  }

  size_t m_shownAtCommand = 0;
};

// Steps of the rows.
void createTheRoster(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  arm();
  t.control().button(ctl::cmd勤務表作成)->click();
  qttest::settle();
  t.ui().msgBoxAnswers.clear();
}
bool rosterHasWork(CommandThatMeetsAFailedRead&) {
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (p.Time_Table[m][d] > 0) return true;
  return false;
}
std::function<void(CommandThatMeetsAFailedRead&, const Arm&)> item(
    QStringView name, int index = -1, std::deque<QString> answers = {}) {
  return [name, index, answers](CommandThatMeetsAFailedRead& t, const Arm& arm) {
    t.choose(name, arm, index, answers);
  };
}
std::function<bool(CommandThatMeetsAFailedRead&)> showed(const char* kind, const char* text) {
  return [kind, text](CommandThatMeetsAFailedRead& t) {
    return t.shownSinceContains(QString::fromUtf8(kind), QString::fromUtf8(text));
  };
}
bool showedAWindowOfFindings(CommandThatMeetsAFailedRead& t) {
  return !t.shownSince(QStringLiteral("messageWindow")).isEmpty();
}
bool nothingToSee(CommandThatMeetsAFailedRead&) { return true; }

// The stored-months window of the file menu: April picked, 読み込み (the
// command), 閉じる.
void loadApril(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  qttest::whenShown<views::frm既存シフト読込>([&arm](views::frm既存シフト読込* window) {
    QTreeWidget* list = window->ListV;
    const QList<QTreeWidgetItem*> items =
        list->findItems(QStringLiteral("2026/04/01"), Qt::MatchExactly, 1);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    arm();
    QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
    if (window->isVisible()) QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  t.control().action(ctl::mnuシフト表読込)->trigger();
  qttest::settle();
}

// June picked on the dates tab of 各種設定 (the command: the period, its
// days and holidays are one change of the file, the reload that follows
// the window only reads), 閉じる.
void changeToJune(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  t.pickMonth(6, arm);
  qttest::settle();
}

// An import of the maintenance window from a copy of the sample ward.
QString copyOfTheSample(CommandThatMeetsAFailedRead& t) {
  const QString source = t.folder().path(QStringLiteral("インポート元.mde"));
  EXPECT_TRUE(QFile::copy(t.folder().sampleWard(), source));
  return source;
}
// 全てインポート.
void importAllTables(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  apptest::importAllTables(t.control(), t.ui(), copyOfTheSample(t), arm);
}
// The import of T_名簿 alone, by a double click on its import cell.
void importTheMemberTable(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  clickInMaintenance(t.control(), t.ui(), copyOfTheSample(t), arm,
                     [](settings::frm保守* maintenance) {
                       settingstest::importTable(*maintenance, QStringLiteral("T_名簿"));
                     });
}

// 公開用HTML生成 of the file menu, every group chosen into a folder of its
// own; 作成開始 is the command (the dialog closes when the build has ended).
void publishTheSite(CommandThatMeetsAFailedRead& t, const Arm& arm) {
  const QString folder = t.folder().path(QStringLiteral("site"));
  ASSERT_TRUE(QDir().mkpath(folder));
  db::SetDt(db::keys::T_保守::HTML_PATH, folder);
  db::SetDt(db::keys::T_保守::HTML_ITEM, QStringLiteral("11111111111"));
  qttest::whenShown<reports::frm公開用HTML作成>([&arm](reports::frm公開用HTML作成* dialog) {
    arm();
    QTest::mouseClick(dialog->cmd開始, Qt::LeftButton);
  });
  t.control().action(ctl::mnuCreateHtml)->trigger();
  qttest::settle();
}

const CommandRow kRows[] = {
    {"Creation", false, createTheRoster, rosterHasWork, 40},
    {"Store", true, item(ctl::mnuシフト表保存), showed("msgBox", "保存完了"), 0},
    {"ForcedRefresh", false, item(ctl::mnu強制情報更新), nothingToSee, 30},
    {"StoredMonthLoad", false, loadApril,
     [](CommandThatMeetsAFailedRead&) { return model::period().RosterMonth == 4; }, 0},
    {"PeriodChange", false, changeToJune,
     [](CommandThatMeetsAFailedRead&) { return model::period().RosterMonth == 6; }, 0},
    {"ImportOfAllTables", false, importAllTables, showed("msgBox", "インポート完了"), 0},
    {"ImportOfATable", false, importTheMemberTable, showed("msgBox", "インポート完了"), 0},
    {"SitePublished", true, publishTheSite, showed("msgBox", "作成時間"), 30},
    // The adjustments after a creation.
    {"WorkDaysAdjustment", true, item(ctl::mnuDayAdj), showed("msgBox", "処理完了"), 30},
    {"WorkHoursAdjustment", true, item(ctl::mnuTimeAdj), nothingToSee, 30},
    {"DaysOffEvened", true, item(ctl::mnuAdjOveroff), showed("msgBox", "均等化完了"), 30},
    {"DayOffRunsShortened", true, item(ctl::mnuAdjDayOffCnt), nothingToSee, 12},
    {"PriorityGroups", true, item(ctl::mnu優先割当), showed("msgBox", "処理完了"), 30},
    {"FlexStaff", true, item(ctl::mnuFlexYoin), nothingToSee, 0},
    {"LowerLimits", true, item(ctl::mnuDebugMinKinmuModefy), nothingToSee, 30},
    {"GroupLowerLimits", true, item(ctl::mnuDebugMinKinmuModefyGrp), showed("msgBox", "処理完了"),
     30},
    {"WorkOfAMemberReleased", true, item(ctl::mnuRemoveWorkIndv, -1, {QStringLiteral("101")}),
     nothingToSee, 30},
    {"SingleWorkDaysSwapped", true, item(ctl::mnuErase1dayWork), nothingToSee, 0},
    {"SingleDaysOffSwapped", true, item(ctl::mnuErase1dayOff), nothingToSee, 0},
    {"DayOffSwapRound", true, item(ctl::cmdCommand1), showed("messageWindow", "完了"), 30},
    // The checks.
    {"CheckOfAll", true, item(ctl::mnuChkAllAlert), nothingToSee, 30},
    {"CheckOfStaffing", true, item(ctl::mnuChkYoin), showedAWindowOfFindings, 0},
    {"CheckOfLowerLimits", true, item(ctl::mnuChkWorkLowLimit), showedAWindowOfFindings, 0},
    {"CheckOfGroupLowerLimits", true, item(ctl::mnuChkWorkLowLimitGrp), showedAWindowOfFindings, 0},
    {"CheckOfWorkRuns", true, item(ctl::mnuChkDayOnCnt), nothingToSee, 0},
    {"CheckOfDayOffRuns", true, item(ctl::mnuChkDayOffCnt), showedAWindowOfFindings, 0},
    {"CheckOfForbiddenSequences", true, item(ctl::mnuChkKinsiPattern), showedAWindowOfFindings, 0},
    {"CheckOfRequiredSequences", true, item(ctl::mnuChkHissuPattern), showedAWindowOfFindings, 0},
    {"CheckOfRequiredMembers", true, item(ctl::mnuHissuMember), showedAWindowOfFindings, 30},
    {"CheckOfFlexStaff", true, item(ctl::mnuChkFlexYoin), showedAWindowOfFindings, 0},
    {"RestRunTable", true, item(ctl::mnuChkConsHolidays), showedAWindowOfFindings, 0},
    {"WeekWorkDays", true, item(ctl::mnuChk週間勤務日数一覧, -1, {QStringLiteral("0 , 1")}),
     nothingToSee, 0},
    {"ComboCounts", true, item(ctl::mnu組合せ回数一覧, -1, {QStringLiteral("1")}), nothingToSee, 0},
    {"Dispersion", true, item(ctl::mnu勤務分散解析), nothingToSee, 0},
};

std::vector<CommandCase> cases() {
  std::vector<CommandCase> out;
  for (const CommandRow& row : kRows)
    for (Failure f :
         {Failure::EarlierFailedOpen, Failure::HeldAtFirstRead, Failure::HeldAtLaterRead})
      if (f != Failure::HeldAtLaterRead || row.laterRead > 0) out.push_back({&row, f});
  return out;
}

// The custom query of the issue: a column that T_勤務表 lacks.
const QString kMistypedQuery = QStringLiteral("select ID, 日付, 勤務番号 from T_勤務表");

TEST_P(CommandThatMeetsAFailedRead,
       WorksOrTellsWhyWritesNothingAfterItAndLeavesTheWindowsAsTheyWere) {
  const CommandCase& c = GetParam();
  changeSample(QStringLiteral("UPDATE T_基本設定 SET CustomName_1 = '勤務一覧', CustomQuery_1 = ?"),
               {kMistypedQuery});
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  if (c.row->onACreatedRoster) {
    create();
    ASSERT_TRUE(rosterHasWork(*this));
  }
  if (c.failure == Failure::EarlierFailedOpen) {
    m_ui->shown.clear();
    m_window->action(ctl::mnuCustomQuery, 0)->trigger();
    qttest::settle();
    ASSERT_TRUE(m_ui->titles(QStringLiteral("msgBox"))
                    .contains(QStringLiteral("テーブル／クエリオープンエラー")))
        << m_ui->titles(QStringLiteral("msgBox")).join(u' ').toStdString();
  }
  qttest::settle();
  const QStringList placed = panes(roster);
  const int month = model::period().RosterMonth;
  m_ui->shown.clear();
  m_shownAtCommand = 0;

  std::optional<testsupport::HeldForOneRead> held;
  size_t shownAtFailure = 0;
  uint32_t failedBefore = 0;
  const Arm arm = [&] {
    failedBefore = common::FailedReads();
    m_shownAtCommand = m_ui->shown.size();
    if (c.failure == Failure::EarlierFailedOpen) return;
    ASSERT_EQ(db::CnOpen(), 0);
    held.emplace(db::Cn(), c.failure == Failure::HeldAtFirstRead ? 1 : c.row->laterRead,
                 [&] { shownAtFailure = m_ui->shown.size(); });
  };
  c.row->give(*this, arm);
  if (HasFatalFailure()) return;
  const bool readFailed = common::FailedReads() != failedBefore;
  QStringList left;
  if (held) {
    EXPECT_TRUE(held->met()) << "the command read " << held->reads() << " times";
    left = held->rowsWhenMet();
    held.reset();
  }
  qttest::settle();
  const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
  SCOPED_TRACE("told: " + m_ui->titles(QStringLiteral("msgBox")).join(u' ').toStdString() + "\n" +
               told.join(u'\n').toStdString());

  if (c.failure == Failure::EarlierFailedOpen) {
    // What failed before is no failure of this command.
    EXPECT_TRUE(c.row->didItsWork(*this)) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.filter(QStringLiteral("読み込めませんでした")).isEmpty())
        << told.join(u'\n').toStdString();
  } else if (readFailed) {
    EXPECT_FALSE(
        told.filter(QStringLiteral("読み込めませんでした")).isEmpty() &&
        m_ui->titles(QStringLiteral("msgBox")).filter(QStringLiteral("オープンエラー")).isEmpty())
        << "told: " << told.join(u'\n').toStdString();
    for (size_t i = shownAtFailure; i < m_ui->shown.size(); ++i)
      EXPECT_FALSE(saysDone(m_ui->shown[i]))
          << m_ui->shown[i].title.toStdString() << ": " << m_ui->shown[i].text.toStdString();
    if (!left.isEmpty()) {
      EXPECT_EQ(changedRows(left, testsupport::everyRow(m_folder.sampleWard())), QStringList());
    }
  } else {
    EXPECT_TRUE(c.row->didItsWork(*this)) << told.join(u'\n').toStdString();
  }

  // The control window takes the next click; the roster window shows its
  // grids where they were.
  EXPECT_TRUE(m_window->isEnabled());
  EXPECT_FALSE(m_window->busyMode());
  EXPECT_TRUE(m_window->button(ctl::cmd勤務表作成)->isEnabled());
  ASSERT_EQ(roster, dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain")));
  EXPECT_GT(roster->picSheet->height(), 0);
  // The same month shown again after a read that failed (a part that went
  // through before it may have changed the month) is laid out as before.
  if (readFailed && c.failure != Failure::EarlierFailedOpen &&
      model::period().RosterMonth == month) {
    EXPECT_EQ(panes(roster), placed);
  }
}

using CommandsOfTheSampleWard = SampleWardProgram;

// 日付設定 opened; another program drops T_Work_要員; April picked (the
// file's at once), 閉じる: the reload that follows fails and is told, the
// roster and its window stay as they were, and the control window takes
// clicks.
TEST_F(CommandsOfTheSampleWard,
       AReloadThatFailsAfterTheSettingsWindowLeavesTheControlWindowUsable) {
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  qttest::settle();
  const QStringList placed = panes(roster);
  m_ui->shown.clear();
  pickMonth(4, [this] {
    EXPECT_EQ(testsupport::writeWithSqlite(m_folder.sampleWard(), "DROP TABLE T_Work_要員"),
              QString());
  });
  qttest::settle();
  EXPECT_FALSE(
      m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("T_Work_要員")).isEmpty())
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  // Told by the failed open's box and by the load's, with no third box of
  // the error it raised.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))
                .filter(QStringLiteral("'T_Work_要員' が見つかりませんでした"))
                .size(),
            1)
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_TRUE(m_window->isEnabled());
  EXPECT_TRUE(m_window->button(ctl::cmd勤務表作成)->isEnabled());
  EXPECT_EQ(panes(roster), placed);
}

// A condition window opened while another program writes the file: its own
// read of the settings fails and is told; the roster created before is then
// stored by シフト表保存 as ever.
TEST_F(CommandsOfTheSampleWard, AWindowsOwnReadThatFailedDoesNotBlockTheStoreOfTheRoster) {
  startAndOpenTheSample();
  create();
  const QStringList stored = rows("SELECT COUNT(*) FROM T_勤務表");
  {
    ASSERT_EQ(db::CnOpen(), 0);
    // The reservations window's first read of the settings; the window, if
    // it opens, closed by its close box.
    testsupport::HeldForOneRead held(db::Cn(), 1, {}, QStringLiteral("透明度"));
    qttest::whenShown<conditions::frm予約勤務>([](conditions::frm予約勤務* window) {
      qttest::waitTimersFired(window);
      qttest::closeByTitleBar(window);
    });
    m_window->action(ctl::mnu予約勤務)->trigger();
    qttest::settle();
    EXPECT_TRUE(held.met());
  }
  EXPECT_FALSE(m_ui->texts(QStringLiteral("msgBox"))
                   .filter(QStringLiteral("読み込めませんでした"))
                   .isEmpty());
  const QStringList titles = storeByMenu();
  EXPECT_FALSE(titles.contains(QStringLiteral("保存できません")))
      << titles.join(u' ').toStdString();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")))
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  EXPECT_NE(rows("SELECT COUNT(*) FROM T_勤務表"), stored);
}

// 強制更新 while another program holds the file through the whole command:
// the load fails and is told, and the roster window shows its grids where
// they were, before any resize.
TEST_F(CommandsOfTheSampleWard,
       ALoadThatFailsWhileTheFileIsHeldLeavesTheRosterWindowLaidOutAsBefore) {
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  create();
  qttest::settle();
  const QStringList placed = panes(roster);
  m_ui->shown.clear();
  {
    testsupport::FailingLoad held(testsupport::LoadFailure::HeldDuringLoad, m_folder.sampleWard(),
                                  {});
    m_window->action(ctl::mnu強制情報更新)->trigger();
    qttest::settle();
  }
  qttest::settle();
  EXPECT_FALSE(m_ui->texts(QStringLiteral("msgBox"))
                   .filter(QStringLiteral("読み込めませんでした"))
                   .isEmpty());
  EXPECT_EQ(panes(roster), placed);
  EXPECT_TRUE(m_window->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandThatMeetsAFailedRead, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
}  // namespace apptest
