// Feeds arbitrary bytes to the translation of the program's SQL dialect:
// any text must end in a statement or a syntax error, never in a crash, a
// hang or a leak. A crosstab is also built over a few pivot values.

#include <cstddef>
#include <cstdint>

#include "common/vb_date.h"
#include "db/access_sql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const db::access_sql::Statement s = db::access_sql::translate(sql);
  if (s.error.isEmpty() && s.kind == db::access_sql::Kind::Crosstab) {
    const std::vector<vb::Variant> values = {vb::Variant::null(), vb::Variant(1),
                                             vb::Variant(QStringLiteral("a'b")),
                                             vb::Variant(vb::Date{45000})};
    db::access_sql::makeCrosstabSql(s.crosstab,
                                    s.crosstab.hasFixedValues ? s.crosstab.fixedValues : values);
  }
  db::access_sql::joinEqualities(sql);
  return 0;
}
