// The staff roster window on the period database: the member page with its
// checks, new rows, deletions and initialisation, the group page with its
// row checks and entries, and the report at closing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <string>
#include <utility>
#include <vector>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/color_palette.h"
#include "conditions/condition_windows.h"
#include "conditions/editor_commands.h"
#include "conditions/group_pickers.h"
#include "conditions/member_import.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "model/master_loaders.h"
#include "qtui/grid_view.h"
#include "qtui/qt_ui_services.h"
#include "qtui/recordset_model.h"
#include "support/case_printer.h"

namespace {

using conditions::frm名簿設定;
namespace membercol = conditions::membercol;
namespace groupcol = conditions::groupcol;

class StaffRosterWindow : public conditionstest::ConditionWindowTest<frm名簿設定> {
 protected:
  void openOn(int tab) {
    shell::state().TabNoToOpen = tab;
    open();
  }
  qtui::RecordsetModel* model() { return w->model(); }
  QStringList column(int c) {
    QStringList l;
    for (int r = 0; r < model()->records(); ++r) l << model()->text(r, c);
    return l;
  }
  bool type(int row, int col, const QString& text) {
    return model()->setData(model()->index(row, col), text);
  }
  // Moves the grid's cursor, as the user does when leaving a row.
  void moveTo(QTableView* view, int row, int col) {
    view->setCurrentIndex(model()->index(row, col));
    qttest::settle();
  }
  void key(QWidget* target, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }
  void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) key(target, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, c);
  }
  // Whole rows picked apart, as Ctrl+clicks on their headers pick them (the
  // header reads Ctrl from the keyboard's state, which a sent event leaves).
  void pickRows(std::initializer_list<int> picked) {
    QItemSelectionModel* selection = w->DataGrid_名簿->selectionModel();
    selection->clearSelection();
    for (int row : picked)
      selection->select(model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The grid's open cell editor, once it is up; a closed one may linger
  // until its deferred delete.
  QLineEdit* openEditor() {
    QLineEdit* found = nullptr;
    qttest::waitUntil(
        [&] {
          for (QLineEdit* e : w->DataGrid_名簿->findChildren<QLineEdit*>())
            if (e->isVisible()) found = e;
          return qtui::isEditing(w->DataGrid_名簿) && found;
        },
        "the cell editor");
    return found;
  }
  // A click on a cell of the member grid.
  void click(int row, int col) {
    QTableView* view = w->DataGrid_名簿;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model()->index(row, col)).center());
  }
  // Typed into the clicked cell: a key opens its editor, which then holds
  // the text as an input method leaves it, and Enter closes it.
  void typeCell(const QString& text) {
    QTableView* view = w->DataGrid_名簿;
    QTest::keyClick(view, 'a');
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
  }
  // A new member typed into the adding row, ID then name, and the row left
  // with a click on the first row.
  void typeNewMember(const QString& id, const QString& name) {
    const int adding = model()->records();
    click(adding, membercol::ID);
    typeCell(id);
    click(adding, membercol::氏名);
    typeCell(name);
    click(0, membercol::メモ);
    qttest::settle();
  }
  QStringList boxes() { return m_ui->texts("msgBox"); }
  QString lastTitle() { return m_ui->shown.empty() ? QString() : m_ui->shown.back().title; }
  void closeWindow() {
    w->cmdClose_Click();
    w.reset();
  }
};

TEST_F(StaffRosterWindow, ListsMembersByOrderThenIdWithEmptyOrderLast) {
  openOn(1);
  EXPECT_EQ(w->windowTitle(), "名簿設定");
  EXPECT_EQ(w->selectedTab(), 1);
  EXPECT_TRUE(w->fraTabStrip[0]->isVisible());
  EXPECT_FALSE(w->fraTabStrip[1]->isVisible());
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "103"}));
  EXPECT_EQ(column(membercol::予定休み数), (QStringList{"8", "10", "9", "", "8"}));
  EXPECT_EQ(column(membercol::除外), (QStringList{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(model()->headerData(membercol::予定勤務時間, Qt::Horizontal).toString(),
            "予定勤務時間");
  EXPECT_EQ(w->frMiddle->title(), "全5件");
  EXPECT_EQ(w->DataGrid_名簿->columnWidth(membercol::氏名), 120);
}

TEST_F(StaffRosterWindow, ShowAllListsTheExcludedMemberAndStoresOne) {
  openOn(1);
  w->chk全て表示->click();
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "104", "102", "106", "105", "103"}));
  EXPECT_EQ(column(membercol::除外)[1], "-1");
  EXPECT_EQ(w->frMiddle->title(), "全6件");
  EXPECT_EQ(db::GetDt(db::keys::T_設定値::名簿_全て表示).toString(), "1");
  closeWindow();
  openOn(1);
  EXPECT_TRUE(w->chk全て表示->isChecked());
  EXPECT_EQ(column(membercol::ID).size(), 6);
}

TEST_F(StaffRosterWindow, OpensOnTheGroupTabWhenAsked) {
  openOn(2);
  EXPECT_EQ(w->selectedTab(), 2);
  EXPECT_TRUE(w->fraTabStrip[1]->isVisible());
  EXPECT_FALSE(w->fraTabStrip[0]->isVisible());
  EXPECT_EQ(model()->columnCount(), 5);
  EXPECT_EQ(column(groupcol::グループ名), (QStringList{"A班", "B班", "C班"}));
  EXPECT_EQ(w->DataGrid_グループ->columnWidth(groupcol::包含Grp), 167);
}

struct CellCase {
  const char* name;
  int column;
  const char* typed;
  bool taken;
  const char* box;    // "" none
  const char* title;  // of the box; "*" the program's
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class MemberCellCheck : public StaffRosterWindow, public ::testing::WithParamInterface<CellCase> {};

TEST_P(MemberCellCheck, RefusesWithItsMessage) {
  const CellCase& c = GetParam();
  openOn(1);
  const QString before = model()->text(0, c.column);
  EXPECT_EQ(type(0, c.column, c.typed), c.taken);
  EXPECT_EQ(model()->text(0, c.column), c.taken ? QString(c.typed).trimmed() : before);
  if (*c.box) {
    EXPECT_EQ(boxes(), QStringList{c.box});
    EXPECT_EQ(lastTitle(), *c.title == '*' ? shell::state().AppTitle : QString(c.title));
  } else {
    EXPECT_EQ(boxes(), QStringList{});
  }
}

const char* kWhole = "１以上の整数を入力して下さい！";
INSTANTIATE_TEST_SUITE_P(
    Cells, MemberCellCheck,
    ::testing::Values(
        CellCase{"IdZero", membercol::ID, "0", false, kWhole, "入力エラー"},
        CellCase{"IdNegative", membercol::ID, "-1", false, kWhole, "入力エラー"},
        CellCase{"IdFraction", membercol::ID, "2.5", false, kWhole, "入力エラー"},
        CellCase{"IdText", membercol::ID, "x", false, kWhole, "入力エラー"},
        CellCase{"IdTaken", membercol::ID, "102", false, "ID=102 は既に存在してます！", "*"},
        CellCase{"IdOwn", membercol::ID, "101", false, "ID=101 は既に存在してます！", "*"},
        CellCase{"IdFree", membercol::ID, "150", true, "", ""},
        CellCase{"OrderFraction", membercol::並び順, "2.5", false,
                 "空白または整数を入力して下さい！", "入力エラー"},
        CellCase{"OrderEmpty", membercol::並び順, "", true, "", ""},
        CellCase{"OrderNegative", membercol::並び順, "-4", true, "", ""},
        CellCase{"PlannedTooMany", membercol::予定休み数, "32", false,
                 "予定休み数 以上　かつ　31以下の数字、もしくは、空白を入力して下さい！",
                 "入力エラー"},
        CellCase{"PlannedFraction", membercol::予定休み数, "3.5", false, "", ""},
        CellCase{"PlannedNegative", membercol::予定休み数, "-1", false, "", ""},
        CellCase{"PlannedEmpty", membercol::予定休み数, "", true, "", ""},
        CellCase{"PlannedHighest", membercol::予定休み数, "31", true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffRosterWindow, ARefusedValueStaysInItsCellUntilEsc) {
  openOn(1);
  moveTo(w->DataGrid_名簿, 0, membercol::並び順);
  typeText(w->DataGrid_名簿, "2");
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  typeText(editor, ".5");
  key(editor, Qt::Key_Return);
  // The delegate commits from the queue, and the refusal reopens the cell
  // from the queue after that.
  qttest::waitUntil([this] { return !boxes().isEmpty() && qtui::isEditing(w->DataGrid_名簿); },
                    "the refused cell to be edited again");
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList{"空白または整数を入力して下さい！"});
  editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "2.5");
  key(editor, Qt::Key_Escape);
  qttest::settle();
  EXPECT_FALSE(qtui::isEditing(w->DataGrid_名簿));
  EXPECT_EQ(model()->data(model()->index(0, membercol::並び順), Qt::EditRole).toString(), "1");
}

TEST_F(StaffRosterWindow, AFullWidthIdIsTakenInItsHalfWidthForm) {
  openOn(1);
  EXPECT_TRUE(type(0, membercol::ID, "１５０"));
  EXPECT_EQ(model()->text(0, membercol::ID), "150");
}

// A double-click opens the cell's editor, as in every other grid; a name
// pasted there is stored when the row is left. In a group column it picks
// from the groups instead, and no editor opens.
TEST_F(StaffRosterWindow, ADoubleClickEditsTheCellOrPicksTheGroups) {
  openOn(1);
  QTableView* view = w->DataGrid_名簿;
  // The press and release of the first click, then the second.
  auto doubleClick = [view](const QModelIndex& at) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  };
  const QModelIndex name = model()->index(0, membercol::氏名);
  ASSERT_EQ(name.data().toString(), "青木");
  doubleClick(name);
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] { return (editor = qobject_cast<QLineEdit*>(view->indexWidget(name))) != nullptr; },
      "the cell editor after a double-click", 3000));
  QGuiApplication::clipboard()->setText(QStringLiteral("青木改"));
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
  QTest::keyClick(view, Qt::Key_Return);
  qttest::settle();
  qttest::saveShot(w.get(), "conditions_roster_double_click_edited");
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"青木改"});

  bool picked = false;
  conditionstest::whenModal([&picked](QWidget* d) {
    auto* multi = dynamic_cast<conditions::frmグループ_Multi*>(d);
    ASSERT_NE(multi, nullptr);
    picked = true;
    for (int i = 0; i < multi->lst_Groupe->count(); ++i)
      multi->lst_Groupe->item(i)->setSelected(i != 1);
    multi->cmdCLose[0]->click();
  });
  doubleClick(model()->index(2, membercol::補助GrpNo));
  qttest::settle();
  EXPECT_TRUE(picked);
  EXPECT_FALSE(qtui::isEditing(view));
  EXPECT_EQ(model()->text(2, membercol::補助GrpNo), "1,3");
}

TEST_F(StaffRosterWindow, ARowIsStoredOnlyWhenLeft) {
  openOn(1);
  moveTo(w->DataGrid_名簿, 0, membercol::氏名);
  ASSERT_TRUE(type(0, membercol::氏名, "青木改"));
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"青木"});
  moveTo(w->DataGrid_名簿, 1, membercol::氏名);
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"青木改"});
  EXPECT_EQ(w->pageTag[0], "dirty");
}

TEST_F(StaffRosterWindow, EscDropsTheHeldRow) {
  openOn(1);
  moveTo(w->DataGrid_名簿, 0, membercol::氏名);
  ASSERT_TRUE(type(0, membercol::氏名, "青木改"));
  key(w->DataGrid_名簿, Qt::Key_Escape);
  EXPECT_EQ(model()->text(0, membercol::氏名), "青木");
  moveTo(w->DataGrid_名簿, 1, membercol::氏名);
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"青木"});
}

TEST_F(StaffRosterWindow, ANewRowLeftByTheUserIsInBothTablesAfterReopening) {
  openOn(1);
  const int adding = model()->records();
  moveTo(w->DataGrid_名簿, adding, membercol::ID);
  ASSERT_TRUE(type(adding, membercol::ID, "201"));
  ASSERT_TRUE(type(adding, membercol::氏名, "新人"));
  ASSERT_TRUE(type(adding, membercol::予定休み数, "6"));
  moveTo(w->DataGrid_名簿, 0, membercol::ID);
  EXPECT_EQ(w->frMiddle->title(), "全6件");
  closeWindow();
  EXPECT_EQ(shell::state().ChangeList, QStringList{"名簿データ"});
  openOn(1);
  EXPECT_EQ(column(membercol::ID).last(), "201");
  EXPECT_EQ(rows("SELECT ID, 除外, 氏名 FROM T_名簿 WHERE ID = 201"),
            QStringList{"201|False|新人"});
  EXPECT_EQ(rows("SELECT Id, 予定休み数 FROM T_Work_予定休み数 WHERE Id = 201"),
            QStringList{"201|6"});
}

// Only an ID typed into the new row: leaving the row refuses it with a
// message and stores nothing; with a name typed after, it is stored.
TEST_F(StaffRosterWindow, ANewRowWithoutANameIsRefusedWhenLeft) {
  openOn(1);
  QTableView* view = w->DataGrid_名簿;
  const int adding = model()->records();
  click(adding, membercol::ID);
  typeCell(QStringLiteral("208"));
  ASSERT_EQ(model()->pendingRow(), adding);
  click(0, membercol::メモ);
  qttest::waitUntil([this] { return !boxes().isEmpty(); }, "the refusal");
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList{"氏名 は必須です。"});
  EXPECT_EQ(rows("SELECT ID FROM T_名簿 WHERE ID = 208"), QStringList());
  EXPECT_EQ(view->currentIndex().row(), adding);
  qttest::saveShot(w->grab().toImage(), "staff_roster_new_row_refused");

  click(adding, membercol::氏名);
  typeCell(QStringLiteral("新人"));
  click(0, membercol::メモ);
  qttest::settle();
  EXPECT_EQ(rows("SELECT ID, 氏名 FROM T_名簿 WHERE ID = 208"), QStringList{"208|新人"});
  EXPECT_EQ(boxes().size(), 1);
}

// Figures typed in full-width digits are stored as the numbers shown.
TEST_F(StaffRosterWindow, FullWidthFiguresAreStoredAsTheNumbersShown) {
  openOn(1);
  for (const auto& [column, text] :
       {std::pair{membercol::並び順, "１２"}, std::pair{membercol::予定休み数, "１２"},
        std::pair{membercol::許容日数, "２"}}) {
    click(0, column);
    typeCell(QString::fromUtf8(text));
  }
  click(1, membercol::メモ);
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows("SELECT 並び順 FROM T_名簿 WHERE ID = 101"), QStringList{"12"});
  EXPECT_EQ(rows("SELECT 予定休み数, 許容日数 FROM T_Work_予定休み数 WHERE Id = 101"),
            QStringList{"12|2"});
}

// The planned and tolerance days of a member below the first, typed while
// other members hold the same values, reach that member's own row of
// T_Work_予定休み数 (found by the member's ID, never by the values), and a
// member without a row gets one. Edited as the user does: a double-click on
// the cell, the figure typed key by key, Enter, and Down to the next member.
struct JoinedEditCase {
  const char* name;
  int row;  // in the grid: 101, 102, 106, 105, 103
  int column;
  const char* typed;
  QStringList stored;  // Id|予定休み数|許容日数 of every row afterwards
};
void PrintTo(const JoinedEditCase& c, std::ostream* os) { *os << c.name; }

class JoinedMemberEdit : public StaffRosterWindow,
                         public ::testing::WithParamInterface<JoinedEditCase> {};

TEST_P(JoinedMemberEdit, ReachesTheEditedMembersOwnRow) {
  const JoinedEditCase& c = GetParam();
  exec("UPDATE T_Work_予定休み数 SET 予定休み数 = 8, 許容日数 = '2'");
  openOn(1);
  ASSERT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "103"}));
  QTableView* view = w->DataGrid_名簿;
  const QModelIndex at = model()->index(c.row, c.column);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QString::fromUtf8(c.typed));
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
  QTest::keyClick(view, Qt::Key_Down);
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(model()->text(c.row, c.column), QString::fromUtf8(c.typed));
  EXPECT_EQ(rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 ORDER BY Id"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinedMemberEdit,
    ::testing::Values(JoinedEditCase{"PlannedDaysOfTheThird",
                                     2,
                                     membercol::予定休み数,
                                     "5",
                                     {"101|8|2", "102|8|2", "103|8|2", "106|5|2"}},
                      JoinedEditCase{"ToleranceDaysOfTheLast",
                                     4,
                                     membercol::許容日数,
                                     "3",
                                     {"101|8|2", "102|8|2", "103|8|3", "106|8|2"}},
                      JoinedEditCase{"PlannedDaysOfAMemberWithoutARow",
                                     3,
                                     membercol::予定休み数,
                                     "6",
                                     {"101|8|2", "102|8|2", "103|8|2", "105|6|<null>", "106|8|2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A number cell takes full-width digits as digits and refuses, naming its
// field, a time or a number its column cannot hold; a text cell takes no
// tab or line break; a Yes/No emptied holds No. Typed into the cell's editor and stored by leaving
// the row; a refused entry is given up with Esc.
struct MemberEntryCase {
  const char* name;
  int column;
  const char* typed;
  const char* sql;     // of member 101
  const char* stored;  // the stored value after the row is left
  const char* box;     // "" none
};
void PrintTo(const MemberEntryCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.typed);
}

class MemberEntry : public StaffRosterWindow,
                    public ::testing::WithParamInterface<MemberEntryCase> {};

TEST_P(MemberEntry, IsStoredAsTheColumnHoldsItOrRefusedNamingTheField) {
  const MemberEntryCase& c = GetParam();
  openOn(1);
  QTableView* view = w->DataGrid_名簿;
  click(0, c.column);
  QTest::keyClick(view, 'a');
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QString::fromUtf8(c.typed));
  QTest::keyClick(editor, Qt::Key_Return);
  if (*c.box) {
    qttest::waitUntil([&] { return !boxes().isEmpty() && qtui::isEditing(view); },
                      "the refused cell to be edited again");
    qttest::settle();
    QTest::keyClick(openEditor(), Qt::Key_Escape);
    qttest::settle();
    QTest::keyClick(view, Qt::Key_Escape);
  }
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be left");
  click(1, membercol::メモ);
  qttest::settle();
  EXPECT_EQ(boxes(), *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
  EXPECT_EQ(rows(QString::fromUtf8(c.sql) + QStringLiteral(" FROM T_名簿 WHERE ID = 101")),
            QStringList{QString::fromUtf8(c.stored)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberEntry,
    ::testing::Values(
        MemberEntryCase{"HoursAsATime", membercol::予定勤務時間, "8:30", "SELECT 予定総勤務時間",
                        "160",
                        "「予定勤務時間」の 8:30 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。"},
        MemberEntryCase{"HoursOfTenDigits", membercol::予定勤務時間, "9999999999",
                        "SELECT 予定総勤務時間", "160",
                        "「予定勤務時間」の 9999999999 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。"},
        MemberEntryCase{"HoursInFullWidth", membercol::予定勤務時間, "１５０",
                        "SELECT 予定総勤務時間", "150", ""},
        MemberEntryCase{"GroupAsATime", membercol::グループNo, "8:30", "SELECT グループNo", "1",
                        "「グループNo」の 8:30 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。"},
        MemberEntryCase{"GroupInFullWidth", membercol::グループNo, "２", "SELECT グループNo", "2",
                        ""},
        MemberEntryCase{"NameOfTwoSpreadsheetCells", membercol::氏名, "田中\t直子", "SELECT 氏名",
                        "田中 直子", ""},
        MemberEntryCase{"ReadingOfTwoLines", membercol::フリガナ, "タナカ\r\nナオコ",
                        "SELECT フリガナ", "タナカ ナオコ", ""},
        MemberEntryCase{"MemoWithALineBreak", membercol::メモ, "夜勤\n不可", "SELECT メモ",
                        "夜勤 不可", ""},
        MemberEntryCase{"SubGroupsOfTwoCells", membercol::補助GrpNo, "1\t2", "SELECT 補助GrpNo",
                        "1 2", ""},
        MemberEntryCase{"ExclusionEmptied", membercol::除外, "", "SELECT 除外", "False", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal is the program's own box, over the window, naming the field
// (not the database driver's text).
TEST_F(StaffRosterWindow, TheRefusalBoxNamesTheFieldOverTheWindow) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  openOn(1);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  QTableView* view = w->DataGrid_名簿;
  click(0, membercol::予定勤務時間);
  QTest::keyClick(view, 'a');
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("8:30"));
  QString text, title;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    qttest::saveShot(qttest::screenShot(), "staff_roster_number_refused");
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([&] { return !text.isEmpty(); }, "the refusal");
  EXPECT_EQ(text,
            "「予定勤務時間」の 8:30 は保存できません。\r\n"
            "-2147483648～2147483647 の整数を入力して下さい。");
  EXPECT_EQ(title, "入力エラー");
  qttest::waitUntil([view] { return qtui::isEditing(view); }, "the refused cell to open again");
  QTest::keyClick(openEditor(), Qt::Key_Escape);
  qttest::settle();
  EXPECT_EQ(rows("SELECT 予定総勤務時間 FROM T_名簿 WHERE ID = 101"), QStringList{"160"});
}

// Ctrl+V in a cell's editor with what a spreadsheet copies of one row: its
// cells joined by a tab, then a line end. The tab becomes a blank, the line
// end at the end is dropped, on a member's row other than the first.
TEST_F(StaffRosterWindow, ARowCopiedInASpreadsheetIsPastedIntoANameWithoutATrailingBlank) {
  openOn(1);
  QTableView* view = w->DataGrid_名簿;
  click(1, membercol::氏名);
  QTest::keyClick(view, 'a');
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  QGuiApplication::clipboard()->setText(QStringLiteral("木下\t七子\r\n"));
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([view] { return !qtui::isEditing(view); }, "the cell to be taken");
  click(2, membercol::メモ);
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 102"), QStringList{"木下 七子"});
}

// エクセル からの貼り付け reads a quoted cell as one cell, as a spreadsheet
// copies a cell that holds a tab or a line break: the rows below keep their
// places, and the roster's texts are stored on one line.
TEST_F(StaffRosterWindow, QuotedSpreadsheetCellsArePastedAsOneCellOnOneLine) {
  openOn(1);
  m_ui->clipboard = QStringLiteral(
      "ID\t氏名\tメモ\r\n"
      "201\t\"木下\t七子\"\t\"夜勤\r\n不可\"\r\n"
      "202\t次人\t\"\"\"要\"\"\"\r\n");
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  ASSERT_EQ(m_ui->texts("messageWindow").size(), 1) << boxes().join(u'\n').toStdString();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows("SELECT ID, 氏名, メモ FROM T_名簿 WHERE ID > 200 ORDER BY ID"),
            (QStringList{"201|木下 七子|夜勤 不可", "202|次人|\"要\""}));
}

// The group page's texts take no tab or line break either.
TEST_F(StaffRosterWindow, GroupTextsAreStoredOnOneLine) {
  openOn(2);
  moveTo(w->DataGrid_グループ, 0, groupcol::グループ名);
  for (const auto& [column, text] :
       {std::pair{groupcol::グループ名, "病棟\tA"}, std::pair{groupcol::包含Grp, "1\n2"},
        std::pair{groupcol::メモ, "日勤\r\n専従"}})
    ASSERT_TRUE(type(0, column, QString::fromUtf8(text)));
  closeWindow();
  EXPECT_EQ(rows("SELECT グループ名, 包含Grp, メモ FROM T_グループ WHERE グループNo = 1"),
            QStringList{"病棟 A|1 2|日勤 専従"});
}

// A memo stored with a line break before (by an import, say) is quoted in
// the copy, so that a spreadsheet keeps it in one cell of its row.
TEST_F(StaffRosterWindow, AMemoWithALineBreakIsQuotedInTheCopy) {
  ASSERT_TRUE(db::Cn().runNative(QStringLiteral(
      "UPDATE T_名簿 SET メモ = '夜勤' || char(13, 10) || '不可' || char(9) || '\"要\"' "
      "WHERE ID = 101")));
  openOn(1);
  w->cmdCopy[0]->click();
  EXPECT_EQ(m_ui->clipboard.count("\r\n"), 7);
  EXPECT_TRUE(m_ui->clipboard.contains("\t\"夜勤\r\n不可\t\"\"要\"\"\"\r\n"))
      << m_ui->clipboard.toStdString();
}

TEST_F(StaffRosterWindow, EnterStoresTheRowAndMovesDown) {
  openOn(1);
  moveTo(w->DataGrid_名簿, 1, membercol::メモ);
  ASSERT_TRUE(type(1, membercol::メモ, "夜勤可"));
  key(w->DataGrid_名簿, Qt::Key_Return);
  EXPECT_EQ(w->DataGrid_名簿->currentIndex().row(), 2);
  EXPECT_EQ(rows("SELECT メモ FROM T_名簿 WHERE ID = 102"), QStringList{"夜勤可"});
}

struct DeleteCase {
  const char* name;
  std::vector<int> answers;
  bool deleted;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class MemberDelete : public StaffRosterWindow, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MemberDelete, AsksTwiceAndRemovesTheStoredRosterRowsAndConditions) {
  openOn(1);
  const QStringList roster = rows("SELECT ID FROM T_勤務表 WHERE ID = 101");
  ASSERT_FALSE(roster.isEmpty());
  w->DataGrid_名簿->selectRow(0);
  for (int a : GetParam().answers) m_ui->msgBoxAnswers.push_back(a);
  key(w->DataGrid_名簿, Qt::Key_Delete);
  const bool deleted = GetParam().deleted;
  EXPECT_EQ(m_ui->texts("msgBox").size(), GetParam().answers.size());
  EXPECT_EQ(rows("SELECT ID FROM T_名簿 WHERE ID = 101").size(), deleted ? 0 : 1);
  EXPECT_EQ(rows("SELECT ID FROM T_勤務表 WHERE ID = 101"), deleted ? QStringList{} : roster);
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 WHERE Id = 101"),
            deleted ? QStringList{} : QStringList{"101"});
  EXPECT_EQ(rows("SELECT ID FROM T_勤務表 WHERE ID = 102").isEmpty(), false);
  EXPECT_EQ(w->frMiddle->title(), deleted ? "全4件" : "全5件");
}

INSTANTIATE_TEST_SUITE_P(Answers, MemberDelete,
                         ::testing::Values(DeleteCase{"OkTwice", {ui::vbOK, ui::vbOK}, true},
                                           DeleteCase{
                                               "OkThenCancel", {ui::vbOK, ui::vbCancel}, false},
                                           DeleteCase{"Cancel", {ui::vbCancel}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A member picked by its row header and deleted with the Delete key: the
// key's question, then the one before the row goes, which names the stored
// roster days that go with the member, per month of the periods that start
// on the period's first day, the member's conditions that go too, and how
// 除外 keeps them.
struct DeletionQuestionCase {
  const char* name;
  int firstDay;  // of the periods
  int row;       // in the grid: 101, 102, 106, 105, 103
  const char* id;
  const char* months;      // the days listed per month; "" none
  const char* conditions;  // the member's line of conditions; "" none
};
void PrintTo(const DeletionQuestionCase& c, std::ostream* os) { *os << c.name; }

class MemberDeletionQuestion : public StaffRosterWindow,
                               public ::testing::WithParamInterface<DeletionQuestionCase> {};

TEST_P(MemberDeletionQuestion, NamesTheStoredDaysThatGoWithTheMember) {
  const DeletionQuestionCase& c = GetParam();
  exec(QStringLiteral("UPDATE T_PrimeData SET 基準開始日=%1").arg(c.firstDay));
  openOn(1);
  QTableView* view = w->DataGrid_名簿;
  QHeaderView* header = view->verticalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->width() / 2, header->sectionViewportPosition(c.row) + 4));
  ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
  ASSERT_EQ(model()->text(c.row, membercol::ID), c.id);
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  QTest::keyClick(view, Qt::Key_Delete);
  const QString question = QStringLiteral("選択しているレコードを削除します。よろしいですか？");
  const QString months = QString::fromUtf8(c.months);
  const QString conditions = QString::fromUtf8(c.conditions);
  QString goes;
  if (!months.isEmpty())
    goes +=
        QStringLiteral("\r\n\r\n保存済みの勤務データも一緒に削除され、元には戻せません：") + months;
  if (!conditions.isEmpty())
    goes += QStringLiteral(
                "\r\n\r\nメンバーの条件も、保存済みの月の条件からも一緒に削除されます：\r\n　") +
            conditions;
  if (!goes.isEmpty())
    goes += QStringLiteral(
        "\r\n\r\nシフトから外すだけなら、削除せずに「除外」を -1 "
        "にして下さい。保存済みの勤務データと条件は残ります。");
  EXPECT_EQ(boxes(), (QStringList{question, question + goes}));
  EXPECT_EQ(titles(), (QStringList{"レコード削除", "レコード削除"}));
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表 WHERE ID = ") + c.id),
            QStringList{"0"});
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_名簿 WHERE ID = ") + c.id),
            QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberDeletionQuestion,
    ::testing::Values(
        DeletionQuestionCase{
            "MonthsOfTheLast", 1, 4, "103",
            "\r\n　2023年12月：1日分\r\n　2024年02月：1日分\r\n　2024年03月：1日分",
            "103 上田：予定休み数、予約勤務（2件）、メンバー組み合わせ条件 No.6"},
        DeletionQuestionCase{
            "PeriodsFromThe21st", 21, 0, "101",
            "\r\n　2023年12月：1日分\r\n　2024年01月：2日分\r\n　2024年03月：2日分",
            "101 青木：予定休み数、不可勤務（2件）、予約勤務、メンバー組み合わせ条件 No.1"},
        DeletionQuestionCase{"NoStoredDays", 1, 3, "105", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffRosterWindow, RowsPickedApartAreDeletedWithExactlyTheirRosterRows) {
  exec("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (106, #2024/03/31#, 1, 2)");
  openOn(1);
  ASSERT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "103"}));
  pickRows({1, 4});  // rows 2 and 5
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  key(w->DataGrid_名簿, Qt::Key_Delete);
  EXPECT_EQ(titles(), (QStringList{"レコード削除", "レコード削除"}));
  EXPECT_EQ(rows("SELECT ID FROM T_名簿 ORDER BY ID"), (QStringList{"101", "104", "105", "106"}));
  EXPECT_EQ(rows("SELECT DISTINCT ID FROM T_勤務表 ORDER BY ID"),
            (QStringList{"101", "104", "106"}));
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 WHERE Id IN (102, 103) ORDER BY Id"),
            QStringList());
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "106", "105"}));
  EXPECT_EQ(w->frMiddle->title(), "全3件");
  EXPECT_EQ(w->pageTag[0], "dirty");
}

TEST_F(StaffRosterWindow, AMemberDeletionThatFailsKeepsEveryMemberAndRosterRow) {
  ASSERT_TRUE(
      db::Cn().runNative("CREATE TRIGGER keep BEFORE DELETE ON T_名簿 WHEN OLD.ID = 103 "
                         "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  const QStringList roster = rows("SELECT ID FROM T_勤務表 ORDER BY ID, 日付");
  openOn(1);
  pickRows({1, 4});
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  key(w->DataGrid_名簿, Qt::Key_Delete);
  EXPECT_EQ(boxes().size(), 3);
  EXPECT_EQ(rows("SELECT ID FROM T_勤務表 ORDER BY ID, 日付"), roster);
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "103"}));
  EXPECT_EQ(w->frMiddle->title(), "全5件");
}

// A member's new ID that stored data keep for someone who is no member
// now (the days stored under it, or a member of a month's snapshot) would
// give the member their days: typed over member 103's ID (the last row) and
// left, it is refused naming the months, nothing is written, and Esc gives
// the old ID back.
struct TakenIdCase {
  const char* name;
  const char* sql;
  const char* id;
  const char* months;
};
void PrintTo(const TakenIdCase& c, std::ostream* os) { *os << c.name; }

class TakenMemberId : public StaffRosterWindow,
                      public ::testing::WithParamInterface<TakenIdCase> {};

TEST_P(TakenMemberId, IsRefusedNamingTheMonthsAndChangesNothing) {
  const TakenIdCase& c = GetParam();
  exec(QString::fromUtf8(c.sql));
  const QString everyRow =
      "SELECT group_concat(ID || ',' || 日付, ';') FROM (SELECT ID, 日付 FROM T_勤務表 "
      "ORDER BY 1, 2)";
  const QStringList roster = rows(everyRow);
  openOn(1);
  click(4, membercol::ID);
  typeCell(QString::fromUtf8(c.id));
  click(1, membercol::メモ);
  qttest::waitUntil([this] { return !boxes().isEmpty(); }, "the refusal");
  qttest::settle();
  EXPECT_EQ(boxes(),
            QStringList{QStringLiteral("ID=") + c.id +
                        QStringLiteral(" は保存済みのデータで他のメンバーに使われています：") +
                        QString::fromUtf8(c.months) +
                        QStringLiteral("\r\n\r\nその勤務データと混ざるため、この ID には"
                                       "変更できません。")});
  EXPECT_EQ(lastTitle(), "入力エラー");
  EXPECT_EQ(w->DataGrid_名簿->currentIndex().row(), 4);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 103"), QStringList{"1"});
  EXPECT_EQ(rows(everyRow), roster);
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 WHERE Id = 103"), QStringList{"103"});
  QTest::keyClick(w->DataGrid_名簿, Qt::Key_Escape);
  EXPECT_EQ(model()->text(4, membercol::ID), "103");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenMemberId,
    ::testing::Values(
        TakenIdCase{
            "DaysStoredUnderIt",
            "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (150, #2024/05/02#, 1, 0), "
            "(150, #2024/06/03#, 2, 0)",
            "150", "\r\n　2024年05月\r\n　2024年06月"},
        TakenIdCase{"AMemberOfAMonthsSnapshot",
                    "CREATE TABLE [202402_T_名簿] AS SELECT * FROM T_名簿 WHERE ID = 101 "
                    "UNION ALL SELECT 151, 除外, 並び順, '前任', フリガナ, グループNo, 補助GrpNo, "
                    "予定総勤務時間, メモ FROM T_名簿 WHERE ID = 102",
                    "151", "\r\n　2024年02月"}),
    [](const auto& info) { return std::string(info.param.name); });

// An ID under which stored data keep what someone who is no member now
// left: days stored under it, rows of months' snapshots (a member of
// February's, a planned-days row of March's), or both. Given to a member
// by each way in: a new member typed in the grid, pasted with エクセル から
// の貼り付け, stored by the member import (its preview and store), or a
// member's ID changed. A new member is given the ID only after a question
// that names the months, and then nothing of theirs stays under it; a
// changed ID is refused naming them. Never are the days the member's.
enum class Held { Days, SnapshotRows, Both };
enum class Given { NewRowTyped, Pasted, Imported, IdChanged };
struct HeldIdCase {
  const char* name;
  Held held;
  Given given;
};
void PrintTo(const HeldIdCase& c, std::ostream* os) { *os << c.name; }

class HeldId : public StaffRosterWindow, public ::testing::WithParamInterface<HeldIdCase> {
 protected:
  // What stays under 150: stored days and snapshot rows.
  QStringList under150() {
    return rows("SELECT COUNT(*) FROM T_勤務表 WHERE ID = 150") +
           rows("SELECT COUNT(*) FROM [202402_T_名簿] WHERE ID = 150") +
           rows("SELECT COUNT(*) FROM [202403_T_Work_予定休み数] WHERE Id = 150");
  }
};

TEST_P(HeldId, IsNamedByMonthAndNeverGivesTheMemberTheirDays) {
  const HeldIdCase& c = GetParam();
  // The snapshot tables are there in every case, holding 150 or not.
  exec("CREATE TABLE [202402_T_名簿] AS SELECT * FROM T_名簿 WHERE ID = 101");
  exec(
      "CREATE TABLE [202403_T_Work_予定休み数] AS SELECT * FROM T_Work_予定休み数 WHERE Id = "
      "101");
  QString months;
  if (c.held != Held::Days) {
    exec("INSERT INTO [202402_T_名簿] (ID, 除外, 氏名) VALUES (150, 0, '前任')");
    exec("INSERT INTO [202403_T_Work_予定休み数] (Id, 予定休み数) VALUES (150, 9)");
    months += "\r\n　2024年02月\r\n　2024年03月";
  }
  if (c.held != Held::SnapshotRows) {
    exec(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (150, #2024/05/02#, 1, 0), "
        "(150, #2024/06/03#, 2, 0)");
    months += "\r\n　2024年05月\r\n　2024年06月";
  }
  const QStringList held = under150();
  const QString asked =
      "次の ID は、今はいないメンバーの ID として保存済みのデータに残っています：\r\n\r\nID=150：" +
      months +
      "\r\n\r\n新しいメンバーにこの ID を付けると、それらの勤務データと条件は削除され、元には"
      "戻せません。よろしいですか？";
  openOn(1);
  switch (c.given) {
    case Given::NewRowTyped:
      m_ui->msgBoxAnswers = {ui::vbOK};
      typeNewMember("150", "新人");
      break;
    case Given::Pasted:
      m_ui->clipboard = "ID\t氏名\r\n150\t新人\r\n";
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
      break;
    case Given::Imported: {
      conditions::ImportTable table = conditions::ParseImportText("ID\t氏名\r\n150\t新人\r\n");
      QString list;
      m_ui->msgBoxAnswers = {ui::vbOK};
      ASSERT_TRUE(conditions::PreviewImport(table, db::Cn(), &list, [](const QString&) {}));
      ASSERT_TRUE(conditions::StoreImport(table, db::Cn(), [](const QString&) {}));
      break;
    }
    case Given::IdChanged:
      click(4, membercol::ID);
      typeCell("150");
      click(1, membercol::メモ);
      qttest::settle();
      break;
  }
  if (c.given == Given::IdChanged) {
    EXPECT_EQ(boxes(),
              QStringList{"ID=150 は保存済みのデータで他のメンバーに使われています：" + months +
                          "\r\n\r\nその勤務データと混ざるため、この ID には"
                          "変更できません。"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 103"), QStringList{"1"});
    EXPECT_EQ(under150(), held);
    QTest::keyClick(w->DataGrid_名簿, Qt::Key_Escape);
    return;
  }
  ASSERT_FALSE(boxes().isEmpty());
  EXPECT_EQ(boxes().first(), asked);
  EXPECT_EQ(m_ui->shown.front().title, "ID確認");
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 150"), QStringList{"新人"});
  EXPECT_EQ(under150(), (QStringList{"0", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeldId,
    ::testing::Values(HeldIdCase{"DaysTyped", Held::Days, Given::NewRowTyped},
                      HeldIdCase{"SnapshotRowsTyped", Held::SnapshotRows, Given::NewRowTyped},
                      HeldIdCase{"BothTyped", Held::Both, Given::NewRowTyped},
                      HeldIdCase{"DaysPasted", Held::Days, Given::Pasted},
                      HeldIdCase{"SnapshotRowsPasted", Held::SnapshotRows, Given::Pasted},
                      HeldIdCase{"BothPasted", Held::Both, Given::Pasted},
                      HeldIdCase{"DaysImported", Held::Days, Given::Imported},
                      HeldIdCase{"SnapshotRowsImported", Held::SnapshotRows, Given::Imported},
                      HeldIdCase{"BothImported", Held::Both, Given::Imported},
                      HeldIdCase{"DaysByIdChange", Held::Days, Given::IdChanged},
                      HeldIdCase{"SnapshotRowsByIdChange", Held::SnapshotRows, Given::IdChanged},
                      HeldIdCase{"BothByIdChange", Held::Both, Given::IdChanged}),
    [](const auto& info) { return std::string(info.param.name); });

// キャンセル to the question keeps the ID from the new member: nothing is
// stored, and the row stays to be given another ID.
TEST_F(StaffRosterWindow, ANewMembersHeldIdAnsweredCancelStoresNothing) {
  exec("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (150, #2024/05/02#, 1, 0)");
  openOn(1);
  const int adding = model()->records();
  m_ui->msgBoxAnswers = {ui::vbCancel};
  typeNewMember("150", "新人");
  EXPECT_EQ(lastTitle(), "ID確認");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 150"), QStringList{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表 WHERE ID = 150"), QStringList{"1"});
  EXPECT_EQ(model()->pendingRow(), adding);
  QTest::keyClick(w->DataGrid_名簿, Qt::Key_Escape);
}

// The question before deleting a member with ten years of stored days,
// as the program shows it: the days counted by year, and the box within
// the screen with its buttons in view.
TEST_F(StaffRosterWindow, TheDeletionQuestionOfTenYearsFitsTheScreen) {
  ASSERT_TRUE(db::Cn().runNative(
      "WITH RECURSIVE d(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM d WHERE j < 3652) "
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT 101, date('2017-01-01', '+' || j "
      "|| ' days'), 1, 0 FROM d WHERE j NOT BETWEEN 2557 AND 2922"));
  qttest::ScopedServices<qtui::QtUiServices> services;
  openOn(1);
  QString asked;
  bool fits = false;
  // The key's question, then the grid's own, which names the days.
  auto* timer = new QTimer(w.get());
  QObject::connect(timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!box->text().contains("保存済みの勤務データ")) {
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      return;
    }
    timer->stop();
    asked = box->text();
    const QRect screen = box->screen()->availableGeometry();
    fits = screen.contains(box->frameGeometry());
    for (QAbstractButton* b : box->buttons())
      fits =
          fits && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())) && b->isVisible();
    qttest::saveShot(box, "member_deletion_question_of_ten_years");
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
  });
  timer->start(5);
  pickRows({0});
  QTest::keyClick(w->DataGrid_名簿, Qt::Key_Delete);
  qttest::settle();
  EXPECT_TRUE(fits);
  EXPECT_TRUE(asked.contains("\r\n　2017年：365日分\r\n　2018年：365日分")) << asked.toStdString();
  EXPECT_TRUE(asked.contains("\r\n　2026年：365日分")) << asked.toStdString();
  EXPECT_FALSE(asked.contains("2017年01月")) << asked.toStdString();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 101"), QStringList{"1"});
}

// A box of more lines than the screen holds (every cell of a roster that
// names no type) keeps its buttons in view: its text scrolls.
TEST_F(StaffRosterWindow, ABoxTallerThanTheScreenScrollsItsText) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  QStringList lines;
  for (int i = 1; i <= 300; ++i)
    lines << QStringLiteral("%1 佐藤 5/%2 : 研").arg(100 + i).arg(i % 31);
  bool fits = false, scrolls = false;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    qttest::settle();
    const QRect screen = box->screen()->availableGeometry();
    fits = screen.contains(box->frameGeometry()) && box->button(QMessageBox::Ok)->isVisible() &&
           screen.contains(QRect(box->button(QMessageBox::Ok)->mapToGlobal(QPoint(0, 0)),
                                 box->button(QMessageBox::Ok)->size()));
    auto* pane = box->findChild<QScrollArea*>("msgbox_text_pane");
    scrolls = pane && pane->verticalScrollBar()->maximum() > 0;
    qttest::saveShot(box, "message_box_taller_than_the_screen");
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  ui::services().msgBox(lines.join("\r\n"), ui::vbOKCancel, "確認");
  EXPECT_TRUE(fits);
  EXPECT_TRUE(scrolls);
}

// The member's row and every row that goes with the new ID are one write:
// one that fails leaves all under the old ID, and the grid shows it so.
TEST_F(StaffRosterWindow, AMemberIdChangeThatFailsKeepsEveryRowUnderTheOldId) {
  ASSERT_TRUE(db::Cn().runNative(
      "CREATE TRIGGER keep BEFORE UPDATE ON T_Work_予約 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  const QStringList roster = rows("SELECT ID, 日付 FROM T_勤務表 ORDER BY 1, 2");
  openOn(1);
  click(4, membercol::ID);
  typeCell(QStringLiteral("123"));
  click(1, membercol::メモ);
  qttest::waitUntil([this] { return !boxes().isEmpty(); }, "the failure");
  qttest::settle();
  EXPECT_EQ(boxes().size(), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 103"), QStringList{"1"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿 WHERE ID = 123"), QStringList{"0"});
  EXPECT_EQ(rows("SELECT ID, 日付 FROM T_勤務表 ORDER BY 1, 2"), roster);
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 WHERE Id IN (103, 123)"), QStringList{"103"});
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "103"}));
  EXPECT_EQ(model()->pendingRow(), -1);
}

TEST_F(StaffRosterWindow, InitialisationWithBothAnswersEmptiesRosterAndMembersOnly) {
  openOn(1);
  const QStringList planned = rows("SELECT Id FROM T_Work_予定休み数 ORDER BY Id");
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbCancel};
  w->cmd名簿初期化_Click();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿"), QStringList{"6"});
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  w->cmd名簿初期化_Click();
  EXPECT_EQ(m_ui->shown.back().title, "再確認");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_名簿"), QStringList{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表"), QStringList{"0"});
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 ORDER BY Id"), planned);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_グループ"), QStringList{"3"});
  EXPECT_EQ(w->frMiddle->title(), "全0件");
  EXPECT_TRUE(w->cmd名簿初期化->isEnabled());
  EXPECT_EQ(w->pageTag[0], "dirty");
}

TEST_F(StaffRosterWindow, InitialisationIsOneTransaction) {
  ASSERT_TRUE(db::Cn().runNative(
      "CREATE TRIGGER keep BEFORE DELETE ON T_名簿 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  const QStringList roster = rows("SELECT COUNT(*) FROM T_勤務表");
  db::Connection cn;
  ASSERT_EQ(db::CnOpenObj(cn, shell::state().DbPath + "/" + shell::state().DbName), 0);
  EXPECT_FALSE(conditions::InitialiseRoster(cn));
  cn.Close();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表"), roster);
  EXPECT_EQ(boxes().size(), 1);
}

TEST_F(StaffRosterWindow, GroupEntryOfTheMemberGrid) {
  openOn(1);
  moveTo(w->DataGrid_名簿, 2, membercol::補助GrpNo);
  conditionstest::whenModal([](QWidget* d) {
    auto* multi = dynamic_cast<conditions::frmグループ_Multi*>(d);
    ASSERT_NE(multi, nullptr);
    for (int i = 0; i < multi->lst_Groupe->count(); ++i)
      multi->lst_Groupe->item(i)->setSelected(i != 1);
    multi->cmdCLose[0]->click();
  });
  w->EnterMemberGroup(true);
  EXPECT_EQ(model()->text(2, membercol::補助GrpNo), "1,3");
  moveTo(w->DataGrid_名簿, 2, membercol::氏名);
  w->EnterMemberGroup(true);
  EXPECT_EQ(boxes(), QStringList{"グループNoを入力するセルを選択後に再度クリックして下さい！"});
  EXPECT_EQ(lastTitle(), "セル未選択");
}

// Where the cursor stands when the user double-clicks a cell that takes a
// pick (色 and 包含Grp of a group, グループNo and 補助GrpNo of a member).
enum class Cursor {
  InTheCellsEditor,  // the cells before typed into, key by key, each left by Tab
  OnTheCell,         // the cell clicked first
  Elsewhere,         // another cell of the row clicked first
};
struct PickCase {
  std::string name;
  int tab;  // 1 members, 2 groups
  int row;  // members 101, 102, 106, 105, 103; groups 1, 2, 3; -1 the adding row
  int column;
  Cursor cursor;
  QStringList typedBefore;  // into the cells before it, for its editor
  const char* picked;       // the cell's text once the picker's OK took the group or colour
  const char* stored;       // a query of the row once it was left
  QStringList storedRow;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class DoubleClickToPick : public StaffRosterWindow, public ::testing::WithParamInterface<PickCase> {
 protected:
  QTableView* view() { return GetParam().tab == 1 ? w->DataGrid_名簿 : w->DataGrid_グループ; }
  QPoint centreOf(int row, int column) {
    return view()->visualRect(model()->index(row, column)).center();
  }
  // The cell's open editor, once it is up.
  QLineEdit* editorOf(int row, int column) {
    QLineEdit* editor = nullptr;
    qttest::waitUntil(
        [&] {
          editor = qobject_cast<QLineEdit*>(view()->indexWidget(model()->index(row, column)));
          return editor && editor->isVisible();
        },
        "the cell editor");
    return editor;
  }
  // Typed key by key (a character beyond ASCII as the input method hands it
  // over), from the first cell's first key on.
  static void typeInto(QWidget* at, const QString& text) {
    for (const QChar k : text) {
      if (k.unicode() < 128)
        QTest::keyClick(at, k.toLatin1());
      else
        qttest::commitInput(at, k);
      if (auto* grid = qobject_cast<QTableView*>(at))
        if (QWidget* opened = grid->indexWidget(grid->currentIndex())) at = opened;
    }
  }
  // The picker that the double-click opened, answered with the group 2 or
  // the colour 21 and OK.
  void answerPicker(QString* opened) {
    conditionstest::whenModal([opened](QWidget* d) {
      if (auto* palette = dynamic_cast<conditions::frmColorPalette*>(d)) {
        *opened = QStringLiteral("palette");
        palette->lblNo->setText("21");
        palette->cmdCLose[0]->click();
      } else if (auto* multi = dynamic_cast<conditions::frmグループ_Multi*>(d)) {
        *opened = QStringLiteral("groups");
        for (int i = 0; i < multi->lst_Groupe->count(); ++i)
          multi->lst_Groupe->item(i)->setSelected(
              conditions::frmグループ_Multi::ItemGroupNo(multi->lst_Groupe->item(i)->text()) == 2);
        multi->cmdCLose[0]->click();
      } else if (auto* single = dynamic_cast<conditions::frmグループ*>(d)) {
        *opened = QStringLiteral("group");
        qttest::waitUntil([single] { return !single->Timer1->isActive(); }, "the group found");
        for (int r = 1; r < single->grid.rows(); ++r)
          if (single->grid.text(r, 0) == "2") {
            single->grid.setRow(r);
            emit single->flx_Groupe->cellPressed(r, 1, Qt::LeftButton);
          }
        single->cmdCLose[0]->click();
      }
    });
  }
};

// The picker opens wherever the cursor stands, no text editor is left open
// in the cell, and what was picked is stored with the row.
TEST_P(DoubleClickToPick, OpensThePickerWhereverTheCursorStands) {
  const PickCase& c = GetParam();
  openOn(c.tab);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  const int row = c.row >= 0 ? c.row : model()->records();
  switch (c.cursor) {
    case Cursor::InTheCellsEditor: {
      const int first = c.column - static_cast<int>(c.typedBefore.size());
      QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf(row, first));
      qttest::settle();
      QWidget* at = view();
      for (int i = 0; i < c.typedBefore.size(); ++i) {
        if (i > 0) at = editorOf(row, first + i);
        ASSERT_NE(at, nullptr);
        typeInto(at, c.typedBefore[i]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      ASSERT_NE(editorOf(row, c.column), nullptr);
      break;
    }
    case Cursor::OnTheCell:
      QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf(row, c.column));
      break;
    case Cursor::Elsewhere:
      QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf(row, c.column - 1));
      break;
  }
  qttest::settle();
  QString opened;
  answerPicker(&opened);
  // The press and release of the first click, then the second, where the
  // pointer is: on the cell, or on its editor over it.
  const QPoint at = centreOf(row, c.column);
  QWidget* under = view()->viewport()->childAt(at);
  QWidget* target = under ? under : view()->viewport();
  const QPoint local = target->mapFrom(view()->viewport(), at);
  QTest::mouseClick(target, Qt::LeftButton, {}, local);
  QTest::mouseDClick(target, Qt::LeftButton, {}, local);
  qttest::settle();
  EXPECT_EQ(opened, c.column == groupcol::色 && c.tab == 2            ? "palette"
                    : c.column == membercol::グループNo && c.tab == 1 ? "group"
                                                                      : "groups");
  EXPECT_FALSE(qtui::isEditing(view()));
  EXPECT_EQ(model()->text(row, c.column), QString::fromUtf8(c.picked));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf(row == 0 ? 1 : 0, 1));
  qttest::settle();
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows(QString::fromUtf8(c.stored)), c.storedRow);
}

std::vector<PickCase> pickCases() {
  const char* const groupSeven =
      "SELECT グループNo, グループ名, 色, 包含Grp FROM T_グループ WHERE グループNo = 7";
  const char* const groupTwo =
      "SELECT グループNo, グループ名, 色, 包含Grp FROM T_グループ WHERE グループNo = 2";
  const char* const member106 = "SELECT グループNo, 補助GrpNo FROM T_名簿 WHERE ID = 106";
  std::vector<PickCase> cases = {{"ColourOfANewGroupRightAfterTab",
                                  2,
                                  -1,
                                  groupcol::色,
                                  Cursor::InTheCellsEditor,
                                  {"7", "七班"},
                                  "21",
                                  groupSeven,
                                  {"7|七班|21|<null>"}},
                                 {"ContainedGroupsOfANewGroupRightAfterTab",
                                  2,
                                  -1,
                                  groupcol::包含Grp,
                                  Cursor::InTheCellsEditor,
                                  {"7", "七班", "4"},
                                  "2",
                                  groupSeven,
                                  {"7|七班|4|2"}},
                                 {"MainGroupOfAMemberRightAfterTab",
                                  1,
                                  2,
                                  membercol::グループNo,
                                  Cursor::InTheCellsEditor,
                                  {"ｶﾄｳ"},
                                  "2",
                                  member106,
                                  {"2|<null>"}},
                                 {"FurtherGroupsOfAMemberRightAfterTab",
                                  1,
                                  2,
                                  membercol::補助GrpNo,
                                  Cursor::InTheCellsEditor,
                                  {"1"},
                                  "2",
                                  member106,
                                  {"1|2"}}};
  for (const auto& [cursor, where] : {std::pair{Cursor::OnTheCell, "OnTheCell"},
                                      std::pair{Cursor::Elsewhere, "FromAnotherCell"}}) {
    const std::string at(where);
    cases.push_back({"Colour" + at, 2, 1, groupcol::色, cursor, {}, "21", groupTwo, {"2|B班|21|"}});
    cases.push_back({"ContainedGroups" + at,
                     2,
                     1,
                     groupcol::包含Grp,
                     cursor,
                     {},
                     "2",
                     groupTwo,
                     {"2|B班|4|2"}});
    cases.push_back(
        {"MainGroup" + at, 1, 2, membercol::グループNo, cursor, {}, "2", member106, {"2|<null>"}});
    cases.push_back(
        {"FurtherGroups" + at, 1, 2, membercol::補助GrpNo, cursor, {}, "2", member106, {"3|2"}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickToPick, ::testing::ValuesIn(pickCases()),
                         [](const auto& info) { return info.param.name; });

// A new group given the number that a member names while no group has it
// (105's 9): its No typed key by key, Tab, its name, and the row left one
// way, the question answered OK or キャンセル, with the boxes scripted or
// real modal windows (whose event loop runs what was queued before them).
// The question comes once for the leave; OK stores the group, キャンセル
// stores nothing and keeps the user on the row.
enum class GroupRowLeaving {
  Enter,
  TabPastTheLastCell,
  ClickAnotherRow,
  ClickAnotherRowsColour,
  PageChange,
  CloseButton,
  CloseBox
};
struct GroupQuestionCase {
  std::string name;
  GroupRowLeaving leaving;
  bool modalBoxes;
  int answer;
};
void PrintTo(const GroupQuestionCase& c, std::ostream* os) { *os << c.name; }

class GroupQuestion : public StaffRosterWindow,
                      public ::testing::WithParamInterface<GroupQuestionCase> {};

TEST_P(GroupQuestion, IsAskedOncePerLeaveOfTheRow) {
  const GroupQuestionCase& c = GetParam();
  if (c.modalBoxes) m_ui->onMsgBox = qttest::showModalBox;
  openOn(2);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  QTableView* view = w->DataGrid_グループ;
  const int adding = model()->records();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(model()->index(adding, groupcol::No)).center());
  qttest::settle();
  QTest::keyClick(view, '9');
  ASSERT_TRUE(qttest::waitUntil([view] { return qtui::isEditing(view); }, "the No's editor"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QLineEdit* name = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] {
        name = qobject_cast<QLineEdit*>(
            view->indexWidget(model()->index(adding, groupcol::グループ名)));
        return name && name->hasFocus();
      },
      "the name's editor"));
  qttest::commitInput(name, QStringLiteral("九班"));
  m_ui->msgBoxAnswers = {c.answer};
  switch (c.leaving) {
    case GroupRowLeaving::Enter:
      QTest::keyClick(name, Qt::Key_Return);
      qttest::settle();
      QTest::keyClick(view, Qt::Key_Return);
      break;
    case GroupRowLeaving::TabPastTheLastCell:
      // Through 色, 包含Grp and メモ, and on from the last.
      for (int column = groupcol::グループ名; column <= groupcol::メモ; ++column) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        qttest::settle();
      }
      break;
    case GroupRowLeaving::ClickAnotherRow:
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(model()->index(0, groupcol::メモ)).center());
      break;
    case GroupRowLeaving::ClickAnotherRowsColour:
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(model()->index(1, groupcol::色)).center());
      break;
    case GroupRowLeaving::PageChange:
      QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(0).center());
      break;
    case GroupRowLeaving::CloseButton:
      QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      break;
    case GroupRowLeaving::CloseBox:
      conditionstest::leave(w.get(), nullptr, conditionstest::Leaving::CloseBox);
      break;
  }
  qttest::settle();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"グループ確認"});
  const bool made = c.answer == ui::vbOK;
  EXPECT_EQ(rows("SELECT グループNo, グループ名 FROM T_グループ WHERE グループNo = 9"),
            made ? QStringList{"9|九班"} : QStringList{});
  if (!made) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->selectedTab(), 2);
    EXPECT_EQ(model()->text(adding, groupcol::グループ名), "九班");
  }
}

std::vector<GroupQuestionCase> groupQuestionCases() {
  std::vector<GroupQuestionCase> cases;
  for (const auto& [way, leaving] :
       {std::pair{"Enter", GroupRowLeaving::Enter},
        std::pair{"TabPastTheLastCell", GroupRowLeaving::TabPastTheLastCell},
        std::pair{"ClickAnotherRowsColour", GroupRowLeaving::ClickAnotherRowsColour},
        std::pair{"ClickAnotherRow", GroupRowLeaving::ClickAnotherRow},
        std::pair{"PageChange", GroupRowLeaving::PageChange},
        std::pair{"CloseButton", GroupRowLeaving::CloseButton},
        std::pair{"CloseBox", GroupRowLeaving::CloseBox}})
    for (const bool modal : {false, true})
      for (const auto& [answered, answer] :
           {std::pair{"Ok", ui::vbOK}, std::pair{"Cancel", ui::vbCancel}})
        cases.push_back(
            {std::string(way) + answered + (modal ? "WithAModalBox" : ""), leaving, modal, answer});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Leaves, GroupQuestion, ::testing::ValuesIn(groupQuestionCases()),
                         [](const auto& info) { return info.param.name; });

// A value typed key by key into a cell of a row below the first, its editor
// still open, and the window left at once: by the title bar's close box (a
// close event as the window system sends it) or by a click on the other
// tab. The value is stored as every other way out of the cell stores it,
// on either page, with no box.
enum class Exit { CloseBox, PageChange };
struct OpenEditorCase {
  const char* name;
  int tab;  // 1 members, 2 groups
  int row;  // members 101, 102, 106, 105, 103; groups 1, 2, 3
  int column;
  const char* typed;
  Exit exit;
  const char* stored;  // a query of the value
};
void PrintTo(const OpenEditorCase& c, std::ostream* os) { *os << c.name; }

class OpenEditorLeft : public StaffRosterWindow,
                       public ::testing::WithParamInterface<OpenEditorCase> {};

TEST_P(OpenEditorLeft, StoresTheTypedValue) {
  const OpenEditorCase& c = GetParam();
  openOn(c.tab);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  QTableView* view = c.tab == 1 ? w->DataGrid_名簿 : w->DataGrid_グループ;
  const QPoint at = view->visualRect(model()->index(c.row, c.column)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] {
        editor = qobject_cast<QLineEdit*>(view->indexWidget(model()->index(c.row, c.column)));
        return editor && editor->isVisible();
      },
      "the cell editor"));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QString::fromUtf8(c.typed));
  if (c.exit == Exit::CloseBox) {
    conditionstest::leave(w.get(), nullptr, conditionstest::Leaving::CloseBox);
    EXPECT_FALSE(w->isVisible());
  } else {
    const int other = c.tab == 1 ? 1 : 0;
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(other).center());
    qttest::settle();
    EXPECT_EQ(w->selectedTab(), other + 1);
  }
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows(QString::fromUtf8(c.stored)), QStringList{QString::fromUtf8(c.typed)});
  if (c.exit == Exit::CloseBox)
    EXPECT_EQ(shell::state().ChangeList, QStringList{"名簿データ"});
  else
    EXPECT_EQ(w->pageTag[c.tab - 1], "dirty");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenEditorLeft,
    ::testing::Values(
        OpenEditorCase{"ToleranceDaysOfTheFifthByCloseBox", 1, 4, membercol::許容日数, "5",
                       Exit::CloseBox, "SELECT 許容日数 FROM T_Work_予定休み数 WHERE Id = 103"},
        OpenEditorCase{"ToleranceDaysOfTheFifthByPageChange", 1, 4, membercol::許容日数, "5",
                       Exit::PageChange, "SELECT 許容日数 FROM T_Work_予定休み数 WHERE Id = 103"},
        OpenEditorCase{"PlannedDaysOfTheThirdByCloseBox", 1, 2, membercol::予定休み数, "7",
                       Exit::CloseBox, "SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id = 106"},
        OpenEditorCase{"PlannedDaysOfTheThirdByPageChange", 1, 2, membercol::予定休み数, "7",
                       Exit::PageChange, "SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id = 106"},
        OpenEditorCase{"NameOfTheFourthByCloseBox", 1, 3, membercol::氏名, "Ono", Exit::CloseBox,
                       "SELECT 氏名 FROM T_名簿 WHERE ID = 105"},
        OpenEditorCase{"NameOfTheFourthByPageChange", 1, 3, membercol::氏名, "Ono",
                       Exit::PageChange, "SELECT 氏名 FROM T_名簿 WHERE ID = 105"},
        OpenEditorCase{"GroupMemoOfTheSecondByCloseBox", 2, 1, groupcol::メモ, "night",
                       Exit::CloseBox, "SELECT メモ FROM T_グループ WHERE グループNo = 2"},
        OpenEditorCase{"GroupMemoOfTheSecondByPageChange", 2, 1, groupcol::メモ, "night",
                       Exit::PageChange, "SELECT メモ FROM T_グループ WHERE グループNo = 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value the page refuses (予定休み数 of the third member), typed and left
// by the close box, a click on the other tab, Enter, Tab or a click on the
// row below, with the boxes scripted or real modal windows (whose event
// loop runs what was queued before them): the refusal is shown once, the
// window stays on the page with the typed value in the cell's open editor,
// and nothing is stored; Esc then gives it up.
enum class Way { CloseBox, PageChange, Enter, Tab, ClickBelow };
class RefusedValueLeft : public StaffRosterWindow,
                         public ::testing::WithParamInterface<qttest::WayOutCase<Way>> {};

TEST_P(RefusedValueLeft, KeepsTheWindowOnItsPageWithTheEditorOpen) {
  if (GetParam().modalBoxes) m_ui->onMsgBox = qttest::showModalBox;
  openOn(1);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  const QModelIndex cell = model()->index(2, membercol::予定休み数);
  click(2, membercol::予定休み数);
  // The first key opens the editor, which takes the next.
  QTest::keyClick(w->DataGrid_名簿, '3');
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, '2');
  ASSERT_EQ(editor->text(), "32");
  switch (GetParam().way) {
    case Way::CloseBox:
      conditionstest::leave(w.get(), nullptr, conditionstest::Leaving::CloseBox);
      break;
    case Way::PageChange:
      QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
      break;
    case Way::Enter:
      QTest::keyClick(editor, Qt::Key_Return);
      break;
    case Way::Tab:
      QTest::keyClick(editor, Qt::Key_Tab);
      break;
    case Way::ClickBelow:
      click(3, membercol::予定休み数);
      break;
  }
  qttest::settle();
  EXPECT_EQ(boxes(),
            QStringList{"予定休み数 以上　かつ　31以下の数字、もしくは、空白を入力して下さい！"});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->selectedTab(), 1);
  editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(w->DataGrid_名簿->currentIndex(), cell);
  EXPECT_EQ(editor->text(), "32");
  qttest::saveShot(w.get(), "staff_roster_refused_value_kept_open");
  const char* stored = "SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id = 106";
  EXPECT_EQ(rows(stored), QStringList{"9"});
  QTest::keyClick(editor, Qt::Key_Escape);
  closeWindow();
  EXPECT_EQ(rows(stored), QStringList{"9"});
  EXPECT_EQ(boxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, RefusedValueLeft,
    ::testing::ValuesIn(qttest::withBothBoxes<Way>({{"CloseBox", Way::CloseBox},
                                                    {"PageChange", Way::PageChange},
                                                    {"Enter", Way::Enter},
                                                    {"Tab", Way::Tab},
                                                    {"ClickBelow", Way::ClickBelow}})),
    [](const auto& info) { return info.param.name; });

// A row that the page refuses, left at once by the close box, 閉じる or a
// click on the other tab: the third member's (106) 予定休み数 typed as 7 and
// its name cleared, or its ID typed over with one that a past member's
// stored days keep and a new name typed. The refusal is shown, the window
// stays open on the page with the cursor on that row and everything typed
// in it, and nothing is stored; with the refused value corrected the same
// way out stores the whole row.
enum class RowLeaving { CloseBox, CloseButton, PageChange };
const char* rowLeavingName(RowLeaving e) {
  static const char* const names[] = {"CloseBox", "CloseButton", "PageChange"};
  return names[static_cast<int>(e)];
}
struct RefusedRowCase {
  std::string name;
  RowLeaving leaving;
  std::vector<std::pair<int, const char*>> typed;  // column, text ("" clears)
  const char* refusal;
  std::pair<int, const char*> corrected;
  std::vector<std::pair<const char*, const char*>> stored;  // query, value afterwards
};
void PrintTo(const RefusedRowCase& c, std::ostream* os) { *os << c.name; }

class RefusedRowLeft : public StaffRosterWindow,
                       public ::testing::WithParamInterface<RefusedRowCase> {
 protected:
  // The cell of the third row typed over key by key, its editor left open.
  void typeOver(int col, const char* text) {
    click(2, col);
    QTest::keyClick(w->DataGrid_名簿, Qt::Key_F2);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Digits key by key; a name as an input method commits it.
    const QString t = QString::fromUtf8(text);
    if (t.toLatin1() == text)
      QTest::keyClicks(editor, t);
    else
      editor->insert(t);
  }
  void leave(RowLeaving how) {
    switch (how) {
      case RowLeaving::CloseBox:
        conditionstest::leave(w.get(), nullptr, conditionstest::Leaving::CloseBox);
        break;
      case RowLeaving::CloseButton:
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
        break;
      case RowLeaving::PageChange:
        QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
        break;
    }
    qttest::settle();
  }
};

TEST_P(RefusedRowLeft, KeepsTheWindowOnTheRowWithEverythingTyped) {
  const RefusedRowCase& c = GetParam();
  exec("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (150, #2024/05/02#, 1, 0)");
  const QString everyMember = "SELECT ID, 氏名 FROM T_名簿 ORDER BY ID";
  const QString everyPlan = "SELECT Id, 予定休み数 FROM T_Work_予定休み数 ORDER BY Id";
  const QStringList members = rows(everyMember);
  const QStringList plans = rows(everyPlan);
  openOn(1);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  ASSERT_EQ(model()->text(2, membercol::ID), "106");
  for (const auto& [col, text] : c.typed) {
    typeOver(col, text);
    ASSERT_FALSE(HasFatalFailure());
  }
  leave(c.leaving);
  EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(c.refusal)});
  qttest::saveShot(w.get(), QString::fromStdString("staff_roster_refused_row_" + c.name));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->selectedTab(), 1);
  EXPECT_EQ(w->DataGrid_名簿->currentIndex().row(), 2);
  EXPECT_EQ(model()->pendingRow(), 2);
  for (const auto& [col, text] : c.typed)
    EXPECT_EQ(model()->text(2, col), QString::fromUtf8(text)) << col;
  EXPECT_EQ(rows(everyMember), members);
  EXPECT_EQ(rows(everyPlan), plans);

  typeOver(c.corrected.first, c.corrected.second);
  ASSERT_FALSE(HasFatalFailure());
  leave(c.leaving);
  EXPECT_EQ(boxes().size(), 1);
  if (c.leaving == RowLeaving::PageChange)
    EXPECT_EQ(w->selectedTab(), 2);
  else
    EXPECT_FALSE(w->isVisible());
  for (const auto& [query, value] : c.stored)
    EXPECT_EQ(rows(QString::fromUtf8(query)), QStringList{QString::fromUtf8(value)}) << query;
}

std::vector<RefusedRowCase> refusedRowCases() {
  std::vector<RefusedRowCase> cases;
  for (RowLeaving how : {RowLeaving::CloseBox, RowLeaving::CloseButton, RowLeaving::PageChange}) {
    const std::string by = std::string("By") + rowLeavingName(how);
    cases.push_back({"NameCleared" + by,
                     how,
                     {{membercol::予定休み数, "7"}, {membercol::氏名, ""}},
                     "氏名 は必須です。",
                     {membercol::氏名, "加藤改"},
                     {{"SELECT 予定休み数 FROM T_Work_予定休み数 WHERE Id = 106", "7"},
                      {"SELECT 氏名 FROM T_名簿 WHERE ID = 106", "加藤改"}}});
    cases.push_back(
        {"IdOfAPastMember" + by,
         how,
         {{membercol::ID, "150"}, {membercol::氏名, "新名"}},
         "ID=150 は保存済みのデータで他のメンバーに使われています：\r\n　2024年05月\r\n\r\n"
         "その勤務データと混ざるため、この ID には変更できません。",
         {membercol::ID, "160"},
         {{"SELECT 氏名 FROM T_名簿 WHERE ID = 160", "新名"},
          {"SELECT COUNT(*) FROM T_名簿 WHERE ID IN (106, 150)", "0"}}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRowLeft, ::testing::ValuesIn(refusedRowCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(StaffRosterWindow, ClosingWithoutChangeReportsNothing) {
  openOn(1);
  closeWindow();
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(shell::state().ChangeList, QStringList{});
}

TEST_F(StaffRosterWindow, ClosingAfterAGroupChangeReportsTheRoster) {
  openOn(2);
  moveTo(w->DataGrid_グループ, 1, groupcol::メモ);
  ASSERT_TRUE(type(1, groupcol::メモ, "夜"));
  closeWindow();
  EXPECT_EQ(rows("SELECT メモ FROM T_グループ WHERE グループNo = 2"), QStringList{"夜"});
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_EQ(shell::state().ChangeList, QStringList{"名簿データ"});
}

TEST_F(StaffRosterWindow, AGroupWithoutANameKeepsTheUserOnThePage) {
  openOn(2);
  const int adding = model()->records();
  moveTo(w->DataGrid_グループ, adding, groupcol::No);
  ASSERT_TRUE(type(adding, groupcol::No, "7"));
  EXPECT_FALSE(w->selectTab(1));
  EXPECT_EQ(boxes(), QStringList{"グループ名は必須です。"});
  EXPECT_EQ(lastTitle(), "入力不正");
  EXPECT_EQ(w->DataGrid_グループ->currentIndex().column(), groupcol::グループ名);
  EXPECT_EQ(w->tabTag, "Cancel");
  EXPECT_EQ(w->selectedTab(), 2);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_グループ"), QStringList{"3"});
  ASSERT_TRUE(type(adding, groupcol::グループ名, "D班"));
  EXPECT_TRUE(w->selectTab(1));
  EXPECT_EQ(rows("SELECT グループNo, グループ名 FROM T_グループ WHERE グループNo = 7"),
            QStringList{"7|D班"});
}

// Members pasted with group numbers while no group exists are stored with
// them; group 1 then made on the group page asks, naming them, whether they
// become its members. The number is called a deleted group's only where a
// stored month's conditions held a group 1 (another than the one made, 旧A班:
// A班 itself would be put back). OK stores the group, its members keeping
// the number; Cancel stores nothing and keeps the user on the row.
struct GroupAfterPasteCase {
  const char* name;
  bool groupInAStoredMonth;
  int answer;
};
void PrintTo(const GroupAfterPasteCase& c, std::ostream* os) { *os << c.name; }

class GroupAfterPaste : public StaffRosterWindow,
                        public ::testing::WithParamInterface<GroupAfterPasteCase> {};

TEST_P(GroupAfterPaste, AsksWhetherThePastedMembersJoin) {
  const GroupAfterPasteCase& c = GetParam();
  if (c.groupInAStoredMonth) {
    exec("CREATE TABLE [202403_T_グループ] AS SELECT * FROM T_グループ");
    exec("UPDATE [202403_T_グループ] SET グループ名 = '旧A班' WHERE グループNo = 1");
  }
  exec("DELETE FROM T_グループ");
  exec("UPDATE T_名簿 SET グループNo = Null, 補助GrpNo = Null");
  openOn(1);
  m_ui->clipboard =
      QStringLiteral("ID\t氏名\tグループNo\r\n201\t青山\t1\r\n202\t石田\t2\r\n203\t宇野\t1\r\n");
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  ASSERT_EQ(m_ui->texts("messageWindow").size(), 1) << boxes().join(u'\n').toStdString();
  EXPECT_EQ(rows("SELECT ID, グループNo FROM T_名簿 WHERE ID > 200 ORDER BY ID"),
            (QStringList{"201|1", "202|2", "203|1"}));

  ASSERT_TRUE(w->selectTab(2));
  const int adding = model()->records();
  ASSERT_EQ(adding, 0);
  moveTo(w->DataGrid_グループ, adding, groupcol::No);
  ASSERT_TRUE(type(adding, groupcol::No, "1"));
  ASSERT_TRUE(type(adding, groupcol::グループ名, "A班"));
  m_ui->msgBoxAnswers = {c.answer};
  const bool left = w->selectTab(1);
  ASSERT_EQ(boxes().size(), 1);
  const QString lead =
      c.groupInAStoredMonth
          ? "グループNo=1 は削除されたグループの番号として次のメンバーと条件に残っています："
          : "グループNo=1 のグループはありませんが、次のメンバーと条件がこの番号を指しています：";
  EXPECT_TRUE(boxes()[0].startsWith(lead + "\r\n　メンバー 201 青山（グループNo）\r\n"
                                           "　メンバー 203 宇野（グループNo）"))
      << boxes()[0].toStdString();
  EXPECT_TRUE(boxes()[0].endsWith("これらはそのグループのメンバーと条件になります。作成しますか？"))
      << boxes()[0].toStdString();
  EXPECT_FALSE(boxes()[0].contains("202")) << boxes()[0].toStdString();
  EXPECT_EQ(lastTitle(), "グループ確認");
  const bool made = c.answer == ui::vbOK;
  EXPECT_EQ(left, made);
  EXPECT_EQ(w->selectedTab(), made ? 1 : 2);
  EXPECT_EQ(rows("SELECT グループNo, グループ名 FROM T_グループ"),
            made ? QStringList{"1|A班"} : QStringList{});
  EXPECT_EQ(rows("SELECT ID, グループNo FROM T_名簿 WHERE ID > 200 ORDER BY ID"),
            (QStringList{"201|1", "202|2", "203|1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupAfterPaste,
    ::testing::Values(GroupAfterPasteCase{"JoinedAtOk", false, ui::vbOK},
                      GroupAfterPasteCase{"NotMadeAtCancel", false, ui::vbCancel},
                      GroupAfterPasteCase{"OfAGroupAStoredMonthHeld", true, ui::vbOK}),
    [](const auto& info) { return std::string(info.param.name); });

// Group 1 gone while members name it, made again as a stored month shows it
// (1, A班): the group put back, asked nothing, its members its own again.
TEST_F(StaffRosterWindow, AGroupPutBackAsAStoredMonthShowsItIsAskedNothing) {
  exec("CREATE TABLE [202403_T_グループ] AS SELECT * FROM T_グループ");
  exec("DELETE FROM T_グループ WHERE グループNo = 1");
  ASSERT_NE(rows("SELECT count(*) FROM T_名簿 WHERE グループNo = 1"), QStringList{"0"});
  openOn(2);
  const int adding = model()->records();
  moveTo(w->DataGrid_グループ, adding, groupcol::No);
  ASSERT_TRUE(type(adding, groupcol::No, "1"));
  ASSERT_TRUE(type(adding, groupcol::グループ名, "A班"));
  EXPECT_TRUE(w->selectTab(1));
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows("SELECT グループNo, グループ名 FROM T_グループ WHERE グループNo = 1"),
            QStringList{"1|A班"});
}

TEST_F(StaffRosterWindow, ADuplicateGroupNumberIsReportedAsBadInput) {
  openOn(2);
  moveTo(w->DataGrid_グループ, 1, groupcol::No);
  ASSERT_TRUE(type(1, groupcol::No, "1"));
  moveTo(w->DataGrid_グループ, 2, groupcol::No);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_FALSE(boxes()[0].isEmpty());
  EXPECT_EQ(lastTitle(), "入力不正");
  EXPECT_EQ(w->tabTag, "Cancel");
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"),
            (QStringList{"1", "2", "3"}));
}

TEST_F(StaffRosterWindow, LettersTypedIntoAColourAreDropped) {
  openOn(2);
  w->DataGrid_グループ->setFocus();
  moveTo(w->DataGrid_グループ, 0, groupcol::色);
  typeText(w->DataGrid_グループ, "a");
  EXPECT_FALSE(qtui::isEditing(w->DataGrid_グループ));
  typeText(w->DataGrid_グループ, "1");
  auto* editor = w->DataGrid_グループ->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  typeText(editor, "b2");
  EXPECT_EQ(editor->text(), "12");
  key(editor, Qt::Key_Return);
  qttest::settle();
  EXPECT_EQ(model()->text(0, groupcol::色), "12");
  moveTo(w->DataGrid_グループ, 1, groupcol::色);
  EXPECT_EQ(rows("SELECT 色 FROM T_グループ WHERE グループNo = 1"), QStringList{"12"});
}

TEST_F(StaffRosterWindow, ColourAndContainedGroupEntries) {
  openOn(2);
  moveTo(w->DataGrid_グループ, 1, groupcol::グループ名);
  w->lblColorPalette_Click();
  EXPECT_EQ(boxes(), QStringList{"「色」を入力するセルにカーソルを置いて下さい。"});
  w->lblグループ一覧_Grp_Click();
  EXPECT_EQ(boxes().last(), "「包含Grp」を入力するセルを選択後に再度クリックして下さい！");
  EXPECT_EQ(lastTitle(), "セル未選択");

  moveTo(w->DataGrid_グループ, 1, groupcol::色);
  conditionstest::whenModal([](QWidget* d) {
    auto* palette = dynamic_cast<conditions::frmColorPalette*>(d);
    ASSERT_NE(palette, nullptr);
    palette->lblNo->setText("21");
    palette->cmdCLose[0]->click();
  });
  w->DataGrid_グループ_DblClick();
  EXPECT_EQ(model()->text(1, groupcol::色), "21");

  moveTo(w->DataGrid_グループ, 1, groupcol::包含Grp);
  conditionstest::whenModal([](QWidget* d) {
    auto* multi = dynamic_cast<conditions::frmグループ_Multi*>(d);
    ASSERT_NE(multi, nullptr);
    multi->lst_Groupe->item(2)->setSelected(true);
    multi->cmdCLose[0]->click();
  });
  w->lblグループ一覧_Grp_Click();
  EXPECT_EQ(model()->text(1, groupcol::包含Grp), "3");
  conditionstest::whenModal(
      [](QWidget* d) { dynamic_cast<conditions::frmグループ_Multi*>(d)->cmdCLose[1]->click(); });
  w->DataGrid_グループ_DblClick();
  EXPECT_EQ(model()->text(1, groupcol::包含Grp), "3");
  moveTo(w->DataGrid_グループ, 0, groupcol::No);
  EXPECT_EQ(rows("SELECT 色, 包含Grp FROM T_グループ WHERE グループNo = 2"), QStringList{"21|3"});
}

TEST_F(StaffRosterWindow, GroupTooltipsFollowTheColumn) {
  openOn(2);
  moveTo(w->DataGrid_グループ, 0, groupcol::色);
  EXPECT_EQ(w->DataGrid_グループ->toolTip(), "ダブルクリックでカラーパレットを表示");
  moveTo(w->DataGrid_グループ, 0, groupcol::メモ);
  EXPECT_EQ(w->DataGrid_グループ->toolTip(), "");
  const int x = w->DataGrid_グループ->columnViewportPosition(groupcol::包含Grp) + 5;
  w->DataGrid_グループ_MouseDown(x);
  EXPECT_EQ(w->DataGrid_グループ->toolTip(),
            "包含Grp：(任意)複数指定可　指定したグループ内の全メンバーを新メンバーとする");
}

// The question before the row goes names the members that name the group.
TEST_F(StaffRosterWindow, DeletingAGroupAsksOnTheKeyAndBeforeTheRowGoes) {
  openOn(2);
  w->DataGrid_グループ->selectRow(2);
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  key(w->DataGrid_グループ, Qt::Key_Delete);
  EXPECT_EQ(boxes(),
            (QStringList{"選択しているレコードを削除します。よろしいですか？",
                         "選択レコードを削除します。よろしいですか？\r\n\r\n"
                         "グループ 3 C班 は次のメンバーと条件から参照されています。削除すると、"
                         "これらは無いグループを指したままになります：\r\n"
                         "　メンバー 106 加藤（グループNo）\r\n"
                         "　メンバー 102 井上（補助GrpNo）\r\n"
                         "　メンバー 103 上田（補助GrpNo）"}));
  EXPECT_EQ(rows("SELECT グループNo FROM T_グループ ORDER BY グループNo"), (QStringList{"1", "2"}));
}

// A group of many members: ten of them named, the rest counted, and every
// group and condition after them.
TEST_F(StaffRosterWindow, ALargeGroupsDeletionQuestionCountsTheMembersBeyondTen) {
  for (int id = 201; id <= 212; ++id)
    exec(QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 氏名, グループNo) VALUES (%1, 0, 'M%1', 2)")
             .arg(id));
  exec("UPDATE T_グループ SET 包含Grp = '2' WHERE グループNo = 3");
  ASSERT_EQ(db::CnOpen(), 0);
  const QStringList lines =
      conditions::GroupDeletionQuestion(db::Cn(), 2).value().split(QStringLiteral("\r\n　"));
  ASSERT_EQ(lines.size(), 15) << lines.join(u'\n').toStdString();
  EXPECT_EQ(lines[1], "メンバー 102 井上（グループNo）");
  EXPECT_EQ(lines[10], "メンバー 209 M209（グループNo）");
  EXPECT_EQ(lines[11], "ほか 3 人");
  EXPECT_EQ(lines.mid(12), (QStringList{"グループ 1 A班（包含Grp）", "グループ 3 C班（包含Grp）",
                                        "グループ組み合わせ条件 No.3"}));
}

TEST_F(StaffRosterWindow, CopyButtonsCopyTheShownPage) {
  openOn(1);
  w->cmdCopy[0]->click();
  EXPECT_TRUE(m_ui->clipboard.startsWith("除外\tID\t並び順\t氏名\t"));
  EXPECT_EQ(m_ui->clipboard.count("\r\n"), 6);
  w->selectTab(2);
  w->cmdCopy[1]->click();
  EXPECT_TRUE(m_ui->clipboard.startsWith("No\tグループ名\t色\t包含Grp\tメモ\t\r\n"));
}

TEST_F(StaffRosterWindow, TheCopiedMembersPastedBackAreAllChangedAndKeepTheirColumns) {
  exec("UPDATE T_名簿 SET 補助GrpNo = Null WHERE ID = 101");  // the copy shows it as Null
  const QString members =
      "SELECT ID, 除外, 並び順, 氏名, フリガナ, グループNo, 補助GrpNo, 予定総勤務時間, メモ "
      "FROM T_名簿 ORDER BY ID";
  const QStringList before = rows(members);
  openOn(1);
  w->cmdCopy[0]->click();
  w->cmdPaste_Click();
  const QStringList asked = m_ui->texts("messageWindow");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(
      asked[0].startsWith("全5件 宜しいですか？\r\n\r\n変更 : 101　青木\r\n変更 : 102　井上\r\n"
                          "変更 : 106　加藤\r\n変更 : 105　小野\r\n変更 : 103　上田\r\n"));
  EXPECT_EQ(rows(members), before);
  // Empty planned and tolerance days become 0; 105 gets its row.
  EXPECT_EQ(rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 ORDER BY Id"),
            (QStringList{"101|8|1", "102|10|0", "103|8|0", "105|0|0", "106|9|2"}));
  EXPECT_EQ(w->pageTag[0], "dirty");
  EXPECT_FALSE(w->txtSplash->isVisible());
}

// A name holding double quotes, typed into the grid, copied with コピー and
// pasted back with エクセル からの貼り付け: the preview names it and the
// member keeps it as typed, quotes and all.
struct QuotedNameCase {
  const char* name;
  const char* typed;
};
void PrintTo(const QuotedNameCase& c, std::ostream* os) { *os << c.name; }

class QuotedNameCopied : public StaffRosterWindow,
                         public ::testing::WithParamInterface<QuotedNameCase> {};

TEST_P(QuotedNameCopied, IsPastedBackWhole) {
  const QString typed = QString::fromUtf8(GetParam().typed);
  openOn(1);
  click(0, membercol::氏名);
  typeCell(typed);
  click(1, membercol::氏名);
  qttest::settle();
  ASSERT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{typed});
  QTest::mouseClick(w->cmdCopy[0], Qt::LeftButton);
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  EXPECT_EQ(boxes(),
            QStringList{"クリップボードにコピーしました。エクセルなどに貼り付けて御利用下さい。"});
  const QStringList asked = m_ui->texts("messageWindow");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("変更 : 101　" + typed + "\r\n")) << asked[0].toStdString();
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{typed});
  EXPECT_EQ(model()->text(0, membercol::氏名), typed);
}

INSTANTIATE_TEST_SUITE_P(Names, QuotedNameCopied,
                         ::testing::Values(QuotedNameCase{"AllInQuotes", "\"A\""},
                                           QuotedNameCase{"DoubledQuoteInside", "\"a\"\"b\""},
                                           QuotedNameCase{"QuoteInTheMiddle", "青\"木"},
                                           QuotedNameCase{"QuoteFirst", "\"青木"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Members pasted without a 除外 column take part, as a member added in the
// grid does, also in a file whose Yes/No columns have no default: the list
// shows them, and the member loader that the roster window and a creation
// run use reads them.
TEST_F(StaffRosterWindow, PastedMembersWithoutAnExcludedColumnTakePart) {
  withoutDefaults("T_名簿");
  openOn(1);
  ASSERT_EQ(w->frMiddle->title(), "全5件");
  m_ui->clipboard = "ID\t氏名\t並び順\r\n201\t新人\t8\r\n202\t次人\t9\r\n";
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  ASSERT_EQ(m_ui->texts("messageWindow").size(), 1);
  EXPECT_EQ(w->frMiddle->title(), "全7件");
  qttest::saveShot(w->grab().toImage(), "staff_roster_pasted_members");
  EXPECT_EQ(column(membercol::ID), (QStringList{"101", "102", "106", "105", "201", "202", "103"}));
  EXPECT_EQ(rows("SELECT ID, 除外 FROM T_名簿 WHERE ID > 200 ORDER BY ID"),
            (QStringList{"201|False", "202|False"}));
  EXPECT_EQ(model::ReadMembers().toLong(), 7);
}

// Three members pasted with the button, the second's name a character longer
// than its column: refused before the confirmation, naming the row and the
// field. Nothing of the paste is stored, no planned days either, and the
// window closes reporting no change.
TEST_F(StaffRosterWindow, APastedTextTooLongForItsColumnIsRefusedBeforeAnythingIsStored) {
  openOn(1);
  const QString members = QStringLiteral("SELECT * FROM T_名簿 ORDER BY ID");
  const QString planned = QStringLiteral("SELECT * FROM T_Work_予定休み数 ORDER BY Id");
  const QStringList membersBefore = rows(members), plannedBefore = rows(planned);
  const QString name(51, u'長');
  m_ui->clipboard = QStringLiteral(
                        "ID\t氏名\t予定休み数\r\n201\t新人\t8\r\n202\t%1\t9\r\n"
                        "203\t次人\t7\r\n")
                        .arg(name);
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("3行目 氏名 - %1… : フィールド '氏名' には 50 "
                                                "文字までしか入力できません。\r\n")
                                     .arg(name.left(20))});
  EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty()) << "no confirmation";
  EXPECT_EQ(w->frMiddle->title(), "全5件");
  EXPECT_EQ(rows(members), membersBefore);
  EXPECT_EQ(rows(planned), plannedBefore);
  closeWindow();
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// Planned hours pasted with the button are read as the grid reads them: a
// time is no number of hours and is refused in the error list before
// anything is stored; full-width figures are the number they show.
struct PastedHoursCase {
  const char* name;
  const char* header;
  const char* cell;
  const char* stored;  // 予定総勤務時間 of member 101 afterwards
  bool refused;
};
void PrintTo(const PastedHoursCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.cell);
}

class PastedHours : public StaffRosterWindow,
                    public ::testing::WithParamInterface<PastedHoursCase> {};

TEST_P(PastedHours, AreReadAsTheGridReadsThem) {
  const PastedHoursCase& c = GetParam();
  openOn(1);
  m_ui->clipboard = QStringLiteral("ID\t氏名\t%1\r\n101\t青木\t%2\r\n")
                        .arg(QString::fromUtf8(c.header), QString::fromUtf8(c.cell));
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  if (c.refused) {
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("2行目 %1 - %2 : -2147483648～2147483647 "
                                         "の整数を入力して下さい。\r\n")
                              .arg(QString::fromUtf8(c.header), QString::fromUtf8(c.cell))});
    EXPECT_EQ(m_ui->texts("messageWindow"), QStringList());
  } else {
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(m_ui->texts("messageWindow").size(), 1);
  }
  EXPECT_EQ(rows("SELECT 予定総勤務時間 FROM T_名簿 WHERE ID = 101"), QStringList{c.stored});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastedHours,
    ::testing::Values(PastedHoursCase{"ATime", "予定勤務時間", "8:30", "160", true},
                      PastedHoursCase{"ATimeUnderTheColumnsName", "予定総勤務時間", "8:30", "160",
                                      true},
                      PastedHoursCase{"FullWidthFigures", "予定勤務時間", "１５０", "150", false},
                      PastedHoursCase{"AFigure", "予定勤務時間", "152", "152", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows pasted with the button whose numbers are typed in full-width digits,
// in every column that holds a number: read as the numbers they show, as
// the grid reads them.
TEST_F(StaffRosterWindow, FullWidthDigitsArePastedIntoEveryNumberColumn) {
  openOn(1);
  m_ui->clipboard = QStringLiteral(
      "ID\t氏名\t除外\t並び順\tグループNo\t予定休み数\t許容日数\r\n"
      "１２１\t新人\t\t１５\t２\t１０\t３\r\n"
      "１０２\t井上\t－１\t２\t２\t８\t\r\n");
  QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList());
  ASSERT_EQ(m_ui->texts("messageWindow").size(), 1);
  EXPECT_TRUE(m_ui->texts("messageWindow")[0].contains("追加 : 121　新人\r\n変更 : 102　井上"));
  EXPECT_EQ(rows("SELECT ID, 除外, 並び順, 氏名, グループNo FROM T_名簿 WHERE ID IN (102, 121) "
                 "ORDER BY ID"),
            (QStringList{"102|True|2|井上|2", "121|False|15|新人|2"}));
  EXPECT_EQ(rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 WHERE Id IN (102, 121) "
                 "ORDER BY Id"),
            (QStringList{"102|8|0", "121|10|3"}));
}

TEST_F(StaffRosterWindow, AConnectionThatFailsShowsItsErrorAndClosesReportingNothing) {
  shell::state().DbName = "missing.mde";
  shell::state().DataChanged = 0;
  openOn(1);
  EXPECT_EQ(boxes().size(), 1);
  EXPECT_FALSE(w->isVisible());
  w.reset();
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(shell::state().ChangeList, QStringList{});
}

TEST_F(StaffRosterWindow, HelpLinksOpenTheirPages) {
  writeHelpBase();
  openOn(1);
  const std::pair<QLabel*, QString> links[] = {
      {w->hlp_名簿, "input/data.htm#meibo"},
      {w->hlp_エクセルからの貼り付け, "input/data.htm#from_excel"},
      {w->hlp_グループ, "input/data.htm#group"},
      {w->hlp_包含Grp, "input/data.htm#grp-grps"}};
  for (const auto& [label, page] : links) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    ASSERT_FALSE(m_ui->opened.isEmpty());
    EXPECT_EQ(m_ui->opened.last(), conditions::HelpUrl(page));
  }
  EXPECT_EQ(m_ui->opened.size(), 4);
  EXPECT_EQ(boxes(), QStringList{});
}

TEST_F(StaffRosterWindow, TheMakerOpensOnTheAskedTab) {
  shell::state().TabNoToOpen = 2;
  QWidget* made = conditions::make名簿設定();
  auto* window = dynamic_cast<frm名簿設定*>(made);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->selectedTab(), 2);
  EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
  delete made;
}

TEST_F(StaffRosterWindow, BothPagesCanBeGrabbed) {
  model::period().AllowRetryCount = 3;
  openOn(1);
  w->resize(900, 700);
  for (int tab : {1, 2}) {
    w->selectTab(tab);
    qttest::waitTimersFired(w.get());
    const QImage shot = w->grab().toImage();
    EXPECT_GT(shot.width(), 600);
    qttest::saveShot(shot, QStringLiteral("staff_roster_tab%1").arg(tab));
  }
}

}  // namespace
