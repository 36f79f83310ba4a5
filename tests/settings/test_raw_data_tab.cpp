// The stored roster rows tab: the member list (excluded members too, each
// item carrying its ID), the shown rows of the date range and member, the
// delete of all shown rows behind two questions, the copy button, and the
// edits refused when no roster could hold the row.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>
#include <optional>

#include "common/shell_state.h"
#include "conditions/condition_window_fixture.h"
#include "data_tab_fixture.h"
#include "db/db_connections.h"
#include "settings/raw_data_tab.h"
#include "support/held_read.h"
#include "support/other_writer.h"

namespace {

using settingstest::DataTabTest;

class RawData : public DataTabTest {
 protected:
  void SetUp() override {
    DataTabTest::SetUp();
    if (HasFatalFailure()) return;
    // Member 12 is excluded; 112 and 120 share its digits.
    exec(
        "INSERT INTO T_名簿 (ID, 除外, 氏名) VALUES (12, -1, '十二'), (112, 0, '百十二'), "
        "(120, 0, '百二十')");
    exec("DELETE FROM T_勤務表");
    exec(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (12, '2024-04-01', 1), (12, '2024-04-30', "
        "2), (12, '2024-05-01', 1), (12, '2024-03-31', 1), (112, '2024-04-02', 1), "
        "(120, '2024-04-03', 1), (101, '2024-04-04', 1)");
  }
  settings::RawDataTab* t() { return tabAt<settings::RawDataTab>(5); }
  void chooseMember(int id) {
    const int i = t()->cmb_全勤務データ_氏名->findData(id);
    ASSERT_GE(i, 0);
    settingstest::chooseAt(t()->cmb_全勤務データ_氏名, i);
  }
  QStringList stored12() { return rows("SELECT 日付 FROM T_勤務表 WHERE ID = 12 ORDER BY 日付"); }
};

TEST_F(RawData, TheMemberListShowsEveryMemberWithItsIdAsData) {
  open(6);
  QComboBox* c = t()->cmb_全勤務データ_氏名;
  EXPECT_EQ(c->itemText(0), "*");
  const int i = c->findData(12);
  ASSERT_GE(i, 0);
  EXPECT_EQ(c->itemText(i), "    12   十二");
  EXPECT_EQ(c->itemText(c->findData(112)), "   112 * 百十二");
  t()->chk対象者のみ->click();
  EXPECT_EQ(c->findData(12), -1);
  EXPECT_EQ(c->currentIndex(), 0);
  close();
}

TEST_F(RawData, Member12ShowsAndDeletesOnlyItsRowsOfTheRange) {
  open(6);
  EXPECT_EQ(t()->lblCount->text(), "5");
  chooseMember(12);
  EXPECT_EQ(t()->lblCount->text(), "2");
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  t()->cmdDelete->click();
  EXPECT_EQ(boxTitles(), (QStringList{"削除確認", "再確認", "表示中のシフトについて"}));
  EXPECT_EQ(stored12(), (QStringList{"2024/03/31", "2024/05/01"}));
  EXPECT_EQ(rows("SELECT ID FROM T_勤務表 WHERE ID <> 12 ORDER BY ID"),
            (QStringList{"101", "112", "120"}));
  EXPECT_TRUE(settings::isDirty(t()->page()));
  // Nothing is shown any more, so nothing can be copied.
  t()->cmdCopy全勤務データ->click();
  EXPECT_EQ(m_ui->shown.back().text, "現在、コピー不可");
  close();
}

// Another program writes the file while 十二 (12) is chosen: the read
// fails and the grid shows nothing. 表示データを全て削除, every question
// answered OK, is refused, saying so, and deletes nothing; so is コピー.
// Once a read succeeds, the rows it shows are deleted.
TEST_F(RawData, AfterAReadThatFailedDeletesAndCopiesNothing) {
  open(6);
  const QString every = QStringLiteral("SELECT * FROM T_勤務表 ORDER BY ID, 日付");
  const QStringList before = rows(every);
  {
    testsupport::HeldForOneRead held(db::Cn(), 1, {}, QStringLiteral("T_勤務表"));
    chooseMember(12);
    qttest::settle();
    ASSERT_TRUE(held.met());
  }
  ASSERT_EQ(modelOf(t()->DataGrid_全勤務データ), nullptr) << "the grid shows no rows";
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  t()->cmdDelete->click();
  EXPECT_EQ(boxTitles(), QStringList{"削除できません"});
  EXPECT_TRUE(m_ui->texts("msgBox").value(0).contains(QStringLiteral("何もしていません")));
  EXPECT_EQ(rows(every), before);
  EXPECT_FALSE(settings::isDirty(t()->page()));

  m_ui->shown.clear();
  m_ui->clipboard.clear();
  t()->cmdCopy全勤務データ->click();
  EXPECT_EQ(boxTitles(), QStringList{"コピーできません"});
  EXPECT_TRUE(m_ui->clipboard.isEmpty());

  chooseMember(12);
  ASSERT_EQ(t()->lblCount->text(), "2");
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  t()->cmdDelete->click();
  EXPECT_EQ(boxTitles(), (QStringList{"削除確認", "再確認", "表示中のシフトについて"}));
  EXPECT_EQ(stored12(), (QStringList{"2024/03/31", "2024/05/01"}));
  close();
}

// A day of 十二 stored by another program after the grid read the rows:
// the delete takes the rows shown, and the day stored since stays.
TEST_F(RawData, DeletesTheRowsItReadAndNoneStoredSince) {
  open(6);
  chooseMember(12);
  ASSERT_EQ(t()->lblCount->text(), "2");
  {
    testsupport::OtherWriter other(
        dbFile(),
        "BEGIN; INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (12, '2024-04-15', 2); COMMIT;");
  }
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  t()->cmdDelete->click();
  EXPECT_EQ(stored12(), (QStringList{"2024/03/31", "2024/04/15", "2024/05/01"}));
  EXPECT_EQ(rows("SELECT ID FROM T_勤務表 WHERE ID <> 12 ORDER BY ID"),
            (QStringList{"101", "112", "120"}));
  close();
}

struct CancelCase {
  const char* name;
  std::deque<int> answers;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelDelete : public RawData, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelDelete, DeletesAndMarksNothing) {
  open(6);
  m_ui->msgBoxAnswers = GetParam().answers;
  t()->cmdDelete->click();
  EXPECT_EQ(rows("SELECT * FROM T_勤務表").size(), 7);
  EXPECT_FALSE(settings::isDirty(t()->page()));
  close();
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelDelete,
                         ::testing::Values(CancelCase{"First", {ui::vbCancel}},
                                           CancelCase{"Second", {ui::vbOK, ui::vbCancel}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawData, CopyTakesTheRowsUnderTheCurrentConditions) {
  open(6);
  chooseMember(120);
  t()->cmdCopy全勤務データ->click();
  const QStringList lines = m_ui->clipboard.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << m_ui->clipboard.toStdString();
  EXPECT_TRUE(lines[0].startsWith("ID\t日付\t勤務No"));
  EXPECT_TRUE(lines[1].startsWith("120\t2024/04/03\t1"));
  close();
}

TEST_F(RawData, TheNoticeShowsWhileTheRowsAreRead) {
  open(6);
  QStringList seen;
  m_ui->onDoEvents = [&] {
    if (w->txtMsg->isVisible()) seen << w->txtMsg->text();
  };
  t()->DTP_全勤務データ[0]->setDate(QDate(2024, 3, 31));
  EXPECT_EQ(seen, QStringList{"クエリ実行中・・・"});
  EXPECT_FALSE(w->txtMsg->isVisible());
  EXPECT_EQ(t()->lblCount->text(), "6");
  m_ui->onDoEvents = nullptr;
  close();
}

struct EditCase {
  const char* name;
  const char* column;
  const char* value;
  const char* count;   // shown after the requery
  const char* stored;  // member 120's row afterwards
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditRow : public RawData, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditRow, RequeriesTheRowsWithoutMarking) {
  open(6);
  QTableView* g = t()->DataGrid_全勤務データ;
  int row = -1;
  for (int r = 0; r < modelOf(g)->records(); ++r)
    if (cell(g, r, columnOf(g, "ID")) == "120") row = r;
  ASSERT_GE(row, 0);
  EXPECT_TRUE(g->model()->setData(g->model()->index(row, columnOf(g, GetParam().column)),
                                  GetParam().value));
  qttest::settle();
  EXPECT_EQ(t()->lblCount->text(), GetParam().count);
  EXPECT_EQ(modelOf(g)->records(), t()->lblCount->text().toInt());
  EXPECT_EQ(rows("SELECT 日付, 勤務No FROM T_勤務表 WHERE ID = 120"),
            QStringList{GetParam().stored});
  EXPECT_FALSE(settings::isDirty(t()->page()));
  close();
}

INSTANTIATE_TEST_SUITE_P(Edits, EditRow,
                         ::testing::Values(EditCase{"ShiftKeepsTheRow", "勤務No", "3", "5",
                                                    "2024/04/03|3"},
                                           EditCase{"DateOutOfTheRangeDropsIt", "日付",
                                                    "2024/05/03", "4", "2024/05/03|1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawData, ARefusedEditShowsTheTabsHintThenTheStoresReason) {
  open(6);
  QTableView* g = t()->DataGrid_全勤務データ;
  EXPECT_FALSE(g->model()->setData(g->model()->index(0, columnOf(g, "日付")), "4月"));
  const QStringList texts = m_ui->texts("msgBox");
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "処理を取り消す場合は「ESC」キーを押して下さい。");
  EXPECT_EQ(boxTitles()[0], shell::state().AppTitle);
  EXPECT_FALSE(texts[1].isEmpty());
  EXPECT_EQ(rows("SELECT * FROM T_勤務表").size(), 7);
  EXPECT_EQ(rows("SELECT * FROM T_勤務表 WHERE 日付 = '4月'").size(), 0);
  close();
}

struct RefusalCase {
  const char* name;
  const char* column;
  const char* typed;    // into member 120's row of 2024/04/03
  const char* refusal;  // "" stored; its beginning for a look-up held
  QStringList stored;   // ID|日付|勤務No of 2024/04/02 .. 2024/04/05 afterwards
  // Another program holds the file while the check looks up the table
  // named here (its first read of it after Enter); "" none.
  const char* heldAt = "";
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class EditRefusal : public RawData, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void SetUp() override {
    RawData::SetUp();
    if (HasFatalFailure()) return;
    exec(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (112, '2024-04-03', 2), (120, "
        "'2024-04-05', 2)");
  }
};

// A cell edited as the user does: double-clicked, the value typed, Enter.
// What no roster can hold is refused with the reason and nothing is stored.
TEST_P(EditRefusal, StoresOnlyWhatARosterHolds) {
  const RefusalCase& c = GetParam();
  open(6);
  QTableView* g = t()->DataGrid_全勤務データ;
  int row = -1;
  for (int r = 0; r < modelOf(g)->records(); ++r)
    if (cell(g, r, columnOf(g, "ID")) == "120" && cell(g, r, columnOf(g, "日付")) == "2024/04/03")
      row = r;
  ASSERT_GE(row, 0);
  const int column = columnOf(g, c.column);
  ASSERT_GE(column, 0);
  const QPoint at = g->visualRect(g->model()->index(row, column)).center();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
  QWidget* editor = g->indexWidget(g->model()->index(row, column));
  ASSERT_TRUE(editor);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QString::fromUtf8(c.typed));
  {
    std::optional<testsupport::HeldForOneRead> held;
    if (*c.heldAt) held.emplace(db::Cn(), 1, std::function<void()>(), QString::fromUtf8(c.heldAt));
    QTest::keyClick(editor, Qt::Key_Return);
    qttest::settle();
    if (held) {
      EXPECT_TRUE(held->met());
    }
  }
  qttest::saveShot(w->grab().toImage(), QStringLiteral("settings_raw_edit_") + c.name);
  if (*c.heldAt) {
    ASSERT_EQ(m_ui->texts("msgBox").size(), 1) << m_ui->texts("msgBox").join(u'\n').toStdString();
    EXPECT_TRUE(m_ui->texts("msgBox")[0].startsWith(QString::fromUtf8(c.refusal)))
        << m_ui->texts("msgBox")[0].toStdString();
    EXPECT_EQ(boxTitles(), QStringList{"入力エラー"});
  } else if (*c.refusal) {
    EXPECT_EQ(m_ui->texts("msgBox"), QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(boxTitles(), QStringList{"入力エラー"});
  } else {
    EXPECT_TRUE(m_ui->texts("msgBox").isEmpty());
  }
  EXPECT_EQ(rows("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= #2024/04/02# AND "
                 "日付 <= #2024/04/05# ORDER BY 日付, ID"),
            c.stored);
  EXPECT_EQ(t()->lblCount->text(), QString::number(modelOf(g)->records()));
  close();
}

const char kCouldNotCheck[] = "入力を確かめるデータを読み込めなかったため、書き込みませんでした。";
const QStringList kUnchanged{"112|2024/04/02|1", "112|2024/04/03|2", "120|2024/04/03|1",
                             "101|2024/04/04|1", "120|2024/04/05|2"};

INSTANTIATE_TEST_SUITE_P(
    Cases, EditRefusal,
    ::testing::Values(
        RefusalCase{"ShiftOfNoType", "勤務No", "99",
                    "[勤務No] は 0（休み）か勤務種別の No を入力して下さい！", kUnchanged},
        RefusalCase{"ShiftType",
                    "勤務No",
                    "2",
                    "",
                    {"112|2024/04/02|1", "112|2024/04/03|2", "120|2024/04/03|2", "101|2024/04/04|1",
                     "120|2024/04/05|2"}},
        RefusalCase{"DayOff",
                    "勤務No",
                    "0",
                    "",
                    {"112|2024/04/02|1", "112|2024/04/03|2", "120|2024/04/03|0", "101|2024/04/04|1",
                     "120|2024/04/05|2"}},
        RefusalCase{"DayTheMemberHas", "日付", "2024/04/05",
                    "[日付] 2024/04/05 の勤務は、この職員に既にあります！", kUnchanged},
        RefusalCase{"FreeDay",
                    "日付",
                    "2024/04/04",
                    "",
                    {"112|2024/04/02|1", "112|2024/04/03|2", "101|2024/04/04|1", "120|2024/04/04|1",
                     "120|2024/04/05|2"}},
        RefusalCase{"MemberWithThatDay", "ID", "112",
                    "[日付] 2024/04/03 の勤務は、この職員に既にあります！", kUnchanged},
        RefusalCase{"NoMember", "ID", "999", "[ID] は名簿にある職員の ID を入力して下さい！",
                    kUnchanged},
        RefusalCase{"SameMember", "ID", "120", "", kUnchanged},
        RefusalCase{"ExcludedMemberFreeThatDay",
                    "ID",
                    "12",
                    "",
                    {"112|2024/04/02|1", "12|2024/04/03|1", "112|2024/04/03|2", "101|2024/04/04|1",
                     "120|2024/04/05|2"}},
        // A look-up that could not be made is no answer "free".
        RefusalCase{"FreeDayThatCouldNotBeLookedUp", "日付", "2024/04/04", kCouldNotCheck,
                    kUnchanged, "T_勤務表 WHERE ID"},
        RefusalCase{"ShiftTypeThatCouldNotBeLookedUp", "勤務No", "2", kCouldNotCheck, kUnchanged,
                    "T_勤務種別表"},
        RefusalCase{"MemberThatCouldNotBeLookedUp", "ID", "12", kCouldNotCheck, kUnchanged,
                    "T_名簿 WHERE ID"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new row typed key by key into the grid's last line: ID, Tab, the date,
// Tab, the shift, Enter. Left by a second Enter, a click on another row, the
// close box, a click on another tab or 閉じる, it is written once, whole:
// one row of T_勤務表, never a row per typed cell. Its date lies outside the
// range shown, so it leaves the grid after the requery.
enum class RowExit { SecondEnter, ClickOnAnotherRow, CloseBox, PageChange, CloseButton };
const char* rowExitName(RowExit e) {
  static const char* const names[] = {"SecondEnter", "ClickOnAnotherRow", "CloseBox", "PageChange",
                                      "CloseButton"};
  return names[static_cast<int>(e)];
}
void PrintTo(RowExit e, std::ostream* os) { *os << rowExitName(e); }

class NewRow : public RawData, public ::testing::WithParamInterface<RowExit> {
 protected:
  // Double-clicks the cell of the grid's adding line in `column`; the focus
  // is then in its editor.
  void editNewRowCell(const char* column) {
    QTableView* g = t()->DataGrid_全勤務データ;
    const QModelIndex at = g->model()->index(modelOf(g)->records(), columnOf(g, column));
    const QPoint p = g->visualRect(at).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(qttest::waitUntil(
        [g] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) && qtui::isEditing(g); },
        "the cell editor"));
  }
  static void typed(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void pressed(int key) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
  }
  // Leaves the grid's row as `how` says.
  void leave(RowExit how) {
    QTableView* g = t()->DataGrid_全勤務データ;
    switch (how) {
      case RowExit::SecondEnter:
        QTest::keyClick(g, Qt::Key_Return);
        break;
      case RowExit::ClickOnAnotherRow:
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(1, 0)).center());
        break;
      case RowExit::CloseBox:
        conditionstest::leave(w, nullptr, conditionstest::Leaving::CloseBox);
        break;
      case RowExit::PageChange:
        QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(0).center());
        break;
      case RowExit::CloseButton:
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
        break;
    }
    qttest::settle();
  }
  QStringList rosterRows() {
    return rows("SELECT ID, 日付, 勤務No FROM T_勤務表 ORDER BY 日付, ID");
  }
};

TEST_P(NewRow, TypedKeyByKeyIsWrittenOnceWhole) {
  const QStringList before = rosterRows();
  open(6);
  w->activateWindow();
  QApplication::setActiveWindow(w.data());
  editNewRowCell("ID");
  ASSERT_FALSE(HasFatalFailure());
  typed("112");
  pressed(Qt::Key_Tab);
  typed("2008/01/05");
  pressed(Qt::Key_Tab);
  typed("0");
  pressed(Qt::Key_Return);
  qttest::settle();
  // Nothing is written while the row is being typed.
  EXPECT_EQ(rosterRows(), before);
  qttest::saveShot(w.data(), QStringLiteral("settings_raw_new_row_typed"));
  leave(GetParam());
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList());
  if (w) {
    EXPECT_EQ(t()->lblCount->text(), "5");
    close();
  }
  ASSERT_EQ(db::CnOpen(), 0);
  QStringList expected = before;
  expected.prepend("112|2008/01/05|0");
  EXPECT_EQ(rosterRows(), expected);
}

INSTANTIATE_TEST_SUITE_P(Exits, NewRow,
                         ::testing::Values(RowExit::SecondEnter, RowExit::ClickOnAnotherRow,
                                           RowExit::CloseBox, RowExit::PageChange,
                                           RowExit::CloseButton),
                         [](const auto& info) { return std::string(rowExitName(info.param)); });

TEST_F(RawData, TheDateRangeLimitsTheRows) {
  open(6);
  t()->DTP_全勤務データ[0]->setDate(QDate(2024, 3, 31));
  t()->DTP_全勤務データ[1]->setDate(QDate(2024, 5, 1));
  EXPECT_EQ(t()->lblCount->text(), "7");
  close();
}

// Dates of other years typed whole over each box's text, as a user types
// them: taken as typed, year, month and day, when the typing ends.
TEST_F(RawData, AWholeDateTypedIntoTheRangeIsTaken) {
  open(6);
  QApplication::setActiveWindow(w.get());
  const auto typeOver = [](QDateEdit* date, const QString& typed, Qt::Key end) {
    qttest::typeOverAll(date, typed);
    QTest::keyClick(date, end);
    qttest::settle();
  };
  ASSERT_EQ(t()->lblCount->text(), "5");
  typeOver(t()->DTP_全勤務データ[0], QStringLiteral("2023/04/01"), Qt::Key_Tab);
  EXPECT_EQ(t()->DTP_全勤務データ[0]->date().toString(Qt::ISODate), "2023-04-01");
  EXPECT_EQ(t()->lblCount->text(), "6");
  typeOver(t()->DTP_全勤務データ[1], QStringLiteral("2025/01/31"), Qt::Key_Return);
  EXPECT_EQ(t()->DTP_全勤務データ[1]->date().toString(Qt::ISODate), "2025-01-31");
  EXPECT_EQ(t()->lblCount->text(), "7");
  close();
}

}  // namespace
