// The customisation tab: the date columns' width in twips, the list-only
// boxes, the pause grid's key rules, the folding query boxes and the run
// of a query just typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "common/shell_state.h"
#include "conditions/condition_window_fixture.h"
#include "data_tab_fixture.h"
#include "qtui/progress_windows.h"
#include "qtui/table_windows.h"
#include "settings/customize_tab.h"

namespace {

using settingstest::DataTabTest;
namespace sv = db::keys::T_設定値;
namespace kb = db::keys::T_基本設定;

// Exercises the customisation tab through its widgets, its pause grid and its query buttons, and
// compares the database with what the user was shown. A test seeds by exec(), calls open(7), acts
// through t(), and reads messages from m_ui and columns through stored() or rows(). Where exec()
// or rows() follows a close(), db::CnOpen() is called first and must return 0. Grid tests take the
// open cell editor from indexWidget(), so a null pointer there means that no line edit is open.
class Customize : public DataTabTest {
 protected:
  // Index 6 is the tab that open(7) shows.
  settings::CustomizeTab* t() { return tabAt<settings::CustomizeTab>(6); }
  // The wait time of 作成完了 double-clicked as the user does: its row and
  // column in the pause grid, and its open editor.
  struct Cell {
    int row = -1;
    int column = -1;
    QLineEdit* editor = nullptr;
  };
  // Looks the row up by its name instead of assuming a position. When the name is not found the
  // row stays -1 and the editor null, which the callers assert against before using either.
  Cell doubleClickFinishedTime() {
    QTableView* g = t()->DataGrid_動作_間;
    Cell c;
    c.column = columnOf(g, "時間");
    for (int r = 0; r < g->model()->rowCount(); ++r)
      if (cell(g, r, columnOf(g, "間名")) == "作成完了") c.row = r;
    if (c.row < 0) return c;
    const QPoint at = g->visualRect(g->model()->index(c.row, c.column)).center();
    // Sent to the viewport because visualRect() gives viewport coordinates; a single click comes
    // first, as in a real double-click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    c.editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(c.row, c.column)));
    return c;
  }
};

TEST_F(Customize, ColumnWidthIsStoredInTwipsAndShownInPixels) {
  // 15 twips make a pixel here: 270 shows as 18, and choosing 22 stores 330.
  exec("UPDATE T_設定値 SET 列幅_シフト = 270");
  open(7);
  EXPECT_EQ(t()->cmb列幅->currentText(), "18");
  settingstest::choose(t()->cmb列幅, "22");
  // Stored as soon as the entry is chosen, with the window still open.
  EXPECT_EQ(stored(sv::列幅_シフト), "330");
  EXPECT_EQ(shell::state().DataChanged, 1);
  settingstest::choose(t()->cmb列幅, "18");
  EXPECT_EQ(stored(sv::列幅_シフト), "270");
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  // Not a multiple of 15: 275 / 15 is shown with its decimals instead of being rounded to a listed
  // width.
  exec("UPDATE T_設定値 SET 列幅_シフト = 275");
  open(7);
  EXPECT_EQ(t()->cmb列幅->currentText(), "18.3333333333333");
  close();
}

TEST_F(Customize, TypingIntoTheListBoxesChangesNothing) {
  exec("UPDATE T_設定値 SET フォントサイズ = 9");
  open(7);
  for (QComboBox* c : {t()->cmbFontSize, t()->cmb列幅}) {
    const QString before = c->currentText();
    c->setFocus();
    settingstest::typeText(c, "12");
    // Down would step an ordinary combo box to its next entry, so it is tried as well as the
    // digits.
    settingstest::typeKey(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), before);
  }
  close();
  EXPECT_EQ(stored(sv::フォントサイズ), "9");
}

struct PauseKeyCase {
  const char* name;
  const char* column;
  // Sends the keys to the grid, whose current cell is row 0 of the named column.
  std::function<void(QTableView*)> keys;
  const char* message;  // "" when nothing is refused
  // Also "" when no editor is open.
  const char* editorHolds;
};
void PrintTo(const PauseKeyCase& c, std::ostream* os) { *os << c.name; }

class PauseKeys : public Customize, public ::testing::WithParamInterface<PauseKeyCase> {};

TEST_P(PauseKeys, OnlyDigitsEditTheTime) {
  open(7);
  QTableView* g = t()->DataGrid_動作_間;
  const int column = columnOf(g, GetParam().column);
  ASSERT_GE(column, 0);
  g->setFocus();
  g->setCurrentIndex(g->model()->index(0, column));
  GetParam().keys(g);
  QStringList texts;
  for (const auto& s : m_ui->shown) texts << s.text;
  // Joined so that one comparison covers both the wording and the number of boxes: a second
  // message would add a "/" and fail.
  EXPECT_EQ(texts.join("/"), GetParam().message);
  auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
  EXPECT_EQ(editor ? editor->text() : QString(), GetParam().editorHolds);
  close();
}

// In "1a2" the 1 opens the editor, the letter is refused with one message and the 2 is still
// taken, leaving "12". In the name column Down is refused like a letter, while Tab passes without
// a message.
INSTANTIATE_TEST_SUITE_P(
    Keys, PauseKeys,
    ::testing::Values(PauseKeyCase{"ArrowInName", "間名",
                                   [](QTableView* g) { settingstest::typeKey(g, Qt::Key_Down); },
                                   "[時間]以外は編集不可！", ""},
                      PauseKeyCase{"LetterInName", "間名",
                                   [](QTableView* g) { settingstest::typeText(g, "a"); },
                                   "[時間]以外は編集不可！", ""},
                      PauseKeyCase{"LetterInTime", "時間",
                                   [](QTableView* g) { settingstest::typeText(g, "1a2"); },
                                   "0-9以外は入力不可", "12"},
                      PauseKeyCase{"TabInName", "間名",
                                   [](QTableView* g) { settingstest::typeKey(g, Qt::Key_Tab); }, "",
                                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A text pasted into the wait time of 作成完了 (a double-click on the cell,
// Ctrl+A, Ctrl+V, Enter) is refused as a typed one is unless it holds
// digits only: no sign, point or letter reaches the stored time, and the
// pasted text stays in the cell's editor.
struct PastedTimeCase {
  const char* name;
  const char* pasted;
  const char* stored;  // "" when refused (the time stays 2000)
};
void PrintTo(const PastedTimeCase& c, std::ostream* os) { *os << c.name; }

class PastedTime : public Customize, public ::testing::WithParamInterface<PastedTimeCase> {};

// Follows one paste from the clipboard to the table, checking the column twice: right after Enter
// and again once the window has closed.
TEST_P(PastedTime, IsTakenOnlyAsDigits) {
  const PastedTimeCase& c = GetParam();
  open(7);
  w->activateWindow();
  QApplication::setActiveWindow(w.data());
  QTableView* g = t()->DataGrid_動作_間;
  auto [row, column, editor] = doubleClickFinishedTime();
  ASSERT_GT(row, 0);
  ASSERT_NE(editor, nullptr);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  // The paste must arrive unfiltered, so that the refusal comes from leaving the cell and not from
  // the editor dropping characters.
  ASSERT_EQ(editor->text(), QString::fromUtf8(c.pasted));
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::settle();
  // An empty expected value marks a refusal.
  const bool refused = *c.stored == 0;
  EXPECT_EQ(m_ui->texts("msgBox"), refused ? QStringList{"0-9以外は入力不可"} : QStringList());
  EXPECT_EQ(rows("SELECT 時間 FROM T_動作_間 WHERE 間名 = '作成完了'"),
            QStringList{refused ? "2000" : c.stored});
  if (refused) {
    // The editor is fetched anew, as the one typed into may be gone after Enter; the wait gives
    // the grid time to open the cell again.
    ASSERT_TRUE(qttest::waitUntil(
        [&] { return (editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()))); },
        "the cell's editor to open again"));
    EXPECT_EQ(editor->text(), QString::fromUtf8(c.pasted));
    // Gives up the refused text, so that close() does not meet it in an open editor.
    QTest::keyClick(editor, Qt::Key_Escape);
  }
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows("SELECT 時間 FROM T_動作_間 WHERE 間名 = '作成完了'"),
            QStringList{refused ? "2000" : c.stored});
}

// The refused texts are ones a general number conversion could accept, such as "1e3" for 1000.
// Full-width digits count as digits and are stored as the number 1500.
INSTANTIATE_TEST_SUITE_P(Pastes, PastedTime,
                         ::testing::Values(PastedTimeCase{"Negative", "-5", ""},
                                           PastedTimeCase{"Signed", "+5", ""},
                                           PastedTimeCase{"Fraction", "1.5", ""},
                                           PastedTimeCase{"Exponent", "1e3", ""},
                                           PastedTimeCase{"Digits", "1500", "1500"},
                                           PastedTimeCase{"FullWidthDigits", "１５００", "1500"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Customize, TheTimeShowsThousandsAndEditsTheNumber) {
  exec("UPDATE T_動作_間 SET 時間 = 1500");
  open(7);
  QTableView* g = t()->DataGrid_動作_間;
  const int column = columnOf(g, "時間");
  ASSERT_GE(column, 0);
  ASSERT_GT(g->model()->rowCount(), 0);
  const QModelIndex at = g->model()->index(0, column);
  // The separator belongs to the display only; an editor starts from the edit role and so holds
  // bare digits, which the digits-only rule accepts.
  EXPECT_EQ(at.data(Qt::DisplayRole).toString(), "1,500");
  EXPECT_EQ(at.data(Qt::EditRole).toString(), "1500");
  EXPECT_TRUE(g->model()->setData(at, "25000"));
  EXPECT_EQ(at.data().toString(), "25,000");
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  // Only row 0 was changed, so the result is searched for the new value and not compared as a
  // whole.
  EXPECT_TRUE(rows("SELECT 時間 FROM T_動作_間").contains("25000"));
}

// The wait time of 作成完了 emptied as the user does (a double-click on the
// cell, Ctrl+A, Backspace) and left by Enter or by Tab: the blank is
// refused naming the field, as every number box refuses one, and the time
// stays stored.
// How the emptied cell is left.
enum class BlankExit { Enter, Tab, ClickOnAnotherRow, CloseBox };
// The names are indexed by the enumerator's value, so both lists must keep the same order, and a
// new way of leaving needs its name at the same place.
const char* blankExitName(BlankExit e) {
  static const char* const names[] = {"Enter", "Tab", "ClickOnAnotherRow", "CloseBox"};
  return names[static_cast<int>(e)];
}
void PrintTo(BlankExit e, std::ostream* os) { *os << blankExitName(e); }

class PauseBlank : public Customize, public ::testing::WithParamInterface<BlankExit> {};

// Whichever way the cell is left, exactly one message is expected and the stored 2000 must
// survive, both while the window is open and after it has closed.
TEST_P(PauseBlank, IsRefusedNamingTheField) {
  open(7);
  QTableView* g = t()->DataGrid_動作_間;
  auto [row, column, editor] = doubleClickFinishedTime();
  // Row 0 is ruled out too, because one case clicks the row above this one.
  ASSERT_GT(row, 0);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->text(), "2000");
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Backspace);
  ASSERT_EQ(editor->text(), "");
  switch (GetParam()) {
    case BlankExit::Enter:
      QTest::keyClick(editor, Qt::Key_Return);
      break;
    case BlankExit::Tab:
      QTest::keyClick(editor, Qt::Key_Tab);
      break;
    case BlankExit::ClickOnAnotherRow:
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                        g->visualRect(g->model()->index(row - 1, column)).center());
      break;
    case BlankExit::CloseBox:
      conditionstest::leave(w, nullptr, conditionstest::Leaving::CloseBox);
      break;
  }
  qttest::settle();
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{"「時間」は空欄では保存できません。\r\n"
                                               "-2147483648～2147483647 の整数を入力して下さい。"});
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"入力エラー"});
  // The close box has closed the window: the rest leaves it open.
  if (w) {
    EXPECT_EQ(rows("SELECT 時間 FROM T_動作_間 WHERE 間名 = '作成完了'"), QStringList{"2000"});
    close();
  }
  // Reached on both paths, whether the close box or close() ended the window.
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows("SELECT 時間 FROM T_動作_間 WHERE 間名 = '作成完了'"), QStringList{"2000"});
}

INSTANTIATE_TEST_SUITE_P(Leaving, PauseBlank,
                         ::testing::Values(BlankExit::Enter, BlankExit::Tab,
                                           BlankExit::ClickOnAnotherRow, BlankExit::CloseBox),
                         [](const auto& info) { return std::string(blankExitName(info.param)); });

TEST_F(Customize, TheOtherSheetBoxesAndTheHighlightPanelStoreNothing) {
  // One idle opening and closing comes before the snapshot, so anything that this alone writes is
  // already part of it.
  open(7);
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  const QStringList before = rows("SELECT * FROM T_基本設定") + rows("SELECT * FROM T_設定値");
  open(7);
  const QStringList captions = {"数式バー", "シート見出し", "ステータスバー",
                                "シフト表スクロール固定", "行列見出し"};
  // Only boxes 0 to 4 are clicked; boxes 5 and 6 do store their state, as the last test of the tab
  // shows.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t()->chkExcel[i]->text(), captions[i]);
    t()->chkExcel[i]->click();
  }
  EXPECT_FALSE(t()->frHighLight->isVisible());
  settingstest::click(t()->lblHighLight);
  ASSERT_TRUE(t()->frHighLight->isVisible());
  // Just below the label.
  const QPoint under = t()->lblHighLight->mapTo(t()->frHighLight->parentWidget(),
                                                QPoint(0, t()->lblHighLight->height()));
  EXPECT_EQ(t()->frHighLight->y(), under.y());
  settingstest::click(t()->lblHighLight);
  EXPECT_FALSE(t()->frHighLight->isVisible());
  EXPECT_FALSE(settings::isDirty(t()->page()));
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  // Both tables are compared whole, so a stray write to any column of either would show.
  EXPECT_EQ(rows("SELECT * FROM T_基本設定") + rows("SELECT * FROM T_設定値"), before);
}

TEST_F(Customize, OpeningQueryBoxTwoFoldsTheOthers) {
  open(7);
  t()->lblCustomQuery_Click(0);
  EXPECT_TRUE(t()->txtQuery1[0]->isVisibleTo(t()->page()));
  EXPECT_TRUE(t()->lblCustomQuery[0]->text().endsWith("▲"));
  // Opening one box folds the others, and a second click on the same heading folds its own.
  // Indexes count from 0 but captions from 1, so index 1 is クエリー２.
  t()->lblCustomQuery_Click(1);
  EXPECT_TRUE(t()->txtQuery1[1]->isVisibleTo(t()->page()));
  for (int n : {0, 2}) {
    EXPECT_FALSE(t()->txtQuery1[n]->isVisibleTo(t()->page()));
    EXPECT_TRUE(t()->lblCustomQuery[n]->text().endsWith("▽"));
  }
  EXPECT_EQ(t()->lblCustomQuery[1]->text(), "クエリー２ ▲");
  t()->lblCustomQuery_Click(1);
  EXPECT_FALSE(t()->txtQuery1[1]->isVisibleTo(t()->page()));
  EXPECT_EQ(t()->lblCustomQuery[1]->text(), "クエリー２ ▽");
  close();
}

TEST_F(Customize, GoRunsTheQueryTextJustTyped) {
  open(7);
  QString ran;
  int query = 0;
  // Stands in for the real run. The column is read inside the callback, which shows that the typed
  // text was stored before the query was started, not afterwards.
  t()->runCustomQuery = [&](int n) {
    query = n;
    ran = rows("SELECT CustomQuery_2 FROM T_基本設定").join("/");
  };
  t()->lblCustomQuery_Click(1);
  t()->txtQuery1[1]->setPlainText("select 1");
  t()->cmdGo[1]->click();
  // The button's index is 1 but the query number handed over counts from 1.
  EXPECT_EQ(query, 2);
  EXPECT_EQ(ran, "select 1");
  EXPECT_TRUE(settings::isDirty(t()->page()));
  close();
}

TEST_F(Customize, GoRunsTheStoredQueryOfItsOwnRow) {
  // Only the third query is empty. Button 2 can report a missing query only if it reads its own
  // column; taking either neighbour would find a text.
  exec(
      "UPDATE T_基本設定 SET CustomQuery_1 = 'SELECT 1', CustomQuery_2 = 'SELECT 2', "
      "CustomQuery_3 = ''");
  shell::state().ShiftUnsaved = -1;
  open(7);
  t()->cmdGo[2]->click();
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{"クエリがありません！"});
  close();
}

// A query that never ends, typed into the first box and run with its
// クエリ実行: the window shown while it runs stops it (the services' clock
// moving on as events run), and the tab goes on: the office's name typed
// and another query run, whose rows show, then the window's close stores
// the name.
TEST_F(Customize, ARunawayQueryIsStoppedAndTheTabGoesOn) {
  shell::state().ShiftUnsaved = 0;
  open(7);
  w->activateWindow();
  QApplication::setActiveWindow(w.data());
  t()->lblCustomQuery_Click(0);
  t()->txtQuery1[0]->setFocus();
  QTest::keyClicks(t()->txtQuery1[0],
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                   "SELECT count(*) FROM c");
  int runs = 0;
  // Runs whenever the code under test lets events through. It does nothing until a progress window
  // is visible, then moves the clock on by 50 ms a call and presses cancel on the second.
  m_ui->onDoEvents = [&] {
    qtui::ProgressWindow* running = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<qtui::ProgressWindow*>(top); p && p->isVisible()) running = p;
    if (!running) return;
    m_ui->clockMs += 50;
    if (++runs == 2) QTest::mouseClick(running->cmdCancel, Qt::LeftButton);
  };
  QTest::mouseClick(t()->cmdGo[0], Qt::LeftButton);
  // Removed before the next query, which would otherwise be counted in runs as well.
  m_ui->onDoEvents = nullptr;
  // No further call may find the window visible after the cancel: a third would mean that the
  // query went on.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{"クエリを中止しました。"});
  EXPECT_EQ(boxTitles(), QStringList{shell::state().AppTitle});
  EXPECT_TRUE(w->isVisible());

  t()->txt事業所名->setFocus();
  t()->txt事業所名->insert(QStringLiteral("本院"));
  t()->lblCustomQuery_Click(1);
  t()->txtQuery1[1]->setFocus();
  t()->txtQuery1[1]->insertPlainText("SELECT COUNT(*) AS n FROM T_名簿 WHERE ID < 200");
  QString shown;
  // Set up before the click, because the click does not return until the modal viewer is closed,
  // which this handler does after keeping its text.
  qttest::whenModal<qtui::CsvViewerWindow>([&](qtui::CsvViewerWindow* csv) {
    shown = csv->txtData->toPlainText();
    csv->close();
  });
  QTest::mouseClick(t()->cmdGo[1], Qt::LeftButton);
  // The column's heading stands on the first line and the single count on the second.
  EXPECT_EQ(shown, "n\n6\n");
  close();
  // Typed before the second query was run and still stored at the close, so neither the stop nor
  // the viewer lost the edit.
  EXPECT_EQ(stored(kb::事業所名), "本院");
}

struct TextLengthCase {
  const char* name;
  const char* field;
  int length;          // of the text typed
  const char* stored;  // afterwards: "" the text typed, else the value before
};
void PrintTo(const TextLengthCase& c, std::ostream* os) { *os << c.name; }

class OfficeTextLength : public Customize, public ::testing::WithParamInterface<TextLengthCase> {
 protected:
  QLineEdit* field() {
    // Any name other than 事業所名 selects the office code, so a case for a third field needs a branch
    // here.
    return QString::fromUtf8(GetParam().field) == u"事業所名" ? t()->txt事業所名
                                                              : t()->txt事業所コード;
  }
};

// A text longer than its column, typed and left with Tab, is refused naming
// the field, and nothing of it is stored; one of the column's size is.
TEST_P(OfficeTextLength, IsStoredOnlyWithinTheColumnsSize) {
  const TextLengthCase& c = GetParam();
  // The seed goes into the column under test, so a refused entry must leave 前 there.
  exec(QStringLiteral("UPDATE T_基本設定 SET %1 = '前'").arg(c.field));
  open(7);
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QLineEdit* edit = field();
  QTest::mouseClick(edit, Qt::LeftButton);
  qttest::waitUntil([edit] { return edit->hasFocus(); }, "the field to take the focus");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  const QString typed(c.length, u'x');
  QTest::keyClicks(edit, typed);
  QTest::keyClick(edit, Qt::Key_Tab);
  qttest::settle();
  // The reverse of the pasted times: here a non-empty expected value means refused, since it is
  // the old text that stays.
  const bool refused = *c.stored != 0;
  // The limit in the message is the typed length less one, so a refused case has to be exactly one
  // character too long: 101 gives 100, 51 gives 50.
  EXPECT_EQ(m_ui->texts("msgBox"),
            refused
                ? QStringList{QStringLiteral("フィールド '%1' には %2 文字までしか入力できません。")
                                  .arg(c.field)
                                  .arg(c.length - 1)}
                : QStringList());
  // A refusal holds the focus in the field, while an accepted text lets Tab move on.
  EXPECT_EQ(edit->hasFocus(), refused);
  close();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM T_基本設定").arg(c.field)),
            QStringList{refused ? QString::fromUtf8(c.stored) : typed});
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OfficeTextLength,
    ::testing::Values(TextLengthCase{"NameOfTheColumnsSize", "事業所名", 100, ""},
                      TextLengthCase{"NameOfOneMore", "事業所名", 101, "前"},
                      TextLengthCase{"CodeOfOneMore", "事業所コード", 51, "前"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Customize, TheBoxesAreStoredWhenTheTabIsLeft) {
  // Starts unticked, so that a single click must end as True.
  exec("UPDATE T_設定値 SET 旧暦表示 = 0");
  open(7);
  t()->chkExcel[6]->click();
  t()->chkExcel[5]->click();
  // These boxes do not mark the tab, so their storing cannot be judged by isDirty(); the columns
  // are read after the close.
  EXPECT_FALSE(settings::isDirty(t()->page()));
  close();
  // The two settings read back in different forms, "True" for one and "1" for the other.
  EXPECT_EQ(stored(sv::旧暦表示), "True");
  EXPECT_EQ(stored(kb::Excel_Highlight), "1");
}

}  // namespace
