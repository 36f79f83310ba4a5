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
  if (range.fraction == Fraction::Rounded) v = vb::roundHalfEven(v);
  if (!inRange(v, range)) return false;
  *number = v;
  return true;
}

QString numberRefusal(const QString& field, const QString& text, const NumberRange& range) {
  return QStringLiteral("「%1」の %2 は保存できません。\r\n%3～%4 の%5を入力して下さい。")
      .arg(field, text, vb::numberText(range.lo), vb::numberText(range.hi),
           range.fraction == Fraction::Kept ? QStringLiteral("数値") : QStringLiteral("整数"));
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
