// The member columns of the combination pages: conditions 5p+1 .. 5p+5 in
// T_Work_組み合せ条件 and their ticked members in T_Work_組み合せ条件_Sub.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <map>
#include <vector>

#include "common/member_lookup.h"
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
#include "qtui/window_routines.h"

namespace conditions {

namespace {

// One condition in memory. The defaults are what a column without a stored row loads as: no shift,
// no count, no members.
struct MemberRecord {
  int32_t 勤務 = 0;
  int32_t 人数 = 0;
  std::vector<int32_t> ids;  // at most kMaxConditionIds
  QString 条件No;
  int32_t 努力 = 0;
};

int32_t number(const vb::Variant& v) { return vb::CLng(vb::Val(common::NullToSpc(v))); }

// The members that 除外 leaves off the roster, by Id.
std::map<int32_t, QString> leftOutMembers() {
  std::map<int32_t, QString> names;
  if (db::RsOpen(QStringLiteral("SELECT ID, 氏名 FROM T_名簿 WHERE 除外 <> 0"), -1) != 0)
    return names;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext())
    names[number(rs["ID"].value())] = common::NullToSpc(rs["氏名"].value());
  db::RsClose();
  return names;
}

// The rows of the page's conditions: the require page owns No 6 .. 10, the
// forbid page every other row, so that stray rows go with its rewrite.
QString ownRows(int page) {
  const QString require = QStringLiteral("[No] BETWEEN 6 AND 10");
  return page == 1 ? require : QStringLiteral("[No] IS NULL OR NOT (%1)").arg(require);
}

// The one sort state shared by all ten member lists of a window.
struct MemberSort : QObject {
  using QObject::QObject;
  // -1 matches no column, so the first click on a list sorts upward.
  int column = -1;
  Qt::SortOrder order = Qt::AscendingOrder;
};

}  // namespace

void CombinationPage::loadMembers() {
  std::array<MemberRecord, kMemberColumns> records;
  // Page 0 holds No 1 .. 5 and page 1 No 6 .. 10; on page 1, No 8 lands in records[2]. Rows of the
  // other page and stray numbers give a null pointer and are passed over.
  const int first = 5 * page + 1;
  auto own = [&](const vb::Variant& no) -> MemberRecord* {
    const int n = number(no) - first;
    return n >= 0 && n < kMemberColumns ? &records[n] : nullptr;
  };
  if (db::RsOpen(QStringLiteral("select * from T_Work_組み合せ条件_Sub order by [No]"), -1) == 0) {
    for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext())
      if (MemberRecord* r = own(rs["No"].value());
          r && static_cast<int>(r->ids.size()) < kMaxConditionIds)
        r->ids.push_back(number(rs["Id"].value()));
    // The queries share the one recordset behind db::Rs(), so each is closed before the next is
    // opened, the one in leftOutMembers included.
    db::RsClose();
  }
  if (db::RsOpen(QStringLiteral("select * from T_Work_組み合せ条件 order by [No]"), -1) == 0) {
    for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
      MemberRecord* r = own(rs["No"].value());
      if (!r) continue;
      r->勤務 = number(rs["勤務"].value());
      r->人数 = number(rs["人数"].value());
      r->条件No = common::NullToSpc(rs["条件No"].value());
      r->努力 = common::NullToZero(rs["努力"].value());
    }
    db::RsClose();
  }
  const std::map<int32_t, QString> leftOut = leftOutMembers();
  for (int i = 0; i < kMemberColumns; ++i) {
    const MemberRecord& r = records[i];
    MemberColumn& m = columns[i];
    m_leftOut[i].clear();
    // Ticking an item raises itemChanged; the flag keeps that from recounting the list for each
    // member.
    m_counting = true;
    for (int32_t id : r.ids) {
      // Rows count from 1 and list items from 0. This match holds while the list has the order
      // setUpColumn gave it, so loading must come before a sort.
      const int row = common::GetMemberRowFromId(id);
      if (row > 0 && row <= m.ListV->topLevelItemCount())
        m.ListV->topLevelItem(row - 1)->setCheckState(0, Qt::Checked);
      else if (const auto found = leftOut.find(id); found != leftOut.end())
        m_leftOut[i].push_back(*found);
    }
    m_counting = false;
    const QString shift = common::GetShiftName(r.勤務);
    if (!shift.isEmpty()) {
      ShowNumber(m.cmb勤務, r.勤務, shift);
      SetShiftTooltip(i);
    }
    if (r.人数 >= 1) {
      // This box takes no free text, so a count is shown by choosing its item; one beyond the list
      // leaves the box as it is.
      const int index = m.cmb人数->findText(QString::number(r.人数));
      if (index >= 0) m.cmb人数->setCurrentIndex(index);
    }
    m.cmb条件No->setEditText(r.条件No);
    m.chk努力->setChecked(r.努力 != 0);
    // The handler was held off during the ticking, so the marks in column 0 and the selection are
    // brought up to date here in one pass. With no ticks the label is left empty.
    const int n = CountTickedMembers(i);
    if (n > 0) m.ChkCnt->setText(QString::number(n));
  }
}

bool CombinationPage::saveMembers() {
  // The controls are read in full before the first DELETE; a failing statement then ends the save
  // with false.
  std::array<MemberRecord, kMemberColumns> records;
  for (int i = 0; i < kMemberColumns; ++i) {
    const MemberColumn& m = columns[i];
    MemberRecord& r = records[i];
    for (int item = 0; item < m.ListV->topLevelItemCount(); ++item) {
      const QTreeWidgetItem* it = m.ListV->topLevelItem(item);
      // Column 1 is the Id. Ticked members take the room first, and the left-out ones get what
      // remains up to kMaxConditionIds.
      if (it->checkState(0) == Qt::Checked && static_cast<int>(r.ids.size()) < kMaxConditionIds)
        r.ids.push_back(vb::CLng(vb::Val(it->text(1))));
    }
    // Members left out by 除外 stay in the condition for when they are back.
    for (const auto& [id, name] : m_leftOut[i])
      if (static_cast<int>(r.ids.size()) < kMaxConditionIds) r.ids.push_back(id);
    r.勤務 = NumberShown(m.cmb勤務, ShiftNoFromName);
    r.人数 = countOf(m.cmb人数);
    r.条件No = m.cmb条件No->currentText();
    r.努力 = m.chk努力->isChecked() ? 1 : 0;
  }
  db::Connection& cn = db::Cn();
  if (!cn.Execute(QStringLiteral("DELETE FROM T_Work_組み合せ条件_Sub WHERE ") + ownRows(page)))
    return false;
  // Column i of the page is No 5 * page + i + 1: the third column of page 1 writes No 8.
  for (int i = 0; i < kMemberColumns; ++i)
    for (int32_t id : records[i].ids)
      if (!cn.Execute(
              QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (?, ?)"),
              {5 * page + i + 1, id}))
        return false;
  if (!cn.Execute(QStringLiteral("DELETE FROM T_Work_組み合せ条件 WHERE ") + ownRows(page)))
    return false;
  // A condition is written even when its column is empty, so each No of the page has a row again.
  for (int i = 0; i < kMemberColumns; ++i) {
    const MemberRecord& r = records[i];
    if (!cn.Execute(
            QStringLiteral("INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {5 * page + i + 1, r.勤務, r.人数, r.条件No, r.努力}))
      return false;
  }
  // The require page writes last: one history entry per table.
  if (page == 1) {
    db::WriteUpdateHistory(QStringLiteral("T_Work_組み合せ条件_Sub"));
    db::WriteUpdateHistory(QStringLiteral("T_Work_組み合せ条件"));
  }
  return true;
}

bool CombinationPage::checkMembers() {
  for (int i = 0; i < kMemberColumns; ++i) {
    const MemberColumn& m = columns[i];
    if (m.cmb勤務->currentText().isEmpty()) continue;
    const double ticked = vb::Val(m.ChkCnt->text());
    const int32_t count = countOf(m.cmb人数);
    // A condition passes with a count chosen and at least that many ticks; one without a shift is
    // not checked.
    if (!m.cmb人数->currentText().isEmpty() && ticked >= count) continue;
    // Members left out by 除外 are kept in the condition but not counted.
    QString leftOut;
    // With 3 wanted, 2 ticked and 1 left out, the condition still fails, but 2 + 1 reaches 3, so
    // the message names the left-out member as the reason. If they would not fill the gap, they go
    // unmentioned.
    if (!m.cmb人数->currentText().isEmpty() &&
        ticked + static_cast<double>(m_leftOut[i].size()) >= count) {
      QStringList names;
      for (const auto& [id, name] : m_leftOut[i]) names << QString::number(id) + u' ' + name;
      leftOut = QStringLiteral("\r\n\r\n除外中のため数えないメンバー：") +
                names.join(QStringLiteral("、"));
    }
    ui::services().msgBox(
        (page == 0 ? QStringLiteral("メンバー組み合わせ「禁止」条件(人以上・・・)")
                   : QStringLiteral("メンバー組み合わせ「必須」条件(人以上・・・)")) +
            QStringLiteral(" \r\n必要人数") + leftOut,
        ui::vbOKOnly, QStringLiteral("人数入力不正"));
    m_window.selectTab(page + 1);
    qtui::SetFocusAndCursor(m.cmb人数, true);
    return false;
  }
  return true;
}

void CombinationPage::ClearMemberCondition(int i) {
  MemberColumn& m = columns[i];
  m.cmb条件No->setEditText(QString());
  m.cmb勤務->setEditText(QString());
  // Not an editable box, so it is emptied through the index and not through its text.
  m.cmb人数->setCurrentIndex(-1);
  m.ChkCnt->clear();
  // Without this, saveMembers would write the left-out members back into a cleared condition.
  m_leftOut[i].clear();
  // Each untick raises itemChanged; with the flag set, no recount puts a number back into the
  // emptied ChkCnt.
  m_counting = true;
  for (int item = 0; item < m.ListV->topLevelItemCount(); ++item)
    m.ListV->topLevelItem(item)->setCheckState(0, Qt::Unchecked);
  m_counting = false;
  m.chk努力->setChecked(false);
}

int CombinationPage::CountTickedMembers(int i) {
  QTreeWidget* list = columns[i].ListV;
  int n = 0;
  // Writing column 0 raises itemChanged again, which would call ListV_ItemCheck and re-enter this
  // loop. The flag is lowered on return whatever it was before, so a caller must not rely on it
  // staying set.
  m_counting = true;
  for (int item = 0; item < list->topLevelItemCount(); ++item) {
    QTreeWidgetItem* it = list->topLevelItem(item);
    const bool ticked = it->checkState(0) == Qt::Checked;
    it->setText(0, ticked ? QStringLiteral("1") : QString());
    it->setSelected(ticked);
    n += ticked;
  }
  m_counting = false;
  return n;
}

void CombinationPage::ListV_ItemCheck(int i) {
  // Unlike loading, a change by hand shows "0" when the last tick goes.
  columns[i].ChkCnt->setText(QString::number(CountTickedMembers(i)));
}

void CombinationPage::SetShiftTooltip(int i) {
  columns[i].cmb勤務->setToolTip(ShiftTooltip(columns[i].cmb勤務));
}

void CombinationPage::SortMemberList(int i, int column) {
  // No Q_OBJECT here, so the state is found by its name.
  const QString name = QStringLiteral("memberSort");
  // The cast rests on the name alone, so no other direct child of the window may be called
  // memberSort.
  auto* sort =
      static_cast<MemberSort*>(m_window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
  if (!sort) {
    // The window becomes the parent and deletes it.
    sort = new MemberSort(&m_window);
    sort->setObjectName(name);
  }
  Qt::SortOrder order = Qt::AscendingOrder;
  // The comparison is with the last sort in whichever list it took place: after one list is sorted
  // upward by column 2, a click on column 2 of another list sorts that one downward.
  if (column == sort->column)
    order = sort->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  QTreeWidget* list = columns[i].ListV;
  list->sortItems(column, order);
  list->header()->setSortIndicatorShown(true);
  list->header()->setSortIndicator(column, order);
  sort->column = column;
  sort->order = order;
}

}  // namespace conditions
