// What every small dialog shares: Esc and the close box change nothing, a
// second opening starts afresh, and the placement next to the point.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "conditions/color_palette.h"
#include "conditions/dialog_fixture.h"
#include "conditions/input_dialogs.h"
#include "qtui/grid_view.h"
#include "views/shift_flag_dialogs.h"

namespace {

using conditions::inputDlgParam;
using dlgtest::Closing;
using dlgtest::DialogTest;

// A dialog opened on the exchange, and the control where Esc closes it
// (nullptr: Esc does nothing anywhere in it).
struct CloseCase {
  // Ends up in the generated test name, so letters, digits and underscores are the characters it
  // may hold.
  const char* name;
  std::function<QDialog*()> make;
  std::function<QWidget*(QDialog*)> escAt;
};

// Hides the concrete dialog type behind QDialog so that different dialogs fit in one table. The
// static_cast holds because make() of the same case creates a D. An empty escAt is turned into a
// nullptr answer instead of being called.
template <typename D>
CloseCase closeCase(const char* name, std::function<QWidget*(D*)> escAt) {
  return {name, [] { return new D; },
          [escAt](QDialog* d) { return escAt ? escAt(static_cast<D*>(d)) : nullptr; }};
}

// A function-local static is built on the first call, so the name generator of the suite can use
// the table whatever the order in which globals are set up.
const std::vector<CloseCase>& closeCases() {
  static const std::vector<CloseCase> cases = {
      closeCase<conditions::frm入力_時刻>("Time", [](auto* d) { return d->Cmd[1]; }),
      closeCase<conditions::frm入力_文字>("Text", [](auto* d) { return d->Text1; }),
      closeCase<conditions::frm入力_リスト>("List", [](auto* d) { return d->cmbリスト; }),
      closeCase<conditions::frm入力_リストボックス>("ListBox", nullptr),
      closeCase<conditions::frm入力_フラグ>("Flag", [](auto* d) { return d->Pic2; }),
      closeCase<conditions::frm入力_略称>("Abbreviation",
                                          [](auto* d) { return d->cmb勤務名リスト; }),
      closeCase<conditions::frmColorPalette>("Palette",
                                             [](auto* d) { return d->flx_ColorPalette; }),
  };
  // The tests refer to a case by its index here, so the length must agree with the Range given to
  // the suite.
  return cases;
}

class Closings : public dlgtest::DialogTest,
                 public ::testing::WithParamInterface<std::tuple<size_t, Closing>> {};

// Fills the target grid and the exchange with marker values, closes the dialog without Ok and
// expects each marker back. An Ok would show at once, for example as -1 in InputDlgOk.
TEST_P(Closings, ChangeNeitherTheTargetNorTheExchange) {
  const auto [index, how] = GetParam();
  const CloseCase& c = closeCases()[index];
  grid::Grid g(3, 3, 1, 1);
  g.setRow(1);
  g.setCol(1);
  g.setText(1, 1, "keep");
  g.setBackColor(2, 2, conditions::kMarkedCellColor);
  shell::ShellState& s = shell::state();
  inputDlgParam().InputDlgTarget = &g;
  // One parameter string serves all the dialogs in the table, each opened with the same exchange.
  inputDlgParam().InputDlgText = "5\t0\t1\t1\t0\t1\t1";
  inputDlgParam().InputDlgValue = "1";
  inputDlgParam().InputDlgOk = 0;
  s.MsgBoxBuf = "buf";
  s.DlgValue = 5;
  s.DataChanged = 0;
  std::unique_ptr<QDialog> d(c.make());
  // The action is handed over before exec(), which blocks until the dialog is closed. The copy
  // "how = how" is there because a structured binding could not be captured by a lambda before
  // C++20.
  dlgtest::whenModal(d.get(), [&, how = how] {
    QWidget* escAt = c.escAt(d.get());
    if (how == Closing::Esc) {
      dlgtest::typeKey(escAt ? escAt : d.get(), Qt::Key_Escape, "\x1b");
      if (!escAt) {
        EXPECT_TRUE(d->isVisible());
      }
    }
    // Closes the dialog in the close box cases and where Esc has left it open; otherwise exec()
    // would not return.
    if (d->isVisible()) d->close();
  });
  EXPECT_EQ(d->exec(), QDialog::Rejected);
  EXPECT_EQ(g.text(1, 1), "keep");
  EXPECT_EQ(g.text(2, 2), "");
  EXPECT_EQ(g.backColor(2, 2), conditions::kMarkedCellColor);
  EXPECT_EQ(inputDlgParam().InputDlgOk, 0);
  EXPECT_EQ(s.MsgBoxBuf, vb::Variant("buf"));
  EXPECT_EQ(s.DlgValue, vb::Variant(5));
  EXPECT_EQ(s.DataChanged, 0);
}

// The upper bound 7 is the number of entries in closeCases(): 7 dialogs times 2 ways of closing
// give 14 tests. Raise it together with the table.
INSTANTIATE_TEST_SUITE_P(Cases, Closings,
                         ::testing::Combine(::testing::Range<size_t>(0, 7),
                                            ::testing::Values(Closing::Esc, Closing::CloseBox)),
                         [](const auto& info) {
                           return std::string(closeCases()[std::get<0>(info.param)].name) +
                                  dlgtest::closingName(std::get<1>(info.param));
                         });

// Changes the entries and the title in the first opening, then checks that none of it is left in
// the second. The first field is not listed, so "\tx" gives one entry.
TEST_F(DialogTest, ASecondOpeningStartsFromTheDesignState) {
  inputDlgParam().InputDlgText = "\ta\tb";
  open<conditions::frm入力_リスト>(
      [](auto* d) {
        d->cmbリスト->addItem("c");
        d->Cmd[1]->click();
      },
      [](auto* d) { d->setWindowTitle("区分"); });
  inputDlgParam().InputDlgText = "\tx";
  open<conditions::frm入力_リスト>([](auto* d) {
    EXPECT_EQ(d->windowTitle(), "リスト入力");
    EXPECT_EQ(d->cmbリスト->count(), 1);
    d->Cmd[1]->click();
  });
  // The click in the first round must not carry over: the button has to show its first caption
  // again in the second.
  for (int opening = 0; opening < 2; ++opening)
    open<conditions::frm入力_フラグ>([](auto* d) {
      EXPECT_EQ(d->全選択->text(), "全て選択");
      d->全選択->click();
      d->Cmd[1]->click();
    });
}

struct Placement {
  const char* name;
  // In twips, while the mouse is in pixels; the test converts with 15 twips to a pixel.
  long popupX, popupY;
  QPoint mouse;
  bool flippedX, flippedY;
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class Placements : public dlgtest::DialogTest, public ::testing::WithParamInterface<Placement> {};

// 10 twips right of and below the point, or left of and above it where the
// dialog would leave the screen (1920 x 1080 pixels).
TEST_P(Placements, PutTheDialogNextToThePoint) {
  const Placement& c = GetParam();
  shell::state().PopupX = c.popupX;
  shell::state().PopupY = c.popupY;
  m_ui->mouse = c.mouse;
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<QDialog> d(kind == 0 ? static_cast<QDialog*>(new conditions::frm入力_文字)
                                         : new conditions::frmColorPalette);
    // Both coordinates must be above zero for the popup point to count. With (0, 3000) or (1500,
    // -1) the pointer is used for both.
    const bool atPopup = c.popupX > 0 && c.popupY > 0;
    const long x = atPopup ? c.popupX : c.mouse.x() * 15;
    const long y = atPopup ? c.popupY : c.mouse.y() * 15;
    const long w = d->width() * 15, h = d->height() * 15;
    // Worked in twips and cut to whole pixels at the end: popup x 1500 gives (1500 + 10) / 15 =
    // 100, and flipped the width and the 10 come off instead.
    EXPECT_EQ(d->x(), (c.flippedX ? x - w - 10 : x + 10) / 15);
    EXPECT_EQ(d->y(), (c.flippedY ? y - h - 10 : y + 10) / 15);
  }
}

// The screen is 28800 x 16200 twips. A pointer at x 1900 is 28500 twips, which leaves 300 for the
// dialog, so it flips; the popup point 28700, 16000 flips both ways.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placements,
    ::testing::Values(Placement{"AtThePopupPoint", 1500, 3000, {900, 900}, false, false},
                      Placement{"PointerWhenXIsZero", 0, 3000, {100, 200}, false, false},
                      Placement{"PointerWhenYIsNegative", 1500, -1, {100, 200}, false, false},
                      Placement{"FlippedAtTheRightEdge", 0, 0, {1900, 200}, true, false},
                      Placement{"FlippedAtTheBottom", 0, 0, {100, 1070}, false, true},
                      Placement{"PopupPointFlipped", 28700, 16000, {0, 0}, true, true}),
    dlgtest::caseName<Placement>);

}  // namespace
