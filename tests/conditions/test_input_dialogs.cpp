/*
 * Checks the time, text, list and list box input dialogs through the state they share with their
 * callers. A test puts tab-separated settings and a current value in inputDlgParam(), or a shift
 * number in MsgBoxBuf, then opens the dialog and works its controls. With a target grid, Ok writes
 * into the selected cells; without one, the answer goes to shell::state().MsgBoxBuf. InputDlgOk is
 * -1 after Ok and 0 after Cancel. An action run while a dialog is modal has to end by closing it,
 * since the call that opened it waits for that.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "conditions/dialog_fixture.h"
#include "conditions/input_dialogs.h"

namespace {

using conditions::inputDlgParam;
using dlgtest::DialogTest;

// A roster-like grid whose cells 1..2 x 1..2 are selected and filled as one.
struct SelectedGrid {
  grid::Grid g{4, 4, 1, 1};
  SelectedGrid() {
    g.setRow(1);
    g.setCol(1);
    g.setRowSel(2);
    g.setColSel(2);
    // Makes one write reach the whole selection: setCellText("keep") fills all four cells that
    // block() reads.
    g.setFillSelection(true);
  }
  // Row by row, from the upper left cell.
  QStringList block() const { return {g.text(1, 1), g.text(1, 2), g.text(2, 1), g.text(2, 2)}; }
};

// Replaces both inputs together, so a value left by an earlier call cannot mix with a new text.
// The text must be set before the dialog is constructed.
void setParams(const QString& text, const vb::Variant& value = vb::Variant()) {
  inputDlgParam().InputDlgText = text;
  inputDlgParam().InputDlgValue = value;
}

// ---- time ----

struct TimeStart {
  // Hours and minutes are the texts expected in the two boxes, which carry no leading zero.
  const char* name;
  QString current;
  QString hours, minutes;
};
void PrintTo(const TimeStart& c, std::ostream* os) { *os << c.name; }

class TimeDialogStart : public DialogTest, public ::testing::WithParamInterface<TimeStart> {};

TEST_P(TimeDialogStart, ReadsTheCurrentTime) {
  // The fields are the current time, then lower limit, upper limit and step for the hours, then
  // the same three for the minutes: hours 0 to 23 by 1, minutes 0 to 55 by 5.
  setParams(GetParam().current + "\t0\t23\t1\t0\t55\t5");
  conditions::frm入力_時刻 d;
  EXPECT_EQ(d.windowTitle(), "時刻入力");
  EXPECT_EQ(d.時->text(), GetParam().hours);
  EXPECT_EQ(d.分->text(), GetParam().minutes);
  EXPECT_EQ(d.Cmd[0]->text(), "Ok");
  EXPECT_EQ(d.Cmd[1]->text(), "Cancel");
}

// Seconds are dropped, and a text that is no time gives 0 and 0. "12x" is not read as hour 12.
INSTANTIATE_TEST_SUITE_P(Cases, TimeDialogStart,
                         ::testing::Values(TimeStart{"EightOhFive", "8:05", "8", "5"},
                                           TimeStart{"WithSeconds", "17:45:00", "17", "45"},
                                           TimeStart{"Empty", "", "0", "0"},
                                           TimeStart{"NoTime", "夜勤", "0", "0"},
                                           TimeStart{"NumberOnly", "12x", "0", "0"}),
                         dlgtest::caseName<TimeStart>);

// What is typed into the two boxes and what Ok should make of it. A non-empty refusal marks the
// case as refused.
struct TimeOk {
  const char* name;
  QString hours, minutes;
  QString result;   // written into every selected cell; "" when refused
  QString refusal;  // the box that refuses, naming the field
};
void PrintTo(const TimeOk& c, std::ostream* os) { *os << c.name; }

class TimeDialogOk : public DialogTest, public ::testing::WithParamInterface<TimeOk> {};

// Hours of the next day carry into the day; an hour outside its limits
// (0..47 here) or a minute outside 0..59 (the arrows stop at 55) is refused
// naming its box, and the dialog stays open until Cancel.
TEST_P(TimeDialogOk, WritesTheTimeOrRefusesTheFieldOutsideItsLimits) {
  const TimeOk& c = GetParam();
  SelectedGrid target;
  // Known content, so a refused Ok that still wrote to the grid would show.
  target.g.setCellText("keep");
  inputDlgParam().InputDlgTarget = &target.g;
  setParams("8:00\t0\t47\t1\t0\t55\t5");
  bool stayed = false;
  const int result = open<conditions::frm入力_時刻>([&](auto* d) {
    d->時->setText(c.hours);
    d->分->setText(c.minutes);
    d->Cmd[0]->click();
    // Noted while the dialog is modal, because after a refusal the Cancel below closes it and the
    // difference would be lost.
    stayed = d->isVisible();
    if (stayed) d->Cmd[1]->click();
  });
  // The remaining checks follow from this flag: a refused time leaves "keep" in the four cells,
  // shows exactly one box and ends as Rejected with InputDlgOk 0.
  const bool refused = !c.refusal.isEmpty();
  EXPECT_EQ(stayed, refused);
  EXPECT_EQ(result, refused ? QDialog::Rejected : QDialog::Accepted);
  const QString r = refused ? QStringLiteral("keep") : c.result;
  EXPECT_EQ(target.block(), (QStringList{r, r, r, r}));
  EXPECT_EQ(m_ui->texts("msgBox"), refused ? QStringList{c.refusal} : QStringList{});
  EXPECT_EQ(inputDlgParam().InputDlgOk, refused ? 0 : -1);
}

// Builds the expected message from the box's caption, the text as typed and the upper limit. The
// typed text is not turned into a number, so an hour of 23 digits comes back digit for digit.
QString refusal(const char* field, const QString& typed, int upper) {
  return QStringLiteral("「%1」の %2 は保存できません。\r\n0～%3 の整数を入力して下さい。")
      .arg(QString::fromUtf8(field), typed)
      .arg(upper);
}

// Hour 47 loses a day and becomes 47 - 24 = 23, and 24 becomes 00. Minutes 58 and 59 pass although
// the settings end at 55, while 60 is refused with 59 as the limit. An empty box has a message of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeDialogOk,
    ::testing::Values(
        TimeOk{"NextDay", "47", "0", "23:00", ""}, TimeOk{"TwoDigits", "9", "5", "09:05", ""},
        TimeOk{"Midnight", "24", "0", "00:00", ""},
        TimeOk{"HourAboveItsLimit", "48", "0", "", refusal("時", "48", 47)},
        TimeOk{"MinutesBetweenTheArrowsSteps", "9", "58", "09:58", ""},
        TimeOk{"LastMinuteOfTheHour", "9", "59", "09:59", ""},
        TimeOk{"SixtyMinutes", "9", "60", "", refusal("分", "60", 59)},
        TimeOk{"MinutesAboveTheirLimit", "9", "70", "", refusal("分", "70", 59)},
        TimeOk{"HourBeyondSixtyFourBits", "99999999999999999999999", "5", "",
               refusal("時", "99999999999999999999999", 47)},
        TimeOk{
            "EmptyHour", "", "0", "",
            QStringLiteral("「時」は空欄では保存できません。\r\n0～47 の整数を入力して下さい。")}),
    dlgtest::caseName<TimeOk>);

// Of "1a:2" the box keeps "12". The control character of Ctrl+V is dropped as well, but Backspace
// has to get through or a digit could not be removed.
TEST_F(DialogTest, TimeDialogTakesDigitsOnlyAndIgnoresEscInItsBoxes) {
  SelectedGrid target;
  target.g.setCellText("keep");
  inputDlgParam().InputDlgTarget = &target.g;
  setParams("\t0\t23\t1\t0\t55\t5");
  open<conditions::frm入力_時刻>([](auto* d) {
    // With no current time the box starts at "0", which would stand beside the typed digits.
    d->時->clear();
    dlgtest::typeText(d->時, "1a:2");
    dlgtest::typeKey(d->時, Qt::Key_V, QString(QChar(0x16)));  // Ctrl+V
    EXPECT_EQ(d->時->text(), "12");
    dlgtest::typeKey(d->時, Qt::Key_Backspace, "\b");
    EXPECT_EQ(d->時->text(), "1");
    dlgtest::typeKey(d->時, Qt::Key_Escape, "\x1b");
    dlgtest::typeKey(d->分, Qt::Key_Escape, "\x1b");
    // Esc in either box leaves the dialog open, so Cancel has to end it.
    EXPECT_TRUE(d->isVisible());
    d->Cmd[1]->click();
  });
  EXPECT_EQ(target.block(), (QStringList{"keep", "keep", "keep", "keep"}));
}

// The up-downs move by their step and stop at their limits.
TEST_F(DialogTest, TimeDialogUpDownsStopAtTheirLimits) {
  // The second click finds 22 + 1 = 23 already at the limit and stays there, and the minutes
  // likewise go from 50 to 55 and stay.
  setParams("22:50\t0\t23\t1\t0\t55\t5");
  conditions::frm入力_時刻 d;
  d.UpD1->up->click();
  d.UpD1->up->click();
  EXPECT_EQ(d.時->text(), "23");
  d.UpD2->stepUp();
  d.UpD2->stepUp();
  EXPECT_EQ(d.分->text(), "55");
  // 3 - 5 would be below zero, so the step down ends at the lower limit 0.
  d.分->setText("3");
  d.UpD2->down->click();
  EXPECT_EQ(d.分->text(), "0");
  d.時->setText("99");  // typed beyond the limit: the arrows bring it back
  // The typed 99 is first brought to the limit 23 and then lowered by one, which gives 22;
  // stepping before limiting would leave 23.
  d.UpD1->stepDown();
  EXPECT_EQ(d.時->text(), "22");
}

// The text holds a time but no limits or steps, and Ok must still accept it. The hour gains its
// leading zero on the way out.
TEST_F(DialogTest, TimeDialogWithoutTargetAnswersInMsgBoxBuf) {
  setParams("7:30");
  open<conditions::frm入力_時刻>([](auto* d) { d->Cmd[0]->click(); });
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "07:30");
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
}

// ---- text ----

struct TextCase {
  const char* name;
  QString text;
  bool accepted;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextDialogLimits : public DialogTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextDialogLimits, MeasuresHalfWidthUnits) {
  const TextCase& c = GetParam();
  SelectedGrid target;
  target.g.setCellText("old");
  inputDlgParam().InputDlgTarget = &target.g;
  // The fields are the current text, the shortest and the longest length. The current "old" is
  // itself longer than 1, so the length is judged on Ok and not on opening.
  setParams("old\t0\t1");
  open<conditions::frm入力_文字>([&](auto* d) {
    d->Text1->setText(c.text);
    d->Cmd[0]->click();
    // Still open means refused. InputDlgOk is checked before Cancel is clicked, since Cancel would
    // leave 0 there too.
    if (d->isVisible()) {
      EXPECT_EQ(inputDlgParam().InputDlgOk, 0);
      d->Cmd[1]->click();
    }
  });
  if (c.accepted) {
    EXPECT_EQ(target.block(), (QStringList{c.text, c.text, c.text, c.text}));
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
    // -1 is the true value of these flags; a successful write to the grid also marks the data as
    // changed.
    EXPECT_EQ(shell::state().DataChanged, -1);
  } else {
    EXPECT_EQ(target.block(), (QStringList{"old", "old", "old", "old"}));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "文字列の長さが不正です。\r\n半角換算　最小長=0 最大長=1");
    EXPECT_EQ(m_ui->shown[0].title, "入力不正");
    EXPECT_EQ(m_ui->shown[0].style, ui::vbOKCancel | ui::vbSystemModal);
    EXPECT_EQ(inputDlgParam().InputDlgOk, 0);
    EXPECT_EQ(shell::state().DataChanged, 0);
  }
}

// The unit is the half-width character: "ab" and the single full-width "夜" both measure 2 and
// exceed the maximum of 1. An empty text passes because the minimum is 0.
INSTANTIATE_TEST_SUITE_P(Cases, TextDialogLimits,
                         ::testing::Values(TextCase{"OneHalfWidthLetter", "a", true},
                                           TextCase{"Empty", "", true},
                                           TextCase{"TwoHalfWidthLetters", "ab", false},
                                           TextCase{"OneFullWidthCharacter", "夜", false}),
                         dlgtest::caseName<TextCase>);

TEST_F(DialogTest, TextDialogWithoutTargetAnswersInMsgBoxBufAndEnterIsOk) {
  // Has a selection but is not handed over as the target, so its cells must keep "x".
  SelectedGrid other;
  other.g.setCellText("x");
  setParams("日勤\t0\t10");
  open<conditions::frm入力_文字>([](auto* d) {
    // The cursor stands after the two characters of the current text with nothing selected, so
    // typing adds to the text instead of replacing it.
    EXPECT_EQ(d->Text1->cursorPosition(), 2);
    EXPECT_FALSE(d->Text1->hasSelectedText());
    EXPECT_TRUE(d->Text1->hasFocus());
    d->Text1->setText("夜勤");
    dlgtest::typeKey(d->Text1, Qt::Key_Return, "\r");
  });
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "夜勤");
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  EXPECT_EQ(other.block(), (QStringList{"x", "x", "x", "x"}));
}

// A text pasted from two spreadsheet cells, or with a line break, is stored
// on one line: no tab or line break reaches a cell or a copy of it.
TEST_F(DialogTest, TextDialogStoresATabOrLineBreakAsABlank) {
  SelectedGrid target;
  inputDlgParam().InputDlgTarget = &target.g;
  setParams("\t0\t50");
  open<conditions::frm入力_文字>([](auto* d) {
    // The tab becomes one blank, and so does the pair "\r\n": two characters, but a single line
    // break.
    d->Text1->setText(QStringLiteral("田中\t直子\r\n夜勤"));
    d->Cmd[0]->click();
  });
  EXPECT_EQ(target.block(), QStringList(4, QStringLiteral("田中 直子 夜勤")));
}

// ---- list ----

TEST_F(DialogTest, ListDialogOffersFieldsFromTheSecondOnAndSelectsTheFirst) {
  SelectedGrid target;
  inputDlgParam().InputDlgTarget = &target.g;
  // "No" is the first field and is not offered. The empty field after it is a real entry, so the
  // list is "", "1", "2" and index 2 is "2".
  setParams("No\t\t1\t2");
  open<conditions::frm入力_リスト>([](auto* d) {
    QStringList items;
    for (int i = 0; i < d->cmbリスト->count(); ++i) items << d->cmbリスト->itemText(i);
    EXPECT_EQ(items, (QStringList{"", "1", "2"}));
    EXPECT_EQ(d->cmbリスト->currentIndex(), 0);
    d->cmbリスト->setCurrentIndex(2);
    d->Cmd[0]->click();
  });
  EXPECT_EQ(target.block(), (QStringList{"2", "2", "2", "2"}));
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// Typing changes nothing; Enter is Ok.
TEST_F(DialogTest, ListDialogShowsAValueNotInTheListAndTypingChangesNothing) {
  // 7 is not among the entries "", "1" and "2". The field shows it all the same, the list stays at
  // three entries, and Ok returns it.
  setParams("\t\t1\t2", 7);
  bool closedByEnter = false;
  open<conditions::frm入力_リスト>([&](auto* d) {
    EXPECT_EQ(d->cmbリスト->currentText(), "7");
    dlgtest::typeText(d->cmbリスト->lineEdit(), "5");
    dlgtest::typeKey(d->cmbリスト->lineEdit(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(d->cmbリスト->currentText(), "7");
    EXPECT_EQ(d->cmbリスト->count(), 3);
    dlgtest::typeKey(d->cmbリスト, Qt::Key_Return, "\r");
    // Recorded before the fallback Cancel, which keeps the test from hanging if Enter did not
    // close the dialog.
    closedByEnter = !d->isVisible();
    if (!closedByEnter) d->Cmd[1]->click();
  });
  EXPECT_TRUE(closedByEnter);
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "7");
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
}

// The field shows a value picked from the list: it reads as a face, not as
// a box to type into, and typed keys leave it as it is.
TEST_F(DialogTest, ListDialogFieldIsReadOnlyInLook) {
  setParams("\t\t1\t2", 7);
  open<conditions::frm入力_リスト>([](auto* d) {
    QLineEdit* field = d->cmbリスト->lineEdit();
    EXPECT_TRUE(field->isReadOnly());
    const QImage shown = field->grab().toImage();
    // Samples four pixels from the right edge at half height, away from the text at the left, to
    // get the background colour of the field.
    EXPECT_EQ(shown.pixelColor(field->width() - 4, field->height() / 2),
              field->palette().color(QPalette::Button));
    QTest::keyClicks(field, "5");
    EXPECT_EQ(d->cmbリスト->currentText(), "7");
    qttest::saveShot(d, "list_picker");
    d->Cmd[1]->click();
  });
}

// An empty settings text gives no entries at all. Ok then overwrites "before" with an empty text
// instead of leaving the old answer.
TEST_F(DialogTest, ListDialogWithoutEntriesOpensEmpty) {
  setParams("");
  shell::state().MsgBoxBuf = "before";
  open<conditions::frm入力_リスト>([](auto* d) {
    EXPECT_EQ(d->cmbリスト->count(), 0);
    d->Cmd[0]->click();
  });
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), "");
}

// ---- list box ----

class ListBoxDialog : public DialogTest {
 protected:
  // Entries of the sample shift types in display order: 3, 5, 1, 7.
  static void fill(conditions::frm入力_リストボックス* d) {
    d->setWindowTitle("勤務番号リスト");
    d->lstItem->clear();
    for (const char* e : {"  3\t日\t日勤", "  5\t半\t半日", "  1\t夜\t夜勤", "  7\t公\t公休"})
      d->lstItem->addItem(QString::fromUtf8(e));
  }
};

// MsgBoxBuf carries the number in and out. Shift 1 is the third entry, so the dialog must select
// row 2; row 1 would be shift 5. Choosing a shift does not mark the data as changed.
TEST_F(ListBoxDialog, SelectsTheCurrentShiftByItsDisplayRow) {
  shell::state().MsgBoxBuf = 1;
  open<conditions::frm入力_リストボックス>(
      [](auto* d) {
        EXPECT_EQ(d->lstItem->currentRow(), 2);
        d->cmdOk[0]->click();
      },
      fill);
  EXPECT_EQ(shell::state().MsgBoxBuf.toLong(), 1);
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// 99 matches no entry, so nothing is selected at first. Cancel still writes the number of the row
// chosen since, here 3 for row 0, so a caller has to look at InputDlgOk to tell it from Ok. That
// flag starts at -1 to make the change visible.
TEST_F(ListBoxDialog, CancelStillReturnsTheChosenNumber) {
  shell::state().MsgBoxBuf = 99;
  inputDlgParam().InputDlgOk = -1;
  open<conditions::frm入力_リストボックス>(
      [](auto* d) {
        EXPECT_TRUE(d->lstItem->selectedItems().isEmpty());
        d->lstItem->setCurrentRow(0);
        d->cmdOk[1]->click();
      },
      fill);
  EXPECT_EQ(shell::state().MsgBoxBuf.toLong(), 3);
  EXPECT_EQ(inputDlgParam().InputDlgOk, 0);
}

// "夜" is the short form of shift 1, yet it selects nothing, since the match is by number. With no
// selection the answer is the number 0, which replaces the text handed in.
TEST_F(ListBoxDialog, NothingChosenReturnsZeroAndEscDoesNothing) {
  shell::state().MsgBoxBuf = "夜";
  open<conditions::frm入力_リストボックス>(
      [](auto* d) {
        EXPECT_TRUE(d->lstItem->selectedItems().isEmpty());
        dlgtest::typeKey(d->lstItem, Qt::Key_Escape, "\x1b");
        dlgtest::typeKey(d->cmdOk[0], Qt::Key_Escape, "\x1b");
        EXPECT_TRUE(d->isVisible());
        d->cmdOk[1]->click();
      },
      fill);
  EXPECT_EQ(shell::state().MsgBoxBuf.toLong(), 0);
  EXPECT_TRUE(shell::state().MsgBoxBuf.isNumber());
}

// Right of the pointer while the window's right edge lies beyond it, else
// its right edge at the pointer.
TEST_F(ListBoxDialog, PlacesItselfAtThePointer) {
  // Left of and above the pointer there is room here, so the lower right corner of the window
  // lands on it. At (5, 6) that would give negative coordinates, and the upper left corner goes
  // there instead.
  m_ui->mouse = QPoint(400, 500);
  open<conditions::frm入力_リストボックス>([](auto* d) {
    EXPECT_EQ(d->x(), 400 - d->width());
    EXPECT_EQ(d->y(), 500 - d->height());
    d->cmdOk[1]->click();
  });
  m_ui->mouse = QPoint(5, 6);
  open<conditions::frm入力_リストボックス>([](auto* d) {
    EXPECT_EQ(d->pos(), QPoint(5, 6));
    d->cmdOk[1]->click();
  });
}

}  // namespace
