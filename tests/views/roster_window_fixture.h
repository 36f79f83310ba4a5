#pragma once
// The roster window on the period fixture (April 2024, five members, four
// shift types shown as 半, 夜, 日, 公; RestMark 休), with scripted UI
// services.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "app/qt_test_support.h"
#include "common/scripted_ui.h"
#include "model/lunar_calendar.h"
#include "support/period_db_fixture.h"
#include "views/frm_main.h"

namespace viewstest {

class RosterWindow : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                    model::LunarCalendarPath()));
    load();
    m_form = std::make_unique<views::frmMain>();
    m_form->resize(1200, 800);
  }
  void TearDown() override {
    m_form.reset();
    views::DummyLockWindow(nullptr);
    PeriodDb::TearDown();
  }
  void build() {
    m_form->シフト表表示(false);
    m_form->Form_Resize();
  }

  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<views::frmMain> m_form;
};

}  // namespace viewstest
