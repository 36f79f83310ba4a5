/*
 * Builds the tables of a source database in memory and writes them to a file of their own.
 * complete() returns a filled set whose tables are public, so a test can drop a column, change a
 * row or remove a table before calling write(). write() creates whatever the map then holds, one
 * table after another, and reports the first error as text.
 */
#pragma once
// A SQLite file shaped like the sibling product's "集計.mdb" as the converter
// leaves it: the tables the import reads, their columns in the source's
// order. The complete source has three shift types coloured 9, 17 and 50, a
// forbidden sequence 2, 3, 5, a stored roster whose first column is a running
// number, and a null 休み色 and 予約罫線色.

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/lock_file.h"
#include "common/variant.h"
#include "db/connection.h"

namespace testsupport {

using namespace Qt::StringLiterals;

// A default-constructed source has no tables; complete() is the way to a filled one. Each row
// lists its values in the order of `columns`.
struct QuorvaneSource {
  struct Table {
    QStringList columns;
    std::vector<std::vector<vb::Variant>> rows;
  };
  // Keyed by table name, so the tables are written in the map's key order and not in the order
  // they were added.
  QMap<QString, Table> tables;

  // `members` members (Id 1001 ..), each with `rosterDays` stored days from
  // 2023-04-01.
  static QuorvaneSource complete(int members = 3, int rosterDays = 30) {
    using V = vb::Variant;
    // An explicit Null, which reaches the file as a NULL value and is distinct from 0 or an empty
    // text.
    const V null = V::null();
    QuorvaneSource s;
    s.tables[u"T_基本設定"_s] = {
        {u"平日勤務集中"_s, u"固定休"_s, u"連続勤務日数上限"_s, u"連続休み日数上限"_s,
         u"勤務日数調整"_s, u"勤務時間調整"_s, u"割当勤務"_s, u"勤務リスト"_s, u"休み記号"_s,
         u"休み色"_s, u"基点曜日"_s, u"週間勤務日数上限"_s, u"Excel_Highlight"_s, u"初期値使用"_s,
         u"過去累計使用"_s, u"予約罫線色"_s, u"未使用"_s},
        {{-1, u"0100001"_s, 6, 3, -1, 0, -1, u"1,2,3"_s, u"公"_s, null, 1, 5, 0, -1, 0, null,
          u"x"_s}}};
    s.tables[u"T_設定値"_s] = {
        {u"自動最大化"_s, u"自動再挑戦"_s, u"過去参照スパン"_s, u"経過表示"_s, u"進行状況表示"_s},
        {{-1, 0, 4, 2, 1}}};
    s.tables[u"T_PrimeData"_s] = {
        {u"概要"_s, u"説明"_s, u"作成年"_s, u"作成月"_s, u"基準開始日"_s, u"作成開始日"_s},
        {{u"病棟"_s, u"四月分"_s, 2023, 4, 1, 1}}};
    s.tables[u"T_グループ"_s] = {{u"グループNo"_s, u"グループ名"_s, u"色"_s},
                                 {{1, u"Aチーム"_s, u"9 水色"_s}, {2, u"Bチーム"_s, null}}};
    // With the running number in front, code that takes the first column for the Id gets a wrong
    // value.
    Table roster{{u"連番"_s, u"Id"_s, u"日付"_s, u"勤務No"_s, u"休平日"_s}, {}};
    // The filler columns p3 to p8 push グループNo to the tenth place. They hold 7, a group that
    // doesn't exist here, so a read at a wrong position is noticed.
    Table members_{{u"Id"_s, u"氏名"_s, u"フリガナ"_s, u"p3"_s, u"p4"_s, u"p5"_s, u"p6"_s, u"p7"_s,
                    u"p8"_s, u"グループNo"_s},
                   {}};
    Table rest{{u"Id"_s, u"予定休み数"_s}, {}};
    int running = 0;
    for (int m = 0; m < members; ++m) {
      const int id = 1001 + m;
      // The groups alternate: members 1001 and 1003 get group 1, member 1002 gets group 2.
      members_.rows.push_back(
          {id, u"職員"_s + QString::number(m), u"ショクイン"_s, 7, 7, 7, 7, 7, 7, 1 + m % 2});
      rest.rows.push_back({id, 8 + m % 3});
      // The running number goes on from member to member, and the shifts rotate with an offset for
      // each. With the default 30 days, the third day of member 1002 (m = 1, d = 2) gets number 32
      // + 1 = 33, the date 2023-04-03 and shift 1 + 3 % 3 = 1. Every seventh day, starting with
      // the first, is marked in 休平日.
      for (int d = 0; d < rosterDays; ++d)
        roster.rows.push_back({++running, id, vb::Date{45017.0 + d}, 1 + (m + d) % 3, d % 7 == 0});
    }
    s.tables[u"T_名簿"_s] = members_;
    s.tables[u"T_Work_予定休み数"_s] = rest;
    s.tables[u"T_勤務表"_s] = roster;
    Table shifts{{u"No"_s, u"勤務名"_s, u"略称"_s, u"勤務時間"_s, u"開始時刻"_s, u"終了時刻"_s,
                  u"間隔"_s, u"色"_s, u"回数上限"_s, u"休憩開始"_s, u"休憩終了"_s, u"休憩2開始"_s,
                  u"休憩2終了"_s, u"休憩3開始"_s, u"休憩3終了"_s},
                 {}};
    const int colours[] = {9, 17, 50};
    // Interval, colour and count limit differ from shift to shift, so mixed-up rows or columns
    // show: shift 2 has interval 4, colour 17 and limit 22.
    for (int n = 1; n <= 3; ++n)
      shifts.rows.push_back({n, u"勤務"_s + QString::number(n), QString::number(n), 8.0,
                             u"08:30:00"_s, u"17:00:00"_s, n * 2, colours[n - 1], 20 + n,
                             u"12:00:00"_s, u"13:00:00"_s, null, null, null, null});
    s.tables[u"T_勤務種別"_s] = shifts;
    s.tables[u"T_DayBefore_Table"_s] = {{u"No"_s, u"値"_s}, {{1, 6}, {2, 0}}};
    s.tables[u"T_KinsiPattern"_s] = {
        {u"No"_s, u"cnt"_s, u"d1"_s, u"d2"_s, u"d3"_s, u"d4"_s, u"d5"_s},
        {{1, 3, 2, 3, 5, null, null}}};
    s.tables[u"T_HissuPattern"_s] = {{u"No"_s, u"d1"_s, u"d2"_s}, {{1, 3, 1}}};
    // The source's own keys run backwards: rows land by position.
    s.tables[u"T_休平日要人数"_s] = {{u"勤務種別"_s, u"平日人数"_s, u"休日人数"_s},
                                     {{30, 5, 2}, {20, 4, 1}, {10, 3, 0}}};
    s.tables[u"T_Work_要員"_s] = {{u"No"_s, u"日"_s, u"人数"_s}, {{1, 3, 4}}};
    s.tables[u"T_Work_組み合せ条件"_s] = {{u"No"_s, u"勤務"_s, u"人数"_s}, {{1, 2, 1}}};
    s.tables[u"T_Work_組み合せ条件_Sub"_s] = {{u"No"_s, u"Id"_s}, {{1, 1001}, {1, 1002}}};
    s.tables[u"T_Work_組み合せ条件_Group"_s] = {
        {u"No"_s, u"勤務"_s, u"人数"_s, u"グループ"_s, u"努力"_s}, {{1, 1, 2, 1, -1}}};
    s.tables[u"T_Work_不可"_s] = {{u"Id"_s, u"日付"_s, u"勤務"_s}, {{1001, 5, 4}}};
    s.tables[u"T_Work_予約"_s] = {{u"Id"_s, u"日付"_s, u"勤務"_s}, {{1002, 7, 3}}};
    return s;
  }

  // Writes the tables into a new SQLite file; "" or what went wrong.
  QString write(const QString& path) const {
    // Stays empty as long as all goes well; the loop tests it and stops at the first table that
    // fails.
    QString error;
    {
      // The inner block closes the connection before releaseUnused runs, so that its lock is no
      // longer in use by then.
      db::Connection cn;
      if (!cn.Create(path)) return cn.error().text();
      for (auto it = tables.begin(); it != tables.end() && error.isEmpty(); ++it)
        error = writeTable(cn, it.key(), it.value());
    }
    db::lockfile::releaseUnused();
    return error;
  }

 private:
  // Double quotes make SQLite read the text as an identifier. A quote inside a name isn't escaped,
  // so names must not contain one.
  static QString quoted(const QString& name) { return u'"' + name + u'"'; }
  // The columns are declared without a type, so SQLite stores each value as it is bound and
  // converts nothing. Values go in as parameters, one mark per column.
  static QString writeTable(db::Connection& cn, const QString& name, const Table& t) {
    QStringList columns, marks;
    for (const QString& c : t.columns) columns << quoted(c), marks << u"?"_s;
    if (!cn.runNative(u"CREATE TABLE "_s + quoted(name) + u" ("_s + columns.join(u',') + u')'))
      return cn.error().text();
    const QString insert =
        u"INSERT INTO "_s + quoted(name) + u" VALUES ("_s + marks.join(u',') + u')';
    // One transaction for the table spares a commit per row. A row that fails returns ahead of the
    // commit.
    cn.BeginTrans();
    for (const auto& row : t.rows)
      if (!cn.runNative(insert, db::Params(row.begin(), row.end()))) return cn.error().text();
    cn.CommitTrans();
    return {};
  }
};

}  // namespace testsupport
