#pragma once
// The program started on a copy of the built program folder, with scripted
// UI services, and the sample ward opened from the file menu as a new user
// opens it: May 2026 planned, April stored.

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/sample_window.h"
#include "app/start_up.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "support/module_state.h"

namespace apptest {

class SampleWardProgram : public testing::Test {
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
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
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
  static grid::Grid& sheet() { return model::sheets().flxSheet; }
  static QString cell(int member, int day) {
    return sheet().text(sheet().fixedRows() + member - 1, sheet().fixedCols() + day - 1);
  }

  ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> m_window;
  QString m_description;
};

}  // namespace apptest
