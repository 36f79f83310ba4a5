// The check of the program's own file (at the start, a roster file's open,
// a restore and the automatic backup) judges its pages and rows, not each
// entry of an index against its row, which would cost more than the rest
// and grow with the index; an index found damaged later, by a write that
// meets a row without its entry, is made again once the write's
// transaction has ended, and the write's failure says so.

#include <gtest/gtest.h>

#include <QFile>

#include "common/cp932.h"
#include "common/lock_file.h"
#include "db/database_copy.h"
#include "db/transaction.h"
#include "first_db_fixture.h"
#include "support/damaged_files.h"

namespace {

using testdb::FirstDb;

// April of 2026 stored for three members, the index of the stored days
// without the entries of member 102's rows (the file's schema says the
// index holds them all), as a damaged disk or a program that wrote the
// file wrongly may leave it.
class DamagedIndex : public FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    exec(QStringLiteral("DELETE FROM T_勤務表"));
    ASSERT_TRUE(db::Cn().runNative(QStringLiteral(
        "WITH RECURSIVE d(x) AS (SELECT '2026-04-01' UNION ALL SELECT date(x, '+1 day') FROM d "
        "WHERE x < '2026-04-30') INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT m.ID, x, "
        "1, 0 FROM d, (SELECT 101 AS ID UNION ALL SELECT 102 UNION ALL SELECT 103) AS m")));
    const QStringList made =
        rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'T_勤務表_日付'"));
    ASSERT_EQ(made.size(), 1);
    db::CnCloseAll();
    db::lockfile::releaseAll();
    const QString sql = made.front();
    ASSERT_EQ(testsupport::writeWithSqlite(
                  dbFile(), (QStringLiteral("DROP INDEX T_勤務表_日付; ") + sql +
                             QStringLiteral(" WHERE ID <> 102; PRAGMA writable_schema = ON; "
                                            "UPDATE sqlite_master SET sql = '%1' WHERE name = "
                                            "'T_勤務表_日付'; PRAGMA writable_schema = OFF")
                                 .arg(sql))
                                .toUtf8()
                                .constData()),
              QString());
    ASSERT_EQ(db::CnOpen(), 0);
    ASSERT_NE(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  }
  QString log() const {
    QFile f(m_dir.path() + QStringLiteral("/log/log.txt"));
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
};

TEST_F(DamagedIndex, PassesTheCheckOfTheProgramsFileNotThatOfAnImportsSource) {
  db::CnCloseAll();
  EXPECT_EQ(db::CheckDatabaseFile(dbFile()), QString());
  const QString source = db::CheckDatabaseFile(dbFile(), {{QStringLiteral("T_勤務表")}});
  EXPECT_TRUE(source.contains(QStringLiteral("は壊れています"))) << source.toStdString();
}

TEST_F(DamagedIndex, IsMadeAgainOnceAWriteThatFoundItHasEnded) {
  {
    db::Transaction tx(db::Cn());
    ASSERT_TRUE(tx.active());
    EXPECT_FALSE(db::Cn().Execute(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = 102")));
    EXPECT_TRUE(db::Cn().error().text().contains(
        QStringLiteral("データベースのインデックスが壊れていたため、中止しました。インデックスを"
                       "作り直しますので、もう一度実行して下さい。")))
        << db::Cn().error().text().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("作り直しました"))) << "not within the write";
  }
  EXPECT_TRUE(log().contains(dbFile() +
                             QStringLiteral("' のインデックスが壊れていたため、作り直しました。")))
      << log().toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 >= '2026-04-01' AND "
                                "日付 <= '2026-04-30'")),
            QStringList{QStringLiteral("90")});
  exec(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = 102"));
  EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表")),
            QStringList{QStringLiteral("60")});
}

}  // namespace
