// Storing the period: the range a period covers, the questions and what
// each answer writes, the rows taken from the roster grid as shown, the
// month's snapshot, and a failed store that keeps the period's old rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/data_changes.h"
#include "common/file_routines.h"
#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/vb_date.h"
#include "db/catalog.h"
#include "db/db_upkeep.h"
#include "db/month_snapshots.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/sheet_grids.h"
#include "model/stored_month_periods.h"
#include "support/kept_months.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr size_t kCondTables = 19;

class PeriodStore : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
    shell::state().ShiftUnsaved = -1;
  }

  // Every cell of the roster grid typed by hand (text only): shift types,
  // the day-off mark, an empty cell, "??" and "*".
  static void editGrid(int seed) {
    const char* texts[] = {"日", "休", "夜", "", "半", "公", "??", "*", "日"};
    const model::PeriodState& p = period();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        model::SetSheetText(m, d, u(texts[(m * 5 + d + seed) % std::size(texts)]), false);
  }
  // The rows the grid stands for, in the roster's order: Id, date and
  // shift number (and the day's class), as the stored rows are dumped.
  static QStringList gridRowsInOrder(bool withDayClass = false) {
    const model::PeriodState& p = period();
    QStringList lines;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        lines << QStringLiteral("%1|%2|%3")
                         .arg(p.MemberList.get(m, model::membercol::Id).toString(),
                              vb::Variant(vb::DateSerial(p.RosterYear, p.RosterMonth,
                                                         p.PeriodStartDay + d - 1))
                                  .toString())
                         .arg(model::GetSheetShift(m, d)) +
                     (withDayClass ? QStringLiteral("|%1").arg(p.DayClass[d]) : QString());
    return lines;
  }
  static QStringList gridRows() {
    QStringList lines = gridRowsInOrder();
    lines.sort();
    return lines;
  }
  QStringList storedRows(const QString& first, const QString& last) {
    QStringList lines = rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 "
                                            "BETWEEN #%1# AND #%2#")
                                 .arg(first, last));
    lines.sort();
    return lines;
  }
  QStringList aprilRows() { return storedRows(u("2024/04/01"), u("2024/04/30")); }
  QStringList allRows() { return rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表")); }
  // April already stored by hand: every member `shift` every day, a day
  // off (公) unless said.
  void storeAprilByHand(int shift = 4) {
    for (int m = 1; m <= period().Member_Cnt; ++m)
      for (int d = 1; d <= 30; ++d)
        ASSERT_TRUE(db::Cn().Execute(
            QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (?, ?, ?, 0)"),
            {period().MemberList.get(m, model::membercol::Id), vb::DateSerial(2024, 4, d), shift}));
  }
  // April stored by hand, then read by the roster as a load of the month
  // reads it; what is typed next is unsaved, as SetUp has it.
  void storeAprilAndRead(int shift = 4) {
    storeAprilByHand(shift);
    model::ShowDaysOfLoadedPeriod();
    shell::state().ShiftUnsaved = -1;
  }
  // The roster's cells whose shift, as a store writes it, is not `shift`.
  static int daysOtherThan(int shift) {
    const model::PeriodState& p = period();
    int days = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) days += std::max(model::GetSheetShift(m, d), 0) != shift;
    return days;
  }
  // The roster's cells a store writes as days off: empty, RestMark or 公.
  static int daysOffShown() {
    const model::PeriodState& p = period();
    int days = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        days += QStringList{u(""), u("休"), u("公")}.contains(model::GetSheetText(m, d).toString());
    return days;
  }
  static QStringList tablesWithPrefix(const QString& prefix) {
    QStringList names;
    for (const QString& n : db::catalog::read(db::Cn())->tables())
      if (n.size() > 7 && n.at(0).isDigit() && n.startsWith(prefix)) names << n;
    return names;
  }
  static QStringList snapshotTables() { return tablesWithPrefix({}); }
  QStringList msgTitles() { return m_ui->titles(QStringLiteral("msgBox")); }
  // An insert for the third member on the roster (106) now fails.
  static void refuseMember106() {
    ASSERT_TRUE(db::Cn().runNative(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_勤務表 WHEN NEW.ID = 106 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  }
};

// A period filed under its first month, whatever month it ends in.
struct RangeCase {
  const char* name;
  int year, month, startDay;
  const char* first;
  const char* last;
  const char* title;  // stored rows in the range ask another question
  const char* prefix;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class PeriodRanges : public PeriodStore, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PeriodRanges, AreStoredFromTheGridAndFiledUnderTheirFirstMonth) {
  const RangeCase& c = GetParam();
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成年=%1, 作成月=%2, 基準開始日=%3, 作成開始日=%3")
           .arg(c.year)
           .arg(c.month)
           .arg(c.startDay));
  ASSERT_EQ(db::RebuildHolidayList(c.year, c.month, c.startDay), QString());
  load();
  editGrid(0);
  const QString first = u(c.first), last = u(c.last);
  const QStringList expected = gridRows();
  const QStringList before =
      rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 < #%1# OR 日付 > #%2#")
               .arg(first, last));
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};

  ASSERT_EQ(model::SaveShiftData(false, true), 0);

  const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].startsWith(first + u("～") + last)) << texts[0].toStdString();
  EXPECT_EQ(msgTitles(), (QStringList{u(c.title), u("保存")}));
  EXPECT_EQ(static_cast<long>(expected.size()), period().Member_Cnt * period().Day_Cnt);
  EXPECT_EQ(storedRows(first, last), expected);
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 < #%1# OR 日付 > #%2#")
                     .arg(first, last)),
            before);
  EXPECT_EQ(snapshotTables(), tablesWithPrefix(u(c.prefix)));
  EXPECT_EQ(static_cast<size_t>(snapshotTables().size()), kCondTables);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodRanges,
    ::testing::Values(
        RangeCase{"FromTheFirst", 2024, 4, 1, "2024/04/01", "2024/04/30", "確認", "202404_"},
        RangeCase{"FromTheTwentieth", 2024, 4, 20, "2024/04/20", "2024/05/19", "確認", "202404_"},
        RangeCase{"AcrossTheYearEnd", 2024, 12, 20, "2024/12/20", "2025/01/19", "確認", "202412_"},
        RangeCase{"OverStoredDaysOfALeapFebruary", 2024, 2, 20, "2024/02/20", "2024/03/19",
                  "既存データあり", "202402_"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// What each answer does, asked or quiet, over an empty or a stored range.
struct AnswerCase {
  const char* name;
  bool quiet;
  bool storedBefore;
  int answer;
  const char* question;  // "" when none is asked
  const char* title;
  int result;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Answers : public PeriodStore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, DecideWhatIsWrittenAndSnapshotted) {
  const AnswerCase& c = GetParam();
  if (c.storedBefore) storeAprilAndRead();
  const QStringList oldRows = aprilRows();
  editGrid(3);
  const QStringList shown = gridRows();
  m_ui->msgBoxAnswers = {c.answer, ui::vbOK};

  EXPECT_EQ(model::SaveShiftData(c.quiet, true), c.result);

  const bool written = c.result == 0;
  EXPECT_EQ(aprilRows(), written ? shown : oldRows);
  EXPECT_EQ(static_cast<size_t>(snapshotTables().size()), written ? kCondTables : 0);
  EXPECT_EQ(shell::state().ShiftUnsaved, written ? 0 : -1);
  QStringList titles;
  if (*c.question) titles << u(c.title);
  if (written && !c.quiet) titles << u("保存");
  EXPECT_EQ(msgTitles(), titles);
  if (*c.question) {
    EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).value(0), u(c.question));
    EXPECT_EQ(m_ui->shown.front().style, ui::vbOKCancel | ui::vbSystemModal);
  }
  // The progress text while writing; closed whenever the store went on.
  QStringList splash;
  if (written && !c.quiet) splash << u("勤務データ保存中・・・");
  if (written) splash << QString();
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")), splash);
}

const char* const kAddQuestion =
    "2024/04/01～2024/04/30 の期間内のデータをデータベースに追加します。\r\nよろしいですか？";
const char* const kReplaceQuestion =
    "2024/04/01～2024/04/30の期間内にデータは既に存在します。\r\n"
    "置き換える日：2024/04/01～2024/04/30\r\nデータを入れ替えますか？";

INSTANTIATE_TEST_SUITE_P(
    Questions, Answers,
    ::testing::Values(
        AnswerCase{"AddingConfirmed", false, false, ui::vbOK, kAddQuestion, "確認", 0},
        AnswerCase{"AddingCancelled", false, false, ui::vbCancel, kAddQuestion, "確認", 2},
        AnswerCase{"ReplacingConfirmed", false, true, ui::vbOK, kReplaceQuestion, "既存データあり",
                   0},
        AnswerCase{"ReplacingCancelled", false, true, ui::vbCancel, kReplaceQuestion,
                   "既存データあり", 2},
        AnswerCase{"QuietlyAdding", true, false, ui::vbCancel, "", "", 0},
        AnswerCase{"QuietlyReplacing", true, true, ui::vbCancel, "", "", 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// How the roster came to show its days when it is stored over April's
// stored work (日 every day).
enum class Shown {
  NeverRead,        // typed over a roster never read from the file
  ReadThenTyped,    // read from the file, then typed over
  StoredThenTyped,  // never read, stored (told and confirmed), then typed over
};

struct UnreadDaysCase {
  const char* name;
  Shown shown;
  bool quiet;
  int answer;
  bool counted;  // the question names the stored days it would change
};
void PrintTo(const UnreadDaysCase& c, std::ostream* os) { *os << c.name; }

class UnreadDays : public PeriodStore, public ::testing::WithParamInterface<UnreadDaysCase> {};

// Stored days that the roster never read, about to be changed by the store
// (to a day off or to another shift), are counted in the question before it
// asks, quiet or not, with キャンセル as default; what the roster read and
// was typed over is the user's own. Each answer writes what it says.
TEST_P(UnreadDays, AreCountedBeforeTheStoreAsks) {
  const UnreadDaysCase& c = GetParam();
  switch (c.shown) {
    case Shown::NeverRead:
      storeAprilByHand(1);
      editGrid(3);
      break;
    case Shown::ReadThenTyped:
      storeAprilByHand(1);
      model::ShowDaysOfLoadedPeriod();
      editGrid(3);
      break;
    case Shown::StoredThenTyped:
      storeAprilByHand(1);
      editGrid(5);
      m_ui->msgBoxAnswers = {ui::vbOK};
      ASSERT_EQ(model::SaveShiftData(true, true), 0);
      editGrid(3);
      m_ui->shown.clear();
      break;
  }
  const QStringList oldRows = aprilRows();
  const QStringList shown = gridRows();
  const int changed = daysOtherThan(1);
  ASSERT_GT(changed, 0);
  ASSERT_GT(daysOffShown(), 0);
  ASSERT_LT(daysOffShown(), changed) << "work changed to other work is counted too";
  m_ui->msgBoxAnswers = {c.answer, ui::vbOK};

  const int result = model::SaveShiftData(c.quiet, true);

  const bool written = c.answer == ui::vbOK;
  EXPECT_EQ(result, written ? 0 : 2);
  EXPECT_EQ(aprilRows(), written ? shown : oldRows);
  const QStringList titles = msgTitles();
  if (c.quiet && !c.counted) {
    EXPECT_EQ(titles, QStringList());
    return;
  }
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_EQ(titles[0], u("既存データあり"));
  const QString question = m_ui->texts(QStringLiteral("msgBox")).value(0);
  const QString count =
      QStringLiteral(
          "保存済みの勤務のうち%1日分は、表示中のシフト表に読み込まれていないため、"
          "表示中の勤務で置き換えられます。")
          .arg(changed);
  if (c.counted) {
    EXPECT_TRUE(question.contains(count)) << question.toStdString();
    EXPECT_TRUE(question.endsWith(u("データを入れ替えますか？"))) << question.toStdString();
    EXPECT_EQ(m_ui->shown.front().style, ui::vbOKCancel | ui::vbSystemModal | ui::vbDefaultButton2);
  } else {
    EXPECT_EQ(question, u(kReplaceQuestion));
    EXPECT_EQ(m_ui->shown.front().style, ui::vbOKCancel | ui::vbSystemModal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rosters, UnreadDays,
    ::testing::Values(
        UnreadDaysCase{"NeverReadConfirmed", Shown::NeverRead, false, ui::vbOK, true},
        UnreadDaysCase{"NeverReadCancelled", Shown::NeverRead, false, ui::vbCancel, true},
        UnreadDaysCase{"NeverReadQuietlyConfirmed", Shown::NeverRead, true, ui::vbOK, true},
        UnreadDaysCase{"NeverReadQuietlyCancelled", Shown::NeverRead, true, ui::vbCancel, true},
        UnreadDaysCase{"ReadThenTyped", Shown::ReadThenTyped, false, ui::vbOK, false},
        UnreadDaysCase{"ReadThenTypedQuietly", Shown::ReadThenTyped, true, ui::vbOK, false},
        UnreadDaysCase{"StoredThenTyped", Shown::StoredThenTyped, false, ui::vbOK, false}),
    [](const ::testing::TestParamInfo<UnreadDaysCase>& info) { return info.param.name; });

// April read by the roster (公 every day), then written again by another
// window: 101's and 102's 1st to 15th 日, 103's 20th to 25th deleted. With
// nothing unsaved the roster shows them as soon as it is told; with the
// roster typed over it waits, and the next store asks which to keep, naming
// every day that differs, before its own question. Read back: what each
// answer says.
struct ElsewhereCase {
  const char* name;
  bool typed;
  std::vector<int> answers;  // to the store's questions
  int result;
  enum Kept { Written, Typed, Merged } stored;  // what the store writes
};
void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

// April's days, stored and shown, and another window's writes of them.
class AprilDays : public PeriodStore {
 protected:
  using Days = std::map<std::pair<long, int>, int>;
  // The days of the roster as a store writes them.
  static Days shownDays() {
    const model::PeriodState& p = period();
    Days days;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        days[{common::GetMemberIdFromRow(m), d}] = std::max(model::GetSheetShift(m, d), 0);
    return days;
  }
  // April's stored days, a day without a row as a load shows it.
  Days storedDays() {
    const model::PeriodState& p = period();
    Days days;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        days[{common::GetMemberIdFromRow(m), d}] = std::max(p.ReserveTable.get(m, d), 0);
    for (const QString& row :
         rows(u("SELECT ID, Day(日付), 勤務No FROM T_勤務表 WHERE 日付 BETWEEN #2024/04/01# "
                "AND #2024/04/30#")))
      days[{row.section(u'|', 0, 0).toLong(), row.section(u'|', 1, 1).toInt()}] =
          row.section(u'|', 2, 2).toInt();
    return days;
  }
  static bool writtenDay(long id, int day) {
    return ((id == 101 || id == 102) && day <= 15) || (id == 103 && day >= 20 && day <= 25);
  }
  void writeElsewhere() {
    exec(u("UPDATE T_勤務表 SET 勤務No = 1 WHERE ID IN (101, 102) AND 日付 <= #2024/04/15#"));
    exec(
        u("DELETE FROM T_勤務表 WHERE ID = 103 AND 日付 BETWEEN #2024/04/20# AND "
          "#2024/04/25#"));
    // As every writer of stored rows tells it.
    common::TellDataChanged(common::kStoredRowsChanged);
  }
};

class WrittenElsewhere : public AprilDays, public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(WrittenElsewhere, AreShownOrAskedAboutBeforeTheStore) {
  const ElsewhereCase& c = GetParam();
  storeAprilAndRead();
  shell::state().ShiftUnsaved = 0;
  if (c.typed) {
    editGrid(3);
    shell::state().ShiftUnsaved = -1;
  }
  const Days before = shownDays();
  writeElsewhere();
  const Days written = storedDays();
  // The days written that the roster shows otherwise.
  int differing = 0;
  for (const auto& [day, shift] : written)
    differing += writtenDay(day.first, day.second) && before.at(day) != shift;
  ASSERT_GT(differing, 0);

  // Told, as the roster window is.
  EXPECT_TRUE(model::FollowStoredDaysWritten(false));
  EXPECT_EQ(msgTitles(), QStringList());
  EXPECT_EQ(shownDays(), c.typed ? before : written);

  m_ui->msgBoxAnswers = {c.answers.begin(), c.answers.end()};
  EXPECT_EQ(model::SaveShiftData(false, true), c.result);

  QStringList titles;
  if (c.typed) titles << u("保存済みの勤務の変更");
  if (c.result == 0) titles << u("既存データあり") << u("保存");
  EXPECT_EQ(msgTitles(), titles);
  const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
  if (c.typed) {
    const QString question = texts.value(0);
    EXPECT_TRUE(question.contains(QStringLiteral("次の%1日").arg(differing)))
        << question.toStdString();
    // Each day named once, on its member's line.
    for (const auto& [day, shift] : written) {
      if (!writtenDay(day.first, day.second) || before.at(day) == shift) continue;
      const QString line = question.section(QStringLiteral("\r\n%1 ").arg(day.first), 1, 1)
                               .section(QStringLiteral("\r\n"), 0, 0);
      EXPECT_TRUE(line.contains(QStringLiteral("4/%1 ").arg(day.second)))
          << day.first << " " << day.second << ": " << question.toStdString();
    }
  }
  if (c.result == 0) {
    EXPECT_EQ(texts.value(c.typed ? 1 : 0), u(kReplaceQuestion));
  }
  Days expected = written;
  for (auto& [day, shift] : expected)
    if (c.typed && (c.stored == ElsewhereCase::Typed || !writtenDay(day.first, day.second)))
      shift = before.at(day);
  EXPECT_EQ(storedDays(), c.result == 0 ? expected : written);
  EXPECT_EQ(shownDays(), c.result == 0 ? expected : before);
}

INSTANTIATE_TEST_SUITE_P(
    Rosters, WrittenElsewhere,
    ::testing::Values(
        ElsewhereCase{"NothingUnsaved", false, {ui::vbOK, ui::vbOK}, 0, ElsewhereCase::Written},
        ElsewhereCase{"TypedTakingTheStoredDays",
                      true,
                      {ui::vbYes, ui::vbOK, ui::vbOK},
                      0,
                      ElsewhereCase::Merged},
        ElsewhereCase{"TypedKeepingTheRostersDays",
                      true,
                      {ui::vbNo, ui::vbOK, ui::vbOK},
                      0,
                      ElsewhereCase::Typed},
        ElsewhereCase{"TypedCancelled", true, {ui::vbCancel}, 2, ElsewhereCase::Typed}),
    [](const auto& info) { return std::string(info.param.name); });

// The shift types change after the roster read April and was typed over:
// the shift types window renumbers a type (it rewrites the stored days
// with the number, which the roster read under the old one), a type is
// edited as a table (the numbers unknown to what names types; no stored day
// rewritten), or both; then another window writes 103's 22nd, or nothing.
// A creation's question names exactly the day written, or is not asked.
struct TypesChangeCase {
  const char* name;
  bool renumbered;
  bool editedAsATable;
  bool dayWritten;
};
void PrintTo(const TypesChangeCase& c, std::ostream* os) { *os << c.name; }

class TypesChanged : public AprilDays, public ::testing::WithParamInterface<TypesChangeCase> {};

TEST_P(TypesChanged, AskOnlyAboutTheDaysWritten) {
  const TypesChangeCase& c = GetParam();
  storeAprilAndRead();
  editGrid(3);
  shell::state().ShiftUnsaved = -1;
  const Days before = shownDays();
  if (c.renumbered) {
    ASSERT_EQ(rows(u("SELECT COUNT(*) FROM T_勤務種別表 WHERE [No] = 29")), QStringList{u("0")});
    exec(u("UPDATE T_勤務表 SET 勤務No = 29 WHERE 勤務No = 4"));
    common::NoteNumberMoves(common::Numbered::Shift, {{4, 29}});
    common::TellDataChanged(common::kStoredRowsChanged | common::kShiftTypesChanged);
  }
  if (c.editedAsATable) {
    exec(u("UPDATE T_勤務種別表 SET 勤務名 = 勤務名 & 'x' WHERE [No] = 1"));
    common::NoteNumbersUnknown(common::kShiftTypesChanged);
    common::TellDataChanged(common::kShiftTypesChanged);
  }
  const int written = before.at({103, 22}) == 1 ? 2 : 1;
  if (c.dayWritten) {
    exec(QStringLiteral("UPDATE T_勤務表 SET 勤務No = %1 WHERE ID = 103 AND 日付 = #2024/04/22#")
             .arg(written));
    common::TellDataChanged(common::kStoredRowsChanged);
  }

  m_ui->msgBoxAnswers = {ui::vbCancel};
  EXPECT_EQ(model::FollowStoredDaysWritten(true), !c.dayWritten);
  if (c.dayWritten) {
    EXPECT_EQ(msgTitles(), QStringList{u("保存済みの勤務の変更")});
    const QString question = m_ui->texts(QStringLiteral("msgBox")).value(0);
    EXPECT_TRUE(question.contains(QStringLiteral("次の1日"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("\r\n103 ")) &&
                question.section(QStringLiteral("\r\n103 "), 1, 1).contains(u("4/22 ")))
        << question.toStdString();
  } else {
    EXPECT_EQ(msgTitles(), QStringList());
  }
  EXPECT_EQ(shownDays(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypesChanged,
    ::testing::Values(TypesChangeCase{"Renumbered", true, false, false},
                      TypesChangeCase{"EditedAsATable", false, true, false},
                      TypesChangeCase{"RenumberedThenEditedAsATable", true, true, false},
                      TypesChangeCase{"RenumberedThenADayWritten", true, false, true},
                      TypesChangeCase{"EditedAsATableThenADayWritten", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored again, the period's rows follow the roster: a cell typed over, the
// same cell typed back, a day that became a holiday since; each store
// leaves the rows in the roster's order, as a store of every row does.
TEST_F(PeriodStore, StoringAgainWritesWhatChangedSince) {
  const auto stored = [this] {
    return rows(
        QStringLiteral("SELECT ID, 日付, 勤務No, 休平日 FROM T_勤務表 WHERE 日付 BETWEEN "
                       "#2024/04/01# AND #2024/04/30# ORDER BY rowid"));
  };
  const auto shown = [] { return gridRowsInOrder(true); };
  editGrid(0);
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  ASSERT_EQ(stored(), shown());
  const QString before = model::GetSheetText(2, 5).toString();
  const QString other = before == u("夜") ? u("日") : u("夜");
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"TypedOver", [&] { model::SetSheetText(2, 5, other, false); }},
      {"TypedBack", [&] { model::SetSheetText(2, 5, before, false); }},
      {"MadeAHoliday",
       [this] {
         exec(QStringLiteral("UPDATE T_休日リスト SET 休日 = 1 - 休日 WHERE d = #2024/04/10#"));
       }},
  };
  QStringList previous = stored();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ASSERT_EQ(model::SaveShiftData(true, true), 0);
    EXPECT_EQ(stored(), shown());
    EXPECT_NE(stored(), previous);
    previous = stored();
  }
}

TEST_F(PeriodStore, WithoutSaveOnlyTheSnapshotIsMade) {
  editGrid(1);
  const QStringList count = allRows();
  EXPECT_EQ(model::SaveShiftData(true, false), 0);
  EXPECT_EQ(allRows(), count);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList());
  EXPECT_EQ(static_cast<size_t>(tablesWithPrefix(u("202404_")).size()), kCondTables);
}

// What runs alongside a store (a copy of the file made with it) and
// cannot: the store is rolled back whole, nothing told; the roster stays
// unsaved. Alongside, it sees the rows stored.
TEST_F(PeriodStore, AStoreWhoseCompanionFailsWritesNothing) {
  editGrid(1);
  const QStringList before = rows(u("SELECT * FROM T_勤務表 ORDER BY ID, 日付"));
  const QStringList kept = rows(u("SELECT name FROM sqlite_master ORDER BY name"));
  QStringList seen;
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::SaveShiftData(true, true,
                                 [&] {
                                   seen = aprilRows();
                                   return false;
                                 }),
            2);
  EXPECT_EQ(seen, gridRows());
  EXPECT_EQ(rows(u("SELECT * FROM T_勤務表 ORDER BY ID, 日付")), before);
  EXPECT_EQ(rows(u("SELECT name FROM sqlite_master ORDER BY name")), kept);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList());
}

// The snapshot records how it was made: kept alone (the closing, a load)
// the period is no stored month; a store makes it one, and a snapshot alone
// of the same period afterwards keeps it one.
TEST_F(PeriodStore, ASnapshotAloneMakesNoStoredMonthAndKeepsAStoresOwn) {
  constexpr int kApril = 2024 * 12 + 3;
  const auto listed = [] {
    QStringList months;
    for (const model::StoredMonth& m : model::ReadStoredMonths())
      months << vb::defaultText(m.start) + (m.snapshot ? u(" ○") : u(" -"));
    return months;
  };
  const QStringList before = listed();
  EXPECT_EQ(model::SaveShiftData(true, false), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(kApril, kApril), QStringList{u("2024/4 2")});
  EXPECT_EQ(listed(), before);

  editGrid(1);
  m_ui->msgBoxAnswers = {ui::vbOK};
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(kApril, kApril), QStringList{u("2024/4 1")});
  EXPECT_TRUE(listed().contains(u("2024/04/01 ○")));
  EXPECT_EQ(model::SaveShiftData(true, false), 0);
  EXPECT_EQ(testsupport::keptMonthOrigins(kApril, kApril), QStringList{u("2024/4 1")});
}

// April kept from the 16th (04-16 .. 05-15) before the file recorded how,
// with a stored day, the period April from the 1st: a snapshot alone (the
// closing, a load) keeps those conditions and logs it; a store names them
// before it writes (the day is the period's own: such conditions make no
// month), and replaces them once confirmed. Without stored days in their
// period a snapshot replaces them.
TEST_F(PeriodStore, TheConditionsOfAMonthKeptUnderAnotherFirstDayGoOnlyWithAStore) {
  ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), u("202404_")), 0);
  exec(u("UPDATE [202404_T_PrimeData] SET 基準開始日 = 16, 作成開始日 = 16"));
  exec(u("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/20#, 1, 0)"));
  const QString keptFirstDay = u("SELECT 基準開始日 FROM [202404_T_PrimeData]");

  EXPECT_EQ(model::SaveShiftData(true, false), 0);
  EXPECT_EQ(rows(keptFirstDay), QStringList{u("16")});
  EXPECT_TRUE(common::MyFileRead(common::logFolder() + u("/log.txt"))
                  .contains(u("2024年4月の条件データを保存していません（基準開始日16日の期間"
                              "2024/04/16～2024/05/15の保存済みの月のものです）")));

  editGrid(1);
  m_ui->msgBoxAnswers = {ui::vbCancel};
  EXPECT_EQ(model::SaveShiftData(true, true), 2);
  EXPECT_EQ(rows(keptFirstDay), QStringList{u("16")});
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).value(0),
            u("2024/04/01～2024/04/30の期間内にデータは既に存在します。\r\n"
              "置き換える日：2024/04/20\r\n"
              "2024年4月（2024/04/16～2024/05/15）の条件データも、表示中の期間のもので置き換えられ"
              "ます。\r\n（基準開始日が変わったため、ほかの月と日が重なっています）\r\n"
              "データを入れ替えますか？"));
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(rows(keptFirstDay), QStringList{u("1")});

  exec(u("UPDATE [202404_T_PrimeData] SET 基準開始日 = 16"));
  exec(u("DELETE FROM T_勤務表"));
  EXPECT_EQ(model::SaveShiftData(true, false), 0);
  EXPECT_EQ(rows(keptFirstDay), QStringList{u("1")});
}

// The settings window's dates tab writes a new period into T_PrimeData at
// once, while the roster shown (and its store) is still April's: the
// month's copy names April's period, whether the roster is stored or only
// the snapshot refreshed (at closing); the live table keeps the new period.
struct ShownPeriodCase {
  const char* name;
  bool save;
};
void PrintTo(const ShownPeriodCase& c, std::ostream* os) { *os << c.name; }

class SnapshotPeriods : public PeriodStore,
                        public ::testing::WithParamInterface<ShownPeriodCase> {};

TEST_P(SnapshotPeriods, NameThePeriodOfTheRosterShown) {
  const model::PeriodState& p = period();
  ASSERT_EQ(p.RosterMonth, 4);
  const QString columns = u("作成年, 作成月, 基準開始日, 作成開始日, 月日数, 概要");
  exec(
      u("UPDATE T_PrimeData SET 作成年 = 2025, 作成月 = 6, 基準開始日 = 1, 作成開始日 = 1, "
        "月日数 = 30, 概要 = '六月'"));
  const QStringList live = rows(u("SELECT ") + columns + u(" FROM T_PrimeData"));
  EXPECT_EQ(model::SaveShiftData(true, GetParam().save), 0);
  EXPECT_EQ(rows(u("SELECT ") + columns + u(" FROM [202404_T_PrimeData]")),
            QStringList{QStringLiteral("%1|%2|%3|%4|%5|六月")
                            .arg(p.RosterYear)
                            .arg(p.RosterMonth)
                            .arg(p.PeriodStartDay)
                            .arg(p.MakeStartDay)
                            .arg(p.Day_Cnt)});
  EXPECT_EQ(rows(u("SELECT ") + columns + u(" FROM T_PrimeData")), live);
  EXPECT_EQ(tablesWithPrefix(u("202506_")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, SnapshotPeriods,
                         ::testing::Values(ShownPeriodCase{"Stored", true},
                                           ShownPeriodCase{"SnapshotOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriodStore, StoringTwiceInAMonthKeepsOneCopyOfEachTable) {
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  exec(u("INSERT INTO T_名簿 (ID, 除外, 氏名) VALUES (201, 0, '木村')"));
  editGrid(2);
  const QStringList shown = gridRows();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(aprilRows(), shown);
  EXPECT_EQ(static_cast<size_t>(snapshotTables().size()), kCondTables);
  EXPECT_EQ(rows(u("SELECT COUNT(*) FROM [202404_T_名簿] WHERE ID=201")), QStringList{u("1")});
}

TEST_F(PeriodStore, ASnapshotThatStopsLeavesNoPartialCopyAndTheRosterStored) {
  editGrid(4);
  const QStringList shown = gridRows();
  exec(u("DROP TABLE T_曜日別条件"));
  EXPECT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(aprilRows(), shown);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
  EXPECT_EQ(snapshotTables(), QStringList());
}

// A store whose append fails part-way, asked or quiet, over stored rows or
// into an empty range.
struct FailureCase {
  const char* name;
  bool quiet;
  bool storedBefore;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedStores : public PeriodStore, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStores, KeepThePeriodsOldRowsAndMakeNoSnapshot) {
  const FailureCase& c = GetParam();
  if (c.storedBefore) storeAprilAndRead();
  const QStringList oldRows = aprilRows();
  editGrid(5);
  refuseMember106();
  m_ui->msgBoxAnswers = {ui::vbOK};

  EXPECT_EQ(model::SaveShiftData(c.quiet, true), -1);

  EXPECT_EQ(aprilRows(), oldRows);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(snapshotTables(), QStringList());
  EXPECT_EQ(db::Cn().transactionLevel(), 0);
  ASSERT_FALSE(m_ui->shown.empty());
  const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
  // The question when asked, the append's error, then the failure.
  ASSERT_EQ(texts.size(), c.quiet ? 2 : 3);
  EXPECT_TRUE(texts[texts.size() - 2].startsWith(u("-2147217873 ")))
      << texts.join(u"\n").toStdString();
  EXPECT_EQ(texts.back(), u("データの追加に失敗しました！"));
  EXPECT_EQ(msgTitles().back(), u("失敗"));
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")).back(), QString());
}

INSTANTIATE_TEST_SUITE_P(Appends, FailedStores,
                         ::testing::Values(FailureCase{"AskedOverStoredRows", false, true},
                                           FailureCase{"QuietOverStoredRows", true, true},
                                           FailureCase{"AskedIntoAnEmptyRange", false, false}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

// A roster table that cannot be read (here gone): the count before the
// question fails, and the store ends with the failure, asked or quiet.
TEST_F(PeriodStore, AnUnreadableRosterTableIsAFailedStore) {
  editGrid(6);
  exec(u("ALTER TABLE T_勤務表 RENAME TO T_勤務表_gone"));
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    EXPECT_EQ(model::SaveShiftData(quiet, true), -1);
    EXPECT_EQ(shell::state().ShiftUnsaved, -1);
    ASSERT_FALSE(msgTitles().isEmpty());
    EXPECT_EQ(msgTitles().back(), u("失敗"));
    EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).back(), u("データの追加に失敗しました！"));
  }
  EXPECT_EQ(snapshotTables(), QStringList());
  EXPECT_EQ(db::Cn().transactionLevel(), 0);
}

// The roster typed for April, then May loaded without it following (a
// reload of the period alone): asked or quiet, the store is refused naming
// both months, nothing written, no snapshot. Once the roster shows May's
// own days it stores May, and April keeps its stored days.
TEST_F(PeriodStore, IsRefusedWhileTheRosterHoldsAnotherPeriodsDays) {
  storeAprilByHand();
  const QStringList april = aprilRows();
  EXPECT_FALSE(model::ShowDaysOfLoadedPeriod()) << "the first days shown are the period's";
  editGrid(7);
  exec(u("UPDATE T_PrimeData SET 作成月 = 5, 月日数 = 31"));
  load(true);
  ASSERT_EQ(period().RosterMonth, 5);
  const QStringList stored = rows(u("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付"));
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    EXPECT_EQ(model::SaveShiftData(quiet, true), 2);
    EXPECT_EQ(msgTitles(), QStringList{u("保存できません")});
    const QString text = m_ui->texts(QStringLiteral("msgBox")).value(0);
    EXPECT_TRUE(text.contains(u("2024年4月")) && text.contains(u("2024年5月")))
        << text.toStdString();
  }
  EXPECT_EQ(rows(u("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付")), stored);
  EXPECT_EQ(tablesWithPrefix(u("202405_")), QStringList());

  EXPECT_TRUE(model::ShowDaysOfLoadedPeriod());
  EXPECT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(aprilRows(), april);
  EXPECT_EQ(storedRows(u("2024/05/01"), u("2024/05/31")).size(),
            static_cast<qsizetype>(period().Member_Cnt) * 31);
}

// May's stored days cannot be read when May is loaded: the read of them
// fails as a load does, so the roster keeps the April days it showed, and
// the store is refused, naming that read, until a load succeeds.
TEST_F(PeriodStore, ARosterWhoseNewPeriodCouldNotBeReadStoresNothing) {
  EXPECT_FALSE(model::ShowDaysOfLoadedPeriod());
  editGrid(8);
  const auto shownDays = [] {
    const grid::Grid& g = model::sheets().flxSheet;
    QStringList texts;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols(); c < g.cols(); ++c) texts << g.text(r, c);
    return texts;
  };
  const QStringList aprilShown = shownDays();
  exec(u("UPDATE T_PrimeData SET 作成月 = 5, 月日数 = 31"));
  load(true);
  exec(u("ALTER TABLE T_勤務表 RENAME TO T_勤務表_gone"));
  EXPECT_ANY_THROW(model::ShowDaysOfLoadedPeriod());
  exec(u("ALTER TABLE T_勤務表_gone RENAME TO T_勤務表"));
  EXPECT_EQ(shownDays(), aprilShown);
  const QStringList stored = rows(u("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付"));
  m_ui->shown.clear();
  EXPECT_EQ(model::SaveShiftData(true, true), 2);
  EXPECT_EQ(msgTitles(), QStringList{u("保存できません")});
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).value(0).contains(u("「保存済み勤務の読込」")))
      << m_ui->texts(QStringLiteral("msgBox")).value(0).toStdString();
  EXPECT_EQ(rows(u("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付")), stored);
}

// A command that fails after it changed cells still leaves the roster
// unsaved: the error is reported and the window goes on, and closing must
// ask before the changes are lost.
TEST_F(PeriodStore, ACommandThatFailsAfterChangingCellsLeavesTheRosterUnsaved) {
  shell::state().ShiftUnsaved = 0;
  const QString before = model::GetSheetText(1, 1).toString();
  EXPECT_THROW(model::ChangeRoster([&] {
                 model::SetSheetText(1, 1, before == u("夜") ? u("日") : u("夜"), false);
                 throw std::runtime_error("failed");
               }),
               std::runtime_error);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

}  // namespace
