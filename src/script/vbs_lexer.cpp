/*
 * Turns source text into a flat list of tokens in one forward pass. step() looks at the current
 * character and hands over to the scanner for that kind of token, which moves m_i past what it
 * read and appends to m_out. m_line and m_lineStart move with each line break, so positions can be
 * given in lines and columns. Bad input leaves by a thrown CompileError, and no partial list is
 * returned.
 */
#include "script/vbs_lexer.h"

#include <cmath>

#include "common/vb_date.h"
#include "script/vbs_errors.h"

namespace script::vbs {

namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\x3000' || c == u'\f' || c == u'\v';
}
// Surrogates count as letters, so a character made of two UTF-16 units stays whole inside a name.
bool isIdentStart(QChar c) { return c.isLetter() || c.isSurrogate(); }
bool isIdentChar(QChar c) { return isIdentStart(c) || c.isDigit() || c == u'_' || c.isMark(); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
constexpr qsizetype kMaxIdentifierLength = 255;

// Keeps a reference to the source, which must outlive it, and serves for one run, since run()
// moves the tokens out.
class Lexer {
 public:
  explicit Lexer(const QString& s) : m_s(s), m_n(static_cast<int>(s.size())) {}

  std::vector<Token> run() {
    while (m_i < m_n) step();
    // The last line may lack a line break, so its statement is ended here.
    push(Tok::End, QString());
    push(Tok::Eof, QString());
    return std::move(m_out);
  }

 private:
  // Gives a null character past the end, so scanners can look ahead without a bounds check.
  QChar at(int i) const { return i < m_n ? m_s[i] : QChar(); }
  int column() const { return m_i - m_lineStart + 1; }
  [[noreturn]] void fail(int32_t number) const { throw CompileError{number, m_line, column()}; }

  void push(Tok kind, const QString& text, int col = 0) {
    Token t;
    t.kind = kind;
    t.text = text;
    t.line = m_line;
    t.column = col ? col : column();
    m_out.push_back(std::move(t));
  }

  void newLine(int width) {
    // Pushed before the counters move, so the End token belongs to the line it closes.
    push(Tok::End, QString());
    m_i += width;
    ++m_line;
    m_lineStart = m_i;
  }

  void skipToLineEnd() {
    while (m_i < m_n && m_s[m_i] != u'\n' && m_s[m_i] != u'\r') ++m_i;
  }

  // "_" at the end of a line joins the next line to this statement.
  bool continuation() {
    int j = m_i + 1;
    while (j < m_n && isBlank(m_s[j])) ++j;
    // Anything but blanks after the underscore, even a comment, leaves m_i in place, and op() then
    // refuses the character.
    if (j < m_n && m_s[j] != u'\n' && m_s[j] != u'\r') return false;
    if (j >= m_n) {
      m_i = j;
      return true;
    }
    m_i = j + ((m_s[j] == u'\r' && at(j + 1) == u'\n') ? 2 : 1);
    ++m_line;
    m_lineStart = m_i;
    return true;
  }

  void step() {
    const QChar c = m_s[m_i];
    if (isBlank(c)) {
      ++m_i;
    } else if (c == u'\r') {
      newLine(at(m_i + 1) == u'\n' ? 2 : 1);
    } else if (c == u'\n') {
      newLine(1);
    } else if (c == u'\'') {
      skipToLineEnd();
    } else if (c == u':') {
      push(Tok::End, QStringLiteral(":"));
      m_out.back().colon = true;
      ++m_i;
    } else if (c == u'"') {
      text();
    } else if (c == u'#') {
      date();
    } else if (isDigit(c) || (c == u'.' && isDigit(at(m_i + 1)) && !afterOperand())) {
      number();
    } else if (c == u'&' && (at(m_i + 1) == u'H' || at(m_i + 1) == u'h' || at(m_i + 1) == u'O' ||
                             at(m_i + 1) == u'o')) {
      radixNumber();
    } else if (isIdentStart(c)) {
      identifier();
    } else if (c != u'_' || !continuation()) {
      op();
    }
  }

  // Tells a member dot from a decimal point: in a.5 the dot directly follows a name, while in a .5
  // the blank makes .5 a number.
  bool afterOperand() const {
    if (m_out.empty() || m_i == 0 || isBlank(m_s[m_i - 1])) return false;
    const Token& t = m_out.back();
    return t.kind == Tok::Ident || t.kind == Tok::Literal || (t.kind == Tok::Op && t.text == u")");
  }

  void literal(const vb::Variant& v, int col) {
    push(Tok::Literal, QString(), col);
    m_out.back().value = v;
  }

  void text() {
    const int col = column();
    QString value;
    ++m_i;
    for (;;) {
      if (m_i >= m_n || m_s[m_i] == u'\n' || m_s[m_i] == u'\r')
        throw CompileError{kUnterminatedString, m_line, col};
      if (m_s[m_i] == u'"') {
        if (at(m_i + 1) != u'"') break;
        // Skips the first of two quotes and lets the second be appended, so "a""b" gives a"b.
        ++m_i;
      }
      value += m_s[m_i++];
    }
    ++m_i;
    literal(vb::Variant(value), col);
  }

  void date() {
    const int col = column();
    int j = m_i + 1;
    while (j < m_n && m_s[j] != u'#' && m_s[j] != u'\n' && m_s[j] != u'\r') ++j;
    vb::Date d;
    if (j >= m_n || m_s[j] != u'#' || !vb::parseDate(m_s.mid(m_i + 1, j - m_i - 1).trimmed(), &d))
      fail(kSyntax);
    m_i = j + 1;
    literal(vb::Variant(d), col);
  }

  void number() {
    const int col = column();
    const int start = m_i;
    bool whole = true;
    while (isDigit(at(m_i))) ++m_i;
    if (at(m_i) == u'.') {
      whole = false;
      ++m_i;
      while (isDigit(at(m_i))) ++m_i;
    }
    if (at(m_i) == u'e' || at(m_i) == u'E') {
      int j = m_i + 1;
      if (at(j) == u'+' || at(j) == u'-') ++j;
      if (!isDigit(at(j))) fail(kInvalidNumber);
      while (isDigit(at(j))) ++j;
      m_i = j;
      whole = false;
    }
    if (isIdentStart(at(m_i))) fail(kExpectedEndOfStatement);
    const double v = m_s.mid(start, m_i - start).toDouble();
    if (!std::isfinite(v)) fail(kInvalidNumber);
    // The smallest kind that fits is taken: 32767 is an Integer, 32768 a Long and 2147483648 a
    // Double. A point or exponent makes a Double of any value, so 5. is one too.
    if (whole && v <= 32767)
      literal(vb::Variant(static_cast<int16_t>(v)), col);
    else if (whole && v <= 2147483647.0)
      literal(vb::Variant(static_cast<int32_t>(v)), col);
    else
      literal(vb::Variant(v), col);
  }

  // The bits are kept and read as signed: &HFFFF is the Integer -1, &H10000 the Long 65536 and
  // &HFFFFFFFF the Long -1.
  void radixNumber() {
    const int col = column();
    const bool hex = at(m_i + 1) == u'H' || at(m_i + 1) == u'h';
    m_i += 2;
    int64_t v = 0;
    int digits = 0;
    for (;; ++m_i, ++digits) {
      const QChar c = at(m_i);
      int d = -1;
      if (isDigit(c))
        d = c.unicode() - u'0';
      else if (hex && c >= u'a' && c <= u'f')
        d = c.unicode() - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F')
        d = c.unicode() - u'A' + 10;
      if (d < 0 || d >= (hex ? 16 : 8)) break;
      v = v * (hex ? 16 : 8) + d;
      // Tested after each digit, so a long run of digits cannot overflow v.
      if (v > 0xFFFFFFFFLL) fail(kInvalidNumber);
    }
    if (digits == 0) fail(kInvalidNumber);
    if (at(m_i) == u'&') ++m_i;  // Long type suffix
    if (v <= 0xFFFF)
      literal(vb::Variant(static_cast<int16_t>(static_cast<uint16_t>(v))), col);
    else
      literal(vb::Variant(static_cast<int32_t>(static_cast<uint32_t>(v))), col);
  }

  void identifier() {
    const int col = column();
    const int start = m_i;
    while (m_i < m_n && isIdentChar(m_s[m_i])) ++m_i;
    const QString word = m_s.mid(start, m_i - start);
    if (word.size() > kMaxIdentifierLength) throw CompileError{kIdentifierTooLong, m_line, col};
    const QString folded = word.toLower();
    // Only the whole word starts a comment; remark is a name. The line break is left for step(),
    // which ends the statement there.
    if (folded == u"rem") {
      skipToLineEnd();
      return;
    }
    push(Tok::Ident, word, col);
    m_out.back().folded = folded;
  }

  void op() {
    const QChar c = m_s[m_i];
    const QChar d = at(m_i + 1);
    static const QString kSingles = QStringLiteral("+-*/\\^&=<>(),.");
    if (!kSingles.contains(c)) fail(kInvalidChar);
    QString text(c);
    // Only these pairs join, and only without a blank between them; =< stays two tokens.
    if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=')) text += d;
    push(Tok::Op, text);
    m_i += static_cast<int>(text.size());
  }

  const QString& m_s;
  const int m_n;
  int m_i = 0;
  int m_line = 1;
  int m_lineStart = 0;
  std::vector<Token> m_out;
};

}  // namespace

std::vector<Token> tokenize(const QString& source) { return Lexer(source).run(); }

}  // namespace script::vbs
