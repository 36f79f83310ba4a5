/*
 * Builds the tab's controls, eight check lists of weekdays beside a frame that explains the two
 * day types, and moves the check marks between those lists and the rows of T_曜日別条件. The
 * constructor must run first, since load() and save() index the lists it creates. A set number
 * from 1 to 8 is at once the list's index and the row's key, and the day's position in a list
 * picks its column. Nothing reaches the table until save() runs.
 */
#include "conditions/weekday_sets_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/staffing_window.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/recordset.h"
#include "qtui/error_guard.h"

namespace conditions {

namespace {

constexpr int kSets = 8;
// These strings are both the item captions and the column names that load() reads, and save()
// relies on the same order in its UPDATE.
const QString kDays[7] = {QStringLiteral("日曜"), QStringLiteral("月曜"), QStringLiteral("火曜"),
                          QStringLiteral("水曜"), QStringLiteral("木曜"), QStringLiteral("金曜"),
                          QStringLiteral("土曜")};
const QString kSetCaptions[kSets] = {QStringLiteral("曜日条件 Ａ"), QStringLiteral("曜日条件 Ｂ"),
                                     QStringLiteral("曜日条件 Ｃ"), QStringLiteral("曜日条件 Ｄ"),
                                     QStringLiteral("曜日条件 Ｅ"), QStringLiteral("曜日条件 F"),
                                     QStringLiteral("曜日条件 G"),  QStringLiteral("曜日条件 H")};
constexpr int kFramePx = 100;

QLabel* label(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

int setNumber(db::Recordset& rs) { return vb::CLng(vb::Val(common::NullToSpc(rs["No"].value()))); }

}  // namespace

WeekdaySetsPage::WeekdaySetsPage(frm要員設定& window) {
  QWidget* f = window.frTab[2];
  Label18 = label(f, QStringLiteral("曜日別条件"), 8, 6);
  QFont bold = Label18->font();
  bold.setBold(true);
  Label18->setFont(bold);
  Label18->adjustSize();
  window.Label25->move(Label18->x() + Label18->width() + 6, window.Label25->y());
  label(f,
        QStringLiteral("条件が休平日、または曜日ごとに異なる場合に、条件が適用される曜日を指定"
                       "します。（複数曜日指定可）"),
        8, 28);
  // Slot 0 has a frame but no list, so loops over the lists start at 1.
  lstCondition[0] = nullptr;
  frCondition[0] = new QGroupBox(QStringLiteral("休平日"), f);
  frCondition[0]->setGeometry(8, 52, kFramePx + 20, 160);
  label(frCondition[0], QStringLiteral("条件 平"), 8, 24);
  label(frCondition[0], QStringLiteral("平日のみ適用"), 20, 42);
  label(frCondition[0], QStringLiteral("条件 休"), 8, 74);
  label(frCondition[0], QStringLiteral("休日のみ適用"), 20, 92);
  for (int k = 1; k <= kSets; ++k) {
    frCondition[k] = new QGroupBox(kSetCaptions[k - 1], f);
    // The first set starts at 8 + 120 + 8 = 136, right of the wider explanation frame, and the
    // second at 136 + 108 = 244.
    frCondition[k]->setGeometry(8 + kFramePx + 20 + 8 + (kFramePx + 8) * (k - 1), 52, kFramePx,
                                160);
    lstCondition[k] = new QListWidget(frCondition[k]);
    lstCondition[k]->setGeometry(6, 20, kFramePx - 12, 134);
    for (const QString& day : kDays) {
      auto* item = new QListWidgetItem(day, lstCondition[k]);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    // Connected after the items are filled, so building the list does not call the handler.
    connect(lstCondition[k], &QListWidget::itemChanged, this,
            qtui::reportErrors(this, [this, k] { lstCondition_Click(k); }));
  }
}

void WeekdaySetsPage::load() {
  // Setting a check state below emits itemChanged and so runs lstCondition_Click(); with no
  // current row that handler has nothing to do.
  for (int k = 1; k <= kSets; ++k) lstCondition[k]->setCurrentRow(-1);
  if (db::RsOpen(QStringLiteral("select * from T_曜日別条件"), -1) != 0) return;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
    const int k = setNumber(rs);
    // The number indexes the lists, so a row outside 1 to 8 must be skipped.
    if (k < 1 || k > kSets) continue;
    for (int j = 0; j < 7; ++j) {
      // Any nonzero number counts as marked, while save() writes -1.
      const bool marked = vb::Val(common::NullToSpc(rs[kDays[j]].value())) != 0;
      lstCondition[k]->item(j)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
    }
  }
  db::RsClose();
}

PageSave WeekdaySetsPage::save() {
  db::Connection& cn = db::Cn();
  // Only the sets' existing rows are updated; a missing row stays missing.
  for (int k = 1; k <= kSets; ++k) {
    db::Params values;
    for (int j = 0; j < 7; ++j)
      values.push_back(lstCondition[k]->item(j)->checkState() == Qt::Checked ? -1 : 0);
    // The key goes last because its mark stands after the seven day marks in the statement.
    values.push_back(k);
    if (!cn.Execute(QStringLiteral("UPDATE T_曜日別条件 SET 日曜 = ?, 月曜 = ?, 火曜 = ?, "
                                   "水曜 = ?, 木曜 = ?, 金曜 = ?, 土曜 = ? WHERE [No] = ?"),
                    values))
      return PageSave::Failed;
  }
  return PageSave::Stored;
}

void WeekdaySetsPage::lstCondition_Click(int k) {
  QListWidget* list = lstCondition[k];
  // The signal may concern another item than the current one; only the current item's state is
  // tested.
  const QListWidgetItem* current = list->currentItem();
  if (current && current->checkState() != Qt::Checked) list->setCurrentRow(-1);
}

}  // namespace conditions
