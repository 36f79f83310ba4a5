#pragma once
// The windows beside the roster that write a stored day, driven as a user
// drives them: 全勤務データ of 作成日・動作設定, 全勤務データ of 集計表, the
// table editor of 保守 (T_勤務表 opened, 編集可), and 保守's import of a
// table from another file.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <deque>
#include <functional>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/raw_rows_steps.h"
#include "app/staff_roster_steps.h"
#include "common/scripted_ui.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"
#include "settings/table_viewer_driver.h"
#include "support/damaged_files.h"

namespace apptest {

// A member's stored day typed over with another shift.
struct StoredDayWrite {
  int id;
  QDate day;
  int shift;
  QString dayText() const { return day.toString(QStringLiteral("yyyy-MM-dd")); }
};

// The shift stored on member `id`'s day, read back from the file open; -1
// when it holds no row or several.
inline int storedShift(int id, QDate day) {
  EXPECT_EQ(db::CnOpen(), 0);
  const QStringList shift = testdb::dump(
      db::Cn(), QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = %1 AND 日付 = #%2#")
                    .arg(id)
                    .arg(day.toString(QStringLiteral("yyyy/MM/dd"))));
  return shift.size() == 1 ? shift[0].toInt() : -1;
}

// The 勤務No cell of the first row of `grid` showing the day, typed over,
// Enter.
inline void typeShiftNo(QTableView* grid, const StoredDayWrite& w) {
  const int row = rowShowing(grid, QString::number(w.id), w.dayText());
  ASSERT_GE(row, 0) << w.id << " " << w.dayText().toStdString();
  clickCell(grid, row, columnOf(grid, QStringLiteral("勤務No")));
  grid->setFocus();
  QTest::keyClick(grid, static_cast<Qt::Key>(Qt::Key_0 + w.shift));
  QWidget* editor = grid->indexWidget(grid->currentIndex());
  QTest::keyClick(editor ? editor : grid, Qt::Key_Return);
  qttest::settle();
}

// 全勤務データ of 作成日・動作設定, its days those of the day's month: the
// day typed over, Enter, 閉じる.
inline void writeInRawRows(app::frm勤務管理& control, const StoredDayWrite& w) {
  constexpr int kRawTab = 5;
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, kRawTab + 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      control.action(app::ctl::mnu作成日設定), [&w](settings::frm動作設定* window) {
        auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(kRawTab));
        ASSERT_NE(tab, nullptr);
        const QDate first(w.day.year(), w.day.month(), 1);
        tab->DTP_全勤務データ[1]->setDate(first.addMonths(1).addDays(-1));
        tab->DTP_全勤務データ[0]->setDate(first);
        QTableView* grid = tab->DataGrid_全勤務データ;
        ASSERT_TRUE(qttest::waitUntil(
            [&] {
              return grid->model() != nullptr &&
                     rowShowing(grid, QString::number(w.id), w.dayText()) >= 0;
            },
            "the rows"));
        typeShiftNo(grid, w);
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
}

// 全勤務データ of 集計表 over the day's month: the day typed over, Enter,
// 閉じる.
inline void writeInTallyRawRows(app::frm勤務管理& control, const StoredDayWrite& w) {
  const QDate first(w.day.year(), w.day.month(), 1);
  EXPECT_TRUE(inTallyRawRows(control, first, first.addMonths(1).addDays(-1),
                             [&w](QTableView* grid) { typeShiftNo(grid, w); }));
}

// 保守's table list: T_勤務表 opened, 編集可, the day typed over; the viewer
// and the window closed.
inline void writeInTableEditor(app::frm勤務管理& control, const StoredDayWrite& w) {
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
      control.action(app::ctl::mnu保守タブ, 2), [&w](settings::frm保守* window) {
        settingstest::inTableViewer(
            *window, QStringLiteral("T_勤務表"), [&w](qtui::TableEditorWindow* viewer) {
              QTest::mouseClick(viewer->chkAllowEdit, Qt::LeftButton, {},
                                viewer->chkAllowEdit->rect().center());
              QTableView* table = viewer->DataGrid_Table;
              const int row = rowShowing(table, QString::number(w.id), w.dayText());
              ASSERT_GE(row, 0);
              typeIntoCell(table, row, columnOf(table, QStringLiteral("勤務No")),
                           QString::number(w.shift));
            });
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
}

// A copy of the ward `ward` as it is now, changed by `sql`: another file to
// import from, in the program's folder of wards.
inline QString wardCopy(ProgramFolderCopy& folder, const QString& ward, const QString& sql) {
  const QString file = folder.path(QStringLiteral("拡張シフト表/source.mde"));
  EXPECT_TRUE(QFile::copy(ward, file));
  QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(testsupport::writeWithSqlite(file, sql.toUtf8().constData()), QString());
  return file;
}

// 保守 opened, `act` run in it with `source` chosen, 閉じる; the boxes
// answered `answers`.
inline void inMaintenance(app::frm勤務管理& control, ui::ScriptedUi& ui, const QString& source,
                          const std::deque<int>& answers,
                          const std::function<void(settings::frm保守*)>& act) {
  bool used = false;
  settingstest::whenMaintenanceOpens(source, act, used);
  ui.msgBoxAnswers = answers;
  control.action(app::ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  ui.msgBoxAnswers.clear();
  ASSERT_TRUE(used);
}

// 保守's import of the table `table` from `source`: インポート確認 and
// 正常終了 answered OK.
inline void importInMaintenance(app::frm勤務管理& control, ui::ScriptedUi& ui,
                                const QString& source, const QString& table) {
  inMaintenance(control, ui, source, {ui::vbOK, ui::vbOK}, [&table](settings::frm保守* w) {
    settingstest::importTable(*w, table);
    if (table == u"T_勤務表") {
      w->cmb個人別->setCurrentIndex(0);
      QTest::mouseClick(w->cmd勤務インポート, Qt::LeftButton);
    }
  });
}

}  // namespace apptest
