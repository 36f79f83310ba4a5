// The group rows of the combination pages: the page's twenty conditions of
// T_Work_組み合せ条件_Group, reordered by the up-down control.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "common/member_lookup.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/combination_page.h"
#include "conditions/staffing_window.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/recordset.h"
#include "db/stored_rosters.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

// One table row in memory. Its defaults are what a No without a stored row loads as, and
// saveGroups fills it by position, so the field order must match that initialiser.
struct GroupRecord {
  int32_t 勤務 = 0;
  int32_t 人数 = 0;
  int32_t グループ = 0;
  QString 条件No;
  int32_t 努力 = 0;
};

int32_t number(const vb::Variant& v) { return vb::CLng(vb::Val(common::NullToSpc(v))); }

// The require page owns No 6 .. 10 and 26 .. 40, the forbid page every
// other row, so that stray rows go with its rewrite.
QString ownRows(int page) {
  const QString require = QStringLiteral("[No] BETWEEN 6 AND 10 OR [No] BETWEEN 26 AND 40");
  // The IS NULL test is needed because NOT over a null No yields null, and DELETE would pass such
  // a row by.
  return page == 1 ? require : QStringLiteral("[No] IS NULL OR NOT (%1)").arg(require);
}

long backColor(const QComboBox* c) { return qtui::toColorRef(c->palette().color(QPalette::Base)); }

void setBackColor(QComboBox* c, long color) {
  QPalette pal = c->palette();
  pal.setColor(QPalette::Base, qtui::fromColorRef(color));
  c->setPalette(pal);
}

// The group number a row was loaded with: a deleted group's has no item
// and shows "Err", and keeps its number while the row is left so.
const char* const kLoadedGroup = "loadedGroup";

// The item shown goes along with the text, so that a shift or group keeps
// its number.
void SwapComboValues(QComboBox* a, QComboBox* b) {
  // The index goes first and the text second on both sides: choosing an item overwrites the edit
  // text, so the other order would lose a text that is no item of the list. Both boxes must be of
  // the same kind, as the index is carried over unchanged.
  const int index = a->currentIndex();
  const QString text = a->currentText();
  const long color = backColor(a);
  const QVariant loaded = a->property(kLoadedGroup);
  a->setCurrentIndex(b->currentIndex());
  a->setEditText(b->currentText());
  setBackColor(a, backColor(b));
  a->setProperty(kLoadedGroup, b->property(kLoadedGroup));
  b->setCurrentIndex(index);
  b->setEditText(text);
  setBackColor(b, color);
  b->setProperty(kLoadedGroup, loaded);
}

int32_t groupNoFromName(const QString& name) {
  vb::Variant v(name);
  return common::GetGrpNoFromName(v);
}

int32_t groupNo(const QComboBox* c) {
  const int32_t no = NumberShown(c, groupNoFromName);
  const QVariant loaded = c->property(kLoadedGroup);
  // A row loaded with group 7, since deleted, finds no number by its text; while it still shows
  // what GetGrpName(7) gives, 7 is returned and saved again.
  if (no == -1 && loaded.isValid() && common::GetGrpName(loaded.toInt()) == c->currentText())
    return loaded.toInt();
  return no;
}

}  // namespace

void CombinationPage::loadGroups() {
  std::array<GroupRecord, 40> records;
  if (db::RsOpen(QStringLiteral("select * from T_Work_組み合せ条件_Group order by [No]"), -1) ==
      0) {
    for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
      const int no = number(rs["No"].value());
      // No 1 .. 40 maps to records 0 .. 39; anything else has no place on the pages.
      if (no < 1 || no > 40) continue;
      GroupRecord& r = records[no - 1];
      r.勤務 = number(rs["勤務"].value());
      r.人数 = number(rs["人数"].value());
      r.グループ = number(rs["グループ"].value());
      r.条件No = common::NullToSpc(rs["条件No"].value());
      r.努力 = common::NullToZero(rs["努力"].value());
    }
    db::RsClose();
  }
  for (int pos = 0; pos < kGroupRows; ++pos) {
    // m_order turns the place on screen into the record: on page 1, position 5 holds index 25,
    // which is No 26.
    const GroupRecord& r = records[m_order[pos]];
    GroupRow& g = rows[pos];
    const QString shift = common::GetShiftName(r.勤務);
    if (!shift.isEmpty()) {
      ShowNumber(g.cmb勤務_Group, r.勤務, shift);
      SetGroupShiftTooltip(pos);
    }
    // A row without a shift counts as unused, here as in checkGroups, so its other values are not
    // shown.
    if (g.cmb勤務_Group->currentText().isEmpty()) continue;
    ShowNumber(g.cmb_Group, r.グループ, common::GetGrpName(r.グループ));
    g.cmb_Group->setProperty(kLoadedGroup, r.グループ);
    if (r.人数 >= 1) g.cmb人数_Group->setEditText(QString::number(r.人数));
    g.cmb条件No_Group->setEditText(r.条件No);
    SetGroupTooltip(pos);
    g.chk努力_Group->setChecked(r.努力 != 0);
  }
}

bool CombinationPage::saveGroups() {
  db::Connection& cn = db::Cn();
  // The page's rows are removed and written anew, the unused ones included; the first statement
  // that fails ends the save with false.
  if (!cn.Execute(QStringLiteral("DELETE FROM T_Work_組み合せ条件_Group WHERE ") + ownRows(page)))
    return false;
  for (int pos = 0; pos < kGroupRows; ++pos) {
    const GroupRow& g = rows[pos];
    const GroupRecord r{NumberShown(g.cmb勤務_Group, ShiftNoFromName), countOf(g.cmb人数_Group),
                        groupNo(g.cmb_Group), g.cmb条件No_Group->currentText(),
                        g.chk努力_Group->isChecked() ? 1 : 0};
    if (!cn.Execute(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Group "
                                   "([No], 勤務, 人数, グループ, 条件No, 努力) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {m_order[pos] + 1, r.勤務, r.人数, r.グループ, r.条件No, r.努力}))
      return false;
  }
  // Both pages write this table, but the history entry is made by page 1 alone.
  if (page == 1) db::WriteUpdateHistory(QStringLiteral("T_Work_組み合せ条件_Group"));
  return true;
}

bool CombinationPage::checkGroups() {
  for (int pos = 0; pos < kGroupRows; ++pos) {
    const GroupRow& g = rows[pos];
    if (g.cmb勤務_Group->currentText().isEmpty()) continue;
    const bool noCount = g.cmb人数_Group->currentText().isEmpty();
    const bool noGroup = g.cmb_Group->currentText().isEmpty();
    // A row with a shift needs both a count and a group; the first row lacking one is reported and
    // stops the check.
    if (!noCount && !noGroup) continue;
    ui::services().msgBox(
        (page == 0 ? QStringLiteral("グループ組み合わせ「禁止」条件(人以上・・・)")
                   : QStringLiteral("グループ組み合わせ「必須」条件(人以上・・・)")) +
            QStringLiteral(" \r\n必要人数"),
        ui::vbOKOnly, QStringLiteral("人数入力不正"));
    m_window.selectTab(page + 1);
    if (noCount) qtui::SetFocusAndCursor(g.cmb人数_Group, true);
    if (noGroup) qtui::SetFocusAndCursor(g.cmb_Group, true);
    return false;
  }
  return true;
}

void CombinationPage::ClearGroupCondition(int pos) {
  const GroupRow& g = rows[pos];
  // The current index may stay on the old item: NumberShown takes an item's number only while its
  // text is the one shown, so an emptied box no longer yields it.
  for (QComboBox* c : {g.cmb条件No_Group, g.cmb勤務_Group, g.cmb_Group, g.cmb人数_Group})
    c->setEditText(QString());
  g.chk努力_Group->setChecked(false);
}

void CombinationPage::SetGroupShiftTooltip(int pos) {
  rows[pos].cmb勤務_Group->setToolTip(ShiftTooltip(rows[pos].cmb勤務_Group));
}

void CombinationPage::SetGroupTooltip(int pos) {
  QComboBox* c = rows[pos].cmb_Group;
  c->setToolTip(QString());
  const QString text = c->currentText();
  // The group "*" reads "999 *" here.
  if (!text.isEmpty()) c->setToolTip(QStringLiteral("%1 %2").arg(groupNo(c)).arg(text));
}

void CombinationPage::SetGroupRowColor(int pos, long color) {
  const GroupCombo kinds[] = {GroupCombo::条件No, GroupCombo::勤務, GroupCombo::Group,
                              GroupCombo::人数};
  for (GroupCombo kind : kinds) setBackColor(groupCombo(kind, pos), color);
}

void CombinationPage::SelectGroupRow(GroupCombo column, int pos) {
  // Moving along the same row leaves the colours alone and updates just the column; a negative
  // m_selected means no row yet.
  if (m_selected != pos) {
    SetGroupRowColor(pos, kSelectedRowBack);
    if (m_selected >= 0)
      SetGroupRowColor(m_selected, qtui::toColorRef(QApplication::palette().color(QPalette::Base)));
    m_selected = pos;
  }
  m_focusColumn = column;
}

int CombinationPage::selectedPosition() const { return m_selected; }

void CombinationPage::SwapGroupRows(int a, int b) {
  const GroupCombo kinds[] = {GroupCombo::条件No, GroupCombo::勤務, GroupCombo::Group,
                              GroupCombo::人数};
  for (GroupCombo kind : kinds) SwapComboValues(groupCombo(kind, a), groupCombo(kind, b));
  // Setting a box from code raises no activated signal, so the change is marked here.
  m_window.markTyped();
}

void CombinationPage::UpDown_Change(int value) {
  // A growing value means up, toward the front of m_order; the size of the step is not used.
  const int direction = value > m_upDownValue ? -1 : value < m_upDownValue ? 1 : 0;
  m_upDownValue = value;
  // FindNeighbourRow works with record indexes, not places, so the selected place is translated
  // through m_order and the result back again. On page 0, place 5 is index 10; one step up finds
  // index 4 at place 4.
  const int cur = m_selected < 0 ? -1 : m_order[m_selected];
  const int target = FindNeighbourRow(m_order, cur, direction);
  if (target < 0) return;
  const int to =
      static_cast<int>(std::find(m_order.begin(), m_order.end(), target) - m_order.begin());
  SwapGroupRows(m_selected, to);
  // Kept in a local because the focus change can run SelectGroupRow through the event filter. If
  // it did, the call below finds the row already selected and repaints nothing.
  const GroupCombo column = m_focusColumn;
  qtui::SetFocusAndCursor(groupCombo(column, to), false);
  SelectGroupRow(column, to);
}

}  // namespace conditions
