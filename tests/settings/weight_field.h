#pragma once
// The first weight of シフト作成時設定 made ready for typing as a user does:
// its section opened, the field clicked and its text selected.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "settings/creation_tab.h"
#include "settings/operation_settings_window.h"

namespace settingstest {

// The widget that takes the keys typed into the weight (the one with the
// focus); the field itself in `field`.
inline QWidget* selectFirstWeight(settings::frm動作設定* w, QLineEdit*& field) {
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QTest::mouseClick(w->creation->lbl開閉メニュー[0], Qt::LeftButton);
  field = w->creation->cmb最適化荷重[0]->lineEdit();
  QLineEdit* shown = field;
  qttest::waitUntil([shown] { return shown->isVisible(); }, "the weights on show");
  QTest::mouseClick(shown, Qt::LeftButton);
  qttest::waitUntil([shown] { return shown->hasFocus(); }, "the weight to take the focus");
  QWidget* keys = QApplication::focusWidget();
  QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
  return keys;
}

}  // namespace settingstest
