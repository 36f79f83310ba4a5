#pragma once
// A user's step in the roster files window "拡張シフト表の読込" opened from
// the file menu.

#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "app/sample_window.h"
#include "common/shell_state.h"

namespace apptest {

// The roster file `name` of the folder 拡張シフト表 chosen in the roster
// files window of the file menu, OK: the program works on it.
inline void openRosterFile(app::frm勤務管理& control, const QString& name) {
  qttest::whenModal<QDialog>([name](QDialog* d) {
    auto* chooser = dynamic_cast<app::frm作成例*>(d);
    ASSERT_NE(chooser, nullptr);
    const QList<QListWidgetItem*> items = chooser->lst作成例->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    chooser->lst作成例->setCurrentItem(items[0]);
    QTest::mouseClick(chooser->cmd閉じる[0], Qt::LeftButton);
  });
  control.action(app::ctl::mnu作成例の読込)->trigger();
  qttest::settle();
  ASSERT_EQ(shell::state().DbName, name);
}

}  // namespace apptest
