/*
 * Checks a stored roster against the conditions in the same database, using its own SQL and its
 * own reading of the rules, so that its verdict doesn't depend on the program's loaders.
 * readPeriod first gathers the period, shift types, members, groups and cells into a Period.
 * Checker then takes one rule after another, reads that rule's table through the same connection
 * and appends a Break for each violation. Rules without a member or a day leave 0 in that place.
 * What lies outside the period isn't looked at.
 */
#include "support/roster_checker.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

namespace rostercheck {

namespace {

// One field as SQLite hands it over.
struct Field {
  // A text value fills `text` and leaves `number` at 0; a numeric value does the reverse.
  // leading() relies on that to tell the two apart.
  bool null = true;
  double number = 0;
  QString text;
  // The leading number of the text, as the program reads its text fields.
  double leading() const {
    if (null) return 0;
    if (text.isEmpty()) return number;
    // Accepts leading blanks, a sign and a decimal point and ignores what follows: "12 x" gives
    // 12, " -3.5" gives -3.5, and "abc" or an empty text gives 0.
    static const QRegularExpression head(QStringLiteral("^\\s*[-+]?[0-9]*\\.?[0-9]+"));
    const QRegularExpressionMatch m = head.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
  }
  // Cuts towards zero, so 0.5 becomes 0; fields that may hold halves are read with leading()
  // instead.
  int whole() const { return static_cast<int>(leading()); }
};
using Row = std::vector<Field>;

// A statement that can't be prepared, for instance because its table is absent, gives no rows just
// as an empty table does. The rule read from it then binds nobody, and no error is reported.
std::vector<Row> select(sqlite3* db, const QString& sql) {
  std::vector<Row> rows;
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) return rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      Field f;
      const int type = sqlite3_column_type(st, c);
      f.null = type == SQLITE_NULL;
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) f.number = sqlite3_column_double(st, c);
      if (type == SQLITE_TEXT)
        f.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      row.push_back(f);
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rows;
}

// An absent or empty table gives a null field, which reads as 0. SQLite can take an unknown name
// in double quotes for a text literal; the setting names used here have no leading number, so that
// reads as 0 as well.
Field setting(sqlite3* db, const QString& table, const QString& key) {
  const std::vector<Row> rows =
      select(db, QStringLiteral("SELECT \"%1\" FROM \"%2\" LIMIT 1").arg(key, table));
  return rows.empty() ? Field{} : rows[0][0];
}

// The period, its shift types, members, groups and roster.
struct Period {
  QDate first;
  int days = 0;
  std::map<int, double> kubun;    // shift number → 区分
  std::vector<int> displayOrder;  // shift numbers by display row
  // One bit per shift type: four types give 15. It stands for "any work" in the sequences.
  int allMask = 0;
  std::vector<int> ids;                   // members in roster order
  // The vectors are indexed by the day itself. Slot 0 and the slot after the last day are spare
  // and stay 0.
  std::map<int, std::vector<int>> cells;  // Id → shift of days 1 .. days
  std::map<int, int> mainGroup;           // Id → group of the group table, -1 none
  std::map<int, QStringList> subGroups;   // Id → 補助GrpNo entries
  std::map<int, QStringList> includes;    // group → 包含Grp entries

  // Both an empty cell and a shift whose 区分 is 0 are days off. A number without a shift type
  // counts as work.
  bool isRest(int s) const {
    const auto it = kubun.find(s);
    return s == 0 || (it != kubun.end() && it->second == 0);
  }
  // The member must be one of `ids`, or at() throws; the day isn't checked and must lie between 0
  // and days + 1.
  int cell(int id, int day) const { return cells.at(id)[static_cast<size_t>(day)]; }
  // Shift 1 has bit 1, shift 3 has bit 4. The result is 0 for a day off without a number, for an
  // unknown shift and for numbers above 31, which an int mask can't hold.
  int bitOf(int s) const { return s > 0 && s <= 31 && kubun.count(s) ? 1 << (s - 1) : 0; }

  // Members of a group: main group the group or one it takes in, or the
  // group among the member's sub-groups.
  bool inGroup(int id, int group) const {
    // Follows the included groups to any depth; the set of visited groups ends the walk when
    // groups include each other. If group 1 includes 2, a member whose main group is 2 belongs to
    // group 1. Sub-groups are compared with the asked group alone, so sub-group 2 doesn't lead to
    // group 1.
    std::set<int> groups;
    std::vector<int> todo{group};
    while (!todo.empty()) {
      const int g = todo.back();
      todo.pop_back();
      if (!groups.insert(g).second) continue;
      const auto it = includes.find(g);
      if (it == includes.end()) continue;
      for (const QString& entry : it->second) todo.push_back(Field{false, 0, entry}.whole());
    }
    if (groups.count(mainGroup.at(id))) return true;
    for (const QString& entry : subGroups.at(id))
      if (Field{false, 0, entry}.whole() == group) return true;
    return false;
  }
  // A sequence's group column names the group it does not bind; empty
  // binds everyone.
  bool exempt(int id, const Field& grp) const {
    if (grp.null || grp.text.trimmed().isEmpty()) return false;
    return inGroup(id, grp.whole());
  }
};

// Groups are read before members, whose main group is looked up among them, and members before the
// roster, whose rows need a prepared vector of cells.
Period readPeriod(sqlite3* db) {
  Period p;
  const QString prime = QStringLiteral("T_PrimeData");
  // A start day that is empty or 0 becomes the 1st, since QDate would be invalid with day 0.
  p.first = QDate(setting(db, prime, QStringLiteral("作成年")).whole(),
                  setting(db, prime, QStringLiteral("作成月")).whole(),
                  std::max(1, setting(db, prime, QStringLiteral("基準開始日")).whole()));
  p.days = setting(db, prime, QStringLiteral("月日数")).whole();
  // An empty 並び順 sorts first here, and equal values go by number. The resulting order matters for
  // masks that are stored by display row.
  for (const Row& r : select(db, QStringLiteral("SELECT [No], 区分 FROM T_勤務種別表 ORDER BY "
                                                "COALESCE(並び順, 0), [No]"))) {
    p.kubun[r[0].whole()] = r[1].leading();
    p.displayOrder.push_back(r[0].whole());
  }
  p.allMask = static_cast<int>((1LL << p.kubun.size()) - 1);
  for (const Row& r : select(db, QStringLiteral("SELECT グループNo, 包含Grp FROM T_グループ")))
    p.includes[r[0].whole()] = r[1].text.split(u',', Qt::SkipEmptyParts);
  // Excluded members are left out, so no rule is checked for them. Unlike the shift types, members
  // without a 並び順 come last.
  for (const Row& r :
       select(db, QStringLiteral("SELECT ID, グループNo, 補助GrpNo FROM T_名簿 WHERE "
                                 "COALESCE(除外, 0) = 0 ORDER BY "
                                 "COALESCE(並び順, 9999999), ID"))) {
    const int id = r[0].whole();
    p.ids.push_back(id);
    // A main group that the group table lacks is no group.
    p.mainGroup[id] = !r[1].null && p.includes.count(r[1].whole()) ? r[1].whole() : -1;
    p.subGroups[id] = r[2].text.split(u',', Qt::SkipEmptyParts);
    // Days without a stored row stay 0 and thus count as days off.
    p.cells[id].assign(static_cast<size_t>(p.days) + 2, 0);
  }
  const QDate last = p.first.addDays(p.days - 1);
  // The first ten characters are the ISO date, for which text order is date order. The bounds keep
  // the day index computed below between 1 and `days`.
  for (const Row& r :
       select(db, QStringLiteral("SELECT ID, substr(日付, 1, 10), 勤務No FROM "
                                 "T_勤務表 WHERE substr(日付, 1, 10) BETWEEN "
                                 "'%1' AND '%2'")
                      .arg(p.first.toString(Qt::ISODate), last.toString(Qt::ISODate)))) {
    const auto it = p.cells.find(r[0].whole());
    if (it == p.cells.end()) continue;
    const int day = static_cast<int>(p.first.daysTo(QDate::fromString(r[1].text, Qt::ISODate))) + 1;
    it->second[static_cast<size_t>(day)] = r[2].whole();
  }
  return p;
}

// Works on its own copy of the Period and keeps the connection just to read the rule tables.
class Checker {
 public:
  Checker(sqlite3* db, Period p) : m_db(db), m_p(std::move(p)) {}
  std::vector<Break> run() {
    headCounts();
    nextDayPairs();
    forbiddenSequences();
    requiredSequences();
    memberCells();
    runs();
    weeks();
    counts();
    plannedDaysOff();
    // Moves the list out of the member, which is then no longer usable: one Checker serves one
    // run. The breaks come grouped by rule, in the order of the calls above.
    return std::move(m_breaks);
  }

 private:
  void add(Rule rule, int id, int day, int shift = 0, int length = 0) {
    m_breaks.push_back({rule, id, day, shift, length});
  }
  Field setting(const QString& table, const QString& key) {
    return rostercheck::setting(m_db, table, key);
  }

  void headCounts() {
    // Keyed by shift and day, so of several rows for the same pair the one read last counts; their
    // numbers aren't added up.
    std::map<std::pair<int, int>, int> need;
    for (const Row& r : select(m_db, QStringLiteral("SELECT [No], 日, 人数 FROM T_Work_要員")))
      need[{r[0].whole(), r[1].whole()}] = r[2].whole();
    for (const auto& [key, heads] : need) {
      const auto [s, d] = key;
      if (d < 1 || d > m_p.days || m_p.isRest(s) || !m_p.kubun.count(s)) continue;
      int on = 0;
      for (int id : m_p.ids) on += m_p.cell(id, d) == s;
      // Too few people is a break, too many isn't. The last field carries the shortage: 2 needed
      // and 1 present gives 1.
      if (on < heads) add(Rule::HeadCount, 0, d, s, heads - on);
    }
  }

  void nextDayPairs() {
    std::map<int, int> ng;
    for (const Row& r : select(m_db, QStringLiteral("SELECT [No], 値 FROM T_DayBefore_Table")))
      ng[r[0].whole()] = r[1].whole();
    for (int id : m_p.ids)
      for (int d = 1; d < m_p.days; ++d) {
        const auto it = ng.find(m_p.cell(id, d));
        const int next = m_p.cell(id, d + 1);
        // The mask lists the shifts barred after the first one: with number 2 and mask 1, shift 1
        // may not follow shift 2. The break is placed on the second day, and a following day of 0
        // passes.
        if (it != ng.end() && next > 0 && (it->second & m_p.bitOf(next)))
          add(Rule::NextDay, id, d + 1, next);
      }
  }

  // A day of a sequence: the whole mask any work, 0 any day off, else
  // exactly the shift of its bit.
  bool matches(int mask, int cell) const {
    // Testing 0 first keeps a number without a shift type, whose bit is also 0, from passing as a
    // day off.
    if (mask == 0) return m_p.isRest(cell);
    if (mask == m_p.allMask) return !m_p.isRest(cell);
    return m_p.bitOf(cell) == mask;
  }

  void forbiddenSequences() {
    for (const Row& r : select(m_db, QStringLiteral("SELECT [No], cnt, d1, d2, d3, d4, d5, d6, "
                                                    "d7, Grp FROM T_KinsiPattern ORDER BY [No]"))) {
      std::vector<int> masks;
      bool active = false;
      // The table has seven day columns, which caps the count; d1 is at index 2 of the row and Grp
      // at index 9.
      for (int k = 0; k < std::min(r[1].whole(), 7); ++k) {
        int mask = r[static_cast<size_t>(k) + 2].whole();
        // 999 is the stored form of "any work" and becomes the current whole mask. With four shift
        // types, 2, 2, 999 turns into 2, 2, 15: shift 2 on two days and then any work.
        if (mask == 999) mask = m_p.allMask;
        active = active || mask != 0;
        masks.push_back(mask);
      }
      // A sequence of days off alone binds nobody.
      if (!active) continue;
      const int length = static_cast<int>(masks.size());
      for (int id : m_p.ids) {
        if (m_p.exempt(id, r[9])) continue;
        // A match must lie wholly inside the period: three days in a period of 30 start on day 28
        // at the latest. Overlapping matches are each reported, so shift 2 on days 1 to 4 breaks
        // 2, 2, 999 on day 1 and on day 2.
        for (int d = 1; d + length - 1 <= m_p.days; ++d) {
          int k = 0;
          while (k < length && matches(masks[static_cast<size_t>(k)], m_p.cell(id, d + k))) ++k;
          // The last field carries the number of the sequence, not its length.
          if (k == length) add(Rule::Forbidden, id, d, 0, r[0].whole());
        }
      }
    }
  }

  void requiredSequences() {
    for (const Row& r : select(
             m_db, QStringLiteral("SELECT [No], d1, d2, Grp FROM T_HissuPattern ORDER BY [No]"))) {
      // Both are masks: 2 and 8 mean that shift 2 must be followed by shift 4. A row with both at
      // 0 is an unused entry.
      const int first = r[1].whole(), then = r[2].whole();
      if (first == 0 && then == 0) continue;
      for (int id : m_p.ids) {
        if (m_p.exempt(id, r[3])) continue;
        // The day after the last one is outside the period.
        for (int d = 1; d < m_p.days; ++d)
          if (m_p.cell(id, d) > 0 && m_p.bitOf(m_p.cell(id, d)) == first &&
              m_p.bitOf(m_p.cell(id, d + 1)) != then)
            add(Rule::Required, id, d, m_p.cell(id, d), r[0].whole());
      }
    }
  }

  // A day index of the member tables, moved when they are anchored to
  // weekdays.
  int conditionDay(int stored, bool reserved) {
    // With the anchor, index 1 is the Sunday of the week in which the period starts. For a period
    // starting on a Monday, 2 becomes 2 + 1 - 2 = 1 and 1 becomes day 0, which the callers drop.
    // Unavailable shifts also need their own anchor weekday; without it their days are taken as
    // stored.
    const QString prime = QStringLiteral("T_PrimeData");
    if (setting(prime, QStringLiteral("不可予約_曜日固定")).leading() == 0) return stored;
    if (!reserved && setting(prime, QStringLiteral("条件開始曜日_不可")).whole() <= 0)
      return stored;
    return stored + 1 - (m_p.first.dayOfWeek() % 7 + 1);
  }

  void memberCells() {
    const bool byNumber =
        setting(QStringLiteral("T_設定値"), QStringLiteral("フラグNo基準")).whole() == 1;
    std::map<std::pair<int, int>, int> unavailable, reserved;
    for (const Row& r : select(m_db, QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_不可")))
      unavailable[{r[0].whole(), conditionDay(r[1].whole(), false)}] = r[2].whole();
    for (const Row& r : select(m_db, QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約")))
      reserved[{r[0].whole(), conditionDay(r[1].whole(), true)}] = r[2].whole();
    for (const auto& [key, mask] : unavailable) {
      const auto [id, d] = key;
      if (!m_p.cells.count(id) || d < 1 || d > m_p.days) continue;
      const int s = m_p.cell(id, d);
      int bit = m_p.bitOf(s);
      // Older-style masks count display rows instead of shift numbers. With the display order 3,
      // 2, 1, 4, shift 1 is in the third row and has bit 4, not bit 1. A cell that isn't in the
      // list has no bit and breaks nothing.
      if (!byNumber) {
        const auto row = std::find(m_p.displayOrder.begin(), m_p.displayOrder.end(), s);
        bit = row == m_p.displayOrder.end() ? 0 : 1 << (row - m_p.displayOrder.begin());
      }
      if (mask & bit) add(Rule::Unavailable, id, d, s);
    }
    for (const auto& [key, s] : reserved) {
      const auto [id, d] = key;
      if (!m_p.cells.count(id) || d < 1 || d > m_p.days || s <= 0 || s == 200) continue;
      // Reports the shift that was reserved, not the one found in the cell. Entries of 0 or less
      // and 200 ask for no particular shift and were skipped above.
      if (m_p.cell(id, d) != s) add(Rule::Reserved, id, d, s);
    }
  }

  void runs() {
    const QString basic = QStringLiteral("T_基本設定");
    const int maxWork = setting(basic, QStringLiteral("連続勤務日数上限")).whole();
    const int maxRest = setting(basic, QStringLiteral("連続休み日数上限")).whole();
    for (const bool ofRest : {false, true}) {
      const int limit = ofRest ? maxRest : maxWork;
      // An empty or zero limit switches that check off.
      if (limit <= 0) continue;
      for (int id : m_p.ids) {
        int run = 0;
        // Goes one day past the end so that a run reaching the last day is closed and tested as
        // well.
        for (int d = 1; d <= m_p.days + 1; ++d) {
          if (d <= m_p.days && m_p.isRest(m_p.cell(id, d)) == ofRest) {
            ++run;
            continue;
          }
          // `d` is the day after the run. With a limit of 5 and work on days 3 to 8, d is 9 and
          // run is 6, which gives 9 - 6 = 3 as the first day.
          if (run > limit) add(ofRest ? Rule::RestRun : Rule::WorkRun, id, d - run, 0, run);
          run = 0;
        }
      }
    }
  }

  void weeks() {
    const QString basic = QStringLiteral("T_基本設定");
    const int limit = setting(basic, QStringLiteral("週間勤務日数上限")).whole();
    if (limit < 1) return;
    // The setting counts weekdays from 0 for Sunday, weekStartDay from 1.
    const int start = setting(basic, QStringLiteral("基点曜日")).whole() + 1;
    for (int id : m_p.ids)
      for (int from = weekStartDay(m_p.first, 1, start); from <= m_p.days; from += 7) {
        int worked = 0;
        // The first week may start before the period and the last may end after it; just the days
        // inside are counted. With weeks from Sunday and a first day on a Monday, `from` is 0 and
        // days 1 to 6 are counted.
        for (int d = std::max(from, 1); d < from + 7 && d <= m_p.days; ++d)
          worked += !m_p.isRest(m_p.cell(id, d));
        if (worked > limit) add(Rule::WeekLimit, id, std::max(from, 1), 0, worked);
      }
  }

  void counts() {
    for (const Row& r :
         select(m_db, QStringLiteral("SELECT [No], 回数上限, 回数下限 FROM T_勤務種別表"))) {
      // A limit of 0 or an empty one isn't applied. The lower limit also binds members who don't
      // hold the shift at all.
      const int s = r[0].whole(), upper = r[1].whole(), lower = r[2].whole();
      for (int id : m_p.ids) {
        int held = 0;
        for (int d = 1; d <= m_p.days; ++d) held += m_p.cell(id, d) == s;
        if (upper > 0 && held > upper) add(Rule::CountUpper, id, 0, s, held);
        if (lower > 0 && held < lower) add(Rule::CountLower, id, 0, s, held);
      }
    }
  }

  void plannedDaysOff() {
    // With this setting the stored figure is a number of work days and is turned into days off
    // below: 22 in a period of 30 becomes 8.
    const bool workDays =
        setting(QStringLiteral("T_基本設定"), QStringLiteral("予定休み日数区分")).whole() == 1;
    std::map<int, std::pair<double, double>> plan;  // Id → planned days off, tolerance
    for (const Row& r :
         select(m_db, QStringLiteral("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数")))
      plan[r[0].whole()] = {workDays ? m_p.days - r[1].leading() : r[1].leading(), r[2].leading()};
    for (int id : m_p.ids) {
      const auto it = plan.find(id);
      // Members without a plan, or whose planned days off come to 0, aren't checked.
      if (it == plan.end() || it->second.first == 0) continue;
      double worked = 0;
      for (int d = 1; d <= m_p.days; ++d) {
        const int s = m_p.cell(id, d);
        // Adds the shift's 区分, so a half day counts 0.5; a number without a shift type counts as a
        // full day.
        if (!m_p.isRest(s)) worked += m_p.kubun.count(s) ? m_p.kubun.at(s) : 1;
      }
      // Above 0: more days off than planned; below 0: fewer.
      const double off = (m_p.days - it->second.first) - worked;
      // The tolerance works in one direction. With 30 days, 8 planned off and tolerance 1, 22 work
      // days are due: 21.5 worked gives 0.5 and is a break, 23 gives -1 and passes, and 23.5 gives
      // -1.5 and is a break.
      if (off > 0 || off + it->second.second < 0) add(Rule::PlannedDaysOff, id, 0, 0);
    }
  }

  sqlite3* m_db;
  Period m_p;
  std::vector<Break> m_breaks;
};

}  // namespace

// The switch has no default, so a compiler can warn when a new rule lacks its name; the return at
// the end covers values outside the enumeration.
const char* ruleName(Rule rule) {
  switch (rule) {
    case Rule::HeadCount:
      return "head count";
    case Rule::NextDay:
      return "next-day pair";
    case Rule::Forbidden:
      return "forbidden sequence";
    case Rule::Required:
      return "required sequence";
    case Rule::Unavailable:
      return "unavailable shift";
    case Rule::Reserved:
      return "reserved shift";
    case Rule::WorkRun:
      return "run of work";
    case Rule::RestRun:
      return "run of days off";
    case Rule::WeekLimit:
      return "weekly work days";
    case Rule::CountUpper:
      return "count upper limit";
    case Rule::CountLower:
      return "count lower limit";
    case Rule::PlannedDaysOff:
      return "planned days off";
  }
  return "";
}

// True for rules that point to one member's cell on a given day. Head counts name no member, and
// the others concern a stretch of days or the whole period.
bool isCellRule(Rule rule) {
  return rule == Rule::NextDay || rule == Rule::Forbidden || rule == Rule::Required ||
         rule == Rule::Unavailable || rule == Rule::Reserved;
}

// The number in brackets depends on the rule: a shortage, the number of a sequence, the length of
// a run, or the days counted. It is 0 where a rule has none.
QString Break::text() const {
  return QStringLiteral("%1: member %2 day %3 shift %4 (%5)")
      .arg(QString::fromUtf8(ruleName(rule)))
      .arg(memberId)
      .arg(day)
      .arg(shift)
      .arg(length);
}

// Works on the caller's connection and leaves it open. The cells are read once, at the start, so
// later changes to the roster need a new call.
std::vector<Break> CheckStoredRoster(sqlite3* db) { return Checker(db, readPeriod(db)).run(); }

// Gives the day index on which the week holding `day` starts, from day - 6 to `day`, so 0 or less
// means before the period. For a first day on a Monday (w = 2), weeks from Sunday (1) start at 1 -
// 1 = 0, and weeks from Wednesday (4) at 1 - 7 + 2 = -4.
int weekStartDay(const QDate& first, int day, int weekStart) {
  const int w = first.addDays(day - 1).dayOfWeek() % 7 + 1;  // 1 Sunday
  return w >= weekStart ? day - (w - weekStart) : day - 7 - (w - weekStart);
}

}  // namespace rostercheck
