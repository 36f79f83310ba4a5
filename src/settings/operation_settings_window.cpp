#include "settings/operation_settings_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/db_connections.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"
#include "model/holiday_list.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/recordset_model.h"
#include "qtui/window_routines.h"
#include "settings/creation_tab.h"
#include "settings/data_control.h"
#include "settings/data_tabs.h"
#include "settings/date_tab.h"
#include "settings/format_tab.h"
#include "settings/settings_tab.h"
#include "settings/settings_windows.h"

namespace settings {

namespace {

constexpr long kFormSizeRow = 5;

const QString kHeldEditNotStored = QStringLiteral("次を保存していません：\r\n・このタブの入力");

// A grid's held row meets another program's hold as the tab's fields do.
qtui::HeldRow heldRow(frm動作設定::HeldEdit held) {
  return held == frm動作設定::HeldEdit::AskToDrop ? qtui::HeldRow::AskToLetGo : qtui::HeldRow::Tell;
}
// The captions of tabs 1 and 3 end in one ideographic space, of 4 and 5 in two.
const QStringList kTabCaptions = {
    QStringLiteral("日付設定"),           QStringLiteral("シフト作成時設定\u3000"),
    QStringLiteral("書式・動作設定"),     QStringLiteral("休日関連\u3000\u3000"),
    QStringLiteral("祝日表\u3000\u3000"), QStringLiteral("全勤務データ"),
    QStringLiteral("カスタマイズ")};

}  // namespace

frm動作設定::frm動作設定(QWidget* parent)
    : QWidget(parent),
      m_read(
          this, common::kFileChanged | common::kPeriodChanged | common::kConditionsChanged,
          [this] { readTabAgain(); }, [this] { return holdsGridRow(); }) {
  setWindowTitle(QStringLiteral("作成日・動作設定"));
  TabStrip1 = new QTabBar(this);
  for (const QString& c : kTabCaptions) TabStrip1->addTab(c);
  m_pages = new QStackedWidget(this);
  for (int i = 0; i < 2; ++i) {
    cmdClose[i] = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose[i]->setObjectName(QStringLiteral("cmdClose%1").arg(i));
    connect(cmdClose[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, &frm動作設定::cmdClose_Click));
  }
  txtMsg = new QLabel(this);
  txtMsg->setObjectName(QStringLiteral("txtMsg"));
  txtMsg->setFrameShape(QFrame::Box);
  txtMsg->setMargin(12);
  txtMsg->setAutoFillBackground(true);
  txtMsg->setStyleSheet(QStringLiteral("background: #ffffe0;"));
  txtMsg->hide();
  auto dateTab = std::make_unique<DateTab>(*this);
  auto creationTab = std::make_unique<CreationTab>(*this);
  auto formatTab = std::make_unique<FormatTab>(*this);
  date = dateTab.get();
  creation = creationTab.get();
  format = formatTab.get();
  m_tabs[0] = std::move(dateTab);
  m_tabs[1] = std::move(creationTab);
  m_tabs[2] = std::move(formatTab);
  for (int i = 3; i < 7; ++i) m_tabs[i] = makeDataTab(i, *this);
  for (auto& t : m_tabs) m_pages->addWidget(t->page());
  connect(TabStrip1, &QTabBar::currentChanged, this, qtui::reportErrors(this, [this](int index) {
            if (index == m_current || m_current < 0) return;
            // The click is undone until the leave step of the shown tab has run.
            const QSignalBlocker block(TabStrip1);
            TabStrip1->setCurrentIndex(m_current);
            selectTab(index);
          }));
  open();
}

frm動作設定::~frm動作設定() {
  // The tabs' recordsets go before the grids.
  qtui::dropOpenEditors(this);
  unload();
}

void frm動作設定::open() {
  qtui::LoadFormSizeInto(this, kFormSizeRow);
  qtui::DisableCloseButton(this);
  if (db::CnOpen() != 0) {
    failOpening(db::Cn().error().text());
    return;
  }
  const int tabNo =
      std::max(1, common::NullToZero(db::GetDt(db::keys::T_基本設定::動作設定タブNo)));
  if (tabNo > 7) {
    failOpening(QStringLiteral("380 プロパティの値が無効です。"));
    return;
  }
  const QSignalBlocker block(TabStrip1);
  TabStrip1->setCurrentIndex(tabNo - 1);
  showTab(tabNo - 1);
  m_openFailed = m_read.readFailed();
  shell::ShellState& sh = shell::state();
  sh.DataChanged = 0;
  sh.ViewChanged = 0;
  sh.DbReplaced = 0;
  QTimer::singleShot(10, this, [this] {
    arrange();
    qtui::HighlightSelectedTab(TabStrip1);
  });
}

void frm動作設定::failOpening(const QString& error) {
  ui::services().msgBox(error, ui::vbOKOnly, QString());
  QTimer::singleShot(10, this, &QWidget::close);
}

void frm動作設定::ShowTabMessage(const QString& text) {
  if (text.isEmpty()) {
    txtMsg->hide();
    return;
  }
  txtMsg->setText(text);
  txtMsg->adjustSize();
  txtMsg->move((width() - txtMsg->width()) / 2, (height() - txtMsg->height()) / 2);
  txtMsg->raise();
  txtMsg->show();
  ui::services().doEvents();
}

QWidget* frm動作設定::page(int index) const { return m_tabs[index]->page(); }

bool frm動作設定::selectTab(int index) {
  // A window that has closed leaves no tab and writes nothing more.
  if (m_unloaded || !TabStrip1->isEnabled() || index < 0 || index > 6) return false;
  if (m_current >= 0 && !leaveTab()) return false;
  const QSignalBlocker block(TabStrip1);
  TabStrip1->setCurrentIndex(index);
  showTab(index);
  return true;
}

bool frm動作設定::leaveTab(HeldEdit held) {
  if (m_read.readFailed()) {
    dropTab();
    return true;
  }
  // What is typed in a grid of the tab is taken first; a value or a row
  // that the tab refuses keeps the user on it, with everything typed.
  SettingsTab& shown = *m_tabs[m_current];
  if (!qtui::commitOpenEditors(shown.page()) || !shown.StoreHeldRow(heldRow(held))) return false;
  TabStrip1->setProperty(kTagProperty, QString());
  // Moving the focus away runs the entry check of the control that had it;
  // the switch goes on whatever it says.
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) runValidate(f);
  m_movingFocus = true;
  cmdClose[0]->setFocus();
  m_movingFocus = false;
  IsLoading = true;
  if (!storeRow(held)) {
    IsLoading = false;
    return false;
  }
  m_tabs[m_current]->LeaveTab();
  m_tabs[m_current]->page()->hide();
  return true;
}

void frm動作設定::dropTab() {
  QWidget* p = page(m_current);
  qtui::dropOpenEditors(p);
  for (QTableView* grid : p->findChildren<QTableView*>()) qtui::unbindModel(grid);
  Rs.Close();
  if (m_bound) m_bound->unbind();
  m_bound = nullptr;
  p->hide();
}

void frm動作設定::showTab(int index) {
  TabStrip1->setEnabled(false);
  // The first tab's read began with the window's, its size and tab.
  if (m_current >= 0) m_read.begin();
  m_current = index;
  IsLoading = true;
  m_tabs[index]->LoadTab();
  IsLoading = false;
  m_pages->setCurrentIndex(index);
  QWidget* p = m_tabs[index]->page();
  p->show();
  p->setEnabled(true);
  cmdClose[0]->raise();
  arrange();
  TabStrip1->setEnabled(true);
  // A disabled strip takes the disabled palette's colour: marked once
  // enabled, the caption shows highlighted.
  qtui::HighlightSelectedTab(TabStrip1);
  tookTab();
}

void frm動作設定::tookTab() {
  m_read.took();
  // What a tab could not read is not shown for editing: nothing typed or
  // clicked on it is stored.
  page(m_current)->setEnabled(!m_read.readFailed());
}

bool frm動作設定::holdsGridRow() const {
  if (m_current < 0) return false;
  for (const QAbstractItemView* view : page(m_current)->findChildren<QAbstractItemView*>()) {
    const auto* model = qobject_cast<const qtui::RecordsetModel*>(view->model());
    if (qtui::isEditing(view) || (model && model->pendingRow() >= 0)) return true;
  }
  return false;
}

bool frm動作設定::readTabAnew() {
  m_read.begin();
  readTabAgain(false);
  return !m_read.readFailed();
}

void frm動作設定::readTabAgain(bool keepTyped) {
  if (m_current < 0 || m_unloaded || !TabStrip1->isEnabled()) return;
  // The row the edit began on may be another row now, and a reload may have
  // closed the connection under it: the fields the user typed go onto the
  // row as the file holds it, each into its own column; what the tab showed
  // of the row before is no typing.
  const std::vector<std::pair<QString, vb::Variant>> typed =
      m_bound && keepTyped ? m_bound->typed() : std::vector<std::pair<QString, vb::Variant>>{};
  if (Rs.isOpen()) Rs.CancelUpdate();
  IsLoading = true;
  m_tabs[m_current]->LoadTab();
  if (m_bound) m_bound->retype(typed);
  IsLoading = false;
  tookTab();
}

void frm動作設定::arrange() {
  if (m_current < 0) return;
  const bool loading = IsLoading;
  IsLoading = true;
  const QRect r = rect();
  const QSize b = cmdClose[0]->sizeHint();
  const int twip = 15;
  cmdClose[0]->setGeometry(r.width() - 7 - b.width(), 0, b.width(), b.height());
  cmdClose[1]->setGeometry(cmdClose[0]->x(), r.height() - 100 / twip - b.height(), b.width(),
                           b.height());
  cmdClose[1]->raise();
  const int right = r.width() - 100 / twip;
  const int bottom = cmdClose[1]->y() - 100 / twip;
  const int barHeight = TabStrip1->sizeHint().height();
  TabStrip1->setGeometry(5, 0, std::min(TabStrip1->sizeHint().width(), cmdClose[0]->x() - 10),
                         barHeight);
  m_pages->setGeometry(5, barHeight + 50 / twip, right - 5, bottom - barHeight - 50 / twip);
  m_tabs[m_current]->ArrangeTab();
  IsLoading = loading;
}

void frm動作設定::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QWidget::resizeEvent(e);
    arrange();
  });
}

bool frm動作設定::storeRow(HeldEdit held) {
  // Nothing of a tab that could not be read is written.
  if (m_read.readFailed()) return true;
  // A refused held row is never written past its checks.
  if (m_current >= 0 && !m_tabs[m_current]->StoreHeldRow(heldRow(held))) return false;
  // A write that fails is told: what was typed is not stored. One that
  // another program's write stopped keeps it, and the tab, for the next
  // try; a window the user closes asks instead, so that a hold that does
  // not end never keeps the window open.
  if (const db::Error e = writeRow(); !e.ok()) {
    // Another program's read keeps the write out as its write does.
    const bool kept = db::heldElsewhere(e) || db::heldByReaders(e);
    if (kept && held == HeldEdit::AskToDrop) {
      if (!common::AskToLetHeldEntryGo(kHeldEditNotStored, db::heldByReaders(e))) return false;
      Rs.CancelUpdate();
      return true;
    }
    db::TellFailedStep(e, kHeldEditNotStored, QString(), ui::vbOKOnly | ui::vbExclamation);
    if (kept) return false;
  }
  return true;
}

db::Error frm動作設定::writeRow() {
  // A row whose controls were only filled with what it holds is no edit:
  // nothing is written (nor refused while another program holds the file).
  if (Rs.isOpen() && Rs.PendingChangesNothing()) Rs.CancelUpdate();
  if (!Rs.isOpen() || Rs.EditMode() == db::adEditNone) return {};
  // The window's own write; a change made elsewhere before it still has
  // the tab read again.
  const bool elsewhere = m_read.moved() != 0;
  const bool written = Rs.Update();
  const db::Error error = written ? db::Error{} : Rs.error();
  if (written)
    common::TellDataChanged(common::kConditionsChanged);
  else if (db::heldElsewhere(error) || db::heldByReaders(error))
    return error;  // the row stays typed
  Rs.CancelUpdate();
  m_read.wrote();
  if (elsewhere) QTimer::singleShot(0, this, [this] { readTabAgain(); });
  return error;
}

void frm動作設定::OpenTabTable(DataControl* control, const QString& table) {
  storeRow();
  Rs.Close();
  control->unbind();
  m_bound = nullptr;
  // A table name that the catalog does not know is bracketed as given and
  // fails to open. The connection that a load beside the window closed (a
  // month loaded, another file) is opened again first.
  db::CnOpen();
  if (!Rs.Open(QStringLiteral("select * from ") + db::tableRef(db::Cn(), table), db::Cn(),
               db::adOpenStatic, db::adLockOptimistic))
    return;
  control->setLoading([this] { return IsLoading; });
  control->bind(&Rs);
  m_bound = control;
  // Every bound control's entry is checked as it is left; a check that a
  // tab set for the control itself comes first.
  if (m_checkedControls.insert(control).second)
    for (QWidget* w : control->controls())
      setValidate(w, [control, w] { return control->validate(w); });
}

void frm動作設定::休日リスト作成() {
  storeRow();
  if (!model::休日リスト作成().isEmpty())
    db::TellFailedStep(db::lastError(), model::kHolidayListNotRebuilt, QString(), ui::vbOKOnly);
}

void frm動作設定::setValidate(QWidget* control, std::function<bool()> check) {
  m_checks.emplace_back(control, std::move(check));
  control->installEventFilter(this);
}

bool frm動作設定::runValidate(QWidget* control) {
  for (auto& [w, check] : m_checks)
    if (w == control || w->isAncestorOf(control)) return check();
  return true;
}

bool frm動作設定::eventFilter(QObject* o, QEvent* e) {
  // A list opened, or another window (a message box) coming over this one,
  // goes on with the entry: it is checked when the focus moves on.
  const auto leaves = [e] {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
  };
  if (e->type() == QEvent::FocusOut && !m_movingFocus && !IsLoading && leaves()) {
    auto* w = static_cast<QWidget*>(o);
    if (!runValidate(w)) QTimer::singleShot(0, w, [w] { w->setFocus(); });
  }
  return QWidget::eventFilter(o, e);
}

void frm動作設定::cmdClose_Click() {
  if (TabStrip1->isEnabled()) close();
}

void frm動作設定::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (!TabStrip1->isEnabled()) {
      e->ignore();
      return;
    }
    // The close buttons and the title bar's close box leave the tab shown
    // alike: what its leave step stores is never lost.
    if (!m_unloaded && m_current >= 0) {
      if (!leaveTab(HeldEdit::AskToDrop)) {
        e->ignore();
        return;
      }
      Rs.Close();
      db::Cn().Close();
    }
    unload();
    QWidget::closeEvent(e);
  });
}

void frm動作設定::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  // A window whose read failed writes nothing as it closes; one opened for a
  // picture stores no size or tab of its own.
  if (!m_openFailed && !m_read.readFailed() && !qtui::PlaceKept(this)) {
    qtui::SaveFormSizeOf(this, kFormSizeRow);
    if (m_current >= 0)
      common::WriteOwnPlace(QStringLiteral("表示中のタブ"), [this] {
        return db::SetDtIfChanged(db::keys::T_基本設定::動作設定タブNo, m_current + 1);
      });
  }
  storeRow();
  Rs.Close();
  db::Cn().Close();
  for (auto& t : m_tabs)
    if (isDirty(t->page())) shell::state().DataChanged = 1;
}

QWidget* make動作設定(QWidget* parent) { return qtui::makeSelfDeleting<frm動作設定>(parent); }

}  // namespace settings
