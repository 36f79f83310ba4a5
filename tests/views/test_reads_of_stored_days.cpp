// Every read of the stored days by date (a month's load, a store, a
// deletion, the previous period, the past months' tallies, the tally
// window's tabs and the site made of them) finds its rows through the index
// of the stored days: it costs the days it reads, not every day the file has
// stored (a store's and a deletion's check that the index holds an entry for
// every row counts both from their pages, no row read); the list of the
// stored months reads the index alone. Told by SQLite's plan of each
// statement, so that a read written so that the index cannot serve it fails
// here.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/month_snapshots.h"
#include "db/stored_rosters.h"
#include "export/tally_queries.h"
#include "model/period_reloads.h"
#include "model/period_store.h"
#include "model/prev_data_update.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/shell_services.h"
#include "model/stored_month_periods.h"
#include "support/query_plans.h"
#include "views/roster_window_fixture.h"
#include "views/stored_months.h"

namespace {

using model::period;

QString u(const char* s) { return QString::fromUtf8(s); }

// The stored days' table and the saved queries that read it.
const QStringList kStoredDays = {u("T_勤務表"), u("Q_勤務表"), u("Q_日別要員"), u("Q_個人別")};

// Whether the plan finds every stored day it reads by a range (or a day) of
// the index, or rows by their own key (one, a range of them, or the last
// one, which a plan names without an index), and never goes through all of
// them; the table under a name of the statement's own too. A plan of no
// stored day (a row of values inserted) is no read of them.
bool readsByDate(const QStringList& plan) {
  static const QRegularExpression search(u("^SEARCH \\S+ USING "));
  for (QString line : plan) {
    line.replace(u("main.T_勤務表"), u("T_勤務表"));
    if (!line.contains(u(" T_勤務表"))) continue;
    if (line == u("SEARCH T_勤務表")) continue;
    if (!search.match(line).hasMatch() || !(line.contains(u("INDEX T_勤務表_日付 (日付")) ||
                                            line.contains(u("USING INTEGER PRIMARY KEY (rowid"))))
      return false;
  }
  return true;
}

// Whether the statement counts rows from the pages alone (SQLite's Count),
// stepping through none: the check of a store or a deletion that the index
// holds an entry for every row.
bool countsFromThePages(const QString& sql) {
  QStringList ops;
  sqlite3_stmt* st = nullptr;
  if (db::CnOpen() == 0 &&
      sqlite3_prepare_v2(db::Cn().handle(), ("EXPLAIN " + sql).toUtf8().constData(), -1, &st,
                         nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      ops << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  return ops.contains(u("Count")) && !ops.contains(u("Next")) && !ops.contains(u("Column"));
}

bool readsTheIndex(const QStringList& plan) {
  return plan.join(QChar(u'\n')).contains(u("INDEX T_勤務表_日付 (日付"));
}

// March, April (the period, kept with its conditions) and May 2024 stored
// for the members on the roster (101, 102, 106, 105, 103) and the excluded
// 104; January and February are the fixture's own past months.
class StoredDayReads : public viewstest::RosterWindow {
 public:
  views::frmMain& form() { return *m_form; }
  ui::ScriptedUi& scripted() { return *m_ui; }
  static model::StoredMonth april() { return model::MonthPeriod(2024, 4, 1); }

 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    if (HasFatalFailure()) return;
    build();
    model::InstallPeriodReloads();
    ASSERT_TRUE(db::Cn().runNative(u("DELETE FROM T_勤務表 WHERE 日付 >= '2024-03-01'")));
    ASSERT_TRUE(db::Cn().runNative(
        u("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT ID, date('2024-03-01', '+' || j "
          "|| ' days'), 1 + (ID + j) % 4, 0 FROM T_名簿, (WITH RECURSIVE d(j) AS (SELECT 0 UNION "
          "ALL SELECT j + 1 FROM d WHERE j < 91) SELECT j FROM d)")));
    ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), u("202404_")), 0);
    shell::state().ShiftUnsaved = 0;
  }
  void TearDown() override {
    model::periodReloads() = {};
    RosterWindow::TearDown();
  }
};

struct ReadCase {
  const char* name;
  std::function<void(StoredDayReads&)> read;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class EachRead : public StoredDayReads, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(EachRead, FindsItsDaysThroughTheIndex) {
  testsupport::QueryPlans plans;
  GetParam().read(*this);
  const std::vector<testsupport::QueryPlans::Statement> statements = plans.naming(kStoredDays);
  EXPECT_TRUE(std::any_of(statements.begin(), statements.end(), [](const auto& s) {
    return readsTheIndex(s.plan);
  })) << "no read of the stored days by date";
  for (const testsupport::QueryPlans::Statement& s : statements)
    EXPECT_TRUE(readsByDate(s.plan) || countsFromThePages(s.sql))
        << s.sql.toStdString() << "\n  " << s.plan.join(u("\n  ")).toStdString();
}

// The list reads its newest months and the days around them, each
// statement sought by date in the index alone: no row of the table, and
// not every stored day.
TEST_F(StoredDayReads, TheListOfTheStoredMonthsSeeksItsDaysInTheIndexAlone) {
  testsupport::QueryPlans plans;
  EXPECT_FALSE(views::ListStoredMonths(12).months.empty());
  const std::vector<testsupport::QueryPlans::Statement> statements = plans.naming(kStoredDays);
  ASSERT_FALSE(statements.empty());
  for (const testsupport::QueryPlans::Statement& s : statements)
    for (const QString& line : s.plan) {
      if (!line.contains(u(" T_勤務表"))) continue;
      EXPECT_TRUE(line.startsWith(u("SEARCH T_勤務表 USING COVERING INDEX T_勤務表_日付")))
          << s.sql.toStdString() << "\n  " << s.plan.join(u("\n  ")).toStdString();
    }
}

// The tally window's query of a tab, opened as the window opens it.
void openTally(const exporting::TallyQuery& q) {
  ASSERT_EQ(db::RsOpen(q.sql, -1, {}, -1, 0, q.params), 0) << q.sql.toStdString();
  db::RsClose();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, EachRead,
    ::testing::Values(ReadCase{"MonthLoad",
                               [](StoredDayReads& t) {
                                 EXPECT_TRUE(
                                     views::LoadStoredMonth(t.form(), StoredDayReads::april()));
                               }},
                      ReadCase{"Store",
                               [](StoredDayReads&) {
                                 model::ShowDaysOfLoadedPeriod();
                                 model::MarkRosterUnsaved();
                                 EXPECT_EQ(model::SaveShiftData(true, true), 0);
                               }},
                      ReadCase{"StoredDatesOfAStore",
                               [](StoredDayReads&) {
                                 EXPECT_EQ(model::StoredDatesIn(vb::DateSerial(2024, 4, 1),
                                                                vb::DateSerial(2024, 4, 30), {104})
                                               .size(),
                                           30u);
                               }},
                      ReadCase{"StoredDatesOfADeletion",
                               [](StoredDayReads&) {
                                 EXPECT_EQ(model::StoredDatesIn(vb::DateSerial(2024, 4, 1),
                                                                vb::DateSerial(2024, 4, 30), {})
                                               .size(),
                                           30u);
                               }},
                      ReadCase{"MonthDeletion",
                               [](StoredDayReads&) {
                                 EXPECT_TRUE(views::DeleteStoredMonth(StoredDayReads::april()));
                               }},
                      ReadCase{"PreviousPeriod",
                               [](StoredDayReads&) {
                                 model::Array2<int32_t, model::kMaxMember, 31> prev{};
                                 EXPECT_GT(db::ReadPrevTimeTable(prev, 2024, 5, 1), 0);
                               }},
                      ReadCase{"PreviousPeriodEntries",
                               [](StoredDayReads& t) {
                                 period().RosterMonth = 5;
                                 model::FillPreviousPeriod(false);
                                 grid::Grid& past = model::sheets().flxPast10;
                                 past.setText(4, past.fixedCols(), u("夜"));
                                 t.scripted().messageWindowAnswers = {u("Ok")};
                                 t.scripted().msgBoxAnswers = {ui::vbOK};
                                 EXPECT_EQ(model::UpdatePrevPeriodRows(past),
                                           model::PrevDataUpdate::Written);
                               }},
                      ReadCase{"PastMonthsTallies",
                               [](StoredDayReads&) {
                                 period().PastSpan = 3;
                                 period().RosterMonth = 6;
                                 model::過去結果読込();
                               }},
                      ReadCase{"TallyTabsAndSite",
                               [](StoredDayReads&) {
                                 const vb::Date first = vb::DateSerial(2024, 4, 1),
                                                last = vb::DateSerial(2024, 4, 30);
                                 openTally(exporting::DailyStaffingQuery(first));
                                 openTally(exporting::PersonQuery(101, first, last));
                                 for (int tab = exporting::kTab勤務日数クロス集計;
                                      tab <= exporting::kTab休み曜日クロス集計; ++tab)
                                   openTally(exporting::CrosstabQuery(tab, first, last));
                                 openTally(exporting::RawRowsQuery(first, last, 0));
                                 openTally(exporting::RawRowsQuery(first, last, 101));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
