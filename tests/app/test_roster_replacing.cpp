// A roster not yet stored, and what replaces it: a new month chosen on the
// settings window's dates tab, another roster file opened, the base database
// opened again, the open database initialised, another shared data folder, a
// backup restored over the open database, an import from Quorvane. Each asks
// to store the roster first; Yes stores it under its own month, No goes on
// without it, Cancel changes nothing. What replaces nothing leaves the roster
// alone, and a roster that was cleared is no longer unsaved. A copy saved
// as a sample stores the roster first, and is not made when that fails.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <tuple>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/roster_files.h"
#include "app/sample_window.h"
#include "common/lock_file.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/period_store.h"
#include "settings/backup_files.h"
#include "settings/backup_window.h"
#include "settings/date_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/settings_windows.h"
#include "support/quorvane_source.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

class RosterReplacing : public apptest::MarkedRoster {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    if (HasFatalFailure()) return;
    model::MarkRosterUnsaved();
    m_roster = rosterById();
    m_ui->shown.clear();
  }
  QString path() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
  // The roster stored for April 2024 in the database file at `file`:
  // member 101's shift numbers.
  QString stored(const QString& file) const { return storedApril(file, "101"); }
  QString shown() const { return shiftNumbers(m_roster.value("101")); }
  bool asked() { return m_ui->titles("msgBox").contains("保存確認"); }

  QHash<QString, QStringList> m_roster;
};

// Per answer to the save question: whether the roster is stored and whether
// what replaces it goes on.
struct AnswerCase {
  const char* name;
  int answer;
  bool stores;
  bool goesOn;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

const auto kAnswers = ::testing::Values(AnswerCase{"Yes", ui::vbYes, true, true},
                                        AnswerCase{"No", ui::vbNo, false, true},
                                        AnswerCase{"Cancel", ui::vbCancel, false, false});
const auto kAnswerName = [](const auto& info) { return std::string(info.param.name); };

class MonthChange : public RosterReplacing, public ::testing::WithParamInterface<AnswerCase> {};

// May chosen from the month list on the dates tab of "各種設定", then 閉じる.
TEST_P(MonthChange, AsksBeforeTheNewMonthReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  const QString file = path();
  const QString before = stored(file);
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  m_ui->msgBoxAnswers = {c.answer};
  QString monthShown;
  qttest::whenShown<settings::frm動作設定>([&monthShown, &c](settings::frm動作設定* window) {
    QComboBox* month = window->date->cmb月;
    qttest::waitUntil([month] { return month->currentText() == "4"; },
                      "the dates tab to show April");
    QTest::keyClick(month, Qt::Key_F4);
    QAbstractItemView* list = month->view();
    qttest::waitUntil([list] { return list->isVisible(); }, "the month list to open");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(month->findText("5"), 0)).center());
    monthShown = month->currentText();
    qttest::saveShot(qttest::screenShot(), QStringLiteral("settings_dates_month_") + c.name);
    click(window->cmdClose[0]);
  });
  w->action(ctl::mnu作成日設定)->trigger();
  qttest::settle();
  ASSERT_EQ(db::CnOpen(), 0);

  EXPECT_TRUE(asked());
  EXPECT_EQ(monthShown, c.goesOn ? "5" : "4");
  EXPECT_EQ(rows("SELECT 作成月 FROM T_PrimeData"), QStringList{c.goesOn ? "5" : "4"});
  EXPECT_EQ(model::period().RosterMonth, c.goesOn ? 5 : 4);
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  // The month's conditions are kept under its own month.
  if (c.stores) {
    EXPECT_EQ(rows("SELECT 作成月 FROM [202404_T_PrimeData]"), QStringList{"4"});
  }
  EXPECT_EQ(shell::state().ShiftUnsaved != 0, !c.stores && !c.goesOn);
}

INSTANTIATE_TEST_SUITE_P(Answers, MonthChange, kAnswers, kAnswerName);

// Copies the database now open into "拡張シフト表" as `name`.
void copyToSampleFolder(const QString& name) {
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(QDir().mkpath(app::SampleFolder()));
  ASSERT_TRUE(db::Cn().backupTo(app::SampleFolder() + u'/' + name));
  db::lockfile::releaseAll();
}

class RosterFileOpening : public RosterReplacing,
                          public ::testing::WithParamInterface<AnswerCase> {};

// "作成例の読込": a.mde clicked in the chooser, then its OK button.
TEST_P(RosterFileOpening, AsksBeforeTheFileReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  copyToSampleFolder("a.mde");
  const QString base = path();
  const QString before = stored(base);
  m_ui->msgBoxAnswers = {c.answer};
  qttest::whenModal<app::frm作成例>([](app::frm作成例* chooser) {
    QListWidget* list = chooser->lst作成例;
    const QList<QListWidgetItem*> items = list->findItems("a.mde", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    click(chooser->cmd閉じる[0]);
  });
  w->action(ctl::mnu作成例の読込)->trigger();
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(shell::state().DbName, c.goesOn ? "a.mde" : "shift_db.mde");
  EXPECT_EQ(stored(base), c.stores ? shown() : before);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RosterFileOpening, kAnswers, kAnswerName);

// A roster file that is refused as damaged does not replace the roster:
// nothing is asked, and the roster stays shown and unsaved.
TEST_F(RosterReplacing, ADamagedRosterFileIsRefusedBeforeTheSaveQuestion) {
  ASSERT_TRUE(QDir().mkpath(app::SampleFolder()));
  QFile damaged(app::SampleFolder() + QStringLiteral("/a.mde"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a database");
  damaged.close();
  m_ui->msgBoxAnswers = {ui::vbNo};
  QString name = QStringLiteral("a.mde");
  EXPECT_FALSE(app::LoadSampleDb(name));
  EXPECT_FALSE(asked());
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
}

class BaseDatabaseOpening : public RosterReplacing,
                            public ::testing::WithParamInterface<AnswerCase> {};

// "既定のデータベース" from a roster file whose roster was made and not stored.
TEST_P(BaseDatabaseOpening, AsksBeforeTheBaseDatabaseReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  copyToSampleFolder("a.mde");
  QString name = "a.mde";
  ASSERT_TRUE(app::LoadSampleDb(name));
  markRoster();
  model::MarkRosterUnsaved();
  m_roster = rosterById();
  const QString file = path();
  const QString before = stored(file);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, c.answer};  // the switch, then the roster
  w->action(ctl::mnu既定のデータベース)->trigger();
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(shell::state().DbName, c.goesOn ? "shift_db.mde" : "a.mde");
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, BaseDatabaseOpening, kAnswers, kAnswerName);

// The backups that "新規作成（初期化）" made in `folder`.
QStringList newDbBackups(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("bk_*-初期化前*.mde")}, QDir::Files, QDir::Name);
}

class NewDbOverUnsaved : public RosterReplacing,
                         public ::testing::WithParamInterface<AnswerCase> {};

// "新規作成（初期化）" with the roster made and not stored: its backup holds
// the roster that Yes stored.
TEST_P(NewDbOverUnsaved, AsksBeforeTheDatabaseIsInitialised) {
  const AnswerCase& c = GetParam();
  const QString file = path();
  const QString before = stored(file);
  // The command's two questions, the roster's, its storing.
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, c.answer, ui::vbOK, ui::vbOK};
  w->action(ctl::mnu新規作成)->trigger();
  qttest::settle();

  EXPECT_TRUE(asked());
  const QString folder = m_dir.path() + QStringLiteral("/Shift/BackUp");
  const QStringList backups = newDbBackups(folder);
  ASSERT_EQ(backups.size(), c.goesOn ? 1 : 0);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
    EXPECT_EQ(stored(file), before);
    return;
  }
  EXPECT_EQ(stored(folder + u'/' + backups[0]), c.stores ? shown() : before);
  EXPECT_EQ(stored(file), QString());
}

INSTANTIATE_TEST_SUITE_P(Answers, NewDbOverUnsaved, kAnswers, kAnswerName);

// "作成例の読込": `name` clicked in the chooser, then its OK button.
void openFromChooser(const QString& name, app::frm勤務管理& control) {
  qttest::whenModal<app::frm作成例>([name](app::frm作成例* chooser) {
    QListWidget* list = chooser->lst作成例;
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    click(chooser->cmd閉じる[0]);
  });
  control.action(ctl::mnu作成例の読込)->trigger();
  qttest::settle();
}

// A roster file that cannot be written is refused after the save question:
// a roster given up at いいえ is still on the screen, and still unsaved. As
// the superuser writes everything, the opening runs in a child process that
// has given up the superuser's rights; a forked child cannot paint, so it
// opens the file by the routine that the chooser's OK runs.
TEST_F(RosterReplacing, ARosterFileRefusedAfterTheQuestionLeavesTheRosterUnsaved) {
  copyToSampleFolder("a.mde");
  const QString file = app::SampleFolder() + QStringLiteral("/a.mde");
  // Everything else stays the child's to read and write.
  ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
  for (QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), it.fileInfo().isDir() ? 0777 : 0666), 0);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        m_ui->msgBoxAnswers = {ui::vbNo};
        QString name = QStringLiteral("a.mde");
        const bool opened = app::LoadSampleDb(name);
        const bool refused = m_ui->texts("msgBox").join(u'\n').contains("に書き込めません。");
        std::_Exit(!opened && asked() && refused && shell::state().DbName == "shift_db.mde" &&
                           rosterById() == m_roster && shell::state().ShiftUnsaved != 0
                       ? 0
                       : 2);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(QFile::encodeName(file).constData(), 0644);
  ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
}

// "新規作成（初期化）" of a roster file, then the way back its last box names:
// the roster comes back, and the base database is never touched.
TEST_F(RosterReplacing, TheWayBackAfterInitialisingARosterFileOpensItsBackup) {
  copyToSampleFolder("a.mde");
  const QString base = path();
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::Cn().runNative("UPDATE T_名簿 SET 氏名 = '基' WHERE ID = 101"));
  const QString baseBefore =
      db::PeekText(base, "SELECT group_concat(ID || 氏名) FROM T_名簿").value_or("<unreadable>");
  const QString baseRoster = stored(base);
  m_ui->msgBoxAnswers = {ui::vbNo};
  openFromChooser("a.mde", *w);
  ASSERT_EQ(shell::state().DbName, "a.mde");
  markRoster();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const QString roster = stored(path());
  ASSERT_NE(roster, QString());
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  w->action(ctl::mnu新規作成)->trigger();
  qttest::settle();

  ASSERT_EQ(stored(path()), QString());
  const QStringList backups = newDbBackups(app::SampleFolder());
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(backups[0].startsWith("bk_a_"));
  const QStringList texts = m_ui->texts("msgBox");
  EXPECT_TRUE(texts.first().contains(backups[0] + "　の名前で、\r\n\r\n" + app::SampleFolder() +
                                     "　フォルダに保存されます。"))
      << texts.first().toStdString();
  const QString wayBack = m_ui->shown.back().text;
  EXPECT_EQ(m_ui->shown.back().title, "元に戻す方法");
  EXPECT_TRUE(wayBack.contains("[ファイル]メニュー → [拡張シフト表の読込]"))
      << wayBack.toStdString();
  EXPECT_TRUE(wayBack.contains(backups[0]));

  openFromChooser(backups[0], *w);
  EXPECT_EQ(shell::state().DbName, backups[0]);
  EXPECT_EQ(stored(path()), roster);
  EXPECT_EQ(db::PeekText(base, "SELECT group_concat(ID || 氏名) FROM T_名簿").value_or(""),
            baseBefore);
  EXPECT_EQ(stored(base), baseRoster);
  EXPECT_TRUE(QDir(m_dir.path() + QStringLiteral("/Shift/BackUp"))
                  .entryList({QStringLiteral("*_x*")}, QDir::Files)
                  .isEmpty());
}

// A data root beside the program holding a copy of the database now open,
// or `content` in its place.
QString makeSharedRoot(const QString& root, const QByteArray& content = {}) {
  EXPECT_TRUE(QDir().mkpath(root + QStringLiteral("/App_Data")));
  const QString file = root + QStringLiteral("/App_Data/Shift_Db.mde");
  if (content.isEmpty()) {
    EXPECT_EQ(db::CnOpen(), 0);
    EXPECT_TRUE(db::Cn().backupTo(file));
    db::lockfile::releaseAll();
  } else {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  return root;
}

// What share_path.txt names; "" when it is missing.
QByteArray sharedFolderNamed() {
  QFile f(shell::state().MyPath + QStringLiteral("/share_path.txt"));
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// The maintenance window on its first tab, its folder picker answering `folder`.
QPointer<settings::frm保守> openMaintenance(const QString& folder) {
  shell::state().TabNoToOpen = 0;
  QPointer<settings::frm保守> window = static_cast<settings::frm保守*>(settings::make保守());
  window->chooseFolder = [folder](const QString&, const QString&) { return folder; };
  window->resize(900, 650);
  window->show();
  qttest::settle();
  return window;
}

class SharedFolderSwitch : public RosterReplacing,
                           public ::testing::WithParamInterface<AnswerCase> {};

// "共有データベース指定" with a folder holding a sound database.
TEST_P(SharedFolderSwitch, AsksBeforeTheSharedDatabaseReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  const QString root = makeSharedRoot(m_dir.path() + QStringLiteral("/共有"));
  const QString file = path();
  const QString before = stored(file);
  const QPointer<settings::frm保守> window = openMaintenance(root);
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {c.answer};
  click(window->cmd共有データベース指定[0]);
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(shell::state().DbPath,
            c.goesOn ? root + QStringLiteral("/App_Data") : m_dir.path() + "/Shift/App_Data");
  EXPECT_EQ(shell::state().SharePath, c.goesOn ? root : m_dir.path() + "/Shift");
  EXPECT_EQ(sharedFolderNamed().isEmpty(), !c.goesOn);
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
  }
  delete window.data();
}

INSTANTIATE_TEST_SUITE_P(Answers, SharedFolderSwitch, kAnswers, kAnswerName);

// A shared folder whose database is damaged is refused before the question:
// the database open, the share file and the roster stay.
TEST_F(RosterReplacing, ADamagedSharedDatabaseIsRefused) {
  const QString root = makeSharedRoot(m_dir.path() + QStringLiteral("/共有"), "not a database");
  const QPointer<settings::frm保守> window = openMaintenance(root);
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  click(window->cmd共有データベース指定[0]);
  qttest::settle();

  EXPECT_FALSE(asked());
  EXPECT_TRUE(m_ui->texts("msgBox").join(u'\n').contains("を開けませんでした。"));
  EXPECT_EQ(shell::state().DbPath, m_dir.path() + "/Shift/App_Data");
  EXPECT_EQ(shell::state().SharePath, m_dir.path() + "/Shift");
  EXPECT_TRUE(sharedFolderNamed().isEmpty());
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
  delete window.data();
}

// The backup window with `name` selected, a manual backup made first.
QPointer<settings::frmバックアップ> openBackups(QString* name) {
  EXPECT_EQ(settings::MakeManualBackup(QStringLiteral("shift_db_20240401_0900"), name), QString());
  QPointer<settings::frmバックアップ> window =
      static_cast<settings::frmバックアップ*>(settings::makeバックアップ());
  window->resize(900, 650);
  window->show();
  qttest::settle();
  EXPECT_TRUE(window->selectName(*name));
  return window;
}

class BackupRestoring : public RosterReplacing, public ::testing::WithParamInterface<AnswerCase> {};

// "復元" over the base database now open: Yes stores the roster in the base
// that the restore keeps as the "_x" copy.
TEST_P(BackupRestoring, AsksBeforeTheRestoreReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  QString name;
  const QPointer<settings::frmバックアップ> window = openBackups(&name);
  const QString before = stored(path());
  m_ui->msgBoxAnswers = {ui::vbOK, c.answer, ui::vbOK, ui::vbOK};
  click(window->cmd復元);
  qttest::settle();

  EXPECT_TRUE(asked());
  const QStringList kept = QDir(m_dir.path() + QStringLiteral("/Shift/BackUp"))
                               .entryList({QStringLiteral("*_x*.mde")}, QDir::Files);
  ASSERT_EQ(kept.size(), c.goesOn ? 1 : 0);
  if (c.goesOn) {
    EXPECT_EQ(stored(m_dir.path() + "/Shift/BackUp/" + kept[0]), c.stores ? shown() : before);
    EXPECT_EQ(shell::state().ShiftUnsaved, 0);
  } else {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
  }
  delete window.data();
}

INSTANTIATE_TEST_SUITE_P(Answers, BackupRestoring, kAnswers, kAnswerName);

// A backup that the restore refuses replaces nothing: a roster given up at
// the question is still on the screen, and still unsaved.
TEST_F(RosterReplacing, ARefusedRestoreLeavesTheRosterUnsaved) {
  const QString name = QStringLiteral("shift_db_20240401_0800.mde");
  QFile junk(m_dir.path() + QStringLiteral("/Shift/BackUp/") + name);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(junk).absolutePath()));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a database");
  junk.close();
  const QPointer<settings::frmバックアップ> window =
      static_cast<settings::frmバックアップ*>(settings::makeバックアップ());
  window->show();
  qttest::settle();
  ASSERT_TRUE(window->selectName(name));
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbNo};
  click(window->cmd復元);
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(m_ui->shown.back().title, "バックアップエラー");
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
  delete window.data();
}

// After the switch to a shared folder whose database is spelled
// Shift_Db.mde, a restore replaces that file, the one open: it asks before
// it replaces the roster, Yes stores the roster in the copy it keeps, and
// no file of another spelling appears.
TEST_F(RosterReplacing, ARestoreAfterTheSwitchToASharedFolderReplacesItsDatabaseAndAsks) {
  const QString root = makeSharedRoot(m_dir.path() + QStringLiteral("/共有"));
  const QPointer<settings::frm保守> maintenance = openMaintenance(root);
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbNo};
  click(maintenance->cmd共有データベース指定[0]);
  qttest::settle();
  delete maintenance.data();
  ASSERT_EQ(path(), root + QStringLiteral("/App_Data/Shift_Db.mde"));
  markRoster();
  model::MarkRosterUnsaved();
  m_roster = rosterById();
  QString name;
  const QPointer<settings::frmバックアップ> window = openBackups(&name);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbYes, ui::vbOK, ui::vbOK};
  click(window->cmd復元);
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(m_ui->shown.back().text, "復元完了！");
  const QStringList kept =
      QDir(root + QStringLiteral("/BackUp")).entryList({QStringLiteral("*_x*.mde")}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(stored(root + QStringLiteral("/BackUp/") + kept[0]), shown());
  EXPECT_EQ(
      QDir(root + QStringLiteral("/App_Data")).entryList({QStringLiteral("*.md?")}, QDir::Files),
      QStringList{QStringLiteral("Shift_Db.mde")});
  delete window.data();
}

// With a roster file open the restore replaces the base database only: the
// roster file's unsaved roster stays as it is, nothing asked.
TEST_F(RosterReplacing, ARestoreWithARosterFileOpenLeavesItsRosterAlone) {
  copyToSampleFolder("a.mde");
  m_ui->msgBoxAnswers = {ui::vbNo};
  openFromChooser("a.mde", *w);
  ASSERT_EQ(shell::state().DbName, "a.mde");
  markRoster();
  model::MarkRosterUnsaved();
  m_roster = rosterById();
  QString name;
  const QPointer<settings::frmバックアップ> window = openBackups(&name);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK};
  click(window->cmd復元);
  qttest::settle();

  EXPECT_FALSE(asked());
  EXPECT_EQ(m_ui->shown.back().text, "復元完了！");
  EXPECT_EQ(shell::state().DbName, "a.mde");
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
  delete window.data();
}

// How a Quorvane import fails once the save question is answered: a source
// without groups fails at its third step, and a work copy of the database
// that cannot be made (its journal's name taken by a folder) stops it
// before the first.
struct QuorvaneFailure {
  const char* name;
  bool withGroups;
  bool copyBlocked;
  const char* title;  // of the box that tells the failure
};
void PrintTo(const QuorvaneFailure& f, std::ostream* os) { *os << f.name; }

class QuorvaneImportFailing
    : public RosterReplacing,
      public ::testing::WithParamInterface<std::tuple<AnswerCase, QuorvaneFailure>> {};

// "Quorvaneからインポート" that fails: the roster shown before is shown
// again, and a roster given up at No is still unsaved.
TEST_P(QuorvaneImportFailing, AsksFirstAndGivesTheRosterBack) {
  const auto& [c, failure] = GetParam();
  const QString folder = m_dir.path() + QStringLiteral("/Quorvane/病棟");
  ASSERT_TRUE(QDir().mkpath(folder));
  testsupport::QuorvaneSource source = testsupport::QuorvaneSource::complete();
  if (!failure.withGroups) source.tables.remove(QStringLiteral("T_グループ"));
  ASSERT_EQ(source.write(folder + QStringLiteral("/集計.mdb")), QString());
  const QString file = path();
  const QString before = stored(file);
  const QPointer<settings::frm保守> window = openMaintenance(folder);
  window->quorvaneHooks.available = [] { return true; };
  window->quorvaneHooks.convert = [&file, &failure](const QString& mdb, const QString& sqlite) {
    // The work copy takes the next free name after the converted source.
    if (failure.copyBlocked && !QDir().mkpath(file + QStringLiteral("_tmp1-journal")))
      return QStringLiteral("cannot block the copy");
    return QFile::copy(mdb, sqlite) ? QString() : QStringLiteral("copy failed");
  };
  m_ui->msgBoxAnswers = {ui::vbOK, c.answer, ui::vbOK, ui::vbOK};
  click(window->cmdInportDataFromBrisolt);
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(m_ui->titles("msgBox").contains(failure.title), c.goesOn);
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_EQ(shell::state().ShiftUnsaved != 0, !c.stores);
  delete window.data();
}

INSTANTIATE_TEST_SUITE_P(
    AnswersAndFailures, QuorvaneImportFailing,
    ::testing::Combine(kAnswers, ::testing::Values(QuorvaneFailure{"WithoutGroups", false, false,
                                                                   "インポート失敗"},
                                                   QuorvaneFailure{"WorkCopyRefused", true, true,
                                                                   "インポート中止"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// "作成例に保存(名前を付けて)" of debug mode whose store fails part-way: the
// failure is the last word, no copy is made, and the roster stays unsaved.
TEST_F(RosterReplacing, ASampleCopyWhoseStoreFailsIsNotMadeAndTheRosterStaysUnsaved) {
  ASSERT_TRUE(QDir().mkpath(app::SampleFolder()));
  const QString file = path();
  const QString before = stored(file);
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_勤務表 WHEN NEW.ID = 102 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  const QString chosen = apptest::saveAsSample(*w);

  const QStringList texts = m_ui->texts("msgBox");
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.last(), "データの追加に失敗しました！");
  EXPECT_FALSE(texts.contains("保存完了"));
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_EQ(stored(file), before);
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
}

struct ClearingCase {
  const char* name;
  std::function<void(app::frm勤務管理&, ui::ScriptedUi&)> clear;
};
void PrintTo(const ClearingCase& c, std::ostream* os) { *os << c.name; }

class RosterClearing : public RosterReplacing,
                       public ::testing::WithParamInterface<ClearingCase> {};

// A roster cleared holds nothing to store: closing asks nothing and stores
// nothing over the stored month.
TEST_P(RosterClearing, LeavesNothingUnsaved) {
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  model::MarkRosterUnsaved();
  QList<int> ends;
  common::setEndProgramHook([&ends](int code) { ends << code; });
  GetParam().clear(*w, *m_ui);
  qttest::settle();
  const QString file = path();
  const QString before = stored(file);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK};
  w->click(ctl::cmd閉じる);
  common::setEndProgramHook({});

  EXPECT_FALSE(asked());
  EXPECT_EQ(ends, QList<int>{0});
  EXPECT_EQ(stored(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RosterClearing,
    ::testing::Values(ClearingCase{"ClearButton",
                                   [](app::frm勤務管理& control, ui::ScriptedUi&) {
                                     control.click(ctl::cmd勤務表クリア);
                                   }},
                      ClearingCase{"InitialiseAll",
                                   [](app::frm勤務管理&, ui::ScriptedUi& ui) {
                                     const QPointer<settings::frm保守> window = openMaintenance({});
                                     ui.msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
                                     click(window->cmd全て初期化);
                                     qttest::settle();
                                     delete window.data();
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
