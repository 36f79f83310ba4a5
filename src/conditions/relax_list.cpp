/*
 * Lists the loaded period's shift types, rest types left out, as text items in a dialog, selects
 * those whose stored flag is set, and writes the selection back by shift number. The number is
 * kept nowhere but at the end of the item's text: RelaxItemText puts it there and ItemShiftNo
 * reads it back, so the two must change together. The constructor reads the flags, and m_load,
 * made just before its body runs, watches those reads.
 */
#include "conditions/relax_list.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "common/period_state.h"
#include "common/setup_checks.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/shift_type_grid.h"
#include "db/settings_store.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"

namespace conditions {

namespace {

constexpr int kItemBytes = 10;
constexpr int kWidthPx = 2250 / 15;
constexpr int kMinHeightPx = 3700 / 15;

const QString kTable = QStringLiteral("T_勤務種別表");
const QString kKey = QStringLiteral("no");
const QString kFlag = QStringLiteral("緩和対象外");

}  // namespace

QString RelaxItemText(const QString& abbr, int shiftNo) {
  const QString no = QString::number(shiftNo);
  // If abbreviation and number measure 4 bytes together, 6 blanks go between them; from 10 bytes
  // on, one blank remains, which ItemShiftNo needs to split at.
  const long blanks = std::max(1L, kItemBytes - common::ByteLen(abbr + no));
  return abbr + QString(blanks, u' ') + no;
}

frm入力_勤務リスト::frm入力_勤務リスト(QWidget* parent)
    : InputDialog(QStringLiteral("緩和不可リスト"), parent) {
  leaveInputDlgOk();
  lblList = new QLabel(QStringLiteral("   略称    No "), this);
  lblList->move(0, 0);
  lblList->adjustSize();
  lstKinmu = new QListWidget(this);
  lstKinmu->setSelectionMode(QAbstractItemView::MultiSelection);
  // Abbreviation and number line up by byte columns.
  lstKinmu->setFont(qtui::gothicFont(lstKinmu->font().pointSizeF(), false));
  lblDesc = new QLabel(QStringLiteral("Onは確保必須"), this);
  lblDesc->adjustSize();
  frCommand = new QWidget(this);
  Cmd = makeButtons(frCommand, QStringLiteral("Ok"), QStringLiteral("Cancel"));
  全On = {new QPushButton(QStringLiteral("全てOn"), frCommand),
          new QPushButton(QStringLiteral("全てOff"), frCommand)};
  Cmd[0]->setGeometry(4, 4, 68, 24);
  Cmd[1]->setGeometry(76, 4, 68, 24);
  for (int i = 0; i < 2; ++i) {
    全On[i]->setGeometry(4 + 72 * i, 32, 68, 24);
    connect(全On[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { 全On_Click(i); }));
  }
  frCommand->resize(kWidthPx, 60);

  const model::PeriodState& p = model::period();
  for (int d = 1; d <= p.Shift_Cnt; ++d) {
    const int no = common::GetShiftNoFromRow(d);
    if (common::IsRestShift(no)) continue;
    // A flag that could not be read leaves the item off; the list is then
    // not shown (load()).
    const bool exempt = db::FindByKey(kTable, kKey, no, kFlag).value_or(vb::Variant()).toBool();
    auto* item = new QListWidgetItem(
        RelaxItemText(common::NullToSpc(p.ShiftTable.get(d, model::shiftcol::略称)), no), lstKinmu);
    // Needs the item to be in the list already, since the selection belongs to the list widget.
    item->setSelected(exempt);
  }
  // NoUpdate takes away the current item without touching the selection just loaded.
  lstKinmu->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  resize(kWidthPx, kMinHeightPx);
  placeNextToPoint();
}

int frm入力_勤務リスト::ItemShiftNo(int i) const {
  return vb::CLng(vb::Val(lstKinmu->item(i)->text().split(u' ').last()));
}

void frm入力_勤務リスト::全On_Click(int index) {
  for (int i = 0; i < lstKinmu->count(); ++i) lstKinmu->item(i)->setSelected(index == 0);
}

void frm入力_勤務リスト::ok() {
  // Every flag or none: after a failed write the list stays open with the
  // error, as the user left it.
  const int stored = StoreInTransaction([this] {
    // Unselected items are written too, so that clearing one resets its flag. The first error text
    // that is not empty ends the loop.
    for (int i = 0; i < lstKinmu->count(); ++i)
      if (!db::UpdateByKey(kTable, kKey, ItemShiftNo(i), kFlag, lstKinmu->item(i)->isSelected())
               .isEmpty())
        return false;
    return true;
  });
  if (stored == 0) done(Accepted);
}

void frm入力_勤務リスト::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] {
    if (width() != kWidthPx || height() < kMinHeightPx) {
      // This resize brings a further resize event, which finds the size allowed and does the
      // layout.
      resize(kWidthPx, std::max(height(), kMinHeightPx));
      return;
    }
    // Placed from the bottom up; the list gets the height left over.
    frCommand->move(0, height() - frCommand->height());
    lblDesc->move(0, frCommand->y() - lblDesc->height());
    lstKinmu->setGeometry(0, lblList->height(), width(), lblDesc->y() - lblList->height());
  });
}

}  // namespace conditions
