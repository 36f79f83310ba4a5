#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace cp932 {

namespace {

// iconv descriptors are not thread-safe; the program has one thread, and
// each conversion opens its own so that tests may run in parallel safely.
// `failed`, when given, learns whether any unit could not be converted.
QByteArray convert(const char* to, const char* from, const QByteArray& in,
                   const QByteArray& replacement, bool* failed = nullptr) {
  if (failed) *failed = false;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (failed) *failed = true;
    return {};
  }
  QByteArray out;
  out.reserve(in.size() * 2 + 8);
  char buf[4096];
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid or unconvertible input: emit the replacement and skip one unit.
      if (failed) *failed = true;
      out.append(replacement);
      size_t skip = (from[0] == 'U') ? 2 : 1;  // UTF-16LE input steps by code units
      if (from[0] == 'U' && srcLeft >= 4) {
        const auto hi = static_cast<unsigned char>(src[1]);
        if (hi >= 0xD8 && hi <= 0xDB) skip = 4;  // a surrogate pair is one character
      }
      skip = std::min(skip, srcLeft);
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

QByteArray encode(const QString& text) {
  QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return convert("CP932", "UTF-16LE", utf16, "?");
}

QString decode(const QByteArray& bytes) { return decodeChecked(bytes, nullptr); }

QString decodeChecked(const QByteArray& bytes, bool* valid) {
  bool failed = false;
  QByteArray utf16 = convert("UTF-16LE", "CP932", bytes, QByteArray("\xFD\xFF", 2), &failed);
  if (valid) *valid = !failed;
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
}

int charWidth(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return 1;
  if (u >= 0xFF61 && u <= 0xFF9F) return 1;  // half-width katakana
  if (c.isSurrogate()) return 1;             // "?" once encoded
  return encode(QString(c)).size();
}

int byteWidth(const QString& text) {
  int n = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) {
      ++n;
    } else if (c.isLowSurrogate()) {
      // counted with its high half
    } else {
      n += charWidth(c);
    }
  }
  return n;
}

}  // namespace cp932
