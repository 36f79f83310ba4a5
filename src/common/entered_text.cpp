#include "common/entered_text.h"

#include <QRegularExpression>
#include <cmath>

#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_math.h"

namespace common {

bool inRange(double number, const NumberRange& range) {
  return std::isfinite(number) && number >= range.lo && number <= range.hi;
}

bool enteredNumber(const QString& text, const NumberRange& range, double* number) {
  double v = 0;
  if (!vb::parseNumber(HalfWidth(text), &v)) return false;
  if (range.fraction == Fraction::Rounded) v = vb::roundHalfEven(v);
  if (range.fraction == Fraction::Refused && v != std::trunc(v)) return false;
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
  static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
  QString t = text;
  return t.replace(breaks, QStringLiteral(" "));
}

QString tabField(const QString& text) {
  if (!text.contains(u'\t') && !text.contains(u'\r') && !text.contains(u'\n')) return text;
  QString t = text;
  return u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace common
