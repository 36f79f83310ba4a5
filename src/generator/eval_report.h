#pragma once
// The evaluation value as text for people: a snapshot of the components,
// the fixed-width report of them (optionally beside a snapshot, with a
// rise or fall mark per line), the listing of the weights, the aligned
// number of the progress displays, and the dispersion analysis command.
// Widths are CP932 bytes; lines end with CR LF.

#include <QString>
#include <QtGlobal>
#include <array>

#include "common/variant.h"

namespace generator {

// Components of the value: `now` of this period, `total` with the past.
// Index 0 the value, 1 the shift types, 2 the per-shift text
// ",v1,v2,...,vS,", 3 holiday work, 4 .. 7 one-day run counts and spreads
// (work, rest); the rest stay Empty.
struct EvalSnapshot {
  std::array<vb::Variant, 11> now;
  std::array<vb::Variant, 11> total;
};
void TakeEvalSnapshot(EvalSnapshot& snapshot);

// `start` is a reading of the services' millisecond clock. Without a
// snapshot every value before reads as 0; without comparison the before
// and change columns are left out.
QString BuildEvalReport(qint64 start, const EvalSnapshot* before, bool compare,
                        const QString& lead);
QString BuildWeightListing();
QString EvalReportHeader(bool compare, const QString& title);
QString RuleLine(const QString& character, int count);
QString FormatEvalCell(const vb::Variant& value, int width);
// Rounds both values to three decimals in the caller's storage, then marks
// a rise with "▲" and a fall with "▽", two bytes wide.
QString ChangeMark(vb::Variant& before, vb::Variant& after);
// `intWidth` characters before the point and `fracWidth` after it, digits
// beyond cut, not rounded.
QString FormatAligned(float value, int intWidth, int fracWidth);
QString PriorityShiftLabel(int width);

// The report of the roster (beside the snapshot when there is one), the
// weights and, in debug mode, the memory dump.
QString BuildResultReport(qint64 start, const EvalSnapshot* before);
// Shows it (debugWidth pixels wide in debug mode, else 500); with log it
// also overwrites log_result.txt and the menu that shows that file follows
// it. The control window goes back in its order.
void ShowResultReport(const QString& text, const QString& title, int debugWidth, bool log);

// Shows the report of the roster on the screen and writes it to
// log_result.txt. `withSnapshot` takes a snapshot that nothing reads.
void AnalyzeDispersion(bool withSnapshot);

}  // namespace generator
