#include "settings/backup_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/file_change.h"
#include "db/index_check.h"
#include "db/schema_upgrade.h"

namespace settings {

namespace {

// "shift_db_" (9 characters), the stamp (13), the extension (4).
constexpr int kStampStart = 9;
constexpr int kStampLength = 13;
constexpr int kStemLength = kStampStart + kStampLength;
constexpr int kExtensionLength = 4;
// The longest file name the file system takes, in bytes.
constexpr int kNameMax = 255;
const QString kExtension = QStringLiteral(".mde");
const QString kRefusedChars = QStringLiteral("\\/:*?\"<>|");

QString failure(const QString& description) {
  return db::Error{db::kErrUnspecified, description}.text();
}

// The path of a bare name inside the backup folder, "" for anything else.
QString pathInFolder(const QString& name) {
  const bool refused = std::any_of(name.begin(), name.end(), [](QChar c) {
    return isRefusedNameChar(c) || c.category() == QChar::Other_Control;
  });
  if (name.isEmpty() || refused || name == u"." || name == u"..") return QString();
  const QString folder = common::BackupFolder();
  const QString path = paths::join(folder, name);
  const QString inside = QFileInfo(paths::toNative(path)).absolutePath();
  return inside == QFileInfo(paths::toNative(folder)).absoluteFilePath() ? path : QString();
}

// The path of a name that the folder's listing has, "" when it has not.
QString listedPath(const QString& name) {
  return ListBackups().contains(name) ? pathInFolder(name) : QString();
}

}  // namespace

QString NewBackupStem(const QDateTime& now) {
  return QStringLiteral("shift_db_") + now.toString(QStringLiteral("yyyyMMdd_HHmm"));
}

QStringList ListBackups() {
  QDir folder(paths::toNative(common::BackupFolder()));
  QStringList names =
      folder.entryList({u'*' + kExtension}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) > 0;
  });
  return names;
}

QString BackupDateLabel(const QString& name) {
  static const QRegularExpression stampPattern(QStringLiteral("^[0-9]{8}_[0-9]{4}$"));
  const QString s = name.mid(kStampStart, kStampLength);
  if (!stampPattern.match(s).hasMatch()) return QString();
  return s.left(4) + u'/' + s.mid(4, 2) + u'/' + s.mid(6, 2) + u' ' + s.mid(9, 2) + u':' +
         s.mid(11, 2);
}

QString BackupComment(const QString& name) {
  if (name.size() < kStemLength + kExtensionLength) return QString();
  QString comment = name.mid(kStemLength, name.size() - kStemLength - kExtensionLength);
  if (comment.startsWith(u'-') || comment.startsWith(u'_')) comment.remove(0, 1);
  return comment;
}

QString CommentedName(const QString& name, const QString& comment) {
  const QString stem =
      name.left(std::min<qsizetype>(kStemLength, std::max<qsizetype>(name.size() - 4, 0)));
  return comment.isEmpty() ? stem + kExtension : stem + u'-' + comment + kExtension;
}

bool isRefusedNameChar(QChar c) { return kRefusedChars.contains(c); }

QString refusedCharsText() {
  return QStringLiteral("ファイル名として使用するため、\\ / : * ? \" < > | は不可");
}

QString CommentRefusal(const QString& name, const QString& comment) {
  if (std::any_of(comment.begin(), comment.end(), isRefusedNameChar)) return refusedCharsText();
  const bool control = std::any_of(comment.begin(), comment.end(), [](QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
  });
  if (control || comment.startsWith(u'.') || comment.contains(QStringLiteral("..")))
    return QStringLiteral("コメントには制御文字、先頭の「.」、「..」は使用できません。");
  if (CommentedName(name, comment).toUtf8().size() > kNameMax)
    return QStringLiteral("コメントが長すぎます。");
  return QString();
}

QString BaseDatabaseFile() {
  const shell::ShellState& sh = shell::state();
  return paths::join(sh.DbBasePath, sh.DbNameOrg);
}

QString MakeManualBackup(const QString& stem, QString* made) {
  db::CloseDb();
  const QString base = BaseDatabaseFile();
  const QString folder = common::BackupFolder();
  if (const QString error = common::MakeFolder(folder); !error.isEmpty()) return error;
  const QString target = common::GetFreeFileName(paths::join(folder, stem), kExtension);
  // A copy of an index that is not what its rows say would be a damaged
  // backup: it is made again in the database first. A base that is not there
  // is left to the copy to name.
  if (QFileInfo::exists(paths::toNative(base)))
    if (const QString why = db::RemakeStaleIndexes(base); !why.isEmpty())
      return failure(why + QStringLiteral("\r\nバックアップしませんでした。"));
  if (const QString error = db::CopyDatabaseFile(base, target); !error.isEmpty()) return error;
  if (made) *made = QFileInfo(target).fileName();
  return QString();
}

QString RestoreBackup(const QString& name, const QString& stem, QString* kept) {
  const QString source = listedPath(name);
  if (source.isEmpty()) return vb::errorText(vb::errFileNotFound);
  db::CloseDb();
  const QString base = BaseDatabaseFile();
  // The backup is judged where it lies, as the user chose it: one that
  // SQLite cannot read is named as damaged, not as a copy that failed; one
  // that another program is writing is sound and to be waited for, and one
  // not reached is said so.
  const auto refused = [&name](const QString& error) {
    if (!db::IsContentVerdict(error)) return error;
    return failure(QStringLiteral("バックアップ '%1' は使えないため、復元しませんでした。"
                                  "別のバックアップを選んで下さい。")
                       .arg(name)) +
           QStringLiteral("\r\n") + error;
  };
  bool daysAtMidnight = false;
  QStringList stale;
  if (const QString error = common::CheckDatabaseLogged(source, {}, &daysAtMidnight, &stale);
      !error.isEmpty())
    return refused(error);
  db::DatabaseCopy incoming(source, shell::state().DbBasePath);
  if (!incoming.error().isEmpty()) return incoming.error();
  // An index of the stored days that disagrees with its rows is made again
  // in the copy, which is judged then; the backup stays as it is.
  if (!stale.isEmpty())
    if (const QString error =
            common::CheckWithIndexesRemade(incoming.path(), source, &daysAtMidnight);
        !error.isEmpty())
      return refused(QString(error).replace(incoming.path(), source));
  // Days another program stored at midnight: the upgrade after the restore
  // stores them alone.
  if (daysAtMidnight && !db::ForgetDaysStoredAlone(incoming.path()))
    return failure(QStringLiteral("'%1' に書き込めません。").arg(incoming.path()));
  // The start brings the file it opens up to date and refuses one that
  // cannot be (a saved query that cannot be made): the copy is brought so
  // before it takes the base's place, and refused as the start would.
  QString upgrade;
  {
    // The connections go to the copy for a moment: the files the program
    // works on keep their locks meanwhile.
    const db::lockfile::KeepLock keepOpen(
        paths::join(shell::state().DbPath, shell::state().DbName));
    const db::lockfile::KeepLock keepBase(base);
    db::CnOpen(incoming.path());
    // Named as the backup the user chose, not as its hidden copy.
    upgrade = db::UpgradeOpenDatabase().replace(incoming.path(), source);
    db::CloseDb();
    db::lockfile::releaseUnused(incoming.path());
  }
  if (!upgrade.isEmpty())
    return failure(QStringLiteral("バックアップ '%1' は使えないため、復元しませんでした。"
                                  "別のバックアップを選んで下さい。")
                       .arg(name)) +
           QStringLiteral("\r\n") + upgrade;
  // Another program that reads or writes the base would go on in a file no
  // longer there: the base is held for this program alone until it is
  // replaced, or is in use. A journal that a killed program left is played
  // back as the hold begins.
  db::ExclusiveHold hold(base);
  if (!hold.inUse().isEmpty()) return hold.inUse();
  // Beside a base that the hold took lies nothing it lacks: a journal was
  // played back, a WAL written into the file; a base that another tool
  // switched to WAL mode goes back to the rollback journal, and its WAL
  // with it.
  if (hold.held()) {
    if (const QString error = hold.leaveWalMode(); !error.isEmpty())
      return failure(
          QStringLiteral("データベース '%1' を WAL モードから戻せません。 (%2)").arg(base, error));
    for (const QString& suffix : db::SideFileSuffixes())
      if (const QString side = base + suffix; QFileInfo::exists(paths::toNative(side)))
        if (const QString error = common::DelFiles({side}); !error.isEmpty())
          return error + u' ' + side;
  }
  // Beside a base that SQLite cannot take, a journal or WAL may be what
  // mends it, and SQLite would play it into the file that replaces it.
  for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")})
    if (QFileInfo::exists(paths::toNative(base + suffix)))
      return failure(
          QStringLiteral("データベース '%1' の横に書きかけの変更の記録 (%2) が残っていますが、"
                         "SQLite がそれをデータベースに戻せません (書き込めないファイルなど)。"
                         "このまま置き換えると、その記録が新しいデータベースに書き込まれます。"
                         "データベースに書き込めるようにするか、%2 を別のフォルダへ移してから、"
                         "もう一度復元して下さい。")
              .arg(base, base + suffix));
  const QString keptPath = common::GetFreeFileName(
      paths::join(common::BackupFolder(), stem + QStringLiteral("_x")), kExtension);
  // Kept as its bytes are, which no one changes while the hold lasts: a base
  // that SQLite cannot read (and so cannot hold) is the usual reason to
  // restore.
  if (const QString error = db::CopyDatabaseFile(base, keptPath, true); !error.isEmpty())
    return error;
  if (const QString error = incoming.commit(base, true); !error.isEmpty()) return error;
  if (kept) *kept = QFileInfo(keptPath).fileName();
  return QString();
}

bool RestoreReplacesOpenDatabase() {
  const shell::ShellState& sh = shell::state();
  return paths::normalize(paths::join(sh.DbPath, sh.DbName)) ==
         paths::normalize(BaseDatabaseFile());
}

QString DeleteBackup(const QString& name) {
  const QString path = listedPath(name);
  if (path.isEmpty()) return vb::errorText(vb::errFileNotFound);
  return db::HoldForChange(path).remove();
}

QString RenameBackup(const QString& name, const QString& newName) {
  const QString from = listedPath(name);
  if (from.isEmpty()) return vb::errorText(vb::errFileNotFound);
  if (newName == name) return QString();
  const QString to = pathInFolder(newName);
  if (to.isEmpty() || !newName.endsWith(kExtension, Qt::CaseInsensitive))
    return vb::errorText(vb::errPathFileAccess);
  for (const QString& listed : ListBackups())
    if (listed != name && listed.compare(newName, Qt::CaseInsensitive) == 0)
      return vb::errorText(vb::errFileExists);
  return db::HoldForChange(from).moveTo(to);
}

}  // namespace settings
