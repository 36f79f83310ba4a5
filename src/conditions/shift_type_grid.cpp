/*
 * Carries the shift types between the period's ShiftTable, an editable text grid and the database
 * table T_勤務種別表. FillShiftTypeGrid turns stored values into cell text; SaveShiftTypes goes the
 * other way, through the check, the plan of numbers, the write in one transaction, and then the
 * notices and new row pins. The check must come first, because the write turns text into values
 * without reporting what it cannot read. Both directions depend on the period's MinWorkTime, which
 * decides whether work hours are decimal or "h:mm" text. The hidden 並び順 column remembers which
 * stored type a row stands for, so a row can change its number and still be recognised.
 */
#include "conditions/shift_type_grid.h"

#include <QSet>
#include <array>
#include <cmath>
#include <limits>

#include "common/color_no.h"
#include "common/data_changes.h"
#include "common/entered_text.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/shift_type_numbers.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/failed_steps.h"
#include "db/schema.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"

namespace conditions {

namespace {

using model::period;
namespace sc = model::shiftcol;

// One entry per stcol value, in the same order, since kColumns is indexed by the column number.
struct Column {
  // Also the database column name: the length check and the INSERT both use it, so changing a
  // header here changes the SQL.
  const char16_t* header;
  int width;  // twips; -1 the grid's default, 0 hidden
  int align;
  int shiftCol;  // ShiftTable column, -1 not filled
};

// clang-format off
const std::array<Column, stcol::Count> kColumns{{
    {u"No", 500, grid::RightBottom, sc::No},
    {u"勤務名", 1000, grid::LeftBottom, sc::勤務名},
    {u"略称", 500, grid::CenterBottom, sc::略称},
    {u"区分", 500, grid::CenterBottom, sc::区分},
    {u"開始時刻", 850, grid::CenterBottom, sc::開始時刻},
    {u"終了時刻", 850, grid::CenterBottom, sc::終了時刻},
    {u"勤務時間", 850, grid::CenterBottom, sc::勤務時間},
    {u"間隔", 500, grid::CenterBottom, sc::間隔},
    {u"回数上限", 850, grid::CenterBottom, sc::回数上限},
    {u"回数下限", 850, grid::RightBottom, sc::回数下限},
    {u"優先GRP", 850, grid::RightBottom, sc::優先GRP},
    {u"色", 500, grid::CenterBottom, sc::色},
    {u"並び順", 0, grid::RightBottom, -1},
    {u"休憩開始", 850, grid::RightBottom, sc::休憩開始},
    {u"休憩終了", 850, grid::RightBottom, sc::休憩終了},
    {u"最適化加重", 1000, grid::CenterBottom, sc::最適化加重},
    {u"休憩2開始", -1, grid::RightBottom, sc::休憩2開始},
    {u"休憩2終了", -1, grid::RightBottom, sc::休憩2終了},
    {u"休憩3開始", -1, grid::RightBottom, sc::休憩3開始},
    {u"休憩3終了", -1, grid::RightBottom, sc::休憩3終了},
    {u"休憩4開始", -1, grid::RightBottom, sc::休憩4開始},
    {u"休憩4終了", -1, grid::RightBottom, sc::休憩4終了},
    {u"休憩5開始", -1, grid::RightBottom, sc::休憩5開始},
    {u"休憩5終了", -1, grid::RightBottom, sc::休憩5終了},
    {u"緩和対象外", 0, grid::RightBottom, sc::緩和対象外},
    {u"メモ", 1500, grid::LeftBottom, sc::メモ},
}};
// clang-format on

// Columns holding a time of day.
bool isTimeColumn(int c) {
  // The range test relies on the columns from 休憩2開始 to 休憩5終了 being contiguous in stcol (16 to 23).
  // 勤務時間 is left out because only some units show it as a time.
  return c == stcol::開始時刻 || c == stcol::終了時刻 || c == stcol::休憩開始 ||
         c == stcol::休憩終了 || (c >= stcol::休憩2開始 && c <= stcol::休憩5終了);
}

// Columns whose text is stored as a number.
bool isNumberColumn(int c) {
  // No has its own check, and 勤務時間 counts as a number only under a decimal unit, so neither is
  // listed here.
  return c == stcol::間隔 || c == stcol::回数上限 || c == stcol::回数下限 || c == stcol::色 ||
         c == stcol::最適化加重;
}

QString header(int c) { return QString::fromUtf16(kColumns[c].header); }

// The colon is required first, so a bare number such as "8.5" never passes as a time. `out` may be
// null when only the verdict matters, and is left alone on failure.
bool parseTime(const QString& text, vb::Date* out) {
  vb::Date d;
  if (!text.contains(u':') || !vb::parseDate(text, &d)) return false;
  if (out) *out = d;
  return true;
}

// The platform's narrow-to-wide conversion of the reserved characters.
QString toWide(const QString& text) {
  // The full-width forms sit at a fixed distance from ASCII: "*" (0x2A) becomes 0x0A + 0xFF00 =
  // 0xFF0A. The space does not follow that rule and needs its own case, U+3000.
  QString w;
  for (QChar c : text) {
    if (c == u' ')
      w += QChar(0x3000);
    else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
      w += QChar(c.unicode() - 0x20 + 0xFF00);
    else
      w += c;
  }
  return w;
}

// Removes only the CR LF pair; a lone CR or LF stays.
QString stripCrLf(const QString& text) {
  QString t = text;
  return t.remove(QStringLiteral("\r\n"));
}

int wholeNumber(const QString& text) { return vb::CLng(common::typedNumber(text)); }

// What a number column's field holds: a day count and the hours may be
// decimals, the others are whole.
common::NumberRange numberRange(int c) {
  constexpr double kMax = std::numeric_limits<double>::max();
  return c == stcol::間隔 || c == stcol::勤務時間
             ? common::NumberRange{-kMax, kMax, common::Fraction::Kept}
             : common::kLongRange;
}

// A number cell that the check took; 0 when empty.
double cellNumber(const QString& text, int c) {
  // The verdict is dropped, so the text must already have passed CheckShiftTypeGrid, which uses
  // the same numberRange.
  double v = 0;
  common::enteredNumber(text, numberRange(c), &v);
  return v;
}

GridRefusal refusal(int row, int col, const QString& text) {
  return {row, col, QStringLiteral("入力不正"), text};
}

}  // namespace

GridRefusal TextTooLong(const QString& table, const QString& column, int row, int col,
                        const QString& text, const QString& title) {
  // An empty description means the text fits; the default GridRefusal then has row 0, which
  // refused() reads as nothing refused.
  const QString why =
      db::describeIfTooLong(vb::Variant(text), db::schema::declaredType(table, column), column);
  if (why.isEmpty()) return {};
  return {row, col, title, why};
}

bool IsReservedMark(const QString& abbr) {
  // A substring test, so "*-" and "- " are reserved as well as the single marks, while "--" is
  // not. Every string contains the empty one, hence the separate test.
  return !abbr.isEmpty() && QStringLiteral("*- ").contains(abbr);
}

// A quarter or half hour fits exactly in two decimals (0.25, 0.5), which the "0.0#" format can
// show.
bool isDecimalHoursUnit(int minWorkTime) { return minWorkTime == 15 || minWorkTime == 30; }

QString MinWorkHoursDescription(int minWorkTime) {
  return QStringLiteral("※ 勤務時間 ： %1分単位").arg(minWorkTime) +
         (isDecimalHoursUnit(minWorkTime) ? QStringLiteral("　例 8時間30分は 8.50")
                                          : QStringLiteral("　例 8時間30分は 8:30"));
}

QString WorkHoursText(const vb::Variant& hours, int minWorkTime) {
  if (hours.isEmpty() || hours.isNull() || hours.toString().isEmpty()) return {};
  const double h = hours.toDouble();
  if (isDecimalHoursUnit(minWorkTime)) return vb::Format(h, QStringLiteral("0.0#"));
  // 24 hours is a serial of 1, a whole day whose time of day is midnight, so "h:mm" could not show
  // it as 24. Other hours are divided into a fraction of a day: 8.5 / 24 gives "8:30".
  if (h == 24) return QStringLiteral("24:00");
  return vb::Format(vb::Date{h / 24}, QStringLiteral("h:mm"));
}

// The form of the text is told by its mark, a colon for times and a point for decimals. "8:30"
// becomes "8.5" and back; a text such as "8" has neither and passes through unchanged.
QString ConvertWorkHoursText(const QString& text, int newUnit) {
  if (isDecimalHoursUnit(newUnit)) {
    if (!text.contains(u':')) return text;
    if (text == QStringLiteral("24:00")) return vb::Format(24.0, QStringLiteral("0.0#"));
    vb::Date d;
    // Text that is no time is handed back as typed, leaving the refusal to CheckShiftTypeGrid.
    if (!parseTime(text, &d)) return text;
    return vb::Format(d.serial * 24, QStringLiteral("0.0#"));
  }
  if (!text.contains(u'.')) return text;
  const double h = vb::Val(text);
  if (h == 24) return QStringLiteral("24:00");
  return vb::Format(vb::Date{h / 24}, QStringLiteral("h:mm"));
}

void FillShiftTypeGrid(grid::Grid& g) {
  model::PeriodState& p = period();
  g.setRedraw(false);
  g.setFixedCols(0);
  g.setCols(stcol::Count);
  g.setRows(kShiftTypeRows);
  g.setFixedRows(1);
  g.setTopRow(1);
  g.setLeftCol(0);
  for (int c = 0; c < stcol::Count; ++c) {
    g.setText(0, c, header(c));
    g.setColWidth(c, kColumns[c].width);
    g.setColAlignment(c, kColumns[c].align);
  }
  // Shift_Cnt is capped by the table's upper bound so that no row is read past its end.
  const int n = std::min(p.Shift_Cnt, p.ShiftTable.ubound1());
  for (int i = 1; i < kShiftTypeRows; ++i) {
    for (int c = 0; c <= stcol::略称; ++c) g.setBackColor(i, c, kButtonFaceColor);
    // Rows past the last type get only their background and stay available for new entries.
    if (i > n) continue;
    vb::VArray2& t = p.ShiftTable;
    for (int c : {stcol::No, stcol::勤務名, stcol::間隔, stcol::回数上限, stcol::回数下限,
                  stcol::優先GRP, stcol::最適化加重, stcol::メモ})
      g.setText(i, c, common::NullToSpc(t(i, kColumns[c].shiftCol)));
    // A reserved mark is widened in ShiftTable as well as in the cell, so both keep the same
    // abbreviation: "*" becomes "＊" in each.
    QString abbr = common::NullToSpc(t(i, sc::略称));
    if (IsReservedMark(abbr)) {
      abbr = toWide(abbr);
      t(i, sc::略称) = abbr;
    }
    g.setText(i, stcol::略称, abbr);
    const vb::Variant& kubun = t(i, sc::区分);
    if (!kubun.isNull() && !kubun.isEmpty()) {
      // WriteShiftTypes maps these texts back: 休 is 0, 半 is 0.5 and blank is 1. A stored value
      // other than these three writes no text.
      const double k = kubun.toDouble();
      if (k == 0)
        g.setText(i, stcol::区分, QStringLiteral("休"));
      else if (k == 0.5)
        g.setText(i, stcol::区分, QStringLiteral("半"));
      else if (k == 1)
        g.setText(i, stcol::区分, QString());
    }
    for (int c = 0; c < stcol::Count; ++c)
      if (isTimeColumn(c)) g.setText(i, c, vb::Format(t(i, kColumns[c].shiftCol), "hh:mm"));
    g.setText(i, stcol::勤務時間, WorkHoursText(t(i, sc::勤務時間), p.MinWorkTime));
    const vb::Variant& color = t(i, sc::色);
    g.setText(i, stcol::色, common::NullToSpc(color));
    const int colorNo = common::NullToZero(color);
    // Black would be 0; it is raised to 1, which looks the same but is not zero.
    g.setBackColor(i, stcol::色, std::max<long>(1, common::ColorNoToRGB(colorNo)));
    g.setForeColor(i, stcol::色,
                   std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
    if (t(i, sc::緩和対象外).toBool()) g.setText(i, stcol::緩和対象外, QStringLiteral("Yes"));
  }
  // Indexed by grid row, so element 0 is unused. Rows beyond n fall outside the vector and
  // PinShiftTypeRows marks them as standing for no type.
  std::vector<int32_t> filled(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  for (int i = 1; i <= n; ++i) filled[i] = common::NullToZero(p.ShiftTable(i, sc::No));
  PinShiftTypeRows(g, filled);
  g.setRedraw(true);
}

int AbbrOwnerRow(const grid::Grid& g, int row, const QString& abbr) {
  if (abbr.isEmpty()) return 0;
  // Rows without a name are skipped, so an abbreviation left on an unnamed row blocks nobody.
  for (int r = 1; r < g.rows(); ++r)
    if (r != row && !g.text(r, stcol::勤務名).isEmpty() && g.text(r, stcol::略称) == abbr) return r;
  return 0;
}

QString AbbrInUseText(const QString& abbr, const QString& owner) {
  return QStringLiteral("「%1」は勤務種別「%2」に使用されています。\r\n他の文字にして下さい。")
      .arg(abbr, owner);
}

GridRefusal CheckShiftTypeGrid(const grid::Grid& g, int* lastRow) {
  const int last = g.rows() - 1;
  int n = 0;
  // Going upwards, the first named row found is the last one in use, and an unnamed row above it
  // is a gap. With names in rows 1, 2 and 4, n becomes 4 and row 3 is refused.
  for (int r = last; r >= 1; --r) {
    const bool named = !g.text(r, stcol::勤務名).isEmpty();
    if (n == 0 && named) n = r;
    const QString missing = n > 0 && !named ? QStringLiteral("勤務名")
                            : named && g.text(r, stcol::略称).isEmpty() ? QStringLiteral("略称")
                                                                        : QString();
    if (!missing.isEmpty())
      return refusal(r, 0,
                     missing + QStringLiteral("が入力されていません！\r\n\r\nもし行が不要な場合は、"
                                              "\r\n下の行を上に詰めるか、\r\n以下の行を全て消去し"
                                              "て下さい。"));
  }
  // Set only once the rows have no gaps; an earlier refusal leaves the caller's value untouched.
  if (lastRow) *lastRow = n;
  const int unit = period().MinWorkTime;
  QSet<int> numbers;
  for (int r = 1; r <= n; ++r) {
    const QString no = g.text(r, stcol::No);
    // An empty number is allowed: the plan later keeps the number of the row's type or picks a
    // free one.
    if (!no.isEmpty()) {
      double v = 0;
      if (!vb::parseNumber(common::HalfWidth(no), &v) || v != std::floor(v) || v < 1 || v > 31)
        return refusal(r, stcol::No, QStringLiteral("[No] は 1～31 の整数として下さい！"));
      if (numbers.contains(static_cast<int>(v)))
        return refusal(r, stcol::No, QStringLiteral("[No] が重複しています！"));
      numbers.insert(static_cast<int>(v));
    }
    const QString abbr = g.text(r, stcol::略称);
    if (const int owner = AbbrOwnerRow(g, r, abbr); owner > 0)
      return refusal(r, stcol::略称, AbbrInUseText(abbr, g.text(owner, stcol::勤務名)));
    for (int c = 0; c < stcol::Count; ++c) {
      const QString text = g.text(r, c);
      if (text.isEmpty()) continue;
      if (const GridRefusal tooLong = TextTooLong(QStringLiteral("T_勤務種別表"), header(c), r, c,
                                                  stripCrLf(text), QStringLiteral("入力不正"));
          tooLong.refused())
        return tooLong;
      // Under a decimal unit 勤務時間 skips the time test and goes through the number tests below;
      // otherwise it is the reverse.
      const bool hoursAsTime = c == stcol::勤務時間 && !isDecimalHoursUnit(unit);
      if ((isTimeColumn(c) || hoursAsTime) && text != QStringLiteral("24:00") &&
          !parseTime(text, nullptr))
        return refusal(r, c, QStringLiteral("[%1] が時刻ではありません！").arg(header(c)));
      if (!isNumberColumn(c) && (c != stcol::勤務時間 || hoursAsTime)) continue;
      // Two steps for two messages: text that is no number at all, then a number that the column's
      // range does not take.
      if (!vb::parseNumber(common::HalfWidth(text), nullptr))
        return refusal(r, c, QStringLiteral("[%1] が数値ではありません！").arg(header(c)));
      if (double v = 0; !common::enteredNumber(text, numberRange(c), &v))
        return refusal(r, c, common::numberRefusal(header(c), text, numberRange(c)));
    }
  }
  return {};
}

void ShowRefusal(grid::Grid& g, const GridRefusal& refusal) {
  g.setRow(refusal.row);
  g.setCol(0);
  g.setRowSel(refusal.row);
  g.setColSel(g.cols() - 1);
  g.touch();
  ui::services().msgBox(refusal.text, ui::vbSystemModal, refusal.title);
}

// Replaces the whole table. A false return can leave it emptied or half filled, so the caller must
// roll back.
bool WriteShiftTypes(grid::Grid& g, int n, const ShiftTypePlan& plan) {
  model::ShiftAbbrs written;
  db::Connection& cn = db::Cn();
  // Clearing the table first lets two types swap numbers without either meeting the other's old
  // row.
  if (!cn.Execute(QStringLiteral("DELETE FROM T_勤務種別表"))) return false;
  const int unit = period().MinWorkTime;
  QStringList names;
  for (int c = 0; c < stcol::Count; ++c) names << header(c);
  // Names and placeholders both follow stcol order, so the parameter at index c belongs to column
  // c.
  const QString sql = QStringLiteral("INSERT INTO T_勤務種別表 (%1) VALUES (%2)")
                          .arg(QStringLiteral("[") + names.join(QStringLiteral("], [")) + u']',
                               QStringList(stcol::Count, QStringLiteral("?")).join(u','));
  auto timeValue = [](const QString& text) -> vb::Variant {
    vb::Date d;
    if (text.isEmpty() || !parseTime(text, &d)) return vb::Variant::null();
    return d;
  };
  for (int r = 1; r <= n; ++r) {
    const int no = plan.numbers[r];
    // The cell is rewritten only when its number differs, so an equal number keeps the form the
    // user typed.
    if (wholeNumber(g.text(r, stcol::No)) != no) g.setText(r, stcol::No, QString::number(no));
    db::Params v(stcol::Count);
    v[stcol::No] = no;
    v[stcol::勤務名] = stripCrLf(g.text(r, stcol::勤務名));
    v[stcol::略称] = stripCrLf(g.text(r, stcol::略称));
    const QString kubun = g.text(r, stcol::区分);
    // Blank and any unknown text both count as a full 1.0.
    v[stcol::区分] = kubun.isEmpty()                 ? vb::Variant(1.0)
                     : kubun == QStringLiteral("半") ? vb::Variant(0.5)
                     : kubun == QStringLiteral("休") ? vb::Variant(0.0)
                                                     : vb::Variant(1.0);
    for (int c = 0; c < stcol::Count; ++c)
      if (isTimeColumn(c)) v[c] = timeValue(g.text(r, c));
    const QString hours = g.text(r, stcol::勤務時間);
    // An empty cell is stored as null under a decimal unit but as 0 under an "h:mm" unit.
    if (isDecimalHoursUnit(unit))
      v[stcol::勤務時間] =
          hours.isEmpty() ? vb::Variant::null() : vb::Variant(cellNumber(hours, stcol::勤務時間));
    else if (hours.isEmpty())
      v[stcol::勤務時間] = 0.0;
    else if (hours == QStringLiteral("24:00"))
      v[stcol::勤務時間] = 24.0;
    else
      v[stcol::勤務時間] = timeValue(hours).toDate().serial * 24;
    for (int c : {stcol::間隔, stcol::回数上限, stcol::回数下限})
      v[c] = cellNumber(g.text(r, c), c);
    const QString weight = g.text(r, stcol::最適化加重);
    // Empty stays null here, distinct from a typed 0, unlike the three columns above.
    v[stcol::最適化加重] =
        weight.isEmpty() ? vb::Variant::null() : vb::Variant(cellNumber(weight, stcol::最適化加重));
    const QString color = g.text(r, stcol::色);
    v[stcol::色] = color.isEmpty() ? 15 : cellNumber(color, stcol::色);
    v[stcol::メモ] = g.text(r, stcol::メモ);
    v[stcol::優先GRP] = g.text(r, stcol::優先GRP);
    v[stcol::緩和対象外] = common::StrToBool(g.text(r, stcol::緩和対象外)) ? -1 : 0;
    // The row's position is stored, not the cell's content, which holds the pinned type.
    v[stcol::並び順] = r;
    if (!cn.Execute(sql, v)) return false;
    // Collects each number's abbreviation as stored, so that MoveShiftReferences can make
    // references follow a rename once every row is in.
    written[no] = v[stcol::略称].toString();
  }
  return MoveShiftReferences(plan, written);
}

// SaveShiftTypes calls this before opening its transaction, so no transaction of its own stays
// open while a question waits for an answer.
int PlanShiftTypeStore(grid::Grid& g, int n, ShiftTypePlan* plan) {
  *plan = PlanShiftTypes(g, n);
  if (!plan->failure.ok()) return ShowStoreError(plan->failure);
  if (plan->refusal.refused()) {
    ShowRefusal(g, plan->refusal);
    return -1;
  }
  // A type given the number of another deleted here takes it over only once
  // the user agrees.
  if (!plan->takeOvers.empty() && !model::TakeOverAgreed(model::Owner::Shift, plan->takeOvers))
    return -1;
  // No value means the database could not be read; an empty string means that there is nothing to
  // ask.
  const std::optional<QString> question = ShiftDeletionQuestion(*plan);
  if (!question) return ShowStoreError(db::Cn().error());
  // Cancel is the default button, so pressing Enter without reading keeps the types.
  if (!question->isEmpty() &&
      ui::services().msgBox(*question, ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                            QStringLiteral("削除確認")) != ui::vbOK)
    return -1;
  return 0;
}

// The result is the error, so an empty one means success. `write` runs only when the connection
// opened and the transaction is active.
std::optional<db::Error> WriteInTransaction(const std::function<bool()>& write, unsigned writes) {
  bool ok = db::CnOpen() == 0;
  db::Transaction tx(db::Cn());
  ok = ok && tx.active() && write();
  if (ok && tx.commit()) {
    // Told only after the commit, so listeners never react to data that might still be rolled
    // back.
    common::TellDataChanged(writes);
    return std::nullopt;
  }
  tx.rollback();
  return db::lastError();
}

int StoreInTransaction(const std::function<bool()>& write, unsigned writes) {
  const std::optional<db::Error> failed = WriteInTransaction(write, writes);
  return failed ? ShowStoreError(*failed) : 0;
}

// Returns -1 whatever the error, so that callers can return its result directly as their own
// failure.
int ShowStoreError(const db::Error& e) {
  db::TellFailedStep(e, QStringLiteral("次を保存していません：\r\n・この画面の入力"),
                     shell::state().AppTitle, ui::vbSystemModal);
  return -1;
}

int SaveShiftTypes(grid::Grid& g) {
  int n = 0;
  const GridRefusal r = CheckShiftTypeGrid(g, &n);
  if (r.refused()) {
    ShowRefusal(g, r);
    return -1;
  }
  ShiftTypePlan plan;
  if (PlanShiftTypeStore(g, n, &plan) != 0) return -1;
  // The history entry is made inside the callback, after the types are written and before the
  // commit.
  const int stored = StoreInTransaction([&] {
    if (!WriteShiftTypes(g, n, plan)) return false;
    db::WriteUpdateHistory(QStringLiteral("T_勤務種別表"));
    return true;
  });
  if (stored != 0) return stored;
  // Memory changes only from here on, so a failed save leaves Shift_Cnt and the row pins as they
  // were.
  TellShiftTypesStored(plan);
  period().Shift_Cnt = n;
  // The rows now stand for their new numbers. If a row saved from 3 to 5 kept its pin of 3, the
  // next save could take it for whichever type holds 3 by then.
  PinShiftTypeRows(g, plan.numbers);
  return 0;
}

}  // namespace conditions
