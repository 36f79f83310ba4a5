#include "common/share_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "common/cp932.h"
#include "common/entered_text.h"
#include "common/file_routines.h"
#include "common/msg_box.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_error.h"

namespace common {

namespace {

const QString kShareFile = QStringLiteral("share_path.txt");
const QString kCrLf = QStringLiteral("\r\n");

QString cleaned(QString text) {
  text.remove(kCrLf).remove(u'\t');
  return text.trimmed();
}

bool isFolder(const QString& path) { return QFileInfo(paths::toNative(path)).isDir(); }

// The file system type of the mount that holds `path`, from the mount table.
QString mountType(const QString& path) {
  QFile table(QStringLiteral("/proc/self/mounts"));
  if (!table.open(QIODevice::ReadOnly)) return QString();
  const QString target = paths::toNative(path);
  QString best, type;
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 3) continue;
    const QString point = QString::fromUtf8(fields[1]).replace(QStringLiteral("\\040"), " ");
    const bool holds =
        target == point || target.startsWith(point.endsWith(u'/') ? point : point + u'/');
    if (holds && point.size() >= best.size()) {
      best = point;
      type = QString::fromUtf8(fields[2]);
    }
  }
  return type;
}

// The entry of `folder` of the kind `filter` named `name`: as spelled when
// there is one, else the first in name order of another case, "" when none.
// A stray copy in other letters never hides the file itself.
QString entryIgnoringCase(const QString& folder, const QString& name, QDir::Filters filter) {
  const QStringList entries =
      QDir(paths::toNative(folder)).entryList(filter | QDir::NoDotAndDotDot, QDir::Name);
  if (entries.contains(name)) return name;
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return QString();
}

}  // namespace

void ReadTextTryCharsets(const QString& path, QString& text) {
  for (const QString& charset :
       {QStringLiteral("utf-8"), QStringLiteral("utf-16"), QStringLiteral("shift-jis")}) {
    text = StripQuotes(cleaned(MyFileRead(path, charset)));
    if (text.isEmpty() || isFolder(SharedRoot(text))) return;
  }
  // No reading names a folder that is there (a network folder not reached,
  // one not made yet): the reading in the code the bytes are written in, a
  // byte-order mark's or UTF-8's when they are whole UTF-8, rather than
  // Shift-JIS read over the bytes of another code.
  QString decoded;
  if (textfile::readFromUser(path, &decoded).isEmpty()) text = StripQuotes(cleaned(decoded));
}

QString SharedRoot(const QString& read) {
  return read.isEmpty() || paths::isAbsolute(read) ? read
                                                   : paths::join(shell::state().MyPath, read);
}

bool IsNetworkPath(const QString& path) {
  static const QStringList kNetworkTypes = {
      QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
      QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
      QStringLiteral("9p"),   QStringLiteral("ceph"),  QStringLiteral("glusterfs")};
  const QString p = QString(path).replace(u'\\', u'/');
  if (p.startsWith(QStringLiteral("//"))) return true;
  return paths::isAbsolute(p) && kNetworkTypes.contains(mountType(p));
}

int ShareFileRead(QString& path, QString* unreadable) {
  int error = 0;
  if (QFileInfo(paths::toNative(ShareFileName())).isFile())
    textfile::read(ShareFileName(), QStringLiteral("utf-8"), &error);
  if (error != 0) {
    path.clear();
    if (unreadable) *unreadable = ShareFileName() + kCrLf + vb::errorText(error);
    return -2;
  }
  ReadTextTryCharsets(ShareFileName(), path);
  path = cleaned(path);
  // No reading names a folder: the NUL bytes a crash leaves, say. The
  // folder it named is not known, and the one beside the program is no
  // answer for it.
  if (controlCharacterIn(path)) {
    path.clear();
    if (unreadable)
      *unreadable =
          ShareFileName() + kCrLf +
          QStringLiteral("フォルダの名前として読めない文字 (NUL などの制御文字) があります。");
    return -2;
  }
  return IsNetworkPath(path) && !isFolder(path) ? -1 : 0;
}

int UpdateSharePath(const QString& newPath) {
  QString current;
  ShareFileRead(current);
  const QString text = kShareFile + QStringLiteral(" のデータを更新します。") + kCrLf + kCrLf +
                       QStringLiteral("現在：") + kCrLf + QStringLiteral("　") + current + kCrLf +
                       kCrLf + QStringLiteral("更新後：") + kCrLf + QStringLiteral("　") + newPath +
                       kCrLf + kCrLf + QStringLiteral("よろしいですか？｡ ");
  const int answer = MyMsgBox(text, ui::vbOKCancel, QStringLiteral("共有ファイルパスの更新"), 600,
                              300, 0, {}, -1, {}, -1, {}, -1, -1);
  // A write that failed must not pass for an Ok: the caller would switch to a
  // folder that the next start no longer knows.
  if (answer == ui::vbOK && !WriteShareFile(cp932::encode(newPath))) return ui::vbCancel;
  return answer;
}

QString ShareFileName() { return paths::join(shell::state().MyPath, kShareFile); }

bool WriteShareFile(const QByteArray& bytes) {
  QSaveFile file(paths::toNative(ShareFileName()));
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  ui::services().msgBox(vb::errorText(vb::errPathFileAccess), ui::vbOKOnly,
                        shell::state().AppTitle);
  return false;
}

RootDatabase FindRootDatabase(const QString& root) {
  const QString sub = entryIgnoringCase(root, QStringLiteral("App_Data"), QDir::Dirs);
  RootDatabase found{paths::join(root, sub.isEmpty() ? QStringLiteral("App_Data") : sub), {}};
  for (const QString& name : {QStringLiteral("shift_db.mde"), QStringLiteral("shift_db.mdb")}) {
    found.name = entryIgnoringCase(found.folder, name, QDir::Files);
    if (!found.name.isEmpty()) break;
  }
  return found;
}

}  // namespace common
