#include "model/group_references.h"

#include "common/vb_math.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/schema.h"
#include "model/group_membership.h"

namespace model {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The line of a flex condition that holds each day's group (from 0).
constexpr int kFlexGroupLine = 6;

// How a column holds group numbers.
enum class Holds {
  Number,       // a whole number
  Text,         // a text read by its leading number; empty for none
  List,         // a comma list, as the membership reads it
  LowerLimits,  // lines of shift, group and minimum, up to one without a shift
  FlexDays,     // lines of day fields, the seventh holding each day's group
};

struct Place {
  const char16_t* table;
  const char16_t* column;
  Holds holds;
  // The row as a question names it (an SQL expression over the row); none
  // for the group's own row.
  const char16_t* name;
};

const Place kPlaces[] = {
    {u"T_名簿", u"グループNo", Holds::Number,
     u"'メンバー ' || ID || ' ' || COALESCE(氏名, '') || '（グループNo）'"},
    {u"T_名簿", u"補助GrpNo", Holds::List,
     u"'メンバー ' || ID || ' ' || COALESCE(氏名, '') || '（補助GrpNo）'"},
    {u"T_グループ", u"グループNo", Holds::Number, nullptr},
    {u"T_グループ", u"包含Grp", Holds::List,
     u"'グループ ' || グループNo || ' ' || COALESCE(グループ名, '') || '（包含Grp）'"},
    {u"T_勤務種別表", u"優先GRP", Holds::Text,
     u"'勤務種別 ' || COALESCE(勤務名, '') || '（優先GRP）'"},
    {u"T_KinsiPattern", u"Grp", Holds::Text,
     u"'連続勤務禁止パターン No.' || [No] || '（適用対象外グループ）'"},
    {u"T_HissuPattern", u"Grp", Holds::Text,
     u"'連続勤務必須パターン No.' || [No] || '（適用対象外グループ）'"},
    {u"T_Work_組み合せ条件_Group", u"グループ", Holds::Number,
     u"'グループ組み合わせ条件 No.' || [No]"},
    {u"T_基本設定", u"個人条件_勤務回数下限", Holds::LowerLimits, u"'個別_勤務回数下限'"},
    {u"T_基本設定", u"個人条件_フレックス要員_0", Holds::FlexDays, u"'フレックス要員 条件A'"},
    {u"T_基本設定", u"個人条件_フレックス要員_1", Holds::FlexDays, u"'フレックス要員 条件B'"},
    {u"T_基本設定", u"個人条件_フレックス要員_2", Holds::FlexDays, u"'フレックス要員 条件C'"},
};

// A text that names a group by its leading number, as the loaders read one.
bool namesGroup(const QString& text, int32_t group) {
  return !text.trimmed().isEmpty() && vb::FixLong(vb::Val(text)) == group;
}

// The stored value with every reference to group `from` naming `to`;
// `parts` gets the lines of a text of lines that named it (from 1), else 1
// when the value named it.
vb::Variant renumbered(Holds holds, const vb::Variant& value, int32_t from, int32_t to,
                       QList<int>& parts) {
  if (value.isNull()) return value;
  const QString text = value.toString(), number = QString::number(to);
  switch (holds) {
    case Holds::Number:
      if (value.toLong() != from) return value;
      parts << 1;
      return to;
    case Holds::Text:
      if (!namesGroup(text, from)) return value;
      parts << 1;
      return number;
    case Holds::List:
      if (!ListNamesGroup(text, from)) return value;
      parts << 1;
      return RenumberedGroupList(text, from, to);
    case Holds::LowerLimits:
    case Holds::FlexDays:
      break;
  }
  QStringList lines = text.split(kCrLf);
  for (int i = 0; i < lines.size(); ++i) {
    QStringList fields = lines[i].split(u'\t');
    bool named = false;
    if (holds == Holds::LowerLimits) {
      if (fields[0].isEmpty()) break;
      named = fields.size() > 1 && namesGroup(fields[1], from);
      if (named) fields[1] = number;
    } else if (i == kFlexGroupLine) {
      for (QString& day : fields)
        if (namesGroup(day, from)) {
          day = number;
          named = true;
        }
    }
    if (!named) continue;
    parts << i + 1;
    lines[i] = fields.join(u'\t');
  }
  return lines.join(kCrLf);
}

// Walks the places of the tables under `prefix`: each row that names group
// `from` is made to name `to` (when they differ) and its name added to
// `named` (when given). False on a database error.
bool walk(db::Connection& cn, const QString& prefix, int32_t from, int32_t to,
          GroupReferenceNames* named) {
  for (const Place& place : kPlaces) {
    if (named && !place.name) continue;
    const QString table = db::catalog::checkedTable(cn, prefix + QString::fromUtf16(place.table));
    if (table.isEmpty()) continue;
    const QString column = db::catalog::checkedColumn(cn, table, QString::fromUtf16(place.column));
    if (column.isEmpty()) continue;
    const QString declared =
        db::schema::declaredType(QString::fromUtf16(place.table), QString::fromUtf16(place.column));
    const QString quoted = db::access_sql::quoteIdentifier(table);
    const QString field = db::access_sql::quoteIdentifier(column);
    db::QueryResult rows;
    if (!cn.runNative(
            QStringLiteral("SELECT rowid, %1, %2 FROM %3")
                .arg(field, named ? QString::fromUtf16(place.name) : QStringLiteral("''"), quoted),
            {}, &rows))
      return false;
    for (const auto& row : rows.rows) {
      QList<int> parts;
      const vb::Variant now = renumbered(place.holds, row[1], from, to, parts);
      if (parts.isEmpty()) continue;
      if (named) {
        QStringList& names =
            QStringView(place.table) == u"T_名簿" ? named->members : named->conditions;
        if (place.holds != Holds::LowerLimits)
          names << row[2].toString();
        else
          for (int part : parts) names << row[2].toString() + QStringLiteral(" %1行目").arg(part);
      }
      if (from == to) continue;
      // A longer number may not fit a list's column: refused like any write.
      if (const QString why = db::describeIfTooLong(now, declared, column); !why.isEmpty())
        return cn.fail(db::kErrErrorsOccurred, why);
      if (!cn.runNative(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(quoted, field),
                        {now, row[0]}))
        return false;
    }
  }
  return true;
}

}  // namespace

bool RenumberGroup(db::Connection& cn, const QString& prefix, int32_t from, int32_t to) {
  return walk(cn, prefix, from, to, nullptr);
}

GroupReferenceNames GroupReferences(db::Connection& cn, int32_t no) {
  GroupReferenceNames named;
  walk(cn, QString(), no, no, &named);
  return named;
}

}  // namespace model
