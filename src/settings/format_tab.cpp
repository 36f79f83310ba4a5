/*
 * Builds the page of display and run options and ties it to two stores. Most controls are bound by
 * field name to a data control that LoadTab opens on T_設定値, while the weekday-or-date choice sits
 * in T_PrimeData and is read and written here directly. The constructor creates the controls, lays
 * them out, binds them and then connects their signals. Edits of selected controls reach mark(),
 * which flags the page as changed unless the window's IsLoading flag is set. LeaveTab carries one
 * stored option over to a menu check mark.
 */
#include "settings/format_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/control_window.h"
#include "common/period_state.h"
#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/file_dialogs.h"
#include "settings/data_control.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace pd = db::keys::T_PrimeData;

namespace {

// Both ends are included, and the count goes up for a positive step and down for a negative one,
// so (100, 40, -1) gives the 61 texts from 100 to 40. The step must not be 0, as the loop would
// then not end when first is at or above last. With padded, (0, 12, 1, true) runs from " 0" to
// "12", with one-digit numbers widened to two characters.
QStringList numbersFrom(int first, int last, int step, bool padded) {
  QStringList l;
  for (int i = first; step > 0 ? i <= last : i >= last; i += step)
    l << (padded && i < 10 ? QStringLiteral(" %1").arg(i) : QString::number(i));
  return l;
}

// A new QComboBox is not editable, so the user can only pick one of these items unless the caller
// changes that, as is done for cmbExcelZoom.
QComboBox* fixedCombo(QWidget* parent, const QStringList& items, const char16_t* tip = u"") {
  auto* c = new QComboBox(parent);
  c->addItems(items);
  c->setToolTip(QString::fromUtf16(tip));
  return c;
}

QCheckBox* check(QWidget* parent, const char16_t* caption, const char16_t* tip) {
  auto* c = new QCheckBox(QString::fromUtf16(caption), parent);
  c->setToolTip(QString::fromUtf16(tip));
  return c;
}

}  // namespace

// The page is made without a parent, and the controls are made under it or under its group boxes,
// so they are deleted with it. The window is held by reference and must outlive the tab.
FormatTab::FormatTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip2"));
  QWidget* p = m_page;
  txtFormatDay = new QLineEdit(p);
  txtFormatDay->setToolTip(
      QStringLiteral("ｄ:2 dd:02 m/d:1/2 mm/dd:01/02 yyyy/m/d:2018/1/2 yyyy/mm/dd:2018/01/02"));
  Check1 = check(p, u"HTML形式データ", u"コピー時にシートデータをHTML形式で取得");
  chkシフト表非初期化 =
      check(p, u"シフト表非初期化", u"既存シフトをクリアせず、空き日に上書き作成");
  chkBackGround = check(p, u"バックグラウンド動作", u"処理中メッセージを表示しません");
  // One-digit items carry a leading space, the same form numbersFrom gives with padded set. The
  // space is part of the item's text, so " 5" and "5" would be different items.
  cmb作成時間上限 = fixedCombo(p, {" 1", " 2", " 5", "10", "20", "30", "40", "50", "60", "90",
                                   "120", "150", "180", "240", "300", "360", "420", "480"});
  cmb進行状況表示 = fixedCombo(p, numbersFrom(0, 3, 1, false));
  cmb過去参照スパン = fixedCombo(p, numbersFrom(0, 12, 1, true));
  cmb経過表示 = fixedCombo(p, numbersFrom(0, 3, 1, false));
  chk最新シフト自動読込 =
      check(p, u"最新シフト自動読込", u"起動時に保存済み最新シフトを自動で読込む");
  fr背景図 = new QGroupBox(p);
  txt作成例背景図 = new QLineEdit(fr背景図);
  txt作成例背景図->setToolTip(QStringLiteral("作成例の背景図（空白：背景図無し）"));
  cmdRefBg = new QPushButton(QStringLiteral("..."), fr背景図);
  cmdRefBg->setToolTip(QStringLiteral("背景図選択"));
  cmb不可勤務入力方法 = fixedCombo(p, {"略称入力", "フラグ入力"});
  cmb透明度 = fixedCombo(p, {"50", "70", "100", "120", "150", "170", "200", "255"},
                         u"0:完全透明　半透明　255:不透明");
  cmb試行回数 = fixedCombo(p, {" 1", " 2", " 3", " 4", " 5", " 7", "10", "15", "20"});
  chkTimeSum = check(p, u"時間集計", u"オンの場合時間で集計、オフは日数集計");
  cmbExcelZoom = fixedCombo(p, numbersFrom(100, 40, -1, false), u"エクセルシートの表示倍率");
  qtui::SetComboEditable(cmbExcelZoom, true);
  // A zoom typed by hand stays in the edit line and is not added to the list.
  cmbExcelZoom->setInsertPolicy(QComboBox::NoInsert);
  chkLunaCalendar =
      check(p, u"旧暦表示", u"シート上部に旧暦の「ひにち」と「六曜」フィールドを表示");
  chkヘルプ表示 = check(p, u"ヘルプ表示", u"");
  chk自動最大化 = check(p, u"自動最大化", u"起動時にウィンドウを最大化します。");
  chk自動保護 = check(p, u"自動保護", u"");
  chk自動再挑戦 = check(p, u"自動再挑戦", u"");
  cmb表示位置 = fixedCombo(p, {"左上", "右上", "右下", "左下", "中央"});
  auto* fraWeek = new QGroupBox(QStringLiteral("不可/予約勤務のデータ"), p);
  // The index is also the stored value: 0 keeps the data by date, 1 by weekday. The layout below
  // shows button 1 first, which does not change this meaning.
  OptWeek[0] = new QRadioButton(QStringLiteral("日にちに固定"), fraWeek);
  OptWeek[1] = new QRadioButton(QStringLiteral("曜日に固定"), fraWeek);

  auto* g = new QGridLayout(p);
  int row = 0;
  // Adds one grid row: caption and optional "?" in column 0, the control in column 1, a wrapping
  // note in column 2. The help text is the label's object name, which HelpPath looks up on a
  // click, so it has to match a name in kHelpLinks exactly. Each call moves row on by one.
  auto line = [&](const char16_t* caption, QWidget* w, const char16_t* after = u"",
                  const char16_t* help = nullptr) {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QString::fromUtf16(caption), p));
    if (help) head->addWidget(new HelpLabel(QString::fromUtf16(help), QStringLiteral("?"), p));
    head->addStretch(1);
    g->addLayout(head, row, 0);
    g->addWidget(w, row, 1);
    auto* note = new QLabel(QString::fromUtf16(after), p);
    note->setWordWrap(true);
    g->addWidget(note, row, 2);
    ++row;
  };
  line(u"日にち書式", txtFormatDay, u"", u"hlpFormatDay");
  line(u"作成時間上限", cmb作成時間上限, u"分");
  line(u"進行状況表示", cmb進行状況表示, u"0 画面中央, 1 右上隅, 2 右下隅, 3 左下隅");
  line(u"経過表示", cmb経過表示,
       u"0 最終結果のみ, 1 文字表示のみ,\n2 文字と計算結果のみ, 3 全て表示（途中の色表示）",
       u"hlp経過表示");
  line(u"過去参照スパン", cmb過去参照スパン, u"ヶ月", u"hlp過去参照スパン");
  line(u"試行回数", cmb試行回数, u"", u"Label42");
  line(u"不可勤務の入力方法", cmb不可勤務入力方法, u"", u"Label46");
  line(u"表示位置", cmb表示位置, u"", u"Label50");
  line(u"透明度", cmb透明度);
  line(u"シート倍率", cmbExcelZoom, u"%", u"Label41");
  auto* bg = new QHBoxLayout(fr背景図);
  bg->addWidget(new QLabel(QStringLiteral("作成例背景図"), fr背景図));
  bg->addWidget(txt作成例背景図, 1);
  bg->addWidget(cmdRefBg);
  bg->addWidget(new HelpLabel(QStringLiteral("Label48"), QStringLiteral("?"), fr背景図));
  g->addWidget(fr背景図, row++, 0, 1, 3);
  auto* week = new QHBoxLayout(fraWeek);
  week->addWidget(OptWeek[1]);
  week->addWidget(OptWeek[0]);
  week->addWidget(new HelpLabel(QStringLiteral("Label47"), QStringLiteral("?"), fraWeek));
  g->addWidget(fraWeek, row++, 0, 1, 3);
  auto* checks = new QGridLayout;
  const std::array<QCheckBox*, 12> boxes = {
      Check1,      chkシフト表非初期化, chkBackGround, chk最新シフト自動読込,
      chkTimeSum,  chkLunaCalendar,     chkヘルプ表示, chk自動最大化,
      chk自動保護, chk自動再挑戦,       nullptr,       nullptr};
  const std::array<const char16_t*, 10> helps = {u"hlpHtml", u"lblシフト表非初期化",
                                                 u"Label15", u"Label49",
                                                 u"Label44", u"Label45",
                                                 nullptr,    nullptr,
                                                 nullptr,    u"Label43"};
  // Places the boxes two to a row, each followed by a column for its "?". Index 9, for example,
  // goes to row 4, column 2, with its help in column 3. The two arrays run in parallel, so a box
  // moved in one must move in the other. The bound of 10 keeps the loop off the two null slots at
  // the end of boxes.
  for (int i = 0; i < 10; ++i) {
    checks->addWidget(boxes[i], i / 2, 2 * (i % 2));
    if (helps[i])
      checks->addWidget(new HelpLabel(QString::fromUtf16(helps[i]), QStringLiteral("?"), p), i / 2,
                        2 * (i % 2) + 1);
  }
  // By now row is 12, from ten lines and two group boxes, so the check boxes span rows 0 to 11
  // beside them and the empty row 12 takes the spare height. Rows added after this point would not
  // be counted.
  g->addLayout(checks, 0, 3, row, 1, Qt::AlignTop);
  g->setRowStretch(row, 1);
  g->setColumnStretch(2, 1);

  Adodc3 = new DataControl(this);
  // Each control is paired with the field it shows. OptWeek is left out because its value is not
  // in this table: LoadTab reads it and OptWeek_Click writes it.
  Adodc3->add(txtFormatDay, QStringLiteral("FormatDay"));
  Adodc3->add(Check1, QStringLiteral("HTML_SheetData"));
  Adodc3->add(chkシフト表非初期化, QStringLiteral("シフト表非初期化"));
  Adodc3->add(chkBackGround, QStringLiteral("バックグラウンド"));
  Adodc3->add(cmb作成時間上限, QStringLiteral("作成時間上限"));
  Adodc3->add(cmb進行状況表示, QStringLiteral("進行状況表示"));
  Adodc3->add(cmb過去参照スパン, QStringLiteral("過去参照スパン"));
  Adodc3->add(cmb経過表示, QStringLiteral("経過表示"));
  Adodc3->add(chk最新シフト自動読込, QStringLiteral("最新シフト自動読込"));
  Adodc3->add(txt作成例背景図, QStringLiteral("作成例背景図"));
  Adodc3->add(cmb不可勤務入力方法, QStringLiteral("不可勤務入力方法"));
  Adodc3->add(cmb透明度, QStringLiteral("透明度"));
  Adodc3->add(cmb試行回数, QStringLiteral("試行回数"));
  Adodc3->add(chkTimeSum, QStringLiteral("時間集計"));
  Adodc3->add(cmbExcelZoom, QStringLiteral("EXCEL_ZOOM"));
  Adodc3->add(chkLunaCalendar, QStringLiteral("旧暦表示"));
  Adodc3->add(chkヘルプ表示, QStringLiteral("ヘルプ表示"));
  Adodc3->add(chk自動最大化, QStringLiteral("自動最大化"));
  Adodc3->add(chk自動保護, QStringLiteral("自動保護"));
  Adodc3->add(chk自動再挑戦, QStringLiteral("自動再挑戦"));
  Adodc3->add(cmb表示位置, QStringLiteral("表示位置"));

  // Only these mark the tab; the others are read where they are used.
  for (QLineEdit* e : {txtFormatDay, txt作成例背景図})
    connect(e, &QLineEdit::textChanged, this, qtui::reportErrors(this, &FormatTab::mark));
  // clicked and activated come from the user's own actions, not from setChecked or a changed
  // index. textChanged, used above, also fires when code sets the text, which is why mark() has to
  // test IsLoading.
  for (QCheckBox* c : {chkBackGround, chkTimeSum, chkLunaCalendar, chkヘルプ表示, chk自動最大化,
                       chk自動保護, chk自動再挑戦})
    connect(c, &QCheckBox::clicked, this, qtui::reportErrors(this, &FormatTab::mark));
  for (QComboBox* c : {cmb作成時間上限, cmb進行状況表示, cmb経過表示, cmb不可勤務入力方法,
                       cmb透明度, cmbExcelZoom, cmb表示位置})
    connect(c, &QComboBox::activated, this, qtui::reportErrors(this, &FormatTab::mark));
  // Connected apart from the other lists because a new span also has to register 過去データ through
  // ColAdd. mark() tests IsLoading itself, but the ColAdd call before it needs its own test.
  connect(cmb過去参照スパン, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            if (m_w.IsLoading) return;
            common::ColAdd(QStringLiteral("過去データ"));
            mark();
          }));
  for (int i = 0; i < 2; ++i)
    connect(OptWeek[i], &QRadioButton::clicked, this,
            qtui::reportErrors(this, [this, i] { OptWeek_Click(i); }));
  connect(cmdRefBg, &QPushButton::clicked, this,
          qtui::reportErrors(this, &FormatTab::cmdRefBg_Click));
}

// Without this test, filling the text boxes during LoadTab would flag the page as changed before
// the user touched it.
void FormatTab::mark() {
  if (!m_w.IsLoading) markDirty(m_page);
}

// IsLoading must be set before the table is opened and cleared only after the buttons are set, so
// that the handlers ignore changes made by loading.
void FormatTab::LoadTab() {
  m_w.IsLoading = true;
  m_w.OpenTabTable(Adodc3, QStringLiteral("T_設定値"));
  fr背景図->show();
  const int mode = vb::FixLong(vb::Val(common::NullToSpc(db::GetDt(pd::不可予約_曜日固定))));
  // The test also guards the index into the two-element array. With any other stored value neither
  // button is touched.
  if (mode == 0 || mode == 1) OptWeek[mode]->setChecked(true);
  m_w.IsLoading = false;
}

// Reads the stored value and not the check box, so the menu shows a new choice only if it was
// stored before this runs.
void FormatTab::LeaveTab() {
  ui::controlWindow().setMenuChecked(
      QStringLiteral("mnuReMake"), -1,
      common::NullToZero(db::GetDt(db::keys::T_設定値::シフト表非初期化)) != 0);
}

// The choice is written as soon as the message is accepted, without going through Adodc3 or
// mark().
void FormatTab::OptWeek_Click(int i) {
  if (m_w.IsLoading) return;
  const QString crlf = QStringLiteral("\r\n");
  const QString text = QStringLiteral("[予約勤務]/[不可勤務]のデータを - ") +
                       (i == 1 ? QStringLiteral("曜日") : QStringLiteral("日にち")) +
                       QStringLiteral(" - に固定します。") + crlf + crlf +
                       QStringLiteral("データは再入力が必要となります。") + crlf + crlf +
                       QStringLiteral("よろしいですか？");
  if (ui::services().msgBox(text, ui::vbOKCancel, QStringLiteral("データ変更")) == ui::vbOK) {
    db::SetDt(pd::不可予約_曜日固定, i);
    // Fixing by weekday also records the weekday on which the current period starts, the same for
    // reserved and unavailable shifts. Fixing by date leaves both fields as they were.
    if (i == 1) {
      const int weekday = vb::Weekday(model::period().PeriodStartDate);
      db::SetDt(pd::条件開始曜日_予約, weekday);
      db::SetDt(pd::条件開始曜日_不可, weekday);
    }
    return;
  }
  m_w.IsLoading = true;
  OptWeek[1 - i]->setChecked(true);
  m_w.IsLoading = false;
}

void FormatTab::cmdRefBg_Click() {
  const QString nul(QChar(0));
  // The filter alternates a caption and its patterns, parted by NUL characters; patterns within
  // one entry are parted by semicolons.
  const QString filter = QStringLiteral("画像ファイル(*.bmp;*.gif;*.jpg;*.png)") + nul +
                         QStringLiteral("*.bmp;*.gif;*.jpg;*.png") + nul +
                         QStringLiteral("すべてのファイル(*.*)") + nul + QStringLiteral("*.*");
  const QString chosen = qtui::ShowOpenDialog(
      m_page, shell::state().MyPath + QStringLiteral("/parts"), 0,
      QStringLiteral("画像ファイルの選択"), filter, 0, txt作成例背景図->text());
  // An empty result leaves the present picture path as it is.
  if (chosen.isEmpty()) return;
  // No call to mark() is needed, since setText emits textChanged, which is connected to it.
  // Choosing the same file again leaves the text equal and so emits nothing.
  txt作成例背景図->setText(common::StripQuotes(common::MakeRelativePath(chosen)));
}

}  // namespace settings
