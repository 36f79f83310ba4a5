// Each page of the operation settings window can be shown and grabbed.

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>

#include "settings/creation_tab.h"
#include "settings_window_fixture.h"

namespace {

using settingstest::SettingsWindowTest;

TEST_F(SettingsWindowTest, EachPageCanBeSelectedAndGrabbed) {
  open(1);
  const QString folder = qEnvironmentVariable("TESSALY_SHOT_DIR");
  for (int tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(w->selectTab(tab));
    qttest::pump(20);
    EXPECT_TRUE(w->page(tab)->isVisible());
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.width(), w->width());
    if (!folder.isEmpty()) shot.save(folder + QStringLiteral("/settings_tab%1.png").arg(tab + 1));
  }
  // The creation tab with both folding sections open.
  ASSERT_TRUE(w->selectTab(1));
  for (int i = 0; i < 2; ++i) w->creation->lbl開閉メニュー_Click(i);
  EXPECT_TRUE(w->creation->fr開閉メニュー[0]->isVisible());
  if (!folder.isEmpty()) w->grab().save(folder + QStringLiteral("/settings_tab2_open.png"));
  close();
}

}  // namespace
