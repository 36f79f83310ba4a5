#pragma once
// A value as the database and the variant arrays hold it: Empty, Null, or one
// of the scalar kinds, with the conversions the rest of the program relies on.

#include <QString>
#include <cstdint>
#include <variant>

namespace vb {

struct EmptyT {
  bool operator==(const EmptyT&) const = default;
};
struct NullT {
  bool operator==(const NullT&) const = default;
};

// A date with time of day, counted in days from 1899-12-30 (the serial that
// makes "date + n" move n days).
struct Date {
  double serial = 0;
  bool operator==(const Date&) const = default;
};

class Variant {
 public:
  enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, String, Date };

  Variant() = default;
  Variant(NullT) : m_v(NullT{}) {}
  Variant(EmptyT) : m_v(EmptyT{}) {}
  Variant(bool b) : m_v(Bool{b}) {}
  Variant(int16_t i) : m_v(i) {}
  Variant(int i) : m_v(static_cast<int32_t>(i)) {}
  Variant(long i) : m_v(static_cast<int32_t>(i)) {}
  Variant(long long i) : m_v(static_cast<double>(i)) {}
  Variant(float f) : m_v(f) {}
  Variant(double d) : m_v(d) {}
  Variant(const QString& s) : m_v(s) {}
  Variant(QString&& s) : m_v(std::move(s)) {}
  Variant(const char* s) : m_v(QString::fromUtf8(s)) {}
  Variant(const char16_t* s) : m_v(QString::fromUtf16(s)) {}
  Variant(Date d) : m_v(d) {}

  static Variant null() { return Variant(NullT{}); }

  Type type() const;
  bool isEmpty() const { return std::holds_alternative<EmptyT>(m_v); }
  bool isNull() const { return std::holds_alternative<NullT>(m_v); }
  bool isString() const { return std::holds_alternative<QString>(m_v); }
  bool isDate() const { return std::holds_alternative<Date>(m_v); }
  // The value of an Integer or a Long, without a conversion; false for any
  // other type. `small`: it is an Integer.
  bool wholeValue(int32_t* out, bool* small) const {
    if (const auto* i = std::get_if<int16_t>(&m_v)) {
      *out = *i;
      *small = true;
      return true;
    }
    if (const auto* l = std::get_if<int32_t>(&m_v)) {
      *out = *l;
      *small = false;
      return true;
    }
    return false;
  }
  // Boolean, Integer, Long, Single or Double.
  bool isNumber() const;
  // True for numbers, dates and texts that read wholly as a number (IsNumeric).
  bool isNumeric() const;

  // CStr: Empty is "", Null is "" (callers that must tell Null apart test it
  // first), True "True", dates in the default text form.
  QString toString() const;
  // CDbl: Empty and Null give 0; a text gives its full numeric value when it
  // is numeric, else `ok` is cleared and 0 returned.
  double toDouble(bool* ok = nullptr) const;
  // CLng: rounding halves to the even neighbour, as CDbl for failures.
  int32_t toLong(bool* ok = nullptr) const;
  float toSingle(bool* ok = nullptr) const { return static_cast<float>(toDouble(ok)); }
  bool toBool() const { return toDouble() != 0; }
  Date toDate(bool* ok = nullptr) const;

  bool operator==(const Variant& o) const = default;

 private:
  struct Bool {
    bool b;
    bool operator==(const Bool&) const = default;
  };
  std::variant<EmptyT, NullT, Bool, int16_t, int32_t, float, double, QString, Date> m_v;
};

// VB's "=" between two values: numbers by value, texts exactly, a number and a
// numeric text by value; Null or Empty compare as 0 / "".
bool looseEquals(const Variant& a, const Variant& b);

}  // namespace vb
