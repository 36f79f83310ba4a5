#include "settings/raw_data_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <map>

#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "qtui/date_box.h"
#include "qtui/error_guard.h"
#include "qtui/recordset_model.h"
#include "qtui/roster_row_edits.h"
#include "settings/data_tabs.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace {

// One stored row a member and day.
const QStringList kRawRowKey = {QStringLiteral("ID"), QStringLiteral("日付")};

// What to do after the rows shown could not be read.
const QString kShowAgain = QStringLiteral(
    "ほかのプログラムの書き込みが終わってから、期間か氏名を選び直して表示し直して"
    "ください。");

}  // namespace

RawDataTab::RawDataTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip5"));
  QWidget* p = m_page;
  auto* conditions = new QGroupBox(QStringLiteral("条件"), p);
  for (int i = 0; i < 2; ++i) {
    DTP_全勤務データ[i] = new qtui::DateBox(conditions);
    connect(DTP_全勤務データ[i], &QDateEdit::dateChanged, this, qtui::reportErrors(this, [this] {
              if (!m_w.IsLoading) QueryRawData();
            }));
  }
  DTP_全勤務データ[0]->setToolTip(QStringLiteral("表示の開始日"));
  DTP_全勤務データ[1]->setToolTip(QStringLiteral("表示の最終日"));
  cmb_全勤務データ_氏名 = new QComboBox(conditions);
  cmb_全勤務データ_氏名->setMinimumWidth(180);
  cmb_全勤務データ_氏名->setToolTip(
      QStringLiteral("氏名　空白時は全員  * 印は対象者（無印は除外者）"));
  chk対象者のみ = new QCheckBox(QStringLiteral("対象者のみ"), conditions);
  auto* c = new QHBoxLayout(conditions);
  c->addWidget(new QLabel(QStringLiteral("期間"), conditions));
  c->addWidget(DTP_全勤務データ[0]);
  c->addWidget(new QLabel(QStringLiteral("～"), conditions));
  c->addWidget(DTP_全勤務データ[1]);
  c->addSpacing(12);
  c->addWidget(new QLabel(QStringLiteral("氏名"), conditions));
  c->addWidget(cmb_全勤務データ_氏名);
  c->addWidget(chk対象者のみ);
  c->addStretch(1);
  c->addWidget(new HelpLabel(QStringLiteral("Label67"), QStringLiteral("?"), conditions));

  DataGrid_全勤務データ = makeDataGrid(QStringLiteral("DataGrid_全勤務データ"), p);
  auto* note = new QPlainTextEdit(
      QStringLiteral(
          "データの修正・変更可\r\n\r\n削除（Delキー）は１レコードずつ（複数選択は不可）"),
      p);
  note->setObjectName(QStringLiteral("txt_全勤務データ"));
  note->setReadOnly(true);
  note->setMaximumWidth(200);
  cmdDelete = new QPushButton(QStringLiteral("表示データを全て削除"), p);
  cmdCopy全勤務データ = makeCopyButton(QStringLiteral("cmdCopy全勤務データ"), p,
                                       DataGrid_全勤務データ, m_w.Rs, {&m_read, kShowAgain});
  auto* status = new QHBoxLayout;
  status->addWidget(new QLabel(QStringLiteral("表示データ個数"), p));
  lblCount = new QLabel(p);
  status->addWidget(lblCount);
  status->addStretch(1);

  auto* g = new QGridLayout(p);
  g->addWidget(conditions, 0, 0, 1, 2);
  g->addWidget(DataGrid_全勤務データ, 1, 0, 4, 1);
  g->addWidget(note, 1, 1);
  g->addWidget(cmdDelete, 2, 1);
  g->addWidget(cmdCopy全勤務データ, 3, 1);
  g->addLayout(status, 5, 0, 1, 2);
  g->setRowStretch(4, 1);
  g->setColumnStretch(0, 1);

  connect(cmb_全勤務データ_氏名, &QComboBox::activated, this, qtui::reportErrors(this, [this] {
            if (!m_filling) QueryRawData();
          }));
  connect(chk対象者のみ, &QCheckBox::clicked, this, qtui::reportErrors(this, [this] {
            FillRawDataMembers();
            QueryRawData();
          }));
  connect(cmdDelete, &QPushButton::clicked, this,
          qtui::reportErrors(this, &RawDataTab::cmdDelete_Click));
  DataGrid_全勤務データ->installEventFilter(this);
  // The roster stored from the roster window meanwhile: the rows shown are
  // read again, once the page is shown (and never once its window closed).
  m_follower = common::FollowDataChanges(m_page, [this](unsigned changes) {
    if (changes & common::kStoredRowsChanged)
      qtui::runReportingErrors(m_page, [this] { requery(); });
  });
}

bool RawDataTab::eventFilter(QObject* o, QEvent* e) {
  if (o == DataGrid_全勤務データ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    if (DeleteCurrentRow(DataGrid_全勤務データ,
                         QStringLiteral("選択レコードを削除します。宜しいですか？"))) {
      markDirty(m_page);
    }
    return true;
  }
  return QObject::eventFilter(o, e);
}

void RawDataTab::LoadTab() {
  const model::PeriodState& period = model::period();
  DTP_全勤務データ[0]->setDate(vb::toQDate(period.PeriodStartDate));
  DTP_全勤務データ[1]->setDate(vb::toQDate(period.PeriodEndDate));
  FillRawDataMembers();
  QueryRawData();
}

void RawDataTab::LeaveTab() {
  // The window stores the grid's held row before the recordset.
  m_w.storeRow();
  qtui::unbindModel(DataGrid_全勤務データ);
  m_w.Rs.Close();
}

bool RawDataTab::StoreHeldRow(qtui::HeldRow held) {
  return qtui::storeHeldRow(DataGrid_全勤務データ, held);
}

void RawDataTab::FillRawDataMembers() {
  m_filling = true;
  cmb_全勤務データ_氏名->clear();
  cmb_全勤務データ_氏名->addItem(QStringLiteral("*"));
  db::Recordset rs;
  QString sql = QStringLiteral("SELECT ID, 氏名, 除外 FROM T_名簿");
  if (chk対象者のみ->isChecked()) sql += QStringLiteral(" where ( [除外] = 0 )");
  if (rs.Open(sql, db::Cn()))
    for (; !rs.Eof(); rs.MoveNext()) {
      const int id = rs.value(0).toLong();
      const QString flag =
          rs.value(2).toLong() != 0 ? QStringLiteral("   ") : QStringLiteral(" * ");
      cmb_全勤務データ_氏名->addItem(
          QStringLiteral("%1").arg(id, 6) + flag + rs.value(1).toString(), id);
    }
  cmb_全勤務データ_氏名->setCurrentIndex(0);
  m_filling = false;
}

QString RawDataTab::BuildRawDataFilter(db::Params* params) const {
  *params = {vb::fromQDate(DTP_全勤務データ[0]->date()),
             vb::fromQDate(DTP_全勤務データ[1]->date())};
  QString where = QStringLiteral(" ((日付) >= ? And (日付) <= ?) ");
  // The member comes from the item's data, never from its text.
  const QVariant id = cmb_全勤務データ_氏名->currentData();
  if (id.isValid()) {
    where += QStringLiteral(" And [ID] = ? ");
    params->push_back(id.toInt());
  }
  return where;
}

void RawDataTab::QueryRawData() {
  m_w.ShowTabMessage(QStringLiteral("クエリ実行中・・・"));
  openRows();
  m_w.ShowTabMessage(QString());
}

void RawDataTab::openRows() {
  m_read.begin();
  m_w.storeRow();
  qtui::unbindModel(DataGrid_全勤務データ);
  m_w.Rs.Close();
  db::Params params;
  const QString where = BuildRawDataFilter(&params);
  // In the order they were stored, as ever: the index that finds the days
  // would give them by date.
  if (m_w.Rs.Open(QStringLiteral("select * from T_勤務表 where") + where +
                      QStringLiteral(" order by rowid"),
                  db::Cn(), db::adOpenStatic, db::adLockOptimistic, params)) {
    auto* model = bindGrid(DataGrid_全勤務データ, m_w.Rs);
    // The model is still in its write when it tells; the requery follows it.
    connect(model, &qtui::RecordsetModel::changed, this,
            qtui::reportErrors(this, &RawDataTab::requery), Qt::QueuedConnection);
    model->setErrorHook([](const db::Error&) {
      ui::services().msgBox(QStringLiteral("処理を取り消す場合は「ESC」キーを押して下さい。"),
                            ui::vbOKOnly, shell::state().AppTitle);
      return false;
    });
    // A stored row takes each edit at once; a new row is held until it is
    // left and written once, whole.
    qtui::refuseWhatNoRosterHolds(model, db::Cn());
    qtui::bindRowEdits(DataGrid_全勤務データ, model);
    qtui::ClearCursor(DataGrid_全勤務データ);
  }
  m_read.take();
  showCount();
}

void RawDataTab::requery() {
  // The tab was left or the rows reopened meanwhile.
  if (!DataGrid_全勤務データ->model()) return;
  // Rows written again come in another order: the cursor stays on its
  // member's day.
  const qtui::RecordCursor at(DataGrid_全勤務データ, kRawRowKey);
  openRows();
  at.restore(DataGrid_全勤務データ);
}

void RawDataTab::showCount() {
  lblCount->setText(m_w.Rs.isOpen() ? QString::number(m_w.Rs.RecordCount()) : QString());
}

std::vector<db::Params> RawDataTab::shownKeys() {
  // A member's days go in one statement, a few hundred days at most, each
  // found through the index of the stored days.
  constexpr size_t kDaysAStatement = 500;
  std::map<QString, std::vector<db::Params>> byMember;
  db::Recordset& rs = m_w.Rs;
  if (!rs.isOpen() || !rs.MoveFirst()) return {};
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant id = rs.value(kRawRowKey[0]);
    std::vector<db::Params>& member = byMember[id.toString()];
    if (member.empty() || member.back().size() > kDaysAStatement) member.push_back({id});
    member.back().push_back(rs.value(kRawRowKey[1]));
  }
  std::vector<db::Params> keys;
  for (auto& [id, statements] : byMember)
    for (db::Params& days : statements) keys.push_back(std::move(days));
  return keys;
}

void RawDataTab::cmdDelete_Click() {
  // Only the rows the grid read are deleted, each by its member and day: a
  // row stored since, or one of the conditions chosen when the read failed,
  // was never shown.
  if (common::RefuseUnreadRows(m_read, QStringLiteral("削除できません"), kShowAgain)) return;
  auto ask = [](const char16_t* text, const char16_t* title) {
    return ui::services().msgBox(QString::fromUtf16(text), ui::vbOKCancel | ui::vbDefaultButton2,
                                 QString::fromUtf16(title)) == ui::vbOK;
  };
  if (!ask(u"表示中のデータを削除します。よろしいですか？", u"削除確認")) return;
  if (!ask(u"本当に削除して宜しいですか？", u"再確認")) return;
  m_w.storeRow();
  const std::vector<db::Params> shown = shownKeys();
  qtui::unbindModel(DataGrid_全勤務データ);
  m_w.Rs.Close();
  db::Connection& cn = db::Cn();
  db::Error failed;
  {
    db::Transaction tx(cn);
    bool deleted = tx.active();
    for (const db::Params& key : shown) {
      QStringList days(static_cast<qsizetype>(key.size() - 1), QStringLiteral("?"));
      deleted =
          deleted && cn.Execute(QStringLiteral("DELETE FROM T_勤務表 WHERE ID = ? AND 日付 IN (") +
                                    days.join(u',') + u')',
                                key);
    }
    if (!deleted || !tx.commit()) failed = cn.error();
  }
  // Told once the deletion is rolled back: nothing of it stays while the
  // box waits.
  if (failed.ok()) {
    common::TellDataChanged(common::kStoredRowsChanged);
  } else {
    const QString notDone = QStringLiteral(
        "表示中のデータを削除できませんでした。削除は取り消しました。"
        "データは削除の前のままです。");
    if (db::heldByReaders(failed))
      common::TellHeldByReaders(notDone, QString());
    else
      ui::services().msgBox(notDone + QStringLiteral("\r\n\r\n") + failed.text(),
                            ui::vbOKOnly | ui::vbExclamation, QString());
  }
  ui::services().msgBox(QStringLiteral("シフト表は、再度、[シフト表読込]で更新されます。"),
                        ui::vbOKOnly, QStringLiteral("表示中のシフトについて"));
  markDirty(m_page);
}

}  // namespace settings
