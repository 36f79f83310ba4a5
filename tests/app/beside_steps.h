#pragma once
// The changes a user makes in the windows that stay usable beside another
// (the roster window, its candidate list, the stored-months window), or
// from the control window when nothing waits on it: on the sample ward
// with May created and stored. Each is made as a user makes it, its
// questions answered OK.

#include <gtest/gtest.h>

#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <ostream>

#include "app/control_names.h"
#include "app/roster_file_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"
#include "common/member_lookup.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "model/holiday_work.h"
#include "views/best_shift_list_window.h"
#include "views/generator_windows.h"
#include "views/stored_months_window.h"
#include "views/tally_tabs.h"

namespace apptest {

// What changes while a window is left open.
enum class Beside {
  Creation,      // シフト表作成 of the control window
  HandEdit,      // 105's 10th picked as 夜 in the roster window
  Store,         // the roster window's right-click シフト表保存
  Restore,       // the candidate list: candidate 2, シフト復元
  PrevUpdate,    // 前期勤務: 102's last day picked as 早, ★更新
  MonthDeleted,  // the stored-months window: June, 削除
  MonthLoaded,   // the stored-months window: June, 削除; April, 読み込み
  OtherFile,     // 拡張シフト表の読込 of a copy of the ward
  Start,         // the program closed and started again
};
struct BesideCase {
  const char* name;
  Beside change;
};
inline void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; }

// Every change, each once.
inline const BesideCase kEveryChange[] = {{"Creation", Beside::Creation},
                                          {"HandEdit", Beside::HandEdit},
                                          {"Store", Beside::Store},
                                          {"Restore", Beside::Restore},
                                          {"PrevUpdate", Beside::PrevUpdate},
                                          {"MonthDeleted", Beside::MonthDeleted},
                                          {"MonthLoaded", Beside::MonthLoaded},
                                          {"OtherFile", Beside::OtherFile},
                                          {"Start", Beside::Start}};
// Those that a window which keeps the control window waiting meets: the
// control window's own commands wait with it.
inline const BesideCase kChangesBeside[] = {
    {"HandEdit", Beside::HandEdit},         {"Store", Beside::Store},
    {"Restore", Beside::Restore},           {"PrevUpdate", Beside::PrevUpdate},
    {"MonthDeleted", Beside::MonthDeleted}, {"MonthLoaded", Beside::MonthLoaded}};

// The copy of the ward opened as another file.
inline const QString kOtherWard = QStringLiteral("第一病棟.mde");

class BesideChanges : public SampleWardProgram {
 protected:
  void TearDown() override {
    if (m_storedMonths) m_storedMonths->close();
    if (m_list) m_list->close();
    SampleWardProgram::TearDown();
  }

  // The sample ward with May and June created and stored (April is stored
  // as shipped), May loaded again; a copy of the ward as it ships beside
  // it; the roster window shown.
  void prepareMonths() {
    startAndOpenTheSample();
    const QString other = m_folder.path(QStringLiteral("拡張シフト表/") + kOtherWard);
    ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), other));
    QFile(other).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    create();
    storeByMenu();
    changeMonth(6);
    create();
    storeByMenu();
    loadStoredMonthByMenu(*m_window, QStringLiteral("2026/05/01"));
    ASSERT_EQ(model::period().RosterMonth, 5);
    ASSERT_NE(roster(), nullptr);
  }
  // The candidate list of a best-candidate run, as the program shows it.
  void prepareCandidates() {
    views::InstallBestShiftListWindow();
    if (!m_window->action(app::ctl::mnuBestShift)->isChecked())
      m_window->action(app::ctl::mnuBestShift)->trigger();
    db::SetDt(db::keys::T_設定値::作成時間上限, 1);
    m_ui->msgBoxAnswers.clear();
    m_window->button(app::ctl::cmd勤務表作成)->click();
    qttest::settle();
    ASSERT_GE(generator::bestList().BestTables.size(), 3u) << "two candidates";
    m_list = views::bestShiftListWindow();
    ASSERT_TRUE(m_list && m_list->isVisible());
    // The run's roster stored, so that a store changes no day.
    storeByMenu();
  }
  // The stored-months window, open beside the roster window.
  void openStoredMonths() {
    m_storedMonths = views::make既存シフト読込(*roster());
    m_storedMonths->show();
    qttest::settle();
  }

  views::frmMain* roster() {
    if (!m_roster) m_roster = rosterWindow();
    return m_roster;
  }

  void make(Beside change) {
    m_ui->msgBoxAnswers.clear();
    switch (change) {
      case Beside::Creation:
        return create();
      case Beside::HandEdit:
        return pickIntoCell(roster(), common::GetMemberNameFromRow(common::GetMemberRowFromId(105)),
                            10, QStringLiteral("夜"));
      case Beside::Store:
        return storeFromRoster();
      case Beside::Restore: {
        ASSERT_TRUE(m_list);
        QTreeWidget* list = m_list->lstBestShiftList;
        const QList<QTreeWidgetItem*> rows = list->findItems("2", Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        list->scrollToItem(rows[0]);
        // On the row's first column: the row is wider than the list shows.
        const QRect row = list->visualItemRect(rows[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() + 8, row.center().y()));
        if (list->selectedItems() != QList<QTreeWidgetItem*>{rows[0]}) {
          ADD_FAILURE() << "candidate 2 not chosen";
          return;
        }
        QTest::mouseClick(m_list->cmdRestore, Qt::LeftButton);
        qttest::settle();
        return;
      }
      case Beside::PrevUpdate:
        return updatePrevPeriod(QStringLiteral("102"), QStringLiteral("早"));
      case Beside::MonthDeleted:
        return deleteMonth(QStringLiteral("2026/06/01"));
      case Beside::MonthLoaded:
        deleteMonth(QStringLiteral("2026/06/01"));
        if (!m_storedMonths) openStoredMonths();
        m_ui->msgBoxAnswers = {ui::vbNo};  // nothing unsaved is stored
        loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/04/01"));
        m_ui->msgBoxAnswers.clear();
        ASSERT_EQ(model::period().RosterMonth, 4);
        return;
      case Beside::OtherFile:
        m_ui->msgBoxAnswers = {ui::vbNo};
        openRosterFile(*m_window, kOtherWard);
        m_ui->msgBoxAnswers.clear();
        m_roster = nullptr;
        return;
      case Beside::Start:
        m_roster = nullptr;
        closeAndStartAgain(ui::vbNo);
        return;
    }
  }

  // シフト表保存 of the roster grid's right-click menu, answered OK.
  void storeFromRoster() {
    QMenu* menu = roster()->picSheet->flxSheet->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == u"シフト表保存") {
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        a->trigger();
      }
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }
  // The roster window's tab 前期勤務, shown.
  qtui::GridView* pastView() {
    views::frmMain* form = roster();
    form->picMain->TabStrip1->setCurrentIndex(2);
    qttest::settle();
    return form->picMain->TallyGrids[2];
  }
  // The grid row of member `id` in 前期勤務.
  static int pastRowOf(const grid::Grid& g, const QString& id) {
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == id) return r;
    ADD_FAILURE() << "no row of " << id.toStdString();
    return g.fixedRows();
  }
  // `shift` picked into member `id`'s last day of 前期勤務, not written.
  void typePrevEntry(const QString& id, const QString& shift) {
    qtui::GridView* view = pastView();
    const grid::Grid& g = view->grid();
    pickIntoViewCell(view, pastRowOf(g, id), g.cols() - 1, shift);
    qttest::settle();
  }
  // ★更新 of 前期勤務, both questions answered OK.
  void writePrevEntries() {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    QTest::mouseClick(roster()->picMain->cmd先月データ保存, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }
  void updatePrevPeriod(const QString& id, const QString& shift) {
    typePrevEntry(id, shift);
    writePrevEntries();
  }
  // The month of `firstDay` clicked in the stored-months window, 削除, OK.
  void deleteMonth(const QString& firstDay) {
    if (!m_storedMonths) openStoredMonths();
    QTreeWidget* list = m_storedMonths->ListV;
    const QList<QTreeWidgetItem*> items = list->findItems(firstDay, Qt::MatchExactly, 1);
    ASSERT_EQ(items.size(), 1) << firstDay.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(m_storedMonths->cmd削除, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }

  // The texts of the boxes shown since the last look, "title|text".
  QStringList boxes() {
    QStringList shown;
    for (const auto& s : m_ui->shown)
      if (s.kind == "msgBox") shown << s.title + u'|' + s.text;
    m_ui->shown.clear();
    return shown;
  }

  // The rows of `before` gone from `after` ("-row") and those new in it
  // ("+row"), in order: what a step changed.
  static QStringList changes(const QStringList& before, const QStringList& after) {
    const QSet<QString> was(before.cbegin(), before.cend()), now(after.cbegin(), after.cend());
    QStringList changed;
    for (const QString& row : before)
      if (!now.contains(row)) changed << u'-' + row;
    for (const QString& row : after)
      if (!was.contains(row)) changed << u'+' + row;
    return changed;
  }

  // Every stored day of a ward file, "ID|yyyy/mm/dd|shift|reserved".
  QStringList fileDays(const QString& name) {
    db::Connection cn;
    if (!cn.OpenReadOnly(m_folder.path(QStringLiteral("拡張シフト表/") + name)))
      return {QStringLiteral("cannot open ") + name};
    return testdb::dump(cn, QStringLiteral("SELECT ID, substr(日付, 1, 10), 勤務No, 予約 FROM "
                                           "T_勤務表 ORDER BY ID, 日付"));
  }

  views::frmMain* m_roster = nullptr;
  QPointer<views::frm既存シフト読込> m_storedMonths;
  QPointer<views::frmベストシフトリスト> m_list;
};

}  // namespace apptest
