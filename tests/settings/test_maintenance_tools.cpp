// The maintenance window's tools on a second roster database: the imports
// of the table list, compaction, the random series and the Quorvane button.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/control_window.h"
#include "common/lock_file.h"
#include "common/shell_procedures.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "settings/maintenance_window.h"
#include "settings/settings_tab.h"
#include "settings/settings_windows.h"
#include "support/damaged_files.h"
#include "support/file_holders.h"
#include "support/other_writer.h"
#include "support/quorvane_source.h"
#include "support/source_db_fixture.h"
#include "table_viewer_driver.h"

namespace {

using settings::frm保守;

class MaintenanceToolsTest : public testsupport::SourceDb {
 protected:
  void SetUp() override {
    SourceDb::SetUp();
    if (HasFatalFailure()) return;
    ui::resetRecordingShellProcedures();
  }
  void TearDown() override {
    delete w.data();
    SourceDb::TearDown();
  }
  void open(int tab) {
    shell::state().TabNoToOpen = tab;
    w = static_cast<frm保守*>(settings::make保守());
    w->resize(900, 650);
    w->show();
    qttest::settle();
    // A window whose load failed goes by itself.
    if (w) w->chooseFile = [this](const QString&, const QString&, int, int) { return m_chosen; };
  }
  int listRow(const QString& table) {
    for (int r = 1; r < w->tableList.rows(); ++r)
      if (w->tableList.text(r, 1) == table) return r;
    ADD_FAILURE() << table.toStdString();
    return -1;
  }
  QStringList shown() {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox") l << s.title + u':' + s.text;
    return l;
  }
  QStringList main(const QString& sql) {
    db::CnOpen();
    return rows(sql);
  }
  QString appData(const QString& name) {
    return m_dir.path() + QStringLiteral("/Shift/App_Data/") + name;
  }
  QStringList appDataFiles() {
    return QDir(appData({})).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // The import asks whether to go on (OK), then reports.
  void clickAllTables() {
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(w->cmd全てインポート, Qt::LeftButton, {},
                      w->cmd全てインポート->rect().center());
  }
  QPointer<frm保守> w;
  QString m_chosen;
};

TEST_F(MaintenanceToolsTest, OneTableIsImportedFromTheChosenFile) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101"),
              QStringLiteral("DROP TABLE T_グループ")});
  open(2);
  m_chosen = sourceFile();
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_名簿")), 6);
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")), QStringList{"源"});
  EXPECT_EQ(shown().last(), QStringLiteral("正常終了:T_名簿 インポート完了"));
  m_ui->shown.clear();
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_グループ")), 6);
  EXPECT_EQ(
      shown().last(),
      QStringLiteral("インポートエラー:指定のデータベースには、「 T_グループ 」が存在しません！"));
}

TEST_F(MaintenanceToolsTest, TheOpenDatabaseIsRefusedAsSourceAlsoThroughALink) {
  const QString link = m_dir.path() + QStringLiteral("/other/link.MDE");
  ASSERT_TRUE(QFile::link(dbFile(), link));
  open(2);
  for (const QString& file : {dbFile(), link}) {
    m_ui->shown.clear();
    m_chosen = file;
    w->flx_TableList_DblClick(listRow(QStringLiteral("T_名簿")), 6);
    w->cmd全てインポート_Click();
    EXPECT_EQ(shown(),
              QStringList(2, QStringLiteral("インポートエラー:使用中のデータベースからはイン"
                                            "ポートできません！")));
  }
}

// The import is one transaction and makes no safety copy; a file of the
// user's that bears the name an earlier safety copy had is left alone.
TEST_F(MaintenanceToolsTest, AllTablesReportCompletionAndLeaveTheUsersFilesAlone) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  ASSERT_TRUE(testsupport::writeBytes(appData(QStringLiteral("tmp_shift_db.mde")), "mine"));
  open(2);
  const QStringList files = appDataFiles();
  m_chosen = sourceFile();
  clickAllTables();
  EXPECT_EQ(shown().last(), QStringLiteral(":インポート完了"));
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")), QStringList{"源"});
  EXPECT_EQ(testsupport::readBytes(appData(QStringLiteral("tmp_shift_db.mde"))), "mine");
  EXPECT_EQ(appDataFiles(), files);
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[0]));
  EXPECT_FALSE(w->frmFooter->isVisible());
  // The period is read again from the database, as when a file is opened.
  const shell::ShellState& sh = shell::state();
  EXPECT_EQ(ui::recordingShellProcedures().calls,
            QList<ui::RecordingShellProcedures::Call>(
                {{"シフト保存確認", {}}, {"ChangeDb", {sh.DbPath, sh.DbName}}}));
}

// A table list that the window could not read (T_TableList gone): the
// window tells what it could not read and goes, so that no 全てインポート
// acts on an empty list; nothing is written, the open database's month
// snapshots included.
TEST_F(MaintenanceToolsTest, AWindowWhoseTableListCouldNotBeReadGoesWritingNothing) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  exec(QStringLiteral("CREATE TABLE [202403_T_PrimeData] AS SELECT * FROM T_PrimeData"));
  exec(QStringLiteral("ALTER TABLE T_TableList RENAME TO kept"));
  const QString everything = QStringLiteral("select name from sqlite_master order by name");
  const QStringList before = main(everything);
  open(2);
  qttest::waitUntil([this] { return !w; }, "the window to go after its failed read");
  const QStringList told = shown();
  ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("・T_TableList"))) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("何も書き込んでいません"))) << told[0].toStdString();
  EXPECT_EQ(main(everything), before);
  EXPECT_NE(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")), QStringList{"源"});
}

// A file of an earlier installation lacks the tables that the upgrade
// adds: the others are imported, and the closing message names the tables
// kept as they were.
TEST_F(MaintenanceToolsTest, AllTablesFromAnOlderFileNameTheTablesItLacks) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101"),
              QStringLiteral("DROP TABLE T_曜日別条件"),
              QStringLiteral("DROP TABLE T_翌日不可勤務")});
  open(2);
  const QStringList weekdays = main(QStringLiteral("select * from T_曜日別条件 order by 1"));
  ASSERT_FALSE(weekdays.isEmpty());
  m_chosen = sourceFile();
  clickAllTables();
  // T_翌日不可勤務 is no table of the list.
  EXPECT_EQ(shown().last(), QStringLiteral(":インポート完了\r\n\r\n"
                                           "次のテーブルはインポート元にないため、"
                                           "現在のまま残しました。\r\n\r\nT_曜日別条件"));
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")), QStringList{"源"});
  EXPECT_EQ(main(QStringLiteral("select * from T_曜日別条件 order by 1")), weekdays);
}

// A source whose shift abbreviation is longer than its column takes (11
// characters for 10): 全てインポート refuses it, naming the table, column and
// row, and the open database's shift types stay as they are, so that their
// window saves them as before.
TEST_F(MaintenanceToolsTest, AllTablesRefuseASourceWithATextLongerThanItsColumn) {
  execSource(
      {QStringLiteral("UPDATE T_勤務種別表 SET 略称 = '早番早番早番早番早番早' WHERE [No] = 2")});
  open(2);
  const QStringList before = main(QStringLiteral("select * from T_勤務種別表 order by [No]"));
  m_chosen = sourceFile();
  clickAllTables();
  EXPECT_EQ(shown().last(), QStringLiteral("インポートエラー:-2147467259 '") + sourceFile() +
                                QStringLiteral("' は壊れています。 (T_勤務種別表.略称 に 10 "
                                               "文字を超える値があります (No = 2: "
                                               "'早番早番早番早番早番早'))"));
  EXPECT_EQ(main(QStringLiteral("select * from T_勤務種別表 order by [No]")), before);
}

// A source as a program killed while writing it left it (its journal
// beside it), or whose last change another program committed to its WAL
// alone: 全てインポート reads it as SQLite opens it and imports it whole,
// never calling it damaged.
struct SourceKind {
  const char* name;
  void (*leave)(const QString& file);
  const char* member101;  // the name of member 101 imported
};
void PrintTo(const SourceKind& k, std::ostream* os) { *os << k.name; }

class AllTablesFromASource : public MaintenanceToolsTest,
                             public testing::WithParamInterface<SourceKind> {};

TEST_P(AllTablesFromASource, AreImportedWhole) {
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  GetParam().leave(sourceFile());
  if (HasFatalFailure()) return;
  open(2);
  m_chosen = sourceFile();
  clickAllTables();
  EXPECT_EQ(shown().filter(QStringLiteral("壊れています")), QStringList());
  EXPECT_EQ(shown().last(), QStringLiteral(":インポート完了"));
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")),
            QStringList{QString::fromUtf8(GetParam().member101)});
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_勤務表 where ID >= 9000")),
            QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AllTablesFromASource,
    testing::Values(SourceKind{"WithTheJournalOfAKilledWrite", testsupport::leaveHotJournal, "源"},
                    SourceKind{"WithItsChangeOnlyInItsWal",
                               [](const QString& file) {
                                 testsupport::leaveCommittedOnlyInWal(
                                     file, QStringLiteral("UPDATE T_名簿 SET 氏名 = '%1' "
                                                          "WHERE ID = 101")
                                               .arg(testsupport::kStored));
                               },
                               "書きかけ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a damaged file or one that is no roster database refuses the whole
// import; nothing is written and no work file stays.
TEST_F(MaintenanceToolsTest, ARefusedSourceIsAnErrorAndWritesNothing) {
  const QString junk = m_dir.path() + QStringLiteral("/other/access.mdb");
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(8192, 'j'));
  f.close();
  execSource(
      {QStringLiteral("UPDATE T_名簿 SET 氏名 = '源'"), QStringLiteral("DROP TABLE T_PrimeData")});
  open(2);
  const QStringList before = main(QStringLiteral("select * from T_名簿 order by ID"));
  const QStringList files = appDataFiles();
  for (const QString& source : {junk, sourceFile()}) {
    m_ui->shown.clear();
    m_chosen = source;
    clickAllTables();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().last().startsWith(QStringLiteral("インポートエラー:")));
    EXPECT_FALSE(shown().contains(QStringLiteral(":インポート完了")));
    EXPECT_EQ(appDataFiles(), files);
    EXPECT_EQ(main(QStringLiteral("select * from T_名簿 order by ID")), before);
  }
  EXPECT_TRUE(shown().last().contains(
      QStringLiteral("はシフト表のデータベースではありません。 (T_PrimeData がありません)")));
  // Asked about the roster before each try; the period is never read again.
  EXPECT_EQ(
      ui::recordingShellProcedures().calls,
      QList<ui::RecordingShellProcedures::Call>({{"シフト保存確認", {}}, {"シフト保存確認", {}}}));
}

// A roster whose shift numbers are texts is refused by the all-tables
// import and by the stored-roster import, with the reason; the stored
// roster stays.
TEST_F(MaintenanceToolsTest, ShiftNumbersGivenAsTextAreRefusedByTheTableImports) {
  execSource(
      {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 999) INSERT INTO T_勤務表 (ID, 日付, 勤務No) "
                      "SELECT 101, date('2021-01-01', '+' || i || ' days'), 'abc' FROM n")});
  load();
  open(2);
  const QStringList before = main(QStringLiteral("select * from T_勤務表 order by ID, 日付"));
  const QString reason =
      QStringLiteral("は壊れています。 (T_勤務表.勤務No に数値でない値があります)");
  m_chosen = sourceFile();
  clickAllTables();
  EXPECT_TRUE(shown().last().startsWith(QStringLiteral("インポートエラー:")));
  EXPECT_TRUE(shown().last().contains(reason)) << shown().last().toStdString();
  m_ui->shown.clear();
  settingstest::importTable(*w, QStringLiteral("T_勤務表"));
  ASSERT_TRUE(w->cmd勤務インポート->isVisible());
  w->cmb個人別->setCurrentIndex(0);
  QTest::mouseClick(w->cmd勤務インポート, Qt::LeftButton, {},
                    w->cmd勤務インポート->rect().center());
  ASSERT_FALSE(shown().isEmpty());
  EXPECT_TRUE(shown().last().contains(reason)) << shown().last().toStdString();
  EXPECT_EQ(main(QStringLiteral("select * from T_勤務表 order by ID, 日付")), before);
}

// The check looks at the tables imported: a holiday table whose date is
// declared otherwise does not refuse the member table.
TEST_F(MaintenanceToolsTest, AMemberTableIsImportedBesideAMistypedHolidayTable) {
  ASSERT_EQ(testsupport::mistypeDate(sourceFile(), QStringLiteral("T_祝日表")), QString());
  execSource({QStringLiteral("UPDATE T_名簿 SET 氏名 = '源' WHERE ID = 101")});
  open(2);
  m_chosen = sourceFile();
  m_ui->msgBoxAnswers = {ui::vbOK};
  settingstest::importTable(*w, QStringLiteral("T_名簿"));
  EXPECT_EQ(shown().last(), QStringLiteral("正常終了:T_名簿 インポート完了"));
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 where ID = 101")), QStringList{"源"});
}

TEST_F(MaintenanceToolsTest, TheStoredRosterIsImportedThroughThePanel) {
  execSource({QStringLiteral("DELETE FROM T_勤務表"),
              QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES "
                             "(101, '2024-04-01', 2, 1), (102, '2024-04-01', 1, 0)")});
  load();
  open(2);
  m_chosen = sourceFile();
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_勤務表")), 6);
  EXPECT_TRUE(w->fr勤務データ->isVisible());
  EXPECT_TRUE(w->cmd勤務インポート->isVisible());
  EXPECT_FALSE(w->cmd勤務初期化->isVisible());
  EXPECT_EQ(w->txtSrcDbName->text(), sourceFile());
  w->cmb個人別->setCurrentIndex(w->cmb個人別->findData(101));
  const QStringList others =
      main(QStringLiteral("select * from T_勤務表 where ID <> 101 order by ID, 日付"));
  w->cmd勤務インポート_Click();
  EXPECT_EQ(shown().last(), QStringLiteral(":正常終了 1 個のデータ"));
  EXPECT_EQ(main(QStringLiteral("select 日付, 勤務No, 休平日 from T_勤務表 where ID = 101")),
            QStringList{"2024/04/01|2|1"});
  EXPECT_EQ(main(QStringLiteral("select * from T_勤務表 where ID <> 101 order by ID, 日付")),
            others);
}

TEST_F(MaintenanceToolsTest, UnknownShiftNumbersStopTheRosterImport) {
  execSource({QStringLiteral(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES "
      "(101, '2024-05-01', 9), (101, '2024-05-02', 12), (101, '2024-05-03', 999)")});
  load();
  open(2);
  m_chosen = sourceFile();
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_勤務表")), 6);
  w->cmb個人別->setCurrentIndex(0);
  const QStringList before = main(QStringLiteral("select count(*) from T_勤務表"));
  w->cmd勤務インポート_Click();
  EXPECT_EQ(shown().last(), QStringLiteral("異常終了:現在の種別表に、以下の勤務番号が存在しません！"
                                           "\r\n\r\n9,12,\r\n\r\n処理を中止します。"));
  EXPECT_EQ(main(QStringLiteral("select count(*) from T_勤務表")), before);
}

// Several files are compacted at once: the error names the file that
// failed, whatever SQLite says of it.
TEST_F(MaintenanceToolsTest, CompactionNamesTheSecondFilesErrorAndLeavesTheThird) {
  const QString folder = m_dir.path() + QStringLiteral("/other");
  ASSERT_TRUE(QFile::copy(sourceFile(), folder + QStringLiteral("/a.mde")));
  ASSERT_TRUE(QFile::copy(sourceFile(), folder + QStringLiteral("/b.mde")));
  ASSERT_TRUE(QFile::copy(sourceFile(), folder + QStringLiteral("/c.mde")));
  ASSERT_EQ(testsupport::damagePages(folder + QStringLiteral("/b.mde"), QStringLiteral("T_勤務表")),
            QString());
  const QByteArray third = testsupport::readBytes(folder + QStringLiteral("/c.mde"));
  open(0);
  m_chosen = folder + QChar(0) + "a.mde" + QChar(0) + "b.mde" + QChar(0) + "c.mde";
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmdDbOptimize, Qt::LeftButton, {}, w->cmdDbOptimize->rect().center());
  ASSERT_EQ(shown().size(), 2);
  EXPECT_TRUE(shown()[1].startsWith(QStringLiteral("エラー発生:'%1/b.mde' を修復/最適化できません"
                                                   "でした。\r\n\r\n")
                                        .arg(folder)))
      << shown()[1].toStdString();
  EXPECT_EQ(testsupport::readBytes(folder + QStringLiteral("/c.mde")), third);
}

struct OtherProgramCase {
  const char* name;
  const char* holds;  // the transaction the other program keeps open
};
void PrintTo(const OtherProgramCase& c, std::ostream* os) { *os << c.name; }

class CompactionInUse : public MaintenanceToolsTest,
                        public testing::WithParamInterface<OtherProgramCase> {};

// A file that another program holds in the middle of its work is in use,
// not damaged: the compaction says so, names it and leaves it as it is, and
// leaves it unlocked for that program's next start.
TEST_P(CompactionInUse, AFileAnotherProgramHoldsIsCalledInUse) {
  const QString file = m_dir.path() + QStringLiteral("/other/busy.mde");
  ASSERT_TRUE(QFile::copy(sourceFile(), file));
  const QByteArray before = testsupport::readBytes(file);
  open(0);
  m_chosen = file;
  m_ui->msgBoxAnswers = {ui::vbOK};
  {
    const testsupport::OtherWriter other(file, GetParam().holds);
    QTest::mouseClick(w->cmdDbOptimize, Qt::LeftButton, {}, w->cmdDbOptimize->rect().center());
  }
  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[1],
            QStringLiteral("エラー発生:'%1' を修復/最適化できませんでした。\r\n\r\n3045 '%1' は"
                           "使用中です。ほかのプログラムが書き込みを終えてから、もう一度実行して"
                           "下さい。")
                .arg(file));
  EXPECT_EQ(testsupport::readBytes(file), before);
  EXPECT_FALSE(db::lockfile::isHeld(file));
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(file)));
}

// A file the program does not have open is its own only while it is
// compacted; the database open keeps its lock.
TEST_F(MaintenanceToolsTest, ACompactedFileIsUnlockedWhenTheCompactionEnds) {
  const QString file = m_dir.path() + QStringLiteral("/other/free.mde");
  ASSERT_TRUE(QFile::copy(sourceFile(), file));
  open(0);
  ASSERT_TRUE(db::lockfile::isHeld(dbFile()));
  m_chosen = file;
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmdDbOptimize, Qt::LeftButton, {}, w->cmdDbOptimize->rect().center());
  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[1], QStringLiteral(":修復/最適化完了！"));
  EXPECT_FALSE(db::lockfile::isHeld(file));
  EXPECT_FALSE(QFile::exists(db::lockfile::lockPathFor(file)));
  EXPECT_EQ(db::ChkUsingDb(file), 0);
  EXPECT_TRUE(db::lockfile::isHeld(dbFile()));
  EXPECT_TRUE(QFile::exists(db::lockfile::lockPathFor(dbFile())));
}

INSTANTIATE_TEST_SUITE_P(
    Holders, CompactionInUse,
    testing::Values(OtherProgramCase{"AWriter", "BEGIN EXCLUSIVE; UPDATE T_名簿 SET 氏名 = '書'"},
                    OtherProgramCase{"AReader", "BEGIN; SELECT COUNT(*) FROM T_名簿"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaintenanceToolsTest, TheRandomSeriesComboStoresAndTicksTheMenu) {
  db::SetDt(db::keys::T_プログラム設定値::乱数系列, vb::Variant(-20));
  open(3);
  EXPECT_EQ(w->cmb乱数系列->currentText(), QStringLiteral(" -9"));
  EXPECT_EQ(w->cmb乱数系列->count(), 11);
  w->cmb乱数系列->setCurrentText(QStringLiteral(" -1"));
  w->cmb乱数系列_Click();
  EXPECT_TRUE(ui::controlWindow().menuChecked(QStringLiteral("mnuNoRandomize"), -1));
  EXPECT_EQ(shown(), QStringList{"固定の乱数系列:常に同一シフト表が作成荒れます。"});
  qttest::saveShot(w, "maintenance_tab4");
}

TEST_F(MaintenanceToolsTest, ThePathPanelShowsBothFoldersAndTheQuorvaneButtonKeepsTheTag) {
  open(0);
  w->cmdパス情報表示_Click();
  EXPECT_TRUE(w->picDbInfo->isVisible());
  EXPECT_EQ(w->txtDbInfo->text(),
            shell::state().SharePath + QStringLiteral(" | DB        \n | ShareDB   "));
  qttest::saveShot(w, "maintenance_tab1");
  w->cmdパス情報表示_Click();
  EXPECT_FALSE(w->picDbInfo->isVisible());
  w->quorvaneHooks.available = [] { return false; };
  settings::markDirty(w->fraTabStrip[0]);
  w->cmdInportDataFromBrisolt_Click();
  EXPECT_TRUE(shown().last().startsWith(QStringLiteral("インポート不可:")));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[0]));
}

TEST_F(MaintenanceToolsTest, ASuccessfulQuorvaneImportClosesTheWindowWithTheTagKept) {
  const QString folder = m_dir.path() + QStringLiteral("/Quorvane/病棟");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(testsupport::QuorvaneSource::complete().write(folder + QStringLiteral("/集計.mdb")),
            QString());
  open(0);
  w->chooseFolder = [&folder](const QString&, const QString&) { return folder; };
  w->quorvaneHooks.available = [] { return true; };
  w->quorvaneHooks.convert = [](const QString& mdb, const QString& sqlite) {
    return QFile::copy(mdb, sqlite) ? QString() : QStringLiteral("copy failed");
  };
  m_ui->msgBoxAnswers = {ui::vbOK};
  shell::state().DataChanged = 0;
  w->cmdInportDataFromBrisolt_Click();
  qttest::settle();
  EXPECT_EQ(shown().last(), QStringLiteral("インポート完了:データのインポートを完了しました！"));
  EXPECT_TRUE(w.isNull());
  // The import marks nothing for the control window.
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(main(QStringLiteral("select 氏名 from T_名簿 order by ID")),
            QStringList({"職員0", "職員1", "職員2"}));
}

TEST_F(MaintenanceToolsTest, TheDatabasePagesHelpLabelsOpenTheirPages) {
  writeHelpBase();
  open(0);
  for (QLabel* label : {w->Label4, w->Label5, w->Label6}) {
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("<a href=\"help\">ヘルプ</a>"));
    emit label->linkActivated(QStringLiteral("help"));
  }
  const QString manual = helpBase() + QStringLiteral("web_dl/orvalink/orvahelp/");
  EXPECT_EQ(
      m_ui->opened,
      QStringList({manual + QStringLiteral("hosyu/index.html#database-share"),
                   manual + QStringLiteral("hosyu/index.html#database-optimize"),
                   helpBase() + QStringLiteral("web_dl/brisoltnet/Help_brisoltnet/upgrade/")}));
}

TEST_F(MaintenanceToolsTest, SettingTheSharedFolderShowsItInThePathPanel) {
  const QString root = m_dir.path() + QStringLiteral("/共有");
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/App_Data")));
  ASSERT_TRUE(QFile::copy(sourceFile(), root + QStringLiteral("/App_Data/Shift_Db.mde")));
  open(0);
  w->chooseFolder = [&root](const QString& title, const QString&) {
    EXPECT_EQ(title, QStringLiteral("共有データベースのフォルダを選択して下さい。"));
    return root;
  };
  ui::recordingShellProcedures().changeDbOpens = true;
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  w->cmd共有データベース指定_Click(0);
  EXPECT_EQ(w->txtDbInfo->text(),
            root + QStringLiteral(" | DB        \n") + root + QStringLiteral(" | ShareDB   "));
}

}  // namespace
