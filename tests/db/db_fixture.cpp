/*
 * Creates a database file in a temporary folder, fills it from one fixed list of statements, and
 * gives tests two helpers for reading it back. The constructor opens the connection and runs the
 * list in order inside a single transaction; the destructor closes the connection again. rowsOf
 * runs a query on such a connection, and texts flattens one of its rows into strings that are easy
 * to compare. Errors are recorded as non-fatal test failures, so the code carries on after them.
 */
#include "db_fixture.h"

#include <gtest/gtest.h>

#include "common/lock_file.h"
#include "common/vb_date.h"
#include "db/transaction.h"

namespace dbtest {

namespace {

// Order matters: tables come first, then the views that read them, then the rows. Inserts without
// a column list must give a value for each column in table order. The rows hold edge cases on
// purpose-built values: shift 0 has no row in T_勤務種別表, so Q_勤務表 keeps those days only through its
// LEFT JOIN, with Null in 区分; member 102 has a Null 並び順; 104 is excluded and has no roster days;
// shift 2 ends at 9:00, before its 17:00 start. Changing a row can change results that tests
// expect.
const char* const kSchema[] = {
    "CREATE TABLE T_名簿 (ID LONG, 氏名 TEXT(50), フリガナ TEXT(50), 除外 YESNO, 並び順 LONG, "
    "グループNo LONG, "
    "補助GrpNo text(100), 予定総勤務時間 int, メモ text(200))",
    "CREATE TABLE T_グループ (グループNo LONG CONSTRAINT PrimaryKey PRIMARY KEY, グループ名 "
    "TEXT(50), 色 LONG, "
    "包含Grp text(100), メモ text(100))",
    "CREATE TABLE T_Work_予定休み数 (Id LONG PRIMARY KEY, 予定休み数 LONG, 許容日数 char(10))",
    "CREATE TABLE T_勤務種別表 ([No] LONG PRIMARY KEY, 勤務名 TEXT(50), 略称 TEXT(10), 区分 "
    "SINGLE, "
    "開始時刻 DATETIME, 終了時刻 DATETIME, 勤務時間 SINGLE, 並び順 int)",
    "CREATE TABLE T_勤務表 (ID LONG, 日付 DATETIME, 勤務No LONG, 休平日 LONG, 予約 int)",
    "CREATE TABLE T_書式_画面 ([No] LONG, 名前 TEXT(50), Width LONG, Height LONG)",
    "CREATE TABLE T_ColorPalette ([No] LONG, 補色 LONG)",
    "CREATE TABLE T_祝日表 (日付 DATETIME, 祝日名 TEXT(50))",
    "CREATE TABLE T_管理_更新履歴 (更新日時 DATETIME, 更新テーブル TEXT(50))",
    "CREATE TABLE T_動作_間 (間名 TEXT(50), 時間 LONG, 説明 MEMO)",
    "CREATE TABLE T_Work_不可 (Id LONG, 日付 LONG, 勤務 LONG)",
    "CREATE TABLE T_Work_組み合せ条件_Sub ([No] LONG, Id LONG)",
    "CREATE VIEW Q_勤務表 AS SELECT T_勤務表.ID, T_名簿.氏名, T_勤務表.日付, T_勤務表.勤務No, "
    "T_勤務種別表.区分, "
    "T_勤務種別表.勤務時間, T_勤務種別表.略称, T_名簿.並び順 AS 順, T_勤務表.休平日, "
    "Weekday(T_勤務表.日付) AS 曜日 "
    "FROM (T_勤務表 INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID) "
    "LEFT JOIN T_勤務種別表 ON T_勤務表.勤務No = T_勤務種別表.[No]",
    "CREATE VIEW Q_全名簿 AS SELECT ID, 氏名, 除外 FROM T_名簿",
    "CREATE VIEW Q_Member_Scdl AS SELECT ID, グループNo FROM T_名簿 WHERE 除外 = 0",
    "INSERT INTO T_グループ VALUES (1, 'Ａ班', 3, '', NULL)",
    "INSERT INTO T_グループ VALUES (2, 'Ｂ班', 4, '1', NULL)",
    "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (101, '青木', False, 2, 1)",
    "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (102, '井上', False, NULL, 2)",
    "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (103, '上田', False, 1, 1)",
    "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (104, '江藤', True, 3, 2)",
    "INSERT INTO T_Work_予定休み数 VALUES (101, 8, '1')",
    "INSERT INTO T_Work_予定休み数 VALUES (103, 9, NULL)",
    "INSERT INTO T_勤務種別表 VALUES (1, '日勤', '日', 1, #9:00:00#, #17:30:00#, 7.5, 1)",
    "INSERT INTO T_勤務種別表 VALUES (2, '夜勤', '夜', 1, #17:00:00#, #9:00:00#, 14, 2)",
    "INSERT INTO T_勤務種別表 VALUES (3, '半日', '半', 0.5, #9:00:00#, #13:00:00#, 4, 3)",
    // Stored roster: (ID, date, shift, day class).
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/01#, 1, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/02#, 0, 2)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #3/3/2024#, 2, 1)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/04#, 3, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/01#, 1, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/03/01#, 2, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/03/02#, 1, 2)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/03/03#, 0, 1)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/03/04#, 1, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/02/28#, 1, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/03/01#, 0, 0)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/03/02#, 0, 2)",
    "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/03/03#, 3, 1)",
    "INSERT INTO T_書式_画面 VALUES (0, 'Main', 15000, 10000)",
    "INSERT INTO T_書式_画面 VALUES (1, 'メンバー設定', 12435, 9885)",
    "INSERT INTO T_ColorPalette VALUES (0, 15)",
    "INSERT INTO T_ColorPalette VALUES (1, 15)",
    "INSERT INTO T_ColorPalette VALUES (14, 0)",
    "INSERT INTO T_祝日表 VALUES (#2024/03/20#, '春分の日')",
    "INSERT INTO T_動作_間 VALUES ('連続勤務日数超過', 10000, "
    "'連続勤務日数超過発生時のメッセージ表示時間(ms)')",
    "INSERT INTO T_管理_更新履歴 VALUES (#2024/03/05 10:20:30#, 'T_名簿')",
    "INSERT INTO T_Work_不可 VALUES (101, 3, 2)",
    "INSERT INTO T_Work_不可 VALUES (102, 9, 1)",
    "INSERT INTO T_Work_組み合せ条件_Sub VALUES (2, 101)",
    "INSERT INTO T_Work_組み合せ条件_Sub VALUES (1, 102)",
};

}  // namespace

Fixture::Fixture() {
  m_path = m_dir.filePath(QStringLiteral("shift_db.mde"));
  EXPECT_TRUE(m_cn.Create(m_path)) << m_cn.error().text().toStdString();
  db::Transaction tx(m_cn);
  // A failing statement is reported with its SQL and the loop goes on, so one table that cannot be
  // created also brings failures for its views and inserts; the first message is the one to read.
  for (const char* sql : kSchema)
    EXPECT_TRUE(m_cn.Execute(QString::fromUtf8(sql)))
        << sql << " -> " << m_cn.error().text().toStdString();
  EXPECT_TRUE(tx.commit());
}

// This body runs before the members are destroyed, and those go in reverse order of declaration,
// so the connection is closed and gone before m_dir removes the folder holding the file.
Fixture::~Fixture() {
  m_cn.Close();
  db::lockfile::releaseAll();
}

std::vector<std::vector<vb::Variant>> rowsOf(db::Connection& cn, const QString& sql,
                                             QStringList* names) {
  db::QueryResult r;
  // A failure here does not stop the caller, so a test should check the number of rows before it
  // indexes into them.
  EXPECT_TRUE(cn.run(sql, {}, &r))
      << sql.toStdString() << " -> " << cn.error().text().toStdString();
  if (names) {
    // Emptied first, so that a list reused for a second query holds only that query's column
    // names.
    names->clear();
    for (const auto& c : r.columns) *names << c.name;
  }
  return r.rows;
}

QStringList texts(const std::vector<vb::Variant>& row) {
  QStringList out;
  // Null gets a text of its own because an empty string would otherwise look the same: 101, Null,
  // '' becomes "101", "<null>", "".
  for (const auto& v : row) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
  return out;
}

}  // namespace dbtest
