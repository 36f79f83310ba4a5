/*
 * Copies one already converted source file into the open roster database, one group of tables per
 * import step. Most steps look up an entry in a static table of column positions and run it
 * through copyTables, which reads each source table whole into an array and appends its rows. The
 * settings instead overwrite the single current row of their targets by column name, and the
 * minimum staffing updates existing rows in sequence. Helpers report trouble by throwing
 * vb::Error; the steps turn what they catch into return codes and commit their transaction last.
 */
#include "model/quorvane_tables.h"

#include <vector>

#include "common/color_no.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "common/value_conv.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/recordset.h"
#include "db/transaction.h"

namespace model::quorvane {

using namespace Qt::StringLiterals;

namespace {

// Turns a database error into the exception type the steps catch, so a failed read or write deep
// in a copy ends the whole step.
[[noreturn]] void raise(const db::Error& e) {
  throw vb::Error(static_cast<int>(e.number), e.description);
}

// The converted source file, open for one step and closed with its lock.
class SourceFile {
 public:
  explicit SourceFile(const QString& path) { m_ok = m_cn.Open(path); }
  ~SourceFile() {
    // The connection has to be closed first: only then is the source's lock no longer in use and
    // open to release.
    m_cn.Close();
    db::lockfile::releaseUnused();
  }
  bool ok() const { return m_ok; }
  // Whether the source has the table; raises when its catalogue cannot be read.
  bool has(const QString& table) { return m_ok && !catalogue().table(table).isEmpty(); }
  // Every row of the table; raises when it cannot be read.
  db::QueryResult read(const QString& table) {
    // A file that did not open gives an empty name too, so reading from it raises the same error
    // as a missing table.
    const QString name = m_ok ? catalogue().table(table) : QString();
    if (name.isEmpty()) raise({db::kErrNoTable, db::describe(db::kErrNoTable, table)});
    db::QueryResult result;
    if (!m_cn.runNative(u"SELECT * FROM \""_s + name + u'"', {}, &result)) raise(m_cn.error());
    return result;
  }

 private:
  // The member holds the shared pointer so that the returned reference stays valid after the call;
  // the next call replaces it.
  const db::catalog::Map& catalogue() {
    m_catalogue = db::catalog::read(m_cn);
    if (!m_catalogue) raise(m_cn.error());
    return *m_catalogue;
  }

  db::Connection m_cn;
  bool m_ok = false;
  std::shared_ptr<const db::catalog::Map> m_catalogue;
};

// A table of the roster database now open, for writing.
class Target {
 public:
  explicit Target(const QString& table, const QString& order = {}) {
    if (db::CnOpen() != 0) raise(db::Cn().error());
    if (!m_rs.Open(u"select * from ["_s + table + u']' + order, db::Cn(), db::adOpenKeyset,
                   db::adLockOptimistic))
      raise(m_rs.error());
  }
  db::Recordset& rs() { return m_rs; }
  // Recordset calls report failure by their result; this makes it an exception, so no later row is
  // written after a failed one.
  void check(bool ok) {
    if (!ok) raise(m_rs.error());
  }
  // An empty value leaves the column as a new record has it.
  void put(const QString& column, const vb::Variant& v) {
    // ReadSourceTable leaves Null fields Empty, so a Null in the source ends up as the column's
    // default here rather than as a stored Null.
    if (!v.isEmpty()) check(m_rs.setValue(column, v));
  }

 private:
  db::Recordset m_rs;
};

enum class Conv { Plain, Color, Mask, Fixed };

// One target column and where its value comes from: a source position counted from 0, or the
// constant itself for Conv::Fixed.
struct Column {
  QStringView target;
  int position;  // the fixed value for Conv::Fixed
  Conv conv = Conv::Plain;
};

struct TableCopy {
  QStringView source;
  QStringView target;
  std::vector<Column> columns;
};

// Fixed never looks at the source row: 区分 becomes 1 for each shift type imported. The other kinds
// read the cell at the column's position, and Color and Mask may raise on a value they cannot
// convert.
vb::Variant converted(const vb::VArray2& rows, int row, const Column& c) {
  switch (c.conv) {
    case Conv::Fixed:
      return c.position;
    case Conv::Color:
      return importColor(rows(row, c.position));
    case Conv::Mask:
      return shiftMaskOf(rows(row, c.position));
    case Conv::Plain:
      break;
  }
  return rows(row, c.position);
}

// Appends only: rows already in the target stay, so the table has to be emptied by an earlier step
// if the source is to replace it. The source is read completely and closed before the target is
// opened.
void copyTable(const QString& sourcePath, const TableCopy& copy) {
  vb::VArray2 rows;
  const long n = ReadSourceTable(sourcePath, copy.source.toString(), rows);
  Target target(copy.target.toString());
  for (long r = 1; r <= n; ++r) {
    target.check(target.rs().AddNew());
    for (const Column& c : copy.columns)
      target.put(c.target.toString(), converted(rows, static_cast<int>(r), c));
    target.check(target.rs().Update());
  }
}

// The tables in order, the first tested for presence; any error of the
// copies is the step's failure.
int copyTables(const QString& sourcePath, const std::vector<TableCopy>& tables,
               int errorCode = kStepError) {
  // The temporary closes the file before copyTable opens it again. This test stands outside the
  // try, so a catalogue that cannot be read leaves the function as an exception, not as a code.
  if (!SourceFile(sourcePath).has(tables.front().source.toString())) return 1;
  if (db::CnOpen() != 0) return errorCode;
  try {
    // One transaction spans all tables of the step, so that related tables, such as the three of
    // the combinations, are committed together or not at all.
    db::Transaction tr(db::Cn());
    for (const TableCopy& t : tables) copyTable(sourcePath, t);
    return tr.commit() ? 0 : errorCode;
  } catch (const vb::Error&) {
    return errorCode;
  }
}

// Each value is an index into positionalSteps(), so a new step must be inserted at the same place
// in both.
enum PositionalStep {
  kGroups,
  kMembers,
  kPlannedRest,
  kShiftTypes,
  kDayBefore,
  kPatterns,
  kRoster,
  kDailyStaffing,
  kCombinations,
  kUnavailable,
  kReserved
};

// The tables each step copies by position, in order.
const std::vector<std::vector<TableCopy>>& positionalSteps() {
  // The source is addressed by position alone, so these numbers must follow its column order.
  // Positions may be skipped: T_勤務表 starts at 1, leaving out column 0, and T_名簿 takes its group
  // from column 9.
  static const std::vector<std::vector<TableCopy>> steps = {
      {{u"T_グループ",
        u"T_グループ",
        {{u"グループNo", 0}, {u"グループ名", 1}, {u"色", 2, Conv::Color}}}},  // kGroups
      {{u"T_名簿",
        u"T_名簿",
        {{u"Id", 0}, {u"氏名", 1}, {u"フリガナ", 2}, {u"グループNo", 9}}}},  // kMembers
      {{u"T_Work_予定休み数",
        u"T_Work_予定休み数",
        {{u"Id", 0}, {u"予定休み数", 1}}}},  // kPlannedRest
      {{u"T_勤務種別",
        u"T_勤務種別表",
        {{u"No", 0},
         {u"勤務名", 1},
         {u"略称", 2},
         {u"区分", 1, Conv::Fixed},
         {u"勤務時間", 3},
         {u"開始時刻", 4},
         {u"終了時刻", 5},
         {u"間隔", 6},
         {u"色", 7, Conv::Color},
         {u"回数上限", 8},
         {u"休憩開始", 9},
         {u"休憩終了", 10},
         {u"休憩2開始", 11},
         {u"休憩2終了", 12},
         {u"休憩3開始", 13},
         {u"休憩3終了", 14}}}},                                                  // kShiftTypes
      {{u"T_DayBefore_Table", u"T_DayBefore_Table", {{u"No", 0}, {u"値", 1}}}},  // kDayBefore
      {{u"T_KinsiPattern",
        u"T_KinsiPattern",
        {{u"No", 0},
         {u"cnt", 1},
         {u"d1", 2, Conv::Mask},
         {u"d2", 3, Conv::Mask},
         {u"d3", 4, Conv::Mask},
         {u"d4", 5, Conv::Mask},
         {u"d5", 6, Conv::Mask}}},
       {u"T_HissuPattern",
        u"T_HissuPattern",
        {{u"No", 0}, {u"d1", 1, Conv::Mask}, {u"d2", 2, Conv::Mask}}}},  // kPatterns
      {{u"T_勤務表",
        u"T_勤務表",
        {{u"Id", 1}, {u"日付", 2}, {u"勤務No", 3}, {u"休平日", 4}}}},              // kRoster
      {{u"T_Work_要員", u"T_Work_要員", {{u"No", 0}, {u"日", 1}, {u"人数", 2}}}},  // kDailyStaffing
      {{u"T_Work_組み合せ条件", u"T_Work_組み合せ条件", {{u"No", 0}, {u"勤務", 1}, {u"人数", 2}}},
       {u"T_Work_組み合せ条件_Sub", u"T_Work_組み合せ条件_Sub", {{u"No", 0}, {u"Id", 1}}},
       {u"T_Work_組み合せ条件_Group",
        u"T_Work_組み合せ条件_Group",
        {{u"No", 0},
         {u"勤務", 1},
         {u"人数", 2},
         {u"グループ", 3},
         {u"努力", 4}}}},  // kCombinations
      {{u"T_Work_不可", u"T_Work_不可", {{u"Id", 0}, {u"日付", 1}, {u"勤務", 2}}}},  // kUnavailable
      {{u"T_Work_予約", u"T_Work_予約", {{u"Id", 0}, {u"日付", 1}, {u"勤務", 2}}}},  // kReserved
  };
  return steps;
}

// Kept apart from positionalSteps() because its rows update existing ones instead of being added;
// source and target share the name.
const QString kMinStaff = u"T_休平日要人数"_s;

// Settings read by column name from the source's first row.
enum class Setting { Boolean, Integer, Text, TextOrEmpty, RestColor, LineColor, Zero };

struct SettingColumn {
  QStringView name;
  Setting kind;
};

struct SettingCopy {
  QStringView source;
  QStringView target;
  std::vector<SettingColumn> columns;
};

// Order matters: neighbouring entries with the same source share one read of it, and the first
// entry's source is the one whose failures ImportSettings reports as -1 and -2.
const std::vector<SettingCopy>& settingCopies() {
  using enum Setting;
  static const std::vector<SettingCopy> copies = {
      {u"T_基本設定", u"T_休日", {{u"平日勤務集中", Boolean}, {u"固定休", Text}}},
      {u"T_基本設定",
       u"T_基本設定",
       {{u"連続勤務日数上限", Integer},
        {u"連続休み日数上限", Integer},
        {u"勤務日数調整", Boolean},
        {u"勤務時間調整", Boolean},
        {u"割当勤務", Boolean},
        {u"勤務リスト", Text},
        {u"休み記号", TextOrEmpty},
        {u"休み色", RestColor},
        {u"基点曜日", Integer},
        {u"週間勤務日数上限", Integer},
        {u"Excel_Highlight", Boolean},
        {u"初期値使用", Boolean},
        {u"過去累計使用", Boolean},
        {u"予約罫線色", LineColor}}},
      {u"T_設定値",
       u"T_設定値",
       {{u"自動最大化", Boolean},
        {u"自動再挑戦", Boolean},
        {u"過去参照スパン", Integer},
        {u"経過表示", Integer},
        {u"進行状況表示", Integer}}},
      {u"T_PrimeData",
       u"T_PrimeData",
       {{u"概要", Text},
        {u"説明", Text},
        {u"作成年", Integer},
        {u"作成月", Integer},
        {u"基準開始日", Integer},
        {u"作成開始日", Integer},
        {u"不可予約_曜日固定", Zero}}},
  };
  return copies;
}

[[noreturn]] void raiseInvalidUse() { throw vb::Error(94, u"Null の使い方が不正です。"_s); }

// Rounds halves to the even neighbour before the range check: 2.5 gives 2, 3.5 gives 4, and
// 32767.5 becomes 32768 and overflows. Text that is no number raises a type mismatch.
int16_t toInteger(const vb::Variant& v) {
  bool ok = true;
  const double d = v.toDouble(&ok);
  if (!ok) throw vb::Error(13, u"型が一致しません。"_s);
  const double whole = vb::roundHalfEven(d);
  if (whole < INT16_MIN || whole > INT16_MAX)
    throw vb::Error(vb::errOverflow, u"オーバーフローしました。"_s);
  return static_cast<int16_t>(whole);
}

vb::Variant settingValue(const vb::Variant& v, Setting kind) {
  using enum Setting;
  // These three kinds have no substitute for Null, so it fails the step; the remaining kinds each
  // supply their own below.
  if (v.isNull() && (kind == Boolean || kind == Integer || kind == Text)) raiseInvalidUse();
  switch (kind) {
    case Boolean:
      // Only text that is not numeric goes through StrToBool; numbers and numeric text are
      // converted directly.
      return v.isString() && !v.isNumeric() ? common::StrToBool(v) : v.toBool();
    case Integer:
      return toInteger(v);
    case Text:
      return v.toString();
    case TextOrEmpty:
      return common::NullToSpc(v);
    case RestColor:
      // The 15 for Null is stored as it stands, whereas a line colour's Null becomes 0 first and
      // is then translated.
      return v.isNull() ? 15 : importColor(v);
    case LineColor:
      return common::ConvImportColorNo(common::NullToZero(v));
    case Zero:
      break;
  }
  return 0;
}

// The first row of a source settings table by column name.
struct SourceRow {
  db::QueryResult rows;
  // Needs at least one row, which ImportSettings checks before use. Names match regardless of
  // case, and a column the source lacks raises an error instead of being skipped.
  vb::Variant value(const QString& name) const {
    for (size_t c = 0; c < rows.columns.size(); ++c)
      if (rows.columns[c].name.compare(name, Qt::CaseInsensitive) == 0) return rows.rows[0][c];
    raise({db::kErrItemNotFound, db::describe(db::kErrItemNotFound, name)});
  }
};

void writeSettings(const SettingCopy& copy, const SourceRow& source) {
  Target target(copy.target.toString());
  // Settings are written over the row already there, never added, so an empty target table is an
  // error.
  if (target.rs().Eof()) raise({db::kErrNoCurrentRecord, db::describe(db::kErrNoCurrentRecord)});
  for (const SettingColumn& c : copy.columns)
    target.check(target.rs().setValue(
        c.name.toString(),
        settingValue(c.kind == Setting::Zero ? vb::Variant() : source.value(c.name.toString()),
                     c.kind)));
  target.check(target.rs().Update());
}

}  // namespace

// Derived from the same tables the steps use, so a column added there is listed here as well.
// Positional tables get an empty column list; the two copies from T_基本設定 add to one shared list,
// and Zero columns are left out because they are not read from the source.
const db::ReadableTables& readableTables() {
  static const db::ReadableTables tables = [] {
    db::ReadableTables t;
    for (const auto& step : positionalSteps())
      for (const TableCopy& copy : step) t.insert(copy.source.toString(), {});
    t.insert(kMinStaff, {});
    for (const SettingCopy& copy : settingCopies())
      for (const SettingColumn& c : copy.columns)
        if (c.kind != Setting::Zero) t[copy.source.toString()] << c.name.toString();
    return t;
  }();
  return tables;
}

long ReadSourceTable(const QString& sourcePath, const QString& table, vb::VArray2& rows) {
  const db::QueryResult result = SourceFile(sourcePath).read(table);
  const int n = static_cast<int>(result.rows.size());
  const int f = static_cast<int>(result.columns.size());
  // The arguments are upper bounds. Rows shift by one and columns do not: with 3 rows and 2
  // columns, the first result row's second field lands in rows(1, 1), while row 0 and column 2
  // stay Empty.
  rows.redim(n, f);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < f; ++c)
      if (!result.rows[r][c].isNull()) rows(r + 1, c) = result.rows[r][c];
  return n;
}

int32_t shiftMaskOf(const vb::Variant& shiftNo) {
  bool ok = true;
  const int32_t n = shiftNo.toLong(&ok);
  if (!ok) throw vb::Error(13, u"型が一致しません。"_s);
  if (n == 0) return 0;
  if (n < 1 || n > 31)
    throw vb::Error(vb::errSubscriptRange,
                    u"勤務No "_s + QString::number(n) + u" は範囲外です。"_s);
  // Shift 1 gives 1, shift 3 gives 4 and shift 31 gives 1073741824, the highest bit that keeps the
  // signed result positive.
  return static_cast<int32_t>(1u << (n - 1));
}

// The leading number is rounded half to even before the translation, so a value with text after
// its number is still accepted.
int importColor(const vb::Variant& value) {
  return common::ConvImportColorNo(
      static_cast<int>(vb::roundHalfEven(common::LeadingNumber(value))));
}

// Returns -1 or -2 only for the first source table; the same trouble with a later table, or any
// failed write, gives 1.
int ImportSettings(const QString& sourcePath) {
  SourceFile source(sourcePath);
  if (!source.has(u"T_基本設定"_s) || db::CnOpen() != 0) return 1;
  try {
    db::Transaction tr(db::Cn());
    const std::vector<SettingCopy>& copies = settingCopies();
    // Lives outside the loop so that the row read for one copy is still there for the next copy
    // from the same source.
    SourceRow row;
    for (size_t i = 0; i < copies.size(); ++i) {
      const bool first = i == 0;
      // With the present entries this reads at i = 0, 2 and 3; i = 1 reuses the T_基本設定 row.
      if (first || copies[i].source != copies[i - 1].source) {
        try {
          row.rows = source.read(copies[i].source.toString());
        } catch (const vb::Error&) {
          if (first) return -1;
          // Passed on to the outer catch, which returns 1.
          throw;
        }
        if (row.rows.rows.empty()) {
          if (first) return -2;
          raise({db::kErrNoCurrentRecord, db::describe(db::kErrNoCurrentRecord)});
        }
      }
      writeSettings(copies[i], row);
    }
    return tr.commit() ? 0 : 1;
  } catch (const vb::Error&) {
    return 1;
  }
}

int ImportGroups(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kGroups]);
}

int ImportMembers(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kMembers]);
}

int ImportPlannedRest(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kPlannedRest]);
}

int ImportShiftTypes(const QString& sourcePath) {
  // Passes 1 as the error code, so for this step a failed copy and a missing source table look
  // alike to the caller.
  return copyTables(sourcePath, positionalSteps()[kShiftTypes], 1);
}

int ImportDayBefore(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kDayBefore]);
}

int ImportPatterns(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kPatterns]);
}

int ImportRoster(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kRoster]);
}

// Pairs rows by sequence: the source's first row goes to the target row with the lowest 勤務種別, and
// so on. Source column 0 is not compared. Target rows beyond the source's last keep their numbers.
int ImportMinStaff(const QString& sourcePath) {
  const QString& table = kMinStaff;
  if (!SourceFile(sourcePath).has(table)) return 1;
  if (db::CnOpen() != 0) return kStepError;
  try {
    vb::VArray2 rows;
    const long n = ReadSourceTable(sourcePath, table, rows);
    db::Transaction tr(db::Cn());
    Target target(table, u" order by [勤務種別]"_s);
    long r = 1;
    // Ends at the shorter side, leaving r at the first source row not placed.
    for (; r <= n && !target.rs().Eof(); ++r) {
      target.put(u"平日人数"_s, rows(static_cast<int>(r), 1));
      target.put(u"休日人数"_s, rows(static_cast<int>(r), 2));
      // The edit must be stored before moving on, since it belongs to the current record.
      target.check(target.rs().Update());
      target.check(target.rs().MoveNext());
    }
    // With 31 source rows and 28 target rows, r stops at 29 and 31 - 29 + 1 = 3 skipped rows are
    // logged; the step still succeeds.
    if (r <= n) {
      try {
        common::WriteResultLog(table + u": 取込先にない "_s + QString::number(n - r + 1) +
                               u" 行を読み飛ばしました。"_s);
      } catch (const vb::Error&) {
        // the log is a remark; the import goes on without it
      }
    }
    return tr.commit() ? 0 : kStepError;
  } catch (const vb::Error&) {
    return kStepError;
  }
}

int ImportDailyStaffing(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kDailyStaffing]);
}

// Only the first of the three tables decides on code 1; if one of the other two is missing, the
// copy raises and the step returns kStepError.
int ImportCombinations(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kCombinations]);
}

// The 勤務 value is copied as the source holds it, without the mask conversion that the pattern days
// get.
int ImportUnavailable(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kUnavailable]);
}

int ImportReserved(const QString& sourcePath) {
  return copyTables(sourcePath, positionalSteps()[kReserved]);
}

}  // namespace model::quorvane
