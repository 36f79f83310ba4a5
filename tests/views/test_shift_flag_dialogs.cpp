/*
 * Drives the flag dialog and the abbreviation dialog against small grids and checks what they
 * write back. Input travels through the shared inputDlgParam(): the target grid and, for
 * abbreviations, the tab-separated choices and the present value, all of which must be set before
 * the dialog is built. Ok writes to the selected or current cells and to cells painted in
 * kMarkedCellColor, and reports through InputDlgOk and DataChanged. Without a target grid the
 * answer lands in MsgBoxBuf instead. Tests of the opening state construct the dialog directly,
 * while most others run it through open with a callback that clicks its controls.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "conditions/dialog_fixture.h"
#include "views/shift_flag_dialogs.h"

namespace {

using conditions::frm入力_フラグ;
using conditions::frm入力_略称;
using conditions::inputDlgParam;
using conditions::kMarkedCellColor;
using dlgtest::DialogTest;

// Display rows of the sample shift types: 1 日 (shift 3, bit 4), 2 半 (5,
// 16), 3 夜 (1, 1), 4 公 (7, 64, a rest type).
constexpr int kBox3 = 1, kBox5 = 2, kBox1 = 3, kBox7 = 4;

// Cells (1, 1..n) hold the texts and are selected, the grid filling its
// selection.
struct RowGrid {
  // Row 0 and column 0 are the fixed ones, so the texts start at cell (1, 1). With three texts the
  // selection runs from column 1 to column 3.
  grid::Grid g{5, 6, 1, 1};
  explicit RowGrid(const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) g.setText(1, c + 1, texts[c]);
    g.setRow(1);
    g.setCol(1);
    g.setColSel(static_cast<int>(texts.size()));
    g.setFillSelection(true);
  }
  QStringList row(int r, int n) const {
    QStringList out;
    for (int c = 1; c <= n; ++c) out << g.text(r, c);
    return out;
  }
};

Qt::CheckState stateOf(frm入力_フラグ* d, int box) { return d->ChkList[box]->checkState(); }

TEST_F(DialogTest, FlagDialogShowsOneBoxPerShiftTypeWithMixedStates) {
  // 5 is 4 + 1, so shift 1 is in two of the three cells and shift 3 in one: both boxes open mixed.
  // Shift 5 (bit 16) is in none and opens unchecked. No bit is common to the three cells, and the
  // flag field shows 0.
  RowGrid target({"5", "1", ""});
  inputDlgParam().InputDlgTarget = &target.g;
  frm入力_フラグ d;
  EXPECT_EQ(d.windowTitle(), "フラグ入力");
  EXPECT_EQ(d.lblList->text(), "   No 略称  フラグ");
  // Four shift types plus the hidden box at index 0, which is why the kBox constants start at 1.
  ASSERT_EQ(d.ChkList.size(), 5u);
  EXPECT_TRUE(d.ChkList[0]->isHidden());
  EXPECT_EQ(d.ChkList[0]->text(), "Check1");
  EXPECT_EQ(d.ChkList[kBox3]->text(), " 3 日    \t4");
  EXPECT_EQ(d.ChkList[kBox1]->text(), " 1 夜    \t1");
  EXPECT_EQ(stateOf(&d, kBox3), Qt::PartiallyChecked);
  EXPECT_EQ(stateOf(&d, kBox1), Qt::PartiallyChecked);
  EXPECT_EQ(stateOf(&d, kBox5), Qt::Unchecked);
  EXPECT_FALSE(d.ChkList[kBox7]->isEnabled());
  EXPECT_EQ(d.txtFlag->text(), "0");
  EXPECT_EQ(d.全選択->text(), "全て選択");
  EXPECT_EQ(d.width(), 190);  // 2850 twips
}

struct FlagCase {
  const char* name;
  // One click turns a mixed or an unchecked box into a checked one, and a second click unchecks
  // it. Listing a box twice therefore clears its bit.
  std::vector<int> clicks;  // boxes clicked, in order
  QStringList result;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagDialogOk : public DialogTest, public ::testing::WithParamInterface<FlagCase> {};

// A mixed box keeps each cell's bit, a checked one sets it, an unchecked
// one clears it.
TEST_P(FlagDialogOk, SetsAndClearsBitsOfEachCell) {
  RowGrid target({"5", "1", ""});
  // An odd colour on a selected cell shows that Ok repaints the cells it writes in white.
  target.g.setBackColor(1, 2, 0x123456);
  inputDlgParam().InputDlgTarget = &target.g;
  open<frm入力_フラグ>([](frm入力_フラグ* d) {
    for (int box : GetParam().clicks) d->ChkList[box]->click();
    d->Cmd[0]->click();
  });
  EXPECT_EQ(target.row(1, 3), GetParam().result);
  EXPECT_EQ(target.g.backColor(1, 2), 0xFFFFFF);
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  EXPECT_EQ(shell::state().DataChanged, -1);
  // Writing cell by cell must leave the grid's current row and selection as they were before the
  // dialog.
  EXPECT_EQ(target.g.row(), 1);
  EXPECT_EQ(target.g.colSel(), 3);
}

// Worked on the cells 5, 1 and empty: checking shift 3 adds bit 4 and gives 5, 5, 4. Clearing
// shift 1 gives 4 and two empty cells, since a result of 0 is written as empty text. Checking
// shift 5 adds 16 and gives 21, 17, 16. Clearing shift 3 turns 5 into 1 and leaves the others
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagDialogOk,
    ::testing::Values(FlagCase{"Untouched", {}, {"5", "1", ""}},
                      FlagCase{"CheckShift3", {kBox3}, {"5", "5", "4"}},
                      FlagCase{"UncheckShift1", {kBox1, kBox1}, {"4", "", ""}},
                      FlagCase{"CheckShift5", {kBox5}, {"21", "17", "16"}},
                      FlagCase{"NonNumbersCountAsEmpty", {kBox3, kBox3}, {"1", "1", ""}}),
    dlgtest::caseName<FlagCase>);

// The rest type's box opens unchecked although both cells carry bit 64, so a plain Ok strips it:
// 64 becomes empty and 65 becomes 1. Only the select-all button reaches the disabled box. It gives
// 1 + 4 + 16 + 64 = 85 for both cells.
TEST_F(DialogTest, FlagDialogClearsARestTypeUnlessAllAreSelected) {
  for (bool all : {false, true}) {
    RowGrid target({"64", "65"});
    inputDlgParam().InputDlgTarget = &target.g;
    open<frm入力_フラグ>([all](frm入力_フラグ* d) {
      EXPECT_EQ(stateOf(d, kBox7), Qt::Unchecked);
      EXPECT_EQ(d->txtFlag->text(), "64");  // rest types count at first
      if (all) {
        d->全選択->click();
        EXPECT_EQ(d->全選択->text(), "全て解除");
        EXPECT_EQ(stateOf(d, kBox7), Qt::Checked);
        EXPECT_EQ(d->txtFlag->text(), "85");
      }
      d->Cmd[0]->click();
    });
    EXPECT_EQ(target.row(1, 2), all ? QStringList({"85", "85"}) : QStringList({"", "1"}));
  }
}

TEST_F(DialogTest, FlagDialogSumsTheCheckedBoxesFromTheFirstClickOn) {
  RowGrid target({"5", "5"});
  inputDlgParam().InputDlgTarget = &target.g;
  frm入力_フラグ d;
  EXPECT_EQ(d.txtFlag->text(), "5");
  // Shift 5 joins the bits both cells already share, 5 + 16 = 21, and the checked box takes on a
  // highlight colour.
  d.ChkList[kBox5]->click();
  EXPECT_EQ(d.txtFlag->text(), "21");
  EXPECT_EQ(d.ChkList[kBox5]->palette().color(QPalette::Window), QColor(0xB0, 0xF0, 0xFF));
  // The first click checks all the boxes and the second clears them again, so the sum is 0 and the
  // highlight is gone.
  d.全選択->click();
  d.全選択->click();
  EXPECT_EQ(d.全選択->text(), "全て選択");
  EXPECT_EQ(d.txtFlag->text(), "0");
  EXPECT_NE(d.ChkList[kBox5]->palette().color(QPalette::Window), QColor(0xB0, 0xF0, 0xFF));
}

// A marked cell outside the selection receives the value computed for the
// selection's top-left cell and loses its mark.
TEST_F(DialogTest, FlagDialogWritesMarkedCellsWithTheTopLeftValue) {
  RowGrid target({"5", "1"});
  // The marked cell holds 16 so that the test can tell replacing from merging: the expected result
  // is the top-left cell's 5, not 21.
  target.g.setText(3, 4, "16");
  target.g.setBackColor(3, 4, kMarkedCellColor);
  target.g.setForeColor(3, 4, 0xFFFFFF);
  target.g.setText(3, 0, "fixed");
  target.g.setBackColor(3, 0, kMarkedCellColor);
  inputDlgParam().InputDlgTarget = &target.g;
  open<frm入力_フラグ>([](frm入力_フラグ* d) {
    d->ChkList[kBox3]->click();
    d->Cmd[0]->click();
  });
  EXPECT_EQ(target.row(1, 2), (QStringList{"5", "5"}));
  EXPECT_EQ(target.g.text(3, 4), "5");
  EXPECT_EQ(target.g.backColor(3, 4), 0xFFFFFF);
  EXPECT_EQ(target.g.foreColor(3, 4), 0);
  EXPECT_EQ(target.g.text(3, 0), "fixed");  // fixed columns are not written
  EXPECT_EQ(target.g.colSel(), 2);
}

// There are no cells to read, so the boxes start unchecked and the answer is the plain sum of the
// clicked ones, 1 + 16 = 17.
TEST_F(DialogTest, FlagDialogWithoutTargetAnswersInMsgBoxBuf) {
  open<frm入力_フラグ>([](frm入力_フラグ* d) {
    EXPECT_EQ(stateOf(d, kBox1), Qt::Unchecked);
    d->ChkList[kBox1]->click();
    d->ChkList[kBox5]->click();
    d->Cmd[0]->click();
  });
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "17");
}

// ---- abbreviation ----

struct Preselect {
  const char* name;
  vb::Variant value;
  // Expected list position, counted with the empty entry at 0. It is -1 when the value matches no
  // entry, while an empty value selects the empty entry itself.
  int index;
};
void PrintTo(const Preselect& c, std::ostream* os) { *os << c.name; }

class AbbrPreselect : public DialogTest, public ::testing::WithParamInterface<Preselect> {};

TEST_P(AbbrPreselect, OffersAnEmptyEntryAndEveryField) {
  // The tabs separate four fields, and the dialog puts an empty entry before them, so 夜 sits at
  // index 4.
  inputDlgParam().InputDlgText = "*\t-\t日\t夜";
  inputDlgParam().InputDlgValue = GetParam().value;
  frm入力_略称 d;
  EXPECT_EQ(d.windowTitle(), "略称入力");
  QStringList items;
  for (int i = 0; i < d.cmb勤務名リスト->count(); ++i) items << d.cmb勤務名リスト->itemText(i);
  EXPECT_EQ(items, (QStringList{"", "*", "-", "日", "夜"}));
  EXPECT_EQ(d.cmb勤務名リスト->currentIndex(), GetParam().index);
}

// The abbreviation is picked from a drop-down list, not typed into a box:
// a typed character chooses the entry it begins, as in any list.
TEST_F(DialogTest, AbbrDialogFieldIsAListNotABox) {
  inputDlgParam().InputDlgText = "*\t-\t日\t夜";
  inputDlgParam().InputDlgValue = "夜";
  frm入力_略称 d;
  d.show();
  EXPECT_FALSE(d.cmb勤務名リスト->isEditable());
  // In an editable box the character would become text. Here it has to move the selection from 夜
  // to the entry "*" and leave the count at 5.
  QTest::keyClicks(d.cmb勤務名リスト, "*");
  EXPECT_EQ(d.cmb勤務名リスト->currentText(), "*");
  EXPECT_EQ(d.cmb勤務名リスト->count(), 5);
  qttest::saveShot(&d, "abbr_picker");
}

INSTANTIATE_TEST_SUITE_P(Cases, AbbrPreselect,
                         ::testing::Values(Preselect{"Night", "夜", 4}, Preselect{"Any", "*", 1},
                                           Preselect{"Dash", "-", 2},
                                           Preselect{"NotOffered", "明", -1},
                                           Preselect{"Empty", vb::Variant(), 0}),
                         dlgtest::caseName<Preselect>);

class AbbrDialog : public DialogTest {
 protected:
  // Cell (1, 1) current; (2, 3) marked.
  void SetUp() override {
    DialogTest::SetUp();
    m_grid.setRow(1);
    m_grid.setCol(1);
    m_grid.setText(1, 1, "夜");
    m_grid.setBackColor(1, 1, 0x00FF00);
    m_grid.setForeColor(1, 1, 0x0000FF);
    m_grid.setBackColor(2, 3, kMarkedCellColor);
    inputDlgParam().InputDlgTarget = &m_grid;
    // The second field is empty, so together with the leading empty entry the list reads "", 休,
    // "", 日, 半, 夜, at indexes 0 to 5.
    inputDlgParam().InputDlgText = "休\t\t日\t半\t夜";
    inputDlgParam().InputDlgValue = "夜";
  }
  // Picks the entry by its text and presses Ok. The tag selects the dialog's mode: 色指示 turns
  // colouring on, and a further tab-separated "true" asks for confirmation first. For an empty
  // abbreviation findText returns the first match, the entry at index 0.
  int choose(const QString& abbr, const QString& tag) {
    return open<frm入力_略称>(
        [abbr](frm入力_略称* d) {
          d->cmb勤務名リスト->setCurrentIndex(d->cmb勤務名リスト->findText(abbr));
          d->Cmd[0]->click();
        },
        [tag](frm入力_略称* d) { d->tag = tag; });
  }
  // Expected colour for a colour number, raised to at least 1 because 0 in a cell stands for the
  // grid's default. It is used for the text colour as well.
  static long back(int colorNo) { return std::max<long>(1, common::ColorNoToRGB(colorNo)); }
  grid::Grid m_grid{4, 4, 1, 1};
};

TEST_F(AbbrDialog, ColourModePaintsTheCellAndTheMarkedCells) {
  EXPECT_EQ(choose("日", "色指示"), QDialog::Accepted);
  // The current cell and the marked one must end up alike in text, alignment and both colours.
  for (auto [r, c] : {std::pair{1, 1}, std::pair{2, 3}}) {
    EXPECT_EQ(m_grid.text(r, c), "日");
    EXPECT_EQ(m_grid.align(r, c), grid::CenterCenter);
    EXPECT_EQ(m_grid.backColor(r, c), back(2));
    EXPECT_EQ(m_grid.foreColor(r, c), back(dlgtest::complementOf(2)));
  }
  // Painting the marked cell at (2, 3) must not move the current cell, and redrawing has to be on
  // again afterwards.
  EXPECT_EQ(m_grid.row(), 1);
  EXPECT_EQ(m_grid.col(), 1);
  EXPECT_TRUE(m_grid.redraw());
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// Colour numbers without a colour still paint near black, never the
// grid's default.
TEST_F(AbbrDialog, ColourModePaintsAtLeastOne) {
  model::period().RestColor = 60;
  choose("休", "色指示");
  EXPECT_EQ(m_grid.backColor(1, 1), 1);
  EXPECT_EQ(m_grid.foreColor(1, 1), 1);
}

// Only the background goes back to 0, the default. The text colour stays as it was, and the marked
// cell loses its mark because its background is reset too.
TEST_F(AbbrDialog, EmptyEntryRestoresTheDefaultBackColour) {
  choose("", "色指示");
  EXPECT_EQ(m_grid.text(1, 1), "");
  EXPECT_EQ(m_grid.backColor(1, 1), 0);
  EXPECT_EQ(m_grid.foreColor(1, 1), 0x0000FF);
  EXPECT_EQ(m_grid.backColor(2, 3), 0);
}

// The marked cell still receives the text but keeps its mark, since no background is touched in
// this mode.
TEST_F(AbbrDialog, WithoutColourModeOnlyTheTextsChange) {
  choose("半", "");
  EXPECT_EQ(m_grid.text(1, 1), "半");
  EXPECT_EQ(m_grid.backColor(1, 1), 0x00FF00);
  EXPECT_EQ(m_grid.text(2, 3), "半");
  EXPECT_EQ(m_grid.backColor(2, 3), kMarkedCellColor);
}

TEST_F(AbbrDialog, DecliningAConfirmationWritesNothing) {
  // The refusal has to run first: it leaves 夜 in the cell, whereas the accepted pass overwrites it
  // with 日. The first question is answered with OK both times, so the second one decides.
  for (int answer : {int(ui::vbCancel), int(ui::vbOK)}) {
    m_ui->msgBoxAnswers = {ui::vbOK, answer};
    // Both passes share the recorder, so it is emptied to let each count its own two questions.
    m_ui->shown.clear();
    choose("日", "色指示\ttrue");
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(m_ui->shown[0].text, "更新しても宜しいですか？");
    EXPECT_EQ(m_ui->shown[0].title, "更新確認");
    EXPECT_EQ(m_ui->shown[1].text, "本当に更新しても宜しいですか？");
    EXPECT_EQ(m_ui->shown[1].title, "更新再確認");
    EXPECT_EQ(m_ui->shown[1].style, ui::vbOKCancel);
    const bool written = answer == ui::vbOK;
    EXPECT_EQ(m_grid.text(1, 1), written ? "日" : "夜");
    EXPECT_EQ(inputDlgParam().InputDlgOk, written ? -1 : 0);
  }
}

// The list of 休, "", 日, 半, 夜 (after the empty entry) opened on 夜 takes
// the keys of any list, a character typed as the keyboard or the input
// method gives it; Enter is Ok while the list shows an entry. With the
// cell's text in no entry nothing is shown, and Enter does nothing.
struct AbbrKeysCase {
  const char* name;
  const char* value;  // the cell's text
  std::function<void(QComboBox*)> keys;
  const char* written;  // nullptr: the dialog stays open
};
void PrintTo(const AbbrKeysCase& c, std::ostream* os) { *os << c.name; }

class AbbrKeys : public AbbrDialog, public ::testing::WithParamInterface<AbbrKeysCase> {};

TEST_P(AbbrKeys, ChooseTheEntryAndEnterIsOk) {
  const AbbrKeysCase& c = GetParam();
  inputDlgParam().InputDlgValue = QString::fromUtf8(c.value);
  m_grid.setText(1, 1, QString::fromUtf8(c.value));
  bool stayed = false;
  const int result = open<frm入力_略称>([&](frm入力_略称* d) {
    QComboBox* list = d->cmb勤務名リスト;
    // The keys are meant for whoever has the focus, so the list must have it as soon as the dialog
    // opens.
    ASSERT_EQ(QApplication::focusWidget(), list);
    c.keys(list);
    QTest::keyClick(list, Qt::Key_Return);
    stayed = d->isVisible();
    // A dialog that ignored Enter is closed with its other button, which ends open with Rejected.
    if (stayed) d->Cmd[1]->click();
  });
  EXPECT_EQ(stayed, c.written == nullptr);
  EXPECT_EQ(result, c.written ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_EQ(m_grid.text(1, 1), QString::fromUtf8(c.written ? c.written : c.value));
  EXPECT_EQ(inputDlgParam().InputDlgOk, c.written ? -1 : 0);
}

// From 夜 at index 5, Up reaches 半 at 4, while Home goes to the empty entry at 0 and Down from
// there to 休 at 1. For 明, which is no entry, the index starts at -1: Enter alone leaves the dialog
// open, but Down first moves to the empty entry, so Enter then writes empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbbrKeys,
    ::testing::Values(
        AbbrKeysCase{"EnterAlone", "夜", [](QComboBox*) {}, "夜"},
        AbbrKeysCase{"Up", "夜", [](QComboBox* l) { QTest::keyClick(l, Qt::Key_Up); }, "半"},
        AbbrKeysCase{"HomeThenDown", "夜",
                     [](QComboBox* l) {
                       QTest::keyClick(l, Qt::Key_Home);
                       QTest::keyClick(l, Qt::Key_Down);
                     },
                     "休"},
        AbbrKeysCase{"HomeToTheEmptyEntry", "夜",
                     [](QComboBox* l) { QTest::keyClick(l, Qt::Key_Home); }, ""},
        AbbrKeysCase{"Typed", "夜", [](QComboBox* l) { qttest::typeCharacter(l, "日"); }, "日"},
        AbbrKeysCase{"ThroughTheInputMethod", "夜",
                     [](QComboBox* l) { qttest::commitInput(l, "休"); }, "休"},
        AbbrKeysCase{"AltDownOpensTheList", "夜",
                     [](QComboBox* l) {
                       QTest::keyClick(l, Qt::Key_Down, Qt::AltModifier);
                       // The keys that follow go to the popup's view, which has to be visible
                       // before it can take them.
                       ASSERT_TRUE(qttest::waitUntil([l] { return l->view()->isVisible(); },
                                                     "the open list"));
                       QTest::keyClick(l->view(), Qt::Key_Up);
                       // This Return only picks the highlighted entry and closes the popup. The
                       // test's own Return afterwards is the one that means Ok, hence the wait for
                       // the popup to go.
                       QTest::keyClick(l->view(), Qt::Key_Return);
                       ASSERT_TRUE(qttest::waitUntil([l] { return !l->view()->isVisible(); },
                                                     "the list closed"));
                     },
                     "半"},
        AbbrKeysCase{"NothingShown", "明", [](QComboBox*) {}, nullptr},
        AbbrKeysCase{"NothingShownThenDown", "明",
                     [](QComboBox* l) { QTest::keyClick(l, Qt::Key_Down); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, AbbrDialogWithoutTargetAnswersInMsgBoxBuf) {
  // The leading tab makes an empty first field behind the dialog's own empty entry, so the list is
  // "", "", 日, 夜 and index 3 is 夜.
  inputDlgParam().InputDlgText = "\t日\t夜";
  open<frm入力_略称>([](frm入力_略称* d) {
    d->cmb勤務名リスト->setCurrentIndex(3);
    d->Cmd[0]->click();
  });
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "夜");
}

}  // namespace
