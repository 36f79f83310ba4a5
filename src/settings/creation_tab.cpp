/*
 * Builds the page of settings used when shifts are created and moves its values between the
 * controls and the settings table. The constructor makes the data control first, then the groups,
 * which register their fields with it by column name; LoadTab later opens the row and brings the
 * dependent controls into line. Two lists pass their selection through hidden text fields. The
 * priority shift, its two factors and the open state of the drop-down sections bypass the data
 * control and are written at once with db::SetDt. The window's IsLoading flag keeps values set by
 * code from counting as edits.
 */
#include "settings/creation_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "common/color_no.h"
#include "common/entered_text.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "conditions/color_palette.h"
#include "db/settings_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "settings/data_control.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace k = db::keys::T_基本設定;

namespace {

// Both markers are two characters long, a space and a full-width sign. LoadTab cuts exactly two
// characters off a header to get its title back, so a marker of another length would damage the
// title.
const QString kClosed = QStringLiteral(" ＋");
const QString kOpen = QStringLiteral(" －");
// The position is the stored weekday number, 0 for 日 to 6 for 土; the weekday list of the automatic
// adjustment uses the same order for its first seven rows.
const QString kWeekdayChars = QStringLiteral("日月火水木金土");

// One-digit entries carry a leading blank, and findText compares exactly: a search for "0" misses
// " 0". Code that selects an entry has to pad the number or compare trimmed texts.
const QStringList kListA = {" 0", "10", "20", "50", "100", "200", "500"};
const QStringList kListB = {" 0", " 1", " 2", " 5", "10"};

// One weight: the column it is bound to, which of the two value lists its box offers, and the
// value that the 既定値 button enters. The index in kWeights is also the index in cmb最適化荷重 and
// kWeightLabels, so the three must keep the same order.
struct Weight {
  const char16_t* key;
  bool listB;
  int byDefault;
};
// Rows 9 .. 12 are the one-day runs of work and rest.
const std::array<Weight, 13> kWeights = {{
    {u"荷重_総勤務日数_今期", false, 10},
    {u"荷重_各勤務日数_今期", false, 10},
    {u"荷重_休日出勤_今期", false, 10},
    {u"荷重_総勤務日数", false, 10},
    {u"荷重_各勤務日数", false, 10},
    {u"荷重_休日出勤", false, 10},
    {u"荷重_休日勤務_今期", false, 10},
    {u"荷重_休日勤務", false, 10},
    {u"荷重_休み曜日_今期", false, 10},
    {u"荷重_単勤総数_今期", true, 1},
    {u"荷重_単休総数_今期", true, 1},
    {u"荷重_単勤分散_今期", false, 1},
    {u"荷重_単休分散_今期", false, 1},
}};
// Captions by weight index. Some appear twice because the same weight exists for this period and
// for the cumulative data; the column in the grid tells them apart.
const std::array<const char16_t*, 13> kWeightLabels = {
    u"総勤務日数", u"各勤務日数", u"休日出勤", u"総勤務日数", u"各勤務日数",
    u"休日出勤",   u"休日勤務",   u"休日勤務", u"休み曜日",   u"単勤総数",
    u"単休総数",   u"単勤分散",   u"単休分散"};

// One try count: bound column, caption, the value for 既定値 and the value for 最小値. The least value
// is kept per row because the last one may go down to 0 while the others stop at 1.
struct TryCount {
  const char16_t* key;
  const char16_t* label;
  int byDefault;
  int least;
};
const std::array<TryCount, 7> kTryCounts = {{
    {u"均等化試行回数", u"均等化", 20, 1},
    {u"フレックス試行回数", u"フレックス", 2, 1},
    {u"日数調整試行回数", u"日数調整", 2, 1},
    {u"勤務下限Grp試行回数", u"下限回数(Grp)", 5, 1},
    {u"優先割当試行回数", u"優先割当", 2, 1},
    {u"最適化回数", u"最適化(勤務)", 3, 1},
    {u"最適化休み回数", u"最適化(休み)", 0, 0},
}};

// Both ends are included. With padding, numbers below 10 get a leading blank, so 0 to 10 gives "
// 0" … " 9", "10".
QStringList numbers(int first, int last, bool padded) {
  QStringList l;
  for (int i = first; i <= last; ++i)
    l << (padded && i < 10 ? QStringLiteral(" %1").arg(i) : QString::number(i));
  return l;
}

// NoInsert keeps Qt from adding a typed value to the drop-down list when Enter is pressed; the
// value then lives in the edit field alone.
QComboBox* listCombo(QWidget* parent, const QStringList& items, bool editable) {
  auto* c = new QComboBox(parent);
  qtui::SetComboEditable(c, editable);
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  return c;
}

QCheckBox* check(QWidget* parent, const char16_t* caption, const char16_t* tip) {
  auto* c = new QCheckBox(QString::fromUtf16(caption), parent);
  c->setToolTip(QString::fromUtf16(tip));
  return c;
}

QLabel* label(QWidget* parent, const char16_t* text) {
  return new QLabel(QString::fromUtf16(text), parent);
}

QLabel* help(QWidget* parent, const char16_t* name) {
  return new HelpLabel(QString::fromUtf16(name), QStringLiteral("?"), parent);
}

// The help mark gets the same parent as the control, so the control must already have been created
// with its parent.
QHBoxLayout* withHelp(QWidget* control, const char16_t* name) {
  auto* h = new QHBoxLayout;
  h->addWidget(control);
  h->addWidget(help(control->parentWidget(), name));
  h->addStretch(1);
  return h;
}

}  // namespace

// The data control has to exist before any build method runs, since each of them registers fields
// with it. The weights and try counts are built last and are children of the page outside its
// grid, which lets them lie over the two groups.
CreationTab::CreationTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip1"));
  Adodc2 = new DataControl(this);
  auto* grid = new QGridLayout(m_page);
  auto* headers = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    lbl開閉メニュー[i] = new QLabel(m_page);
    lbl開閉メニュー[i]->setFrameShape(QFrame::Panel);
    lbl開閉メニュー[i]->setCursor(Qt::PointingHandCursor);
    lbl開閉メニュー[i]->installEventFilter(this);
    headers->addWidget(lbl開閉メニュー[i]);
    if (i == 0) headers->addWidget(help(m_page, u"Label71"));
  }
  // The headers start as closed, matching the frames, which their build methods hide.
  lbl開閉メニュー[0]->setText(QStringLiteral("最適化荷重") + kClosed);
  lbl開閉メニュー[1]->setText(QStringLiteral("試行回数") + kClosed);
  headers->addStretch();
  // The sections drop open over the controls below their headers.
  grid->addLayout(headers, 0, 0, 1, 2);
  auto* limits = new QGroupBox(m_page);
  auto* adjust = new QGroupBox(m_page);
  grid->addWidget(limits, 1, 0);
  grid->addWidget(adjust, 1, 1);
  buildLimits(limits);
  buildAdjustment(adjust);
  grid->setRowStretch(2, 1);
  buildWeights();
  buildTryCounts();
}

// Creates the day-off mark and the limits, binds each field to its column and connects the
// handlers after the fields have been registered.
void CreationTab::buildLimits(QWidget* box) {
  auto* g = new QGridLayout(box);
  txt休み色 = new QLineEdit(QStringLiteral("12"), box);
  txt休み色->setMaximumWidth(40);
  lblColorPalette = label(box, u"休み色変更");
  lblColorPalette->setFrameShape(QFrame::Panel);
  lblColorPalette->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  lblColorPalette->setToolTip(QStringLiteral("カラーパレットから色を選択できます"));
  lblColorPalette->installEventFilter(this);
  txt休み記号 = new QLineEdit(box);
  txt休み記号->setMaximumWidth(40);
  txt休み記号->installEventFilter(this);
  g->addWidget(lblColorPalette, 0, 0);
  g->addWidget(txt休み色, 0, 1);
  g->addWidget(label(box, u"休み記号"), 0, 2);
  g->addWidget(txt休み記号, 0, 3);
  g->addWidget(help(box, u"Label61"), 0, 4);

  cmb週間勤務日数上限 = listCombo(box, numbers(0, 7, false), false);
  cmb週間勤務日数上限->setToolTip(QStringLiteral("一週間の勤務日数上限（0の場合は上限無し）"));
  cmb基点曜日 = listCombo(box, numbers(0, 6, false), false);
  cmb基点曜日->setToolTip(QStringLiteral("一週間の勤務日数上限を計算する開始曜日"));
  lbl基点曜日[0] = label(box, u"基点曜日");
  lbl基点曜日[1] = label(box, u"");
  cmb連続勤務日数上限 = listCombo(box, numbers(1, 31, false), false);
  cmb連続勤務日数上限->setToolTip(QStringLiteral("連続して勤務できる日数の上限"));
  cmb連続休み日数上限 = listCombo(box, numbers(1, 31, false), false);
  cmb連続休み日数上限->setToolTip(QStringLiteral("連続する休みの上限日数"));
  g->addWidget(label(box, u"週間勤務日数上限"), 1, 0);
  g->addWidget(cmb週間勤務日数上限, 1, 1);
  g->addWidget(label(box, u"0：設定なし"), 1, 2, 1, 2);
  g->addWidget(help(box, u"Label60"), 1, 4);
  g->addWidget(lbl基点曜日[0], 2, 0);
  g->addWidget(cmb基点曜日, 2, 1);
  g->addWidget(lbl基点曜日[1], 2, 2);
  g->addWidget(label(box, u"0：日～6：土"), 2, 3);
  g->addWidget(label(box, u"週間勤務日数上限が設定なし(0)時は無効"), 3, 0, 1, 4);
  g->addWidget(label(box, u"連続勤務日数上限"), 4, 0);
  g->addWidget(cmb連続勤務日数上限, 4, 1);
  g->addWidget(help(box, u"Label56"), 4, 2);
  g->addWidget(label(box, u"連続休み日数上限"), 5, 0);
  g->addWidget(cmb連続休み日数上限, 5, 1);
  g->addWidget(help(box, u"Label57"), 5, 2);

  chk勤務集中化 = check(box, u"勤務集中化",
                        u"勤務をなるべく連続させる（休みに挟まれた1日だけの勤務をなるべく排除）");
  chk_Fazy = check(box, u"1日超過許可", u"確保が困難な場合に一日超過を最少限で許可する");
  chk初期値使用 = check(box, u"初期値使用", u"前月下旬の勤務を初期条件として使用");
  chk累計使用 = check(box, u"累計使用", u"過去のシフト別勤務日数の累計を条件に加味");
  g->addLayout(withHelp(chk勤務集中化, u"Label59"), 6, 0, 1, 2);
  g->addLayout(withHelp(chk_Fazy, u"Label58"), 6, 2, 1, 3);
  g->addLayout(withHelp(chk初期値使用, u"Label54"), 7, 0, 1, 2);
  g->addLayout(withHelp(chk累計使用, u"Label55"), 7, 2, 1, 3);

  Adodc2->add(txt休み色, QStringLiteral("休み色"));
  Adodc2->add(txt休み記号, QStringLiteral("休み記号"));
  Adodc2->add(cmb週間勤務日数上限, QStringLiteral("週間勤務日数上限"));
  Adodc2->add(cmb基点曜日, QStringLiteral("基点曜日"));
  Adodc2->add(cmb連続勤務日数上限, QStringLiteral("連続勤務日数上限"));
  Adodc2->add(cmb連続休み日数上限, QStringLiteral("連続休み日数上限"));
  Adodc2->add(chk勤務集中化, QStringLiteral("勤務集中"));
  Adodc2->add(chk_Fazy, QStringLiteral("Fazy_連続勤務日数"));
  Adodc2->add(chk初期値使用, QStringLiteral("初期値使用"));
  Adodc2->add(chk累計使用, QStringLiteral("過去累計使用"));

  // The repaint runs during loading as well, so that the mark shows the stored colour; restChanged
  // checks the loading flag itself and records nothing then.
  connect(txt休み色, &QLineEdit::textChanged, this, qtui::reportErrors(this, [this] {
            paintRestMark();
            restChanged();
          }));
  connect(txt休み記号, &QLineEdit::textChanged, this,
          qtui::reportErrors(this, &CreationTab::restChanged));
  // A false result keeps the focus in the field, so a mark that clashes with a shift cannot be
  // left standing by moving on.
  m_w.setValidate(txt休み記号, [this] { return txt休み記号_Validate(); });
  connect(cmb週間勤務日数上限, &QComboBox::currentIndexChanged, this,
          qtui::reportErrors(this, &CreationTab::weekLimitChanged));
  connect(cmb基点曜日, &QComboBox::currentIndexChanged, this,
          qtui::reportErrors(this, &CreationTab::startWeekdayChanged));
  // The signal is clicked, not toggled: Qt does not send it for setChecked, so the notice appears
  // for a tick made by the user. Removing the tick shows nothing.
  connect(
      chk_Fazy, &QCheckBox::clicked, this, qtui::reportErrors(this, [this](bool ticked) {
        if (m_w.IsLoading || !ticked) return;
        ui::services().msgBox(
            QStringLiteral("要員確保困難時に、一日だけ連続勤務超過を最少限の人数で許可します。"),
            ui::vbOKOnly, QString());
      }));
  // Both boxes decide how past data enter the creation, so a click on either one marks the page
  // and also registers 過去データ.
  for (QCheckBox* c : {chk初期値使用, chk累計使用})
    connect(c, &QCheckBox::clicked, this, qtui::reportErrors(this, [this] {
              if (m_w.IsLoading) return;
              mark();
              common::ColAdd(QStringLiteral("過去データ"));
            }));
}

// Creates the two adjustment modes and their shared detail group. The weekday and shift lists are
// not bound themselves; each has a hidden text field that is bound in its place.
void CreationTab::buildAdjustment(QWidget* box) {
  auto* v = new QVBoxLayout(box);
  chk勤務日数自動調整 =
      check(box, u"勤務日数自動調整",
            u"休みが予定休み数を超える場合、自動的に勤務が割り振られる（勤務種別表"
            u"の上位から）");
  chk勤務時間自動調整 =
      check(box, u"勤務時間自動調整",
            u"期間内の予定勤務時間（名簿で設定）以下の最大値になるように勤務を自動"
            u"調整します");
  v->addLayout(withHelp(chk勤務日数自動調整, u"Label51"));
  v->addLayout(withHelp(chk勤務時間自動調整, u"Label52"));
  fr勤務日数自動調整 = new QGroupBox(QStringLiteral("自動調整 詳細"), box);
  auto* detail = new QHBoxLayout;
  detail->addWidget(fr勤務日数自動調整, 1);
  detail->addWidget(help(box, u"Label72"), 0, Qt::AlignTop);
  v->addLayout(detail);
  v->addStretch();
  auto* g = new QGridLayout(fr勤務日数自動調整);
  auto* excluded = new QGroupBox(QStringLiteral("除外曜日"), fr勤務日数自動調整);
  auto* shifts = new QGroupBox(QStringLiteral("対象勤務"), fr勤務日数自動調整);
  lst自動調整除外曜日 = new QListWidget(excluded);
  lst自動調整除外曜日->setSelectionMode(QAbstractItemView::MultiSelection);
  for (QChar c : kWeekdayChars) lst自動調整除外曜日->addItem(QString(c));
  // An eighth row after the seven weekdays, so the stored flag string has eight characters.
  lst自動調整除外曜日->addItem(QStringLiteral("平日"));
  lst自動調整除外曜日->setToolTip(QStringLiteral("選択された曜日は自動調整の対象外"));
  // Holds the flags of the list above it for the data control. Hiding the field does not matter to
  // the binding, and the user changes it by selecting rows.
  txt自動調整除外曜日 = new QLineEdit(excluded);
  txt自動調整除外曜日->hide();
  lst勤務リスト = new QListWidget(shifts);
  lst勤務リスト->setSelectionMode(QAbstractItemView::MultiSelection);
  lst勤務リスト->setToolTip(QStringLiteral("選択した勤務が上から順に割り当てられます"));
  // Holds the selected shift numbers as text with a comma after each one; StoreShiftList writes
  // it.
  txt勤務リスト = new QLineEdit(shifts);
  txt勤務リスト->hide();
  (new QVBoxLayout(excluded))->addWidget(lst自動調整除外曜日);
  (new QVBoxLayout(shifts))->addWidget(lst勤務リスト);
  chk休日対象外 =
      check(fr勤務日数自動調整, u"休日は対象外", u"休日は勤務日数自動調整の対象外とする");
  chk勤務種別 = check(fr勤務日数自動調整, u"勤務を指定する",
                      u"対象勤務で選択した勤務のみをランダムに割り当てます。");
  g->addWidget(excluded, 0, 0, 3, 1);
  g->addWidget(chk休日対象外, 0, 1);
  g->addWidget(chk勤務種別, 1, 1);
  g->addWidget(shifts, 2, 1);

  Adodc2->add(chk勤務日数自動調整, QStringLiteral("勤務日数調整"));
  Adodc2->add(chk勤務時間自動調整, QStringLiteral("勤務時間調整"));
  Adodc2->add(txt自動調整除外曜日, QStringLiteral("自動調整除外曜日"));
  Adodc2->add(txt勤務リスト, QStringLiteral("勤務リスト"));
  Adodc2->add(chk休日対象外, QStringLiteral("休日対象外"));
  Adodc2->add(chk勤務種別, QStringLiteral("割当勤務"));

  // With clicked, the setChecked call in showDetails on the other box does not come back here, so
  // the two handlers cannot call each other in turn.
  connect(chk勤務日数自動調整, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { showDetails(chk勤務日数自動調整); }));
  connect(chk勤務時間自動調整, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { showDetails(chk勤務時間自動調整); }));
  connect(lst自動調整除外曜日, &QListWidget::itemSelectionChanged, this,
          qtui::reportErrors(this, &CreationTab::lstExcluded_Click));
  connect(lst勤務リスト, &QListWidget::itemSelectionChanged, this, qtui::reportErrors(this, [this] {
            if (!m_w.IsLoading) StoreShiftList();
          }));
  // Here toggled is used, which also fires when loading changes the tick, so the list follows a
  // value set by code.
  connect(chk勤務種別, &QCheckBox::toggled, this,
          qtui::reportErrors(this, &CreationTab::chk勤務種別_Click));
}

// Builds the weights section as a frame that floats over the page. The thirteen weights are bound
// to the data control; the priority shift and its factors are not and save themselves when chosen.
void CreationTab::buildWeights() {
  auto* f = fr開閉メニュー[0] = new QFrame(m_page);
  f->setFrameShape(QFrame::Box);
  f->setAutoFillBackground(true);
  auto* g = new QGridLayout(f);
  g->addWidget(label(f, u"今期"), 0, 1);
  g->addWidget(label(f, u"累計"), 0, 3);
  for (int i = 0; i < 13; ++i) {
    QComboBox* c = cmb最適化荷重[i] = listCombo(f, kWeights[i].listB ? kListB : kListA, true);
    qtui::GateTypedKeys(c, true);
    Adodc2->add(c, QString::fromUtf16(kWeights[i].key));
    // The index is captured by value, so each box is checked as itself after the loop has ended.
    m_w.setValidate(c, [this, i] { return cmb最適化荷重_Validate(i); });
  }
  // This period on the left, the cumulative ones beside their counterparts.
  const std::array<std::pair<int, int>, 9> places = {
      {{1, 0}, {2, 0}, {3, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 0}, {4, 2}, {5, 0}}};
  // A place is the row and column of the caption, with the box one column to the right. Weight 0
  // sits at row 1, columns 0 and 1, and its cumulative partner, weight 3, at row 1, columns 2 and
  // 3.
  for (int i = 0; i < 9; ++i) {
    g->addWidget(label(f, kWeightLabels[i]), places[i].first, places[i].second);
    g->addWidget(cmb最適化荷重[i], places[i].first, places[i].second + 1);
  }
  fr単勤単休 = new QWidget(f);
  auto* runs = new QGridLayout(fr単勤単休);
  runs->setContentsMargins(0, 0, 0, 0);
  runs->addWidget(label(fr単勤単休, u"単勤/単休 今期"), 0, 0, 1, 4);
  for (int i = 9; i < 13; ++i) {
    // Two weights to a row: 9 and 10 go to row 1, 11 and 12 to row 2, with captions in columns 0
    // and 2.
    const int r = 1 + (i - 9) / 2;
    const int c = (i - 9) % 2 * 2;
    runs->addWidget(label(fr単勤単休, kWeightLabels[i]), r, c);
    runs->addWidget(cmb最適化荷重[i], r, c + 1);
  }
  g->addWidget(fr単勤単休, 6, 0, 1, 4);

  cmb優先勤務 = listCombo(f, {}, false);
  cmb優先勤務->setToolTip(QStringLiteral("優先勤務略称"));
  g->addWidget(label(f, u"優先勤務"), 7, 0);
  g->addWidget(cmb優先勤務, 7, 1);
  g->addWidget(label(f, u"勤務略称"), 7, 2);
  for (int i = 0; i < 2; ++i) {
    cmb優先勤務倍率[i] = listCombo(f, kListA, false);
    cmb優先勤務倍率[i]->setToolTip(QStringLiteral("優先倍率"));
    g->addWidget(cmb優先勤務倍率[i], 8, i * 2 + 1);
    // activated is sent for a choice by the user and not for setCurrentIndex. LoadTab can
    // therefore show the stored factors without writing them back, while code that means to save
    // must call the handler itself.
    connect(cmb優先勤務倍率[i], &QComboBox::activated, this,
            qtui::reportErrors(this, [this, i] { cmb優先勤務倍率_Click(i); }));
  }
  connect(cmb優先勤務, &QComboBox::activated, this,
          qtui::reportErrors(this, &CreationTab::cmb優先勤務_Click));
  // This signal also comes for changes made by code, so the tip with the full shift name is right
  // after loading too.
  connect(cmb優先勤務, &QComboBox::currentTextChanged, this,
          qtui::reportErrors(this, [this](const QString& t) {
            cmb優先勤務->setToolTip(common::GetShiftName(common::GetShiftNoFromAbbr(t)));
          }));
  cmd値設定_荷重[0] = new QPushButton(QStringLiteral("既定値"), f);
  cmd値設定_荷重[0]->setToolTip(QStringLiteral("既定値を各フィールドに設定"));
  cmd値設定_荷重[1] = new QPushButton(QStringLiteral("最小値"), f);
  cmd値設定_荷重[1]->setToolTip(QStringLiteral("最小値(=0)を各フィールドに設定"));
  for (int i = 0; i < 2; ++i) {
    g->addWidget(cmd値設定_荷重[i], 9, i * 2, 1, 2);
    connect(cmd値設定_荷重[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd値設定_荷重_Click(i); }));
  }
  // The filter brings the frame to the front when it is pressed, as the two open sections can
  // cover each other.
  f->installEventFilter(this);
  // No layout of the page manages the frame, so it has to be given its size here.
  f->resize(f->sizeHint());
  f->hide();
}

// Builds the second floating section in the same way as the weights. The first box has its own,
// wider list; the other six offer 0 to 10, and each box also takes a typed number.
void CreationTab::buildTryCounts() {
  auto* f = fr開閉メニュー[1] = new QFrame(m_page);
  f->setFrameShape(QFrame::Box);
  f->setAutoFillBackground(true);
  auto* g = new QGridLayout(f);
  const QStringList evening = {" 0", " 1", " 5", "10", "20", "30", "50", "70", "90"};
  for (int i = 0; i < 7; ++i) {
    cmbTryCnt[i] = listCombo(f, i == 0 ? evening : numbers(0, 10, true), true);
    cmbTryCnt[i]->setEditText(QStringLiteral("999"));
    Adodc2->add(cmbTryCnt[i], QString::fromUtf16(kTryCounts[i].key));
    g->addWidget(label(f, kTryCounts[i].label), i, 0);
    g->addWidget(cmbTryCnt[i], i, 1);
  }
  cmd値設定[0] = new QPushButton(QStringLiteral("既定値"), f);
  cmd値設定[0]->setToolTip(QStringLiteral("既定値を各フィールドに設定"));
  cmd値設定[1] = new QPushButton(QStringLiteral("最小値"), f);
  cmd値設定[1]->setToolTip(QStringLiteral("最小値(=1)を各フィールドに設定"));
  for (int i = 0; i < 2; ++i) {
    g->addWidget(cmd値設定[i], 7, i);
    connect(cmd値設定[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd値設定_Click(i); }));
  }
  f->installEventFilter(this);
  f->resize(f->sizeHint());
  f->hide();
}

// Marks the page as changed, except while LoadTab or chk勤務種別_Click is filling controls.
void CreationTab::mark() {
  if (!m_w.IsLoading) markDirty(m_page);
}

// Shows the day-off mark as it will look: the chosen colour number as background and its
// complementary colour as text, which keeps the mark readable on it.
void CreationTab::paintRestMark() {
  const int n = common::NullToZero(txt休み色->text());
  QPalette p = txt休み記号->palette();
  p.setColor(QPalette::Base, qtui::fromColorRef(common::ColorNoToRGB(n)));
  p.setColor(QPalette::Text,
             qtui::fromColorRef(common::ColorNoToRGB(common::GetComplementColorNo(n))));
  txt休み記号->setPalette(p);
}

// Setting the text during loading fires the same signal as typing. Without the check, merely
// opening the tab would register a changed day-off colour.
void CreationTab::restChanged() {
  if (m_w.IsLoading) return;
  shell::state().ViewChanged = 2;
  common::ColAdd(QStringLiteral("休み色"));
}

// The mark must differ from every shift abbreviation, or a day off could not be told from that
// shift. A clash shows a message and returns false without marking the page; an accepted mark
// marks it.
bool CreationTab::txt休み記号_Validate() {
  const QString mark_ = txt休み記号->text();
  if (common::FindShiftNoByAbbr(mark_) > 0) {
    ui::services().msgBox(
        QStringLiteral("「") + mark_ +
            QStringLiteral("」は勤務略称に使用されています。別の記号にして下さい！"),
        ui::vbOKOnly, QStringLiteral("記号重複"));
    return false;
  }
  mark();
  return true;
}

// The shared DlgValue carries the colour number into the palette and the choice back, so it must
// be set before exec and read after it. An empty value leaves the field alone; otherwise setText
// triggers the repaint through textChanged.
void CreationTab::lblColorPalette_Click() {
  shell::ShellState& sh = shell::state();
  sh.DlgValue = txt休み色->text();
  conditions::frmColorPalette palette(m_page);
  palette.exec();
  if (!common::NullToSpc(sh.DlgValue).isEmpty())
    txt休み色->setText(QString::number(common::NullToZero(sh.DlgValue)));
}

// A limit of 0 means no weekly limit, so the start weekday has nothing to act on and is disabled
// with both of its labels.
void CreationTab::weekLimitChanged() {
  const bool on = vb::Val(cmb週間勤務日数上限->currentText()) > 0;
  cmb基点曜日->setEnabled(on);
  for (QLabel* l : lbl基点曜日) l->setEnabled(on);
}

// The clamp keeps the number inside the seven weekday characters: 3 shows 水, and an entry of 9
// would show 土.
void CreationTab::startWeekdayChanged() {
  const int d = std::clamp(vb::FixLong(vb::Val(cmb基点曜日->currentText())), 0, 6);
  lbl基点曜日[1]->setText(kWeekdayChars.mid(d, 1));
  cmb基点曜日->setToolTip(kWeekdayChars.mid(d, 1) + QStringLiteral("曜日 基点"));
}

// The two modes exclude each other, though both may be off. Ticking one clears the other and shows
// the details; clearing the ticked one hides them.
void CreationTab::showDetails(QCheckBox* clicked) {
  QCheckBox* other = clicked == chk勤務日数自動調整 ? chk勤務時間自動調整 : chk勤務日数自動調整;
  if (clicked->isChecked()) other->setChecked(false);
  fr勤務日数自動調整->setVisible(clicked->isChecked());
}

// Selects row i when character i of the stored string is "1". A string shorter than the list is
// fine, since mid past its end is empty: "1000001" selects 日 and 土 and leaves 平日 unselected.
// LoadTab calls this with IsLoading set, so lstExcluded_Click does not write back half-set flags.
void CreationTab::ShowExcludedWeekdays() {
  const QString flags = txt自動調整除外曜日->text();
  for (int i = 0; i < lst自動調整除外曜日->count(); ++i)
    lst自動調整除外曜日->item(i)->setSelected(flags.mid(i, 1) == QStringLiteral("1"));
}

// Rewrites the whole flag string on each change of the selection. With 日 and 土 selected it becomes
// "10000010".
void CreationTab::lstExcluded_Click() {
  if (m_w.IsLoading) return;
  QString flags;
  for (int i = 0; i < lst自動調整除外曜日->count(); ++i)
    flags += lst自動調整除外曜日->item(i)->isSelected() ? u'1' : u'0';
  txt自動調整除外曜日->setText(flags);
}

// Writes the numbers of the selected shifts in list order, each followed by a comma: shifts 2 and
// 5 give "2,5,". The comma after the last number matters, because chk勤務種別_Click tells this form
// from a flag string by it, even with a single shift. No selection gives an empty text.
void CreationTab::StoreShiftList() {
  QString text;
  for (int i = 0; i < lst勤務リスト->count(); ++i)
    if (lst勤務リスト->item(i)->isSelected())
      text += QString::number(common::GetShiftNoFromRow(i + 1)) + u',';
  txt勤務リスト->setText(text);
}

// Shows or hides the shift list and fills it the first time it is needed. IsLoading is raised so
// that selecting rows does not call StoreShiftList for a half-set list, and its former value is
// put back because LoadTab calls this while already loading.
void CreationTab::chk勤務種別_Click() {
  const bool loading = m_w.IsLoading;
  m_w.IsLoading = true;
  if (chk勤務種別->isChecked()) {
    lst勤務リスト->show();
    if (lst勤務リスト->count() == 0) {
      const int count = common::ShiftTableCount();
      for (int row = 1; row <= count; ++row) {
        const int no = common::GetShiftNoFromRow(row);
        // A rest shift is listed by its number alone, but keeps its row, so that row i of the list
        // stays row i + 1 of the shift table.
        lst勤務リスト->addItem(QString::number(no).rightJustified(2) + u' ' +
                               (common::IsRestShift(no) ? QString() : common::GetShiftAbbr(no)));
      }
      // Two stored forms are read. Text with a comma is a list of shift numbers, compared whole,
      // so 1 does not match 12. Text without one is a flag per row, filled up with zeros: "011"
      // for four shifts becomes "0110" and selects rows 2 and 3. Empty text selects nothing.
      const QString stored = txt勤務リスト->text();
      const QStringList parts = stored.split(u',');
      const QString flags = stored.leftJustified(count, u'0');
      for (int i = 0; i < count; ++i) {
        const QString no = QString::number(common::GetShiftNoFromRow(i + 1));
        lst勤務リスト->item(i)->setSelected(stored.contains(u',') ? parts.contains(no)
                                                                  : flags.mid(i, 1) != u"0");
      }
      // The selection handler was silenced above, so the text is rewritten here by hand; a flag
      // string turns into the number form at this point.
      StoreShiftList();
    }
  } else {
    lst勤務リスト->hide();
  }
  m_w.IsLoading = loading;
}

// Decides whether the focus may leave weight i. A number up to 9999 is written back in its normal
// form and accepted; a larger one, such as 12000, gets its own message; the rest is left to the
// data control's general check.
bool CreationTab::cmb最適化荷重_Validate(int i) {
  QComboBox* c = cmb最適化荷重[i];
  // Read whole, so that a number beyond the Long range is too large, not 0;
  // a text that is no number (a blank too), or a number below what the
  // column holds, is refused as in every number field.
  constexpr double kMax = std::numeric_limits<double>::max();
  double n = 0;
  if (!common::enteredNumber(c->currentText(), {-kMax, kMax, common::Fraction::Rounded}, &n))
    return Adodc2->validate(c);
  // The upper bound is tested first, so the range test that follows can fail for numbers that are
  // too low, and these get the general refusal.
  if (n <= 9999) {
    if (!common::inRange(n, common::kLongRange)) return Adodc2->validate(c);
    c->setEditText(vb::numberText(n));
    return true;
  }
  ui::services().msgBox(QStringLiteral("9999以下の値を入力してください。"), ui::vbOKOnly,
                        QString());
  // The refused weight stays in the box to be mended, but is never stored.
  Adodc2->revert(c);
  return false;
}

// Saves the shift number, not the abbreviation shown. LoadTab turns the number back into the
// abbreviation.
void CreationTab::cmb優先勤務_Click() {
  const int no = common::GetShiftNoFromAbbr(cmb優先勤務->currentText());
  db::SetDt(k::荷重_優先勤務, no);
  cmb優先勤務->setToolTip(common::GetShiftName(no));
}

// Index 0 is the factor for this period, index 1 the cumulative one; LoadTab reads them in the
// same order.
void CreationTab::cmb優先勤務倍率_Click(int i) {
  db::SetDt(i == 0 ? k::荷重_優先勤務倍率_今期 : k::荷重_優先勤務倍率,
            vb::FixLong(vb::Val(cmb優先勤務倍率[i]->currentText())));
}

// Saves all three unbound values. It is needed after setCurrentIndex, which does not send the
// activated signal that normally saves them.
void CreationTab::storeWeightExtras() {
  cmb優先勤務_Click();
  for (int i = 0; i < 2; ++i) cmb優先勤務倍率_Click(i);
}

// Index 0 enters each weight's default, index 1 enters 0 throughout. The weights wait in their
// bound boxes, whereas the priority shift and factors are saved before this returns.
void CreationTab::cmd値設定_荷重_Click(int index) {
  for (int i = 0; i < 13; ++i)
    cmb最適化荷重[i]->setEditText(QString::number(index == 0 ? kWeights[i].byDefault : 0));
  // Picks the blank entry that LoadTab puts first, meaning no priority shift; were there none,
  // findText gives -1 and the box is cleared.
  cmb優先勤務->setCurrentIndex(cmb優先勤務->findText(QString()));
  for (QComboBox* c : cmb優先勤務倍率)
    c->setCurrentIndex(c->findText(index == 0 ? QStringLiteral("10") : QStringLiteral(" 0")));
  storeWeightExtras();
}

// Index 0 enters the defaults, for example 20 for 均等化, and index 1 the least values. The boxes are
// bound, so nothing is written to the table here.
void CreationTab::cmd値設定_Click(int index) {
  for (int i = 0; i < 7; ++i)
    cmbTryCnt[i]->setEditText(
        QString::number(index == 0 ? kTryCounts[i].byDefault : kTryCounts[i].least));
}

// The state is read from the header after the toggle: a title ending in － is open, and that is
// what gets stored. Reading it before would store the opposite.
void CreationTab::lbl開閉メニュー_Click(int i) {
  qtui::ToggleFrame(lbl開閉メニュー[i], fr開閉メニュー[i], kClosed, kOpen);
  db::SetDt(i == 0 ? k::荷重_設定展開 : k::試行_設定展開,
            lbl開閉メニュー[i]->text().endsWith(u'－'));
}

// Stands in for click handlers on widgets that have none. Each event is passed on to the base
// class and is not swallowed, so the widgets still react to it as usual.
bool CreationTab::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == lblColorPalette) lblColorPalette_Click();
    for (int i = 0; i < 2; ++i)
      if (o == lbl開閉メニュー[i]) lbl開閉メニュー_Click(i);
  } else if (e->type() == QEvent::MouseButtonPress) {
    for (QFrame* f : fr開閉メニュー)
      if (o == f) f->raise();
  } else if (e->type() == QEvent::MouseButtonDblClick && o == txt休み記号) {
    lblColorPalette_Click();
  }
  return QObject::eventFilter(o, e);
}

// Opens the row, then adjusts whatever depends on it. The row comes first because the following
// steps read the bound fields, and IsLoading covers them all so that no handler takes the stored
// values for edits.
void CreationTab::LoadTab() {
  m_w.IsLoading = true;
  m_w.OpenTabTable(Adodc2, QStringLiteral("T_基本設定"));
  // These are called directly because a control whose stored value equals what it already shows
  // sends no change signal, and its dependents would then keep their old state.
  ShowExcludedWeekdays();
  paintRestMark();
  weekLimitChanged();
  startWeekdayChanged();
  fr勤務日数自動調整->setVisible(chk勤務日数自動調整->isChecked() ||
                                 chk勤務時間自動調整->isChecked());
  chk勤務種別_Click();
  m_w.IsLoading = false;

  // The leading line break makes the first entry blank, which stands for no priority shift. Rest
  // shifts are left out.
  QString items = QStringLiteral("\r\n");
  for (int row = 1; row <= common::ShiftTableCount(); ++row) {
    const int no = common::GetShiftNoFromRow(row);
    if (!common::IsRestShift(no)) items += common::GetShiftAbbr(no) + QStringLiteral("\r\n");
  }
  qtui::FillCombo(cmb優先勤務, items);
  cmb優先勤務->setCurrentIndex(qtui::FindComboItem(
      cmb優先勤務, common::GetShiftAbbr(common::NullToZero(db::GetDt(k::荷重_優先勤務)))));
  const std::array<db::SettingName, 2> factors = {k::荷重_優先勤務倍率_今期, k::荷重_優先勤務倍率};
  for (int i = 0; i < 2; ++i) {
    const QString v = common::NullToSpc(db::GetDt(factors[i]));
    // An exact match comes first; a stored "0" fails it because the entry is " 0", and the loop
    // then finds it by its trimmed text. A value outside the list leaves the box without a
    // selection.
    int at = cmb優先勤務倍率[i]->findText(v);
    for (int j = 0; at < 0 && j < cmb優先勤務倍率[i]->count(); ++j)
      if (cmb優先勤務倍率[i]->itemText(j).trimmed() == v) at = j;
    cmb優先勤務倍率[i]->setCurrentIndex(at);
  }
  cmd値設定_荷重[1]->show();
  fr単勤単休->show();
  const std::array<db::SettingName, 2> opened = {k::荷重_設定展開, k::試行_設定展開};
  for (int i = 0; i < 2; ++i) {
    // The header shows the opposite state, so that the toggle ends on the stored one.
    const bool open = common::NullToZero(db::GetDt(opened[i])) != 0;
    const QString head = lbl開閉メニュー[i]->text().chopped(2);
    lbl開閉メニュー[i]->setText(head + (open ? kClosed : kOpen));
    qtui::ToggleFrame(lbl開閉メニュー[i], fr開閉メニュー[i], kClosed, kOpen);
  }
}

}  // namespace settings
