/*
 * Finds built-in calls in a script's text and replaces them, either by values at once or by
 * markers that stand for numbered call sites. ConvertBuiltinCalls does the replacing and leaves
 * the new text to the evaluator it is given; convertOnce passes one that only records sites and
 * returns markers. From that shape come two forms: engine code with host calls, and, through
 * renderConverted, the text with one consultation's literals. Literals are indexed by site number,
 * so sites must be evaluated in order, and mapEnginePosition leads a place in the first form back
 * to the second.
 */
#include "script/builtin_conversion.h"

#include "common/vb_math.h"

namespace script {

const QString kSiteHost = QStringLiteral("TslBuiltinValue");

namespace {

// Sites are marked in the shape by characters of the private use area; a
// script that holds such characters itself is converted anew every time.
constexpr char16_t kFirstMarker = 0xE000;
// 6399 sites, numbered 0 to 6398, so the last marker is U+F8FE and stays inside the range that
// isMarker accepts.
constexpr int kMaxSites = 0xF8FF - 0xE000;
// A value that holds its own call again would make passes without end.
constexpr int kMaxPasses = 1000;

bool isMarker(QChar ch) { return ch.unicode() >= kFirstMarker && ch.unicode() <= 0xF8FF; }
int markerSite(QChar ch) { return ch.unicode() - kFirstMarker; }

bool isAsciiLetter(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

bool isIdentifierChar(QChar ch) {
  // Everything from 0x80 up counts, which covers Japanese names and also the markers themselves.
  return isAsciiLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'_' || ch.unicode() >= 0x80;
}

// The closing parenthesis of the call whose "(" is at `open`; -1 when the
// text ends first.
int closingParenthesis(const QString& text, int open) {
  // Counts parentheses opened after the call's own. In "F(a(b)c)" the one at 3 raises depth to 1,
  // the one at 5 brings it back to 0, and the one at 7 finds 0 and is returned. Parentheses inside
  // string literals count too.
  int depth = 0;
  for (int i = open + 1; i < text.size(); ++i) {
    if (text[i] == u'(')
      ++depth;
    else if (text[i] == u')' && depth-- == 0)
      return i;
  }
  return -1;
}

// One pass; true when it replaced something.
bool convertPass(QString& text, const CallEvaluator& evaluate, const QStringList& names) {
  bool replaced = false;
  int pos = 0;
  do {
    const int open = text.indexOf(u'(', pos);
    if (open < 0) break;
    const QString name = FindBuiltinName(text.left(open), names);
    if (name.isEmpty()) {
      // The next character can be skipped: if it is a parenthesis, no name stands between the two.
      pos = open + 2;
      continue;
    }
    const int start = open - static_cast<int>(name.size());
    if (start >= 1 && text[start - 1] == u'\\') {
      // The marker ends in a letter, so when the search finds the same parenthesis again from pos,
      // FindBuiltinName takes the name for part of a longer word and passes over it, in later
      // passes too. An escape alone does not count as a replacement.
      text.replace(start - 1, 1, QStringLiteral("27ZZ"));
      pos = start;
      continue;
    }
    const int close = closingParenthesis(text, open);
    if (close < 0) {
      pos += static_cast<int>(text.size());
      continue;
    }
    // The recursion calls the evaluator for inner calls before the outer one; convertOnce relies
    // on this for its site numbers.
    const QString args = ConvertBuiltinCalls(text.mid(open + 1, close - open - 1), evaluate);
    const QString value = evaluate(name, args);
    // The call found, not an earlier copy of its text: a copy that is
    // escaped or quoted stays as the user wrote it.
    text.replace(start, close - start + 1, value);
    // Continues behind the value, so a call that the value itself contains waits for the next
    // pass.
    pos = start + static_cast<int>(value.size()) + 1;
    replaced = true;
  } while (pos + 1 < text.size());
  return replaced;
}

// Marks the rest of the line from i; returns the index of its line end.
int markToLineEnd(const QString& text, int i, std::vector<bool>& mask) {
  while (i < text.size() && text[i] != u'\n' && text[i] != u'\r') mask[i++] = true;
  return i;
}

std::vector<bool> vbsMask(const QString& text) {
  std::vector<bool> mask(text.size(), false);
  bool statementStart = true;
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'"') {
      mask[i] = true;
      for (++i; i < text.size() && text[i] != u'\n' && text[i] != u'\r'; ++i) {
        mask[i] = true;
        if (text[i] == u'"') {
          // A doubled quote stays inside the literal: "a""b" is masked as one string.
          if (i + 1 < text.size() && text[i + 1] == u'"')
            mask[++i] = true;
          else
            break;
        }
      }
      statementStart = false;
      continue;
    }
    // Rem opens a comment only as a whole word at the start of a statement: in "x = 1 : Rem note"
    // the colon sets statementStart and the blank keeps it, while "remark = 1" remains code.
    const bool rem = statementStart && text.mid(i, 3).compare(u"rem", Qt::CaseInsensitive) == 0 &&
                     (i + 3 == text.size() || text[i + 3].isSpace());
    if (ch == u'\'' || rem) {
      // One step back, so that the loop's increment lands on the line end, which starts a new
      // statement.
      i = markToLineEnd(text, i, mask) - 1;
      continue;
    }
    if (ch == u'\n' || ch == u'\r' || ch == u':')
      statementStart = true;
    else if (ch != u' ' && ch != u'\t')
      statementStart = false;
  }
  return mask;
}

std::vector<bool> jsMask(const QString& text) {
  std::vector<bool> mask(text.size(), false);
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (ch == u'"' || ch == u'\'' || ch == u'`') {
      mask[i] = true;
      for (++i; i < text.size(); ++i) {
        mask[i] = true;
        // A backslash takes the next character with it, even a quote or a line break. Without one,
        // a line break ends '...' and "..." but not a template in backquotes.
        if (text[i] == u'\\' && i + 1 < text.size())
          mask[++i] = true;
        else if (text[i] == ch || (ch != u'`' && (text[i] == u'\n' || text[i] == u'\r')))
          break;
      }
    } else if (ch == u'/' && next == u'/') {
      i = markToLineEnd(text, i, mask) - 1;
    } else if (ch == u'/' && next == u'*') {
      const int end = text.indexOf(QStringLiteral("*/"), i + 2);
      const int last = end < 0 ? static_cast<int>(text.size()) - 1 : end + 1;
      for (; i <= last; ++i) mask[i] = true;
      i = last;
    }
  }
  return mask;
}

// A call site of the shape that a host call stands for exactly: in code,
// and not glued to a name, a number, a sign or a following call.
bool hostCallFits(const QString& shape, const std::vector<bool>& mask, int i) {
  if (mask[i]) return false;
  if (i > 0) {
    const QChar before = shape[i - 1];
    // As text, the value 2 behind "1" would read 12, and -5 behind "-" would give "--5"; a host
    // call there means something else. Two neighbouring markers fail here as well, since a marker
    // counts as an identifier character.
    if (isIdentifierChar(before) || before == u'-' || before == u'+' || before == u'.')
      return false;
  }
  if (i + 1 < shape.size()) {
    const QChar after = shape[i + 1];
    if (isIdentifierChar(after) || after == u'(' || after == u'.') return false;
  }
  return true;
}

QString hostCall(int site) { return kSiteHost + u'(' + QString::number(site) + u')'; }

// Walks the text once, so marker characters inside a literal are not replaced in turn. A marker
// without a literal yet stays as it is.
QString withLiterals(const QString& text, const std::vector<QString>& literals) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    if (isMarker(ch) && markerSite(ch) < static_cast<int>(literals.size()))
      out += literals[markerSite(ch)];
    else
      out += ch;
  }
  return out;
}

int offsetOf(const QString& text, int line, int column) {
  int offset = 0;
  for (int l = 1; l < line; ++l) {
    const int nl = text.indexOf(u'\n', offset);
    if (nl < 0) return static_cast<int>(text.size());
    offset = nl + 1;
  }
  return offset + std::max(column, 1) - 1;
}

}  // namespace

QString FindBuiltinName(const QString& head, const QStringList& names) {
  if (head.isEmpty()) return QString();
  for (const QString& name : names) {
    if (head.size() < name.size() || !head.endsWith(name, Qt::CaseInsensitive)) continue;
    if (head.size() == name.size()) return name;
    const QChar before = head[head.size() - name.size() - 1];
    // A digit, an underscore or a non-ASCII character before the name does not hide it. Strings
    // and comments are not looked at here, which is why convertOnce checks each site afterwards.
    if (!isAsciiLetter(before) && before != u'"') return name;
  }
  return QString();
}

namespace {

// A whole number written as numberText writes it: its own literal.
bool isCanonicalWhole(const QString& t) {
  const int sign = t.startsWith(u'-') ? 1 : 0;
  const qsizetype digits = t.size() - sign;
  // At most 15 digits, which a double holds exactly. "0" passes, while "-0" and "007" do not. The
  // length test comes first, so that t[sign] exists for "" and "-".
  if (digits < 1 || digits > 15 || (t[sign] == u'0' && (digits > 1 || sign))) return false;
  for (qsizetype i = sign; i < t.size(); ++i)
    if (t[i] < u'0' || t[i] > u'9') return false;
  return true;
}

}  // namespace

// Must sort values into the same kinds as scriptValue, or the rendered text and the host call
// would differ for one value.
QString scriptLiteral(const BuiltinValue& value, bool vbs) {
  const QString& t = value.text;
  if (!value.isText && isCanonicalWhole(t)) return t;
  if (!value.isText) {
    if (t == u"true" || t == u"false") return t;
    double x = 0;
    if (vb::parseNumber(t, &x)) return vb::numberText(x);
  }
  QString body = t;
  if (vbs) {
    body.replace(u'"', QStringLiteral("\"\""));
  } else {
    // Backslashes go first; later, the ones added by the other replacements would be doubled too.
    body.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
  }
  return u'"' + body + u'"';
}

vb::Variant scriptValue(const BuiltinValue& value) {
  const QString& t = value.text;
  if (value.isText) return t;
  if (t == u"true") return true;
  if (t == u"false") return false;
  double x = 0;
  if (!vb::parseNumber(t, &x)) return t;
  // Whole numbers in the 32-bit range go over as integers: 3 does, 2.5 and 3000000000 stay
  // doubles.
  if (x == vb::Int(x) && x >= INT32_MIN && x <= INT32_MAX) return static_cast<int32_t>(x);
  return x;
}

QString ConvertBuiltinCalls(const QString& text, const CallEvaluator& evaluate) {
  const int open = text.indexOf(u'(');
  if (open < 0 || text.indexOf(u')', open) < 0) return text;
  QString converted = text;
  const QStringList& names = builtinNames();
  // All work is done in the condition; the loop ends with the first pass that replaces nothing.
  for (int pass = 0; pass < kMaxPasses && convertPass(converted, evaluate, names); ++pass) {
  }
  return converted;
}

std::vector<bool> outsideCodeMask(const QString& text, bool vbs) {
  return vbs ? vbsMask(text) : jsMask(text);
}

QString findJudgingFunction(const QString& code, bool vbs) {
  static const QString kJudge = QStringLiteral("JudgeKinmu");
  static const QString kWord = QStringLiteral("function");
  const std::vector<bool> mask = outsideCodeMask(code, vbs);
  QString first;
  for (int i = code.indexOf(kWord, 0, Qt::CaseInsensitive); i >= 0;
       i = code.indexOf(kWord, i + 1, Qt::CaseInsensitive)) {
    if (mask[i] || (i > 0 && isIdentifierChar(code[i - 1]))) continue;
    int j = i + static_cast<int>(kWord.size());
    // The blank is required, so "function(" without a name is no header.
    if (j >= code.size() || (code[j] != u' ' && code[j] != u'\t')) continue;
    const int lineEnd = [&] {
      int e = j;
      while (e < code.size() && code[e] != u'\n' && code[e] != u'\r') ++e;
      return e;
    }();
    const int open = code.indexOf(u'(', j);
    // Both parentheses must stand on the header's own line; "End Function" thus does not take a
    // "(" from a line below.
    if (open < 0 || open >= lineEnd) continue;
    const int close = code.indexOf(u')', open);
    const QString name = code.mid(j, open - j).trimmed();
    if (name.isEmpty() || close < 0 || close >= lineEnd) continue;
    if (name.compare(kJudge, Qt::CaseInsensitive) == 0) return name;
    if (first.isEmpty()) first = name;
  }
  return first;
}

ConvertedScript convertOnce(const QString& language, const QString& source) {
  ConvertedScript s;
  s.language = language;
  s.source = source;
  s.vbs = language.compare(u"VBScript", Qt::CaseInsensitive) == 0;
  s.function = findJudgingFunction(source, s.vbs);
  // Characters already in the marker range could not be told from sites. The function name is set
  // by now, and hostCalls stays false.
  if (std::any_of(source.begin(), source.end(), isMarker)) return s;
  bool overflow = false;
  // With built-ins OUTER and INNER, "x = OUTER(INNER(1)) + 2" records INNER as site 0 with "1",
  // then OUTER as site 1 with marker 0 as its argument. The shape keeps marker 1 only, and the
  // engine code becomes "x = TslBuiltinValue(1) + 2".
  s.shape = ConvertBuiltinCalls(source, [&](const QString& name, const QString& args) {
    if (static_cast<int>(s.sites.size()) >= kMaxSites) {
      overflow = true;
      return QString();
    }
    s.sites.push_back(CallSite{builtinId(name), name, args});
    return QString(QChar(static_cast<char16_t>(kFirstMarker + s.sites.size() - 1)));
  });
  if (overflow) return s;
  // Made from the shape and not from the source, because the replacements moved the positions.
  const std::vector<bool> mask = outsideCodeMask(s.shape, s.vbs);
  for (int i = 0; i < s.shape.size(); ++i) {
    if (!isMarker(s.shape[i])) {
      s.engineCode += s.shape[i];
      continue;
    }
    if (!hostCallFits(s.shape, mask, i)) {
      // One unfit site rules out the engine code as a whole; sites and shape remain.
      s.engineCode.clear();
      return s;
    }
    s.engineCode += hostCall(markerSite(s.shape[i]));
  }
  s.hostCalls = true;
  return s;
}

QString siteArgText(const CallSite& site, const std::vector<QString>& literals) {
  return withLiterals(site.argText, literals);
}

QString renderConverted(const ConvertedScript& script, const std::vector<QString>& literals) {
  return withLiterals(script.shape, literals);
}

// Walks the shape with two offsets, one per form. With the shape "x=", marker 0, ";" and the
// literal "12", engine column 21 is offset 20: the host call takes 18 characters, the literal 2,
// so ";" comes out at offset 4, column 5. The literals must cover every marker in the shape, as
// they are indexed unchecked. A line below 1 leaves both values alone.
void mapEnginePosition(const ConvertedScript& script, const std::vector<QString>& literals,
                       int& line, int& column) {
  if (line < 1) return;
  const int target = offsetOf(script.engineCode, line, column);
  int engine = 0, rendered = 0;
  for (QChar ch : script.shape) {
    const bool marker = isMarker(ch);
    const int engineLen = marker ? static_cast<int>(hostCall(markerSite(ch)).size()) : 1;
    if (target < engine + engineLen) break;
    engine += engineLen;
    rendered += marker ? static_cast<int>(literals[markerSite(ch)].size()) : 1;
  }
  // A place behind the end of the engine code keeps its distance from the end.
  if (engine < target && engine >= static_cast<int>(script.engineCode.size()))
    rendered += target - engine;
  const QString text = renderConverted(script, literals).left(rendered);
  line = static_cast<int>(text.count(u'\n')) + 1;
  column = rendered - static_cast<int>(text.lastIndexOf(u'\n') + 1) + 1;
}

}  // namespace script
