/*
 * Draws a random ward from a seed and writes it to the test database. GeneratePlantedWard makes
 * the shift types and groups, plants a month for each member with plantMember, and then reads head
 * counts, rules and limits off that roster. One Draw serves the whole generation, so the order of
 * the draws is part of the result: a draw added, removed or moved changes what the same seed gives
 * from there on. WritePlantedWard and StorePlantedRoster draw nothing and only copy the finished
 * PlantedWard into tables.
 */
#include "support/ward_generator.h"

#include <QDate>
#include <algorithm>
#include <random>

#include "support/roster_checker.h"

namespace testsupport {

namespace {

// kubun is the part of a working day the type counts for: 短 adds 0.5 to a member's days worked,
// the others here 1.
struct TypeDef {
  const char16_t* abbr;
  double kubun;
};

// The day types beside 日, in the order a ward takes them.
const TypeDef kDayTypes[] = {{u"早", 1}, {u"遅", 1}, {u"短", 0.5}, {u"研", 1}, {u"会", 1},
                             {u"長", 1}, {u"準", 1}, {u"中", 1},   {u"外", 1}};

// The engine repeats exactly for a seed, but the C++ standard leaves the distributions' algorithms
// open, so another standard library may draw another ward from the same seed.
class Draw {
 public:
  explicit Draw(unsigned seed) : m_gen(seed) {}
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_gen) < p; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(between(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937 m_gen;
};

// Shift n owns bit n - 1, so shift 3 gives 4; 0 gives 0, the mask of a day off.
int bit(int shift) { return shift > 0 ? 1 << (shift - 1) : 0; }

// Shift numbers are positions in Ward::shifts counted from 1; 0 in iri, ake or yoru means the ward
// has no such type. A day off has two forms, 0 and the number of 公, and isRest accepts both.
struct Types {
  int day = 1, iri = 0, ake = 0, yoru = 0, rest = 0;
  std::vector<int> work;       // every work type
  std::vector<int> plainWork;  // work types outside the chains
  bool isRest(int s) const { return s == 0 || s == rest; }
};

// Adds the types to base and notes their numbers on the way. With count 6 and both chain draws
// succeeding, the numbers are 日 1, 入 2, 明 3, 夜 4, 早 5 and 公 6.
Types makeTypes(Draw& draw, Ward& base) {
  Types t;
  const int count = draw.between(3, 12);
  base.shifts.push_back({QStringLiteral("日"), 1, 0});
  int free = count - 2;  // beside 日 and 公
  if (free >= 2 && draw.chance(0.75)) {
    base.shifts.push_back({QStringLiteral("入"), 1, 0});
    t.iri = static_cast<int>(base.shifts.size());
    base.shifts.push_back({QStringLiteral("明"), 1, 0});
    t.ake = t.iri + 1;
    free -= 2;
    if (free >= 1 && draw.chance(0.5)) {
      base.shifts.push_back({QStringLiteral("夜"), 1, 0});
      t.yoru = static_cast<int>(base.shifts.size());
      --free;
    }
  }
  for (int i = 0; i < free; ++i)
    base.shifts.push_back({QString::fromUtf16(kDayTypes[i].abbr), kDayTypes[i].kubun, 0});
  base.shifts.push_back({QStringLiteral("公"), 0, 0});
  t.rest = static_cast<int>(base.shifts.size());
  for (int s = 1; s < t.rest; ++s) {
    t.work.push_back(s);
    if (s != t.iri && s != t.ake && s != t.yoru) t.plainWork.push_back(s);
  }
  return t;
}

// One member's month: runs of work of at most `workRun` days, runs of days
// off of at most `restRun`, chains 入/夜 → 明 → 公 (明 → anything for
// members free of the 明 → 公 rule).
std::vector<int> plantMember(Draw& draw, const Types& t, int days, int workRun, int restRun,
                             bool akeFree) {
  std::vector<int> row(static_cast<size_t>(days) + 1, 0);
  // As if the day before the period were worked, so that day 1 may be a day off.
  int work = 1, rest = 0, forced = -1;
  for (int d = 1; d <= days; ++d) {
    int s;
    if (forced >= 0) {
      s = forced;
      forced = -1;
    } else if (work >= workRun || (rest < restRun && rest == 0 && work > 0 && draw.chance(0.3)) ||
               (rest > 0 && rest < restRun && draw.chance(0.35))) {
      // Off when the work run is used up, with chance 0.3 after a worked day, and with chance 0.35
      // for another day off while the run is below restRun.
      s = 0;
    } else if (t.iri && d < days && work + 2 <= workRun && draw.chance(0.25)) {
      // A chain starts only where its 明 still fits in the month and in the work run: with workRun
      // 4 and 2 days worked it may start, with 3 it may not.
      s = t.yoru && draw.chance(0.4) ? t.yoru : t.iri;
    } else {
      // Picking from t.work instead could start a chain on the last day or past the run limit.
      s = draw.pick(t.plainWork);
    }
    row[static_cast<size_t>(d)] = s;
    if (s == t.iri || s == t.yoru) {
      forced = t.ake;
    } else if (s == t.ake) {
      // The forced day is the number of 公, not 0, because the required sequence 明 → 公 is recorded
      // with the bit of 公.
      forced = akeFree && draw.chance(0.5) ? -1 : t.rest;
      if (forced < 0 && work + 1 >= workRun) forced = 0;
    }
    if (t.isRest(s)) {
      ++rest;
      work = 0;
    } else {
      ++work;
      rest = 0;
    }
  }
  return row;
}

bool inGroup(const PlantedWard& w, int member, int group) {
  const size_t m = static_cast<size_t>(member);
  if (w.mainGroup[m] == group || w.subGroup[m] == group) return true;
  return group == 1 && w.groupOneTakesInTwo && w.mainGroup[m] == 2;
}

// 0 fits a day off in either form, and allMask fits any work but no day off, though it has the bit
// of 公 too. Every other mask must hold a single bit: one of two types would fit no cell.
bool matches(int mask, int cell, const Types& t, int allMask) {
  if (mask == 0) return t.isRest(cell);
  if (mask == allMask) return !t.isRest(cell);
  return mask == bit(cell);
}

// True when no member bound by the rule works the sequence.
bool plantedAvoids(const PlantedWard& w, const SequenceRule& r, const Types& t, int allMask) {
  const int days = w.base.days, length = static_cast<int>(r.masks.size());
  for (int m = 1; m <= w.base.members; ++m) {
    if (r.exemptGroup >= 0 && inGroup(w, m, r.exemptGroup)) continue;
    const auto& row = w.planted[static_cast<size_t>(m)];
    for (int d = 1; d + length - 1 <= days; ++d) {
      int k = 0;
      while (k < length &&
             matches(r.masks[static_cast<size_t>(k)], row[static_cast<size_t>(d + k)], t, allMask))
        ++k;
      if (k == length) return false;
    }
  }
  return true;
}

int longestRun(const PlantedWard& w, const Types& t, bool ofRest) {
  int longest = 0;
  for (int m = 1; m <= w.base.members; ++m) {
    int run = 0;
    for (int d = 1; d <= w.base.days; ++d) {
      run = t.isRest(w.planted[static_cast<size_t>(m)][static_cast<size_t>(d)]) == ofRest ? run + 1
                                                                                          : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// A month with as many days as the ward: March 2024 for 31, April 2024 for 30.
QDate firstDay(const Ward& w) { return QDate(2024, w.days == 31 ? 3 : 4, 1); }

}  // namespace

PlantedWard GeneratePlantedWard(unsigned seed, int members) {
  Draw draw(seed);
  PlantedWard w;
  w.seed = seed;
  Ward& b = w.base;
  b.members = members;
  b.days = draw.chance(0.5) ? 30 : 31;
  // Always from -30000 to -1: seed 30005 gives -6.
  b.seed = -static_cast<int>(seed % 30000) - 1;
  b.tryCount = 3;
  b.autoRetry = draw.chance(0.3) ? 1 : 0;
  const Types t = makeTypes(draw, b);
  const int allMask = (1 << t.rest) - 1;
  const size_t n = static_cast<size_t>(members) + 1;

  w.groups = draw.between(1, 3);
  w.groupOneTakesInTwo = w.groups >= 2 && draw.chance(0.3);
  w.mainGroup.assign(n, -1);
  w.subGroup.assign(n, -1);
  for (int m = 1; m <= members; ++m) {
    if (!draw.chance(0.2)) w.mainGroup[static_cast<size_t>(m)] = draw.between(1, w.groups);
    if (draw.chance(0.1)) w.subGroup[static_cast<size_t>(m)] = draw.between(1, w.groups);
  }
  // 明 → 公 binds everyone, or everyone but one group.
  const int akeExempt = t.ake && draw.chance(0.4) ? draw.between(1, w.groups) : -1;

  const int workRun = draw.between(4, 6), restRun = draw.between(2, 4);
  w.planted.assign(n, {});
  for (int m = 1; m <= members; ++m)
    w.planted[static_cast<size_t>(m)] =
        plantMember(draw, t, b.days, workRun, restRun, akeExempt >= 0 && inGroup(w, m, akeExempt));

  // Reserved cells hold what the planted roster holds (a day off as 公);
  // unavailable ones a type it does not hold.
  for (int m = 1; m <= members; ++m)
    for (int d = 1; d <= b.days; ++d) {
      // Taken by reference: writing 公 over 0 below changes the planted roster too, so the reserved
      // cell and the stored roster hold the same number.
      int& cell = w.planted[static_cast<size_t>(m)][static_cast<size_t>(d)];
      if (draw.chance(0.03)) {
        if (cell == 0) cell = t.rest;
        w.reserved.push_back({m, d, cell});
      } else if (draw.chance(0.04)) {
        int other = draw.pick(t.work);
        // There are at least two work types, so front and back differ and one of them is not the
        // cell. With types 1 and 2, cell 2 and a draw of 2, other becomes 1.
        if (other == cell) other = t.work.front() == cell ? t.work.back() : t.work.front();
        if (other != cell) w.unavailable.push_back({m, d, bit(other)});
      }
    }

  // Required sequences, each obeyed by construction.
  if (t.iri) {
    w.required.push_back({{bit(t.iri), bit(t.ake)}, -1});
    if (t.yoru) w.required.push_back({{bit(t.yoru), bit(t.ake)}, -1});
    w.required.push_back({{bit(t.ake), bit(t.rest)}, akeExempt});
  }
  // Next-day pairs and forbidden sequences that the planted roster avoids.
  for (int tries = 0; tries < 12; ++tries) {
    const int a = draw.pick(t.work), c = draw.pick(t.work);
    const SequenceRule pair{{bit(a), bit(c)}, -1};
    if (!plantedAvoids(w, pair, t, allMask)) continue;
    // nextDayNg keeps one entry for each first type, with its barred followers as bits: the pairs
    // 1, 2 and 1, 5 end as one entry for 1 with mask 2 | 16 = 18.
    auto it = std::find_if(b.nextDayNg.begin(), b.nextDayNg.end(),
                           [&](const auto& p) { return p.first == a; });
    if (it == b.nextDayNg.end())
      b.nextDayNg.emplace_back(a, bit(c));
    else
      it->second |= bit(c);
  }
  // The cap on tries ends the loop if the roster keeps working the drawn sequences, so fewer than
  // four rules, or none, may come out.
  for (int tries = 0; tries < 40 && w.forbidden.size() < 4; ++tries) {
    SequenceRule r;
    const int length = draw.between(2, 4);
    bool anyWork = false;
    for (int k = 0; k < length; ++k) {
      const int kind = draw.between(0, 5);
      const int mask = kind == 0 ? 0 : kind == 1 ? allMask : bit(draw.pick(t.work));
      anyWork = anyWork || mask != 0;
      r.masks.push_back(mask);
    }
    if (!anyWork) continue;
    // Drawn before the test below, because an exempt group lets pass sequences that only its
    // members work.
    if (draw.chance(0.4)) r.exemptGroup = draw.between(1, w.groups);
    if (plantedAvoids(w, r, t, allMask)) w.forbidden.push_back(r);
  }

  // Head counts: what the planted roster staffs, now and then one less.
  w.need.assign(static_cast<size_t>(t.rest) + 1,
                std::vector<int>(static_cast<size_t>(b.days) + 1, 0));
  for (int m = 1; m <= members; ++m)
    for (int d = 1; d <= b.days; ++d) {
      const int s = w.planted[static_cast<size_t>(m)][static_cast<size_t>(d)];
      if (!t.isRest(s)) ++w.need[static_cast<size_t>(s)][static_cast<size_t>(d)];
    }
  for (int s : t.work)
    for (int d = 1; d <= b.days; ++d) {
      int& need = w.need[static_cast<size_t>(s)][static_cast<size_t>(d)];
      if (need > 0 && draw.chance(0.25)) --need;
    }

  // Planned days off: the planted ones, a half day covered by a tolerance.
  w.plannedOff.assign(n, 0);
  w.allowDays.assign(n, 0);
  for (int m = 1; m <= members; ++m) {
    double worked = 0;
    for (int d = 1; d <= b.days; ++d) {
      const int s = w.planted[static_cast<size_t>(m)][static_cast<size_t>(d)];
      if (!t.isRest(s)) worked += b.shifts[static_cast<size_t>(s) - 1].kubun;
    }
    // Whole days are cut off here and the tolerance takes the half: 30 days with 20.5 worked give
    // 10 planned days off and a tolerance of 1, or 2 if the extra draw succeeds.
    const int whole = static_cast<int>(worked);
    w.plannedOff[static_cast<size_t>(m)] = b.days - whole;
    w.allowDays[static_cast<size_t>(m)] = (worked > whole ? 1 : 0) + (draw.chance(0.3) ? 1 : 0);
  }

  // Limits at or above what the planted roster has.
  if (!draw.chance(0.2)) w.maxWorkRun = longestRun(w, t, false) + draw.between(0, 1);
  if (!draw.chance(0.2)) w.maxRestRun = longestRun(w, t, true) + draw.between(0, 1);
  if (draw.chance(0.5)) {
    w.baseWeekday = draw.between(0, 6);
    for (int m = 1; m <= members; ++m)
      for (int d = 1; d <= b.days; ++d) {
        // A week that began before the period is counted as days 1 to 7. That can take in days of
        // the next week, but it only raises the limit, so the planted roster still keeps it.
        const int from = std::max(1, rostercheck::weekStartDay(firstDay(b), d, w.baseWeekday + 1));
        int count = 0;
        for (int e = from; e < from + 7 && e <= b.days; ++e)
          count += !t.isRest(w.planted[static_cast<size_t>(m)][static_cast<size_t>(e)]);
        w.weekLimit = std::max(w.weekLimit, count);
      }
  }
  w.countUpper.assign(static_cast<size_t>(t.rest) + 1, 0);
  w.countLower.assign(static_cast<size_t>(t.rest) + 1, 0);
  for (int s : t.work) {
    int most = 0, fewest = b.days;
    for (int m = 1; m <= members; ++m) {
      const auto& row = w.planted[static_cast<size_t>(m)];
      const int c = static_cast<int>(std::count(row.begin() + 1, row.end(), s));
      most = std::max(most, c);
      fewest = std::min(fewest, c);
    }
    // Both limits need a count above 0, since 0 in these tables means none. With counts 3, 5 and 4
    // the upper limit is 5 or 6 and the lower 3.
    if (most > 0 && draw.chance(0.3))
      w.countUpper[static_cast<size_t>(s)] = most + draw.between(0, 1);
    if (fewest > 0 && draw.chance(0.1)) w.countLower[static_cast<size_t>(s)] = fewest;
  }
  w.adjustDays = draw.chance(0.5);
  return w;
}

// buildWard runs first, outside this transaction. Much of what follows is UPDATE statements, which
// change nothing where no row exists, so the rows must be there by then.
void WritePlantedWard(const PlantedWard& w) {
  buildWard(w.base);
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  const auto exec = [&](const QString& sql, const db::Params& params = {}) {
    cn.Execute(sql, params);
  };
  exec(QStringLiteral("UPDATE T_基本設定 SET 連続勤務日数上限=?, 連続休み日数上限=?, 基点曜日=?, "
                      "週間勤務日数上限=?, 勤務日数調整=?"),
       {w.maxWorkRun, w.maxRestRun, w.baseWeekday, w.weekLimit, w.adjustDays ? -1 : 0});
  exec(QStringLiteral("UPDATE T_設定値 SET 作成時間上限=1"));
  exec(QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"));
  exec(QStringLiteral("DELETE FROM T_Work_要員"));
  for (size_t s = 1; s < w.need.size(); ++s)
    for (size_t d = 1; d < w.need[s].size(); ++d)
      if (w.need[s][d] > 0)
        exec(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (?, ?, ?)"),
             {static_cast<int>(s), static_cast<int>(d), w.need[s][d]});
  for (size_t s = 1; s < w.countUpper.size(); ++s)
    exec(QStringLiteral("UPDATE T_勤務種別表 SET 回数上限=?, 回数下限=? WHERE [No]=?"),
         {w.countUpper[s], w.countLower[s], static_cast<int>(s)});
  for (int g = 2; g <= w.groups; ++g)
    exec(QStringLiteral("INSERT INTO T_グループ (グループNo, グループ名) VALUES (?, ?)"),
         {g, QStringLiteral("班%1").arg(g)});
  if (w.groupOneTakesInTwo)
    exec(QStringLiteral("UPDATE T_グループ SET 包含Grp='2' WHERE グループNo=1"));
  for (int m = 1; m <= w.base.members; ++m) {
    const size_t i = static_cast<size_t>(m);
    const int id = wardMemberId(m);
    exec(QStringLiteral("UPDATE T_名簿 SET グループNo=?, 補助GrpNo=? WHERE ID=?"),
         {w.mainGroup[i] > 0 ? vb::Variant(w.mainGroup[i]) : vb::Variant::null(),
          w.subGroup[i] > 0 ? QString::number(w.subGroup[i]) : QString(), id});
    exec(QStringLiteral("UPDATE T_Work_予定休み数 SET 予定休み数=?, 許容日数=? WHERE Id=?"),
         {w.plannedOff[i], w.allowDays[i] > 0 ? QString::number(w.allowDays[i]) : QString(), id});
  }
  int no = 0;
  for (const SequenceRule& r : w.required)
    exec(QStringLiteral("INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (?, ?, ?, ?)"),
         {++no, r.masks[0], r.masks[1],
          r.exemptGroup > 0 ? QString::number(r.exemptGroup) : QString()});
  no = 0;
  for (const SequenceRule& r : w.forbidden) {
    // The values must stand in the order of the columns: number, length, masks, group. Three masks
    // give the columns [No], cnt, d1, d2, d3, Grp and six question marks.
    db::Params params{++no, static_cast<int>(r.masks.size())};
    QString columns;
    for (size_t k = 0; k < r.masks.size(); ++k) {
      columns += QStringLiteral(", d%1").arg(k + 1);
      params.push_back(r.masks[k]);
    }
    params.push_back(r.exemptGroup > 0 ? vb::Variant(QString::number(r.exemptGroup))
                                       : vb::Variant::null());
    exec(QStringLiteral("INSERT INTO T_KinsiPattern ([No], cnt%1, Grp) VALUES (?, ?%2, ?)")
             .arg(columns, QStringLiteral(", ?").repeated(static_cast<int>(r.masks.size()))),
         params);
  }
  for (const MemberCells& c : w.unavailable)
    exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
         {wardMemberId(c.member), c.day, c.value});
  for (const MemberCells& c : w.reserved)
    exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
         {wardMemberId(c.member), c.day, c.value});
  tx.commit();
}

// One row for each member and day, days off included, as 0 or as the number of 公, just as planted.
// Day d is dated d - 1 days after firstDay.
void StorePlantedRoster(const PlantedWard& w) {
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  const QDate first = firstDay(w.base);
  for (int m = 1; m <= w.base.members; ++m)
    for (int d = 1; d <= w.base.days; ++d)
      cn.Execute(
          QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (?, ?, ?, 0)"),
          {wardMemberId(m), first.addDays(d - 1).toString(Qt::ISODate),
           w.planted[static_cast<size_t>(m)][static_cast<size_t>(d)]});
  tx.commit();
}

}  // namespace testsupport
