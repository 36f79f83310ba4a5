/*
 * Carries the abbreviations held as text in two settings through a rewrite of the shift types.
 * PinStoredShiftAbbrs lists them in a one-column grid and pins them there; ShowStoredShiftAbbrs
 * takes that grid after the rewrite and puts the renewed texts back into the settings. A setting
 * whose text comes out the same is not written.
 */
#include "model/shift_references.h"

#include <QStringList>

#include "common/value_conv.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"

namespace model {

namespace {

namespace k = db::keys::T_基本設定;

const QString kCrLf = QStringLiteral("\r\n");

// The lines of the lower limits that the loaders read: those before the
// first without an abbreviation.
int readLines(const QStringList& lines) {
  int n = 0;
  while (n < lines.size() && !lines[n].section(u'\t', 0, 0).isEmpty()) ++n;
  return n;
}

}  // namespace

PinnedShiftAbbrs PinStoredShiftAbbrs() {
  PinnedShiftAbbrs p;
  p.minCounts = common::NullToSpc(db::GetDt(k::個人条件_勤務回数下限));
  p.priority = common::NullToSpc(db::GetDt(k::優先勤務略称));
  const QStringList lines = p.minCounts.split(kCrLf);
  const int n = readLines(lines);
  // An empty setting gives n = 0, so the grid has one row, for the priority alone.
  p.cells.setRows(n + 1);
  for (int i = 0; i < n; ++i) p.cells.setText(i, 0, lines[i].section(u'\t', 0, 0));
  p.cells.setText(n, 0, p.priority);
  common::PinShiftNumbers(p.cells);
  return p;
}

bool ShowStoredShiftAbbrs(PinnedShiftAbbrs& pinned, const common::ShiftAbbrs& types) {
  common::ShowPinnedShifts(pinned.cells, types);
  QStringList lines = pinned.minCounts.split(kCrLf);
  // minCounts must still be the text that was pinned: only then does row i belong to line i.
  const int n = pinned.cells.rows() - 1;
  for (int i = 0; i < n; ++i) {
    QStringList fields = lines[i].split(u'\t');
    fields[0] = pinned.cells.text(i, 0);
    lines[i] = fields.join(u'\t');
  }
  const QString minCounts = lines.join(kCrLf), priority = pinned.cells.text(n, 0);
  return (minCounts == pinned.minCounts ||
          db::SetDt(k::個人条件_勤務回数下限, minCounts).isEmpty()) &&
         (priority == pinned.priority || db::SetDt(k::優先勤務略称, priority).isEmpty());
}

}  // namespace model
