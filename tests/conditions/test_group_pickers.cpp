/*
 * Checks the single and the multiple group picker against a small group table written afresh for
 * each test. A value goes in through shell::state().DlgValue, open() runs the dialog and acts on
 * it while it is modal, and the answer is read from the same DlgValue after the dialog is gone.
 * The multiple picker also reports its button in inputDlgParam().DlgButton. Both places are
 * global, so the fixture resets the dialog parameters around each test, and tests set the DlgValue
 * they depend on. The single picker searches on a timer, so its selection may be checked only
 * after waitForSearch().
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "conditions/dialog_fixture.h"
#include "conditions/group_pickers.h"
#include "qtui/grid_view.h"

namespace {

using conditions::frmグループ;
using conditions::frmグループ_Multi;
using conditions::inputDlgParam;

// Groups 1 看護, 3 介護, 5 (no name) and 1234 事務 in T_グループ.
class GroupPicker : public testdb::FirstDb {
 protected:
  // The base comes first because the statements below need its database. The rows go in as 3,
  // 1234, 5, 1, so a list in number order cannot come from the order of insertion, and group 5
  // leaves its name null.
  void SetUp() override {
    FirstDb::SetUp();
    conditions::resetInputDlgParam();
    exec("delete from T_グループ");
    exec("insert into T_グループ (グループNo, グループ名, 色) values (3, '介護', 2)");
    exec("insert into T_グループ (グループNo, グループ名, 色) values (1234, '事務', 3)");
    exec("insert into T_グループ (グループNo, 色) values (5, 4)");
    exec("insert into T_グループ (グループNo, グループ名, 色) values (1, '看護', 5)");
  }
  void TearDown() override {
    conditions::resetInputDlgParam();
    FirstDb::TearDown();
  }
  // The action is registered first because exec() blocks. It must close the dialog, or the test
  // hangs; the dialog is destroyed on return, so callers check results in the global state.
  template <typename D>
  void open(std::function<void(D*)> act) {
    D dialog;
    dlgtest::whenModal(&dialog, [&] { act(&dialog); });
    dialog.exec();
  }
  // The single picker's search runs once its timer has ticked.
  static void waitForSearch(frmグループ* d) {
    qttest::waitUntil([d] { return !d->Timer1->isActive(); }, "the picker's search to run");
  }
  // Collects in list order, whatever the order in which the items were selected.
  static QStringList selected(const frmグループ_Multi* d) {
    QStringList out;
    for (int i = 0; i < d->lst_Groupe->count(); ++i)
      if (d->lst_Groupe->item(i)->isSelected()) out << d->lst_Groupe->item(i)->text();
    return out;
  }
};

TEST_F(GroupPicker, SingleListsTheGroupsByNumber) {
  frmグループ d;
  EXPECT_EQ(d.windowTitle(), "グループ一覧");
  const grid::Grid& g = d.grid;
  // Four groups and the heading in row 0.
  ASSERT_EQ(g.rows(), 5);
  EXPECT_EQ(g.cols(), 2);
  QStringList rows;
  for (int r = 0; r < g.rows(); ++r) rows << g.text(r, 0) + "|" + g.text(r, 1);
  EXPECT_EQ(rows, (QStringList{"No|グループ名", "1|看護", "3|介護", "5|", "1234|事務"}));
  EXPECT_EQ(g.colWidth(0), 500);
  EXPECT_EQ(g.colWidth(1), 3000);
  EXPECT_EQ(d.cmdCLose[0]->text(), "Ok");
  EXPECT_EQ(d.cmdCLose[1]->text(), "キャンセル");
}

// One value handed to the single picker, with the row it should find and the answer Ok should
// give.
struct SingleCase {
  const char* name;
  vb::Variant value;
  int row;  // found row, 0 for none
  vb::Variant okResult;
};
// Found by GoogleTest through the argument's namespace, so a failure prints the case name instead
// of raw bytes.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class SinglePicker : public GroupPicker, public ::testing::WithParamInterface<SingleCase> {};

// The handed-in value is compared as text.
TEST_P(SinglePicker, SelectsTheHandedInGroupAndOkReturnsIt) {
  // Without a match Ok answers with an empty Variant and not with the value handed in. "03"
  // therefore comes back empty, while the number 3 reads as "3", finds row 2 and returns 3.0.
  const SingleCase& c = GetParam();
  shell::state().DlgValue = c.value;
  open<frmグループ>([&](frmグループ* d) {
    waitForSearch(d);
    if (c.row) {
      EXPECT_EQ(d->grid.row(), c.row);
      EXPECT_EQ(d->grid.colSel(), 1);
    }
    EXPECT_EQ(d->lblNo->text(), c.row ? d->grid.text(c.row, 0) : QString());
    d->cmdCLose[0]->click();
  });
  EXPECT_EQ(shell::state().DlgValue, c.okResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, SinglePicker,
                         ::testing::Values(SingleCase{"Three", "3", 2, 3.0},
                                           SingleCase{"ThreeAsNumber", 3, 2, 3.0},
                                           SingleCase{"Large", "1234", 4, 1234.0},
                                           SingleCase{"LeadingZero", "03", 0, vb::Variant()},
                                           SingleCase{"Empty", "", 0, vb::Variant()},
                                           SingleCase{"Unknown", "99", 0, vb::Variant()}),
                         dlgtest::caseName<SingleCase>);

// Drives the grid by its signals. Emitting cellPressed does not move the grid's row by itself, so
// setRow(3) goes first; row 3 holds group 5. The double click then closes the dialog and returns
// 5, as Ok would.
TEST_F(GroupPicker, SingleTakesAClickedRowAndCancelReturnsEmpty) {
  shell::state().DlgValue = "3";
  open<frmグループ>([](frmグループ* d) {
    waitForSearch(d);
    d->grid.setRow(3);
    emit d->flx_Groupe->cellPressed(3, 1, Qt::LeftButton);
    EXPECT_EQ(d->lblNo->text(), "5");
    emit d->flx_Groupe->cellDoubleClicked(3, 1);
  });
  EXPECT_EQ(shell::state().DlgValue, vb::Variant(5.0));
  // DlgValue still holds 5 from the first opening, so an empty result shows that Cancel clears it.
  open<frmグループ>([](frmグループ* d) { d->cmdCLose[1]->click(); });
  EXPECT_TRUE(shell::state().DlgValue.isEmpty());
}

// Numbers are padded to four places and followed by two blanks, so the nameless group keeps its
// trailing blanks as "  5  ". ItemGroupNo gets the number back from such a text.
TEST_F(GroupPicker, MultiShowsRightAlignedNumbersAndNames) {
  frmグループ_Multi d;
  EXPECT_EQ(d.lbl_Groupe->text(), "複数選択可");
  QStringList items;
  for (int i = 0; i < d.lst_Groupe->count(); ++i) items << d.lst_Groupe->item(i)->text();
  EXPECT_EQ(items, (QStringList{"  1  看護", "  3  介護", "  5  ", "1234  事務"}));
  EXPECT_EQ(frmグループ_Multi::ItemGroupNo("1234  事務"), 1234);
  EXPECT_EQ(frmグループ_Multi::ItemGroupNo("  3  介護"), 3);
  EXPECT_EQ(d.全On[0]->text(), "全てOn");
  EXPECT_EQ(d.全On[1]->text(), "全てOff");
}

// The selected texts are whole list items; the label is both what lblNo shows on opening and what
// Ok returns.
struct MultiCase {
  const char* name;
  QString value;
  QStringList selected;
  QString label;
};
void PrintTo(const MultiCase& c, std::ostream* os) { *os << c.name; }

class MultiPicker : public GroupPicker, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(MultiPicker, PreselectsTheListedGroupsAndOkReturnsTheLabel) {
  const MultiCase& c = GetParam();
  shell::state().DlgValue = c.value;
  // Starts at 1 so that the 0 checked below must have been written by Ok.
  inputDlgParam().DlgButton = 1;
  open<frmグループ_Multi>([&](frmグループ_Multi* d) {
    EXPECT_EQ(selected(d), c.selected);
    EXPECT_EQ(d->lblNo->text(), c.label);
    d->cmdCLose[0]->click();
  });
  EXPECT_EQ(inputDlgParam().DlgButton, 0);
  // An empty label comes back as an empty Variant, not as an empty string.
  EXPECT_EQ(shell::state().DlgValue, c.label.isEmpty() ? vb::Variant() : vb::Variant(c.label));
}

// "5,3" becomes "3,5" because the label follows the list. An unknown 7 stays while nothing else
// matches, but "7,3" leaves just "3". The number too long for any integer type must not keep the 1
// after it from being selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiPicker,
    ::testing::Values(MultiCase{"InListOrder", "5,3", {"  3  介護", "  5  "}, "3,5"},
                      MultiCase{"Blanks", " 1 , 1234", {"  1  看護", "1234  事務"}, "1,1234"},
                      MultiCase{"UnknownGroupKept", "7", {}, "7"},
                      MultiCase{"UnknownDropsOut", "7,3", {"  3  介護"}, "3"},
                      MultiCase{"Empty", "", {}, ""},
                      MultiCase{"HugeNumber", "99999999999999999999999,1", {"  1  看護"}, "1"}),
    dlgtest::caseName<MultiCase>);

// After all off the label is empty, so Ok returns empty instead of the "1,3" handed in.
TEST_F(GroupPicker, MultiAllOffThenOkReturnsEmpty) {
  shell::state().DlgValue = "1,3";
  open<frmグループ_Multi>([](frmグループ_Multi* d) {
    d->全On[0]->click();
    EXPECT_EQ(d->lblNo->text(), "1,3,5,1234");
    d->全On[1]->click();
    EXPECT_EQ(d->lblNo->text(), "");
    d->cmdCLose[0]->click();
  });
  EXPECT_TRUE(shell::state().DlgValue.isEmpty());
  EXPECT_EQ(inputDlgParam().DlgButton, 0);
}

// The label keeps the unknown 7 until a click rebuilds it from the selection. Item 3 is group
// 1234, and Cancel leaves 1 in DlgButton.
TEST_F(GroupPicker, MultiClickReplacesAnUnknownValueAndCancelReturnsEmpty) {
  shell::state().DlgValue = "7";
  open<frmグループ_Multi>([](frmグループ_Multi* d) {
    d->lst_Groupe->item(3)->setSelected(true);
    EXPECT_EQ(d->lblNo->text(), "1234");
    d->cmdCLose[1]->click();
  });
  EXPECT_TRUE(shell::state().DlgValue.isEmpty());
  EXPECT_EQ(inputDlgParam().DlgButton, 1);
}

// Neither button runs: the caller finds its own value.
TEST_F(GroupPicker, CloseBoxAndEscKeepDlgValueAndDlgButton) {
  for (dlgtest::Closing how : {dlgtest::Closing::Esc, dlgtest::Closing::CloseBox}) {
    SCOPED_TRACE(dlgtest::closingName(how));
    const auto close = [how](QDialog* d, QWidget* escAt) {
      if (how == dlgtest::Closing::Esc)
        dlgtest::typeKey(escAt, Qt::Key_Escape, "\x1b");
      else
        d->close();
    };
    // Marker values: the buttons write 0 or 1 to DlgButton, so 7 survives only if neither ran.
    shell::state().DlgValue = "3,x";
    inputDlgParam().DlgButton = 7;
    inputDlgParam().InputDlgOk = -1;
    open<frmグループ_Multi>([&](frmグループ_Multi* d) {
      // Alters the selection first, so a dialog that wrote its answer on each change would be
      // caught.
      d->全On[1]->click();
      close(d, d->cmdCLose[0]);
    });
    // Runs on the state the first picker left, so the checks below cover both dialogs.
    open<frmグループ>([&](frmグループ* d) {
      waitForSearch(d);
      close(d, d->flx_Groupe);
    });
    EXPECT_EQ(shell::state().DlgValue, vb::Variant("3,x"));
    EXPECT_EQ(inputDlgParam().DlgButton, 7);
    EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  }
}

}  // namespace
