/*
 * Checks helpers for trimming, counting and replacing text, for splitting paths, and for reading
 * files and changing the current folder. Most are plain text functions called with literals, and
 * one table sends each path through all four splitting functions. The tests on TextFilesTest need
 * real files and folders, which they create in the fixture's temporary folder before the call.
 * GetFileName belongs to both groups, because its result also depends on what exists on disk.
 */
#include <gtest/gtest.h>

#include "common/text_routines.h"
#include "common/vb_error.h"
#include "program_folder_fixture.h"
#include "support/case_printer.h"

namespace {

// Blanks go first, then quotes as long as they come in pairs, and blanks inside the quotes go too.
// A quote without a partner stays, and a single quote cannot be both ends of a pair.
TEST(StripQuotes, RemovesBlanksAndQuotePairs) {
  EXPECT_EQ(common::StripQuotes(QStringLiteral(" \"\"abc\"\" ")), QStringLiteral("abc"));
  EXPECT_EQ(common::StripQuotes(QStringLiteral("\" a b \"")), QStringLiteral("a b"));
  EXPECT_EQ(common::StripQuotes(QStringLiteral("\"abc")), QStringLiteral("\"abc"));
  EXPECT_EQ(common::StripQuotes(QStringLiteral("\"")), QStringLiteral("\""));
  EXPECT_EQ(common::StripQuotes(QStringLiteral("\"\"")), QString());
  // Only blanks are trimmed, not tabs.
  EXPECT_EQ(common::StripQuotes(QStringLiteral("\tx ")), QStringLiteral("\tx"));
}

// The search goes on behind each match, so "aaaa" holds "aa" twice, not three times. The last
// argument ignores case. Quotes in the text have no meaning: commas between them count.
TEST(CountString, CountsNonOverlappingOccurrences) {
  EXPECT_EQ(common::CountString(QStringLiteral("aaaa"), QStringLiteral("aa"), false), 2);
  EXPECT_EQ(common::CountString(QStringLiteral("aAaA"), QStringLiteral("aa"), false), 0);
  EXPECT_EQ(common::CountString(QStringLiteral("aAaA"), QStringLiteral("aa"), true), 2);
  EXPECT_EQ(common::CountString(QStringLiteral("\"x,y,z\""), QStringLiteral(","), false), 2);
  EXPECT_EQ(common::CountString(QString(), QStringLiteral("a"), false), 0);
  EXPECT_EQ(common::CountString(QStringLiteral("abc"), QStringLiteral("\"\""), false), 0);
}

TEST(ReplaceIfFound, ReplacesFromTheStart) {
  const QString t = QStringLiteral("a-b-c-d");
  EXPECT_EQ(common::ReplaceIfFound(t, QStringLiteral("-"), QStringLiteral("+")),
            QStringLiteral("a+b+c+d"));
  // Positions count from 1. Starting at 3 drops the "a-" in front, and a count of 1 replaces only
  // the first "-" of "b-c-d".
  EXPECT_EQ(common::ReplaceIfFound(t, QStringLiteral("-"), QStringLiteral("+"), 3, 1),
            QStringLiteral("b+c-d"));
  // With no match from the start position on, the whole text comes back, including the part before
  // the start. The same holds for a start past the end, as with 99 below.
  EXPECT_EQ(common::ReplaceIfFound(t, QStringLiteral("x"), QStringLiteral("+"), 3), t);
  EXPECT_EQ(common::ReplaceIfFound(t, QStringLiteral("-"), QStringLiteral("+"), 7), t);
  EXPECT_EQ(common::ReplaceIfFound(t, QStringLiteral("-"), QStringLiteral("+"), 99), t);
  // A count of -1 sets no limit on the replacements.
  EXPECT_EQ(common::ReplaceIfFound(QStringLiteral("AbAb"), QStringLiteral("ab"),
                                   QStringLiteral("x"), 1, -1, Qt::CaseInsensitive),
            QStringLiteral("xx"));
  EXPECT_EQ(common::ReplaceIfFound(QString(), QStringLiteral("a"), QStringLiteral("b")), QString());
}

TEST(NormalizeSpc, TrimsAndFoldsBlanks) {
  QString t = QStringLiteral("  a    b  c ");
  // Changes the text in place: outer blanks go and inner runs become one blank.
  common::NormalizeSpc(t);
  EXPECT_EQ(t, QStringLiteral("a b c"));
}

TEST(TrimLeadingZeros, DropsZerosInFront) {
  EXPECT_EQ(common::TrimLeadingZeros(QStringLiteral("08")), QStringLiteral("8"));
  EXPECT_EQ(common::TrimLeadingZeros(QStringLiteral("10")), QStringLiteral("10"));
  // Zeros alone leave an empty text, not "0", so callers that need a number must handle that.
  EXPECT_EQ(common::TrimLeadingZeros(QStringLiteral("00")), QString());
}

struct PathCase {
  const char* path;
  const char* parent;
  const char* extension;
  const char* withoutExtension;
  const char* fileName;
};
// Labels a case by its path alone, which is enough to find its row in the table.
void PrintTo(const PathCase& c, std::ostream* os) { testsupport::printFields(os, c.path); }

class PathPieces : public testing::TestWithParam<PathCase> {};

// Parent and file name split at the last separator of either kind, and the separator belongs to
// neither. GetExtension ignores a dot in a folder name, while RemoveExtension cuts at the last dot
// of the whole path: "/srv/v1.2/readme" has no extension but becomes "/srv/v1".
TEST_P(PathPieces, SplitAtEitherSeparator) {
  const PathCase& c = GetParam();
  const QString p = QString::fromUtf8(c.path);
  EXPECT_EQ(common::GetParentFolder(p), QString::fromUtf8(c.parent));
  EXPECT_EQ(common::GetExtension(p), QString::fromUtf8(c.extension));
  EXPECT_EQ(common::RemoveExtension(p), QString::fromUtf8(c.withoutExtension));
  EXPECT_EQ(common::GetFileName(p), QString::fromUtf8(c.fileName));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathPieces,
    testing::Values(
        PathCase{"C:\\x.txt", "C:", "txt", "C:\\x", "x.txt"},
        PathCase{"/srv/app/page.html", "/srv/app", "html", "/srv/app/page", "page.html"},
        PathCase{"a\\b/c.d", "a\\b", "d", "a\\b/c", "c.d"},
        PathCase{"/srv/v1.2/readme", "/srv/v1.2", "", "/srv/v1", "readme"},
        PathCase{"C:\\v1.2\\readme", "C:\\v1.2", "", "C:\\v1", "readme"},
        PathCase{"/x.txt", "", "txt", "/x", "x.txt"},
        PathCase{"\\\\server", "", "", "\\\\server", "server"},
        PathCase{"//server/share/f.mde", "//server/share", "mde", "//server/share/f", "f.mde"},
        PathCase{"name", "", "", "name", "name"},
        PathCase{"\"q.md\"", "", "md", "\"q", "\"q.md\""}));

class TextFilesTest : public ProgramFolderTest {};

TEST_F(TextFilesTest, FileNameOfAnExistingFolderIsEmpty) {
  // The folder must exist before the calls; only then is "sub" known as a folder and not taken for
  // a file name.
  QDir().mkpath(path(QStringLiteral("sub")));
  EXPECT_EQ(common::GetFileName(path(QStringLiteral("sub"))), QString());
  EXPECT_EQ(common::GetFileName(QStringLiteral("sub")),
            QString());  // relative: in the program folder
  // Nothing exists at this path, so the name is taken from the text alone.
  EXPECT_EQ(common::GetFileName(path(QStringLiteral("sub/none.txt"))), QStringLiteral("none.txt"));
}

TEST_F(TextFilesTest, ReadTextFileJoinsLinesWithoutATrailingBreak) {
  // Raw CP932 bytes, with an empty line in the middle that must survive while the final break is
  // dropped.
  put(QStringLiteral("t.txt"), QByteArray("\x93\xfa\x96\x7b\r\n\r\nb\r\n"));  // 日本, "", b
  EXPECT_EQ(common::ReadTextFile(m_tmp.path(), QStringLiteral("t.txt")),
            QStringLiteral("日本\r\n\r\nb"));
  // A missing file gives an empty text and raises nothing.
  EXPECT_EQ(common::ReadTextFile(m_tmp.path(), QStringLiteral("none.txt")), QString());
}

TEST_F(TextFilesTest, ChangeCurrentDirRaisesForAMissingFolder) {
  // The current folder belongs to the whole process, so it is kept here and restored at the end
  // for the tests that follow.
  const QString before = QDir::currentPath();
  common::ChangeCurrentDir(m_tmp.path());
  // The temporary folder may lie behind a symbolic link, so the resolved path is compared.
  EXPECT_EQ(QDir::currentPath(), QDir(m_tmp.path()).canonicalPath());
  EXPECT_THROW(common::ChangeCurrentDir(path(QStringLiteral("none"))), vb::Error);
  QDir::setCurrent(before);
}

}  // namespace
