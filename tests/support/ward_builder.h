#pragma once
// Writes a ward into the open database: members, shift types, daily head
// counts and the conditions a case switches on, for tests and benchmarks of
// whole creation attempts. Members get the Ids 1001, 1002, ...; shift type
// s gets the number s and the abbreviation of its entry; the period is
// `days` long from the 1st of April 2024 (a Monday) or of March 2024.

#include <QString>
#include <QStringList>
#include <vector>

#include "db/db_connections.h"
#include "db/db_upkeep.h"
#include "db/transaction.h"

namespace testsupport {

struct WardShift {
  QString abbr;
  double kubun = 1;  // 0 for a day off
  int need = 0;      // head count on every day
};

struct WardCombination {
  int shift = 0;
  int head = 0;
  std::vector<int> members;  // member numbers 1, 2, ...
  int effort = 0;
};

struct Ward {
  int members = 12;
  int days = 30;  // 30: April 2024, 31: March 2024
  std::vector<WardShift> shifts;
  int plannedOff = 9;
  QString allowDays;  // 許容日数 of every member
  int weekLimit = 0;  // 週間勤務日数上限, weeks from Monday
  // Shift a may not be followed by the shifts of the mask (bits by number).
  std::vector<std::pair<int, int>> nextDayNg;
  // Shift a must be followed by shift b.
  std::vector<std::pair<int, int>> required;
  std::vector<WardCombination> combinations;
  // Flex condition A: `flexCount` members a day on one of `flexShifts`.
  int flexCount = 0;
  std::vector<int> flexShifts;
  int autoRetry = 0;
  int tryCount = 10;
  int seed = -3;
  // Day and shift of one head count above every member: no try can staff it.
  int overloadDay = 0;
};

inline int wardMemberId(int member) { return 1000 + member; }

inline void buildWard(const Ward& w) {
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  const int month = w.days == 31 ? 3 : 4;
  cn.Execute(QStringLiteral("UPDATE T_PrimeData SET 作成年=2024, 作成月=?, 基準開始日=1, "
                            "作成開始日=1, 月日数=?"),
             {month, w.days});
  cn.Execute(QStringLiteral("UPDATE T_設定値 SET フラグNo基準=1, 自動再挑戦=?, 試行回数=?"),
             {w.autoRetry, w.tryCount});
  cn.Execute(QStringLiteral("UPDATE T_プログラム設定値 SET 乱数系列=?"), {w.seed});
  QString flex;
  if (w.flexCount > 0) {
    QStringList lines;
    for (int field = 0; field <= 7; ++field) {
      QString line;
      for (int d = 1; d <= 31; ++d) {
        QString cell;
        if (field == 0) cell = QString::number(w.flexCount);
        if (field >= 1 && field <= static_cast<int>(w.flexShifts.size()))
          cell = QString::number(w.flexShifts[field - 1]);
        line += cell + u'\t';
      }
      lines << line;
    }
    flex = lines.join(QStringLiteral("\r\n"));
  }
  cn.Execute(
      QStringLiteral("UPDATE T_基本設定 SET 休み記号='休', 初期値使用=0, 連続勤務日数上限=5, "
                     "連続休み日数上限=3, 基点曜日=?, 週間勤務日数上限=?, "
                     "個人条件_フレックス要員_0=?"),
      {w.weekLimit > 0 ? 2 : 0, w.weekLimit, flex});
  for (size_t i = 0; i < w.shifts.size(); ++i) {
    const int s = static_cast<int>(i) + 1;
    cn.Execute(
        QStringLiteral("INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 並び順) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {s, w.shifts[i].abbr + QStringLiteral("勤"), w.shifts[i].abbr, w.shifts[i].kubun,
         w.shifts[i].kubun * 8, s});
    for (int d = 1; d <= w.days; ++d) {
      const int need = w.shifts[i].need + (d == w.overloadDay && s == 1 ? w.members : 0);
      if (need > 0)
        cn.Execute(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (?, ?, ?)"),
                   {s, d, need});
    }
  }
  // Members without a group would count as members of the group -1 that the
  // sequences without a group name.
  cn.Execute(QStringLiteral("INSERT INTO T_グループ (グループNo, グループ名) VALUES (1, '病棟')"));
  for (int m = 1; m <= w.members; ++m) {
    cn.Execute(
        QStringLiteral(
            "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (?, 0, ?, ?, 1)"),
        {wardMemberId(m), m, QStringLiteral("職員%1").arg(m)});
    cn.Execute(
        QStringLiteral("INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (?, ?, ?)"),
        {wardMemberId(m), w.plannedOff, w.allowDays});
  }
  for (const auto& [a, mask] : w.nextDayNg)
    cn.Execute(QStringLiteral("INSERT INTO T_DayBefore_Table ([No], 値) VALUES (?, ?)"), {a, mask});
  int no = 0;
  for (const auto& [a, b] : w.required)
    cn.Execute(
        QStringLiteral("INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (?, ?, ?, '')"),
        {++no, 1 << (a - 1), 1 << (b - 1)});
  no = 0;
  for (const WardCombination& c : w.combinations) {
    cn.Execute(QStringLiteral("INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) "
                              "VALUES (?, ?, ?, Null, ?)"),
               {++no, c.shift, c.head, c.effort});
    for (int m : c.members)
      cn.Execute(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (?, ?)"),
                 {no, wardMemberId(m)});
  }
  tx.commit();
  db::RebuildHolidayList(2024, month, 1);
}

}  // namespace testsupport
