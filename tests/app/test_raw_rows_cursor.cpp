// 作成日・動作設定 open on 全勤務データ over May and June, beside the roster
// window, on the sample ward with May and June stored and May shown. The
// cursor is put on a member's day of June or of May with a click, then
// another window changes what the tab shows (a store of May writes May's
// rows again, after June's; a month deleted; a month loaded), and the user
// types 3 into the cell and presses Enter. Read back: the 3 is stored on
// the member's day the cursor showed, or nowhere while that day is no
// longer shown; no other stored row changes.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest/QTest>

#include "app/beside_steps.h"
#include "app/raw_rows_steps.h"
#include "app/staff_roster_steps.h"
#include "qtui/table_windows.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"
#include "settings/table_viewer_driver.h"

namespace {

using apptest::Beside;

struct CursorCase {
  const char* name;
  Beside change;
  const char* id;  // the member's day the cursor is put on
  const char* day;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

using apptest::columnOf;
using apptest::rowShowing;
using apptest::rowsShowing;

constexpr int kRawTab = 5;

class RawRowsCursor : public apptest::BesideChanges,
                      public testing::WithParamInterface<CursorCase> {
 protected:
  static QStringList stored() {
    return rows(QStringLiteral(
        "SELECT ID, substr(日付, 1, 10), 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付"));
  }
};

TEST_P(RawRowsCursor, TypingLandsOnTheDayTheCursorShowedOrNowhere) {
  const CursorCase& c = GetParam();
  prepareMonths();
  if (HasFatalFailure()) return;
  if (c.change == Beside::Restore) prepareCandidates();
  if (c.change == Beside::MonthDeleted || c.change == Beside::MonthLoaded) openStoredMonths();
  if (HasFatalFailure()) return;
  const QString id = QString::fromUtf8(c.id), day = QString::fromUtf8(c.day);

  db::SetDt(db::keys::T_基本設定::動作設定タブNo, kRawTab + 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
        // 閉じる however the case ends: the control window waits for it.
        const auto closing = qScopeGuard([&] {
          m_ui->msgBoxAnswers = {ui::vbOK};
          if (window->isVisible()) QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
          if (!window->isVisible()) return;
          ADD_FAILURE() << "閉じる left the window open";
          window->deleteLater();
        });
        auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(kRawTab));
        ASSERT_NE(tab, nullptr);
        QTableView* grid = tab->DataGrid_全勤務データ;
        ASSERT_TRUE(qttest::waitUntil([grid] { return grid->model() != nullptr; }, "the rows"));
        // May and June: May's rows first, as stored.
        tab->DTP_全勤務データ[1]->setDate(QDate(2026, 6, 30));
        qttest::settle();
        ASSERT_GT(grid->model()->rowCount(), 31 * 20) << "May's days and June's";
        const int shift = columnOf(grid, QStringLiteral("勤務No"));
        const int at = rowShowing(grid, id, day);
        ASSERT_GE(at, 0);
        apptest::clickCell(grid, at, shift);

        make(c.change);
        if (HasFatalFailure()) return;
        qttest::settle();
        const QStringList before = stored();
        const bool shown = rowShowing(grid, id, day) >= 0;

        // Back in the settings window, the keys on the cell it shows.
        window->activateWindow();
        qttest::waitUntil([window] { return window->isActiveWindow(); }, "the window active");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_3);
        QWidget* editor = grid->indexWidget(grid->currentIndex());
        QTest::keyClick(editor ? editor : grid, Qt::Key_Return);
        qttest::settle();
        // The member's day, its shift typed over, or nothing.
        QStringList typed;
        const QString key = id + u'|' + QString(day).replace(u'-', u'/') + u'|';
        if (shown)
          for (const QString& row : before)
            if (row.startsWith(key))
              typed << u'-' + row << u'+' + key + QStringLiteral("3|") + row.section(u'|', 3);
        EXPECT_EQ(changes(before, stored()), typed)
            << (shown ? "stored on " : "stored nowhere, not on ") << c.id << " " << c.day;
      }));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, RawRowsCursor,
    testing::Values(CursorCase{"JuneDayAfterAHandEdit", Beside::HandEdit, "103", "2026-06-05"},
                    CursorCase{"JuneDayAfterAStore", Beside::Store, "103", "2026-06-05"},
                    CursorCase{"JuneDayAfterARestore", Beside::Restore, "103", "2026-06-05"},
                    CursorCase{"JuneDayAfterAPrevUpdate", Beside::PrevUpdate, "103", "2026-06-05"},
                    CursorCase{"JuneDayAfterJuneDeleted", Beside::MonthDeleted, "103",
                               "2026-06-05"},
                    CursorCase{"JuneDayAfterAMonthLoad", Beside::MonthLoaded, "103", "2026-06-05"},
                    CursorCase{"MayDayAfterAHandEdit", Beside::HandEdit, "102", "2026-05-24"},
                    CursorCase{"MayDayAfterAStore", Beside::Store, "102", "2026-05-24"},
                    CursorCase{"MayDayAfterARestore", Beside::Restore, "102", "2026-05-24"},
                    CursorCase{"MayDayAfterAPrevUpdate", Beside::PrevUpdate, "102", "2026-05-24"},
                    CursorCase{"MayDayAfterJuneDeleted", Beside::MonthDeleted, "102", "2026-05-24"},
                    CursorCase{"MayDayAfterAMonthLoad", Beside::MonthLoaded, "102", "2026-05-24"}),
    [](const auto& info) { return std::string(info.param.name); });

// 103's 10 April stored twice, alike in every value (a file that another
// program wrote), on the sample ward with May shown. In each grid that
// edits the stored rows as rows (作成日・動作設定 › 全勤務データ, the tally
// window's 全勤務データ, the table editor of 保守 on T_勤務表), over April,
// the first or the second of the two is clicked on its 勤務No and typed
// into key by key: 4 then Tab, 1 then Tab; 4 then Enter, 5 then Enter; or a
// シフト表保存 from the roster window first (the rows read again), then 4
// and Enter. Read back by row id: what was typed is on the record typed
// into, the other of the two and every other row of April as they were.

enum class Grid { RawRowsTab, TallyRawRows, TableEditor };
enum class Keys { TabTab, EnterEnter, StoreThenEnter };

struct SharedKeyCase {
  std::string name;
  Grid grid;
  Keys keys;
  int which;  // 0 the first of the two rows, 1 the second
};
void PrintTo(const SharedKeyCase& c, std::ostream* os) { *os << c.name; }

class RawRowsSharingAKey : public apptest::BesideChanges,
                           public testing::WithParamInterface<SharedKeyCase> {
 protected:
  // April's stored rows by row id: "rowid|ID|day|勤務No|休平日|予約".
  static QStringList april() {
    return rows(QStringLiteral(
        "SELECT rowid, ID, substr(日付, 1, 10), 勤務No, 休平日, 予約 FROM T_勤務表 WHERE 日付 < "
        "'2026-05-01' ORDER BY rowid"));
  }

  // `text` typed key by key into the grid's current cell, then `key`.
  static void typeThen(QTableView* grid, const QString& text, Qt::Key key) {
    for (const QChar c : text) {
      QWidget* editor = grid->indexWidget(grid->currentIndex());
      QTest::keyClick(editor ? editor : grid, c.toLatin1());
    }
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    QTest::keyClick(editor ? editor : grid, key);
    qttest::settle();
  }

  // The keys of the case typed on row `row` of `grid`, the roster stored
  // from the roster window first when the case asks.
  void typeOnRow(QTableView* grid, int row, Keys keys) {
    const int shift = columnOf(grid, QStringLiteral("勤務No"));
    apptest::clickCell(grid, row, shift);
    qttest::settle();
    ASSERT_EQ(grid->currentIndex().row(), row);
    QWidget* window = grid->window();
    switch (keys) {
      case Keys::TabTab:
        typeThen(grid, QStringLiteral("4"), Qt::Key_Tab);
        typeThen(grid, QStringLiteral("1"), Qt::Key_Tab);
        return;
      case Keys::EnterEnter:
        typeThen(grid, QStringLiteral("4"), Qt::Key_Return);
        typeThen(grid, QStringLiteral("5"), Qt::Key_Return);
        return;
      case Keys::StoreThenEnter:
        storeFromRoster();
        window->activateWindow();
        qttest::waitUntil([window] { return window->isActiveWindow(); }, "the window active");
        grid->setFocus();
        typeThen(grid, QStringLiteral("4"), Qt::Key_Return);
        return;
    }
  }

  // The grid of the case over April, `use`d while its window is open.
  void inGrid(Grid where, const std::function<void(QTableView*)>& use) {
    switch (where) {
      case Grid::RawRowsTab:
        db::SetDt(db::keys::T_基本設定::動作設定タブNo, kRawTab + 1);
        EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
            m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
              auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(kRawTab));
              ASSERT_NE(tab, nullptr);
              tab->DTP_全勤務データ[0]->setDate(QDate(2026, 4, 1));
              tab->DTP_全勤務データ[1]->setDate(QDate(2026, 4, 30));
              qttest::settle();
              use(tab->DataGrid_全勤務データ);
              m_ui->msgBoxAnswers = {ui::vbOK};
              QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
            }));
        return;
      case Grid::TallyRawRows:
        EXPECT_TRUE(apptest::inTallyRawRows(*m_window, QDate(2026, 4, 1), QDate(2026, 4, 30), use));
        return;
      case Grid::TableEditor:
        EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
            m_window->action(app::ctl::mnu保守タブ, 2), [&](settings::frm保守* w) {
              settingstest::inTableViewer(
                  *w, QStringLiteral("T_勤務表"), [&](qtui::TableEditorWindow* viewer) {
                    QTest::mouseClick(viewer->chkAllowEdit, Qt::LeftButton, {},
                                      viewer->chkAllowEdit->rect().center());
                    use(viewer->DataGrid_Table);
                    // The row typed in is stored as it is left.
                    apptest::clickCell(viewer->DataGrid_Table, 0, 0);
                    qttest::settle();
                  });
              QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
            }));
        return;
    }
  }
};

TEST_P(RawRowsSharingAKey, WhatIsTypedLandsOnTheRecordTypedInto) {
  const SharedKeyCase& c = GetParam();
  changeSample(QStringLiteral(
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) SELECT ID, 日付, 勤務No, 休平日, 予約 "
      "FROM T_勤務表 WHERE ID = 103 AND 日付 = '2026-04-10'"));
  startAndOpenTheSample();
  ASSERT_NE(roster(), nullptr);
  const QStringList before = april();
  const QStringList shared = before.filter(QStringLiteral("|103|2026/04/10|"));
  ASSERT_EQ(shared.size(), 2) << shared.join(u'\n').toStdString();
  ASSERT_EQ(shared[0].section(u'|', 3), shared[1].section(u'|', 3)) << "alike";

  // The tally's Enter takes the cursor a row down (not from the last row):
  // the second value of Enter, Enter lands on the record shown there, "ID|day".
  QString below;
  inGrid(c.grid, [&](QTableView* grid) {
    ASSERT_TRUE(qttest::waitUntil([grid] { return grid->model() != nullptr; }, "the rows"));
    const std::vector<int> at =
        rowsShowing(grid, QStringLiteral("103"), QStringLiteral("2026-04-10"));
    ASSERT_EQ(at.size(), 2u);
    const int next = at[c.which] + 1;
    if (c.grid == Grid::TallyRawRows && c.keys == Keys::EnterEnter &&
        next < grid->model()->rowCount())
      below = grid->model()->index(next, columnOf(grid, QStringLiteral("ID"))).data().toString() +
              u'|' +
              grid->model()->index(next, columnOf(grid, QStringLiteral("日付"))).data().toString();
    typeOnRow(grid, at[c.which], c.keys);
  });

  // The record typed into, by its row id: 勤務No, 休平日, 予約.
  QStringList typed = shared[c.which].split(u'|');
  switch (c.keys) {
    case Keys::TabTab:
      typed[3] = "4";
      // The column after 勤務No: 休平日, or 予約 in the tally's join.
      typed[c.grid == Grid::TallyRawRows ? 5 : 4] = "1";
      break;
    case Keys::EnterEnter:
      typed[3] = below.isEmpty() ? "5" : "4";
      break;
    case Keys::StoreThenEnter:
      typed[3] = "4";
      break;
  }
  QStringList expected = before;
  expected.replace(static_cast<int>(before.indexOf(shared[c.which])), typed.join(u'|'));
  if (!below.isEmpty()) {
    const QStringList next = before.filter(u'|' + below + u'|');
    ASSERT_EQ(next.size(), 1) << below.toStdString();
    QStringList fields = next[0].split(u'|');
    fields[3] = "5";
    expected.replace(static_cast<int>(before.indexOf(next[0])), fields.join(u'|'));
  }
  EXPECT_EQ(april(), expected);
}

std::vector<SharedKeyCase> sharedKeyCases() {
  const std::pair<Grid, const char*> grids[] = {{Grid::RawRowsTab, "RawRowsTab"},
                                                {Grid::TallyRawRows, "TallyRawRows"},
                                                {Grid::TableEditor, "TableEditor"}};
  const std::pair<Keys, const char*> keys[] = {{Keys::TabTab, "TabTab"},
                                               {Keys::EnterEnter, "EnterEnter"},
                                               {Keys::StoreThenEnter, "StoreThenEnter"}};
  std::vector<SharedKeyCase> cases;
  for (const auto& [grid, gridName] : grids)
    for (const auto& [key, keyName] : keys) {
      // The table editor is modal: nothing is stored beside it.
      if (grid == Grid::TableEditor && key == Keys::StoreThenEnter) continue;
      for (int which : {0, 1})
        cases.push_back(
            {std::string(gridName) + "_" + keyName + (which == 0 ? "_First" : "_Second"), grid, key,
             which});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Grids, RawRowsSharingAKey, testing::ValuesIn(sharedKeyCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
