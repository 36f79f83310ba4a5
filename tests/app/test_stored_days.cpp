// Days of the stored roster that a file holds at 00:00:00 ("2026-04-30
// 00:00:00"): the file check takes them, and the program stores them as the
// day alone, the one form that the reads of a period find, when it first
// opens a file of an earlier build (at the start, as a roster file), when
// the check at an open finds such days that another program wrote since,
// and when an import takes them in; a member's day held both ways keeps one
// row, and log.txt names a row dropped only once its deletion is committed.
// Every day of the sample ward's April is then read back: the previous
// period's days of May, the stored month listed and loaded, the tallies, and
// a save of it that leaves one row a member and day.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/control_names.h"
#include "app/start_up_fixture.h"
#include "common/file_routines.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/recordset.h"
#include "export/tally_queries.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"
#include "support/damaged_files.h"
#include "support/other_writer.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/stored_months.h"

namespace {

using apptest::StartUp;
namespace ctl = app::ctl;

// The sample ward's April, stored for 20 members: (ID, day) → shift.
using Roster = std::map<std::pair<int, int>, int>;

const char kWard[] = "拡張シフト表/ward.mde";
const char kApril[] = "日付 >= '2026-04-01' AND 日付 < '2026-05-01'";

class StoredDays : public StartUp {
 public:  // the tables of cases arrange through these
  // Started as the program starts: the roster window reloads the previous
  // period and the tallies from the database.
  bool startAsTheProgram(const QString& commandLine = {}) {
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    return start(commandLine);
  }
  // The sample ward, opened as the program opens it or imported from
  // `source` into the program's own database by 全てインポート or by the
  // roster table's panel (every member).
  void importAll(const QString& source) {
    importWith(source, [](settings::frm保守* maintenance) {
      QTest::mouseClick(maintenance->cmd全てインポート, Qt::LeftButton);
    });
  }
  void importRosterTable(const QString& source) {
    importWith(source, [](settings::frm保守* maintenance) {
      settingstest::importTable(*maintenance, QStringLiteral("T_勤務表"));
      maintenance->cmb個人別->setCurrentIndex(0);
      QTest::mouseClick(maintenance->cmd勤務インポート, Qt::LeftButton);
    });
  }

 protected:
  void importWith(const QString& source, const std::function<void(settings::frm保守*)>& act) {
    bool used = false;
    settingstest::whenMaintenanceOpens(source, act, used);
    m_ui->msgBoxAnswers = {ui::vbOK};  // the import's question
    window->action(ctl::mnu保守タブ, 2)->trigger();
    qttest::settle();
    ASSERT_TRUE(used);
  }
  // April's rows of a file, by its own reading of the stored text.
  Roster aprilOf(const QString& file) {
    db::Connection cn;
    EXPECT_TRUE(cn.Open(file));
    const Roster roster = aprilIn(cn);
    cn.Close();
    db::lockfile::releaseAll();
    return roster;
  }
  static Roster aprilIn(db::Connection& cn) {
    db::QueryResult r;
    EXPECT_TRUE(cn.runNative(
        QStringLiteral("SELECT ID, CAST(substr(日付, 9, 2) AS INTEGER), 勤務No FROM T_勤務表 "
                       "WHERE substr(日付, 1, 7) = '2026-04'"),
        {}, &r));
    Roster roster;
    for (const auto& row : r.rows) roster[{row[0].toLong(), row[1].toLong()}] = row[2].toLong();
    return roster;
  }
  // How many rows of the open file hold the text `sql` finds.
  long count(const QString& sql) {
    db::QueryResult r;
    EXPECT_TRUE(
        db::Cn().runNative(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE ") + sql, {}, &r));
    return r.rows.empty() ? -1 : r.rows[0][0].toLong();
  }
  // The days before May as the opened period read them (前勤務): every
  // member's April, from the 30th back.
  Roster previousDays() {
    const model::PeriodState& p = model::period();
    Roster roster;
    for (int r = 1; r <= p.Member_Cnt; ++r)
      for (int back = 1; back <= 30; ++back)
        roster[{common::GetMemberIdFromRow(r), 31 - back}] = p.PrevTimeTable[r][back];
    return roster;
  }
  // April listed and loaded as the stored month: its count, and every
  // member's day as the roster holds it.
  std::pair<long, Roster> loadedApril() {
    const views::StoredMonthListing listing = views::ListStoredMonths(12);
    for (const views::StoredMonth& month : listing.months) {
      if (month.start != vb::DateSerial(2026, 4, 1)) continue;
      auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
      EXPECT_NE(roster, nullptr);
      if (!roster || !views::LoadStoredMonth(*roster, month)) return {month.count, {}};
      const model::PeriodState& p = model::period();
      Roster loaded;
      for (int r = 1; r <= p.Member_Cnt; ++r)
        for (int d = 1; d <= p.Day_Cnt; ++d)
          loaded[{common::GetMemberIdFromRow(r), d}] = p.Time_Table[r][d];
      return {month.count, loaded};
    }
    ADD_FAILURE() << "April is not listed";
    return {};
  }
  // Every day of April read back as `april` holds it, in the one stored
  // form; a save of the loaded month keeps one row a member and day.
  void expectEveryDayFound(const Roster& april) {
    ASSERT_EQ(april.size(), 600u);
    EXPECT_EQ(count(QStringLiteral("length(日付) <> 10")), 0);
    EXPECT_EQ(previousDays(), april);
    const auto [listed, loaded] = loadedApril();
    EXPECT_EQ(listed, 600);
    EXPECT_EQ(loaded, april);
    // The save asks to replace the stored month; OK.
    window->action(ctl::mnuシフト表保存)->trigger();
    qttest::settle();
    ASSERT_EQ(db::CnOpen(), 0);
    EXPECT_EQ(count(QString::fromUtf8(kApril)), 600);
    db::QueryResult twice;
    ASSERT_TRUE(db::Cn().runNative(
        QStringLiteral("SELECT ID, 日付 FROM T_勤務表 GROUP BY ID, 日付 HAVING count(*) > 1"), {},
        &twice));
    EXPECT_EQ(twice.rows.size(), 0u);
  }
};

struct OpenCase {
  const char* name;
  const char* file;         // the file with the days at midnight
  const char* commandLine;  // that opens it
  // Marked as stored alone by an earlier open: another program wrote the
  // days since. Else a file of an earlier build.
  bool marked;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenedWithDaysAtMidnight : public StoredDays, public testing::WithParamInterface<OpenCase> {};

// 102's and 105's April at midnight: the file opens, and 4/30 is 早 and 夜
// as the file holds it, never a day off.
TEST_P(OpenedWithDaysAtMidnight, FindsEveryDayOfTheMonth) {
  const OpenCase& c = GetParam();
  const QString file = path(QString::fromUtf8(c.file));
  putSampleWard(QString::fromUtf8(c.file));
  const Roster april = aprilOf(file);
  const char* sql =
      "UPDATE T_勤務表 SET 日付 = 日付 || ' 00:00:00' WHERE ID IN (102, 105) AND "
      "日付 LIKE '2026-04-%'";
  ASSERT_EQ(c.marked ? testsupport::writeWithSqlite(file, sql)
                     : testsupport::writeAsAnEarlierBuild(file, sql),
            QString());
  ASSERT_TRUE(startAsTheProgram(QString::fromUtf8(c.commandLine)));
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(QFileInfo(shell::state().DbPath + u'/' + shell::state().DbName).canonicalFilePath(),
            QFileInfo(file).canonicalFilePath());
  for (const QString& box : boxes())
    EXPECT_FALSE(box.contains(QStringLiteral("壊れています"))) << box.toStdString();
  expectEveryDayFound(april);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenedWithDaysAtMidnight,
                         testing::Values(OpenCase{"TheProgramsOwnDatabase",
                                                  "Shift/App_Data/shift_db.mde", "", false},
                                         OpenCase{"ARosterFile", kWard, "ward.mde", false},
                                         OpenCase{"TheProgramsOwnDatabaseMarked",
                                                  "Shift/App_Data/shift_db.mde", "", true},
                                         OpenCase{"ARosterFileMarked", kWard, "ward.mde", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// All 600 days of a source at midnight, imported into the sample ward with
// its period of May: 全てインポート takes them in as the days alone, and
// every member's 4/30 is the source's shift.
TEST_F(StoredDays, AllTablesImportedFindEveryDayOfTheMonth) {
  putSampleWard(kDb);
  putSampleWard(QString::fromUtf8(kWard));
  const QString source = path(QString::fromUtf8(kWard));
  const Roster april = aprilOf(source);
  ASSERT_EQ(testsupport::writeWithSqlite(source, "UPDATE T_勤務表 SET 日付 = 日付 || ' 00:00:00'"),
            QString());
  ASSERT_TRUE(startAsTheProgram());
  importAll(source);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("インポート完了")));
  ASSERT_EQ(db::CnOpen(), 0);
  expectEveryDayFound(april);
}

// The tally window's questions over April as texts, each tab's rows: 日別要員
// on 4/30 and 個人別集計 of member 106.
QStringList aprilTallies(db::Connection& cn) {
  namespace ex = exporting;
  const vb::Date from = vb::DateSerial(2026, 4, 1), to = vb::DateSerial(2026, 4, 30);
  std::vector<ex::TallyQuery> queries = {ex::DailyStaffingQuery(to),
                                         ex::PersonQuery(106, from, to)};
  for (int tab = ex::kTab勤務日数クロス集計; tab <= ex::kTab休み曜日クロス集計; ++tab)
    queries.push_back(ex::CrosstabQuery(tab, from, to));
  queries.push_back(ex::RawRowsQuery(from, to, 0));
  QStringList tallies;
  for (const ex::TallyQuery& q : queries) {
    db::Recordset rs;
    if (!rs.Open(q.sql, cn, db::adOpenStatic, db::adLockReadOnly, q.params)) {
      tallies << QStringLiteral("failed: ") + q.sql;
      continue;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs.FieldCount(); ++i) fields << rs.value(i).toString();
      tallies << fields.join(u'|');
    }
  }
  return tallies;
}

struct TwiceCase {
  const char* name;
  const char* file;  // the sample ward that holds member 106's 4/30 twice
  // Brings it into the program.
  std::function<bool(StoredDays&, const QString& file)> bringIn;
};
void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.name; }

class ADayStoredTwice : public StoredDays, public testing::WithParamInterface<TwiceCase> {};

// Member 106's 4/30, a day off, stored a second time at midnight as 日勤 (as
// earlier builds could leave a period's last day): the file opened or
// imported keeps the day alone, and every tally and the roster count the day
// once, as they count it in the ward that holds it once.
TEST_P(ADayStoredTwice, IsCountedOnce) {
  const TwiceCase& c = GetParam();
  const QString file = path(QString::fromUtf8(c.file));
  putSampleWard(QString::fromUtf8(c.file));
  const Roster april = aprilOf(file);
  ASSERT_EQ(april.at({106, 30}), 0);
  QStringList once;
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(file));
    once = aprilTallies(cn);
    cn.Close();
    db::lockfile::releaseAll();
  }
  ASSERT_EQ(
      testsupport::writeAsAnEarlierBuild(file,
                                         "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES "
                                         "(106, '2026-04-30 00:00:00', 2, 0)"),
      QString());
  ASSERT_TRUE(c.bringIn(*this, file));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(aprilTallies(db::Cn()), once);
  expectEveryDayFound(april);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ADayStoredTwice,
    testing::Values(TwiceCase{"OpenedAsTheProgramsOwnDatabase", "Shift/App_Data/shift_db.mde",
                              [](StoredDays& t, const QString&) { return t.startAsTheProgram(); }},
                    TwiceCase{"OpenedAsARosterFile", kWard,
                              [](StoredDays& t, const QString&) {
                                return t.startAsTheProgram("ward.mde");
                              }},
                    TwiceCase{"AllTablesImported", kWard,
                              [](StoredDays& t, const QString& file) {
                                t.putSampleWard(t.kDb);
                                if (!t.startAsTheProgram()) return false;
                                t.importAll(file);
                                return true;
                              }},
                    TwiceCase{"TheRosterTableImported", kWard,
                              [](StoredDays& t, const QString& file) {
                                t.putSampleWard(t.kDb);
                                if (!t.startAsTheProgram()) return false;
                                t.importRosterTable(file);
                                return true;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// A day of April held at midnight in a file whose days the program stored
// alone before (its mark set), as another program writes it since: every
// member's day at midnight alone, or beside the member's day alone with
// another shift.
struct MidnightDay {
  const char* name;
  int day;
  bool besideTheDayAlone;
};
void PrintTo(const MidnightDay& c, std::ostream* os) { *os << c.name; }
const MidnightDay kMidnightDays[] = {
    {"AloneOnTheFirst", 1, false},
    {"AloneInTheMiddle", 15, false},
    {"AloneOnTheLast", 30, false},
    {"BesideTheDayAloneOnTheFirst", 1, true},
    {"BesideTheDayAloneInTheMiddle", 15, true},
    {"BesideTheDayAloneOnTheLast", 30, true},
};

// What reads the month after the start opened the file.
enum class MonthReader { MonthLoad, Store, Tallies, DailyStaffing };
void PrintTo(MonthReader r, std::ostream* os) {
  static const char* const names[] = {"MonthLoad", "Store", "Tallies", "DailyStaffing"};
  *os << names[static_cast<int>(r)];
}

class DayAtMidnightInAMarkedFile
    : public StoredDays,
      public testing::WithParamInterface<std::tuple<MidnightDay, MonthReader>> {
 protected:
  // 日別要員 of the day, as the tally window asks it.
  static QStringList dailyStaffing(db::Connection& cn, int day) {
    const exporting::TallyQuery q = exporting::DailyStaffingQuery(vb::DateSerial(2026, 4, day));
    db::Recordset rs;
    if (!rs.Open(q.sql, cn, db::adOpenStatic, db::adLockReadOnly, q.params))
      return {QStringLiteral("failed: ") + q.sql};
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs.FieldCount(); ++i) fields << rs.value(i).toString();
      rows << fields.join(u'|');
    }
    return rows;
  }
};

// The sample ward as the program's database, marked as stored alone: the
// start's check finds the day at midnight and the open stores it alone,
// keeping the day alone of a pair. The month load shows every member's day,
// a store leaves one row a member and day, and the tallies and 日別要員
// count the day once, as in the ward that holds it once.
TEST_P(DayAtMidnightInAMarkedFile, IsReadAndCountedOnce) {
  const auto& [c, reader] = GetParam();
  putSampleWard(kDb);
  const QString file = path(kDb);
  const Roster april = aprilOf(file);
  QStringList once, onceThatDay;
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(file));
    once = aprilTallies(cn);
    onceThatDay = dailyStaffing(cn, c.day);
    cn.Close();
    db::lockfile::releaseAll();
  }
  ASSERT_EQ(db::PeekText(file, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
  const QString day = QStringLiteral("2026-04-%1").arg(c.day, 2, 10, QChar(u'0'));
  const QString write =
      c.besideTheDayAlone
          ? QStringLiteral(
                "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT ID, 日付 || ' 00:00:00', "
                "CASE WHEN 勤務No = 0 THEN 1 ELSE 0 END, 休平日 FROM T_勤務表 WHERE 日付 = '%1'")
                .arg(day)
          : QStringLiteral("UPDATE T_勤務表 SET 日付 = 日付 || ' 00:00:00' WHERE 日付 = '%1'")
                .arg(day);
  ASSERT_EQ(testsupport::writeWithSqlite(file, write.toUtf8().constData()), QString());
  ASSERT_EQ(db::PeekText(file, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));

  ASSERT_TRUE(startAsTheProgram());
  EXPECT_TRUE(ends.isEmpty());
  ASSERT_EQ(db::CnOpen(), 0);
  switch (reader) {
    case MonthReader::MonthLoad: {
      const auto [listed, loaded] = loadedApril();
      EXPECT_EQ(listed, 600);
      EXPECT_EQ(loaded, april);
      break;
    }
    case MonthReader::Store: {
      ASSERT_EQ(loadedApril().second, april);
      window->action(ctl::mnuシフト表保存)->trigger();
      qttest::settle();
      ASSERT_EQ(db::CnOpen(), 0);
      EXPECT_EQ(count(QString::fromUtf8(kApril)), 600);
      EXPECT_EQ(count(QStringLiteral("substr(日付, 1, 10) = '%1'").arg(day)), 20);
      EXPECT_EQ(aprilIn(db::Cn()), april);
      break;
    }
    case MonthReader::Tallies:
      EXPECT_EQ(aprilTallies(db::Cn()), once);
      break;
    case MonthReader::DailyStaffing:
      EXPECT_EQ(dailyStaffing(db::Cn(), c.day), onceThatDay);
      break;
  }
  // A day dropped of a pair is named in log.txt.
  const QString log = common::MyFileRead(path(QStringLiteral("log/log.txt")));
  EXPECT_EQ(log.contains(QStringLiteral("T_勤務表 の ID 101、%1 の行が二つありました。")
                             .arg(QString(day).replace(u'-', u'/'))),
            c.besideTheDayAlone)
      << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Days, DayAtMidnightInAMarkedFile,
                         testing::Combine(testing::ValuesIn(kMidnightDays),
                                          testing::Values(MonthReader::MonthLoad,
                                                          MonthReader::Store, MonthReader::Tallies,
                                                          MonthReader::DailyStaffing)),
                         [](const auto& info) {
                           std::ostringstream name;
                           PrintTo(std::get<1>(info.param), &name);
                           return std::string(std::get<0>(info.param).name) + "_" + name.str();
                         });

// 全てインポート of a source holding member 106's 4/30 twice, while another
// program reads the program's database: the import fails and is rolled
// back, and log.txt names no row as dropped.
TEST_F(StoredDays, AnImportRolledBackLogsNoDroppedRow) {
  putSampleWard(kDb);
  putSampleWard(QString::fromUtf8(kWard));
  const QString source = path(QString::fromUtf8(kWard));
  ASSERT_EQ(testsupport::writeWithSqlite(source,
                                         "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES "
                                         "(106, '2026-04-30 00:00:00', 2, 0)"),
            QString());
  ASSERT_TRUE(startAsTheProgram());
  ASSERT_EQ(db::CnOpen(), 0);
  const Roster before = aprilIn(db::Cn());
  db::CnCloseAll();
  {
    const testsupport::OtherProcessWriter reader(path(kDb), "BEGIN; SELECT count(*) FROM T_勤務表",
                                                 "SELECT 1");
    importAll(source);
  }
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("インポート完了")));
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(aprilIn(db::Cn()), before);
  const QString log = common::MyFileRead(path(QStringLiteral("log/log.txt")));
  EXPECT_FALSE(log.contains(QStringLiteral("行が二つありました"))) << log.toStdString();
}

}  // namespace
