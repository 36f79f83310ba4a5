#include "model/references.h"

#include <QSet>
#include <algorithm>
#include <optional>

#include "common/data_stamp.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/month_snapshots.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/settings_store.h"
#include "model/group_membership.h"

namespace model {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// How a column holds what it names.
enum class Holds {
  Number,       // a whole number
  Key,          // a whole number, one row for each: the row stands for the number
  Text,         // a text read by its leading number; empty for none
  List,         // a comma list of numbers, as the membership reads it
  ShiftList,    // a comma list of shift numbers; the older form without one is left
  Mask,         // a shift mask: bit n-1 for shift n
  LimitGroups,  // lower-limit lines (shift, group, minimum) up to one without a shift: groups
  LimitShifts,  // the same lines: their shifts, by abbreviation
  Abbr,         // a shift type's abbreviation
  FlexGroups,   // the lines of a flex condition: the line of each day's group
  FlexShifts,   // the same: the three lines of each day's shifts
};

// What goes of a place when the number it names goes.
enum class Gone {
  Kept,       // nothing: the place keeps the number
  Row,        // the row
  Zero,       // the value becomes "none": 0, or the empty text
  Part,       // the entry, bit, field or line; the row stays
  PartOrRow,  // the bit, and the row when no bit is left
  Blank,      // the row's other values are emptied
};

struct Place {
  Owner owner;
  Reach reach;
  const char16_t* table;
  const char16_t* column;
  Holds holds;
  Gone gone;
  // The row as a question names it (an SQL expression over the live tables;
  // Null names nothing); none for rows that no question names.
  const char16_t* name;
  // Blank: the values the row is given; none: every other column Null.
  const char16_t* blank = nullptr;
  // The columns that hold one row for each number with their values ("":
  // one row for each number; none: rows may repeat), so that an owner put
  // back keeps its own where a moving owner's row would repeat one.
  const char16_t* oneRowPer = nullptr;
};

#define MEMBER_NAME(table) \
  u"' ' || Id || ' ' || COALESCE((SELECT 氏名 FROM T_名簿 WHERE ID = " table ".Id), '')"
#define SHIFT_NAME(no) u"COALESCE((SELECT 勤務名 FROM T_勤務種別表 WHERE [No] = " no "), " no ")"

const Place kPlaces[] = {
    // A member: the row, the stored days and every member condition.
    {Owner::Member, kOwnRow, u"T_名簿", u"ID", Holds::Number, Gone::Row, nullptr, nullptr, u""},
    {Owner::Member, kHistory, u"T_勤務表", u"ID", Holds::Number, Gone::Row, nullptr, nullptr,
     u"日付"},
    {Owner::Member, kConditions, u"T_Work_予定休み数", u"Id", Holds::Number, Gone::Row,
     u"'予定休み数'", nullptr, u""},
    {Owner::Member, kConditions, u"T_Work_不可", u"Id", Holds::Number, Gone::Row, u"'不可勤務'",
     nullptr, u"日付"},
    {Owner::Member, kConditions, u"T_Work_予約", u"Id", Holds::Number, Gone::Row, u"'予約勤務'",
     nullptr, u"日付"},
    {Owner::Member, kConditions, u"T_Work_組み合せ条件_Sub", u"Id", Holds::Number, Gone::Row,
     u"'メンバー組み合わせ条件 No.' || [No]", nullptr, u"No"},
    {Owner::Member, kConditions, u"T_Work", u"Id", Holds::Number, Gone::Row, u"'T_Work'", nullptr,
     u"日付"},

    // A shift type: its row, the stored days, and the conditions, which go
    // with a deleted type while the stored days keep its number.
    {Owner::Shift, kOwnRow, u"T_勤務種別表", u"No", Holds::Key, Gone::Kept, nullptr},
    {Owner::Shift, kHistory, u"T_勤務表", u"勤務No", Holds::Number, Gone::Kept, nullptr},
    {Owner::Shift, kConditions, u"T_休平日要人数", u"勤務種別", Holds::Key, Gone::Blank,
     u"'曜日別要員数'"},
    {Owner::Shift, kConditions, u"T_翌日不可勤務", u"勤務No", Holds::Key, Gone::Blank, nullptr},
    {Owner::Shift, kConditions, u"T_Work_要員", u"No", Holds::Number, Gone::Row, u"'日別要員数'",
     nullptr, u"日"},
    {Owner::Shift, kConditions, u"T_DayBefore_Table", u"No", Holds::Key, Gone::Blank,
     u"'連続勤務不可条件（' || " SHIFT_NAME(u"T_DayBefore_Table.[No]") u" || 'の翌日）'",
     u"値 = 0"},
    {Owner::Shift, kConditions, u"T_DayBefore_Table", u"値", Holds::Mask, Gone::Part,
     u"'連続勤務不可条件（' || " SHIFT_NAME(u"T_DayBefore_Table.[No]") u" || 'の翌日）'"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d1", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d2", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d3", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d4", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d5", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d6", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d7", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d8", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_KinsiPattern", u"d9", Holds::Mask, Gone::PartOrRow,
     u"'連続勤務禁止パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_HissuPattern", u"d1", Holds::Mask, Gone::Row,
     u"'連続勤務必須パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_HissuPattern", u"d2", Holds::Mask, Gone::Row,
     u"'連続勤務必須パターン No.' || [No]"},
    {Owner::Shift, kConditions, u"T_Work_不可", u"勤務", Holds::Mask, Gone::PartOrRow,
     u"'不可勤務' || " MEMBER_NAME(u"T_Work_不可")},
    {Owner::Shift, kConditions, u"T_Work_予約", u"勤務", Holds::Number, Gone::Row,
     u"'予約勤務' || " MEMBER_NAME(u"T_Work_予約")},
    {Owner::Shift, kConditions, u"T_Work_組み合せ条件", u"勤務", Holds::Number, Gone::Zero,
     u"'メンバー組み合わせ条件 No.' || [No]"},
    {Owner::Shift, kConditions, u"T_Work_組み合せ条件_Group", u"勤務", Holds::Number, Gone::Zero,
     u"'グループ組み合わせ条件 No.' || [No]"},
    {Owner::Shift, kConditions, u"T_基本設定", u"個人条件_フレックス要員_0", Holds::FlexShifts,
     Gone::Part, u"'フレックス要員 条件A'"},
    {Owner::Shift, kConditions, u"T_基本設定", u"個人条件_フレックス要員_1", Holds::FlexShifts,
     Gone::Part, u"'フレックス要員 条件B'"},
    {Owner::Shift, kConditions, u"T_基本設定", u"個人条件_フレックス要員_2", Holds::FlexShifts,
     Gone::Part, u"'フレックス要員 条件C'"},
    {Owner::Shift, kConditions, u"T_基本設定", u"勤務リスト", Holds::ShiftList, Gone::Part,
     u"'勤務日数自動調整 対象勤務'"},
    {Owner::Shift, kAbbreviations, u"T_基本設定", u"個人条件_勤務回数下限", Holds::LimitShifts,
     Gone::Part, u"'個別_勤務回数下限'"},
    {Owner::Shift, kAbbreviations, u"T_基本設定", u"優先勤務略称", Holds::Abbr, Gone::Zero,
     u"'優先勤務略称'"},

    // A group: a deleted group's references keep its number.
    {Owner::Group, kConditions, u"T_名簿", u"グループNo", Holds::Number, Gone::Kept,
     u"'メンバー ' || ID || ' ' || COALESCE(氏名, '') || '（グループNo）'"},
    {Owner::Group, kConditions, u"T_名簿", u"補助GrpNo", Holds::List, Gone::Kept,
     u"'メンバー ' || ID || ' ' || COALESCE(氏名, '') || '（補助GrpNo）'"},
    {Owner::Group, kOwnRow, u"T_グループ", u"グループNo", Holds::Number, Gone::Kept, nullptr,
     nullptr, u""},
    {Owner::Group, kConditions, u"T_グループ", u"包含Grp", Holds::List, Gone::Kept,
     u"'グループ ' || グループNo || ' ' || COALESCE(グループ名, '') || '（包含Grp）'"},
    {Owner::Group, kConditions, u"T_勤務種別表", u"優先GRP", Holds::Text, Gone::Kept,
     u"'勤務種別 ' || COALESCE(勤務名, '') || '（優先GRP）'"},
    {Owner::Group, kConditions, u"T_KinsiPattern", u"Grp", Holds::Text, Gone::Kept,
     u"'連続勤務禁止パターン No.' || [No] || '（適用対象外グループ）'"},
    {Owner::Group, kConditions, u"T_HissuPattern", u"Grp", Holds::Text, Gone::Kept,
     u"'連続勤務必須パターン No.' || [No] || '（適用対象外グループ）'"},
    {Owner::Group, kConditions, u"T_Work_組み合せ条件_Group", u"グループ", Holds::Number,
     Gone::Kept, u"'グループ組み合わせ条件 No.' || [No]"},
    {Owner::Group, kConditions, u"T_基本設定", u"個人条件_勤務回数下限", Holds::LimitGroups,
     Gone::Kept, u"'個別_勤務回数下限'"},
    {Owner::Group, kConditions, u"T_基本設定", u"個人条件_フレックス要員_0", Holds::FlexGroups,
     Gone::Kept, u"'フレックス要員 条件A'"},
    {Owner::Group, kConditions, u"T_基本設定", u"個人条件_フレックス要員_1", Holds::FlexGroups,
     Gone::Kept, u"'フレックス要員 条件B'"},
    {Owner::Group, kConditions, u"T_基本設定", u"個人条件_フレックス要員_2", Holds::FlexGroups,
     Gone::Kept, u"'フレックス要員 条件C'"},
};

#undef MEMBER_NAME
#undef SHIFT_NAME

// The lines of a flex condition that hold each day's shifts and group.
constexpr int kFlexFirstShiftLine = 1, kFlexLastShiftLine = 3, kFlexGroupLine = 6;

// The number a text names by its leading number, as the loaders read one;
// none for an empty text.
std::optional<int32_t> leadingNumber(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return vb::FixLong(vb::Val(text));
}

// A value as a place holds it, the change written into it.
struct Rewritten {
  vb::Variant value;
  QList<int> parts;  // what named a changing number: 1, or the lines (from 1)
  bool changed = false;
  bool dropRow = false;
  bool blank = false;
};

class Rewriter {
 public:
  Rewriter(const Place& place, const NumberChange& change) : m_place(place), m_change(change) {}

  Rewritten operator()(const vb::Variant& stored) {
    m_out = Rewritten();
    m_out.value = stored;
    if (stored.isNull()) return m_out;
    switch (m_place.holds) {
      case Holds::Number:
      case Holds::Key:
        number(stored.toLong());
        break;
      case Holds::Text:
      case Holds::Abbr:
        text(stored.toString());
        break;
      case Holds::List:
      case Holds::ShiftList:
        list(stored.toString());
        break;
      case Holds::Mask:
        mask(static_cast<uint32_t>(stored.toLong()));
        break;
      default:
        lines(stored.toString());
        break;
    }
    return m_out;
  }

 private:
  bool gone(int32_t n) const { return m_change.gone(n); }
  bool removes() const { return m_place.gone != Gone::Kept; }

  void touch(int part = 1) {
    if (!m_out.parts.contains(part)) m_out.parts << part;
  }
  void set(const vb::Variant& value) {
    m_out.changed = m_out.changed || value != m_out.value;
    m_out.value = value;
  }

  void number(int32_t n) {
    const int32_t to = m_change.move(n);
    if (gone(n)) {
      touch();
      if (m_place.gone == Gone::Row) m_out.dropRow = true;
      if (m_place.gone == Gone::Zero) set(0);
      m_out.blank = m_place.gone == Gone::Blank;
      // The row of a number stays that number's, emptied.
      if (m_place.holds != Holds::Key) return;
    }
    if (to == n) return;
    touch();
    set(to);
  }

  // A shift type named by abbreviation: the number it names under the
  // types before, the abbreviation of that type after. A text that named no
  // type gives way to a type that takes it.
  std::optional<QString> abbreviation(const QString& abbr) {
    if (!m_change.before) return abbr;
    int32_t n = -1;
    for (const auto& [no, a] : *m_change.before)
      if (a == abbr) n = no;
    if (n < 0) {
      const bool taken =
          m_change.after &&
          std::any_of(m_change.after->begin(), m_change.after->end(), [&](const auto& t) {
            return t.second == abbr && !m_change.takenBack.count(t.first);
          });
      return taken ? std::nullopt : std::optional(abbr);
    }
    if (gone(n)) return std::nullopt;
    if (!m_change.after) return abbr;
    const auto it = m_change.after->find(m_change.move(n));
    return it == m_change.after->end() ? abbr : it->second;
  }

  void text(const QString& t) {
    if (m_place.holds == Holds::Abbr) {
      if (t.isEmpty()) return;
      const std::optional<QString> now = abbreviation(t);
      if (now == t) return;
      touch();
      if (now || removes()) set(now.value_or(QString()));
      return;
    }
    const std::optional<int32_t> n = leadingNumber(t);
    if (!n) return;
    if (gone(*n)) {
      touch();
      if (removes()) set(QString());
    } else if (const int32_t to = m_change.move(*n); to != *n) {
      touch();
      set(QString::number(to));
    }
  }

  void list(const QString& t) {
    if (m_place.holds == Holds::ShiftList && !t.contains(u',')) return;
    bool named = false;
    const QString now = RewrittenNumberList(t, [&](int32_t n) -> std::optional<int32_t> {
      if (gone(n)) {
        named = true;
        if (removes()) return std::nullopt;
        return n;
      }
      const int32_t to = m_change.move(n);
      named = named || to != n;
      return to;
    });
    if (!named) return;
    touch();
    set(now);
  }

  void mask(uint32_t bits) {
    uint32_t now = 0;
    bool lost = false;
    for (int b = 0; b < 32; ++b) {
      if ((bits & (1u << b)) == 0) continue;
      const int32_t n = b + 1;
      if (gone(n)) {
        touch();
        lost = true;
        if (!removes()) now |= 1u << b;
        continue;
      }
      const int32_t to = m_change.move(n);
      if (to != n) touch();
      if (to >= 1 && to <= 32) now |= 1u << (to - 1);
    }
    if (m_out.parts.isEmpty()) return;
    if (lost && (m_place.gone == Gone::Row || (m_place.gone == Gone::PartOrRow && now == 0))) {
      m_out.dropRow = true;
      return;
    }
    set(static_cast<int32_t>(now));
  }

  // A field of a text of lines rewritten: false when the line goes.
  bool field(QString& f, int line) {
    if (m_place.holds == Holds::LimitShifts) {
      const std::optional<QString> now = abbreviation(f);
      if (now == f) return true;
      touch(line);
      if (!now) return !removes();
      f = *now;
      return true;
    }
    const std::optional<int32_t> n = leadingNumber(f);
    if (!n) return true;
    if (gone(*n)) {
      touch(line);
      if (removes()) f.clear();
      return m_place.holds != Holds::LimitGroups || !removes();
    }
    if (const int32_t to = m_change.move(*n); to != *n) {
      touch(line);
      f = QString::number(to);
    }
    return true;
  }

  void lines(const QString& t) {
    const QStringList in = t.split(kCrLf);
    QStringList out;
    for (int i = 0; i < in.size(); ++i) {
      QStringList fields = in[i].split(u'\t');
      bool keep = true;
      switch (m_place.holds) {
        case Holds::LimitGroups:
        case Holds::LimitShifts:
          // The loaders stop at the first line without a shift.
          if (fields[0].isEmpty()) {
            out += in.mid(i);
            i = in.size();
            continue;
          }
          if (m_place.holds == Holds::LimitShifts)
            keep = field(fields[0], i + 1);
          else if (fields.size() > 1)
            keep = field(fields[1], i + 1);
          break;
        case Holds::FlexGroups:
        case Holds::FlexShifts: {
          const bool held = m_place.holds == Holds::FlexGroups
                                ? i == kFlexGroupLine
                                : i >= kFlexFirstShiftLine && i <= kFlexLastShiftLine;
          if (held)
            for (QString& day : fields) field(day, i + 1);
          break;
        }
        default:
          break;
      }
      if (keep) out << fields.join(u'\t');
    }
    if (m_out.parts.isEmpty()) return;
    set(out.join(kCrLf));
  }

  const Place& m_place;
  const NumberChange& m_change;
  Rewritten m_out;
};

// Whether the shift masks of T_Work_不可 under `prefix` are keyed by shift
// number; those of older files keyed by display row follow no number.
// Nullopt on a database error (the connection holds it).
std::optional<bool> masksByNumber(db::Connection& cn, const db::catalog::Map& catalog,
                                  const QString& prefix) {
  const QString table = catalog.table(prefix + QStringLiteral("T_設定値"));
  if (table.isEmpty()) return false;
  const db::catalog::Columns* columns = catalog.columns(table);
  if (!columns) return std::nullopt;
  if (columns->find(QStringLiteral("フラグNo基準")).isEmpty()) return false;
  db::QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT フラグNo基準 FROM %1 LIMIT 1")
                        .arg(db::access_sql::quoteIdentifier(table)),
                    {}, &r))
    return std::nullopt;
  return !r.rows.empty() && vb::looseEquals(r.rows[0][0], 1);
}

// Every other column of the table, quoted.
QStringList otherColumns(const db::catalog::Columns& columns, const QString& column) {
  QStringList others;
  for (const QString& c : columns.names())
    if (c.compare(column, Qt::CaseInsensitive) != 0) others << db::access_sql::quoteIdentifier(c);
  return others;
}

// The rows of a number that moves onto one kept for an owner put back
// (NumberChange::keptAt) go where that number has the same row already:
// the same day, condition or key. `wrote` is set when a row went. False
// on a database error.
bool giveWayToKept(db::Connection& cn, const Place& place, const db::catalog::Columns& columns,
                   const QString& quoted, const QString& field, bool keyed,
                   const NumberChange& change, bool* wrote) {
  if (!keyed && !place.oneRowPer) return true;
  QString same;
  for (const QString& name : QString::fromUtf16(place.oneRowPer ? place.oneRowPer : u"")
                                 .split(u',', Qt::SkipEmptyParts)) {
    const QString column = columns.find(name);
    // A table of an older file that lacks the column may repeat rows.
    if (column.isEmpty()) return true;
    same +=
        QStringLiteral(" AND k.%1 IS %2.%1").arg(db::access_sql::quoteIdentifier(column), quoted);
  }
  for (int32_t from : change.watched) {
    const int32_t to = change.move(from);
    if (to == from || !change.keptAt.count(to)) continue;
    long dropped = 0;
    if (!cn.runNative(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND EXISTS (SELECT 1 FROM %1 AS "
                                     "k WHERE k.%2 = ?%3)")
                          .arg(quoted, field, same),
                      {vb::Variant(from), vb::Variant(to)}, nullptr, &dropped))
      return false;
    *wrote = *wrote || dropped > 0;
  }
  return true;
}

// Walks the places of `owner` and `reach` under `prefix`: each row naming
// a number that the change moves or takes is rewritten (when `write`) and
// named into `named` (when given, once a row). False on a database error.
bool walk(db::Connection& cn, const QString& prefix, Owner owner, int reach,
          const NumberChange& change, bool write, QStringList* named) {
  // Tables and columns that an older file lacks are passed over; a
  // catalogue that cannot be read is no such file.
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!catalog) return false;
  QSet<QString> namedRows;
  for (const Place& place : kPlaces) {
    if (place.owner != owner || (place.reach & reach) == 0) continue;
    if (prefix.isEmpty() && !change.passedOver.isEmpty() &&
        change.passedOver.compare(QString::fromUtf16(place.table), Qt::CaseInsensitive) == 0)
      continue;
    const QString table = catalog->table(prefix + QString::fromUtf16(place.table));
    if (table.isEmpty()) continue;
    const db::catalog::Columns* columns = catalog->columns(table);
    if (!columns) return false;
    const QString column = columns->find(QString::fromUtf16(place.column));
    if (column.isEmpty()) continue;
    // A number that is its table's key changes hands as a key does.
    const QStringList key = columns->primaryKey();
    const bool keyed =
        place.holds == Holds::Key || (place.holds == Holds::Number && key.size() == 1 &&
                                      key[0].compare(column, Qt::CaseInsensitive) == 0);
    if (place.holds == Holds::Mask && QStringView(place.table) == u"T_Work_不可") {
      const std::optional<bool> byNumber = masksByNumber(cn, *catalog, prefix);
      if (!byNumber) return false;
      if (!*byNumber) continue;
    }
    const QString quoted = db::access_sql::quoteIdentifier(table);
    const QString field = db::access_sql::quoteIdentifier(column);
    bool wrote = false;
    if (write && !change.keptAt.empty() &&
        (place.holds == Holds::Number || place.holds == Holds::Key) &&
        !giveWayToKept(cn, place, *columns, quoted, field, keyed, change, &wrote))
      return false;
    const QStringList others = otherColumns(*columns, column);
    QString name = named && place.name ? QString::fromUtf16(place.name) : QStringLiteral("NULL");
    // A number's own row names it only while it holds something.
    if (place.holds == Holds::Key && named && place.name && !others.isEmpty())
      name = QStringLiteral("CASE WHEN COALESCE(%1, 0) <> 0 THEN %2 END")
                 .arg(others.join(QStringLiteral(", 0) <> 0 OR COALESCE(")), name);
    QString where;
    db::Params watched;
    if ((place.holds == Holds::Number || place.holds == Holds::Key) && !change.watched.empty()) {
      for (int32_t n : change.watched) watched.emplace_back(n);
      where =
          QStringLiteral(" WHERE %1 IN (%2)")
              .arg(field, QStringList(static_cast<qsizetype>(watched.size()), QStringLiteral("?"))
                              .join(u','));
    }
    db::QueryResult rows;
    if (!cn.runNative(
            QStringLiteral("SELECT rowid, %1, %2 FROM %3").arg(field, name, quoted) + where,
            watched, &rows))
      return false;
    const QString declared =
        db::schema::declaredType(QString::fromUtf16(place.table), QString::fromUtf16(place.column));
    Rewriter rewrite(place, change);
    std::vector<std::pair<vb::Variant, vb::Variant>> keys;  // rowid, new key
    for (const auto& row : rows.rows) {
      const Rewritten r = rewrite(row[1]);
      if (r.parts.isEmpty()) continue;
      const QString rowName = row[2].isNull() ? QString() : row[2].toString();
      if (const QString key = table + row[0].toString() + rowName;
          named && !rowName.isEmpty() && !namedRows.contains(key)) {
        namedRows.insert(key);
        if (place.holds == Holds::LimitGroups || place.holds == Holds::LimitShifts)
          for (int part : r.parts) *named << rowName + QStringLiteral(" %1行目").arg(part);
        else
          *named << rowName;
      }
      if (!write) continue;
      wrote = wrote || r.dropRow || r.blank || r.changed;
      if (r.dropRow) {
        if (!cn.runNative(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted), {row[0]}))
          return false;
        continue;
      }
      if (r.blank) {
        const QString values =
            place.blank ? QString::fromUtf16(place.blank)
                        : others.join(QStringLiteral(" = NULL, ")) + QStringLiteral(" = NULL");
        if (!others.isEmpty() &&
            !cn.runNative(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted, values),
                          {row[0]}))
          return false;
      }
      if (!r.changed) continue;
      // A longer number may not fit a list's column: refused like any write.
      if (const QString why = db::describeIfTooLong(r.value, declared, column); !why.isEmpty())
        return cn.fail(db::kErrErrorsOccurred, why);
      if (keyed) {
        keys.emplace_back(row[0], r.value);
        continue;
      }
      if (!cn.runNative(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(quoted, field),
                        {r.value, row[0]}))
        return false;
    }
    // Keys change hands in two steps, so that no two rows share one between.
    for (int step = 0; step < 2; ++step)
      for (const auto& [rowid, key] : keys)
        if (!cn.runNative(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(quoted, field),
                          {step == 0 ? vb::Variant(-1 - rowid.toLong()) : key, rowid}))
          return false;
    // The copies kept of a live table hear that it moved. A member's, type's
    // or group's own table naming another owner (a member's group, a type's
    // priority group) is one of its conditions there: its numbers stay.
    if (wrote && prefix.isEmpty()) {
      unsigned part = common::DataPartOfTable(QString::fromUtf16(place.table));
      if (place.reach != kOwnRow &&
          (part & (common::kMembersChanged | common::kShiftTypesChanged | common::kGroupsChanged)))
        part = common::kConditionsChanged;
      common::TellDataChanged(part);
    }
  }
  return true;
}

}  // namespace

bool RewriteReferences(db::Connection& cn, const QString& prefix, Owner owner, int reach,
                       const NumberChange& change) {
  return walk(cn, prefix, owner, reach, change, true, nullptr);
}

std::optional<QStringList> ReferenceNames(db::Connection& cn, Owner owner, int reach,
                                          const NumberChange& change) {
  QStringList named;
  if (!walk(cn, QString(), owner, reach, change, false, &named)) return std::nullopt;
  return named;
}

std::map<QString, int32_t> SoleAbbreviations(const ShiftAbbrs& types) {
  std::map<QString, int32_t> sole;
  std::set<QString> shared;
  for (const auto& [no, abbr] : types)
    if (!abbr.isEmpty() && !sole.emplace(abbr, no).second) shared.insert(abbr);
  for (const QString& abbr : shared) sole.erase(abbr);
  return sole;
}

QStringList CountedNames(const QStringList& names) {
  QStringList counted;
  std::map<QString, int> counts;
  for (const QString& name : names)
    if (counts[name]++ == 0) counted << name;
  for (QString& name : counted)
    if (const int n = counts[name]; n > 1) name += QStringLiteral("（%1件）").arg(n);
  return counted;
}

std::optional<std::set<QString>> SnapshotPrefixes(db::Connection& cn) {
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!catalog) return std::nullopt;
  std::set<QString> prefixes;
  for (const QString& name : catalog->tables(false))
    if (const QString copied = db::SnapshotSourceTable(name); !copied.isEmpty())
      prefixes.insert(name.chopped(copied.size()));
  return prefixes;
}

bool RenumberGroup(db::Connection& cn, const QString& prefix, int32_t from, int32_t to,
                   bool putBack) {
  NumberChange change;
  change.move = [from, to](int32_t n) { return n == from ? to : n; };
  change.watched = {from};
  if (putBack) change.keptAt = {to};
  return RewriteReferences(cn, prefix, Owner::Group, kOwnRow | kConditions, change);
}

std::optional<GroupReferenceNames> GroupReferences(db::Connection& cn, int32_t no) {
  NumberChange change;
  change.gone = [no](int32_t n) { return n == no; };
  change.watched = {no};
  const std::optional<QStringList> names = ReferenceNames(cn, Owner::Group, kConditions, change);
  if (!names) return std::nullopt;
  GroupReferenceNames named;
  // The members' places come first in the table.
  for (const QString& name : *names)
    (name.startsWith(QStringLiteral("メンバー ")) ? named.members : named.conditions) << name;
  return named;
}

QString MonthText(Month m) {
  return QStringLiteral("%1年%2月").arg(m.first).arg(m.second, 2, 10, QChar(u'0'));
}

namespace {

// A year's worth of months is listed month by month; more are counted by
// year, so that a message of ten years fits the screen.
constexpr size_t kMonthsListed = 12;
const QString kLine = QStringLiteral("\r\n　");

}  // namespace

QString MonthLines(const std::set<Month>& months) {
  QString lines;
  if (months.size() <= kMonthsListed) {
    for (const Month& m : months) lines += kLine + MonthText(m);
    return lines;
  }
  std::map<int, int> perYear;
  for (const Month& m : months) ++perYear[m.first];
  for (const auto& [year, count] : perYear)
    lines += kLine + QStringLiteral("%1年：%2か月分").arg(year).arg(count);
  return lines;
}

QString DayCountLines(const std::map<Month, long>& days) {
  QString lines;
  if (days.size() <= kMonthsListed) {
    for (const auto& [month, count] : days)
      lines += kLine + MonthText(month) + QStringLiteral("：%1日分").arg(count);
    return lines;
  }
  std::map<int, long> perYear;
  for (const auto& [month, count] : days) perYear[month.first] += count;
  for (const auto& [year, count] : perYear)
    lines += kLine + QStringLiteral("%1年：%2日分").arg(year).arg(count);
  return lines;
}

namespace {

QString joinedAtMost(const QStringList& items) {
  QStringList shown = items.mid(0, static_cast<qsizetype>(kMonthsListed));
  if (static_cast<size_t>(items.size()) > kMonthsListed)
    shown << QStringLiteral("ほか %1 件").arg(static_cast<size_t>(items.size()) - kMonthsListed);
  return shown.join(u'、');
}

}  // namespace

QString StoredDaysText(const std::map<Month, long>& days) {
  QStringList months;
  for (const auto& [month, count] : days)
    months << MonthText(month) + QStringLiteral(" %1日分").arg(count);
  return QStringLiteral("保存済みの勤務データ：") + joinedAtMost(months);
}

QString MonthsText(const std::set<Month>& months) {
  QStringList texts;
  for (const Month& month : months) texts << MonthText(month);
  return joinedAtMost(texts);
}

std::optional<std::map<Month, long>> StoredDaysBy(db::Connection& cn, const QString& column,
                                                  long value) {
  const int startDay = std::clamp(
      static_cast<int>(common::NullToZero(db::GetDt(db::keys::T_PrimeData::基準開始日))), 1, 31);
  std::map<Month, long> days;
  db::Recordset rs;
  // Read as dates by the column's declared type, whatever form they were stored in.
  if (!rs.Open(QStringLiteral("SELECT 日付 FROM T_勤務表 WHERE %1 = ?").arg(column), cn,
               db::adOpenForwardOnly, db::adLockReadOnly, {vb::Variant(value)})) {
    cn.fail(rs.error());
    return std::nullopt;
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Date day{rs.value(0).toDate().serial - (startDay - 1)};
    ++days[{vb::Year(day), vb::Month(day)}];
  }
  return days;
}

std::optional<std::set<Month>> SnapshotMonthsNaming(db::Connection& cn, Owner owner,
                                                    int32_t value) {
  const std::optional<std::set<QString>> prefixes = SnapshotPrefixes(cn);
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!prefixes || !catalog) return std::nullopt;
  std::set<Month> months;
  for (const QString& prefix : *prefixes)
    for (const Place& place : kPlaces) {
      if (place.owner != owner || (place.reach & (kOwnRow | kConditions)) == 0 ||
          (place.holds != Holds::Number && place.holds != Holds::Key))
        continue;
      const QString table = catalog->table(prefix + QString::fromUtf16(place.table));
      if (table.isEmpty()) continue;
      const db::catalog::Columns* columns = catalog->columns(table);
      if (!columns) return std::nullopt;
      const QString column = columns->find(QString::fromUtf16(place.column));
      if (column.isEmpty()) continue;
      db::QueryResult r;
      if (!cn.runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(db::access_sql::quoteIdentifier(table),
                                 db::access_sql::quoteIdentifier(column)),
                        {vb::Variant(value)}, &r))
        return std::nullopt;
      if (r.rows.empty()) continue;
      months.insert({prefix.left(4).toInt(), prefix.mid(4, 2).toInt()});
      break;
    }
  return months;
}

std::optional<std::set<Month>> SnapshotMonthsHolding(db::Connection& cn, const QString& table,
                                                     const QString& key, long value) {
  const std::optional<std::set<QString>> prefixes = SnapshotPrefixes(cn);
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!prefixes || !catalog) return std::nullopt;
  std::set<Month> months;
  for (const QString& prefix : *prefixes) {
    const QString snapshot = catalog->table(prefix + table);
    if (snapshot.isEmpty()) continue;
    db::QueryResult r;
    if (!cn.runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                          .arg(db::access_sql::quoteIdentifier(snapshot), key),
                      {vb::Variant(value)}, &r))
      return std::nullopt;
    if (!r.rows.empty()) months.insert({prefix.left(4).toInt(), prefix.mid(4, 2).toInt()});
  }
  return months;
}

const OwnTable& OwnTableOf(Owner owner) {
  static const OwnTable members{
      QStringLiteral("T_名簿"), QStringLiteral("ID"), {QStringLiteral("氏名")}},
      groups{QStringLiteral("T_グループ"),
             QStringLiteral("グループNo"),
             {QStringLiteral("グループ名")}},
      shifts{QStringLiteral("T_勤務種別表"),
             QStringLiteral("No"),
             {QStringLiteral("略称"), QStringLiteral("勤務名")}};
  return owner == Owner::Member ? members : owner == Owner::Group ? groups : shifts;
}

std::optional<bool> SnapshotKnowsOwnerAs(db::Connection& cn, Owner owner, int32_t key,
                                         const QStringList& names) {
  const OwnTable& own = OwnTableOf(owner);
  if (names.size() != own.names.size()) return false;
  const std::optional<std::set<QString>> prefixes = SnapshotPrefixes(cn);
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!prefixes || !catalog) return std::nullopt;
  for (const QString& prefix : *prefixes) {
    const QString table = catalog->table(prefix + own.table);
    if (table.isEmpty()) continue;
    const db::catalog::Columns* columns = catalog->columns(table);
    if (!columns) return std::nullopt;
    // A snapshot of an older file that lacks a column tells nothing.
    QStringList found;
    for (const QString& column : QStringList{own.key} + own.names) found << columns->find(column);
    if (found.contains(QString())) continue;
    QString where = db::access_sql::quoteIdentifier(found[0]) + QStringLiteral(" = ?");
    db::Params params{vb::Variant(key)};
    for (qsizetype i = 1; i < found.size(); ++i) {
      where += QStringLiteral(" AND COALESCE(%1, '') = ?")
                   .arg(db::access_sql::quoteIdentifier(found[i]));
      params.emplace_back(names[i - 1]);
    }
    db::QueryResult r;
    if (!cn.runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                          .arg(db::access_sql::quoteIdentifier(table), where),
                      params, &r))
      return std::nullopt;
    if (!r.rows.empty()) return true;
  }
  return false;
}

}  // namespace model
