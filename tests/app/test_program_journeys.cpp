// The program as a new user meets it, with its real windows and Qt
// services: a script plays the user in a process of its own (an abort of
// the program fails the test, not the test program), on a copy of the
// built program folder.

#include <gtest/gtest.h>

#include <QProcess>

#include "app/program_folder_copy.h"
#include "common/lock_file.h"
#include "db/connection.h"
#include "db/first_db_fixture.h"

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

  JourneyRun run(const QString& journey) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSALY_JOURNEYS), {journey, m_folder.path()});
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

}  // namespace
