#pragma once
// Cases of table-driven tests printed as their fields, so that test names
// and failure messages show the case instead of a memory dump. A case struct
// gets, beside it:
//   void PrintTo(const Case& c, std::ostream* os) { testsupport::printFields(os, c.a, c.b); }

#include <QString>
#include <QStringList>
#include <ostream>
#include <type_traits>
#include <vector>

#include "common/variant.h"

namespace testsupport {

// Texts quoted, so that empty texts and blanks at their ends show; tabs and
// line ends escaped, so that a name stays on one line.
inline void printField(std::ostream& os, const QString& s) {
  QString t = s;
  t.replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n"));
  t.replace(u'\r', QStringLiteral("\\r"));
  os << '"' << t.toStdString() << '"';
}
inline void printField(std::ostream& os, const char* s) { printField(os, QString::fromUtf8(s)); }
inline void printField(std::ostream& os, const char16_t* s) {
  printField(os, QString::fromUtf16(s));
}
inline void printField(std::ostream& os, const vb::Variant& v) {
  if (v.isString()) {
    printField(os, v.toString());
  } else if (v.isEmpty()) {
    os << "Empty";
  } else if (v.isNull()) {
    os << "Null";
  } else if (v.isDate()) {
    os << '#' << v.toString().toStdString() << '#';
  } else {
    os << v.toString().toStdString();
  }
}
template <typename T>
requires std::is_arithmetic_v<T>
void printField(std::ostream& os, T v) { os << +v; }
template <typename List>
requires requires(const List& l) { l.begin(); }
void printField(std::ostream& os, const List& items) {
  os << '{';
  const char* sep = "";
  for (const auto& item : items) {
    os << sep;
    printField(os, item);
    sep = " ";
  }
  os << '}';
}

template <typename... Fields>
void printFields(std::ostream* os, const Fields&... fields) {
  const char* sep = "";
  ((*os << sep, printField(*os, fields), sep = " "), ...);
}

}  // namespace testsupport
