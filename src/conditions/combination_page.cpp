/*
 * Builds one page of combination conditions, forbid (0) or require (1), and carries it between the
 * controls and the database. The constructor creates the controls through setUpRow and
 * setUpColumn; load then sets the switches, fills the scope lists and reads the records, check
 * looks for incomplete conditions, and save writes settings, members and groups in that order.
 * Numbers travel as item data: FillNumbered attaches them, ShowNumber picks by them and
 * NumberShown reads them back. The event filter feeds the row selection that the up-down buttons
 * act on.
 */
#include "conditions/combination_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "common/entered_text.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/staffing_window.h"
#include "db/settings_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

namespace k = db::keys;

constexpr int kRowPx = 20;        // one group row, 300 twips
constexpr int kSoftLeftPx = 252;  // 3780 twips: the soft column of the rows
constexpr int kSoftWidthPx = 23;  // 345 twips
constexpr int kNoShiftPx = 35;    // 525 twips: the row number in the scope's place
constexpr int kColumnPx = 204;
constexpr int kBottomPx = 76;
constexpr int kGroupTop = 72;
constexpr int kMemberTop = 44;
constexpr int32_t kAllGroups = 999;  // "*"

const QString kSoftTip =
    QStringLiteral("オン：努力項目（条件を満たさなくても続行）、オフ：条件厳守");
const QString kClearTip = QStringLiteral("ダブルクリックすると、ここの項目だけを初期化します。");
const QString kScopeTip = QStringLiteral("この条件が適用される曜日（曜日別条件）を指定");

QLabel* label(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// An editable box can show a text that is no item of its list, such as the name of a rest shift;
// lineEdit() exists only once the box has been made editable.
QComboBox* combo(QWidget* parent, int x, int y, int w, bool editable) {
  auto* c = new QComboBox(parent);
  qtui::SetComboEditable(c, editable);
  if (editable) c->lineEdit()->setReadOnly(true);  // typing is discarded
  c->setGeometry(x, y, w, kRowPx);
  return c;
}

// A label raises no double-click signal, so the owner must install the event filter on what this
// returns.
QLabel* clearPicture(QWidget* parent, int x, int y) {
  QLabel* l = label(parent, QStringLiteral("×"), x, y);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  l->resize(18, 18);
  l->setToolTip(kClearTip);
  return l;
}

int dropWidth(const QComboBox* c) {
  // At 15 twips a pixel the factor comes to 1.2: a box 120 px wide is 1800 twips and gives 144.
  return static_cast<int>(std::lround(qtui::pxToTwips(c->width()) * 0.08));
}

// The working shift types, each with its No.
std::vector<NumberedItem> workShifts() {
  const model::PeriodState& p = model::period();
  std::vector<NumberedItem> items;
  // Rest shifts are left out, so a condition stored with one has no item; ShowNumber then shows
  // its name as plain text.
  for (int r = 1; r <= p.Shift_Cnt; ++r)
    if (const int no = common::GetShiftNoFromRow(r); !common::IsRestShift(no))
      items.push_back({p.ShiftTable.get(r, model::shiftcol::勤務名).toString(), no});
  return items;
}

QString countList() {
  // The text starts with a line break, which makes the first item blank; 3 members give blank, 1,
  // 2, 3.
  QString text;
  for (int n = 1; n <= model::period().Member_Cnt2; ++n) text += QStringLiteral("\r\n%1").arg(n);
  return text;
}

bool settingOn(const db::SettingName& key) {
  // Null reads as 0, so a setting with no value counts as off.
  return vb::Val(common::NullToSpc(db::GetDt(key, 1))) != 0;
}

}  // namespace

void FillScopeList(QComboBox* combo) {
  qtui::FillCombo(combo, QStringLiteral("\r\n平\r\n休\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH"));
  combo->setEditText(QString());
  combo->setToolTip(kScopeTip);
  // eventFilter knows a scope box by this property and restricts its keys.
  combo->setProperty("scope", true);
}

QString ShiftTooltip(const QComboBox* shift) {
  const QString name = shift->currentText();
  if (name.isEmpty()) return QString();
  const int32_t no = NumberShown(shift, ShiftNoFromName);
  return QStringLiteral("%1 (%2) %3").arg(no).arg(common::GetShiftAbbr(no), name);
}

int32_t ShiftNoFromName(const QString& name) { return common::GetShiftNoFromName(name); }

void FillNumbered(QComboBox* combo, const std::vector<NumberedItem>& items) {
  // The blank item takes index 0, so items[i] sits at index i + 1 and its number must be attached
  // there.
  QString text;
  for (const NumberedItem& item : items) text += QStringLiteral("\r\n") + item.text;
  qtui::FillCombo(combo, text);
  for (size_t i = 0; i < items.size(); ++i)
    combo->setItemData(static_cast<int>(i) + 1, items[i].no);
}

int32_t NumberShown(const QComboBox* combo, int32_t (*byName)(const QString&)) {
  const int i = combo->currentIndex();
  const QVariant no = i >= 0 ? combo->itemData(i) : QVariant();
  // The index can lag behind the text, as setEditText changes the text alone. The item's number is
  // taken when both agree, which keeps two items of one name apart; otherwise the text is looked
  // up.
  if (no.isValid() && combo->itemText(i) == combo->currentText()) return no.toInt();
  return byName(combo->currentText());
}

void ShowNumber(QComboBox* combo, int32_t no, const QString& text) {
  // Picks by number, since a name need not be unique. With no such item the text stands by itself,
  // and NumberShown later looks it up by name.
  const int i = combo->findData(no);
  if (i >= 0)
    combo->setCurrentIndex(i);
  else
    combo->setEditText(text);
}

std::vector<int> GroupDisplayOrder(int page) {
  // The result holds zero-based record indexes, No - 1: page 0 gives 0 .. 4 and 10 .. 24, page 1
  // gives 5 .. 9 and 25 .. 39, twenty in each case.
  std::vector<int> order;
  for (int r = 5 * page; r < 5 * page + 5; ++r) order.push_back(r);
  for (int r = 15 * page + 10; r < 15 * page + 25; ++r) order.push_back(r);
  return order;
}

int FindNeighbourRow(const std::vector<int>& order, int row, int direction) {
  const auto it = std::find(order.begin(), order.end(), row);
  if (it == order.end() || direction == 0) return -1;
  // With page 1's order, row 25 is at position 5; one step back reaches position 4, which is row
  // 9. A row not in the order, no direction or a step past either end gives -1.
  const long pos = (it - order.begin()) + direction;
  if (pos < 0 || pos >= static_cast<long>(order.size())) return -1;
  return order[pos];
}

CombinationPage::CombinationPage(int page, frm要員設定& window)
    : page(page), m_window(window), m_frame(window.frTab[page]), m_order(GroupDisplayOrder(page)) {
  QWidget* f = m_frame;
  const bool forbid = page == 0;
  FrTitle = label(
      f,
      forbid ? QStringLiteral("メンバー組合せ禁止条件") : QStringLiteral("メンバー組合せ必須条件"),
      8, 6);
  QFont bold = FrTitle->font();
  bold.setBold(true);
  FrTitle->setFont(bold);
  FrTitle->adjustSize();
  // This label belongs to the window; the page just moves it beside the title, once the bold font
  // has settled the title's width.
  QLabel* titleHelp = forbid ? window.Label22 : window.Label26;
  titleHelp->move(FrTitle->x() + FrTitle->width() + 6, titleHelp->y());
  chk努力目標使用 = new QCheckBox(
      forbid ? QStringLiteral("非厳守使用") : QStringLiteral("非厳守スイッチ表示"), f);
  chk努力目標使用->setToolTip(
      QStringLiteral("努力目標とし、条件を満たさなくても続行したい場合に使用"));
  chk努力目標使用->move(220, 4);
  chk努力目標使用->adjustSize();
  chk曜日別条件使用 = new QCheckBox(QStringLiteral("曜日別条件使用"), f);
  chk曜日別条件使用->setToolTip(QStringLiteral("曜日別に異なる条件としたい場合に使用"));
  chk曜日別条件使用->move(380, 4);
  chk曜日別条件使用->adjustSize();

  // Group rows.
  lblグループ = label(f, QStringLiteral("グループ指定"), 8, 30);
  picInit_Grp = clearPicture(f, 100, 28);
  UpDown = new QWidget(f);
  UpDown->setToolTip(QStringLiteral("上下と入れ替え"));
  UpDown->setGeometry(8, 26, 16, 22);
  UpDownUp = new QToolButton(UpDown);
  UpDownUp->setArrowType(Qt::UpArrow);
  UpDownUp->setGeometry(0, 0, 16, 11);
  UpDownDown = new QToolButton(UpDown);
  UpDownDown->setArrowType(Qt::DownArrow);
  UpDownDown->setGeometry(0, 11, 16, 11);
  lblグループ->move(30, 30);
  picInit_Grp->move(110, 28);
  FrOut = new QScrollArea(f);
  FrOut->setFrameShape(QFrame::NoFrame);
  FrOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FrOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FrOut->verticalScrollBar()->setSingleStep(kRowPx);
  FrOut->verticalScrollBar()->setPageStep(3 * kRowPx);
  FrOut->move(8, kGroupTop);
  // Has no parent yet: setWidget below hands it to the scroll area, which then owns it.
  FrIn = new QWidget;
  FrIn->resize(kSoftLeftPx + kSoftWidthPx + 5, kGroupRows * kRowPx);
  // Must exist before setUpRow runs, because the rows' check boxes are created inside it.
  fr努力_Group = new QWidget(FrIn);
  fr努力_Group->setGeometry(kSoftLeftPx + 5, 0, kSoftWidthPx, kGroupRows * kRowPx);
  for (int pos = 0; pos < kGroupRows; ++pos) setUpRow(pos, FrIn);
  FrOut->setWidget(FrIn);
  // Two lines: the scope column is narrower than its caption.
  lbl条件No_Group = new QLabel(QStringLiteral("曜日条件"), f);
  lbl条件No_Group->setWordWrap(true);
  QFont small = lbl条件No_Group->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  lbl条件No_Group->setFont(small);
  lbl条件No_Group->setGeometry(0, 44, 30, 28);
  const QString captions[] = {QStringLiteral("勤務名"), QStringLiteral("グループ名"),
                              QStringLiteral("人数 (以上)")};
  const int captionX[] = {72, 153, 214};
  for (int i = 0; i < 3; ++i) {
    QLabel* l = label(f, captions[i], FrOut->x() + captionX[i], 56);
    l->setFont(small);
    l->adjustSize();
  }
  lbl努力_Group = label(f, QStringLiteral("非厳守"), 0, 56);
  lbl努力_Group->setVisible(!forbid);

  // Member columns.
  lbl個人 = label(f, QStringLiteral("個人名指定"), 0, 28);
  picInit_All = clearPicture(f, 0, 26);
  picKojin = new QScrollArea(f);
  picKojin->setFrameShape(QFrame::NoFrame);
  picKojin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  picKojin->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  frKojin = new QWidget;
  frKojin->resize(kMemberColumns * kColumnPx, 300);
  for (int i = 0; i < kMemberColumns; ++i) setUpColumn(i, frKojin);
  picKojin->setWidget(frKojin);
  // Runs after both halves are built, as it ends in layOut, which moves the member columns too.
  LayoutRequireGroupColumns();

  // clicked answers the user and not setChecked, so load has to apply both switches itself.
  connect(chk努力目標使用, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chk努力目標使用_Click(); }));
  connect(chk曜日別条件使用, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chk曜日別条件使用_Click(); }));
  // The up button raises the value, which UpDown_Change turns into a step toward the top.
  connect(UpDownUp, &QToolButton::clicked, this,
          qtui::reportErrors(this, [this] { UpDown_Change(m_upDownValue + 1); }));
  connect(UpDownDown, &QToolButton::clicked, this,
          qtui::reportErrors(this, [this] { UpDown_Change(m_upDownValue - 1); }));
  for (QLabel* l : {picInit_All, picInit_Grp}) l->installEventFilter(this);
}

void CombinationPage::setUpColumn(int i, QWidget* parent) {
  MemberColumn& m = columns[i];
  const bool forbid = page == 0;
  m.Fr = new QFrame(parent);
  m.Fr->setFrameShape(QFrame::StyledPanel);
  m.Fr->setGeometry(kColumnPx * i, 0, kColumnPx, 300);
  m.lblKojin_kinmu = label(m.Fr, QStringLiteral("勤務%1").arg(i + 1), 4, 2);
  m.ListV = new QTreeWidget(m.Fr);
  m.ListV->setGeometry(2, 20, kColumnPx - 4, 200);
  m.ListV->setRootIsDecorated(false);
  // CountTickedMembers selects each ticked row, which needs more than one selected row at a time.
  m.ListV->setSelectionMode(QAbstractItemView::MultiSelection);
  m.ListV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m.ListV->setHeaderLabels({QString(), QStringLiteral("Id"), QStringLiteral("氏名")});
  const int widths[] = {250, 550, 1000};
  for (int col = 0; col < 3; ++col) m.ListV->setColumnWidth(col, qtui::twipsToPx(widths[col]));
  m.ListV->setColumnWidth(0, m.ListV->columnWidth(0) + 20);  // room for the tick box
  m.ListV->header()->setSectionsClickable(true);
  const model::PeriodState& p = model::period();
  // Item r - 1 is MemberList row r; loadMembers finds the members by this order.
  for (int row = 1; row <= p.Member_Cnt2; ++row) {
    auto* item = new QTreeWidgetItem(m.ListV);
    item->setText(1, p.MemberList.get(row, model::membercol::Id).toString());
    item->setText(2, common::NullToSpc(p.MemberList.get(row, model::membercol::氏名)));
    item->setCheckState(0, Qt::Unchecked);
  }

  m.Fr_Bottom = new QWidget(m.Fr);
  m.Fr_Bottom->resize(kColumnPx - 4, kBottomPx);
  m.ChkCnt = new QLabel(m.Fr_Bottom);
  m.ChkCnt->setGeometry(2, 2, 26, kRowPx);
  m.ChkCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m.ChkCnt->setFrameShape(QFrame::Panel);
  m.ChkCnt->setFrameShadow(QFrame::Sunken);
  m.lbl = label(m.Fr_Bottom, QStringLiteral("人中"), 30, 4);
  m.cmb人数 = combo(m.Fr_Bottom, 58, 2, 46, false);
  qtui::FillCombo(m.cmb人数, countList());
  m.lbl人数 = label(
      m.Fr_Bottom, forbid ? QStringLiteral("人以上組合せ禁止") : QStringLiteral("人以上組合せ必須"),
      106, 4);
  m.cmb勤務 = combo(m.Fr_Bottom, 2, 26, 120, true);
  FillNumbered(m.cmb勤務, workShifts());
  m.cmb勤務->setEditText(QString());
  qtui::SetComboDropWidth(m.cmb勤務, dropWidth(m.cmb勤務));
  m.lbl条件No = label(m.Fr_Bottom, QStringLiteral("曜日条件"), 2, 52);
  m.cmb条件No = combo(m.Fr_Bottom, 52, 50, 40, true);
  m.chk努力 = new QCheckBox(m.Fr_Bottom);
  m.chk努力->setToolTip(kSoftTip);
  m.chk努力->setGeometry(100, 50, 18, kRowPx);
  // Null on the forbid page, so ShowSoftColumns tests it before use.
  m.lbl努力 = forbid ? nullptr : label(m.Fr_Bottom, QStringLiteral("非厳守"), 118, 52);
  m.picInit = clearPicture(m.Fr_Bottom, kColumnPx - 28, 51);

  // activated comes from the user's choice alone, so filling the boxes from the records does not
  // mark the page as typed.
  connect(m.cmb勤務, &QComboBox::activated, this, qtui::reportErrors(this, [this, i] {
            SetShiftTooltip(i);
            m_window.markTyped();
          }));
  connect(m.cmb人数, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { m_window.markTyped(); }));
  connect(m.ListV, &QTreeWidget::itemClicked, this,
          qtui::reportErrors(this, [this] { m_window.markTyped(); }));
  // Changes made by code arrive here as well as the user's. m_counting shuts out those of a load,
  // a clear or a count, and column 0 is the one that carries the tick.
  connect(m.ListV, &QTreeWidget::itemChanged, this,
          qtui::reportErrors(this, [this, i](QTreeWidgetItem*, int column) {
            if (column == 0 && !m_counting) ListV_ItemCheck(i);
          }));
  connect(m.ListV->header(), &QHeaderView::sectionClicked, this,
          qtui::reportErrors(this, [this, i](int column) { SortMemberList(i, column); }));
  for (QWidget* w : {static_cast<QWidget*>(m.cmb条件No), static_cast<QWidget*>(m.picInit)})
    w->installEventFilter(this);
}

void CombinationPage::setUpRow(int pos, QWidget* parent) {
  GroupRow& g = rows[pos];
  const int y = pos * kRowPx;
  // Shows the place on the page and not the stored No: on page 1 the sixth row reads 6 while its
  // record is No 26.
  g.lblNo = label(parent, QString::number(pos + 1), 2, y + 2);
  g.cmb条件No_Group = combo(parent, kNoShiftPx, y, 36, true);
  g.cmb勤務_Group = combo(parent, 72, y, 80, true);
  FillNumbered(g.cmb勤務_Group, workShifts());
  g.cmb_Group = combo(parent, 153, y, 60, true);
  const model::PeriodState& p = model::period();
  // "*" stands first and carries 999 as its number, so it is saved like a real group.
  std::vector<NumberedItem> groups = {{QStringLiteral("*"), kAllGroups}};
  for (int r = 1; r <= p.Group_Cnt; ++r)
    groups.push_back(
        {p.GroupTable.get(r, model::groupcol::グループ名).toString(),
         static_cast<int32_t>(p.GroupTable.get(r, model::groupcol::グループNo).toLong())});
  FillNumbered(g.cmb_Group, groups);
  g.cmb人数_Group = combo(parent, 214, y, 38, true);
  qtui::FillCombo(g.cmb人数_Group, countList());
  for (QComboBox* c : {g.cmb勤務_Group, g.cmb_Group, g.cmb人数_Group}) c->setEditText(QString());
  for (QComboBox* c : {g.cmb勤務_Group, g.cmb_Group}) qtui::SetComboDropWidth(c, dropWidth(c));
  // Child of the narrow soft frame and not of the row's parent, at the same y, so the whole column
  // can be closed by the frame's width.
  g.chk努力_Group = new QCheckBox(fr努力_Group);
  g.chk努力_Group->setToolTip(kSoftTip);
  g.chk努力_Group->setGeometry(3, y, 18, kRowPx);

  connect(g.cmb勤務_Group, &QComboBox::activated, this, qtui::reportErrors(this, [this, pos] {
            SetGroupShiftTooltip(pos);
            m_window.markTyped();
          }));
  connect(g.cmb_Group, &QComboBox::activated, this, qtui::reportErrors(this, [this, pos] {
            SetGroupTooltip(pos);
            m_window.markTyped();
          }));
  connect(g.cmb人数_Group, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { m_window.markTyped(); }));
  const GroupCombo kinds[] = {GroupCombo::条件No, GroupCombo::勤務, GroupCombo::Group,
                              GroupCombo::人数};
  for (GroupCombo kind : kinds) {
    QComboBox* c = groupCombo(kind, pos);
    // The filter gets just the object, so the box itself carries its row and column for
    // SelectGroupRow.
    c->setProperty("groupRow", pos);
    c->setProperty("groupColumn", static_cast<int>(kind));
    c->installEventFilter(this);
  }
}

QComboBox* CombinationPage::groupCombo(GroupCombo column, int pos) const {
  const GroupRow& g = rows[pos];
  switch (column) {
    case GroupCombo::条件No:
      return g.cmb条件No_Group;
    case GroupCombo::勤務:
      return g.cmb勤務_Group;
    case GroupCombo::Group:
      return g.cmb_Group;
    case GroupCombo::人数:
      return g.cmb人数_Group;
  }
  return nullptr;
}

void CombinationPage::load() {
  chk曜日別条件使用->setChecked(settingOn(page == 0 ? k::T_基本設定::曜日別条件使用_禁止
                                                    : k::T_基本設定::曜日別条件使用_必須));
  chk努力目標使用->setChecked(
      settingOn(page == 0 ? k::T_基本設定::努力目標使用_禁止 : k::T_基本設定::努力目標使用_必須));
  // The scope lists are filled before the records are read, as filling blanks the text that
  // loadMembers and loadGroups then set.
  for (const GroupRow& g : rows) FillScopeList(g.cmb条件No_Group);
  for (const MemberColumn& m : columns) FillScopeList(m.cmb条件No);
  ShowScopeColumns(chk曜日別条件使用->isChecked());
  loadMembers();
  loadGroups();
  chk努力目標使用_Click();
}

bool CombinationPage::check() {
  // The member counts are chosen from their lists; the group counts typed.
  for (const GroupRow& g : rows)
    if (!g.cmb勤務_Group->currentText().isEmpty() && !countTaken(g.cmb人数_Group)) return false;
  // Counts must be readable before these run: checkGroups looks at whether one is there, not at
  // its value. The first failure ends the check.
  return checkMembers() && checkGroups();
}

int32_t countOf(const QComboBox* box) {
  double n = 0;
  // The result of the read is not looked at; refusing a count that cannot be read is countTaken's
  // part.
  common::enteredNumber(box->currentText(), common::kLongRange, &n);
  return static_cast<int32_t>(n);
}

bool CombinationPage::countTaken(QComboBox* box) {
  const QString text = box->currentText();
  double n = 0;
  // An empty count passes here because checkGroups reports it with its own message.
  if (text.isEmpty() || common::takeNumber(QStringLiteral("人数"), text, common::kLongRange, &n))
    return true;
  m_window.selectTab(page + 1);
  qtui::SetFocusAndCursor(box, true);
  return false;
}

PageSave CombinationPage::save() {
  const db::SettingName& scope =
      page == 0 ? k::T_基本設定::曜日別条件使用_禁止 : k::T_基本設定::曜日別条件使用_必須;
  const db::SettingName& soft =
      page == 0 ? k::T_基本設定::努力目標使用_禁止 : k::T_基本設定::努力目標使用_必須;
  // SetDt returns a text that is empty on success, so a non-empty one fails the page before the
  // condition tables are touched.
  if (!db::SetDt(scope, chk曜日別条件使用->isChecked() ? 1 : 0).isEmpty() ||
      !db::SetDt(soft, chk努力目標使用->isChecked() ? 1 : 0).isEmpty())
    return PageSave::Failed;
  // The groups are written after the members have been stored; if those fail, the group table is
  // left alone.
  return saveMembers() && saveGroups() ? PageSave::Stored : PageSave::Failed;
}

void CombinationPage::layOut() {
  QWidget* f = m_frame;
  // Just the height is set here; the width comes from LayoutRequireGroupColumns, and the member
  // part starts 20 px to the right of it.
  FrOut->resize(FrOut->width(), std::max(0, f->height() - FrOut->y() - 10));
  const int left = FrOut->x() + FrOut->width() + 20;
  lbl個人->move(left, 28);
  picInit_All->move(left + lbl個人->width() + 8, 26);
  picKojin->setGeometry(left, kMemberTop, std::max(0, f->width() - left - 10),
                        std::max(0, f->height() - kMemberTop - 10));
  const bool sideways = frKojin->width() > picKojin->width();
  // When the columns are wider than the view, a scroll bar covers the bottom; its height is taken
  // off so that the lower controls stay in sight.
  const int bar = sideways ? picKojin->horizontalScrollBar()->sizeHint().height() : 0;
  frKojin->resize(frKojin->width(), std::max(kBottomPx + 60, picKojin->height() - bar));
  picKojin->horizontalScrollBar()->setValue(0);
  for (MemberColumn& m : columns) {
    // From the outside in: with a height of 300, Fr_Bottom goes to 300 - 76 - 2 = 222 and the
    // list, starting at 20, gets 202.
    m.Fr->resize(kColumnPx, frKojin->height());
    m.Fr_Bottom->move(2, m.Fr->height() - kBottomPx - 2);
    m.ListV->resize(m.ListV->width(), m.Fr_Bottom->y() - m.ListV->y());
  }
}

void CombinationPage::ShowScopeColumns(bool visible) {
  lbl条件No_Group->setVisible(visible);
  for (MemberColumn& m : columns) {
    m.lbl条件No->setVisible(visible);
    m.cmb条件No->setVisible(visible);
  }
  for (GroupRow& g : rows) {
    g.cmb条件No_Group->setVisible(visible);
    // With the scope box hidden the number moves from x 2 to 37, into the gap, so the other boxes
    // can stay where they are.
    g.lblNo->move(visible ? 2 : kNoShiftPx + 2, g.lblNo->y());
  }
  // Each of the moves that follow takes its x from the one before, so their order matters.
  UpDown->move(FrOut->x() + (visible ? 0 : kNoShiftPx), UpDown->y());
  lblグループ->move(UpDown->x() + 22, lblグループ->y());
  picInit_Grp->move(lblグループ->x() + lblグループ->width() + 8, picInit_Grp->y());
  if (page == 1)
    m_window.Label20->move(picInit_Grp->x() + picInit_Grp->width() + 6, m_window.Label20->y());
}

void CombinationPage::chk曜日別条件使用_Click() {
  ShowScopeColumns(chk曜日別条件使用->isChecked());
}

void CombinationPage::chk努力目標使用_Click() {
  ShowSoftColumns(chk努力目標使用->isChecked());
  // The soft column's width depends on the switch, so showing or hiding it is followed by a new
  // layout.
  LayoutRequireGroupColumns();
}

void CombinationPage::ShowSoftColumns(bool visible) {
  for (MemberColumn& m : columns) {
    m.chk努力->setVisible(visible);
    if (m.lbl努力) m.lbl努力->setVisible(visible);
  }
  for (GroupRow& g : rows) g.chk努力_Group->setVisible(visible);
}

void CombinationPage::LayoutRequireGroupColumns() {
  // The soft column takes room on the require page only while it is shown.
  const int softWidth = page == 1 && !chk努力目標使用->isChecked() ? 0 : kSoftWidthPx;
  // With the column closed, FrIn is 252 + 0 + 5 = 257 px wide, with it open 280. The forbid page
  // keeps the 23 px in either case.
  fr努力_Group->setGeometry(kSoftLeftPx + 5, 0, softWidth, fr努力_Group->height());
  FrIn->resize(kSoftLeftPx + softWidth + 5, FrIn->height());
  FrOut->resize(FrIn->width() + FrOut->verticalScrollBar()->sizeHint().width() + 4,
                FrOut->height());
  lbl条件No_Group->move(FrOut->x() + kNoShiftPx, lbl条件No_Group->y());
  lbl努力_Group->move(FrOut->x() + fr努力_Group->x() + 2, lbl努力_Group->y());
  lbl努力_Group->setVisible(page == 1 && chk努力目標使用->isChecked());
  // FrOut may have a new width, so the member part to its right must be placed again.
  layOut();
}

bool CombinationPage::confirmClear(const QString& text) {
  return ui::services().msgBox(text + QStringLiteral("\r\nよろしいですか？"),
                               ui::vbOKCancel | ui::vbSystemModal,
                               QStringLiteral("クリア確認")) == ui::vbOK;
}

void CombinationPage::picInit_DblClick(int i) {
  if (confirmClear(QStringLiteral("ここの値（勤務、メンバー、人数）をクリアします。")))
    ClearMemberCondition(i);
}

void CombinationPage::picInit_All_DblClick() {
  if (!confirmClear(QStringLiteral("全ての個人%1条件（勤務、メンバー、人数）をクリアします。")
                        .arg(page == 0 ? QStringLiteral("禁止") : QStringLiteral("必須"))))
    return;
  for (int i = 0; i < kMemberColumns; ++i) ClearMemberCondition(i);
}

void CombinationPage::picInit_Grp_DblClick() {
  if (!confirmClear(QStringLiteral("全てのグループ%1条件（勤務、グループ名、人数）をクリアします。")
                        .arg(page == 0 ? QStringLiteral("禁止") : QStringLiteral("必須"))))
    return;
  for (int pos = 0; pos < kGroupRows; ++pos) ClearGroupCondition(pos);
}

bool CombinationPage::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  if (t == QEvent::MouseButtonDblClick) {
    if (o == picInit_All) picInit_All_DblClick();
    if (o == picInit_Grp) picInit_Grp_DblClick();
    for (int i = 0; i < kMemberColumns; ++i)
      if (o == columns[i].picInit) picInit_DblClick(i);
  }
  auto* c = qobject_cast<QComboBox*>(o);
  if (!c) return QObject::eventFilter(o, e);
  // Lets the selection follow the focus, so the up-down buttons know which row to move.
  if (t == QEvent::FocusIn && c->property("groupRow").isValid())
    SelectGroupRow(static_cast<GroupCombo>(c->property("groupColumn").toInt()),
                   c->property("groupRow").toInt());
  if (t == QEvent::KeyPress && c->property("scope").toBool()) {
    // Only Delete edits a scope: it removes the letter.
    const int key = static_cast<QKeyEvent*>(e)->key();
    // False lets the key go on, so Tab still moves the focus; the true below swallows the others.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if (key == Qt::Key_Delete) c->setEditText(QString());
    return true;
  }
  return QObject::eventFilter(o, e);
}

}  // namespace conditions
