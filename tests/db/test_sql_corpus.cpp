// Every SQL text the program writes (sql_corpus.txt) runs unchanged on a
// copy of the first database: queries are read through, action statements
// run inside a transaction that is rolled back, so one copy serves all.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <vector>

#include "db/transaction.h"
#include "first_db_fixture.h"

namespace {

// Consecutive lines with one label: a routine's statements in their order.
struct Unit {
  QString label;
  QStringList statements;
  int line = 0;
};

std::vector<Unit> readCorpus() {
  QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/tests/db/sql_corpus.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  std::vector<Unit> units;
  int number = 0;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    ++number;
    const QString line = QString::fromUtf8(raw);
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    EXPECT_GT(colon, 0) << "line " << number << " has no label";
    if (colon <= 0) continue;
    const QString label = line.left(colon);
    const QString sql = line.mid(colon + 2);
    if (units.empty() || units.back().label != label) units.push_back(Unit{label, {}, number});
    units.back().statements << sql;
  }
  return units;
}

class SqlCorpus : public testdb::FirstDb {
 protected:
  // The first database holds no members, shift types or stored rosters; a
  // few rows make the joins, crosstabs and functions run over real values
  // instead of preparing and returning nothing.
  void addSampleRows() {
    for (const char* sql :
         {"INSERT INTO T_グループ (グループNo, グループ名, 色) VALUES (1, 'Ａ班', 3)",
          "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (101, '青木', False, "
          "2, 1)",
          "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (102, '井上', False, "
          "NULL, 1)",
          "INSERT INTO T_名簿 (ID, 氏名, 除外, 並び順, グループNo) VALUES (103, '上田', True, 1, "
          "NULL)",
          "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (101, 8, '2')",
          "INSERT INTO T_勤務種別表 (No, 勤務名, 略称, 区分, 開始時刻, 終了時刻, 勤務時間, 並び順) "
          "VALUES (1, '日勤', '日', 1, #9:00#, #17:00#, 8, 1)",
          "INSERT INTO T_勤務種別表 (No, 勤務名, 略称, 区分, 開始時刻, 終了時刻, 勤務時間, 並び順) "
          "VALUES (12, '半日', '半', 0.5, #9:00#, #13:00#, 4, 2)",
          "INSERT INTO T_勤務表 VALUES (101, #2024/03/01#, 1, 0, 0)",
          "INSERT INTO T_勤務表 VALUES (101, #2024/03/02#, 0, 2, 0)",
          "INSERT INTO T_勤務表 VALUES (101, #2024/03/20#, 12, 1, 1)",
          "INSERT INTO T_勤務表 VALUES (102, #2024/03/03#, 0, 2, 0)",
          "INSERT INTO T_勤務表 VALUES (102, #2024/03/04#, 1, 0, 0)",
          "INSERT INTO T_勤務表 VALUES (102, #2024/02/29#, 12, 0, 0)",
          "INSERT INTO T_勤務表 VALUES (103, #2024/02/10#, 1, 2, 0)",
          "INSERT INTO T_祝日表 VALUES (#2024/03/20#, '春分の日')",
          "INSERT INTO T_Work_不可 VALUES (101, 3, 1)",
          "INSERT INTO T_Work_予約 VALUES (102, 8, 12)",
          "INSERT INTO T_Work_要員 VALUES (1, 1, 2)"})
      exec(QString::fromUtf8(sql));
  }
  // Tables made at run time: the monthly snapshots of April 2024 and another
  // roster database file to import from.
  void makeRunTimeTables() {
    for (const char* table : {"T_PrimeData", "T_名簿", "T_Work_予約"})
      exec(QStringLiteral("select * into 202404_%1 From %1").arg(QString::fromUtf8(table)));
    m_source = m_dir.path() + QStringLiteral("/other_db.mde");
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), m_source));
  }
  int count(const QString& table) {
    const QStringList r = rows(QStringLiteral("SELECT Count(*) FROM ") + table);
    return r.size() == 1 ? r[0].toInt() : -1;
  }

  QString m_source;
};

TEST_F(SqlCorpus, EveryStatementRuns) {
  addSampleRows();
  makeRunTimeTables();
  const std::vector<Unit> units = readCorpus();
  ASSERT_GT(units.size(), 100u);

  const QStringList watched{QStringLiteral("T_勤務表"), QStringLiteral("T_名簿"),
                            QStringLiteral("T_勤務種別表"), QStringLiteral("T_休日リスト")};
  std::vector<int> before;
  for (const QString& t : watched) before.push_back(count(t));

  int statements = 0;
  for (const Unit& unit : units) {
    SCOPED_TRACE(unit.label.toStdString() + " (line " + std::to_string(unit.line) + ")");
    db::Transaction tx(db::Cn());
    ASSERT_TRUE(tx.active()) << db::Cn().error().text().toStdString();
    for (QString sql : unit.statements) {
      sql.replace(QLatin1String("{SOURCE}"), m_source);
      ++statements;
      db::Recordset rs;
      const bool opened = rs.Open(sql, db::Cn(), db::adOpenKeyset, db::adLockOptimistic);
      EXPECT_TRUE(opened) << sql.toStdString() << "\n  " << db::Cn().error().text().toStdString();
      if (!opened) break;
      // A query is read to its end; an action statement leaves it closed.
      for (; rs.isOpen() && !rs.Eof(); rs.MoveNext()) {
      }
    }
  }
  EXPECT_GE(statements, 150);

  // Every change went back with its transaction, schema changes included.
  for (qsizetype i = 0; i < watched.size(); ++i)
    EXPECT_EQ(count(watched[i]), before[i]) << watched[i].toStdString();
  EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name LIKE 'T_試験表'")),
            QStringList{QStringLiteral("0")});
}

}  // namespace
