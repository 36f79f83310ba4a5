#pragma once
// A user's imports in the maintenance window "保守" opened from the control
// window's menu, from another roster file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "settings/maintenance_window.h"

namespace apptest {

// A copy of the open database as another roster file at `path` (its folder
// made), with `sqls` run on it.
inline void copyOpenDatabase(const QString& path, const QStringList& sqls) {
  EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  EXPECT_EQ(db::CnOpen(), 0);
  EXPECT_TRUE(db::Cn().backupTo(path));
  {
    db::Connection cn;
    EXPECT_TRUE(cn.Open(path));
    for (const QString& sql : sqls) EXPECT_TRUE(cn.runNative(sql)) << sql.toStdString();
  }
  db::lockfile::releaseUnused();
}

// The maintenance window on its import page, the file `source` chosen for
// what `click` imports (its questions answered OK), `arm` run just before
// the click; the window closed.
inline void clickInMaintenance(app::frm勤務管理& control, ui::ScriptedUi& ui, const QString& source,
                               const std::function<void()>& arm,
                               const std::function<void(settings::frm保守*)>& click) {
  qttest::whenShown<settings::frm保守>([&arm, &click, source](settings::frm保守* maintenance) {
    maintenance->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    arm();
    click(maintenance);
    qttest::settle();
    if (maintenance->isVisible()) QTest::mouseClick(maintenance->cmdClose[0], Qt::LeftButton);
  });
  ui.msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  control.action(app::ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  ui.msgBoxAnswers.clear();
}

// The maintenance window opened from the control window's menu on
// 初期化・インポート, `act` run in it, 閉じる.
inline void inMaintenance(app::frm勤務管理& control,
                          const std::function<void(settings::frm保守*)>& act) {
  bool used = false;
  qttest::whenShown<settings::frm保守>([&](settings::frm保守* maintenance) {
    act(maintenance);
    QTest::mouseClick(maintenance->cmdClose[0], Qt::LeftButton);
    used = true;
  });
  control.action(app::ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  EXPECT_TRUE(used);
}

// 全てインポート from `source`.
inline void importAllTables(app::frm勤務管理& control, ui::ScriptedUi& ui, const QString& source,
                            const std::function<void()>& arm) {
  clickInMaintenance(control, ui, source, arm, [](settings::frm保守* maintenance) {
    QTest::mouseClick(maintenance->cmd全てインポート, Qt::LeftButton);
  });
}

}  // namespace apptest
