// The backup window on a temporary data root: manual backups, the restore
// round trip and the restores it refuses, names and comments, deleting, the
// automatic backup's settings and the links.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "backup_fixture.h"
#include "common/cp932.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/file_peek.h"
#include "settings/backup_files.h"
#include "support/case_printer.h"
#include "support/damaged_files.h"
#include "support/file_holders.h"
#include "support/other_writer.h"
#include "support/unanswering_files.h"
#include "support/unwritable_folder.h"

namespace {

using backuptest::BackupTest;
using backuptest::putBytes;
using Call = ui::RecordingShellProcedures::Call;

const QString kStem = QStringLiteral("shift_db_20240415_0930");

void typeKey(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
}

TEST_F(BackupTest, OpensOnAnEmptyFolderWithNothingSelected) {
  open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("バックアップ"));
  EXPECT_EQ(w->lstBackup->count(), 0);
  EXPECT_EQ(w->lblBackup->text(), QStringLiteral("バックアップファイルは存在しません！"));
  EXPECT_FALSE(w->frEdit->isVisible());
  EXPECT_FALSE(w->cmd削除->isEnabled());
  EXPECT_FALSE(w->cmd復元->isEnabled());
  EXPECT_EQ(w->NewBackupStem(), kStem);
  EXPECT_EQ(w->cmbData[0]->currentText(), QStringLiteral(" 1"));
  EXPECT_EQ(w->cmbData[1]->currentText(), QStringLiteral(" 5"));
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(db::Cn().State(), db::adStateClosed);
}

// The message after a manual backup: the file backed up and the copy made.
QString backedUp(const QString& file, const QString& copy) {
  return QStringLiteral(":手動バックアップ完了！\r\n\r\n既定のデータベース\r\n　") + file +
         QStringLiteral("\r\nを [ ") + copy + QStringLiteral(" ] として保存しました。");
}

TEST_F(BackupTest, ManualBackupIsNamedFromTheStemAndHoldsTheSameRows) {
  open();
  w->cmdSave->click();
  const QString first = kStem + QStringLiteral(".mde");
  ASSERT_TRUE(QFileInfo(inFolder(first)).isFile());
  EXPECT_EQ(contentOf(inFolder(first)), contentOf(dbFile()));
  EXPECT_EQ(shown().last(), backedUp(dbFile(), first));
  EXPECT_EQ(w->txtSelect->text(), first);
  EXPECT_EQ(w->lblDate->text(), QStringLiteral("2024/04/15 09:30"));
  EXPECT_EQ(w->txtComment->text(), QString());
  EXPECT_EQ(
      w->lblBackup->text(),
      QStringLiteral("復元するバックアップファイルを選択して、[ 復元 ] ボタンをクリックして下さい。"
                     "\n現在のデータベースは\n[ shift_db_20240415_0930_x.mde ] "
                     "として保存されます。"));

  // A second one in the same minute.
  m_ui->clockMs += 20'000;
  w->cmdSave->click();
  const QString second = kStem + QStringLiteral("1.mde");
  EXPECT_EQ(listed(), QStringList({second, first}));
  EXPECT_EQ(w->txtSelect->text(), second);
  EXPECT_EQ(w->txtComment->text(), QStringLiteral("1"));
  EXPECT_TRUE(w->cmd復元->isEnabled());
  EXPECT_EQ(contentOf(inFolder(second)), contentOf(dbFile()));
}

// With a roster file open the program's own database is backed up, and the
// message names it, so that no one takes the copy for the roster file's.
TEST_F(BackupTest, ManualBackupWithARosterFileOpenNamesTheProgramsOwnDatabase) {
  const QString rosterFolder = m_dir.path() + QStringLiteral("/拡張シフト表");
  ASSERT_TRUE(QDir().mkpath(rosterFolder));
  ASSERT_EQ(db::CopyDatabaseFile(dbFile(), rosterFolder + QStringLiteral("/病棟.mde")), QString());
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(rosterFolder + QStringLiteral("/病棟.mde")));
    ASSERT_TRUE(cn.runNative(QStringLiteral("UPDATE T_動作_間 SET 時間 = 0")));
  }
  db::lockfile::releaseUnused();
  shell::state().DbPath = rosterFolder;
  shell::state().DbName = QStringLiteral("病棟.mde");
  open();
  QTest::mouseClick(w->cmdSave, Qt::LeftButton, {}, w->cmdSave->rect().center());

  const QString copy = kStem + QStringLiteral(".mde");
  EXPECT_EQ(shown(), QStringList{backedUp(dbFile(), copy)});
  EXPECT_EQ(contentOf(inFolder(copy)), contentOf(dbFile()));
  db::Connection cn;
  ASSERT_TRUE(cn.Open(inFolder(copy)));
  EXPECT_EQ(testdb::dump(cn, QStringLiteral("SELECT MIN(時間) FROM T_動作_間")),
            QStringList{QStringLiteral("1000")})
      << "the program's own database, not the roster file";
  cn.Close();
  db::lockfile::releaseUnused();
}

TEST_F(BackupTest, ManualBackupOfAMissingBaseShowsTheError) {
  open();
  ASSERT_TRUE(QFile::remove(dbFile()));
  w->cmdSave->click();
  EXPECT_EQ(shown(),
            QStringList({QStringLiteral("バックアップエラー:53 ファイルが見つかりません。")}));
  EXPECT_EQ(w->lstBackup->count(), 0);
}

TEST_F(BackupTest, RestoreRoundTrip) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString backup = inFolder(kStem + QStringLiteral(".mde"));
  {
    // An older backup: the upgrade at the restore adds what it lacks.
    db::Connection cn;
    ASSERT_TRUE(cn.Open(backup));
    ASSERT_TRUE(cn.runNative(QStringLiteral("drop table [T_翌日不可勤務]")));
  }
  const QStringList backupContent = contentOf(backup);
  ASSERT_EQ(db::CnOpen(), 0);
  exec(QStringLiteral("update T_ColorPalette set [補色] = 3 where [No] = 1"));
  exec(QStringLiteral("delete from T_ColorPalette where [No] > 20"));
  const QStringList changed = contentOf(dbFile());
  ASSERT_NE(changed, backupContent);

  m_ui->clockMs += 60'000;  // the kept copy carries the time of the list's refresh
  open();
  ASSERT_TRUE(w->selectName(kStem + QStringLiteral(".mde")));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd復元->click();

  EXPECT_EQ(m_ui->shown.front().title, QStringLiteral("バックアップファイルの復元"));
  EXPECT_EQ(m_ui->shown.front().text,
            QStringLiteral("バックアップデータベース [ shift_db_20240415_0930.mde ] を"
                           "「既定のデータベース」として復元します。\r\n\r\n"
                           "現在のデータベースは [ shift_db_20240415_0931_x.mde ] として "
                           "[ BackUp ] フォルダに保存されます。\r\n\r\nよろしいですか？"));
  EXPECT_EQ(m_ui->shown.front().style, ui::vbOKCancel | ui::vbDefaultButton2);
  EXPECT_EQ(shown().last(), QStringLiteral(":復元完了！"));
  db::CloseDb();
  EXPECT_EQ(contentOf(dbFile(), {QStringLiteral("T_翌日不可勤務")}), backupContent);
  EXPECT_TRUE(contentOf(dbFile()).contains(QStringLiteral("[T_翌日不可勤務]")));
  const QString kept = inFolder(QStringLiteral("shift_db_20240415_0931_x.mde"));
  EXPECT_EQ(contentOf(kept), changed);
  EXPECT_EQ(ui::recordingShellProcedures().calls,
            QList<Call>({{QStringLiteral("シフト保存確認"), {}},
                         {QStringLiteral("cmd勤務表クリア_Click"), {}},
                         {QStringLiteral("強制情報更新"), {QStringLiteral("False")}}}));
  EXPECT_EQ(w->txtSelect->text(), kStem + QStringLiteral(".mde"));
  EXPECT_EQ(listed(), QStringList({QStringLiteral("shift_db_20240415_0931_x.mde"),
                                   kStem + QStringLiteral(".mde")}));
  EXPECT_FALSE(filesIn(m_dir.path() + QStringLiteral("/Shift/App_Data"))
                   .join(u' ')
                   .contains(QStringLiteral(".copy-")));
}

TEST_F(BackupTest, CancelledRestoreChangesNothing) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QByteArray base = bytesOf(dbFile());
  open();
  ASSERT_TRUE(w->selectName(kStem + QStringLiteral(".mde")));
  w->cmd復元->click();  // Cancel is the default button
  EXPECT_EQ(bytesOf(dbFile()), base);
  EXPECT_EQ(listed(), QStringList({kStem + QStringLiteral(".mde")}));
  EXPECT_TRUE(ui::recordingShellProcedures().calls.isEmpty());
}

struct RefusedCase {
  const char* what;
  // Makes the backup file at the path; returns the copy to break off (1:
  // the backup's, 2: the kept copy's), 0 for none.
  std::function<int(const QString& path)> make;
  // What the refusal of a backup that is no sound database says of it, ""
  // for a copy that fails.
  const char* says = "";
  // What the refusal of a sound backup that the start would refuse says of
  // it, "" for none.
  const char* atStart = "";
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedRestoreTest : public BackupTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRestoreTest, LeavesTheBaseByteForByteAndShowsTheError) {
  const QString name = QStringLiteral("shift_db_20240101_0000-bad.mde");
  const int breakOff = GetParam().make(inFolder(name));
  if (HasFatalFailure()) return;
  db::CloseDb();
  const QByteArray base = bytesOf(dbFile());
  int copies = 0;
  if (breakOff > 0)
    db::setCopyStepHook([&](int pages) {
      if (pages <= 16) ++copies;  // the first step of a copy
      return copies != breakOff;
    });
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd復元->click();
  db::setCopyStepHook(nullptr);

  EXPECT_EQ(bytesOf(dbFile()), base);
  ASSERT_EQ(m_ui->shown.size(), 2u);
  EXPECT_EQ(m_ui->shown[1].title, QStringLiteral("バックアップエラー"));
  EXPECT_FALSE(m_ui->shown[1].text.isEmpty());
  // A short message; SQLite's findings on damaged pages go to the log.
  EXPECT_FALSE(m_ui->shown[1].text.contains(QStringLiteral("Page ")))
      << m_ui->shown[1].text.toStdString();
  // A backup that is no sound database is named as the user chose it, with
  // what is wrong with it and the advice to choose another; never a hidden
  // work file or SQLite's bare words.
  const QString& text = m_ui->shown[1].text;
  const QString lead = QStringLiteral(
                           "バックアップ '%1' は使えないため、復元しませんでした。"
                           "別のバックアップを選んで下さい。")
                           .arg(name);
  QStringList parts;
  if (*GetParam().says != 0)
    parts << lead
          << QStringLiteral("'%1' ").arg(inFolder(name)) + QString::fromUtf8(GetParam().says);
  if (*GetParam().atStart != 0)
    parts << lead << inFolder(name) + QString::fromUtf8(GetParam().atStart);
  for (const QString& part : parts) EXPECT_TRUE(text.contains(part)) << text.toStdString();
  if (!parts.isEmpty()) {
    for (const char* never : {".copy-", "malformed"})
      EXPECT_FALSE(text.contains(QString::fromUtf8(never))) << text.toStdString();
  }
  EXPECT_EQ(ui::recordingShellProcedures().calls,
            QList<Call>({{QStringLiteral("シフト保存確認"), {}}}));
  EXPECT_EQ(filesIn(folder()), QStringList({name}));
  EXPECT_FALSE(filesIn(m_dir.path() + QStringLiteral("/Shift/App_Data"))
                   .join(u' ')
                   .contains(QStringLiteral(".copy-")));
}

const RefusedCase kRefused[] = {
    {"AccessFileNamedMde",
     [](const QString& path) {
       QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
       jet.append(4076, '\x00');
       backuptest::putBytes(path, jet);
       return 0;
     },
     "は認識できないデータベース形式です。"},
    {"Empty",
     [](const QString& path) {
       backuptest::putBytes(path, {});
       return 0;
     },
     "は認識できないデータベース形式です。"},
    {"TruncatedCopy",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       QFile f(path);
       EXPECT_TRUE(f.resize(f.size() / 2));
       return 0;
     },
     "は壊れています。"},
    {"SqliteFileWithoutOurTables",
     [](const QString& path) {
       db::Connection cn;
       EXPECT_TRUE(cn.Create(path));
       EXPECT_TRUE(cn.runNative(QStringLiteral("create table notes (x int)")));
       cn.Close();
       db::lockfile::releaseUnused();
       return 0;
     },
     "はシフト表のデータベースではありません。 (T_設定値"},
    {"CopyOfTheBackupFailsMidway",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       return 1;
     }},
    {"KeptCopyFailsMidway",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       return 2;
     }},
    {"DamagedPages",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       EXPECT_EQ(testsupport::damagePages(path, QStringLiteral("T_勤務表")), QString());
       return 0;
     },
     "は壊れています。"},
    // The start would refuse it, and the backup window could then not be
    // reached to undo the restore.
    {"RosterDateOfAnotherType",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       EXPECT_EQ(testsupport::mistypeDate(path, QStringLiteral("T_勤務表")), QString());
       return 0;
     },
     "は壊れています。 (T_勤務表.日付 の型が正しくありません)"},
    {"PeriodDaysAsText",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       EXPECT_EQ(testsupport::periodFieldAsText(path, QStringLiteral("月日数")), QString());
       return 0;
     },
     "は壊れています。 (T_PrimeData.月日数 に数値でない値があります)"},
    // A saved query the start's upgrade cannot make (its name taken by an
    // index): every start after the restore would end.
    {"ASavedQueryTheStartCannotMake",
     [](const QString& path) {
       EXPECT_EQ(db::CopyDatabaseFile(testdb::templateFile(), path), QString());
       sqlite3* db = nullptr;
       EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
       EXPECT_EQ(sqlite3_exec(db, "DROP VIEW Q_予約; CREATE INDEX Q_予約 ON T_Work_予約 (Id)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
       sqlite3_close(db);
       return 0;
     },
     "", " には次のクエリがなく、作り直せませんでした。\r\nQ_予約 ("},
};
INSTANTIATE_TEST_SUITE_P(Cases, RefusedRestoreTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.what); });

// A backup that another program is writing when it is chosen is sound: the
// restore says that it is in use and to wait, not that it is damaged, and
// replaces nothing.
TEST_F(BackupTest, ARestoreFromABackupAnotherProgramIsWritingSaysItIsInUse) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  db::CloseDb();
  const QByteArray base = bytesOf(dbFile());
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  {
    const testsupport::OtherWriter writer(inFolder(name),
                                          "BEGIN EXCLUSIVE; UPDATE T_名簿 SET 氏名 = '書きかけ'");
    QTest::mouseClick(w->cmd復元, Qt::LeftButton, {}, w->cmd復元->rect().center());
  }

  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[1],
            QStringLiteral("バックアップエラー:3045 '%1' は使用中です。ほかのプログラムが"
                           "書き込みを終えてから、もう一度実行して下さい。")
                .arg(inFolder(name)));
  EXPECT_EQ(bytesOf(dbFile()), base);
  EXPECT_EQ(filesIn(folder()), QStringList({name}));
}

struct HolderCase {
  const char* what;
  const char* holds;  // the transaction another program keeps open on the base
};
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.what; }

class RestoreOverAHeldBase : public BackupTest, public testing::WithParamInterface<HolderCase> {};

// A base that another program reads or writes is in use for a restore too:
// a base put in its place would leave that program working on a file no
// longer there. The restore says so as for a backup in use, replaces and
// keeps nothing, and the other program's next step lands in the base.
TEST_P(RestoreOverAHeldBase, IsRefusedAsInUseAndTheHolderGoesOn) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  db::CloseDb();
  const QByteArray base = bytesOf(dbFile());
  testsupport::OtherProcessWriter holder(dbFile(), GetParam().holds,
                                         "UPDATE T_ColorPalette SET 補色 = 7 WHERE No = 1; COMMIT");
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmd復元, Qt::LeftButton, {}, w->cmd復元->rect().center());

  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[1],
            QStringLiteral("バックアップエラー:3045 '%1' は使用中です。ほかのプログラムが"
                           "書き込みを終えてから、もう一度実行して下さい。")
                .arg(dbFile()));
  EXPECT_EQ(bytesOf(dbFile()), base);
  EXPECT_EQ(filesIn(folder()), QStringList({name}));
  EXPECT_EQ(ui::recordingShellProcedures().calls,
            QList<Call>({{QStringLiteral("シフト保存確認"), {}}}));
  db::CloseDb();
  EXPECT_TRUE(holder.next()) << "the other program's next step";
  db::Connection cn;
  ASSERT_TRUE(cn.Open(dbFile())) << cn.error().text().toStdString();
  EXPECT_EQ(testdb::dump(cn, QStringLiteral("SELECT 補色 FROM T_ColorPalette WHERE No = 1")),
            QStringList{QStringLiteral("7")});
}

INSTANTIATE_TEST_SUITE_P(
    Holders, RestoreOverAHeldBase,
    testing::Values(HolderCase{"AReader", "BEGIN; SELECT COUNT(*) FROM T_ColorPalette"},
                    HolderCase{"ExclusiveBeforeItsFirstWrite", "BEGIN EXCLUSIVE"},
                    HolderCase{"AWriteUnderWay",
                               "BEGIN EXCLUSIVE; UPDATE T_ColorPalette SET 補色 = 5 WHERE No = 2"}),
    [](const auto& info) { return std::string(info.param.what); });

// A journal beside the base that holds nothing the base lacks (another
// program's, left empty) goes as the hold takes the base: the restore goes
// on.
TEST_F(BackupTest, RestoreOverABaseWithAnEmptyJournalBesideItGoesOn) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QStringList backupContent = contentOf(inFolder(kStem + QStringLiteral(".mde")));
  db::CloseDb();
  putBytes(dbFile() + QStringLiteral("-journal"), QByteArray(512, '\x00'));
  QString kept;
  EXPECT_EQ(settings::RestoreBackup(kStem + QStringLiteral(".mde"), kStem, &kept), QString());
  EXPECT_EQ(testsupport::sideFilesOf(dbFile()), QStringList());
  EXPECT_EQ(contentOf(dbFile()), backupContent);
}

// A journal that SQLite cannot play back into the base (a file that takes
// no write) would be played into the file that replaces it: the restore is
// refused, saying why and what to do, and neither the base nor its journal
// changes.
TEST_F(BackupTest, RestoreIsRefusedWhileAJournalThatCannotBePlayedBackLiesBesideTheBase) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  db::CloseDb();
  testsupport::leaveHotJournal(dbFile());
  if (HasFatalFailure()) return;
  const QByteArray base = bytesOf(dbFile());
  const QByteArray journal = bytesOf(dbFile() + QStringLiteral("-journal"));
  QString error;
  {
    // The file, as the folder's helper takes a folder's writes away.
    const testsupport::UnwritableFolder readOnly(dbFile());
    error = settings::RestoreBackup(kStem + QStringLiteral(".mde"), kStem, nullptr);
  }
  for (const QString& says :
       {dbFile() + QStringLiteral("-journal"), QStringLiteral("別のフォルダへ移してから")})
    EXPECT_TRUE(error.contains(says)) << error.toStdString();
  EXPECT_EQ(bytesOf(dbFile()), base);
  EXPECT_EQ(bytesOf(dbFile() + QStringLiteral("-journal")), journal);
  EXPECT_EQ(filesIn(folder()), QStringList({kStem + QStringLiteral(".mde")}));
}

// A backup whose journal SQLite cannot play back (a file that takes no
// write) is refused saying so, never called damaged.
TEST_F(BackupTest, ABackupWhoseJournalCannotBePlayedBackIsRefusedSayingWhy) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString backup = inFolder(kStem + QStringLiteral(".mde"));
  db::CloseDb();
  testsupport::leaveHotJournal(backup);
  if (HasFatalFailure()) return;
  const QByteArray base = bytesOf(dbFile());
  QString error;
  {
    const testsupport::UnwritableFolder readOnly(backup);
    error = settings::RestoreBackup(kStem + QStringLiteral(".mde"), kStem, nullptr);
  }
  EXPECT_FALSE(error.contains(QStringLiteral("壊れています"))) << error.toStdString();
  for (const QString& says :
       {backup + QStringLiteral("-journal"), QStringLiteral("書き込めないため")})
    EXPECT_TRUE(error.contains(says)) << error.toStdString();
  EXPECT_EQ(bytesOf(dbFile()), base);
}

// A base that another tool switched to WAL mode, and that no one has open,
// is no obstacle: within its hold it goes back to the rollback journal, is
// kept, and the backup takes its place.
TEST_F(BackupTest, RestoreOverABaseInWalModeRestoresTheBackup) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QStringList backupContent = contentOf(inFolder(kStem + QStringLiteral(".mde")));
  ASSERT_EQ(db::CnOpen(), 0);
  exec(QStringLiteral("update T_ColorPalette set [補色] = 3 where [No] = 1"));
  const QStringList changed = contentOf(dbFile());
  db::CloseDb();
  ASSERT_EQ(testsupport::writeWithSqlite(dbFile(), "PRAGMA journal_mode=wal"), QString());
  ASSERT_EQ(bytesOf(dbFile()).mid(18, 2), QByteArray("\x02\x02", 2));
  open();
  ASSERT_TRUE(w->selectName(kStem + QStringLiteral(".mde")));
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmd復元, Qt::LeftButton, {}, w->cmd復元->rect().center());

  EXPECT_EQ(shown().last(), QStringLiteral(":復元完了！"));
  db::CloseDb();
  EXPECT_EQ(testsupport::sideFilesOf(dbFile()), QStringList());
  EXPECT_EQ(contentOf(dbFile()), backupContent);
  EXPECT_EQ(contentOf(inFolder(kStem + QStringLiteral("_x.mde"))), changed);
}

// A backup as a program killed while writing it left it (its journal
// beside it), or whose last change another program committed to its WAL
// alone: the restore reads it as SQLite opens it, and restores it whole.
struct BackupKind {
  const char* name;
  void (*leave)(const QString& file);
  bool holdsStored;  // the change that the file's WAL alone held
};
void PrintTo(const BackupKind& k, std::ostream* os) { *os << k.name; }

class RestoreOfABackup : public BackupTest, public testing::WithParamInterface<BackupKind> {};

TEST_P(RestoreOfABackup, RestoresItWhole) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  const QStringList committed = contentOf(inFolder(name));
  db::CloseDb();
  GetParam().leave(inFolder(name));
  if (HasFatalFailure()) return;
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmd復元, Qt::LeftButton, {}, w->cmd復元->rect().center());

  EXPECT_EQ(shown().filter(QStringLiteral("壊れています")), QStringList());
  EXPECT_EQ(shown().last(), QStringLiteral(":復元完了！"));
  db::CloseDb();
  EXPECT_EQ(db::PeekText(dbFile(), QStringLiteral("select 説明 from T_PrimeData")) ==
                testsupport::kStored,
            GetParam().holdsStored);
  if (!GetParam().holdsStored) {
    EXPECT_EQ(contentOf(dbFile()), committed);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestoreOfABackup,
                         testing::Values(BackupKind{"WithTheJournalOfAKilledWrite",
                                                    testsupport::leaveHotJournal, false},
                                         BackupKind{"WithItsChangeOnlyInItsWal",
                                                    [](const QString& file) {
                                                      testsupport::leaveCommittedOnlyInWal(file);
                                                    },
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged base is the main reason to restore: it is kept aside as its
// bytes are, with its mode, and the backup takes its place.
TEST_F(BackupTest, RestoreOverABaseSqliteCannotReadKeepsItByteForByteAndItsMode) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QStringList backupContent = contentOf(inFolder(kStem + QStringLiteral(".mde")));
  db::CloseDb();
  const QByteArray damaged = testsupport::randomBytes(50000);
  ASSERT_TRUE(testsupport::writeBytes(dbFile(), damaged));
  ASSERT_EQ(::chmod(QFile::encodeName(dbFile()).constData(), 0664), 0);
  open();
  ASSERT_TRUE(w->selectName(kStem + QStringLiteral(".mde")));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd復元->click();

  EXPECT_EQ(shown().last(), QStringLiteral(":復元完了！"));
  EXPECT_EQ(bytesOf(inFolder(kStem + QStringLiteral("_x.mde"))), damaged);
  db::CloseDb();
  EXPECT_EQ(contentOf(dbFile()), backupContent);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dbFile()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// The open roster file is the program's file before and after: the restored
// base gives only its own settings.
// The restore replaces the base only: the roster and the conditions of the
// roster file open are left as they are shown.
TEST_F(BackupTest, RestoreWithARosterFileOpenKeepsThatFileOpenAndItsRosterAlone) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString rosterFile = m_dir.path() + QStringLiteral("/拡張シフト表/病棟.mde");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(rosterFile).absolutePath()));
  ASSERT_TRUE(QFile::copy(testdb::templateFile(), rosterFile));
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(rosterFile));
    ASSERT_TRUE(cn.runNative(QStringLiteral("update T_PrimeData set 作成年 = 2031")));
  }
  shell::state().DbPath = QFileInfo(rosterFile).absolutePath();
  shell::state().DbName = QFileInfo(rosterFile).fileName();
  ASSERT_EQ(db::CnOpen(), 0);
  open();
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(w->selectName(kStem + QStringLiteral(".mde")));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd復元->click();

  EXPECT_EQ(shown().last(), QStringLiteral(":復元完了！"));
  EXPECT_TRUE(db::Cn().isOpen());
  EXPECT_EQ(QFileInfo(db::Cn().path()).absoluteFilePath(),
            QFileInfo(rosterFile).absoluteFilePath());
  EXPECT_EQ(rows(QStringLiteral("select 作成年 from T_PrimeData")), QStringList{"2031"});
  EXPECT_TRUE(db::lockfile::isHeld(rosterFile));
  EXPECT_TRUE(ui::recordingShellProcedures().calls.isEmpty());
}

TEST_F(BackupTest, NamesShowTheirDateAndCommentNewestFirst) {
  const QStringList names = {"shift_db_20240301_1200.mde",   "shift_db_20240415_0930-abc.mde",
                             "shift_db_20240415_0930_x.mde", "shift_db_20240415_09301.mde",
                             "shift_db_20240415_0930.mde",   "short.mde"};
  for (const QString& n : names) putBytes(inFolder(n), "x");
  open();
  EXPECT_EQ(listed(),
            QStringList({"short.mde", "shift_db_20240415_0930_x.mde", "shift_db_20240415_09301.mde",
                         "shift_db_20240415_0930.mde", "shift_db_20240415_0930-abc.mde",
                         "shift_db_20240301_1200.mde"}));
  const std::vector<std::array<const char*, 3>> shownAs = {
      {"shift_db_20240415_0930-abc.mde", "2024/04/15 09:30", "abc"},
      {"shift_db_20240415_0930_x.mde", "2024/04/15 09:30", "x"},
      {"shift_db_20240415_09301.mde", "2024/04/15 09:30", "1"},
      {"shift_db_20240415_0930.mde", "2024/04/15 09:30", ""},
      {"short.mde", "", ""},
  };
  for (const auto& [name, date, comment] : shownAs) {
    SCOPED_TRACE(name);
    w->lstBackup->setCurrentRow(static_cast<int>(listed().indexOf(QString::fromUtf8(name))));
    EXPECT_EQ(w->txtSelect->text(), QString::fromUtf8(name));
    EXPECT_TRUE(w->frEdit->isVisible());
    EXPECT_EQ(w->lblDate->text(), QString::fromUtf8(date));
    EXPECT_EQ(w->txtComment->text(), QString::fromUtf8(comment));
  }
}

TEST_F(BackupTest, CommentRenamesTheFile) {
  putBytes(inFolder(QStringLiteral("shift_db_20240415_0930-abc.mde")), "x");
  open();
  const std::vector<std::pair<QString, QString>> steps = {
      {QStringLiteral("old"), QStringLiteral("shift_db_20240415_0930-old.mde")},
      {QString(), QStringLiteral("shift_db_20240415_0930.mde")},
      {QStringLiteral("4月 確定"), QStringLiteral("shift_db_20240415_0930-4月 確定.mde")},
  };
  for (const auto& [comment, renamed] : steps) {
    SCOPED_TRACE(comment.toStdString());
    ASSERT_TRUE(w->selectName(listed().value(0)));
    w->cmdEdit->click();
    EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("保存"));
    EXPECT_FALSE(w->txtComment->isReadOnly());
    EXPECT_TRUE(w->cmdCancel->isVisible());
    w->txtComment->setText(comment);
    w->cmdEdit->click();
    EXPECT_EQ(listed(), QStringList({renamed}));
    EXPECT_EQ(w->txtSelect->text(), renamed);
    EXPECT_EQ(w->txtComment->text(), comment);
    EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("編集"));
    EXPECT_TRUE(w->txtComment->isReadOnly());
    EXPECT_FALSE(w->cmdCancel->isVisible());
  }
  EXPECT_TRUE(shown().isEmpty());
}

TEST_F(BackupTest, CancelPutsTheCommentBack) {
  putBytes(inFolder(QStringLiteral("shift_db_20240415_0930-abc.mde")), "x");
  open();
  ASSERT_TRUE(w->selectName(QStringLiteral("shift_db_20240415_0930-abc.mde")));
  w->cmdEdit->click();
  w->txtComment->setText(QStringLiteral("changed"));
  w->cmdCancel->click();
  EXPECT_EQ(w->txtComment->text(), QStringLiteral("abc"));
  EXPECT_EQ(w->txtComment->toolTip(), QStringLiteral("編集する場合には [ 編集 ] ボタンをクリック"));
  EXPECT_EQ(listed(), QStringList({"shift_db_20240415_0930-abc.mde"}));
}

TEST_F(BackupTest, RefusedCharactersTypedOrPastedNeverReachTheName) {
  const QString name = QStringLiteral("shift_db_20240415_0930-abc.mde");
  putBytes(inFolder(name), "x");
  open();
  ASSERT_TRUE(w->selectName(name));
  w->cmdEdit->click();
  const QString refusal =
      QStringLiteral("使用不可:ファイル名として使用するため、\\ / : * ? \" < > | は不可");
  for (const QChar c : QStringLiteral("\\/:*?\"<>|")) {
    SCOPED_TRACE(QString(c).toStdString());
    m_ui->shown.clear();
    w->txtComment->setText(QStringLiteral("ab"));
    w->txtComment->setCursorPosition(1);
    typeKey(w->txtComment, 0, QString(c));
    EXPECT_EQ(w->txtComment->text(), QStringLiteral("ab"));
    EXPECT_EQ(shown(), QStringList({refusal}));
    // The same character pasted is refused when the comment is saved.
    m_ui->shown.clear();
    w->txtComment->setText(QStringLiteral("a") + c + u'b');
    w->cmdEdit->click();
    EXPECT_EQ(shown(), QStringList({refusal}));
    EXPECT_EQ(listed(), QStringList({name}));
    EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("保存"));
  }
  // Other characters are taken.
  w->txtComment->setText(QString());
  typeKey(w->txtComment, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(w->txtComment->text(), QStringLiteral("a"));
}

TEST_F(BackupTest, RenameOntoAnExistingNameIsRefusedAndReported) {
  for (const char* n : {"shift_db_20240415_0930-abc.mde", "shift_db_20240415_0930-OLD.mde"})
    putBytes(inFolder(QString::fromUtf8(n)), n);
  open();
  ASSERT_TRUE(w->selectName(QStringLiteral("shift_db_20240415_0930-abc.mde")));
  w->cmdEdit->click();
  w->txtComment->setText(QStringLiteral("old"));
  w->cmdEdit->click();
  ASSERT_EQ(shown().size(), 1);
  EXPECT_EQ(shown()[0], QStringLiteral("バックアップエラー:コメントを保存できません。\r\n"
                                       "[ shift_db_20240415_0930-old.mde ]\r\n\r\n"
                                       "58 既に同名のファイルが存在しています。"));
  EXPECT_EQ(bytesOf(inFolder(QStringLiteral("shift_db_20240415_0930-abc.mde"))),
            "shift_db_20240415_0930-abc.mde");
  EXPECT_EQ(bytesOf(inFolder(QStringLiteral("shift_db_20240415_0930-OLD.mde"))),
            "shift_db_20240415_0930-OLD.mde");
  EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("保存"));
}

TEST_F(BackupTest, DeleteAsksFirstAndTheDeleteKeyAsksTheSame) {
  const QString name = QStringLiteral("shift_db_20240415_0930.mde");
  putBytes(inFolder(name), "x");
  open();
  ASSERT_TRUE(w->selectName(name));
  const QString question = QStringLiteral(
      "バックファイル削除:shift_db_20240415_0930.mde を削除します。\r\n\r\nよろしいですか？");
  w->cmd削除->click();  // Cancel is the default button
  typeKey(w->lstBackup, Qt::Key_Delete);
  EXPECT_EQ(shown(), QStringList({question, question}));
  EXPECT_EQ(listed(), QStringList({name}));

  m_ui->msgBoxAnswers = {ui::vbOK};
  typeKey(w->lstBackup, Qt::Key_Delete);
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(inFolder(name)));
  EXPECT_FALSE(w->frEdit->isVisible());
  EXPECT_EQ(w->txtSelect->text(), QString());
  EXPECT_FALSE(w->cmd削除->isEnabled());
  EXPECT_FALSE(w->cmd復元->isEnabled());
}

TEST_F(BackupTest, FailedDeleteShowsNoMessageAndTheListStillShowsTheFile) {
  const QString name = QStringLiteral("shift_db_20240415_0930.mde");
  putBytes(inFolder(name), "x");
  ASSERT_TRUE(QFile::setPermissions(inFolder(name), QFileDevice::ReadOwner));
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd削除->click();
  EXPECT_EQ(shown().size(), 1);
  EXPECT_EQ(listed(), QStringList({name}));
  QFile::setPermissions(inFolder(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

class DeleteOfAHeldBackup : public BackupTest,
                            public testing::WithParamInterface<testsupport::FileHolder> {};

// A backup that another program is writing or reading, or that this program
// has open by another name, is not deleted: 削除 says that it is in use, the
// backup stays listed, and what its holder stores afterwards is in it.
TEST_P(DeleteOfAHeldBackup, IsRefusedAsInUseAndTheBackupStays) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  db::CloseDb();
  testsupport::HeldFile held(GetParam(), inFolder(name),
                             m_dir.path() + QStringLiteral("/held.mde"));
  open();
  ASSERT_TRUE(w->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::mouseClick(w->cmd削除, Qt::LeftButton, {}, w->cmd削除->rect().center());

  const QStringList boxes = shown();
  ASSERT_EQ(boxes.size(), 2) << boxes.join(u'\n').toStdString();
  EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("使用中:'%1' ").arg(inFolder(name))))
      << boxes[1].toStdString();
  EXPECT_EQ(listed(), QStringList{name});
  ASSERT_TRUE(QFileInfo(inFolder(name)).isFile());
  ASSERT_TRUE(held.goOn()) << "the holder's next step";
  EXPECT_EQ(db::PeekText(inFolder(name), QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Holders, DeleteOfAHeldBackup, testing::ValuesIn(testsupport::kFileHolders),
                         [](const auto& info) { return std::string(info.param.name); });

class CommentOnAHeldBackup : public BackupTest,
                             public testing::WithParamInterface<testsupport::FileHolder> {};

// A comment renames the backup: one that another program is writing or
// reading, or that this program has open by another name, keeps its name,
// the user is told it is in use, and what its holder stores afterwards is
// in it; no file takes the new name.
TEST_P(CommentOnAHeldBackup, IsRefusedAsInUseAndTheBackupKeepsItsName) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  const QString renamed = kStem + QStringLiteral("-final.mde");
  db::CloseDb();
  testsupport::HeldFile held(GetParam(), inFolder(name),
                             m_dir.path() + QStringLiteral("/held.mde"));
  open();
  ASSERT_TRUE(w->selectName(name));
  QTest::mouseClick(w->cmdEdit, Qt::LeftButton, {}, w->cmdEdit->rect().center());
  w->txtComment->setFocus();
  QTest::keyClicks(w->txtComment, QStringLiteral("final"));
  QTest::mouseClick(w->cmdEdit, Qt::LeftButton, {}, w->cmdEdit->rect().center());

  const QStringList boxes = shown();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("3045 '%1' ").arg(inFolder(name))))
      << boxes[0].toStdString();
  EXPECT_EQ(listed(), QStringList{name});
  EXPECT_FALSE(QFileInfo::exists(inFolder(renamed)));
  ASSERT_TRUE(held.goOn()) << "the holder's next step";
  EXPECT_EQ(db::PeekText(inFolder(name), QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Holders, CommentOnAHeldBackup,
                         testing::ValuesIn(testsupport::kFileHolders),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup whose last change another program committed to its WAL alone,
// and that no one has open: 削除 takes the WAL and its index with it, a
// comment gives the new name a file that holds the change; nothing stays
// under the old name either way.
struct WalBackupCase {
  const char* name;
  bool comment;  // else 削除
};
void PrintTo(const WalBackupCase& c, std::ostream* os) { *os << c.name; }

class BackupWithItsChangeOnlyInItsWal : public BackupTest,
                                        public testing::WithParamInterface<WalBackupCase> {};

TEST_P(BackupWithItsChangeOnlyInItsWal, GoesWhole) {
  ASSERT_EQ(settings::MakeManualBackup(kStem, nullptr), QString());
  const QString name = kStem + QStringLiteral(".mde");
  const QString renamed = kStem + QStringLiteral("-final.mde");
  db::CloseDb();
  testsupport::leaveCommittedOnlyInWal(inFolder(name));
  if (HasFatalFailure()) return;
  open();
  ASSERT_TRUE(w->selectName(name));
  if (GetParam().comment) {
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton, {}, w->cmdEdit->rect().center());
    w->txtComment->setFocus();
    QTest::keyClicks(w->txtComment, QStringLiteral("final"));
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton, {}, w->cmdEdit->rect().center());
  } else {
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(w->cmd削除, Qt::LeftButton, {}, w->cmd削除->rect().center());
  }

  EXPECT_EQ(shown().filter(QStringLiteral("3045")), QStringList());
  EXPECT_FALSE(QFileInfo::exists(inFolder(name)));
  EXPECT_EQ(testsupport::sideFilesOf(inFolder(name)), QStringList());
  if (!GetParam().comment) {
    EXPECT_EQ(filesIn(folder()), QStringList());
    return;
  }
  EXPECT_EQ(listed(), QStringList{renamed});
  EXPECT_TRUE(testsupport::fileItselfHoldsStored(inFolder(renamed)));
  EXPECT_EQ(db::PeekText(inFolder(renamed), QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Commands, BackupWithItsChangeOnlyInItsWal,
                         testing::Values(WalBackupCase{"Delete", false},
                                         WalBackupCase{"Comment", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupTest, SettingsShowTheStoredValuesAndWriteThemBack) {
  putBytes(inFolder(QStringLiteral("設定.txt")),
           cp932::encode(QStringLiteral("最小更新時間 = 7\r\n最大世代数 = 10\r\n")));
  open();
  EXPECT_EQ(w->cmbData[0]->currentText(), QStringLiteral(" 7"));
  EXPECT_EQ(w->cmbData[1]->currentText(), QStringLiteral(" 10"));
  // Keys typed into either list change nothing.
  for (QComboBox* c : w->cmbData)
    for (const auto& [key, text] : std::vector<std::pair<int, QString>>{
             {Qt::Key_3, QStringLiteral("3")}, {Qt::Key_Down, {}}, {Qt::Key_Backspace, {}}}) {
      typeKey(c, key, text);
      typeKey(c->lineEdit(), key, text);
    }
  EXPECT_EQ(w->cmbData[0]->currentText(), QStringLiteral(" 7"));
  EXPECT_EQ(w->cmbData[1]->currentText(), QStringLiteral(" 10"));
  const qint64 before = m_ui->clockMs;
  w->cmd保存->click();
  EXPECT_EQ(bytesOf(inFolder(QStringLiteral("設定.txt"))),
            cp932::encode(QStringLiteral("最小更新時間 = 7\r\n最大世代数 = 10\r\n")));
  EXPECT_GE(m_ui->clockMs - before, 500);
  EXPECT_EQ(shown(), QStringList({QStringLiteral(":変更完了！")}));

  // A value chosen from the list.
  w->cmbData[0]->setCurrentIndex(w->cmbData[0]->findText(QStringLiteral("12")));
  w->cmbData[1]->setCurrentIndex(w->cmbData[1]->findText(QStringLiteral(" 3")));
  w->cmd保存->click();
  const common::BackupSettingRead read = common::ReadBackupSetting();
  EXPECT_EQ(read.hours, 12);
  EXPECT_EQ(read.generations, 3);
}

class SettingsThatAnswerNothing : public BackupTest,
                                  public testing::WithParamInterface<testsupport::UnansweringFile> {
};

// Settings that cannot be read, or that a save broken off or a crash left
// without a setting, are told, and the defaults are offered in their place:
// 変更 writes them as a whole new file that the start reads, or, over a
// folder in the file's place, says how to get them written. The backups
// stay usable.
TEST_P(SettingsThatAnswerNothing, AreToldAndTheDefaultsWrittenOn変更) {
  const QString file = inFolder(QStringLiteral("設定.txt"));
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), file));
  putBytes(inFolder(QStringLiteral("shift_db_20240301_1200.mde")), "x");
  open();
  const QStringList texts = shown();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith(u"バックアップ:バックアップの設定を読み込めませんでした。"))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(file)) << texts[0].toStdString();
  EXPECT_EQ(w->cmbData[0]->currentText(), QStringLiteral(" 1"));
  EXPECT_EQ(w->cmbData[1]->currentText(), QStringLiteral(" 5"));
  for (QComboBox* c : w->cmbData) EXPECT_TRUE(c->isEnabled());
  EXPECT_TRUE(w->cmd保存->isEnabled());
  if (GetParam().folder) qttest::saveShot(w, "backup_settings_unreadable");
  QTest::mouseClick(w->cmd保存, Qt::LeftButton);
  if (GetParam().folder) {
    EXPECT_TRUE(QFileInfo(file).isDir());
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].contains(file)) << shown()[1].toStdString();
    EXPECT_TRUE(shown()[1].contains(QStringLiteral("削除するか名前を変えてから")))
        << shown()[1].toStdString();
  } else {
    EXPECT_EQ(bytesOf(file),
              cp932::encode(QStringLiteral("最小更新時間 = 1\r\n最大世代数 = 5\r\n")));
    EXPECT_EQ(shown().mid(1), QStringList({QStringLiteral(":変更完了！")}));
  }
  EXPECT_EQ(listed(), QStringList({QStringLiteral("shift_db_20240301_1200.mde")}));
  EXPECT_TRUE(w->cmdSave->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsThatAnswerNothing,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsWithASlip : public BackupTest,
                          public testing::WithParamInterface<testsupport::UnansweringFile> {};

// A key misspelt, a value that is no number or below 1: the window shows
// the setting it read, and the default in place of the one it could not,
// says which is which and names the line; 変更 writes what it shows.
TEST_P(SettingsWithASlip, ShowWhatWasReadAndNameTheLineNotRead) {
  const QString file = inFolder(QStringLiteral("設定.txt"));
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), file));
  open();
  const bool hoursSlipped = QString::fromUtf8(GetParam().told).contains(u"最小更新時間");
  EXPECT_EQ(w->cmbData[0]->currentText(),
            hoursSlipped ? QStringLiteral(" 1") : QStringLiteral(" 3"));
  EXPECT_EQ(w->cmbData[1]->currentText(),
            hoursSlipped ? QStringLiteral(" 7") : QStringLiteral(" 5"));
  const QStringList texts = shown();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(file)) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(QString::fromUtf8(GetParam().told))) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(hoursSlipped
                                    ? QStringLiteral("読み込めた設定：最大世代数 7 世代")
                                    : QStringLiteral("読み込めた設定：最小時間間隔 3 時間")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(hoursSlipped ? QStringLiteral("(既定値を表示)：最小時間間隔 1 時間")
                                             : QStringLiteral("(既定値を表示)：最大世代数 5 世代")))
      << texts[0].toStdString();
  QTest::mouseClick(w->cmd保存, Qt::LeftButton);
  EXPECT_EQ(bytesOf(file),
            cp932::encode(hoursSlipped ? QStringLiteral("最小更新時間 = 1\r\n最大世代数 = 7\r\n")
                                       : QStringLiteral("最小更新時間 = 3\r\n最大世代数 = 5\r\n")));
  EXPECT_EQ(common::ReadBackupSetting().unread, QString());
}

INSTANTIATE_TEST_SUITE_P(Slips, SettingsWithASlip,
                         testing::ValuesIn(testsupport::kBackupSettingSlips),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings that an editor on Linux saved in UTF-8, with LF line ends, are
// shown as they stand, and 変更 writes them as the program writes the file.
TEST_F(BackupTest, SettingsSavedInUtf8AreShownAndWrittenBackSound) {
  const QString file = inFolder(QStringLiteral("設定.txt"));
  putBytes(file, QStringLiteral("最小更新時間 = 3\n最大世代数 = 20\n").toUtf8());
  open();
  EXPECT_EQ(shown(), QStringList());
  EXPECT_EQ(w->cmbData[0]->currentText(), QStringLiteral(" 3"));
  EXPECT_EQ(w->cmbData[1]->currentText(), QStringLiteral(" 20"));
  QTest::mouseClick(w->cmd保存, Qt::LeftButton);
  EXPECT_EQ(bytesOf(file),
            cp932::encode(QStringLiteral("最小更新時間 = 3\r\n最大世代数 = 20\r\n")));
  EXPECT_EQ(shown(), QStringList({QStringLiteral(":変更完了！")}));
}

TEST_F(BackupTest, FolderAndHelpPagesOpen) {
  writeHelpBase();
  open();
  w->cmdOpenFolder->click();
  emit w->Label26->linkActivated(QStringLiteral("help"));
  emit w->Label2->linkActivated(QStringLiteral("help"));
  const QString manual = helpBase() + QStringLiteral("web_dl/orvalink/orvahelp/hosyu/backup/");
  EXPECT_EQ(m_ui->opened,
            QStringList({folder(), manual + QStringLiteral("index.html#backup-setting"),
                         manual + QStringLiteral("index.html#restore")}));
}

TEST_F(BackupTest, ClosingMarksNoChange) {
  open();
  ASSERT_EQ(db::CnOpen(), 0);
  shell::state().DataChanged = 0;
  w->cmdClose[1]->click();
  qttest::settle();
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(db::Cn().State(), db::adStateClosed);
}

TEST_F(BackupTest, WindowCanBeGrabbed) {
  for (const char* n : {"shift_db_20240301_1200.mde", "shift_db_20240415_0930-月末確定.mde",
                        "shift_db_20240414_0800_x.mde"})
    putBytes(inFolder(QString::fromUtf8(n)), "x");
  open();
  ASSERT_TRUE(w->selectName(QStringLiteral("shift_db_20240415_0930-月末確定.mde")));
  qttest::settle();
  const QImage shot = w->grab().toImage();
  EXPECT_EQ(shot.width(), w->width());
  qttest::saveShot(shot, "backup_window");
}

}  // namespace
