// Feeds arbitrary bytes to the number reader that every number field, the
// member paste, the queries' Val and a script's conversions use, and to the
// date reading of a value: any text must end in a number, a date or a
// refusal, never in a crash or undefined behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/vb_date.h"
#include "common/vb_math.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const double leading = vb::Val(text);
  double whole = 0;
  if (vb::parseNumber(text, &whole)) {
    // What reads as a number is a number, held by a Long or refused by CLng.
    if (std::isnan(whole)) std::abort();
    vb::CLng(whole);
    vb::CInt(whole);
  }
  vb::CLng(leading);
  vb::FixLong(leading);
  bool ok = false;
  const vb::Date d = vb::Variant(text).toDate(&ok);
  if (ok) {
    // Any serial at all: its calendar parts and its text.
    vb::Year(d);
    vb::Weekday(d);
    vb::defaultText(d);
    vb::DateSerial(vb::CLng(leading), vb::CLng(whole), vb::CLng(d.serial));
  }
  return 0;
}
