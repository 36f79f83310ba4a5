// The settings window's tabs, the website dialog, the optimiser weights,
// the maintenance window, the tally window, the best-candidate list, the
// report sheets and the stored-months window in the table of windows whose
// load fails; and the maintenance tools whose reads or writes fail.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "app/control_names.h"
#include "app/failed_read_windows.h"
#include "generator/best_list.h"
#include "qtui/grid_view.h"
#include "qtui/table_windows.h"
#include "reports/tally_window.h"
#include "reports/website_dialog.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "support/other_writer.h"
#include "views/best_shift_list_window.h"
#include "views/frm_main.h"
#include "views/optimize_weights_window.h"
#include "views/report_sheets.h"
#include "views/roster_option_bar.h"

namespace apptest {
namespace {

using testsupport::LoadFailure;

// Every table the settings window's tabs and their leave steps write.
const QStringList kSettingsTables = {
    QStringLiteral("T_PrimeData"),    QStringLiteral("T_基本設定"), QStringLiteral("T_設定値"),
    QStringLiteral("T_書式_画面"),    QStringLiteral("T_休日"),     QStringLiteral("T_休日リスト"),
    QStringLiteral("T_休平日要人数"), QStringLiteral("T_祝日表"),   QStringLiteral("T_勤務表"),
    QStringLiteral("T_動作_間")};

// The scripted services the fixture installed.
ui::ScriptedUi& scripted() { return dynamic_cast<ui::ScriptedUi&>(ui::services()); }

// A creation that keeps the best candidates, answered as a user does: the
// best one restored, its list left open.
void bestRun(SampleWardProgram& program) {
  views::InstallBestShiftListWindow();
  app::frm勤務管理& control = program.controlWindow();
  if (!control.action(app::ctl::mnuBestShift)->isChecked())
    control.action(app::ctl::mnuBestShift)->trigger();
  db::SetDt(db::keys::T_設定値::作成時間上限, 1);
  scripted().msgBoxAnswers.clear();
  control.button(app::ctl::cmd勤務表作成)->click();
  qttest::settle();
  ASSERT_NE(views::bestShiftListWindow(), nullptr);
}

// A click on the tab of that index, as the user switches tabs.
void clickTab(QTabBar* bar, int index) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  qttest::settle();
}

// Opens the window of type W by the control window's menu item and uses it
// as soon as it is up (a window that closes itself is used before it goes).
template <typename W>
auto byMenu(QStringView item, int index = -1) {
  return [item = item.toString(), index](SampleWardProgram& program,
                                         const std::function<void(QWidget*)>& use) {
    qttest::whenShown<W>([use](W* window) { use(window); });
    program.controlWindow().action(item, index)->trigger();
    qttest::settle();
  };
}

// The settings window opened from the menu, then the tab of that index
// clicked while the file is still held: its load fails as the opening did.
auto settingsTab(int tab) {
  return [tab](SampleWardProgram& program, const std::function<void(QWidget*)>& use) {
    qttest::whenShown<settings::frm動作設定>([tab, use](settings::frm動作設定* window) {
      qttest::waitTimersFired(window);
      if (tab != window->currentTab()) clickTab(window->TabStrip1, tab);
      EXPECT_EQ(window->currentTab(), tab);
      EXPECT_FALSE(window->page(tab)->isEnabled());
      use(window);
    });
    program.controlWindow().action(app::ctl::mnu作成日設定)->trigger();
    qttest::settle();
  };
}

WayOut settingsTabChange() {
  return {"TabChange", [](QWidget* w) {
            auto* window = static_cast<settings::frm動作設定*>(w);
            clickTab(window->TabStrip1, window->currentTab() == 0 ? 1 : 0);
          }};
}

// A window that goes by itself after telling: waited for.
WayOut closesItself() {
  return {"ClosesItself", [](QWidget* w) {
            QPointer<QWidget> window(w);
            qttest::waitUntil([&window] { return !window || !window->isVisible(); },
                              "the window to close itself");
          }};
}

const std::vector<FailedLoadWindow> kWindows = [] {
  std::vector<FailedLoadWindow> rows;
  const char* const tabNames[] = {"SettingsDateTab",         "SettingsCreationTab",
                                  "SettingsFormatTab",       "SettingsHolidayRulesTab",
                                  "SettingsHolidayTableTab", "SettingsRawDataTab",
                                  "SettingsCustomizeTab"};
  // The settings window reads no saved query: the file held only.
  for (int tab = 0; tab < 7; ++tab)
    rows.push_back(
        {tabNames[tab],
         QString(),
         kSettingsTables,
         settingsTab(tab),
         {clickButton("Close", QStringLiteral("閉じる")), closeBox(), settingsTabChange()}});
  rows.push_back({"WebsiteDialog",
                  QString(),
                  {QStringLiteral("T_保守")},
                  byMenu<reports::frm公開用HTML作成>(app::ctl::mnuCreateHtml),
                  {clickButton("Close", QStringLiteral("閉じる")), closeBox()}});
  rows.push_back({"OptimiserWeights",
                  QString(),
                  {QStringLiteral("T_基本設定")},
                  byMenu<views::frm最適化荷重設定>(app::ctl::mnuOptimize, 0),
                  {clickButton("Cancel", QStringLiteral("キャンセル")),
                   clickButton("Start", QStringLiteral("最適化(勤務交換)")),
                   clickButton("Defaults", QStringLiteral("既定値")), closeBox()}});
  rows.push_back(
      {"Maintenance",
       QString(),
       {QStringLiteral("T_TableList"), QStringLiteral("T_ColorPalette"),
        QStringLiteral("T_プログラム設定値"), QStringLiteral("T_名簿"), QStringLiteral("T_勤務表")},
       byMenu<settings::frm保守>(app::ctl::mnu保守タブ, 2),
       {closesItself(), clickButton("Close", QStringLiteral("閉じる")), closeBox()}});
  rows.push_back({"TallyWindow",
                  QStringLiteral("Q_日別要員"),
                  {QStringLiteral("T_設定値"), QStringLiteral("T_勤務表")},
                  byMenu<reports::frm集計>(app::ctl::mnu集計表),
                  {clickButton("Close", QStringLiteral("閉じる")),
                   {"TabChange", [](QWidget* w) {
                      auto* tally = static_cast<reports::frm集計*>(w);
                      clickTab(tally->TabStrip1->tabBar(), 1);
                    }}}});
  // The report sheets read no saved query: the roster window's 集計表
  // opens the time-band sheet and waits (pumping events) until it goes.
  rows.push_back({"ReportSheet",
                  QString(),
                  {QStringLiteral("T_書式_画面")},
                  [](SampleWardProgram& program, const std::function<void(QWidget*)>& use) {
                    auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
                    ASSERT_NE(roster, nullptr);
                    qttest::whenShown<views::frmSheet_時間帯表>(
                        [use](views::frmSheet_時間帯表* sheet) { use(sheet); });
                    (void)program;
                    scripted().onDoEvents = [] { QCoreApplication::processEvents(); };
                    QTest::mouseClick(roster->frMain->cmdSheet_syukei, Qt::LeftButton);
                    scripted().onDoEvents = {};
                    qttest::settle();
                  },
                  {clickButton("BackToRoster", QStringLiteral("シフト表に戻る")), closeBox()}});
  // The best-candidate list reads no saved query; its load is the mode of
  // its figures, read again when the user picks the other mode.
  rows.push_back({"BestCandidateList",
                  QString(),
                  {QStringLiteral("T_設定値")},
                  [](SampleWardProgram&, const std::function<void(QWidget*)>& use) {
                    views::frmベストシフトリスト* list = views::bestShiftListWindow();
                    ASSERT_NE(list, nullptr);
                    QTest::mouseClick(list->OptVar[list->mode() == 0 ? 1 : 0], Qt::LeftButton);
                    use(list);
                  },
                  {clickButton("Close", QStringLiteral("閉じる")), closeBox()},
                  bestRun});
  return rows;
}();

INSTANTIATE_TEST_SUITE_P(SettingsWindows, WindowWhoseLoadFails,
                         testing::ValuesIn(failedLoadCases(kWindows)), failedLoadCaseName);

// The maintenance window on the sample ward, its reads or writes failing
// while another program holds or reads the file.
class MaintenanceThatFails : public SampleWardProgram {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    if (HasFatalFailure()) return;
    startAndOpenTheSample();
  }
  // The window opened on its table list, `use` run in it, then 閉じる.
  void inMaintenance(const std::function<void(settings::frm保守*)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
        m_window->action(app::ctl::mnu保守タブ, 2), [&](settings::frm保守* w) {
          w->resize(1000, 700);
          qttest::settle();
          use(w);
          QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
        }));
  }
  // A double click on the table list's cell of `table` in column `col`.
  static void doubleClick(settings::frm保守* w, const QString& table, int col) {
    int row = -1;
    for (int r = 1; r < w->tableList.rows(); ++r)
      if (w->tableList.text(r, 1) == table) row = r;
    ASSERT_GT(row, 0) << table.toStdString();
    w->flx_TableList->refresh();
    const QRect rect = w->flx_TableList->cellRect(row, col);
    ASSERT_FALSE(rect.isEmpty()) << row << ", " << col;
    QTest::mouseClick(w->flx_TableList->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(w->flx_TableList->viewport(), Qt::LeftButton, {}, rect.center());
    qttest::settle();
  }
  QStringList told() { return m_ui->texts(QStringLiteral("msgBox")); }
  QString file() const { return m_folder.sampleWard(); }
};

constexpr int kInitColumn = 5;
constexpr int kNameColumn = 1;

// 初期化 of a table that another program keeps from being written: the box
// names the table and says it failed; the members and their planned days
// off read back as they were, and nothing says 完了.
TEST_F(MaintenanceThatFails, InitialisingATableThatCannotBeWrittenSaysItFailed) {
  const QStringList tables = {QStringLiteral("T_名簿"), QStringLiteral("T_Work_予定休み数")};
  const QStringList before = testsupport::tableRows(file(), tables);
  inMaintenance([&](settings::frm保守* w) {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK};
    const testsupport::OtherWriter reader(file(), "BEGIN; SELECT count(*) FROM T_名簿");
    doubleClick(w, QStringLiteral("T_名簿"), kInitColumn);
    m_ui->msgBoxAnswers.clear();
  });
  const QStringList texts = told();
  EXPECT_TRUE(texts.filter(QStringLiteral("完了")).isEmpty()) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts.filter(QStringLiteral("「T_名簿」を初期化できませんでした。")).size(), 1)
      << texts.join(u'\n').toStdString();
  EXPECT_EQ(testsupport::tableRows(file(), tables), before);
}

// 全て初期化 that cannot write: stopped, said so once, nothing kept.
TEST_F(MaintenanceThatFails, InitialisingEverythingThatCannotBeWrittenKeepsEverything) {
  const QStringList tables = {QStringLiteral("T_名簿"),      QStringLiteral("T_勤務種別表"),
                              QStringLiteral("T_Work_予約"), QStringLiteral("T_設定値"),
                              QStringLiteral("T_PrimeData"), QStringLiteral("T_勤務表")};
  const QStringList before = testsupport::tableRows(file(), tables);
  inMaintenance([&](settings::frm保守* w) {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    const testsupport::OtherWriter reader(file(), "BEGIN; SELECT count(*) FROM T_名簿");
    QTest::mouseClick(w->cmd全て初期化, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  });
  const QStringList texts = told();
  EXPECT_TRUE(texts.filter(QStringLiteral("初期化を完了しました")).isEmpty())
      << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts.filter(QStringLiteral("何も初期化していません。")).size(), 1)
      << texts.join(u'\n').toStdString();
  EXPECT_EQ(testsupport::tableRows(file(), tables), before);
}

// 設定値の初期化 of the control window that cannot write: said so, the
// settings as they were.
TEST_F(MaintenanceThatFails, ResettingTheSettingsThatCannotBeWrittenKeepsThem) {
  const QStringList tables = {QStringLiteral("T_設定値"), QStringLiteral("T_基本設定"),
                              QStringLiteral("T_PrimeData")};
  const QStringList before = testsupport::tableRows(file(), tables);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  {
    const testsupport::OtherWriter reader(file(), "BEGIN; SELECT count(*) FROM T_設定値");
    m_window->action(app::ctl::mnu設定値の初期化)->trigger();
    qttest::settle();
  }
  m_ui->msgBoxAnswers.clear();
  const QStringList texts = told();
  EXPECT_TRUE(texts.filter(QStringLiteral("完了")).isEmpty()) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts.filter(QStringLiteral("設定値を初期化できませんでした。")).size(), 1)
      << texts.join(u'\n').toStdString();
  EXPECT_EQ(testsupport::tableRows(file(), tables), before);
}

// A table opened from the list while the file is held is not offered for
// editing: its rows would read as none.
TEST_F(MaintenanceThatFails, ATableThatCannotBeReadIsNotOpenedForEditing) {
  inMaintenance([&](settings::frm保守* w) {
    m_ui->shown.clear();
    bool editorShown = false;
    QTimer::singleShot(0, [&editorShown] {
      if (auto* editor =
              dynamic_cast<qtui::TableEditorWindow*>(QApplication::activeModalWidget())) {
        editorShown = true;
        editor->reject();
      }
    });
    {
      testsupport::FailingLoad held(LoadFailure::HeldDuringLoad, file(), {});
      doubleClick(w, QStringLiteral("T_名簿"), kNameColumn);
    }
    qttest::settle();
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(told().filter(QStringLiteral("読み込めませんでした")).size(), 1)
        << told().join(u'\n').toStdString();
  });
}

// The stored-roster panel whose member list cannot be read would offer
// only "*", every member: it is not opened.
TEST_F(MaintenanceThatFails, TheShiftDataPanelIsNotOpenedOnAMemberListThatCannotBeRead) {
  inMaintenance([&](settings::frm保守* w) {
    m_ui->shown.clear();
    {
      testsupport::FailingLoad held(LoadFailure::HeldDuringLoad, file(), {});
      doubleClick(w, QStringLiteral("T_勤務表"), kInitColumn);
    }
    EXPECT_FALSE(w->fr勤務データ->isVisible());
    EXPECT_TRUE(w->flx_TableList->isEnabled());
    EXPECT_EQ(told().filter(QStringLiteral("読み込めませんでした")).size(), 1)
        << told().join(u'\n').toStdString();
  });
}

// A tab whose load failed while the opening read well: told, shown for no
// editing; once the file is free, showing it again reads it, and it is
// edited as ever.
TEST_F(MaintenanceThatFails, ASettingsTabThatFailedIsReadAgainWhenShownAgain) {
  constexpr int kHolidayRules = 3;
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        EXPECT_TRUE(w->page(w->currentTab())->isEnabled());
        m_ui->shown.clear();
        {
          testsupport::FailingLoad held(LoadFailure::HeldDuringLoad, file(), {});
          clickTab(w->TabStrip1, kHolidayRules);
        }
        EXPECT_EQ(told().filter(QStringLiteral("読み込めませんでした")).size(), 1)
            << told().join(u'\n').toStdString();
        EXPECT_FALSE(w->page(kHolidayRules)->isEnabled());
        clickTab(w->TabStrip1, 0);
        EXPECT_TRUE(w->page(0)->isEnabled());
        clickTab(w->TabStrip1, kHolidayRules);
        EXPECT_TRUE(w->page(kHolidayRules)->isEnabled());
        EXPECT_EQ(told().filter(QStringLiteral("読み込めませんでした")).size(), 1)
            << told().join(u'\n').toStdString();
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      }));
}

// Pictures of the windows whose load failed, with the box that says so
// shown for real, when pictures are asked for (TESSALY_SHOT_DIR).
class FailedLoadPictures : public SampleWardProgram,
                           public testing::WithParamInterface<const FailedLoadWindow*> {};

TEST_P(FailedLoadPictures, ShowTheBoxAndTheWindow) {
  if (qttest::shotFolder().isEmpty()) GTEST_SKIP() << "no pictures asked for";
  const FailedLoadWindow& row = *GetParam();
  startAndOpenTheSample();
  if (row.prepare) row.prepare(*this);
  const QString name = QStringLiteral("failed_load_") + QString::fromUtf8(row.name);
  int boxes = 0;
  m_ui->onMsgBox = [&](const ui::ScriptedUi::Shown& shown) {
    if (!shown.text.contains(QStringLiteral("読み込めませんでした"))) return;
    QMessageBox box(QMessageBox::Warning, shown.title, shown.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    qttest::whenModal<QMessageBox>([&](QMessageBox* up) {
      qttest::settle();
      qttest::saveShot(qttest::screenShot(), name + QStringLiteral("_box%1").arg(++boxes));
      QTest::keyClick(up, Qt::Key_Return);
    });
    box.exec();
  };
  testsupport::FailingLoad failing(LoadFailure::HeldDuringLoad, m_folder.sampleWard(), {});
  row.open(*this, [&](QWidget* opened) {
    QPointer<QWidget> window(opened);
    failing.loadDone();
    m_ui->onMsgBox = {};
    if (window && window->isVisible()) {
      qttest::settle();
      qttest::saveShot(window, name);
      qttest::closeByTitleBar(window);
    }
    qttest::settle();
  });
  m_ui->onMsgBox = {};
  EXPECT_GT(boxes, 0);
}

std::vector<const FailedLoadWindow*> pictured() {
  std::vector<const FailedLoadWindow*> rows;
  for (const FailedLoadWindow& w : kWindows) rows.push_back(&w);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Windows, FailedLoadPictures, testing::ValuesIn(pictured()),
                         [](const testing::TestParamInfo<const FailedLoadWindow*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
}  // namespace apptest
