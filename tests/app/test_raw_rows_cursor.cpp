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
#include "app/staff_roster_steps.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"

namespace {

using apptest::Beside;

struct CursorCase {
  const char* name;
  Beside change;
  const char* id;  // the member's day the cursor is put on
  const char* day;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

constexpr int kRawTab = 5;

int columnOf(const QTableView* grid, const QString& name) {
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == name) return c;
  ADD_FAILURE() << "no column " << name.toStdString();
  return 0;
}

// The row showing member `id`'s `day` ("2026-06-05"), -1 for none.
int rowShowing(const QTableView* grid, const QString& id, const QString& day) {
  const QAbstractItemModel* model = grid->model();
  if (!model) return -1;
  const int idCol = columnOf(grid, QStringLiteral("ID")),
            dayCol = columnOf(grid, QStringLiteral("日付"));
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, idCol).data().toString() == id &&
        model->index(r, dayCol).data().toString().replace(u'/', u'-').startsWith(day))
      return r;
  return -1;
}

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

}  // namespace
