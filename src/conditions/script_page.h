#pragma once
// The script editor page of the staffing conditions window: the judging
// function of each language in an editor with line numbers and coloured
// comments, undo and redo, block commenting, the templates, a trial run on
// one cell and the reference of the built-in functions. It stores the four
// script keys when the window saves.

#include <QPlainTextEdit>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "common/undo_history.h"
#include "conditions/staffing_pages.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace conditions {

// The script box with its line-number gutter ("001" on) beside it.
class ScriptEdit : public QPlainTextEdit {
 public:
  explicit ScriptEdit(QWidget* parent = nullptr);
  QWidget* lblLineNo;
  void paintLineNumbers(QPaintEvent* e);
  int gutterWidth() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

class ScriptEditorPage : public QWidget {
 public:
  explicit ScriptEditorPage(QWidget* parent = nullptr);

  void InitScriptPage();
  void LoadScriptPage();
  // The four keys; the first failure's text, "" when all were stored.
  QString SaveScriptPage();
  void FillReferenceList();
  void ColorScriptComments();
  bool ToggleCommentBlock(bool remove);
  void SetRunParamsFromSheet();

  void txtMsg_Change();
  void Opt_Click(int index);
  void cmdInitialize_Click();
  void cmdComment_Click(int index);
  void cmdRestore_Click(int index);
  void cmdRun_Click();
  void ChkNoUse_Click();
  void ChkRunParemeter_Click();
  void lstReference_Click();
  void cmdReferenceInfo_Click();

  // Language index shown: 0 VBScript, 1 JavaScript.
  int lang() const;
  // Told of each edit of the script or its options: the window that holds
  // the page marks its typing (alone, the page sets DataChanged).
  std::function<void()> onTyped;

  std::array<QString, 2> ScriptTexts;
  QStringList ScriptFuncList;
  QString txtReference;
  common::UndoButtons undoButtons{};

  QWidget* frMsg;
  ScriptEdit* txtMsg;
  std::array<QRadioButton*, 2> Opt;
  QCheckBox* ChkNoUse;
  QPushButton* cmdInitialize;
  std::array<QPushButton*, 2> cmdComment;
  std::array<QPushButton*, 2> cmdRestore;
  QPushButton* cmdRun;
  QCheckBox* ChkRunParemeter;
  QLabel* hlpパラメータ指定;
  QGroupBox* frRunParemeter;
  std::array<QComboBox*, 3> cmbParameter;
  QListWidget* lstReference;
  QGroupBox* frReferenceInfo;
  QPlainTextEdit* txtReferenceInfo;
  QPushButton* cmdReferenceInfo;

 private:
  void showText(const QString& text);
  void syncUndoButtons();

  bool m_updating = false;
};

// The page of tab 4 of the staffing conditions window.
std::unique_ptr<StaffingPage> MakeScriptStaffingPage(frm要員設定& window);

}  // namespace conditions
