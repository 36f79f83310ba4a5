// The script page's texts: templates, the first line of VBScript, the
// reference entries, block commenting and where comments are coloured.

#include <gtest/gtest.h>

#include <QFile>

#include "common/text_file.h"
#include "script/script_builtin.h"
#include "script/script_page_text.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Joins with CRLF and puts none after the last line, so an expected text that ends in a line break
// needs a closing "" in the list.
QString lines(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromUtf8(s);
  return out.join(kCrLf);
}

// Only the first line decides whether "Option Explicit" is put in front, and its case does not
// matter. The "later line" case therefore ends up with the statement twice, once added at the top
// and once where it already stood.
TEST(ScriptTemplates, VbScriptGetsOneOptionExplicitLine) {
  const struct {
    const char* name;
    QString text;
    QString expected;
  } cases[] = {
      {"template", script::ScriptTemplate(0),
       QStringLiteral("Option Explicit\r\n") + script::ScriptTemplate(0)},
      {"other case", QStringLiteral("option EXPLICIT\r\nx"),
       QStringLiteral("option EXPLICIT\r\nx")},
      {"later line", QStringLiteral("x\r\nOption Explicit"),
       QStringLiteral("Option Explicit\r\nx\r\nOption Explicit")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(script::WithOptionExplicit(c.text), c.expected);
  }
  EXPECT_TRUE(script::ScriptTemplate(1).startsWith(
      QStringLiteral("function JudgeKinmu(){ // 勤務可能判定\r\n\r\n//--- スクリプト開始 ----")));
  EXPECT_TRUE(script::ScriptTemplate(0).endsWith(
      QStringLiteral("'--- スクリプト終わり --\r\n\r\nend function")));
  EXPECT_TRUE(script::ScriptTemplate(1).contains(
      QStringLiteral("\r\n\r\n\t//ここにスクリプトを記述します。\r\n\r\n\r\n")));
}

// A line that starts with a space, a tab or a full-width blank, or that is empty, stays with the
// entry above it. The second entry ends in two breaks, one closing the full-width line and one for
// the empty line after it. The stale element must be gone, since the list is replaced and not
// appended to.
TEST(ScriptFuncList, EntriesBeginAtUnindentedLinesAndTheLastBlockIsNotListed) {
  QStringList list{QStringLiteral("stale")};
  script::SetScriptFuncList(list, lines({"--- 見出し", "  説明", "翌日勤務(n)", "\t例", "　全角",
                                         "", "前日勤務(n)", "  例", "最後"}));
  EXPECT_EQ(list, (QStringList{lines({"--- 見出し", "  説明", ""}),
                               lines({"翌日勤務(n)", "\t例", "　全角", "", ""}),
                               lines({"前日勤務(n)", "  例", ""})}));
}

TEST(ScriptFuncList, TheShippedReferenceListsEveryBuiltIn) {
  const QString text =
      textfile::read(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/script-functions.txt"),
                     QStringLiteral("shift_jis"));
  ASSERT_FALSE(text.isEmpty());
  QStringList list;
  script::SetScriptFuncList(list, text);
  QStringList titles;
  for (const QString& entry : list)
    if (!entry.startsWith(QStringLiteral("--"))) titles << entry.section(u'(', 0, 0);
  // 連休個数 is the one built-in not required in the reference. The size check below then catches a
  // title that is listed twice or that names no built-in.
  for (const QString& name : script::builtinNames())
    if (name != u"連休個数") {
      EXPECT_TRUE(titles.contains(name)) << name.toStdString();
    }
  EXPECT_EQ(titles.size(), script::builtinNames().size() - 1);
}

TEST(CommentBlock, CommentsOrUncommentsTheLinesOfTheSelection) {
  // The offsets in the cases count CRLF as two characters, so the four lines begin at 0, 3, 9 and
  // 12. Start 1 with length 9 ends at 10, behind the "c", and takes three lines; length 2 ends at
  // 3, where the second line begins, and leaves that line alone. A start of 0 changes nothing,
  // even with length 5.
  const QString text = lines({"a", "  'b", "c", "\t　//d"});
  const struct {
    const char* name;
    int lang;
    int start;
    int length;
    bool remove;
    QString expected;
    bool changed;
  } cases[] = {
      {"caret at the start", 0, 0, 5, false, text, false},
      {"caret on the second line", 0, 4, 0, false, lines({"a", "'  'b", "c", "\t　//d"}), true},
      {"selection over three lines", 1, 1, 9, false, lines({"//a", "//  'b", "//c", "\t　//d"}),
       true},
      {"selection of a line's end", 1, 1, 2, false, lines({"//a", "  'b", "c", "\t　//d"}), true},
      {"uncomment behind blanks", 0, 4, 0, true, lines({"a", "  b", "c", "\t　//d"}), true},
      {"uncomment a line without the mark", 0, 1, 0, true, text, false},
      {"uncomment behind a tab and a full-width blank", 1, 12, 0, true,
       lines({"a", "  'b", "c", "\t　d"}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The call edits its argument in place, so each case needs its own copy.
    QString t = text;
    EXPECT_EQ(script::ToggleCommentBlock(t, c.start, c.length, c.lang, c.remove), c.changed);
    EXPECT_EQ(t, c.expected);
  }
}

// A range is a start and a length, without the line break: in "x = 1 'c" the comment starts at 6
// and is 2 long. A block comment counts the break inside it, which gives 10 from offset 2.
TEST(CommentRanges, FindTheCommentsOfEachLanguage) {
  using Ranges = std::vector<std::pair<int, int>>;
  const struct {
    const char* name;
    int lang;
    QString text;
    Ranges expected;
  } cases[] = {
      {"apostrophe at a line start", 0, QStringLiteral("'ab\r\nx"), {{0, 3}}},
      {"apostrophe after a blank", 0, QStringLiteral("x = 1 'c\nok"), {{6, 2}}},
      {"apostrophe inside a word", 0, QStringLiteral("x'c"), {}},
      {"rem in any case", 0, QStringLiteral("  REM note"), {{2, 8}}},
      {"line comment", 1, QStringLiteral("a; // x\r\nb"), {{3, 4}}},
      {"block over lines", 1, QStringLiteral("a /* x\n y */ b"), {{2, 10}}},
      {"other language", 2, QStringLiteral("// x"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(script::ScriptCommentRanges(c.text, c.lang), c.expected);
  }
}

}  // namespace
