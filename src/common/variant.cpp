#include "common/variant.h"

#include "common/vb_date.h"
#include "common/vb_math.h"

namespace vb {

Variant::Type Variant::type() const {
  // Indexed by the position of the held alternative, so this order must match that of the
  // alternatives in m_v; a new type has to be added at the same place in both.
  static constexpr Type kTypes[] = {Type::Empty,   Type::Null,   Type::Boolean,
                                    Type::Integer, Type::Long,   Type::Single,
                                    Type::Double,  Type::String, Type::Date};
  return kTypes[m_v.index()];
}

bool Variant::isNumber() const {
  Type t = type();
  return t == Type::Boolean || t == Type::Integer || t == Type::Long || t == Type::Single ||
         t == Type::Double;
}

bool Variant::isNumeric() const {
  if (isNumber() || isDate() || isEmpty()) return true;
  if (const QString* s = std::get_if<QString>(&m_v)) return IsNumericText(*s);
  return false;
}

QString Variant::toString() const {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, EmptyT> || std::is_same_v<T, NullT>)
          return QString();
        else if constexpr (std::is_same_v<T, Bool>)
          return v.b ? QStringLiteral("True") : QStringLiteral("False");
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
          return QString::number(v);
        else if constexpr (std::is_same_v<T, float>)
          return singleText(v);
        else if constexpr (std::is_same_v<T, double>)
          return numberText(v);
        else if constexpr (std::is_same_v<T, QString>)
          return v;
        else
          return defaultText(v);
      },
      m_v);
}

double Variant::toDouble(bool* ok) const {
  if (ok) *ok = true;
  return std::visit(
      [ok](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, EmptyT> || std::is_same_v<T, NullT>)
          return 0;
        else if constexpr (std::is_same_v<T, Bool>)
          return v.b ? -1 : 0;
        else if constexpr (std::is_same_v<T, QString>) {
          // The order decides: a number first, then a date's serial, then the words True and
          // False, which give -1 and 0 like a stored Boolean. Only text that fails all of these
          // clears `ok`.
          double d = 0;
          if (parseNumber(v, &d)) return d;
          Date dt;
          if (parseDate(v, &dt)) return dt.serial;
          if (v.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return -1;
          if (v.trimmed().compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return 0;
          if (ok) *ok = false;
          return 0;
        } else if constexpr (std::is_same_v<T, Date>)
          return v.serial;
        else
          return static_cast<double>(v);
      },
      m_v);
}

// Text that does not convert reaches CLng as 0, so only `ok` tells it from a real zero.
int32_t Variant::toLong(bool* ok) const { return CLng(toDouble(ok)); }

Date Variant::toDate(bool* ok) const {
  if (ok) *ok = true;
  if (const Date* d = std::get_if<Date>(&m_v)) return *d;
  if (const QString* s = std::get_if<QString>(&m_v)) {
    Date d;
    if (parseDate(*s, &d)) return d;
  }
  return Date{toDouble(ok)};
}

bool looseEquals(const Variant& a, const Variant& b) {
  // Two texts compare exactly, case included, even when both look like numbers: "1" and "01"
  // differ.
  if (a.isString() && b.isString()) return a.toString() == b.toString();
  bool okA = true, okB = true;
  // One number or date is enough to compare by value. Null and Empty then count as 0 and equal a
  // numeric 0, while text that does not convert equals no number.
  if ((a.isNumber() || a.isDate()) || (b.isNumber() || b.isDate())) {
    double x = a.toDouble(&okA), y = b.toDouble(&okB);
    return okA && okB && x == y;
  }
  // Left here are pairs without a number or date and with at most one text, so Null, Empty and ""
  // all equal one another.
  return a.toString() == b.toString();
}

}  // namespace vb
