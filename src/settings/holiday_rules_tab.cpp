/*
 * Edits the holiday rules kept as settings and, in a grid, the head counts needed for each shift
 * type. LoadTab adds missing columns, fills the check boxes from the stored settings and ends in
 * showView, which opens the SQL of the chosen view in the window's recordset and binds the grid to
 * it. Choosing another view runs showView again. LeaveTab releases the grid, stores the settings,
 * stores and closes the recordset, and then has the holiday list made again if the page was marked
 * as changed. The recordset m_w.Rs belongs to the window, so the grid must be unbound before it is
 * closed.
 */
#include "settings/holiday_rules_tab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/data_stamp.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/db_connections.h"
#include "db/schema_upgrade.h"
#include "db/settings_store.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "settings/data_tabs.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace k = db::keys::T_休日;

namespace {

// The last column, the counts' own key, tells a stored row whose counts are
// all empty from a shift type without a row; it is not shown.
const char16_t* const kSources[] = {
    u"",
    u"SELECT T_勤務種別表.[No], 勤務名, 略称, 平日人数, 休日人数, T_休平日要人数.勤務種別 FROM "
    u"T_休平日要人数 RIGHT JOIN T_勤務種別表 ON T_休平日要人数.勤務種別 = T_勤務種別表.[No] "
    u"ORDER BY T_勤務種別表.並び順, T_勤務種別表.[No];",
    u"SELECT T_勤務種別表.[No], 勤務名,略称,日, 月,火, 水, 木, 金, 土, 休日, "
    u"T_休平日要人数.勤務種別 FROM T_休平日要人数 RIGHT JOIN T_勤務種別表 ON "
    u"T_休平日要人数.勤務種別 = T_勤務種別表.[No];",
    u"SELECT T_勤務種別表.[No], 勤務名,略称,先勝,友引,先負,大安,仏滅,赤口,六曜休日 as 休日, "
    u"T_休平日要人数.勤務種別 FROM T_休平日要人数 RIGHT JOIN T_勤務種別表 ON "
    u"T_休平日要人数.勤務種別 = T_勤務種別表.[No];"};

// Name and type in one string, the form AddField is given. The second and third entries of
// kSources select these columns, so LoadTab must add them before either view is opened.
const char16_t* const kAddedColumns[] = {u"日 int",   u"月 int",   u"火 int",       u"水 int",
                                         u"木 int",   u"金 int",   u"土 int",       u"休日  int",
                                         u"先勝 int", u"友引 int", u"先負 int",     u"仏滅 int",
                                         u"大安 int", u"赤口 int", u"六曜休日  int"};

// Indexed by view number like kSources; the empty entry 0 lets 1 to 3 be used without an offset.
const char16_t* const kExplanations[] = {
    u"", u"曜日ごとに必要な基本人数を設定\n\nシフト要員設定の「簡単転記」で使われます。",
    u"曜日ごと、または休日に必要な基本人数を設定\n\n休日：固定休＋祝日（振替も含む）\n"
    u"「休日指定」がオンの場合に有効\n\nシフト要員設定の「簡単転記」で使われます。",
    u"六曜別の必要人数を指定"};

// The number, name and abbreviation lead every view and come from T_勤務種別表; the counts start at
// column 3.
constexpr int kNameColumns = 3;

// A Null setting counts as 0 and so as false; any other number than 0 is true, -1 as well as 1.
bool truthy(const vb::Variant& v) { return common::NullToZero(v) != 0; }

}  // namespace

// Builds the controls without reading anything: the grid stays unbound until LoadTab reaches
// showView.
HolidayRulesTab::HolidayRulesTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip3"));
  QWidget* p = m_page;
  auto* rules = new QGroupBox(p);
  const char16_t* days[] = {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"};
  for (int i = 0; i < 7; ++i) chk曜日[i] = new QCheckBox(QString::fromUtf16(days[i]), rules);
  chkNoNationalHoliday = new QCheckBox(QStringLiteral("祝日を非休日"), rules);
  chkNoNationalHoliday->setToolTip(QStringLiteral("国民の祝日を休みにしない"));
  chk平日勤務集中 = new QCheckBox(QStringLiteral("平日勤務集中"), rules);
  auto* r = new QGridLayout(rules);
  r->addWidget(new QLabel(QStringLiteral("固定休"), rules), 0, 0);
  r->addWidget(new HelpLabel(QStringLiteral("Label53"), QStringLiteral("?"), rules), 0, 1);
  for (int i = 0; i < 7; ++i) r->addWidget(chk曜日[i], 0, 2 + i);
  r->addWidget(chkNoNationalHoliday, 1, 2, 1, 3);
  r->addWidget(chk平日勤務集中, 1, 5, 1, 3);

  auto* kind = new QGroupBox(QStringLiteral("指定区分"), p);
  auto* kl = new QHBoxLayout(kind);
  const char16_t* kinds[] = {u"", u"休平日指定", u"曜日別指定", u"六曜別指定"};
  const char16_t* helps[] = {u"", u"Label63", u"Label64", u"Label65"};
  // The handler hangs on clicked, which setChecked does not emit, so LoadTab can select an option
  // without running Opt指定区分_Click.
  for (int i = 1; i <= 3; ++i) {
    Opt指定区分[i] = new QRadioButton(QString::fromUtf16(kinds[i]), kind);
    kl->addWidget(Opt指定区分[i]);
    kl->addWidget(new HelpLabel(QString::fromUtf16(helps[i]), QStringLiteral("?"), kind));
    connect(Opt指定区分[i], &QRadioButton::clicked, this,
            qtui::reportErrors(this, [this, i] { Opt指定区分_Click(i); }));
  }
  Opt指定区分[3]->setToolTip(QStringLiteral("旧暦六曜日"));
  // A box of its own, so that showView hides the check box together with its help label.
  fr休日指定 = new QGroupBox(kind);
  chk要員曜日指定休日指定 = new QCheckBox(QStringLiteral("休日指定"), fr休日指定);
  chk要員曜日指定休日指定->setToolTip(QStringLiteral("休日の要員数を指定する"));
  auto* hl = new QHBoxLayout(fr休日指定);
  hl->addWidget(chk要員曜日指定休日指定);
  hl->addWidget(new HelpLabel(QStringLiteral("Label66"), QStringLiteral("?"), fr休日指定));
  kl->addWidget(fr休日指定);
  kl->addStretch(1);

  fr最少要員数 = new QGroupBox(QStringLiteral("必要な最少要員数"), p);
  DataGrid_休平日要人数 = makeDataGrid(QStringLiteral("DataGrid_休平日要人数"), fr最少要員数);
  cmdCopy最少要員数 = makeCopyButton(QStringLiteral("cmdCopy最少要員数"), fr最少要員数,
                                     DataGrid_休平日要人数, m_w.Rs);
  auto* gl = new QGridLayout(fr最少要員数);
  gl->addWidget(DataGrid_休平日要人数, 0, 0, 2, 1);
  gl->addWidget(cmdCopy最少要員数, 0, 1);
  // All three texts share one cell of the layout; showView leaves just the one of the current view
  // visible.
  for (int i = 1; i <= 3; ++i) {
    txt_簡単転記説明[i] = new QLabel(QString::fromUtf16(kExplanations[i]), fr最少要員数);
    txt_簡単転記説明[i]->setWordWrap(true);
    txt_簡単転記説明[i]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    txt_簡単転記説明[i]->setFrameShape(QFrame::StyledPanel);
    gl->addWidget(txt_簡単転記説明[i], 1, 1);
  }
  gl->setColumnStretch(0, 1);
  gl->setColumnMinimumWidth(1, 180);

  auto* v = new QVBoxLayout(p);
  v->addWidget(rules);
  v->addWidget(kind);
  v->addWidget(fr最少要員数, 1);

  // Only the digits and a point may enter the two counts of the first view.
  setTypingRule(DataGrid_休平日要人数, [this](int column, QChar c) {
    // m_view is read at each call, so the rule follows a change of view without being set again.
    return m_view != 1 || column < kNameColumns || c.isDigit() || c == u'.';
  });
  for (QCheckBox* c : chk曜日)
    connect(c, &QCheckBox::clicked, this, qtui::reportErrors(this, &HolidayRulesTab::mark));
  connect(chkNoNationalHoliday, &QCheckBox::clicked, this,
          qtui::reportErrors(this, &HolidayRulesTab::mark));
  connect(chk要員曜日指定休日指定, &QCheckBox::clicked, this,
          qtui::reportErrors(this, &HolidayRulesTab::chk要員曜日指定休日指定_Click));
  // An item view receives its mouse events on the viewport, not on the table itself.
  DataGrid_休平日要人数->viewport()->installEventFilter(this);
}

// The mark decides only whether LeaveTab has the holiday list made again; the settings are stored
// with or without it.
void HolidayRulesTab::mark() {
  if (!m_w.IsLoading) markDirty(m_page);
}

// A press in the grid counts as a change even if no cell is edited afterwards. The event is passed
// on, so selecting and editing work as usual.
bool HolidayRulesTab::eventFilter(QObject* o, QEvent* e) {
  if (o == DataGrid_休平日要人数->viewport() && e->type() == QEvent::MouseButtonPress) mark();
  return QObject::eventFilter(o, e);
}

// The columns come first because the reads below and the views name them. showView comes last
// because it needs m_view and the state of the 休日指定 box.
void HolidayRulesTab::LoadTab() {
  db::AddField(QStringLiteral("T_休日"), QStringLiteral("指定区分 int"));
  for (const char16_t* c : kAddedColumns)
    db::AddField(QStringLiteral("T_休平日要人数"), QString::fromUtf16(c));
  // A stored kind without an option of its own shows the first view.
  m_view = common::NullToZero(db::GetDt(k::指定区分));
  // Null, read as 0, and a number such as 5 both become view 1, which also keeps m_view a valid
  // index of the arrays.
  if (m_view < 1 || m_view > 3) m_view = 1;
  chk平日勤務集中->setChecked(truthy(db::GetDt(k::平日勤務集中)));
  chk要員曜日指定休日指定->setChecked(truthy(db::GetDt(k::要員曜日指定休日指定)));
  const QString fixed = common::NullToSpc(db::GetDt(k::固定休));
  // One character per weekday from Sunday on: "1000001" ticks Sunday and Saturday. Beyond the end
  // of a shorter text mid gives "", so those days stay unticked.
  for (int i = 0; i < 7; ++i) chk曜日[i]->setChecked(fixed.mid(i, 1) == u"1");
  chkNoNationalHoliday->setChecked(truthy(db::GetDt(k::NoNationalHoliday)));
  Opt指定区分[m_view]->setChecked(true);
  showView();
}

void HolidayRulesTab::Opt指定区分_Click(int index) {
  m_view = index;
  showView();
  mark();
}

// Switches the grid to the view in m_view. The grid lets go of its model and the pending row is
// stored before the recordset is closed and opened with the other SQL.
void HolidayRulesTab::showView() {
  qtui::unbindModel(DataGrid_休平日要人数);
  m_w.storeRow();
  m_w.Rs.Close();
  for (int i = 1; i <= 3; ++i) txt_簡単転記説明[i]->setVisible(i == m_view);
  // The first view has no 休日 column to show or hide, so the switch for it appears with the other
  // two.
  fr休日指定->setVisible(m_view != 1);
  if (!m_w.Rs.Open(QString::fromUtf16(kSources[m_view]), db::Cn(), db::adOpenStatic,
                   db::adLockOptimistic))
    common::TellReadError(m_w.Rs.error().text(), ui::vbOKOnly | ui::vbExclamation, QString());
  qtui::RecordsetModel* model = bindGrid(DataGrid_休平日要人数, m_w.Rs);
  if (!model) return;
  const QStringList fields = m_w.Rs.fieldNames();
  // Leaves out the three name columns and the key at the end. View 1 has 6 fields, so mid(3, 2)
  // gives 平日人数 and 休日人数; view 2 has 12, which gives 8 counts.
  model->setEditableFields(fields.mid(kNameColumns, fields.size() - kNameColumns - 1));
  if (m_view == 1) {
    setTwipWidths(DataGrid_休平日要人数, {500, 1000, 700, 1000, 1000, 0});
    return;
  }
  setTwipWidths(DataGrid_休平日要人数, {500, 1000, 700, 500, 500, 500, 500, 500, 500, 500, 500, 0});
  set休日Width();
}

// The column is found by name because its position differs: 10 in the weekday view, 9 in the
// rokuyō view. Hiding it leaves the counts stored in it as they are.
void HolidayRulesTab::set休日Width() {
  const int column = m_w.Rs.fieldIndex(QStringLiteral("休日"));
  if (m_view == 1 || column < 0) return;
  DataGrid_休平日要人数->setColumnHidden(column, !chk要員曜日指定休日指定->isChecked());
  DataGrid_休平日要人数->setColumnWidth(column, qtui::twipsToPx(500));
}

void HolidayRulesTab::chk要員曜日指定休日指定_Click() { set休日Width(); }

// The settings and the pending row are stored before the holiday list is made again, so that the
// list follows the new rules.
void HolidayRulesTab::LeaveTab() {
  qtui::unbindModel(DataGrid_休平日要人数);
  db::SetDtIfChanged(k::平日勤務集中, chk平日勤務集中->isChecked());
  QString fixed;
  // The reverse of the reading in LoadTab: seven characters, Sunday first.
  for (QCheckBox* c : chk曜日) fixed += c->isChecked() ? u'1' : u'0';
  db::SetDtIfChanged(k::固定休, fixed);
  db::SetDtIfChanged(k::NoNationalHoliday, chkNoNationalHoliday->isChecked());
  // Any answer but a plain true, a missing column included, skips this setting and lets the others
  // be stored.
  if (db::FieldExists(QStringLiteral("T_休日"), QStringLiteral("指定区分")) == true && m_view > 0)
    db::SetDtIfChanged(k::指定区分, m_view);
  db::SetDtIfChanged(k::要員曜日指定休日指定, chk要員曜日指定休日指定->isChecked() ? 1 : 0);
  m_w.storeRow();
  m_w.Rs.Close();
  if (isDirty(m_page)) m_w.休日リスト作成();
}

}  // namespace settings
