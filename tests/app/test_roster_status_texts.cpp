// The status texts of the core in the roster window of a started program,
// on the Qt services as the program installs them: the status label above
// the roster (DspStatus) and the status bar along its foot (the progress
// line's messages).

#include <gtest/gtest.h>

#include <QLabel>

#include "app/forced_refresh.h"
#include "app/program_run.h"
#include "app/start_up_fixture.h"
#include "common/splash.h"
#include "qtui/qt_ui_services.h"
#include "views/frm_main.h"
#include "views/roster_grid_pane.h"

namespace apptest {
namespace {

TEST_F(StartUp, TheCoreStatusTextsShowInTheRosterWindow) {
  ASSERT_TRUE(start());
  views::frmMain* roster = app::openRosterWindow();
  ASSERT_NE(roster, nullptr);
  {
    qttest::ScopedServices<qtui::QtUiServices> services;
    app::ShowStatusInRosterWindow(*services);
    ui::DspStatus(QStringLiteral("最新シフト読込中・・・"));
    common::DspSplash(QStringLiteral("強制情報更新中・・・"));
    EXPECT_EQ(roster->picSheet->lblStatus->text(), QStringLiteral("最新シフト読込中・・・"));
    EXPECT_EQ(roster->lblStatusBar->text(), QStringLiteral("強制情報更新中・・・"));
    // Emptied as the splash closes and the status is cleared.
    common::DspSplash(QString());
    ui::DspStatus(QString());
    EXPECT_EQ(roster->picSheet->lblStatus->text(), QString());
    EXPECT_EQ(roster->lblStatusBar->text(), QString());
  }
  ui::install(&*m_ui);
}

}  // namespace
}  // namespace apptest
