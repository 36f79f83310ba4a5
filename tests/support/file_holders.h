#pragma once
// The ways a database file is held while a command would delete or rename
// it: another program on the computer in the middle of a write or of a
// read (in WAL mode too), or this program having it open by another name (a
// link to it). And a file whose last change another program committed to
// its WAL alone.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/lock_file.h"
#include "db/connection.h"
#include "support/other_writer.h"

namespace testsupport {

enum class HeldBy { AnotherProgram, ThisProgramThroughASymbolicLink, ThisProgramThroughAHardLink };

struct FileHolder {
  const char* name;
  HeldBy by;
  // Another program's transaction, begun before the command, and its next
  // step after it, which stores what the holders store (goOn).
  const char* sql = nullptr;
  const char* next = nullptr;
};
inline void PrintTo(const FileHolder& h, std::ostream* os) { *os << h.name; }

// What each holder stores in the file after the command.
inline const QString kStored = QStringLiteral("書きかけ");

// Every file that these holders hold has the table T_PrimeData.
inline const FileHolder kFileHolders[] = {
    {"AnotherProgramWriting", HeldBy::AnotherProgram,
     "BEGIN IMMEDIATE; UPDATE T_PrimeData SET 説明 = '書きかけ'", "COMMIT"},
    {"AnotherProgramReading", HeldBy::AnotherProgram, "BEGIN; SELECT COUNT(*) FROM T_PrimeData",
     "UPDATE T_PrimeData SET 説明 = '書きかけ'; COMMIT"},
    // In WAL mode a reader holds no lock that an exclusive transaction waits
    // for.
    {"AnotherProgramReadingInWalMode", HeldBy::AnotherProgram,
     "PRAGMA journal_mode=wal; BEGIN; SELECT COUNT(*) FROM T_PrimeData",
     "UPDATE T_PrimeData SET 説明 = '書きかけ'; COMMIT"},
    {"ThisProgramThroughASymbolicLink", HeldBy::ThisProgramThroughASymbolicLink},
    {"ThisProgramThroughAHardLink", HeldBy::ThisProgramThroughAHardLink},
};

// Holds `file` as `holder` says while it lives; this program opens it as
// `link`, a name made for it (in a folder other than the file's).
class HeldFile {
 public:
  HeldFile(const FileHolder& holder, const QString& file, const QString& link) : m_link(link) {
    if (holder.by == HeldBy::AnotherProgram) {
      m_other.emplace(file, holder.sql, holder.next);
      return;
    }
    const QByteArray target = QFile::encodeName(file), name = QFile::encodeName(link);
    EXPECT_EQ(holder.by == HeldBy::ThisProgramThroughAHardLink
                  ? ::link(target.constData(), name.constData())
                  : ::symlink(target.constData(), name.constData()),
              0)
        << "the link " << link.toStdString();
    EXPECT_TRUE(m_cn.Open(link)) << m_cn.error().text().toStdString();
  }
  ~HeldFile() {
    m_other.reset();
    m_cn.Close();
    db::lockfile::releaseUnused(m_link);
    QFile::remove(m_link);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // The holder's work after the command: it stores kStored as T_PrimeData's
  // 説明, another program in its transaction, this program through its
  // connection. True when it worked.
  bool goOn() {
    if (m_other) return m_other->next();
    return m_cn.Execute(QStringLiteral("UPDATE T_PrimeData SET 説明 = '%1'").arg(kStored));
  }

 private:
  QString m_link;
  std::optional<OtherProcessWriter> m_other;
  db::Connection m_cn;
};

// What SQLite keeps beside `file` that is there: its journal, WAL and the
// WAL's index.
inline QStringList sideFilesOf(const QString& file) {
  QStringList there;
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    if (QFile::exists(file + QString::fromLatin1(suffix)))
      there << file + QString::fromLatin1(suffix);
  return there;
}

// Whether the bytes of `file` itself, without what lies beside it, hold
// kStored.
inline bool fileItselfHoldsStored(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) && f.readAll().contains(kStored.toUtf8());
}

// `file` as a program that wrote it in WAL mode and was killed leaves it:
// kStored committed as T_PrimeData's 説明 (or by `change`, which stores it
// elsewhere) in its WAL only, the WAL and its index beside it, the file
// itself without the change.
inline void leaveCommittedOnlyInWal(const QString& file, const QString& change = {}) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
  // Closed without the checkpoint that a close makes.
  ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
  const QByteArray sql =
      (QStringLiteral("PRAGMA journal_mode=wal; ") +
       (change.isEmpty() ? QStringLiteral("UPDATE T_PrimeData SET 説明 = '%1'").arg(kStored)
                         : change))
          .toUtf8();
  EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
  EXPECT_FALSE(fileItselfHoldsStored(file)) << "the change reached the file itself";
}

// `file` as a program killed (kill -9) in the middle of a write leaves it:
// beside it the journal that holds what the file held before the write,
// and in it part of the write (the pages that did not fit the writer's
// cache). The write named every member kStored and added 3000 stored days.
// Only a connection that may write plays the journal back; a reader
// refuses the file until then.
inline void leaveHotJournal(const QString& file) {
  {
    OtherProcessWriter writer(
        file,
        "PRAGMA cache_size = 10; BEGIN; UPDATE T_名簿 SET 氏名 = '書きかけ'; "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No) "
        "SELECT 9000 + i / 100, date('2020-01-01', '+' || (i % 100) || ' days'), 1 FROM n");
    writer.kill();
  }
  ASSERT_TRUE(QFile::exists(file + QStringLiteral("-journal")));
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  const int read = sqlite3_exec(db, "SELECT COUNT(*) FROM T_名簿", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(read & 0xff, SQLITE_READONLY) << "a reader took the file without its journal";
}

}  // namespace testsupport
