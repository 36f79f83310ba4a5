#pragma once
// Tabs 1 and 2 of the staffing conditions window: the forbidding (page 0)
// and the requiring (page 1) combination conditions. Each page holds five
// member columns (conditions 5p+1 .. 5p+5, scrolled sideways) and twenty
// group rows (conditions 5p+1 .. 5p+5 and 15p+11 .. 15p+25, scrolled up
// and down). The pages read and write only their own conditions, so the
// two saves together rewrite the three tables.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "conditions/staffing_pages.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace conditions {

constexpr int kMemberColumns = 5;  // per page
constexpr int kGroupRows = 20;     // per page
constexpr int kMaxConditionIds = 301;
constexpr long kSelectedRowBack = 0xFFE0E0;

// The eleven scope letters, an empty one first.
void FillScopeList(QComboBox* combo);
// A shift or group item of a box, with the number it stands for.
struct NumberedItem {
  QString text;
  int32_t no;
};
// An empty line, then the items, each carrying its number.
void FillNumbered(QComboBox* combo, const std::vector<NumberedItem>& items);
// The number a shift or group box stands for: its item's while it shows
// the item, so that a name two items share keeps the number it was stored
// or picked with; else what `byName` makes of the text shown (0 for none,
// -1 for a text no item has).
int32_t NumberShown(const QComboBox* combo, int32_t (*byName)(const QString&));
// Shows the item of number `no`, else `text` alone.
void ShowNumber(QComboBox* combo, int32_t no, const QString& text);
// The shift type of a name, as NumberShown asks for it.
int32_t ShiftNoFromName(const QString& name);
// The tooltip of a shift box: number, abbreviation, name.
QString ShiftTooltip(const QComboBox* shift);
// The rows r (No - 1) of page p in display order.
std::vector<int> GroupDisplayOrder(int page);
// The row before (direction -1) or after (+1) `row` in `order`; -1 when the
// row is not in it, the direction is 0 or the move would leave the order.
int FindNeighbourRow(const std::vector<int>& order, int row, int direction);

struct MemberColumn {
  QFrame* Fr;
  QLabel* lblKojin_kinmu;
  QTreeWidget* ListV;
  QWidget* Fr_Bottom;
  QLabel* ChkCnt;
  QLabel* lbl;
  QComboBox* cmb人数;
  QLabel* lbl人数;
  QComboBox* cmb勤務;
  QLabel* lbl条件No;
  QComboBox* cmb条件No;
  QCheckBox* chk努力;
  QLabel* lbl努力;  // require page only
  QLabel* picInit;
};

struct GroupRow {
  QLabel* lblNo;
  QComboBox* cmb条件No_Group;
  QComboBox* cmb勤務_Group;
  QComboBox* cmb_Group;
  QComboBox* cmb人数_Group;
  QCheckBox* chk努力_Group;
};

// Which of the four combos of a group row.
enum class GroupCombo { 条件No, 勤務, Group, 人数 };

class CombinationPage : public QObject, public StaffingPage {
 public:
  CombinationPage(int page, frm要員設定& window);

  void load() override;
  void layOut() override;
  bool check() override;
  PageSave save() override;

  // Member columns, i = 0..4 on this page (condition 5p+i+1).
  void ClearMemberCondition(int i);
  int CountTickedMembers(int i);
  void SetShiftTooltip(int i);
  void ShowSoftColumns(bool visible);
  void SortMemberList(int i, int column);
  void ListV_ItemCheck(int i);
  void chk努力目標使用_Click();
  void chk曜日別条件使用_Click();
  void ShowScopeColumns(bool visible);
  void picInit_DblClick(int i);
  void picInit_All_DblClick();

  // Group rows by display position 0..19.
  void ClearGroupCondition(int pos);
  void SetGroupShiftTooltip(int pos);
  void SetGroupTooltip(int pos);
  void SelectGroupRow(GroupCombo column, int pos);
  void SetGroupRowColor(int pos, long color);
  void SwapGroupRows(int a, int b);
  // The up-down control's new value: above the last one moves the
  // selected row up, below it down.
  void UpDown_Change(int value);
  void LayoutRequireGroupColumns();
  void picInit_Grp_DblClick();
  QComboBox* groupCombo(GroupCombo column, int pos) const;
  // The selected display position, -1 when none.
  int selectedPosition() const;

  const int page;  // 0 forbid, 1 require
  std::array<MemberColumn, kMemberColumns> columns;
  std::array<GroupRow, kGroupRows> rows;
  QLabel* FrTitle;
  QLabel* lbl個人;
  QLabel* picInit_All;
  QCheckBox* chk努力目標使用;
  QCheckBox* chk曜日別条件使用;
  QScrollArea* picKojin;  // the member area, scrolled sideways
  QWidget* frKojin;       // the row of five columns
  QLabel* lblグループ;
  QLabel* picInit_Grp;
  QWidget* UpDown;
  QToolButton* UpDownUp;
  QToolButton* UpDownDown;
  QLabel* lbl条件No_Group;
  QLabel* lbl努力_Group;
  QScrollArea* FrOut;  // the group viewport, scrolled up and down
  QWidget* FrIn;
  QWidget* fr努力_Group;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void setUpColumn(int i, QWidget* parent);
  void setUpRow(int pos, QWidget* parent);
  void loadMembers();
  void loadGroups();
  bool checkMembers();
  bool checkGroups();
  // A count box's text is a number that a count can hold; else refused with
  // its name, and the box gets the focus.
  bool countTaken(QComboBox* box);
  bool saveMembers();
  bool saveGroups();
  bool confirmClear(const QString& text);

  frm要員設定& m_window;
  QWidget* m_frame;
  // Per member column: the members it names that 除外 leaves off the
  // roster (Id, 氏名), kept through a save.
  std::array<std::vector<std::pair<int32_t, QString>>, kMemberColumns> m_leftOut;
  std::vector<int> m_order;
  int m_selected = -1;  // display position
  int m_upDownValue = 0;
  GroupCombo m_focusColumn = GroupCombo::勤務;
  bool m_counting = false;
};

// A count box's number, 0 for an empty box.
int32_t countOf(const QComboBox* box);

}  // namespace conditions
