#include "views/stored_months_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/frm_main.h"

namespace views {

namespace k = db::keys;

namespace {

constexpr int kDefaultMonths = 12;
constexpr int kAllMonths = 240;
constexpr int kMargin = 30;  // twips
constexpr int kMinSize = 1500;

QString shortDate(vb::Date d) { return vb::Format(vb::Variant(d), QStringLiteral("yyyy/mm/dd")); }

QString fullWidth(int n) {
  QString text = QString::number(n);
  for (QChar& c : text) c = QChar(c.unicode() - u'0' + u'０');
  return text;
}

int px(int twips) { return qtui::twipsToPx(twips); }

}  // namespace

frm既存シフト読込::frm既存シフト読込(frmMain& roster, QWidget* parent)
    : QWidget(parent, Qt::Window), m_roster(roster) {
  setObjectName(QStringLiteral("frm既存シフト読込"));
  lblMsg = new QLabel(QStringLiteral("読み込むデータを指定して下さい。"), this);
  cmdDispAll = new QPushButton(QStringLiteral("全期間表示"), this);
  ListV = new QTreeWidget(this);
  ListV->setRootIsDecorated(false);
  ListV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListV->setSelectionMode(QAbstractItemView::SingleSelection);
  frBottom = new QFrame(this);
  cmd読み込み = new QPushButton(QStringLiteral("読み込み"), frBottom);
  cmd削除 = new QPushButton(QStringLiteral("削除"), frBottom);
  chk最新シフト自動読込 = new QCheckBox(QStringLiteral("起動時に自動読込"), frBottom);
  cmd閉じる = new QPushButton(QStringLiteral("閉じる"), frBottom);
  auto* row = new QHBoxLayout(frBottom);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(cmd読み込み);
  row->addWidget(cmd削除);
  row->addWidget(chk最新シフト自動読込);
  row->addStretch();
  row->addWidget(cmd閉じる);
  lblMsg->adjustSize();
  cmdDispAll->adjustSize();
  frBottom->adjustSize();

  connect(cmd読み込み, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd読み込み_Click(); }));
  connect(ListV, &QTreeWidget::itemDoubleClicked, this,
          qtui::reportErrors(this, [this] { cmd読み込み_Click(); }));
  connect(cmd削除, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd削除_Click(); }));
  connect(cmdDispAll, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdDispAll_Click(); }));
  connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);
  // The roster window a month loads into may be closed (and so deleted)
  // first; this window goes with it.
  connect(&roster, &QObject::destroyed, this, &QWidget::close);
  // A store, a delete or another file elsewhere: the list is read again
  // from the file open now, so that 読み込み and 削除 act on what it shows,
  // and the tick of another file is that file's setting. The window's own
  // load closes it.
  m_follower = common::FollowDataChanges(this, [this](unsigned changes) {
    if (m_loading) return;
    qtui::runReportingErrors(this, [this, changes] {
      if (changes & common::kFileChanged) readAutoLoad();
      relist();
    });
  });

  resize(px(9300), px(4500));
  Form_Load();
  // Focus once the window is up.
  QTimer::singleShot(10, ListV, [this] { qtui::SetCtrlFocus(ListV); });
}

void frm既存シフト読込::Form_Load() {
  qtui::SetTopMost(this, false);
  cmdDispAll->setToolTip(QStringLiteral("既定値は") + fullWidth(kDefaultMonths) +
                         QStringLiteral("ヶ月"));
  const common::ReadWatch load;
  readAutoLoad();
  m_autoLoadUnread = load.failed();
  // The sixth column says how each month's period is known: its first day
  // as kept with its conditions, or as told without them.
  ListV->setHeaderLabels({QStringLiteral("n"), QStringLiteral("開始日"), QStringLiteral("終了日"),
                          QStringLiteral("件数"), QStringLiteral("条件データ"),
                          QStringLiteral("基準開始日")});
  const int widths[] = {500, 1230, 1230, 600, 1230, 2700};
  for (int c = 0; c < 6; ++c) ListV->setColumnWidth(c, px(widths[c]));
  ListV->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
  // A listing that cannot read the file raises: the window does not open.
  const QString result = fillList(kDefaultMonths);
  QString shown = QStringLiteral("読み込めた分だけを表示しています。");
  if (m_autoLoadUnread)
    shown += QStringLiteral("\r\n閉じるときに「") + chk最新シフト自動読込->text() +
             QStringLiteral("」は保存しません。");
  if (common::TellFailedRead(load, windowTitle(), shown)) return;
  if (!result.isEmpty()) ui::services().msgBox(result, ui::vbSystemModal, shell::state().AppTitle);
}

QString frm既存シフト読込::fillList(int n) {
  // The file listed, named in the title.
  setWindowTitle(QStringLiteral("既存シフト読込　") + shell::state().DbName);
  m_listedMonths = n;
  ListV->clear();
  {
    // The button counts the months while they are read.
    const auto caption =
        qScopeGuard([this, text = cmdDispAll->text()] { cmdDispAll->setText(text); });
    m_listing = ListStoredMonths(n, [this](int i, int total) {
      cmdDispAll->setText(QStringLiteral("%1/%2").arg(i).arg(total));
    });
  }
  for (size_t i = 0; i < m_listing.months.size(); ++i) {
    const StoredMonth& m = m_listing.months[i];
    auto* item = new QTreeWidgetItem(
        ListV, {StoredMonthRowNo(static_cast<int>(i) + 1), shortDate(m.start), shortDate(m.end),
                QString::number(m.count), m.snapshot ? QStringLiteral("○") : QStringLiteral("-"),
                StoredMonthFirstDayText(m)});
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(4, Qt::AlignCenter);
  }
  if (m_listing.selected >= 0) selectRow(m_listing.selected);
  return m_listing.result;
}

void frm既存シフト読込::selectRow(int i) {
  QTreeWidgetItem* item = ListV->topLevelItem(i);
  ListV->setCurrentItem(item);
  ListV->scrollToItem(item);
}

void frm既存シフト読込::relist() {
  const StoredMonth* chosen = selectedMonth();
  const std::optional<StoredMonth> was =
      chosen ? std::optional<StoredMonth>(*chosen) : std::nullopt;
  fillList(m_listedMonths);
  const auto& months = m_listing.months;
  const auto kept = std::find_if(months.begin(), months.end(), [&was](const StoredMonth& m) {
    return was && model::SamePeriod(m, *was) && m.snapshot == was->snapshot;
  });
  if (kept != months.end()) {
    selectRow(static_cast<int>(kept - months.begin()));
  } else {
    // The month chosen is gone (or went at an earlier change): no other
    // month takes its place, so that 読み込み and 削除 act on none the user
    // did not choose.
    ListV->setCurrentItem(nullptr);
    ListV->clearSelection();
  }
}

const StoredMonth* frm既存シフト読込::selectedMonth() const {
  const QList<QTreeWidgetItem*> items = ListV->selectedItems();
  if (items.isEmpty()) return nullptr;
  const int row = ListV->indexOfTopLevelItem(items.first());
  if (row < 0 || row >= static_cast<int>(m_listing.months.size())) return nullptr;
  return &m_listing.months[static_cast<size_t>(row)];
}

void frm既存シフト読込::setButtons(bool on) {
  for (QPushButton* b : {cmd読み込み, cmd削除, cmd閉じる}) b->setEnabled(on);
}

void frm既存シフト読込::cmd読み込み_Click() {
  if (m_loading) return;
  const StoredMonth* selected = selectedMonth();
  if (!selected) return;
  const StoredMonth month = *selected;
  // A creation not yet stored would be replaced without a word; one given
  // up at the question stays unsaved when the load is refused after all.
  std::optional<ui::RosterReplacing> replacing;
  if (isVisible() && replacing.emplace([] { return generator::シフト保存確認(); }).cancelled())
    return;
  bool loaded = false;
  {
    // Both come back however the load ends, an error's way out too; the
    // buttons stay off only for a window that closes.
    const QScopedValueRollback loading(m_loading, true);
    setButtons(false);
    const auto buttons = qScopeGuard([&] {
      if (!loaded) setButtons(true);
    });
    loaded = LoadStoredMonth(m_roster, month);
  }
  if (loaded)
    close();
  else if (replacing)
    replacing->stayed();
}

void frm既存シフト読込::cmd削除_Click() {
  const StoredMonth* month = selectedMonth();
  if (!month || m_loading) return;
  const StoredMonth chosen = *month;
  // Days that another kept month's period shares go with this month: said.
  QString shared;
  for (const model::OtherMonthDays& other :
       model::OtherMonthsIn(chosen, model::StoredDatesIn(chosen.start, chosen.end, {}))) {
    if (other.days.empty()) continue;
    const StoredMonth& m = other.month;
    shared += QStringLiteral("\r\nうち %1 は、%2年%3月（%4～%5）の期間の日でもあります。")
                  .arg(model::DateRunsText(other.days))
                  .arg(m.year)
                  .arg(m.month)
                  .arg(shortDate(m.start), shortDate(m.end));
  }
  if (ui::services().msgBox(
          shortDate(chosen.start) + QStringLiteral("～") + shortDate(chosen.end) +
              QStringLiteral("の勤務データを削除します。") + shared +
              QStringLiteral("\r\nよろしいですか？"),
          ui::vbOKCancel | ui::vbSystemModal | (shared.isEmpty() ? 0 : ui::vbDefaultButton2),
          QStringLiteral("削除確認")) == ui::vbCancel)
    return;
  // The delete tells the windows that follow the stored rows; this one
  // lists the months again itself, the current one chosen.
  if (!DeleteStoredMonth(chosen)) return;
  fillList(kDefaultMonths);
  m_roster.シフト表表示(false);
  common::TellDone(QStringLiteral("削除完了"), ui::vbSystemModal, shell::state().AppTitle);
}

void frm既存シフト読込::cmdDispAll_Click() {
  cmdDispAll->setEnabled(false);
  const auto enable = qScopeGuard([this] { cmdDispAll->setEnabled(true); });
  const QString result = fillList(kAllMonths);
  if (!result.isEmpty()) ui::services().msgBox(result, ui::vbSystemModal, shell::state().AppTitle);
}

void frm既存シフト読込::Form_Resize() {
  const int minPx = px(kMinSize);
  if (height() < minPx || width() < minPx)
    resize(std::max(width(), minPx), std::max(height(), minPx));
  const int m = px(kMargin);
  lblMsg->move(m, m);
  cmdDispAll->move(width() - m - cmdDispAll->width(), m);
  const int top = std::max(lblMsg->geometry().bottom(), cmdDispAll->geometry().bottom()) + m;
  frBottom->setGeometry(m, height() - m - frBottom->height(), width() - 2 * m, frBottom->height());
  ListV->setGeometry(m, top, width() - 2 * m, std::max(0, frBottom->y() - top));
}

void frm既存シフト読込::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

void frm既存シフト読込::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (m_loading) {
      e->ignore();
      return;
    }
    // The check box is stored on its own: the month loaded stays loaded
    // whether or not it can be. One the user left as the file held it
    // writes nothing.
    if (isVisible() && !m_autoLoadUnread && chk最新シフト自動読込->isChecked() != m_autoLoadRead)
      db::WriteOwnSetting(chk最新シフト自動読込->text(), [this] {
        return db::SetDt(k::T_設定値::最新シフト自動読込, chk最新シフト自動読込->isChecked());
      });
    e->accept();
  });
}

void frm既存シフト読込::readAutoLoad() {
  m_autoLoadRead = db::GetDt(k::T_設定値::最新シフト自動読込).toBool();
  chk最新シフト自動読込->setChecked(m_autoLoadRead);
}

frm既存シフト読込* make既存シフト読込(frmMain& roster) {
  return qtui::makeSelfDeleting<frm既存シフト読込>(roster);
}

}  // namespace views
