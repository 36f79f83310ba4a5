#include "common/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include "common/cp932.h"
#include "common/paths.h"

namespace textfile {

namespace {
QString withCrLf(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t;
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

QString appendLine(const QString& path, const QString& line) {
  return write(path, line + QStringLiteral("\r\n"), true);
}

QString read(const QString& path, const QString& charset, bool* ok) {
  QFile f(paths::toNative(path));
  if (!f.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return QString();
  }
  if (ok) *ok = true;
  QByteArray bytes = f.readAll();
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

QStringList readLines(const QString& path, const QString& charset, bool* ok) {
  QString text = read(path, charset, ok);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace textfile
