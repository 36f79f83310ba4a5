/*
 * Describes the database layout as data (tables, views, indexes) and turns it into the SQL that
 * creates whatever a file lacks. The lists are built once, on first use, and lookups hand out
 * pointers into them. createObjects walks the lists in the order tables, views, indexes inside one
 * transaction, skipping tables and views the catalogue already shows. Flags such as upgradeAdds,
 * atAdd, dates and oneRowPer only travel with the description: the SQL built here takes nothing
 * from them, so a new table gets its full set of columns at once.
 */
#include "db/schema.h"

#include <QRegularExpression>

#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace db::schema {

namespace {

// The one place that fills a Column for the literal lists below; col, days and added all pass
// through it. The type text is compared exactly, so a flag spelt other than YesNo would get no
// default.
Column column(const char16_t* name, const char16_t* type, bool upgradeAdds, SettingValue atAdd) {
  Column c{
      QString::fromUtf16(name), QString::fromUtf16(type), upgradeAdds, atAdd, {}, DateForm::Any};
  // A member or shift type added without its Yes/No flags (除外, 緩和対象外)
  // takes part as usual.
  if (c.type == u"YesNo") c.defaultSql = QStringLiteral("0");
  return c;
}
Column col(const char16_t* name, const char16_t* type) { return column(name, type, false, {}); }
// A date column of days alone.
Column days(const char16_t* name) {
  // The SQL type stays the same date as for a time column such as 開始時刻; only dateFormOf tells the
  // two apart.
  Column c = col(name, u"date");
  c.dates = DateForm::Days;
  return c;
}
// Marks a column that files from before it may lack. The starting value is kept in atAdd and does
// not become a DEFAULT clause: 補助GrpNo carries one, yet createTableSql writes that column without
// a default.
Column added(const char16_t* name, const char16_t* type, SettingValue atAdd = {}) {
  return column(name, type, true, atAdd);
}
// `key` is a comma-separated list of column names, split as it stands, so a space after a comma
// would become part of the name. Without key names the list stays empty and createTableSql writes
// no PRIMARY KEY clause. Properties that few tables need, upgradeCreates and oneRowPer, are set on
// the finished entry by makeTables.
Table table(const char16_t* name, std::vector<Column> columns, const char16_t* key = u"") {
  Table t{QString::fromUtf16(name), std::move(columns), {}};
  if (*key) t.primaryKey = QString::fromUtf16(key).split(u',');
  return t;
}

// A settings table: its key column (where it has one) and its settings keys.
Table settingsTable(const char16_t* name, bool keyColumn) {
  // The name is set first because settingKeysOf looks the keys up by it. The columns then follow
  // the order of that list, after the key column if there is one.
  Table t{QString::fromUtf16(name), {}, {}};
  if (keyColumn) {
    t.columns.push_back(col(u"no", u"int"));
    t.primaryKey = QStringList{QStringLiteral("no")};
  }
  for (const SettingKey& k : settingKeysOf(t.name)) {
    Column c{QString::fromUtf16(k.key),
             QString::fromUtf16(k.type),
             k.upgradeAdds,
             k.atAdd,
             {},
             DateForm::Any};
    // A Yes/No key declared with a starting value has it as its default.
    if (k.atAdd.kind == SettingValue::Bool)
      c.defaultSql = k.atAdd.number != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    // These columns do not pass through column(), so a Yes/No key gets a default only from a
    // starting value of kind Bool: a number of 1 gives DEFAULT -1, the value Access stores for
    // True, and 0 gives DEFAULT 0.
    t.columns.push_back(c);
  }
  return t;
}

// The order here is the order of creation and also the order in which missingBaseTable looks, so
// it decides which missing table is named first. A line that uses t.back() belongs to the
// push_back just above it; an entry inserted between them would take over the property.
std::vector<Table> makeTables() {
  const SettingValue emptyText{SettingValue::Text, 0, u""};
  std::vector<Table> t;
  t.push_back(settingsTable(u"T_設定値", true));
  t.push_back(settingsTable(u"T_基本設定", true));
  t.push_back(settingsTable(u"T_プログラム設定値", false));
  t.push_back(settingsTable(u"T_PrimeData", true));
  t.push_back(settingsTable(u"T_保守", false));
  t.push_back(settingsTable(u"T_休日", false));

  t.push_back(table(
      u"T_勤務種別表",
      {col(u"No", u"int"),           col(u"勤務名", u"text(50)"),    col(u"略称", u"text(10)"),
       col(u"区分", u"double"),      col(u"開始時刻", u"date"),      col(u"終了時刻", u"date"),
       col(u"勤務時間", u"double"),  col(u"間隔", u"double"),        added(u"回数上限", u"int"),
       col(u"色", u"int"),           col(u"メモ", u"text(255)"),     added(u"並び順", u"int"),
       added(u"休憩開始", u"date"),  added(u"休憩終了", u"date"),    added(u"最適化加重", u"int"),
       added(u"休憩2開始", u"date"), added(u"休憩2終了", u"date"),   added(u"休憩3開始", u"date"),
       added(u"休憩3終了", u"date"), added(u"休憩4開始", u"date"),   added(u"休憩4終了", u"date"),
       added(u"休憩5開始", u"date"), added(u"休憩5終了", u"date"),   added(u"緩和対象外", u"YesNo"),
       added(u"回数下限", u"int"),   added(u"優先GRP", u"text(100)")},
      u"No"));
  t.push_back(table(u"T_名簿",
                    {col(u"ID", u"int"), col(u"除外", u"YesNo"), col(u"並び順", u"int"),
                     col(u"氏名", u"text(50)"), col(u"フリガナ", u"text(50)"),
                     col(u"グループNo", u"int"), added(u"補助GrpNo", u"text(100)", emptyText),
                     added(u"予定総勤務時間", u"int"), col(u"メモ", u"text(200)")},
                    u"ID"));
  t.push_back(
      table(u"T_グループ",
            {col(u"グループNo", u"int"), col(u"グループ名", u"text(50)"), col(u"色", u"int"),
             added(u"包含Grp", u"text(100)", emptyText), col(u"メモ", u"text(100)")},
            u"グループNo"));
  t.push_back(table(
      u"T_Work_予定休み数",
      {col(u"Id", u"int"), col(u"予定休み数", u"int"), added(u"許容日数", u"char(10)")}, u"Id"));
  t.push_back(table(u"T_勤務表", {col(u"ID", u"int"), days(u"日付"), col(u"勤務No", u"int"),
                                  col(u"休平日", u"int"), added(u"予約", u"int")}));
  // States that a member has one row per day. The table has no primary key and createTableSql does
  // not read oneRowPer, so SQLite itself accepts a second row for the same pair; RowWriter finds
  // rows of such a table by all their values.
  t.back().oneRowPer = QStringList{QStringLiteral("ID"), QStringLiteral("日付")};
  t.push_back(table(u"T_DayBefore_Table", {col(u"No", u"int"), col(u"値", u"int")}));
  t.push_back(
      table(u"T_KinsiPattern",
            {col(u"No", u"int"), col(u"cnt", u"int"), col(u"d1", u"int"), col(u"d2", u"int"),
             col(u"d3", u"int"), col(u"d4", u"int"), col(u"d5", u"int"), added(u"d6", u"int"),
             added(u"d7", u"int"), added(u"d8", u"int"), added(u"d9", u"int"),
             added(u"Grp", u"text(10)"), added(u"メモ", u"text(100)")}));
  t.push_back(table(u"T_HissuPattern", {col(u"No", u"int"), col(u"d1", u"int"), col(u"d2", u"int"),
                                        added(u"Grp", u"text(10)"), added(u"メモ", u"text(100)")}));
  std::vector<Column> needs{col(u"勤務種別", u"int")};
  // The loops only save typing: each name becomes an int column in the order listed. The views
  // Q_曜日別要人数 and Q_休平日要人数 read these columns by name, so a renamed one has to change there too.
  for (const char16_t* day : {u"日", u"月", u"火", u"水", u"木", u"金", u"土"})
    needs.push_back(col(day, u"int"));
  needs.push_back(added(u"休日", u"int"));
  for (const char16_t* day : {u"先勝", u"友引", u"先負", u"仏滅", u"大安", u"赤口", u"六曜休日"})
    needs.push_back(col(day, u"int"));
  needs.push_back(col(u"平日人数", u"int"));
  needs.push_back(col(u"休日人数", u"int"));
  t.push_back(table(u"T_休平日要人数", std::move(needs)));
  t.push_back(
      table(u"T_Work_要員", {col(u"No", u"int"), col(u"日", u"int"), col(u"人数", u"int")}));
  t.push_back(
      table(u"T_Work_不可", {col(u"Id", u"int"), col(u"日付", u"int"), col(u"勤務", u"int")}));
  t.push_back(
      table(u"T_Work_予約", {col(u"Id", u"int"), col(u"日付", u"int"), col(u"勤務", u"int")}));
  t.push_back(
      table(u"T_Work_組み合せ条件", {col(u"No", u"int"), col(u"勤務", u"int"), col(u"人数", u"int"),
                                     added(u"条件No", u"char(1)"), added(u"努力", u"int")}));
  t.push_back(table(u"T_Work_組み合せ条件_Sub", {col(u"No", u"int"), col(u"Id", u"int")}));
  t.push_back(
      table(u"T_Work_組み合せ条件_Group",
            {col(u"No", u"int"), col(u"勤務", u"int"), col(u"人数", u"int"),
             added(u"条件No", u"char(1)"), added(u"努力", u"int"), col(u"グループ", u"int")}));
  // The monthly snapshots copy it with the condition tables.
  t.push_back(table(u"T_Work", {col(u"Id", u"int"), col(u"日付", u"int"), col(u"勤務", u"int")}));
  std::vector<Column> weekdays{added(u"No", u"int")};
  for (const char16_t* day : {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"})
    weekdays.push_back(added(day, u"int"));
  t.push_back(table(u"T_曜日別条件", std::move(weekdays), u"No"));
  // Lets missingBaseTable pass over a file without this table, as an upgrade can create it. All
  // its columns are marked as added for the same reason.
  t.back().upgradeCreates = true;
  t.push_back(table(u"T_翌日不可勤務", {added(u"勤務No", u"int"), added(u"Works", u"LONGTEXT")},
                    u"勤務No"));
  t.back().upgradeCreates = true;
  t.push_back(table(u"T_祝日表", {days(u"日付"), col(u"祝日名", u"text(50)")}));
  // 祝日 holds a date or the empty text, so it is a text column.
  t.push_back(table(u"T_休日リスト", {col(u"No", u"int"), days(u"d"), col(u"w", u"int"),
                                      col(u"祝日", u"text(10)"), col(u"固定休", u"text(1)"),
                                      col(u"休日", u"int"), col(u"祝日名", u"text(20)")}));
  t.push_back(table(u"T_動作_間", {col(u"ID", u"COUNTER"), col(u"間名", u"text(50)"),
                                   col(u"時間", u"int"), col(u"説明", u"text(255)")}));
  t.push_back(table(u"T_書式_画面",
                    {col(u"No", u"int"), col(u"名前", u"text(50)"), col(u"Width", u"int"),
                     col(u"Height", u"int")},
                    u"No"));
  t.push_back(table(u"T_ColorPalette", {col(u"No", u"int"), col(u"補色", u"int")}, u"No"));
  t.push_back(
      table(u"T_TableList",
            {col(u"No", u"int"), col(u"テーブル名", u"text(50)"), col(u"説明", u"text(100)"),
             col(u"初期化タイプ", u"text(20)"), col(u"値", u"text(20)")},
            u"No"));
  t.push_back(
      table(u"T_管理_更新履歴", {col(u"更新日時", u"date"), col(u"更新テーブル", u"text(50)")}));
  return t;
}

// `computed` lists the columns that are expressions. SQLite reports a declared type only for a
// result column taken straight from a table, so theirs has to be given by hand; the other columns
// need no entry.
View view(const char16_t* name, const char16_t* sql,
          std::initializer_list<std::pair<const char16_t*, const char16_t*>> computed = {}) {
  View v{QString::fromUtf16(name), QString::fromUtf16(sql), {}};
  for (const auto& [column, type] : computed)
    v.computedTypes.emplace_back(QString::fromUtf16(column), QString::fromUtf16(type));
  return v;
}

// Each view reads base tables only, so their order does not matter. Q_休日_exl starts from 1 January
// and adds months before days, since the first of a month exists in every month. For year 2024,
// month 2 and start day 1, row 1 adds 1 month and 0 days, giving 2024-02-01, and row 31 adds 30
// days, giving 2024-03-02. With no row in T_PrimeData the view is empty.
std::vector<View> makeViews() {
  std::vector<View> v;
  // strftime('%w') counts from 0 for Sunday, so 曜日 runs from 1 for Sunday to 7 for Saturday, as
  // Weekday does in VBA. The left joins keep a stored day whose member or shift no longer exists,
  // with Null in the columns from there.
  v.push_back(view(
      u"Q_勤務表",
      u"SELECT T_勤務表.ID AS ID, T_名簿.氏名 AS 氏名, T_勤務表.日付 AS 日付, "
      u"T_勤務表.勤務No AS 勤務No, T_勤務種別表.区分 AS 区分, T_勤務種別表.勤務時間 AS 勤務時間, "
      u"T_勤務種別表.略称 AS 略称, T_名簿.並び順 AS 順, T_勤務表.休平日 AS 休平日, "
      u"CAST(strftime('%w', T_勤務表.日付) AS INTEGER) + 1 AS 曜日 "
      u"FROM T_勤務表 LEFT JOIN T_名簿 ON T_名簿.ID = T_勤務表.ID "
      u"LEFT JOIN T_勤務種別表 ON T_勤務種別表.No = T_勤務表.勤務No",
      {{u"曜日", u"int"}}));
  v.push_back(view(u"Q_全名簿", u"SELECT * FROM T_名簿"));
  // A Null 除外 counts as not excluded. Without COALESCE the comparison would give Null and the
  // member would drop out of the list.
  v.push_back(
      view(u"Q_Member_Scdl", u"SELECT ID, グループNo FROM T_名簿 WHERE COALESCE(除外, 0) = 0"));
  // The left join keeps members who have no row in T_Work_予定休み数; their 予定休み数 and 許容日数 read as
  // Null.
  v.push_back(
      view(u"Q_個人情報表",
           u"SELECT T_名簿.ID AS ID, T_Work_予定休み数.予定休み数 AS 予定休み数, "
           u"T_Work_予定休み数.許容日数 AS 許容日数, T_名簿.除外 AS 除外, T_名簿.並び順 AS 並び順, "
           u"T_名簿.氏名 AS 氏名, T_名簿.フリガナ AS フリガナ, T_名簿.グループNo AS グループNo, "
           u"T_名簿.補助GrpNo AS 補助GrpNo, T_名簿.予定総勤務時間 AS 予定総勤務時間, T_名簿.メモ "
           u"AS メモ "
           u"FROM T_名簿 LEFT JOIN T_Work_予定休み数 ON T_Work_予定休み数.Id = T_名簿.ID"));
  v.push_back(view(u"Q_不可", u"SELECT Id, 日付, 勤務 FROM T_Work_不可"));
  v.push_back(view(u"Q_予約", u"SELECT Id, 日付, 勤務 FROM T_Work_予約"));
  v.push_back(view(
      u"Q_休平日要人数",
      u"SELECT T_勤務種別表.No AS No, T_勤務種別表.勤務名 AS 勤務名, T_勤務種別表.略称 AS 略称, "
      u"T_休平日要人数.平日人数 AS 平日人数, T_休平日要人数.休日人数 AS 休日人数 "
      u"FROM T_勤務種別表 LEFT JOIN T_休平日要人数 ON T_休平日要人数.勤務種別 = T_勤務種別表.No "
      u"ORDER BY T_勤務種別表.並び順, T_勤務種別表.No"));
  // The 31 days from the first day of the period that T_PrimeData holds; a
  // day past the end of the month rolls over as DateSerial does.
  v.push_back(
      view(u"Q_休日_exl",
           u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 31), "
           u"p AS (SELECT 作成年 AS y, 作成月 AS m, 基準開始日 AS f FROM T_PrimeData LIMIT 1), "
           u"days AS (SELECT n.i AS i, date(printf('%04d-01-01', p.y), "
           u"printf('%+d months', p.m - 1), printf('%+d days', p.f + n.i - 2)) AS d FROM n, p) "
           u"SELECT i AS No, d, CAST(strftime('%w', d) AS INTEGER) + 1 AS w, '' AS 祝日, "
           u"'0' AS 固定休, 0 AS 休日 FROM days ORDER BY i",
           {{u"No", u"int"},
            {u"d", u"date"},
            {u"w", u"int"},
            {u"祝日", u"text(10)"},
            {u"固定休", u"text(1)"},
            {u"休日", u"int"}}));
  // The inner join leaves out days whose 勤務No names no shift, while a day without a matching
  // member stays with a Null 氏名. Q_個人別 below differs: it keeps the days without a shift.
  v.push_back(view(
      u"Q_日別要員",
      u"SELECT T_勤務表.日付 AS 日付, T_勤務表.勤務No AS 勤務No, T_勤務種別表.勤務名 AS 勤務名, "
      u"T_勤務種別表.略称 AS 略称, T_勤務種別表.開始時刻 AS 開始時刻, "
      u"T_勤務種別表.終了時刻 AS 終了時刻, T_勤務表.ID AS ID, T_名簿.氏名 AS 氏名 "
      u"FROM T_勤務表 INNER JOIN T_勤務種別表 ON T_勤務種別表.No = T_勤務表.勤務No "
      u"LEFT JOIN T_名簿 ON T_名簿.ID = T_勤務表.ID "
      u"ORDER BY T_勤務表.日付, T_勤務種別表.並び順, T_勤務種別表.No, T_名簿.並び順, T_勤務表.ID"));
  v.push_back(view(
      u"Q_個人別",
      u"SELECT T_勤務表.ID AS Id, T_勤務表.日付 AS 日付, T_勤務種別表.勤務名 AS 勤務名, "
      u"T_勤務種別表.略称 AS 略称, T_勤務種別表.区分 AS 区分, T_勤務種別表.開始時刻 AS 開始時刻, "
      u"T_勤務種別表.終了時刻 AS 終了時刻, T_勤務種別表.勤務時間 AS 勤務時間 "
      u"FROM T_勤務表 LEFT JOIN T_勤務種別表 ON T_勤務種別表.No = T_勤務表.勤務No"));
  v.push_back(view(u"Q_曜日別要人数",
                   u"SELECT 勤務種別, 日, 月, 火, 水, 木, 金, 土, 休日 FROM T_休平日要人数"));
  return v;
}

// The date has to stay the first column, since SQLite can seek a range of days only on the leading
// column of an index.
std::vector<Index> makeIndexes() {
  // The stored days by date: a period's load, a store's count, dates and
  // deletion, the previous period and the tallies read a range of days,
  // each only its own rows. The member and the shift are in it too: the
  // load, what a store asks and the list of the stored months (which counts
  // the shifts stored every day) read the index alone.
  return {{QStringLiteral("T_勤務表_日付"),
           QStringLiteral("T_勤務表"),
           {QStringLiteral("日付"), QStringLiteral("ID"), QStringLiteral("勤務No")}}};
}

// Works for any list whose items have a `name`. The result points into the list, so the list must
// outlive it; nullptr means no such name.
template <typename T>
const T* findByName(const std::vector<T>& list, const QString& name) {
  for (const T& item : list)
    if (item.name.compare(name, Qt::CaseInsensitive) == 0) return &item;
  return nullptr;
}

}  // namespace

// Name and type as declared, for example 回数上限 int: the name is not quoted, the type is not
// translated for SQLite and the default is left out, unlike in createTableSql.
QString Column::definition() const { return name + u' ' + type; }

const std::vector<Table>& tables() {
  // A function-local static is built on the first call, once even when threads race for it, and
  // does not change afterwards. Pointers from findTable therefore stay valid until the program
  // ends.
  static const std::vector<Table> list = makeTables();
  return list;
}

const std::vector<View>& views() {
  static const std::vector<View> list = makeViews();
  return list;
}

const Table* findTable(const QString& name) { return findByName(tables(), name); }
const std::vector<Index>& indexes() {
  static const std::vector<Index> list = makeIndexes();
  return list;
}

const View* findView(const QString& name) { return findByName(views(), name); }

// Returns the first table of the schema that `names` lacks, or an empty text when none is missing.
// If both T_グループ and T_曜日別条件 are absent, the answer is T_グループ, because the other has
// upgradeCreates set.
QString missingBaseTable(const QStringList& names) {
  for (const Table& t : tables())
    if (!t.upgradeCreates && !names.contains(t.name, Qt::CaseInsensitive)) return t.name;
  return {};
}

// Gives the type as the schema spells it, such as text(50), not the SQLite form. For a view only
// computed columns are known: 曜日 of Q_勤務表 gives int, but its 氏名 gives an empty text, the same
// answer as for an unknown object or column.
QString declaredType(const QString& object, const QString& column) {
  if (const Table* t = findTable(object)) {
    for (const Column& c : t->columns)
      if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type;
  } else if (const View* v = findView(object)) {
    for (const auto& [name, type] : v->computedTypes)
      if (name.compare(column, Qt::CaseInsensitive) == 0) return type;
  }
  return {};
}

// Any is also the answer for views and for unknown tables or columns, so it does not show that the
// column exists.
DateForm dateFormOf(const QString& table, const QString& column) {
  if (const Table* t = findTable(table))
    for (const Column& c : t->columns)
      if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.dates;
  return DateForm::Any;
}

bool isTypeText(const QString& type) {
  // Accepts one word of letters with at most one digit after it and one number in brackets: int,
  // text(50) and char (10) pass. Two words, a bracket with two numbers such as decimal(10,2), or a
  // clause after the type do not.
  static const QRegularExpression kType(QStringLiteral("^[A-Za-z]+[0-9]?( ?\\([0-9]+\\))?$"));
  return kType.match(type.trimmed()).hasMatch();
}

QString createTableSql(const Table& table) {
  QStringList parts;
  // defaultSql goes in as raw SQL, so it must already be a valid literal. The translated type
  // matters for keys: a single key column declared exactly INTEGER becomes SQLite's row id, which
  // RowWriter allows to be left Null, while other keys must have a value.
  for (const Column& c : table.columns)
    parts << access_sql::quoteIdentifier(c.name) + u' ' + access_sql::declaredType(c.type) +
                 (c.defaultSql.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + c.defaultSql);
  if (!table.primaryKey.isEmpty()) {
    QStringList key;
    for (const QString& k : table.primaryKey) key << access_sql::quoteIdentifier(k);
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(u", "));
  }
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(access_sql::quoteIdentifier(table.name), parts.join(u", "));
}

QString createViewSql(const View& view) {
  // Both texts must go into a single arg() call. It does not scan inserted text for place markers,
  // so the % signs in a view's strftime and printf formats survive; chained calls could take %04d
  // for a marker. There is no IF NOT EXISTS here, so the caller checks the catalogue first.
  return QStringLiteral("CREATE VIEW %1 AS %2")
      .arg(access_sql::quoteIdentifier(view.name), view.sql);
}

// IF NOT EXISTS stands in for a catalogue check, so createObjects can run it on each call. It goes
// by name alone: an index already there under that name keeps its old columns. The index is not
// unique and does not enforce oneRowPer.
QString createIndexSql(const Index& index) {
  QStringList columns;
  for (const QString& c : index.columns) columns << access_sql::quoteIdentifier(c);
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
      .arg(access_sql::quoteIdentifier(index.name), access_sql::quoteIdentifier(index.table),
           columns.join(u", "));
}

// Returns an empty text on success, otherwise the error's text; a failing step returns before the
// commit. Objects already present are left as they are, so columns that an older table lacks are
// not added here.
QString createObjects(Connection& cn) {
  // Runs even when no view has to be created: the computed columns of a view already in the file
  // have no declared type either.
  declareViewTypes();
  Transaction tx(cn);
  if (!tx.active()) return cn.error().text();
  // Read once: the objects created below are the schema's own.
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  if (!catalogue) return cn.error().text();
  for (const Table& t : tables()) {
    if (catalogue->has(t.name)) continue;
    if (QString e = runOwnSql(cn, createTableSql(t)); !e.isEmpty()) return e;
  }
  for (const View& v : views()) {
    if (catalogue->has(v.name)) continue;
    if (QString e = runOwnSql(cn, createViewSql(v)); !e.isEmpty()) return e;
  }
  // Comes after the tables because CREATE INDEX fails when its table or one of its columns does
  // not exist. That holds for a T_勤務表 already in the file too, which must have 日付, ID and 勤務No.
  for (const Index& i : indexes())
    if (QString e = runOwnSql(cn, createIndexSql(i)); !e.isEmpty()) return e;
  return tx.commit() ? QString() : cn.error().text();
}

// Hands the hand-written types of computed view columns to the catalogue, for example int for 曜日
// of Q_勤務表. It needs no connection, as it reads only the schema's own list.
void declareViewTypes() {
  for (const View& v : views())
    for (const auto& [column, type] : v.computedTypes)
      catalog::declareColumnType(v.name, column, type);
}

// Turns the bool of runNative into the convention used here, where an empty text means success.
// The error is read straight after the failed call, before another statement can replace it.
QString runOwnSql(Connection& cn, const QString& sql) {
  return cn.runNative(sql) ? QString() : cn.error().text();
}

}  // namespace db::schema
