// The files of the backup folder without the window: names and their
// layout, comments that become part of a name, and the routines refusing
// every name that the folder's listing does not have.

#include <gtest/gtest.h>

#include "backup_fixture.h"
#include "settings/backup_files.h"
#include "support/damaged_files.h"

namespace {

using backuptest::BackupTest;
using backuptest::putBytes;

// The stamp drops the seconds instead of rounding: 09:30:59 gives 0930, not 0931. Two stems taken
// within one minute are therefore equal. Hour and minute are padded to two digits, so 23:05
// becomes 2305.
TEST(BackupNames, StemIsTheDatabaseNameAndTheMinute) {
  EXPECT_EQ(settings::NewBackupStem(QDateTime(QDate(2024, 4, 15), QTime(9, 30, 59))),
            QStringLiteral("shift_db_20240415_0930"));
  EXPECT_EQ(settings::NewBackupStem(QDateTime(QDate(2025, 12, 1), QTime(23, 5))),
            QStringLiteral("shift_db_20251201_2305"));
}

// An empty date or comment means that the name yields none.
struct NameCase {
  const char* name;
  const char* date;
  const char* comment;
};

// The stem is 22 characters: 9 for "shift_db_", 8 for the date, an underscore and 4 for the time.
// With ".mde" that makes the 26 below which both results are empty. The comment is what stands
// between the stem and the extension, less one leading "-" or "_", so "-ab-c" gives "ab-c". It is
// read by position alone: "backup_of_april_2024_x" is also 22 characters long, so "version" counts
// as a comment although no date can be read.
TEST(BackupNames, DateAndCommentAreReadFromTheNamesLayout) {
  const NameCase cases[] = {
      {"shift_db_20240415_0930-abc.mde", "2024/04/15 09:30", "abc"},
      {"shift_db_20240415_0930_x.mde", "2024/04/15 09:30", "x"},
      {"shift_db_20240415_0930_x2.mde", "2024/04/15 09:30", "x2"},
      {"shift_db_20240415_09301.mde", "2024/04/15 09:30", "1"},  // a digit after the stamp
      {"shift_db_20240415_0930.mde", "2024/04/15 09:30", ""},    // exactly 26 characters
      {"Shift_Db_20240415_0930-ab-c.MDE", "2024/04/15 09:30", "ab-c"},
      {"shift_db_2024.mde", "", ""},  // shorter than 26
      {"a.mde", "", ""},
      {"backup_of_april_2024_x-version.mde", "", "version"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settings::BackupDateLabel(QString::fromUtf8(c.name)), QString::fromUtf8(c.date));
    EXPECT_EQ(settings::BackupComment(QString::fromUtf8(c.name)), QString::fromUtf8(c.comment));
  }
}

// The name is cut after the 22-character stem and "-" plus the comment is put before the
// extension. An old "_x" or a bare "1" goes with the cut, and an empty comment adds no hyphen.
TEST(BackupNames, ACommentReplacesWhatFollowsTheStamp) {
  const std::vector<std::array<const char*, 3>> cases = {
      {"shift_db_20240415_0930-abc.mde", "old", "shift_db_20240415_0930-old.mde"},
      {"shift_db_20240415_0930-abc.mde", "", "shift_db_20240415_0930.mde"},
      {"shift_db_20240415_0930_x.mde", "残す", "shift_db_20240415_0930-残す.mde"},
      {"shift_db_20240415_09301.mde", "", "shift_db_20240415_0930.mde"},
      {"a.mde", "b", "a-b.mde"},  // a short name keeps all before its extension
  };
  for (const auto& [name, comment, expected] : cases)
    EXPECT_EQ(settings::CommentedName(QString::fromUtf8(name), QString::fromUtf8(comment)),
              QString::fromUtf8(expected))
        << name << " + " << comment;
}

TEST(BackupNames, CommentsThatCannotBePartOfANameAreRefused) {
  const QString name = QStringLiteral("shift_db_20240415_0930.mde");
  const QString chars = QStringLiteral("ファイル名として使用するため、\\ / : * ? \" < > | は不可");
  const QString others =
      QStringLiteral("コメントには制御文字、先頭の「.」、「..」は使用できません。");
  // An empty refusal means the comment is accepted. The length limit is on the whole name in UTF-8
  // bytes: 22 for the stem, 1 for the hyphen, 228 for the comment and 4 for the extension make
  // 255, so 229 letters are one too many. The 80 kanji take three bytes each and fail although
  // they are few characters.
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("a\\b"), chars},
      {QStringLiteral("a/b"), chars},
      {QStringLiteral("a:b"), chars},
      {QStringLiteral("a*b"), chars},
      {QStringLiteral("a?b"), chars},
      {QStringLiteral("a\"b"), chars},
      {QStringLiteral("a<b"), chars},
      {QStringLiteral("a>b"), chars},
      {QStringLiteral("a|b"), chars},
      {QStringLiteral("a\tb"), others},
      {QStringLiteral("a\nb"), others},
      {QString(QChar(0x7F)), others},
      {QStringLiteral(".hidden"), others},
      {QStringLiteral("a..b"), others},
      {QString(229, u'a'), QStringLiteral("コメントが長すぎます。")},
      {QString(80, u'月'), QStringLiteral("コメントが長すぎます。")},  // 240 bytes as UTF-8
      {QString(228, u'a'), QString()},
      {QStringLiteral("4月分 確定版.v2"), QString()},
      {QString(), QString()},
  };
  for (const auto& [comment, refusal] : cases)
    EXPECT_EQ(settings::CommentRefusal(name, comment), refusal) << comment.toStdString();
}

TEST_F(BackupTest, ListIsEveryMdeFileNewestFirst) {
  for (const char* n : {"shift_db_20240301_1200.mde", "shift_db_20240415_0930.mde",
                        "SHIFT_DB_20240415_0930-abc.mde", "backup.mde", "old.MDE", "note.txt",
                        "shift_db_20240101_0000.mdb"})
    putBytes(inFolder(QString::fromUtf8(n)), "x");
  // A folder whose name ends in .mde must not be listed as a backup.
  QDir().mkpath(inFolder(QStringLiteral("folder.mde")));
  // The order is by name, descending and ignoring case, not by file time. The plain name precedes
  // "-abc" because "." sorts above "-", and "old" and "backup" come last only because of their
  // letters.
  EXPECT_EQ(settings::ListBackups(),
            QStringList({"shift_db_20240415_0930.mde", "SHIFT_DB_20240415_0930-abc.mde",
                         "shift_db_20240301_1200.mde", "old.MDE", "backup.mde"}));
}

TEST_F(BackupTest, RoutinesActOnlyOnNamesTheListingHas) {
  ASSERT_EQ(settings::MakeManualBackup(QStringLiteral("shift_db_20240415_0930"), nullptr),
            QString());
  const QString listedName = QStringLiteral("shift_db_20240415_0930.mde");
  // A real file for the climbing names to hit, so that damage done through them would show in its
  // bytes.
  putBytes(m_dir.path() + QStringLiteral("/Shift/outside.mde"), "keep");
  const QByteArray base = bytesOf(dbFile());
  // Both patterns would match the one listed backup if a routine expanded wildcards.
  const QStringList outside = {"../App_Data/shift_db.mde",
                               "../outside.mde",
                               "*.mde",
                               "shift_db_*.mde",
                               "",
                               "/etc/hostname",
                               "..\\outside.mde",
                               "..",
                               "a\tb.mde"};
  // The missing name is well formed and joins only this loop; as a new name in the rename loop
  // below it would be acceptable.
  for (const QString& name : outside + QStringList{QStringLiteral("missing.mde")}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_NE(settings::RestoreBackup(name, QStringLiteral("shift_db_20240415_0931"), nullptr),
              QString());
    EXPECT_NE(settings::DeleteBackup(name), QString());
    // The new name is a valid one, so the refusal can only be due to the old name.
    EXPECT_NE(settings::RenameBackup(name, QStringLiteral("shift_db_20240415_0930-a.mde")),
              QString());
  }
  // A listed name is never moved out of the folder nor given a wildcard.
  for (const QString& name : outside)
    EXPECT_NE(settings::RenameBackup(listedName, name), QString()) << name.toStdString();
  // An error text alone does not prove that nothing happened, so the files are compared after all
  // the calls.
  EXPECT_EQ(bytesOf(dbFile()), base);
  EXPECT_EQ(bytesOf(m_dir.path() + QStringLiteral("/Shift/outside.mde")), "keep");
  // This also shows that no refused restore left a kept copy of the base in the folder.
  EXPECT_EQ(settings::ListBackups(), QStringList({listedName}));
}

// A backup whose index of the stored days disagrees with its rows is
// restored with the index made again in the copy that takes the base's
// place; the backup itself stays as it was.
TEST_F(BackupTest, ABackupWhoseIndexDisagreesIsRestoredWithItsIndexMadeAgain) {
  exec(
      QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, '2026-04-01', "
                     "1, 0), (102, '2026-04-01', 2, 0), (103, '2026-04-01', 3, 0)"));
  const QString name = QStringLiteral("shift_db_20240415_0930.mde");
  ASSERT_EQ(settings::MakeManualBackup(QStringLiteral("shift_db_20240415_0930"), nullptr),
            QString());
  db::CloseDb();
  // Row 102 goes from the table while its index entries stay.
  ASSERT_EQ(testsupport::damageRosterIndex(inFolder(name), testsupport::IndexDamage::EntriesLeft,
                                           QStringLiteral("ID = 102")),
            QString());
  // Read after the damage, so the comparison below fails if the restore mends the backup itself.
  const QByteArray backup = bytesOf(inFolder(name));
  EXPECT_EQ(settings::RestoreBackup(name, QStringLiteral("shift_db_20240415_0931"), nullptr),
            QString());
  EXPECT_EQ(bytesOf(inFolder(name)), backup);
  ASSERT_EQ(db::CnOpen(), 0);
  // SQLite answers with the single row "ok" only when it finds no fault, index entries included.
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  // The table's rows decide: 102 does not come back from the stale index entries.
  EXPECT_EQ(rows(QStringLiteral("SELECT ID, 勤務No FROM T_勤務表 WHERE 日付 = '2026-04-01' ORDER "
                                "BY ID")),
            QStringList({QStringLiteral("101|1"), QStringLiteral("103|3")}));
}

TEST_F(BackupTest, ManualBackupKeepsTheBasesModifiedTime) {
  // Receives the bare file name, without the folder.
  QString made;
  ASSERT_EQ(settings::MakeManualBackup(QStringLiteral("shift_db_20240415_0930"), &made), QString());
  EXPECT_EQ(made, QStringLiteral("shift_db_20240415_0930.mde"));
  EXPECT_EQ(QFileInfo(inFolder(made)).lastModified(), QFileInfo(dbFile()).lastModified());
  // Nothing of the copy's work is left beside it.
  EXPECT_EQ(filesIn(folder()), QStringList({made}));
}

TEST_F(BackupTest, ManualBackupMakesAMissingFolder) {
  // Takes the folder away with its contents, so the backup has to create it before it can write.
  ASSERT_TRUE(QDir(folder()).removeRecursively());
  QString made;
  ASSERT_EQ(settings::MakeManualBackup(QStringLiteral("shift_db_20240415_0930"), &made), QString());
  EXPECT_TRUE(QFileInfo(inFolder(made)).isFile());
}

}  // namespace
