/*
 * Connects the two condition editors to the screen, the settings store and the input dialogs. The
 * cell data lives in the page's grid members; the views are built on pointers to them and redrawn
 * with refresh() after a change. load() fills the grids, edits come in through eventFilter, the
 * context menus and double clicks and mark the window as typed, and save() turns the grids back
 * into texts. The dialogs exchange values through the shared inputDlgParam() and shell::state(),
 * so inputs are set before a dialog opens and answers read after it closes.
 */
#include "conditions/kobetu_page.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "common/entered_text.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/group_pickers.h"
#include "conditions/input_dialogs.h"
#include "conditions/kobetu_grids.h"
#include "conditions/staffing_window.h"
#include "conditions/window_widgets.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

namespace k = db::keys;
using qtui::twipsToPx;

constexpr int kFlexGridTwips = 2000;
// Ordered like flexGrid and kFlexColors, so one index picks a condition's grid, colour and
// setting.
const db::SettingName kFlexKeys[3] = {k::T_基本設定::個人条件_フレックス要員_0,
                                      k::T_基本設定::個人条件_フレックス要員_1,
                                      k::T_基本設定::個人条件_フレックス要員_2};
const QString kFlexRefusal = QStringLiteral(
    "フレックス要員のデータに保存出来ないデータがあります。\r\n可能性のあるデータは下記\r\n\r\n"
    "　該当の勤務番号／グループ番号が存在しない\r\n　休み区分の勤務番号を指定");

using widgets::label;

bool isClipboardKey(int key, Qt::KeyboardModifiers modifiers) {
  // The modifiers must be Control and nothing else: Ctrl+Shift+C is no clipboard key here.
  return modifiers == Qt::ControlModifier &&
         (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V);
}

// Shift numbers of the list-box picker: number, 略称, 勤務名 and the mark of
// 区分 ("休" day off, "半" half day, blank working day).
QString shiftListItem(int row) {
  const vb::VArray2& t = model::period().ShiftTable;
  // Twice 区分 is the position in the string of marks below: 0 picks 休, 0.5 picks 半 and 1 the blank.
  // Past the third character mid returns an empty string.
  const int kubun = static_cast<int>(t.get(row, model::shiftcol::区分).toDouble() * 2);
  return common::PadLeftB(common::GetShiftNoFromRow(row), 3) + u'\t' +
         t.get(row, model::shiftcol::略称).toString() + u'\t' +
         t.get(row, model::shiftcol::勤務名).toString() + u'\t' +
         QStringLiteral("休半 ").mid(kubun, 1);
}

}  // namespace

KobetuPage::KobetuPage(frm要員設定& window) : m_window(window) {
  boxCntMin = new QGroupBox(QStringLiteral("個別_勤務回数下限"), window.frCntMin);
  lbl_個別_勤務回数下限2 =
      label(boxCntMin, QStringLiteral("入力：ダブルクリック　消去：Deleteキー"), 8, 20);
  hlp個別_勤務回数下限 = widgets::helpLabel(boxCntMin, 260, 20);
  // The view is given the address of minGrid, a member of the page, so the page must live as long
  // as the view uses its cells.
  flx_個別_勤務回数下限 = new qtui::GridView(&minGrid, boxCntMin);
  flx_個別_勤務回数下限->setGeometry(8, 40, 280, 60);

  boxFlex = new QGroupBox(QStringLiteral("フレックス要員"), window.frFlex);
  Label2 = label(boxFlex,
                 QStringLiteral("勤務No1～3 の人数合計で要員確保　条件は A,B,C の３種類設定可能"),
                 8, 20);
  hlpフレックス要員 = widgets::helpLabel(boxFlex, Label2->x() + Label2->width() + 8, 20);
  for (int i = 0; i < 3; ++i) {
    lblFlexNo[i] = new QLabel(QStringLiteral("条件") + QChar(u'A' + i), boxFlex);
    lblFlexNo[i]->setGeometry(8 + 60 * i, 42, 56, 20);
    lblFlexNo[i]->setAlignment(Qt::AlignCenter);
    // Without this a label does not paint its background, and the palette colour set below would
    // not show.
    lblFlexNo[i]->setAutoFillBackground(true);
    QPalette pal = lblFlexNo[i]->palette();
    pal.setColor(QPalette::Window, qtui::fromColorRef(kFlexColors[i]));
    lblFlexNo[i]->setPalette(pal);
    lblFlexNo[i]->setCursor(Qt::PointingHandCursor);
    flx_フレックス要員[i] = new qtui::GridView(&flexGrid[i], boxFlex);
    flx_フレックス要員[i]->setGeometry(8, 66, 600, twipsToPx(kFlexGridTwips));
  }
  chkPri = new QCheckBox(QStringLiteral("優先"), boxFlex);
  chkPri->setToolTip(QStringLiteral("通常の要員より優先して確保"));
  chkPri->move(196, 42);
  deFlexDesc = new QWidget(boxFlex);
  Text1 = new QPlainTextEdit(deFlexDesc);
  Text1->setReadOnly(true);
  Text1->setPlainText(QStringList{QStringLiteral("必要合計人数　以下 1,2,3 勤務で必要なの合計人数"),
                                  QStringLiteral("　　　 勤務No1　割当てる勤務の番号"),
                                  QStringLiteral("　　　 勤務No2　同上（省略可）"),
                                  QStringLiteral("　　　 勤務No3　同上（省略可）")}
                          .join(u'\n'));
  Text1->setGeometry(0, 0, 420, 76);

  mnuEdit_Flex = new QMenu(QStringLiteral("編集_フレックス要員"), &window);
  mnuEdit_Flex->addAction(QStringLiteral("入力"), this,
                          qtui::reportErrors(this, [this] { InputFlexYoin(); }));
  mnuEdit_Flex->addSeparator();
  mnuEdit_Flex->addAction(QStringLiteral("コピー"), this,
                          qtui::reportErrors(this, [this] { mnuFlexCopy_Click(); }));
  mnuEdit_Flex->addAction(QStringLiteral("貼り付け"), this,
                          qtui::reportErrors(this, [this] { mnuFlexPaste_Click(); }));
  mnuEdit_Flex->addAction(QStringLiteral("切り取り"), this,
                          qtui::reportErrors(this, [this] { mnuFlexCut_Click(); }));
  mnuEdit_KobetuGrp = new QMenu(QStringLiteral("編集_個別GRP"), &window);
  mnuEdit_KobetuGrp->addAction(QStringLiteral("コピー"), this, qtui::reportErrors(this, [this] {
                                 mnuEdit_KobetuGrp_Copy_Click();
                               }));
  mnuEdit_KobetuGrp->addAction(QStringLiteral("貼り付け"), this, qtui::reportErrors(this, [this] {
                                 mnuEdit_KobetuGrp_Paste_Click();
                               }));
  mnuEdit_KobetuGrp->addAction(QStringLiteral("切り取り"), this,
                               qtui::reportErrors(this, [this] { mnuEdit_KobetuGrp_Cut_Click(); }));

  connect(flx_個別_勤務回数下限, &qtui::GridView::cellPressed, this,
          [this](int row, int, Qt::MouseButton button) {
            if (button == Qt::LeftButton) flx_個別_勤務回数下限_Click(row);
          });
  connect(flx_個別_勤務回数下限, &qtui::GridView::cellDoubleClicked, this,
          [this] { flx_個別_勤務回数下限_DblClick(); });
  for (int i = 0; i < 3; ++i) {
    connect(flx_フレックス要員[i], &qtui::GridView::cellDoubleClicked, this,
            [this] { InputFlexYoin(); });
    // Both the view and its viewport are watched because a Qt scroll area gets its mouse events on
    // the viewport but focus and keys on the view itself. The labels have no click signal of their
    // own.
    for (QObject* o : {static_cast<QObject*>(flx_フレックス要員[i]),
                       static_cast<QObject*>(flx_フレックス要員[i]->viewport()),
                       static_cast<QObject*>(lblFlexNo[i])})
      o->installEventFilter(this);
  }
  for (QObject* o :
       std::initializer_list<QObject*>{flx_個別_勤務回数下限, flx_個別_勤務回数下限->viewport(),
                                       hlp個別_勤務回数下限, hlpフレックス要員})
    o->installEventFilter(this);
}

void KobetuPage::load() {
  // Sets up minGrid as well, which has to happen before LoadMinKinmu adds rows to it.
  InitKobetuPage();
  LoadMinKinmu();
}

void KobetuPage::InitKobetuPage() {
  SetUpMinKinmuGrid(minGrid);
  const int gridHeight = twipsToPx(kFlexGridTwips);
  const int descTop = flx_フレックス要員[0]->y() + gridHeight + 5;
  deFlexDesc->setGeometry(flx_フレックス要員[0]->x(), descTop, 420, 76);
  for (int i = 0; i < 3; ++i) {
    SetUpFlexGrid(flexGrid[i], i);
    flx_フレックス要員[i]->resize(flx_フレックス要員[i]->width(), gridHeight);
  }
  // SetUpFlexGrid empties the cells, so the stored values can be loaded only after it has run for
  // all three grids.
  LoadFlexYoin();
  // The three grids lie on the same spot; this leaves just condition A visible.
  lblFlexNo_Click(0);
}

void KobetuPage::LoadFlexYoin() {
  chkPri->setChecked(common::NullToZero(db::GetDt(k::T_基本設定::個人条件_フレックス要員_優先)) !=
                     0);
  for (int i = 0; i < 3; ++i) {
    LoadFlexGrid(flexGrid[i], common::NullToSpc(db::GetDt(kFlexKeys[i])));
    flx_フレックス要員[i]->refresh();
  }
}

// Switches what is shown and nothing else. The menus and InputFlexYoin work on activeFlex, which
// follows the keyboard focus in eventFilter, not on shownFlex.
void KobetuPage::lblFlexNo_Click(int index) {
  for (int i = 0; i < 3; ++i) {
    QFont f = lblFlexNo[i]->font();
    f.setBold(i == index);
    lblFlexNo[i]->setFont(f);
    flx_フレックス要員[i]->setVisible(i == index);
  }
  shownFlex = index;
}

void KobetuPage::layOut() {
  const QWidget* frCntMin = m_window.frCntMin;
  const QWidget* frFlex = m_window.frFlex;
  boxCntMin->setGeometry(0, 0, frCntMin->width(), frCntMin->height());
  boxFlex->setGeometry(0, 0, frFlex->width(), frFlex->height());
  qtui::GridView* min = flx_個別_勤務回数下限;
  // The grid fills the frame down to a margin of 5 pixels: a frame 200 high and a grid at y 40
  // give 155. In a frame too small for that, the old height stays.
  const int minHeight = frCntMin->height() - min->y() - 5;
  if (minHeight >= 0) min->resize(min->width(), minHeight);
  for (qtui::GridView* g : flx_フレックス要員) {
    const int width = frFlex->width() - g->x() - 10;
    if (width >= 0) g->resize(width, g->height());
  }
}

PageSave KobetuPage::save() {
  // The flex conditions are written only after the lower limits were stored; a refusal or failure
  // there leaves them untouched.
  const PageSave r = SaveMinKinmu();
  return r == PageSave::Stored ? SaveFlexYoin() : r;
}

PageSave KobetuPage::SaveFlexYoin() {
  for (int i = 0; i < 3; ++i) {
    QString text;
    int refusedCount = 0;
    const bool valid = FlexConditionText(flexGrid[i], text, &refusedCount);
    // FlexConditionText may have rewritten cells, also when it refuses the grid, so the view is
    // redrawn before the result is looked at.
    flx_フレックス要員[i]->refresh();
    if (!valid) {
      m_window.selectTab(5);
      // Told once what stays stored is committed: no box waits inside the
      // store's transaction.
      if (refusedCount)
        db::Cn().whenEnded([name = FlexCountName(flexGrid[i], i, refusedCount),
                            text = flexGrid[i].text(kFlexCountRow, refusedCount)] {
          // name and text are copies taken at the refusal, since this may run after SaveFlexYoin
          // has returned.
          common::refuseNumber(name, text, kFlexCountRange);
        });
      else
        db::Cn().whenEnded(
            [] { ui::services().msgBox(kFlexRefusal, ui::vbOKOnly, shell::state().AppTitle); });
      // The lower limits and the conditions before this one stay stored.
      return PageSave::PartlyStored;
    }
    // SetDt returns an empty text on success. A failure stops here, before the later conditions
    // and the 優先 mark.
    if (!db::SetDt(kFlexKeys[i], text).isEmpty()) return PageSave::Failed;
  }
  return db::SetDt(k::T_基本設定::個人条件_フレックス要員_優先, chkPri->isChecked() ? 1 : 0)
                 .isEmpty()
             ? PageSave::Stored
             : PageSave::Failed;
}

void KobetuPage::flx_フレックス要員_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers) {
  grid::Grid& g = flexGrid[static_cast<size_t>(index)];
  g.setRedraw(false);
  if (isClipboardKey(key, modifiers)) {
    if (key == Qt::Key_C) mnuFlexCopy_Click();
    if (key == Qt::Key_X) mnuFlexCut_Click();
    if (key == Qt::Key_V) mnuFlexPaste_Click();
    // FlexKeyDown does not run for clipboard keys, so the marker is put on the current cell here.
    flexMarker[index] = {g.row(), g.col()};
  } else if (FlexKeyDown(g, flexMarker[index], key)) {
    // The clipboard handlers mark the window themselves; here it depends on whether FlexKeyDown
    // reports an edit, so that Enter alone does not.
    m_window.markTyped();
  }
  g.setRedraw(true);
  flx_フレックス要員[index]->refresh();
}

void KobetuPage::InputFlexYoin() {
  grid::Grid& g = activeGrid();
  InputDlgParam& p = inputDlgParam();
  shell::ShellState& s = shell::state();
  const int row = g.row();
  if (row == kFlexCountRow) {
    QString entries;
    // The entries are separated by tabs, with one more tab before the first and after the last, so
    // the text for 3 members has an empty entry at each end.
    for (int n = 1; n <= model::period().Member_Cnt; ++n) entries += u'\t' + QString::number(n);
    p.InputDlgText = entries + u'\t';
    p.InputDlgTarget = DlgTarget();
    p.InputDlgValue = g.cellText();
    // Cleared before the dialog opens, so that an OK left from an earlier dialog is not taken for
    // this one's answer.
    p.InputDlgOk = 0;
    {
      frm入力_リスト dialog(&m_window);
      dialog.setWindowTitle(QStringLiteral("人数入力"));
      dialog.exec();
    }
    if (p.InputDlgOk) g.setCellText(s.MsgBoxBuf.toString());
  } else if (row == kFlexGroupRow) {
    // DlgValue carries the current text in and the chosen group out; an empty one afterwards
    // leaves the cell as it was.
    s.DlgValue = g.cellText();
    {
      frmグループ dialog(&m_window);
      dialog.execIfRead();
    }
    if (s.DlgValue.toString().isEmpty()) return;
    g.setCellText(vb::Format(vb::Val(s.DlgValue.toString())));
  } else {
    s.MsgBoxBuf = vb::Val(g.cellText());
    p.InputDlgOk = 0;
    {
      frm入力_リストボックス dialog(&m_window);
      dialog.setWindowTitle(QStringLiteral("勤務番号リスト"));
      dialog.resize(170, 200);
      dialog.lstItem->clear();
      qtui::SetListTabs(dialog.lstItem, {5, 10, 18});
      for (int r = 1; r <= model::period().Shift_Cnt; ++r)
        dialog.lstItem->addItem(shiftListItem(r));
      dialog.exec();
    }
    if (!p.InputDlgOk) return;
    g.setCellText(vb::Format(s.MsgBoxBuf));
  }
  m_window.markTyped();
  g.touch();
  flx_フレックス要員[activeFlex]->refresh();
}

void KobetuPage::mnuFlexCopy_Click() { common::GridCopy(activeGrid()); }

void KobetuPage::mnuFlexCut_Click() {
  mnuFlexCopy_Click();
  activeGrid().setCellText(QString());
  activeGrid().touch();
  m_window.markTyped();
}

void KobetuPage::mnuFlexPaste_Click() {
  common::GridPaste(activeGrid(), QString(), 999);
  activeGrid().touch();
  m_window.markTyped();
}

void KobetuPage::LoadMinKinmu() {
  LoadMinKinmuGrid(minGrid, common::NullToSpc(db::GetDt(k::T_基本設定::個人条件_勤務回数下限)));
  flx_個別_勤務回数下限->refresh();
}

PageSave KobetuPage::SaveMinKinmu() {
  QString text;
  MissingCell missing;
  // On an incomplete row nothing is written, and the limits stored earlier stay as they are.
  if (!MinKinmuText(minGrid, text, missing)) {
    // Told once the store's transaction has ended.
    db::Cn().whenEnded([] {
      ui::services().msgBox(QStringLiteral("「勤務回数下限設定」に、未入力データがあります！"),
                            ui::vbOKOnly, shell::state().AppTitle);
    });
    m_window.selectTab(5);
    flx_個別_勤務回数下限->setFocus();
    // Puts the cursor on the missing cell and scrolls its row to the top, so that the user sees
    // where to go on.
    minGrid.setRow(missing.row);
    minGrid.setCol(missing.col);
    minGrid.setTopRow(missing.row);
    minGrid.touch();
    flx_個別_勤務回数下限->refresh();
    return PageSave::Refused;
  }
  return db::SetDt(k::T_基本設定::個人条件_勤務回数下限, text).isEmpty() ? PageSave::Stored
                                                                         : PageSave::Failed;
}

void KobetuPage::flx_個別_勤務回数下限_Click(int row) {
  minGrid.setRedraw(false);
  // The window is not marked as typed for an added row: a row without an abbreviation is not
  // stored anyway.
  AddMinKinmuRow(minGrid, row);
  minGrid.setRedraw(true);
  flx_個別_勤務回数下限->refresh();
}

void KobetuPage::flx_個別_勤務回数下限_DblClick() {
  // Taken before any dialog opens, since InputMinKinmu finds the column from this position.
  DblClickPos = QCursor::pos();
  InputMinKinmu();
  if (inputDlgParam().InputDlgOk) m_window.markTyped();
}

void KobetuPage::InputMinKinmu() {
  InputDlgParam& p = inputDlgParam();
  shell::ShellState& s = shell::state();
  // Cleared for every branch, because the double-click handler reads it afterwards, also when the
  // column has no dialog.
  p.InputDlgOk = 0;
  p.InputDlgTarget = DlgTarget(&minGrid, flx_個別_勤務回数下限);
  const int col = qtui::GridColFromX(flx_個別_勤務回数下限, DblClickPos.x());
  // The dialog is chosen by the header text, so the comparisons below must match the headers that
  // SetUpMinKinmuGrid writes; a renamed header would open nothing.
  const QString header = minGrid.text(0, col);
  if (header == u"勤務略称") {
    QStringList abbrs;
    for (int r = 1; r <= model::period().Shift_Cnt; ++r)
      abbrs << model::period().ShiftTable.get(r, model::shiftcol::略称).toString();
    p.InputDlgText = u'\t' + abbrs.join(u'\t');
    p.InputDlgValue = minGrid.cellText();
    {
      // This dialog is handed minGrid and its view through InputDlgTarget, and no answer is read
      // back here; the count branch below clears the target and writes the cell itself.
      frm入力_略称 dialog(&m_window);
      dialog.exec();
    }
    m_window.markTyped();
  } else if (header == u"Grp番号") {
    s.DlgValue = minGrid.cellText();
    {
      frmグループ dialog(&m_window);
      dialog.execIfRead();
    }
    if (s.DlgValue.toString().isEmpty()) return;
    minGrid.setCellText(vb::Format(vb::Val(s.DlgValue.toString())));
    m_window.markTyped();
  } else if (header == u"下限回数") {
    QString entries = QStringLiteral("\t");
    for (int n = 1; n <= 31; ++n) entries += u'\t' + QString::number(n);
    p.InputDlgText = entries;
    p.InputDlgTarget = DlgTarget();
    p.InputDlgValue = minGrid.text(minGrid.row(), col);
    {
      frm入力_リスト dialog(&m_window);
      dialog.exec();
    }
    if (!p.InputDlgOk) return;
    minGrid.setText(minGrid.row(), col, s.MsgBoxBuf.toString());
    m_window.markTyped();
  }
  minGrid.touch();
  flx_個別_勤務回数下限->refresh();
}

void KobetuPage::flx_個別_勤務回数下限_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (isClipboardKey(key, modifiers)) {
    if (key == Qt::Key_C) mnuEdit_KobetuGrp_Copy_Click();
    if (key == Qt::Key_X) mnuEdit_KobetuGrp_Cut_Click();
    if (key == Qt::Key_V) mnuEdit_KobetuGrp_Paste_Click();
  } else if (key == Qt::Key_Delete) {
    // Emptying the group or count of a row that keeps its abbreviation makes the next save refuse
    // it; emptying the abbreviation takes the whole row out of the stored text.
    minGrid.setCellText(QString());
    minGrid.setCellBackColor(0);
    minGrid.touch();
    m_window.markTyped();
  }
  flx_個別_勤務回数下限->refresh();
}

void KobetuPage::mnuEdit_KobetuGrp_Copy_Click() { common::GridCopy(minGrid); }

void KobetuPage::mnuEdit_KobetuGrp_Cut_Click() {
  mnuEdit_KobetuGrp_Copy_Click();
  minGrid.setCellText(QString());
  minGrid.touch();
  m_window.markTyped();
}

void KobetuPage::mnuEdit_KobetuGrp_Paste_Click() {
  common::GridPaste(minGrid, QString(), 999);
  minGrid.touch();
  m_window.markTyped();
}

bool KobetuPage::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  if (t == QEvent::MouseButtonRelease) {
    if (o == hlp個別_勤務回数下限)
      OpenHelpPage(QStringLiteral("customize/kinmu-under-limit/index.html"));
    if (o == hlpフレックス要員) OpenHelpPage(QStringLiteral("flex-yoin/index.html"));
    for (int i = 0; i < 3; ++i)
      if (o == lblFlexNo[i]) lblFlexNo_Click(i);
  }
  if (t == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) {
      if (o == flx_個別_勤務回数下限->viewport())
        mnuEdit_KobetuGrp->popup(m->globalPosition().toPoint());
      for (qtui::GridView* g : flx_フレックス要員)
        if (o == g->viewport()) mnuEdit_Flex->popup(m->globalPosition().toPoint());
    }
  }
  if (t == QEvent::FocusIn) {
    // Losing the focus changes nothing, so the grid stays active while a menu or dialog is open.
    for (int i = 0; i < 3; ++i)
      if (o == flx_フレックス要員[i]) activeFlex = i;
  }
  if (t == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // Keys of the number pad carry an extra flag; without removing it the exact comparison in
    // isClipboardKey could fail.
    const Qt::KeyboardModifiers modifiers = k->modifiers() & ~Qt::KeypadModifier;
    if (o == flx_個別_勤務回数下限) {
      flx_個別_勤務回数下限_KeyDown(key, modifiers);
      // True ends the event here. Enter is held back too, though the handler does nothing with it.
      return key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
             isClipboardKey(key, modifiers);
    }
    for (int i = 0; i < 3; ++i) {
      if (o != flx_フレックス要員[i]) continue;
      flx_フレックス要員_KeyDown(i, key, modifiers);
      // Arrow and page keys go on to the grid's own navigation.
      return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete ||
             key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
             isClipboardKey(key, modifiers);
    }
  }
  // The base class returns false, so events that were only observed above go on to their widget.
  return QObject::eventFilter(o, e);
}

std::unique_ptr<StaffingPage> MakeKobetuPage(frm要員設定& window) {
  return std::make_unique<KobetuPage>(window);
}

}  // namespace conditions
