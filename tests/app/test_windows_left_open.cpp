// Windows that stay open beside the roster window while another window
// changes what they show, on the sample ward with May created and stored
// and 佐藤 (101) moved last (並び順 99): the tally window on 全勤務データ
// (one row edited already), the five report sheets and the stored-months
// window. After each change made elsewhere as a user makes it, every window
// still open shows what the program now holds, and its next write or delete
// reaches the member's day it shows, in the file open now; the web site is
// written from the open sheets without an error and without a member or a
// day dropped. And the roster window stored beside the settings window while
// its dates tab names another month: the month's snapshot keeps its own
// period, and the month loads as itself.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "app/raw_rows_steps.h"
#include "app/report_sheet_steps.h"
#include "app/roster_file_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/vb_format.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "db/settings_store.h"
#include "export/tally_queries.h"
#include "model/grid_bridge.h"
#include "qtui/recordset_model.h"
#include "reports/report_windows.h"
#include "reports/tally_window.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;
using conditions::frm名簿設定;
using exporting::kTab全勤務データ;

const QString kOtherWard = QStringLiteral("第一病棟.mde");

// The changes made elsewhere while the windows stay open.
enum class Change {
  Reorder,        // 名簿設定: 佐藤 (101) first again
  Exclusion,      // 名簿設定: 清水 (120) 除外
  NewMember,      // 名簿設定: 121 Kimura added
  DeletedMember,  // 名簿設定: 加藤 (110) deleted
  Store,          // the roster window's right-click シフト表保存
  MonthLoad,      // the stored-months window: April, 読み込み
  PeriodChange,   // 作成日・動作設定, dates tab: month 6, 閉じる
  OtherFile,      // the file menu: 拡張シフト表の読込 of 第一病棟.mde
};
struct ChangeCase {
  const char* name;
  Change change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

using apptest::columnOf;

// The member row of the member the sheet names `name`; 0 when none.
int memberRowNamed(const QString& name) {
  for (int m = 1; m <= model::period().Member_Cnt; ++m)
    if (common::GetMemberNameFromRow(m) == name) return m;
  return 0;
}

class LeftOpen : public apptest::SampleWardProgram {
 protected:
  void TearDown() override {
    for (QPointer<QWidget>& w : m_open)
      if (w) w->close();
    SampleWardProgram::TearDown();
  }

  QString file(const QString& name) const {
    return m_folder.path(QStringLiteral("拡張シフト表/") + name);
  }
  // Rows of a query on a ward file as it stands, fields joined by "|".
  QStringList fileRows(const QString& name, const QString& sql) {
    db::Connection cn;
    if (!cn.OpenReadOnly(file(name))) return {QStringLiteral("cannot open ") + name};
    return testdb::dump(cn, sql);
  }
  static QString allDays() {
    return QStringLiteral(
        "SELECT ID, substr(日付, 1, 10), 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付, 勤務No, "
        "予約");
  }

  // The member page of 名簿設定, opened from the control window, `edit`
  // done in it and 閉じる.
  void inStaffRoster(const std::function<void(frm名簿設定*)>& edit) {
    EXPECT_TRUE(qttest::useOpenedWindow<frm名簿設定>(
        m_window->action(ctl::mnu名簿設定), [&edit](frm名簿設定* window) {
          edit(window);
          qttest::settle();
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
  static int rowOf(frm名簿設定* window, const QString& id) {
    for (int r = 0; r < window->model()->records(); ++r)
      if (window->model()->text(r, membercol::ID) == id) return r;
    ADD_FAILURE() << "no member " << id.toStdString();
    return 0;
  }
  void typeForMember(const QString& id, int column, const QString& text) {
    inStaffRoster([&](frm名簿設定* window) {
      apptest::typeIntoCell(window->DataGrid_名簿, rowOf(window, id), column, text);
    });
  }

  // シフト表保存 of the roster grid's right-click menu, answered OK.
  void storeFromRosterWindow() {
    QMenu* menu = m_roster->picSheet->flxSheet->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* save = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == u"シフト表保存") save = a;
    ASSERT_NE(save, nullptr);
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    save->trigger();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }

  // The month list of the dates tab opened with F4 and `month` clicked.
  static void pickMonth(settings::frm動作設定* window, const QString& month) {
    QComboBox* combo = window->date->cmb月;
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    qttest::waitUntil([list] { return list->isVisible(); }, "the month list to open");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(combo->findText(month), 0)).center());
    qttest::settle();
  }

  // 作成日・動作設定 opened on its dates tab, June picked from the month
  // list, `meanwhile` done, 閉じる.
  void inDatesTabOnJune(const std::function<void()>& meanwhile) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(ctl::mnu作成日設定), [&meanwhile](settings::frm動作設定* window) {
          pickMonth(window, QStringLiteral("6"));
          meanwhile();
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }

  // The tally window on 全勤務データ, its first row's 予約 typed 0.
  void openTally() {
    auto* tally = dynamic_cast<reports::frm集計*>(reports::make集計(nullptr));
    ASSERT_NE(tally, nullptr);
    tally->show();
    m_tally = tally;
    m_open << tally;
    QTabBar* tabs = tally->TabStrip1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kTab全勤務データ - 1).center());
    qttest::settle();
    QTableView* grid = tally->grid(kTab全勤務データ);
    ASSERT_TRUE(qttest::waitUntil([grid] { return grid->model() && grid->model()->rowCount() > 0; },
                                  "the raw rows"));
    apptest::typeIntoCell(grid, 0, columnOf(grid, QStringLiteral("予約")), QStringLiteral("0"));
  }
  void openSheets() {
    for (const char* name : apptest::kReportSheets) {
      QWidget* sheet = views::ShowSheetForm(QString::fromUtf8(name));
      ASSERT_NE(sheet, nullptr) << name;
      m_open << sheet;
    }
  }
  // The stored-months window, April clicked in its list.
  void openStoredMonths() {
    m_storedMonths = views::make既存シフト読込(*m_roster);
    m_storedMonths->show();
    m_open << m_storedMonths.data();
    qttest::settle();
    clickApril();
  }
  void clickApril() {
    QTreeWidget* list = m_storedMonths->ListV;
    const QList<QTreeWidgetItem*> april = list->findItems("2026/04/01", Qt::MatchExactly, 1);
    ASSERT_EQ(april.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->indexFromItem(april[0])).center());
  }

  void make(Change change) {
    switch (change) {
      case Change::Reorder:
        return typeForMember(QStringLiteral("101"), membercol::並び順, QStringLiteral("1"));
      case Change::Exclusion:
        return typeForMember(QStringLiteral("120"), membercol::除外, QStringLiteral("-1"));
      case Change::NewMember:
        return inStaffRoster([](frm名簿設定* window) {
          QTableView* view = window->DataGrid_名簿;
          const int adding = window->model()->records();
          apptest::typeIntoCell(view, adding, membercol::ID, QStringLiteral("121"));
          apptest::typeIntoCell(view, adding, membercol::氏名, QStringLiteral("Kimura"));
          apptest::clickCell(view, 0, membercol::氏名);
        });
      case Change::DeletedMember:
        return inStaffRoster([this](frm名簿設定* window) {
          QHeaderView* header = window->DataGrid_名簿->verticalHeader();
          const int row = rowOf(window, QStringLiteral("110"));
          QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                            QPoint(header->width() / 2, header->sectionViewportPosition(row) + 4));
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
          QTest::keyClick(window->DataGrid_名簿, Qt::Key_Delete);
        });
      case Change::Store:
        return storeFromRosterWindow();
      case Change::MonthLoad: {
        clickApril();
        QTest::mouseClick(m_storedMonths->cmd読み込み, Qt::LeftButton);
        qttest::settle();
        return;
      }
      case Change::PeriodChange:
        return inDatesTabOnJune([] {});
      case Change::OtherFile:
        return apptest::openRosterFile(*m_window, kOtherWard);
    }
  }

  // The raw rows shown are the rows the file holds for the tally's dates;
  // the shift typed into the first row reaches that row's member and day
  // and no other row.
  void checkTally() {
    QTableView* grid = m_tally->grid(kTab全勤務データ);
    auto* model = qobject_cast<qtui::RecordsetModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    const int id = columnOf(grid, QStringLiteral("Id")), day = columnOf(grid, "日付"),
              shift = columnOf(grid, "勤務No");
    QStringList shown;
    for (int r = 0; r < model->records(); ++r)
      shown << model->text(r, id) + u'|' + model->text(r, day) + u'|' + model->text(r, shift);
    shown.sort();
    const QString from = m_tally->dtp(kTab全勤務データ, 0)->date().toString(Qt::ISODate);
    const QString to = m_tally->dtp(kTab全勤務データ, 1)->date().toString(Qt::ISODate);
    QStringList held = rows(
        QStringLiteral(
            "SELECT T_勤務表.ID, substr(T_勤務表.日付, 1, 10), T_勤務表.勤務No FROM (T_勤務表 "
            "INNER "
            "JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID) INNER JOIN T_勤務種別表 ON T_勤務表.勤務No = "
            "T_勤務種別表.[No] WHERE substr(T_勤務表.日付, 1, 10) BETWEEN '%1' AND '%2'")
            .arg(from, to));
    held.sort();
    EXPECT_EQ(shown, held) << "the tally's raw rows";

    const QString member = model->text(0, id);
    const QString date = model->text(0, day);
    QStringList expected = rows(allDays());
    apptest::typeIntoCell(grid, 0, shift, QStringLiteral("2"));
    EXPECT_EQ(m_ui->titles("msgBox"), QStringList());
    for (QString& row : expected)
      if (row.startsWith(member + u'|' + date + u'|'))
        row = member + u'|' + date + QStringLiteral("|2|") + row.section(u'|', 3);
    EXPECT_EQ(rows(allDays()), expected) << member.toStdString() << " on " << date.toStdString();
  }

  // Each open sheet shows what a sheet opened now shows with its choices.
  static void checkSheets() {
    for (const char* name : apptest::kReportSheets) apptest::expectSheetShowsTheRosterAsItIs(name);
  }

  // The calendar of the first and of the last member in the list, each
  // picked key by key: the shift row shows the roster of the member it is
  // titled with.
  void checkPersonSheet() {
    auto* sheet = dynamic_cast<views::frmSheet_個人別*>(views::OpenSheetForm("frmSheet_個人別"));
    ASSERT_NE(sheet, nullptr);
    const model::PeriodState& p = model::period();
    const int lead = vb::Weekday(p.PeriodStartDate) - 1;
    for (const int entry : {0, sheet->cmbName->count() - 1}) {
      const QString name = sheet->cmbName->itemText(entry);
      qttest::pickFromList(sheet->cmbName, name);
      const int m = memberRowNamed(name);
      ASSERT_GT(m, 0) << name.toStdString();
      QStringList shown, roster;
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        const int pos = lead + d - 1;
        shown << sheet->grid.text(1 + 4 * (pos / 7) + 3, pos % 7);
        roster << model::GetSheetText(m, d).toString();
      }
      EXPECT_EQ(shown, roster) << name.toStdString();
    }
  }

  // The by-day sheet moved on one day with ▶: its list holds the period's
  // days, and each shift row names the members of that shift on the day.
  void checkDaySheet() {
    auto* sheet = dynamic_cast<views::frmSheet_日別*>(views::OpenSheetForm("frmSheet_日別"));
    ASSERT_NE(sheet, nullptr);
    const model::PeriodState& p = model::period();
    QStringList days;
    for (int d = 1; d <= p.Day_Cnt; ++d)
      days << vb::Format(vb::Date{p.PeriodStartDate.serial + d - 1},
                         QStringLiteral("yyyy/mm/dd(aaa)"));
    QStringList entries;
    for (int k = 0; k < sheet->cmbDate->count(); ++k) entries << sheet->cmbDate->itemText(k);
    ASSERT_EQ(entries, days);
    const int at = sheet->cmbDate->currentIndex();
    ASSERT_LT(at + 1, days.size());
    QTest::mouseClick(sheet->HSDate, Qt::LeftButton, {},
                      QPoint(sheet->HSDate->width() - 3, sheet->HSDate->height() / 2));
    qttest::settle();
    ASSERT_EQ(sheet->cmbDate->currentText(), days[at + 1]);
    for (int i = 1; i <= p.Shift_Cnt; ++i) {
      QStringList shown, working;
      for (int c = 3; c < sheet->grid.cols(); ++c)
        if (!sheet->grid.text(i, c).isEmpty()) shown << sheet->grid.text(i, c);
      for (int m = 1; m <= p.Member_Cnt; ++m)
        if (model::GetSheetShift(m, at + 2) == common::GetShiftNoFromRow(i))
          working << common::GetMemberNameFromRow(m);
      EXPECT_EQ(shown, working) << "shift row " << i;
    }
  }

  // The list names the file open now and holds its months; 削除 of April,
  // chosen before the change, deletes April there, and nowhere else.
  void checkStoredMonths() {
    ASSERT_TRUE(m_storedMonths);
    EXPECT_TRUE(m_storedMonths->windowTitle().endsWith(shell::state().DbName))
        << m_storedMonths->windowTitle().toStdString();
    QStringList listed, held;
    for (int i = 0; i < m_storedMonths->ListV->topLevelItemCount(); ++i)
      listed << m_storedMonths->ListV->topLevelItem(i)->text(1) + u'|' +
                    m_storedMonths->ListV->topLevelItem(i)->text(3);
    for (const views::StoredMonth& month : views::ListStoredMonths(12).months)
      held << vb::Format(vb::Variant(month.start), QStringLiteral("yyyy/mm/dd")) + u'|' +
                  QString::number(month.count);
    EXPECT_EQ(listed, held);

    const QString open = shell::state().DbName;
    const QString other = open == kOtherWard ? apptest::kSampleWard : kOtherWard;
    const QStringList otherBefore = fileRows(other, allDays());
    // April, clicked before the change, is still the month chosen.
    const QList<QTreeWidgetItem*> chosen = m_storedMonths->ListV->selectedItems();
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_EQ(chosen[0]->text(1), "2026/04/01");
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(m_storedMonths->cmd削除, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    const QString aprilRows = QStringLiteral(
        "SELECT COUNT(*) FROM T_勤務表 WHERE 日付 BETWEEN '2026-04-01' AND '2026-04-30 99'");
    EXPECT_EQ(fileRows(open, aprilRows), QStringList{"0"});
    EXPECT_EQ(fileRows(open, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '202604_%'"),
              QStringList{"0"});
    EXPECT_EQ(fileRows(other, allDays()), otherBefore);
    EXPECT_EQ(fileRows(other, aprilRows), QStringList{"600"});
  }

  // 公開用HTML生成 of the report sheets, into a folder of the test's own:
  // no error, a page for every shift type, day and member.
  void checkWebsite() {
    const QString folder = m_folder.path(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_ui->shown.clear();
    apptest::publishSite(*m_window, folder, QStringLiteral("01111001000"));
    for (const auto& s : m_ui->shown)
      EXPECT_FALSE(s.text.contains(QStringLiteral("エラー"))) << s.text.toStdString();
    const model::PeriodState& p = model::period();
    const std::pair<const char*, int> pages[] = {{"shift_betu", p.Shift_Cnt},
                                                 {"hibetu_shift", p.Day_Cnt},
                                                 {"jikantai_betu", p.Day_Cnt},
                                                 {"kojin_betu", p.Member_Cnt}};
    for (const auto& [group, count] : pages) {
      const QDir dir(folder + QStringLiteral("/ShiftHtml/") + QString::fromUtf8(group));
      int numbered = 0;
      while (dir.exists(QString::number(numbered + 1) + QStringLiteral(".html"))) ++numbered;
      EXPECT_EQ(numbered, count) << group;
    }
  }

  views::frmMain* m_roster = nullptr;
  QPointer<reports::frm集計> m_tally;
  QPointer<views::frm既存シフト読込> m_storedMonths;
  QList<QPointer<QWidget>> m_open;
};

class WindowsLeftOpen : public LeftOpen, public testing::WithParamInterface<ChangeCase> {};

TEST_P(WindowsLeftOpen, FollowWhatAnotherWindowChanged) {
  const Change change = GetParam().change;
  startAndOpenTheSample();
  // A second ward as the sample ships: April stored, no May.
  const QString other = file(kOtherWard);
  ASSERT_TRUE(QFile::copy(
      QStringLiteral(TESSALY_PROGRAM_DIR "/拡張シフト表/") + apptest::kSampleWard, other));
  QFile(other).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  create();
  storeByMenu();
  typeForMember(QStringLiteral("101"), membercol::並び順, QStringLiteral("99"));
  m_roster = rosterWindow();
  ASSERT_NE(m_roster, nullptr);
  openTally();
  openSheets();
  openStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList wardDays = fileRows(apptest::kSampleWard, allDays());

  m_ui->shown.clear();
  make(change);
  if (HasFatalFailure()) return;
  qttest::settle();
  m_ui->shown.clear();

  if (change == Change::OtherFile) {
    EXPECT_FALSE(m_tally && m_tally->isVisible()) << "the tally of the other file goes";
    EXPECT_EQ(fileRows(apptest::kSampleWard, allDays()), wardDays);
  } else {
    ASSERT_TRUE(m_tally && m_tally->isVisible());
    checkTally();
  }
  checkSheets();
  checkPersonSheet();
  checkDaySheet();
  checkWebsite();
  if (change == Change::MonthLoad)
    EXPECT_FALSE(m_storedMonths) << "the window goes with its load";
  else
    checkStoredMonths();
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowsLeftOpen,
                         testing::Values(ChangeCase{"Reorder", Change::Reorder},
                                         ChangeCase{"Exclusion", Change::Exclusion},
                                         ChangeCase{"NewMember", Change::NewMember},
                                         ChangeCase{"DeletedMember", Change::DeletedMember},
                                         ChangeCase{"Store", Change::Store},
                                         ChangeCase{"MonthLoad", Change::MonthLoad},
                                         ChangeCase{"PeriodChange", Change::PeriodChange},
                                         ChangeCase{"OtherFile", Change::OtherFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The roster window beside 作成日・動作設定 whose dates tab names June
// (T_PrimeData says June at once) while the roster shown is May: May stored
// from the roster window's right-click menu, or April loaded from the
// stored-months window opened before. May's snapshot names May's period;
// once the settings window is closed, May loaded again opens as May with
// its 31 days and its stored rows, and the next store offers May's days.
enum class Beside { Store, MonthLoad };
struct BesideCase {
  const char* name;
  Beside change;
};
void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; }

class RosterBesideTheDatesTab : public LeftOpen, public testing::WithParamInterface<BesideCase> {
 protected:
  // The roster shown and the stored days of May 2026, "ID|day|shift".
  static QStringList shownMay() {
    const model::PeriodState& p = model::period();
    QStringList cells;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        cells << QStringLiteral("%1|%2|%3")
                     .arg(common::GetMemberIdFromRow(m))
                     .arg(d)
                     .arg(model::GetSheetShift(m, d));
    cells.sort();
    return cells;
  }
  static QStringList storedMay() {
    QStringList cells = rows(
        "SELECT ID, CAST(substr(日付, 9, 2) AS INTEGER), 勤務No FROM T_勤務表 WHERE 日付 BETWEEN "
        "'2026-05-01' AND '2026-05-31 99'");
    cells.sort();
    return cells;
  }
};

TEST_P(RosterBesideTheDatesTab, KeepsEachMonthUnderItsOwnPeriod) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  m_roster = rosterWindow();
  ASSERT_NE(m_roster, nullptr);
  const QStringList may = storedMay();
  ASSERT_EQ(may, shownMay());
  if (GetParam().change == Beside::MonthLoad) openStoredMonths();

  inDatesTabOnJune([this] {
    ASSERT_EQ(rows("SELECT 作成月 FROM T_PrimeData"), QStringList{"6"});
    ASSERT_EQ(model::period().RosterMonth, 5) << "the roster shown is May's";
    if (GetParam().change == Beside::Store) {
      storeFromRosterWindow();
    } else {
      make(Change::MonthLoad);
      EXPECT_EQ(model::period().RosterMonth, 4);
      EXPECT_EQ(model::period().Day_Cnt, 30);
    }
  });
  EXPECT_EQ(rows("SELECT 作成年, 作成月, 基準開始日, 月日数 FROM [202605_T_PrimeData]"),
            QStringList{"2026|5|1|31"});
  EXPECT_EQ(storedMay(), may);

  apptest::loadStoredMonth(*m_window, QStringLiteral("2026/05/01"));
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_EQ(model::period().Day_Cnt, 31);
  EXPECT_EQ(rows("SELECT 作成月, 月日数 FROM T_PrimeData"), QStringList{"5|31"});
  EXPECT_EQ(shownMay(), may);
  storeByMenu();
  EXPECT_TRUE(m_ui->texts("msgBox").value(0).startsWith(QStringLiteral("2026/05/01～2026/05/31")))
      << m_ui->texts("msgBox").join(u'\n').toStdString();
  EXPECT_EQ(storedMay(), may);
}

INSTANTIATE_TEST_SUITE_P(Changes, RosterBesideTheDatesTab,
                         testing::Values(BesideCase{"Store", Beside::Store},
                                         BesideCase{"MonthLoad", Beside::MonthLoad}),
                         [](const auto& info) { return std::string(info.param.name); });

// 作成日・動作設定 open on its "全勤務データ" over May beside the roster
// window, 佐藤 (101) moved last since May was stored, the first row's 予約
// typed 0: May stored again from the roster window's right-click menu. The
// rows are read again, in the order the file now gives them, and the shift
// typed into the first row reaches the member and day it shows.
TEST_F(LeftOpen, TheSettingsWindowsRawRowsFollowAStoreFromTheRosterWindow) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  typeForMember(QStringLiteral("101"), membercol::並び順, QStringLiteral("99"));
  m_roster = rosterWindow();
  ASSERT_NE(m_roster, nullptr);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(ctl::mnu作成日設定), [this](settings::frm動作設定* window) {
        QTest::mouseClick(window->TabStrip1, Qt::LeftButton, {},
                          window->TabStrip1->tabRect(5).center());
        qttest::settle();
        auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(5));
        ASSERT_NE(tab, nullptr);
        QTableView* grid = tab->DataGrid_全勤務データ;
        ASSERT_TRUE(grid->model() && grid->model()->rowCount() > 1);
        apptest::typeIntoCell(grid, 0, columnOf(grid, QStringLiteral("予約")), QStringLiteral("0"));
        // The tab reads its rows again after an edit of its own.
        qttest::settle();
        storeFromRosterWindow();
        qttest::settle();

        const auto shown = [grid] {
          QStringList lines;
          for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (const char* field : {"ID", "日付", "勤務No", "予約"})
              cells << grid->model()
                           ->index(r, columnOf(grid, QString::fromUtf8(field)))
                           .data()
                           .toString();
            if (!cells[0].isEmpty()) lines << cells.join(u'|');
          }
          return lines;
        };
        EXPECT_EQ(shown(), rows("SELECT ID, 日付, 勤務No, 予約 FROM T_勤務表 WHERE 日付 >= "
                                "'2026-05-01' AND 日付 <= '2026-05-31' ORDER BY rowid"));
        const QString member = shown().value(0).section(u'|', 0, 0);
        const QString day = shown().value(0).section(u'|', 1, 1);
        QStringList expected = rows(allDays());
        apptest::typeIntoCell(grid, 0, columnOf(grid, QStringLiteral("勤務No")),
                              QStringLiteral("2"));
        for (QString& row : expected)
          if (row.startsWith(member + u'|' + day + u'|'))
            row = member + u'|' + day + QStringLiteral("|2|") + row.section(u'|', 3);
        EXPECT_EQ(rows(allDays()), expected) << member.toStdString() << " on " << day.toStdString();
        QTest::mouseClick(window->cmdClose[1], Qt::LeftButton);
      }));
}

}  // namespace
