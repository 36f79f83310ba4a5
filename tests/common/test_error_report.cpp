// The report of an error that reached the edge of a command or a handler:
// its text, the box under the window's title, and the line of log.txt.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "common/error_report.h"
#include "common/text_file.h"
#include "common/vb_error.h"
#include "program_folder_fixture.h"

namespace {

using namespace Qt::StringLiterals;

// Carries the error as an exception_ptr, so that one table can hold things of unrelated types,
// even a plain int.
struct TextCase {
  const char* name;
  std::exception_ptr error;
  const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ErrorTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorTexts, AreTheNumberABlankAndTheDescription) {
  EXPECT_EQ(common::ErrorText(GetParam().error), QString::fromUtf8(GetParam().text));
}

// A vb::Error brings its own number and text. bad_alloc is turned into 7, and other exceptions
// into 51 with what() in brackets. The thrown 42 has no what(), so the brackets are left out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorTexts,
    testing::Values(TextCase{"ARunTimeError",
                             std::make_exception_ptr(vb::Error(3021, u"レコードがありません。"_s)),
                             "3021 レコードがありません。"},
                    TextCase{"MemoryRunningOut", std::make_exception_ptr(std::bad_alloc()),
                             "7 メモリが不足しています。"},
                    TextCase{"AnyOtherException",
                             std::make_exception_ptr(std::runtime_error("stack")),
                             "51 内部エラーです。(stack)"},
                    TextCase{"NotAnException", std::make_exception_ptr(42), "51 内部エラーです。"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

class ErrorReport : public ProgramFolderTest {
 protected:
  QString log() const { return textfile::readLines(path(u"log/log.txt"_s)).join(u'\n'); }
  // Joins title and text with a bar so that one comparison checks both; shown items of other kinds
  // are passed over.
  QStringList boxes() {
    QStringList out;
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox") out << s.title + u'|' + s.text;
    return out;
  }
};

TEST_F(ErrorReport, ShowsTheErrorUnderTheWindowsTitleAndLogsIt) {
  // ReportCurrentError is given only the title and takes the error from the handler that is
  // running, so it has to be called inside the catch block.
  try {
    throw vb::Error(3021, u"レコードがありません。"_s);
  } catch (...) {
    common::ReportCurrentError(u"既存シフト読込"_s);
  }
  EXPECT_EQ(boxes(), QStringList{u"既存シフト読込|3021 レコードがありません。"_s});
  EXPECT_EQ(m_ui->shown.front().style, ui::vbOKOnly);
  // The log entry has the error text, an empty line and then the title.
  EXPECT_TRUE(log().contains(u"3021 レコードがありません。\n\n既存シフト読込"_s))
      << log().toStdString();
}

TEST_F(ErrorReport, WithoutATitleTakesTheProgramsTitle) {
  // A null title falls back to the program's title for the box.
  common::ReportError(u"5 プロシージャの呼び出し、または引数が不正です。"_s, QString());
  EXPECT_EQ(boxes(), QStringList{shell::state().AppTitle +
                                 u"|5 プロシージャの呼び出し、または引数が不正です。"_s});
}

// Events run while a box waits; an error raised meanwhile (a timer that
// fails every second) is logged without a box of its own.
TEST_F(ErrorReport, AnErrorWhileABoxIsUpIsOnlyLogged) {
  // Raises a second error from inside the first box, as an event during the wait would.
  class Reentering : public ui::ScriptedUi {
   public:
    int msgBox(const QString& prompt, int style, const QString& title) override {
      // Only the first call reports again. Without the count, a second box would report once more
      // and the calls would never end.
      if (++m_calls == 1) common::ReportError(u"2 二度目"_s, title);
      return ScriptedUi::msgBox(prompt, style, title);
    }

   private:
    int m_calls = 0;
  } ui;
  // The local variable is named ui as well, but a name before :: is looked up only among
  // namespaces and types, so this still reaches the namespace.
  ui::install(&ui);
  common::ReportError(u"1 一度目"_s, u"集計"_s);
  // Put back before the ASSERT below, which may leave the test early and destroy the local object
  // while it is still installed.
  ui::install(&*m_ui);
  // One box for two reports: the nested one went only to the log, where both texts are then found.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, u"1 一度目"_s);
  EXPECT_TRUE(log().contains(u"1 一度目"_s));
  EXPECT_TRUE(log().contains(u"2 二度目"_s));
}

}  // namespace
