// The two small windows that no command opens: the help browser moves
// through the history of the pages its caller opened, and the per-person
// dialog says that no spreadsheet program is connected.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "app/help_browser.h"
#include "app/person_dialog.h"
#include "app/qt_test_support.h"
#include "common/scripted_ui.h"
#include "support/module_state.h"

namespace {

// Drives both windows directly, without the control window. The HelpBrowser tests write three
// small pages to a temporary folder, open them through WebB and press the buttons, reading the
// result back as plain text. The PersonDialog tests run on a scripted ui that supplies the screen
// size and the message box answers and records what the user is told.
class HelpBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    for (const char* name : {"a", "b", "c"}) write(name, QStringLiteral("頁%1").arg(name));
  }
  // Truncates, so a second call with the same name replaces the page. The QFile closes on return,
  // so the text is on disk before the browser reads it.
  void write(const char* name, const QString& body) {
    QFile f(page(name).toLocalFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("<html><head><meta charset=\"utf-8\"></head><body><p>" + body + "</p></body></html>")
                .toUtf8());
  }
  QUrl page(const char* name) const {
    return QUrl::fromLocalFile(m_dir.path() + "/" + name + ".html");
  }
  QString shown() const { return w.WebB->toPlainText().trimmed(); }

  QTemporaryDir m_dir;
  app::frmWebB w;
};

TEST_F(HelpBrowser, IsLaidOutAsDesigned) {
  EXPECT_EQ(w.windowTitle(), "個別ヘルプリンク");
  const std::tuple<QPushButton*, const char*, const char*, int> buttons[] = {
      {w.cmdFoward, "cmdFoward", "進む", 30},
      {w.cmdBack, "cmdBack", "戻る", 570},
      {w.cmdRefresh, "cmdRefresh", "更新", 1110}};
  for (auto [b, name, caption, left] : buttons) {
    EXPECT_EQ(b->objectName(), name);
    EXPECT_EQ(b->text(), caption);
    // The lefts come to 2, 38 and 74 pixels: at 35 wide, each button ends one pixel before the
    // next.
    EXPECT_EQ(b->geometry(), QRect(left / 15, 2, 35, 23)) << name;
  }
  w.resize(500, 300);
  // Qt holds back the resize event of a hidden widget, so the geometry is read only once the
  // window is shown.
  w.show();
  qttest::settle();
  EXPECT_EQ(w.WebB->geometry(), QRect(0, 26, 500, 300 - 26));
}

TEST_F(HelpBrowser, BackAndForwardFollowTheHistoryAndStopAtItsEnds) {
  w.WebB->setSource(page("a"));
  w.WebB->setSource(page("b"));
  w.WebB->setSource(page("c"));
  EXPECT_EQ(shown(), "頁c");
  // Forward at the newest page does nothing.
  w.cmdFoward->click();
  EXPECT_EQ(shown(), "頁c");
  // From c the pages run b, a, a, b, c, c: the third Back and the last Forward have nowhere to go
  // and must leave the page as it is.
  const std::pair<QPushButton*, const char*> steps[] = {{w.cmdBack, "頁b"},   {w.cmdBack, "頁a"},
                                                        {w.cmdBack, "頁a"},   {w.cmdFoward, "頁b"},
                                                        {w.cmdFoward, "頁c"}, {w.cmdFoward, "頁c"}};
  for (auto [button, expected] : steps) {
    button->click();
    EXPECT_EQ(shown(), expected) << button->text().toStdString();
  }
}

TEST_F(HelpBrowser, RefreshReadsThePageAgain) {
  w.WebB->setSource(page("a"));
  write("a", "改訂");
  // Still the old text, so the new one seen after the click can only come from reading the file
  // again.
  EXPECT_EQ(shown(), "頁a");
  w.cmdRefresh->click();
  EXPECT_EQ(shown(), "改訂");
  EXPECT_EQ(w.WebB->source(), page("a"));
}

class PersonDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    // Set before the dialog is made, so its centring can use the 1200 that the x check expects.
    m_ui->screen = QSize(1200, 900);
    w = std::make_unique<app::frm個人別>();
  }
  void TearDown() override {
    w.reset();
    testsupport::resetAllState();
  }
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm個人別> w;
};

TEST_F(PersonDialog, OpensAboveTheOthersWithItsTwoButtons) {
  EXPECT_EQ(w->windowTitle(), "Tessaly");
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->cmd設定保存->text(), "設定を保存");
  EXPECT_EQ(w->cmd設定保存->objectName(), "cmd設定保存");
  EXPECT_EQ(w->cmdClose->text(), "閉じる");
  EXPECT_EQ(w->cmdClose->objectName(), "cmdClose");
  EXPECT_EQ(w->x(), (1200 - w->width()) / 2);
}

TEST_F(PersonDialog, SavingAsksAndThenSaysThatNoSpreadsheetIsConnected) {
  struct Case {
    int answer;
    QStringList kinds;
  };
  // Cancel ends at the question; OK goes on to the progress splash, the message and a last splash
  // with empty text.
  const Case cases[] = {
      {ui::vbCancel, {"msgBox"}},
      {ui::vbOK, {"msgBox", "splash", "msgBox", "splash"}},
  };
  for (const Case& c : cases) {
    // Both cases use the same dialog and record, so the first case's entries must go.
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {c.answer};
    w->cmd設定保存->click();
    // The progress line's repeat in the status bar aside.
    QStringList kinds, texts;
    for (const auto& s : m_ui->shown)
      if (s.kind != "status") {
        kinds << s.kind;
        texts << s.text;
      }
    // Fatal on a mismatch, because texts[0] below needs at least one entry.
    ASSERT_EQ(kinds, c.kinds) << c.answer;
    EXPECT_EQ(texts[0], "設定を反映します。\r\nよろしいですね！");
    // Indexes the unfiltered record, so not even a status line may come before the question.
    EXPECT_EQ(m_ui->shown[0].style, ui::vbOKCancel | ui::vbSystemModal);
    if (c.answer != ui::vbOK) continue;
    EXPECT_EQ(texts.mid(1),
              (QStringList{"設定を保存中！", QString::fromUtf16(app::kNoSpreadsheet), ""}));
  }
}

TEST_F(PersonDialog, CloseClosesTheDialog) {
  w->show();
  qttest::settle();
  w->cmdClose->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(m_ui->shown.empty());
}

}  // namespace
