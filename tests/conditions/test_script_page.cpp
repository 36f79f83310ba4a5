// The script editor page: what it opens with, its colouring, block
// commenting, undo and redo, the four stored keys, the trial run, and its
// place under tab 4 of the staffing conditions window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <memory>

#include "app/qt_test_support.h"
#include "common/msg_box.h"
#include "common/shell_state.h"
#include "conditions/script_page.h"
#include "conditions/staffing_window.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "script/script_page_text.h"
#include "script/script_state.h"
#include "support/diag_roster_fixture.h"

namespace {

namespace k = db::keys::T_基本設定;
// The box gives its text out with bare newlines, while the templates and the stored keys use CR
// LF, so comparisons are made in this form.
const QString kCrLf = QStringLiteral("\r\n");

// Fixture that owns one free-standing editor page. Index 0 of the page's options, texts and
// templates is VBScript and index 1 is JavaScript.
class ScriptPage : public testsupport::DiagRoster {
 protected:
  // Settings a test wants the page to start with must be stored before this call, since the page
  // takes its language, texts and use flag from them while it opens.
  void open() {
    page = std::make_unique<conditions::ScriptEditorPage>();
    page->resize(900, 500);
    page->InitScriptPage();
    page->FillReferenceList();
    page->show();
  }
  // The page goes first, while the base fixture is still up. ScriptErrStop lives in state shared
  // by the whole process, so it is put back to 0 here lest one test's value reach the next.
  void TearDown() override {
    page.reset();
    script::state().ScriptErrStop = 0;
    DiagRoster::TearDown();
  }
  QString boxText() const { return page->txtMsg->toPlainText().replace(u'\n', kCrLf); }
  // Positions count document characters, where a line break is one character and not the two of CR
  // LF. The anchor stays at the start and the cursor ends at start + length.
  void select(int start, int length) {
    QTextCursor c = page->txtMsg->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    page->txtMsg->setTextCursor(c);
  }
  // The green runs of the box as (start, length).
  std::vector<std::pair<int, int>> greenRuns() const {
    // Only selections in exactly this green count as comment colouring; extra selections of
    // another colour are passed over.
    std::vector<std::pair<int, int>> runs;
    for (const auto& s : page->txtMsg->extraSelections())
      if (s.format.foreground().color() == QColor(0, 128, 0))
        runs.emplace_back(s.cursor.selectionStart(),
                          s.cursor.selectionEnd() - s.cursor.selectionStart());
    return runs;
  }
  std::unique_ptr<conditions::ScriptEditorPage> page;
};

// With nothing stored, JavaScript is chosen and the script counts as not in use, which disables
// the trial run and commenting. The VBScript text waits in its slot with an Option Explicit line
// ahead of its template.
TEST_F(ScriptPage, EmptyKeysOpenInJavaScriptWithTheTemplates) {
  open();
  EXPECT_TRUE(page->Opt[1]->isChecked());
  EXPECT_EQ(boxText(), script::ScriptTemplate(1));
  EXPECT_EQ(page->ScriptTexts[0],
            QStringLiteral("Option Explicit\r\n") + script::ScriptTemplate(0));
  EXPECT_TRUE(page->ChkNoUse->isChecked());
  EXPECT_FALSE(page->cmdRun->isEnabled());
  EXPECT_FALSE(page->cmdComment[0]->isEnabled());
  // The four comment lines of the template are green, the code is not.
  const auto runs = greenRuns();
  // An assertion that ends the test, because runs[0] is read below.
  ASSERT_EQ(runs.size(), 4u);
  const QString plain = page->txtMsg->toPlainText();
  EXPECT_EQ(plain.mid(runs[0].first, runs[0].second), QStringLiteral("// 勤務可能判定"));
  EXPECT_EQ(page->cmbParameter[0]->count(), model::period().Member_Cnt);
  EXPECT_EQ(page->cmbParameter[1]->itemText(0), QStringLiteral("2024/04/01"));
  EXPECT_GT(page->lstReference->count(), 40);
}

// The lower-case language name still selects VBScript, and a text that has its own OPTION EXPLICIT
// gets no second one. UserScriptUse is the inverse of the check box: 1 leaves ChkNoUse unchecked.
TEST_F(ScriptPage, StoredLanguageAndTextsComeBack) {
  db::SetDt(k::UserScriptLang, QStringLiteral("vbscript"));
  db::SetDt(k::UserScriptVB,
            QStringLiteral("OPTION EXPLICIT\r\nfunction JudgeKinmu()\r\nend function"));
  db::SetDt(k::UserScriptUse, 1);
  open();
  EXPECT_TRUE(page->Opt[0]->isChecked());
  EXPECT_EQ(boxText(), QStringLiteral("OPTION EXPLICIT\r\nfunction JudgeKinmu()\r\nend function"));
  EXPECT_FALSE(page->ChkNoUse->isChecked());
  EXPECT_TRUE(page->cmdRun->isEnabled());
}

TEST_F(ScriptPage, CommentingUndoRedoAndSaving) {
  db::SetDt(k::UserScriptUse, 1);
  open();
  const QString original = boxText();
  // From the line "//--- スクリプト開始 ----" to the start of the fifth line:
  // the selection's end at a line start leaves that line out.
  const auto selectThirdToFifth = [this] {
    // Blocks count from 0, so 2 is the third line and the start of block 4 is the end of the
    // selection. Only the lines with index 2 and 3 are covered.
    const int third = page->txtMsg->document()->findBlockByNumber(2).position();
    select(third, page->txtMsg->document()->findBlockByNumber(4).position() - third);
  };
  selectThirdToFifth();
  page->cmdComment_Click(0);
  QStringList lines = original.split(kCrLf);
  for (int i = 2; i <= 3; ++i) lines[i].prepend(QStringLiteral("//"));
  EXPECT_EQ(boxText(), lines.join(kCrLf));
  // The page's copy follows at the next edit, not at the toggle.
  EXPECT_EQ(page->ScriptTexts[1], original);
  // The selection keeps its numbers, which now end inside the fourth line.
  EXPECT_EQ(page->txtMsg->textCursor().selectionEnd(),
            page->txtMsg->document()->findBlockByNumber(4).position() - 4);
  // The lines are selected afresh because the two added "//" moved the fifth line by 4 characters,
  // while the selection kept its old numbers.
  selectThirdToFifth();
  page->cmdComment_Click(1);
  EXPECT_EQ(boxText(), original);
  EXPECT_TRUE(page->cmdRestore[0]->isEnabled());

  // Index 0 undoes and index 1 redoes. Undoing the uncommenting brings the commented text back and
  // leaves a redo step, yet the page's own copy still holds the original.
  page->cmdRestore_Click(0);
  EXPECT_EQ(boxText(), lines.join(kCrLf));
  EXPECT_TRUE(page->cmdRestore[1]->isEnabled());
  EXPECT_EQ(page->ScriptTexts[1], original);
  page->cmdRestore_Click(1);
  EXPECT_EQ(boxText(), original);
  // One more undo leaves a redo step pending, so that the typed "x" can be seen to drop it. The
  // same edit brings the page's copy up to date, "//" marks included.
  page->cmdRestore_Click(0);
  page->txtMsg->textCursor().insertText(QStringLiteral("x"));
  EXPECT_FALSE(page->cmdRestore[1]->isEnabled());
  const QString edited = boxText();
  EXPECT_EQ(page->ScriptTexts[1], edited);

  // Changing the language swaps in the other text and ends the undo history, so a step of one
  // script cannot be applied to the other.
  page->Opt[0]->click();
  EXPECT_EQ(boxText(), page->ScriptTexts[0]);
  EXPECT_FALSE(page->cmdRestore[0]->isEnabled());
  // An empty string means that the save succeeded. Both texts are written whichever is on display:
  // the JavaScript one comes from the page's copy while the box shows VBScript.
  EXPECT_EQ(page->SaveScriptPage(), QString());
  EXPECT_EQ(db::GetDt(k::UserScriptLang).toString(), QStringLiteral("VBScript"));
  EXPECT_EQ(db::GetDt(k::UserScriptJS).toString(), edited);
  EXPECT_EQ(db::GetDt(k::UserScriptVB).toString(), page->ScriptTexts[0]);
  EXPECT_EQ(db::GetDt(k::UserScriptUse).toString(), QStringLiteral("1"));
  page->ChkNoUse->click();
  EXPECT_EQ(page->SaveScriptPage(), QString());
  EXPECT_EQ(db::GetDt(k::UserScriptUse).toString(), QStringLiteral("0"));
}

TEST_F(ScriptPage, TrialRunReportsTheAnswerOrTheEnginesError) {
  // A case with boxes = 1 expects just that message box; with 0 it expects the engine's report in
  // the message window instead. The broken script has its error in the second line, hence "2行" in
  // the report.
  const struct {
    const char* name;
    QString script;
    QString shown;
    int boxes;
  } cases[] = {
      {"allowed", QStringLiteral("function JudgeKinmu(){\r\n return 0;\r\n}"),
       QStringLiteral("構文チェック　ＯＫ"), 1},
      {"refused", QStringLiteral("function JudgeKinmu(){\r\n return -1;\r\n}"),
       QStringLiteral("構文チェック　ＯＫ\r\n\r\nJudgeKinmu = スクリプトによる制限"), 1},
      {"broken", QStringLiteral("function JudgeKinmu(){\r\n return (;\r\n}"), QString(), 0},
  };
  db::SetDt(k::UserScriptUse, 1);
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages of the case before are dropped, otherwise they would be counted for this one.
    m_ui->shown.clear();
    page->txtMsg->setPlainText(c.script);
    page->cmdRun_Click();
    const QStringList boxes = m_ui->texts(QStringLiteral("msgBox"));
    if (c.boxes == 1) {
      EXPECT_EQ(boxes, QStringList{c.shown});
    } else {
      // The engine's own report names the line.
      const QStringList windows = m_ui->texts(QStringLiteral("messageWindow"));
      ASSERT_FALSE(windows.isEmpty());
      const common::MsgBoxParam report = common::splitMsgBoxParam(windows.last());
      EXPECT_EQ(report.title, QStringLiteral("スクリプト実行結果"));
      EXPECT_TRUE(report.text.contains(QStringLiteral("\r\n2行 "))) << report.text.toStdString();
      EXPECT_FALSE(boxes.contains(QStringLiteral("構文チェック　ＯＫ")));
    }
    EXPECT_EQ(script::state().ScriptErrStop, 0);
  }
  // Pictures are taken only when a folder for them is set. The text gets a block comment over two
  // lines, so that colouring across a line break is in the picture.
  if (!qttest::shotFolder().isEmpty()) {
    page->txtMsg->setPlainText(script::ScriptTemplate(1) +
                               QStringLiteral("\n/* 日本語の\n注釈 */"));
    page->ChkRunParemeter->setChecked(true);
    page->ChkRunParemeter_Click();
    page->lstReference->setCurrentRow(10);
    page->lstReference_Click();
    qttest::settle();
    qttest::saveShot(page.get(), "script_page");
  }
}

TEST_F(ScriptPage, ReferenceHeadingsDoNotOpenTheDetail) {
  open();
  ASSERT_TRUE(page->lstReference->item(0)->text().startsWith(QStringLiteral("--")));
  page->lstReference->setCurrentRow(0);
  page->lstReference_Click();
  // Asked relative to the page, so the answer depends on the frame's own state and not on whether
  // the window is on screen.
  EXPECT_FALSE(page->frReferenceInfo->isVisibleTo(page.get()));
  const auto found = page->lstReference->findItems(QStringLiteral("翌日勤務"), Qt::MatchStartsWith);
  ASSERT_FALSE(found.isEmpty());
  page->lstReference->setCurrentItem(found[0]);
  page->lstReference_Click();
  EXPECT_TRUE(page->frReferenceInfo->isVisibleTo(page.get()));
  EXPECT_TRUE(
      page->txtReferenceInfo->toPlainText().startsWith(QStringLiteral("翌日勤務([日数], [ID])")));
  page->cmdReferenceInfo_Click();
  EXPECT_FALSE(page->frReferenceInfo->isVisibleTo(page.get()));
}

TEST_F(ScriptPage, TabFourOfTheStaffingWindowHostsThePage) {
  auto window = std::make_unique<conditions::frm要員設定>();
  window->show();
  // Tabs count from 1 and the pages array from 0, so tab 4 is pages[3].
  window->selectTab(4);
  qttest::waitTimersFired(window.get());
  QPlainTextEdit* editor = window->pages[3]->editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->toPlainText().replace(u'\n', kCrLf), script::ScriptTemplate(1));
  editor->setPlainText(QStringLiteral("function JudgeKinmu(){ return 0; }"));
  EXPECT_EQ(window->pages[3]->save(), conditions::PageSave::Stored);
  EXPECT_EQ(db::GetDt(k::UserScriptJS).toString(),
            QStringLiteral("function JudgeKinmu(){ return 0; }"));
  window.reset();
}

}  // namespace
