// A ward that moves its first day keeps every stored month on its own days:
// the sample ward's months created and stored under one first day and then
// another (1 → 16, 16 → 1, 1 → 21, 30 and a February that lowers it to
// the 28th) are listed by their own periods; each loaded month shows every
// stored day under its own date and its days before it as stored; a store
// into a period that overlaps another stored month names that month's days
// before anything is written; and loading each earlier month, storing it
// and loading the month after it changes no stored day and no check of the
// month after. Once through the windows as a user acts, once through the
// routines they call.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/stored_month_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_format.h"
#include "generator/creation_run.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "shell/check_menu.h"
#include "views/stored_months.h"

namespace {

namespace ctl = app::ctl;

QString u(const char* s) { return QString::fromUtf8(s); }

// A month created and stored in turn.
struct Stored {
  int year, month, firstDay;
  // What the store asks about before it writes: the other month's days
  // named ("" when it overlaps none).
  const char* overlap = "";
  // The end of the 日付設定 notice of the last pick ("" unchecked).
  const char* notice = "";
};

struct OwnPeriodCase {
  const char* name;
  std::vector<Stored> stored;
  // The stored-months list afterwards, newest first:
  // "開始日|終了日|件数|条件データ|基準開始日".
  std::vector<const char*> listed;
};
void PrintTo(const OwnPeriodCase& c, std::ostream* os) { *os << c.name; }

enum class Way { Windows, Routines };
void PrintTo(Way w, std::ostream* os) { *os << (w == Way::Windows ? "Windows" : "Routines"); }

// Stored cells: "ID|yyyy-mm-dd" → 勤務No.
using Cells = std::map<QString, int>;

QString cellKey(long id, vb::Date day) {
  return QString::number(id) + u'|' + vb::Format(vb::Variant(day), QStringLiteral("yyyy-mm-dd"));
}

class MonthsByTheirOwnPeriod : public apptest::SampleWardProgram,
                               public testing::WithParamInterface<std::tuple<OwnPeriodCase, Way>> {
 protected:
  Way way() const { return std::get<1>(GetParam()); }

  // Every stored cell of the file.
  static Cells storedCells() {
    EXPECT_EQ(db::CnOpen(), 0);
    db::QueryResult r;
    EXPECT_TRUE(
        db::Cn().runNative(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表"), {}, &r));
    Cells cells;
    for (const auto& row : r.rows)
      cells[cellKey(row[0].toLong(), row[1].toDate())] = static_cast<int>(row[2].toLong());
    return cells;
  }
  // The roster's days as a store writes them.
  static Cells rosterCells() {
    const model::PeriodState& p = model::period();
    Cells cells;
    for (int r = 1; r <= p.Member_Cnt; ++r)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        cells[cellKey(common::GetMemberIdFromRow(r), vb::Date{p.PeriodStartDate.serial + d - 1})] =
            std::max(p.Time_Table[r][d], 0);
    return cells;
  }
  static Cells within(const Cells& cells, const Cells& keys) {
    Cells in;
    for (const auto& [key, shift] : keys)
      if (const auto it = cells.find(key); it != cells.end()) in[key] = it->second;
    return in;
  }

  // 作成日・動作設定 › 日付設定: the year, month and first day picked where
  // they differ, 閉じる; or the same keys written and the period reloaded
  // as closing the window reloads it.
  void setPeriod(const Stored& s) {
    if (way() == Way::Windows) {
      m_ui->shown.clear();
      pickPeriod(s.year, s.month, s.firstDay);
      if (*s.notice) {
        const QStringList notices = m_ui->texts(QStringLiteral("msgBox"));
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_TRUE(notices.last().endsWith(u(s.notice))) << notices.last().toStdString();
      }
    } else {
      namespace pd = db::keys::T_PrimeData;
      db::SetDt(pd::作成年, s.year);
      db::SetDt(pd::作成月, s.month);
      db::SetDt(pd::基準開始日, s.firstDay);
      db::SetDt(pd::作成開始日, s.firstDay);
      shell::state().DbReplaced = 1;
      model::ReadPrimeData();
      m_window->初期化();
      m_window->強制情報更新(false);
      model::過去結果読込();
      shell::state().DbReplaced = 0;
    }
    const model::PeriodState& p = model::period();
    ASSERT_EQ(std::make_tuple(p.RosterYear, p.RosterMonth, p.PeriodStartDay),
              std::make_tuple(s.year, s.month, s.firstDay));
  }
  void createRoster() {
    if (way() == Way::Windows)
      create();
    else
      generator::RunCreation();
  }
  // シフト表保存, its first question answered `answer`: the boxes shown,
  // "title|text".
  QStringList store(int answer) {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {answer, ui::vbOK};
    if (way() == Way::Windows) {
      m_window->action(ctl::mnuシフト表保存)->trigger();
      qttest::settle();
    } else {
      model::SaveShiftData(false, true);
    }
    m_ui->msgBoxAnswers.clear();
    QStringList boxes;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == u("msgBox")) boxes << shown.title + u'|' + shown.text;
    return boxes;
  }
  // The stored-months list, newest first.
  QStringList listed() {
    QStringList rows;
    if (way() == Way::Windows) {
      rows = apptest::listedStoredMonths(*m_window);
    } else {
      for (const views::StoredMonth& m : views::ListStoredMonths(12).months)
        rows << QStringList{vb::defaultText(m.start), vb::defaultText(m.end),
                            QString::number(m.count), m.snapshot ? u("○") : u("-"),
                            views::StoredMonthFirstDayText(m)}
                    .join(u'|');
    }
    return rows;
  }
  // The month listed as starting on `start` loaded.
  void load(const QString& start) {
    if (way() == Way::Windows) {
      apptest::loadStoredMonth(*m_window, start);
      return;
    }
    for (const views::StoredMonth& m : views::ListStoredMonths(12).months)
      if (vb::defaultText(m.start) == start) {
        views::frmMain* roster = rosterWindow();
        ASSERT_NE(roster, nullptr);
        ASSERT_TRUE(views::LoadStoredMonth(*roster, m));
        return;
      }
    ADD_FAILURE() << start.toStdString() << " is not listed";
  }
  // What the checks of runs of work, forbidden and required sequences say
  // of the month loaded.
  QStringList checks() {
    QStringList said;
    const std::pair<QStringView, void (*)()> items[] = {
        {ctl::mnuChkDayOnCnt, model::ChkDayOnCnt},
        {ctl::mnuChkKinsiPattern, model::ChkKinsiPattern},
        {ctl::mnuChkHissuPattern, model::ChkHissuPattern}};
    for (const auto& [command, routine] : items) {
      m_ui->shown.clear();
      if (way() == Way::Windows) {
        m_window->action(command)->trigger();
        qttest::settle();
      } else {
        routine();
      }
      for (const auto& shown : m_ui->shown)
        if (shown.kind == u("msgBox") || shown.kind == u("messageWindow")) said << shown.text;
    }
    return said;
  }
  // The month loaded, starting on `start`, shows each stored day of `cells`
  // under its own date (a day without one a day off), its date header
  // those dates, and its days before it as they are stored.
  void expectOwnDates(const QString& start, const Cells& cells) {
    const model::PeriodState& p = model::period();
    ASSERT_EQ(vb::defaultText(p.PeriodStartDate), start);
    const QString format = db::GetDt(db::keys::T_設定値::FormatDay).toString();
    int wrong = 0;
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const vb::Date date{p.PeriodStartDate.serial + d - 1};
      EXPECT_EQ(sheet().text(0, sheet().fixedCols() + d - 1), vb::Format(vb::Variant(date), format))
          << start.toStdString() << " day " << d;
      for (int r = 1; r <= p.Member_Cnt; ++r) {
        const auto it = cells.find(cellKey(common::GetMemberIdFromRow(r), date));
        const int stored = it == cells.end() ? 0 : it->second;
        const QString text = stored == 0 ? p.RestMark : common::GetShiftAbbr(stored);
        wrong += p.Time_Table[r][d] != stored || cell(r, d) != text;
      }
    }
    for (int r = 1; r <= p.Member_Cnt; ++r)
      for (int back = 1; back <= 31; ++back) {
        const auto it = cells.find(
            cellKey(common::GetMemberIdFromRow(r), vb::Date{p.PeriodStartDate.serial - back}));
        wrong += p.PrevTimeTable[r][back] != (it == cells.end() ? 0 : it->second);
      }
    EXPECT_EQ(wrong, 0) << start.toStdString() << ": cells not on their own date";
  }
};

TEST_P(MonthsByTheirOwnPeriod, KeepEveryStoredDayOnItsOwnDate) {
  const OwnPeriodCase& c = std::get<0>(GetParam());
  startAndOpenTheSample();
  ASSERT_FALSE(HasFatalFailure());
  for (const Stored& s : c.stored) {
    setPeriod(s);
    ASSERT_FALSE(HasFatalFailure());
    createRoster();
    const Cells shown = rosterCells();
    const Cells before = storedCells();
    if (*s.overlap) {
      // Asked before anything is written; キャンセル writes nothing.
      const QStringList boxes = store(ui::vbCancel);
      ASSERT_FALSE(boxes.isEmpty());
      EXPECT_TRUE(boxes[0].startsWith(u("既存データあり|"))) << boxes[0].toStdString();
      EXPECT_TRUE(boxes[0].contains(u(s.overlap))) << boxes[0].toStdString();
      EXPECT_EQ(m_ui->shown.front().style & ui::vbDefaultButton2, ui::vbDefaultButton2);
      EXPECT_EQ(storedCells(), before);
    }
    const QStringList boxes = store(ui::vbOK);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().startsWith(u("保存|"))) << boxes.join(u'\n').toStdString();
    // The period's days as shown; every other stored day as it was.
    Cells expected = before;
    for (const auto& [key, shift] : shown) expected[key] = shift;
    EXPECT_EQ(storedCells(), expected);
  }

  const Cells before = storedCells();
  const QStringList months = listed();
  QStringList expected;
  for (const char* m : c.listed) expected << u(m);
  ASSERT_EQ(months, expected);

  // Oldest first: each month on its own dates, and what its checks say.
  QStringList starts;
  for (const QString& m : months) starts.prepend(m.section(u'|', 0, 0));
  std::map<QString, QStringList> said;
  for (const QString& start : starts) {
    load(start);
    expectOwnDates(start, before);
    said[start] = checks();
  }
  // Each earlier month loaded and stored, then the month after it loaded.
  for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
    load(starts[i]);
    expectOwnDates(starts[i], before);
    const QStringList boxes = store(ui::vbOK);
    EXPECT_TRUE(!boxes.isEmpty() && boxes.last().startsWith(u("保存|")))
        << boxes.join(u'\n').toStdString();
    EXPECT_EQ(storedCells(), before) << starts[i].toStdString() << " stored again";
    load(starts[i + 1]);
    expectOwnDates(starts[i + 1], before);
    EXPECT_EQ(checks(), said[starts[i + 1]]) << starts[i + 1].toStdString();
  }
  EXPECT_EQ(storedCells(), before);
  EXPECT_EQ(listed(), months);
}

// May, June from the 16th, July from the 1st and July from the 21st, each
// created and stored in turn: July 21 takes July 1's days from 7/21 and
// its conditions. The list shows each month with its own rows: what is
// left of July 1 (7/1 .. 7/20, its first day told from its days as they
// can tell it), no month never stored.
class DaysLeftOfAMonth : public MonthsByTheirOwnPeriod {};

TEST_P(DaysLeftOfAMonth, AreListedAsWhatIsLeftOfThatMonth) {
  const OwnPeriodCase& c = std::get<0>(GetParam());
  startAndOpenTheSample();
  ASSERT_FALSE(HasFatalFailure());
  for (const Stored& s : c.stored) {
    setPeriod(s);
    ASSERT_FALSE(HasFatalFailure());
    createRoster();
    const QStringList boxes = store(ui::vbOK);
    ASSERT_FALSE(boxes.isEmpty());
    if (*s.overlap) {
      EXPECT_TRUE(boxes[0].startsWith(u("既存データあり|"))) << boxes[0].toStdString();
      EXPECT_TRUE(boxes[0].contains(u(s.overlap))) << boxes[0].toStdString();
    }
    EXPECT_TRUE(boxes.last().startsWith(u("保存|"))) << boxes.join(u'\n').toStdString();
  }
  QStringList expected;
  for (const char* m : c.listed) expected << u(m);
  EXPECT_EQ(listed(), expected);
  // Each counted in its own rows.
  for (const views::StoredMonth& m : views::ListStoredMonths(12).months)
    EXPECT_EQ(rows(QStringLiteral("SELECT count(勤務No) FROM T_勤務表 WHERE 日付 >= '%1' AND 日付 "
                                  "<= '%2'")
                       .arg(vb::Format(vb::Variant(m.start), u("yyyy-mm-dd")),
                            vb::Format(vb::Variant(m.lastOwnDay), u("yyyy-mm-dd")))),
              QStringList{QString::number(m.count)})
        << vb::defaultText(m.start).toStdString();
}

const char* const kApril = "2026/04/01|2026/04/30|600|○|1日";
const char* const kMay = "2026/05/01|2026/05/31|620|○|1日";

INSTANTIATE_TEST_SUITE_P(
    FirstDays, MonthsByTheirOwnPeriod,
    testing::Combine(
        testing::Values(
            OwnPeriodCase{"From1To16",
                          {{2026, 5, 1}, {2026, 6, 16}},
                          {"2026/06/16|2026/07/15|600|○|16日", kMay, kApril}},
            OwnPeriodCase{
                "From16To1",
                {{2026, 5, 16},
                 {2026, 6, 1,
                  "2026年5月（2026/05/16～2026/06/15）の保存済みの勤務のうち "
                  "2026/06/01～2026/06/15 も、表示中の勤務で置き換えられます。"}},
                {"2026/06/01|2026/06/30|600|○|1日", "2026/05/16|2026/06/15|620|○|16日", kApril}},
            OwnPeriodCase{"From1To21",
                          {{2026, 5, 1}, {2026, 6, 21}},
                          {"2026/06/21|2026/07/20|600|○|21日", kMay, kApril}},
            OwnPeriodCase{
                "From30ToFebruary",
                {{2027, 1, 30},
                 {2027, 2, 28,
                  "2027年1月（2027/01/30～2027/03/01）の保存済みの勤務のうち "
                  "2027/02/28～2027/03/01 も、表示中の勤務で置き換えられます。",
                  "基準開始日（期間の初日）が30日から28日に変わります（2月は28日までのため）。"
                  "\r\n期間：2027/01/30～2027/03/01 → 2027/02/28～2027/03/27\r\n"
                  "保存済みの月は、それぞれ保存したときの期間の日付のまま一覧・読込・保存されます"
                  "。"}},
                {"2027/02/28|2027/03/27|560|○|28日", "2027/01/30|2027/03/01|620|○|30日"}}),
        testing::Values(Way::Windows, Way::Routines)),
    [](const auto& info) {
      std::ostringstream way;
      PrintTo(std::get<1>(info.param), &way);
      return std::string(std::get<0>(info.param).name) + "_" + way.str();
    });

INSTANTIATE_TEST_SUITE_P(
    Stores, DaysLeftOfAMonth,
    testing::Combine(
        testing::Values(OwnPeriodCase{
            "MayJune16July1July21",
            {{2026, 5, 1},
             {2026, 6, 16},
             {2026, 7, 1,
              "2026年6月（2026/06/16～2026/07/15）の保存済みの勤務のうち 2026/07/01～2026/07/15 "
              "も、表示中の勤務で置き換えられます。"},
             {2026, 7, 21,
              "2026年7月（2026/07/01～2026/07/31）の保存済みの勤務のうち 2026/07/21～2026/07/31 "
              "も、表示中の勤務で置き換えられます。その月の条件データも、表示中の期間のもので置き"
              "換えられます。"}},
            {"2026/07/21|2026/08/20|620|○|21日",
             "2026/07/01|2026/07/31|400|-|1日（保存された期間か不明）",
             "2026/06/16|2026/07/15|600|○|16日", kMay, kApril}}),
        testing::Values(Way::Windows, Way::Routines)),
    [](const auto& info) {
      std::ostringstream way;
      PrintTo(std::get<1>(info.param), &way);
      return std::string(std::get<0>(info.param).name) + "_" + way.str();
    });

}  // namespace
