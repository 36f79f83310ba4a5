/*
 * Checks how a message box call becomes a text record and how the reply becomes a number. The
 * arguments are joined with character 1 and handed to the window; its answer lands in MsgBoxBuf
 * and is translated from button caption to code. A scripted interface stands in for the window,
 * recording requests and giving queued answers, while the last test uses join and split directly.
 */
#include <gtest/gtest.h>

#include <QSize>

#include "common/msg_box.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "support/module_state.h"

using namespace Qt::StringLiterals;

namespace {

const QChar kSep(1);

// Records the size the message window was asked for.
class SizedUi : public ui::ScriptedUi {
 public:
  // Starts at a size that no case expects, so a call that never reaches the window cannot pass for
  // the default QSize(-1, -1).
  QSize lastSize{-5, -5};
  QString messageWindow(const QString& request, QSize sizePx) override {
    lastSize = sizePx;
    return ScriptedUi::messageWindow(request, sizePx);
  }
};

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    ui::install(&m_ui);
  }
  // The interface was installed by pointer, so it is taken out while m_ui still exists.
  void TearDown() override { ui::install(nullptr); }
  SizedUi m_ui;
};

TEST_F(MsgBoxTest, RequestJoinsElevenFieldsWithChr1) {
  common::MyMsgBox(u"本文\r\nOk"_s, 257, u"題"_s, 0, 0, 5000, u"赤"_s, -1, u"青"_s, 0xFF0000,
                   QString(), -1, 1);
  ASSERT_EQ(m_ui.texts("messageWindow").size(), 1);
  // Width and height are not in the record; the window gets them separately. The last argument, 1,
  // moves up to the fifth field, and the colour 0xFF0000 is written in decimal as 16711680.
  const QStringList expected{u"本文\r\nOk"_s, "257",      u"題"_s, "5000", "1", u"赤"_s, "-1",
                             u"青"_s,         "16711680", "",      "-1"};
  EXPECT_EQ(m_ui.texts("messageWindow").first(), expected.join(kSep));
}

TEST_F(MsgBoxTest, EmptyTitleBecomesProgramTitle) {
  common::MyMsgBox(u"x"_s);
  const QStringList f = m_ui.texts("messageWindow").first().split(kSep);
  // Stops the test here if fields are missing, before they are indexed.
  ASSERT_EQ(f.size(), 11);
  EXPECT_EQ(f[2], u"Tessaly"_s);
  EXPECT_EQ(f[1], "0");
  EXPECT_EQ(f[4], "-1");
}

TEST_F(MsgBoxTest, EachReplyCaptionGivesItsCode) {
  const struct {
    QString reply;
    int code;
  } cases[] = {{"Ok", 1},      {"Cancel", 2},    {u"キャンセル"_s, 2},
               {u"中止"_s, 3}, {u"再試行"_s, 4}, {u"無視"_s, 5},
               {u"はい"_s, 6}, {u"いいえ"_s, 7}, {"OK", 0},  // compared exactly, letter case counts
               {"ok", 0},      {u"はい "_s, 0}};
  for (const auto& c : cases) {
    // Every call uses up one queued answer, so it is pushed just before.
    m_ui.messageWindowAnswers.push_back(c.reply);
    EXPECT_EQ(common::MyMsgBox(u"q"_s, 3), c.code) << c.reply.toStdString();
    EXPECT_EQ(shell::state().MsgBoxBuf.toString(), c.reply);
  }
}

TEST_F(MsgBoxTest, ClosedByItselfGivesZeroAndKeepsRequest) {
  // The body holds "Ok", but the whole record is compared.
  EXPECT_EQ(common::MyMsgBox("Ok", 0, "Ok", 0, 0, 5000), 0);
  // No answer was queued, so the buffer holds the request instead of a caption.
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), m_ui.texts("messageWindow").first());
}

TEST_F(MsgBoxTest, SizeTakesEffectOnlyWhenBothAboveZero) {
  const struct {
    int w, h;
    QSize expected;
  } cases[] = {
      {400, 300, QSize(400, 300)}, {400, 0, QSize()}, {0, 300, QSize()}, {-1, -1, QSize()}};
  for (const auto& c : cases) {
    common::MyMsgBox("x", 0, QString(), c.w, c.h);
    // One side alone is not passed on: 400 x 0 arrives as the default QSize.
    EXPECT_EQ(m_ui.lastSize, c.expected) << c.w << "x" << c.h;
  }
}

TEST(MsgBoxParam, SplitReadsWhatJoinWroteAndPadsShortRecords) {
  common::MsgBoxParam p;
  p.text = u"a\r\nb"_s;
  p.buttons = 515;
  p.title = u"題"_s;
  p.autoCloseMs = 32767;
  p.textMode = 1;
  p.highlight = {"x", "", "z"};
  p.colour = {-1, 255, 65280};
  const common::MsgBoxParam q = common::splitMsgBoxParam(common::joinMsgBoxParam(p));
  EXPECT_EQ(q.text, p.text);
  EXPECT_EQ(q.buttons, 515);
  EXPECT_EQ(q.title, p.title);
  EXPECT_EQ(q.autoCloseMs, 32767);
  EXPECT_EQ(q.textMode, 1);
  EXPECT_EQ(q.highlight, p.highlight);
  EXPECT_EQ(q.colour, p.colour);

  // Only two of the eleven fields are present. Missing ones read as empty text or 0, so textMode
  // is 0 here and not the -1 that MyMsgBox sends by default.
  const common::MsgBoxParam shortOne =
      common::splitMsgBoxParam(QStringLiteral("only") + kSep + "4");
  EXPECT_EQ(shortOne.text, "only");
  EXPECT_EQ(shortOne.buttons, 4);
  EXPECT_EQ(shortOne.title, "");
  EXPECT_EQ(shortOne.textMode, 0);
  EXPECT_EQ(shortOne.highlight[2], "");
}

}  // namespace
