#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "common/cp932.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "program_folder_fixture.h"

namespace {

// Gives the tests raw bytes of a log, a way to block one, and the failure notices shown so far.
class LogFiles : public ProgramFolderTest {
 protected:
  void SetUp() override { ProgramFolderTest::SetUp(); }
  QByteArray log(const QString& name) const { return bytes(QStringLiteral("log/") + name); }
  // A folder where the log file should be: the file cannot be opened.
  void blockLog(const QString& name) const {
    // mkpath also makes the log folder itself, so a write fails on the file and not for want of
    // its folder. A failed ASSERT here leaves only this helper; the test goes on.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("log/") + name)));
  }
  // The boxes that told of a log that cannot be written.
  QStringList toldUnwritable() {
    // Filtered by kind and title, so other boxes do not count; the list grows over the whole test,
    // and a later check sees earlier notices too.
    QStringList told;
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox" && s.title == u"ログ書き込み不可") told << s.text;
    return told;
  }
  // The whole text of the notice, with the full path of the file; the tests compare it exactly, so
  // a change of wording in the program must be made here too.
  QString unwritableText(const QString& name) const {
    return QStringLiteral("ログファイル\r\n\r\n") + path(QStringLiteral("log/") + name) +
           QStringLiteral("\r\n\r\nに書き込めません。\r\n書き込めないログは、記録せずに続けます。");
  }
};

// The day is counted from the period's first day, which is day 1: with a start on 21 March, day 5
// is 21 + 4 = 25 March. The message is passed by reference and comes back with the date put before
// it, as the file has it.
TEST_F(LogFiles, WarningLineIsCp932WithCrLf) {
  model::PeriodState& p = model::period();
  p.RosterYear = 2024;
  p.RosterMonth = 3;
  p.PeriodStartDay = 21;
  QString message = QStringLiteral("早番が不足");
  common::WriteWarningLog(5, message, false);
  EXPECT_EQ(message, QStringLiteral("03/25  早番が不足"));
  // 早番が不足 in CP932.
  EXPECT_EQ(log(QStringLiteral("log_warning.txt")),
            QByteArray("03/25  \x91\x81\x94\xd4\x82\xaa\x95\x73\x91\xab\r\n"));
  // Day 12 lies in the next month.
  QString next = QStringLiteral("x");
  // 21 + 11 = 32, one past the end of March, hence 04/01.
  common::WriteWarningLog(12, next, false);
  // The first line takes 19 bytes: 7 for the date and two spaces, 10 for five double-byte
  // characters, 2 for the line end.
  EXPECT_EQ(log(QStringLiteral("log_warning.txt")).mid(19), QByteArray("04/01  x\r\n"));

  // With the last argument true the file is emptied and the caller's text with it; nothing of the
  // message is written.
  QString cleared = QStringLiteral("kept?");
  common::WriteWarningLog(0, cleared, true);
  EXPECT_EQ(cleared, QString());
  EXPECT_EQ(log(QStringLiteral("log_warning.txt")), QByteArray());
}

TEST_F(LogFiles, StampedAndPlainEntries) {
  common::WriteLog(QStringLiteral("シフト表作成開始"), true);
  // 1500 ms after 9:00:00 is stamped 9:00:01: the fraction is cut off, not rounded.
  m_ui->clockMs = 1500;
  common::WriteLog(QStringLiteral("b"));
  EXPECT_EQ(
      log(QStringLiteral("log.txt")),
      QByteArray(
          "2026/01/01 9:00:00,\x83\x56\x83\x74\x83\x67\x95\x5c\x8d\xec\x90\xac\x8a\x4a\x8e\x6e\r\n"
          "2026/01/01 9:00:01,b\r\n"));
  // The result log carries no stamp, unlike log.txt and log_exl.txt.
  common::WriteResultLog(QStringLiteral("r1"), true);
  common::WriteResultLog(QStringLiteral("r2"));
  EXPECT_EQ(log(QStringLiteral("log_result.txt")), QByteArray("r1\r\nr2\r\n"));
  common::WriteExlLog(QStringLiteral("e"), true);
  EXPECT_EQ(log(QStringLiteral("log_exl.txt")), QByteArray("2026/01/01 9:00:01,e\r\n"));
}

TEST_F(LogFiles, EmptyTextEmptiesOnlyWithOverwrite) {
  common::WriteLog(QStringLiteral("a"));
  // Without the overwrite flag an empty text adds neither a stamp nor a line end.
  common::WriteLog(QString());
  EXPECT_EQ(log(QStringLiteral("log.txt")), QByteArray("2026/01/01 9:00:00,a\r\n"));
  common::WriteLog(QString(), true);
  EXPECT_EQ(log(QStringLiteral("log.txt")), QByteArray());
  // Appending nothing to a missing file leaves an empty one.
  common::WriteResultLog(QString());
  EXPECT_EQ(log(QStringLiteral("log_result.txt")), QByteArray());
}

TEST_F(LogFiles, AnalyzeLogWritesAndReadsBack) {
  // Needed first, since WriteAnalyzeLog fails where the log folder is missing.
  common::WriteLog(QStringLiteral("creates the folder"));
  common::WriteAnalyzeLog(QStringLiteral("作成月"), 3, true);
  common::WriteAnalyzeLog(QStringLiteral("rate"), 0.5);
  // A null value still gets its tab and line end, so every line keeps the form name, tab, value.
  common::WriteAnalyzeLog(QStringLiteral("null"), vb::Variant::null());
  EXPECT_EQ(log(QStringLiteral("log_analyze.txt")),
            QByteArray("\x8d\xec\x90\xac\x8c\x8e\t3\r\nrate\t0.5\r\nnull\t\r\n"));
  // Reading back decodes the CP932 bytes, so 作成月 returns as it was given.
  EXPECT_EQ(common::ReadAnalyzeLog(), QStringLiteral("作成月\t3\r\nrate\t0.5\r\nnull\t\r\n"));
}

// The analysis log does not make the folder: without it the line is passed
// over, and told.
TEST_F(LogFiles, AnalyzeLogWithoutTheFolderIsPassedOver) {
  EXPECT_NO_THROW(common::WriteAnalyzeLog(QStringLiteral("a"), 1, true));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("log"))));
  EXPECT_EQ(toldUnwritable(), QStringList{unwritableText(QStringLiteral("log_analyze.txt"))});
}

TEST_F(LogFiles, AnalyzeLinesOfABatchGoOutWhenItCloses) {
  common::WriteLog(QStringLiteral("creates the folder"));
  // Written outside a batch, so it is on disk at once and shows below whether the batch has
  // touched the file.
  common::WriteAnalyzeLog(QStringLiteral("old"), 1, true);
  {
    common::AnalyzeLogBatch outer;
    // The next call also overwrites, which throws this held line away before it ever reaches the
    // file.
    common::WriteAnalyzeLog(QStringLiteral("dropped"), 1, true);
    common::WriteAnalyzeLog(QStringLiteral("first"), 1, true);
    {
      common::AnalyzeLogBatch inner;
      common::WriteAnalyzeLog(QStringLiteral("second"), 2);
      // Closing the inner batch only leaves its line with the outer one; the file still holds
      // "old" afterwards.
      inner.close();
    }
    EXPECT_EQ(log(QStringLiteral("log_analyze.txt")), QByteArray("old\t1\r\n"));
    // A reader sees every line written so far.
    EXPECT_EQ(common::ReadAnalyzeLog(), QStringLiteral("first\t1\r\nsecond\t2\r\n"));
    common::WriteAnalyzeLog(QStringLiteral("third"), 3);
    // The held lines began with an overwrite, so they replace "old" and do not follow it.
    outer.close();
  }
  EXPECT_EQ(log(QStringLiteral("log_analyze.txt")),
            QByteArray("first\t1\r\nsecond\t2\r\nthird\t3\r\n"));
}

TEST_F(LogFiles, AnalyzeBatchTellsAMissingFolderAtCloseAndNotWhenEndedByAnError) {
  {
    // Left without close(), as when an exception unwinds the scope: the line is dropped, and no
    // write is tried that could be told as failed.
    common::AnalyzeLogBatch batch;
    common::WriteAnalyzeLog(QStringLiteral("a"), 1, true);
  }
  EXPECT_EQ(toldUnwritable(), QStringList());
  {
    common::AnalyzeLogBatch batch;
    common::WriteAnalyzeLog(QStringLiteral("a"), 1, true);
    // The missing folder comes to light only here, when the held line is to be written.
    batch.close();
  }
  EXPECT_EQ(toldUnwritable(), QStringList{unwritableText(QStringLiteral("log_analyze.txt"))});
  // Nothing is held for a later batch.
  common::WriteLog(QStringLiteral("creates the folder"));
  {
    // Only "b" may come out: had either "a" above stayed held, it would stand before it.
    common::AnalyzeLogBatch batch;
    common::WriteAnalyzeLog(QStringLiteral("b"), 2);
    batch.close();
  }
  EXPECT_EQ(log(QStringLiteral("log_analyze.txt")), QByteArray("b\t2\r\n"));
}

TEST_F(LogFiles, ResultLogOfABatchGoesOutAsTheLastRewriteLeftItWhenItCloses) {
  common::WriteResultLog(QStringLiteral("old"), true);
  {
    common::ResultLogBatch batch;
    common::WriteResultLog(QStringLiteral("dropped"), true);
    common::WriteResultLog(QStringLiteral("first"), true);
    common::WriteResultLog(QStringLiteral("second"));
    // Both rewrites are still in memory, so a failure before close() would leave the earlier
    // result whole.
    EXPECT_EQ(log(QStringLiteral("log_result.txt")), QByteArray("old\r\n"));
    batch.close();
  }
  EXPECT_EQ(log(QStringLiteral("log_result.txt")), QByteArray("first\r\nsecond\r\n"));
  {
    // No close() this time: by the end of the scope the emptying has reached the file all the
    // same, whereas an analysis batch left so drops its lines.
    common::ResultLogBatch batch;
    common::WriteResultLog(QString(), true);
  }
  EXPECT_EQ(log(QStringLiteral("log_result.txt")), QByteArray());
}

TEST_F(LogFiles, ResultBatchTellsAFailedWriteAtClose) {
  blockLog(QStringLiteral("log_result.txt"));
  common::ResultLogBatch batch;
  // The write cannot succeed, yet nothing is told until the batch closes.
  common::WriteResultLog(QStringLiteral("a"), true);
  EXPECT_EQ(toldUnwritable(), QStringList());
  EXPECT_NO_THROW(batch.close());
  EXPECT_EQ(toldUnwritable(), QStringList{unwritableText(QStringLiteral("log_result.txt"))});
}

// A missing file gives an empty text and one box, so a caller cannot tell it from an empty log by
// the result alone.
TEST_F(LogFiles, MissingAnalyzeLogIsReportedWithoutEndingTheProgram) {
  EXPECT_EQ(common::ReadAnalyzeLog(), QString());
  ASSERT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))[0].endsWith(
      QStringLiteral("log/log_analyze.txtが存在しません！")));
}

TEST_F(LogFiles, BootHeaderHasNineLines) {
  shell::state().MyVersion = QStringLiteral("Ver1.23");
  common::WriteLog(QStringLiteral("old"));
  common::resetLogFiles();  // that line an earlier run's
  common::WriteBootHeader(1234);
  const QStringList lines =
      QString::fromLatin1(log(QStringLiteral("log.txt"))).split(QStringLiteral("\r\n"));
  // Splitting at the line ends leaves an empty piece after the last one, so nine lines give ten
  // entries. Entries 1 and 8 are blank lines of the header; entry 9 is that leftover.
  ASSERT_EQ(lines.size(), 10);  // nine lines, each ended
  EXPECT_EQ(lines[0], QStringLiteral("2026/01/01 09:00:00"));
  EXPECT_EQ(lines[1], QString());
  EXPECT_EQ(lines[2], QStringLiteral("Me Ver    : Ver1.23"));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("OS Ver.   : ")));
  EXPECT_TRUE(lines[4] == QStringLiteral("64bit.    : True") ||
              lines[4] == QStringLiteral("64bit.    : False"));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("CurDir    : ")));
  EXPECT_EQ(lines[6], QStringLiteral("App.Path  : ") + m_tmp.path());
  EXPECT_EQ(lines[7], QStringLiteral("boot time : 1234"));
  EXPECT_EQ(lines[8], QString());
  EXPECT_EQ(lines[9], QString());
}

// What the run wrote to log.txt before its start-up header (the automatic
// backup, the upgrade at open) follows the header; an earlier run's lines
// go.
TEST_F(LogFiles, BootHeaderKeepsTheLinesTheRunWroteBeforeIt) {
  common::WriteLog(QStringLiteral("earlier run"));
  common::resetLogFiles();
  common::WriteLog(QStringLiteral("this run"));
  common::WriteBootHeader(1);
  const QStringList lines =
      cp932::decode(log(QStringLiteral("log.txt"))).split(QStringLiteral("\r\n"));
  // Nine header lines, the one line of this run, and the empty piece after the last line end.
  // "earlier run" would make it twelve.
  ASSERT_EQ(lines.size(), 11) << lines.join(u'|').toStdString();
  EXPECT_EQ(lines[7], QStringLiteral("boot time : 1"));
  EXPECT_TRUE(lines[9].endsWith(QStringLiteral(",this run"))) << lines[9].toStdString();
  EXPECT_EQ(lines[10], QString());
}

TEST_F(LogFiles, BootHeaderWithoutFolderFailsQuietly) {
  // The header does not make the log folder either, and its failure must not stop the start of the
  // program.
  EXPECT_NO_THROW(common::WriteBootHeader(1));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("log"))));
}

// Reports of another failure that log on their way say nothing more of
// the log.
TEST_F(LogFiles, QuietLogLineWritesOrPassesOverAFailureWithoutAWord) {
  common::WriteLogQuiet(QStringLiteral("a"));
  EXPECT_EQ(log(QStringLiteral("log.txt")), QByteArray("2026/01/01 9:00:00,a\r\n"));
  // The file has to go first: mkpath cannot make a folder where a file of that name stands.
  ASSERT_TRUE(QFile::remove(path(QStringLiteral("log/log.txt"))));
  blockLog(QStringLiteral("log.txt"));
  EXPECT_NO_THROW(common::WriteLogQuiet(QStringLiteral("b")));
  EXPECT_EQ(toldUnwritable(), QStringList());
  // The quiet failure must not use up the run's one notice: the next ordinary write still tells
  // it.
  EXPECT_NO_THROW(common::WriteLog(QStringLiteral("b")));
  EXPECT_EQ(toldUnwritable(), QStringList{unwritableText(QStringLiteral("log.txt"))});
}

// Every writer of a log that cannot be written goes on: the first failure
// of the run is told, naming the file, and no later one.
struct UnwritableLog {
  // Also names the test case, so it must be unique and hold only letters, digits or underscores.
  const char* writer;
  // Relative to the log folder.
  const char* file;
  std::function<void()> write;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnwritableLog; without it a failure would print the struct as raw bytes.
void PrintTo(const UnwritableLog& c, std::ostream* os) { *os << c.writer; }

class LogThatCannotBeWritten : public LogFiles,
                               public testing::WithParamInterface<UnwritableLog> {};

TEST_P(LogThatCannotBeWritten, IsToldOnceAndEndsNothing) {
  const QString file = QString::fromUtf8(GetParam().file);
  blockLog(file);
  EXPECT_NO_THROW(GetParam().write());
  // The second failure of the same run must pass in silence.
  EXPECT_NO_THROW(GetParam().write());
  EXPECT_EQ(toldUnwritable(), QStringList{unwritableText(file)});
  // Counts boxes of any title, so a notice worded differently would not slip by.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
}

// A new log writer needs an entry here to be held to the same rule. The last lambda ends each
// test's name with the writer, as in IsToldOnceAndEndsNothing/WriteLog.
INSTANTIATE_TEST_SUITE_P(
    Writers, LogThatCannotBeWritten,
    testing::Values(UnwritableLog{"WriteLog", "log.txt",
                                  [] { common::WriteLog(QStringLiteral("a")); }},
                    UnwritableLog{"WriteResultLog", "log_result.txt",
                                  [] { common::WriteResultLog(QStringLiteral("a")); }},
                    UnwritableLog{"WriteExlLog", "log_exl.txt",
                                  [] { common::WriteExlLog(QStringLiteral("a")); }},
                    UnwritableLog{"WriteWarningLog", "log_warning.txt",
                                  [] {
                                    // The writer takes its text by reference and may change it, so
                                    // a literal will not do.
                                    QString message = QStringLiteral("a");
                                    common::WriteWarningLog(1, message);
                                  }},
                    UnwritableLog{"WriteAnalyzeLog", "log_analyze.txt",
                                  [] { common::WriteAnalyzeLog(QStringLiteral("a"), 1); }},
                    UnwritableLog{"WriteBootLog", "log_boot.txt",
                                  [] { common::WriteBootLog(QStringLiteral("a")); }},
                    UnwritableLog{"WriteTimeStamp", "TimeStamp.txt",
                                  [] {
                                    QString text = QStringLiteral("a");
                                    common::WriteTimeStamp(text);
                                  }}),
    [](const auto& info) { return std::string(info.param.writer); });

TEST_F(LogFiles, BootLogNumbersAtMost201Lines) {
  common::WriteBootLog(QStringLiteral("Start Init 2026/01/01 09:00:00"), true);
  // One more than is kept: the unnumbered first line and steps 1 to 201 make 202 lines, and the
  // 202nd step is passed over.
  for (int i = 1; i <= 202; ++i) common::WriteBootLog(QStringLiteral("step"));
  QStringList lines =
      QString::fromLatin1(log(QStringLiteral("log_boot.txt"))).split(QStringLiteral("\r\n"));
  // The empty piece after the last line end.
  lines.removeLast();
  ASSERT_EQ(lines.size(), 202);
  EXPECT_EQ(lines[0], QStringLiteral("Start Init 2026/01/01 09:00:00"));
  EXPECT_EQ(lines[1], QStringLiteral("    1 step"));
  EXPECT_EQ(lines[201], QStringLiteral("  201 step"));
  // A first line later in the run starts the file again; numbering goes on.
  common::WriteBootLog(QStringLiteral("again"), true);
  common::resetLogFiles();
  common::logFiles().bootCount = 7;
  common::WriteBootLog(QStringLiteral("next"));
  EXPECT_EQ(log(QStringLiteral("log_boot.txt")), QByteArray("again\r\n    8 next\r\n"));
}

TEST_F(LogFiles, TimeStampSeries) {
  common::WriteLog(QStringLiteral("creates the folder"));
  QString start;
  // An empty text with overwrite writes the heading: the date line and a blank one.
  common::WriteTimeStamp(start, true);
  m_ui->clockMs = 1200;
  QString a = QStringLiteral("強制情報更新");
  common::WriteTimeStamp(a);
  m_ui->clockMs = 3723004;
  QString b = QStringLiteral("強制情報更新 End");
  common::WriteTimeStamp(b);
  // A text ending in " End" is paired with the earlier entry of the same name, and the time
  // between them is added to the caller's string: 3723004 - 1200 = 3721804.
  EXPECT_EQ(b, QStringLiteral("強制情報更新 End  (3721804)"));
  QString c = QStringLiteral("unknown End");
  common::WriteTimeStamp(c);
  // With no entry to pair with, the time counts from zero.
  EXPECT_EQ(c, QStringLiteral("unknown End  (3723004)"));

  QStringList lines;
  // Split at the line feed alone, so the carriage return stays at the end of each line and is
  // checked too.
  for (const QByteArray& l : log(QStringLiteral("TimeStamp.txt")).split('\n'))
    lines << QString::fromLatin1(l);
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("2026/01/01 09:00:00 -------\r"));
  EXPECT_EQ(lines[1], QStringLiteral("\r"));
  // Minutes to milliseconds, then the same time in plain milliseconds: 9 + 9 = 18 characters
  // before the text.
  EXPECT_EQ(lines[2].left(18), QStringLiteral("00:01.200   1,200 "));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("02:03.004 3,723,004 ")));
  // Each line written goes to the start-up splash's step line, which opens
  // no splash.
  EXPECT_EQ(m_ui->texts(QStringLiteral("bootProgress")).size(), 4);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("boot")).isEmpty());
}

TEST(FormatElapsed, DropsTheHour) {
  EXPECT_EQ(common::FormatElapsed(83456), QStringLiteral("01:23.456"));
  // 3723004 ms is 1 h 2 min 3.004 s, and the hour is lost, so the result alone cannot order times
  // more than an hour apart.
  EXPECT_EQ(common::FormatElapsed(3723004), QStringLiteral("02:03.004"));
  EXPECT_EQ(common::FormatElapsed(0), QStringLiteral("00:00.000"));
  // One millisecond short of the minute must not round up to 01:00.
  EXPECT_EQ(common::FormatElapsed(59999), QStringLiteral("00:59.999"));
}

TEST_F(LogFiles, DspLogShowsTheFileOrSaysItIsMissing) {
  common::WriteResultLog(QStringLiteral("結果"), true);
  common::DspLog(QStringLiteral("log_result.txt"));
  const QStringList windows = m_ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(windows.size(), 1);
  EXPECT_TRUE(windows[0].startsWith(QStringLiteral("結果\r\n")));
  EXPECT_TRUE(windows[0].contains(path(QStringLiteral("log/log_result.txt"))));

  common::DspLog(QStringLiteral("none.txt"));
  const QStringList boxes = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], path(QStringLiteral("log/none.txt")) + QStringLiteral(" は存在しません！"));
  // Masked, since the style may carry other flags as well.
  EXPECT_EQ(m_ui->shown.back().style & ui::vbSystemModal, ui::vbSystemModal);

  // The trace in log.txt, without the stamps.
  QStringList trace;
  // Takes all after the first comma, which ends the stamp; later commas belong to the text and are
  // kept.
  for (const QString& line :
       cp932::decode(log(QStringLiteral("log.txt"))).split(QStringLiteral("\r\n")))
    trace << line.section(u',', 1);
  // Entries 0 to 5 come from the first call, which found its file; the second call's begin at 6.
  EXPECT_EQ(trace.mid(0, 6),
            (QStringList{QStringLiteral("Start DspLog ★----------------------- log_result.txt"),
                         QStringLiteral("log = MyPath & ＜ log=") +
                             path(QStringLiteral("log/log_result.txt")) + QStringLiteral(" ＞"),
                         QStringLiteral("If Dir(log) ="), QStringLiteral("Dt = MyFileRead(log)"),
                         QStringLiteral("MyMsgBox Dt, 0, log, 400, 500,,,,,,,,1"),
                         QStringLiteral("End DspLog -------------------------")}));
  // Entries 6 to 8 are passed over; 9 and 10 are where the call for the missing file takes its own
  // way and ends.
  EXPECT_EQ(trace.mid(9, 2), (QStringList{QStringLiteral("MsgBox log &   ' は存在し"),
                                          QStringLiteral("End DspLog -------------------------")}));
}

}  // namespace
