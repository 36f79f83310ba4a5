/*
 * Stores and reads back a window's size through the shared recordset, one row picked by window
 * number. Saving changes only a row that exists, and loading always yields a size, falling back to
 * a minimum taken from the screen.
 */
#include "db/form_size.h"

#include <QString>

#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "db/db_recordsets.h"

namespace db {

namespace {

const QString kSelect = QStringLiteral("SELECT * From T_書式_画面 WHERE (([No])=?)");

}  // namespace

bool SaveFormSize(long no, long width, long height) {
  if (RsOpen(kSelect, 0, {}, 0, 0, {static_cast<int>(no)}) != 0) return false;
  Recordset& rs = Rs();
  // A missing row, or a refused width, stops the chain, so nothing is written.
  const bool ok = !rs.Eof() && rs.setValue(QStringLiteral("Width"), static_cast<int>(width)) &&
                  rs.setValue(QStringLiteral("Height"), static_cast<int>(height));
  // The size it has already is no write (nor kept out by another program's
  // hold).
  if (ok && rs.PendingChangesNothing()) rs.CancelUpdate();
  const bool written = ok && rs.Update();
  RsClose();
  return written;
}

void LoadFormSize(long no, long* width, long* height) {
  vb::Variant w, h;
  if (RsOpen(kSelect, -1, {}, 0, 0, {static_cast<int>(no)}) == 0 && !Rs().Eof()) {
    w = Rs().value(QStringLiteral("Width"));
    h = Rs().value(QStringLiteral("Height"));
  }
  // Both values are taken out before the recordset is closed.
  RsClose();
  const auto& s = shell::state();
  const QSize screen = ui::services().screenSize();
  // A screen 1920 pixels wide at 15 twips a pixel gives 1920 * 15 / 6 = 4800: a stored 3000
  // becomes 4800, a stored 9000 stays.
  const double minWidth = screen.width() * s.TwipsPerPixelX / 6.0;
  const double minHeight = screen.height() * s.TwipsPerPixelY / 6.0;
  // A missing row reads like Null fields.
  auto fit = [](const vb::Variant& v, double min) {
    const double x = v.isNull() || v.isEmpty() || v.toDouble() < min ? min : v.toDouble();
    return static_cast<long>(vb::CLng(x));
  };
  *width = fit(w, minWidth);
  *height = fit(h, minHeight);
}

}  // namespace db
