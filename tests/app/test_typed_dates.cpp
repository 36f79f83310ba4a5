// Numbers typed key by key into the date cell of each window that edits
// stored dates (作成日・動作設定 → 全勤務データ, the tally window's
// 全勤務データ, the maintenance window's table viewer on T_祝日表), and a
// time of day alone, which no day of the roster or the holidays holds: each
// is refused where it is typed, with the boxes a text that is no date gets,
// nothing is stored, and the next start takes the file, the program's own
// database as a roster file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/raw_rows_steps.h"
#include "app/start_up_fixture.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "export/tally_queries.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "reports/tally_window.h"
#include "settings/holiday_table_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"
#include "settings/table_viewer_driver.h"

namespace {

using apptest::StartUp;
namespace ctl = app::ctl;

// Typed into a date cell of April's second row: serials beyond 9999 and
// before year 1, a time of day alone, and the end of a day, alone or after
// a day (which would roll over to the next day's start).
const char* const kTyped[] = {"3000000", "2958466", "-700000", "1e10",
                              "1e300",   "12:00",   "24:00",   "2024-02-28 24:00"};
// A text that is no date at all, refused already before.
const char kNoDate[] = "4月";

using apptest::columnOf;

// Each character as the key that types it (a character beyond ASCII as an
// input method gives it).
void typeKeys(QWidget* editor, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(editor, c.toLatin1());
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
  }
}

// A double click on the cell, all of its text selected and `text` typed key
// by key, then Enter; an editor that the refusal left open is closed with
// Esc, as the raw rows' hint tells. Returns the boxes that it showed.
QStringList typeIntoCell(ui::ScriptedUi& ui, QTableView* grid, int row, const QString& text) {
  const int column = columnOf(grid, QStringLiteral("日付"));
  EXPECT_GE(column, 0);
  EXPECT_GT(grid->model()->rowCount(), row);
  const QModelIndex at = grid->model()->index(row, column);
  const QPoint p = grid->visualRect(at).center();
  ui.shown.clear();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
  QWidget* editor = nullptr;
  if (!qttest::waitUntil([&] { return (editor = grid->indexWidget(at)) != nullptr; },
                         "the cell editor"))
    return {};
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  typeKeys(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::settle();
  // A refused value opens its editor again a turn after Enter took it.
  const auto* model = qobject_cast<qtui::RecordsetModel*>(grid->model());
  qttest::waitUntil(
      [&] { return !model || !model->hasRefusedValue() || grid->indexWidget(at) != nullptr; },
      "the refused value's editor");
  if (QWidget* left = grid->indexWidget(at)) {
    QTest::keyClick(left, Qt::Key_Escape);
    qttest::settle();
  }
  return ui.texts(QStringLiteral("msgBox"));
}

// Each typed value refused with the boxes of a text that is no date (naming
// the typed text where they name it); a picture of the window after each.
void expectRefusedAsNoDate(ui::ScriptedUi& ui, QTableView* grid, const QString& shot) {
  const QStringList noDate = typeIntoCell(ui, grid, 1, QString::fromUtf8(kNoDate));
  EXPECT_FALSE(noDate.isEmpty());
  for (const char* typed : kTyped) {
    QStringList boxes = noDate;
    boxes.replaceInStrings(QString::fromUtf8(kNoDate), QString::fromUtf8(typed));
    EXPECT_EQ(typeIntoCell(ui, grid, 1, QString::fromUtf8(typed)), boxes) << typed;
    qttest::saveShot(
        grid->window(),
        QStringLiteral("typed_date_%1_%2").arg(shot, QString::fromUtf8(typed).replace(u':', u'-')));
  }
}

struct WindowCase {
  const char* name;
  // Opens the window from the control window, types into its date cell and
  // closes it.
  std::function<void(app::frm勤務管理&, ui::ScriptedUi&)> type;
};

// The settings window on its tab `Tab` (at `index`); `grid` readies the tab
// and gives the grid typed into.
template <class Tab>
void inSettingsTab(app::frm勤務管理& control, ui::ScriptedUi& ui, int index, const QString& shot,
                   const std::function<QTableView*(Tab&)>& grid) {
  const bool used = qttest::useOpenedWindow<settings::frm動作設定>(
      control.action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(index).center());
        qttest::settle();
        auto* tab = dynamic_cast<Tab*>(w->tab(index));
        ASSERT_NE(tab, nullptr);
        expectRefusedAsNoDate(ui, grid(*tab), shot);
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      });
  EXPECT_TRUE(used);
}

void inRawDataTab(app::frm勤務管理& control, ui::ScriptedUi& ui) {
  inSettingsTab<settings::RawDataTab>(control, ui, 5, QStringLiteral("raw_data_tab"),
                                      [](settings::RawDataTab& tab) {
                                        tab.DTP_全勤務データ[0]->setDate(QDate(2026, 4, 1));
                                        tab.DTP_全勤務データ[1]->setDate(QDate(2026, 4, 30));
                                        return tab.DataGrid_全勤務データ;
                                      });
}

void inHolidayTab(app::frm勤務管理& control, ui::ScriptedUi& ui) {
  inSettingsTab<settings::HolidayTableTab>(
      control, ui, 4, QStringLiteral("holiday_tab"),
      [](settings::HolidayTableTab& tab) { return tab.DataGrid_祝日表; });
}

void inTallyWindow(app::frm勤務管理& control, ui::ScriptedUi& ui) {
  EXPECT_TRUE(apptest::inTallyRawRows(
      control, QDate(2026, 4, 1), QDate(2026, 4, 30),
      [&ui](QTableView* grid) { expectRefusedAsNoDate(ui, grid, QStringLiteral("tally")); }));
}

void inHolidayViewer(app::frm勤務管理& control, ui::ScriptedUi& ui) {
  const bool used = qttest::useOpenedWindow<settings::frm保守>(
      control.action(ctl::mnu保守タブ, 2), [&ui](settings::frm保守* w) {
        settingstest::inTableViewer(
            *w, QStringLiteral("T_祝日表"), [&ui](qtui::TableEditorWindow* viewer) {
              QTest::mouseClick(viewer->chkAllowEdit, Qt::LeftButton, {},
                                viewer->chkAllowEdit->rect().center());
              expectRefusedAsNoDate(ui, viewer->DataGrid_Table, QStringLiteral("holiday_viewer"));
            });
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      });
  EXPECT_TRUE(used);
}

struct TypedDateCase {
  std::string name;
  WindowCase window;
  bool rosterFile;  // a roster file, else the program's own database
};
void PrintTo(const TypedDateCase& c, std::ostream* os) { *os << c.name; }

class TypedDates : public StartUp, public testing::WithParamInterface<TypedDateCase> {
 protected:
  bool startAsTheProgram(const QString& commandLine) {
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    return start(commandLine);
  }
  // The stored days, the roster's and the holidays'.
  QStringList storedDays() {
    EXPECT_EQ(db::CnOpen(), 0);
    db::QueryResult r;
    EXPECT_TRUE(db::Cn().runNative(
        QStringLiteral("SELECT ID || '|' || 日付 || '|' || 勤務No FROM T_勤務表 UNION ALL "
                       "SELECT 日付 || '|' || 祝日名 FROM T_祝日表 ORDER BY 1"),
        {}, &r));
    QStringList days;
    for (const auto& row : r.rows) days << row[0].toString();
    return days;
  }
};

TEST_P(TypedDates, AreRefusedWhereTypedAndTheNextStartTakesTheFile) {
  const TypedDateCase& c = GetParam();
  const QString file = c.rosterFile ? QStringLiteral("拡張シフト表/ward.mde") : kDb;
  const QString commandLine = c.rosterFile ? QStringLiteral("ward.mde") : QString();
  putSampleWard(file);
  ASSERT_TRUE(startAsTheProgram(commandLine));
  ASSERT_EQ(shell::state().DbName, c.rosterFile ? QStringLiteral("ward.mde") : "shift_db.mde");
  const QStringList before = storedDays();
  ASSERT_FALSE(before.isEmpty());

  c.window.type(*window, *m_ui);
  EXPECT_EQ(storedDays(), before);

  ASSERT_TRUE(startAgain(commandLine));
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(shell::state().DbName, c.rosterFile ? QStringLiteral("ward.mde") : "shift_db.mde");
  for (const QString& box : boxes())
    EXPECT_FALSE(box.contains(QStringLiteral("壊れています")) ||
                 box.contains(QStringLiteral("ログインエラー")))
        << box.toStdString();
  EXPECT_EQ(storedDays(), before);
}

std::vector<TypedDateCase> typedDateCases() {
  const WindowCase windows[] = {{"RawDataTab", inRawDataTab},
                                {"HolidayTab", inHolidayTab},
                                {"TallyWindow", inTallyWindow},
                                {"HolidayViewer", inHolidayViewer}};
  std::vector<TypedDateCase> cases;
  for (const WindowCase& w : windows)
    for (const bool rosterFile : {false, true})
      cases.push_back(
          {std::string(w.name) + (rosterFile ? "OfARosterFile" : "OfTheProgramsDatabase"), w,
           rosterFile});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedDates, testing::ValuesIn(typedDateCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
