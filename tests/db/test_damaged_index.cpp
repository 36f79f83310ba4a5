// An index holds nothing of its own. The check of the program's file
// compares each index of the stored days with its rows and names one that
// disagrees; where the program opens the file, such an index is made again
// before anything reads through it. Damage met later: a read runs again once
// the index is made again, a write fails and the index is made again once
// its transaction has ended, and a store or a deletion finds it before its
// commit, leaving nothing of itself.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "common/cp932.h"
#include "common/lock_file.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/index_check.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "first_db_fixture.h"
#include "support/damaged_files.h"

namespace {

using testdb::FirstDb;
using testsupport::IndexDamage;

const QString kDamaged = QStringLiteral(
    "データベースのインデックスが壊れていたため、中止しました。インデックスを"
    "作り直しますので、もう一度実行して下さい。");
const QString kRebuilt = QStringLiteral("' のインデックスが壊れていたため、作り直しました。");
const QString kStale = QStringLiteral("T_勤務表 のインデックス T_勤務表_日付 が行と一致しません");

// April 2026 stored for three members, 101 to 103, every day 日 (1).
class StoredApril : public FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    exec(QStringLiteral("DELETE FROM T_勤務表"));
    ASSERT_TRUE(db::Cn().runNative(QStringLiteral(
        "WITH RECURSIVE d(x) AS (SELECT '2026-04-01' UNION ALL SELECT date(x, '+1 day') FROM d "
        "WHERE x < '2026-04-30') INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT m.ID, x, "
        "1, 0 FROM d, (SELECT 101 AS ID UNION ALL SELECT 102 UNION ALL SELECT 103) AS m")));
  }
  // The index made again by hand by another program while the program's
  // connections are closed, over 102's rows (her shift becoming 遅, 3,
  // under entries that keep 日).
  void damage(IndexDamage d) {
    db::CnCloseAll();
    db::lockfile::releaseAll();
    ASSERT_EQ(testsupport::damageRosterIndex(dbFile(), d, QStringLiteral("ID = 102"), 3),
              QString());
    ASSERT_EQ(db::CnOpen(), 0);
    ASSERT_EQ(rows(QStringLiteral("PRAGMA quick_check")), QStringList{QStringLiteral("ok")});
    ASSERT_NE(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  }
  // April as its rows hold it, read without the index.
  QStringList aprilRows() {
    return rows(QStringLiteral(
        "SELECT ID, 日付, 勤務No FROM T_勤務表 NOT INDEXED WHERE 日付 >= '2026-04-01' AND "
        "日付 <= '2026-04-30' ORDER BY ID, 日付"));
  }
  QString log() const {
    QFile f(m_dir.path() + QStringLiteral("/log/log.txt"));
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
};

class DamagedIndex : public StoredApril, public testing::WithParamInterface<IndexDamage> {
 protected:
  void SetUp() override {
    StoredApril::SetUp();
    if (HasFatalFailure()) return;
    damage(GetParam());
    if (HasFatalFailure()) return;
    m_rows = aprilRows();
  }
  QStringList m_rows;  // April as the rows hold it after the damage
};

TEST_P(DamagedIndex, IsFoundByTheCheckOfTheProgramsFileAndOfAnImportsSource) {
  db::CnCloseAll();
  const QString verdict = db::CheckDatabaseFile(dbFile());
  EXPECT_TRUE(verdict.contains(kStale)) << verdict.toStdString();
  EXPECT_TRUE(db::IsContentVerdict(verdict));
  QStringList stale;
  EXPECT_EQ(db::CheckDatabaseFile(dbFile(), {}, nullptr, nullptr, &stale), QString());
  EXPECT_EQ(stale, QStringList{QStringLiteral("T_勤務表_日付")});
  const QString source = db::CheckDatabaseFile(dbFile(), {{QStringLiteral("T_勤務表")}});
  EXPECT_TRUE(source.contains(QStringLiteral("は壊れています"))) << source.toStdString();
}

// Read from the file's pages within a read transaction; within a write
// transaction, whose pages the file does not hold yet, through SQL.
TEST_P(DamagedIndex, IsFoundAlikeFromTheFilesPagesAndThroughSql) {
  db::CnCloseAll();
  db::lockfile::releaseAll();
  for (const char* begin : {"BEGIN; SELECT count(*) FROM sqlite_master", "BEGIN IMMEDIATE"}) {
    SCOPED_TRACE(begin);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dbFile()).constData(), &h), SQLITE_OK);
    ASSERT_EQ(db::registerEntrySum(h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(db::StaleRosterIndexes(h), QStringList{QStringLiteral("T_勤務表_日付")});
    ASSERT_EQ(sqlite3_exec(h, "REINDEX", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(db::StaleRosterIndexes(h), QStringList());
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
}

TEST_P(DamagedIndex, IsMadeAgainAtTheFilesOpenBeforeAnythingReadsIt) {
  db::CnCloseAll();
  EXPECT_EQ(common::CheckDatabaseInPlace(dbFile()), QString());
  EXPECT_TRUE(log().contains(dbFile() + kRebuilt)) << log().toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  EXPECT_EQ(aprilRows(), m_rows) << "the rows as they were";
  // Read through the index now, as the program reads them.
  EXPECT_EQ(rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= '2026-04-01' "
                                "AND 日付 <= '2026-04-30' ORDER BY ID, 日付")),
            m_rows);
}

// The store's check of the period's entries against their rows before it
// writes over them, its deletion through the index and its count after:
// whichever meets the damage fails the change with the damaged index named,
// nothing of it is committed, and the index is made again once it has
// ended. A deletion of the month counts the same way.
TEST_P(DamagedIndex, AStoreOfItsMonthFindsItAndNothingOfTheStoreStays) {
  const vb::Date first = vb::DateSerial(2026, 4, 1), last = vb::DateSerial(2026, 4, 30);
  {
    db::Transaction tx(db::Cn());
    ASSERT_TRUE(tx.active());
    const bool done = db::StoredDaysEntriesAgree(db::Cn(), first, last, db::RosterNotStored()) &&
                      db::DeleteRosterRange(first, last) == 0 &&
                      db::StoredDaysCountsAgree(db::Cn(), db::RosterNotStored());
    EXPECT_FALSE(done);
    EXPECT_TRUE(db::Cn().error().text().contains(kDamaged))
        << db::Cn().error().text().toStdString();
    EXPECT_FALSE(log().contains(kRebuilt)) << "not within the change";
  }
  EXPECT_TRUE(log().contains(dbFile() + kRebuilt)) << log().toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(aprilRows(), m_rows);
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedIndex, testing::ValuesIn(testsupport::kIndexDamages),
                         [](const auto& info) { return testsupport::indexDamageName(info.param); });

TEST_F(StoredApril, IsMadeAgainOnceAWriteThatFoundItHasEnded) {
  damage(IndexDamage::EntriesMissing);
  {
    db::Transaction tx(db::Cn());
    ASSERT_TRUE(tx.active());
    EXPECT_FALSE(db::Cn().Execute(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = 102")));
    EXPECT_TRUE(db::Cn().error().text().contains(kDamaged))
        << db::Cn().error().text().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("作り直しました"))) << "not within the write";
  }
  EXPECT_TRUE(log().contains(dbFile() + kRebuilt)) << log().toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 >= '2026-04-01' AND "
                                "日付 <= '2026-04-30'")),
            QStringList{QStringLiteral("90")});
  exec(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = 102"));
  EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表")),
            QStringList{QStringLiteral("60")});
}

// Entries left for rows that are gone: a read that goes from an entry to
// its row meets the damage, and reads the rows that are there once the index
// is made again. Within a transaction, which SQLite lets write nothing after
// such damage, the read fails naming the damaged index, and the index is
// made again once the transaction has ended: the read then goes through.
TEST_F(StoredApril, AReadThatMeetsEntriesLeftForRowsGoneRunsOnceTheIndexIsMadeAgain) {
  const QString read = QStringLiteral(
      "SELECT ID, 休平日 FROM T_勤務表 WHERE 日付 >= '2026-04-01' AND 日付 <= '2026-04-30' "
      "ORDER BY ID");
  const auto readsTheRows = [&read] {
    db::QueryResult r;
    EXPECT_TRUE(db::Cn().runNative(read, {}, &r)) << db::Cn().error().text().toStdString();
    ASSERT_EQ(r.rows.size(), 60u);
    EXPECT_EQ(r.rows.front()[0].toLong(), 101);
    EXPECT_EQ(r.rows.back()[0].toLong(), 103);
  };
  for (const bool within : {false, true}) {
    SCOPED_TRACE(within ? "within a transaction" : "alone");
    damage(IndexDamage::EntriesLeft);
    if (HasFatalFailure()) return;
    if (within) {
      db::Transaction tx(db::Cn());
      EXPECT_FALSE(db::Cn().runNative(read));
      EXPECT_TRUE(db::Cn().error().text().contains(kDamaged))
          << db::Cn().error().text().toStdString();
      EXPECT_FALSE(log().contains(kRebuilt)) << "not within the transaction";
    }
    readsTheRows();
    EXPECT_TRUE(log().contains(dbFile() + kRebuilt)) << log().toStdString();
    EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    // 102's rows again for the next round.
    exec(
        QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT 102, 日付, 1, 0 "
                       "FROM T_勤務表 WHERE ID = 101"));
    QFile::remove(m_dir.path() + QStringLiteral("/log/log.txt"));
  }
}

// A check before a store walks the period again once another program wrote
// the file, though it found the period sound on the same connection before.
TEST_F(StoredApril, TheChecksOfAStoreAreMadeAgainOnceAnotherProgramWroteTheFile) {
  const vb::Date first = vb::DateSerial(2026, 4, 1), last = vb::DateSerial(2026, 4, 30);
  {
    db::Transaction tx(db::Cn());
    EXPECT_TRUE(db::StoredDaysEntriesAgree(db::Cn(), first, last, db::RosterNotStored()));
    EXPECT_TRUE(db::StoredDaysCountsAgree(db::Cn(), db::RosterNotStored()));
    EXPECT_TRUE(tx.commit());
  }
  // Written while the connection is open, as another program writes it.
  ASSERT_EQ(testsupport::damageRosterIndex(dbFile(), IndexDamage::EntrySaysAnother,
                                           QStringLiteral("ID = 101 AND 日付 = '2026-04-03'"), 3),
            QString());
  db::Transaction tx(db::Cn());
  EXPECT_FALSE(db::StoredDaysEntriesAgree(db::Cn(), first, last, db::RosterNotStored()));
  EXPECT_TRUE(db::Cn().error().text().contains(kDamaged)) << db::Cn().error().text().toStdString();
}

// An index of a column added since the rows were written: the rows that
// lack it hold its default, which their pass reads through SQL while the
// index's entries are read from its pages; the two agree.
TEST_F(StoredApril, AnIndexOfAColumnAddedSinceTheRowsWereWrittenAgreesWithThem) {
  exec(QStringLiteral("ALTER TABLE T_勤務表 ADD COLUMN 備考 int DEFAULT 7"));
  exec(QStringLiteral("CREATE INDEX 備考順 ON T_勤務表 (備考, ID)"));
  exec(
      QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 備考) VALUES (104, '2026-04-01', 2, "
                     "5)"));
  db::CnCloseAll();
  QStringList stale{QStringLiteral("<none read>")};
  EXPECT_EQ(db::CheckDatabaseFile(dbFile(), {}, nullptr, nullptr, &stale), QString());
  EXPECT_EQ(stale, QStringList());
}

}  // namespace
