// One table over the commands a user gives while another program writes
// the roster file, held from the command's first read or from a later
// statement of it (シフト表作成, its random series written back, シフト表保存
// after a creation, from its first read and from its append, and of the
// roster stored as it was (the month's conditions kept anew), 公開用HTML生成,
// 予約設定's opening, a roster cell's click right after 予約設定's 保存, 保守's
// 初期化 of a table, of the stored days and 全て初期化, 全てインポート and
// 強制情報更新 with the holiday list's rebuild (the import's in the reload
// once 保守 is closed), the import of T_名簿 and the reload after 保守,
// 祝日表アップデート, the tab 全勤務データ of 各種設定, 勤務種別's 保存,
// 名簿設定's opening, its tab of the groups and its member paste,
// メンバー組合せ必須チェック): each tells the failure in one box that says
// what could not be read or written, why, and what to do (a reload after a
// window that stood, that the window's work stands), and no box besides it
// tells an error's number or SQL text (the open error box). The boxes
// are real modal ones, closed with Enter, so that what runs while one is
// up is seen too; a message window counts as a box for a check, which shows
// its finding in one. 祝日表アップデート that could not write leaves its
// grid showing what the file holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/control_names.h"
#include "app/import_steps.h"
#include "app/reservation_steps.h"
#include "app/sample_ward_fixture.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/unavail_window.h"
#include "db/settings_store.h"
#include "qtui/recordset_model.h"
#include "reports/website_dialog.h"
#include "settings/holiday_table_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/table_viewer_driver.h"
#include "settings/weight_field.h"
#include "support/failed_loads.h"
#include "support/held_read.h"
#include "views/roster_option_bar.h"
#include "views/stored_months_window.h"

namespace apptest {
namespace {

namespace ctl = app::ctl;

class OneBoxForAHeldFile;
// Called by a command's steps at the moment the user gives the command
// (after the steps that lead to it): from then on the file is held.
using Hold = std::function<void()>;

// Where the other program begins to hold the file, from the command's
// first read when no statement is named.
struct HeldFrom {
  // From the command's first statement on, the other program has only
  // begun its write: the reads go through, the writes meet its lock.
  bool writeBegun = false;
  // The question, by its title (or a text of the program's message window),
  // while which the other program takes the file (the user reads it
  // meanwhile): held from the question's answer on.
  const char* answering = nullptr;
  // The `nth` statement whose SQL holds this text: a read, or a write too
  // when `atWrites` (a program that begins its write just before it).
  const char* statement = nullptr;
  int nth = 1;
  bool atWrites = false;
  // Whether the program holds on to the end of the command or lets go once
  // that statement failed (its write ended between two reads).
  testsupport::HeldUntil until = testsupport::HeldUntil::Disarmed;
};

struct HeldCommand {
  const char* name;
  // Steps before it, on the file not held.
  std::function<void(OneBoxForAHeldFile&)> prepare;
  // The command as the user gives it, calling `hold` at its click; the
  // windows it opens are closed after `letGo` (the other program done).
  std::function<void(OneBoxForAHeldFile&, const Hold& hold, const Hold& letGo)> give;
  HeldFrom from = {};
  // A text the box holds besides what, why and what to do.
  const char* names = nullptr;
  // The box of a command that went through before the step that met the
  // hold, a command of its own (the reload after a window is closed).
  const char* doneBefore = nullptr;
  // Message windows count as boxes too (a check shows its finding in one).
  bool windowsToo = false;
};
void PrintTo(const HeldCommand& c, std::ostream* os) { *os << c.name; }

class OneBoxForAHeldFile : public SampleWardProgram,
                           public testing::WithParamInterface<HeldCommand> {
 public:
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& control() { return *m_window; }
  ProgramFolderCopy& folder() { return m_folder; }
  views::frmMain* roster() { return rosterWindow(); }
  using SampleWardProgram::changeSample;
  using SampleWardProgram::create;
  using SampleWardProgram::pickIntoViewCell;
  using SampleWardProgram::rows;
  using SampleWardProgram::sheet;
  using SampleWardProgram::storeByMenu;
};

void nothingBefore(OneBoxForAHeldFile&) {}
void createTheRoster(OneBoxForAHeldFile& t) { t.create(); }
void createAndStoreTheRoster(OneBoxForAHeldFile& t) {
  t.create();
  t.storeByMenu();
}

// `click` given while the file is held, every question answered OK.
void givenHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo,
               const std::function<void()>& click) {
  t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  hold();
  click();
  qttest::settle();
  letGo();
  t.ui().msgBoxAnswers.clear();
}

// シフト表作成.
void createHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  givenHeld(t, hold, letGo, [&t] { t.control().button(ctl::cmd勤務表作成)->click(); });
}

// シフト表保存 of the file menu.
void storeHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  givenHeld(t, hold, letGo, [&t] { t.control().action(ctl::mnuシフト表保存)->trigger(); });
}

// 公開用HTML生成 of the file menu, every item into a folder of the test;
// 作成開始 is the command.
void publishHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  const QString folder = t.folder().path(QStringLiteral("site"));
  ASSERT_TRUE(QDir().mkpath(folder));
  db::SetDt(db::keys::T_保守::HTML_PATH, folder);
  db::SetDt(db::keys::T_保守::HTML_ITEM, QStringLiteral("11111111111"));
  qttest::whenShown<reports::frm公開用HTML作成>([&](reports::frm公開用HTML作成* dialog) {
    hold();
    QTest::mouseClick(dialog->cmd開始, Qt::LeftButton);
    letGo();
  });
  t.control().action(ctl::mnuCreateHtml)->trigger();
  qttest::settle();
  letGo();
}

// 予約設定 of the control window opened; the window, when it opened,
// closed by its close box once the other program is done.
void openReservationsHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  qttest::whenShown<conditions::frm予約勤務>([&](conditions::frm予約勤務* window) {
    qttest::waitTimersFired(window);
    letGo();
    qttest::closeByTitleBar(window);
  });
  hold();
  t.control().button(ctl::cmd個人予約設定)->click();
  qttest::settle();
  letGo();
}

// In 予約設定: 希 picked for 110's 1st, 保存; the other program takes the
// file as soon as the window has closed, while the roster is reloaded, and
// the user clicks a roster cell other than the first (105's 10th) and goes
// on with Enter.
void saveReservationsThenClickHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  views::frmMain* roster = t.roster();
  ASSERT_NE(roster, nullptr);
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
      t.control().action(ctl::mnu予約勤務), [&](conditions::frm予約勤務* window) {
        pickReservation(window, "110", 1, QStringLiteral("希"));
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        hold();
      }));
  qtui::GridView* view = roster->picSheet->flxSheet;
  view->refresh();
  const grid::Grid& g = view->grid();
  int row = -1;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0) == u"105") row = r;
  ASSERT_GE(row, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(row, g.fixedCols() + 9).center());
  qttest::settle();
  // On down the column with Enter, as after a box.
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Return);
  qttest::settle();
  letGo();
}

// The page of the table list of 保守: `ready` (steps not held), then
// `click` given held; the window closed once the other program is done.
void inMaintenanceHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo,
                       const std::function<void(settings::frm保守&)>& ready,
                       const std::function<void(settings::frm保守&)>& click) {
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
      t.control().action(ctl::mnu保守タブ, 2), [&](settings::frm保守* w) {
        ready(*w);
        givenHeld(t, hold, letGo, [&] { click(*w); });
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      }));
}
constexpr int kInitColumn = 5;
void noReadying(settings::frm保守&) {}

// 初期化 of T_Work_予約 double-clicked.
void initialiseHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  inMaintenanceHeld(t, hold, letGo, noReadying, [](settings::frm保守& w) {
    EXPECT_TRUE(settingstest::doubleClickTableList(w, QStringLiteral("T_Work_予約"), kInitColumn));
  });
}

// 初期化 of T_勤務表 double-clicked, which opens the panel of the stored
// days; its 初期化 for every member.
void initialiseStoredDaysHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  inMaintenanceHeld(
      t, hold, letGo,
      [](settings::frm保守& w) {
        ASSERT_TRUE(settingstest::doubleClickTableList(w, QStringLiteral("T_勤務表"), kInitColumn));
        qttest::settle();
        w.cmb個人別->setCurrentIndex(0);
      },
      [](settings::frm保守& w) { QTest::mouseClick(w.cmd勤務初期化, Qt::LeftButton); });
}

// 全て初期化.
void initialiseAllHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  inMaintenanceHeld(t, hold, letGo, noReadying, [](settings::frm保守& w) {
    QTest::mouseClick(w.cmd全て初期化, Qt::LeftButton);
  });
}

// The names the holiday grid shows; none when it shows no rows at all.
QStringList holidaysShown(const settings::HolidayTableTab& tab) {
  const auto* model = qobject_cast<qtui::RecordsetModel*>(tab.DataGrid_祝日表->model());
  EXPECT_NE(model, nullptr) << "the holiday grid shows no rows";
  QStringList shown;
  if (model)
    for (int r = 0; r < model->records(); ++r) shown << model->text(r, 1);
  return shown;
}

// The holiday tab of 各種設定: 祝日表アップデート with a file of two holidays
// of 2026, answered OK; the window closed once the other program is done.
void updateHolidaysHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  const QString path = t.folder().path(QStringLiteral("holidays.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("2026/05/04\tみどりの日\r\n2026/05/05\tこどもの日\r\n").toUtf8());
  }
  constexpr int kHolidayTab = 4;
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, kHolidayTab + 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      t.control().action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        auto* tab = dynamic_cast<settings::HolidayTableTab*>(w->tab(kHolidayTab));
        ASSERT_NE(tab, nullptr);
        qttest::whenModal<QFileDialog>([path](QFileDialog* d) {
          d->selectFile(path);
          QMetaObject::invokeMethod(d, "accept");
        });
        givenHeld(t, hold, letGo, [tab] { QTest::mouseClick(tab->cmdUpdate, Qt::LeftButton); });
        // The grid shows what the file holds: the year's holidays as they
        // were, since the update stored nothing.
        const QStringList held = t.rows(QStringLiteral(
            "SELECT 祝日名 FROM T_祝日表 WHERE 日付 >= #2026/01/01# And 日付 <= #2026/12/31#"));
        EXPECT_FALSE(held.isEmpty());
        EXPECT_EQ(holidaysShown(*tab), held);
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      }));
}

// A copy of the sample ward beside it, for the imports.
QString copyOfTheSample(OneBoxForAHeldFile& t) {
  const QString source = t.folder().path(QStringLiteral("インポート元.mde"));
  QFile::remove(source);
  EXPECT_TRUE(QFile::copy(t.folder().sampleWard(), source));
  return source;
}

// 全てインポート from a copy of the sample ward, in 保守.
void importAllHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  const QString source = copyOfTheSample(t);
  importAllTables(t.control(), t.ui(), source, hold);
  letGo();
}

// The import of T_名簿 alone in 保守 from a copy of the sample ward, told
// done; the other program takes the file as the window is closed, while
// the program reads again what the window changed.
void memberTableImportedThenReadHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  const QString source = copyOfTheSample(t);
  qttest::whenShown<settings::frm保守>([&](settings::frm保守* w) {
    w->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    settingstest::importTable(*w, QStringLiteral("T_名簿"));
    qttest::settle();
    hold();
    QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
  });
  t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  t.control().action(ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  t.ui().msgBoxAnswers.clear();
  letGo();
}

// 強制情報更新 of the options menu.
void refreshHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  givenHeld(t, hold, letGo, [&t] { t.control().action(ctl::mnu強制情報更新)->trigger(); });
}

// 各種設定 opened on its first tab, the tab 全勤務データ clicked; the window
// closed once the other program is done.
void rawDataTabHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  constexpr int kRawDataTab = 5;
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      t.control().action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        QTabBar* tabs = w->TabStrip1;
        givenHeld(t, hold, letGo, [tabs] {
          QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kRawDataTab).center());
        });
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      }));
}

// 勤務種別 opened, 保存; the window closed by 閉じる once the other program
// is done, nothing more to store.
void shiftTypesSavedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm勤務種別>(
      t.control().action(ctl::mnu勤務種別), [&](conditions::frm勤務種別* w) {
        givenHeld(t, hold, letGo, [w] { QTest::mouseClick(w->cmd保存, Qt::LeftButton); });
        t.ui().msgBoxAnswers = {ui::vbNo};
        QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
        t.ui().msgBoxAnswers.clear();
      }));
}

// 名簿設定 opened; its close box once the other program is done.
void staffRosterOpenedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  // Watched only while the command runs: the window may not open.
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* window = dynamic_cast<conditions::frm名簿設定*>(top);
          window && window->isVisible()) {
        watch.stop();
        qttest::waitTimersFired(window);
        letGo();
        qttest::closeByTitleBar(window);
        return;
      }
  });
  watch.start();
  hold();
  t.control().action(ctl::mnu名簿設定)->trigger();
  qttest::settle();
  letGo();
}

// 名簿設定 opened on its members, its tab of the groups clicked; the window
// closed once the other program is done.
void staffRosterGroupsTabHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
      t.control().action(ctl::mnu名簿設定), [&](conditions::frm名簿設定* w) {
        QTabBar* tabs = w->TabStrip1;
        givenHeld(t, hold, letGo, [tabs] {
          QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        });
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      }));
}

// In 名簿設定, two members pasted from a spreadsheet (one of them new) by
// "エクセル からの貼り付け", confirmed; the window closed once the other
// program is done.
void membersPastedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
      t.control().action(ctl::mnu名簿設定), [&](conditions::frm名簿設定* w) {
        t.ui().clipboard = QStringLiteral("ID\t氏名\tメモ\r\n101\t青木\t夜勤\r\n301\t新人\t\r\n");
        t.ui().messageWindowAnswers = {QStringLiteral("1")};
        givenHeld(t, hold, letGo, [w] { QTest::mouseClick(w->cmdPaste, Qt::LeftButton); });
        t.ui().messageWindowAnswers.clear();
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      }));
}

// A required combination that the roster not created meets on no day:
// 101 and 102 on 日 together, read in by 強制更新.
void requireAPair(OneBoxForAHeldFile& t) {
  t.changeSample(
      QStringLiteral("INSERT INTO T_Work_組み合せ条件 (No, 勤務, 人数, 条件No, 努力) "
                     "SELECT 6, No, 2, '', 0 FROM T_勤務種別表 WHERE 略称 = '日'"));
  t.changeSample(
      QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub (No, Id) VALUES (6, 101), (6, 102)"));
  t.control().action(ctl::mnu強制情報更新)->trigger();
  qttest::settle();
}

// メンバー組合せ必須チェック of the check menu.
void requiredMembersCheckedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  givenHeld(t, hold, letGo, [&t] { t.control().action(ctl::mnuHissuMember)->trigger(); });
}

// 予約設定 opened from the menu, 希 picked for 110's 1st, 保存 clicked; the
// window closed without storing once the other program is done.
void reservationsSavedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
      t.control().action(ctl::mnu予約勤務), [&](conditions::frm予約勤務* w) {
        pickReservation(w, "110", 1, QStringLiteral("希"));
        givenHeld(t, hold, letGo, [w] { QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton); });
        t.ui().msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
        t.ui().msgBoxAnswers.clear();
      }));
}

// 不可勤務 opened from the menu, 夜 picked for 101's 3rd, 保存 clicked; the
// window closed without storing once the other program is done.
void unavailableSavedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
      t.control().action(ctl::mnu不可勤務), [&](conditions::frm不可勤務* w) {
        const grid::Grid& g = w->grid;
        int row = -1;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
          if (g.text(r, 0).startsWith(QStringLiteral("101 "))) row = r;
        ASSERT_GE(row, 0);
        OneBoxForAHeldFile::pickIntoViewCell(w->flx不可勤務, row, g.fixedCols() + 2,
                                             QStringLiteral("夜"));
        givenHeld(t, hold, letGo, [w] { QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton); });
        t.ui().msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
        t.ui().msgBoxAnswers.clear();
      }));
}

// シフト表読込 of the file menu opened, 「起動時に自動読込」 clicked, the window
// closed by its title bar's close box: the tick is stored as it closes.
void storedMonthsClosedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  const QString key = QStringLiteral("SELECT 最新シフト自動読込 FROM T_設定値");
  const QStringList before = t.rows(key);
  qttest::whenShown<views::frm既存シフト読込>([&](views::frm既存シフト読込* w) {
    qttest::waitTimersFired(w);
    QTest::mouseClick(w->chk最新シフト自動読込, Qt::LeftButton);
    givenHeld(t, hold, letGo, [w] { qttest::closeByTitleBar(w); });
  });
  t.control().action(ctl::mnuシフト表読込)->trigger();
  qttest::settle();
  letGo();
  EXPECT_EQ(t.rows(key), before);
}

// A choice of the roster window's option bar made, the setting `stored`
// reads kept in the file: a list's next item after the one shown picked
// from it, a check box clicked. The roster keeps its widths and font, the
// control shows what it showed, and the file holds what it held.
void rosterChoiceHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo,
                      QWidget* (*control)(views::RosterOptionBar&), const char* stored) {
  views::frmMain* roster = t.roster();
  ASSERT_NE(roster, nullptr);
  QWidget* choice = control(*roster->frMain);
  auto* list = qobject_cast<QComboBox*>(choice);
  auto* box = qobject_cast<QCheckBox*>(choice);
  ASSERT_TRUE(list || box);
  const auto shown = [list, box] {
    return list ? list->currentText() : QString::number(box->isChecked());
  };
  const auto layout = [] {
    const grid::Grid& g = OneBoxForAHeldFile::sheet();
    return QStringLiteral("%1 %2").arg(g.colWidth(g.fixedCols())).arg(g.defaultFontSize());
  };
  const QString before = shown(), laidOut = layout();
  const QStringList held = t.rows(QString::fromUtf8(stored));
  givenHeld(t, hold, letGo, [list, box] {
    if (list)
      qttest::pickFromList(list, list->itemText((list->currentIndex() + 1) % list->count()));
    else
      QTest::mouseClick(box, Qt::LeftButton);
  });
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(layout(), laidOut);
  EXPECT_EQ(t.rows(QString::fromUtf8(stored)), held);
}

void columnWidthPickedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  rosterChoiceHeld(
      t, hold, letGo, [](views::RosterOptionBar& bar) -> QWidget* { return bar.cmb列幅; },
      "SELECT 列幅_シフト FROM T_設定値");
}
void fontSizePickedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  rosterChoiceHeld(
      t, hold, letGo, [](views::RosterOptionBar& bar) -> QWidget* { return bar.cmbFontSize; },
      "SELECT フォントサイズ FROM T_設定値");
}
void lunarDatesTickedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  rosterChoiceHeld(
      t, hold, letGo, [](views::RosterOptionBar& bar) -> QWidget* { return bar.chk旧暦表示; },
      "SELECT 旧暦表示 FROM T_設定値");
}
void highlightTickedHeld(OneBoxForAHeldFile& t, const Hold& hold, const Hold& letGo) {
  rosterChoiceHeld(
      t, hold, letGo, [](views::RosterOptionBar& bar) -> QWidget* { return bar.chkHighLight; },
      "SELECT Excel_Highlight FROM T_基本設定");
}

const HeldCommand kCommands[] = {
    {"Creation", nothingBefore, createHeld},
    {"CreationHeldFromALaterRead", nothingBefore, createHeld, {.statement = "", .nth = 40}},
    {"CreationHeldAtItsRandomSeriesWrittenBack",
     nothingBefore,
     createHeld,
     {.statement = "SET \"乱数系列\"", .atWrites = true},
     "乱数系列"},
    {"StoreAfterACreation", createTheRoster, storeHeld},
    {"StoreAfterACreationHeldFromItsQuestion", createTheRoster, storeHeld, {.answering = "確認"}},
    {"StoreAfterACreationWithAWriteBegunFromItsQuestion",
     createTheRoster,
     storeHeld,
     {.writeBegun = true, .answering = "確認"}},
    {"StoreAfterACreationWithAWriteBegun", createTheRoster, storeHeld, {.writeBegun = true}},
    // The roster stored again as it was: the store writes no day, and the
    // month's conditions, kept anew with it, meet the hold; the box says
    // that the roster stands stored.
    {"StoreOfTheStoredRosterWithAWriteBegun",
     createAndStoreTheRoster,
     storeHeld,
     {.writeBegun = true},
     "条件データ"},
    {"SitePublished", createTheRoster, publishHeld},
    {"SitePublishedHeldWhileItsBuildGoesOn",
     createTheRoster,
     publishHeld,
     {.statement = "FormatDay"}},
    {"ReservationsOpened", nothingBefore, openReservationsHeld},
    {"ReservationsOpenedHeldFromALaterRead",
     nothingBefore,
     openReservationsHeld,
     {.statement = "", .nth = 5}},
    {"ReservationsSaved", nothingBefore, reservationsSavedHeld},
    {"ReservationsSavedWithAWriteBegun",
     nothingBefore,
     reservationsSavedHeld,
     {.writeBegun = true}},
    {"UnavailableDaysSaved", nothingBefore, unavailableSavedHeld},
    {"UnavailableDaysSavedWithAWriteBegun",
     nothingBefore,
     unavailableSavedHeld,
     {.writeBegun = true}},
    {"StoredMonthsClosedWithTheirTickChanged",
     nothingBefore,
     storedMonthsClosedHeld,
     {},
     "起動時に自動読込"},
    {"StoredMonthsClosedWithTheirTickChangedWithAWriteBegun",
     nothingBefore,
     storedMonthsClosedHeld,
     {.writeBegun = true},
     "起動時に自動読込"},
    {"RosterColumnWidthPicked", nothingBefore, columnWidthPickedHeld, {}, "列幅"},
    {"RosterColumnWidthPickedWithAWriteBegun",
     nothingBefore,
     columnWidthPickedHeld,
     {.writeBegun = true},
     "列幅"},
    {"RosterFontSizePickedWithAWriteBegun",
     nothingBefore,
     fontSizePickedHeld,
     {.writeBegun = true},
     "フォント"},
    {"RosterLunarDatesTickedWithAWriteBegun",
     nothingBefore,
     lunarDatesTickedHeld,
     {.writeBegun = true},
     "旧暦表示"},
    {"RosterHighlightTickedWithAWriteBegun",
     nothingBefore,
     highlightTickedHeld,
     {.writeBegun = true},
     "行列ハイライト"},
    {"RosterCellClickedRightAfterReservationsSaved", nothingBefore, saveReservationsThenClickHeld},
    {"RosterCellClickedRightAfterReservationsSavedHeldFromALaterRead",
     nothingBefore,
     saveReservationsThenClickHeld,
     {.statement = "", .nth = 10}},
    {"TableInitialised", nothingBefore, initialiseHeld},
    {"StoredDaysInitialised", nothingBefore, initialiseStoredDaysHeld},
    {"AllInitialised", nothingBefore, initialiseAllHeld},
    {"HolidaysUpdated", nothingBefore, updateHolidaysHeld},
    {"ImportOfAllTables", nothingBefore, importAllHeld},
    {"ImportOfAllTablesWithAWriteBegun", nothingBefore, importAllHeld, {.writeBegun = true}},
    {"ImportOfAllTablesHeldFromTheHolidaysReadAfterIt",
     nothingBefore,
     importAllHeld,
     {.statement = "T_祝日表"},
     "T_祝日表",
     "インポート完了"},
    {"ForcedRefresh", nothingBefore, refreshHeld},
    {"ForcedRefreshHeldFromTheHolidaysRead", nothingBefore, refreshHeld, {.statement = "T_祝日表"}},
    {"ForcedRefreshHeldForTheHolidaysRead",
     nothingBefore,
     refreshHeld,
     {.statement = "T_祝日表", .until = testsupport::HeldUntil::ThatReadFailed}},
    {"RawDataTabClicked", nothingBefore, rawDataTabHeld},
    {"RawDataTabClickedHeldFromALaterRead",
     nothingBefore,
     rawDataTabHeld,
     {.statement = "", .nth = 3}},
    {"ShiftTypesSaved", nothingBefore, shiftTypesSavedHeld},
    {"ShiftTypesSavedWithAWriteBegun", nothingBefore, shiftTypesSavedHeld, {.writeBegun = true}},
    {"ShiftTypesSavedHeldFromAReadAfterTheirWrite",
     nothingBefore,
     shiftTypesSavedHeld,
     {.statement = "", .nth = 12}},
    {"ShiftTypesSavedHeldForOneReadAfterTheirWrite",
     nothingBefore,
     shiftTypesSavedHeld,
     {.statement = "", .nth = 12, .until = testsupport::HeldUntil::ThatReadFailed}},
    {"StaffRosterOpened", nothingBefore, staffRosterOpenedHeld},
    {"StaffRosterGroupsTabClicked", nothingBefore, staffRosterGroupsTabHeld},
    {"StaffRosterGroupsTabClickedHeldFromALaterRead",
     nothingBefore,
     staffRosterGroupsTabHeld,
     {.statement = "", .nth = 2}},
    {"MembersPasted", nothingBefore, membersPastedHeld},
    {"MembersPastedHeldFromTheirConfirmation",
     nothingBefore,
     membersPastedHeld,
     {.answering = "追加・更新確認"}},
    {"MembersPastedWithAWriteBegun", nothingBefore, membersPastedHeld, {.writeBegun = true}},
    // The import stands, and the box of the reload says so.
    {"MemberTableImportedThenReadAgain",
     nothingBefore,
     memberTableImportedThenReadHeld,
     {},
     "「保守」で行った変更はファイルに保存済みです"},
    {"MemberTableImportedThenReadAgainHeldAtTheFileCheckAfterIt",
     nothingBefore,
     memberTableImportedThenReadHeld,
     {.statement = "PRAGMA schema_version"},
     "「保守」で行った変更はファイルに保存済みです"},
    // A finding made of what was read would be shown, in a message window.
    {"RequiredMembersChecked",
     requireAPair,
     requiredMembersCheckedHeld,
     {},
     nullptr,
     nullptr,
     true},
    {"RequiredMembersCheckedHeldForItsFirstRead",
     requireAPair,
     requiredMembersCheckedHeld,
     {.statement = "", .until = testsupport::HeldUntil::ThatReadFailed},
     nullptr,
     nullptr,
     true},
    {"RequiredMembersCheckedHeldFromALaterRead",
     requireAPair,
     requiredMembersCheckedHeld,
     {.statement = "", .nth = 40},
     nullptr,
     nullptr,
     true},
};

// A box the user reads (a question, answered by choosing, is none), or a
// message window where the command's row says so.
struct Box {
  QString title;
  QString text;
};
bool isQuestion(const ui::ScriptedUi::Shown& s) { return (s.style & 7) != ui::vbOKOnly; }
const QString kOpenErrorTitle = QStringLiteral("テーブル／クエリオープンエラー");

// Whether a box says what could not be read or done (a thing named), why
// (another program writing the file) and what to do (try again once it
// has written, or open the window again).
bool saysWhatWhyAndWhatToDo(const Box& b, const char* names = nullptr) {
  const QString& t = b.text;
  const bool what = t.contains(u'・') || t.contains(QStringLiteral("T_")) ||
                    (names && t.contains(QString::fromUtf8(names)));
  const bool why =
      t.contains(QStringLiteral("ほかのプログラム")) && t.contains(QStringLiteral("書き込"));
  const bool whatToDo =
      t.contains(QStringLiteral("もう一度")) || t.contains(QStringLiteral("開き直"));
  return what && why && whatToDo;
}

// The boxes the user read from the `from`-th shown on, but the open error
// boxes, which are counted (all of the run's) in `openErrors`.
std::vector<Box> boxesRead(const ui::ScriptedUi& ui, size_t from = 0, int* openErrors = nullptr,
                           bool windowsToo = false) {
  std::vector<Box> told;
  for (size_t i = 0; i < ui.shown.size(); ++i) {
    const ui::ScriptedUi::Shown& s = ui.shown[i];
    const bool box = s.kind == u"msgBox" && !isQuestion(s);
    if (!box && !(windowsToo && s.kind == u"messageWindow")) continue;
    if (s.title == kOpenErrorTitle) {
      if (openErrors) ++*openErrors;
    } else if (i >= from) {
      told.push_back({s.title, s.text});
    }
  }
  return told;
}
// The boxes, a line each, for a failure's message.
std::string listed(const std::vector<Box>& told) {
  QString lines;
  for (const Box& b : told) lines += b.title + QStringLiteral(" | ") + b.text + u'\n';
  return "told: " + lines.toStdString();
}

TEST_P(OneBoxForAHeldFile, TellsWhatWhyAndWhatToDoInOneBox) {
  const HeldCommand& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  ASSERT_NE(rosterWindow(), nullptr);
  c.prepare(*this);
  qttest::settle();
  size_t from = 0;
  std::optional<testsupport::FailingLoad> heldWhole;
  std::optional<testsupport::HeldForOneRead> heldFromAStatement;
  const auto holdWhole = [&] {
    heldWhole.emplace(c.from.writeBegun ? testsupport::LoadFailure::WriteBegunDuringLoad
                                        : testsupport::LoadFailure::HeldDuringLoad,
                      m_folder.sampleWard(), QString());
  };
  const auto holdAtTheAnswer = [&](const ui::ScriptedUi::Shown& box) {
    const QString question = c.from.answering ? QString::fromUtf8(c.from.answering) : QString();
    if (!question.isEmpty() && !heldWhole &&
        (box.title == question || (box.kind == u"messageWindow" && box.text.contains(question))))
      holdWhole();
  };
  m_ui->onMsgBox = [&](const ui::ScriptedUi::Shown& box) {
    holdAtTheAnswer(box);
    qttest::showModalBox(box);
  };
  m_ui->onMessageWindow = holdAtTheAnswer;
  // The hold follows the program's connection when it opens it anew.
  m_ui->onDoEvents = [&heldFromAStatement] {
    if (heldFromAStatement) heldFromAStatement->follow();
  };
  c.give(
      *this,
      [&] {
        from = m_ui->shown.size();
        if (c.from.answering) return;
        if (!c.from.statement) {
          holdWhole();
          return;
        }
        ASSERT_EQ(db::CnOpen(), 0);
        heldFromAStatement.emplace(db::Cn(), c.from.nth, std::function<void()>{},
                                   QString::fromUtf8(c.from.statement), std::function<bool()>{},
                                   c.from.until);
        if (c.from.atWrites) heldFromAStatement->alsoAtWrites();
      },
      [&] {
        if (c.from.answering) {
          EXPECT_TRUE(heldWhole.has_value()) << "no question " << c.from.answering;
        }
        heldWhole.reset();
        if (heldFromAStatement) {
          EXPECT_TRUE(heldFromAStatement->met())
              << "the command ran " << heldFromAStatement->reads() << " statements";
          heldFromAStatement.reset();
        }
      });
  m_ui->onDoEvents = nullptr;
  if (HasFatalFailure()) return;
  qttest::settle();
  m_ui->onMsgBox = nullptr;
  m_ui->onMessageWindow = nullptr;

  int openErrors = 0;
  std::vector<Box> told = boxesRead(*m_ui, from, &openErrors, c.windowsToo);
  SCOPED_TRACE(listed(told));
  EXPECT_EQ(openErrors, 0);
  if (c.doneBefore && !told.empty()) {
    EXPECT_EQ(told.front().text, QString::fromUtf8(c.doneBefore));
    told.erase(told.begin());
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(saysWhatWhyAndWhatToDo(told[0], c.names));
  // The file is sound: waiting is all it takes.
  EXPECT_FALSE(told[0].text.contains(QStringLiteral("復元")));
  EXPECT_FALSE(told[0].text.contains(QStringLiteral("待っても")));
  if (c.names) {
    EXPECT_TRUE(told[0].text.contains(QString::fromUtf8(c.names)));
  }
}

using HeldBetweenTwoClicks = SampleWardProgram;

// Runs `step` from the event loop once no modal box is up, while `window`
// lives: a click of the user's own command.
void whenNoBox(QWidget* window, std::function<void()> step) {
  auto* timer = new QTimer(window);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
    if (QApplication::activeModalWidget()) return;
    timer->stop();
    timer->deleteLater();
    step();
  });
  timer->start();
}

// 勤務種別's 保存 while another program writes the file, and again once it
// has written: the first tells in one box what was not stored, why and
// what to do; the second stores and says so, and nothing says the window
// read nothing.
TEST_F(HeldBetweenTwoClicks, ShiftTypesSavedTellOnceThenSaveDone) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  m_ui->onMsgBox = qttest::showModalBox;
  bool closed = false;
  qttest::whenShown<conditions::frm勤務種別>([&](conditions::frm勤務種別* w) {
    m_ui->shown.clear();
    {
      const testsupport::FailingLoad held(testsupport::LoadFailure::HeldDuringLoad,
                                          m_folder.sampleWard(), QString());
      QTest::mouseClick(w->cmd保存, Qt::LeftButton);
      qttest::settle();
    }
    // Each click a command of its own, given by the window's loop once no
    // box is up.
    whenNoBox(w, [this, w, &closed] {
      QTest::mouseClick(w->cmd保存, Qt::LeftButton);
      whenNoBox(w, [this, w, &closed] {
        m_ui->onMsgBox = nullptr;
        QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
        closed = true;
      });
    });
  });
  m_window->action(ctl::mnu勤務種別)->trigger();
  qttest::settle();
  m_ui->onMsgBox = nullptr;
  ASSERT_TRUE(closed);
  const std::vector<Box> told = boxesRead(*m_ui);
  SCOPED_TRACE(listed(told));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(saysWhatWhyAndWhatToDo(told[0]));
  EXPECT_EQ(told[1].text, QStringLiteral("保存完了"));
}

// In 各種設定, a weight of シフト作成時設定 typed key by key; the tab
// 全勤務データ clicked while another program has begun a write of the file:
// one box says the entry was not stored, and the tab stays shown with it.
// Clicked again once that program has written, the tab changes and the
// entry is stored.
TEST_F(HeldBetweenTwoClicks, ASettingsTabKeepsAnEntryItCouldNotStore) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  namespace k = db::keys::T_基本設定;
  constexpr int kCreationTab = 1, kRawDataTab = 5;
  db::SetDt(k::荷重_総勤務日数_今期, 77);
  db::SetDt(k::動作設定タブNo, kCreationTab + 1);
  m_ui->onMsgBox = qttest::showModalBox;
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        QLineEdit* field = nullptr;
        QWidget* keys = settingstest::selectFirstWeight(w, field);
        QTest::keyClicks(keys, QStringLiteral("50"));
        m_ui->shown.clear();
        QTabBar* tabs = w->TabStrip1;
        {
          const testsupport::FailingLoad held(testsupport::LoadFailure::WriteBegunDuringLoad,
                                              m_folder.sampleWard(), QString());
          QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kRawDataTab).center());
          qttest::settle();
          EXPECT_EQ(w->currentTab(), kCreationTab);
          EXPECT_EQ(field->text(), QStringLiteral("50"));
        }
        EXPECT_EQ(db::GetDt(k::荷重_総勤務日数_今期).toString(), QStringLiteral("77"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kRawDataTab).center());
        qttest::settle();
        EXPECT_EQ(w->currentTab(), kRawDataTab);
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      }));
  m_ui->onMsgBox = nullptr;
  EXPECT_EQ(db::GetDt(k::荷重_総勤務日数_今期).toString(), QStringLiteral("50"));
  const std::vector<Box> told = boxesRead(*m_ui);
  SCOPED_TRACE(listed(told));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(saysWhatWhyAndWhatToDo(told[0]));
}

// The settings window closed while another program has begun a write and
// an entry of シフト作成時設定 waits to be stored: by either 閉じる or the
// close box, one question says what was not stored and why. 「いいえ」 keeps
// the window and the entry, stored by the next close once that program has
// written; 「はい」 closes it storing nothing.
struct HeldClose {
  const char* name;
  int answer;
  std::function<void(settings::frm動作設定*)> close;
};
void PrintTo(const HeldClose& c, std::ostream* os) { *os << c.name; }

class SettingsClosedWhileHeld : public SampleWardProgram,
                                public testing::WithParamInterface<HeldClose> {};

TEST_P(SettingsClosedWhileHeld, AsksWhetherToLetTheEntryGo) {
  const HeldClose& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  namespace k = db::keys::T_基本設定;
  constexpr int kCreationTab = 1;
  db::SetDt(k::荷重_総勤務日数_今期, 77);
  db::SetDt(k::動作設定タブNo, kCreationTab + 1);
  bool closedWhileHeld = false;
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        const QPointer<settings::frm動作設定> alive(w);
        QLineEdit* field = nullptr;
        QWidget* keys = settingstest::selectFirstWeight(w, field);
        QTest::keyClicks(keys, QStringLiteral("50"));
        m_ui->shown.clear();
        m_ui->msgBoxAnswers = {c.answer};
        {
          const testsupport::FailingLoad held(testsupport::LoadFailure::WriteBegunDuringLoad,
                                              m_folder.sampleWard(), QString());
          c.close(w);
          qttest::settle();
          closedWhileHeld = !alive || !w->isVisible();
        }
        if (closedWhileHeld) return;
        EXPECT_EQ(w->currentTab(), kCreationTab);
        EXPECT_EQ(field->text(), QStringLiteral("50"));
        c.close(w);
      }));
  EXPECT_EQ(closedWhileHeld, c.answer == ui::vbYes);
  EXPECT_EQ(db::GetDt(k::荷重_総勤務日数_今期).toString(),
            c.answer == ui::vbYes ? QStringLiteral("77") : QStringLiteral("50"));
  const QStringList asked = m_ui->texts(QStringLiteral("msgBox"));
  SCOPED_TRACE(asked.join(u'\n').toStdString());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("・このタブの入力")));
  EXPECT_TRUE(asked[0].contains(QStringLiteral("ほかのプログラムがこのファイルに書き込み中")));
  EXPECT_TRUE(asked[0].contains(QStringLiteral("保存せずに閉じますか")));
}

const HeldClose kHeldCloses[] = {
    {"TopCloseButtonAnsweredNo", ui::vbNo,
     [](settings::frm動作設定* w) { QTest::mouseClick(w->cmdClose[0], Qt::LeftButton); }},
    {"BottomCloseButtonAnsweredNo", ui::vbNo,
     [](settings::frm動作設定* w) { QTest::mouseClick(w->cmdClose[1], Qt::LeftButton); }},
    {"CloseBoxAnsweredNo", ui::vbNo, [](settings::frm動作設定* w) { w->close(); }},
    {"TopCloseButtonAnsweredYes", ui::vbYes,
     [](settings::frm動作設定* w) { QTest::mouseClick(w->cmdClose[0], Qt::LeftButton); }},
    {"CloseBoxAnsweredYes", ui::vbYes, [](settings::frm動作設定* w) { w->close(); }},
};
INSTANTIATE_TEST_SUITE_P(WaysOut, SettingsClosedWhileHeld, testing::ValuesIn(kHeldCloses),
                         [](const testing::TestParamInfo<HeldClose>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Commands, OneBoxForAHeldFile, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<HeldCommand>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace apptest
