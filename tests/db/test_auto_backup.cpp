// The automatic backup of the start-up: when a copy is made, its name and
// time, and how many counted copies are kept.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/cp932.h"
#include "common/program_folder_fixture.h"
#include "db/backup_settings.h"
#include "db/file_peek.h"
#include "db/first_db_fixture.h"
#include "support/damaged_files.h"
#include "support/file_holders.h"
#include "support/unanswering_files.h"

namespace {

const QDateTime kBase(QDate(2026, 1, 1), QTime(8, 0, 0));

class AutoBackupTest : public ProgramFolderTest {
 protected:
  const QString db = QStringLiteral("Shift/App_Data/shift_db.mde");
  const QString backup = QStringLiteral("Shift/BackUp/");

  void SetUp() override {
    ProgramFolderTest::SetUp();
    QDir().mkpath(path(QStringLiteral("Shift/App_Data")));
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), path(db)));
  }
  void setTime(const QString& name, const QDateTime& time) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
  }
  void putCopy(const QString& name, const QDateTime& time) {
    put(backup + name, "copy");
    setTime(backup + name, time);
  }
  // A copy that the start would open.
  void putGoodCopy(const QString& name, const QDateTime& time) {
    QDir().mkpath(path(backup));
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), path(backup + name)));
    setTime(backup + name, time);
  }
  void settings(int hours, int generations) {
    put(backup + QStringLiteral("設定.txt"),
        cp932::encode(QStringLiteral("最小更新時間 = %1\r\n最大世代数 = %2\r\n")
                          .arg(hours)
                          .arg(generations)));
  }
  QStringList copies() const {
    return QDir(path(backup)).entryList({QStringLiteral("*.mde")}, QDir::Files, QDir::Name);
  }
  // The name the copy made now gets.
  const QString made = QStringLiteral("shift_db_20260101_0900.mde");
};

TEST_F(AutoBackupTest, CopiesWhenTheDatabaseIsNewerThanTheHoursSetting) {
  struct Case {
    const char* what;
    int hours;
    int databaseAfterNewestHours;  // < -1000: no copy there yet
    bool copied;
  };
  const Case cases[] = {
      {"first start, empty folder", 5, -10000, true},
      {"unchanged since the last copy", 1, 0, false},
      {"two hours newer, three needed", 3, 2, false},
      {"four hours newer, three needed", 3, 4, true},
      {"exactly the hours is not more", 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(path(backup)).removeRecursively();
    settings(c.hours, 9);
    setTime(db, kBase);
    if (c.databaseAfterNewestHours > -1000)
      putCopy(QStringLiteral("shift_db_20250101_0000-メモ.mde"),
              kBase.addSecs(-3600LL * c.databaseAfterNewestHours));
    EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
    EXPECT_EQ(copies().contains(made), c.copied);
    if (c.copied) {
      EXPECT_EQ(QFileInfo(path(backup + made)).lastModified(), kBase);
    }
  }
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(AutoBackupTest, TheCopyIsADatabaseAndReplacesOneOfTheSameMinute) {
  setTime(db, kBase);
  putCopy(made, kBase.addDays(-1));
  ASSERT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  const QByteArray header = bytes(backup + made).left(15);
  EXPECT_EQ(header, "SQLite format 3");
  EXPECT_EQ(copies(), QStringList{made});
}

TEST_F(AutoBackupTest, KeepsTheNewestCountedCopies) {
  struct Case {
    const char* what;
    int generations;
    bool sourcePresent;
    QStringList kept;
  };
  const QStringList others = {QStringLiteral("bk_shift_db_20240101_0001.mde"),
                              QStringLiteral("shift_db_20240101_0002-メモ.mde")};
  const Case cases[] = {
      {"seven copies, five kept",
       5,
       true,
       {"shift_db_20240101_0003.mde", "shift_db_20240101_0004.mde", "shift_db_20240101_0005.mde",
        "shift_db_20240101_0006.mde", made}},
      {"a limit of one keeps the copy made", 1, true, {made}},
      {"pruned also without the database",
       2,
       false,
       {"shift_db_20240101_0005.mde", "shift_db_20240101_0006.mde"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(path(backup)).removeRecursively();
    settings(1, c.generations);
    for (int i = 0; i < 7; ++i)
      putGoodCopy(QStringLiteral("shift_db_20240101_000%1.mde").arg(i), kBase.addDays(i - 10));
    for (const QString& other : others) putCopy(other, kBase.addYears(-3));
    if (!c.sourcePresent) QFile::remove(path(db));
    EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
    QStringList expected = c.kept + others;
    expected.sort();
    EXPECT_EQ(copies(), expected);
  }
}

// A settings file that is there but cannot be read, or that a save broken
// off left empty, tells nothing of the number of copies to keep; nor does
// one with a slip in a key or a value (a generation limit misspelt, 二十,
// 0 or -1, the hours 0): the start deletes none of fifteen copies (the
// defaults keep five, a limit read as 1 one), makes its copy, and says why
// it kept them all, naming the file and the line.
class AutoBackupSettingsThatAnswerNothing
    : public AutoBackupTest,
      public testing::WithParamInterface<testsupport::UnansweringFile> {};

TEST_P(AutoBackupSettingsThatAnswerNothing, PrunesNothingAndSaysSo) {
  for (int i = 0; i < 15; ++i)
    putGoodCopy(QStringLiteral("shift_db_20240101_%1.mde").arg(i, 4, 10, QChar(u'0')),
                kBase.addDays(i - 20));
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path(backup + QStringLiteral("設定.txt"))));
  const QStringList before = copies();
  EXPECT_NE(common::AutoBackup(QStringLiteral("shift_db")), "");
  QStringList expected = before + QStringList{made};
  expected.sort();
  EXPECT_EQ(copies(), expected);
  ASSERT_EQ(m_ui->shown.size(), 1u);
  const QString told = m_ui->shown[0].text;
  EXPECT_TRUE(told.contains(QStringLiteral("古い自動バックアップを削除しませんでした")))
      << told.toStdString();
  EXPECT_TRUE(told.contains(path(backup + QStringLiteral("設定.txt")))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().told))) << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, AutoBackupSettingsThatAnswerNothing,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Slips, AutoBackupSettingsThatAnswerNothing,
                         testing::ValuesIn(testsupport::kBackupSettingSlips),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings that an editor on Linux saved in UTF-8, with LF line ends: the
// start keeps as many copies as they say, and says nothing.
TEST_F(AutoBackupTest, SettingsSavedInUtf8AreHonoured) {
  for (int i = 0; i < 7; ++i)
    putGoodCopy(QStringLiteral("shift_db_20240101_000%1.mde").arg(i), kBase.addDays(i - 10));
  put(backup + QStringLiteral("設定.txt"),
      QStringLiteral("最小更新時間 = 1\n最大世代数 = 6\n").toUtf8());
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  QStringList expected = {made};
  for (int i = 2; i < 7; ++i) expected << QStringLiteral("shift_db_20240101_000%1.mde").arg(i);
  expected.sort();
  EXPECT_EQ(copies(), expected);
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(AutoBackupTest, AFailedDeletionStopsThePruningAndIsReportedOnce) {
  settings(1000, 1);
  setTime(db, kBase);
  for (int i = 0; i < 4; ++i)
    putGoodCopy(QStringLiteral("shift_db_20240101_000%1.mde").arg(i), kBase.addDays(i - 10));
  QFile(path(backup + "shift_db_20240101_0000.mde")).setPermissions(QFileDevice::ReadOwner);
  EXPECT_NE(common::AutoBackup(QStringLiteral("shift_db")), "");
  EXPECT_EQ(copies().size(), 4);
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_TRUE(m_ui->shown[0].text.startsWith(QStringLiteral("自動バックアップに失敗しました。")));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("log/log.txt"))));
}

class PruningOfAHeldCopy : public AutoBackupTest,
                           public testing::WithParamInterface<testsupport::FileHolder> {};

// The oldest of three copies, kept one generation, is held by another
// program that writes or reads it, or by this program through a link: the
// start passes it over, names it in log.txt, and prunes the next; what its
// holder stores afterwards is in it.
TEST_P(PruningOfAHeldCopy, PassesItOverNamedInTheLog) {
  settings(1000, 1);
  setTime(db, kBase);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    names << QStringLiteral("shift_db_20240101_000%1.mde").arg(i);
    putGoodCopy(names.back(), kBase.addDays(i - 10));
  }
  const QString oldest = path(backup + names[0]);
  testsupport::HeldFile held(GetParam(), oldest, path(QStringLiteral("held.mde")));
  // Still the oldest: a holder that put the file in WAL mode wrote its header.
  setTime(backup + names[0], kBase.addDays(-10));
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");

  EXPECT_EQ(copies(), QStringList({names[0], names[2]}));
  const QString who = GetParam().by == testsupport::HeldBy::AnotherProgram
                          ? QStringLiteral("ほかのプログラム")
                          : QStringLiteral("このプログラム");
  const QString log = cp932::decode(bytes(QStringLiteral("log/log.txt")));
  EXPECT_TRUE(
      log.contains(QStringLiteral("自動バックアップ %1 は%2が開いているため、削除しませんでした。")
                       .arg(oldest, who)))
      << log.toStdString();
  EXPECT_TRUE(m_ui->shown.empty());
  ASSERT_TRUE(held.goOn()) << "the holder's next step";
  EXPECT_EQ(db::PeekText(oldest, QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Holders, PruningOfAHeldCopy, testing::ValuesIn(testsupport::kFileHolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The oldest of three copies, kept one generation, whose last change another
// program committed to its WAL alone and that no one has open: the start
// deletes it with its WAL and the WAL's index; nothing stays under its name.
TEST_F(AutoBackupTest, PruningOfACopyWithItsChangeOnlyInItsWalTakesItsWalAlong) {
  settings(1000, 1);
  setTime(db, kBase);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    names << QStringLiteral("shift_db_20240101_000%1.mde").arg(i);
    putGoodCopy(names.back(), kBase.addDays(i - 10));
  }
  const QString oldest = path(backup + names[0]);
  testsupport::leaveCommittedOnlyInWal(oldest);
  if (HasFatalFailure()) return;
  setTime(backup + names[0], kBase.addDays(-10));
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");

  EXPECT_EQ(copies(), QStringList{names[2]});
  EXPECT_EQ(testsupport::sideFilesOf(oldest), QStringList());
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(AutoBackupTest, AFailedCopyIsReportedAndTheStartGoesOn) {
  put(db, "not a database at all, just text");
  EXPECT_NE(common::AutoBackup(QStringLiteral("shift_db")), "");
  EXPECT_TRUE(copies().isEmpty());
  EXPECT_EQ(m_ui->shown.size(), 1u);
}

// Another program writing the database all the while: no copy. Told in one
// box, in words; the start, which tells it itself, is told nothing and
// learns that the file was held.
TEST_F(AutoBackupTest, ADatabaseAnotherProgramWritesIsToldInWordsOrLeftToTheStart) {
  testsupport::OtherProcessWriter other(
      path(db), "BEGIN EXCLUSIVE; UPDATE T_PrimeData SET 説明 = '書きかけ'");
  bool held = false;
  EXPECT_TRUE(common::AutoBackup(QStringLiteral("shift_db"), true, &held)
                  .contains(QStringLiteral("は使用中です。")));
  EXPECT_TRUE(held);
  EXPECT_TRUE(m_ui->shown.empty());
  EXPECT_TRUE(copies().isEmpty());

  EXPECT_NE(common::AutoBackup(QStringLiteral("shift_db"), true), "");
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("自動バックアップに失敗しました。\r\n\r\n'")))
      << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("は使用中です。"))) << boxes[0].toStdString();
  EXPECT_FALSE(boxes[0].contains(QStringLiteral("locked"))) << boxes[0].toStdString();
  EXPECT_TRUE(copies().isEmpty());
}

class AutoBackupOfADamagedDatabase
    : public AutoBackupTest,
      public testing::WithParamInterface<testsupport::DamagedDatabase> {};

// Five starts on a damaged database, each hours after the last: the good
// copies stay, and each start says why it made no copy.
TEST_P(AutoBackupOfADamagedDatabase, IsNotCopiedAndTheGoodCopiesStay) {
  settings(1, 5);
  QStringList good;
  for (int i = 0; i < 5; ++i) {
    good << QStringLiteral("shift_db_20251231_0%100.mde").arg(i);
    putGoodCopy(good.last(), kBase.addDays(-1).addSecs(3600 * i));
  }
  ASSERT_EQ(GetParam().make(path(db)), QString());
  for (int start = 0; start < 5; ++start) {
    SCOPED_TRACE(start);
    m_ui->clockMs = 3'600'000LL * 3 * start;
    setTime(db, m_ui->now());
    EXPECT_NE(common::AutoBackup(QStringLiteral("shift_db")), "");
    EXPECT_EQ(copies(), good);
    ASSERT_EQ(m_ui->shown.size(), static_cast<size_t>(start + 1));
    EXPECT_TRUE(m_ui->shown.back().text.contains(QStringLiteral("コピーしませんでした")));
    // One short message; SQLite's findings, a line a page, go to the log.
    EXPECT_LE(m_ui->shown.back().text.count(u'\n'), 4) << m_ui->shown.back().text.toStdString();
  }
  if (std::string(GetParam().name) == "RosterPagesDamaged") {
    EXPECT_TRUE(testsupport::readBytes(path(QStringLiteral("log/log.txt"))).contains("Page "));
  }
  for (const QString& name : good)
    EXPECT_EQ(db::CheckDatabaseFile(path(backup + name)), QString()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, AutoBackupOfADamagedDatabase,
                         testing::ValuesIn(testsupport::damagedDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

// April 2026 stored for three members into the database file `file`, the
// index of its stored days then made again by hand without 102's entries.
void storeAprilUnderAStaleIndex(const QString& file) {
  ASSERT_EQ(testsupport::writeWithSqlite(
                file,
                "WITH RECURSIVE d(x) AS (SELECT '2026-04-01' UNION ALL SELECT date(x, '+1 day') "
                "FROM d WHERE x < '2026-04-30') INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) "
                "SELECT m.ID, x, 1, 0 FROM d, (SELECT 101 AS ID UNION ALL SELECT 102 UNION ALL "
                "SELECT 103) AS m"),
            QString());
  ASSERT_EQ(testsupport::damageRosterIndex(file, testsupport::IndexDamage::EntriesMissing,
                                           QStringLiteral("ID = 102")),
            QString());
}

QStringList integrityOf(const QString& file) {
  db::Connection cn;
  if (!cn.Open(file)) return {cn.error().text()};
  const QStringList found = testdb::dump(cn, QStringLiteral("PRAGMA integrity_check"));
  cn.Close();
  db::lockfile::releaseUnused();
  return found;
}

// A database whose index of the stored days disagrees with its rows is
// copied once the index is made again: the copy is sound, to SQLite's whole
// integrity check too.
TEST_F(AutoBackupTest, ADatabaseWhoseIndexDisagreesIsCopiedOnceItIsMadeAgain) {
  storeAprilUnderAStaleIndex(path(db));
  if (HasFatalFailure()) return;
  setTime(db, kBase);
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  ASSERT_EQ(copies(), QStringList{made});
  EXPECT_EQ(integrityOf(path(backup + made)), QStringList{QStringLiteral("ok")});
  EXPECT_TRUE(testsupport::readBytes(path(QStringLiteral("log/log.txt")))
                  .contains(cp932::encode(
                      QStringLiteral("のインデックスが壊れていたため、作り直しました。"))));
  EXPECT_TRUE(m_ui->shown.empty());
}

// A copy whose index disagrees with its rows is no sound backup: not the
// newest sound one the start names, nor one for whose sake an older sound
// copy may go. It is left as it is.
TEST_F(AutoBackupTest, ACopyWhoseIndexDisagreesIsNoSoundBackup) {
  const QString older = QStringLiteral("shift_db_20251230_0800.mde"),
                newer = QStringLiteral("shift_db_20251231_0800.mde");
  putGoodCopy(older, kBase.addDays(-2));
  putGoodCopy(newer, kBase.addDays(-1));
  storeAprilUnderAStaleIndex(path(backup + newer));
  if (HasFatalFailure()) return;
  setTime(backup + newer, kBase.addDays(-1));
  const QByteArray damaged = bytes(backup + newer);
  EXPECT_EQ(common::NewestGoodBackup(), path(backup + older));
  // One copy kept, none made (the database is no newer than the newest
  // copy): the older sound one stays.
  settings(1, 1);
  setTime(db, kBase.addDays(-1));
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  EXPECT_EQ(copies(), QStringList({older, newer}));
  EXPECT_EQ(bytes(backup + newer), damaged);
}

// A program killed in the middle of a write leaves its journal: the database
// is whole once it is played back, as the open would, and then copied.
TEST_F(AutoBackupTest, AWriteBrokenOffByAKillIsPlayedBackAndTheDatabaseCopied) {
  const QByteArray file = QFile::encodeName(path(db));
  auto run = [&file](const char* sql) {
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(file.constData(), &h) == SQLITE_OK &&
              sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    return std::pair{h, ok};
  };
  auto [h, ok] = run(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No) SELECT i / 100, date('2020-01-01', '+' || (i % 100) "
      "|| ' days'), 1 FROM n");
  sqlite3_close(h);
  ASSERT_TRUE(ok);
  const pid_t child = fork();
  if (child == 0) {
    auto [killed, begun] =
        run("PRAGMA cache_size = 1; BEGIN; DELETE FROM T_勤務表; "
            "INSERT INTO T_勤務表 (ID) SELECT ID FROM T_勤務表 LIMIT 1");
    (void)killed;
    _exit(begun ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(path(db) + QStringLiteral("-journal")));

  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  ASSERT_EQ(copies(), QStringList{made});
  sqlite3* copy = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path(backup + made)).constData(), &copy), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT COUNT(*) FROM T_勤務表", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 3000);
  sqlite3_finalize(st);
  sqlite3_close(copy);
}

TEST_F(AutoBackupTest, PruningKeepsTheLastGoodCopyAmongDamagedOnes) {
  settings(1, 3);
  QFile::remove(path(db));
  putGoodCopy(QStringLiteral("shift_db_20240101_0000.mde"), kBase.addDays(-10));
  for (int i = 1; i <= 4; ++i)
    putCopy(QStringLiteral("shift_db_20240101_000%1.mde").arg(i), kBase.addDays(i - 10));
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  EXPECT_EQ(copies(), QStringList({"shift_db_20240101_0000.mde", "shift_db_20240101_0001.mde",
                                   "shift_db_20240101_0002.mde", "shift_db_20240101_0003.mde",
                                   "shift_db_20240101_0004.mde"}));

  // A good copy besides it: the oldest go, down to the limit.
  putGoodCopy(QStringLiteral("shift_db_20240101_0005.mde"), kBase.addDays(-1));
  EXPECT_EQ(common::AutoBackup(QStringLiteral("shift_db")), "");
  EXPECT_EQ(copies(), QStringList({"shift_db_20240101_0003.mde", "shift_db_20240101_0004.mde",
                                   "shift_db_20240101_0005.mde"}));
}

}  // namespace
