// The program as a new user meets it, with its real windows and Qt
// services: a script plays the user in a process of its own (an abort of
// the program fails the test, not the test program), on a copy of the
// built program folder.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <functional>
#include <map>

#include "app/program_folder_copy.h"
#include "common/cp932.h"
#include "common/lock_file.h"
#include "db/connection.h"
#include "db/first_db_fixture.h"
#include "support/damaged_files.h"

namespace {

// A journey runs for seconds; the limit only ends one that hangs.
constexpr int kJourneyLimitMs = 240000;

struct JourneyRun {
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  QString out;
  QString err;
  bool finished = false;
};

void PrintTo(const JourneyRun& r, std::ostream* os) {
  *os << "exit " << r.code << (r.status == QProcess::CrashExit ? " (crashed)" : "") << "\nstdout:\n"
      << r.out.toStdString() << "stderr:\n"
      << r.err.toStdString();
}

// Whether the journey went to its end and the program ended normally.
testing::AssertionResult ranToTheEnd(const JourneyRun& r) {
  if (r.finished && r.status == QProcess::NormalExit && r.code == 0 &&
      r.out.contains(QStringLiteral("all steps taken")))
    return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << (r.finished ? "" : "the journey did not end in time; ") << testing::PrintToString(r);
  return failure;
}

// The message boxes that a journey read out, as "title|text".
QStringList boxesShown(const JourneyRun& r) {
  QStringList boxes;
  for (const QString& line : r.out.split(u'\n'))
    if (line.startsWith(QStringLiteral("box: "))) boxes << line.mid(5);
  return boxes;
}

class ProgramJourneys : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    m_folder.copyBuilt();
    if (HasFatalFailure()) return;
    // The pauses a user may shorten in the settings: the script waits for
    // what it sees, not for a time.
    db::Connection cn;
    ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
    ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_動作_間 SET 時間 = 0")));
    cn.Close();
    db::lockfile::releaseAll();
  }
  void TearDown() override { db::lockfile::releaseAll(); }

  static QProcessEnvironment offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
  }

  // The journey on the program folder `folder` (the test's own when empty).
  JourneyRun run(const QString& journey, const QString& commandLine = {},
                 const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(offscreen());
    QStringList args = {journey, folder.isEmpty() ? m_folder.path() : folder};
    if (!commandLine.isEmpty()) args << commandLine;
    p.start(QStringLiteral(TESSALY_JOURNEYS), args);
    JourneyRun r;
    r.finished = p.waitForFinished(kJourneyLimitMs);
    if (!r.finished) {
      p.kill();
      p.waitForFinished();
    }
    r.status = p.exitStatus();
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  // Rows of a query on the sample ward's file, as the program left it.
  QStringList sampleRows(const QString& sql) {
    db::Connection cn;
    if (!cn.OpenReadOnly(m_folder.sampleWard()))
      return {QStringLiteral("cannot open the sample ward")};
    QStringList rows = testdb::dump(cn, sql);
    cn.Close();
    db::lockfile::releaseAll();
    return rows;
  }

  // Two good copies in the backup folder, older than the database; their
  // names and bytes.
  std::map<QString, QByteArray> putGoodBackups() {
    std::map<QString, QByteArray> copies;
    const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
    QDir().mkpath(m_folder.path(QStringLiteral("Shift/BackUp")));
    for (const char* name : {"shift_db_20251201_0800.mde", "shift_db_20251202_0800.mde"}) {
      const QString copy = m_folder.path(QStringLiteral("Shift/BackUp/") + QString::fromUtf8(name));
      EXPECT_TRUE(QFile::copy(base, copy));
      QFile f(copy);
      EXPECT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(QDateTime(QDate(2025, 12, 1), QTime(8, 0)).addDays(copies.size()),
                    QFileDevice::FileModificationTime);
      f.close();
      copies[copy] = testsupport::readBytes(copy);
    }
    return copies;
  }
  static void expectKept(const std::map<QString, QByteArray>& files) {
    for (const auto& [file, bytes] : files)
      EXPECT_EQ(testsupport::readBytes(file), bytes) << file.toStdString();
  }

  apptest::ProgramFolderCopy m_folder;
};

// The cells a journey reported as "what: ID|day|shift number", and the
// same cells of May 2026 as saved.
struct ReportedCells {
  QStringList reported;
  QString sql;
};
ReportedCells reportedCells(const QString& out, const QString& what) {
  ReportedCells cells;
  QStringList keys;
  for (const QString& line : out.split(u'\n')) {
    if (!line.startsWith(what + QStringLiteral(": "))) continue;
    const QStringList f = line.mid(what.size() + 2).split(u'|');
    if (f.size() != 3) continue;
    cells.reported
        << QStringLiteral("%1|%2|%3").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toInt());
    keys << QStringLiteral("(ID = %1 AND 日付 = #2026/05/%2#)").arg(f[0].toInt()).arg(f[1].toInt());
  }
  cells.sql = QStringLiteral("SELECT ID, Day(日付), Nz(勤務No, 0) FROM T_勤務表 WHERE ") +
              (keys.isEmpty() ? QStringLiteral("0") : keys.join(QStringLiteral(" OR "))) +
              QStringLiteral(" ORDER BY ID, 日付");
  cells.reported.sort();
  return cells;
}

TEST_F(ProgramJourneys, ANewUsersMonthIsCreatedSavedOpenedAgainEditedAndSaved) {
  const JourneyRun first = run(QStringLiteral("first-month"));
  ASSERT_TRUE(ranToTheEnd(first));
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 >= #2026/05/01#")),
            QStringList{QStringLiteral("620")})
      << "twenty members on 31 days";

  // The stored month opens at the start and again from its window.
  const JourneyRun second = run(QStringLiteral("stored-month"));
  ASSERT_TRUE(ranToTheEnd(second));
  const ReportedCells edited = reportedCells(second.out, QStringLiteral("edited"));
  ASSERT_EQ(edited.reported.size(), 1) << second.out.toStdString();
  EXPECT_EQ(sampleRows(edited.sql), edited.reported);
  const ReportedCells exchanged = reportedCells(second.out, QStringLiteral("exchanged"));
  ASSERT_EQ(exchanged.reported.size(), 2) << second.out.toStdString();
  EXPECT_EQ(sampleRows(exchanged.sql), exchanged.reported);
}

// A base database whose stored rosters have damaged pages: the start ends
// after one message that names it and the newest good backup, without an
// abort; the database and every backup stay as they were, and SQLite's
// findings are in log.txt.
TEST_F(ProgramJourneys, AStartOnADamagedDatabaseEndsWithOneMessageAndKeepsEveryBackup) {
  const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
  std::map<QString, QByteArray> kept = putGoodBackups();
  ASSERT_EQ(testsupport::damagePages(base, QStringLiteral("T_勤務表")), QString());
  kept[base] = testsupport::readBytes(base);

  const JourneyRun r = run(QStringLiteral("refused-base"));
  ASSERT_TRUE(r.finished && r.status == QProcess::NormalExit && r.code == 1)
      << testing::PrintToString(r);
  const QStringList boxes = boxesShown(r);
  ASSERT_EQ(boxes.size(), 1) << testing::PrintToString(r);
  const QString& box = boxes[0];
  EXPECT_TRUE(box.startsWith(QStringLiteral("ログインエラー|"))) << box.toStdString();
  EXPECT_TRUE(box.contains(base + QStringLiteral("' は壊れています"))) << box.toStdString();
  EXPECT_TRUE(
      box.contains(m_folder.path(QStringLiteral("Shift/BackUp/shift_db_20251202_0800.mde"))))
      << box.toStdString();
  expectKept(kept);
  QFile log(m_folder.path(QStringLiteral("log/log.txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("Page ")) << "SQLite's findings";
}

// A roster file with damaged pages named on the command line: one message
// names it, and the program goes on with its own database until the user
// closes it; the file and every backup stay as they were.
TEST_F(ProgramJourneys, AStartWithADamagedRosterFileGoesOnWithTheProgramsOwnDatabase) {
  std::map<QString, QByteArray> kept = putGoodBackups();
  ASSERT_EQ(testsupport::damagePages(m_folder.sampleWard(), QStringLiteral("T_勤務表")), QString());
  kept[m_folder.sampleWard()] = testsupport::readBytes(m_folder.sampleWard());

  const JourneyRun r = run(QStringLiteral("refused-roster-file"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  ASSERT_EQ(boxes.size(), 1) << testing::PrintToString(r);
  EXPECT_TRUE(boxes[0].contains(m_folder.sampleWard() + QStringLiteral("' は壊れています")))
      << boxes[0].toStdString();
  expectKept(kept);
}

// A shared folder whose database is spelled Shift_Db.mde, chosen in the
// maintenance window: the next start opens that file, a manual backup
// copies it and says so, and a restore replaces that same file and keeps
// it in the shared folder's BackUp; no file of another spelling appears.
TEST_F(ProgramJourneys, AfterTheSwitchToASharedFolderTheStartBackupAndRestoreUseItsDatabase) {
  const QString shared = m_folder.path(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/App_Data")));
  const QString base = shared + QStringLiteral("/App_Data/Shift_Db.mde");
  ASSERT_TRUE(QFile::copy(m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde")), base));

  const JourneyRun switched = run(QStringLiteral("shared-switch"), shared);
  ASSERT_TRUE(ranToTheEnd(switched));
  EXPECT_EQ(testsupport::readBytes(m_folder.path(QStringLiteral("share_path.txt"))),
            shared.toUtf8());

  const JourneyRun again = run(QStringLiteral("shared-backup"));
  ASSERT_TRUE(ranToTheEnd(again));
  EXPECT_TRUE(again.out.contains(QStringLiteral("base: ") + base + u'\n'))
      << again.out.toStdString();
  const QStringList boxes = boxesShown(again);
  ASSERT_EQ(boxes.size(), 3) << again.out.toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("手動バックアップ完了！//既定のデータベース/　") +
                                base + QStringLiteral("/を [ shift_db_")))
      << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral(" として [ BackUp ] フォルダに保存されます。")))
      << boxes[1].toStdString();
  EXPECT_TRUE(boxes[2].contains(QStringLiteral("復元完了！"))) << boxes[2].toStdString();
  EXPECT_EQ(
      QDir(shared + QStringLiteral("/App_Data")).entryList({QStringLiteral("*.md?")}, QDir::Files),
      QStringList{QStringLiteral("Shift_Db.mde")});
  EXPECT_EQ(QDir(shared + QStringLiteral("/BackUp"))
                .entryList({QStringLiteral("shift_db_*_x.mde")}, QDir::Files)
                .size(),
            1);
  db::Connection cn;
  EXPECT_TRUE(cn.Open(base)) << "the restored database opens";
  cn.Close();
  db::lockfile::releaseAll();
}

// Waits until `ready` holds while `program` runs; false when it ended first
// or the journey's limit passed.
bool waitWhileRunning(QProcess& program, const std::function<bool()>& ready) {
  const QDeadlineTimer limit(kJourneyLimitMs);
  while (!ready()) {
    if (program.state() == QProcess::NotRunning || limit.hasExpired()) return false;
    program.waitForFinished(50);
  }
  return true;
}

// Two programs on one data folder. The first, started with the sample
// ward, waits on the ward's hint 「作成例読込完了」 with no connection to its
// own database open; the second, whose share_path.txt names the first's
// data folder, starts then: it is refused as a second start, and the
// first's database stays as it is (closing the second compacted it).
TEST_F(ProgramJourneys, ASecondStartIsRefusedWhileTheFirstStartWaitsOnItsBox) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
  QProcess first;
  first.setProcessEnvironment(offscreen());
  first.start(m_folder.path(QStringLiteral("tessaly")), {apptest::kSampleWard});
  const auto stopFirst = qScopeGuard([&first] {
    first.kill();
    first.waitForFinished();
  });
  // The ward's history is emptied last before its hint, which no one answers.
  const QString stamps = m_folder.path(QStringLiteral("log/TimeStamp.txt"));
  ASSERT_TRUE(waitWhileRunning(first, [&] {
    return cp932::decode(testsupport::readBytes(stamps)).contains(QStringLiteral("更新履歴消去"));
  })) << first.readAllStandardError().toStdString();
  const QByteArray before = testsupport::readBytes(base);

  apptest::ProgramFolderCopy second;
  ASSERT_TRUE(second.isValid());
  second.copyParts();
  ASSERT_TRUE(testsupport::writeBytes(second.path(QStringLiteral("share_path.txt")),
                                      m_folder.path(QStringLiteral("Shift")).toUtf8()));
  const JourneyRun r = run(QStringLiteral("refused-base"), {}, second.path());
  ASSERT_TRUE(r.finished && r.status == QProcess::NormalExit && r.code == 1)
      << testing::PrintToString(r);
  EXPECT_EQ(boxesShown(r),
            QStringList{QStringLiteral("使用中|データベースは使用中です。//") + base});
  EXPECT_EQ(first.state(), QProcess::Running) << "the first waits on its box";
  EXPECT_EQ(testsupport::readBytes(base), before);
}

// A custom query that never ends, run from the file menu on the sample
// ward: the stop button of the window shown while it runs ends it at once
// (the program's events run meanwhile), one box says so, and the program
// goes on: the second custom query shows its rows, and the program closes.
TEST_F(ProgramJourneys, ARunawayCustomQueryIsStoppedAndTheProgramGoesOn) {
  db::Connection cn;
  ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
  ASSERT_TRUE(cn.Execute(
      QStringLiteral("UPDATE T_基本設定 SET CustomName_1 = '暴走', CustomQuery_1 = ?, "
                     "CustomName_2 = '人数', CustomQuery_2 = 'SELECT COUNT(*) AS n FROM T_名簿'"),
      {vb::Variant(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                                  "SELECT count(*) FROM c"))}));
  cn.Close();
  db::lockfile::releaseAll();
  const JourneyRun r = run(QStringLiteral("custom-query-stop"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(boxesShown(r), QStringList{QStringLiteral("Tessaly|クエリを中止しました。")});
  EXPECT_TRUE(r.out.contains(QStringLiteral("query window: clicked 1\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("csv: n/20/\n"))) << r.out.toStdString();
}

// A long random exchange from the optimiser's launcher: its window stays
// up, the same window, shown, from its first showing to the end of the run;
// one click on 中止 brings the question, and Yes ends the run long before
// its last round.
TEST_F(ProgramJourneys, TheOptimisersStopIsAnsweredDuringALongRandomExchange) {
  const JourneyRun r = run(QStringLiteral("optimiser-stop"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_TRUE(r.out.contains(QStringLiteral("optimiser window: replaced 0, hidden 0\n")))
      << r.out.toStdString();
  const QRegularExpression rounds(QStringLiteral("rounds: clicked at (\\d+), last (\\d+) of 9999"));
  const QRegularExpressionMatch m = rounds.match(r.out);
  ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
  EXPECT_GE(m.captured(1).toInt(), 5);
  EXPECT_LT(m.captured(2).toInt(), 9999);
}

}  // namespace
