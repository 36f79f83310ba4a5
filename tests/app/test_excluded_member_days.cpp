// A member left out of the roster by "除外" keeps the stored days: May of
// the sample ward created and stored, 清水 (120) set to 除外 -1 in the staff
// roster window, and May stored again by each way a user stores it. The
// store replaces the days of the nineteen members on the roster and keeps
// 120's as they were.

#include <gtest/gtest.h>

#include <optional>

#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "db/file_peek.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;
using conditions::frm名簿設定;

// The stored days of May 2026, "ID|date|shift", of one member or of all.
QString mayRows(const QString& id = QString()) {
  return QStringLiteral(
             "SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 BETWEEN '2026-05-01' AND "
             "'2026-05-31 99'%1 ORDER BY ID, 日付")
      .arg(id.isEmpty() ? QString() : QStringLiteral(" AND ID = ") + id);
}

// How May is stored again once 120 is left out.
enum class Store { Menu, CloseAnsweringYes, SampleCopy, NewCreation };
struct StoreCase {
  const char* name;
  Store how;
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class ExcludedMember : public apptest::SampleWardProgram,
                       public ::testing::WithParamInterface<StoreCase> {
 protected:
  // 除外 of 120, the last row of the member page, typed -1 and Enter; the
  // window closed with 閉じる.
  void leaveOut120() {
    EXPECT_TRUE(qttest::useOpenedWindow<frm名簿設定>(
        m_window->action(ctl::mnu名簿設定), [](frm名簿設定* window) {
          const int row = window->model()->records() - 1;
          ASSERT_EQ(window->model()->text(row, membercol::ID), "120");
          apptest::typeIntoCell(window->DataGrid_名簿, row, membercol::除外, "-1");
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
};

TEST_P(ExcludedMember, KeepsTheStoredDaysThroughEveryStore) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  const QStringList stored = rows(mayRows());
  ASSERT_EQ(stored.size(), 20 * 31);
  const QStringList kept = rows(mayRows("120"));
  ASSERT_EQ(kept.size(), 31);

  leaveOut120();
  ASSERT_EQ(rows("SELECT 除外 FROM T_名簿 WHERE ID = 120"), QStringList{"True"});
  ASSERT_EQ(model::period().Member_Cnt, 19);

  m_ui->shown.clear();
  switch (GetParam().how) {
    case Store::Menu:
      storeByMenu();
      break;
    case Store::CloseAnsweringYes: {
      views::frmMain* roster = rosterWindow();
      ASSERT_NE(roster, nullptr);
      pickIntoCell(roster, QStringLiteral("佐藤"), 2, QStringLiteral("遅"));
      ASSERT_NE(shell::state().ShiftUnsaved, 0);
      // 保存確認: はい; the store's questions: OK.
      m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK};
      m_window->button(ctl::cmd閉じる)->click();
      qttest::settle();
      ASSERT_TRUE(m_ui->titles("msgBox").contains("保存確認"));
      EXPECT_EQ(rows("SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 = '2026-05-02'"),
                QStringList{"3"});
      break;
    }
    case Store::SampleCopy: {
      const QString copy = apptest::saveAsSample(*m_window);
      ASSERT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
      EXPECT_EQ(db::PeekText(copy,
                             "SELECT COUNT(*) FROM T_勤務表 WHERE ID = 120 AND 日付 >= "
                             "'2026-05-01'"),
                std::optional<QString>("31"));
      break;
    }
    case Store::NewCreation:
      create();
      storeByMenu();
      break;
  }
  ASSERT_EQ(shell::state().ShiftUnsaved, 0);
  // Every question the store asked names no day of 120's as going.
  for (const QString& text : m_ui->texts("msgBox"))
    EXPECT_FALSE(text.contains("120")) << text.toStdString();

  EXPECT_EQ(rows(mayRows("120")), kept);
  EXPECT_EQ(rows(mayRows()).size(), 20 * 31);
  EXPECT_EQ(rows("SELECT COUNT(DISTINCT ID) FROM T_勤務表 WHERE 日付 BETWEEN '2026-05-01' AND "
                 "'2026-05-31 99'"),
            QStringList{"20"});
  // April, stored with the sample, as it was.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 < '2026-05-01'"),
            QStringList{QString::number(20 * 30)});
}

INSTANTIATE_TEST_SUITE_P(Ways, ExcludedMember,
                         ::testing::Values(StoreCase{"Menu", Store::Menu},
                                           StoreCase{"CloseAnsweringYes", Store::CloseAnsweringYes},
                                           StoreCase{"SampleCopy", Store::SampleCopy},
                                           StoreCase{"NewCreation", Store::NewCreation}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
