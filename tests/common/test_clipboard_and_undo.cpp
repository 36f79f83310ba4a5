/*
 * Runs the clipboard calls against a scripted UI with a set number of failures and its own clock,
 * then walks the undo history and checks the buttons after the steps. The history is kept between
 * calls outside the caller, so each undo test has to begin with UndoInit. Of the two buttons, the
 * first tells whether a step back is possible, the second whether a redo is.
 */
#include <gtest/gtest.h>

#include "common/clipboard_routines.h"
#include "common/scripted_ui.h"
#include "common/undo_history.h"

namespace {

TEST(Clipboard, RetriesTenTimesHundredMillisecondsApart) {
  ui::ScopedScriptedUi ui;
  ui->clipboardFailures = 3;
  EXPECT_EQ(common::SetClipboardText(QStringLiteral("a\tb")), 0);
  EXPECT_EQ(ui->clipboard, QStringLiteral("a\tb"));
  EXPECT_EQ(ui->clockMs, 300);
  EXPECT_EQ(ui->doEventsCount, 3);

  // More failures than attempts: ten are used up, which leaves 90, and each of them, the tenth
  // too, costs 100 ms, hence 1000.
  ui->clipboardFailures = 100;
  ui->clockMs = 0;
  EXPECT_EQ(common::SetClipboardText(QStringLiteral("lost")), -1);  // gives up and says so
  EXPECT_EQ(ui->clipboard, QStringLiteral("a\tb"));
  EXPECT_EQ(ui->clipboardFailures, 90);
  EXPECT_EQ(ui->clockMs, 1000);

  ui->clipboardFailures = 0;
  EXPECT_EQ(common::GetClipboardText(), QStringLiteral("a\tb"));
  common::ClearClipboard();
  EXPECT_EQ(ui->clipboard, QString());
}

TEST(Clipboard, SingleAttempts) {
  ui::ScopedScriptedUi ui;
  // The first call spends the only failure and returns -1 at once, with no retry and no wait.
  ui->clipboardFailures = 1;
  EXPECT_EQ(common::TrySetClipboardText(QStringLiteral("x")), -1);
  EXPECT_EQ(common::TrySetClipboardText(QStringLiteral("x")), 0);
  QString got;
  EXPECT_EQ(common::TryGetClipboardText(got), 0);
  EXPECT_EQ(got, QStringLiteral("x"));
  common::SetClipUnicodeText(QStringLiteral("日本語"));
  EXPECT_EQ(ui->clipboard, QStringLiteral("日本語"));
  EXPECT_EQ(ui->clockMs, 0);
}

TEST(UndoHistory, MovesBackAndForth) {
  common::UndoButtons b{true, true};
  common::UndoInit(QStringLiteral("v1"), b);
  EXPECT_EQ(b, (common::UndoButtons{false, false}));
  common::UndoPush(QStringLiteral("v2"), b);
  common::UndoPush(QStringLiteral("v3"), b);
  EXPECT_EQ(b, (common::UndoButtons{true, false}));
  EXPECT_EQ(common::UndoBack(b), QStringLiteral("v2"));
  EXPECT_EQ(b, (common::UndoButtons{true, true}));
  EXPECT_EQ(common::UndoBack(b), QStringLiteral("v1"));
  EXPECT_EQ(b, (common::UndoButtons{false, true}));
  EXPECT_EQ(common::UndoBack(b), QStringLiteral("v1"));  // stays at the first
  EXPECT_EQ(common::UndoRedo(b), QStringLiteral("v2"));
  EXPECT_EQ(b, (common::UndoButtons{true, true}));
  // A push drops what lay after the current entry.
  common::UndoPush(QStringLiteral("w"), b);
  EXPECT_EQ(b, (common::UndoButtons{true, false}));
  // The history is now v1, v2, w, so a redo at its end stays on w.
  EXPECT_EQ(common::UndoRedo(b), QStringLiteral("w"));
  EXPECT_EQ(common::UndoBack(b), QStringLiteral("v2"));
}

TEST(UndoHistory, The150thEntryLeaves101) {
  common::UndoButtons b{};
  common::UndoInit(QStringLiteral("1"), b);
  // Entries 1 to 150 end up as 50 to 150, so 100 steps back lead from 150 to 50.
  for (int i = 2; i <= 150; ++i) common::UndoPush(QString::number(i), b);
  EXPECT_EQ(b, (common::UndoButtons{true, false}));
  int back = 0;
  QString oldest;
  while (b[0]) {
    oldest = common::UndoBack(b);
    ++back;
  }
  EXPECT_EQ(back, 100);  // 101 entries
  EXPECT_EQ(oldest, QStringLiteral("50"));
  for (int i = 0; i < 100; ++i) common::UndoRedo(b);
  EXPECT_EQ(common::UndoBack(b), QStringLiteral("149"));
}

}  // namespace
