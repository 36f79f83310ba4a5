/*
 * Runs the file, folder and process helpers on real files in a temporary program folder and checks
 * contents, permissions, times and reported errors. The fixture's base supplies the paths, the
 * reading and writing of test files, and a scripted interface that records message boxes. Failures
 * reach the caller in different ways: as an error text that is empty on success, as a bool that is
 * true on failure, as a thrown vb::Error, or as a box. A caller must know which one applies. The
 * tests that lower the file handle limit or take away a folder's write permission restore it
 * themselves.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QProcess>

#include "common/file_routines.h"
#include "common/process_routines.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "program_folder_fixture.h"

namespace {

class FileRoutines : public ProgramFolderTest {
 protected:
  // The ASSERTs here only leave this helper, not the test that called it; the failure is recorded
  // all the same.
  void setTime(const QString& name, const QDateTime& t) {
    QFile f(path(name));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. It has to be open
    // for setFileTime to work.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  void makeReadOnly(const QString& name) {
    QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  }
};

TEST_F(FileRoutines, MakeFolderCreatesMissingParents) {
  // An empty text means success. Three levels are made in one call.
  EXPECT_EQ(common::MakeFolder(path(QStringLiteral("a/b/c"))), QString());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
  // Backslashes separate folders too, so the path lands under the a/b made before.
  EXPECT_EQ(common::MakeFolder(path(QStringLiteral("a\\b\\d"))), QString());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/d"))).isDir());
  // Relative to the program folder.
  EXPECT_EQ(common::MakeFolder(QStringLiteral("rel/x")), QString());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("rel/x"))).isDir());
  put(QStringLiteral("file"), "x");
  // A file of that name already stands there. Only the number and its blank are compared, not the
  // description after them.
  EXPECT_EQ(common::MakeFolder(path(QStringLiteral("file"))).left(3), QStringLiteral("58 "));
}

TEST_F(FileRoutines, DelFolderRemovesEverythingAndReportsAMissingOne) {
  put(QStringLiteral("d/sub/x.txt"), "x");
  // A read-only file inside the tree does not stop DelFolder, whereas DelFiles refuses one.
  makeReadOnly(QStringLiteral("d/sub/x.txt"));
  EXPECT_EQ(common::DelFolder(path(QStringLiteral("d"))), QString());
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("d"))));
  EXPECT_EQ(common::DelFolder(path(QStringLiteral("d"))), vb::errorText(vb::errPathNotFound));
}

TEST_F(FileRoutines, CopyFolderCopiesAndOverwrites) {
  put(QStringLiteral("src/a.txt"), "new");
  put(QStringLiteral("src/s/b.txt"), "b");
  // Longer than the new contents, so leftover bytes would show if the copy did not shorten the
  // file.
  put(QStringLiteral("dst/a.txt"), "old and long");
  // The result is true on failure, so EXPECT_FALSE here means that the copy worked. Files already
  // in the target are overwritten and missing subfolders are made.
  EXPECT_FALSE(common::CopyFolder(path(QStringLiteral("src")), path(QStringLiteral("dst"))));
  EXPECT_EQ(bytes(QStringLiteral("dst/a.txt")), QByteArray("new"));
  EXPECT_EQ(bytes(QStringLiteral("dst/s/b.txt")), QByteArray("b"));
  // A missing source is reported before the target folder is made.
  EXPECT_TRUE(common::CopyFolder(path(QStringLiteral("none")), path(QStringLiteral("dst2"))));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("dst2"))));
}

// Links in a tree are removed or copied as links: what they point to keeps
// its contents and permissions, and a link back up the tree is no loop.
TEST_F(FileRoutines, FolderRoutinesNeverFollowLinks) {
  // Without write permission nothing in the folder can be added or removed; the execute bit is
  // kept because entering the folder needs it.
  const QFileDevice::Permissions readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
  const QFileDevice::Permissions readOnlyFile = QFileDevice::ReadOwner;
  put(QStringLiteral("outside/keep.txt"), "k");
  ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("outside/keep.txt")), readOnlyFile));
  ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("outside")), readOnlyFolder));
  // Only the owner's bits are compared, because QFile::permissions also returns bits for the
  // current user, the group and others.
  auto ownerBits = [&](const char* name) {
    return QFile::permissions(path(QString::fromUtf8(name))) &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  };
  auto outsideUntouched = [&] {
    EXPECT_EQ(ownerBits("outside"), readOnlyFolder);
    EXPECT_EQ(ownerBits("outside/keep.txt"), readOnlyFile);
    EXPECT_EQ(bytes(QStringLiteral("outside/keep.txt")), QByteArray("k"));
  };

  put(QStringLiteral("d/sub/x.txt"), "x");
  ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("d/sub/out"))));
  // The target is relative to the folder that holds the link, so this one points from d/sub back
  // to d. Walking through it would never end.
  ASSERT_TRUE(QFile::link(QStringLiteral(".."), path(QStringLiteral("d/sub/up"))));
  EXPECT_EQ(common::DelFolder(path(QStringLiteral("d"))), QString());
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("d"))));
  outsideUntouched();

  // A link named as the folder goes itself.
  ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("named"))));
  // Here the link is the argument itself, not something found in the tree. Its target folder must
  // outlive it.
  EXPECT_EQ(common::DelFolder(path(QStringLiteral("named"))), QString());
  EXPECT_FALSE(QFileInfo(path(QStringLiteral("named"))).isSymLink());
  outsideUntouched();

  put(QStringLiteral("src/a.txt"), "new");
  ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("src/out"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("."), path(QStringLiteral("src/loop"))));
  QDir().mkpath(path(QStringLiteral("dst")));
  // The target already has a link where a file is to be written. Opening it for writing would
  // reach outside/keep.txt, so the copy has to replace the link itself.
  ASSERT_TRUE(
      QFile::link(path(QStringLiteral("outside/keep.txt")), path(QStringLiteral("dst/a.txt"))));
  // On the first pass dst has only the a.txt link. On the second, out and loop are there as links
  // too and must be replaced without being entered.
  for (int pass = 0; pass < 2; ++pass) {  // the second pass overwrites the links
    EXPECT_FALSE(common::CopyFolder(path(QStringLiteral("src")), path(QStringLiteral("dst"))));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("dst/a.txt"))).isSymLink());
    EXPECT_EQ(bytes(QStringLiteral("dst/a.txt")), QByteArray("new"));
    // The link was copied with its relative target, so "." now means dst and no longer src.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dst/loop"))).symLinkTarget(),
              path(QStringLiteral("dst")));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dst/out"))).symLinkTarget(),
              path(QStringLiteral("outside")));
    outsideUntouched();
  }
  // Gives the write permission back, since keep.txt cannot be deleted from a read-only folder when
  // the temporary folder is cleared.
  QFile::setPermissions(path(QStringLiteral("outside")), readOnlyFolder | QFileDevice::WriteOwner);
}

TEST_F(FileRoutines, KillFileWithWildcardsAndErrors) {
  put(QStringLiteral("x1.tmp"), "1");
  put(QStringLiteral("X2.TMP"), "2");
  put(QStringLiteral("keep.txt"), "k");
  // The pattern ignores case, so x?.tmp also takes X2.TMP.
  EXPECT_FALSE(common::KillFile(path(QStringLiteral("x?.tmp")), true));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x1.tmp"))));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("X2.TMP"))));
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("keep.txt"))));
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());

  // The result is true on failure in both modes; the second argument decides whether a box is
  // shown as well. A pattern that finds no file counts as file not found.
  EXPECT_TRUE(common::KillFile(path(QStringLiteral("none.txt")), false));
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  EXPECT_TRUE(common::KillFile(path(QStringLiteral("*.none")), true));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{vb::errorText(vb::errFileNotFound)});
  EXPECT_EQ(m_ui->shown.back().title, shell::state().AppTitle);
}

TEST_F(FileRoutines, DelFilesStopsAtTheFirstFailure) {
  put(QStringLiteral("1.txt"), "1");
  put(QStringLiteral("2.txt"), "2");
  put(QStringLiteral("3.txt"), "3");
  // The system would allow this deletion, because removing a file needs write permission on the
  // folder and not on the file. The refusal therefore has to come from a check of the file's own
  // permissions.
  makeReadOnly(QStringLiteral("2.txt"));
  EXPECT_EQ(common::DelFiles({path(QStringLiteral("1.txt")), path(QStringLiteral("2.txt")),
                              path(QStringLiteral("3.txt"))}),
            vb::errorText(vb::errPermissionDenied));
  // Files are handled in the order given: the first is already gone when the second fails, and the
  // third is never tried. Nothing is restored.
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("1.txt"))));
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("2.txt"))));
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("3.txt"))));
  EXPECT_EQ(common::DelFiles({path(QStringLiteral("3.txt"))}), QString());
}

TEST_F(FileRoutines, GetFreeFileNameCountsUp) {
  const QString stem = path(QStringLiteral("db_x"));
  EXPECT_EQ(common::GetFreeFileName(stem, QStringLiteral(".mde")), stem + QStringLiteral(".mde"));
  put(QStringLiteral("db_x.mde"), "");
  put(QStringLiteral("db_x1.mde"), "");
  // The plain name and the one with 1 are taken, so 2 is the first free number. It goes between
  // stem and extension.
  EXPECT_EQ(common::GetFreeFileName(stem, QStringLiteral(".mde")), stem + QStringLiteral("2.mde"));
}

TEST_F(FileRoutines, CountAndFindFilesByPattern) {
  put(QStringLiteral("bk/Shift_Db_1.MDE"), "");
  put(QStringLiteral("bk/shift_db_2.mde"), "");
  put(QStringLiteral("bk/other.txt"), "");
  // Files in subfolders and hidden files match the pattern but must not count. They keep their
  // present time, so they would also win the search for the newest file.
  put(QStringLiteral("bk/sub/shift_db_3.mde"), "");
  put(QStringLiteral("bk/.shift_db_hidden.mde"), "");
  const QDateTime t0(QDate(2024, 1, 1), QTime(10, 0, 0));
  setTime(QStringLiteral("bk/Shift_Db_1.MDE"), t0);
  // One minute apart and with differing case in the names, so that times decide and not the
  // spelling.
  setTime(QStringLiteral("bk/shift_db_2.mde"), t0.addSecs(60));
  const QString bk = path(QStringLiteral("bk"));
  // The pattern is a regular expression, not a wildcard, and ignores case. The count is returned
  // as text, with 0 for no match.
  EXPECT_EQ(common::CountFiles(bk, QStringLiteral("shift_db.*\\.mde")), QStringLiteral("2"));
  EXPECT_EQ(common::CountFiles(bk, QStringLiteral("zzz")), QStringLiteral("0"));
  EXPECT_EQ(common::FindNewestFile(bk, QStringLiteral("\\.mde$")),
            bk + QStringLiteral("/shift_db_2.mde"));
  EXPECT_EQ(common::FindOldestFile(bk, QStringLiteral("\\.mde$")),
            bk + QStringLiteral("/Shift_Db_1.MDE"));
  EXPECT_EQ(common::FindNewestFile(bk, QStringLiteral("\\.xls$")), QString());
  // A broken pattern throws here and is not treated as finding nothing.
  EXPECT_THROW(common::CountFiles(bk, QStringLiteral("(")), vb::Error);
}

TEST_F(FileRoutines, EqualTimesKeepTheFileListedFirst) {
  put(QStringLiteral("eq/a.log"), "");
  put(QStringLiteral("eq/b.log"), "");
  const QDateTime t(QDate(2024, 5, 1), QTime(8, 0, 0));
  setTime(QStringLiteral("eq/a.log"), t);
  setTime(QStringLiteral("eq/b.log"), t);
  const QString eq = path(QStringLiteral("eq"));
  // An unsorted listing has no fixed order across file systems, so the expected file is looked up.
  // Both searches must keep the first file on a tie, which means replacing it only for a strictly
  // newer or older time.
  const QString first = eq + u'/' + QDir(eq).entryList(QDir::Files, QDir::Unsorted).first();
  EXPECT_EQ(common::FindNewestFile(eq, QStringLiteral("log")), first);
  EXPECT_EQ(common::FindOldestFile(eq, QStringLiteral("log")), first);
}

TEST_F(FileRoutines, DatesAndLengths) {
  put(QStringLiteral("f.txt"), "12345");
  // The 789 milliseconds are dropped and not rounded up: the text ends in 4:05:06.
  setTime(QStringLiteral("f.txt"), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6, 789)));
  EXPECT_EQ(vb::defaultText(common::GetFileDate(path(QStringLiteral("f.txt")))),
            QStringLiteral("2024/02/03 4:05:06"));
  EXPECT_THROW(common::GetFileDate(path(QStringLiteral("none"))), vb::Error);
  EXPECT_THROW(common::GetFolderDate(path(QStringLiteral("none"))), vb::Error);
  // Serial 40000 is a day in July 2009, so a folder made by this run must lie after it.
  EXPECT_GT(common::GetFolderDate(m_tmp.path()).serial, 40000);
  EXPECT_EQ(common::GetFileLen(path(QStringLiteral("f.txt"))), 5);
  // Lengths do not fail as the dates do: a missing file gives 0, and so does a folder.
  EXPECT_EQ(common::GetFileLen(path(QStringLiteral("none"))), 0);
  EXPECT_EQ(common::GetFileLen(m_tmp.path()), 0);
}

TEST_F(FileRoutines, FolderSizeAddsUpPast4GiB) {
  put(QStringLiteral("big/a.bin"), "abc");
  {
    // A sparse file: its length counts, but it takes no space on disk.
    QFile f(path(QStringLiteral("big/sub/sparse.bin")));
    QDir().mkpath(path(QStringLiteral("big/sub")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Some file systems cannot hold such a file; the test is then skipped and not failed.
    if (!f.resize(5LL << 30)) GTEST_SKIP() << "no sparse files here";
  }
  // 5368709120 bytes and the 3 of a.bin. The sum is above 4294967296, so a 32-bit total would wrap
  // round. Files in subfolders are included.
  EXPECT_EQ(common::GetFolderSize(path(QStringLiteral("big"))), (5LL << 30) + 3);
  EXPECT_THROW(common::GetFolderSize(path(QStringLiteral("none"))), vb::Error);
}

TEST_F(FileRoutines, MyFileReadDecodesAndHandlesMissingFiles) {
  // Read without a named charset, these bytes are taken as Shift_JIS and the \r\n is kept.
  put(QStringLiteral("sj.txt"), QByteArray("\x93\xfa\x96\x7b\x8c\xea\r\n"));
  // The three bytes in front are the UTF-8 byte order mark, which must not appear in the text.
  put(QStringLiteral("u8.txt"), QByteArray("\xEF\xBB\xBF\xE6\x97\xA5"));
  put(QStringLiteral("empty.txt"), QByteArray());
  EXPECT_EQ(common::MyFileRead(path(QStringLiteral("sj.txt"))), QStringLiteral("日本語\r\n"));
  EXPECT_EQ(common::MyFileRead(path(QStringLiteral("u8.txt")), QStringLiteral("utf-8")),
            QStringLiteral("日"));
  EXPECT_EQ(common::MyFileRead(path(QStringLiteral("empty.txt"))), QString());
  // A missing file and a folder give empty text without a box, just like an empty file, so the
  // caller cannot tell them apart.
  EXPECT_EQ(common::MyFileRead(path(QStringLiteral("none.txt"))), QString());
  EXPECT_EQ(common::MyFileRead(m_tmp.path()), QString());
  EXPECT_TRUE(m_ui->shown.empty());
}

// The box names the error that stopped the read.
TEST_F(FileRoutines, MyFileReadShowsTheErrorThatHappened) {
  put(QStringLiteral("some.txt"), "x");
  const QString file = path(QStringLiteral("some.txt"));
  // With no file handle left the open fails: too many files. (This works as
  // root too, who reads files whatever their permissions.)
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free handle number, and closing it leaves that number free. The limit
  // is one above the highest number allowed: if 5 is the lowest free one, a limit of 5 allows 0 to
  // 4 and the next open fails.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit noneLeft = saved;
  noneLeft.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &noneLeft), 0);
  const QString text = common::MyFileRead(file);
  // The limit is restored before the results are checked, since a check that leaves the test early
  // would otherwise leave the process without handles.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(text, QString());
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].text,
            vb::errorText(vb::errTooManyFiles) + QStringLiteral("\r\n\r\n") + file);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("MyFileRead"));

  // Root reads files whatever their permissions, so this part would not fail for it.
  if (::geteuid() != 0) {
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    EXPECT_EQ(common::MyFileRead(file), QString());
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_TRUE(m_ui->shown[1].text.startsWith(vb::errorText(vb::errPermissionDenied)));
  }
}

TEST_F(FileRoutines, MyFileWriteReplacesTheFileWithExactBytes) {
  // Longer than the new text, which shows that the file is replaced and not overwritten from the
  // start only.
  put(QStringLiteral("w.txt"), "a much longer old content");
  common::MyFileWrite(path(QStringLiteral("w.txt")), QStringLiteral("abc"));
  EXPECT_EQ(bytes(QStringLiteral("w.txt")), QByteArray("abc"));
  // Relative: beside the program, whatever the current folder.
  common::MyFileWrite(QStringLiteral("x.txt"), QStringLiteral("日本\n"));
  // Written as Shift_JIS, with the lone \n left as it is.
  EXPECT_EQ(bytes(QStringLiteral("x.txt")), QByteArray("\x93\xfa\x96\x7b\n"));
  EXPECT_TRUE(m_ui->shown.empty());

  // A read-only file keeps its contents, and the box is how the failure shows.
  makeReadOnly(QStringLiteral("w.txt"));
  common::MyFileWrite(path(QStringLiteral("w.txt")), QStringLiteral("zz"));
  EXPECT_EQ(bytes(QStringLiteral("w.txt")), QByteArray("abc"));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList{vb::errorText(vb::errPermissionDenied)});
}

TEST_F(FileRoutines, CopyAndMoveFiles) {
  put(QStringLiteral("a.txt"), "A");
  put(QStringLiteral("b.txt"), "B");
  EXPECT_EQ(
      common::CopyFileFso(path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt")), false),
      vb::errorText(vb::errFileExists));
  // The last argument allows an existing target to be replaced; with false the same copy was
  // refused.
  EXPECT_EQ(common::CopyFileFso(path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt")), true),
            QString());
  EXPECT_EQ(bytes(QStringLiteral("b.txt")), QByteArray("A"));
  EXPECT_EQ(common::CopyFileFso(path(QStringLiteral("none")), path(QStringLiteral("c.txt")), true),
            vb::errorText(vb::errFileNotFound));
  makeReadOnly(QStringLiteral("b.txt"));
  // Permission to overwrite does not extend to a read-only target.
  EXPECT_EQ(common::CopyFileFso(path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt")), true),
            vb::errorText(vb::errPermissionDenied));

  // A move has no such argument and refuses an existing target. The source stays in place, as the
  // next move shows.
  EXPECT_EQ(common::MoveFileFso(path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt"))),
            vb::errorText(vb::errFileExists));
  EXPECT_EQ(common::MoveFileFso(path(QStringLiteral("a.txt")), path(QStringLiteral("m.txt"))),
            QString());
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.txt"))));
  EXPECT_EQ(bytes(QStringLiteral("m.txt")), QByteArray("A"));
}

TEST_F(FileRoutines, MakeTempFileCreatesAnEmptyFile) {
  const QString t = common::MakeTempFile();
  EXPECT_TRUE(t.endsWith(QStringLiteral(".tmp")));
  // The file already exists when the name is returned, so the name is taken from then on.
  EXPECT_TRUE(QFileInfo(t).isFile());
  EXPECT_EQ(QFileInfo(t).size(), 0);
  QFile::remove(t);
}

TEST_F(FileRoutines, ProcessRunsUntilItEnds) {
  QProcess p;
  // Long enough to be running still at the first check, yet it ends by itself should the kill
  // never come.
  p.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(p.waitForStarted());
  const qint64 pid = p.processId();
  EXPECT_TRUE(common::IsProcessRunning(pid));
  // The process ends while the wait lets events run.
  m_ui->onDoEvents = [&p] {
    // The hook may be called more than once during the wait, so the state is checked before the
    // kill.
    if (p.state() == QProcess::Running) p.kill();
  };
  common::WaitProcessEnd(pid);
  EXPECT_FALSE(common::IsProcessRunning(pid));
  p.waitForFinished();
  // On POSIX systems signal 0 sent to process 0 goes to the caller's own process group and
  // succeeds, so a plain kill test would call it running.
  EXPECT_FALSE(common::IsProcessRunning(0));
}

}  // namespace
