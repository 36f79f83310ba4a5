// A choice made in a list that another window's change has the list read
// again: it stays on the record chosen, never on the row of its number or
// on a default, on the sample ward with May and June stored and May shown.
// The stored-months window with June chosen, June's days all deleted in
// 作成日・動作設定's 全勤務データ: no month is chosen, and 削除 and 読み込み
// act on none (every stored day read back). The candidate list with
// a candidate other than the best chosen, a shift type renamed: that
// candidate is still chosen.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/beside_steps.h"
#include "app/shift_type_steps.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"

namespace {

class ChoicesKept : public apptest::BesideChanges {
 protected:
  static QStringList stored() {
    return rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY ID, 日付"));
  }
  static void click(QTreeWidget* list, QTreeWidgetItem* item) {
    list->scrollToItem(item);
    // On the row's first column: the row is wider than the list shows.
    const QRect row = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() + 8, row.center().y()));
  }
};

TEST_F(ChoicesKept, AMonthGoneElsewhereLeavesTheStoredMonthsListChoosingNone) {
  prepareMonths();
  if (HasFatalFailure()) return;
  openStoredMonths();
  QTreeWidget* list = m_storedMonths->ListV;
  const QList<QTreeWidgetItem*> june = list->findItems("2026/06/01", Qt::MatchExactly, 1);
  ASSERT_EQ(june.size(), 1);
  click(list, june[0]);

  // 全勤務データ over June, 表示データを全て削除 and both questions OK.
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 6);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [this](settings::frm動作設定* window) {
        auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(5));
        if (tab) {
          tab->DTP_全勤務データ[1]->setDate(QDate(2026, 6, 30));
          tab->DTP_全勤務データ[0]->setDate(QDate(2026, 6, 1));
          qttest::settle();
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
          QTest::mouseClick(tab->cmdDelete, Qt::LeftButton);
          qttest::settle();
        }
        m_ui->msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
  qttest::settle();
  ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 >= '2026-06-01'")),
            QStringList{"0"});
  ASSERT_TRUE(m_storedMonths);
  EXPECT_TRUE(list->selectedItems().isEmpty()) << "no other month takes June's place";

  const QStringList before = stored();
  const int month = model::period().RosterMonth;
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  QTest::mouseClick(m_storedMonths->cmd削除, Qt::LeftButton);
  qttest::settle();
  QTest::mouseClick(m_storedMonths->cmd読み込み, Qt::LeftButton);
  qttest::settle();
  m_ui->msgBoxAnswers.clear();
  EXPECT_EQ(changes(before, stored()), QStringList()) << "nothing deleted";
  EXPECT_EQ(model::period().RosterMonth, month) << "nothing loaded";
}

TEST_F(ChoicesKept, TheCandidateChosenStaysChosenWhenTheListIsBuiltAgain) {
  prepareMonths();
  if (HasFatalFailure()) return;
  prepareCandidates();
  if (HasFatalFailure()) return;
  QTreeWidget* list = m_list->lstBestShiftList;
  // A candidate other than the best, which the list chooses when built.
  const QString other =
      generator::GetBestTimeTableNo() == 1 ? QStringLiteral("2") : QStringLiteral("1");
  const QList<QTreeWidgetItem*> rows = list->findItems(other, Qt::MatchExactly, 0);
  ASSERT_EQ(rows.size(), 1);
  click(list, rows[0]);
  apptest::inShiftTypes(*m_window, [this](conditions::frm勤務種別* w) {
    apptest::retypeAbbreviation(*m_ui, w, 3, QStringLiteral("L"));
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    QTest::mouseClick(w->cmd保存, Qt::LeftButton);
    qttest::settle();
    QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
  });
  m_ui->msgBoxAnswers.clear();
  qttest::settle();
  ASSERT_TRUE(m_list);
  const QList<QTreeWidgetItem*> chosen = list->selectedItems();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0]->text(0), other);
}

}  // namespace
