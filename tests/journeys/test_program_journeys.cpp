// The program as a new user meets it, with its real windows and Qt
// services: a script plays the user in a process of its own (an abort of
// the program fails the test, not the test program), on a copy of the
// built program folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

#include "app/program_folder_copy.h"
#include "common/cp932.h"
#include "common/lock_file.h"
#include "db/connection.h"
#include "db/first_database.h"
#include "db/first_db_fixture.h"
#include "journeys/readme_holidays.h"
#include "support/damaged_files.h"
#include "support/other_writer.h"
#include "support/own_time.h"
#include "support/record_locks.h"

namespace {

// A journey runs for seconds; the limit, in the time the journey had to
// itself, only ends one that hangs.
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

// The time the journey `program` has had to itself since now: its main
// thread's (testsupport::OwnTime), which a busy machine does not bring
// nearer the journey's limit.
testsupport::OwnTime ownTimeOf(const QProcess& program) {
  testsupport::OwnTime own(QStringLiteral("/proc/%1/schedstat").arg(program.processId()));
  own.restart();
  return own;
}

// Waits until `ready` holds while `program` runs; false when it ended first
// or the journey's limit passed.
bool waitWhileRunning(QProcess& program, const std::function<bool()>& ready) {
  const testsupport::OwnTime own = ownTimeOf(program);
  while (!ready()) {
    if (program.state() == QProcess::NotRunning || own.elapsedMs() > kJourneyLimitMs) return false;
    program.waitForFinished(50);
  }
  return true;
}

// Waits until the running journey has taken the step named `step`; `out`
// gathers what it printed.
testing::AssertionResult tookStep(QProcess& journey, QString& out, const QString& step) {
  if (waitWhileRunning(journey, [&] {
        out += QString::fromUtf8(journey.readAllStandardOutput());
        return out.contains(QStringLiteral(": ") + step + u'\n');
      }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the journey did not reach \"" << step.toStdString() << "\":\n"
         << out.toStdString() << journey.readAllStandardError().toStdString();
}

QProcessEnvironment offscreen() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

// The built program, copied into `folder`, run there with `commandLine`
// until the object goes; it is killed then, as a program dies.
class RunningProgram {
 public:
  RunningProgram(const QString& folder, const QStringList& commandLine) : m_folder(folder) {
    m_p.setProcessEnvironment(offscreen());
    m_p.start(folder + QStringLiteral("/tessaly"), commandLine);
  }
  ~RunningProgram() { kill(); }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void kill() {
    m_p.kill();
    m_p.waitForFinished();
  }
  bool running() const { return m_p.state() == QProcess::Running; }
  // Waits while it runs until its log file `name` holds `text`.
  testing::AssertionResult logged(const QString& name, const QString& text) {
    const QString file = m_folder + QStringLiteral("/log/") + name;
    if (waitWhileRunning(
            m_p, [&] { return cp932::decode(testsupport::readBytes(file)).contains(text); }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << name.toStdString() << " never held " << text.toStdString() << "\n"
           << m_p.readAllStandardError().toStdString();
  }
  // Waits until the start waits on the hint of the roster file it opened,
  // which no one answers: the hint follows the start's last step.
  testing::AssertionResult waitsOnTheRosterFilesHint() {
    return logged(QStringLiteral("log_boot.txt"), QStringLiteral("End Init"));
  }

 private:
  QString m_folder;
  QProcess m_p;
};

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

  // Starts the journey on the program folder `folder` (the test's own when
  // empty).
  void start(QProcess& p, const QString& journey, const QString& commandLine = {},
             const QString& folder = {}, const QProcessEnvironment& env = offscreen()) {
    p.setProcessEnvironment(env);
    QStringList args = {journey, folder.isEmpty() ? m_folder.path() : folder};
    if (!commandLine.isEmpty()) args << commandLine;
    p.start(QStringLiteral(TESSALY_JOURNEYS), args);
  }
  // The journey's end; `out` holds what it printed before.
  static JourneyRun finish(QProcess& p, const QString& out = {}) {
    JourneyRun r;
    const testsupport::OwnTime own = ownTimeOf(p);
    while (p.state() != QProcess::NotRunning && own.elapsedMs() <= kJourneyLimitMs)
      p.waitForFinished(100);
    r.finished = p.state() == QProcess::NotRunning;
    if (!r.finished) {
      p.kill();
      p.waitForFinished();
    }
    r.status = p.exitStatus();
    r.code = p.exitCode();
    r.out = out + QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  JourneyRun run(const QString& journey, const QString& commandLine = {},
                 const QString& folder = {}) {
    QProcess p;
    start(p, journey, commandLine, folder);
    return finish(p);
  }
  // The test's part done: the running journey waits for this file.
  void signal(const char* name) {
    ASSERT_TRUE(testsupport::writeBytes(m_folder.path(QString::fromUtf8(name)), {}));
  }
  // The journey, with the program's own database (or the file `held`) held
  // by another program for a write ("held") once the step `from` is taken,
  // until the step `until` is ("released").
  JourneyRun runWithBaseHeld(const QString& journey, const QString& argument, const QString& from,
                             const QString& until, const QString& held = {}) {
    QProcess p;
    start(p, journey, argument);
    QString out;
    if (testing::AssertionResult took = tookStep(p, out, from); took) {
      const testsupport::OtherProcessWriter other(held.isEmpty() ? base() : held,
                                                  "BEGIN EXCLUSIVE");
      signal("held");
      if (took = tookStep(p, out, until); !took) ADD_FAILURE() << took.message();
    } else {
      ADD_FAILURE() << took.message();
    }
    signal("released");
    return finish(p, out);
  }

  // Rows of a query on a database file, as the program left it.
  static QStringList rows(const QString& file, const QString& sql) {
    db::Connection cn;
    if (!cn.OpenReadOnly(file)) return {QStringLiteral("cannot open ") + file};
    QStringList rows = testdb::dump(cn, sql);
    cn.Close();
    db::lockfile::releaseAll();
    return rows;
  }
  QStringList sampleRows(const QString& sql) { return rows(m_folder.sampleWard(), sql); }
  QString base() const { return m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde")); }
  JourneyRun runReadmeWard(const QString& journey);
  QStringList nightsWithoutRest(const QString& last);
  // 日勤 stored on each day that `least` names at least as many times as it
  // says: 勤務日数調整 gives more where members had more days off than
  // planned.
  void expectDayShiftsAtLeast(const std::map<QString, int>& least) {
    QStringList days;
    for (const auto& [day, count] : least) days << QStringLiteral("日付 = #%1#").arg(day);
    const QStringList counted =
        rows(base(), QStringLiteral("SELECT 日付, COUNT(*) FROM T_勤務表 WHERE 勤務No = 1 AND (") +
                         days.join(QStringLiteral(" OR ")) +
                         QStringLiteral(") GROUP BY 日付 ORDER BY 日付"));
    ASSERT_EQ(counted.size(), static_cast<qsizetype>(least.size()))
        << counted.join(u' ').toStdString();
    for (const QString& day : counted)
      EXPECT_GE(day.section(u'|', 1).toInt(), least.at(day.section(u'|', 0, 0)))
          << day.toStdString();
  }
  // Each stored month's fewest and most work days of a member,
  // "month|fewest|most".
  QStringList workDaysByMonth() {
    return rows(base(),
                QStringLiteral("SELECT m, Min(w), Max(w) FROM (SELECT Month(日付) AS m, ID, "
                               "Sum(IIf(勤務No BETWEEN 1 AND 4, 1, 0)) AS w FROM T_勤務表 "
                               "GROUP BY Month(日付), ID) GROUP BY m ORDER BY m"));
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

  // A second account shares the program folder: run by the superuser, the
  // tests give every file of it but `kept` to that account and run its
  // journeys as it; run by an ordinary user, who has no second account,
  // the folder stays the user's, and `kept` is made one the user may not
  // write.
  static constexpr uid_t kOther = 65534;
  static bool asSuperuser() { return ::geteuid() == 0; }
  void shareFolder(const QString& kept) {
    ASSERT_TRUE(QDir().mkpath(m_folder.path(QStringLiteral("home"))));
    ASSERT_TRUE(QFile::setPermissions(
        m_folder.path(QStringLiteral("home")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (!asSuperuser()) return;
    const QByteArray top = QFile::encodeName(m_folder.path());
    ASSERT_EQ(::chown(top.constData(), kOther, kOther), 0);
    QDirIterator it(m_folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (f == kept) continue;
      ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), kOther, kOther), 0) << f.toStdString();
    }
  }
  // The journey run by the second account.
  JourneyRun runAsOther(const QString& journey) {
    QProcess p;
    QProcessEnvironment env = offscreen();
    for (const char* var : {"HOME", "XDG_RUNTIME_DIR"})
      env.insert(QString::fromUtf8(var), m_folder.path(QStringLiteral("home")));
    if (asSuperuser())
      p.setChildProcessModifier([] {
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(3);
      });
    start(p, journey, {}, {}, env);
    return finish(p);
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

// The sample ward with a group 5 研修生 (member 121 and a lower limit of
// nights for it), its members, shift types and group replaced by a user in
// the real windows (replaced-owners): what each deleted one left goes with
// it or keeps its number, and passes to none of the new ones; 夜勤's new
// number takes its conditions and stored days along, and 応援, stored with
// it, takes the number 夜勤 left with none of them (遅番's number stays
// with 遅番's stored days).
TEST_F(ProgramJourneys, WhatIsDeletedOrRenumberedPassesNothingToAnother) {
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
    for (const char* sql :
         {"INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp) VALUES (5, '研修生', 1, "
          "'')",
          "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo) "
          "VALUES (121, 0, 21, '研修　太郎', 5, '')",
          "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = '夜' || char(9) || '5' || char(9) || "
          "'3' || char(9) || char(13, 10)"})
      ASSERT_TRUE(cn.runNative(QString::fromUtf8(sql))) << sql;
    cn.Close();
    db::lockfile::releaseAll();
  }
  // The stored days of 遅番 and 夜勤 that stay, those of 119 and 120 going.
  const auto kept = [this](int shift) {
    return sampleRows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 勤務No = %1 AND "
                                     "ID NOT IN (119, 120)")
                          .arg(shift))
        .value(0);
  };
  const QString late = kept(3), nights = kept(4);
  const JourneyRun r = run(QStringLiteral("replaced-owners"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  const auto shown = [&](const QString& lead) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const QString& b) { return b.startsWith(lead); });
  };
  EXPECT_TRUE(shown(QStringLiteral(
      "レコード削除|選択しているレコードを削除します。よろしいですか？//"
      "保存済みの勤務データも一緒に削除され、元には戻せません：/　2026年04月：60日分//"
      "メンバーの条件も、保存済みの月の条件からも一緒に削除されます：/"
      "　119 斎藤　萌：予定休み数、予約勤務/　120 清水　陽子：予定休み数、不可勤務（31件）")))
      << boxes.join(u'\n').toStdString();
  EXPECT_TRUE(
      shown(QStringLiteral("削除確認|勤務種別を削除します。よろしいですか？//"
                           "勤務種別 3 遅番 を参照する次の条件も一緒に削除されます：")))
      << boxes.join(u'\n').toStdString();
  EXPECT_TRUE(shown(QStringLiteral(
      "グループ確認|グループNo=5 のグループはありませんが、次のメンバーと条件がこの番号を指して"
      "います：/"
      "　メンバー 121 研修　太郎（グループNo）/　個別_勤務回数下限 1行目")))
      << boxes.join(u'\n').toStdString();

  const std::pair<const char*, const char*> reads[] = {
      {"SELECT ID, 氏名 FROM T_名簿 WHERE ID IN (119, 120)", "119|新人一郎"},
      {"SELECT COUNT(*) FROM T_Work_予約 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_Work_不可 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_Work_予定休み数 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM [202604_T_名簿] WHERE ID IN (119, 120)", "0"},
      {"SELECT [No], 略称 FROM T_勤務種別表 ORDER BY [No]", "1|日;2|早;4|応;5|明;6|希;8|夜"},
      {"SELECT [No], COUNT(*) FROM T_Work_要員 WHERE [No] IN (3, 4, 7, 8) GROUP BY [No]", "8|31"},
      {"SELECT [No], 値 FROM T_DayBefore_Table WHERE 値 <> 0", ""},
      {"SELECT d1, d2 FROM T_HissuPattern", "128|16"},

      {"SELECT [No], 略称 FROM [202604_T_勤務種別表] WHERE [No] IN (3, 4, 8) ORDER BY [No]",
       "3|遅;8|夜"},
      {"SELECT グループNo FROM T_グループ ORDER BY グループNo", "1;2;3"},
      {"SELECT グループNo FROM T_名簿 WHERE ID = 121", "5"},
  };
  for (const auto& [sql, expected] : reads)
    EXPECT_EQ(sampleRows(QString::fromUtf8(sql)).join(u';').toStdString(), expected) << sql;
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT 勤務No, COUNT(*) FROM T_勤務表 WHERE 勤務No IN "
                                      "(3, 4, 7, 8) GROUP BY 勤務No")),
            (QStringList{QStringLiteral("3|") + late, QStringLiteral("8|") + nights}));
}

// May of the sample ward created and stored, then 遅番 (No 3) deleted in
// the real shift types window (deleted-type-days): シフト表読込 of May shows
// its days as days of no type that stand for 3, and シフト表保存 and the
// close answering はい each keep May's rows of 3 as they were stored.
TEST_F(ProgramJourneys, ADeletedTypesStoredDaysKeepTheirNumberThroughALoadAndEveryStore) {
  QProcess p;
  start(p, QStringLiteral("deleted-type-days"), apptest::kSampleWard);
  QString out;
  ASSERT_TRUE(tookStep(p, out, QStringLiteral("the month is stored by the menu")));
  const ReportedCells late = reportedCells(out, QStringLiteral("late"));
  ASSERT_FALSE(late.reported.isEmpty()) << out.toStdString();
  EXPECT_EQ(reportedCells(out, QStringLiteral("shown")).reported, late.reported);
  const auto stored = [&] {
    QStringList rows = this->rows(m_folder.sampleWard(), late.sql);
    rows.sort();
    return rows;
  };
  EXPECT_EQ(stored(), late.reported) << "after シフト表保存";
  signal("read");
  const JourneyRun r = finish(p, out);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(stored(), late.reported) << "after the close answering はい";
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 勤務No = 3 AND 日付 >= "
                                      "#2026/05/01# AND 日付 < #2026/06/01#")),
            QStringList{QString::number(late.reported.size())});
}

// A member left out by 除外 and taken back in before the close stores the
// month: the roster window shows the member's stored days again, and the
// store keeps them.
TEST_F(ProgramJourneys, AMemberTakenBackInFindsTheStoredDays) {
  const JourneyRun r = run(QStringLiteral("member-back-in"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const ReportedCells stored = reportedCells(r.out, QStringLiteral("stored"));
  ASSERT_EQ(stored.reported.size(), 31) << r.out.toStdString();
  EXPECT_EQ(reportedCells(r.out, QStringLiteral("shown")).reported, stored.reported);
  QStringList saved = sampleRows(stored.sql);
  saved.sort();
  EXPECT_EQ(saved, stored.reported);
}

// May created and saved, a reserved cell emptied by hand, May loaded again
// without saving, and saved: the five reservations are stored as reserved.
TEST_F(ProgramJourneys, TheMonthLoadedAgainHoldsItsReservations) {
  const JourneyRun r = run(QStringLiteral("month-reloaded"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT ID, Day(日付) FROM T_勤務表 WHERE 予約 <> 0 AND "
                                      "日付 >= #2026/05/01# ORDER BY ID, 日付")),
            (QStringList{"102|22", "107|8", "108|20", "116|15", "119|27"}));
}

// The README's own ward on a program folder as the build lays it down, the
// first database fresh, with a holiday file of 2026 and 2027 beside it: the
// journey `journey` run on it.
JourneyRun ProgramJourneys::runReadmeWard(const QString& journey) {
  if (!QFile::remove(base()) || !db::createFirstDatabase(base()).isEmpty()) return {};
  {
    // The pauses a user may shorten in the settings, as in the fixture.
    db::Connection cn;
    if (!cn.Open(base()) || !cn.Execute(QStringLiteral("UPDATE T_動作_間 SET 時間 = 0"))) return {};
    cn.Close();
    db::lockfile::releaseAll();
  }
  QString holidays;
  for (const char* line : journey::kReadmeHolidays)
    holidays += QString::fromUtf8(line) + QStringLiteral("\r\n");
  if (!testsupport::writeBytes(m_folder.path(QStringLiteral("祝日.txt")), cp932::encode(holidays)))
    return {};
  return run(journey);
}

// The stored nights (夜, 4) not followed by 明 (5) on the next day, up to
// `last`, the day before the last stored day: "ID|date" each.
QStringList ProgramJourneys::nightsWithoutRest(const QString& last) {
  QStringList nights =
      rows(base(), QStringLiteral("SELECT ID, 日付 FROM T_勤務表 WHERE 勤務No = 4 AND 日付 <= #%1# "
                                  "ORDER BY ID, 日付")
                       .arg(last));
  QStringList rests =
      rows(base(), QStringLiteral("SELECT ID, 日付 FROM T_勤務表 WHERE 勤務No = 5"));
  QStringList missing;
  for (const QString& night : nights) {
    const QDate day = QDate::fromString(night.section(u'|', 1), QStringLiteral("yyyy/MM/dd"));
    const QString next = night.section(u'|', 0, 0) + u'|' + day.addDays(1).toString(u"yyyy/MM/dd");
    if (!day.isValid() || !rests.contains(next)) missing << night;
  }
  return missing;
}

// The README's ward made as its section says (readme-ward): six shift types
// and twelve members of nine planned days off made from nothing, May and
// June 2026 created, evened out (休±均等化, 勤務日数調整) and stored. Each
// month holds every member's day, nine of them off, 日勤 at least as the
// weekday table asks (3 on a working day, 2 on a Saturday or a holiday;
// June's days filled in again), the day off asked for on 10 May, and in
// June on the Sunday of the same calendar week, as the README says the
// weekday keeps it; every night is followed by 明, across the first of
// June too.
TEST_F(ProgramJourneys, AWardMadeAsTheReadmeSaysHoldsTwoMonthsStored) {
  const JourneyRun r = runReadmeWard(QStringLiteral("readme-ward"));
  ASSERT_TRUE(ranToTheEnd(r));
  const auto stored = [this](const char* sql) { return rows(base(), QString::fromUtf8(sql)); };
  EXPECT_EQ(stored("SELECT [No], 勤務名, 略称, 区分 FROM T_勤務種別表 ORDER BY [No]"),
            (QStringList{"1|日勤|日|1", "2|早番|早|1", "3|遅番|遅|1", "4|夜勤|夜|1", "5|明け|明|0",
                         "6|希望休|希|0"}));
  // 夜 (No 4) then 明 (No 5), as bits of their numbers.
  EXPECT_EQ(stored("SELECT [No], d1, d2 FROM T_HissuPattern"), QStringList{"1|8|16"});
  EXPECT_EQ(stored("SELECT COUNT(*), Sum(IIf(除外, 1, 0)) FROM T_名簿"), QStringList{"12|0"});
  EXPECT_EQ(stored("SELECT Year(日付), COUNT(*) FROM T_祝日表 GROUP BY Year(日付)"),
            (QStringList{"2026|18", "2027|4"}));
  EXPECT_EQ(stored("SELECT Month(日付), COUNT(*) FROM T_勤務表 GROUP BY Month(日付)"),
            (QStringList{"5|372", "6|360"}))
      << "twelve members on every day of May and June";
  // The head counts as 簡単転記 filled them in for June (a Tuesday, a
  // Saturday), and 日勤 at least as many on the days of both months:
  // 勤務日数調整 gives more where members had more days off than planned.
  EXPECT_EQ(stored("SELECT 日, 人数 FROM T_Work_要員 WHERE [No] = 1 AND 日 IN (2, 6) ORDER BY 日"),
            (QStringList{"2|3", "6|2"}));
  expectDayShiftsAtLeast(
      {{"2026/05/01", 3}, {"2026/05/02", 2}, {"2026/05/04", 2}, {"2026/06/02", 3}});
  // Planned days off evened out as the README says: nine days off for
  // every member in each month.
  EXPECT_EQ(workDaysByMonth(), (QStringList{"5|22|22", "6|21|21"}));
  // The requested day off; the 明 a night fixed are held too.
  EXPECT_EQ(stored("SELECT 日付, 勤務No FROM T_勤務表 WHERE ID = 1 AND 予約 <> 0 AND 勤務No = 6 "
                   "ORDER BY 日付"),
            (QStringList{"2026/05/10|6", "2026/06/14|6"}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM T_勤務表 WHERE 勤務No = 4 AND 日付 = #2026/05/31#"),
            QStringList{"1"});
  EXPECT_EQ(nightsWithoutRest(QStringLiteral("2026/06/29")), QStringList());
  EXPECT_EQ(stored("SELECT 作成年, 作成月 FROM T_PrimeData"), QStringList{"2026|6"});
  EXPECT_EQ(stored("SELECT 初期値使用 FROM T_基本設定"), QStringList{"True"});
}

// The same ward made from December 2026 on (readme-ward-winter), the next
// month reached as the README says from December (the year, then the
// month): December, January and February created, evened out and stored,
// every member on every day, nine of them off, and every night followed by
// 明, across the first of January and the first of February too.
TEST_F(ProgramJourneys, AWardMadeAsTheReadmeSaysFromDecemberHoldsThreeMonthsStored) {
  const JourneyRun r = runReadmeWard(QStringLiteral("readme-ward-winter"));
  ASSERT_TRUE(ranToTheEnd(r));
  const auto stored = [this](const char* sql) { return rows(base(), QString::fromUtf8(sql)); };
  EXPECT_EQ(stored("SELECT Year(日付), Month(日付), COUNT(*) FROM T_勤務表 GROUP BY Year(日付), "
                   "Month(日付) ORDER BY Year(日付), Month(日付)"),
            (QStringList{"2026|12|372", "2027|1|372", "2027|2|336"}))
      << "twelve members on every day of the three months";
  EXPECT_EQ(stored("SELECT 日付, COUNT(*) FROM T_勤務表 WHERE 勤務No = 4 AND (日付 = #2026/12/31# "
                   "OR 日付 = #2027/01/31#) GROUP BY 日付 ORDER BY 日付"),
            (QStringList{"2026/12/31|1", "2027/01/31|1"}))
      << "a night on the last day of each month before another";
  EXPECT_EQ(nightsWithoutRest(QStringLiteral("2027/02/27")), QStringList());
  // February's head counts as 簡単転記 filled them in (a Tuesday, a
  // holiday), and 日勤 at least as many on the days of the three months.
  EXPECT_EQ(stored("SELECT 日, 人数 FROM T_Work_要員 WHERE [No] = 1 AND 日 IN (2, 11) ORDER BY 日"),
            (QStringList{"2|3", "11|2"}));
  expectDayShiftsAtLeast(
      {{"2026/12/31", 3}, {"2027/01/01", 2}, {"2027/01/04", 3}, {"2027/02/11", 2}});
  // Nine days off for every member in each month.
  EXPECT_EQ(workDaysByMonth(), (QStringList{"1|22|22", "2|19|19", "12|22|22"}));
  EXPECT_EQ(stored("SELECT 作成年, 作成月 FROM T_PrimeData"), QStringList{"2027|2"});
  EXPECT_EQ(stored("SELECT 初期値使用 FROM T_基本設定"), QStringList{"True"});
}

// In the sample ward, 振替休日's name typed over with one of 23 characters
// (the holiday table takes 50, the holiday list 20), the month changed to
// June and back to May, a roster created and stored: no box refuses the
// name, the holiday list is May's with 5/3 to 5/6 holidays, and the stored
// roster keeps those days as holidays (休平日 1) for all 20 members.
TEST_F(ProgramJourneys, AHolidayNameLongerThanTheListKeepsTheMonthsHolidays) {
  const JourneyRun r = run(QStringLiteral("long-holiday-name"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  for (const QString& box : boxesShown(r))
    EXPECT_FALSE(box.contains(QStringLiteral("祝日名"))) << box.toStdString();
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT 祝日名 FROM T_祝日表 WHERE 日付 = #2026/05/06#")),
            QStringList{QStringLiteral("振替休日（５月３日の憲法記念日が日曜日のため）")});
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT d FROM T_休日リスト WHERE 休日 = 1 ORDER BY No")),
            QStringList({QStringLiteral("2026/05/03"), QStringLiteral("2026/05/04"),
                         QStringLiteral("2026/05/05"), QStringLiteral("2026/05/06")}));
  EXPECT_EQ(sampleRows(QStringLiteral(
                "SELECT Day(日付), COUNT(*) FROM T_勤務表 WHERE 日付 BETWEEN #2026/05/03# AND "
                "#2026/05/06# AND 休平日 = 1 GROUP BY 日付 ORDER BY 日付")),
            QStringList({QStringLiteral("3|20"), QStringLiteral("4|20"), QStringLiteral("5|20"),
                         QStringLiteral("6|20")}));
}

// On the sample ward, 作成開始日 typed as 16 in 日付設定, シフト表作成,
// シフト表保存: the reserved days of 102 (希 on the 22nd), 108 (日 on the
// 20th) and 119 (希 on the 27th) are stored with their shifts and 予約.
TEST_F(ProgramJourneys, ACreationFromALaterStartDayKeepsTheReservedDays) {
  const JourneyRun r = run(QStringLiteral("later-start-day"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(sampleRows(QStringLiteral(
                "SELECT ID, Day(日付), 勤務No, 予約 FROM T_勤務表 WHERE (ID = 102 AND 日付 = "
                "#2026/05/22#) OR (ID = 108 AND 日付 = #2026/05/20#) OR (ID = 119 AND 日付 = "
                "#2026/05/27#) ORDER BY ID")),
            (QStringList{"102|22|6|1", "108|20|1|1", "119|27|6|1"}));
}

// On the sample ward: May created and stored, 作成開始日 typed as 16,
// closed; the program started again on it, no stored month loaded at the
// start: the roster shows May's stored days before the 16th, and a
// creation from the 16th stored over the month leaves their shifts as they
// were, row for row; the reserved days from the 16th hold.
TEST_F(ProgramJourneys, AStartAfterALaterStartDayKeepsTheMonthsStoredDaysBeforeIt) {
  ASSERT_TRUE(ranToTheEnd(run(QStringLiteral("month-then-later-start-day"), apptest::kSampleWard)));
  const QString daysBefore = QStringLiteral(
      "SELECT ID, 日付, 勤務No, 休平日 FROM T_勤務表 WHERE 日付 >= #2026/05/01# AND "
      "日付 <= #2026/05/15# ORDER BY ID, 日付");
  const QStringList stored = sampleRows(daysBefore);
  ASSERT_EQ(stored.size(), 20 * 15);
  const QStringList shifts = sampleRows(
      QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 >= #2026/05/01# AND 日付 <= "
                     "#2026/05/15# AND 勤務No <> 0"));
  ASSERT_EQ(shifts.size(), 1);

  const JourneyRun again = run(QStringLiteral("later-start-day-again"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(again));
  EXPECT_TRUE(
      again.out.contains(QStringLiteral("shown before the start day: ") + shifts[0] + u'\n'))
      << again.out.toStdString();
  EXPECT_EQ(sampleRows(daysBefore), stored);
  EXPECT_EQ(sampleRows(QStringLiteral(
                "SELECT ID, Day(日付), 勤務No, 予約 FROM T_勤務表 WHERE (ID = 102 AND 日付 = "
                "#2026/05/22#) OR (ID = 108 AND 日付 = #2026/05/20#) OR (ID = 119 AND 日付 = "
                "#2026/05/27#) ORDER BY ID")),
            (QStringList{"102|22|6|1", "108|20|1|1", "119|27|6|1"}));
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

// How a second copy of the program meets the lock of the logs: held by the
// copy that runs, or one it cannot take at all (a folder in its place), as
// on a share whose lock a second computer cannot take.
enum class LogsLock { Held, CannotBeTaken };
void PrintTo(LogsLock lock, std::ostream* os) {
  *os << (lock == LogsLock::Held ? "Held" : "CannotBeTaken");
}

class ARefusedSecondCopy : public ProgramJourneys, public testing::WithParamInterface<LogsLock> {};

// A second copy of the program started from the folder of the copy that
// runs is refused: what the first wrote to its logs stays, and the
// second's lines follow it.
TEST_P(ARefusedSecondCopy, KeepsTheLogsOfTheCopyThatRuns) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  RunningProgram first(m_folder.path(), {});
  ASSERT_TRUE(first.logged(QStringLiteral("log_boot.txt"), QStringLiteral("End Init")));
  std::map<QString, QByteArray> written;
  for (const char* name : {"log.txt", "log_boot.txt", "TimeStamp.txt"}) {
    const QString file = m_folder.path(QStringLiteral("log/") + QString::fromUtf8(name));
    written[file] = testsupport::readBytes(file);
  }
  if (GetParam() == LogsLock::CannotBeTaken) {
    // The first copy keeps its lock on the file, whatever its name.
    const QString lock = m_folder.path(QStringLiteral("log/log.ldb"));
    ASSERT_TRUE(QFile::rename(lock, lock + QStringLiteral(".taken")));
    ASSERT_TRUE(QDir().mkdir(lock));
  }
  const JourneyRun second = run(QStringLiteral("refused-base"));
  ASSERT_TRUE(second.finished && second.status == QProcess::NormalExit && second.code == 1)
      << testing::PrintToString(second);
  EXPECT_EQ(boxesShown(second).filter(QStringLiteral("使用中|")).size(), 1);
  for (const auto& [file, bytes] : written) {
    const QByteArray now = testsupport::readBytes(file);
    EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
    EXPECT_TRUE(now.startsWith(bytes)) << file.toStdString();
    EXPECT_GT(now.size(), bytes.size()) << file.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(LogsLocks, ARefusedSecondCopy,
                         testing::Values(LogsLock::Held, LogsLock::CannotBeTaken),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// Two copies started from one folder at one instant, a few times over: one
// runs, the other is refused, and the logs hold the first lines of both
// and the end of the start of the one that runs.
TEST_F(ProgramJourneys, TwoCopiesStartedAtOneInstantKeepTheFirstLinesOfBoth) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  const auto count = [&](const char* name, const QString& line) {
    return cp932::decode(testsupport::readBytes(
                             m_folder.path(QStringLiteral("log/") + QString::fromUtf8(name))))
        .count(line);
  };
  for (int n = 0; n < 10; ++n) {
    QProcess copies[2];
    for (QProcess& p : copies) start(p, QStringLiteral("refused-base"));
    // The refused one ends after its box; the other runs on.
    ASSERT_TRUE(waitWhileRunning(copies[0],
                                 [&] {
                                   copies[1].waitForFinished(0);
                                   return copies[1].state() == QProcess::NotRunning;
                                 }) ||
                copies[0].state() == QProcess::NotRunning)
        << "start " << n << ": neither copy was refused";
    QProcess& running = copies[0].state() == QProcess::NotRunning ? copies[1] : copies[0];
    QProcess& refused = &running == &copies[0] ? copies[1] : copies[0];
    const JourneyRun told = finish(refused);
    ASSERT_EQ(told.code, 1) << testing::PrintToString(told);
    EXPECT_EQ(boxesShown(told).filter(QStringLiteral("使用中|")).size(), 1);
    ASSERT_TRUE(waitWhileRunning(
        running, [&] { return count("log_boot.txt", QStringLiteral("End Init")) == 1; }))
        << "start " << n << ": " << testing::PrintToString(finish(running));
    running.kill();
    running.waitForFinished();
    EXPECT_EQ(count("log.txt", QStringLiteral(",起動\r\n")), 2) << "start " << n;
    EXPECT_EQ(count("log_boot.txt", QStringLiteral("Start Init ")), 2) << "start " << n;
    EXPECT_EQ(count("TimeStamp.txt", QStringLiteral(" 起動開始-------")), 2) << "start " << n;
    EXPECT_EQ(count("TimeStamp.txt", QStringLiteral(" データベースファイルチェック")), 2)
        << "start " << n;
  }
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

// Two programs on one data folder. The first, started with the sample
// ward, waits on the ward's hint 「作成例読込完了」 at the end of its start;
// the second, whose share_path.txt names the first's
// data folder, starts then: it is refused as a second start, and the
// first's database stays as it is (closing the second compacted it).
TEST_F(ProgramJourneys, ASecondStartIsRefusedWhileTheFirstStartWaitsOnItsBox) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
  RunningProgram first(m_folder.path(), {apptest::kSampleWard});
  ASSERT_TRUE(first.waitsOnTheRosterFilesHint());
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
  EXPECT_TRUE(first.running()) << "the first waits on its box";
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
  EXPECT_EQ(boxesShown(r).count(QStringLiteral("Tessaly|クエリを中止しました。")), 1)
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("query window: clicked 1\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("csv: n/20/\n"))) << r.out.toStdString();
}

// A custom query with a mistyped column, run from the file menu on the
// sample ward: its open error box, then シフト表作成 creates the roster at
// the first click and tells its end, as it does without the query.
TEST_F(ProgramJourneys, ACustomQueryThatFailedToOpenStopsNoLaterCreation) {
  db::Connection cn;
  ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
  ASSERT_TRUE(cn.Execute(
      QStringLiteral("UPDATE T_基本設定 SET CustomName_1 = '勤務一覧', CustomQuery_1 = ?"),
      {vb::Variant(QStringLiteral("select ID, 日付, 勤務番号 from T_勤務表"))}));
  cn.Close();
  db::lockfile::releaseAll();
  const JourneyRun r = run(QStringLiteral("custom-query-error"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  EXPECT_EQ(boxes.filter(QStringLiteral("テーブル／クエリオープンエラー|")).size(), 1)
      << r.out.toStdString();
  EXPECT_TRUE(boxes.filter(QStringLiteral("読み込めませんでした")).isEmpty())
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("told: 作成完了\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("filled: yes\n"))) << r.out.toStdString();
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

// The box the program shows when it cannot switch to `file`, as a journey
// prints it: the program's title, the file's name, why.
QString refusedSwitch(const QString& file, const QString& why) {
  return QStringLiteral("Tessaly|") + QFileInfo(file).fileName() +
         QStringLiteral(" を開けませんでした。//") + why;
}

// The error of a file in use as a box tells it: in words, without its
// number.
QString inWords(const QString& error) { return error.mid(error.indexOf(u' ') + 1); }

QString writtenElsewhere(const QString& file) {
  return QStringLiteral("3045 '") + file +
         QStringLiteral(
             "' は使用中です。ほかのプログラムが書き込みを終えてから、"
             "もう一度実行して下さい。");
}

// The program's own database held by another program for a write while a
// roster file is open: 既定のデータベース says once that it cannot open it,
// and the program stays on the roster file, which the roster window names.
// A cell edited and stored once the hold has ended goes into the roster
// file; the program's own database takes no row.
TEST_F(ProgramJourneys, ASwitchToAHeldBaseLeavesTheProgramAndItsStoresOnTheRosterFile) {
  const QString count = QStringLiteral("SELECT COUNT(*) FROM T_勤務表");
  const QStringList baseRows = rows(base(), count);
  const JourneyRun r = runWithBaseHeld(QStringLiteral("held-base-switch"), apptest::kSampleWard,
                                       QStringLiteral("the roster file is open"),
                                       QStringLiteral("the switch is answered"));
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(boxesShown(r).filter(QStringLiteral("を開けませんでした")),
            QStringList{refusedSwitch(base(), inWords(writtenElsewhere(base())))})
      << r.out.toStdString();
  EXPECT_EQ(r.out.count(QStringLiteral("on: ") + apptest::kSampleWard + u'\n'), 2)
      << r.out.toStdString();
  EXPECT_EQ(r.out.count(QStringLiteral("/拡張シフト表/") + apptest::kSampleWard + u'\n'), 2)
      << "the roster window's title names the roster file:\n"
      << r.out.toStdString();
  EXPECT_TRUE(boxesShown(r).contains(QStringLiteral("保存|保存完了！"))) << r.out.toStdString();
  const ReportedCells edited = reportedCells(r.out, QStringLiteral("edited"));
  ASSERT_EQ(edited.reported.size(), 1) << r.out.toStdString();
  EXPECT_EQ(sampleRows(edited.sql), edited.reported);
  EXPECT_EQ(rows(base(), count), baseRows);
}

// Two program folders whose 拡張シフト表 is one shared folder. The first
// program opens the sample ward and goes back to its own database; a second
// program then opens the ward and keeps it open. The first program's
// opening of the ward from the file menu, and a later start of it with the
// ward, are each refused once as in use, and leave it on its own database;
// the ward stays as the second program has it.
TEST_F(ProgramJourneys, ARosterFileAnotherProgramHasOpenIsInUseByEveryWayIn) {
  apptest::ProgramFolderCopy other;
  ASSERT_TRUE(other.isValid());
  other.copyProgram();
  other.copyParts();
  other.copyFile(QStringLiteral("Shift/App_Data/shift_db.mde"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(QFile::link(m_folder.path(QStringLiteral("拡張シフト表")),
                          other.path(QStringLiteral("拡張シフト表"))));
  QProcess journey;
  start(journey, QStringLiteral("roster-file-elsewhere"), apptest::kSampleWard);
  QString out;
  ASSERT_TRUE(tookStep(journey, out, QStringLiteral("the program is back on its own database")));

  RunningProgram second(other.path(), {apptest::kSampleWard});
  ASSERT_TRUE(second.waitsOnTheRosterFilesHint());
  ASSERT_TRUE(db::lockfile::isLockedByOther(db::lockfile::lockPathFor(m_folder.sampleWard())));
  const QByteArray ward = testsupport::readBytes(m_folder.sampleWard());
  const QString inUse = refusedSwitch(
      m_folder.sampleWard(), QStringLiteral("'") + m_folder.sampleWard() +
                                 QStringLiteral("' はほかのプログラムが開いています。"
                                                "そのプログラムがこのファイルを閉じてから、"
                                                "もう一度実行して下さい。"));
  signal("held");
  const JourneyRun back = finish(journey, out);
  ASSERT_TRUE(ranToTheEnd(back));
  EXPECT_EQ(boxesShown(back).filter(QStringLiteral("を開けませんでした")), QStringList{inUse})
      << back.out.toStdString();
  EXPECT_TRUE(back.out.contains(QStringLiteral("on: shift_db.mde\n"))) << back.out.toStdString();

  const JourneyRun again = run(QStringLiteral("open-and-close"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(again));
  EXPECT_EQ(boxesShown(again), QStringList{inUse});
  EXPECT_TRUE(again.out.contains(QStringLiteral("on: shift_db.mde\n"))) << again.out.toStdString();
  EXPECT_EQ(testsupport::readBytes(m_folder.sampleWard()), ward);
  EXPECT_TRUE(second.running()) << "the second waits on its box";
}

// Two accounts share the program folder. The first account's program takes
// the database's lock; its lock file is one that the second account may
// read but not write. A start of the second account is refused as in use
// while the first program runs, and goes on once the first was killed,
// leaving its lock file behind, also when that lock file is one the second
// account may not even read (made private after the first was killed).
struct OtherAccountCase {
  const char* name;
  bool firstRuns;
  bool privateLockFile;
};
void PrintTo(const OtherAccountCase& c, std::ostream* os) { *os << c.name; }

class LockOfAnotherAccount : public ProgramJourneys,
                             public testing::WithParamInterface<OtherAccountCase> {};

TEST_P(LockOfAnotherAccount, KeepsASecondStartOutOnlyWhileItsProgramRuns) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  RunningProgram first(m_folder.path(), {});
  ASSERT_TRUE(first.logged(QStringLiteral("log_boot.txt"), QStringLiteral("End Init")));
  const QString lock = db::lockfile::lockPathFor(base());
  if (!GetParam().firstRuns) first.kill();
  struct stat made {};
  ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &made), 0) << "the first's lock file";
  ASSERT_EQ(made.st_mode & 0777, 0644u);
  shareFolder(lock);
  if (HasFatalFailure()) return;
  // The superuser reads any file: the other account may not read a 0600
  // one; an ordinary user, none that has no mode bit.
  if (GetParam().privateLockFile) {
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), asSuperuser() ? 0600 : 0), 0);
  }

  const JourneyRun r = runAsOther(QStringLiteral("open-and-close"));
  if (GetParam().firstRuns) {
    ASSERT_TRUE(r.finished && r.status == QProcess::NormalExit && r.code == 1)
        << testing::PrintToString(r);
    EXPECT_EQ(boxesShown(r),
              QStringList{QStringLiteral("使用中|データベースは使用中です。//") + base()});
  } else {
    ASSERT_TRUE(ranToTheEnd(r));
    EXPECT_EQ(boxesShown(r), QStringList());
    EXPECT_TRUE(r.out.contains(QStringLiteral("on: shift_db.mde\n"))) << r.out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockOfAnotherAccount,
                         testing::Values(OtherAccountCase{"FirstRuns", true, false},
                                         OtherAccountCase{"FirstWasKilled", false, false},
                                         OtherAccountCase{"FirstWasKilledLeavingAPrivateLockFile",
                                                          false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log file of the program folder that the program may not write (the
// first account's, or one without a write bit): the start tells so once,
// naming the file, and the program works on to its close; the file stays
// as it was.
TEST_F(ProgramJourneys, ALogFileTheProgramMayNotWriteIsToldOnceAndEndsNothing) {
  const QString log = m_folder.path(QStringLiteral("log/log.txt"));
  ASSERT_TRUE(testsupport::writeBytes(log, "an earlier start\r\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), asSuperuser() ? 0644 : 0444), 0);
  shareFolder(log);
  if (HasFatalFailure()) return;

  const JourneyRun r = runAsOther(QStringLiteral("open-and-close"));
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(boxesShown(r), QStringList{QStringLiteral("ログ書き込み不可|ログファイル//") + log +
                                       QStringLiteral("//に書き込めません。/"
                                                      "書き込めないログは、記録せずに続けます。")});
  EXPECT_TRUE(r.out.contains(QStringLiteral("on: shift_db.mde\n"))) << r.out.toStdString();
  EXPECT_EQ(testsupport::readBytes(log), QByteArray("an earlier start\r\n"));
}

// The program's own database held by another program for a write: the
// maintenance window says so once and goes. Once the hold has ended,
// 全てインポート from the sample ward replaces every listed table: the
// members and the stored roster are the ward's.
TEST_F(ProgramJourneys, AnImportAfterTheMaintenanceWindowRefusedAHeldBaseTakesEveryTable) {
  const JourneyRun r = runWithBaseHeld(QStringLiteral("held-maintenance"), m_folder.sampleWard(),
                                       QStringLiteral("the program waits on its own database"),
                                       QStringLiteral("the maintenance window has told and gone"));
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  ASSERT_FALSE(boxes.isEmpty()) << r.out.toStdString();
  // The window's one box names the file and that another program writes it.
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("保守|データを読み込めませんでした。")))
      << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("ほかのプログラムがこのファイルに書き込み中")));
  EXPECT_TRUE(boxes[0].contains(QFileInfo(base()).fileName())) << boxes[0].toStdString();
  EXPECT_TRUE(boxes.value(1).startsWith(QStringLiteral("テーブルのインポート|")))
      << "one box before the import:\n"
      << r.out.toStdString();
  EXPECT_TRUE(boxes.last().endsWith(QStringLiteral("|インポート完了"))) << r.out.toStdString();
  for (const char* table : {"T_名簿", "T_勤務表", "T_勤務種別表"}) {
    const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table);
    EXPECT_NE(sampleRows(count), QStringList{QStringLiteral("0")}) << table;
    EXPECT_EQ(rows(base(), count), sampleRows(count)) << table;
  }
}

// The sample ward open, シフト表読込 of April while another program holds
// the file: the load says what it could not read and May stays shown;
// シフト表保存 is refused, naming the load, and stores nothing. Once the
// file is free, April loads and is stored.
TEST_F(ProgramJourneys, AMonthLoadOfAHeldFileKeepsTheRosterAndRefusesTheStoreUntilALoadSucceeds) {
  const QString days = QStringLiteral("SELECT COUNT(*) FROM T_勤務表");
  const QStringList before = sampleRows(days);
  const JourneyRun r =
      runWithBaseHeld(QStringLiteral("held-month-load"), apptest::kSampleWard,
                      QStringLiteral("the stored months window lists the month"),
                      QStringLiteral("the store is refused"), m_folder.sampleWard());
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  const QStringList told =
      boxes.filter(QStringLiteral("シフト表読込|データを読み込めませんでした。"));
  ASSERT_EQ(told.size(), 1) << r.out.toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("ほかのプログラムがこのファイルに書き込み中")))
      << told[0].toStdString();
  const QStringList refused = boxes.filter(QStringLiteral("保存できません|"));
  ASSERT_EQ(refused.size(), 1) << r.out.toStdString();
  EXPECT_TRUE(refused[0].contains(QStringLiteral("「シフト表読込」"))) << refused[0].toStdString();
  // May, shown before the load, stays shown until the load goes through.
  EXPECT_EQ(r.out.count(QStringLiteral("shown: 2026/5\n")), 2) << r.out.toStdString();
  EXPECT_TRUE(boxes.last().endsWith(QStringLiteral("|保存完了！"))) << r.out.toStdString();
  EXPECT_EQ(sampleRows(days), before);
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(m_folder.sampleWard())));
}

// The tally window's raw rows on the sample ward from April 1st, with the
// program's real message boxes: 3000000 typed into 日付 of the first row
// (101 on 4/1) and Enter, Esc, then 99 into its 勤務No and Enter, Esc. Each
// refusal is shown once and the typed value stays in its cell's editor on
// that row; the program goes on to its close; the file keeps every stored
// day as it was, and no lock is left.
TEST_F(ProgramJourneys, RefusedRawRowValuesLeftByEnterStayInTheirEditors) {
  const QString days =
      QStringLiteral("SELECT ID, 日付, 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付");
  const QStringList before = sampleRows(days);
  ASSERT_FALSE(before.isEmpty());
  const JourneyRun r = run(QStringLiteral("refused-raw-rows"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_TRUE(r.out.contains(QStringLiteral("row 1: 2026/04/01|101\n"))) << r.out.toStdString();
  const QStringList boxes = boxesShown(r);
  ASSERT_EQ(boxes.size(), 3) << r.out.toStdString();
  EXPECT_EQ(boxes.mid(1),
            (QStringList{QStringLiteral("Tessaly|-2147217887 複数ステップの操作でエラーが発生しま"
                                        "した。各状態の値を確認してください。"),
                         QStringLiteral("入力エラー|[勤務No] は 0（休み）か勤務種別の No "
                                        "を入力して下さい！")}));
  for (const char* kept : {"kept: 日付|3000000 at row 1\n", "kept: 勤務No|99 at row 1\n"})
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(kept))) << kept << r.out.toStdString();
  EXPECT_EQ(sampleRows(days), before);
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(m_folder.sampleWard())));
}

// The sample ward's newest stored month, April, kept with conditions that
// the program cannot read, and 最新シフト自動読込 on. The start says once that
// it refuses the month. A cell edited, then シフト表読込 of that month given
// up at 保存確認 and refused: the roster stays unsaved, and the close asks
// again.
TEST_F(ProgramJourneys, ARefusedMonthLoadLeavesTheRosterUnsaved) {
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
    for (const char* sql : {"UPDATE T_設定値 SET 最新シフト自動読込 = -1",
                            "UPDATE [202604_T_PrimeData] SET 作成年 = 'abc'"})
      ASSERT_TRUE(cn.Execute(QString::fromUtf8(sql)))
          << sql << ": " << cn.error().text().toStdString();
    cn.Close();
    db::lockfile::releaseAll();
  }
  const JourneyRun r = run(QStringLiteral("refused-month"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  EXPECT_EQ(boxes.filter(QRegularExpression(QStringLiteral("^読込中止\\|"))).size(), 2)
      << "once at the start, once at the load:\n"
      << r.out.toStdString();
  EXPECT_EQ(boxes.filter(QRegularExpression(QStringLiteral("^保存確認\\|"))).size(), 2)
      << "at the load and at the close:\n"
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("unsaved: yes\n"))) << r.out.toStdString();
}

// Two program folders whose 拡張シフト表 is one shared folder. In it lie
// ward_a.mde (the sample ward), link_a.mde (a symbolic link to it) and
// hard_a.mde (a hard link). The first program opens ward_a.mde and keeps it
// open while a second program tries it; once the test signals "tried", the
// first stores a cell and closes.
class SharedRosterFolder : public ProgramJourneys {
 protected:
  void SetUp() override {
    ProgramJourneys::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), ward()));
    ASSERT_EQ(::symlink(QFile::encodeName(ward()).constData(),
                        QFile::encodeName(sharedFile(QStringLiteral("link_a.mde"))).constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(ward()).constData(),
                     QFile::encodeName(sharedFile(QStringLiteral("hard_a.mde"))).constData()),
              0);
    ASSERT_TRUE(m_other.isValid());
    m_other.copyParts();
    m_other.copyFile(QStringLiteral("Shift/App_Data/shift_db.mde"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::link(m_folder.path(QStringLiteral("拡張シフト表")),
                            m_other.path(QStringLiteral("拡張シフト表"))));
  }
  QString sharedFile(const QString& name) const {
    return m_folder.path(QStringLiteral("拡張シフト表/") + name);
  }
  QString ward() const { return sharedFile(QStringLiteral("ward_a.mde")); }
  // The same file as the second program's folder names it.
  QString seenByOther(const QString& name) const {
    return m_other.path(QStringLiteral("拡張シフト表/") + name);
  }
  // The first program, on ward_a.mde.
  testing::AssertionResult startFirst() {
    start(m_first, QStringLiteral("hold-roster-file"), QStringLiteral("ward_a.mde"));
    return tookStep(m_first, m_firstOut, QStringLiteral("the roster file is open"));
  }
  // The first program's store once the second has tried, read back.
  void expectTheFirstStores() {
    signal("tried");
    const JourneyRun first = finish(m_first, m_firstOut);
    ASSERT_TRUE(ranToTheEnd(first));
    const ReportedCells edited = reportedCells(first.out, QStringLiteral("edited"));
    ASSERT_EQ(edited.reported.size(), 1) << first.out.toStdString();
    EXPECT_EQ(rows(ward(), edited.sql), edited.reported);
    EXPECT_TRUE(first.out.contains(QStringLiteral("on: ward_a.mde\n"))) << first.out.toStdString();
  }
  static QString openElsewhere(const QString& file) {
    return QStringLiteral("3045 '") + file +
           QStringLiteral(
               "' はほかのプログラムが開いています。"
               "そのプログラムがこのファイルを閉じてから、もう一度実行して下さい。");
  }

  apptest::ProgramFolderCopy m_other;
  QProcess m_first;
  QString m_firstOut;
};

// The ways a second program reaches the first's files by another name.
enum class WayIn { FileMenu, CommandLine, Base };
struct OtherName {
  const char* name;
  bool hardLink;  // else a symbolic link
  WayIn way;
};
void PrintTo(const OtherName& c, std::ostream* os) { *os << c.name; }

class OneFileByEveryName : public SharedRosterFolder,
                           public testing::WithParamInterface<OtherName> {};

// A roster file, or the program's own database, that the first program has
// open is in use to the second by every other name of it: the roster file
// is refused once and leaves the second on its own database; a start on a
// data root whose database is a link to the first's base is refused as a
// second start. The first's store afterwards is in its file.
TEST_P(OneFileByEveryName, IsInUseToASecondProgramAndTheFirstsStoreStays) {
  const OtherName& c = GetParam();
  ASSERT_TRUE(startFirst());
  if (c.way == WayIn::Base) {
    const QString root = m_other.path(QStringLiteral("root"));
    const QString linked = root + QStringLiteral("/App_Data/shift_db.mde");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/App_Data")));
    const QByteArray target = QFile::encodeName(base()), name = QFile::encodeName(linked);
    ASSERT_EQ(c.hardLink ? ::link(target.constData(), name.constData())
                         : ::symlink(target.constData(), name.constData()),
              0);
    ASSERT_TRUE(
        testsupport::writeBytes(m_other.path(QStringLiteral("share_path.txt")), root.toUtf8()));
    const QByteArray before = testsupport::readBytes(base());
    const JourneyRun second = run(QStringLiteral("refused-base"), {}, m_other.path());
    ASSERT_TRUE(second.finished && second.status == QProcess::NormalExit && second.code == 1)
        << testing::PrintToString(second);
    EXPECT_EQ(boxesShown(second),
              QStringList{QStringLiteral("使用中|データベースは使用中です。//") + linked});
    EXPECT_EQ(testsupport::readBytes(base()), before);
  } else {
    const QString name = c.hardLink ? QStringLiteral("hard_a.mde") : QStringLiteral("link_a.mde");
    const JourneyRun second = run(
        c.way == WayIn::FileMenu ? QStringLiteral("open-named") : QStringLiteral("open-and-close"),
        name, m_other.path());
    ASSERT_TRUE(ranToTheEnd(second));
    EXPECT_EQ(
        boxesShown(second),
        QStringList{refusedSwitch(seenByOther(name), inWords(openElsewhere(seenByOther(name))))});
    EXPECT_TRUE(second.out.contains(QStringLiteral("on: shift_db.mde\n")))
        << second.out.toStdString();
  }
  expectTheFirstStores();
}

INSTANTIATE_TEST_SUITE_P(
    Names, OneFileByEveryName,
    testing::Values(OtherName{"SymbolicLinkFromTheFileMenu", false, WayIn::FileMenu},
                    OtherName{"HardLinkFromTheFileMenu", true, WayIn::FileMenu},
                    OtherName{"SymbolicLinkOnTheCommandLine", false, WayIn::CommandLine},
                    OtherName{"HardLinkOnTheCommandLine", true, WayIn::CommandLine},
                    OtherName{"SymbolicLinkAsTheBase", false, WayIn::Base},
                    OtherName{"HardLinkAsTheBase", true, WayIn::Base}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileChange {
  const char* name;
  const char* journey;
};
void PrintTo(const FileChange& c, std::ostream* os) { *os << c.name; }

class AFileAnotherProgramHolds : public SharedRosterFolder,
                                 public testing::WithParamInterface<FileChange> {};

// The roster files window of the second program: 削除 and 名前の変更 of the
// file the first program has open are refused once, naming it as in use;
// the file stays under its name, no other name appears, and the first's
// store afterwards is in it.
TEST_P(AFileAnotherProgramHolds, IsNeitherDeletedNorRenamedByASecondProgram) {
  ASSERT_TRUE(startFirst());
  const JourneyRun second =
      run(QString::fromUtf8(GetParam().journey), QStringLiteral("ward_a.mde"), m_other.path());
  ASSERT_TRUE(ranToTheEnd(second));
  EXPECT_EQ(boxesShown(second).filter(QStringLiteral("使用中|")),
            QStringList{QStringLiteral("使用中|") +
                        inWords(openElsewhere(seenByOther(QStringLiteral("ward_a.mde"))))})
      << second.out.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("listed: yes\n"))) << second.out.toStdString();
  EXPECT_TRUE(QFileInfo(ward()).isFile());
  EXPECT_FALSE(QFileInfo::exists(sharedFile(QStringLiteral("renamed.mde"))));
  expectTheFirstStores();
}

INSTANTIATE_TEST_SUITE_P(Changes, AFileAnotherProgramHolds,
                         testing::Values(FileChange{"Delete", "delete-named"},
                                         FileChange{"Rename", "rename-named"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three automatic backups of the second program, kept one generation, the
// oldest opened by the first program as held.mde of the shared 拡張シフト表
// (a link to the backup). The second's start makes its own backup and
// keeps it and the held one, passing the held one over in log.txt, and
// prunes the other two; its backup window's 削除 of the held one is refused
// once, naming it as in use. The first's store afterwards is in the backup.
TEST_F(SharedRosterFolder, ABackupAnotherProgramHoldsIsNeitherDeletedNorPrunedBySecond) {
  const QString backups = m_other.path(QStringLiteral("Shift/BackUp"));
  ASSERT_TRUE(QDir().mkpath(backups));
  QStringList copies;
  for (int day = 1; day <= 3; ++day) {
    copies << backups + QStringLiteral("/Shift_Db_2025120%1_0800.mde").arg(day);
    ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), copies.back()));
    QFile f(copies.back());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2025, 12, day), QTime(8, 0)), QFileDevice::FileModificationTime);
  }
  ASSERT_TRUE(testsupport::writeBytes(
      backups + QStringLiteral("/設定.txt"),
      cp932::encode(QStringLiteral("最小更新時間 = 1\r\n最大世代数 = 1\r\n"))));
  const QString held = copies[0];
  ASSERT_TRUE(QFile::link(held, sharedFile(QStringLiteral("held.mde"))));
  start(m_first, QStringLiteral("hold-roster-file"), QStringLiteral("held.mde"));
  ASSERT_TRUE(tookStep(m_first, m_firstOut, QStringLiteral("the roster file is open")));
  // The first program's lock of the file, on the byte the program's lock
  // takes: a lock of an open file description, of no process.
  const std::optional<testsupport::WriteLock> lock =
      testsupport::writeLockOn(held, 0x40000000 + 1024);
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(lock->holder, -1);
  // Still the oldest copy, as a file the first program has only read since.
  {
    QFile f(held);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2025, 12, 1), QTime(8, 0)), QFileDevice::FileModificationTime);
  }

  const JourneyRun second =
      run(QStringLiteral("delete-backup"), QFileInfo(held).fileName(), m_other.path());
  ASSERT_TRUE(ranToTheEnd(second));
  EXPECT_EQ(boxesShown(second).filter(QStringLiteral("使用中|")),
            QStringList{QStringLiteral("使用中|") + inWords(openElsewhere(held))})
      << second.out.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("listed: yes\n"))) << second.out.toStdString();
  EXPECT_TRUE(QFileInfo(held).isFile());
  const QStringList left = QDir(backups).entryList({QStringLiteral("*.mde")}, QDir::Files);
  EXPECT_EQ(left.size(), 2) << left.join(u' ').toStdString();
  EXPECT_TRUE(left.contains(QFileInfo(held).fileName()));
  EXPECT_FALSE(left.contains(QFileInfo(copies[1]).fileName()));
  EXPECT_FALSE(left.contains(QFileInfo(copies[2]).fileName()));
  const QString log =
      cp932::decode(testsupport::readBytes(m_other.path(QStringLiteral("log/log.txt"))));
  EXPECT_TRUE(log.contains(QStringLiteral("自動バックアップ %1 はほかのプログラムが開いているため、"
                                          "削除しませんでした。")
                               .arg(held)))
      << log.toStdString();

  signal("tried");
  const JourneyRun first = finish(m_first, m_firstOut);
  ASSERT_TRUE(ranToTheEnd(first));
  const ReportedCells edited = reportedCells(first.out, QStringLiteral("edited"));
  ASSERT_EQ(edited.reported.size(), 1) << first.out.toStdString();
  EXPECT_EQ(rows(held, edited.sql), edited.reported);
}

// A program folder whose path runs past 512 bytes (four folders of fifty
// Japanese characters): a start with the sample ward opens the ward, the
// program's own database keeps the folder whole, and a manual backup made
// there is restored.
TEST_F(ProgramJourneys, AProgramFolderOfALongPathOpensItsFilesAndRestoresItsBackup) {
  const QString folder = QString(50, QChar(u'長'));
  apptest::ProgramFolderCopy deep(QStringList(4, folder).join(u'/'));
  ASSERT_TRUE(deep.isValid());
  deep.copyBuilt();
  if (HasFatalFailure()) return;
  ASSERT_GT(QFile::encodeName(deep.path()).size(), 600);
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(deep.sampleWard())) << cn.error().text().toStdString();
    ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_動作_間 SET 時間 = 0")));
    cn.Close();
    db::lockfile::releaseAll();
  }
  const JourneyRun ward = run(QStringLiteral("open-and-close"), apptest::kSampleWard, deep.path());
  ASSERT_TRUE(ranToTheEnd(ward));
  EXPECT_TRUE(ward.out.contains(QStringLiteral("on: ") + apptest::kSampleWard + u'\n'))
      << ward.out.toStdString();
  EXPECT_EQ(rows(deep.path(QStringLiteral("Shift/App_Data/shift_db.mde")),
                 QStringLiteral("select AppPath from T_PrimeData")),
            QStringList{deep.path()});

  const JourneyRun backup = run(QStringLiteral("shared-backup"), {}, deep.path());
  ASSERT_TRUE(ranToTheEnd(backup));
  const QStringList boxes = boxesShown(backup);
  ASSERT_EQ(boxes.size(), 3) << backup.out.toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("手動バックアップ完了！")))
      << boxes[0].toStdString();
  EXPECT_TRUE(boxes[2].contains(QStringLiteral("復元完了！"))) << boxes[2].toStdString();
}

// The windows left open beside the roster window, with the real windows on
// the sample ward and a second ward 第一病棟.mde as it ships (April stored).
// The tally's first raw row, edited after the roster window stored May
// again, changes the stored day of the member and day it showed; the
// calendar of 佐藤, picked in the person sheet after 名簿設定 moved 佐藤,
// shows 佐藤's stored May; the stored-months window, left open while
// 第一病棟.mde was opened, names and lists that file, and its delete of
// April reaches that file alone.
TEST_F(ProgramJourneys, WindowsLeftOpenFollowWhatAnotherWindowChanged) {
  const QString other = m_folder.path(QStringLiteral("拡張シフト表/第一病棟.mde"));
  ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), other));
  const JourneyRun r = run(QStringLiteral("windows-left-open"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  for (const QString& box : boxesShown(r))
    EXPECT_FALSE(box.contains(QStringLiteral("エラー"))) << box.toStdString();

  const QRegularExpression tally(QStringLiteral("tally: (\\d+)\\|(\\d{4}/\\d\\d/\\d\\d)\\|2\n"));
  const QRegularExpressionMatch edited = tally.match(r.out);
  ASSERT_TRUE(edited.hasMatch()) << r.out.toStdString();
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = %1 AND 日付 = #%2#")
                           .arg(edited.captured(1), edited.captured(2))),
            QStringList{QStringLiteral("2")});

  QStringList calendar;
  for (const QString& line : r.out.split(u'\n'))
    if (line.startsWith(QStringLiteral("calendar: "))) calendar << line.mid(10);
  ASSERT_EQ(calendar.size(), 31) << r.out.toStdString();
  EXPECT_TRUE(calendar[0].startsWith(QStringLiteral("101|"))) << calendar[0].toStdString();
  QStringList stored = sampleRows(QStringLiteral(
      "SELECT ID, Day(日付), 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 >= #2026/05/01# "
      "ORDER BY 日付"));
  EXPECT_EQ(calendar, stored);

  EXPECT_TRUE(
      r.out.contains(QStringLiteral("listed: 既存シフト読込　第一病棟.mde|2026/04/01 600\n")))
      << r.out.toStdString();
  const QString april = QStringLiteral(
      "SELECT COUNT(*) FROM T_勤務表 WHERE 日付 BETWEEN #2026/04/01# AND #2026/04/30#");
  EXPECT_EQ(rows(other, april), QStringList{QStringLiteral("0")});
  EXPECT_EQ(sampleRows(april), QStringList{QStringLiteral("600")});
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 >= #2026/05/01#")),
            QStringList{QStringLiteral("620")});
}

// Copies left open, with the real windows on the sample ward in best-
// candidate mode. 予約設定, opened on April with 希 typed for 101 on the
// 3rd, refuses its save after May was loaded from the stored-months window
// left open: May keeps its five reservations and nothing of April's 希
// lands on another member. The candidate list left open restores candidate
// 2 after 遅番 3 → 8 and 夜勤 4 → 3 with every cell under its type's new
// number, and refuses it once 希 was reserved for 101 on the 4th: May is
// stored as the candidate holds it, each type under its new number, and
// 101's 4th as the reservation.
TEST_F(ProgramJourneys, CopiesLeftOpenCheckWhatTheyReadBeforeTheyWrite) {
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(m_folder.sampleWard()));
    for (const char* sql : {"UPDATE T_設定値 SET 作成時間上限 = 5"})
      ASSERT_TRUE(cn.runNative(QString::fromUtf8(sql))) << sql;
    cn.Close();
    db::lockfile::releaseAll();
  }
  const JourneyRun r = run(QStringLiteral("copies-left-open"), apptest::kSampleWard);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  const auto shown = [&boxes](const QString& title, const QString& names) {
    return std::any_of(boxes.cbegin(), boxes.cend(), [&](const QString& b) {
      return b.startsWith(title + u'|') && b.contains(names);
    });
  };
  EXPECT_TRUE(shown(QStringLiteral("保存できません"), QStringLiteral("表示中の月")))
      << r.out.toStdString();
  EXPECT_TRUE(shown(QStringLiteral("復元できません"), QStringLiteral("予約勤務")))
      << r.out.toStdString();

  // May's own five reservations and 101's 希 on the 4th, nothing else of 101.
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT COUNT(*) FROM T_Work_予約 WHERE Id <> 101")),
            QStringList{QStringLiteral("5")});
  EXPECT_EQ(sampleRows(QStringLiteral("SELECT 勤務 FROM T_Work_予約 WHERE Id = 101")),
            QStringList{QStringLiteral("6")});

  // May stored as candidate 2 holds it, each type under its new number.
  QMap<QString, QString> stored;
  for (const QString& row : sampleRows(QStringLiteral(
           "SELECT ID, Day(日付), 勤務No FROM T_勤務表 WHERE 日付 >= #2026/05/01# AND "
           "日付 <= #2026/05/31#")))
    stored[row.section(u'|', 0, 1)] = row.section(u'|', 2);
  int cells = 0;
  for (const QString& line : r.out.split(u'\n')) {
    if (!line.startsWith(QStringLiteral("candidate: "))) continue;
    const QStringList f = line.mid(11).split(u'|');
    ++cells;
    const int no = f[2].toInt();
    const int now = no == 3 ? 8 : no == 4 ? 3 : no;
    const QString key = f[0] + u'|' + f[1];
    if (key == u"101|4") {
      EXPECT_EQ(stored.value(key), QStringLiteral("6")) << "101's reserved 4th";
      continue;
    }
    EXPECT_EQ(stored.value(key, QStringLiteral("0")).toInt(), std::max(now, 0))
        << key.toStdString();
  }
  EXPECT_EQ(cells, 20 * 31) << r.out.toStdString();
}

// The close boxes of the control window and the roster window while 予約設定
// waits with 日 typed on 101 × the 1st: the program goes on, and the typing
// is stored by the window's 保存 after them.
TEST_F(ProgramJourneys, CloseBoxesWhileTheReservationsWindowWaitsEndNothing) {
  const QString reservations = QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id");
  QStringList expected = sampleRows(reservations);
  const JourneyRun r = run(QStringLiteral("close-while-waiting"));
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_EQ(expected.size(), 5);
  expected.prepend(QStringLiteral("101|1|1"));  // 日 is type 1
  EXPECT_EQ(sampleRows(reservations), expected);
}

// Every window the control window, the roster window and the option menus
// open, on the sample ward, left by each of its buttons that leave it, the
// title bar's close box and Esc (a window that Esc leaves open is then
// closed by its close box), with the real program: the program lives, and
// the file holds what it held before the window opened, but for what the
// window was asked to store (保存) and the one rewrite of the unavailable
// shifts in the window's own keying at their first closing.
struct LeavingCase {
  const char* name;
  const char* opener;  // a control's name ("name:index" for an item of a list)
  const char* way;     // "button:caption", "close-box" or "esc"
  // What the way out may write: "" nothing, "*" whatever the window was
  // asked to store, else the one setting "table|column=before|column=after".
  const char* writes = "";
};
void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class EveryWindowLeft : public ProgramJourneys, public testing::WithParamInterface<LeavingCase> {};

TEST_P(EveryWindowLeft, KeepsTheProgramAndWritesOnlyWhatItWasAskedTo) {
  const LeavingCase& c = GetParam();
  const JourneyRun r = run(QStringLiteral("leave-window"),
                           QString::fromUtf8(c.opener) + u'|' + QString::fromUtf8(c.way));
  ASSERT_TRUE(ranToTheEnd(r));
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nwindow: "))) << r.out.toStdString();
  if (std::string_view(c.writes) == "*") return;
  QStringList written;
  for (const QString& line : r.out.split(u'\n'))
    if (line.startsWith(QStringLiteral("written: "))) written << line.mid(9);
  QStringList allowed;
  if (*c.writes) {
    const QStringList parts = QString::fromUtf8(c.writes).split(u'|');
    allowed = {parts[0] + QStringLiteral("|-") + parts[1],
               parts[0] + QStringLiteral("|+") + parts[2]};
  }
  EXPECT_EQ(written, allowed) << r.out.toStdString();
}

// The rewrite of the unavailable shifts at their first closing.
constexpr const char* kUnavailRekeyed = "T_基本設定|不可_NUM_FLAG=0|不可_NUM_FLAG=1";

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindowLeft,
    testing::Values(
        LeavingCase{"UnavailableSaved", "cmd個人不可設定", "button:保存", "*"},
        LeavingCase{"UnavailableCancelled", "cmd個人不可設定", "button:キャンセル",
                    kUnavailRekeyed},
        LeavingCase{"UnavailableByCloseBox", "cmd個人不可設定", "close-box", kUnavailRekeyed},
        LeavingCase{"UnavailableByEsc", "cmd個人不可設定", "esc", kUnavailRekeyed},
        LeavingCase{"ReservationsSaved", "cmd個人予約設定", "button:保存", "*"},
        LeavingCase{"ReservationsCancelled", "cmd個人予約設定", "button:キャンセル"},
        LeavingCase{"ReservationsByCloseBox", "cmd個人予約設定", "close-box"},
        LeavingCase{"ReservationsByEsc", "cmd個人予約設定", "esc"},
        LeavingCase{"StaffingSaved", "cmd要員設定", "button:保存", "*"},
        LeavingCase{"StaffingCancelled", "cmd要員設定", "button:キャンセル"},
        LeavingCase{"StaffingByCloseBox", "cmd要員設定", "close-box"},
        LeavingCase{"StaffingByEsc", "cmd要員設定", "esc"},
        LeavingCase{"ShiftTypesClosed", "cmd勤務種別設定", "button:閉じる"},
        LeavingCase{"ShiftTypesByCloseBox", "cmd勤務種別設定", "close-box"},
        LeavingCase{"ShiftTypesByEsc", "cmd勤務種別設定", "esc"},
        LeavingCase{"SettingsClosed", "cmd作成日設定", "button:閉じる"},
        LeavingCase{"SettingsByCloseBox", "cmd作成日設定", "close-box"},
        LeavingCase{"SettingsByEsc", "cmd作成日設定", "esc"},
        LeavingCase{"StoredMonthsClosed", "mnuシフト表読込", "button:閉じる"},
        LeavingCase{"StoredMonthsByCloseBox", "mnuシフト表読込", "close-box"},
        LeavingCase{"StoredMonthsByEsc", "mnuシフト表読込", "esc"},
        LeavingCase{"WebsiteClosed", "mnuCreateHtml", "button:閉じる"},
        LeavingCase{"WebsiteByCloseBox", "mnuCreateHtml", "close-box"},
        LeavingCase{"WebsiteByEsc", "mnuCreateHtml", "esc"},
        LeavingCase{"RosterFilesCancelled", "mnu作成例の読込", "button:キャンセル"},
        LeavingCase{"RosterFilesByCloseBox", "mnu作成例の読込", "close-box"},
        LeavingCase{"RosterFilesByEsc", "mnu作成例の読込", "esc"},
        LeavingCase{"PlannedDaysSaved", "mnu月間休数", "button:保存", "*"},
        LeavingCase{"PlannedDaysCancelled", "mnu月間休数", "button:キャンセル"},
        LeavingCase{"PlannedDaysByCloseBox", "mnu月間休数", "close-box"},
        LeavingCase{"PlannedDaysByEsc", "mnu月間休数", "esc"},
        LeavingCase{"TallyClosed", "mnu集計表", "button:閉じる"},
        LeavingCase{"TallyByCloseBox", "mnu集計表", "close-box"},
        LeavingCase{"TallyByEsc", "mnu集計表", "esc"},
        LeavingCase{"StaffRosterClosed", "mnu名簿設定", "button:閉じる"},
        LeavingCase{"StaffRosterByCloseBox", "mnu名簿設定", "close-box"},
        LeavingCase{"StaffRosterByEsc", "mnu名簿設定", "esc"},
        LeavingCase{"GroupsClosed", "mnuグループ設定", "button:閉じる"},
        LeavingCase{"GroupsByCloseBox", "mnuグループ設定", "close-box"},
        LeavingCase{"ScriptFunctionsByCloseBox", "mnuDebug_ScriptFunction1", "close-box"},
        LeavingCase{"ScriptFunctionsByEsc", "mnuDebug_ScriptFunction1", "esc"},
        LeavingCase{"JudgementClosed", "mnu勤務可能判定", "button:閉じる"},
        LeavingCase{"JudgementByCloseBox", "mnu勤務可能判定", "close-box"},
        LeavingCase{"JudgementByEsc", "mnu勤務可能判定", "esc"},
        LeavingCase{"OptimiserCancelled", "mnuOptimize:0", "button:キャンセル"},
        LeavingCase{"OptimiserByCloseBox", "mnuOptimize:0", "close-box"},
        LeavingCase{"OptimiserByEsc", "mnuOptimize:0", "esc"},
        LeavingCase{"MaintenanceClosed", "mnu保守タブ:0", "button:閉じる"},
        LeavingCase{"MaintenanceByCloseBox", "mnu保守タブ:0", "close-box"},
        LeavingCase{"MaintenanceByEsc", "mnu保守タブ:0", "esc"},
        LeavingCase{"PaletteClosed", "mnu保守タブ:1", "button:閉じる"},
        LeavingCase{"ResetTabClosed", "mnu保守タブ:2", "button:閉じる"},
        LeavingCase{"OtherTabClosed", "mnu保守タブ:3", "button:閉じる"},
        LeavingCase{"BackupsClosed", "mnuBackup", "button:閉じる"},
        LeavingCase{"BackupsByCloseBox", "mnuBackup", "close-box"},
        LeavingCase{"BackupsByEsc", "mnuBackup", "esc"},
        LeavingCase{"AboutOk", "mnuVersion", "button:OK"},
        LeavingCase{"AboutByCloseBox", "mnuVersion", "close-box"},
        LeavingCase{"AboutByEsc", "mnuVersion", "esc"},
        LeavingCase{"ResultListClosed", "mnuChkAllAlert", "button:閉じる"},
        LeavingCase{"ResultListByCloseBox", "mnuChkAllAlert", "close-box"},
        LeavingCase{"ResultListByEsc", "mnuChkAllAlert", "esc"},
        LeavingCase{"StaffingCheckOk", "mnuChkYoin", "button:Ok"},
        LeavingCase{"StaffingCheckByCloseBox", "mnuChkYoin", "close-box"},
        LeavingCase{"SpreadAnalysisOk", "mnu勤務分散解析", "button:Ok"},
        LeavingCase{"ConsecutiveHolidaysByEsc", "mnuChkConsHolidays", "esc"},
        LeavingCase{"ConditionSummaryOk", "mnu設定条件値ログ表示", "button:Ok"},
        LeavingCase{"CombinationCountsCancelled", "mnu組合せ回数一覧", "button:キャンセル"},
        LeavingCase{"SwappableByEsc", "mnu交換可能勤務一覧", "esc"},
        LeavingCase{"AdjustableCancelled", "chk勤務日数調整可否一覧", "button:キャンセル"},
        LeavingCase{"WeeklyDaysByEsc", "mnuChk週間勤務日数一覧", "esc"},
        LeavingCase{"ImportFolderCancelled", "mnuImportData", "button:キャンセル"},
        LeavingCase{"SheetBackToTheRoster", "roster:集計表", "button:シフト表に戻る"},
        LeavingCase{"SheetByCloseBox", "roster:集計表", "close-box"},
        LeavingCase{"SheetByEsc", "roster:集計表", "esc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program's hold of the file at 閉じる of 作成日・動作設定.
struct HoldAtClose {
  const char* name;
  const char* sql;    // that begins it
  const char* shown;  // the month the roster shows afterwards
  int reloadBoxes;    // boxes titled 作成期間の変更
  const char* told;   // the one box (title|text) that tells of the hold; none
                      // when the reload goes through
};
void PrintTo(const HoldAtClose& h, std::ostream* os) { *os << h.name; }

class AHoldAfterARefusedSecondCopy : public ProgramJourneys,
                                     public testing::WithParamInterface<HoldAtClose> {};

// On the sample ward, June picked in 作成日・動作設定 and the window left
// open; a second copy of the program started from the same program folder
// meanwhile and refused as a second start (one that answers its box, one
// left on it); then 閉じる while another program holds the file. A write
// stops the reload, told in one box, which says that the file holds June
// and the roster May; a read lets June load, and nothing is told: the
// reload only reads.
TEST_P(AHoldAfterARefusedSecondCopy, IsToldInABox) {
  m_folder.copyProgram();
  if (HasFatalFailure()) return;
  QProcess p;
  start(p, QStringLiteral("period-pick-left-open"), apptest::kSampleWard);
  QString out;
  ASSERT_TRUE(tookStep(p, out, QStringLiteral("June is picked")));
  const JourneyRun second = run(QStringLiteral("refused-base"));
  ASSERT_TRUE(second.finished && second.status == QProcess::NormalExit && second.code == 1)
      << testing::PrintToString(second);
  EXPECT_EQ(boxesShown(second).filter(QStringLiteral("使用中|")).size(), 1);
  RunningProgram third(m_folder.path(), {});
  ASSERT_TRUE(third.logged(QStringLiteral("TimeStamp.txt"),
                           QStringLiteral("データベースファイルチェック")));
  {
    const testsupport::OtherProcessWriter other(m_folder.sampleWard(), GetParam().sql);
    signal("held");
    EXPECT_TRUE(tookStep(p, out, QStringLiteral("the settings window is closed")));
  }
  signal("released");
  const JourneyRun r = finish(p, out);
  ASSERT_TRUE(ranToTheEnd(r));
  const QStringList boxes = boxesShown(r);
  EXPECT_EQ(boxes.filter(QStringLiteral("作成期間の変更|")).size(), GetParam().reloadBoxes)
      << r.out.toStdString();
  if (GetParam().told) {
    EXPECT_EQ(boxes.filter(QRegularExpression(QString::fromUtf8(GetParam().told))).size(), 1)
        << r.out.toStdString();
  } else {
    EXPECT_TRUE(!boxes.isEmpty() && boxes.last().startsWith(QStringLiteral("日付変更時のご注意|")))
        << "no box after the pick's notice: " << r.out.toStdString();
  }
  EXPECT_TRUE(
      r.out.contains(QStringLiteral("shown: ") + QString::fromUtf8(GetParam().shown) + u'\n'))
      << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Holds, AHoldAfterARefusedSecondCopy,
    testing::Values(HoldAtClose{"AWrite", "BEGIN EXCLUSIVE", "2026/5", 1,
                                "^作成期間の変更\\|.*ファイルの作成期間は2026年6月になっています"},
                    HoldAtClose{"ARead", "BEGIN; SELECT count(*) FROM T_勤務表", "2026/6", 0,
                                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
