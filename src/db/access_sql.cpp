/*
 * Rewrites SQL of the desktop dialect into SQL that SQLite runs. translate() splits the text into
 * tokens, checks the parentheses and lets translateTokens() choose a translator by the first word;
 * the translators cut the token list into clauses, pass expressions through rewriteExpr() and turn
 * the result into text with render(). What SQLite cannot do in one statement comes back as a kind
 * with its parts instead of plain SQL. A crosstab comes back as a template, which
 * makeCrosstabSql() completes once the column values are known. The helpers keep no state, and the
 * one thing kept between calls is a cache of translations in each thread.
 */
#include "db/access_sql.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/db_values.h"

namespace db::access_sql {

namespace {

enum class Tok { Word, Ident, String, Number, Date, Param, Op };

// Ident and String lose their delimiters, so the type alone tells them from keywords. isWord()
// accepts only Word, which means a bracketed [Select] is never mistaken for the keyword.
struct Token {
  Tok type;
  QString text;  // Word/Number/Op as written; Ident and String unquoted; Date as ISO text
};

using Tokens = std::vector<Token>;

// Every character beyond ASCII counts as part of a name, so Japanese table and column names need
// no brackets.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

// Splits an SQL text into tokens; returns an error text on failure.
QString tokenize(const QString& sql, Tokens* out) {
  const int n = static_cast<int>(sql.size());
  // Each branch moves `i` past what it has consumed; a new branch must do the same or the loop
  // will not end.
  for (int i = 0; i < n;) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'[' || c == u'`') {
      const QChar close = c == u'[' ? u']' : u'`';
      const int end = static_cast<int>(sql.indexOf(close, i + 1));
      if (end < 0) return QStringLiteral("角かっこ [ ] の対応が正しくありません。");
      out->push_back({Tok::Ident, sql.mid(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == u'\'' || c == u'"') {
      QString text;
      int j = i + 1;
      // A doubled delimiter stands for itself, so 'it''s' yields it's. Single and double quotes
      // both delimit strings here, whereas SQLite reads double quotes as a name; render()
      // therefore writes strings in single quotes.
      for (;; ++j) {
        if (j >= n) return QStringLiteral("文字列の引用符が閉じていません。");
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            text += c;
            ++j;
            continue;
          }
          break;
        }
        text += sql[j];
      }
      out->push_back({Tok::String, text});
      i = j + 1;
    } else if (c == u'#') {
      const int end = static_cast<int>(sql.indexOf(u'#', i + 1));
      if (end < 0) return QStringLiteral("日付の構文エラーです。");
      const QString body = sql.mid(i + 1, end - i - 1).trimmed();
      vb::Date d;
      if (!vb::parseDate(body, &d))
        return QStringLiteral("日付の構文エラーです。 (#%1#)").arg(body);
      // The literal is kept as ISO text and rendered as a quoted string, so it compares as text
      // with dates stored in that form.
      out->push_back({Tok::Date, isoText(d)});
      i = end + 1;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit() &&
                               (out->empty() || out->back().type == Tok::Op))) {
      // A leading dot starts a number only at the beginning or after an operator. In T.1月 the dot
      // follows a name, so it stays an operator and 1月 becomes a Word of its own.
      int j = i;
      while (j < n && (sql[j].isDigit() || sql[j] == u'.')) ++j;
      // Takes an exponent only when a digit or sign follows the letter: 1e5 and 1.5E-3 are
      // numbers, while 3e falls through to the name test and becomes a Word.
      if (j < n && (sql[j] == u'e' || sql[j] == u'E') && j + 1 < n &&
          (sql[j + 1].isDigit() || sql[j + 1] == u'+' || sql[j + 1] == u'-')) {
        j += 2;
        while (j < n && sql[j].isDigit()) ++j;
      }
      // A name may begin with digits (snapshot tables: 202404_T_名簿).
      if (j < n && isWordChar(sql[j]) && !sql.mid(i, j - i).contains(u'.')) {
        while (j < n && isWordChar(sql[j])) ++j;
        out->push_back({Tok::Word, sql.mid(i, j - i)});
      } else {
        out->push_back({Tok::Number, sql.mid(i, j - i)});
      }
      i = j;
    } else if (isWordChar(c)) {
      int j = i;
      while (j < n && isWordChar(sql[j])) ++j;
      out->push_back({Tok::Word, sql.mid(i, j - i)});
      i = j;
    } else if (c == u'?') {
      out->push_back({Tok::Param, QStringLiteral("?")});
      ++i;
    } else {
      static const QString kTwo[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("!=")};
      QString op(c);
      for (const QString& t : kTwo)
        if (sql.mid(i, 2) == t) op = t;
      // A character no other branch claims becomes an operator of its own, so an unexpected sign
      // is passed on and raises no error here.
      out->push_back({Tok::Op, op});
      i += static_cast<int>(op.size());
    }
  }
  return {};
}

bool isWord(const Token& t, const char* w) {
  return t.type == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
bool isOp(const Token& t, const char* op) {
  return t.type == Tok::Op && t.text == QLatin1String(op);
}
bool isName(const Token& t) { return t.type == Tok::Word || t.type == Tok::Ident; }

// Index of the parenthesis that closes the one at `open`, or -1.
int closing(const Tokens& t, int open) {
  int depth = 0;
  for (int i = open; i < static_cast<int>(t.size()); ++i) {
    if (isOp(t[i], "(")) ++depth;
    if (isOp(t[i], ")") && --depth == 0) return i;
  }
  return -1;
}

// Every parenthesis is closed and none is closed twice: the translation
// walks groups from the parenthesis that opens them to the one that closes
// them.
bool balanced(const Tokens& t) {
  int depth = 0;
  for (const Token& k : t) {
    if (isOp(k, "("))
      ++depth;
    else if (isOp(k, ")") && --depth < 0)
      return false;
  }
  return depth == 0;
}

// First index in [from, to) of the word at parenthesis depth 0, or -1.
int findTop(const Tokens& t, const char* word, int from = 0, int to = -1) {
  if (to < 0) to = static_cast<int>(t.size());
  // Depth is counted from the start index, which must not lie inside a group that closes before
  // the range ends. In SELECT (SELECT a FROM b) FROM c the search for "from" skips the inner one
  // at index 4 and returns 7.
  int depth = 0;
  for (int i = from; i < to; ++i) {
    if (isOp(t[i], "("))
      ++depth;
    else if (isOp(t[i], ")"))
      --depth;
    else if (depth == 0 && (isWord(t[i], word) || isOp(t[i], word)))
      return i;
  }
  return -1;
}

Tokens slice(const Tokens& t, int from, int to) {
  // A negative end means the end of the list, so the -1 of a failed findTop() can be passed
  // straight in to mean "up to the end". An end before the start gives an empty list.
  if (to < 0) to = static_cast<int>(t.size());
  return Tokens(t.begin() + from, t.begin() + std::max(from, to));
}

// Top-level pieces of a range split at commas.
std::vector<Tokens> splitTop(const Tokens& t, const char* sep = ",") {
  // There is always at least one part, which is empty for empty input, so callers that read the
  // first token of a part must test for that. Commas inside parentheses do not split: Nz(a, 0), b
  // gives two parts.
  std::vector<Tokens> parts(1);
  int depth = 0;
  for (const Token& k : t) {
    if (isOp(k, "(")) ++depth;
    if (isOp(k, ")")) --depth;
    if (depth == 0 && isOp(k, sep)) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(k);
  }
  return parts;
}

QString quoteString(const QString& s) {
  return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The functions of the desktop dialect, by the name they are registered under.
const QHash<QString, QString>& functionNames() {
  // Keys are lower case, so look-ups must lower the name first. A function that is not listed,
  // such as Sum or Count, keeps its own name and is left to SQLite.
  static const QHash<QString, QString> kNames = [] {
    QHash<QString, QString> h;
    for (const char* f :
         {"iif",   "isnull", "nz",    "format", "weekday", "choose", "dateserial", "year",
          "month", "day",    "hour",  "minute", "second",  "val",    "clng",       "cdbl",
          "cstr",  "cdate",  "int",   "fix",    "len",     "left",   "right",      "mid",
          "instr", "ucase",  "lcase", "trim",   "now",     "date",   "first",      "last"})
      h.insert(QLatin1String(f), QLatin1String("vb_") + QLatin1String(f));
    h.insert(QStringLiteral("cint"), QStringLiteral("vb_clng"));
    h.insert(QStringLiteral("csng"), QStringLiteral("vb_cdbl"));
    h.insert(QStringLiteral("cbool"), QStringLiteral("vb_clng"));
    return h;
  }();
  return kNames;
}

// Words at which an operand of "&" ends.
bool endsOperand(const Token& t) {
  // "left" and "right" are join words here and also functions. rewriteExpr() has already renamed a
  // call of Left( to vb_left before it asks, so only the join word ends an operand. Arithmetic
  // signs are absent from the operators below because they bind tighter than "&" and must stay
  // inside its operand.
  static const QSet<QString> kWords = {
      QStringLiteral("and"),      QStringLiteral("or"),      QStringLiteral("not"),
      QStringLiteral("xor"),      QStringLiteral("between"), QStringLiteral("like"),
      QStringLiteral("in"),       QStringLiteral("is"),      QStringLiteral("as"),
      QStringLiteral("select"),   QStringLiteral("from"),    QStringLiteral("where"),
      QStringLiteral("group"),    QStringLiteral("by"),      QStringLiteral("order"),
      QStringLiteral("having"),   QStringLiteral("on"),      QStringLiteral("join"),
      QStringLiteral("inner"),    QStringLiteral("left"),    QStringLiteral("right"),
      QStringLiteral("outer"),    QStringLiteral("pivot"),   QStringLiteral("transform"),
      QStringLiteral("asc"),      QStringLiteral("desc"),    QStringLiteral("set"),
      QStringLiteral("values"),   QStringLiteral("into"),    QStringLiteral("union"),
      QStringLiteral("all"),      QStringLiteral("when"),    QStringLiteral("then"),
      QStringLiteral("else"),     QStringLiteral("end"),     QStringLiteral("case"),
      QStringLiteral("distinct"), QStringLiteral("limit"),   QStringLiteral("eqv"),
      QStringLiteral("imp")};
  if (t.type == Tok::Op)
    return t.text == u',' || t.text == u'=' || t.text == u'<' || t.text == u'>' || t.text == u';' ||
           t.text == QLatin1String("<>") || t.text == QLatin1String("<=") ||
           t.text == QLatin1String(">=");
  return t.type == Tok::Word && kWords.contains(t.text.toLower());
}

// Maps words and literals, and rewrites "a & b" as vb_cat(a, b) with the
// precedence of the dialect ("&" binds weaker than arithmetic, stronger than
// comparison).
Tokens rewriteExpr(const Tokens& in) {
  // Units: single tokens or whole parenthesised groups (rewritten inside).
  std::vector<Tokens> units;
  for (int i = 0; i < static_cast<int>(in.size()); ++i) {
    const Token& t = in[i];
    if (isOp(t, "(")) {
      // The group is rewritten by recursion and kept as a single unit. Its commas and comparisons
      // therefore cannot end an operand of the expression around it.
      const int close = closing(in, i);
      if (close < 0) {
        units.push_back({t});
        continue;
      }
      Tokens group{t};
      for (const Token& k : rewriteExpr(slice(in, i + 1, close))) group.push_back(k);
      group.push_back(in[close]);
      units.push_back(group);
      i = close;
      continue;
    }
    Token m = t;
    if (t.type == Tok::Word) {
      const QString lower = t.text.toLower();
      // A listed name is a function only when a parenthesis follows, so a column called Year or
      // Date keeps its name.
      const bool call = i + 1 < static_cast<int>(in.size()) && isOp(in[i + 1], "(");
      // TRUE becomes -1, the value in which Yes/No fields are stored, so comparisons with such
      // columns hold.
      if (call && functionNames().contains(lower))
        m.text = functionNames().value(lower);
      else if (lower == QLatin1String("true"))
        m = {Tok::Number, QStringLiteral("-1")};
      else if (lower == QLatin1String("false"))
        m = {Tok::Number, QStringLiteral("0")};
      else if (lower == QLatin1String("mod"))
        m = {Tok::Op, QStringLiteral("%")};
      else if (lower == QLatin1String("distinctrow"))
        continue;
    }
    units.push_back({m});
  }
  Tokens out;
  // Segments between operand ends; "&" inside a segment joins operands.
  auto flush = [&out](std::vector<Tokens>& operands) {
    if (operands.size() == 1) {
      for (const Token& k : operands[0]) out.push_back(k);
    } else if (operands.size() > 1) {
      // Joins from the left: a & b & c becomes vb_cat(vb_cat(a, b), c). A single operand is copied
      // unchanged by the branch above.
      Tokens acc = operands[0];
      for (size_t k = 1; k < operands.size(); ++k) {
        Tokens call{{Tok::Word, QStringLiteral("vb_cat")}, {Tok::Op, QStringLiteral("(")}};
        call.insert(call.end(), acc.begin(), acc.end());
        call.push_back({Tok::Op, QStringLiteral(",")});
        call.insert(call.end(), operands[k].begin(), operands[k].end());
        call.push_back({Tok::Op, QStringLiteral(")")});
        acc = call;
      }
      out.insert(out.end(), acc.begin(), acc.end());
    }
    operands.clear();
  };
  std::vector<Tokens> operands;
  for (const Tokens& u : units) {
    // A group has at least two tokens, so the size test lets only bare tokens act as separators.
    // With x = a & b + 1 AND c, the "=" flushes x, "&" opens a second operand that collects b + 1,
    // and AND flushes vb_cat(a, b + 1). A function name and its argument group land in the same
    // operand, which keeps the call whole.
    if (u.size() == 1 && endsOperand(u[0])) {
      flush(operands);
      out.push_back(u[0]);
    } else if (u.size() == 1 && isOp(u[0], "&")) {
      if (operands.empty()) operands.emplace_back();
      operands.emplace_back();
    } else {
      if (operands.empty()) operands.emplace_back();
      operands.back().insert(operands.back().end(), u.begin(), u.end());
    }
  }
  // The end of the input closes the last operand, which no separator follows.
  flush(operands);
  return out;
}

QString render(const Tokens& t) {
  QString out;
  const Token* prev = nullptr;
  for (const Token& k : t) {
    const bool tight = prev && (isOp(*prev, "(") || isOp(*prev, ".") || isOp(k, ")") ||
                                isOp(k, ",") || isOp(k, ".") || (isOp(k, "(") && isName(*prev)));
    if (prev && !tight) out += u' ';
    switch (k.type) {
      // A bracketed name gets SQLite's double quotes, so names with spaces or reserved words
      // survive: [a b] becomes "a b".
      case Tok::Ident:
        out += quoteIdentifier(k.text);
        break;
      // Words go out as written. The translators use this to pass ready-made fragments of several
      // words, such as a CASE WHEN condition, through as one token.
      case Tok::Word:
        // A name that begins with digits (snapshot tables) needs quotes.
        out += k.text[0].isDigit() ? quoteIdentifier(k.text) : k.text;
        break;
      case Tok::String:
      case Tok::Date:
        out += quoteString(k.text);
        break;
      default:
        out += k.text;
    }
    prev = &k;
  }
  return out;
}

// In a select list, a name that is another item's alias stands for that
// item's expression (the dialect allows it; SQLite does not).
Tokens inlineAliases(const Tokens& list) {
  std::vector<Tokens> items = splitTop(list);
  QHash<QString, std::pair<int, Tokens>> aliases;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Tokens& it = items[i];
    const int n = static_cast<int>(it.size());
    // Only an explicit "expression AS name" counts as an alias, which takes at least three tokens.
    if (n >= 3 && isWord(it[n - 2], "as") && isName(it[n - 1]))
      aliases.insert(it[n - 1].text.toLower(), {i, slice(it, 0, n - 2)});
  }
  Tokens out;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (i > 0) out.push_back({Tok::Op, QStringLiteral(",")});
    const Tokens& it = items[i];
    const int n = static_cast<int>(it.size());
    for (int k = 0; k < n; ++k) {
      const Token& t = it[k];
      const bool qualified = (k > 0 && isOp(it[k - 1], ".")) || (k + 1 < n && isOp(it[k + 1], "."));
      const bool aliasName = k > 0 && isWord(it[k - 1], "as");
      const bool call = k + 1 < n && isOp(it[k + 1], "(");
      auto a = aliases.constFind(t.text.toLower());
      // The item's own alias is left alone, so Nz(a, 0) AS a still reads the column a. A qualified
      // name such as T.s means the column and is not replaced. The added parentheses keep the
      // precedence: a + b AS s, s * 2 AS d becomes a + b AS s, (a + b) * 2 AS d.
      if (isName(t) && !qualified && !aliasName && !call && a != aliases.constEnd() &&
          a->first != i) {
        out.push_back({Tok::Op, QStringLiteral("(")});
        out.insert(out.end(), a->second.begin(), a->second.end());
        out.push_back({Tok::Op, QStringLiteral(")")});
      } else {
        out.push_back(t);
      }
    }
  }
  return out;
}

// SELECT [DISTINCT] [TOP n] list FROM …: aliases inlined, TOP as LIMIT.
Tokens translateSelect(const Tokens& t) {
  Tokens out{t[0]};
  int i = 1;
  if (i < static_cast<int>(t.size()) && (isWord(t[i], "distinct") || isWord(t[i], "all")))
    out.push_back(t[i++]);
  std::optional<QString> limit;
  if (i + 1 < static_cast<int>(t.size()) && isWord(t[i], "top") && t[i + 1].type == Tok::Number) {
    limit = t[i + 1].text;
    i += 2;
    if (i < static_cast<int>(t.size()) && isWord(t[i], "percent")) ++i;
  }
  int from = findTop(t, "from", i);
  const int into = findTop(t, "into", i);
  // Aliases are replaced only in the select list, which ends at FROM or at an earlier INTO; the
  // tokens after it are copied as they stand. INTO stays in the result, because translateTokens()
  // looks for it there.
  int end = from < 0 ? static_cast<int>(t.size()) : from;
  if (into >= 0 && into < end) end = into;
  for (const Token& k : inlineAliases(slice(t, i, end))) out.push_back(k);
  for (int k = end; k < static_cast<int>(t.size()); ++k) out.push_back(t[k]);
  // SQLite wants the limit behind ORDER BY, so it goes to the very end: SELECT TOP 5 a FROM t
  // ORDER BY a becomes SELECT a FROM t ORDER BY a LIMIT 5.
  if (limit) {
    out.push_back({Tok::Word, QStringLiteral("LIMIT")});
    out.push_back({Tok::Number, *limit});
  }
  return out;
}

// "[MS Access; DATABASE=path]" before ".table" names a table of another file.
void attachFiles(Tokens& t, QStringList* files) {
  for (Token& k : t) {
    if (k.type != Tok::Ident) continue;
    const QString body = k.text.trimmed();
    const int semi = static_cast<int>(body.indexOf(u';'));
    if (semi < 0) continue;
    const int key =
        static_cast<int>(body.indexOf(QLatin1String("database="), semi, Qt::CaseInsensitive));
    if (key < 0) continue;
    // The path runs from behind "database=", nine characters, to the next semicolon or the end of
    // the name.
    files->push_back(body.mid(key + 9).section(u';', 0, 0).trimmed());
    // The number is the path's one-based position in `files`, so ext1 belongs to the first entry.
    // Whoever attaches the files must keep that order. A path that occurs twice gets two entries
    // and two names.
    k = {Tok::Word, QStringLiteral("ext%1").arg(files->size())};
  }
}

ColumnDef columnDef(const Tokens& def) {
  ColumnDef c;
  if (def.empty()) return c;
  c.name = def[0].text;
  c.type = render(slice(def, 1, -1));
  return c;
}

// Type words inside a column list: the declared type as written, with the
// forms SQLite needs (a counter is the row key, text words keep text affinity).
Tokens translateColumnList(const Tokens& inner) {
  Tokens out;
  bool first = true;
  for (const Tokens& def : splitTop(inner)) {
    if (!first) out.push_back({Tok::Op, QStringLiteral(",")});
    first = false;
    const bool constraint =
        !def.empty() && (isWord(def[0], "constraint") || isWord(def[0], "primary") ||
                         isWord(def[0], "unique") || isWord(def[0], "foreign"));
    // Table constraints and bare names have no type to translate and are copied unchanged.
    if (constraint || def.size() < 2) {
      out.insert(out.end(), def.begin(), def.end());
      continue;
    }
    out.push_back(def[0]);
    const int k = 1;
    int typeEnd = 2;
    if (typeEnd < static_cast<int>(def.size()) && isOp(def[typeEnd], "("))
      typeEnd = closing(def, typeEnd) + 1;
    // The type takes its length along: for "a TEXT(50) NOT NULL" the closing parenthesis is token
    // 4, so tokens 1 to 4 form the type and NOT NULL remains as the rest.
    QString type = declaredType(render(slice(def, k, typeEnd)));
    const Tokens rest = slice(def, typeEnd, -1);
    // A counter that names its key itself: the key gets the counting.
    const bool counter = type.endsWith(QLatin1String("AUTOINCREMENT"));
    const bool ownKey = findTop(rest, "primary") >= 0;
    // declaredType() already includes PRIMARY KEY for a counter, so the words would appear twice
    // if the definition names the key itself. SQLite accepts AUTOINCREMENT only after INTEGER
    // PRIMARY KEY, hence "id COUNTER PRIMARY KEY" becomes "id INTEGER PRIMARY KEY AUTOINCREMENT".
    if (counter && ownKey) type = QStringLiteral("INTEGER");
    out.push_back({Tok::Word, type});
    for (const Token& m : rest) {
      out.push_back(m);
      if (counter && ownKey && isWord(m, "key"))
        out.push_back({Tok::Word, QStringLiteral("AUTOINCREMENT")});
    }
  }
  return out;
}

Statement fail(const QString& message) {
  Statement s;
  s.error = message;
  return s;
}

Statement translateTransform(const Tokens& t) {
  const int sel = findTop(t, "select");
  const int pivot = findTop(t, "pivot");
  if (sel < 0 || pivot < 0 || pivot < sel)
    return fail(QStringLiteral("TRANSFORM ステートメントの構文エラーです。"));
  Tokens agg = slice(t, 1, sel);
  // An alias of the aggregate is dropped, because the crosstab columns are named after their pivot
  // values.
  if (agg.size() >= 2 && isWord(agg[agg.size() - 2], "as")) agg.resize(agg.size() - 2);
  Tokens pivotExpr = slice(t, pivot + 1, -1);
  Statement s;
  s.kind = Kind::Crosstab;
  s.isQuery = true;
  Crosstab& c = s.crosstab;
  const int in = findTop(pivotExpr, "in");
  // A list after IN fixes the columns and their order. It is taken out of the pivot expression,
  // which is then used alone in comparisons.
  if (in >= 0 && in + 1 < static_cast<int>(pivotExpr.size()) && isOp(pivotExpr[in + 1], "(")) {
    const int close = closing(pivotExpr, in + 1);
    for (const Tokens& v : splitTop(slice(pivotExpr, in + 2, close))) {
      if (v.size() != 1) continue;
      if (v[0].type == Tok::Number)
        c.fixedValues.push_back(vb::Variant(vb::Val(v[0].text)));
      else if (v[0].type == Tok::Date) {
        vb::Date d;
        vb::parseDate(v[0].text, &d);
        c.fixedValues.push_back(vb::Variant(d));
      } else
        c.fixedValues.push_back(vb::Variant(v[0].text));
    }
    c.hasFixedValues = true;
    pivotExpr.resize(in);
  }
  const Tokens select = translateSelect(slice(t, sel, pivot));
  const int from = findTop(select, "from");
  if (from < 0) return fail(QStringLiteral("TRANSFORM ステートメントの構文エラーです。"));
  const int group = findTop(select, "group", from);
  // The query for the column values takes FROM and WHERE but stops before GROUP BY, so it yields
  // the distinct pivot values of all rows that count, in sorted order.
  const int whereEnd = group < 0 ? static_cast<int>(select.size()) : group;
  c.selectHead = render(rewriteExpr(slice(select, 0, from)));
  c.rest = render(rewriteExpr(slice(select, from, -1)));
  c.pivotExpr = render(rewriteExpr(pivotExpr));
  c.valuesSql = QStringLiteral("SELECT DISTINCT (%1) %2 ORDER BY 1")
                    .arg(c.pivotExpr, render(rewriteExpr(slice(select, from, whereEnd))));
  // Each aggregate counts only the rows of the column's value.
  Tokens a = rewriteExpr(agg);
  Tokens cell;
  // The names are tested after rewriteExpr(), so First and Last are listed under their registered
  // names.
  static const QSet<QString> kAggregates = {QStringLiteral("sum"),     QStringLiteral("count"),
                                            QStringLiteral("avg"),     QStringLiteral("min"),
                                            QStringLiteral("max"),     QStringLiteral("vb_first"),
                                            QStringLiteral("vb_last"), QStringLiteral("total")};
  const QString cond(kCellCondition);
  for (int i = 0; i < static_cast<int>(a.size()); ++i) {
    cell.push_back(a[i]);
    if (a[i].type == Tok::Word && kAggregates.contains(a[i].text.toLower()) &&
        i + 1 < static_cast<int>(a.size()) && isOp(a[i + 1], "(")) {
      const int close = closing(a, i + 1);
      Tokens arg = slice(a, i + 2, close);
      const bool star = arg.size() == 1 && isOp(arg[0], "*");
      cell.push_back(a[i + 1]);
      // Restricts the argument to the rows of one column: Sum(h) becomes Sum(CASE WHEN condition
      // THEN h END). Other rows give Null, which Sum and Count pass over. Count(*) has no argument
      // to restrict and counts a 1 instead.
      cell.push_back({Tok::Word, QStringLiteral("CASE WHEN %1 THEN").arg(cond)});
      if (star)
        cell.push_back({Tok::Number, QStringLiteral("1")});
      else
        cell.insert(cell.end(), arg.begin(), arg.end());
      cell.push_back({Tok::Word, QStringLiteral("END")});
      cell.push_back(a[close]);
      // Continues behind the argument just copied, so it is not added a second time.
      i = close;
    }
  }
  // The outer CASE leaves a cell Null when no row falls into it; without it, Count would show 0
  // there.
  c.aggregate = QStringLiteral("CASE WHEN Sum(CASE WHEN %1 THEN 1 ELSE 0 END) > 0 THEN %2 END")
                    .arg(cond, render(cell));
  return s;
}

Statement translateDelete(const Tokens& t) {
  const int from = findTop(t, "from");
  if (from < 0) return fail(QStringLiteral("DELETE ステートメントの構文エラーです。"));
  // The column list before FROM does not matter: whole rows go.
  QString target;
  for (int i = 1; i + 1 < from; ++i)
    if (isName(t[i]) && isOp(t[i + 1], ".")) target = t[i].text;
  const int where = findTop(t, "where", from);
  // Without a WHERE the index is -1, and the source then runs to the end of the statement.
  const Tokens source = slice(t, from + 1, where);
  Statement s;
  if (findTop(source, "join") < 0) {
    // Starting at FROM drops the column list: DELETE * FROM T becomes DELETE FROM T.
    s.sql = QStringLiteral("DELETE ") + render(rewriteExpr(slice(t, from, -1)));
    return s;
  }
  // Rows of a join: delete the target table's rows that the join selects.
  if (target.isEmpty()) {
    // Without a "name." before FROM, the first table of the join is the one whose rows go.
    for (const Token& k : source)
      if (isName(k)) {
        target = k.text;
        break;
      }
  }
  const QString q = quoteIdentifier(target);
  // SQLite's DELETE takes no join, so the join moves into a subselect of row ids; a row matched
  // several times is still deleted once. DELETE T.* FROM T INNER JOIN U ON T.a = U.a thus selects
  // "T".rowid from that join. One arg() call fills all marks in a single pass, so a percent sign
  // in the inserted SQL is not taken for a mark.
  s.sql = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT %1.rowid FROM %2%3)")
              .arg(q, render(rewriteExpr(source)),
                   where < 0 ? QString() : u' ' + render(rewriteExpr(slice(t, where, -1))));
  return s;
}

Statement translateAlter(const Tokens& t) {
  // ALTER TABLE name …
  Statement s;
  if (t.size() < 4 || !isWord(t[1], "table")) {
    s.sql = render(rewriteExpr(t));
    return s;
  }
  s.table = t[2].text;
  int i = 3;
  if (isWord(t[i], "add")) {
    ++i;
    // Steps over CONSTRAINT and the name that follows it, since the key's name is not kept.
    if (i < static_cast<int>(t.size()) && isWord(t[i], "constraint")) i += 2;
    if (i + 1 < static_cast<int>(t.size()) && isWord(t[i], "primary") && isWord(t[i + 1], "key")) {
      const int open = i + 2;
      if (open >= static_cast<int>(t.size()) || !isOp(t[open], "("))
        return fail(QStringLiteral("CONSTRAINT 句の構文エラーです。"));
      // SQLite cannot add a primary key or change a column's type with ALTER TABLE. These cases
      // return the table and the columns, and leave `sql` empty for the caller to act on the kind.
      s.kind = Kind::AddPrimaryKey;
      for (const Tokens& col : splitTop(slice(t, open + 1, closing(t, open))))
        if (!col.empty()) s.keyColumns.push_back(col[0].text);
      return s;
    }
    s.kind = Kind::AddColumns;
    // One ADD may list several columns, whereas SQLite adds one per statement, so they are
    // returned separately. The word COLUMN is optional.
    for (Tokens def : splitTop(slice(t, i, -1))) {
      if (!def.empty() && isWord(def[0], "column")) def.erase(def.begin());
      if (def.size() < 2)
        return fail(QStringLiteral("ALTER TABLE ステートメントの構文エラーです。"));
      ColumnDef c = columnDef(def);
      c.type = declaredType(c.type);
      s.columns.push_back(c);
    }
    return s;
  }
  if (isWord(t[i], "alter")) {
    ++i;
    if (i < static_cast<int>(t.size()) && isWord(t[i], "column")) ++i;
    Tokens def = slice(t, i, -1);
    if (def.size() < 2) return fail(QStringLiteral("ALTER TABLE ステートメントの構文エラーです。"));
    s.kind = Kind::AlterColumn;
    ColumnDef c = columnDef(def);
    c.type = declaredType(c.type);
    s.columns.push_back(c);
    return s;
  }
  // DROP [COLUMN] and RENAME run as SQLite has them.
  s.sql = render(rewriteExpr(t));
  return s;
}

Statement translateTokens(Tokens t) {
  while (!t.empty() && isOp(t.back(), ";")) t.pop_back();
  if (t.empty()) return fail(QStringLiteral("SQL ステートメントが空です。"));
  Statement s;
  // Runs before the dispatch, so the translators see plain ext names and need not know about file
  // paths.
  attachFiles(t, &s.attachedFiles);
  // The translators below build a fresh Statement, whose file list is empty; without this copy the
  // paths found above would be lost.
  auto done = [&s](Statement r) {
    r.attachedFiles = s.attachedFiles;
    return r;
  };
  static const char* kCommands[] = {"vacuum",   "begin",   "commit", "end",
                                    "rollback", "analyze", "reindex"};
  const bool command = std::any_of(std::begin(kCommands), std::end(kCommands),
                                   [&](const char* w) { return isWord(t[0], w); });
  // A single name opens that table, so T_名簿 becomes SELECT * FROM "T_名簿". The command words are
  // valid statements of one word and must be kept out; in brackets they are names again.
  if (t.size() == 1 && isName(t[0]) && !command) {
    s.isQuery = true;
    s.sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(t[0].text);
    return s;
  }
  if (isWord(t[0], "transform")) return done(translateTransform(t));
  if (isWord(t[0], "delete")) return done(translateDelete(t));
  if (isWord(t[0], "alter")) return done(translateAlter(t));
  if (isWord(t[0], "select")) {
    Tokens sel = translateSelect(t);
    const int from = findTop(sel, "from");
    const int into = findTop(sel, "into");
    // INTO counts only before FROM. The word and the table name are then cut out: SELECT a INTO n
    // FROM t gives the table n and the SQL SELECT a FROM t.
    if (into >= 0 && (from < 0 || into < from) && into + 1 < static_cast<int>(sel.size())) {
      s.kind = Kind::SelectInto;
      s.table = sel[into + 1].text;
      sel.erase(sel.begin() + into, sel.begin() + into + 2);
    } else {
      s.isQuery = true;
    }
    s.sql = render(rewriteExpr(sel));
    return s;
  }
  if (isWord(t[0], "create") && t.size() >= 3 && isWord(t[1], "table")) {
    s.table = t[2].text;
    // SQLite has no table without columns, so this form is returned as a kind of its own.
    if (t.size() == 3) {
      s.kind = Kind::CreateEmpty;
      return s;
    }
    if (isOp(t[3], "(")) {
      const int close = closing(t, 3);
      if (close < 0) return fail(QStringLiteral("CREATE TABLE ステートメントの構文エラーです。"));
      // The first four tokens, up to the opening parenthesis, are copied; only the column list is
      // translated, and whatever follows it is copied again.
      Tokens out = slice(t, 0, 4);
      for (const Token& k : translateColumnList(slice(t, 4, close))) out.push_back(k);
      for (int k = close; k < static_cast<int>(t.size()); ++k) out.push_back(t[k]);
      s.sql = render(out);
      return s;
    }
  }
  if (isWord(t[0], "drop") && t.size() >= 5 && isWord(t[1], "index") && isWord(t[3], "on")) {
    // The dialect drops a primary key as an index named PrimaryKey, which DROP INDEX in SQLite
    // cannot do. Other indexes are dropped by name alone, since SQLite takes no ON clause there.
    if (t[2].text.compare(QLatin1String("primarykey"), Qt::CaseInsensitive) == 0) {
      s.kind = Kind::DropPrimaryKey;
      s.table = t[4].text;
      return s;
    }
    s.sql = QStringLiteral("DROP INDEX ") + quoteIdentifier(t[2].text);
    return s;
  }
  s.isQuery = isWord(t[0], "with") || isWord(t[0], "values") || isWord(t[0], "pragma");
  s.sql = render(rewriteExpr(t));
  return s;
}

}  // namespace

Statement translate(const QString& accessSql) {
  // The program runs the same few hundred texts again and again; a
  // translation depends on the text alone.
  constexpr qsizetype kKept = 512;
  // One cache per thread needs no lock. Failed translations are kept as well, so a faulty text
  // returns the same error without being parsed again.
  thread_local QHash<QString, Statement> done;
  if (const auto it = done.constFind(accessSql); it != done.cend()) return *it;
  Tokens t;
  const QString err = tokenize(accessSql, &t);
  // The balance test has to come before translateTokens(), because the translators use the result
  // of closing() as an index, in places without testing for -1.
  Statement s = !err.isEmpty() ? fail(err)
                : !balanced(t) ? fail(QStringLiteral("かっこ ( ) の対応が正しくありません。"))
                               : translateTokens(std::move(t));
  // A full cache is emptied as a whole, which keeps it at 512 entries or fewer without tracking
  // their age.
  if (done.size() >= kKept) done.clear();
  done.insert(accessSql, s);
  return s;
}

std::vector<JoinEquality> joinEqualities(const QString& accessSql) {
  std::vector<JoinEquality> out;
  Tokens t;
  // A text that cannot be split into tokens gives an empty result, the same as a text without
  // joins.
  if (!tokenize(accessSql, &t).isEmpty()) return out;
  static const char* kEnds[] = {"join",  "inner", "left",   "right", "where",
                                "group", "order", "having", "pivot"};
  bool inOn = false;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    if (isWord(t[i], "on")) inOn = true;
    for (const char* e : kEnds)
      if (isWord(t[i], e)) inOn = false;
    // Matches the seven tokens of a.x = b.y inside an ON clause, with or without brackets around
    // the names; other comparisons are passed over. For T.a = U.b the entry holds T, a, U and b,
    // and the index then moves behind the whole pattern.
    if (inOn && i + 6 < static_cast<int>(t.size()) && isName(t[i]) && isOp(t[i + 1], ".") &&
        isName(t[i + 2]) && isOp(t[i + 3], "=") && isName(t[i + 4]) && isOp(t[i + 5], ".") &&
        isName(t[i + 6])) {
      out.push_back({t[i].text, t[i + 2].text, t[i + 4].text, t[i + 6].text});
      i += 6;
    }
  }
  return out;
}

QString pivotColumnName(const vb::Variant& value) {
  // The dialect heads the column of Null values with "<>".
  if (value.isNull() || value.isEmpty()) return QStringLiteral("<>");
  return value.toString();
}

QString makeCrosstabSql(const Crosstab& c, const std::vector<vb::Variant>& values) {
  QString cells;
  for (const vb::Variant& v : values) {
    QString cond;
    // A comparison with "=" is never true for Null, so the Null column needs IS NULL or it would
    // stay empty.
    if (v.isNull() || v.isEmpty())
      cond = QStringLiteral("(%1) IS NULL").arg(c.pivotExpr);
    else if (v.isString())
      cond = QStringLiteral("(%1) = %2").arg(c.pivotExpr, quoteString(v.toString()));
    else if (v.isDate())
      cond = QStringLiteral("(%1) = %2").arg(c.pivotExpr, quoteString(isoText(v.toDate())));
    else
      cond = QStringLiteral("(%1) = %2").arg(c.pivotExpr, vb::numberText(v.toDouble()));
    // Replaces the placeholder at each place it occurs, in the outer test and inside each
    // aggregate. It works on a copy, because the template serves all values. For the text A and
    // the pivot expression d, the condition is (d) = 'A' and the column is named "A".
    cells += QStringLiteral(", ") + QString(c.aggregate).replace(kCellCondition, cond) +
             QStringLiteral(" AS ") + quoteIdentifier(pivotColumnName(v));
  }
  // The cells go between the select list and FROM, each bringing its own leading comma, so no
  // values give the plain grouped query.
  return c.selectHead + cells + u' ' + c.rest;
}

QString declaredType(const QString& accessType) {
  const QString t = accessType.trimmed();
  // Only the word before a parenthesis decides, so MEMO and TEXT(50) are looked up without a
  // length. translateColumnList() recognises a counter by the ending of the text returned below,
  // so the two must change together.
  const QString word = t.section(u'(', 0, 0).trimmed().toUpper();
  if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT"))
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  // Words without TEXT or CHAR would give the column numeric affinity, and a
  // text of digits would be stored as a number.
  static const QSet<QString> kTextWords = {
      QStringLiteral("MEMO"),         QStringLiteral("NOTE"),    QStringLiteral("STRING"),
      QStringLiteral("ALPHANUMERIC"), QStringLiteral("GENERAL"), QStringLiteral("HYPERLINK")};
  if (kTextWords.contains(word)) return t + QStringLiteral(" TEXT");
  return t;
}

QString quoteIdentifier(const QString& name) {
  // A double quote inside the name is doubled, so it cannot end the identifier early.
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace db::access_sql
