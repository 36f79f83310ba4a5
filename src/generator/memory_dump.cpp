/*
 * Turns the tally arrays and the roster into text tables. The DumpArray templates pass the array's
 * bounds and a cell reader to dumpRows, which does the layout without knowing the element type;
 * the cellText overloads choose the number format.
 */
#include "generator/memory_dump.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/setup_checks.h"
#include "common/text_array.h"
#include "common/vb_math.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCellWidth = 3;

QString cell(const QString& text) { return common::PadLeftB(text, kCellWidth); }

}  // namespace

namespace dumpdetail {

QString cellText(float value) { return vb::singleText(value); }
QString cellText(int32_t value) { return QString::number(value); }

QString dumpRows(int lastRow, int lastCol, int rowLimit, int colLimit,
                 const std::function<QString(int, int)>& cellAt) {
  const model::PeriodState& p = model::period();
  // The product is zero when either count is, so one test covers both; GetMemoryDump still writes
  // its block titles then.
  if (p.Shift_Cnt * p.Member_Cnt <= 0) return QString();
  QString text;
  if (lastCol >= 0) {
    QString header = cell(QStringLiteral("no"));
    for (int c = 0; c <= lastCol; ++c) header += cell(QString::number(c));
    text = header + kCrLf + QString(static_cast<int>(common::ByteLen(header)), u'-') + kCrLf;
  }
  const int rows = std::min(rowLimit, lastRow);
  // A list comes with lastCol -1, which is lifted to 0 so that its single value per row is still
  // written.
  const int cols = std::min(colLimit, std::max(lastCol, 0));
  for (int r = 0; r <= rows; ++r) {
    text += cell(QString::number(r));
    for (int c = 0; c <= cols; ++c) text += cell(cellAt(r, c));
    text += kCrLf;
  }
  return text;
}

}  // namespace dumpdetail

QString GetMemoryDump() {
  const model::PeriodState& p = model::period();
  const int rows = p.Member_Cnt;
  // A limit meant to exceed the tables' width: dumpRows takes the smaller of it and the last
  // column.
  constexpr int kAllCols = 999;
  return kCrLf + QStringLiteral("【Member_Sum】") + kCrLf +
         DumpArray(p.Member_Sum, rows, kAllCols) + kCrLf + kCrLf +
         QStringLiteral("【Member_Sum_Past】") + kCrLf +
         DumpArray(p.Member_Sum_Past, rows, kAllCols) + kCrLf + kCrLf +
         QStringLiteral("【Member_Sum_K】") + kCrLf + DumpArray(p.Member_Sum_K, rows, kAllCols) +
         kCrLf + kCrLf + QStringLiteral("【Time_Table】") + kCrLf +
         DumpArray(p.Time_Table, rows, kAllCols) + kCrLf;
}

}  // namespace generator
