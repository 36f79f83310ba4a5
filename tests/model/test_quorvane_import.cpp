// The import from Quorvane on SQLite sources shaped like its "集計.mdb",
// handed to the import in place of the converted file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>

#include "common/shell_procedures.h"
#include "common/system_info.h"
#include "common/text_file.h"
#include "common/vb_error.h"
#include "db/access_file.h"
#include "db/first_db_fixture.h"
#include "model/quorvane_import.h"
#include "model/quorvane_tables.h"
#include "support/case_printer.h"
#include "support/killed_child.h"
#include "support/quorvane_source.h"

namespace {

using namespace Qt::StringLiterals;
using testsupport::QuorvaneSource;

// The progress texts in the order the user sees them.
const QStringList kProgress = {
    u"初期化中・・・・"_s,           u"各種設定値読込中・・・・"_s,
    u"グループ読込中・・・・"_s,     u"名簿読込中・・・・"_s,
    u"予定休み数読込中・・・・"_s,   u"勤務種別読込中・・・・"_s,
    u"連続不可勤務読込中・・・・"_s, u"連続パターン読込中・・・・"_s,
    u"勤務表読込中・・・・"_s,       u"必要最少人数読込中・・・・"_s,
    u"要員設定読込中・・・・"_s,     u"組み合わせ禁止必須読込中・・・・"_s,
    u"不可勤務読込中・・・・"_s,     u"予約勤務読込中・・・・"_s,
    u"情報更新中・・・・"_s,
};

// Shared base of the import tests. SetUp seeds old rows, a test writes a source file, and
// model::ImportData runs with hooks that replace the availability check, the folder picker and the
// conversion. The tests then compare database dumps, scripted boxes, progress texts and recorded
// shell calls. The members at the end are filled by the hooks, so they tell how far an import got.
class QuorvaneImport : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    ui::resetRecordingShellProcedures();
    // Data of the database before the import, so that a restore shows.
    exec(u"INSERT INTO T_グループ (グループNo, グループ名, 色) VALUES (7, '旧', 3)"_s);
    exec(u"INSERT INTO T_名簿 (ID, 氏名, グループNo) VALUES (77, '旧職員', 7)"_s);
    // The complete source brings 2023 as 作成年, so 2030 in a later dump means the old row is still
    // there or was put back.
    exec(u"UPDATE T_PrimeData SET 作成年 = 2030"_s);
    ASSERT_TRUE(QDir().mkpath(sourceFolder()));
  }

  QString sourceFolder() const { return m_dir.path() + u"/Quorvane/シフト表作成/病棟"_s; }
  QString sourceFile() const { return sourceFolder() + u"/集計.mdb"_s; }
  // write() returns an error text, empty on success; comparing it with QString() puts that text
  // into the failure message.
  void writeSource(const QuorvaneSource& source) {
    ASSERT_EQ(source.write(sourceFile()), QString());
  }

  // Picks the folders in turn (then cancels) and copies the SQLite source in
  // place of the conversion.
  model::QuorvaneImportHooks hooks(QStringList folders) {
    model::QuorvaneImportHooks h;
    h.available = [] { return true; };
    // The list is captured by value and the lambda is mutable, so successive calls use it up:
    // {wrong, right} gives wrong, then right, then an empty string, which stands for Cancel. The
    // hooks also capture this and must not outlive the fixture.
    h.pickFolder = [this, folders](const QString&, const QString& start) mutable {
      m_pickerStarts << start;
      return folders.isEmpty() ? QString() : folders.takeFirst();
    };
    // Follows the contract of the real conversion: an empty string is success, any other text is
    // the error. QFile::copy does not overwrite, so a target name that is already taken also ends
    // as "copy failed".
    h.convert = [this](const QString& mdb, const QString& sqlite) {
      ++m_conversions;
      m_convertedTo = sqlite;
      return QFile::copy(mdb, sqlite) ? QString() : u"copy failed"_s;
    };
    return h;
  }

  // Every table of the database, row by row.
  QStringList snapshot() {
    // Opens the shared connection before reading, since ImportData may have run since the last
    // query.
    EXPECT_EQ(db::CnOpen(), 0);
    QStringList all;
    for (const QString& t :
         rows(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s)) {
      // The heading makes an empty table visible too, so a table that vanished and a table that
      // lost its rows give different dumps.
      all << u"== "_s + t;
      // The rows come in SQLite's own scan order. Two snapshots are equal when the tables and
      // their rows match in that order as well, which suits a check that the database was put
      // back.
      all << rows(u"SELECT * FROM ["_s + t + u']');
    }
    return all;
  }

  // The pattern matches the numbered names as well: shift_db.mde_tmp, shift_db.mde_tmp1 and so on.
  QStringList copiesLeft() const {
    return QDir(m_dir.path() + u"/Shift/App_Data"_s).entryList({u"*_tmp*"_s}, QDir::Files);
  }
  // Empty splash texts are dropped, so the result can be compared directly with kProgress or a
  // leading part of it.
  QStringList progressShown() {
    QStringList texts = m_ui->texts(u"splash"_s);
    texts.removeAll(QString());
    return texts;
  }
  QStringList boxTitles() { return m_ui->titles(u"msgBox"_s); }
  // Renders a recorded call as name(arg1,arg2), for example InitMenu(False), so that order and
  // arguments are checked in one comparison.
  QStringList shellCalls() const {
    QStringList names;
    for (const auto& c : ui::recordingShellProcedures().calls)
      names << c.name + u'(' + c.args.join(u',') + u')';
    return names;
  }

  QStringList m_pickerStarts;
  int m_conversions = 0;
  QString m_convertedTo;
};

// ImportData returns -1 for a completed import and 0 for one that was cancelled or failed. The
// queries below compare whole result lists where they can, so an old row left behind, such as
// group 7 or member 77, fails the test just as a lost new one does.
TEST_F(QuorvaneImport, ACompleteSourceReplacesAllDataStepByStep) {
  writeSource(QuorvaneSource::complete());
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::ImportData(hooks({sourceFolder()})), -1);

  EXPECT_EQ(progressShown(), kProgress);
  // last() is used because the confirmation question is recorded in the same list before this
  // message.
  EXPECT_EQ(m_ui->texts(u"msgBox"_s).last(), u"データのインポートを完了しました！"_s);
  EXPECT_EQ(shellCalls(), QStringList({u"シフト保存確認()"_s, u"初期化()"_s,
                                       u"強制情報更新(True)"_s, u"InitMenu(False)"_s}));
  EXPECT_EQ(copiesLeft(), QStringList());

  EXPECT_EQ(rows(u"SELECT グループNo, グループ名, 色 FROM T_グループ ORDER BY 1"_s),
            QStringList({u"1|Aチーム|4"_s, u"2|Bチーム|0"_s}));
  EXPECT_EQ(rows(u"SELECT ID, 氏名, フリガナ, グループNo FROM T_名簿 ORDER BY 1"_s),
            QStringList({u"1001|職員0|ショクイン|1"_s, u"1002|職員1|ショクイン|2"_s,
                         u"1003|職員2|ショクイン|1"_s}));
  // An empty time in the source has to arrive as NULL, which the dump writes as <null>, and not as
  // 0:00:00.
  EXPECT_EQ(
      rows(
          u"SELECT No, 色, 区分, 回数上限, 間隔, 開始時刻, 休憩2開始 FROM T_勤務種別表 ORDER BY 1"_s),
      QStringList({u"1|4|1|21|2|8:30:00|<null>"_s, u"2|16|1|22|4|8:30:00|<null>"_s,
                   u"3|2|1|23|6|8:30:00|<null>"_s}));
  // The pattern columns hold bit masks, not shift numbers: shift n is 1 << (n - 1), so 2, 4 and 16
  // stand for shifts 2, 3 and 5, and an unused place is 0.
  EXPECT_EQ(rows(u"SELECT d1, d2, d3, d4, d5 FROM T_KinsiPattern"_s),
            QStringList({u"2|4|16|0|0"_s}));
  EXPECT_EQ(rows(u"SELECT d1, d2 FROM T_HissuPattern"_s), QStringList({u"4|1"_s}));
  // Three members with 30 days each in April 2023 give 90 rows.
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM T_勤務表"_s), QStringList({u"90"_s}));
  EXPECT_EQ(
      rows(
          u"SELECT ID, 日付, 勤務No, 休平日 FROM T_勤務表 WHERE ID = 1002 ORDER BY 日付 LIMIT 2"_s),
      QStringList({u"1002|2023/04/01|2|-1"_s, u"1002|2023/04/02|3|0"_s}));
  EXPECT_EQ(rows(u"SELECT 勤務種別, 平日人数, 休日人数 FROM T_休平日要人数 ORDER BY 1 LIMIT 4"_s),
            QStringList({u"1|5|2"_s, u"2|4|1"_s, u"3|3|0"_s, u"4|0|0"_s}));
  EXPECT_EQ(
      rows(
          u"SELECT 休み色, 予約罫線色, 連続勤務日数上限, 休み記号, 勤務日数調整 FROM T_基本設定"_s),
      QStringList({u"15|0|6|公|True"_s}));
  EXPECT_EQ(rows(u"SELECT 固定休, 平日勤務集中 FROM T_休日"_s), QStringList({u"0100001|True"_s}));
  EXPECT_EQ(rows(u"SELECT 過去参照スパン, 自動再挑戦 FROM T_設定値"_s),
            QStringList({u"4|False"_s}));
  EXPECT_EQ(rows(u"SELECT 作成年, 作成月, 概要, 不可予約_曜日固定 FROM T_PrimeData"_s),
            QStringList({u"2023|4|病棟|0"_s}));
  EXPECT_EQ(rows(u"SELECT Id, 日付, 勤務 FROM T_Work_不可"_s), QStringList({u"1001|5|4"_s}));
  EXPECT_EQ(rows(u"SELECT No, Id FROM T_Work_組み合せ条件_Sub ORDER BY 2"_s),
            QStringList({u"1|1001"_s, u"1|1002"_s}));
  EXPECT_EQ(rows(u"SELECT No, 勤務, 人数, グループ, 努力 FROM T_Work_組み合せ条件_Group"_s),
            QStringList({u"1|1|2|1|-1"_s}));
}

// The source has no 除外 nor 緩和対象外: imported members and shift types
// take part, also in a file whose columns have no default of their own.
TEST_F(QuorvaneImport, ImportedMembersAndShiftTypesTakePartInAnOlderFile) {
  // Without a column default, an INSERT that leaves the column out stores NULL. The dump would
  // then show <null> instead of False, so this proves that the import sets both columns itself.
  withoutDefaults(u"T_名簿"_s);
  withoutDefaults(u"T_勤務種別表"_s);
  writeSource(QuorvaneSource::complete());
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::ImportData(hooks({sourceFolder()})), -1);
  EXPECT_EQ(rows(u"SELECT ID, 除外 FROM T_名簿 ORDER BY 1"_s),
            QStringList({u"1001|False"_s, u"1002|False"_s, u"1003|False"_s}));
  EXPECT_EQ(rows(u"SELECT No, 緩和対象外 FROM T_勤務種別表 ORDER BY 1"_s),
            QStringList({u"1|False"_s, u"2|False"_s, u"3|False"_s}));
}

// One way to damage a complete source. The code appears after "rc=" in the title of the data box;
// ImportData itself returns 0 for all of these cases.
struct FailureCase {
  const char* name;
  std::function<void(QuorvaneSource&)> spoil;
  int code;
  // Counts texts from the start of kProgress: 3 means the first three were shown, up to the
  // reading of the groups.
  int step;  // the last progress text shown before the restore
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The cases stop the import at different depths, from step 2 to step 12, so the restore is tried
// with little and with much already replaced. DuplicateGroupKey gives the second group the number
// 1 of the first; PatternShiftAbove31 uses 32, the first number that has no bit in the mask.
const FailureCase kFailures[] = {
    {"SettingsWithoutARow", [](QuorvaneSource& s) { s.tables[u"T_基本設定"_s].rows.clear(); }, -2,
     2},
    {"NoGroupTable", [](QuorvaneSource& s) { s.tables.remove(u"T_グループ"_s); }, 1, 3},
    {"NullWorkRunLimit",
     [](QuorvaneSource& s) { s.tables[u"T_基本設定"_s].rows[0][2] = vb::Variant::null(); }, 1, 2},
    {"DuplicateGroupKey", [](QuorvaneSource& s) { s.tables[u"T_グループ"_s].rows[1][0] = 1; },
     model::quorvane::kStepError, 3},
    {"PatternShiftAbove31",
     [](QuorvaneSource& s) { s.tables[u"T_KinsiPattern"_s].rows[0][4] = 32; },
     model::quorvane::kStepError, 8},
    {"NoRequiredPatternTable", [](QuorvaneSource& s) { s.tables.remove(u"T_HissuPattern"_s); },
     model::quorvane::kStepError, 8},
    {"NoGroupCombinationTable",
     [](QuorvaneSource& s) { s.tables.remove(u"T_Work_組み合せ条件_Group"_s); },
     model::quorvane::kStepError, 12},
    {"ShiftLimitNotANumber",
     [](QuorvaneSource& s) { s.tables[u"T_勤務種別"_s].rows[0][8] = u"多数"_s; }, 1, 6},
};

class QuorvaneImportFailure : public QuorvaneImport,
                              public ::testing::WithParamInterface<FailureCase> {};

// Whatever step fails, the user sees the same boxes in the same order, and the whole database
// equals the snapshot taken before the import.
TEST_P(QuorvaneImportFailure, PutsTheDatabaseBackAsItWas) {
  const FailureCase& c = GetParam();
  QuorvaneSource source = QuorvaneSource::complete();
  c.spoil(source);
  writeSource(source);
  // Taken after SetUp has added the old rows and before the import starts, so it includes group 7,
  // member 77 and the year 2030.
  const QStringList before = snapshot();
  m_ui->msgBoxAnswers = {ui::vbOK};

  EXPECT_EQ(model::ImportData(hooks({sourceFolder()})), 0);

  // With step 3 this gives the texts for initialising, settings and groups, followed by the
  // restore text; a further step that still ran would show up here.
  QStringList expected = kProgress.mid(0, c.step);
  expected << u"データベースを復元中・・・・"_s;
  EXPECT_EQ(progressShown(), expected);
  EXPECT_EQ(
      m_ui->texts(u"msgBox"_s),
      QStringList(
          {u"Quorvaneからデータをインポートします。\r\n（現在のデータは消去）\r\n\r\nよろしいですか？"_s,
           u"必要な情報が保存されていません。\r\n\r\nQuorvane Ver6.80 以降で\r\n"
           u"勤務データを保存しておく必要があります。"_s,
           u"データのインポートに失敗しました！"_s, u"元のデータベースを復元します。"_s,
           u"復元完了！"_s}));
  // value(1) is the second box, after the confirmation. It yields an empty string when there is no
  // such box, so the comparison fails instead of the test crashing.
  EXPECT_EQ(boxTitles().value(1), u"データ不足 rc="_s + QString::number(c.code));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(copiesLeft(), QStringList());
  // The screens have to be refreshed after a restore too, because the failed steps may already
  // have changed what they were showing.
  EXPECT_EQ(shellCalls().last(), u"強制情報更新(True)"_s);
}

INSTANTIATE_TEST_SUITE_P(Sources, QuorvaneImportFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The converted source holds the staff data: it lies beside the database,
// where the next start finds it after a killed import, and goes with every
// end of the import.
TEST_F(QuorvaneImport, TheConvertedSourceLiesBesideTheDatabaseAndGoesWithEveryEnd) {
  const QString folder = m_dir.path() + u"/Shift/App_Data"_s;
  QuorvaneSource withoutGroups = QuorvaneSource::complete();
  withoutGroups.tables.remove(u"T_グループ"_s);
  const struct {
    const char* name;
    QuorvaneSource source;
    bool unreadable;  // the conversion fails after writing part of the file
    int result;
  } cases[] = {{"Completed", QuorvaneSource::complete(), false, -1},
               {"AStepFails", withoutGroups, false, 0},
               {"TheConversionFails", QuorvaneSource::complete(), true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the source of the previous case, so that what is read belongs to the current
    // one.
    QFile::remove(sourceFile());
    writeSource(c.source);
    model::QuorvaneImportHooks h = hooks({sourceFolder()});
    // The wrapper keeps a copy of the first hook, because the assignment replaces h.convert. It
    // lets the copy happen and then reports an error, so a file with staff data really exists and
    // has to be removed on the failure path.
    if (c.unreadable)
      h.convert = [convert = h.convert](const QString& mdb, const QString& sqlite) {
        return convert(mdb, sqlite).isEmpty() ? u"mdb-export: 途中で終了しました"_s : QString();
      };
    m_ui->msgBoxAnswers = {ui::vbOK};
    // Emptied so that a path kept from the previous case cannot satisfy the checks below when this
    // case converts nothing.
    m_convertedTo.clear();

    EXPECT_EQ(model::ImportData(h), c.result);

    EXPECT_EQ(QFileInfo(m_convertedTo).absolutePath(), folder);
    EXPECT_FALSE(QFileInfo::exists(m_convertedTo));
    // Hidden files are listed as well. Only the database and its lock file may remain, which also
    // rules out work copies and SQLite journals.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({u"shift_db.ldb"_s, u"shift_db.mde"_s}));
  }
}

// The first name for the work copy is already taken by a file that is no database. The import has
// to use another name, restore from that one and delete it, and leave the old file alone.
TEST_F(QuorvaneImport, ALeftoverCopyIsNeitherUsedNorRemoved) {
  const QString stale = dbFile() + u"_tmp"_s;
  ASSERT_EQ(textfile::write(stale, u"left by an interrupted run"_s), QString());
  QuorvaneSource source = QuorvaneSource::complete();
  // Removing the group table forces a restore. Had the import taken the leftover text for its
  // copy, the snapshot comparison would fail.
  source.tables.remove(u"T_グループ"_s);
  writeSource(source);
  const QStringList before = snapshot();
  m_ui->msgBoxAnswers = {ui::vbOK};

  EXPECT_EQ(model::ImportData(hooks({sourceFolder()})), 0);

  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(copiesLeft(), QStringList({u"shift_db.mde_tmp"_s}));
  EXPECT_EQ(textfile::read(stale), u"left by an interrupted run"_s);
}

// The import killed (kill -9) at random moments in a child process: the
// database then holds the old rosters or the new ones, whole, and the next
// start says so when the import's work copy was left behind.
class QuorvaneImportKilled : public QuorvaneImport {
 protected:
  // Runs the import in a child process that kills itself after `delayUs`
  // (never when negative). The time the whole import took, or -1 when it was
  // killed.
  qint64 runChild(qint64 delayUs) {
    // The hooks and answers are prepared in the parent and used in the child. What the child adds
    // to m_conversions or m_convertedTo does not come back, so callers judge by the files alone.
    const model::QuorvaneImportHooks h = hooks({sourceFolder()});
    m_ui->msgBoxAnswers = {ui::vbOK};
    // SQLite connections must not be carried into a child process, and the child has to be able to
    // take the lock file itself, so both are given up first.
    db::CnCloseAll();
    db::lockfile::releaseAll();
    return testsupport::runKilledAfter(delayUs, [&h] { return model::ImportData(h) == -1; });
  }
  // The rows the import replaces, read as the next start reads them.
  QStringList data() {
    QStringList all;
    {
      // The inner block closes this connection before the locks are released below. A connection
      // of its own is used because the shared one was closed before the child ran.
      db::Connection cn;
      // This text equals neither the old nor the new rows, so a database that cannot be opened
      // fails the trial.
      if (!cn.Open(dbFile())) return {u"cannot open"_s};
      for (const QString& sql :
           {u"SELECT * FROM T_勤務表 ORDER BY ID, 日付"_s, u"SELECT * FROM T_名簿 ORDER BY ID"_s,
            u"SELECT * FROM T_グループ ORDER BY 1"_s, u"SELECT * FROM T_PrimeData"_s})
        all << testdb::dump(cn, sql);
    }
    db::lockfile::releaseAll();
    return all;
  }
  // The database folder as it was before the import.
  void putBack(const QByteArray& original) {
    // Everything goes, hidden files included: a journal left by a killed run would otherwise be
    // applied by SQLite to the database file written next.
    QDir folder(m_dir.path() + u"/Shift/App_Data"_s);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
      ASSERT_TRUE(folder.remove(name));
    // The file is flushed and closed when f goes out of scope, before the next child opens it.
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
  }
};

TEST_F(QuorvaneImportKilled, LeavesTheOldDataOrTheNewWhole) {
  writeSource(QuorvaneSource::complete(20, 30));
  // Adds 3000 old rows so that replacing them takes time a kill can fall into: 30 members from
  // 5000 on, 100 days each. For i = 250 the row is member 5002 on 2020-02-20.
  ASSERT_TRUE(db::Cn().runNative(
      u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
      u"INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) "
      u"SELECT 5000 + i / 100, date('2020-01-01', '+' || (i % 100) || ' days'), 1, 0 FROM n"_s));
  const QStringList before = data();
  QFile db(dbFile());
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  const QByteArray original = db.readAll();
  db.close();

  // One run without a kill measures the duration, on which the random delays are based, and leaves
  // the new data that the trials are compared with.
  const qint64 whole = runChild(-1);
  ASSERT_GT(whole, 0);
  const QStringList after = data();
  // If both states were equal, the check in the loop would hold without proving anything.
  ASSERT_NE(after, before);

  // The fixed seed repeats the same sequence of random numbers; the delays still scale with the
  // measured duration.
  QRandomGenerator random(63);
  int old = 0, imported = 0;
  for (int trial = 0; trial < 30; ++trial) {
    putBack(original);
    // An ASSERT inside putBack leaves only that function, so the test has to stop here itself.
    if (HasFatalFailure()) return;
    // The range goes to one and a half times the whole duration: at 200000 the delay lies between
    // 0 and 299999. About a third of the trials therefore come after the expected end and cover
    // finished imports too.
    const qint64 delay = random.bounded(whole * 3 / 2);
    SCOPED_TRACE(delay);
    runChild(delay);
    // What the next start does with a work copy left behind.
    m_ui->shown.clear();
    const QStringList left = model::ClearUnfinishedImport(dbFile());
    // One box reports all the copies found, however many there are; with none left behind the
    // start stays silent.
    EXPECT_EQ(m_ui->shown.size(), left.isEmpty() ? 0u : 1u);
    const QStringList now = data();
    // A mixture, such as new members with old rosters, equals neither list and fails.
    EXPECT_TRUE(now == before || now == after) << "trial " << trial;
    (now == before ? old : imported)++;
    // Nothing of the import is left; the lock file of the killed program
    // is free and the start takes it over.
    QStringList rest =
        QDir(m_dir.path() + u"/Shift/App_Data"_s).entryList(QDir::Files | QDir::Hidden);
    rest.removeAll(u"shift_db.mde"_s);
    rest.removeAll(u"shift_db.ldb"_s);
    EXPECT_EQ(rest, QStringList());
  }
  // The split between old and new depends on timing, so it is recorded in the test report and not
  // asserted.
  RecordProperty("old", old);
  RecordProperty("imported", imported);
  RecordProperty("wholeImportUs", static_cast<int>(whole));
}

TEST_F(QuorvaneImport, WithoutRoomForACopyNothingIsImported) {
  writeSource(QuorvaneSource::complete());
  // Takes all 1000 names the import can try: _tmp without a number for k = 0, then _tmp1 to
  // _tmp999. With no name free there can be no copy to restore from, so the import has to stop
  // before changing data.
  for (int k = 0; k <= 999; ++k) {
    QFile taken(dbFile() + u"_tmp"_s + (k ? QString::number(k) : QString()));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  const QStringList before = snapshot();
  m_ui->msgBoxAnswers = {ui::vbOK};

  EXPECT_EQ(model::ImportData(hooks({sourceFolder()})), 0);

  EXPECT_EQ(m_ui->shown.back().title, u"インポート中止"_s);
  // No progress text means that the import gave up before its first step.
  EXPECT_EQ(progressShown(), QStringList());
  EXPECT_EQ(snapshot(), before);
}

// One place where the user can cancel. The folders come from a function because the real paths lie
// in the fixture's temporary folder and are not known when the table is built.
struct CancelCase {
  const char* name;
  QStringList (*folders)(const QString& right, const QString& wrong);
  std::deque<int> answers;
  int pickerOpened;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

// After a wrong folder, OK opens the picker again and Cancel ends the import. The last case
// therefore needs two folders and two answers and opens the picker twice; the others open it once.
const CancelCase kCancels[] = {
    {"InThePicker", [](const QString&, const QString&) { return QStringList(); }, {}, 1},
    {"InTheWrongFolderBox",
     [](const QString&, const QString& wrong) { return QStringList({wrong}); },
     {ui::vbCancel},
     1},
    {"InTheConfirmation",
     [](const QString& right, const QString&) { return QStringList({right}); },
     {ui::vbCancel},
     1},
    {"InTheConfirmationAfterAWrongFolder",
     [](const QString& right, const QString& wrong) {
       return QStringList({wrong, right});
     },
     {ui::vbOK, ui::vbCancel},
     2},
};

class QuorvaneImportCancel : public QuorvaneImport,
                             public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuorvaneImportCancel, ChangesNothing) {
  const CancelCase& c = GetParam();
  writeSource(QuorvaneSource::complete());
  const QStringList before = snapshot();
  m_ui->msgBoxAnswers = c.answers;

  // The wrong folder is the temporary root, which exists but holds no 集計.mdb directly.
  EXPECT_EQ(model::ImportData(hooks(c.folders(sourceFolder(), m_dir.path()))), 0);

  // The picker opens at the start folder each time.
  EXPECT_EQ(m_pickerStarts, QStringList(c.pickerOpened, common::GetSpecialFolderPath(5) +
                                                            u"/Quorvane/シフト表作成"_s));
  // The conversion has to wait for the confirmation, so none of these cancels may have started
  // one.
  EXPECT_EQ(m_conversions, 0);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(copiesLeft(), QStringList());
  EXPECT_EQ(progressShown(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuorvaneImportCancel, ::testing::ValuesIn(kCancels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuorvaneImport, SaysSoWhenTheSourceCannotBeRead) {
  writeSource(QuorvaneSource::complete());
  const QStringList before = snapshot();
  model::QuorvaneImportHooks unavailable = hooks({sourceFolder()});
  unavailable.available = [] { return false; };
  model::QuorvaneImportHooks unreadable = hooks({sourceFolder()});
  // Replaces the copying hook with one that writes no file and returns an error text right away.
  unreadable.convert = [](const QString&, const QString&) { return u"mdb-tables: 壊れています"_s; };

  for (const auto& [h, title] :
       {std::pair{unavailable, u"インポート不可"_s}, std::pair{unreadable, u"インポート失敗"_s}}) {
    // Both lists are set anew for each variant, so the last title read below belongs to this run.
    m_ui->msgBoxAnswers = {ui::vbOK};
    m_ui->shown.clear();
    EXPECT_EQ(model::ImportData(h), 0);
    EXPECT_EQ(m_ui->shown.back().title, title);
    EXPECT_EQ(progressShown(), QStringList());
  }
  EXPECT_EQ(m_pickerStarts.size(), 1);  // the unavailable import opens no picker
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(copiesLeft(), QStringList());
}

TEST_F(QuorvaneImport, MinimumStaffingRowsBeyondTheOwnTableAreDroppedWithALogLine) {
  QuorvaneSource source = QuorvaneSource::complete();
  // The trailing underscore keeps the fixture's rows() reachable for the query further down.
  auto& rows_ = source.tables[u"T_休平日要人数"_s].rows;
  rows_.clear();
  // Makes 102 rows for a table that takes 100. Since i % 9 is 1 for both i = 1 and i = 100, the
  // query below finds 1 in the first and in the last row kept; rows 101 and 102 are the two named
  // in the log.
  for (int i = 1; i <= 102; ++i) rows_.push_back({i, i % 9, 1});
  writeSource(source);

  EXPECT_EQ(model::quorvane::ImportMinStaff(sourceFile()), 0);

  EXPECT_EQ(rows(u"SELECT 平日人数 FROM T_休平日要人数 WHERE 勤務種別 IN (1, 100) ORDER BY 1"_s),
            QStringList({u"1"_s, u"1"_s}));
  EXPECT_TRUE(textfile::read(m_dir.path() + u"/log/log_result.txt"_s)
                  .contains(u"2 行を読み飛ばしました"_s));
}

TEST(QuorvaneConversions, ShiftNumbersBecomeMasksAndColoursAreTranslated) {
  // Shift n sets bit n - 1: 5 gives 16 and 31 gives 1 << 30, the highest bit below the sign bit of
  // int32_t. An empty value and 0 mean no shift and give 0, and a number stored as text counts as
  // a number.
  const std::pair<vb::Variant, int32_t> masks[] = {{vb::Variant(), 0}, {0, 0},     {1, 1}, {5, 16},
                                                   {31, 1 << 30},      {u"3"_s, 4}};
  for (const auto& [shiftNo, mask] : masks) EXPECT_EQ(model::quorvane::shiftMaskOf(shiftNo), mask);
  // 32 would need the sign bit, -1 has no bit and 早 is no number. They must throw, because a mask
  // of 0 would silently mean no shift.
  for (const vb::Variant& bad : {vb::Variant(32), vb::Variant(-1), vb::Variant(u"早"_s)})
    EXPECT_THROW(model::quorvane::shiftMaskOf(bad), vb::Error);

  // A fraction or text after the number does not matter: 9.4 counts as 9 and "17 黄" as 17. An
  // empty value, text without a number and 51 end as colour 0 instead of raising an error.
  const std::pair<vb::Variant, int> colours[] = {
      {9, 4},  {17, 16}, {50, 2},          {vb::Variant(), 0},
      {51, 0}, {9.4, 4}, {u"17 黄"_s, 16}, {u"色"_s, 0}};
  for (const auto& [source, colour] : colours)
    EXPECT_EQ(model::quorvane::importColor(source), colour) << source.toString().toStdString();
}

// No program here writes such files, so this runs only where one is named.
TEST(QuorvaneAccessFile, ARealFileConvertsWhenOneIsNamed) {
  const QString path = qEnvironmentVariable("TESSALY_QUORVANE_MDB");
  // GTEST_SKIP leaves the test at once and reports it as skipped, so machines without such a file
  // or without mdbtools do not fail.
  if (path.isEmpty()) GTEST_SKIP() << "TESSALY_QUORVANE_MDB names no 集計.mdb";
  if (!db::accessToolsAvailable()) GTEST_SKIP() << "mdbtools is not installed";
  QTemporaryDir dir;
  const QString converted = dir.path() + u"/source.db"_s;
  ASSERT_EQ(db::ConvertAccessFile(path, converted, model::quorvane::readableTables()), QString());
  vb::VArray2 rows;
  // ReadSourceTable returns the number of rows read: exactly one for the settings, and at least
  // one shift type in a file that was really used.
  EXPECT_EQ(model::quorvane::ReadSourceTable(converted, u"T_基本設定"_s, rows), 1);
  EXPECT_GT(model::quorvane::ReadSourceTable(converted, u"T_勤務種別"_s, rows), 0);
}

}  // namespace
