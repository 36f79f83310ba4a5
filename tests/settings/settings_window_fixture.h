#pragma once
// The operation settings window opened alone on the period database, the
// creation conditions loaded first.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QTabBar>

#include "app/qt_test_support.h"
#include "common/shell_state.h"
#include "db/settings_store.h"
#include "settings/operation_settings_window.h"
#include "settings/settings_windows.h"
#include "support/period_db_fixture.h"

namespace settingstest {

using settings::frm動作設定;

// An item of the combo's list chosen as the user does.
inline void chooseAt(QComboBox* c, int index) {
  c->setCurrentIndex(index);
  emit c->activated(index);
}
inline void choose(QComboBox* c, const QString& item) {
  const int i = c->findText(item);
  ASSERT_GE(i, 0) << item.toStdString();
  chooseAt(c, i);
}

class SettingsWindowTest : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
  }
  void TearDown() override {
    delete w.data();
    PeriodDb::TearDown();
  }
  // Opens on the stored tab (1 .. 7) when one is given, at the size given
  // (an empty size keeps the stored one).
  void open(int storedTab = 0, QSize size = QSize(900, 600)) {
    if (storedTab > 0) db::SetDt(db::keys::T_基本設定::動作設定タブNo, storedTab);
    w = static_cast<frm動作設定*>(settings::make動作設定());
    if (!size.isEmpty()) w->resize(size);
    w->show();
    // Loaded once the selected tab is marked; a failed load closes instead.
    qttest::waitUntil(
        [this] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          if (!w) return true;
          const QTabBar* tabs = w->TabStrip1;
          return tabs->isEnabled() && tabs->tabTextColor(tabs->currentIndex()) ==
                                          tabs->palette().color(QPalette::Highlight);
        },
        "the settings window to load its tab or close");
  }
  // Closes with the button and lets the window go.
  void close() {
    w->cmdClose_Click();
    qttest::settle();
  }
  QStringList boxTitles() { return m_ui->titles(QStringLiteral("msgBox")); }
  QString stored(const db::SettingName& key) { return db::GetDt(key).toString(); }

  QPointer<frm動作設定> w;
};

}  // namespace settingstest
