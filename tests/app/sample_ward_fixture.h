#pragma once
// The program started on a copy of the built program folder, with scripted
// UI services, and the sample ward opened from the file menu as a new user
// opens it: May 2026 planned, April stored. And what a user does on it with
// the windows: the roster window's cells picked, the roster created and
// stored, the stored rows read back from the file.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/sample_window.h"
#include "app/start_up.h"
#include "common/lock_file.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/grid_view.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"
#include "support/module_state.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"

namespace apptest {

// A month's days of each member: (ID, day) → shift.
using MemberDays = std::map<std::pair<int, int>, int>;

class SampleWardProgram : public testing::Test {
 public:
  // The control window, for steps given as functions of the fixture.
  app::frm勤務管理& controlWindow() { return *m_window; }

 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    testsupport::resetAllState();
    common::setEndProgramHook([](int) {});
    // As the program does: headers and tallies reload from the database,
    // and writes to the roster grid recount their day.
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    m_folder.copyBuilt();
    m_ui->startTime = QDateTime(QDate(2026, 4, 20), QTime(9, 0));
  }
  void TearDown() override {
    qttest::endProgram(m_window);
    common::setEndProgramHook({});
    testsupport::resetAllState();
  }

  // Starts the program and opens the sample ward as a new user does: the
  // file menu's item, the file in the list, OK.
  void startAndOpenTheSample() {
    startTheProgram();
    QAction* item = m_window->action(app::ctl::mnu作成例の読込);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "拡張シフト表の読込");
    qttest::whenModal<QDialog>([this](QDialog* d) {
      auto* w = dynamic_cast<app::frm作成例*>(d);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->lst作成例->count(), 1);
      EXPECT_EQ(w->lst作成例->item(0)->text(), kSampleWard);
      w->lst作成例->setCurrentRow(0);
      m_description = w->txt説明->toPlainText();
      qttest::saveShot(w, "sample_ward_chooser");
      w->cmd閉じる[0]->click();
    });
    item->trigger();
    ASSERT_EQ(shell::state().DbName, kSampleWard);
  }
  // The program closed with its close button, 保存確認 answered `answer`
  // when it asks, and started again in the same folder (`whileClosed` run in
  // between): it opens the sample ward itself, as the file opened last.
  void closeAndStartAgain(int answer, const std::function<void()>& whileClosed = {}) {
    db::SetDtToBase(db::keys::T_設定値::前回使用DB自動起動, true);
    closeAndStart(answer, whileClosed);
    ASSERT_EQ(shell::state().DbName, kSampleWard);
  }
  // The program closed with its close button, 保存確認 answered `answer`
  // when it asks, and started again in the same folder; `whileClosed` runs
  // in between, as another program may change the files meanwhile.
  void closeAndStart(int answer, const std::function<void()>& whileClosed = {}) {
    m_ui->msgBoxAnswers = {answer};
    m_window->button(app::ctl::cmd閉じる)->click();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    qttest::endProgram(m_window);
    testsupport::resetAllState();
    if (whileClosed) whileClosed();
    common::setEndProgramHook([](int) {});
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    startTheProgram();
  }
  // The program started in its folder, on the database it opens itself.
  void startTheProgram() {
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  }
  // The sample ward, with what changeSample wrote, as the program's own
  // database.
  void makeTheSampleTheProgramsDatabase() {
    const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
    ASSERT_TRUE(QFile::remove(base));
    ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), base));
    QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The copy of the sample ward changed by `sql` before the program opens
  // it, as a ward of the user's own might differ.
  void changeSample(const QString& sql, const db::Params& params = {}) {
    {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
      ASSERT_TRUE(cn.runNative(sql, params)) << sql.toStdString();
    }
    db::lockfile::releaseUnused();
  }
  // The sample ward grown to `members` members, each after the last of its
  // twenty (IDs 1001 on, group 1), before the program opens it.
  void growTheSampleTo(int members) {
    changeSample(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, フリガナ, グループNo) "
                     "SELECT 1000 + i, 0, 100 + i, '追加　' || i, 'ツイカ', 1 FROM n")
                     .arg(members - 20));
  }
  static grid::Grid& sheet() { return model::sheets().flxSheet; }
  // The roster's days as a store writes them: (ID, day) → shift.
  static MemberDays shownDays() {
    const model::PeriodState& p = model::period();
    MemberDays days;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        days[{common::GetMemberIdFromRow(m), d}] = std::max(model::GetSheetShift(m, d), 0);
    return days;
  }
  // The roster grid's day cells.
  static QStringList dayCells() {
    const grid::Grid& g = sheet();
    QStringList cells;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols(); c < g.cols(); ++c) cells << g.text(r, c);
    return cells;
  }
  static QString cell(int member, int day) {
    return sheet().text(sheet().fixedRows() + member - 1, sheet().fixedCols() + day - 1);
  }

  // 作成開始日 `day` picked from its list on the dates tab of "各種設定",
  // then 閉じる.
  void chooseCreationStartDay(int day) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    qttest::whenShown<settings::frm動作設定>([day](settings::frm動作設定* window) {
      QComboBox* days = window->date->cmb作成開始日;
      qttest::waitUntil([days] { return !days->currentText().isEmpty(); },
                        "the dates tab to show the start day");
      const int index = days->findText(QString::number(day));
      ASSERT_GE(index, 0) << day;
      days->setCurrentIndex(index);
      emit days->activated(index);
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    });
    m_window->action(app::ctl::mnu作成日設定)->trigger();
    qttest::settle();
    ASSERT_EQ(model::period().MakeStartDay, day);
  }
  // "シフト表作成" of the control window, its questions answered OK.
  void create() {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    m_window->button(app::ctl::cmd勤務表作成)->click();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }
  // The dates tab of "各種設定": the year, month and first day picked
  // from their lists where they differ from what it shows, 閉じる.
  void pickPeriod(int year, int month, int firstDay) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
          settings::DateTab* t = window->date;
          const std::pair<QComboBox*, int> picks[] = {
              {t->cmb年, year}, {t->cmb月, month}, {t->cmb基準開始日, firstDay}};
          for (const auto& [combo, value] : picks) {
            const QString text = QString::number(value);
            if (combo->currentText() == text) continue;
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
            emit combo->activated(index);
          }
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
  // The dates tab of "各種設定": month `month` picked from its list, 閉じる.
  void changeMonth(int month) {
    pickMonth(month);
    ASSERT_EQ(model::period().RosterMonth, month);
  }
  // The same, `beforePick` run in the window just before the pick and
  // `beforeClose` just before 閉じる.
  void pickMonth(int month, const std::function<void()>& beforePick = {},
                 const std::function<void()>& beforeClose = {}) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(app::ctl::mnu作成日設定),
        [month, &beforePick, &beforeClose](settings::frm動作設定* window) {
          QComboBox* combo = window->date->cmb月;
          const int index = combo->findText(QString::number(month));
          if (beforePick) beforePick();
          combo->setCurrentIndex(index);
          emit combo->activated(index);
          if (beforeClose) beforeClose();
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
  // "シフト表保存" of the file menu, answered OK throughout: the titles of
  // the boxes it showed.
  QStringList storeByMenu() {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    m_window->action(app::ctl::mnuシフト表保存)->trigger();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    return m_ui->titles("msgBox");
  }
  // The roster window, shown large enough for every member's row.
  views::frmMain* rosterWindow() {
    auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
    if (!roster) return nullptr;
    roster->resize(1400, 820);
    roster->show();
    return roster;
  }
  // `shift` picked into the roster cell of the member whose name starts
  // with `member`, on `day`: a click, a double click, the shift taken from
  // the picker's list, Ok.
  void pickIntoCell(views::frmMain* roster, const QString& member, int day, const QString& shift) {
    qtui::GridView* view = roster->picSheet->flxSheet;
    const grid::Grid& g = sheet();
    int row = -1;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, g.fixedCols() - 2).startsWith(member)) row = r;
    ASSERT_GE(row, 0) << member.toStdString();
    pickIntoViewCell(view, row, g.fixedCols() + day - 1, shift);
  }
  // `shift` picked into the cell (row, col) of a grid whose double click
  // opens the shift picker: a click, a double click, the shift taken from
  // the picker's list, Ok.
  static void pickIntoViewCell(qtui::GridView* view, int row, int col, const QString& shift) {
    view->refresh();
    const QRect rect = view->cellRect(row, col);
    ASSERT_FALSE(rect.isEmpty()) << row << ", " << col;  // on screen
    const QPoint at = rect.center();
    qttest::whenModal<conditions::frm入力_略称>([&shift](conditions::frm入力_略称* picker) {
      qttest::pickFromList(picker->cmb勤務名リスト, shift);
      QTest::mouseClick(picker->Cmd[0], Qt::LeftButton);
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    qttest::settle();
    ASSERT_EQ(view->grid().text(row, col), shift) << row << ", " << col;
  }
  // The rows of a query on the open database, fields joined by "|".
  static QStringList rows(const QString& sql) {
    EXPECT_EQ(db::CnOpen(), 0);
    return testdb::dump(db::Cn(), sql);
  }

  ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> m_window;
  QString m_description;
};

}  // namespace apptest
