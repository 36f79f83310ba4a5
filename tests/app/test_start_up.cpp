// The start-up of the program in a program folder of its own, its failure
// exits, the roster file it opens, and the ways the program ends.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabBar>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "app/sample_window.h"
#include "app/start_up.h"
#include "app/start_up_fixture.h"
#include "common/cp932.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/db_password.h"
#include "db/first_db_fixture.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "qtui/grid_view.h"
#include "support/damaged_files.h"
#include "support/module_state.h"
#include "support/other_writer.h"
#include "support/unanswering_files.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/tally_tabs.h"

namespace {

namespace ctl = app::ctl;
using namespace Qt::StringLiterals;

using apptest::StartUp;

TEST_F(StartUp, AStartLogsBacksUpStoresTheRunFactsAndShowsTheWindows) {
  const QDateTime changed(QDate(2025, 12, 24), QTime(18, 30, 5));
  {
    QFile f(path(kDb));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(changed, QFileDevice::FileModificationTime);
  }
  put("log/log_result.txt", "x");
  ASSERT_TRUE(start());
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(boxes(), QStringList());

  for (const char* log : {"log/log.txt", "log/log_boot.txt", "log/TimeStamp.txt"})
    EXPECT_TRUE(QFileInfo(path(log)).size() > 0) << log;
  const QFileInfo copy(path("Shift/BackUp/shift_db_20260101_0900.mde"));
  ASSERT_TRUE(copy.isFile());
  EXPECT_EQ(copy.lastModified(), changed);

  const shell::ShellState& s = shell::state();
  EXPECT_EQ(s.MyVersion, "Ver1.00");
  EXPECT_EQ(s.InitMsg, "Tessaly　Ver1.00");
  EXPECT_EQ(s.Db_File, "shift_db");
  EXPECT_EQ(s.DbNameOrg, "shift_db.mde");
  EXPECT_EQ(s.SamplePath, path("作成例"));
  EXPECT_EQ(s.DebugMode, 0);
  EXPECT_FALSE(s.PcName.isEmpty());
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::MyVer).toString(), "Ver1.00");
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::AppPath).toString(), m_tmp.path());
  EXPECT_TRUE(db::lockfile::isHeld(path(kDb)));

  EXPECT_EQ(window->caption(), "Tessaly　Ver1.00");
  EXPECT_TRUE(window->isVisible());
  auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
  ASSERT_NE(roster, nullptr);
  EXPECT_TRUE(roster->isVisible());
  EXPECT_TRUE(window->menuEnabled(ctl::mnu実行結果ログ表示.toString(), -1));
  EXPECT_FALSE(window->menuEnabled(ctl::mnu実行結果注意ログ表示.toString(), -1));
  // The loads of the start-up may write the analysis log before the check.
  EXPECT_EQ(window->menuEnabled(ctl::mnu設定条件値ログ表示.toString(), -1),
            QFile::exists(path("log/log_analyze.txt")));
}

TEST_F(StartUp, WithTheNewestMonthAskedForAFileWithoutStoredRowsSaysSoAndStarts) {
  change([](db::Connection& cn) {
    ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_設定値 SET 最新シフト自動読込=-1")));
    ASSERT_TRUE(cn.Execute(QStringLiteral("DELETE FROM T_勤務表")));
  });
  ASSERT_TRUE(start());
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(boxes(), QStringList{shell::state().AppTitle + u"|データがありません！"_qs});
}

TEST_F(StartUp, FailureExitsShowTheirMessageAndEndTheProgram) {
  struct Case {
    const char* what;
    std::function<void(StartUp&)> arrange;
    const char* title;
    const char* textStart;
  };
  const Case cases[] = {
      {"F2 an unreachable network path",
       [](StartUp& t) { t.put("share_path.txt", "//nohost.invalid/share"); }, "無効な共有パス",
       "share_path.txt に設定されている共有パス\r\n\r\n　//nohost.invalid/share\r\n\r\n"
       "をお確かめ下さい。"},
      // The folder beside the program is not the one the file names.
      {"F2 a share_path.txt that cannot be read",
       [](StartUp& t) {
         ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), t.path("share_path.txt")));
       },
       "無効な共有パス", "共有パスの設定ファイルを読み込めません。"},
      {"F3 no database", [](StartUp& t) { QFile::remove(t.path(t.kDb)); }, "データベース無し", ""},
      {"F4 a second start", [](StartUp& t) { t.holdLock(); }, "使用中",
       "データベースは使用中です。\r\n\r\n"},
      {"F5 another password",
       [](StartUp& t) {
         t.change([](db::Connection& cn) { EXPECT_TRUE(db::setDbPassword(cn, "secret")); });
       },
       "再起動要", "再度、起動して下さい。"},
      {"F6 not a database", [](StartUp& t) { t.put(t.kDb, "plain text, no database"); },
       "ログインエラー", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    c.arrange(*this);
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbCancel};
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, QList<int>{1});
    ASSERT_FALSE(m_ui->shown.empty());
    const QStringList shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(
        shown.last().startsWith(QString::fromUtf8(c.title) + u'|' + QString::fromUtf8(c.textStart)))
        << shown.last().toStdString();
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(StartUp, TheMissingDatabaseAndTheInUseMessagesNameTheFile) {
  holdLock();
  EXPECT_FALSE(start());
  EXPECT_EQ(boxes().last(), "使用中|データベースは使用中です。\r\n\r\n" + path(kDb));
  restart();
  QFile::remove(path(kDb));
  EXPECT_FALSE(start());
  EXPECT_EQ(boxes().last(), "データベース無し|" + path(kDb) + "\r\n\r\nが見つかりません！");
}

// The database as its data root spells it (a shared folder's as the switch
// of the data root found it): the start opens that file, backs it up in the
// root's BackUp and keeps its name for every later use.
TEST_F(StartUp, TheDatabaseIsFoundAsItsDataRootSpellsIt) {
  const struct {
    const char* what;
    QString root, folder, name;
  } cases[] = {
      {"the program's own folder", u"Shift"_s, u"App_Data"_s, u"Shift_Db.mde"_s},
      {"a shared folder", u"共有"_s, u"App_Data"_s, u"Shift_Db.mde"_s},
      {"a shared folder in other letters", u"共有"_s, u"app_data"_s, u"SHIFT_DB.MDB"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    const QString folder = path(c.root + u'/' + c.folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::rename(path(kDb), folder + u'/' + c.name));
    if (c.root != u"Shift") put(u"share_path.txt"_s, path(c.root).toUtf8());
    ASSERT_TRUE(start());
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(boxes(), QStringList());
    const shell::ShellState& s = shell::state();
    EXPECT_EQ(s.DbBasePath, folder);
    EXPECT_EQ(s.DbNameOrg, c.name);
    EXPECT_EQ(s.DbName, c.name);
    EXPECT_TRUE(db::lockfile::isHeld(folder + u'/' + c.name));
    EXPECT_EQ(QDir(folder).entryList({u"*.md?"_s}, QDir::Files), QStringList{c.name});
    EXPECT_EQ(QDir(path(c.root + u"/BackUp"_s)).entryList({u"*.mde"_s}, QDir::Files).size(), 1);
  }
}

// share_path.txt naming a folder relative to the program folder, as an
// editor on Linux saves it (UTF-8, with its byte-order mark or without) or
// as the program writes it (Shift-JIS): the start opens that folder's
// database, from whatever folder the program is started.
TEST_F(StartUp, ARelativeSharedFolderStartsInEveryCode) {
  const QString root = u"共有データ"_s;
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + root.toUtf8()},
      {"UTF-8 with its mark and a line end", "\xEF\xBB\xBF" + root.toUtf8() + "\n"},
      {"UTF-8", root.toUtf8() + "\r\n"},
      {"Shift-JIS", cp932::encode(root)},
      {"UTF-16 with its mark", QByteArray(utf16.encode(root))},
      {"ASCII below the program folder", "Shift"},
  };
  ASSERT_NE(QDir::currentPath(), QDir(path({})).absolutePath());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    const QString folder = path(c.bytes == "Shift" ? u"Shift/App_Data"_s : root + u"/App_Data"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    if (folder != path(u"Shift/App_Data"_s)) {
      ASSERT_TRUE(QFile::rename(path(kDb), folder + u"/shift_db.mde"_s));
    }
    put(u"share_path.txt"_s, c.bytes);
    ASSERT_TRUE(start());
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(shell::state().DbBasePath, folder);
    EXPECT_TRUE(db::lockfile::isHeld(folder + u"/shift_db.mde"_s));
  }
}

// A lock file that cannot be made (here a folder stands in its way, as a
// read-only data folder refuses it to any account but the superuser's):
// the start says that the folder cannot be written, not that the database
// is in use.
TEST_F(StartUp, AFolderThatTakesNoLockFileIsNotCalledInUse) {
  ASSERT_TRUE(QDir().mkpath(db::lockfile::lockPathFor(path(kDb))));
  EXPECT_FALSE(start());
  EXPECT_EQ(ends, QList<int>{1});
  ASSERT_FALSE(boxes().isEmpty());
  EXPECT_TRUE(boxes().last().startsWith(u"書き込み不可|データベースのフォルダに書き込めません。"_s +
                                        u"\r\n\r\n"_s + path(u"Shift/App_Data"_s)))
      << boxes().last().toStdString();
}

// Hidden copies that a killed copy left, and the work copy of an import that
// was killed before its rename: gone after the start, which names the latter.
// A file of the user's named as the all-tables import once named its safety
// copy stays: the import makes none.
TEST_F(StartUp, LeftoversOfKilledCopiesAndImportsAreCleared) {
  const QStringList copies = {u"Shift/App_Data/.copy-a1B2c3"_s,
                              u"Shift/App_Data/.copy-a1B2c3-journal"_s,
                              u"Shift/BackUp/.copy-Zz9999"_s};
  for (const QString& name : copies) put(name, QByteArray(4096, 'x'));
  // A converted source of the Quorvane import and a half-made work copy.
  ASSERT_TRUE(QFile::copy(path(kDb), path(kDb) + u"_tmp"_s));
  put(kDb + u"_tmp1"_s, "half");
  const QStringList users = {u"Shift/App_Data/tmp_shift_db.mde"_s,
                             u"Shift/App_Data/tmp_shift_db.mde-journal"_s};
  for (const QString& name : users) put(name, "mine");
  const QByteArray database = [&] {
    QFile f(path(kDb));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  ASSERT_TRUE(start());
  for (const QString& name : copies) EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
  for (const QString& name : users)
    EXPECT_EQ(testsupport::readBytes(path(name)), "mine") << name.toStdString();
  EXPECT_FALSE(QFile::exists(path(kDb) + u"_tmp"_s));
  EXPECT_FALSE(QFile::exists(path(kDb) + u"_tmp1"_s));
  const QStringList shown = boxes();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(
      shown[0].startsWith(u"インポート未完了|Quorvaneからのインポートが途中で終了していました。"_s))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(path(kDb) + u"_tmp1"_s));
}

// A damaged database (or one that is no roster database) is refused with
// one message that names it, says what is wrong (the table and column that
// hold what the program cannot read) and names the newest good backup to
// put in its place; nothing reads or copies it, and the good automatic
// copies stay for that.
TEST_F(StartUp, ADamagedDatabaseIsRefusedOnceAndTheGoodCopiesStay) {
  for (const testsupport::DamagedDatabase& damaged : testsupport::damagedDatabases()) {
    SCOPED_TRACE(damaged.name);
    restart();
    QStringList good;
    for (int i = 0; i < 5; ++i) {
      good << u"shift_db_2025120%1_0800.mde"_s.arg(i + 1);
      QDir().mkpath(path(u"Shift/BackUp"_s));
      const QString copy = path(u"Shift/BackUp/"_s + good.last());
      ASSERT_TRUE(QFile::copy(testdb::templateFile(), copy));
      // Older than the database by more than the hours between copies.
      QFile f(copy);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(QDateTime(QDate(2025, 12, i + 1), QTime(8, 0)),
                    QFileDevice::FileModificationTime);
    }
    // The newest, but no database.
    put(u"Shift/BackUp/shift_db_20251231_0800.mde"_s, "plain text");
    ASSERT_EQ(damaged.make(path(kDb)), QString());
    const QByteArray bytes = testsupport::readBytes(path(kDb));
    m_ui->shown.clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, QList<int>{1});
    EXPECT_EQ(QDir(path(u"Shift/BackUp"_s)).entryList({u"*.mde"_s}, QDir::Files, QDir::Name),
              good + QStringList{u"shift_db_20251231_0800.mde"_s});
    EXPECT_EQ(testsupport::readBytes(path(kDb)), bytes);
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(u"ログインエラー|"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"'"_s + path(kDb) + u"' "_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(damaged.names))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(path(u"Shift/BackUp/"_s + good.last())))
        << shown[0].toStdString();
    EXPECT_FALSE(window->isVisible());
  }
}

class StartWithABackupSettingsFileThatAnswersNothing
    : public StartUp,
      public testing::WithParamInterface<testsupport::UnansweringFile> {};

// A backup settings file that is there but cannot be read, or that a save
// broken off left empty, says nothing of how many automatic copies to
// keep; nor does one with a slip (a key misspelt, a value 二十, 0 or -1):
// the start deletes none of the fifteen (the default keeps five), makes its
// own copy, says once why it kept them all, naming the file and the line,
// and goes on.
TEST_P(StartWithABackupSettingsFileThatAnswersNothing, DeletesNoAutomaticCopy) {
  QStringList copies;
  QDir().mkpath(path(u"Shift/BackUp"_s));
  for (int day = 1; day <= 15; ++day) {
    copies << u"shift_db_202512%1_0800.mde"_s.arg(day, 2, 10, QChar(u'0'));
    const QString copy = path(u"Shift/BackUp/"_s + copies.last());
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), copy));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2025, 12, day), QTime(8, 0)), QFileDevice::FileModificationTime);
  }
  {
    // The database changed after the newest copy by more than the hours.
    QFile f(path(kDb));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2025, 12, 24), QTime(18, 30)), QFileDevice::FileModificationTime);
  }
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path(u"Shift/BackUp/設定.txt"_s)));
  ASSERT_TRUE(start());
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(QDir(path(u"Shift/BackUp"_s)).entryList({u"*.mde"_s}, QDir::Files, QDir::Name),
            copies + QStringList{u"shift_db_20260101_0900.mde"_s});
  const QStringList shown = boxes();
  ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].contains(u"古い自動バックアップを削除しませんでした"_s))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(path(u"Shift/BackUp/設定.txt"_s))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::fromUtf8(GetParam().told))) << shown[0].toStdString();
  EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, StartWithABackupSettingsFileThatAnswersNothing,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Slips, StartWithABackupSettingsFileThatAnswersNothing,
                         testing::ValuesIn(testsupport::kBackupSettingSlips),
                         [](const auto& info) { return std::string(info.param.name); });

// A database that lacks its settings table: one message naming the table
// ends the start, as for any damaged database; no read of the table shows a
// box of its own.
TEST_F(StartUp, ADatabaseWithoutItsSettingsTableSaysSoOnceAndEnds) {
  exec(u"DROP TABLE T_PrimeData"_s);
  m_ui->shown.clear();
  EXPECT_FALSE(start());
  EXPECT_EQ(ends, QList<int>{1});
  const QStringList shown = boxes();
  ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].startsWith(u"ログインエラー|"_s)) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(u"T_PrimeData"_s)) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(u"正常なバックアップはありません。"_s)) << shown[0].toStdString();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(StartUp, OnlyADebugFileSkipsTheInUseCheck) {
  QDir().mkpath(path("debug"));
  holdLock();
  EXPECT_FALSE(start());
  EXPECT_EQ(shell::state().DebugMode, 0);
  restart();
  put("debug", "");
  holdLock();
  EXPECT_TRUE(start());
  EXPECT_EQ(shell::state().DebugMode, -1);
}

TEST_F(StartUp, TheRosterFileToOpenAndTheNameStoredForTheNextStart) {
  struct Case {
    const char* what;
    const char* commandLine;
    bool autoStart;
    const char* lastUsed;
    const char* opened;  // the database open after the start
    const char* stored;
    QStringList titles;  // of the message boxes
  };
  const QString hint = u"作成例読込完了"_s, missing = u"ファイル無し"_s;
  const Case cases[] = {
      {"a quoted name opens", "\"ward.mde\"", false, "", "ward.mde", "ward.mde", {hint}},
      {"the command line wins over the last one",
       "ward.mde",
       true,
       "old.mde",
       "ward.mde",
       "ward.mde",
       {hint}},
      {"without one the stored name is emptied", "", false, "old.mde", "shift_db.mde", "", {}},
      {"automatic start opens the last one", "", true, "old.mde", "old.mde", "old.mde", {hint}},
      {"a file that does not open is not stored",
       "broken.mde",
       false,
       "",
       "shift_db.mde",
       "",
       {shell::state().AppTitle}},
      {"a missing file is not stored", "gone.mde", false, "", "shift_db.mde", "", {missing}},
      {"a path is no bare name", "../../etc/ward.mde", false, "", "shift_db.mde", "", {missing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    putRosterFile(u"ward.mde"_s);
    putRosterFile(u"old.mde"_s);
    putRosterFile(u"broken.mde"_s, "plain text, no database");
    exec(u"update T_設定値 set 前回使用DB自動起動 = "_s + (c.autoStart ? "-1" : "0") +
         u", 前回使用DB = '"_s + c.lastUsed + u"'"_s);
    ASSERT_TRUE(start(QString::fromUtf8(c.commandLine)));
    EXPECT_EQ(shell::state().DbName, c.opened);
    EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), c.stored);
    EXPECT_EQ(shell::state().CommandLine, c.commandLine);
    QStringList titles;
    for (const QString& box : boxes()) titles << box.section(u'|', 0, 0);
    EXPECT_EQ(titles, c.titles);
  }
}

// With 次回から自動起動, a roster file of a name longer than a field of the
// settings takes (110 characters) opened from the file menu after another:
// the program's own database remembers the name whole, and the next start
// opens that file.
TEST_F(StartUp, ARosterFileOfALongNameIsOpenedAgainAtTheNextStart) {
  const QString first = u"第一病棟.mde"_s;
  const QString longName = u"第二病棟"_s + QString(102, u'w') + u".mde"_s;
  ASSERT_EQ(longName.size(), 110);
  putRosterFile(first);
  putRosterFile(longName);
  exec(u"update T_設定値 set 前回使用DB自動起動 = -1, 前回使用DB = '"_s + first + u"'"_s);
  ASSERT_TRUE(start());
  ASSERT_EQ(shell::state().DbName, first);
  bool chosen = false;
  qttest::whenModal<app::frm作成例>([&](app::frm作成例* chooser) {
    const QList<QListWidgetItem*> found = chooser->lst作成例->findItems(longName, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chooser->lst作成例->setCurrentItem(found.first());
    chooser->cmd閉じる[0]->click();
    chosen = true;
  });
  window->action(ctl::mnu作成例の読込)->trigger();
  qttest::settle();
  ASSERT_TRUE(chosen);
  ASSERT_EQ(shell::state().DbName, longName);
  EXPECT_TRUE(boxes().last().startsWith(u"作成例読込完了|"_s)) << boxes().join(u'\n').toStdString();
  EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), longName);

  ASSERT_TRUE(startAgain());
  EXPECT_EQ(shell::state().DbName, longName);
  EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), longName);
}

// A program folder whose path is longer than 255 characters: the start
// stores it whole as the folder of the last start.
TEST_F(StartUp, AProgramFolderOfALongPathIsStoredWhole) {
  const QString folder = path(QString(200, u'a') + u'/' + QString(100, u'b'));
  ASSERT_GT(folder.size(), 255);
  ASSERT_TRUE(QDir().mkpath(folder + u"/Shift/App_Data"_s));
  ASSERT_TRUE(QFile::copy(path(kDb), folder + u'/' + kDb));
  window = std::make_unique<app::frm勤務管理>();
  ASSERT_TRUE(app::Form_Initialize(*window, folder, {}));
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::AppPath).toString(), folder);
}

// A roster file with damaged pages, named on the command line or opened
// by itself as the file used last: one message names it, and the start goes
// on with the program's own database, which the next start opens too.
TEST_F(StartUp, ARefusedRosterFileLeavesTheProgramsOwnDatabaseOpen) {
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "used last" : "command line");
    restart();
    putRosterFile(u"ward.mde"_s);
    ASSERT_EQ(testsupport::damagePages(path(u"拡張シフト表/ward.mde"_s), u"T_勤務表"_s), QString());
    exec(u"update T_設定値 set 前回使用DB自動起動 = "_s + (automatic ? "-1" : "0") +
         u", 前回使用DB = 'ward.mde'"_s);
    m_ui->shown.clear();
    ASSERT_TRUE(start(automatic ? QString() : u"ward.mde"_s));
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shell::state().DbName, u"shift_db.mde"_s);
    EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), QString());
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(path(u"拡張シフト表/ward.mde"_s))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"は壊れています"_s)) << shown[0].toStdString();
    EXPECT_EQ(shown[0].contains(u"次回から自動起動"_s), automatic) << shown[0].toStdString();
  }
}

// Another program that reads the database, or has taken it for a write it
// has not made yet: every write of the start would fail. The program's own
// database ends the start after one message that says that it is in use; a
// roster file is refused with one such message, and the start goes on with
// the program's own database. No write fails, nothing reports a success.
TEST_F(StartUp, ADatabaseAnotherProgramReadsIsInUseOnceAtTheStart) {
  const QString ward = u"拡張シフト表/ward.mde"_s;
  const char* reads = "BEGIN; SELECT COUNT(*) FROM T_PrimeData";
  const char* aboutToWrite = "BEGIN IMMEDIATE";
  const struct {
    const char* what;
    QString file;
    const char* holds;
  } cases[] = {
      {"the program's own database read", kDb, reads},
      {"the program's own database about to be written", kDb, aboutToWrite},
      {"the roster file read", ward, reads},
      {"the roster file about to be written", ward, aboutToWrite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    putRosterFile(u"ward.mde"_s);
    const bool own = c.file == kDb;
    // In words: no error number.
    const QString inUse = u"'"_s + path(c.file) +
                          u"' は使用中です。ほかのプログラムが書き込みを終えてから、"
                          u"もう一度実行して下さい。"_s;
    {
      const testsupport::OtherProcessWriter other(path(c.file), c.holds);
      EXPECT_EQ(start(u"ward.mde"_s), !own);
    }
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    if (own) {
      EXPECT_EQ(ends, QList<int>{1});
      EXPECT_TRUE(shown[0].startsWith(u"ログインエラー|"_s + inUse + u"\r\n\r\nデータベース: "_s))
          << shown[0].toStdString();
    } else {
      EXPECT_TRUE(ends.isEmpty());
      EXPECT_EQ(shown[0],
                shell::state().AppTitle + u"|ward.mde を開けませんでした。\r\n\r\n"_s + inUse);
      EXPECT_EQ(shell::state().DbName, u"shift_db.mde"_s);
      EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), QString());
    }
    EXPECT_EQ(boxes(u"messageWindow"_s), QStringList());
  }
}

// A write that fails while a roster file opens (another program began to
// read it after the check) is the program's own bookkeeping: it is logged,
// never told as a bare error, and the start reports no success.
TEST_F(StartUp, ARosterFileWhoseWriteFailsWhileItOpensReportsNoSuccess) {
  putRosterFile(u"ward.mde"_s);
  std::optional<testsupport::OtherProcessWriter> other;
  m_ui->onDoEvents = [&] {
    if (!other && !m_ui->texts(u"splash"_s).filter(u"しばらくお待ち下さい"_s).isEmpty())
      other.emplace(path(u"拡張シフト表/ward.mde"_s), "BEGIN; SELECT COUNT(*) FROM T_PrimeData");
  };
  EXPECT_TRUE(start(u"ward.mde"_s));
  m_ui->onDoEvents = nullptr;
  ASSERT_TRUE(other.has_value());
  other.reset();
  const QString shown = boxes().join(u'\n');
  EXPECT_FALSE(shown.contains(u"テーブル／クエリオープンエラー"_s)) << shown.toStdString();
  EXPECT_TRUE(
      cp932::decode(testsupport::readBytes(path(u"log/log.txt"_s))).contains(u"DB更新失敗"_s))
      << "a write failed";
  EXPECT_FALSE(shown.contains(u"作成例読込完了"_s)) << shown.toStdString();
}

// An error raised while the program starts is reported as the handlers
// report one, never carried out of the start (the program would abort):
// before the database is open the start then ends, later it goes on.
TEST_F(StartUp, AnErrorRaisedWhileStartingIsReportedNotCarriedOut) {
  struct Case {
    const char* what;
    std::function<void(StartUp&)> arrange;
    const char* commandLine;
    bool started;
    const char* reported;
  };
  // A database whose newest stored month cannot be read: it passes every
  // check, and the start reads that month when asked to.
  const auto unreadableMonth = [](db::Connection& cn) {
    for (const char* sql :
         {"UPDATE T_設定値 SET 最新シフト自動読込 = -1",
          "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-01', 1)",
          "DROP VIEW Q_勤務表", "CREATE VIEW Q_勤務表 AS SELECT * FROM T_勤務表 WHERE 無い列 = 1"})
      EXPECT_TRUE(cn.runNative(QString::fromUtf8(sql))) << sql;
  };
  const char* missingParameter = "1 つ以上の必要なパラメータの値が設定されていません。";
  const Case cases[] = {
      // The first pending events run while the start checks its database.
      {"the start's events raise once",
       [](StartUp& t) {
         t.m_ui->onDoEvents = [raised = false]() mutable {
           if (!std::exchange(raised, true)) vb::raise(vb::errDeviceIO);
         };
       },
       "", false, "57 "},
      {"the newest stored month cannot be read", [&](StartUp& t) { t.change(unreadableMonth); }, "",
       true, missingParameter},
      {"the roster file's newest month cannot be read",
       [&](StartUp& t) {
         t.putRosterFile(u"ward.mde"_s);
         db::Connection cn;
         ASSERT_TRUE(cn.Open(t.path(u"拡張シフト表/ward.mde"_s)));
         unreadableMonth(cn);
         cn.Close();
         db::lockfile::releaseAll();
       },
       "ward.mde", true, missingParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    c.arrange(*this);
    m_ui->shown.clear();
    bool started = !c.started;
    EXPECT_NO_THROW(started = start(QString::fromUtf8(c.commandLine)));
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(ends, c.started ? QList<int>{} : QList<int>{1});
    EXPECT_EQ(window->isVisible(), c.started);
    const QStringList shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    // The report of the error that reached the start, after any box of the
    // routine that failed.
    EXPECT_TRUE(shown.last().contains(QString::fromUtf8(c.reported)))
        << shown.join(u"\n"_s).toStdString();
    if (!c.started) continue;
    // A roster file that raised is not kept open nor opened again.
    EXPECT_EQ(shell::state().DbName, u"shift_db.mde"_s);
    EXPECT_EQ(db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(), QString());
  }
}

TEST_F(StartUp, TheStoredTallyTabShowsItsGridAndOneOutOfRangeTheFirst) {
  for (const int stored : {0, -1, 7, 3}) {
    SCOPED_TRACE(stored);
    restart();
    exec(u"update T_設定値 set 集計表タブNo = "_s + QString::number(stored));
    ASSERT_TRUE(start());
    auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
    ASSERT_NE(roster, nullptr);
    const int shown = stored == 3 ? 2 : 0;
    EXPECT_EQ(roster->picMain->TabStrip1->currentIndex(), shown);
    // The tab's grid is on screen, the others are not.
    for (int i = 0; i < 4; ++i) {
      const QWidget* grid = roster->picMain->TallyGrids[static_cast<size_t>(i)];
      EXPECT_EQ(grid->isVisibleTo(roster), i == shown) << grid->objectName().toStdString();
      if (i == shown) {
        EXPECT_GT(grid->width(), 0);
      }
    }
  }
}

class ShutDown : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    ASSERT_TRUE(start());
    m_ui->shown.clear();
  }
  int snapshotTables() {
    db::Connection cn;
    EXPECT_TRUE(cn.Open(path(kDb)));
    const int n = testdb::dump(cn,
                               "select count(*) from sqlite_master where name like '20%\\_%' "
                               "escape '\\'")
                      .value(0)
                      .toInt();
    cn.Close();
    return n;
  }
};

TEST_F(ShutDown, TheCloseButtonAsksOnlyForAnUnsavedRoster) {
  struct Case {
    const char* what;
    bool unsaved;
    int answer;
    bool ended;
  };
  const Case cases[] = {
      {"saved: no question", false, 0, true},
      {"unsaved, Cancel keeps the program", true, ui::vbCancel, false},
      {"unsaved, No still stores the snapshots", true, ui::vbNo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    shell::state().ShiftUnsaved = c.unsaved ? -1 : 0;
    if (c.answer) m_ui->msgBoxAnswers = {c.answer};
    window->click(ctl::cmd閉じる);
    EXPECT_EQ(boxes().size(), c.unsaved ? 1 : 0);
    EXPECT_EQ(ends, c.ended ? QList<int>{0} : QList<int>{});
    EXPECT_EQ(db::lockfile::isHeld(path(kDb)), !c.ended);
    if (c.ended)
      EXPECT_GT(snapshotTables(), 0);
    else
      EXPECT_TRUE(window->isEnabled());
  }
}

// The close box of the control window, of the roster window, and 閉じる:
// one close. An unsaved roster is asked about; Cancel keeps the program as
// it was; No ends it with the snapshots stored and the file compacted.
TEST_F(ShutDown, EveryWayToCloseIsTheCloseButton) {
  struct Way {
    const char* what;
    void (*close)(app::frm勤務管理& window);
  };
  const Way ways[] = {
      {"閉じる", [](app::frm勤務管理& w) { w.button(ctl::cmd閉じる)->click(); }},
      {"the control window's close box", [](app::frm勤務管理& w) { qttest::closeByTitleBar(&w); }},
      {"the roster window's close box",
       [](app::frm勤務管理&) { qttest::closeByTitleBar(views::OpenSheetForm(u"frmMain"_s)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    restart();
    ASSERT_NE(views::OpenSheetForm(u"frmMain"_s), nullptr);
    // Pages left free in the file, which a compaction gives back.
    ASSERT_TRUE(db::Cn().runNative(
        u"CREATE TABLE 作業 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        u"WHERE i < 2000) SELECT i, printf('%0200d', i) AS t FROM n"_s));
    ASSERT_TRUE(db::Cn().runNative(u"DROP TABLE 作業"_s));
    shell::state().ShiftUnsaved = -1;
    m_ui->msgBoxAnswers = {ui::vbCancel};
    way.close(*window);
    qttest::settle();
    const QStringList asked = boxes();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(u"保存確認|"_s)) << asked[0].toStdString();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_NE(views::OpenSheetForm(u"frmMain"_s), nullptr);
    EXPECT_TRUE(db::lockfile::isHeld(path(kDb)));

    m_ui->msgBoxAnswers = {ui::vbNo};
    way.close(*window);
    qttest::settle();
    EXPECT_EQ(boxes(), QStringList({asked[0], asked[0]}));
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_FALSE(db::lockfile::isHeld(path(kDb)));
    EXPECT_GT(snapshotTables(), 0);
    db::Connection cn;
    ASSERT_TRUE(cn.Open(path(kDb)));
    EXPECT_EQ(testdb::dump(cn, "PRAGMA freelist_count").value(0), u"0"_s) << "compacted";
    cn.Close();
  }
}

}  // namespace
