#include "db/stored_rosters.h"

#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "common/command_reads.h"
#include "common/member_lookup.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_values.h"
#include "db/failed_steps.h"
#include "db/transaction.h"

namespace db {

namespace {

int memberRow(double id) { return common::GetMemberRowFromId(vb::CLng(id)); }

// The rows of a query of stored days. Every tally of the past reads the
// same ones again while a creation runs: they are kept, per text and dates,
// while the file holds what it held when they were read, with the numbers
// that their texts give.
struct KeptRow {
  double id = 0;  // the first field's leading number
  std::vector<vb::Variant> values;
  std::vector<double> numbers;  // each field's leading number
};
struct KeptRows {
  QString sql;
  double first = 0, last = 0;
  std::array<qint64, 4> stamp{};
  std::vector<double> columns;  // the number each field is named by
  std::vector<KeptRow> rows;
};

// The rows as an open of Rs with the two dates gives them; nullptr when the
// open (which reports its failure) failed.
const KeptRows* storedRows(const QString& sql, vb::Date first, vb::Date last,
                           const std::function<int(const Params&)>& open) {
  static std::vector<KeptRows> kept;
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptRows& k) {
    return k.sql == sql && k.first == first.serial && k.last == last.serial;
  });
  if (CnOpen() == 0 && it != kept.end() && it->stamp == Cn().contentStamp()) {
    // As the open would leave them.
    OpenErr() = 0;
    RsClose();
    return &*it;
  }
  if (open({first, last}) != 0) return nullptr;
  if (it == kept.end()) {
    it = kept.emplace(kept.end());
    it->sql = sql;
    it->first = first.serial;
    it->last = last.serial;
  }
  Recordset& rs = Rs();
  it->stamp = Cn().contentStamp();
  it->columns.clear();
  it->rows.clear();
  for (int c = 0; c < rs.FieldCount(); ++c) it->columns.push_back(vb::Val(rs.fieldName(c)));
  for (; !rs.Eof(); rs.MoveNext()) {
    KeptRow& row = it->rows.emplace_back();
    for (int c = 0; c < rs.FieldCount(); ++c) {
      row.values.push_back(rs.value(c));
      row.numbers.push_back(common::LeadingNumber(row.values.back()));
    }
    row.id = row.numbers.front();
  }
  RsClose();
  return &*it;
}

// Runs a crosstab over the span and hands every cell of a member on the
// roster to `cell` with the number its column is named by, and its value's
// leading number. False, no cell handed, when the rows could not be read
// (reported by the open).
bool forEachPastCell(const QString& sql,
                     const std::function<void(int row, double column, const vb::Variant& value,
                                              double number)>& cell) {
  const PastSpan span = GetPastSpan();
  const KeptRows* kept = storedRows(sql, span.first, span.last, [&](const Params& params) {
    return RsOpen(sql, -1, {}, -1, 0, params);
  });
  if (!kept) return false;
  for (const KeptRow& row : kept->rows) {
    const int r = memberRow(row.id);
    if (r <= 0) continue;
    for (size_t c = 1; c < row.values.size(); ++c)
      cell(r, kept->columns[c], row.values[c], row.numbers[c]);
  }
  return true;
}

// Numbers without a shift type (200, 999) have no column of their own.
template <typename Row>
bool hasColumn(const Row& row, double column) {
  return column >= 0 && column < static_cast<double>(row.size());
}

// The insert of `members` members' rows, a row per day, in SQLite's own
// dialect: the members' Ids, then the days' dates and classes, each bound
// once, then each row's shift (and reserved mark). Written once for each
// shape: every store of a period writes the same ones.
const QString& rosterInsert(int members, int days, bool withReserved) {
  static std::map<std::tuple<int, int, bool>, QString> written;
  QString& sql = written[{members, days, withReserved}];
  if (!sql.isEmpty()) return sql;
  sql = withReserved
            ? QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) VALUES ")
            : QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES ");
  int cell = members + 2 * days;
  for (int m = 1; m <= members; ++m)
    for (int d = 1; d <= days; ++d) {
      if (m > 1 || d > 1) sql += QStringLiteral(", ");
      sql += QStringLiteral("(?%1, ?%2, ?%3, ?%4")
                 .arg(m)
                 .arg(members + d)
                 .arg(++cell)
                 .arg(members + days + d);
      sql += withReserved ? QStringLiteral(", ?%1)").arg(++cell) : QStringLiteral(")");
    }
  return sql;
}

// A roster member's Id as a store writes it.
int32_t storedId(const model::PeriodState& p, int member) {
  return vb::CLng(p.MemberList.get(member, model::membercol::Id).toDouble());
}

// The text a day of the period is stored as.
QString storedDate(const model::PeriodState& p, int day) {
  return isoText(vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + day - 1));
}

// A member's day is marked reserved only where it holds its reserved
// shift: a hold whose day shows another shift is no reservation kept.
int reservedMark(const model::PeriodState& p, int member, int day) {
  const int32_t held = p.ReserveTable.get(member, day);
  return held != 0 && held == p.Time_Table[member][day] ? 1 : 0;
}

// " And ID Not In (?, …)" of the Ids kept, their values added to `params`;
// nothing when none is kept.
QString notKept(const std::vector<long>& kept, Params& params) {
  if (kept.empty()) return QString();
  for (long id : kept) params.emplace_back(id);
  return QStringLiteral(" And ID Not In (") +
         QStringList(static_cast<qsizetype>(kept.size()), QStringLiteral("?")).join(u',') + u')';
}

// Told once the store around it has ended: no box waits while the file is
// held.
void tellNotStored() {
  Cn().whenEnded([e = lastError()] {
    TellFailedStep(e, RosterNotStored(), shell::state().AppTitle, ui::vbSystemModal);
  });
}

// The first column of the one row a query gives (Null when none); nullopt
// when it could not be read.
std::optional<vb::Variant> valueOf(const QString& sql, const Params& params = {}) {
  QueryResult r;
  if (!Cn().runNative(sql, params, &r)) return std::nullopt;
  return r.rows.empty() || r.rows[0].empty() ? vb::Variant::null() : r.rows[0][0];
}

// Whether the value at column `c` of the row is the whole number `value`,
// as a store binds it and the column keeps it.
bool holds(sqlite3_stmt* row, int c, sqlite3_int64 value) {
  return sqlite3_column_type(row, c) == SQLITE_INTEGER && sqlite3_column_int64(row, c) == value;
}

}  // namespace

const QString& RosterNotStored() {
  static const QString text = QStringLiteral("シフト表（T_勤務表）を保存していません。");
  return text;
}

int SaveTimeTable() {
  const model::PeriodState& p = model::period();
  const bool withReserved = p.ReserveTable.ubound1() > 0;
  // A few members to a statement: running a statement costs more than the
  // rows it adds.
  constexpr int kMembersPerInsert = 16;
  const int days = std::max(p.Day_Cnt, 0);
  const QString& whole = rosterInsert(kMembersPerInsert, days, withReserved);
  bool ok = CnOpen() == 0;
  Transaction tx(Cn());
  ok = ok && tx.active();
  // Each date as the text it is stored as, written once for every statement.
  Params dates;
  for (int j = 1; j <= days; ++j) dates.emplace_back(storedDate(p, j));
  Params values;
  for (int first = 1; ok && days > 0 && first <= p.Member_Cnt; first += kMembersPerInsert) {
    const int members = std::min(kMembersPerInsert, p.Member_Cnt - first + 1);
    values.clear();
    for (int i = first; i < first + members; ++i) values.emplace_back(storedId(p, i));
    values.insert(values.end(), dates.begin(), dates.end());
    for (int j = 1; j <= days; ++j) values.emplace_back(static_cast<int>(p.DayClass[j]));
    for (int i = first; i < first + members; ++i)
      for (int j = 1; j <= days; ++j) {
        values.emplace_back(p.Time_Table[i][j]);
        if (withReserved) values.emplace_back(reservedMark(p, i, j));
      }
    ok = Cn().runNative(
        members == kMembersPerInsert ? whole : rosterInsert(members, days, withReserved), values);
  }
  ok = ok && tx.commit();
  if (ok) return 0;
  tx.rollback();
  tellNotStored();
  return -1;
}

InPlace RewriteTimeTableInPlace(vb::Date first, vb::Date last, const std::vector<long>& kept,
                                long most, long* written) {
  if (written) *written = 0;
  const model::PeriodState& p = model::period();
  const int days = p.Day_Cnt, members = p.Member_Cnt;
  // Without reservations a store leaves 予約 to the column's default.
  if (days <= 0 || days >= model::kMaxDay || members <= 0 || p.ReserveTable.ubound1() <= 0)
    return InPlace::NotSo;
  if (CnOpen() != 0) return InPlace::Failed;
  Connection& cn = Cn();
  // The five columns a store writes and no other, which it would leave to
  // its default; no trigger, which the rows deleted and added would run.
  const std::shared_ptr<const catalog::Map> map = catalog::read(cn);
  const catalog::Columns* columns = map ? map->columns(QStringLiteral("T_勤務表")) : nullptr;
  if (!columns) return InPlace::Failed;
  QStringList names = columns->names(),
              stored{QStringLiteral("ID"), QStringLiteral("日付"), QStringLiteral("勤務No"),
                     QStringLiteral("休平日"), QStringLiteral("予約")};
  for (QStringList* list : {&names, &stored}) {
    for (QString& name : *list) name = name.toLower();
    list->sort();
  }
  if (names != stored) return InPlace::NotSo;
  const std::optional<bool> trigger = catalog::anyTrigger(cn);
  if (!trigger) return InPlace::Failed;
  if (*trigger) return InPlace::NotSo;
  // The period's rows are the last of the table, numbered on from the row
  // before them, and no other row of the range but those kept: as the
  // delete and the insert would number them again.
  const sqlite3_int64 count = static_cast<sqlite3_int64>(members) * days;
  const std::optional<vb::Variant> top = valueOf(QStringLiteral("SELECT max(rowid) FROM T_勤務表"));
  if (!top) return InPlace::Failed;
  const sqlite3_int64 from = static_cast<sqlite3_int64>(top->toDouble()) - count + 1;
  if (top->isNull() || from < 1) return InPlace::NotSo;
  if (from > 1) {
    const std::optional<vb::Variant> before = valueOf(
        QStringLiteral("SELECT 1 FROM T_勤務表 WHERE rowid = ?"), {static_cast<double>(from - 1)});
    if (!before) return InPlace::Failed;
    if (before->isNull()) return InPlace::NotSo;
  }
  Params range{first, last};
  const QString others = notKept(kept, range);
  const std::optional<vb::Variant> inRange = valueOf(
      QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 >= ? And 日付 <= ?") + others,
      range);
  if (!inRange) return InPlace::Failed;
  if (static_cast<sqlite3_int64>(inRange->toDouble()) != count) return InPlace::NotSo;
  // Each of them the member's day of the roster in its place, read in
  // order; those whose shift, day class or reserved mark the roster
  // changes.
  std::vector<int32_t> ids(members + 1);
  for (int m = 1; m <= members; ++m) ids[m] = storedId(p, m);
  std::vector<QByteArray> dates(days + 1);
  for (int d = 1; d <= days; ++d) dates[d] = storedDate(p, d).toUtf8();
  std::vector<std::pair<int, int>> changed;
  sqlite3_int64 at = 0;
  bool inPlace = true;
  if (!cn.eachRow(
          QStringLiteral("SELECT ID, 日付, 勤務No, 休平日, 予約 FROM T_勤務表 WHERE "
                         "rowid >= ? ORDER BY rowid"),
          {static_cast<double>(from)}, [&](sqlite3_stmt* row) {
            inPlace = at < count;
            if (!inPlace) return false;
            const int m = static_cast<int>(at / days) + 1, d = static_cast<int>(at % days) + 1;
            const QByteArray& date = dates[d];
            inPlace = holds(row, 0, ids[m]) && sqlite3_column_type(row, 1) == SQLITE_TEXT &&
                      sqlite3_column_bytes(row, 1) == date.size() &&
                      std::memcmp(sqlite3_column_text(row, 1), date.constData(), date.size()) == 0;
            if (!inPlace) return false;
            if (!holds(row, 2, p.Time_Table[m][d]) || !holds(row, 3, p.DayClass[d]) ||
                !holds(row, 4, reservedMark(p, m, d)))
              changed.emplace_back(m, d);
            ++at;
            return static_cast<long>(changed.size()) <= most;
          }))
    return InPlace::Failed;
  // As many rows from `from` on as the period's: one for every number.
  if (!inPlace || at != count || static_cast<long>(changed.size()) > most) return InPlace::NotSo;
  if (changed.empty()) return InPlace::Rewritten;
  Transaction tx(cn);
  bool ok = tx.active();
  for (auto it = changed.begin(); ok && it != changed.end(); ++it) {
    const auto [m, d] = *it;
    const sqlite3_int64 rowid = from + static_cast<sqlite3_int64>(m - 1) * days + (d - 1);
    ok = cn.runNative(QStringLiteral("UPDATE T_勤務表 SET 勤務No = ?, 休平日 = ?, 予約 = ? "
                                     "WHERE rowid = ?"),
                      {p.Time_Table[m][d], static_cast<int>(p.DayClass[d]), reservedMark(p, m, d),
                       static_cast<double>(rowid)});
  }
  if (ok && tx.commit()) {
    if (written) *written = static_cast<long>(changed.size());
    return InPlace::Rewritten;
  }
  tx.rollback();
  tellNotStored();
  return InPlace::Failed;
}

std::map<long, long> GetRosterCount(vb::Date first, vb::Date last) {
  // A save asks before every store. The stored rows themselves: the roster
  // query joins them only to tables keyed by what it joins on, which adds
  // no row. Their members read from the index of the stored days, in the
  // order of its days, and counted here: a GROUP BY would have the engine
  // sort them all by member first.
  Recordset& rs =
      RsOpenOrRaise(QStringLiteral("SELECT ID From T_勤務表 WHERE (((日付) Between ? And ?));"), -1,
                    0, {first, last});
  std::map<long, long> rows;
  for (; !rs.Eof(); rs.MoveNext()) ++rows[rs.value(0).toLong()];
  RsClose();
  return rows;
}

QString EachStoredDateSql(const QString& below, const QString& perDate) {
  return QStringLiteral(
             "WITH RECURSIVE d(x) AS (SELECT Min(日付) FROM T_勤務表 WHERE 日付>=? And 日付%1? "
             "UNION ALL SELECT (SELECT Min(日付) FROM T_勤務表 WHERE 日付>d.x And 日付%1?) "
             "FROM d WHERE d.x Is Not Null) SELECT x, %2 FROM d WHERE x Is Not Null;")
      .arg(below, perDate);
}

StoredDates StoredDatesWithin(vb::Date first, vb::Date last,
                              const std::vector<std::pair<long, long>>& within) {
  Params params{first, last, last};
  // A row without an Id, or one below, between or above the ranges (a text
  // sorts above every number); without a range, every row.
  const QString seek = QStringLiteral("Exists (SELECT 1 FROM T_勤務表 WHERE 日付=d.x And %1)");
  QStringList outside;
  for (size_t i = 0; i < within.size(); ++i) {
    if (i == 0) {
      outside << seek.arg(QStringLiteral("ID Is Null")) << seek.arg(QStringLiteral("ID<?"));
    } else {
      outside << seek.arg(QStringLiteral("ID>? And ID<?"));
      params.emplace_back(within[i - 1].second);
    }
    params.emplace_back(within[i].first);
  }
  if (within.empty()) {
    outside << QStringLiteral("1");
  } else {
    outside << seek.arg(QStringLiteral("ID>?"));
    params.emplace_back(within.back().second);
  }
  Recordset& rs =
      RsOpenOrRaise(EachStoredDateSql(QStringLiteral("<="), outside.join(QStringLiteral(" Or "))),
                    -1, -1, params);
  StoredDates stored;
  std::vector<double> days;
  for (; !rs.Eof(); rs.MoveNext()) {
    days.push_back(std::floor(rs.value(0).toDate().serial));
    if (common::NullToZero(rs.value(1)) != 0) stored.outside = true;
  }
  RsClose();
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  for (double d : days) stored.dates.push_back(vb::Date{d});
  return stored;
}

std::optional<std::vector<double>> StoredDaysBefore(vb::Date from, vb::Date before) {
  if (CnOpen() != 0) return std::nullopt;
  sqlite3* db = Cn().handle();
  struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
  } first, next;
  // The first day is sought by one statement and each day after it by
  // another, bound again with the day before: a seek a day. The first,
  // left on its day, keeps the file read as one read until the last.
  const auto prepare = [db](const char* sql, Statement& s) {
    return sqlite3_prepare_v2(db, sql, -1, &s.st, nullptr) == SQLITE_OK && s.st;
  };
  if (!prepare("SELECT 日付 FROM T_勤務表 WHERE 日付>=?1 And 日付<?2 ORDER BY 日付 LIMIT 1",
               first) ||
      !prepare("SELECT 日付 FROM T_勤務表 WHERE 日付>?1 And 日付<?2 ORDER BY 日付 LIMIT 1", next))
    return std::nullopt;
  const QByteArray lowest = isoText(from).toUtf8(), end = isoText(before).toUtf8();
  if (sqlite3_bind_text(first.st, 1, lowest.constData(), lowest.size(), SQLITE_STATIC) !=
          SQLITE_OK ||
      sqlite3_bind_text(first.st, 2, end.constData(), end.size(), SQLITE_STATIC) != SQLITE_OK ||
      sqlite3_bind_text(next.st, 2, end.constData(), end.size(), SQLITE_STATIC) != SQLITE_OK)
    return std::nullopt;
  std::vector<double> days;
  QByteArray day;
  for (sqlite3_stmt* st = first.st;; st = next.st) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return days;
    if (rc != SQLITE_ROW || sqlite3_column_type(st, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const int bytes = sqlite3_column_bytes(st, 0);
    const std::optional<vb::Date> stored = storedDay(text, bytes);
    if (!stored) return std::nullopt;
    const double serial = stored->serial;
    if (days.empty() || days.back() != serial) days.push_back(serial);
    day = QByteArray(text, bytes);
    if (sqlite3_reset(next.st) != SQLITE_OK ||
        sqlite3_bind_text(next.st, 1, day.constData(), day.size(), SQLITE_STATIC) != SQLITE_OK)
      return std::nullopt;
  }
}

int DeleteRosterRange(vb::Date first, vb::Date last, const std::vector<long>& kept) {
  Params params{first, last};
  const QString others = notKept(kept, params);
  const int r =
      RsOpen(QStringLiteral("Delete 日付 From T_勤務表 WHERE (((日付) >=?) And ((日付) <=?))") +
                 others + u';',
             0, {}, 0, 0, params);
  RsClose();
  return r;
}

long ReadPrevTimeTable(model::Array2<int32_t, model::kMaxMember, 31>& prev, int year, int month,
                       int firstDay) {
  const vb::Date f = vb::DateSerial(year, month, firstDay);
  const vb::Date dayBefore{f.serial - 1};
  const QString sql =
      QStringLiteral("SELECT ID, 勤務No, 日付 From Q_勤務表 WHERE ( 日付>=?  And  日付<=?);");
  const KeptRows& kept =
      *storedRows(sql, vb::Date{f.serial - 31}, dayBefore, [&](const Params& params) {
        RsOpenOrRaise(sql, -1, 0, params);
        return 0;
      });
  for (const KeptRow& row : kept.rows) {
    const int r = memberRow(row.id);
    const int d = static_cast<int>(dayBefore.serial - row.values[2].toDate().serial) + 1;
    if (r > 0 && d >= 1 && d <= 31) prev[r][d] = common::NullToZero(row.values[1]);
  }
  return static_cast<long>(kept.rows.size());
}

PastSpan GetPastSpan() {
  const model::PeriodState& p = model::period();
  const vb::Date last = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay - 1);
  return {vb::DateSerial(vb::Year(last), vb::Month(last) - p.PastSpan + 1, p.PeriodStartDay), last};
}

long ReadPastShiftSum(model::Array2<float, model::kMaxMember, 35>& sums) {
  model::Array2<float, model::kMaxMember, 35> read{};
  if (!forEachPastCell(QStringLiteral("TRANSFORM Sum(区分) AS 区分の合計 SELECT ID From Q_勤務表 "
                                      "Where ((日付 >= ?) And (日付 <= ?) ) GROUP BY ID PIVOT "
                                      "勤務No;"),
                       [&](int r, double s, const vb::Variant&, double n) {
                         if (hasColumn(read[r], s))
                           read[r][static_cast<int>(s)] += static_cast<float>(n);
                       }))
    return -1;
  sums = read;
  const PastSpan span = GetPastSpan();
  return static_cast<long>(span.last.serial - span.first.serial) + 1;
}

bool ReadPastStoredDays(std::array<float, model::kMaxMember + 1>& days) {
  std::array<float, model::kMaxMember + 1> read{};
  if (!forEachPastCell(
          QStringLiteral("SELECT ID, Count(日付) AS 日数 From T_勤務表 "
                         "Where ((日付 >= ?) And (日付 <= ?) ) GROUP BY ID;"),
          [&](int r, double, const vb::Variant&, double n) { read[r] += static_cast<float>(n); }))
    return false;
  days = read;
  return true;
}

int ReadPastDayClassCount(std::array<float, model::kMaxMember + 1>& counts) {
  return forEachPastCell(
             QStringLiteral("TRANSFORM Count(休平日) AS 休平日のカウント SELECT ID From Q_勤務表 "
                            "Where ((日付 >= ?) And (日付 <= ?) AND (勤務No)>0) GROUP BY ID "
                            "PIVOT 休平日;"),
             [&](int r, double dayClass, const vb::Variant&, double n) {
               if (dayClass > 0) counts[r] += static_cast<float>(n);
             })
             ? 0
             : -1;
}

int ReadPastHolidayShiftCount(model::Array2<float, model::kMaxMember, model::kMaxDay>& counts) {
  return forEachPastCell(
             QStringLiteral("TRANSFORM Count(T_勤務表.日付) AS 日付のカウント SELECT T_勤務表.ID "
                            "From T_勤務表 Where ((日付 >= ?) And (日付 <= ?) and "
                            "((T_勤務表.休平日) > 0)) GROUP BY T_勤務表.ID PIVOT T_勤務表.勤務No;"),
             [&](int r, double s, const vb::Variant& v, double n) {
               // A pair without stored days keeps its value.
               if (hasColumn(counts[r], s) && !v.isNull())
                 counts[r][static_cast<int>(s)] = static_cast<float>(n);
             })
             ? 0
             : -1;
}

void WriteUpdateHistory(const QString& table) {
  if (CnOpen() != 0) return;
  Cn().Execute(QStringLiteral("INSERT INTO T_管理_更新履歴 (更新日時, 更新テーブル) VALUES (?, ?)"),
               {vb::fromQDateTime(ui::services().now()), table});
}

void 更新履歴消去() {
  // The shared recordset may still hold a read of the file.
  RsClose();
  // The reload's bookkeeping: nothing reads the history back. An empty one
  // is left as it is (its delete would write the file all the same), and a
  // delete that another program keeps out is only logged: the next reload
  // empties it.
  common::WriteBookkeeping(QStringLiteral("更新履歴（T_管理_更新履歴）を消去していません"), [] {
    if (CnOpen() != 0) return Cn().error().text();
    QueryResult saved;
    if (!Cn().runNative(QStringLiteral("SELECT 1 FROM T_管理_更新履歴 LIMIT 1"), {}, &saved))
      return Cn().error().text();
    if (saved.rows.empty()) return QString();
    return Cn().Execute(QStringLiteral("DELETE FROM T_管理_更新履歴")) ? QString()
                                                                       : Cn().error().text();
  });
}

}  // namespace db
