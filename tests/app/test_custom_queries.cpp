// The user's own queries in the file menu: their items, the CSV of their
// rows with the period's dates, what they are not allowed to do; the roster
// window's title; the reset of all settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <deque>

#include "app/control_names.h"
#include "app/custom_queries.h"
#include "app/qt_test_support.h"
#include "app/shell_window_fixture.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "qtui/progress_windows.h"
#include "settings/query_csv.h"

namespace {

namespace ctl = app::ctl;
namespace kb = db::keys::T_基本設定;
using apptest::CsvWindows;
using apptest::ShellWindow;

// Queries are numbered from 1, as their columns are. A test stores them with `setQuery`, runs them
// with `run` through the real menu item, and compares `members()` from before and after to see
// that the roster's people are unchanged.
class CustomQueries : public ShellWindow {
 protected:
  void setQuery(int n, const QString& name, const QString& sql) {
    db::SetDt("T_基本設定", QStringLiteral("CustomName_%1").arg(n), name);
    db::SetDt("T_基本設定", QStringLiteral("CustomQuery_%1").arg(n), sql);
  }
  // Runs query n from its menu item; the texts of the CSV windows shown.
  QStringList run(int n) {
    // Made before the click so that it is there to catch the windows the click brings up. An empty
    // result means that no CSV window was shown, which is how the tests tell that a query did not
    // run to its end.
    CsvWindows windows;
    // The menu items count from 0, so query 3 is item 2.
    w->click(ctl::mnuCustomQuery, n - 1);
    m_shot = windows.shot;
    return windows.texts;
  }
  // Kept here because the object that took the picture ends with `run`.
  QImage m_shot;
  QStringList members() { return rows("SELECT ID, 氏名 FROM T_名簿 ORDER BY ID"); }
};

TEST_F(CustomQueries, NamedQueriesShowTheirItemsAndAnEmptyNameHidesItsOwn) {
  setQuery(1, "勤務一覧", "SELECT 1");
  setQuery(2, "", "SELECT 2");
  setQuery(3, "名簿", "SELECT 3");
  // Storing a name does not change the menu by itself; this call reads the names and sets the
  // captions and which items are visible.
  w->SetCustomMenu();
  const bool shown[] = {true, false, true};
  const char* captions[] = {"勤務一覧", "", "名簿"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w->action(ctl::mnuCustomQuery, i)->isVisible(), shown[i]) << i;
    EXPECT_EQ(w->action(ctl::mnuCustomQuery, i)->text(), captions[i]) << i;
  }
  // A name given later shows at the next initialisation of the menus.
  setQuery(2, "追加", "SELECT 2");
  w->InitMenu(false);
  EXPECT_TRUE(w->action(ctl::mnuCustomQuery, 1)->isVisible());
  EXPECT_EQ(w->action(ctl::mnuCustomQuery, 1)->text(), "追加");
}

struct TitleCase {
  const char* name;
  const char* code;
  const char* office;
  // When false, the test clears the database name, and the title must then end without a path.
  bool database;
  const char* expected;  // "<db>" stands for the open database's path
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class RosterTitle : public CustomQueries, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(RosterTitle, NamesTheOfficeAndTheOpenDatabase) {
  const TitleCase& c = GetParam();
  db::SetDt(kb::事業所コード, QString::fromUtf8(c.code));
  db::SetDt(kb::事業所名, QString::fromUtf8(c.office));
  if (!c.database) shell::state().DbName.clear();
  // The same call that fills the query items also writes the title of the roster window.
  w->SetCustomMenu();
  const shell::ShellState& sh = shell::state();
  EXPECT_EQ(m_form->windowTitle(),
            QString::fromUtf8(c.expected).replace("<db>", sh.DbPath + "/" + sh.DbName));
}

// The space before the office name is written only when there is one: with no code the title has
// two spaces after the dash, and with a code alone none follows it. The wide space comes with the
// path, so it is missing when no database is open.
INSTANTIATE_TEST_SUITE_P(
    Titles, RosterTitle,
    ::testing::Values(TitleCase{"CodeAndOffice", "A01", "本院", true, "シフト - A01 本院　<db>"},
                      TitleCase{"OfficeOnly", "", "本院", true, "シフト -  本院　<db>"},
                      TitleCase{"CodeOnly", "A01", "", true, "シフト - A01　<db>"},
                      TitleCase{"NoDatabase", "A01", "本院", false, "シフト - A01 本院"},
                      TitleCase{"Nothing", "", "", false, "シフト - "}),
    [](const auto& info) { return std::string(info.param.name); });

// The three names each need other treatment: a comma puts the field in quotes, an inner quote is
// doubled as well, and outer spaces and the quotes around the whole name are taken off, which
// leaves 上田 bare. The column name ID is written with a space after it.
TEST_F(CustomQueries, TheCsvBeginsWithIdAndQuotesWhatNeedsIt) {
  exec("UPDATE T_名簿 SET 氏名 = '青木,一郎' WHERE ID = 101");
  exec("UPDATE T_名簿 SET 氏名 = '井上\"二郎' WHERE ID = 102");
  exec("UPDATE T_名簿 SET 氏名 = '  \"上田\"  ' WHERE ID = 103");
  // The alias puts a comma into a column name, so that the heading line has to be quoted by the
  // same rule as the rows.
  const QString sql = "SELECT ID, 氏名, 並び順 AS [順,番] FROM T_名簿 WHERE ID <= 103 ORDER BY ID";
  const QString expected =
      "ID ,氏名,\"順,番\"\r\n101,\"青木,一郎\",1\r\n102,\"井上\"\"二郎\",2\r\n103,上田,\r\n";
  // The text is first made straight from the records, where lines end in a carriage return and a
  // line feed; the window is checked separately below.
  db::Recordset rs;
  ASSERT_TRUE(rs.Open(sql, db::Cn()));
  EXPECT_EQ(settings::QueryCsv(rs), expected);
  // The window's box holds the same text with bare line feeds.
  setQuery(2, "名簿", sql);
  EXPECT_EQ(run(2), QStringList{QString(expected).replace("\r\n", "\n")});
  // The query that was run stays in the shell's state as its last SQL text.
  EXPECT_EQ(shell::state().SqlText, sql);
  EXPECT_GE(m_shot.width(), 600);
  qttest::saveShot(m_shot, "custom_query_csv");
}

struct DateCase {
  const char* name;
  const char* sql;
  const char* csv;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class PeriodDates : public CustomQueries, public ::testing::WithParamInterface<DateCase> {};

TEST_P(PeriodDates, StandForTheFirstAndLastDayOfThePeriod) {
  // Leaves no rows from the period's first day on, so only the four inserted below can count. Two
  // lie on the first and last day of April and two just outside, so the right answer is 2; a bound
  // that left out its own day or took in a neighbour would change it.
  exec("DELETE FROM T_勤務表 WHERE 日付 >= #2024/04/01#");
  for (const char* day : {"2024/03/31", "2024/04/01", "2024/04/30", "2024/05/01"})
    exec(QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (106, #%1#, 1)").arg(day));
  setQuery(1, "期間", QString::fromUtf8(GetParam().sql));
  EXPECT_EQ(run(1), QStringList{QString::fromUtf8(GetParam().csv)});
  EXPECT_TRUE(m_ui->texts("msgBox").isEmpty());
}

// The marks are replaced as plain text: at each place they stand, inside quotes as well, with the
// # signs kept around the date. Upper and lower case count, so #biginDate# stays as it was typed.
INSTANTIATE_TEST_SUITE_P(
    Marks, PeriodDates,
    ::testing::Values(
        DateCase{"Bound",
                 "SELECT COUNT(*) AS n FROM T_勤務表 WHERE ID = 106 AND 日付 BETWEEN #BiginDate# "
                 "AND #EndDate#",
                 "n\n2\n"},
        DateCase{
            "Repeated",
            "SELECT COUNT(*) AS n FROM T_勤務表 WHERE ID = 106 AND (日付 = #EndDate# OR 日付 = "
            "#BiginDate# OR 日付 = #EndDate#)",
            "n\n2\n"},
        DateCase{"InQuotedText", "SELECT \"#BiginDate#\" AS b, '~#EndDate#~' AS e FROM T_PrimeData",
                 "b,e\n#2024/04/01#,~#2024/04/30#~\n"},
        DateCase{"OtherCaseStays", "SELECT '#biginDate#' AS b FROM T_PrimeData",
                 "b\n#biginDate#\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The roster is marked unsaved, yet the one box shown is the one about the missing query: the
// empty text is found before the question about saving is asked.
TEST_F(CustomQueries, AnEmptyQueryTextSaysSoAndAsksNothing) {
  shell::state().ShiftUnsaved = -1;
  setQuery(2, "空", "");
  EXPECT_TRUE(run(2).isEmpty());
  EXPECT_EQ(boxes("msgBox"), QStringList{"Tessaly|クエリがありません！"});
}

// Only a roster stored or already saved lets the query run; the roster on
// the screen stays unsaved otherwise.
TEST_F(CustomQueries, TheSaveQuestionCancelledOrAnsweredNoRunsNothing) {
  shell::state().ShiftUnsaved = -1;
  setQuery(3, "人数", "SELECT COUNT(*) AS n FROM T_名簿");
  for (const int answer : {ui::vbCancel, ui::vbNo}) {
    m_ui->msgBoxAnswers = {answer};
    EXPECT_TRUE(run(3).isEmpty()) << answer;
    EXPECT_EQ(shell::state().ShiftUnsaved, -1) << answer;
  }
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), (QStringList{"保存確認", "保存確認"}));
  // With the roster no longer marked unsaved the same query runs without a question and counts the
  // six members, so it was the answers that held it back.
  shell::state().ShiftUnsaved = 0;
  EXPECT_EQ(run(3), QStringList{"n\n6\n"});
}

// A query that runs away, run from its menu item: ended by the button of
// the window shown while it runs (the services' clock moving on as events
// run), by its time limit on that clock, by the rows or the memory it reads,
// or by the length of a value it makes. Events run meanwhile, the program's
// other windows wait, nothing is changed, and the program goes on: another
// query then runs and shows its rows.
qtui::ProgressWindow* runningQuery() {
  // The program owns the window and hands out no pointer, so it is looked for among the top-level
  // windows. Hidden ones are passed over, since a closed window can stay in the list until it is
  // deleted.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<qtui::ProgressWindow*>(top); p && p->isVisible()) return p;
  return nullptr;
}

struct RunawayCase {
  const char* name;
  const char* sql;
  // At every run of events: a press of the window's button after the
  // second, or the clock moved on by this much (ms).
  bool pressesStop;
  // With 0 the clock stands still, so the time limit cannot be what ends the query and the limits
  // on size are tested alone.
  int clockStepMs;
  const char* told;  // title|text of the box
};
void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.name; }

class RunawayQuery : public CustomQueries, public ::testing::WithParamInterface<RunawayCase> {};

TEST_P(RunawayQuery, IsEndedAndTheProgramGoesOn) {
  const RunawayCase& c = GetParam();
  const QStringList before = members();
  setQuery(1, "暴走", QString::fromUtf8(c.sql));
  setQuery(2, "人数", "SELECT COUNT(*) AS n FROM T_名簿");
  int runs = 0;
  bool modal = true;
  // Called at each run of events. Runs without a visible query window are not counted, so `runs`
  // measures the time of the query alone.
  m_ui->onDoEvents = [&] {
    qtui::ProgressWindow* running = runningQuery();
    if (!running) return;
    ++runs;
    // Once false it stays false, so one run of events without the modal window or its text fails
    // the test at the end.
    modal = modal && QApplication::activeModalWidget() == running &&
            running->lblName->text() == "クエリ実行中・・・";
    if (runs == 1) qttest::saveShot(running, QStringLiteral("custom_query_running"));
    m_ui->clockMs += c.clockStepMs;
    if (c.pressesStop && runs == 2) QTest::mouseClick(running->cmdCancel, Qt::LeftButton);
  };
  EXPECT_TRUE(run(1).isEmpty());
  // Taken away before the second query: the hook holds references to this test's variables, and it
  // would go on counting runs and moving the clock.
  m_ui->onDoEvents = nullptr;
  EXPECT_EQ(boxes("msgBox"), QStringList{QString::fromUtf8(c.told)});
  // The stop at the second run of events; the time limit after thirty
  // seconds of the services' clock.
  if (c.pressesStop) {
    EXPECT_EQ(runs, 2);
  } else if (c.clockStepMs > 0) {
    // With steps of 1000 ms the query must end at the 30th run, since 30 × 1000 reaches the limit
    // of 30000.
    EXPECT_EQ(runs, 30000 / c.clockStepMs);
  }
  EXPECT_TRUE(modal);
  EXPECT_EQ(runningQuery(), nullptr);
  // Stopping a query must not leave the program's general stop flag set for whatever runs next.
  EXPECT_EQ(shell::state().StopFlag, 0);
  // The connection has to be usable still, because the checks below read through it; 0 is its
  // answer for success.
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(members(), before);
  EXPECT_EQ(run(2), QStringList{"n\n6\n"});
}

// The recursion has no end condition and the count gives its row only when it ends. No row ever
// comes out, so the limit on rows cannot act and only the button or the clock can end it.
const char* const kEndlessCount =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";

// The button is pressed after two steps of 50 ms, far from the time limit. Rows 4000 characters
// wide pass 128 MB after about 33,500 rows even at one byte each, long before the million, so that
// case tests the memory. The doubled text passes a million characters after 20 steps, in very few
// rows; it ends as an error in opening the query, and the box then shows the SQL.
INSTANTIATE_TEST_SUITE_P(
    Ends, RunawayQuery,
    ::testing::Values(
        RunawayCase{"StoppedByItsButton", kEndlessCount, true, 50,
                    "Tessaly|クエリを中止しました。"},
        RunawayCase{"EndedByItsTimeOnTheServicesClock", kEndlessCount, false, 1000,
                    "Tessaly|クエリの実行が 30 秒を超えたため中止しました。"},
        RunawayCase{"EndlessRows",
                    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c",
                    false, 0,
                    "Tessaly|結果が大きすぎるため中止しました（1000000 行、128 MB まで）。"},
        RunawayCase{"EndlessWideRows",
                    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                    "SELECT x, printf('%.4000c', 'w') AS w FROM c",
                    false, 0,
                    "Tessaly|結果が大きすぎるため中止しました（1000000 行、128 MB まで）。"},
        RunawayCase{"AnEndlesslyDoubledText",
                    "WITH RECURSIVE c(s) AS (SELECT 'x' UNION ALL SELECT s & s FROM c) "
                    "SELECT max(length(s)) FROM c",
                    false, 0,
                    "テーブル／クエリオープンエラー|-2147467259  値が大きすぎるため中止しました。"
                    "\r\n\r\nテーブル／クエリのオープンに失敗しました。\r\n\r\nSQL = "
                    "WITH RECURSIVE c(s) AS (SELECT 'x' UNION ALL SELECT s & s FROM c) "
                    "SELECT max(length(s)) FROM c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  const char* sql;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.sql; }

class RefusedQuery : public CustomQueries, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedQuery, ShowsItsErrorAndChangesNothing) {
  const QStringList before = members();
  // The names in the schema are compared as well, since a table made or dropped would not show in
  // the list of members.
  const QStringList tables = rows("SELECT name FROM sqlite_master ORDER BY name");
  setQuery(1, "危険", QString::fromUtf8(GetParam().sql));
  EXPECT_TRUE(run(1).isEmpty());
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), QStringList{"テーブル／クエリオープンエラー"});
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(members(), before);
  EXPECT_EQ(rows("SELECT name FROM sqlite_master ORDER BY name"), tables);
  EXPECT_FALSE(QFile::exists(m_dir.path() + "/other.mde"));
}

// Two cases begin with a harmless SELECT, so looking at the first word is not enough: what follows
// the semicolon has to be refused too, whether it is a statement or not. The unknown column is a
// plain reading query whose error comes up in the same box.
INSTANTIATE_TEST_SUITE_P(
    Statements, RefusedQuery,
    ::testing::Values(RefusedCase{"Delete", "DELETE FROM T_名簿"},
                      RefusedCase{"Update", "UPDATE T_名簿 SET 氏名 = 'x'"},
                      RefusedCase{"Insert", "INSERT INTO T_名簿 (ID, 氏名) VALUES (999, 'x')"},
                      RefusedCase{"SecondStatement", "SELECT ID FROM T_名簿; DELETE FROM T_名簿"},
                      RefusedCase{"SecondText", "SELECT ID FROM T_名簿; garbage"},
                      RefusedCase{"Drop", "DROP TABLE T_名簿"},
                      RefusedCase{"SelectInto", "SELECT * INTO T_コピー FROM T_名簿"},
                      RefusedCase{"Create", "CREATE TABLE T_新 (a int)"},
                      RefusedCase{"UnknownColumn", "SELECT 存在しない列 FROM T_名簿"}),
    [](const auto& info) { return std::string(info.param.name); });

// Attaching a path that does not exist can make a new database file there, so the test looks for
// the file itself.
TEST_F(CustomQueries, AnotherFileCannotBeAttachedOrMade) {
  setQuery(1, "別", "ATTACH DATABASE '" + m_dir.path() + "/other.mde' AS x");
  EXPECT_TRUE(run(1).isEmpty());
  EXPECT_FALSE(QFile::exists(m_dir.path() + "/other.mde"));
}

struct ResetCase {
  const char* name;
  // Given to the boxes in the order they come up.
  std::deque<int> answers;
  QStringList boxes;
  bool reset;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetSettings : public CustomQueries, public ::testing::WithParamInterface<ResetCase> {};

// What the first question names goes back; how the stored conditions are
// read (by date, masks by shift number, masks in T_Work_不可, planned work
// days) stays.
TEST_P(ResetSettings, WritesTheResetValuesOnlyAfterBothQuestions) {
  const ResetCase& c = GetParam();
  // The values set here differ from the reset ones, such as 3 against 10 tries, so that both a
  // reset and its absence can be seen.
  db::SetDt(db::keys::T_設定値::試行回数, 3);
  db::SetDt(kb::確保優先, 2);
  db::SetDt(kb::UserScriptVB, QStringLiteral("Function JudgeKinmu() : End Function"));
  db::SetDt(kb::個人条件_勤務回数下限, QStringLiteral("日\t2\t20"));
  db::SetDt(db::keys::T_PrimeData::概要, QStringLiteral("3階病棟"));
  db::SetDt(db::keys::T_PrimeData::不可予約_曜日固定, 0);
  db::SetDt(db::keys::T_設定値::フラグNo基準, 1);
  db::SetDt(kb::不可_NUM_FLAG, 1);
  db::SetDt(kb::予定休み日数区分, 1);
  // The four values set just above, in the order of the columns read back below. They are expected
  // whether the reset is confirmed or not.
  const QString kept = "0|1|1|1";
  m_ui->msgBoxAnswers = c.answers;
  w->click(ctl::mnu設定値の初期化);
  EXPECT_EQ(boxes("msgBox"), c.boxes);
  EXPECT_EQ(db::GetDt(db::keys::T_設定値::試行回数).toLong(), c.reset ? 10 : 3);
  EXPECT_EQ(db::GetDt(kb::確保優先).toLong(), c.reset ? 0 : 2);
  // The two columns come back joined by a bar, so after a reset two empty texts read as a single
  // bar.
  EXPECT_EQ(rows("SELECT UserScriptVB, 個人条件_勤務回数下限 FROM T_基本設定"),
            QStringList{c.reset ? "|" : "Function JudgeKinmu() : End Function|日\t2\t20"});
  EXPECT_EQ(rows("SELECT 概要 FROM T_PrimeData"),
            QStringList{c.reset ? "-- 概要を入力 --" : "3階病棟"});
  EXPECT_EQ(rows("SELECT p.不可予約_曜日固定, s.フラグNo基準, b.不可_NUM_FLAG, b.予定休み日数区分 "
                 "FROM T_PrimeData p, T_設定値 s, T_基本設定 b"),
            QStringList{kept});
  // The second button, Cancel, is the default of both questions, so pressing Enter by habit resets
  // nothing. The closing message asks nothing and is left out.
  for (const auto& s : m_ui->shown) {
    if (s.title != "初期化完了") {
      EXPECT_EQ(s.style, ui::vbOKCancel | ui::vbDefaultButton2);
    }
  }
}

const QString kFirst =
    "設定値の初期化|設定値を初期状態に戻します。\r\n\r\n"
    "次のものも初期状態に戻ります。\r\n"
    "　・ユーザースクリプト（勤務可能判定スクリプト）\r\n"
    "　・個別条件設定（勤務回数下限、フレックス要員）\r\n"
    "　・カスタムクエリ\r\n"
    "　・事業所コード、事業所名、概要、説明\r\n\r\n"
    "名簿、勤務データ、勤務種別、要員・不可勤務・予約勤務の表には影響ありません。";
const QString kSecond = "再確認|本当に宜しいですか？";

// Cancelling the second question must leave as much untouched as cancelling the first, so nothing
// may be written between the two. The closing message appears only after both were answered with
// OK.
INSTANTIATE_TEST_SUITE_P(
    Answers, ResetSettings,
    ::testing::Values(ResetCase{"CancelFirst", {ui::vbCancel}, {kFirst}, false},
                      ResetCase{"CancelSecond", {ui::vbOK, ui::vbCancel}, {kFirst, kSecond}, false},
                      ResetCase{"Confirmed",
                                {ui::vbOK, ui::vbOK},
                                {kFirst, kSecond, "初期化完了|設定値の初期化を完了しました。"},
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
