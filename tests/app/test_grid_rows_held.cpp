// A new row typed into a grid of a window (祝日表 and 全勤務データ of
// 各種設定, the members and the groups of 名簿設定, 保守's table window of
// the stored roster), its last cell still in its editor, while another
// program has begun a write of the file. Leaving the row (↓) tells in one
// box what was not stored, why and what to do, and keeps the row; the
// window's close (閉じる or the close box) asks whether to close without
// it, as the tab's fields are asked about: はい closes the window and
// stores nothing, いいえ keeps the window and the row, which the next close
// stores once the other program has written.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "conditions/staff_roster_window.h"
#include "db/settings_store.h"
#include "qtui/recordset_model.h"
#include "settings/data_tab_fixture.h"
#include "settings/holiday_table_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/raw_data_tab.h"
#include "settings/table_viewer_driver.h"
#include "support/failed_loads.h"

namespace apptest {
namespace {

namespace ctl = app::ctl;
using namespace Qt::StringLiterals;

constexpr int kTableNameColumn = 1;

// A window of a grid, open: the grid, and its ways out.
struct GridWindow {
  QWidget* window;
  QTableView* grid;
  QPushButton* closeButton;
};

struct HeldGrid {
  const char* name;
  // Opens the window, runs `use` in it with its grid; `use` closes it.
  std::function<void(app::frm勤務管理&, const std::function<void(const GridWindow&)>&)> open;
  // The cells of the new row, from the first typed, one Tab apart.
  int firstColumn;
  QStringList typed;
  // What the file holds of the row, read back: empty when it is not stored.
  QString stored;
  QString expected;
  bool closeButton = true;
};

enum class Way { Down, CloseButton, CloseBox };
struct GridCase {
  const HeldGrid* grid;
  Way way;
  int answer;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.grid->name; }

// 各種設定 on the tab of that index.
auto settingsTab(int tab, std::function<QTableView*(settings::frm動作設定*)> grid) {
  return [tab, grid](app::frm勤務管理& control, const std::function<void(const GridWindow&)>& use) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, tab + 1);
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(control.action(ctl::mnu作成日設定),
                                                               [&](settings::frm動作設定* w) {
                                                                 use({w, grid(w), w->cmdClose[1]});
                                                               }));
  };
}
// 名簿設定 opened by `item` on its page of members or of groups.
auto staffRoster(QStringView item, bool groups) {
  return [item = item.toString(), groups](app::frm勤務管理& control,
                                          const std::function<void(const GridWindow&)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
        control.action(item), [&](conditions::frm名簿設定* w) {
          use({w, groups ? w->DataGrid_グループ : w->DataGrid_名簿, w->cmdClose[0]});
        }));
  };
}

// 保守's table window of T_勤務表, opened by a double click on its name in
// the table list, its edit switch ticked; it has no close button.
void storedRosterTable(app::frm勤務管理& control,
                       const std::function<void(const GridWindow&)>& use) {
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
      control.action(ctl::mnu保守タブ, 2), [&](settings::frm保守* maintenance) {
        bool used = false;
        qttest::whenModal<qtui::TableEditorWindow>([&](qtui::TableEditorWindow* editor) {
          QTest::mouseClick(editor->chkAllowEdit, Qt::LeftButton, {},
                            editor->chkAllowEdit->rect().center());
          use({editor, editor->DataGrid_Table, nullptr});
          used = true;
        });
        EXPECT_TRUE(
            settingstest::doubleClickTableList(*maintenance, u"T_勤務表"_s, kTableNameColumn));
        qttest::settle();
        EXPECT_TRUE(used);
        QTest::mouseClick(maintenance->cmdClose[0], Qt::LeftButton);
      }));
}

const HeldGrid kGrids[] = {
    {"Holidays",
     settingsTab(4,
                 [](settings::frm動作設定* w) {
                   return dynamic_cast<settings::HolidayTableTab*>(w->tab(4))->DataGrid_祝日表;
                 }),
     0,
     {u"2026/06/16"_s, u"テスト日"_s},
     u"SELECT 祝日名 FROM T_祝日表 WHERE 日付 = #2026/06/16#"_s,
     u"テスト日"_s},
    {"RawRosterData",
     settingsTab(5,
                 [](settings::frm動作設定* w) {
                   return dynamic_cast<settings::RawDataTab*>(w->tab(5))->DataGrid_全勤務データ;
                 }),
     0,
     {u"101"_s, u"2026/05/20"_s, u"1"_s},
     u"SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 = #2026/05/20#"_s,
     u"1"_s},
    {"Members",
     staffRoster(ctl::mnu名簿設定, false),
     1,
     {u"301"_s, u""_s, u"新人"_s},
     u"SELECT 氏名 FROM T_名簿 WHERE ID = 301"_s,
     u"新人"_s},
    {"Groups",
     staffRoster(ctl::mnuグループ設定, true),
     0,
     {u"9"_s, u"C班"_s},
     u"SELECT グループ名 FROM T_グループ WHERE グループNo = 9"_s,
     u"C班"_s},
    {"StoredRosterTable",
     storedRosterTable,
     0,
     {u"101"_s, u"2026/05/21"_s, u"1"_s},
     u"SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 = #2026/05/21#"_s,
     u"1"_s,
     false},
};

class GridRowHeld : public SampleWardProgram, public testing::WithParamInterface<GridCase> {
 protected:
  // The new row typed key by key into the grid's new line.
  static void typeTheRow(QTableView* grid, const HeldGrid& g) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, g.firstColumn));
    for (qsizetype i = 0; i < g.typed.size(); ++i) {
      if (i > 0) settingstest::typeKey(grid, Qt::Key_Tab);
      settingstest::typeText(grid, g.typed[i]);
    }
    qttest::settle();
  }
  // The window's close by the case's way (↓ is followed by 閉じる, or the
  // close box of a window without that button).
  static void close(const GridWindow& w, Way way) {
    if (way == Way::CloseBox || !w.closeButton)
      qttest::closeByTitleBar(w.window);
    else
      QTest::mouseClick(w.closeButton, Qt::LeftButton);
    qttest::settle();
  }
  static QStringList told(const ui::ScriptedUi& ui, bool questions) {
    QStringList out;
    for (const ui::ScriptedUi::Shown& s : ui.shown)
      if (s.kind == u"msgBox" && ((s.style & 7) != ui::vbOKOnly) == questions)
        out << s.title + u" | "_s + s.text;
    return out;
  }
};

TEST_P(GridRowHeld, IsToldOnceAndAskedAboutAtTheClose) {
  const GridCase& c = GetParam();
  const HeldGrid& g = *c.grid;
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  bool closedWhileHeld = false;
  bool keptTheRow = false;
  g.open(*m_window, [&](const GridWindow& w) {
    const QPointer<QWidget> alive(w.window);
    typeTheRow(w.grid, g);
    auto* model = qobject_cast<qtui::RecordsetModel*>(w.grid->model());
    ASSERT_NE(model, nullptr);
    m_ui->shown.clear();
    {
      const testsupport::FailingLoad held(testsupport::LoadFailure::WriteBegunDuringLoad,
                                          m_folder.sampleWard(), QString());
      if (c.way == Way::Down) {
        settingstest::typeKey(w.grid, Qt::Key_Down);
        qttest::settle();
        // Told once; the user stays on the row, with all of it.
        const QStringList boxes = told(*m_ui, false);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes[0].contains(u"・入力した行"_s)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(u"ほかのプログラムがこのファイルに書き込み中"_s));
        EXPECT_TRUE(boxes[0].contains(u"もう一度"_s));
        EXPECT_TRUE(alive && w.window->isVisible());
        EXPECT_GE(model->pendingRow(), 0);
        EXPECT_EQ(w.grid->currentIndex().row(), model->pendingRow());
      }
      m_ui->msgBoxAnswers = {c.answer};
      close(w, c.way);
      m_ui->msgBoxAnswers.clear();
      closedWhileHeld = !alive || !w.window->isVisible();
      if (!closedWhileHeld) {
        keptTheRow = model->pendingRow() >= 0;
        for (qsizetype i = 0; keptTheRow && i < g.typed.size(); ++i)
          EXPECT_EQ(model->text(model->pendingRow(), g.firstColumn + static_cast<int>(i)),
                    g.typed[i]);
      }
    }
    // The other program has written: the close stores the row.
    if (!closedWhileHeld) close(w, Way::CloseButton);
    EXPECT_TRUE(!alive || !w.window->isVisible());
  });
  EXPECT_EQ(closedWhileHeld, c.answer == ui::vbYes);
  EXPECT_EQ(keptTheRow, c.answer == ui::vbNo);
  const QStringList asked = told(*m_ui, true);
  ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
  EXPECT_TRUE(asked[0].contains(u"・入力した行"_s)) << asked[0].toStdString();
  EXPECT_TRUE(asked[0].contains(u"ほかのプログラムがこのファイルに書き込み中"_s));
  EXPECT_TRUE(asked[0].contains(u"保存せずに閉じますか"_s));
  EXPECT_EQ(told(*m_ui, false).size(), c.way == Way::Down ? 1 : 0)
      << told(*m_ui, false).join(u'\n').toStdString();
  EXPECT_EQ(rows(g.stored), c.answer == ui::vbYes ? QStringList() : QStringList{g.expected});
}

std::vector<GridCase> gridCases() {
  std::vector<GridCase> cases;
  for (const HeldGrid& g : kGrids)
    for (Way way : {Way::Down, Way::CloseButton, Way::CloseBox})
      for (int answer : {ui::vbYes, ui::vbNo})
        if (way != Way::CloseButton || g.closeButton) cases.push_back({&g, way, answer});
  return cases;
}
std::string caseName(const testing::TestParamInfo<GridCase>& info) {
  static const char* const ways[] = {"LeftByDownThenClosed", "ClosedByItsButton",
                                     "ClosedByItsCloseBox"};
  return std::string(info.param.grid->name) + ways[static_cast<int>(info.param.way)] +
         (info.param.answer == ui::vbYes ? "LetGo" : "Kept");
}
INSTANTIATE_TEST_SUITE_P(Grids, GridRowHeld, testing::ValuesIn(gridCases()), caseName);

// The grids of stored roster rows check a new row against the file before
// they store it: held by another program's write that keeps out reads too,
// the check's box says why in words, and the close asks whether to close
// without the row all the same. いいえ keeps the window and the row; the
// next close, still held, asks again.
class GridRowCheckHeld : public GridRowHeld {};

TEST_P(GridRowCheckHeld, IsToldInWordsAndAskedAboutAtTheClose) {
  const GridCase& c = GetParam();
  const HeldGrid& g = *c.grid;
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  g.open(*m_window, [&](const GridWindow& w) {
    const QPointer<QWidget> alive(w.window);
    typeTheRow(w.grid, g);
    auto* model = qobject_cast<qtui::RecordsetModel*>(w.grid->model());
    ASSERT_NE(model, nullptr);
    m_ui->shown.clear();
    const testsupport::FailingLoad held(testsupport::LoadFailure::HeldDuringLoad,
                                        m_folder.sampleWard(), QString());
    // The check's box, then the question.
    m_ui->msgBoxAnswers = {ui::vbOK, c.answer};
    close(w, c.way);
    EXPECT_EQ(!alive || !w.window->isVisible(), c.answer == ui::vbYes);
    if (alive && w.window->isVisible()) {
      ASSERT_GE(model->pendingRow(), 0);
      for (qsizetype i = 0; i < g.typed.size(); ++i)
        EXPECT_EQ(model->text(model->pendingRow(), g.firstColumn + static_cast<int>(i)),
                  g.typed[i]);
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbYes};
      close(w, c.way);
    }
    m_ui->msgBoxAnswers.clear();
    EXPECT_TRUE(!alive || !w.window->isVisible());
  });
  const QStringList asked = told(*m_ui, true);
  ASSERT_EQ(asked.size(), c.answer == ui::vbYes ? 1 : 2) << asked.join(u'\n').toStdString();
  for (const QString& question : asked)
    EXPECT_TRUE(question.contains(u"保存せずに閉じますか"_s)) << question.toStdString();
  for (const QString& box : told(*m_ui, false)) {
    EXPECT_TRUE(box.contains(u"読み込めなかったため"_s)) << box.toStdString();
    EXPECT_FALSE(box.contains(QRegularExpression(u"(^|\\s)-?[0-9]{4,} "_s))) << box.toStdString();
  }
  EXPECT_EQ(rows(g.stored), QStringList());
}

std::vector<GridCase> checkedGridCases() {
  std::vector<GridCase> cases;
  for (const HeldGrid* g : {&kGrids[1], &kGrids[4]})
    for (Way way : {Way::CloseButton, Way::CloseBox})
      for (int answer : {ui::vbYes, ui::vbNo})
        if (way != Way::CloseButton || g->closeButton) cases.push_back({g, way, answer});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Grids, GridRowCheckHeld, testing::ValuesIn(checkedGridCases()), caseName);

}  // namespace
}  // namespace apptest
