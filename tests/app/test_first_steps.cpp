// The first steps of a new user, on the program's own windows in a program
// folder of its own: the start on the delivered database, the sample ward
// opened from the file menu, a roster created, stored and the program
// closed; with "次回から自動起動" the next start opens the ward again. With
// TESSALY_SHOT_DIR set each step leaves a picture of the windows on the
// screen.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/sample_window.h"
#include "app/start_up.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/first_database.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/grid_view.h"
#include "support/module_state.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"

namespace {

namespace ctl = app::ctl;
using namespace Qt::StringLiterals;

using apptest::kSampleWard;
// The sample's April, stored before its May is planned.
constexpr int kAprilRows = 20 * 30;

class FirstSteps : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    testsupport::resetAllState();
    layOutProgramFolder();
    if (HasFatalFailure()) return;
    m_folder.copyFile(u"拡張シフト表/"_s + kSampleWard);
    testsupport::resetAllState();
  }
  void TearDown() override {
    closeProgram();
    common::setEndProgramHook({});
  }

  // The program folder as the build lays it out. The delivered database is
  // written afresh by the build's own routine: the build's copy is the data
  // folder of scripts/run.sh and may hold a user's work.
  void layOutProgramFolder() {
    m_folder.copyParts();
    m_folder.copyFile(u"Conf.txt"_s);
    for (const char* sub : {"拡張シフト表", "Shift/App_Data"})
      ASSERT_TRUE(QDir().mkpath(m_folder.path(QString::fromUtf8(sub))));
    ASSERT_EQ(db::createFirstDatabase(m_folder.path(u"Shift/App_Data/shift_db.mde"_s)), QString());
  }
  // What the end of the process leaves: no window, no connection, no lock.
  void closeProgram() {
    qttest::endProgram(window);
    testsupport::resetAllState();
  }
  // A start of the program: a new process, whose end is recorded, with the
  // reloads and recounts that the program installs.
  bool start() {
    common::setEndProgramHook([this](int code) { ends << code; });
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    m_ui->shown.clear();
    window = std::make_unique<app::frm勤務管理>();
    return app::Form_Initialize(*window, m_folder.path(), QString());
  }
  static views::frmMain* roster() {
    return dynamic_cast<views::frmMain*>(views::OpenSheetForm(u"frmMain"_s));
  }
  QStringList titles() { return m_ui->titles(QStringLiteral("msgBox")); }
  QString wardFile() const { return m_folder.sampleWard(); }
  QString storedRows() const {
    return db::PeekText(wardFile(), u"SELECT count(*) FROM T_勤務表"_s).value_or(u"-"_s);
  }
  // The roster's cells on a work shift of the ward (早, 日, 遅, 夜).
  static int workCells() {
    int n = 0;
    for (int m = 1; m <= model::period().Member_Cnt; ++m)
      for (int d = 1; d <= model::period().Day_Cnt; ++d)
        n += QStringList({u"早"_s, u"日"_s, u"遅"_s, u"夜"_s})
                 .contains(model::GetSheetText(m, d).toString());
    return n;
  }

  // The given windows side by side, as they stand on the screen.
  static void shot(const QString& name, const QList<QWidget*>& windows) {
    if (qttest::shotFolder().isEmpty()) return;
    QList<QImage> images;
    QSize size;
    for (QWidget* w : windows) {
      if (!w || !w->isVisible()) continue;
      // The grids take their changes on a timer that has not run yet.
      for (qtui::GridView* grid : w->findChildren<qtui::GridView*>()) grid->refresh();
      images << w->grab().toImage();
      size = QSize(size.width() + images.last().width() + 8,
                   std::max(size.height(), images.last().height()));
    }
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(QColor(64, 96, 128));
    QPainter painter(&screen);
    int x = 0;
    for (const QImage& image : images) {
      painter.drawImage(x, 0, image);
      x += image.width() + 8;
    }
    painter.end();
    qttest::saveShot(screen, name);
  }
  void shotOfProgram(const QString& name) { shot(name, {window.get(), roster()}); }

  apptest::ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> window;
  QList<int> ends;
};

TEST_F(FirstSteps, OpenTheSampleWardCreateStoreCloseAndStartOnItAgain) {
  // The first start: the delivered database, nothing entered yet.
  ASSERT_TRUE(start());
  EXPECT_EQ(titles(), QStringList());
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(model::period().Member_Cnt, 0);
  ASSERT_NE(roster(), nullptr);
  EXPECT_TRUE(roster()->isVisible());
  EXPECT_TRUE(window->isVisible());
  shotOfProgram(u"first_steps_1_start"_s);

  // The file menu's "拡張シフト表の読込": the ward chosen, opened again at
  // the next start.
  QAction* load = window->action(ctl::mnu作成例の読込);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->text(), "拡張シフト表の読込");
  bool chosen = false;
  qttest::whenModal<QDialog>([&](QDialog* d) {
    auto* chooser = dynamic_cast<app::frm作成例*>(d);
    ASSERT_NE(chooser, nullptr);
    const QList<QListWidgetItem*> found =
        chooser->lst作成例->findItems(kSampleWard, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chooser->lst作成例->setCurrentItem(found.first());
    chooser->chk次回自動起動->setChecked(true);
    shot(u"first_steps_2_chooser"_s, {window.get(), roster(), chooser});
    chooser->cmd閉じる[0]->click();
    chosen = true;
  });
  load->trigger();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(shell::state().DbName, kSampleWard);
  EXPECT_EQ(model::period().Member_Cnt, 20);
  EXPECT_EQ(model::period().Day_Cnt, 31);
  EXPECT_EQ(workCells(), 1);  // the study day reserved as 日
  EXPECT_EQ(storedRows(), QString::number(kAprilRows));
  EXPECT_EQ(titles(), QStringList{u"作成例読込完了"_s});
  shotOfProgram(u"first_steps_3_ward_opened"_s);

  // "シフト表作成": 早 2, 日 7, 遅 2, 夜 2 staffed on the 18 weekdays and
  // 2, 3, 2, 2 on the 13 weekend days and holidays, waiting to be stored.
  window->button(ctl::cmd勤務表作成)->click();
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(workCells(), 18 * 13 + 13 * 9);
  shotOfProgram(u"first_steps_4_created"_s);

  // "シフト表保存": the roster goes into the ward's file.
  window->action(ctl::mnuシフト表保存)->trigger();
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
  EXPECT_EQ(storedRows(), QString::number(kAprilRows + 20 * 31));
  shotOfProgram(u"first_steps_5_saved"_s);

  // "閉じる": a stored roster asks nothing, and the program ends.
  m_ui->shown.clear();
  window->click(ctl::cmd閉じる);
  EXPECT_EQ(ends, QList<int>{0});
  EXPECT_EQ(titles(), QStringList());
  EXPECT_FALSE(db::lockfile::isHeld(m_folder.path() + u"/Shift/App_Data/shift_db.mde"_s));
  closeProgram();

  // The next start opens the ward again, with its stored roster, which the
  // file menu's "シフト表読込" shows.
  ASSERT_TRUE(start());
  EXPECT_EQ(titles(), QStringList{u"作成例読込完了"_s});
  EXPECT_EQ(shell::state().DbPath, m_folder.path() + u"/拡張シフト表"_s);
  EXPECT_EQ(shell::state().DbName, kSampleWard);
  EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), kSampleWard);
  EXPECT_EQ(model::period().Member_Cnt, 20);
  EXPECT_EQ(storedRows(), QString::number(kAprilRows + 20 * 31));
  EXPECT_TRUE(roster()->isVisible());
  shotOfProgram(u"first_steps_6_second_start"_s);
}

}  // namespace
