#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <utility>

#include "common/cp932.h"
#include "common/entered_text.h"
#include "common/paths.h"
#include "common/vb_error.h"

namespace textfile {

namespace {
QString withCrLf(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t;
}

// The run-time error a failed open stands for.
int openErrorNumber(int err) {
  switch (err) {
    case ENOENT:
      return vb::errFileNotFound;
    case ENOTDIR:
      return vb::errPathNotFound;
    case EACCES:
    case EPERM:
      return vb::errPermissionDenied;
    case EMFILE:
    case ENFILE:
      return vb::errTooManyFiles;
    case EIO:
      return vb::errDeviceIO;
    default:
      return vb::errPathFileAccess;
  }
}

// What stands at a path opened for reading.
enum class FileKind { Regular, Folder, Pipe, Device };

FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  return FileKind::Device;
}

// The whole file, or the number of the error that stopped the read; `kind`
// says what stood at the path. Only a regular file is read: it is opened
// without waiting, since a pipe that no program writes would hold the
// program for good, and asked what it is before a byte is read. Opened here
// rather than by QFile, which keeps only a text of the system's error.
QByteArray readBytes(const QString& path, int& error, FileKind& kind) {
  error = 0;
  kind = FileKind::Regular;
  const int fd = ::open(QFile::encodeName(paths::toNative(path)).constData(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = openErrorNumber(errno);
    return QByteArray();
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (known) kind = kindOf(st.st_mode);
  if (!known || kind != FileKind::Regular) {
    ::close(fd);
    error = known ? vb::errPathFileAccess : vb::errDeviceIO;
    return QByteArray();
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    error = vb::errPathFileAccess;
    return QByteArray();
  }
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    error = vb::errDeviceIO;
    return QByteArray();
  }
  return bytes;
}

// The bytes as text in the converter's code, or nothing when any of them
// is no whole character of it or a NUL stands among them (no text file of
// the user holds one; UTF-16 without its mark does).
std::optional<QString> decodeWhole(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  const bool utf16 = encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
  if (utf16 && bytes.size() % 2 != 0) return std::nullopt;
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError() || !QStringView(text).isValidUtf16() || text.contains(QChar(0)))
    return std::nullopt;
  return text;
}

// The lines of a text without their ends: CR LF, LF or a lone CR; the end
// of the last line ends no further one.
QStringList splitLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}
}  // namespace

QString write(const QString& path, const QString& text, bool append) {
  QFile f(paths::toNative(path));
  if (!f.open(append ? (QIODevice::WriteOnly | QIODevice::Append)
                     : (QIODevice::WriteOnly | QIODevice::Truncate)))
    return QStringLiteral("75 ") + f.errorString();
  QByteArray bytes = cp932::encode(withCrLf(text));
  if (f.write(bytes) != bytes.size()) return QStringLiteral("57 ") + f.errorString();
  return QString();
}

QString replace(const QString& path, const QString& text) {
  QSaveFile f(paths::toNative(path));
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("75 ") + f.errorString();
  const QByteArray bytes = cp932::encode(withCrLf(text));
  if (f.write(bytes) != bytes.size() || !f.commit()) return QStringLiteral("57 ") + f.errorString();
  return QString();
}

QString appendLine(const QString& path, const QString& line) {
  return write(path, line + QStringLiteral("\r\n"), true);
}

QString read(const QString& path, const QString& charset, int* error) {
  int failure = 0;
  FileKind kind;
  QByteArray bytes = readBytes(path, failure, kind);
  if (error) *error = failure;
  if (failure != 0) return QString();
  const QString cs = charset.toLower();
  if (cs == u"utf-8" || cs == u"utf8") {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
  }
  if (cs == u"utf-16" || cs == u"unicode" || cs == u"utf-16le") {
    QStringDecoder dec(QStringConverter::Utf16LE, QStringConverter::Flag::ConvertInitialBom);
    if (bytes.startsWith("\xFE\xFF")) dec = QStringDecoder(QStringConverter::Utf16BE);
    QString s = dec.decode(bytes);
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return s;
  }
  return cp932::decode(bytes);
}

std::optional<QString> decodeFromUser(const QByteArray& bytes) {
  const QByteArrayView all(bytes);
  for (const auto& [mark, encoding] :
       {std::pair{QByteArrayView("\xEF\xBB\xBF"), QStringConverter::Utf8},
        std::pair{QByteArrayView("\xFF\xFE"), QStringConverter::Utf16LE},
        std::pair{QByteArrayView("\xFE\xFF"), QStringConverter::Utf16BE}})
    if (all.startsWith(mark)) return decodeWhole(encoding, all.sliced(mark.size()));
  if (const std::optional<QString> utf8 = decodeWhole(QStringConverter::Utf8, all)) return utf8;
  bool cp932Valid = false;
  QString cp932Text = cp932::decodeChecked(bytes, &cp932Valid);
  if (!cp932Valid || cp932Text.contains(QChar(0))) return std::nullopt;
  return cp932Text;
}

QString readFromUser(const QString& path, QString* text) {
  text->clear();
  int failure = 0;
  FileKind kind;
  const QByteArray bytes = readBytes(path, failure, kind);
  if (kind != FileKind::Regular) {
    const QString what = kind == FileKind::Folder ? QStringLiteral("フォルダ")
                         : kind == FileKind::Pipe ? QStringLiteral("パイプ")
                                                  : QStringLiteral("デバイス");
    return QStringLiteral(
               "'%1' は%2で、ファイルではないため、読み込めません。"
               "読み込むファイルを選んで下さい。")
        .arg(path, what);
  }
  if (failure != 0) return vb::errorText(failure) + QStringLiteral("\r\n\r\n") + path;
  if (bytes.isEmpty())
    return QStringLiteral("ファイル '%1' は空 (0 バイト) のため、読み込むものがありません。")
        .arg(path);
  const std::optional<QString> decoded = decodeFromUser(bytes);
  if (!decoded)
    return QStringLiteral(
               "ファイル '%1' は文字コードがシフトJIS (CP932) でも UTF-8 でもないため、"
               "読み込めません。どちらかで保存し直して下さい。")
        .arg(path);
  *text = *decoded;
  return QString();
}

QString readRowsFromUser(const QString& path, QList<QStringList>* rows) {
  rows->clear();
  QString text;
  if (const QString error = readFromUser(path, &text); !error.isEmpty()) return error;
  const QList<QStringList> read = common::tabRows(text);
  // Every row up to the first refused one is one line: a row that runs over
  // several holds a line break, and is refused itself.
  for (qsizetype r = 0; r < read.size(); ++r)
    for (const QString& field : read[r])
      if (const std::optional<QChar> c = common::controlCharacterIn(field))
        return QStringLiteral(
                   "ファイル '%1' の %2 行目に制御文字 (U+%3) があるため、読み込めません。"
                   "その文字を取り除いて保存し直して下さい。")
            .arg(path)
            .arg(r + 1)
            .arg(QString::number(c->unicode(), 16).toUpper().rightJustified(4, u'0'));
  *rows = read;
  return QString();
}

QStringList readLines(const QString& path, const QString& charset, int* error) {
  return splitLines(read(path, charset, error));
}

std::optional<QStringList> readSettingLines(const QString& path, const QStringList& keys,
                                            Qt::CaseSensitivity cs, QString* why) {
  if (!QFileInfo::exists(paths::toNative(path))) return QStringList();
  int error = 0;
  FileKind kind;
  const QByteArray bytes = readBytes(path, error, kind);
  const std::optional<QString> text = error == 0 ? decodeFromUser(bytes) : std::nullopt;
  QString reason;
  if (error != 0) {
    reason = vb::errorText(error);
  } else if (!text) {
    reason = QStringLiteral("文字として読めないバイト (NUL など) があります。");
  } else if (text->trimmed().isEmpty()) {
    reason = QStringLiteral("ファイルが空です。");
  } else {
    const QStringList lines = splitLines(*text);
    for (const QString& line : lines)
      if (keys.contains(line.section(u'=', 0, 0).trimmed(), cs)) return lines;
    reason =
        QStringLiteral("設定の項目 (%1) が書かれていません。").arg(keys.join(QStringLiteral("、")));
  }
  if (why) *why = path + QStringLiteral("\r\n") + reason;
  return std::nullopt;
}

}  // namespace textfile
