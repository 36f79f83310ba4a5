// The exchange window of the swappable-shift check and the two test
// benches, on a roster of the screen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <memory>

#include "app/qt_test_support.h"
#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/shift_lookup.h"
#include "generator/diagnostic_lists.h"
#include "script/script_builtin.h"
#include "support/diag_roster_fixture.h"
#include "views/allocation_bench.h"
#include "views/bench_selectors.h"
#include "views/script_function_bench.h"
#include "views/swap_list_window.h"

namespace {

// Returns the live shared state by reference, so a read after a click sees what the window
// changed. A test that needs the earlier values copies them out first.
model::PeriodState& p() { return model::period(); }
grid::Grid& sheet() { return model::sheets().flxSheet; }

// Every text of the roster and tally grids.
QStringList gridTexts() {
  // The four grids are walked in a fixed order, header rows and columns included, so two snapshots
  // can be compared text by text.
  QStringList texts;
  for (const grid::Grid* g : {&model::sheets().flxSheet, &model::sheets().flxAllocate,
                              &model::sheets().flxSummary, &model::sheets().flxSumTotal})
    for (int r = 0; r < g->rows(); ++r)
      for (int c = 0; c < g->cols(); ++c) texts << g->text(r, c);
  return texts;
}

// The window is built by hand from the request that DspSwappableList records, so the tests can
// drive it without a modal loop.
class ExchangeWindow : public testsupport::DiagRoster {
 protected:
  // Finds the first list line whose third tab-separated field is the mark, or returns -1. A line
  // with fewer fields yields an empty string there and so matches no mark.
  int lineWith(const QString& mark) const {
    for (int i = 0; i < window->lstItem->count(); ++i)
      if (window->lstItem->item(i)->text().split(u'\t').value(2) == mark) return i;
    return -1;
  }
  QColor promptColour() const {
    return window->lblPromptBottom->palette().color(QPalette::WindowText);
  }
  // Made by each test. Assigning a second window destroys the first, so pointers into the old one
  // must not be kept.
  std::unique_ptr<views::frmリストボックス_交換> window;
};

TEST_F(ExchangeWindow, ExchangesUndoesAndLeavesTheTalliesAsBefore) {
  m_ui->inputAnswers = {QStringLiteral("101 *")};
  generator::DspSwappableList();
  window = std::make_unique<views::frmリストボックス_交換>(generator::lastSwapListRequest());
  window->show();
  EXPECT_EQ(window->width(), 650);
  EXPECT_FALSE(window->cmdOk[0]->isEnabled());
  EXPECT_FALSE(window->cmdOk[1]->isEnabled());

  // The two marks differ only in the warning they give: the red prompt of a "<…>" line still
  // enables the exchange button, just as the blue one of a "<==>" line does.
  const int refused = lineWith(QStringLiteral("<…>"));
  const int allowed = lineWith(QStringLiteral("<==>"));
  ASSERT_GE(refused, 0);
  ASSERT_GE(allowed, 0);
  window->lstItem->setCurrentRow(refused);
  EXPECT_EQ(promptColour(), QColor(Qt::red));
  EXPECT_TRUE(window->lblPromptBottom->text().endsWith(QStringLiteral("   交換しますか？")));
  EXPECT_TRUE(window->cmdOk[0]->isEnabled());
  qttest::saveShot(window.get(), "exchange_window");

  window->lstItem->setCurrentRow(allowed);
  EXPECT_EQ(promptColour(), QColor(Qt::blue));
  const QStringList f = window->lstItem->item(allowed)->text().split(u'\t');
  // Field 3 starts with the partner's member number before a colon and field 8 is the day. Both
  // count from 1 and index Time_Table directly.
  const int b = f[3].section(u':', 0, 0).trimmed().toInt();
  const int day = f[8].toInt();
  // Copies taken before the click: roster, tallies and grid texts. The exchange is checked against
  // them, and the undo must bring back all three.
  const auto roster = p().Time_Table;
  const auto sums = testsupport::sumsSnapshot();
  const QStringList texts = gridTexts();
  // Turns a member and a day, both from 1, into grid coordinates. Member 1 on day 1 lies in the
  // first cell after the fixed rows and columns, hence the two -1.
  const auto cell = [day](int m) {
    return sheet().text(sheet().fixedRows() + m - 1, sheet().fixedCols() + day - 1);
  };
  const QString cellA = cell(1);
  const QString cellB = cell(b);

  // No answer is queued for the question here, whereas the cancel test below queues vbCancel to
  // hold the exchange back.
  window->cmdOk_Click(0);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))
                  .last()
                  .startsWith(QStringLiteral("「101：青木」 を、下記で交換しますか？\r\n\r\n")));
  // Compared crosswise with the snapshot, because by now both live cells have changed.
  EXPECT_EQ(p().Time_Table[1][day], roster[b][day]);
  EXPECT_EQ(p().Time_Table[b][day], roster[1][day]);
  EXPECT_EQ(cell(1), cellB);
  EXPECT_EQ(cell(b), cellA);
  // Shows that the text snapshot does notice an exchange. Without this, the equality after the
  // undo would prove little.
  EXPECT_NE(gridTexts(), texts);
  // While an exchange stands, the item frame is locked and the two buttons trade places, so it has
  // to be undone before another line can be exchanged.
  EXPECT_FALSE(window->frItem->isEnabled());
  EXPECT_TRUE(window->cmdOk[1]->isEnabled());
  EXPECT_FALSE(window->cmdOk[0]->isEnabled());
  EXPECT_EQ(promptColour(), QColor(Qt::black));
  EXPECT_TRUE(window->lblPromptBottom->text().endsWith(QStringLiteral("元に戻しますか？")));

  // Button 1 undoes. The roster, the tallies and every grid text must equal the snapshots, not
  // just the two exchanged cells.
  window->cmdOk_Click(1);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  EXPECT_EQ(gridTexts(), texts);
  EXPECT_TRUE(window->frItem->isEnabled());
  EXPECT_TRUE(window->cmdOk[0]->isEnabled());
  EXPECT_FALSE(window->cmdOk[1]->isEnabled());
}

TEST_F(ExchangeWindow, CancelledExchangeAndEmptyLinesChangeNothing) {
  // A request made by hand with the two kinds of line that carry no exchange: an empty one, and
  // the notice, whose tab is followed by nothing.
  generator::SwapListRequest request;
  request.lstItem = {QString(), QStringLiteral("交換可能な勤務は有りません！\t")};
  request.lblPromptTop = QStringLiteral("1:101 青木");
  request.frItemEnabled = true;
  window = std::make_unique<views::frmリストボックス_交換>(request);
  for (int row : {0, 1}) {
    window->lstItem->setCurrentRow(row);
    EXPECT_FALSE(window->cmdOk[0]->isEnabled());
    EXPECT_TRUE(window->lblPromptBottom->text().isEmpty());
  }
  // A real list replaces the hand-made one, so that row 0 is now a line that can be exchanged.
  m_ui->inputAnswers = {QStringLiteral("101")};
  generator::DspSwappableList();
  window = std::make_unique<views::frmリストボックス_交換>(generator::lastSwapListRequest());
  window->lstItem->setCurrentRow(0);
  const auto roster = p().Time_Table;
  // The answer must be queued before the click, since the question is asked inside cmdOk_Click.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  window->cmdOk_Click(0);
  EXPECT_EQ(p().Time_Table, roster);
  // After a cancel the button stays enabled, so the same line can be tried again.
  EXPECT_TRUE(window->cmdOk[0]->isEnabled());
}

// The exchange list opens with its corner at the mouse pointer, as far as
// the whole window stays on the screen (the offscreen platform's): near the
// bottom right corner, where the control window stands, it moves in, so that
// its buttons can be reached.
struct PointerCase {
  const char* name;
  QPoint fromBottomRight;  // where the pointer is, measured from the corner
  bool cornerAtPointer;    // else the window's bottom right is the screen's
};
// Lets a failing case be reported by its name instead of by the bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class ExchangeWindowPlace : public testsupport::DiagRoster,
                            public ::testing::WithParamInterface<PointerCase> {
 protected:
  // The installed view is shared beyond this fixture. It is cleared so that a later
  // DspSwappableList call does not open a modal window that nobody closes.
  void TearDown() override {
    generator::SetSwapListWindowView({});
    DiagRoster::TearDown();
  }
};

TEST_P(ExchangeWindowPlace, OpensWhollyOnTheScreen) {
  const PointerCase& c = GetParam();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The scripted screen gets the size of Qt's own screen, so the placing code and the geometry
  // checks below measure against the same rectangle.
  m_ui->screen = screen.size();
  // QRect::bottomRight is the last pixel inside: on a screen of 1000 x 800 at the origin it is
  // (999, 799), and an offset of {146, 119} puts the pointer at (853, 680).
  m_ui->mouse = screen.bottomRight() - c.fromBottomRight;
  m_ui->inputAnswers = {QStringLiteral("101 *")};
  views::InstallSwapListWindow();
  QRect frame;
  QSize size;
  bool closed = false;
  // The callback is registered before the list is asked for, because that call returns only once
  // the modal window has closed. What it measures is copied to locals for the checks afterwards.
  qttest::whenModal<views::frmリストボックス_交換>([&](views::frmリストボックス_交換* list) {
    frame = list->frameGeometry();
    size = list->size();
    qttest::saveShot(qttest::screenShot(), QStringLiteral("exchange_list_place_") + c.name);
    QTest::mouseClick(list->cmdOk[2], Qt::LeftButton);
    closed = !list->isVisible();
  });
  generator::DspSwappableList();
  EXPECT_TRUE(closed);
  EXPECT_EQ(size, QSize(650, 450));
  EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
  if (c.cornerAtPointer)
    EXPECT_EQ(frame.topLeft(), m_ui->mouse);
  else
    EXPECT_EQ(frame.bottomRight(), screen.bottomRight());
}

// The window is 650 x 450. Opened at {146, 119} from the corner it would reach 503 pixels past the
// right edge and 330 past the bottom, so it has to move in. At {700, 500} it ends 51 pixels short
// of both edges and can stay at the pointer.
INSTANTIATE_TEST_SUITE_P(
    Pointers, ExchangeWindowPlace,
    ::testing::Values(PointerCase{"NearTheBottomRightCorner", {146, 119}, false},
                      PointerCase{"AtTheBottomRightCorner", {0, 0}, false},
                      PointerCase{"WhereTheWindowFits", {700, 500}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class FunctionBench : public testsupport::DiagRoster {};

TEST_F(FunctionBench, EvaluatesTheCallForTheGridsCurrentCell) {
  grid::Grid& g = sheet();
  g.setRow(g.fixedRows() + 1);  // member row 2
  g.setCol(g.fixedCols() + 4);  // day 5
  views::frmスクリプト関数デバッグ bench(nullptr);
  bench.show();
  // With the box ticked the selectors are locked and filled from the grid's current cell: member
  // 2, day 5 and the shift number held there.
  EXPECT_TRUE(bench.chkAuto->isChecked());
  EXPECT_FALSE(bench.cmbInConst[0]->isEnabled());
  EXPECT_EQ(bench.cmbInConst[0]->currentText(), views::MemberItem(2));
  EXPECT_EQ(bench.cmbInConst[1]->currentText(), QStringLiteral("5"));
  EXPECT_EQ(bench.cmbInConst[2]->currentText().section(u':', 0, 0).toInt(), p().Time_Table[2][5]);
  EXPECT_EQ(bench.txtInFunc->text(), QStringLiteral("翌日勤務(1)"));
  // Every call is evaluated for member 2 on day 5, so 翌日勤務(1) reads day 6 and 翌日勤務(2) day 7. The
  // second case also has blanks around the call.
  const struct {
    const char* name;
    QString call;
    QString expected;
  } cases[] = {
      {"next day", QStringLiteral("翌日勤務(1)"), QString::number(p().Time_Table[2][6])},
      {"two days on", QStringLiteral(" 翌日勤務(2) "), QString::number(p().Time_Table[2][7])},
      {"the member's Id", QStringLiteral("ID番号()"), QStringLiteral("102")},
      {"the day", QStringLiteral("日()"), QStringLiteral("5")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bench.txtInFunc->setText(c.call);
    bench.cmdGo_Click();
    EXPECT_EQ(bench.txtOut->text(), c.expected);
  }
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  qttest::saveShot(&bench, "script_function_bench");
}

TEST_F(FunctionBench, ACallWithoutParenthesisIsNoCall) {
  views::frmスクリプト関数デバッグ bench(nullptr);
  // One text lacks the parentheses and the other lacks the name; both get the same format message.
  for (const QString& call : {QStringLiteral("翌日勤務"), QStringLiteral("(1)")}) {
    // Emptied in each round, so the count of one below belongs to this call alone.
    m_ui->shown.clear();
    // A marker: if it is still there afterwards, the refused call wrote no result.
    bench.txtOut->setText(QStringLiteral("old"));
    bench.txtInFunc->setText(call);
    bench.cmdGo_Click();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("書式不正"));
    EXPECT_EQ(bench.txtOut->text(), QStringLiteral("old"));
  }
}

TEST_F(FunctionBench, UntickedItFollowsNothingAndAnAllMemberIsRowMinusOne) {
  views::frmスクリプト関数デバッグ bench(nullptr);
  bench.chkAuto->click();
  EXPECT_TRUE(bench.cmbInConst[0]->isEnabled());
  sheet().setRow(sheet().fixedRows() + 2);
  bench.Timer1_Timer();
  bench.cmbInConst[0]->setCurrentIndex(0);
  EXPECT_EQ(bench.cmbInConst[0]->currentText(), QStringLiteral("*"));
  // Index -1 leaves the day and shift boxes without a choice, which the expected call below passes
  // as 0.
  bench.cmbInConst[1]->setCurrentIndex(-1);
  bench.cmbInConst[2]->setCurrentIndex(-1);
  bench.txtInFunc->setText(QStringLiteral("ID番号()"));
  bench.cmdGo_Click();
  // The expected text comes from calling the builtin directly with member -1, so the test holds
  // whatever text the builtin gives for all members.
  EXPECT_EQ(bench.txtOut->text(),
            script::ScriptBuiltin(QStringLiteral("ID番号"), QString(), QStringLiteral("-1"),
                                  QStringLiteral("0"), QStringLiteral("0")));
}

class AllocationBench : public testsupport::DiagRoster {
 protected:
  // Starts the period on the 21st, so calendar day and period day differ: the 25th is period day
  // 5, in grid column fixedCols() + 4.
  void SetUp() override { setUpPeriod(21); }
  // Splits the latest report into title, text, highlighted words and their colours. A report must
  // have been shown first, since last() needs a non-empty list.
  common::MsgBoxParam report() {
    return common::splitMsgBoxParam(m_ui->texts(QStringLiteral("messageWindow")).last());
  }
};

TEST_F(AllocationBench, JudgesAllMembersOrOneOnAPeriodFromThe21st) {
  ASSERT_EQ(p().PeriodStartDay, 21);
  views::frm勤務可能判定 bench(nullptr);
  bench.show();
  EXPECT_EQ(bench.cmbInConst[0]->currentText(), QStringLiteral("*：(全員判定)"));
  EXPECT_EQ(bench.cmbInConst[1]->itemText(0), QStringLiteral("21"));
  EXPECT_EQ(bench.cmbInConst[2]->currentText(), QStringLiteral("3:\t半"));
  // The 25th is period day 5; a day off in every cell of member 101 that day.
  model::SetSheetText(1, 5, QStringLiteral("休"), false);
  // The selector offers calendar days. The click must turn 25 into period day 5, which the grid's
  // column then shows.
  bench.cmbInConst[1]->setCurrentText(QStringLiteral("25"));
  bench.cmd開始_Click();
  EXPECT_EQ(sheet().col(), sheet().fixedCols() + 4);
  common::MsgBoxParam r = report();
  EXPECT_EQ(r.title, QStringLiteral("勤務割り当て可否判定"));
  EXPECT_EQ(r.highlight[0], QStringLiteral("割当可"));
  EXPECT_EQ(r.colour[0], 0xFF0000);
  EXPECT_EQ(r.highlight[1], QStringLiteral("不可:"));
  EXPECT_EQ(r.colour[1], 255);
  QStringList lines = r.text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("25日 (半):半日 の勤務可否判定"));
  EXPECT_EQ(lines[2], QStringLiteral("　- (x:y):割り当て済み"));
  // Four lines come before the members, so member m is at lines[3 + m]. Judging all members adds
  // one more line at the end; judging one does not.
  ASSERT_EQ(lines.size(), 4 + p().Member_Cnt + 1);
  // A character counts as two columns: 青木 takes 4 of 24, leaving 20 blanks. In the report on a
  // single member the width is 16, which leaves 12.
  EXPECT_TRUE(
      lines[4].startsWith(QStringLiteral(" 101:青木") + QString(20, u' ') + QStringLiteral(" - ")));
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" - 割当可")) ||
              lines[4].contains(QStringLiteral(" - 不可:")));
  // Member 3 holds 半 on the 25th.
  const int32_t held = p().Time_Table[3][5];
  ASSERT_NE(held, 0);
  EXPECT_TRUE(
      lines[6].contains(QStringLiteral(" - (%1:%2").arg(held).arg(common::GetShiftAbbr(held))))
      << lines[6].toStdString();
  qttest::saveShot(&bench, "allocation_bench");

  // Index 0 stands for all members, so index 1 is member 1, and the click moves the grid to that
  // member's row.
  bench.cmbInConst[0]->setCurrentIndex(1);
  bench.cmd開始_Click();
  r = report();
  lines = r.text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(
      lines[4].startsWith(QStringLiteral(" 101:青木") + QString(12, u' ') + QStringLiteral(" - ")));
  EXPECT_FALSE(lines[4].endsWith(QStringLiteral("割当可")));
  EXPECT_EQ(sheet().row(), sheet().fixedRows());
}

TEST_F(AllocationBench, FollowsTheGridOnlyWhileTickedAndOutsideTheHeaders) {
  views::frm勤務可能判定 bench(nullptr);
  bench.chkAuto->setChecked(true);
  sheet().setRow(sheet().fixedRows() + 2);  // member row 3
  sheet().setCol(sheet().fixedCols());      // day 1, the 21st
  bench.Timer1_Timer();
  EXPECT_EQ(bench.cmbInConst[0]->currentText(), views::MemberItem(3));
  EXPECT_EQ(bench.cmbInConst[1]->currentText(), QStringLiteral("21"));
  EXPECT_EQ(bench.lbl略称->text(), sheet().text(sheet().fixedRows() + 2, sheet().fixedCols()));
  // Row 0 is a header. The column has moved on to day 4, but the tick must leave the selector on
  // the 21st.
  sheet().setRow(0);
  sheet().setCol(sheet().fixedCols() + 3);
  bench.Timer1_Timer();
  EXPECT_EQ(bench.cmbInConst[1]->currentText(), QStringLiteral("21"));
  // A selector click unticks and blinks the chosen member's cell.
  const qint64 before = m_ui->clockMs;
  bench.cmbInConst_Click(1);
  EXPECT_FALSE(bench.chkAuto->isChecked());
  EXPECT_EQ(m_ui->clockMs - before, 400);
}

TEST(BlankPad, FillsTwiceTheCharactersUpToTheWidth) {
  // Ten characters fill 20 columns: a width of 24 leaves 4 blanks, while 16 is already exceeded
  // and gives an empty string, not a negative length.
  EXPECT_EQ(views::BlankPad(QStringLiteral("一二三四五六七八九十"), 24), QString(4, u' '));
  EXPECT_EQ(views::BlankPad(QStringLiteral("一二三四五六七八九十"), 16), QString());
}

}  // namespace
