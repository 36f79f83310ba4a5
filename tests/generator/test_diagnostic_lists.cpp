// The three check lists on a roster of the screen: shared-shift counts, the
// cells a member could take, and the exchanges the swap judge allows.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "generator/diagnostic_lists.h"
#include "support/diag_roster_fixture.h"

namespace {

model::PeriodState& p() { return model::period(); }

// 小野, member row 4: no combination condition binds her.
constexpr int kMember = 4;

// Holds the helpers that the list tests share. One pulls the texts out of the scripted UI's
// record; the other recounts shared shifts straight from Time_Table, so the expected counts do not
// come from the code under test.
class DiagnosticLists : public testsupport::DiagRoster {
 protected:
  // The message-window texts shown so far.
  QStringList windowTexts() {
    QStringList texts;
    for (const QString& r : m_ui->texts(QStringLiteral("messageWindow")))
      texts << common::splitMsgBoxParam(r).text;
    return texts;
  }
  static int sharedDays(int a, int b, int32_t s) {
    int n = 0;
    // Days count from 1. The comparison gives 1 or 0, so a day adds to n only when both members
    // hold code s on it.
    for (int d = 1; d <= p().Day_Cnt; ++d)
      n += p().Time_Table[a][d] == s && p().Time_Table[b][d] == s;
    return n;
  }
};

TEST_F(DiagnosticLists, ComboCountTableSumsTheShiftsAndMarksTheDiagonal) {
  // Nights shared by members 1 and 2 on even days, by 1 and 3 on days 1 .. 6.
  for (int d = 1; d <= 10; ++d) {
    // Member 1 ends up with nights on days 1 to 6, 8 and 10, which overlaps both others: five days
    // with member 2 (2, 4, 6, 8, 10) and six with member 3.
    if (d % 2 == 0) model::SetSheetText(2, d, QStringLiteral("夜"), false);
    if (d % 2 == 0 || d <= 6) model::SetSheetText(1, d, QStringLiteral("夜"), false);
    if (d <= 6) model::SetSheetText(3, d, QStringLiteral("夜"), false);
  }
  // Each round takes the next answer. Ok in the first window leads to a second question and キャンセル
  // in the second ends the run, hence exactly two windows. The full-width ２ must be read as code
  // 2.
  m_ui->inputAnswers = {QStringLiteral("2 3"), QStringLiteral("２")};
  m_ui->messageWindowAnswers = {QStringLiteral("Ok"), QStringLiteral("キャンセル")};
  generator::DspComboCountList();
  const QStringList texts = windowTexts();
  ASSERT_EQ(texts.size(), 2);
  const QStringList first = texts[0].split(QStringLiteral("\r\n"));
  EXPECT_EQ(first[0], QStringLiteral("調査勤務   2:夜  3:半 の合計回数"));
  const int w = 4;  // three-digit Ids and one blank
  for (int r = 1; r <= p().Member_Cnt; ++r) {
    // Three lines stand before the member rows, so member 1 is at first[3].
    const QString row = first[2 + r];
    // One Id column plus one column per member, each w characters wide. The assertion stops the
    // test before mid() would cut cells at shifted positions.
    ASSERT_EQ(row.size(), w * (p().Member_Cnt + 1)) << row.toStdString();
    EXPECT_EQ(row.left(w).trimmed().toInt(), common::GetMemberIdFromRow(r));
    for (int c = 1; c <= p().Member_Cnt; ++c) {
      const QString cell = row.mid(w * c, w).trimmed();
      if (c == r)
        EXPECT_EQ(cell, QStringLiteral("--"));
      else
        EXPECT_EQ(cell.toInt(), sharedDays(r, c, 2) + sharedDays(r, c, 3)) << r << "," << c;
    }
  }
  // Guards against a table that matches only because every count is zero.
  EXPECT_GE(sharedDays(1, 2, 2), 5);
  EXPECT_TRUE(texts[0].endsWith(QStringLiteral("続行しますか？")));
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("調査勤務   2:夜 の合計回数")));
}

TEST_F(DiagnosticLists, AdjustableListLeavesOutFilledCellsUnlessAsked) {
  const struct {
    const char* name;
    QString answer;
    bool filledListed;
  } cases[] = {{"without *", QStringLiteral("102"), false},
               {"with *", QStringLiteral("102 *"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run on the same scripted UI, so without clearing, the second would also see the
    // first one's message box and window.
    m_ui->shown.clear();
    // The unknown Id 999 brings up the ID不正 box and the question is asked again; the second answer
    // then produces the list.
    m_ui->inputAnswers = {QStringLiteral("999"), c.answer};
    generator::DspAdjustableList();
    EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{QStringLiteral("ID不正")});
    const QStringList texts = windowTexts();
    ASSERT_EQ(texts.size(), 1);
    const QString& text = texts[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("2:102 井上\r\n") + QString(47, u'-')));
    // Every cell of the roster is filled: without "*" no day has a heading.
    EXPECT_EQ(text.contains(QStringLiteral("\t 2:夜     × (")), c.filledListed);
    EXPECT_EQ(text.contains(QStringLiteral("04/01(月)")), c.filledListed);
    EXPECT_EQ(p().Time_Table[2][1] != 0, true);
  }
}

TEST_F(DiagnosticLists, AdjustableListOfFreeCellsSaysWhyNot) {
  // With 休 on each day the cells count as free, so the days are listed although the answer has no
  // "*".
  for (int d = 1; d <= p().Day_Cnt; ++d) model::SetSheetText(1, d, QStringLiteral("休"), false);
  m_ui->inputAnswers = {QStringLiteral("101")};
  generator::DspAdjustableList();
  // value(0) yields an empty string when no window was shown, so the checks below fail instead of
  // reading past the end.
  const QString text = windowTexts().value(0);
  EXPECT_TRUE(text.contains(QStringLiteral("04/02(火)\r\n\t")));
  // Day shift may be possible or refused on this roster; either form of the line is accepted.
  EXPECT_TRUE(text.contains(QStringLiteral("\t 1:日     〇 \r\n")) ||
              text.contains(QStringLiteral("\t 1:日     × 不可:")));
}

TEST_F(DiagnosticLists, SwappableListHandsTheCandidatesToTheWindow) {
  const struct {
    const char* name;
    QString answer;
    bool restOnly;
    bool refusedListed;
    // The window is wider, 650 instead of 450, only when refused exchanges and their reasons are
    // listed.
    int width;
  } cases[] = {{"refused ones too", QStringLiteral("105 *"), false, true, 650},
               {"every allowed exchange", QStringLiteral("105"), false, false, 450},
               {"with a day off only", QStringLiteral("105 -"), true, false, 450},
               {"a full-width mark is no mark", QStringLiteral("１０５　＊"), false, false, 450}};
  // Kept to show after each case that trying out the exchanges left the roster as it was.
  const auto roster = p().Time_Table;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_ui->inputAnswers = {c.answer};
    generator::DspSwappableList();
    const generator::SwapListRequest& r = generator::lastSwapListRequest();
    EXPECT_EQ(r.lblPromptTop, QStringLiteral("4:105 小野"));
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, 450);
    ASSERT_TRUE(r.frItemEnabled);
    bool refusedSeen = false;
    for (const QString& line : r.lstItem) {
      // Of the nine tab-separated fields, 1 and 4 hold the two shifts as "code:...", 2 the
      // exchange mark, 3 the other member's row, 6 the reason for a refusal and 8 the bare day
      // number.
      const QStringList f = line.split(u'\t');
      ASSERT_EQ(f.size(), 9) << line.toStdString();
      const int day = f[8].toInt();
      const int other = f[3].section(u':', 0, 0).trimmed().toInt();
      EXPECT_EQ(f[1].section(u':', 0, 0).toInt(), roster[kMember][day]);
      EXPECT_EQ(f[4].section(u':', 0, 0).toInt(), roster[other][day]);
      // Exchanging equal shifts would change nothing, so such pairs must not be offered.
      EXPECT_NE(roster[kMember][day], roster[other][day]);
      if (c.restOnly) {
        EXPECT_TRUE(roster[kMember][day] == 0 || roster[other][day] == 0);
      }
      const bool refused = f[2] == u"<…>";
      refusedSeen |= refused;
      EXPECT_TRUE(refused || f[2] == u"<==>");
      // The reason is filled exactly when the exchange is refused.
      EXPECT_EQ(f[6].trimmed().isEmpty(), !refused);
      if (refused) {
        EXPECT_TRUE(
            f[6].contains(QRegularExpression(QStringLiteral("^[ \\d]{2},[ \\d]{2} [ \\d]{2}\\d:"))))
            << f[6].toStdString();
      }
      EXPECT_EQ(f[0], QStringLiteral("%1日").arg(day, 3));
    }
    // Checked over the whole list: with "*" at least one refused exchange must turn up, otherwise
    // none.
    EXPECT_EQ(refusedSeen, c.refusedListed);
    EXPECT_EQ(p().Time_Table, roster);
  }
}

TEST_F(DiagnosticLists, NoCandidateLeavesTheFrameOffWithItsNotice) {
  // With the same shift in every cell, no two members differ on any day, so no exchange is left.
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d) model::SetSheetText(m, d, QStringLiteral("日"), false);
  m_ui->inputAnswers = {QStringLiteral("101")};
  generator::DspSwappableList();
  const generator::SwapListRequest& r = generator::lastSwapListRequest();
  EXPECT_FALSE(r.frItemEnabled);
  EXPECT_EQ(r.lstItem, (QStringList{QString(), QStringLiteral("交換可能な勤務は有りません！\t")}));
}

TEST(JoinLineFields, KeepsTheFirstFieldsEachWithABlank) {
  const struct {
    const char* line;
    // Index of the last field to keep, counted from 0, so n + 1 fields are written. "a\tb" with n
    // = 3 gives a, b and two empty fields, each followed by a blank: three blanks after the b.
    int n;
    const char* expected;
  } cases[] = {{"a\tb\tc", 1, "a b "}, {"a\tb", 3, "a b   "}, {"", 0, " "}};
  for (const auto& c : cases)
    EXPECT_EQ(generator::JoinLineFields(QString::fromUtf8(c.line), c.n),
              QString::fromUtf8(c.expected));
}

}  // namespace
