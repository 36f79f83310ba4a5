/*
 * Builds and runs the page for the office name, the display options, the wait times and three
 * custom queries. Office and query texts are bound to the settings row through the data control,
 * while the wait times are edited in a grid on a recordset of their own. Font size and column
 * width are saved as soon as they are chosen; the highlight and old-calendar boxes are read in
 * LoadTab and written in LeaveTab. LoadTab and LeaveTab belong together: the first opens the
 * recordsets, the second stores and closes them. IsLoading keeps loaded values from counting as
 * edits.
 */
#include "settings/customize_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "settings/data_control.h"
#include "settings/data_tabs.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"
#include "settings/query_csv.h"

namespace settings {

namespace sv = db::keys::T_設定値;
namespace kb = db::keys::T_基本設定;

namespace {

// Each marker is one character at the end of a query caption; lblCustomQuery_Click replaces it by
// cutting off one character and reads the state of the box from it.
const QString kClosed = QStringLiteral("▽");
const QString kOpen = QStringLiteral("▲");
// Both heights are in twips and go through twipsToPx before use; at 15 twips to a pixel, 1605 is
// 107 pixels.
constexpr int kOpenHeight = 1605;
constexpr int kFoldedHeight = 400;
const QString kTimeColumn = QStringLiteral("時間");

// Both ends are included, so 14 to 40 in steps of 2 ends with 40. An editable box is needed
// because setCurrentText on a plain one does nothing when the text is not in the list.
QComboBox* listOnly(QWidget* parent, int first, int last, int step, const char16_t* tip) {
  auto* c = new QComboBox(parent);
  for (int i = first; i <= last; i += step) c->addItem(QString::number(i));
  c->setToolTip(QString::fromUtf16(tip));
  // Shows stored values outside the list; typing is refused by the tab.
  qtui::SetComboEditable(c, true);
  c->lineEdit()->setReadOnly(true);
  return c;
}

// Cuts off the fraction and does not round: 9.75 becomes "9".
QString wholePart(double v) { return QString::number(static_cast<long>(v)); }

// A wait time holds digits only, typed (key by key) or pasted (as a whole).
void refuseNonDigit() {
  ui::services().msgBox(QStringLiteral("0-9以外は入力不可"), ui::vbOKOnly, shell::state().AppTitle);
}

}  // namespace

// The default query runner takes a number from 1 and passes it on counted from 0. It is a
// replaceable member, so the button can be given another runner. The controls are created first,
// then bound, then connected.
CustomizeTab::CustomizeTab(frm動作設定& window)
    : runCustomQuery([](int query) { RunCustomQuery(query - 1); }),
      m_w(window),
      m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip6"));
  picCustomize = new QScrollArea(m_page);
  picCustomize->setWidgetResizable(true);
  auto* flm = new QWidget;
  flm->setObjectName(QStringLiteral("flmCustomize"));
  picCustomize->setWidget(flm);
  auto* pl = new QVBoxLayout(m_page);
  pl->addWidget(picCustomize);

  auto* frSection = new QGroupBox(QStringLiteral("事業所"), flm);
  txt事業所コード = new QLineEdit(frSection);
  txt事業所コード->setMaximumWidth(120);
  txt事業所名 = new QLineEdit(frSection);
  auto* sl = new QHBoxLayout(frSection);
  sl->addWidget(new QLabel(QStringLiteral("コード"), frSection));
  sl->addWidget(txt事業所コード);
  sl->addWidget(new QLabel(QStringLiteral("事業所名"), frSection));
  sl->addWidget(txt事業所名, 1);

  auto* frExcel = new QGroupBox(QStringLiteral("シフト表"), flm);
  const char16_t* excelCaptions[] = {
      u"数式バー",   u"シート見出し",   u"ステータスバー", u"シフト表スクロール固定",
      u"行列見出し", u"行列ハイライト", u"旧暦表示"};
  for (int i = 0; i < 7; ++i)
    chkExcel[i] = new QCheckBox(QString::fromUtf16(excelCaptions[i]), frExcel);
  chkExcel[5]->setToolTip(QStringLiteral("表示色反転：シフト表の選択セル行列見出し"));
  lblHighLight = new QLabel(QStringLiteral("詳細"), frExcel);
  lblHighLight->setObjectName(QStringLiteral("lblHighLight"));
  lblHighLight->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  lblHighLight->setCursor(Qt::PointingHandCursor);
  lblHighLight->installEventFilter(this);
  auto* el = new QGridLayout(frExcel);
  // Fills three rows downwards: boxes 0 to 2 at column 0, boxes 3 and 4 at column 2. Box 5 would
  // come next in that order but is placed separately, one column wide, to leave room for its 詳細
  // link.
  for (int i = 0; i < 5; ++i) el->addWidget(chkExcel[i], i % 3, i / 3 * 2, 1, 2);
  el->addWidget(chkExcel[5], 2, 2);
  el->addWidget(lblHighLight, 2, 3);
  el->addWidget(chkExcel[6], 3, 0, 1, 2);
  el->setColumnStretch(4, 1);

  // A child of the scrolled page that is left out of its layout, so it can float over the groups;
  // lblHighLight_Click places it each time it opens.
  frHighLight = new QFrame(flm);
  frHighLight->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frHighLight->setLineWidth(2);
  frHighLight->setAutoFillBackground(true);
  frHighLight->setObjectName(QStringLiteral("frHighLight"));
  auto* hl = new QGridLayout(frHighLight);
  hl->addWidget(new QLabel(QStringLiteral("行列ハイライト 条件付き書式"), frHighLight), 0, 0, 1, 2);
  hl->addWidget(new QLineEdit(frHighLight), 1, 0, 1, 2);
  hl->addWidget(new QPushButton(QStringLiteral("背景色変更"), frHighLight), 2, 0);
  hl->addWidget(new QPushButton(QStringLiteral("文字色変更"), frHighLight), 2, 1);
  hl->addWidget(new QPushButton(QStringLiteral("OK"), frHighLight), 3, 0);
  hl->addWidget(new QPushButton(QStringLiteral("Cancel"), frHighLight), 3, 1);
  frHighLight->hide();
  auto* frExcel_date = new QGroupBox(QStringLiteral("不可/予約/要員設定 表"), flm);
  cmbFontSize = listOnly(frExcel_date, 6, 15, 1, u"日付フォントサイズを変更できます。");
  cmb列幅 = listOnly(frExcel_date, 14, 40, 2, u"日付列幅変更(px)");
  auto* dl = new QGridLayout(frExcel_date);
  dl->addWidget(new QLabel(QStringLiteral("フォントサイズ"), frExcel_date), 0, 0);
  dl->addWidget(cmbFontSize, 0, 1);
  dl->addWidget(new QLabel(QStringLiteral("列幅"), frExcel_date), 1, 0);
  dl->addWidget(cmb列幅, 1, 1);
  dl->setColumnStretch(2, 1);

  auto* frWaitTime = new QGroupBox(QStringLiteral("動作 間　時間(ミリ秒)のみ編集可"), flm);
  DataGrid_動作_間 = makeDataGrid(QStringLiteral("DataGrid_動作_間"), frWaitTime);
  DataGrid_動作_間->setMinimumHeight(160);
  // The page is filled before it is shown; the last column takes the rest.
  DataGrid_動作_間->horizontalHeader()->setStretchLastSection(true);
  auto* wl = new QVBoxLayout(frWaitTime);
  wl->addWidget(DataGrid_動作_間);

  auto* frCustomQuery = new QGroupBox(QStringLiteral("カスタムクエリ"), flm);
  auto* ql = new QGridLayout(frCustomQuery);
  const char16_t* names[] = {u"クエリー１ ", u"クエリー２ ", u"クエリー３ "};
  for (int n = 0; n < 3; ++n) {
    lblCustomQuery[n] = new QLabel(QString::fromUtf16(names[n]) + kClosed, frCustomQuery);
    lblCustomQuery[n]->setCursor(Qt::PointingHandCursor);
    lblCustomQuery[n]->installEventFilter(this);
    txtCustomQuery1[n] = new QLineEdit(frCustomQuery);
    txtCustomQuery1[n]->setToolTip(QStringLiteral("メニューでの表示名"));
    txtQuery1[n] = new QPlainTextEdit(frCustomQuery);
    txtQuery1[n]->setToolTip(n == 2 ? QStringLiteral("条件概要")
                                    : QStringLiteral("カスタムクエリー"));
    // Starts folded, in agreement with the closed marker in the caption. The fixed height of 0 has
    // to be lifted before the box can open.
    txtQuery1[n]->setFixedHeight(0);
    txtQuery1[n]->hide();
    cmdGo[n] = new QPushButton(QStringLiteral("クエリ実行"), frCustomQuery);
    ql->addWidget(lblCustomQuery[n], 2 * n, 0);
    ql->addWidget(txtCustomQuery1[n], 2 * n, 1);
    ql->addWidget(cmdGo[n], 2 * n, 2);
    // Each query takes two grid rows: query 2, with n = 1, has its caption, name and button in row
    // 2 and its text box in row 3.
    ql->addWidget(txtQuery1[n], 2 * n + 1, 0, 1, 3);
    connect(cmdGo[n], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, n] { cmdGo_Click(n); }));
  }
  ql->addWidget(new HelpLabel(QStringLiteral("Label68"), QStringLiteral("?"), frCustomQuery), 0, 3);
  ql->setColumnStretch(1, 1);

  auto* g = new QGridLayout(flm);
  g->addWidget(frSection, 0, 0, 1, 2);
  g->addWidget(frExcel, 1, 0);
  g->addWidget(frExcel_date, 1, 1);
  g->addWidget(frWaitTime, 2, 0, 1, 2);
  g->addWidget(frCustomQuery, 3, 0, 1, 2);
  g->setRowStretch(4, 1);

  Adodc_カスタマイズ = new DataControl(this);
  Adodc_カスタマイズ->add(txt事業所コード, QStringLiteral("事業所コード"));
  Adodc_カスタマイズ->add(txt事業所名, QStringLiteral("事業所名"));
  for (int n = 0; n < 3; ++n) {
    // Columns are numbered from 1, the arrays from 0.
    Adodc_カスタマイズ->add(txtQuery1[n], QStringLiteral("CustomQuery_%1").arg(n + 1));
    Adodc_カスタマイズ->add(txtCustomQuery1[n], QStringLiteral("CustomName_%1").arg(n + 1));
  }
  for (QLineEdit* e :
       {txt事業所コード, txt事業所名, txtCustomQuery1[0], txtCustomQuery1[1], txtCustomQuery1[2]})
    connect(e, &QLineEdit::textChanged, this, qtui::reportErrors(this, &CustomizeTab::mark));
  for (QPlainTextEdit* e : txtQuery1)
    connect(e, &QPlainTextEdit::textChanged, this, qtui::reportErrors(this, &CustomizeTab::mark));

  // The filter sits on the box and on its inner edit field, since a key press can arrive at either
  // of them.
  for (QComboBox* c : {cmbFontSize, cmb列幅}) {
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
  }
  connect(cmbFontSize, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            if (m_w.IsLoading) return;
            db::SetDt(sv::フォントサイズ, cmbFontSize->currentText().toInt());
            shell::state().DataChanged = 1;
          }));
  // The width is chosen in pixels but stored in twips: 20 pixels at 15 twips each are saved as
  // 300. LoadTab divides by the same factor.
  connect(cmb列幅, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            if (m_w.IsLoading) return;
            db::SetDt(sv::列幅_シフト, cmb列幅->currentText().toInt() *
                                           static_cast<int>(shell::state().TwipsPerPixelX));
            shell::state().DataChanged = 1;
          }));

  // Only the pause times are edited, and only with digits.
  setTypingRule(DataGrid_動作_間, [this](int column, QChar c) {
    // The column is looked up by field name at each key, so the rule holds whatever order the
    // table's fields come in and after the recordset has been reopened.
    if (column != m_rsWait.fieldIndex(kTimeColumn)) {
      ui::services().msgBox(QStringLiteral("[時間]以外は編集不可！"), ui::vbOKOnly,
                            shell::state().AppTitle);
      return false;
    }
    if (c.isDigit()) return true;
    refuseNonDigit();
    return false;
  });
  DataGrid_動作_間->installEventFilter(this);
}

// Setting a text in LoadTab fires textChanged as typing does; the check keeps that from marking
// the page.
void CustomizeTab::mark() {
  if (!m_w.IsLoading) markDirty(m_page);
}

// Returning true swallows the event. Key presses on the font and width boxes are dropped without a
// message, which also stops the arrow keys from stepping through the entries.
bool CustomizeTab::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    for (QComboBox* c : {cmbFontSize, cmb列幅})
      if (o == c || o == c->lineEdit()) return true;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Tab and Backtab pass in every column, so that the user can move through the grid to the time
    // column; other keys outside that column bring up the message.
    if (o == DataGrid_動作_間 && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab &&
        DataGrid_動作_間->currentIndex().column() != m_rsWait.fieldIndex(kTimeColumn)) {
      ui::services().msgBox(QStringLiteral("[時間]以外は編集不可！"), ui::vbOKOnly,
                            shell::state().AppTitle);
      return true;
    }
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    for (int n = 0; n < 3; ++n)
      if (o == lblCustomQuery[n]) lblCustomQuery_Click(n);
    if (o == lblHighLight) lblHighLight_Click();
  }
  return QObject::eventFilter(o, e);
}

// Fills the page with IsLoading set, so the text and choice handlers do nothing. The two check
// boxes are not bound to the data control and are read one by one.
void CustomizeTab::LoadTab() {
  m_w.IsLoading = true;
  m_w.OpenTabTable(Adodc_カスタマイズ, QStringLiteral("T_基本設定"));
  chkExcel[5]->setChecked(common::NullToZero(db::GetDt(kb::Excel_Highlight)) != 0);
  cmbFontSize->setCurrentText(wholePart(common::NullToZero(db::GetDt(sv::フォントサイズ))));
  // A stored width that is no whole number of pixels shows as a fraction.
  const double pixels = common::NullToZero(db::GetDt(sv::列幅_シフト)) /
                        static_cast<double>(shell::state().TwipsPerPixelX);
  // Fifteen significant digits: 310 twips at 15 to a pixel show as 20.6666666666667, while 300
  // show as plain 20.
  cmb列幅->setCurrentText(QString::number(pixels, 'g', 15));
  chkExcel[6]->setChecked(common::NullToZero(db::GetDt(sv::旧暦表示)) != 0);
  openWaitTimes();
  m_w.IsLoading = false;
}

// Can be called again at any time, as it first lets go of the old model and recordset. The grid is
// unbound before the close because its model reads from the recordset. If the table cannot be
// opened, the grid stays without a model.
void CustomizeTab::openWaitTimes() {
  qtui::unbindModel(DataGrid_動作_間);
  m_rsWait.Close();
  if (!m_rsWait.Open(QStringLiteral("select * from T_動作_間;"), db::Cn(), db::adOpenStatic,
                     db::adLockOptimistic))
    return;
  qtui::RecordsetModel* model = bindGrid(DataGrid_動作_間, m_rsWait);
  model->setEditableFields({kTimeColumn});
  model->setNumberFormat(kTimeColumn, QStringLiteral("#,##0"));
  model->refuseBlank(kTimeColumn);
  // A pasted sign, point or letter is refused as a typed one is.
  model->setCellCheck([](int, int, const QString& text) {
    // An empty text passes here, as all_of is true for an empty range; blanks are the business of
    // refuseBlank above.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) return true;
    refuseNonDigit();
    return false;
  });
  // The fourth column gets what is left after the other three and a margin of 40, but at least
  // 120: a viewport of 600 leaves 340, one of 300 would leave 40 and gets 120.
  const int rest = DataGrid_動作_間->viewport()->width() - 20 - 150 - 50 - 40;
  const int widths[] = {20, 150, 50, std::max(rest, 120)};
  // The second condition guards against a table with fewer than four fields.
  for (int c = 0; c < 4 && c < m_rsWait.FieldCount(); ++c)
    DataGrid_動作_間->setColumnWidth(c, widths[c]);
}

// Undoes LoadTab in order: the grid lets go before its recordset closes, and the settings row is
// stored while its recordset is still open and the fields are still bound. Closing or unbinding
// first would leave storeRow nothing to work with.
void CustomizeTab::LeaveTab() {
  qtui::unbindModel(DataGrid_動作_間);
  m_rsWait.Close();
  db::SetDtIfChanged(kb::Excel_Highlight, chkExcel[5]->isChecked() ? 1 : 0);
  db::SetDtIfChanged(sv::旧暦表示, chkExcel[6]->isChecked() ? 1 : 0);
  m_w.storeRow();
  m_w.Rs.Close();
  Adodc_カスタマイズ->unbind();
}

// Opens or folds query box n and folds the others first, without animation, so at most one is
// open. The marker at the end of the caption serves as the state, so it must change together with
// the box.
void CustomizeTab::lblCustomQuery_Click(int n) {
  for (int m = 0; m < 3; ++m) {
    if (m == n) continue;
    txtQuery1[m]->hide();
    txtQuery1[m]->setFixedHeight(0);
    lblCustomQuery[m]->setText(lblCustomQuery[m]->text().chopped(1) + kClosed);
  }
  QLabel* label = lblCustomQuery[n];
  QPlainTextEdit* box = txtQuery1[n];
  const int open = qtui::twipsToPx(kOpenHeight);
  // setFixedHeight has pinned both the minimum and the maximum; with the maximum still at 0 the
  // box could not grow during the animation.
  box->setMinimumHeight(0);
  box->setMaximumHeight(QWIDGETSIZE_MAX);
  if (label->text().endsWith(kClosed)) {
    box->show();
    label->setText(label->text().chopped(1) + kOpen);
    qtui::AnimateCtrlHeight(box, 0, open, 200, false);
    box->setFixedHeight(open);
  } else {
    // The animation shrinks the box to the folded height, and hiding it then removes the remaining
    // strip.
    qtui::AnimateCtrlHeight(box, open, qtui::twipsToPx(kFoldedHeight), 200, false);
    box->hide();
    box->setFixedHeight(0);
    label->setText(label->text().chopped(1) + kClosed);
  }
}

// A second click closes the panel. It opens just under the link, in the coordinates of its parent,
// because the link lies inside a group box.
void CustomizeTab::lblHighLight_Click() {
  if (frHighLight->isVisible()) {
    frHighLight->hide();
    return;
  }
  QWidget* panel = frHighLight->parentWidget();
  const QPoint below = lblHighLight->mapTo(panel, QPoint(0, lblHighLight->height()));
  // The size must be settled before the width is used below. The left edge is limited so that the
  // panel fits: 200 wide in a page of 500, it starts at 300 at the latest, and at 0 if it is wider
  // than the page.
  frHighLight->adjustSize();
  frHighLight->move(std::min(below.x(), std::max(0, panel->width() - frHighLight->width())),
                    below.y());
  frHighLight->raise();
  frHighLight->show();
}

void CustomizeTab::cmdGo_Click(int n) {
  // The text just typed is the one that runs.
  m_w.storeRow();
  // The runner counts queries from 1. With no runner set, the click just stores the row.
  if (runCustomQuery) runCustomQuery(n + 1);
}

}  // namespace settings
