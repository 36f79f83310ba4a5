// The adjustments of the options menu (勤務日数調整, 勤務時間調整,
// 勤務回数下限調整, its group form, 勤務優先割当調整) on the sample ward,
// whose rules look back across the period's first day: 遅 may not be
// followed by 早, 夜 must be followed by 明, and no run of work is longer
// than 5 days. 山口 (114) ends the previous period with 遅, with 夜, or with
// a run of 5 days of work, before May (April stored) or before January
// (December stored). The period's stored roster gives 山口 nothing to take
// but the first day, which asks for the most 日勤: 夜 and 明 on the others,
// and 佐藤 (101) holds 早 on the first day. After the adjustment, no member's
// first day breaks a rule against the previous period as the file stores
// it, and the program's own checks of sequences report nothing on it.

#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <sstream>
#include <vector>

#include "app/sample_ward_fixture.h"
#include "model/grid_bridge.h"

namespace {

namespace ctl = app::ctl;

// Shift numbers of the sample ward.
constexpr int kOff = 0, kDay = 1, kEarly = 2, kLate = 3, kNight = 4, kAfterNight = 5, kWish = 6;
constexpr int kMaxWorkRun = 5;
constexpr int kMember = 114;  // 山口, the first of B班
constexpr int kHolder = 101;  // 佐藤, of the リーダー group
constexpr int kLeader = 102;  // 鈴木, of the リーダー group

struct CommandRow {
  const char* name;
  QStringView item;
  // What the command needs to work on 山口 (statements on the ward's file):
  // 山口 short of days or hours of work, or of 早 (of the shift type, or of
  // B班), or 早 meant for B班.
  const char* setting;
  // The command trades cells rather than filling free ones: 山口's first
  // day, when free, holds 希 for it to trade.
  bool trades;
};
const CommandRow kCommands[] = {
    {"WorkDays", ctl::mnuDayAdj, "UPDATE T_Work_予定休み数 SET 予定休み数 = 15 WHERE Id = 114",
     false},
    {"WorkHours", ctl::mnuTimeAdj,
     "UPDATE T_基本設定 SET 勤務時間調整 = -1; "
     "UPDATE T_名簿 SET 予定総勤務時間 = 229 WHERE ID = 114",
     false},
    {"LowerLimits", ctl::mnuDebugMinKinmuModefy,
     "UPDATE T_勤務種別表 SET 回数下限 = 1 WHERE [No] = 2", true},
    {"GroupLowerLimits", ctl::mnuDebugMinKinmuModefyGrp,
     "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = '早' || char(9) || '3' || char(9) || '1'",
     true},
    {"PriorityGroups", ctl::mnu優先割当, "UPDATE T_勤務種別表 SET 優先GRP = '3' WHERE [No] = 2",
     true},
};

// How 山口's previous period ends.
enum class Ending { ForbiddenSuccessor, RequiredSuccessor, RunAtTheLimit };
const char* endingName(Ending e) {
  switch (e) {
    case Ending::ForbiddenSuccessor:
      return "ForbiddenSuccessor";
    case Ending::RequiredSuccessor:
      return "RequiredSuccessor";
    case Ending::RunAtTheLimit:
      return "RunAtTheLimit";
  }
  return "";
}

// The period and the stored one before it.
enum class Edge { AprilToMay, DecemberToJanuary };

struct Case {
  const CommandRow* command;
  Ending ending;
  Edge edge;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.command->name << '_' << endingName(c.ending) << '_'
      << (c.edge == Edge::AprilToMay ? "AprilToMay" : "DecemberToJanuary");
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const CommandRow& command : kCommands)
    for (Ending ending :
         {Ending::ForbiddenSuccessor, Ending::RequiredSuccessor, Ending::RunAtTheLimit})
      for (Edge edge : {Edge::AprilToMay, Edge::DecemberToJanuary})
        cases.push_back({&command, ending, edge});
  return cases;
}

bool isRest(int shift) { return shift == kOff || shift == kAfterNight || shift == kWish; }

class AdjustmentOnTheFirstDay : public apptest::SampleWardProgram,
                                public testing::WithParamInterface<Case> {
 protected:
  QDate firstDay() const {
    return GetParam().edge == Edge::AprilToMay ? QDate(2026, 5, 1) : QDate(2026, 1, 1);
  }
  static QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

  // The ward as its user left it before the program opens it.
  void prepareTheWard() {
    const Case& c = GetParam();
    if (c.edge == Edge::DecemberToJanuary) {
      // April's days stored as the last 30 days of December, January planned.
      changeSample(QStringLiteral("UPDATE T_勤務表 SET 日付 = date(日付, '-120 days')"));
      changeSample(QStringLiteral("UPDATE T_PrimeData SET 作成年 = 2026, 作成月 = 1"));
    }
    const QString last = iso(firstDay().addDays(-1));
    const int lastShift = c.ending == Ending::ForbiddenSuccessor  ? kLate
                          : c.ending == Ending::RequiredSuccessor ? kNight
                                                                  : kDay;
    const int runShift = c.ending == Ending::RunAtTheLimit ? kDay : kOff;
    changeSample(
        QStringLiteral("UPDATE T_勤務表 SET 勤務No = CASE WHEN 日付 = ? THEN ? WHEN 日付 >= "
                       "date(?, '-4 days') THEN ? ELSE 0 END WHERE ID = ? AND 日付 >= "
                       "date(?, '-5 days') AND 日付 <= ?"),
        {last, lastShift, last, runShift, kMember, last, last});
    // The period's roster: 山口 free on the first day only (夜 and 明 after
    // it), 佐藤 on 早 that day, 鈴木 leading its night, the members whose
    // previous period ends with 夜 on 明, and every member on 早 on the 18th.
    const int dayOne = c.ending == Ending::RequiredSuccessor ? kAfterNight
                       : c.command->trades                   ? kWish
                                                             : kOff;
    changeSample(
        QStringLiteral(
            "WITH RECURSIVE days(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM days WHERE d < 31) "
            "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) "
            "SELECT ID, date(?, '+' || (d - 1) || ' days'), CASE "
            "WHEN ID = ? AND d = 1 THEN ? WHEN ID = ? THEN CASE WHEN d % 2 = 0 THEN ? ELSE ? END "
            "WHEN ID = ? AND d = 1 THEN ? WHEN ID = ? AND d = 1 THEN ? WHEN ID = ? AND d = 2 "
            "THEN ? WHEN d = 18 THEN ? "
            "WHEN d = 1 AND ID IN (SELECT ID FROM T_勤務表 WHERE 日付 = ? AND 勤務No = ?) THEN ? "
            "ELSE 0 END, 0, 0 FROM T_名簿, days"),
        {iso(firstDay()), kMember, dayOne, kMember, kNight, kAfterNight, kHolder, kEarly, kLeader,
         kNight, kLeader, kAfterNight, kEarly, last, kNight, kAfterNight});
    // The first day asks for the most 日勤, so that a fill goes there first.
    changeSample(QStringLiteral("UPDATE T_Work_要員 SET 人数 = 20 WHERE [No] = 1 AND 日 = 1"));
    for (const QString& statement :
         QString::fromUtf8(c.command->setting).split(u';', Qt::SkipEmptyParts))
      changeSample(statement.trimmed());
  }

  // Each member's days of the previous period as the file stores them, the
  // last day first.
  static std::map<int, std::vector<int>> storedBefore(const QDate& first) {
    std::map<int, std::vector<int>> days;
    for (const QString& row :
         rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 < '%1' AND 日付 >= "
                             "'%2' ORDER BY ID, 日付 DESC")
                  .arg(iso(first), iso(first.addDays(-31))))) {
      const QStringList f = row.split(u'|');
      days[f[0].toInt()].push_back(f[2].toInt());
    }
    return days;
  }

  // The rules that the first day of each member on the roster breaks
  // against the previous period, a line each.
  QStringList firstDayBreaks() const {
    const std::map<int, std::vector<int>> before = storedBefore(firstDay());
    QStringList breaks;
    const grid::Grid& g = sheet();
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
      const int id = g.text(r, 0).toInt();
      if (id == 0) continue;
      const int shift = model::GetSheetShift(r - g.fixedRows() + 1, 1);
      const auto it = before.find(id);
      if (it == before.end()) continue;
      const std::vector<int>& prev = it->second;
      const QString who = QString::number(id) + QStringLiteral(": ");
      if (!prev.empty() && prev[0] == kLate && shift == kEarly)
        breaks << who + QStringLiteral("遅 → 早");
      if (!prev.empty() && prev[0] == kNight && shift != kAfterNight)
        breaks << who + QStringLiteral("夜 → ") + cell(r - g.fixedRows() + 1, 1);
      int run = isRest(shift) ? 0 : 1;
      for (size_t k = 0; run > 0 && k < prev.size() && !isRest(prev[k]); ++k) ++run;
      if (run > kMaxWorkRun) breaks << who + QStringLiteral("%1 days of work").arg(run);
    }
    return breaks;
  }

  // The check of the menu given, its findings (or its all-clear) as shown.
  QString check(QStringView item) {
    m_ui->shown.clear();
    m_window->action(item)->trigger();
    qttest::settle();
    QStringList texts;
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox" || s.kind == u"messageWindow") texts << s.text;
    return texts.join(u'\n');
  }
};

TEST_P(AdjustmentOnTheFirstDay, BreaksNoRuleAgainstThePreviousPeriod) {
  prepareTheWard();
  startAndOpenTheSample();
  ASSERT_EQ(model::period().RosterMonth, firstDay().month());
  ASSERT_NE(rosterWindow(), nullptr);
  qttest::settle();
  ASSERT_EQ(firstDayBreaks(), QStringList()) << "the roster as stored keeps the rules";

  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK};
  m_window->action(GetParam().command->item)->trigger();
  qttest::settle();
  m_ui->msgBoxAnswers.clear();

  EXPECT_EQ(firstDayBreaks(), QStringList());
  const QString first = firstDay().toString(QStringLiteral("yyyy/MM/dd"));
  for (QStringView item : {ctl::mnuChkKinsiPattern, ctl::mnuChkHissuPattern}) {
    const QString found = check(item);
    EXPECT_FALSE(found.contains(first)) << found.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(CommandsEndingsAndEdges, AdjustmentOnTheFirstDay,
                         testing::ValuesIn(allCases()), [](const auto& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
