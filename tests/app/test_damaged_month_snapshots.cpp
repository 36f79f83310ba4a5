// A month kept with conditions that the program cannot read (or that would
// empty the members or the shift types): 全てインポート
// of the maintenance window refuses a source holding one, naming its table,
// before anything is written; a stored month loaded through 既存シフト読込
// that meets one in the open database is refused, naming the month, and the
// live conditions stay as they were, so the next start takes the database.
// A month kept before the upgrade added a column loads, whether the file
// is the program's own or came by 全てインポート.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/start_up_fixture.h"
#include "app/stored_month_steps.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/month_snapshots.h"
#include "settings/backup_window.h"
#include "settings/maintenance_window.h"
#include "settings/settings_windows.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// What makes March's kept conditions unreadable, and how the refusal names it.
struct MarchDamage {
  const char* name;
  const char* sql;
  const char* says;
};
void PrintTo(const MarchDamage& d, std::ostream* os) { *os << d.name; }

const MarchDamage kDamages[] = {
    {"PeriodYearAsText", "UPDATE [202403_T_PrimeData] SET 作成年 = 'abc'",
     "(202403_T_PrimeData.作成年 に数値でない値があります)"},
    {"PeriodYearAFraction", "UPDATE [202403_T_PrimeData] SET 作成年 = 2.5",
     "(202403_T_PrimeData.作成年 に数値でない値があります)"},
    {"ShiftStartThatIsNoTime", "UPDATE [202403_T_勤務種別表] SET 開始時刻 = '25時'",
     "(202403_T_勤務種別表.開始時刻 に日付でない値があります)"},
    // Every save of the shift types would refuse it, naming a field the
    // user never typed in.
    {"ShiftAbbreviationLongerThanItsColumn",
     "UPDATE [202403_T_勤務種別表] SET 略称 = '早番早番早番早番早番早' WHERE [No] = 2",
     "(202403_T_勤務種別表.略称 に 10 文字を超える値があります (No = 2: "
     "'早番早番早番早番早番早'))"},
    // Over the live table it would take the period and the paths away.
    {"PeriodRowDeleted", "DELETE FROM [202403_T_PrimeData]",
     "(202403_T_PrimeData に行がありません)"},
    // Over the live tables they would take every member and every shift
    // type away.
    {"MembersDeleted", "DELETE FROM [202403_T_名簿]", "(202403_T_名簿 に行がありません)"},
    {"ShiftTypesDeleted", "DELETE FROM [202403_T_勤務種別表]",
     "(202403_T_勤務種別表 に行がありません)"},
};

// March stored with its conditions in the open database, April the period.
class DamagedMonthSnapshot : public apptest::MarkedRoster,
                             public ::testing::WithParamInterface<MarchDamage> {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    if (HasFatalFailure()) return;
    keepMarchConditions();
    if (HasFatalFailure()) return;
    m_ui->shown.clear();
  }
  QString base() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
  // Every row of the live condition tables and of March's kept copies.
  QStringList conditions() {
    EXPECT_EQ(db::CnOpen(), 0);
    QStringList out;
    for (const QString& entry : db::GetCondTableList())
      if (!entry.isEmpty())
        for (const QString& prefix : {QString(), QStringLiteral("202403_")}) {
          const QString table = prefix + entry.section(u',', 0, 0);
          for (const QString& row : rows(QStringLiteral("SELECT * FROM [%1]").arg(table)))
            out << table + u':' + row;
        }
    return out;
  }
  // A copy of the open database as a second roster file, its members
  // renamed and March's conditions damaged; its path.
  QString damagedSource() {
    return sourceCopy(
        {QStringLiteral("UPDATE T_名簿 SET 氏名 = '源'"), QString::fromUtf8(GetParam().sql)});
  }
  // March loaded from the stored-months window of the file menu.
  void loadMarch() { apptest::loadStoredMonthByMenu(*w, QStringLiteral("2024/03/01")); }
};

TEST_P(DamagedMonthSnapshot, AllTablesImportRefusesTheSourceNamingTheTable) {
  const QString source = damagedSource();
  const QStringList before = conditions();
  const QStringList members = rows("SELECT ID, 氏名 FROM T_名簿 ORDER BY ID");
  qttest::whenShown<settings::frm保守>([source](settings::frm保守* maintenance) {
    maintenance->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    click(maintenance->cmd全てインポート);
    click(maintenance->cmdClose[0]);
  });
  m_ui->msgBoxAnswers = {ui::vbOK};  // the import's question
  w->action(ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();

  const QStringList shown = boxes("msgBox");
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("インポートエラー|")))
      << shown.last().toStdString();
  EXPECT_TRUE(shown.last().contains(
      QStringLiteral("'%1' は壊れています。 %2").arg(source, QString::fromUtf8(GetParam().says))))
      << shown.last().toStdString();
  EXPECT_FALSE(m_ui->texts("msgBox").contains(QStringLiteral("インポート完了")));
  EXPECT_EQ(conditions(), before);
  EXPECT_EQ(rows("SELECT ID, 氏名 FROM T_名簿 ORDER BY ID"), members);

  // March loads with the conditions it was stored with here.
  m_ui->shown.clear();
  loadMarch();
  EXPECT_EQ(boxes("msgBox"), QStringList());
  EXPECT_EQ(model::period().RosterMonth, 3);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows("SELECT 作成年, 作成月, 月日数 FROM T_PrimeData"), QStringList{"2024|3|31"});
  EXPECT_EQ(db::CheckDatabaseFile(base()), QString());
}

TEST_P(DamagedMonthSnapshot, StoredMonthLoadRefusesTheMonthAndKeepsTheLiveConditions) {
  ASSERT_TRUE(db::Cn().runNative(QString::fromUtf8(GetParam().sql)));
  const QStringList live = conditions().filter(QRegularExpression(QStringLiteral("^T_")));
  const QHash<QString, QStringList> roster = rosterById();
  loadMarch();

  EXPECT_EQ(boxes("msgBox"),
            QStringList{QStringLiteral("読込中止|2024年03月の条件データは壊れています。 %1\r\n"
                                       "読み込みを中止しました。")
                            .arg(QString::fromUtf8(GetParam().says))});
  EXPECT_EQ(conditions().filter(QRegularExpression(QStringLiteral("^T_"))), live);
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(rosterById(), roster);
  // Nothing unreadable reached the live tables: the next start takes the
  // database, and a restore would take it as a backup.
  EXPECT_EQ(db::CheckDatabaseFile(base()), QString());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedMonthSnapshot, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

using SampleWardSnapshot = apptest::StartUp;

// The sample ward as the program's database, April's kept T_PrimeData
// emptied: 既存シフト読込 of April is refused once, naming that copy, and
// the live row (May, 概要, 説明, paths) stays as it was; the next start
// shows no box about the period.
TEST_F(SampleWardSnapshot, WithoutItsPrimeDataRowIsRefusedAndTheLiveRowStays) {
  putSampleWard(kDb);
  exec(QStringLiteral("DELETE FROM [202604_T_PrimeData]"));
  ASSERT_TRUE(start());
  const QString sql = QStringLiteral("SELECT * FROM T_PrimeData");
  const auto live = [&] {
    db::Connection cn;
    EXPECT_TRUE(cn.OpenReadOnly(path(kDb)));
    db::QueryResult r;
    EXPECT_TRUE(cn.runNative(sql, {}, &r));
    QStringList rows;
    for (const auto& row : r.rows) {
      QStringList fields;
      for (const vb::Variant& v : row) fields << v.toString();
      rows << fields.join(u'|');
    }
    return rows;
  };
  const QStringList before = live();
  ASSERT_EQ(before.size(), 1);
  m_ui->shown.clear();

  apptest::loadStoredMonthByMenu(*window, QStringLiteral("2026/04/01"));

  EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                         "読込中止|2026年04月の条件データは壊れています。 "
                         "(202604_T_PrimeData に行がありません)\r\n読み込みを中止しました。")});
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_EQ(live(), before);
  ASSERT_TRUE(startAgain());
  EXPECT_EQ(boxes().filter(QStringLiteral("T_PrimeData")), QStringList());
  EXPECT_EQ(live(), before);
}

// A month kept before the upgrade added a column to a settings table: the
// column dropped from the sample ward's April copy. The month loads, and
// the live table holds the column as the upgrade gives it.
struct EarlierLayout {
  const char* name;
  const char* table;
  const char* column;
  const char* afterTheLoad;  // the live value once April is loaded
};
void PrintTo(const EarlierLayout& l, std::ostream* os) { *os << l.name; }

const EarlierLayout kEarlierLayouts[] = {
    {"SettingsWithoutTheShortestWorkingTime", "T_設定値", "最小勤務時間", "15"},
    {"BasicSettingsWithoutTheAllocationMethod", "T_基本設定", "確保優先", "2"},
    {"PeriodWithoutItsSpan", "T_PrimeData", "作成期間", "１ヶ月"},
};

// How the file with that month came: as the program's own database, by
// 全てインポート into the first database, or as a backup restored over it.
enum class Came { AsTheDatabase, ByAllTablesImport, ByARestoredBackup };
const char* cameName(Came c) {
  return c == Came::AsTheDatabase       ? "AsTheDatabase"
         : c == Came::ByAllTablesImport ? "ByAllTablesImport"
                                        : "ByARestoredBackup";
}
void PrintTo(Came c, std::ostream* os) { *os << cameName(c); }

class MonthOfAnEarlierLayout
    : public apptest::StartUp,
      public ::testing::WithParamInterface<std::tuple<EarlierLayout, Came>> {
 protected:
  // The sample ward as `name`, April's copy of the table without the column.
  void putOlderSampleWard(const QString& name) {
    putSampleWard(name);
    const EarlierLayout& layout = std::get<0>(GetParam());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path(name)).constData(), &db), SQLITE_OK);
    const QByteArray drop =
        QStringLiteral("ALTER TABLE [202604_%1] DROP COLUMN [%2]")
            .arg(QString::fromUtf8(layout.table), QString::fromUtf8(layout.column))
            .toUtf8();
    EXPECT_EQ(sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

TEST_P(MonthOfAnEarlierLayout, LoadsByTheStoredMonthsWindow) {
  const auto& [layout, came] = GetParam();
  if (came == Came::AsTheDatabase) {
    putOlderSampleWard(kDb);
    ASSERT_TRUE(start());
  } else if (came == Came::ByARestoredBackup) {
    const QString backup = QStringLiteral("shift_db_20260101_0000.mde");
    putOlderSampleWard(QStringLiteral("Shift/BackUp/") + backup);
    ASSERT_TRUE(start());
    QPointer<settings::frmバックアップ> backups =
        static_cast<settings::frmバックアップ*>(settings::makeバックアップ());
    backups->show();
    qttest::settle();
    ASSERT_TRUE(backups->selectName(backup));
    m_ui->msgBoxAnswers = {ui::vbOK};  // the restore's question
    click(backups->cmd復元);
    qttest::settle();
    ASSERT_TRUE(m_ui->texts("msgBox").contains(QStringLiteral("復元完了！")))
        << boxes().join(u'\n').toStdString();
    click(backups->cmdClose[0]);
    qttest::settle();
  } else {
    const QString source = QStringLiteral("other/作成例.mde");
    putOlderSampleWard(source);
    ASSERT_TRUE(start());
    qttest::whenShown<settings::frm保守>([this, source](settings::frm保守* maintenance) {
      maintenance->chooseFile = [this, source](const QString&, const QString&, int, int) {
        return path(source);
      };
      click(maintenance->cmd全てインポート);
      click(maintenance->cmdClose[0]);
    });
    m_ui->msgBoxAnswers = {ui::vbOK};  // the import's question
    window->action(ctl::mnu保守タブ, 2)->trigger();
    qttest::settle();
    ASSERT_TRUE(m_ui->texts("msgBox").contains(QStringLiteral("インポート完了")))
        << boxes().join(u'\n').toStdString();
  }
  m_ui->shown.clear();

  apptest::loadStoredMonthByMenu(*window, QStringLiteral("2026/04/01"));

  const QStringList shown = boxes();
  for (const char* never : {"読み込めませんでした", "壊れています", "保存データなし"})
    EXPECT_TRUE(shown.filter(QString::fromUtf8(never)).isEmpty())
        << shown.join(u'\n').toStdString();
  EXPECT_EQ(model::period().RosterYear, 2026);
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(db::PeekText(path(kDb), QStringLiteral("SELECT [%1] FROM [%2]")
                                        .arg(QString::fromUtf8(layout.column),
                                             QString::fromUtf8(layout.table))),
            QString::fromUtf8(layout.afterTheLoad));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MonthOfAnEarlierLayout,
                         ::testing::Combine(::testing::ValuesIn(kEarlierLayouts),
                                            ::testing::Values(Came::AsTheDatabase,
                                                              Came::ByAllTablesImport,
                                                              Came::ByARestoredBackup)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  cameName(std::get<1>(info.param));
                         });

}  // namespace
