/*
 * Shows the alert check's summary and lines in a window and runs the report behind a clicked line.
 * The content stays in the generator's record. The callback set by InstallResultListWindow creates
 * the window at the first loaded state, repaints it from the record on later calls and drops it
 * once the record is unloaded. Closing goes the other way: the close event tells the generator to
 * unload its record.
 */
#include "views/result_list_view.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "common/data_changes.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "generator/result_list_window.h"
#include "qtui/error_guard.h"
#include "qtui/window_routines.h"
#include "shell/check_menu.h"

namespace views {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a window that deletes itself
// leaves no dangling pointer here.
QPointer<frmリスト結果>& openWindow() {
  static QPointer<frmリスト結果> window;
  return window;
}

}  // namespace

bool RunAlertListReport(const QString& kind) {
  static const std::pair<const char16_t*, void (*)()> reports[] = {
      {u"要員確保状況", model::ChkYoin},
      {u"勤務回数下限", model::ChkWorkLowLimit},
      {u"回数下限_Grp", model::ChkWorkLowLimitGrp},
      {u"連続勤務上限", model::ChkDayOnCnt},
      {u"連続休み上限", model::ChkDayOffCnt},
      {u"連続勤務禁止パターン", model::ChkKinsiPattern},
      {u"連続勤務必須パターン", model::ChkHissuPattern},
      {u"メンバー組み合わせ必須", model::ChkHissuMember},
      {u"フレックス割当", model::ChkFlexYoin},
      {u"予約勤務", model::ChkReserved},
  };
  // True means only that the kind is known and its report has run, not that the report found
  // anything.
  for (const auto& [name, report] : reports)
    if (kind == QStringView(name)) {
      report();
      return true;
    }
  return false;
}

frmリスト結果::frmリスト結果(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmリスト結果"));
  setWindowTitle(QStringLiteral("作成結果リスト"));
  const QFont gothic(QStringLiteral("ＭＳ ゴシック"));
  txtDesc = new QPlainTextEdit(this);
  txtDesc->setReadOnly(true);
  txtDesc->setFrameShape(QFrame::NoFrame);
  txtDesc->setFont(gothic);
  txtDesc->setBackgroundRole(QPalette::Button);
  txtDesc->viewport()->setBackgroundRole(QPalette::Button);
  txtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtDesc->document()->setDocumentMargin(0);
  txtDesc->setFixedHeight(QFontMetrics(gothic).lineSpacing() * 2 + 4);
  lstResult = new QListWidget(this);
  lstResult->setFont(gothic);
  lstResult->setToolTip(QStringLiteral("クリックで詳細表示"));
  cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
  cmdClose->adjustSize();
  connect(lstResult, &QListWidget::itemClicked, this,
          qtui::reportErrors(this, [this] { lstResult_Click(); }));
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  // Its lines judge the run's roster under the run's data: once any of it
  // changes, they judge nothing shown.
  m_follower = common::FollowDataChanges(this, [this](unsigned changes) {
    // A change of stored rows alone leaves the window open; together with any other data bit it
    // still closes.
    if (changes & common::kAllData & ~common::kStoredRowsChanged) close();
  });
  qtui::SetTopMost(this, false);
  txtDesc->move(5, 5);
  resize(320, 300);
  // A hidden widget gets its resize event only when shown, so the first layout is done here, after
  // the move whose position it reads.
  Form_Resize();
}

void frmリスト結果::refresh() {
  const generator::ResultListWindowState& state = generator::frmリスト結果();
  txtDesc->setPlainText(
      QString(state.txtDesc).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  lstResult->clear();
  lstResult->addItems(state.lstResult);
}

void frmリスト結果::lstResult_Click() {
  QListWidgetItem* item = lstResult->currentItem();
  // "▲\t予約勤務" splits into the mark and the kind. Without a current item the list is empty,
  // value(0) is an empty string and the message box appears.
  const QStringList parts = item ? item->text().split(u'\t') : QStringList{};
  if (parts.value(0) != QStringLiteral("▲")) {
    ui::services().msgBox(QStringLiteral("警告はありません！"), ui::vbOKOnly,
                          shell::state().AppTitle);
    return;
  }
  RunAlertListReport(parts.value(1));
}

void frmリスト結果::Form_Resize() {
  const int w = width(), h = height();
  cmdClose->move((w - cmdClose->width()) / 2, h - cmdClose->height() - 5);
  txtDesc->resize(std::max(0, w - 2 * txtDesc->x()), txtDesc->height());
  // bottom() is the last row inside the box: at y 5 and height 36 it is 40, so the list starts at
  // 43, leaving a gap of 2.
  const int top = txtDesc->geometry().bottom() + 1 + 2;
  lstResult->setGeometry(5, top, std::max(0, w - 2 * 5), std::max(0, cmdClose->y() - top));
}

void frmリスト結果::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

void frmリスト結果::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    e->accept();
    generator::UnloadResultListWindow();
  });
}

frmリスト結果* resultListWindow() { return openWindow().data(); }

void InstallResultListWindow() {
  generator::SetResultListWindowView([](const generator::ResultListWindowState& state) {
    QPointer<frmリスト結果>& window = openWindow();
    if (!state.loaded) {
      if (window) {
        window->hide();
        // deleteLater keeps the object alive until the event loop runs again, in case one of its
        // own handlers is still on the stack. Clearing the pointer at once lets the next loaded
        // state create a new window.
        window->deleteLater();
        window.clear();
      }
      return;
    }
    if (!window) window = qtui::makeSelfDeleting<frmリスト結果>();
    window->refresh();
    if (state.visible) window->show();
  });
}

}  // namespace views
