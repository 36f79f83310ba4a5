#include "common/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>

#include "common/cp932.h"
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

// The whole file, or the number of the error that stopped the read. Opened
// here rather than by QFile, which keeps only a text of the system's error.
QByteArray readBytes(const QString& path, int& error) {
  error = 0;
  const int fd = ::open(QFile::encodeName(paths::toNative(path)).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = openErrorNumber(errno);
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
  QByteArray bytes = readBytes(path, failure);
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
  const QByteArray bom("\xEF\xBB\xBF");
  const auto utf8 = [](QByteArrayView b) -> std::optional<QString> {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(b);
    if (decoder.hasError()) return std::nullopt;
    return text;
  };
  if (bytes.startsWith(bom)) return utf8(QByteArrayView(bytes).sliced(bom.size()));
  bool cp932Valid = false;
  QString cp932Text = cp932::decodeChecked(bytes, &cp932Valid);
  const std::optional<QString> utf8Text = utf8(bytes);
  if (!cp932Valid) return utf8Text;
  const bool beyondAscii =
      utf8Text && std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return c & 0x80; });
  if (beyondAscii && cp932::canEncode(*utf8Text)) return utf8Text;
  return cp932Text;
}

QString readFromUser(const QString& path, QString* text) {
  text->clear();
  int failure = 0;
  const QByteArray bytes = readBytes(path, failure);
  if (failure != 0) return vb::errorText(failure) + QStringLiteral("\r\n\r\n") + path;
  const std::optional<QString> decoded = decodeFromUser(bytes);
  if (!decoded)
    return QStringLiteral(
               "ファイル '%1' は文字コードがシフトJIS (CP932) でも UTF-8 でもないため、"
               "読み込めません。どちらかで保存し直して下さい。")
        .arg(path);
  *text = *decoded;
  return QString();
}

QStringList readLines(const QString& path, const QString& charset, int* error) {
  QString text = read(path, charset, error);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::optional<QStringList> readSettingLines(const QString& path, QString* why) {
  if (!QFileInfo::exists(paths::toNative(path))) return QStringList();
  int error = 0;
  const QStringList lines = readLines(path, QStringLiteral("shift_jis"), &error);
  if (error == 0 && !lines.join(QString()).trimmed().isEmpty()) return lines;
  if (why)
    *why = path + QStringLiteral("\r\n") +
           (error != 0 ? vb::errorText(error) : QStringLiteral("ファイルが空です。"));
  return std::nullopt;
}

}  // namespace textfile
