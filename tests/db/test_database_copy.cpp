// Copies of database files through SQLite's backup and the check of a file
// before it may replace the program's database.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <iterator>

#include "common/lock_file.h"
#include "common/vb_error.h"
#include "db/connection.h"
#include "db/database_copy.h"
#include "db/schema.h"
#include "first_db_fixture.h"
#include "support/damaged_files.h"
#include "support/record_locks.h"

namespace {

class DatabaseCopyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  void TearDown() override { db::setCopyStepHook(nullptr); }
  QString file(const QString& name) const { return m_dir.path() + u'/' + name; }
  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
  // The path of `name`, a copy of the first database that `sql` then
  // changed as another program writes; "" when it could not be made.
  QString changedCopy(const QString& name, const char* sql) const {
    const QString path = file(name);
    QFile::remove(path);
    const bool made = db::CopyDatabaseFile(testdb::templateFile(), path).isEmpty() &&
                      testsupport::writeWithSqlite(path, sql).isEmpty();
    return made ? path : QString();
  }
  QTemporaryDir m_dir;
};

TEST_F(DatabaseCopyTest, CopyIsASoundDatabaseWithTheSourcesTime) {
  const QString copy = file(QStringLiteral("copy.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy), QString());
  EXPECT_EQ(db::CheckDatabaseFile(copy), QString());
  EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(testdb::templateFile()).lastModified());
  EXPECT_EQ(files(), QStringList({QStringLiteral("copy.mde")}));
}

TEST_F(DatabaseCopyTest, ExistingDestinationIsRefusedAndKept) {
  const QString copy = file(QStringLiteral("copy.mde"));
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy),
            QStringLiteral("58 既に同名のファイルが存在しています。"));
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(DatabaseCopyTest, BrokenOffCopyLeavesNothing) {
  int steps = 0;
  db::setCopyStepHook([&](int) { return ++steps < 2; });
  EXPECT_NE(db::CopyDatabaseFile(testdb::templateFile(), file(QStringLiteral("copy.mde"))),
            QString());
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(DatabaseCopyTest, UncommittedCopyIsRemoved) {
  QString path;
  {
    db::DatabaseCopy copy(testdb::templateFile(), m_dir.path());
    ASSERT_EQ(copy.error(), QString());
    path = copy.path();
    EXPECT_TRUE(QFileInfo(path).isHidden());
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DatabaseCopyTest, CheckNeedsEveryTableButThoseTheUpgradeCreates) {
  const QString copy = file(QStringLiteral("copy.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), copy), QString());
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(copy));
    ASSERT_TRUE(cn.runNative(QStringLiteral("drop table [T_曜日別条件]")));
  }
  EXPECT_EQ(db::CheckDatabaseFile(copy), QString());
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(copy));
    ASSERT_TRUE(cn.runNative(QStringLiteral("drop table [T_名簿]")));
  }
  EXPECT_TRUE(db::CheckDatabaseFile(copy).contains(QStringLiteral("T_名簿")));
  db::lockfile::releaseAll();
}

class CheckRefuses : public DatabaseCopyTest,
                     public testing::WithParamInterface<testsupport::DamagedDatabase> {};

TEST_P(CheckRefuses, WhatTheStartRefuses) {
  const QString path = file(QStringLiteral("bad.mde"));
  ASSERT_EQ(GetParam().make(path), QString());
  EXPECT_NE(db::CheckDatabaseFile(path), QString());
}

INSTANTIATE_TEST_SUITE_P(Files, CheckRefuses, testing::ValuesIn(testsupport::damagedDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

// What the check says is read by the user in a box: one line that names the
// file and what is wrong with it. SQLite's findings, a line for each damaged
// page, are given apart for the log.
struct Verdict {
  const char* name;
  std::function<QString(const QString& path)> make;
  const char* says;
  const char* listed;  // in SQLite's findings given apart ("": none given)
};
void PrintTo(const Verdict& v, std::ostream* os) { *os << v.name; }

class CheckVerdict : public DatabaseCopyTest, public testing::WithParamInterface<Verdict> {};

TEST_P(CheckVerdict, IsOneLineNamingTheFileAndTheFault) {
  const QString path = file(QStringLiteral("bad.mde"));
  ASSERT_EQ(GetParam().make(path), QString());
  QString findings = QStringLiteral("stale");
  const QString verdict = db::CheckDatabaseFile(path, {}, &findings);
  EXPECT_TRUE(verdict.contains(path)) << verdict.toStdString();
  EXPECT_TRUE(verdict.contains(QString::fromUtf8(GetParam().says))) << verdict.toStdString();
  EXPECT_FALSE(verdict.contains(u'\n')) << verdict.toStdString();
  EXPECT_FALSE(verdict.contains(QStringLiteral("Page"))) << verdict.toStdString();
  const QString listed = QString::fromUtf8(GetParam().listed);
  if (listed.isEmpty())
    EXPECT_EQ(findings, QString());
  else
    EXPECT_TRUE(findings.contains(listed)) << findings.toStdString();
}

const Verdict kVerdicts[] = {
    {"Empty", [](const QString& p) { return testsupport::writeBytes(p, {}) ? "" : "no file"; },
     "認識できないデータベース形式です", ""},
    {"RandomBytes",
     [](const QString& p) {
       return testsupport::writeBytes(p, testsupport::randomBytes(8192)) ? "" : "no file";
     },
     "認識できないデータベース形式です", ""},
    {"RosterPagesDamaged",
     [](const QString& p) {
       const QString e = db::CopyDatabaseFile(testdb::templateFile(), p);
       return e.isEmpty() ? testsupport::damagePages(p, QStringLiteral("T_勤務表")) : e;
     },
     "は壊れています", "Page"},
    // A schema that SQLite cannot parse is damage, whatever the types.
    {"SchemaUnreadable",
     [](const QString& p) {
       const QString e = db::CopyDatabaseFile(testdb::templateFile(), p);
       if (!e.isEmpty()) return e;
       sqlite3* h = nullptr;
       const bool ok =
           sqlite3_open(QFile::encodeName(p).constData(), &h) == SQLITE_OK &&
           sqlite3_exec(h,
                        "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE "
                        "TABLE (' WHERE name = 'T_祝日表'",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
       sqlite3_close(h);
       return ok ? QString() : QStringLiteral("schema not changed");
     },
     "は壊れています", "T_祝日表"},
    // A shift number read from text would be taken for day off.
    {"RosterShiftNumbersAsText",
     [](const QString& p) {
       const QString e = db::CopyDatabaseFile(testdb::templateFile(), p);
       return e.isEmpty() ? testsupport::shiftNumbersAsText(p) : e;
     },
     "は壊れています。 (T_勤務表.勤務No に数値でない値があります)", ""},
    {"RosterShiftNumbersDeclaredAsText",
     [](const QString& p) {
       const QString e = db::CopyDatabaseFile(testdb::templateFile(), p);
       return e.isEmpty() ? testsupport::writeWithSqlite(
                                p,
                                "DROP TABLE T_勤務表; CREATE TABLE T_勤務表 (ID int, 日付 date, "
                                "勤務No text(10), 休平日 int, 予約 int)")
                          : e;
     },
     "は壊れています。 (T_勤務表.勤務No の型が正しくありません)", ""},
    // Rows dated so are found by no query by date.
    {"RosterDateThatIsNoDate",
     [](const QString& p) {
       const QString e = db::CopyDatabaseFile(testdb::templateFile(), p);
       return e.isEmpty() ? testsupport::rosterDateThatIsNoDate(p) : e;
     },
     "は壊れています。 (T_勤務表.日付 に日付でない値があります)", ""},
};
INSTANTIATE_TEST_SUITE_P(Files, CheckVerdict, testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

// A period read from text would be year, month or days 0: each of its
// fields is named, also when it holds a fraction.
TEST_F(DatabaseCopyTest, APeriodFieldThatHoldsNoWholeNumberIsNamed) {
  const QString path = file(QStringLiteral("bad.mde"));
  for (const char* field : {"作成年", "作成月", "基準開始日", "作成開始日", "月日数"}) {
    for (const char* value : {"'abc'", "30.5"}) {
      SCOPED_TRACE(std::string(field) + " = " + value);
      QFile::remove(path);
      ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
      ASSERT_EQ(testsupport::writeWithSqlite(
                    path, QStringLiteral("UPDATE T_PrimeData SET [%1] = %2")
                              .arg(QString::fromUtf8(field), QString::fromUtf8(value))
                              .toUtf8()
                              .constData()),
                QString());
      const QString verdict = db::CheckDatabaseFile(path);
      EXPECT_TRUE(verdict.contains(
          QStringLiteral("'%1' は壊れています。 (T_PrimeData.%2 に数値でない値があります)")
              .arg(path, QString::fromUtf8(field))))
          << verdict.toStdString();
    }
  }
}

// A number column declared a real holds whole numbers as reals: they pass,
// as a fraction or a real beyond the whole numbers do not.
TEST_F(DatabaseCopyTest, ARealNumberColumnTakesWholeNumbersOnly) {
  const QString path = file(QStringLiteral("real.mde"));
  const struct {
    const char* value;
    bool whole;
  } cases[] = {{"2024.0", true},
               {"-9223372036854775808.0", true},
               {"2024.5", false},
               {"9223372036854775808.0", false},
               {"1e300", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    QFile::remove(path);
    ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
    {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(path));
      db::schema::Table t = *db::schema::findTable(QStringLiteral("T_PrimeData"));
      for (auto& col : t.columns)
        if (col.name == u"作成年") col.type = QStringLiteral("double");
      ASSERT_EQ(db::schema::runOwnSql(cn, QStringLiteral("DROP TABLE T_PrimeData")), QString());
      ASSERT_EQ(db::schema::runOwnSql(cn, db::schema::createTableSql(t)), QString());
    }
    db::lockfile::releaseUnused();
    ASSERT_EQ(
        testsupport::writeWithSqlite(
            path, (std::string("INSERT INTO T_PrimeData (no, 作成年) VALUES (1, ") + c.value + ")")
                      .c_str()),
        QString());
    const QString verdict = db::CheckDatabaseFile(path);
    if (c.whole)
      EXPECT_EQ(verdict, QString());
    else
      EXPECT_TRUE(verdict.contains(QStringLiteral("(T_PrimeData.作成年 に数値でない値があります)")))
          << verdict.toStdString();
  }
}

// Of several columns holding wrong values, in one table or in several and
// in whichever rows, the verdict names the same one: a number column before
// a date column, each in the order the check takes them.
TEST_F(DatabaseCopyTest, OfSeveralWrongColumnsTheVerdictNamesTheFirstChecked) {
  const struct {
    const char* name;
    const char* sql;
    const char* says;
  } cases[] = {
      {"ANoDateInARowBeforeAText",
       "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024/13/45', 1), "
       "(102, '2024-04-02', 'x')",
       "T_勤務表.勤務No に数値でない値があります"},
      {"ANoDateInTheRosterAndATextMemberId",
       "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, 'abc', 1); "
       "INSERT INTO T_名簿 (ID, 氏名) VALUES ('x', 'A')",
       "T_名簿.ID に数値でない値があります"},
      {"TwoTimesOfAShiftType",
       "INSERT INTO T_勤務種別表 (No, 終了時刻) VALUES (8, '25時'); "
       "INSERT INTO T_勤務種別表 (No, 開始時刻) VALUES (9, '25時')",
       "T_勤務種別表.開始時刻 に日付でない値があります"},
      {"AShiftTimeAndAHoliday",
       "INSERT INTO T_勤務種別表 (No, 開始時刻) VALUES (9, '25時'); "
       "INSERT INTO T_祝日表 (日付, 祝日名) VALUES ('2024-13-01', 'X')",
       "T_祝日表.日付 に日付でない値があります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = changedCopy(QStringLiteral("bad.mde"), c.sql);
    ASSERT_NE(path, QString());
    const QString verdict = db::CheckDatabaseFile(path);
    EXPECT_TRUE(verdict.contains(
        QStringLiteral("'%1' は壊れています。 (%2)").arg(path, QString::fromUtf8(c.says))))
        << verdict.toStdString();
  }
}

// A file of an earlier build may lack a date column of a table: the table's
// other columns are judged all the same.
TEST_F(DatabaseCopyTest, ATableWithoutADateColumnIsJudgedInItsOthers) {
  const QString path =
      changedCopy(QStringLiteral("older.mde"), "ALTER TABLE T_勤務種別表 DROP COLUMN 休憩5終了");
  ASSERT_NE(path, QString());
  EXPECT_EQ(db::CheckDatabaseFile(path), QString());
  ASSERT_EQ(testsupport::writeWithSqlite(
                path,
                "INSERT INTO T_勤務種別表 (No, 開始時刻) VALUES (9, '2024-04-01 08:30:00'), "
                "(10, '25時')"),
            QString());
  EXPECT_TRUE(db::CheckDatabaseFile(path).contains(
      QStringLiteral("(T_勤務種別表.開始時刻 に日付でない値があります)")))
      << db::CheckDatabaseFile(path).toStdString();
}

// The check learns whether a column of days holds a day at 00:00:00, which
// the open stores as the day alone; a time of 00:00:00 in another date
// column is no such day.
TEST_F(DatabaseCopyTest, TheCheckLearnsOfDaysHeldAtMidnight) {
  const struct {
    const char* name;
    const char* sql;
    bool atMidnight;
  } cases[] = {
      {"DaysAlone",
       "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-01', 1); "
       "INSERT INTO T_休日リスト (No, d, w) VALUES (1, '2024-04-29', 0)",
       false},
      {"ARosterDay",
       "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-01', 1), "
       "(101, '2024-04-02 00:00:00', 1)",
       true},
      {"AHoliday", "INSERT INTO T_祝日表 (日付, 祝日名) VALUES ('2024-04-29 00:00:00', 'X')", true},
      {"ADayOff", "INSERT INTO T_休日リスト (No, d, w) VALUES (1, '2024-04-29 00:00:00', 0)", true},
      {"AShiftsStart", "INSERT INTO T_勤務種別表 (No, 開始時刻) VALUES (9, '2024-04-01 00:00:00')",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = changedCopy(QStringLiteral("days.mde"), c.sql);
    ASSERT_NE(path, QString());
    bool atMidnight = !c.atMidnight;
    EXPECT_EQ(db::CheckDatabaseFile(path, {}, nullptr, &atMidnight), QString());
    EXPECT_EQ(atMidnight, c.atMidnight);
  }
}

// Every column that the schema declares a date, as the program stores
// dates in it. Written apart from the program's own list.
const char* const kDateColumns[][2] = {
    {"T_勤務表", "日付"},          {"T_祝日表", "日付"},
    {"T_休日リスト", "d"},         {"T_管理_更新履歴", "更新日時"},
    {"T_PrimeData", "CurDate"},    {"T_勤務種別表", "開始時刻"},
    {"T_勤務種別表", "終了時刻"},  {"T_勤務種別表", "休憩開始"},
    {"T_勤務種別表", "休憩終了"},  {"T_勤務種別表", "休憩2開始"},
    {"T_勤務種別表", "休憩2終了"}, {"T_勤務種別表", "休憩3開始"},
    {"T_勤務種別表", "休憩3終了"}, {"T_勤務種別表", "休憩4開始"},
    {"T_勤務種別表", "休憩4終了"}, {"T_勤務種別表", "休憩5開始"},
    {"T_勤務種別表", "休憩5終了"},
};

// The date columns of whole days, which the reads of a period find by
// "yyyy-mm-dd" text.
const char* const kDayColumns[][2] = {
    {"T_勤務表", "日付"}, {"T_祝日表", "日付"}, {"T_休日リスト", "d"}};

struct DateValue {
  const char* name;
  const char* sql;  // the value as an SQL literal
  bool isDate;      // taken by a date column
  bool isDay;       // taken by a column of days
};
void PrintTo(const DateValue& v, std::ostream* os) { *os << v.name; }

class DateColumnHolding : public DatabaseCopyTest, public testing::WithParamInterface<DateValue> {};

// A date column holding a value that is no date in the stored form is named
// with its table; a date, a date and time, a time of day and Null pass. A
// column of days takes a day alone (or at midnight, which the open stores
// as the day alone): a time belongs to no period.
TEST_P(DateColumnHolding, IsRefusedNamingTableAndColumnUnlessADate) {
  const QString path = file(QStringLiteral("dates.mde"));
  for (const auto& [tableName, columnName] : kDateColumns) {
    const QString table = QString::fromUtf8(tableName), column = QString::fromUtf8(columnName);
    SCOPED_TRACE((table + u'.' + column).toStdString());
    const bool days = std::any_of(std::begin(kDayColumns), std::end(kDayColumns),
                                  [&](const auto& c) { return table == c[0] && column == c[1]; });
    QFile::remove(path);
    ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
    // One row at least, then the value in every row.
    ASSERT_EQ(testsupport::writeWithSqlite(
                  path, QStringLiteral("INSERT INTO [%1] ([%2]) SELECT NULL WHERE NOT EXISTS "
                                       "(SELECT 1 FROM [%1]); UPDATE [%1] SET [%2] = %3")
                            .arg(table, column, QString::fromUtf8(GetParam().sql))
                            .toUtf8()
                            .constData()),
              QString());
    const QString verdict = db::CheckDatabaseFile(path);
    if (days ? GetParam().isDay : GetParam().isDate)
      EXPECT_EQ(verdict, QString());
    else
      EXPECT_TRUE(
          verdict.contains(QStringLiteral("'%1' は壊れています。 (%2.%3 に日付でない値があります)")
                               .arg(path, table, column)))
          << verdict.toStdString();
  }
}

const DateValue kDateValues[] = {
    {"Date", "'2024-02-29'", true, true},
    {"DateAndTime", "'2024-02-03 08:30:00'", true, false},
    {"DateAtMidnight", "'2024-02-03 00:00:00'", true, true},
    {"TimeOfDay", "'08:30:00'", true, false},
    {"EndOfADay", "'24:00:00'", true, false},
    {"TheZeroDate", "'1899-12-30'", true, false},
    {"FirstDayOfTheCalendar", "'0001-01-01'", true, true},
    {"LastMomentOfTheCalendar", "'9999-12-31 23:59:59'", true, false},
    {"Null", "NULL", true, true},
    {"YearZero", "'0000-01-01'", false, false},
    {"YearOfFiveDigits", "'10113-09-19'", false, false},
    {"NegativeYear", "'-0018-06-18'", false, false},
    {"MonthAndDayOutOfRange", "'2024/13/45'", false, false},
    {"SlashedDate", "'2024/02/03'", false, false},
    {"DayTheMonthLacks", "'2024-02-30'", false, false},
    {"LeapDayOfAHundredthYear", "'1900-02-29'", false, false},
    {"LeapDayOfAFourHundredthYear", "'2000-02-29'", true, true},
    {"HourOutOfRange", "'2024-02-03 25:00:00'", false, false},
    {"Word", "'abc'", false, false},
    {"EmptyText", "''", false, false},
    {"DaySerial", "45000", false, false},
    {"Fraction", "2.5", false, false},
};
INSTANTIATE_TEST_SUITE_P(Values, DateColumnHolding, testing::ValuesIn(kDateValues),
                         [](const auto& info) { return std::string(info.param.name); });

// The type check reports a type only when it read one.
TEST_F(DatabaseCopyTest, AnUnreadableSchemaIsNoWrongType) {
  const QString path = file(QStringLiteral("bad.mde"));
  ASSERT_EQ(kVerdicts[3].make(path), QString());
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  EXPECT_EQ(db::MistypedColumn(h), QString());
  sqlite3_close(h);
  EXPECT_FALSE(db::CheckDatabaseFile(path).contains(QStringLiteral("型")));
}

// A file that another program is writing at the moment of the check: the
// check waits for the lock as the program's connections do and, while it
// stays, calls the file in use, never damaged.
TEST_F(DatabaseCopyTest, AFileLockedForWritingIsInUseNotDamaged) {
  const QString path = file(QStringLiteral("busy.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer,
                         "BEGIN EXCLUSIVE; INSERT INTO T_勤務表 (ID, 日付, 勤務No) "
                         "VALUES (101, '2024-04-01', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  QString findings = QStringLiteral("stale");
  const QString verdict = db::CheckDatabaseFile(path, {}, &findings);
  EXPECT_TRUE(verdict.startsWith(QStringLiteral("3045 '%1' は使用中です。").arg(path)))
      << verdict.toStdString();
  EXPECT_FALSE(verdict.contains(QStringLiteral("壊れています"))) << verdict.toStdString();
  EXPECT_EQ(findings, QString());
  ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);
  EXPECT_EQ(db::CheckDatabaseFile(path), QString());
  EXPECT_EQ(db::CheckDatabaseFile(file(QStringLiteral("none.mde"))),
            vb::errorText(vb::errFileNotFound));
}

// As the source of an import, a file is a roster database (its settings and
// its roster) whose imported tables hold what the program reads; a table
// that it lacks or one not imported is not looked at.
TEST_F(DatabaseCopyTest, AnImportsSourceIsCheckedInTheTablesImported) {
  const QString path = file(QStringLiteral("source.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
  ASSERT_EQ(testsupport::mistypeDate(path, QStringLiteral("T_祝日表")), QString());
  ASSERT_EQ(testsupport::writeWithSqlite(path, "DROP TABLE T_曜日別条件; DROP TABLE T_グループ"),
            QString());
  const struct {
    QStringList imported;
    const char* says;  // "": taken
  } cases[] = {
      {{QStringLiteral("T_名簿")}, ""},
      {{QStringLiteral("T_名簿"), QStringLiteral("T_曜日別条件"), QStringLiteral("T_グループ")},
       ""},
      {{QStringLiteral("T_名簿"), QStringLiteral("T_祝日表")},
       "T_祝日表.日付 の型が正しくありません"},
      // As the program's database it needs every table.
      {{}, "はシフト表のデータベースではありません。 (T_グループ がありません)"},
  };
  for (const auto& c : cases) {
    const QString verdict = db::CheckDatabaseFile(path, {.tables = c.imported});
    SCOPED_TRACE(c.imported.join(u' ').toStdString());
    if (*c.says == 0)
      EXPECT_EQ(verdict, QString());
    else
      EXPECT_TRUE(verdict.contains(QString::fromUtf8(c.says))) << verdict.toStdString();
  }
  for (const char* table : {"T_PrimeData", "T_勤務表"}) {
    QFile::remove(path);
    ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
    ASSERT_EQ(testsupport::writeWithSqlite(path, (std::string("DROP TABLE ") + table).c_str()),
              QString());
    EXPECT_TRUE(
        db::CheckDatabaseFile(path, {.tables = {QStringLiteral("T_名簿")}})
            .contains(QStringLiteral("はシフト表のデータベースではありません。 (%1 がありません)")
                          .arg(QString::fromUtf8(table))));
  }
}

// A month snapshot is judged as the table it copies when an import takes the
// snapshots along; a one-table import and the program's own database (whose
// stored-month load judges the month it loads) pass it.
TEST_F(DatabaseCopyTest, AMonthSnapshotIsJudgedWhenTheImportTakesTheSnapshots) {
  const QString path = file(QStringLiteral("source.mde"));
  const struct {
    const char* name;
    const char* sql;  // damages February's snapshot
    const char* says;
  } damages[] = {
      {"PeriodYearAsText", "UPDATE [202402_T_PrimeData] SET 作成年 = 'abc'",
       "(202402_T_PrimeData.作成年 に数値でない値があります)"},
      {"PeriodMonthAFraction", "UPDATE [202402_T_PrimeData] SET 作成月 = 2.5",
       "(202402_T_PrimeData.作成月 に数値でない値があります)"},
      {"MemberIdDeclaredAsText",
       "DROP TABLE [202402_T_名簿]; CREATE TABLE [202402_T_名簿] (ID text(10), 氏名 text(50))",
       "(202402_T_名簿.ID の型が正しくありません)"},
      {"ShiftStartThatIsNoTime",
       "INSERT INTO [202402_T_勤務種別表] (No, 開始時刻) VALUES (9, '25時')",
       "(202402_T_勤務種別表.開始時刻 に日付でない値があります)"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    QFile::remove(path);
    ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
    ASSERT_EQ(testsupport::writeWithSqlite(
                  path,
                  "CREATE TABLE [202402_T_PrimeData] AS SELECT * FROM T_PrimeData; "
                  "CREATE TABLE [202402_T_名簿] AS SELECT * FROM T_名簿; "
                  "CREATE TABLE [202402_T_勤務種別表] AS SELECT * FROM T_勤務種別表"),
              QString());
    const QStringList listed = {QStringLiteral("T_PrimeData"), QStringLiteral("T_名簿"),
                                QStringLiteral("T_勤務種別表")};
    ASSERT_EQ(db::CheckDatabaseFile(path, {.tables = listed, .snapshots = true}), QString());
    ASSERT_EQ(testsupport::writeWithSqlite(path, d.sql), QString());
    EXPECT_TRUE(
        db::CheckDatabaseFile(path, {.tables = listed, .snapshots = true})
            .contains(
                QStringLiteral("'%1' は壊れています。 %2").arg(path, QString::fromUtf8(d.says))))
        << db::CheckDatabaseFile(path, {.tables = listed, .snapshots = true}).toStdString();
    EXPECT_EQ(db::CheckDatabaseFile(path, {.tables = listed}), QString());
    EXPECT_EQ(db::CheckDatabaseFile(path), QString());
  }
}

// A copy into a folder that the user may not write says so. As the
// superuser writes everything, the copy runs in a child process that has
// given up the superuser's rights.
TEST_F(DatabaseCopyTest, ACopyIntoAFolderThatCannotBeWrittenSaysSo) {
  const QString source = file(QStringLiteral("source.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), source), QString());
  const QString locked = file(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(locked));
  ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0644), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        db::DatabaseCopy copy(source, locked);
        std::_Exit(
            copy.error().contains(QStringLiteral("フォルダ '%1' に書き込めません").arg(locked))
                ? 0
                : 2);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(QFile::encodeName(locked).constData(), 0755);
  ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
}

TEST_F(DatabaseCopyTest, AReplacingCopyTakesTheReplacedFilesModeANewOneTheUsualMode) {
  const QString replaced = file(QStringLiteral("shared.mde"));
  ASSERT_TRUE(testsupport::writeBytes(replaced, "old"));
  ASSERT_EQ(::chmod(QFile::encodeName(replaced).constData(), 0664), 0);
  {
    db::DatabaseCopy copy(testdb::templateFile(), m_dir.path());
    ASSERT_EQ(copy.error(), QString());
    ASSERT_EQ(copy.commit(replaced, true), QString());
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(replaced).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);

  const mode_t mask = ::umask(022);
  const QString made = file(QStringLiteral("new.mde"));
  EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), made), QString());
  ::umask(mask);
  ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(DatabaseCopyTest, AnAsIsCopyKeepsTheBytesOfAFileSqliteCannotRead) {
  const QString damaged = file(QStringLiteral("damaged.mde"));
  const QByteArray bytes = testsupport::randomBytes(70000);
  ASSERT_TRUE(testsupport::writeBytes(damaged, bytes));
  EXPECT_NE(db::CopyDatabaseFile(damaged, file(QStringLiteral("paged.mde"))), QString());
  EXPECT_EQ(db::CopyDatabaseFile(damaged, file(QStringLiteral("kept.mde")), true), QString());
  EXPECT_EQ(testsupport::readBytes(file(QStringLiteral("kept.mde"))), bytes);
  EXPECT_EQ(files(), QStringList({QStringLiteral("damaged.mde"), QStringLiteral("kept.mde")}));
}

// A restore keeps the file it replaces as it is while holding it for the
// program alone: the copy of its bytes leaves the hold's locks in place,
// which a descriptor of the copy's own, closed, would drop.
TEST_F(DatabaseCopyTest, AnAsIsCopyLeavesAHoldOfTheSourceInPlace) {
  const QString held = file(QStringLiteral("held.mde"));
  ASSERT_EQ(db::CopyDatabaseFile(testdb::templateFile(), held), QString());
  const db::ExclusiveHold hold(held);
  ASSERT_EQ(hold.inUse(), QString());
  ASSERT_EQ(db::CopyDatabaseFile(held, file(QStringLiteral("kept.mde")), true), QString());
  // SQLite's exclusive lock: a write lock on its shared bytes, still ours.
  EXPECT_EQ(testsupport::writeLockHolder(held, 0x40000002), ::getpid());
  EXPECT_EQ(testsupport::readBytes(file(QStringLiteral("kept.mde"))), testsupport::readBytes(held));
}

TEST_F(DatabaseCopyTest, StaleCopiesAndTheirJournalsAreRemovedOthersStay) {
  const QStringList stale = {QStringLiteral(".copy-a1B2c3"), QStringLiteral(".copy-a1B2c3-journal"),
                             QStringLiteral(".copy-Zz9999")};
  const QStringList kept = {QStringLiteral(".copy-mine"), QStringLiteral("copy-a1B2c3"),
                            QStringLiteral("shift_db.mde")};
  for (const QString& name : stale + kept) ASSERT_TRUE(testsupport::writeBytes(file(name), "x"));
  EXPECT_EQ(db::RemoveStaleCopies(m_dir.path()), QString());
  QStringList expected = kept;
  expected.sort();
  EXPECT_EQ(files(), expected);
}

}  // namespace
