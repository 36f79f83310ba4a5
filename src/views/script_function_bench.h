#pragma once
// The window "スクリプト関数デバッグ": one built-in script function evaluated
// for a chosen member, day and shift, which can follow the roster grid's
// current cell, beside the reference of the functions.

#include <QWidget>
#include <array>

#include "common/data_changes.h"
#include "views/bench_selectors.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qtui {
class GridView;
}

namespace views {

class frmスクリプト関数デバッグ : public QWidget {
 public:
  // rosterView: the roster grid's view, whose selection the window follows
  // while 自動更新 is ticked (none: it follows nothing).
  explicit frmスクリプト関数デバッグ(qtui::GridView* rosterView, QWidget* parent = nullptr);

  void cmdGo_Click();
  void chkAuto_Click();
  void Timer1_Timer();
  void cmbInConst_Click(int index);
  void lstReference_Click();
  void lstReference_DblClick();

  std::array<QComboBox*, 3> cmbInConst;
  QLabel* lbl略称;
  QCheckBox* chkAuto;
  QLineEdit* txtInFunc;
  QPushButton* cmdGo;
  QLineEdit* txtOut;
  QListWidget* lstReference;
  QGroupBox* frReferenceInfo;
  QPlainTextEdit* txtReferenceInfo;
  QPushButton* cmdReferenceInfo;
  QLabel* hlp関数テスト;
  QStringList ScriptFuncList;

 private:
  BenchFill m_fill;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

// Opens the window modeless on top, deleted when closed.
frmスクリプト関数デバッグ* ShowScriptFunctionBench(qtui::GridView* rosterView,
                                                   QWidget* parent = nullptr);

}  // namespace views
