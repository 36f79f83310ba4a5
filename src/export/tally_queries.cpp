/*
 * Builds the SQL texts and bound values for the roster tallies, and checks edits of stored roster
 * rows before they are written. The query builders run nothing themselves: they return a text
 * whose placeholders match the parameter list in order, or an empty query where there is nothing
 * to ask. The refusal functions do read the database, and answer with a message for the user or an
 * empty string. RawNewRowRefusal reuses the single-field check for the parts of a new row, and
 * GridSortClause gives the ending that re-sorts a result.
 */
#include "export/tally_queries.h"

#include <optional>

#include "common/failed_reads.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/recordset.h"
#include "export/tally_lists.h"

namespace exporting {

namespace {

// The heading of a shift column of tabs 3 to 5: one-digit numbers get a
// leading blank so that they sort before two-digit ones.
QString shiftPivot(const QString& dayOffHeading) {
  // Shift 7 gives " 7:" and its abbreviation, shift 12 gives "12:" and its own; as texts, the
  // blank sorts before the 1. Shift 0 gets the caller's heading instead.
  return QStringLiteral(
             "PIVOT  IIf([勤務No]=0,'%1',IIf([勤務No]<10,' ' & [勤務No] & ':' & [略称],[勤務No] & "
             "':' & [略称]))")
      .arg(dayOffHeading);
}

// Both ends of the range are included. The two placeholders need the first and last day as the
// first two parameters.
const QString kRangeWhere =
    QStringLiteral("Where (((Q_勤務表.日付) >= ? And (Q_勤務表.日付) <= ?)) ");

}  // namespace

vb::Date TallyPeriodFirstDay() {
  const model::PeriodState& p = model::period();
  return vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
}

vb::Date TallyPeriodLastDay() {
  const model::PeriodState& p = model::period();
  // DateSerial carries values that are out of range. With start day 1 the day is 0, the last day
  // of the roster month; with start day 21 in December, month 13 gives 20 January of the next
  // year.
  return vb::DateSerial(p.RosterYear, p.RosterMonth + 1, p.PeriodStartDay - 1);
}

TallyQuery DailyStaffingQuery(vb::Date day, bool forSort) {
  return {QStringLiteral("select * from Q_日別要員 where ( [日付]=?)") +
              (forSort ? QString() : QStringLiteral(";")),
          {day}};
}

TallyQuery PersonQuery(int32_t memberId, vb::Date from, vb::Date to) {
  if (memberId <= 0) return {};
  return {QStringLiteral("select 日付,勤務名,略称,区分,開始時刻,終了時刻,勤務時間 from Q_個人別 "
                         "where( ([Id] = ? ) and ( ( [日付]>=?) and (( [日付]<=?)  ) ) )"),
          {memberId, from, to}};
}

std::vector<ShiftFilterItem> ShiftFilterItems() {
  std::vector<ShiftFilterItem> items{{QStringLiteral("*"), kAllWorkedShifts},
                                     {QStringLiteral("-"), kDaysOffOnly}};
  // Rows count from 1 in display order, which need not be the order of the shift numbers, so each
  // row is first mapped to its number.
  for (int row = 1; row <= model::period().Shift_Cnt; ++row) {
    const int no = common::GetShiftNoFromRow(row);
    items.push_back({common::GetShiftAbbr(no), no});
  }
  return items;
}

TallyQuery CrosstabQuery(int tab, vb::Date from, vb::Date to, int shiftFilter) {
  const QString from勤務表 = QStringLiteral("From Q_勤務表 ");
  const QString groupBy = QStringLiteral("GROUP BY Q_勤務表.ID, Q_勤務表.氏名 ");
  switch (tab) {
    case kTab勤務日数クロス集計:
      // 順 takes part in the grouping without being selected, and the rows come by descending ID,
      // unlike in the other crosstabs.
      return {QStringLiteral("TRANSFORM Sum(Q_勤務表.区分) AS 勤務日数の合計 SELECT Q_勤務表.ID, "
                             "Q_勤務表.氏名, Sum(Q_勤務表.区分) AS 合計 ") +
                  from勤務表 + kRangeWhere +
                  QStringLiteral("GROUP BY Q_勤務表.順, Q_勤務表.ID, Q_勤務表.氏名 ORDER BY "
                                 "Q_勤務表.ID desc ") +
                  shiftPivot(QStringLiteral("0: 休み")),
              {from, to}};
    case kTab勤務時間クロス集計:
      return {QStringLiteral("TRANSFORM Sum(Q_勤務表.勤務時間) AS 勤務時間の合計 SELECT "
                             "Q_勤務表.ID, Q_勤務表.氏名, Sum(Q_勤務表.勤務時間) AS 合計 ") +
                  from勤務表 + kRangeWhere + groupBy + shiftPivot(QStringLiteral("0: 休み")) + u';',
              {from, to}};
    case kTab種別日数クロス集計:
      // This heading starts with a blank and so sorts before " 1:" as text, whereas "0: 休み" of the
      // two cases above falls between " 9:" and "10:".
      return {QStringLiteral("TRANSFORM Count(Q_勤務表.勤務No) AS 勤務Noのカウント SELECT "
                             "Q_勤務表.ID, Q_勤務表.氏名, Count(Q_勤務表.勤務No) AS 合計 ") +
                  from勤務表 + kRangeWhere + groupBy + shiftPivot(QStringLiteral(" 0 : 休み")) +
                  u';',
              {from, to}};
    case kTab種別曜日クロス集計: {
      // The outer bracket of the Where stays open here; it is closed after the shift condition has
      // been added.
      TallyQuery q{QStringLiteral("TRANSFORM Count(Q_勤務表.勤務No) AS 勤務Noのカウント SELECT "
                                  "Q_勤務表.ID, Q_勤務表.氏名 ") +
                       from勤務表 +
                       QStringLiteral("Where (((Q_勤務表.日付) >= ? And (Q_勤務表.日付) <= ?) "),
                   {from, to}};
      if (shiftFilter == kAllWorkedShifts) {
        q.sql += QStringLiteral(" And ((Q_勤務表.勤務No) >0)");
      } else {
        // kDaysOffOnly takes this branch too, as its value 0 is the number of a day off. The value
        // is pushed last because its placeholder follows the two dates.
        q.sql += QStringLiteral(" And ((Q_勤務表.勤務No) =?)");
        q.params.push_back(shiftFilter);
      }
      // Weekday counts from 1 for Sunday, so Choose picks '1:日' for it; the digits keep the
      // columns in week order.
      q.sql += QStringLiteral(") ") + groupBy +
               QStringLiteral(
                   "PIVOT Choose(Weekday([日付]),'1:日','2:月','3:火','4:水','5:木','6:"
                   "金','7:土');");
      return q;
    }
    case kTab休日勤務クロス集計:
      return {QStringLiteral("TRANSFORM Count(Q_勤務表.日付) AS 日付のカウント SELECT Q_勤務表.ID, "
                             "Q_勤務表.氏名 ") +
                  from勤務表 +
                  QStringLiteral("Where (((Q_勤務表.[日付]) >= ? And (Q_勤務表.[日付]) <= ?) And "
                                 "((Q_勤務表.休平日) > 0)) ") +
                  groupBy + QStringLiteral("PIVOT [Q_勤務表].[勤務No] & ':' & [Q_勤務表].[略称];"),
              {from, to}};
    case kTab休み曜日クロス集計:
      // Only days off are counted. The heading joins the stored 曜日 and the day's short name, and
      // the sort uses the same expression.
      return {QStringLiteral("TRANSFORM Count(Q_勤務表.勤務No) AS 勤務Noのカウント SELECT "
                             "Q_勤務表.ID, Q_勤務表.氏名 ") +
                  from勤務表 +
                  QStringLiteral("Where (((Q_勤務表.勤務No) = 0) And ((Q_勤務表.[日付]) >= ? And "
                                 "(Q_勤務表.[日付]) <= ?)) ") +
                  groupBy +
                  QStringLiteral("ORDER BY [曜日] & ':' & Format([日付],'aaa') PIVOT [曜日] & ':' "
                                 "& Format([日付],'aaa');"),
              {from, to}};
    default:
      // The tabs that are no crosstabs get an empty query, which is not run.
      return {};
  }
}

TallyQuery RawRowsQuery(vb::Date from, vb::Date to, int32_t memberId) {
  // The inner joins drop roster rows whose member or shift type does not exist; the left join
  // keeps members without a group. The Where bracket stays open for the member condition.
  TallyQuery q{
      QStringLiteral(
          "SELECT T_勤務表.日付, Format([日付],'aaa') AS 曜日, IIf(T_勤務表.[休平日]>0,'休日','') "
          "AS 休平日, T_名簿.Id , T_名簿.氏名, T_名簿.グループNo, T_グループ.グループ名, "
          "T_勤務表.勤務No, T_勤務表.予約, T_勤務種別表.勤務名, T_勤務種別表.略称 , "
          "T_勤務種別表.区分, T_勤務種別表.開始時刻, T_勤務種別表.終了時刻, T_勤務種別表.勤務時間, "
          "T_勤務種別表.休憩開始,T_勤務種別表.休憩終了,T_勤務種別表.休憩2開始,T_勤務種別表."
          "休憩2終了,T_勤務種別表.休憩3開始,T_勤務種別表.休憩3終了,T_勤務種別表.休憩4開始,T_"
          "勤務種別表.休憩4終了,T_勤務種別表.休憩5開始,T_勤務種別表.休憩5終了 FROM ((T_勤務表 "
          "INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID) INNER JOIN T_勤務種別表 ON "
          "T_勤務表.勤務No = T_勤務種別表.[No]) LEFT JOIN T_グループ ON T_名簿.[グループNo] = "
          "T_グループ.[グループNo] Where ( (T_勤務表.日付 >= ? ) And (T_勤務表.日付 <= ? ) "),
      {from, to}};
  if (memberId > 0) {
    q.sql += QStringLiteral(" And (T_勤務表.ID)=?");
    q.params.push_back(memberId);
  }
  // In the order they were stored, as ever: the index that finds the days
  // would give them by date.
  q.sql += QStringLiteral(") ORDER BY T_勤務表.rowid");
  return q;
}

bool IsRawRowsEditableField(const QString& field) {
  return field == QStringLiteral("日付") || field == QStringLiteral("勤務No") ||
         field == QStringLiteral("予約");
}

// Handles three fields, each in its own block; any other field passes. Values equal to the stored
// ones pass without a look-up, and the recordset is shared by all look-ups, so couldNotCheck can
// report the error of the latest one.
QString RawRowEditRefusal(db::Connection& cn, const QString& field, const QString& text,
                          const QString& memberId, const QString& day) {
  db::Recordset rs;
  // Whether the look-up finds a row; nullopt when it could not be made (a
  // file another program holds): then nothing is known, and nothing is
  // written.
  auto found = [&](const QString& sql, const db::Params& params) -> std::optional<bool> {
    rs.Close();  // an ID is looked up twice
    if (!rs.Open(sql, cn, db::adOpenKeyset, db::adLockReadOnly, params)) return std::nullopt;
    return !rs.Eof();
  };
  // The refusal tells the user what could not be read.
  auto couldNotCheck = [&rs] {
    common::NoteFailedReadsTold();
    return QStringLiteral(
               "入力を確かめるデータを読み込めなかったため、書き込みませんでした。"
               "\r\n\r\n") +
           db::InWords(rs.error().text());
  };
  // The look-up cannot tell the edited row from another one, so callers must first rule out that
  // both ID and day are unchanged.
  auto dayTaken = [&](const vb::Variant& id, const vb::Date& date) {
    const std::optional<bool> taken =
        found(QStringLiteral("SELECT ID FROM T_勤務表 WHERE ID = ? AND 日付 = ?"), {id, date});
    if (!taken) return couldNotCheck();
    if (!*taken) return QString();
    return QStringLiteral("[日付] %1 の勤務は、この職員に既にあります！")
        .arg(vb::Format(date, QStringLiteral("yyyy/mm/dd")));
  };
  if (field == QStringLiteral("勤務No")) {
    double no = 0;
    // Text that is no number passes, as the column checks it itself, and 0 passes as a day off.
    // Empty text goes on to the refusal below.
    if (!text.isEmpty() && (!vb::parseNumber(text, &no) || no == 0)) return {};
    if (!text.isEmpty()) {
      const std::optional<bool> type =
          found(QStringLiteral("SELECT [No] FROM T_勤務種別表 WHERE [No] = ?"), {no});
      if (!type) return couldNotCheck();
      if (*type) return {};
    }
    return QStringLiteral("[勤務No] は 0（休み）か勤務種別の No を入力して下さい！");
  }
  if (field == QStringLiteral("日付")) {
    vb::Date date, stored;
    // An unchanged day must pass here, or dayTaken would find the row itself and refuse it.
    if (!vb::parseDate(text, &date) ||
        (vb::parseDate(day, &stored) && stored.serial == date.serial))
      return {};
    return dayTaken(vb::Val(memberId), date);
  }
  if (field.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
    double id = 0, stored = 0;
    if (!text.isEmpty() &&
        (!vb::parseNumber(text, &id) || (vb::parseNumber(memberId, &stored) && stored == id)))
      return {};
    // An empty ID counts as no member without asking the database.
    const std::optional<bool> member =
        text.isEmpty() ? std::optional<bool>(false)
                       : found(QStringLiteral("SELECT ID FROM T_名簿 WHERE ID = ?"), {id});
    if (!member) return couldNotCheck();
    if (!*member) return QStringLiteral("[ID] は名簿にある職員の ID を入力して下さい！");
    vb::Date date;
    // Without a readable day there is nothing to compare, so only the membership has been checked.
    if (vb::parseDate(day, &date)) return dayTaken(id, date);
  }
  return {};
}

QString RawNewRowRefusal(db::Connection& cn, const QString& memberId, const QString& day,
                         const QString& shiftNo) {
  const QString id = QStringLiteral("ID");
  // The stored ID is passed as empty because a new row has none. This call also checks whether the
  // member already has a row on that day.
  if (QString refusal = RawRowEditRefusal(cn, id, memberId, QString(), day); !refusal.isEmpty())
    return refusal;
  // The ID check lets an unreadable day through, so it is refused here.
  if (vb::Date date; !vb::parseDate(day, &date))
    return QStringLiteral("[日付] は勤務の日付を入力して下さい！");
  return RawRowEditRefusal(cn, QStringLiteral("勤務No"), shiftNo, memberId, day);
}

QString GridSortClause(const QStringList& resultFields, int clickedColumn, QString& tag) {
  // No column clicked: the state is set as after an ascending sort, so the next click on a column
  // sorts descending.
  if (clickedColumn < 0) {
    tag = QStringLiteral("1");
    return {};
  }
  const bool descending = NextSortDescending(tag);
  // A closing bracket in a name would end the [ ] quoting early, so such a field gets no clause.
  // The tag has been toggled by then all the same.
  if (clickedColumn >= resultFields.size() || resultFields[clickedColumn].contains(u']')) return {};
  return QStringLiteral(" order by [%1] %2")
      .arg(resultFields[clickedColumn],
           descending ? QStringLiteral("desc") : QStringLiteral("asc"));
}

}  // namespace exporting
