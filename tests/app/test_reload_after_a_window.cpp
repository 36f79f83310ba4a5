// The reload after a settings window that another program's write keeps
// from reading: its box says that what the window changed is in the file
// only when the window stored something. A click into 祝日表 and a row
// typed there and let go at the close store nothing; a holiday stored
// does.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTableView>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "db/settings_store.h"
#include "settings/data_tab_fixture.h"
#include "settings/holiday_table_tab.h"
#include "settings/operation_settings_window.h"
#include "support/failed_loads.h"

namespace apptest {
namespace {

using namespace Qt::StringLiterals;

struct ReloadCase {
  const char* name;
  bool typed;   // a row typed (else only a click into the grid)
  bool stored;  // the row left (stored) before the hold, else let go at the close
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class ReloadAfterAWindow : public SampleWardProgram,
                           public testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadAfterAWindow, NamesOnlyWhatTheWindowStored) {
  const ReloadCase& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 5);
  std::optional<testsupport::FailingLoad> held;
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* w) {
        QTableView* grid = dynamic_cast<settings::HolidayTableTab*>(w->tab(4))->DataGrid_祝日表;
        grid->setFocus();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        if (c.typed) {
          grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
          settingstest::typeText(grid, u"2026/06/16"_s);
          settingstest::typeKey(grid, Qt::Key_Tab);
          settingstest::typeText(grid, u"テスト日"_s);
          if (c.stored) {
            settingstest::typeKey(grid, Qt::Key_Return);
            settingstest::typeKey(grid, Qt::Key_Down);
          }
          qttest::settle();
        }
        m_ui->shown.clear();
        held.emplace(testsupport::LoadFailure::HeldDuringLoad, m_folder.sampleWard(), QString());
        // The row let go, when one is held.
        m_ui->msgBoxAnswers = {ui::vbYes};
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      }));
  qttest::settle();
  held.reset();
  const QString said = m_ui->texts("msgBox").join(u'\n');
  EXPECT_TRUE(said.contains(u"読み込め"_s)) << said.toStdString();
  EXPECT_EQ(said.contains(u"で行った変更はファイルに保存済みです"_s), c.stored)
      << said.toStdString();
  EXPECT_EQ(rows(u"SELECT 祝日名 FROM T_祝日表 WHERE 日付 = #2026/06/16#"_s),
            c.stored ? QStringList{u"テスト日"_s} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Windows, ReloadAfterAWindow,
                         testing::Values(ReloadCase{"ClickedOnly", false, false},
                                         ReloadCase{"RowTypedAndLetGo", true, false},
                                         ReloadCase{"RowStored", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
