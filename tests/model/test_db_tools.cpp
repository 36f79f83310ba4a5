// The database tools: compaction of chosen files, the shared data folder in
// share_path.txt, and the fixed random series.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/control_window.h"
#include "common/cp932.h"
#include "common/lock_file.h"
#include "common/shell_procedures.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "model/db_tools.h"
#include "support/source_db_fixture.h"

namespace {

// Keeps the database's lock file locked as another program would.
class ForeignLock {
 public:
  // The lock goes on the file that lockPathFor names for the database, not on the database itself.
  // flock ties a lock to one opening of the file, so a second opening conflicts with it even
  // inside the same process; that lets a test play the other program by itself.
  explicit ForeignLock(const QString& dbPath) : m_file(db::lockfile::lockPathFor(dbPath)) {
    if (m_file.open(QIODevice::ReadWrite)) flock(m_file.handle(), LOCK_EX | LOCK_NB);
  }
  // Closing the file gives up the lock; removing it then leaves no lock file behind for the rest
  // of the test.
  ~ForeignLock() {
    m_file.close();
    m_file.remove();
  }

 private:
  QFile m_file;
};

class DbToolsTest : public testsupport::SourceDb {
 protected:
  // A failed ASSERT in the base SetUp only returns from that function, so its failure has to be
  // checked here before going on. The recorder is shared by all tests, so calls and settings from
  // an earlier one must be cleared.
  void SetUp() override {
    SourceDb::SetUp();
    if (HasFatalFailure()) return;
    ui::resetRecordingShellProcedures();
  }
  QString shareFile() { return m_dir.path() + QStringLiteral("/share_path.txt"); }
  QByteArray shareContent() {
    QFile f(shareFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  // The ASSERT leaves only this helper, not the calling test. The text is on disk once the helper
  // returns, because f is closed by its destructor.
  void writeShare(const QByteArray& text) {
    QFile f(shareFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A data root holding a database under the given spellings.
  QString makeRoot(const QString& name, const QString& sub = QStringLiteral("App_Data"),
                   const QString& file = QStringLiteral("Shift_Db.mde")) {
    // QFile::copy doesn't overwrite. Calling this again with the same name and another file adds a
    // second database to the same root, while repeating the same file fails the expectation.
    const QString root = m_dir.path() + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(root + u'/' + sub));
    EXPECT_TRUE(QFile::copy(sourceFile(), root + u'/' + sub + u'/' + file));
    return root;
  }
  // The titles of the boxes shown, the message window as "MyMsgBox".
  QStringList shown() {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox")
        l << s.title;
      else if (s.kind == u"messageWindow")
        l << QStringLiteral("MyMsgBox");
    return l;
  }
  // A picker that answers the folders in order, then cancels.
  std::function<QString(const QString&)> picker(QStringList folders) {
    // The list is captured by value and used up by takeFirst, hence the mutable lambda. Once it is
    // empty the null string stands for a cancelled dialog. The counters are reached through this,
    // so the picker must not outlive the test.
    return [this, folders](const QString& start) mutable {
      ++m_picks;
      m_starts << start;
      return folders.isEmpty() ? QString() : folders.takeFirst();
    };
  }
  // The user's answer in the question of the file's update.
  void answerUpdate(const QString& button) { m_ui->messageWindowAnswers = {button}; }
  QList<ui::RecordingShellProcedures::Call> calls() { return ui::recordingShellProcedures().calls; }
  // Counts each opening of the dialog, the final cancelled one included: two folders followed by a
  // cancel give 3.
  int m_picks = 0;
  QStringList m_starts;
};

TEST_F(DbToolsTest, ASelectionIsSplitIntoFullPaths) {
  EXPECT_EQ(model::splitSelection(QStringLiteral("/a/b.mde")), QStringList{"/a/b.mde"});
  // With several files the selection is the folder followed by bare names, separated by NUL
  // characters: "/a", "b.mde", "c.mdb" become "/a/b.mde" and "/a/c.mdb". The NULs are added as
  // QChar(0) because a plain C string would end at the first one.
  EXPECT_EQ(model::splitSelection(QStringLiteral("/a") + QChar(0) + "b.mde" + QChar(0) + "c.mdb"),
            QStringList({"/a/b.mde", "/a/c.mdb"}));
  EXPECT_TRUE(model::splitSelection(QString()).isEmpty());
}

TEST_F(DbToolsTest, CompactionStopsAtTheFirstFileThatFails) {
  const QString first = m_dir.path() + QStringLiteral("/other/1.mde");
  const QString second = m_dir.path() + QStringLiteral("/other/2.mde");
  const QString third = m_dir.path() + QStringLiteral("/other/3.mde");
  // Fills a table with 20001 rows of 100 digits, about 2 MB, and drops it. SQLite keeps the freed
  // pages in the file, so compaction has something to shrink. The copies must be made after this
  // to carry the same slack.
  execSource({QStringLiteral("CREATE TABLE big (t text)"),
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                             "i < 20000) INSERT INTO big SELECT printf('%0100d', i) FROM n"),
              QStringLiteral("DROP TABLE big")});
  ASSERT_TRUE(QFile::copy(sourceFile(), first));
  ASSERT_TRUE(QFile::copy(sourceFile(), third));
  QFile junk(second);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // A block of "x" has no SQLite header, so this file can't be read as a database. It is closed
  // before the call so that the bytes are really on disk.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  const qint64 size = QFileInfo(sourceFile()).size();
  // The result is an error text, and an empty string means success.
  EXPECT_NE(model::CompactFiles({first, second, third}), QString());
  EXPECT_LT(QFileInfo(first).size(), size);
  // The third file keeps its size because the run ended at the second. Compacting it alone
  // afterwards does shrink it, which proves it was not left alone for having nothing to free.
  EXPECT_EQ(QFileInfo(third).size(), size);
  EXPECT_EQ(model::CompactFiles({third}), QString());
  EXPECT_LT(QFileInfo(third).size(), size);
}

// The program holds the lock of every file it opened: the database now open
// and a file compacted before are its own, not another program's.
TEST_F(DbToolsTest, TheOpenDatabaseIsCompactedAndOpenAgainAndAFileTwice) {
  exec(QStringLiteral("CREATE TABLE big (t text)"));
  exec(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                     "i < 20000) INSERT INTO big SELECT printf('%0100d', i) FROM n"));
  exec(QStringLiteral("DROP TABLE big"));
  // Sorting by the first column makes the comparison independent of the order in which the rows
  // lie in the file, which compaction may change.
  const QStringList members = rows(QStringLiteral("SELECT * FROM T_名簿 ORDER BY 1"));
  const QStringList shifts = rows(QStringLiteral("SELECT * FROM T_勤務種別表 ORDER BY 1"));
  const qint64 size = QFileInfo(dbFile()).size();

  EXPECT_EQ(model::CompactFiles({dbFile()}), QString());
  // The smaller size shows that the file was really rewritten; the open connection and the equal
  // rows show that the program can carry on with it.
  EXPECT_LT(QFileInfo(dbFile()).size(), size);
  EXPECT_TRUE(db::Cn().isOpen());
  EXPECT_EQ(rows(QStringLiteral("SELECT * FROM T_名簿 ORDER BY 1")), members);
  EXPECT_EQ(rows(QStringLiteral("SELECT * FROM T_勤務種別表 ORDER BY 1")), shifts);
  EXPECT_EQ(model::CompactFiles({dbFile()}), QString());
  EXPECT_TRUE(db::Cn().isOpen());

  EXPECT_EQ(model::CompactFiles({sourceFile()}), QString());
  // Mixes a file from an earlier run with the open database, so both kinds of lock held by the
  // program itself meet in one call.
  EXPECT_EQ(model::CompactFiles({sourceFile(), dbFile()}), QString());
  EXPECT_TRUE(db::Cn().isOpen());
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DbToolsTest, AFileHeldByAnotherProgramIsNotCompacted) {
  // Taken before the call and held until the test ends, so the lock is in force during the whole
  // compaction.
  ForeignLock lock(sourceFile());
  const qint64 size = QFileInfo(sourceFile()).size();
  EXPECT_TRUE(model::CompactFiles({sourceFile()}).contains(QStringLiteral("使用中")));
  EXPECT_EQ(QFileInfo(sourceFile()).size(), size);
}

TEST_F(DbToolsTest, AFolderWithoutTheDatabaseOrTheSameFolderIsAskedAgain) {
  const QString empty = m_dir.path() + QStringLiteral("/empty");
  QDir().mkpath(empty);
  EXPECT_FALSE(model::SetShareFolder(picker({empty, shell::state().SharePath})));
  // The folder without a database and the current folder are each refused with a box and asked
  // again; the third dialog is cancelled, which ends the call with false.
  EXPECT_EQ(m_picks, 3);
  EXPECT_EQ(shown(), QStringList({"参照フォルダ不正", "変更無し"}));
  EXPECT_EQ(shareContent(), "<none>");
  EXPECT_TRUE(calls().isEmpty());
}

// The refusal names the file as the folder spells it.
TEST_F(DbToolsTest, AFolderInUseIsRefused) {
  const QString root =
      makeRoot(QStringLiteral("busy"), QStringLiteral("app_data"), QStringLiteral("shift_db.mde"));
  // The lock path is derived from the database path, so the spelling here must match the files
  // made above.
  ForeignLock lock(root + QStringLiteral("/app_data/shift_db.mde"));
  EXPECT_FALSE(model::SetShareFolder(picker({root})));
  EXPECT_EQ(shown(), QStringList{"使用中"});
  const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(texts.size(), 1);
  // The line breaks on both sides make sure the path stands on a line of its own, in the folder's
  // lower-case spelling and not in a fixed one.
  EXPECT_TRUE(texts[0].contains(QStringLiteral("\r\n") + root +
                                QStringLiteral("/app_data/shift_db.mde\r\n")))
      << texts[0].toStdString();
  EXPECT_EQ(shareContent(), "<none>");
}

TEST_F(DbToolsTest, OkWritesTheFolderAndSwitchesToItsDatabaseAsSpelled) {
  const QString root =
      makeRoot(QStringLiteral("共有"), QStringLiteral("app_data"), QStringLiteral("SHIFT_DB.MDE"));
  ui::recordingShellProcedures().changeDbOpens = true;
  answerUpdate(QStringLiteral("Ok"));
  EXPECT_TRUE(model::SetShareFolder(picker({root})));
  EXPECT_EQ(shown(), QStringList{"MyMsgBox"});
  // The folder name is not ASCII, so this comparison also checks that the file is written in code
  // page 932.
  EXPECT_EQ(cp932::decode(shareContent()), root);
  EXPECT_EQ(shell::state().SharePath, root);
  // The base database is that file: the base settings and the backups use it.
  EXPECT_EQ(shell::state().DbBasePath, root + "/app_data");
  EXPECT_EQ(shell::state().DbNameOrg, "SHIFT_DB.MDE");
  // The order matters: the confirmation about saving comes before the database is changed.
  EXPECT_EQ(calls(),
            (QList<ui::RecordingShellProcedures::Call>{
                {"シフト保存確認", {}}, {"ChangeDb", {root + "/app_data", "SHIFT_DB.MDE"}}}));
}

// The start opens a root's "shift_db.mdb" when it holds no ".mde": the
// switch takes such a root too, and the exact spelling before a stray copy.
TEST_F(DbToolsTest, ARootIsTakenWithTheDatabaseTheStartWouldOpen) {
  const struct {
    const char* what;
    QStringList files;
    const char* opened;
  } cases[] = {
      {"only an .mdb", {"shift_db.mdb"}, "shift_db.mdb"},
      {"the exact name beside a stray copy", {"shift_db.mde", "Shift_DB.mde"}, "shift_db.mde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls add up in the recorder, so without this the second case would see those of the first
    // as well.
    ui::resetRecordingShellProcedures();
    QString root;
    // All files of a case go into one root, since the name is the same each time. The two
    // spellings can only lie side by side on a file system that tells upper and lower case apart.
    for (const QString& file : c.files)
      root = makeRoot(QString::fromUtf8(c.what), "App_Data", file);
    ui::recordingShellProcedures().changeDbOpens = true;
    answerUpdate(QStringLiteral("Ok"));
    EXPECT_TRUE(model::SetShareFolder(picker({root})));
    EXPECT_EQ(calls(), (QList<ui::RecordingShellProcedures::Call>{
                           {"シフト保存確認", {}},
                           {"ChangeDb", {root + "/App_Data", QString::fromUtf8(c.opened)}}}));
    EXPECT_EQ(shell::state().DbNameOrg, QString::fromUtf8(c.opened));
  }
}

TEST_F(DbToolsTest, ADatabaseThatFailsToOpenChangesNothing) {
  // The quotes and the line end are there on purpose: a file rebuilt from the parsed path alone
  // would differ from these bytes.
  const QByteArray old = ("\"" + makeRoot(QStringLiteral("旧")) + "\"\r\n").toUtf8();
  writeShare(old);
  const QString root = makeRoot(QStringLiteral("new"));
  const QString sharePath = shell::state().SharePath;
  ui::recordingShellProcedures().changeDbOpens = false;
  answerUpdate(QStringLiteral("Ok"));
  EXPECT_FALSE(model::SetShareFolder(picker({root})));
  // Both the confirmation and ChangeDb were reached, so it is the failed opening that ends the
  // call, and the share file must hold its old bytes afterwards.
  EXPECT_EQ(calls().size(), 2);
  EXPECT_EQ(shareContent(), old);
  EXPECT_EQ(shell::state().SharePath, sharePath);
}

TEST_F(DbToolsTest, NoOkInTheUpdateQuestionChangesNothing) {
  const QString root = makeRoot(QStringLiteral("new"));
  // Gives the release something to undo. With an empty file it would return false without reaching
  // the question.
  writeShare("/old");
  const QString sharePath = shell::state().SharePath;
  // Cancel, then the window closed without a button.
  for (const QString& answer : {QStringLiteral("Cancel"), QString()}) {
    // Two answers are queued because the loop body asks twice, once for setting the folder and
    // once for releasing it.
    m_ui->messageWindowAnswers = {answer, answer};
    EXPECT_FALSE(model::SetShareFolder(picker({root})));
    EXPECT_FALSE(model::ReleaseShareFolder());
  }
  EXPECT_EQ(shareContent(), "/old");
  EXPECT_EQ(shell::state().SharePath, sharePath);
  EXPECT_TRUE(calls().isEmpty());
}

TEST_F(DbToolsTest, AWriteThatFailsIsShownAndNothingIsSwitched) {
  // A folder in the place of the file makes opening it for writing fail, whatever rights the user
  // running the tests has.
  ASSERT_TRUE(QDir().mkpath(shareFile()));
  const QString root = makeRoot(QStringLiteral("new"));
  const QString before = shell::state().SharePath;
  ui::recordingShellProcedures().changeDbOpens = true;
  answerUpdate(QStringLiteral("Ok"));
  EXPECT_FALSE(model::SetShareFolder(picker({root})));
  EXPECT_TRUE(
      m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("75 パス名が無効です。")));
  EXPECT_EQ(shell::state().SharePath, before);
  // Not even the confirmation about saving is asked, so the write comes before both calls.
  EXPECT_EQ(calls().size(), 0);
}

TEST_F(DbToolsTest, TheFolderDialogStartsAtTheSharedFolderOrTheDefaultRoot) {
  const QString shared = makeRoot(QStringLiteral("共有"));
  const QString defaultRoot = m_dir.path() + QStringLiteral("/Shift");
  // Only the network path that can't be reached falls back to the default root; a missing local
  // folder is still handed to the dialog as it stands.
  const struct {
    const char* what;
    QByteArray file;
    QString start;
  } cases[] = {
      {"no file", "<none>", defaultRoot},
      {"an empty file", "", defaultRoot},
      {"an unreachable network folder", "//server/share", defaultRoot},
      {"an existing folder", shared.toUtf8(), shared},
      {"a local folder that is missing", "/nowhere/shared", QStringLiteral("/nowhere/shared")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(shareFile());
    if (c.file != "<none>") writeShare(c.file);
    m_starts.clear();
    // An empty list cancels the first dialog, so exactly one start folder is recorded.
    EXPECT_FALSE(model::SetShareFolder(picker({})));
    EXPECT_EQ(m_starts, QStringList{c.start});
  }
}

TEST_F(DbToolsTest, ReleasingEmptiesTheFileAndSwitchesToTheDefaultRoot) {
  writeShare(makeRoot(QStringLiteral("old")).toUtf8());
  ui::recordingShellProcedures().changeDbOpens = true;
  answerUpdate(QStringLiteral("Ok"));
  EXPECT_TRUE(model::ReleaseShareFolder());
  EXPECT_EQ(shareContent(), QByteArray());
  EXPECT_EQ(calls(), (QList<ui::RecordingShellProcedures::Call>{
                         {"シフト保存確認", {}},
                         {"ChangeDb", {m_dir.path() + "/Shift/App_Data", "shift_db.mde"}}}));
  // The boxes come in this order, and the last one has an empty title.
  EXPECT_EQ(shown(), QStringList({"共有解除", "MyMsgBox", ""}));
  m_ui->shown.clear();
  // The file is now empty, so a second release has nothing to undo and says so.
  EXPECT_FALSE(model::ReleaseShareFolder());
  EXPECT_EQ(shown(), QStringList{"解除不要"});
}

TEST_F(DbToolsTest, TheRandomSeriesTicksTheFixedSeriesMenuBelowZero) {
  const struct {
    QString item;
    bool ticked;
  } cases[] = {{QStringLiteral(" -1"), true},
               {QStringLiteral("  0"), false},
               {QStringLiteral(" -9"), true},
               {QStringLiteral("  1"), false}};
  for (const auto& c : cases) {
    m_ui->shown.clear();
    model::StoreRandomSeries(c.item);
    EXPECT_EQ(ui::controlWindow().menuChecked(QStringLiteral("mnuNoRandomize"), -1), c.ticked);
    // Zero is the border: " -1" ticks the menu and shows the box, while "  0" does neither.
    EXPECT_EQ(shown(), c.ticked ? QStringList{"固定の乱数系列"} : QStringList{});
    // The items are padded to three characters for display, but the value is stored without the
    // padding.
    EXPECT_EQ(db::GetDt(db::keys::T_プログラム設定値::乱数系列).toString(), c.item.trimmed());
  }
}

TEST_F(DbToolsTest, TheStoredSeriesIsShownWithinTheItemsRange) {
  EXPECT_EQ(model::RandomSeriesItems().first(), QStringLiteral("  1"));
  EXPECT_EQ(model::RandomSeriesItems().last(), QStringLiteral(" -9"));
  // From 1 down to -9 makes 1 + 1 + 9 = 11 items, zero included.
  EXPECT_EQ(model::RandomSeriesItems().size(), 11);
  const struct {
    int stored;
    QString shown;
  } cases[] = {
      {-20, QStringLiteral(" -9")}, {7, QStringLiteral("  1")}, {-3, QStringLiteral(" -3")}};
  for (const auto& c : cases) {
    db::SetDt(db::keys::T_プログラム設定値::乱数系列, vb::Variant(c.stored));
    // Values outside the list are shown as its nearest end: -20 as " -9" and 7 as "  1", while -3
    // stays itself.
    EXPECT_EQ(model::RandomSeriesText(), c.shown);
    // Limiting applies to the shown text only; reading it must leave the stored number as it was.
    EXPECT_EQ(db::GetDt(db::keys::T_プログラム設定値::乱数系列).toLong(), c.stored);
  }
}

}  // namespace
