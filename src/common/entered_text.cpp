/*
 * Turns typed or pasted text into numbers, one-line fields and table cells, and writes cells back
 * out as tab-separated text. Number entry runs from takeNumber through enteredNumber, which
 * normalizes, parses, rounds and checks the range, to refuseNumber when that fails. tabField and
 * tabRows are counterparts: the quoting done by one must stay readable by the other. The functions
 * keep no state between calls.
 */
#include "common/entered_text.h"

#include <QRegularExpression>
#include <cmath>

#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_math.h"

namespace common {

bool inRange(double number, const NumberRange& range) {
  return std::isfinite(number) && number >= range.lo && number <= range.hi &&
         (range.fraction != Fraction::Refused || number == std::trunc(number));
}

bool enteredNumber(const QString& text, const NumberRange& range, double* number) {
  double v = 0;
  if (!vb::parseNumber(HalfWidth(text), &v)) return false;
  // Rounds before the range check, so the limit applies to the stored value: with kLongRange
  // 2147483647.4 becomes 2147483647 and passes, while 2147483647.5 becomes 2147483648 and is
  // refused. `*number` is written only on success.
  if (range.fraction == Fraction::Rounded) v = vb::roundHalfEven(v);
  if (!inRange(v, range)) return false;
  *number = v;
  return true;
}

QString numberAsked(const NumberRange& range) {
  return QStringLiteral("%1～%2 の%3を入力して下さい。")
      .arg(vb::numberText(range.lo), vb::numberText(range.hi),
           range.fraction == Fraction::Kept ? QStringLiteral("数値") : QStringLiteral("整数"));
}

QString numberRefusal(const QString& field, const QString& text, const NumberRange& range) {
  // The two-argument arg() fills both places in one pass, so a "%2" inside the field name is not
  // replaced by the text.
  const QString refused = text.trimmed().isEmpty()
                              ? QStringLiteral("「%1」は空欄では保存できません。").arg(field)
                              : QStringLiteral("「%1」の %2 は保存できません。").arg(field, text);
  return refused + QStringLiteral("\r\n") + numberAsked(range);
}

bool isDigitKey(QChar c) {
  const QChar half = HalfWidth(QString(c)).at(0);
  return half >= u'0' && half <= u'9';
}

void refuseNumber(const QString& field, const QString& text, const NumberRange& range) {
  ui::services().msgBox(numberRefusal(field, text, range), ui::vbOKOnly | ui::vbExclamation,
                        QStringLiteral("入力エラー"));
}

bool takeNumber(const QString& field, const QString& text, const NumberRange& range,
                double* number) {
  if (enteredNumber(text, range, number)) return true;
  refuseNumber(field, text, range);
  return false;
}

QString oneLine(const QString& text) {
  static const QRegularExpression lastEnd(QStringLiteral("(\r\n|[\r\n])$"));
  static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
  QString t = text;
  // The final line end goes first, or it would become a trailing blank: "a\tb\r\n" gives "a b".
  return t.remove(lastEnd).replace(breaks, QStringLiteral(" "));
}

std::optional<QChar> controlCharacterIn(const QString& text) {
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return c;
  return std::nullopt;
}

QString tabField(const QString& text) {
  // A quote is quoted too: the paste takes a cell that begins with one for
  // a quoted cell and would drop its quotes.
  if (!text.contains(u'\t') && !text.contains(u'\r') && !text.contains(u'\n') &&
      !text.contains(u'"'))
    return text;
  QString t = text;
  // Doubling the inner quotes lets cellAt tell them from the closing one: a"b goes out as "a""b".
  return u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

bool endsCell(const QString& text, qsizetype i) {
  return i == text.size() || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n';
}

// The cell from `i` on; `i` moves to the character that ends it. A quote
// that opens a cell counts only when its closing quote ends the cell.
QString cellAt(const QString& text, qsizetype& i) {
  if (i < text.size() && text[i] == u'"') {
    QString quoted;
    for (qsizetype j = i + 1; j < text.size(); ++j) {
      if (text[j] != u'"') {
        quoted += text[j];
      } else if (j + 1 < text.size() && text[j + 1] == u'"') {
        quoted += u'"';
        ++j;
      } else {
        // A closing quote followed by other text means the cell was not quoted after all. `i` has
        // not moved, so "a"b is read again below as plain text with its quotes kept; an unclosed
        // quote ends the same way.
        if (!endsCell(text, j + 1)) break;
        i = j + 1;
        return quoted;
      }
    }
  }
  const qsizetype start = i;
  while (!endsCell(text, i)) ++i;
  return text.mid(start, i - start);
}

}  // namespace

// An empty text gives one row with one empty cell. A tab at the very end still adds an empty cell,
// whereas a line end there adds no row.
QList<QStringList> tabRows(const QString& text) {
  QList<QStringList> rows{QStringList{}};
  qsizetype i = 0;
  while (true) {
    rows.back() << cellAt(text, i);
    if (i == text.size()) break;
    if (text[i] == u'\t') {
      ++i;
      continue;
    }
    // cellAt stops only at the end, a tab or a line break, so a break stands here; a CR LF pair is
    // skipped as one.
    i += text.mid(i, 2) == QStringLiteral("\r\n") ? 2 : 1;
    if (i == text.size()) break;
    rows << QStringList{};
  }
  return rows;
}

}  // namespace common
