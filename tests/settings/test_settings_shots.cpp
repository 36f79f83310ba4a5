// Each page of the operation settings window can be shown and grabbed.

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLabel>

#include "app/qt_test_support.h"
#include "settings/creation_tab.h"
#include "settings/customize_tab.h"
#include "settings/raw_data_tab.h"
#include "settings_window_fixture.h"

namespace {

using settingstest::SettingsWindowTest;

TEST_F(SettingsWindowTest, EachPageCanBeSelectedAndGrabbed) {
  exec(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (1, '2024-04-01', 1), (1, '2024-04-02', 2), "
      "(2, '2024-04-01', 0)");
  open(1);
  for (int tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(w->selectTab(tab));
    qttest::settle();
    EXPECT_TRUE(w->page(tab)->isVisible());
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.width(), w->width());
    qttest::saveShot(shot, QStringLiteral("settings_tab%1").arg(tab + 1));
  }
  // The creation tab with both folding sections open.
  ASSERT_TRUE(w->selectTab(1));
  for (int i = 0; i < 2; ++i) w->creation->lbl開閉メニュー_Click(i);
  EXPECT_TRUE(w->creation->fr開閉メニュー[0]->isVisible());
  qttest::saveShot(w, "settings_tab2_open");
  // The stored rows tab while its rows are read.
  ASSERT_TRUE(w->selectTab(5));
  bool noticed = false;
  m_ui->onDoEvents = [&] {
    if (!w->txtMsg->isVisible()) return;
    noticed = true;
    qttest::saveShot(w, "settings_tab6_notice");
  };
  dynamic_cast<settings::RawDataTab*>(w->tab(5))->QueryRawData();
  m_ui->onDoEvents = nullptr;
  EXPECT_TRUE(noticed);
  // The customisation tab with its highlight panel open.
  ASSERT_TRUE(w->selectTab(6));
  auto* customize = dynamic_cast<settings::CustomizeTab*>(w->tab(6));
  customize->lblHighLight_Click();
  EXPECT_TRUE(customize->frHighLight->isVisible());
  qttest::saveShot(w, "settings_tab7_highlight");
  close();
}

}  // namespace
