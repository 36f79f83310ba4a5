/*
 * Sets up the frame that the report sheets share and moves between the sheets. A sheet is
 * recognised by its object name, which is compared with the jump targets, and the same targets are
 * handed to the opener when a button is pressed.
 */
#include "views/sheet_frame.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "common/period_state.h"
#include "common/ui_services.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace views {

// Parallel to kJumpTargets: an index must mean the same window in both arrays.
const std::array<QString, 6> kJumpCaptions{"シフト表に戻る", "シフト別", "日別",
                                           "シフト一覧",     "時間帯表", "個人別"};
const std::array<QString, 6> kJumpTargets{"frmMain",           "frmSheet_シフト別",
                                          "frmSheet_日別",     "frmSheet_シフト一覧",
                                          "frmSheet_時間帯表", "frmSheet_個人別"};

void InitSheetForm(QWidget* sheet, SheetControls& c, bool resize) {
  if (resize) {
    const QSize screen = ui::services().screenSize();
    const QSize size(static_cast<int>(screen.width() * 0.7),
                     static_cast<int>(screen.height() * 0.7));
    sheet->resize(size);
    qtui::placeWindow(sheet,
                      {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2});
  }
  // The sheet's own button is the one that leads to the sheet's window name;
  // captions are for the user and may change.
  const QString name = sheet->objectName();
  // Starts at 1 because index 0 leads to the roster window, which is no sheet. A sheet may leave
  // out buttons.
  for (size_t i = 1; i < c.cmdJump.size(); ++i) {
    QPushButton* b = c.cmdJump[i];
    if (!b) continue;
    const bool own = name == kJumpTargets[i];
    b->setStyleSheet(own ? QStringLiteral("background-color: #C0FFC0;") : QString());
    b->setEnabled(!own);
  }
  if (c.FrTitle) c.FrTitle->move(qtui::twipsToPx(60), qtui::twipsToPx(60));
  if (c.lblTitle) {
    QPalette p = c.lblTitle->palette();
    // The value is in blue-green-red order, so this is blue.
    p.setColor(QPalette::WindowText, qtui::fromColorRef(0xFF0000));
    c.lblTitle->setPalette(p);
    QFont f = c.lblTitle->font();
    f.setBold(true);
    c.lblTitle->setFont(f);
  }
  if (c.lblDate) {
    const model::PeriodState& period = model::period();
    c.lblDate->setText(QStringLiteral("%1年%2月").arg(period.RosterYear).arg(period.RosterMonth));
  }
}

// The target is shown before the sheet closes. The sheet closes even if the index is out of range
// or the opener returns no window.
void JumpToSheet(int index, QWidget* sheet, const SheetOpener& open) {
  if (index >= 0 && index < static_cast<int>(kJumpTargets.size()))
    if (QWidget* target = open(kJumpTargets[index])) target->show();
  sheet->close();
}

}  // namespace views
