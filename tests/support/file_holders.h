#pragma once
// The ways a database file is held while a command would delete it: another
// program on the computer in the middle of a write or of a read, or this
// program having it open by another name (a link to it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QString>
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

}  // namespace testsupport
