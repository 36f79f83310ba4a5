/*
 * Checks how shifts of the previous period are edited in the roster window's third tally grid:
 * picked in a modal dialog, pasted, undone and written to the database. A test first changes a
 * cell through a view handler, then reads the outcome from the shared sheet, the grid's "Tag"
 * mark, the two buttons, the logged message texts and, for updates, the stored rows. The fixture
 * builds the window and installs the global reload hooks. Dialog answers are scripted, and a pick
 * must be armed before the handler that opens its dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/shift_lookup.h"
#include "db/db_recordsets.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "qtui/grid_view.h"
#include "views/prev_period_editing.h"
#include "views/roster_copies.h"
#include "views/roster_window_fixture.h"
#include "views/shift_flag_dialogs.h"

namespace {

using model::sheets;

// Members 101 .. in rows 4 ..; the last column is 31 March, stored 夜 for
// 101 and 公 for 102.
constexpr int kRow101 = 4;
// Two columns precede the days, so day d stands in column d + 1: 31 March is 2 + 31 - 1 = 32.
constexpr int kLastCol = 2 + 31 - 1;
const QString kExplained = QStringLiteral("実際に過去データを書き換えるには");

// Arms a poll that answers the shift picker from inside its own modal loop, since the handler that
// opens it does not return until it closes. Call it before that handler, and only when a picker
// will follow: the timer stops itself only after finding one.
void pickWhenUp(const QString& text) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, text] {
    auto* picker = dynamic_cast<conditions::frm入力_略称*>(QApplication::activeModalWidget());
    // Another modal window, or a picker not yet active, leaves the timer running for a new try 5
    // ms later.
    if (!picker || !picker->isActiveWindow()) return;
    timer->stop();
    // Deferred deletion, because this lambda belongs to the timer and is still running.
    timer->deleteLater();
    // findText gives -1 for a text the list lacks, which would clear the selection instead of
    // picking.
    picker->cmb勤務名リスト->setCurrentIndex(picker->cmb勤務名リスト->findText(text));
    picker->Cmd[0]->click();
  });
  timer->start();
}

class PrevPeriodEditing : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is tested here before the
    // window is built on a broken fixture.
    if (HasFatalFailure()) return;
    model::InstallPeriodReloads();
    build();
  }
  void TearDown() override {
    // The hooks are global and outlive the fixture; emptying them keeps them from reaching later
    // tests.
    model::periodReloads() = {};
    RosterWindow::TearDown();
  }
  grid::Grid& past() { return sheets().flxPast10; }
  QString tag() { return m_form->picMain->TallyGrids[2]->property("Tag").toString(); }
  // True only when both buttons are enabled; one disabled button is enough for false.
  bool buttonsEnabled() {
    return m_form->picMain->cmd先月データ復元->isEnabled() &&
           m_form->picMain->cmd先月データ保存->isEnabled();
  }
  // Counts over the whole test so far, so a test that looks at a later step compares with an
  // earlier count.
  int explanations() { return m_ui->texts("msgBox").filter(kExplained).size(); }
  // Moves the sheet's current cell first, as the edit handlers receive only the form and no
  // position.
  void pickAt(int row, int col, const QString& text, void (*edit)(views::frmMain&)) {
    past().setRow(row);
    past().setCol(col);
    pickWhenUp(text);
    edit(*m_form);
  }
  long stored(int id, const char* date) {
    db::RsOpen(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = ? AND 日付 = ?"), -1, {}, 0,
               0, {id, QString::fromUtf8(date)});
    // -99 tells a missing row from a stored shift number. The value is taken before RsClose, while
    // the shared recordset is still open.
    const long v = db::Rs().Eof() ? -99 : db::Rs().value(0).toLong();
    db::RsClose();
    return v;
  }
};

TEST_F(PrevPeriodEditing, StartsUneditedWithItsButtonsAndMenu) {
  EXPECT_EQ(past().text(kRow101, kLastCol), "夜");
  EXPECT_FALSE(m_form->picMain->cmd先月データ復元->isEnabled());
  EXPECT_EQ(m_form->picMain->cmd先月データ復元->text(), "戻");
  EXPECT_EQ(m_form->picMain->cmd先月データ保存->text(), "★更新");
  QStringList captions;
  for (QAction* a : m_form->picMain->TallyGrids[2]->findChild<QMenu*>()->actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions,
            QStringList({"入力", "-", "コピー", "貼り付け", "-", "　入力を戻す", "★前期勤務更新",
                         "-", "全コピー（テキスト）", "全コピー（HTML）", "既定のブラウザに表示"}));
}

struct EditCase {
  // Becomes the suffix of the generated test's name, so it must hold only letters, digits or
  // underscores.
  const char* name;
  void (*edit)(views::frmMain&);
  int explanations;  // after two edits that differ from the stored shifts
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Only the parameter interface is added, as the fixture already brings in the test base class.
class EditMessages : public PrevPeriodEditing, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditMessages, MarkTheGridAndExplain) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), GetParam().edit);
  EXPECT_EQ(tag(), "1");
  EXPECT_TRUE(buttonsEnabled());
  // The second edit goes to 30 March, a different cell, to show whether the explanation repeats:
  // the double click gives 2 in total, the menu 1.
  pickAt(kRow101, kLastCol - 1, QStringLiteral("半"), GetParam().edit);
  EXPECT_EQ(explanations(), GetParam().explanations);
  EXPECT_EQ(past().text(kRow101, kLastCol - 1), "半");
}

INSTANTIATE_TEST_SUITE_P(Cases, EditMessages,
                         ::testing::Values(EditCase{"DoubleClick", views::flxPast10_DblClick, 2},
                                           EditCase{"Menu", views::mnuPrvDataSetting_Click, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrevPeriodEditing, PickingTheStoredShiftMarksNothing) {
  pickAt(kRow101, kLastCol, QStringLiteral("夜"), views::flxPast10_DblClick);
  EXPECT_EQ(tag(), "");
  EXPECT_FALSE(buttonsEnabled());
  EXPECT_EQ(explanations(), 0);
}

// Unlike a pick of the same shift, a paste marks the grid even when the text equals what the cell
// held.
TEST_F(PrevPeriodEditing, PastingTheStoredValuesStillMarksTheGrid) {
  m_ui->clipboard = QStringLiteral("夜");
  past().setRow(kRow101);
  past().setCol(kLastCol);
  views::mnuPrvDataPaste_Click(*m_form);
  EXPECT_EQ(tag(), "1");
  EXPECT_EQ(explanations(), 1);
}

// A block dragged upwards from member 103 with Shift+Up takes the pasted
// shift in every cell, each in its text's colours.
TEST_F(PrevPeriodEditing, PasteFillsABlockDraggedUpwards) {
  m_form->show();
  m_form->picMain->TabStrip1->setCurrentIndex(2);
  views::TabStrip1_Click(*m_form);
  qtui::GridView* view = m_form->picMain->TallyGrids[2];
  // Scrolls to column 29 so that column 32 is in view and cellRect gives a point the mouse can
  // hit.
  past().setLeftCol(kLastCol - 3);
  view->refresh();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(kRow101 + 2, kLastCol).center());
  ASSERT_EQ(past().row(), kRow101 + 2);
  // Two steps up from row 6 leave the block on rows 4 to 6, with its starting cell at the bottom.
  for (int i = 0; i < 2; ++i) QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
  m_ui->clipboard = QStringLiteral("日");
  QAction* paste = nullptr;
  for (QAction* a : view->findChild<QMenu*>()->actions())
    if (a->text() == u"貼り付け") paste = a;
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  qttest::saveShot(m_form->grab().toImage(), "roster_previous_period_block_paste");
  const long colour = common::ColorNoToRGB(common::GetAbbrColorNo(QStringLiteral("日")));
  for (int r = kRow101; r <= kRow101 + 2; ++r) {
    EXPECT_EQ(past().text(r, kLastCol), "日") << r;
    EXPECT_EQ(past().backColor(r, kLastCol), colour) << r;
  }
  // Row 7, just below the block, shows that the paste stops at the selection's edge.
  EXPECT_NE(past().text(kRow101 + 3, kLastCol), "日");
  EXPECT_EQ(tag(), "1");
}

TEST_F(PrevPeriodEditing, UpdateWithOkAndOkStoresAndDisables) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), views::flxPast10_DblClick);
  // Answers are queued after the pick, because the pick's explanation is itself a msgBox.
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbOK};
  views::cmd先月データ保存_Click(*m_form);
  // 日 is stored as 1; the cancelled update below expects 2, the number of the original 夜.
  EXPECT_EQ(stored(101, "2024-03-31"), 1);
  EXPECT_FALSE(buttonsEnabled());
  EXPECT_EQ(tag(), "");
  EXPECT_EQ(past().text(kRow101, kLastCol), "日");
  EXPECT_EQ(sheets().flxSheet.text(4, 2), "日");  // the roster's previous-shift column
}

struct CancelCase {
  const char* name;
  void (*command)(views::frmMain&);
  const char* tagAfter;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class UpdateCancelled : public PrevPeriodEditing,
                        public ::testing::WithParamInterface<CancelCase> {};

// Cancel, then No: grid and rows stay; the button 更新 clears the mark
// all the same, the menu item leaves it.
TEST_P(UpdateCancelled, KeepsTheEdits) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), views::flxPast10_DblClick);
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbCancel, ui::vbNo};
  GetParam().command(*m_form);
  EXPECT_EQ(stored(101, "2024-03-31"), 2);
  EXPECT_EQ(past().text(kRow101, kLastCol), "日");
  EXPECT_TRUE(buttonsEnabled());
  EXPECT_EQ(tag(), QString::fromUtf8(GetParam().tagAfter));
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateCancelled,
                         ::testing::Values(CancelCase{"Button", views::cmd先月データ保存_Click, ""},
                                           CancelCase{"Menu", views::mnuPrvDataSave_Click, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancel, then Yes: the undo asks and refills the grid.
TEST_F(PrevPeriodEditing, CancelThenYesUndoes) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), views::flxPast10_DblClick);
  // The first Ok answers the update's window, the second the undo's, which is why windows[1] is
  // checked for the undo text.
  m_ui->messageWindowAnswers = {QStringLiteral("Ok"), QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbCancel, ui::vbYes};
  views::mnu前期データ更新_Click(*m_form);
  const QStringList windows = m_ui->texts("messageWindow");
  ASSERT_EQ(windows.size(), 2);
  EXPECT_TRUE(windows[1].contains("以下の入力を元に戻します。"));
  EXPECT_EQ(past().text(kRow101, kLastCol), "夜");
  EXPECT_FALSE(buttonsEnabled());
}

TEST_F(PrevPeriodEditing, UndoKeepsTheScrollAndExplainsNothing) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), views::flxPast10_DblClick);
  past().setLeftCol(5);
  // Taken after the pick, which adds an explanation of its own, so only the undo's messages could
  // change the count.
  const int before = explanations();
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  views::cmd先月データ復元_Click(*m_form);
  EXPECT_EQ(past().text(kRow101, kLastCol), "夜");
  EXPECT_EQ(past().leftCol(), 5);
  EXPECT_FALSE(buttonsEnabled());
  EXPECT_EQ(tag(), "");
  EXPECT_EQ(explanations(), before);
}

TEST_F(PrevPeriodEditing, TabCanBeGrabbed) {
  pickAt(kRow101, kLastCol, QStringLiteral("日"), views::flxPast10_DblClick);
  m_form->show();
  m_form->picMain->TabStrip1->setCurrentIndex(2);
  views::TabStrip1_Click(*m_form);
  m_form->picMain->TallyGrids[2]->refresh();
  const QImage shot = m_form->grab().toImage();
  EXPECT_TRUE(m_form->picMain->fr先月データ->isVisibleTo(m_form.get()));
  qttest::saveShot(shot, "roster_previous_period");
}

}  // namespace
