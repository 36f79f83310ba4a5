// The roster database files: the chooser window over the folder
// "拡張シフト表", opening one of its files, returning to the base database,
// saving a copy and starting afresh after a backup. Each test works in a
// temporary program folder whose base database holds one period.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <optional>

#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "app/roster_files.h"
#include "app/sample_window.h"
#include "app/shell_stand_in.h"
#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/lunar_calendar.h"
#include "support/case_printer.h"
#include "support/damaged_files.h"
#include "support/file_holders.h"
#include "support/other_writer.h"
#include "support/period_db_fixture.h"
#include "views/input_dlg.h"

namespace {

using app::frm作成例;

const QDateTime kNow(QDate(2026, 4, 3), QTime(9, 5, 30));

class RosterFiles : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("parts"));
    ASSERT_TRUE(QFile::copy(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt",
                            model::LunarCalendarPath()));
    ASSERT_TRUE(QDir().mkpath(folder()));
    m_ui->startTime = kNow;
  }
  void TearDown() override {
    db::CnCloseAll();
    PeriodDb::TearDown();
  }

  QString folder() const { return app::SampleFolder(); }
  QString inFolder(const QString& name) const { return folder() + u'/' + name; }

  // A copy of the base database with its own description and first member.
  void makeRosterFile(const QString& name, const QString& description, const QString& member) {
    ASSERT_EQ(db::CnOpen(), 0);
    ASSERT_TRUE(db::Cn().backupTo(inFolder(name)));
    {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(inFolder(name)));
      ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_PrimeData SET 説明=?"), {description}));
      ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_名簿 SET 氏名=? WHERE ID=101"), {member}));
      cn.Close();
    }
    db::lockfile::releaseAll();
  }
  void makeTextFile(const QString& name) {
    QFile f(inFolder(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
  }
  QStringList files() const {
    return QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }
  static QStringList listed(const frm作成例& w) {
    QStringList names;
    for (int i = 0; i < w.lst作成例->count(); ++i) names << w.lst作成例->item(i)->text();
    return names;
  }
  static QString lastUsed() { return db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString(); }
  QStringList timeStamps() const {
    return common::MyFileRead(m_dir.path() + QStringLiteral("/log/TimeStamp.txt"))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // Moves the fake clock and waits for the window's timer to look at it.
  void advance(const frm作成例& w, qint64 ms) {
    m_ui->clockMs += ms;
    qttest::waitForTick(w.Timer1, "the chooser's timer to look at the clock");
  }
  static QString year(const QString& file) {
    return db::PeekText(file, QStringLiteral("SELECT 作成年 FROM T_PrimeData"))
        .value_or(QStringLiteral("<unreadable>"));
  }
  QString roster101() const {
    return db::PeekText(shell::state().DbPath + u'/' + shell::state().DbName,
                        QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID=101"))
        .value_or(QStringLiteral("<unreadable>"));
  }
};

// ---- The chooser window ---------------------------------------------------

TEST_F(RosterFiles, ChooserListsRosterFilesByNameAndShowsTheLastUsedOne) {
  makeRosterFile("b.mdb", "二病棟の例", "馬場");
  makeRosterFile("a.mde", "一病棟の例", "朝倉");
  makeTextFile("c.accdb");
  makeTextFile("d.txt");
  db::SetDtToBase(db::keys::T_設定値::前回使用DB, vb::Variant(QStringLiteral("b.mdb")));
  db::SetDtToBase(db::keys::T_設定値::前回使用DB自動起動, vb::Variant(true));

  frm作成例 w;
  EXPECT_EQ(listed(w), QStringList({"a.mde", "b.mdb"}));
  EXPECT_EQ(w.lst作成例->currentItem()->text(), "b.mdb");
  EXPECT_EQ(w.txt説明->toPlainText(), "二病棟の例");
  EXPECT_TRUE(w.chk次回自動起動->isChecked());
  EXPECT_EQ(w.windowTitle(), "拡張シフト表の読込");
  EXPECT_EQ(shell::state().SamplePath, folder());
  // Reading a description neither locks nor changes the file.
  EXPECT_FALSE(QFile::exists(inFolder("b.ldb")));

  w.cmdフォルダを開く->click();
  EXPECT_EQ(m_ui->opened, QStringList({folder()}));

  w.lst作成例->setCurrentRow(0);
  EXPECT_EQ(w.txt説明->toPlainText(), "一病棟の例");
  w.chk次回自動起動->setChecked(false);
  w.cmd閉じる[0]->click();
  EXPECT_EQ(conditions::inputDlgParam().InputDlgText.toString(), "a.mde");
  EXPECT_FALSE(db::GetDtFromBase(db::keys::T_設定値::前回使用DB自動起動).toBool());

  w.resize(640, 420);
  const QImage shot = w.grab().toImage();
  EXPECT_GE(shot.width(), 640);
  qttest::saveShot(shot, "roster_files");
}

// The chooser the file menu opens gives its name and leaves no window
// behind, whichever button closed it.
TEST_F(RosterFiles, ChooserAnswersAndGoes) {
  makeRosterFile("a.mde", "", "朝倉");
  for (int button : {0, 1}) {
    qttest::whenModal<frm作成例>([button](frm作成例* w) {
      w->lst作成例->setCurrentRow(0);
      w->cmd閉じる[button]->click();
    });
    frm作成例::choose();
    EXPECT_EQ(conditions::inputDlgParam().InputDlgText.toString(), button == 0 ? "a.mde" : "");
    qttest::settle();
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_EQ(dynamic_cast<frm作成例*>(top), nullptr) << "button " << button;
  }
}

TEST_F(RosterFiles, ChooserShowsTheDescriptionOfTheFileClickedOrReachedByKeys) {
  makeRosterFile("a.mde", "一病棟の例", "朝倉");
  makeRosterFile("b.mdb", "二病棟の例", "馬場");
  makeRosterFile("c.mde", "三病棟の例", "千葉");
  frm作成例 w;
  w.show();
  ASSERT_EQ(listed(w), QStringList({"a.mde", "b.mdb", "c.mde"}));
  QListWidget* list = w.lst作成例;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(w.txt説明->toPlainText(), "二病棟の例");
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(w.txt説明->toPlainText(), "三病棟の例");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(w.txt説明->toPlainText(), "一病棟の例");
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(w.txt説明->toPlainText(), "二病棟の例");
}

TEST_F(RosterFiles, ChooserCancelAndUnreadableDescriptionsLeaveEverythingAsItWas) {
  makeTextFile("broken.mde");
  db::SetDtToBase(db::keys::T_設定値::前回使用DB, vb::Variant(QStringLiteral("broken.mde")));
  frm作成例 w;
  EXPECT_EQ(w.lst作成例->currentItem()->text(), "broken.mde");
  EXPECT_EQ(w.txt説明->toPlainText(), "");
  EXPECT_EQ(common::MyFileRead(inFolder("broken.mde")), "not a database");
  conditions::inputDlgParam().InputDlgText = vb::Variant(QStringLiteral("old"));
  w.cmd閉じる[1]->click();
  EXPECT_EQ(conditions::inputDlgParam().InputDlgText.toString(), "");
}

TEST_F(RosterFiles, ChooserListsAFileCopiedInWithinTwoSeconds) {
  makeRosterFile("a.mde", "", "朝倉");
  frm作成例 w;
  EXPECT_EQ(listed(w), QStringList({"a.mde"}));
  ASSERT_TRUE(QFile::copy(inFolder("a.mde"), inFolder("new.mde")));
  advance(w, 1999);
  EXPECT_EQ(listed(w), QStringList({"a.mde"}));
  advance(w, 1);
  EXPECT_EQ(listed(w), QStringList({"a.mde", "new.mde"}));
  // Later copies too, once the folder changed since the last look.
  ASSERT_TRUE(QFile::copy(inFolder("a.mde"), inFolder("later.mdb")));
  advance(w, 2000);
  EXPECT_EQ(listed(w), QStringList({"a.mde", "later.mdb", "new.mde"}));
}

// A right-button command on the chosen file, its answers, and what is left.
struct FileCommandCase {
  const char* label;
  const char* command;  // "delete" or "rename"
  const char* chosen;
  std::vector<int> answers;  // message boxes
  QStringList typed;         // input boxes
  bool chosenIsOpen;         // the program works on the chosen file
  QStringList filesAfter;
  QStringList messages;  // message box titles, in order
};
void PrintTo(const FileCommandCase& c, std::ostream* os) { *os << c.label; }

class RosterFileCommands : public RosterFiles,
                           public ::testing::WithParamInterface<FileCommandCase> {};

TEST_P(RosterFileCommands, ActOnTheChosenFileOnly) {
  const FileCommandCase& c = GetParam();
  makeRosterFile("a.mde", "", "朝倉");
  makeRosterFile("b.mdb", "", "馬場");
  if (c.chosenIsOpen) {
    shell::state().DbPath = folder();
    shell::state().DbName = c.chosen;
  }
  frm作成例 w;
  w.lst作成例->setCurrentItem(w.lst作成例->findItems(c.chosen, Qt::MatchExactly).first());
  m_ui->msgBoxAnswers.assign(c.answers.begin(), c.answers.end());
  for (const QString& t : c.typed) m_ui->inputAnswers.push_back(t);
  if (QString::fromLatin1(c.command) == "delete")
    w.mnuDelete->trigger();
  else
    w.mnuRename->trigger();
  EXPECT_EQ(files(), c.filesAfter);
  EXPECT_EQ(listed(w), c.filesAfter);
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), c.messages);
}

const QString kTitle = QStringLiteral("Tessaly");
INSTANTIATE_TEST_SUITE_P(
    Cases, RosterFileCommands,
    ::testing::Values(
        FileCommandCase{
            "DeleteConfirmed", "delete", "b.mdb", {ui::vbOK}, {}, false, {"a.mde"}, {"削除確認"}},
        FileCommandCase{"DeleteCancelled",
                        "delete",
                        "b.mdb",
                        {ui::vbCancel},
                        {},
                        false,
                        {"a.mde", "b.mdb"},
                        {"削除確認"}},
        FileCommandCase{"DeleteOfTheOpenFileRefused",
                        "delete",
                        "a.mde",
                        {ui::vbOK},
                        {},
                        true,
                        {"a.mde", "b.mdb"},
                        {"削除確認", kTitle}},
        FileCommandCase{"RenameConfirmed",
                        "rename",
                        "b.mdb",
                        {ui::vbOK},
                        {"e.mde"},
                        false,
                        {"a.mde", "e.mde"},
                        {"リネーム確認"}},
        FileCommandCase{"RenameCancelledAtTheConfirmation",
                        "rename",
                        "b.mdb",
                        {ui::vbCancel},
                        {"e.mde"},
                        false,
                        {"a.mde", "b.mdb"},
                        {"リネーム確認"}},
        FileCommandCase{"RenameOntoAnExistingFileAsksAgain",
                        "rename",
                        "b.mdb",
                        {ui::vbOK, ui::vbOK, ui::vbOK},
                        {"a.mde", "f.mdb"},
                        false,
                        {"a.mde", "f.mdb"},
                        {"リネーム確認", kTitle, "リネーム確認"}},
        FileCommandCase{"RenameOutOfTheFolderRefused",
                        "rename",
                        "b.mdb",
                        {ui::vbOK, ui::vbOK},
                        {"../x.mde"},
                        false,
                        {"a.mde", "b.mdb"},
                        {"リネーム確認", kTitle}},
        FileCommandCase{"RenameToAnotherKindRefused",
                        "rename",
                        "b.mdb",
                        {ui::vbOK, ui::vbOK},
                        {"b.txt"},
                        false,
                        {"a.mde", "b.mdb"},
                        {"リネーム確認", kTitle}},
        FileCommandCase{"RenameOfTheOpenFileRefused",
                        "rename",
                        "a.mde",
                        {ui::vbOK, ui::vbOK},
                        {"z.mde"},
                        true,
                        {"a.mde", "b.mdb"},
                        {"リネーム確認", kTitle}}),
    [](const auto& info) { return std::string(info.param.label); });

// The right-button commands that change the file itself.
enum class FileChange { Delete, Rename };
const char* fileChangeName(FileChange c) { return c == FileChange::Delete ? "Delete" : "Rename"; }
void PrintTo(FileChange c, std::ostream* os) { *os << fileChangeName(c); }

// Chooses `name` in the window and gives the command as the user does,
// answering its questions (the new name "renamed.mde").
void changeFile(frm作成例& w, ui::ScriptedUi& ui, const QString& name, FileChange change) {
  w.lst作成例->setCurrentItem(w.lst作成例->findItems(name, Qt::MatchExactly).first());
  ui.msgBoxAnswers = {ui::vbOK};
  if (change == FileChange::Delete) {
    w.mnuDelete->trigger();
    return;
  }
  ui.inputAnswers = {QStringLiteral("renamed.mde")};
  w.mnuRename->trigger();
}

class CommandOnAHeldRosterFile
    : public RosterFiles,
      public ::testing::WithParamInterface<std::tuple<FileChange, testsupport::FileHolder>> {};

// A roster file that another program is writing or reading (in WAL mode
// too), or that this program has open by another name, is neither deleted
// nor renamed: the command says that it is in use, the file stays listed
// under its name, no file takes the new name, and what its holder stores
// afterwards is in it.
TEST_P(CommandOnAHeldRosterFile, IsRefusedAsInUseAndTheFileStays) {
  const auto& [change, holder] = GetParam();
  makeRosterFile("a.mde", "", "朝倉");
  makeRosterFile("b.mdb", "", "馬場");
  db::CnCloseAll();
  testsupport::HeldFile held(holder, inFolder("a.mde"), m_dir.path() + QStringLiteral("/held.mde"));
  frm作成例 w;
  changeFile(w, *m_ui, "a.mde", change);

  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")),
            QStringList({change == FileChange::Delete ? "削除確認" : "リネーム確認", "使用中"}));
  const QStringList shown = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("'%1' ").arg(inFolder("a.mde"))))
      << shown[1].toStdString();
  // Beside them, the journal of a write under way.
  EXPECT_TRUE(files().contains("a.mde"));
  EXPECT_FALSE(QFileInfo::exists(inFolder("renamed.mde")));
  EXPECT_EQ(listed(w), QStringList({"a.mde", "b.mdb"}));
  ASSERT_TRUE(held.goOn()) << "the holder's next step";
  EXPECT_EQ(db::PeekText(inFolder("a.mde"), QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Holders, CommandOnAHeldRosterFile,
                         ::testing::Combine(::testing::Values(FileChange::Delete,
                                                              FileChange::Rename),
                                            ::testing::ValuesIn(testsupport::kFileHolders)),
                         [](const auto& info) {
                           return std::string(fileChangeName(std::get<0>(info.param))) + "Of" +
                                  std::get<1>(info.param).name;
                         });

class RosterFileWithItsChangeOnlyInItsWal : public RosterFiles,
                                            public ::testing::WithParamInterface<FileChange> {};

// A roster file whose last change another program committed to its WAL
// alone, and that no one has open: 削除 takes the WAL and its index with
// it, 名前の変更 gives the new name a file that holds the change itself;
// nothing stays under the old name either way.
TEST_P(RosterFileWithItsChangeOnlyInItsWal, GoesWhole) {
  makeRosterFile("a.mde", "", "朝倉");
  db::CnCloseAll();
  testsupport::leaveCommittedOnlyInWal(inFolder("a.mde"));
  if (HasFatalFailure()) return;
  frm作成例 w;
  changeFile(w, *m_ui, "a.mde", GetParam());

  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")),
            QStringList{GetParam() == FileChange::Delete ? "削除確認" : "リネーム確認"});
  EXPECT_FALSE(QFileInfo::exists(inFolder("a.mde")));
  EXPECT_EQ(testsupport::sideFilesOf(inFolder("a.mde")), QStringList());
  if (GetParam() == FileChange::Delete) {
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    return;
  }
  EXPECT_EQ(listed(w), QStringList{"renamed.mde"});
  EXPECT_TRUE(testsupport::fileItselfHoldsStored(inFolder("renamed.mde")));
  EXPECT_EQ(db::PeekText(inFolder("renamed.mde"), QStringLiteral("select 説明 from T_PrimeData")),
            testsupport::kStored);
}

INSTANTIATE_TEST_SUITE_P(Changes, RosterFileWithItsChangeOnlyInItsWal,
                         ::testing::Values(FileChange::Delete, FileChange::Rename),
                         [](const auto& info) { return std::string(fileChangeName(info.param)); });

TEST_F(RosterFiles, EmptyFolderGivesAnEmptyAnswerAndNothingHappens) {
  const QString before = shell::state().DbName;
  qttest::whenModal<QDialog>([](QDialog* d) {
    auto* w = dynamic_cast<frm作成例*>(d);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lst作成例->count(), 0);
    w->cmd閉じる[0]->click();
  });
  QString chosen;
  app::LoadSampleDb(chosen);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(shell::state().DbName, before);
  EXPECT_TRUE(m_ui->texts("splash").isEmpty());
  EXPECT_TRUE(m_ui->texts("msgBox").isEmpty());
}

// ---- Opening, returning, saving, starting afresh --------------------------

TEST_F(RosterFiles, LoadSampleDbOpensTheFileAndRemembersIt) {
  makeRosterFile("a.mde", "", "朝倉");
  QString name = QStringLiteral("a.mde");
  EXPECT_TRUE(app::LoadSampleDb(name));
  EXPECT_EQ(shell::state().DbPath, folder());
  EXPECT_EQ(shell::state().DbName, "a.mde");
  EXPECT_EQ(model::period().MemberList(1, model::membercol::氏名).toString(), "朝倉");
  EXPECT_EQ(lastUsed(), "a.mde");
  QStringList stamps;
  for (const QString& line : timeStamps()) stamps << line.section(u' ', -1);
  EXPECT_EQ(stamps, QStringList({"強制情報更新", "過去結果読込", "更新履歴消去"}));
  EXPECT_EQ(m_ui->shown.back().title, "作成例読込完了");
}

TEST_F(RosterFiles, WithTheNewestMonthLoadedAtOnceNoHintIsShown) {
  struct Case {
    const char* file;
    bool storedRows;
    int month;             // of the period open afterwards
    QStringList messages;  // message box texts
  };
  // The files hold April 2024 and, with rows, stored months up to March,
  // whose conditions were not kept.
  const Case cases[] = {
      {"rows.mde",
       true,
       3,
       {"2024年03月の条件データは保存されていません。\r\n"
        "現在の条件データが引き続き使用されます。"}},
      {"norows.mde", false, 4, {"データがありません！"}},
  };
  for (const Case& c : cases) {
    makeRosterFile(c.file, "", "朝倉");
    db::Connection cn;
    ASSERT_TRUE(cn.Open(inFolder(c.file)));
    ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE T_設定値 SET 最新シフト自動読込=-1")));
    if (!c.storedRows) {
      ASSERT_TRUE(cn.Execute(QStringLiteral("DELETE FROM T_勤務表")));
    }
    cn.Close();
    db::lockfile::releaseAll();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    m_ui->shown.clear();
    QString name = QString::fromUtf8(c.file);
    EXPECT_TRUE(app::LoadSampleDb(name));
    EXPECT_EQ(shell::state().DbName, name);
    EXPECT_EQ(lastUsed(), name);
    EXPECT_EQ(model::period().RosterMonth, c.month);
    EXPECT_EQ(m_ui->texts("msgBox"), c.messages);
  }
}

TEST_F(RosterFiles, TheControlWindowRunsTheSwitchesThroughItsShell) {
  makeRosterFile("a.mde", "", "朝倉");
  apptest::ShellStandIn w;
  ASSERT_TRUE(w.ChangeDb(folder(), "a.mde"));
  EXPECT_EQ(shell::state().DbName, "a.mde");
  EXPECT_EQ(w.calls, QStringList({"強制情報更新(False)"}));
  EXPECT_FALSE(w.ChangeDb(folder(), "missing.mde"));
  EXPECT_EQ(shell::state().DbName, "a.mde");

  m_ui->msgBoxAnswers = {ui::vbOK};
  w.action(app::ctl::mnu既定のデータベース)->trigger();
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(w.caption(), "Tessaly");
  EXPECT_EQ(model::period().MemberList(1, model::membercol::氏名).toString(), "青木");
}

struct RefusedName {
  const char* label;
  const char* name;
};
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }
class LoadSampleDbRefuses : public RosterFiles,
                            public ::testing::WithParamInterface<RefusedName> {};

TEST_P(LoadSampleDbRefuses, AndKeepsTheOpenDatabase) {
  makeRosterFile("a.mde", "", "朝倉");
  makeTextFile("broken.mde");
  makeTextFile("c.accdb");
  QString name = QString::fromUtf8(GetParam().name);
  EXPECT_FALSE(app::LoadSampleDb(name));
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(roster101(), "青木");
  EXPECT_EQ(lastUsed(), "");
  EXPECT_FALSE(m_ui->texts("msgBox").isEmpty());
  EXPECT_EQ(common::MyFileRead(inFolder("broken.mde")), "not a database");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSampleDbRefuses,
    ::testing::Values(RefusedName{"Missing", "missing.mde"}, RefusedName{"OtherKind", "c.accdb"},
                      RefusedName{"ParentFolder", "../Shift/App_Data/shift_db.mde"},
                      RefusedName{"Absolute", "/tmp/a.mde"}, RefusedName{"Pattern", "*.mde"},
                      RefusedName{"NotADatabase", "broken.mde"}),
    [](const auto& info) { return std::string(info.param.label); });

// A roster file that the start's checks of a database refuse: one message
// that names the file and says why, no reading of it, and the database open
// before stays open and unchanged.
struct RefusedFile {
  const char* label;
  // Makes the file from a sound roster file at the path ("" or why not).
  std::function<QString(const QString& path)> spoil;
  const char* why;
};
void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.label; }
// What a damaged or foreign file's message advises, and no other's.
const QString kReplaceAdvice =
    QStringLiteral("正常なコピーがあれば、このファイルと置き換えて下さい。");
class LoadSampleDbChecks : public RosterFiles, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(LoadSampleDbChecks, RefuseWithOneMessageNamingTheFileAndWhy) {
  makeRosterFile("a.mde", "", "朝倉");
  ASSERT_EQ(GetParam().spoil(inFolder("a.mde")), QString());
  db::lockfile::releaseAll();
  const QByteArray bytes = testsupport::readBytes(inFolder("a.mde"));
  m_ui->shown.clear();
  QString name = QStringLiteral("a.mde");
  EXPECT_FALSE(app::LoadSampleDb(name));
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(roster101(), "青木");
  EXPECT_EQ(lastUsed(), "");
  const QStringList shown = m_ui->texts("msgBox");
  ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].contains(inFolder("a.mde"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::fromUtf8(GetParam().why))) << shown[0].toStdString();
  EXPECT_FALSE(shown[0].contains("shift_db.mde")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(kReplaceAdvice)) << shown[0].toStdString();
  EXPECT_EQ(testsupport::readBytes(inFolder("a.mde")), bytes);
}

const auto dropTable = [](const char* table) {
  return [table](const QString& path) {
    db::Connection cn;
    if (!cn.Open(path)) return cn.error().text();
    const bool dropped = cn.runNative(QStringLiteral("DROP TABLE ") + QString::fromUtf8(table));
    cn.Close();
    return dropped ? QString() : QStringLiteral("not dropped");
  };
};

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSampleDbChecks,
    ::testing::Values(
        RefusedFile{"Empty",
                    [](const QString& p) {
                      return testsupport::writeBytes(p, {}) ? QString() : QStringLiteral("no");
                    },
                    "認識できないデータベース形式です"},
        RefusedFile{"NotADatabase",
                    [](const QString& p) {
                      return testsupport::writeBytes(p, "not a database") ? QString()
                                                                          : QStringLiteral("no");
                    },
                    "認識できないデータベース形式です"},
        RefusedFile{"WithoutItsSettingsTable", dropTable("T_PrimeData"),
                    "T_PrimeData がありません"},
        RefusedFile{"WithoutItsRosterTable", dropTable("T_勤務表"), "T_勤務表 がありません"},
        RefusedFile{"PeriodDaysAsText",
                    [](const QString& p) {
                      return testsupport::periodFieldAsText(p, QStringLiteral("月日数"));
                    },
                    "T_PrimeData.月日数 に数値でない値があります"},
        RefusedFile{"RosterPagesDamaged",
                    [](const QString& p) {
                      return testsupport::damagePages(p, QStringLiteral("T_勤務表"));
                    },
                    "は壊れています"}),
    [](const auto& info) { return std::string(info.param.label); });

// A roster file that another copy of the program is writing when it is
// opened: after the usual wait it is refused as in use, without the advice
// to replace it, which would throw good data away; once written it opens.
TEST_F(RosterFiles, AFileAnotherProgramIsWritingIsInUseNotDamaged) {
  makeRosterFile("a.mde", "", "朝倉");
  db::lockfile::releaseAll();
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(inFolder("a.mde")).constData(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE T_名簿 SET 氏名 = '朝倉二'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  m_ui->shown.clear();
  QString name = QStringLiteral("a.mde");
  EXPECT_FALSE(app::LoadSampleDb(name));
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  const QStringList shown = m_ui->texts("msgBox");
  ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("'%1' は使用中です。").arg(inFolder("a.mde"))))
      << shown[0].toStdString();
  for (const QString& never : {QStringLiteral("壊れています"), kReplaceAdvice})
    EXPECT_FALSE(shown[0].contains(never)) << shown[0].toStdString();
  ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_TRUE(app::LoadSampleDb(name));
  EXPECT_EQ(shell::state().DbName, "a.mde");
}

// An import into a roster file that the end of the program broke off left
// its work files beside it: opening the file removes them, as the start does
// for the program's own database, so that no copy of the staff data stays
// behind. A roster file of the user's named "tmp_a.mde" (once the name of the
// all-tables import's safety copy, which it makes no more) stays.
TEST_F(RosterFiles, OpeningAFileRemovesWhatABrokenOffImportLeft) {
  makeRosterFile("a.mde", "", "朝倉");
  makeRosterFile("tmp_a.mde", "", "田村");
  const QByteArray users = testsupport::readBytes(inFolder("tmp_a.mde"));
  const QStringList leftovers = {"a.mde_tmp", "a.mde_tmp1"};
  for (const QString& name : leftovers)
    ASSERT_TRUE(testsupport::writeBytes(inFolder(name), "staff data"));
  QString name = QStringLiteral("a.mde");
  ASSERT_TRUE(app::LoadSampleDb(name));
  for (const QString& left : leftovers)
    EXPECT_FALSE(QFile::exists(inFolder(left))) << left.toStdString();
  EXPECT_EQ(files(), QStringList({"a.ldb", "a.mde", "tmp_a.mde"}));
  EXPECT_EQ(testsupport::readBytes(inFolder("tmp_a.mde")), users);
}

// A roster file that the user may not write: the message names that file
// (not the program's own database, which the user writes) and why. As the
// superuser writes everything, the open runs in a child process that has
// given up the superuser's rights.
TEST_F(RosterFiles, AFileThatCannotBeWrittenIsRefusedWithWhy) {
  makeRosterFile("a.mde", "", "朝倉");
  for (const QString& path : {m_dir.path(), folder(), m_dir.path() + QStringLiteral("/Shift")})
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
  for (const QString& own : {QFileInfo(dbFile()).path(), dbFile()})
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(inFolder("a.mde")).constData(), 0444), 0);
  const QString expected =
      QStringLiteral("データベース '%1' に書き込めません。").arg(inFolder("a.mde"));
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        QString name = QStringLiteral("a.mde");
        const bool opened = app::LoadSampleDb(name);
        const QStringList shown = m_ui->texts("msgBox");
        std::_Exit(!opened && shown.size() == 1 && shown[0].contains(expected) &&
                           !shown[0].contains("shift_db.mde") && !shown[0].contains(kReplaceAdvice)
                       ? 0
                       : 2);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(QFile::encodeName(inFolder("a.mde")).constData(), 0644);
  ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
}

struct DefaultCase {
  const char* label;
  int answer;
  const char* dbName;
  const char* lastUsed;
};
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.label; }
class DefaultDbAnswer : public RosterFiles, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultDbAnswer, DecidesWhichDatabaseStaysOpen) {
  makeRosterFile("a.mde", "", "朝倉");
  QString name = QStringLiteral("a.mde");
  app::LoadSampleDb(name);
  m_ui->msgBoxAnswers = {GetParam().answer};
  app::DefaultDb();
  EXPECT_EQ(shell::state().DbName, GetParam().dbName);
  EXPECT_EQ(lastUsed(), GetParam().lastUsed);
  EXPECT_EQ(model::period().MemberList(1, model::membercol::氏名).toString(),
            GetParam().answer == ui::vbOK ? "青木" : "朝倉");
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultDbAnswer,
                         ::testing::Values(DefaultCase{"Ok", ui::vbOK, "shift_db.mde", ""},
                                           DefaultCase{"Cancel", ui::vbCancel, "a.mde", "a.mde"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RosterFiles, SaveSampleDbOffersAnUntitledNameAndItsCopyOpens) {
  QString offered;
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    offered = QFileInfo(d->selectedFiles().value(0)).fileName();
    QMetaObject::invokeMethod(d, "accept");
  });
  app::SaveSampleDb();
  EXPECT_EQ(offered, "無題_202604030905.mde");
  ASSERT_TRUE(QFile::exists(inFolder("無題_202604030905.mde")));
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList({"保存完了"}));
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  QString name = QStringLiteral("無題_202604030905.mde");
  app::LoadSampleDb(name);
  EXPECT_EQ(shell::state().DbName, name);
  EXPECT_EQ(model::period().MemberList(1, model::membercol::氏名).toString(), "青木");
}

// A name completed with ".mde" that names a file: the question whether to
// overwrite it decides. 「いいえ」 writes nothing; 「はい」 replaces the file
// with a copy that opens, and says it saved.
TEST_F(RosterFiles, SaveSampleDbReplacesAFileOnlyWhenTheUserSaysSo) {
  for (const int answer : {ui::vbNo, ui::vbYes}) {
    SCOPED_TRACE(answer == ui::vbYes ? "はい" : "いいえ");
    makeTextFile("無題_202604030905.mde");
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {answer};
    qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(inFolder("無題_202604030905"));
      QMetaObject::invokeMethod(d, "accept");
    });
    app::SaveSampleDb();
    const QStringList boxes = m_ui->texts("msgBox");
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].endsWith("上書きしますか？")) << boxes[0].toStdString();
    if (answer == ui::vbYes) {
      EXPECT_EQ(boxes, (QStringList{boxes[0], "保存完了"}));
      EXPECT_TRUE(
          common::MyFileRead(inFolder("無題_202604030905.mde")).startsWith("SQLite format 3"));
    } else {
      EXPECT_EQ(boxes.size(), 1);
      EXPECT_EQ(common::MyFileRead(inFolder("無題_202604030905.mde")), "not a database");
    }
  }
}

// 作成例に保存 onto a roster file that another program has open through
// SQLite (in a write transaction, its journal beside the file; reading it;
// or killed in a write that had begun to reach the file, its hot journal
// left): refused before anything is written, 「はい」 to the replace question
// notwithstanding. Both files and the journal stay byte for byte as they
// were, and the writer's commit stands.
struct HeldTargetCase {
  const char* label;
  const char* sql;
  bool killed;
};
void PrintTo(const HeldTargetCase& c, std::ostream* os) { *os << c.label; }
class SaveSampleOntoAFileInUse : public RosterFiles,
                                 public ::testing::WithParamInterface<HeldTargetCase> {};

TEST_P(SaveSampleOntoAFileInUse, IsRefusedWritingNothing) {
  const HeldTargetCase& c = GetParam();
  makeRosterFile("held.mde", "", "朝倉");
  const QString target = inFolder("held.mde");
  const auto stored = [this] {
    return db::PeekText(dbFile(), QStringLiteral("SELECT count(*) || '/' || COALESCE(sum(勤務No), "
                                                 "0) FROM T_勤務表"));
  };
  const std::optional<QString> storedBefore = stored();
  std::optional<testsupport::OtherProcessWriter> other;
  if (c.killed)
    ASSERT_NO_FATAL_FAILURE(testsupport::leaveHotJournal(target));
  else
    other.emplace(target, c.sql);
  const auto bytesOf = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  };
  const QByteArray bytes = bytesOf(target), journal = bytesOf(target + "-journal");
  ASSERT_EQ(journal == "<none>", QString::fromLatin1(c.label) == u"Reading");
  m_ui->msgBoxAnswers = {ui::vbYes};
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(inFolder("held"));
    QMetaObject::invokeMethod(d, "accept");
  });
  app::SaveSampleDb();
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().startsWith("保存できませんでした。")) << boxes.last().toStdString();
  EXPECT_TRUE(boxes.last().contains("held.mde は使用中のため、置き換えられません。"))
      << boxes.last().toStdString();
  EXPECT_FALSE(boxes.contains("保存完了"));
  EXPECT_EQ(bytesOf(target), bytes);
  EXPECT_EQ(bytesOf(target + "-journal"), journal);
  EXPECT_EQ(stored(), storedBefore);
  EXPECT_EQ(files(), QStringList{"held.mde"} +
                         (journal == "<none>" ? QStringList{} : QStringList{"held.mde-journal"}));
  if (c.killed) return;
  // The other program goes on: its commit stands.
  EXPECT_TRUE(other->next());
  if (QString::fromLatin1(c.sql).contains("UPDATE")) {
    EXPECT_EQ(db::PeekText(target, QStringLiteral("SELECT 説明 FROM T_PrimeData")),
              QStringLiteral("他のプログラム"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, SaveSampleOntoAFileInUse,
    ::testing::Values(
        HeldTargetCase{"Writing", "BEGIN IMMEDIATE; UPDATE T_PrimeData SET 説明 = '他のプログラム'",
                       false},
        HeldTargetCase{"Reading", "BEGIN; SELECT count(*) FROM T_名簿", false},
        HeldTargetCase{"KilledWhileWriting", nullptr, true}),
    [](const auto& info) { return std::string(info.param.label); });

// 作成例に保存 onto a roster file beside which lies a journal that SQLite
// passes by, its header zeroed, and that no program has open: one kept by
// the persistent journal mode of another tool after its write, or one of
// a program killed in a write that never reached the file. The file is
// replaced by the copy, and the journal goes with it.
struct UnusedJournalCase {
  const char* label;
  const char* sql;
  bool killed;
};
void PrintTo(const UnusedJournalCase& c, std::ostream* os) { *os << c.label; }
class SaveSampleBesideAnUnusedJournal : public RosterFiles,
                                        public ::testing::WithParamInterface<UnusedJournalCase> {};

TEST_P(SaveSampleBesideAnUnusedJournal, ReplacesTheFile) {
  const UnusedJournalCase& c = GetParam();
  makeRosterFile("kept.mde", "他のプログラムの例", "朝倉");
  const QString target = inFolder("kept.mde");
  {
    testsupport::OtherProcessWriter other(target, c.sql);
    if (c.killed) other.kill();
  }
  QFile journal(target + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
  EXPECT_GT(journal.size(), 512);
  EXPECT_EQ(journal.read(8), QByteArray(8, '\0'));
  journal.close();
  m_ui->msgBoxAnswers = {ui::vbYes};
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(inFolder("kept"));
    QMetaObject::invokeMethod(d, "accept");
  });
  app::SaveSampleDb();
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.last(), "保存完了");
  EXPECT_EQ(files(), QStringList{"kept.mde"});
  EXPECT_EQ(db::PeekText(target, QStringLiteral("SELECT 説明 FROM T_PrimeData")),
            db::PeekText(dbFile(), QStringLiteral("SELECT 説明 FROM T_PrimeData")));
}

INSTANTIATE_TEST_SUITE_P(
    Journals, SaveSampleBesideAnUnusedJournal,
    ::testing::Values(
        UnusedJournalCase{"PersistentJournalMode",
                          "PRAGMA journal_mode=PERSIST; UPDATE T_PrimeData SET 説明 = '書いた'",
                          false},
        UnusedJournalCase{"KilledBeforeItsWriteReachedTheFile",
                          "BEGIN IMMEDIATE; UPDATE T_PrimeData SET 説明 = '書きかけ'", true}),
    [](const auto& info) { return std::string(info.param.label); });

// 作成例に保存 onto a roster file that another program merely has open, in
// the rollback journal's mode or in WAL mode, with no transaction at the
// moment: nothing shows it, and the file is replaced. That program's next
// write is refused, and nothing of it lies beside the copy (a WAL would be
// taken for the copy's own).
TEST_F(RosterFiles, SaveSampleDbOntoAFileMerelyOpenRefusesThatProgramsNextWrite) {
  for (const bool wal : {false, true}) {
    SCOPED_TRACE(wal ? "WAL mode" : "rollback journal");
    makeRosterFile("open.mde", "他のプログラムの例", "朝倉");
    const QString target = inFolder("open.mde");
    if (wal) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(target).constData(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    testsupport::OtherProcessWriter other(target, "PRAGMA busy_timeout = 1000",
                                          "UPDATE T_PrimeData SET 説明 = '書きかけ'");
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbYes};
    qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(inFolder("open"));
      QMetaObject::invokeMethod(d, "accept");
    });
    app::SaveSampleDb();
    EXPECT_EQ(m_ui->texts("msgBox").value(1), "保存完了");
    EXPECT_FALSE(other.next());
    EXPECT_EQ(files(), QStringList{"open.mde"});
    EXPECT_EQ(db::PeekText(target, QStringLiteral("SELECT 説明 FROM T_PrimeData")),
              db::PeekText(dbFile(), QStringLiteral("SELECT 説明 FROM T_PrimeData")));
  }
}

// 作成例に保存 onto a roster file that another program writes all the time
// (transactions of 30 ms, 40–120 ms apart), 50 times: each save is either
// refused in words, every commit the other program was told in the file
// still, or done, the copy in the file's place. No commit that the other
// program is told done goes into the file after the copy took its name: a
// write that comes while the file is held waits, and is then refused.
TEST_F(RosterFiles, SaveSampleDbOntoAFileWrittenAllTheTimeLosesNoCommit) {
  makeRosterFile("written.mde", "", "朝倉");
  const QString target = inFolder("written.mde");
  int done = 0;
  for (unsigned round = 1; round <= 50; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    testsupport::OtherProcessWritingOften other(target, round);
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbYes};
    qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(inFolder("written"));
      QMetaObject::invokeMethod(d, "accept");
    });
    app::SaveSampleDb();
    const std::vector<testsupport::OtherProcessWritingOften::Transaction> transactions =
        other.stop();
    const QStringList boxes = m_ui->texts("msgBox");
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n").toStdString();
    const bool saved = boxes[1] == "保存完了";
    done += saved;
    if (!saved) {
      EXPECT_TRUE(boxes[1].startsWith("保存できませんでした。") &&
                  boxes[1].contains("written.mde は使用中のため、置き換えられません。"))
          << boxes[1].toStdString();
    }
    QStringList told;
    for (const auto& t : transactions) {
      EXPECT_FALSE(t.committed && t.nameMoved)
          << "commit " << t.number << " told done after the copy took the name";
      if (t.committed) told << QString::number(t.number);
    }
    if (saved) {
      EXPECT_EQ(db::PeekText(target, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                    "name = '他の書き込み'")),
                "0");
    } else {
      EXPECT_EQ(
          db::PeekText(target, QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT n FROM "
                                              "他の書き込み WHERE n / 1000 = %1 ORDER BY n)")
                                   .arg(round))
              .value_or("<unreadable>"),
          told.join(u','));
    }
  }
  EXPECT_GT(done, 0);
}

// A roster file's name of `bytes` bytes (長 takes three, ".mde" four).
QString nameOfBytes(int bytes) { return QString((bytes - 4) / 3, QChar(u'長')) + ".mde"; }

// Where a name is given to a roster file, and whether a name of that many
// bytes leaves room for the journal SQLite writes beside the file.
struct NamedFileCase {
  const char* label;
  const char* way;  // "save as", "open" or "rename"
  int bytes;
  bool taken;
};
void PrintTo(const NamedFileCase& c, std::ostream* os) { *os << c.label; }
class NamedRosterFile : public RosterFiles, public ::testing::WithParamInterface<NamedFileCase> {
 protected:
  // The refusal names the file, its length and the longest name that works.
  static void expectRefusalOf(const QString& box, const QString& name, int bytes) {
    EXPECT_TRUE(box.contains(
        QStringLiteral("ファイル名 '%1' は長すぎます（%2 バイト）").arg(name).arg(bytes)))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("ファイル名は 247 バイトまで"))) << box.toStdString();
  }
};

// A name too long for the journal (name + "-journal" over the 255 bytes a
// name may have) is refused by save as and 名前の変更 and named as the
// cause when such a file is opened, and the program stays on its own
// database; a name of 247 bytes is taken, and the file takes a write.
TEST_P(NamedRosterFile, TakesANameOnlyWithRoomForItsJournal) {
  const NamedFileCase& c = GetParam();
  const QString way = QString::fromLatin1(c.way);
  QString name = nameOfBytes(c.bytes);
  ASSERT_EQ(QFile::encodeName(name).size(), c.bytes);
  if (way == "save as") {
    qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(inFolder(name));
      QMetaObject::invokeMethod(d, "accept");
    });
    app::SaveSampleDb();
  } else if (way == "open") {
    ASSERT_TRUE(QFile::copy(dbFile(), inFolder(name)));
    EXPECT_EQ(app::LoadSampleDb(name), c.taken);
  } else {
    makeRosterFile("a.mde", "", "朝倉");
    frm作成例 w;
    w.lst作成例->setCurrentItem(w.lst作成例->findItems("a.mde", Qt::MatchExactly).first());
    m_ui->msgBoxAnswers = {ui::vbOK};
    m_ui->inputAnswers.push_back(name);
    w.mnuRename->trigger();
  }
  const QStringList boxes = m_ui->texts("msgBox");
  if (!c.taken) {
    EXPECT_EQ(files(), way == "rename" ? QStringList{"a.mde"}
                       : way == "open" ? QStringList{name}
                                       : QStringList{});
    EXPECT_EQ(shell::state().DbName, "shift_db.mde");
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    if (way == "open") {
      EXPECT_TRUE(boxes[0].startsWith(name + " を開けませんでした。")) << boxes[0].toStdString();
    }
    expectRefusalOf(boxes[0], name, c.bytes);
    return;
  }
  EXPECT_TRUE(files().contains(name));
  if (way == "rename") return;
  if (way == "save as") {
    EXPECT_EQ(boxes, QStringList{"保存完了"});
    ASSERT_TRUE(app::LoadSampleDb(name));
  }
  // The file the program works on now takes a write.
  EXPECT_EQ(shell::state().DbName, name);
  db::SetDt(db::keys::T_PrimeData::説明, vb::Variant(QStringLiteral("長い名前")));
  EXPECT_EQ(db::PeekText(inFolder(name), QStringLiteral("SELECT 説明 FROM T_PrimeData")),
            QStringLiteral("長い名前"));
}

INSTANTIATE_TEST_SUITE_P(Names, NamedRosterFile,
                         ::testing::Values(NamedFileCase{"SaveAs250Bytes", "save as", 250, false},
                                           NamedFileCase{"SaveAs247Bytes", "save as", 247, true},
                                           NamedFileCase{"Open250Bytes", "open", 250, false},
                                           NamedFileCase{"Open247Bytes", "open", 247, true},
                                           NamedFileCase{"Rename250Bytes", "rename", 250, false},
                                           NamedFileCase{"Rename247Bytes", "rename", 247, true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct NewDbCase {
  const char* label;
  std::vector<int> answers;
  bool wiped;
};
void PrintTo(const NewDbCase& c, std::ostream* os) { *os << c.label; }
class NewDbAnswers : public RosterFiles, public ::testing::WithParamInterface<NewDbCase> {};

TEST_P(NewDbAnswers, BackUpBeforeAnythingIsWiped) {
  m_ui->msgBoxAnswers.assign(GetParam().answers.begin(), GetParam().answers.end());
  app::NewDb();
  const QString backup =
      m_dir.path() + QStringLiteral("/Shift/BackUp/bk_shift_db_20260403_0905-初期化前.mde");
  EXPECT_EQ(QFile::exists(backup), GetParam().wiped);
  EXPECT_EQ(year(dbFile()), GetParam().wiped ? "2008" : "2024");
  if (!GetParam().wiped) return;
  EXPECT_EQ(year(backup), "2024");
  EXPECT_EQ(db::PeekText(backup, QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID=101")), "青木");
  const QStringList titles = {m_ui->shown[0].title, m_ui->shown[1].title, m_ui->shown.back().title};
  EXPECT_EQ(titles, QStringList({"Tessaly", "再確認", "元に戻す方法"}));
  EXPECT_TRUE(m_ui->shown[0].text.contains("bk_shift_db_20260403_0905-初期化前.mde　の名前で、"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NewDbAnswers,
                         ::testing::Values(NewDbCase{"BothConfirmed", {ui::vbOK, ui::vbOK}, true},
                                           NewDbCase{"FirstCancelled", {ui::vbCancel}, false},
                                           NewDbCase{
                                               "SecondCancelled", {ui::vbOK, ui::vbCancel}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RosterFiles, NewDbWithinOneMinuteKeepsTheFirstBackup) {
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  app::NewDb();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  app::NewDb();
  const QString backups = m_dir.path() + QStringLiteral("/Shift/BackUp/");
  EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name),
            QStringList({"bk_shift_db_20260403_0905-初期化前.mde",
                         "bk_shift_db_20260403_0905-初期化前1.mde"}));
  EXPECT_EQ(db::PeekText(backups + "bk_shift_db_20260403_0905-初期化前.mde",
                         QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID=101")),
            "青木");
}

TEST_F(RosterFiles, NewDbStopsWhenTheBackupFails) {
  // A file where the backup folder should be.
  QFile blocker(m_dir.path() + QStringLiteral("/Shift/BackUp"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  app::NewDb();
  EXPECT_EQ(year(dbFile()), "2024");
  EXPECT_TRUE(m_ui->shown.back().text.startsWith("バックアップを作成できなかった"));
}

TEST(RosterFileNames, TakeOnlyBareRosterNames) {
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"a.mde", true},    {"B.MDB", true},      {"例.mdx", true},
               {"a.accdb", false}, {"a.md", false},      {"../a.mde", false},
               {"/a.mde", false},  {"sub/a.mde", false}, {"sub\\a.mde", false},
               {"*.mde", false},   {"a?.mde", false},    {".mde", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(app::isRosterFileName(QString::fromUtf8(c.name)), c.taken) << c.name;
}

TEST(RosterFileNames, BackupAndUntitledNamesCarryTheMinute) {
  EXPECT_EQ(app::newDbBackupName("shift_db.mde", kNow), "bk_shift_db_20260403_0905-初期化前.mde");
  EXPECT_EQ(app::newDbBackupName("病棟.v2.mde", kNow), "bk_病棟.v2_20260403_0905-初期化前.mde");
  EXPECT_EQ(app::sampleDefaultName(kNow), "無題_202604030905.mde");
}

}  // namespace
