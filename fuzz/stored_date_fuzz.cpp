// Feeds arbitrary bytes to the rule of what a date column holds: as a
// stored text (the file check) and, read as a date or as the serial of its
// first eight bytes, as a value written to a date column. What the check
// accepts the write takes, and what the write takes it stores in a text
// the check accepts; nothing crashes or reaches undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/vb_date.h"
#include "db/db_values.h"

namespace {

// The text that a write to a date column of that form stores, when the
// column takes the value.
void expectStoredAsChecked(const vb::Variant& value, db::DateForm form) {
  if (db::columnMisfit(value, {db::ColumnKind::Date, 0, form}) != db::Misfit::None) return;
  bool ok = false;
  const QByteArray stored = db::isoText(value.toDate(&ok)).toUtf8();
  if (!ok || !db::isStoredDate(stored.constData(), static_cast<int>(stored.size()), form))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const QString text = QString::fromUtf8(bytes, static_cast<qsizetype>(size));
  for (const db::DateForm form : {db::DateForm::Any, db::DateForm::Days}) {
    // A stored text that the check accepts is one that a write takes.
    if (db::isStoredDate(bytes, static_cast<int>(size), form) &&
        db::columnMisfit(vb::Variant(text), {db::ColumnKind::Date, 0, form}) != db::Misfit::None)
      std::abort();
    expectStoredAsChecked(vb::Variant(text), form);
    if (size >= sizeof(double)) {
      double serial = 0;
      std::memcpy(&serial, data, sizeof serial);
      expectStoredAsChecked(vb::Variant(vb::Date{serial}), form);
    }
  }
  return 0;
}
