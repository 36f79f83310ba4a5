// The creation settings tab: the two lists in their stored forms, the rest
// mark's check, the weights and try counts and their two buttons, and the
// folding sections.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "settings/creation_tab.h"
#include "settings/data_control.h"
#include "settings/settings_tab.h"
#include "settings_window_fixture.h"

namespace {

using settingstest::choose;
using settingstest::SettingsWindowTest;
namespace k = db::keys::T_基本設定;

// Drives the creation tab through the settings window, seeding T_基本設定, acting on the widgets and
// reading back what closing leaves in the columns. A test seeds with exec() or db::SetDt() where
// it needs a known value, calls open(2), works through t(), and in most cases calls close() and
// compares stored(key); the seed comes before open() because the widgets show what was stored by
// then. Refusals are read from the message boxes recorded in m_ui, change marks from
// shell::state() and settings::isDirty().
class CreationTab : public SettingsWindowTest {
 protected:
  settings::CreationTab* t() { return w->creation; }
};

TEST_F(CreationTab, ExcludedWeekdaysAreStoredOneCharacterEach) {
  open(2);
  QListWidget* l = t()->lst自動調整除外曜日;
  // Whatever the stored value selected is cleared first, so the text below depends on the three
  // days alone.
  for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(false);
  for (const char* day : {"月", "水", "平日"})
    l->findItems(day, Qt::MatchExactly).first()->setSelected(true);
  // One character per item in list order, 1 for selected: 月, 水 and 平日 set the characters at 1, 3
  // and 7, counted from 0. The box holds the string before the window is closed.
  EXPECT_EQ(t()->txt自動調整除外曜日->text(), "01010001");
  close();
  EXPECT_EQ(stored(k::自動調整除外曜日), "01010001");
}

TEST_F(CreationTab, StoredExcludedWeekdaysSelectTheirItems) {
  exec("UPDATE T_基本設定 SET 自動調整除外曜日 = '10000011'");
  open(2);
  QStringList selected;
  for (auto* item : t()->lst自動調整除外曜日->selectedItems()) selected << item->text();
  // Sorted because selectedItems() promises no order; the expected list stands in code point
  // order, not in weekday order.
  selected.sort();
  EXPECT_EQ(selected, (QStringList{"土", "平日", "日"}));
}

struct ShiftListCase {
  const char* name;
  const char* storedList;
  QStringList selected;
  // The column after close(), in list order whatever order it was stored in.
  QString rewritten;
};
// Without this overload gtest prints a parameter as its raw bytes. It is found through the
// namespace of its argument, so it has to stay beside the struct.
void PrintTo(const ShiftListCase& c, std::ostream* os) { *os << c.name; }

class ShiftList : public CreationTab, public ::testing::WithParamInterface<ShiftListCase> {};

// Rows 1 .. 4 hold the shift numbers 3, 2, 1 and 4 (a day off).
TEST_P(ShiftList, IsReadInEitherFormAndRewrittenAsShiftNumbers) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 割当勤務 = -1, 勤務リスト = '%1'")
           .arg(GetParam().storedList));
  open(2);
  QListWidget* l = t()->lst勤務リスト;
  // Must stop the test on a mismatch, since item(3) is dereferenced just below.
  ASSERT_EQ(l->count(), 4);
  // The number is padded to two places and followed by a blank and the abbreviation; the day off
  // has none, so its text ends in the blank.
  EXPECT_EQ(l->item(0)->text(), " 3 半");
  EXPECT_EQ(l->item(3)->text(), " 4 ");
  QStringList selected;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) selected << l->item(i)->text();
  EXPECT_EQ(selected, GetParam().selected);
  close();
  EXPECT_EQ(stored(k::勤務リスト), GetParam().rewritten);
  // Turning old flags into shift numbers on close does not count as a change of the data.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// Flags count list rows, not shift numbers: "110" picks rows 1 and 2, which hold shifts 3 and 2,
// hence "3,2,". "01" is shorter than the four rows, and the rows it lacks stay unselected. "1,3,"
// already holds numbers and comes back in row order as "3,1,".
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftList,
    ::testing::Values(ShiftListCase{"OldFlags", "110", {" 3 半", " 2 夜"}, "3,2,"},
                      ShiftListCase{"ShortFlagsPadded", "01", {" 2 夜"}, "2,"},
                      ShiftListCase{"ShiftNumbers", "1,3,", {" 3 半", " 1 日"}, "3,1,"},
                      ShiftListCase{"Nothing", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationTab, TheWeightButtonsSetDefaultsOrLeastAndStoreThePriorityShift) {
  exec("UPDATE T_基本設定 SET 荷重_優先勤務 = 2, 荷重_優先勤務倍率 = 50, 荷重_総勤務日数 = 200");
  open(2);
  // The column holds shift number 2, while the box shows that shift's abbreviation.
  EXPECT_EQ(t()->cmb優先勤務->currentText(), "夜");
  EXPECT_EQ(t()->cmb優先勤務倍率[1]->currentText(), "50");
  t()->cmd値設定_荷重[1]->click();
  close();
  // Button 1 sets the least values, so the seeded 2, 50 and 200 must all have gone to 0. The
  // column's name is added to a failure because the loop shares one line.
  for (const auto& key : {k::荷重_総勤務日数, k::荷重_単勤総数_今期, k::荷重_単休分散_今期,
                          k::荷重_優先勤務, k::荷重_優先勤務倍率, k::荷重_優先勤務倍率_今期})
    EXPECT_EQ(stored(key), "0") << QString::fromUtf16(key.key).toStdString();
  open(2);
  t()->cmd値設定_荷重[0]->click();
  // No priority shift is an empty entry in the box and 0 in the column.
  EXPECT_EQ(t()->cmb優先勤務->currentText(), "");
  close();
  const std::vector<std::pair<db::SettingName, QString>> defaults = {
      {k::荷重_総勤務日数, "10"},       {k::荷重_休み曜日_今期, "10"}, {k::荷重_単勤総数_今期, "1"},
      {k::荷重_単休分散_今期, "1"},     {k::荷重_優先勤務, "0"},       {k::荷重_優先勤務倍率, "10"},
      {k::荷重_優先勤務倍率_今期, "10"}};
  for (const auto& [key, value] : defaults)
    EXPECT_EQ(stored(key), value) << QString::fromUtf16(key.key).toStdString();
}

TEST_F(CreationTab, TheTryCountButtonsSetDefaultsOrLeast) {
  const std::vector<db::SettingName> keys = {
      k::均等化試行回数,   k::フレックス試行回数, k::日数調整試行回数, k::勤務下限Grp試行回数,
      k::優先割当試行回数, k::最適化回数,         k::最適化休み回数};
  // Button index, then the values expected in the order of keys. The least values go first, so the
  // defaults have to replace stored ones: the first six columns must all move away from 1.
  const std::vector<std::pair<int, QStringList>> cases = {
      {1, {"1", "1", "1", "1", "1", "1", "0"}}, {0, {"20", "2", "2", "5", "2", "3", "0"}}};
  for (const auto& [button, values] : cases) {
    open(2);
    t()->cmd値設定[button]->click();
    close();
    QStringList got;
    for (const auto& key : keys) got << stored(key);
    EXPECT_EQ(got, values);
  }
}

TEST_F(CreationTab, ARestMarkThatIsAnAbbreviationIsRefused) {
  open(2);
  t()->txt休み記号->setText("夜");
  EXPECT_FALSE(t()->txt休み記号_Validate());
  ASSERT_EQ(boxTitles(), QStringList{"記号重複"});
  EXPECT_EQ(m_ui->shown.back().text, "「夜」は勤務略称に使用されています。別の記号にして下さい！");
  // A refused mark must leave the tab unmarked; the accepted one below marks it and files its
  // change under 休み色.
  EXPECT_FALSE(settings::isDirty(t()->page()));
  t()->txt休み記号->setText("×");
  EXPECT_TRUE(t()->txt休み記号_Validate());
  EXPECT_TRUE(settings::isDirty(t()->page()));
  EXPECT_EQ(shell::state().ViewChanged, 2);
  EXPECT_EQ(shell::state().ChangeList, QStringList{"休み色"});
}

// The rest mark stands in every roster cell of a day off: a tab or line
// break pasted into it is stored as a blank.
TEST_F(CreationTab, ARestMarkIsStoredOnOneLine) {
  open(2);
  t()->txt休み記号->setText(QStringLiteral("休\t日"));
  close();
  EXPECT_EQ(stored(k::休み記号), "休 日");
}

TEST_F(CreationTab, AWeightAbove9999IsRefusedAndTheStoredValueStays) {
  open(2);
  struct Entry {
    QString typed;
    bool accepted;
    QString shown;
  };
  // 9999 is the largest weight taken. A refused entry stays in the box as typed, while an accepted
  // one is rewritten as a plain number, "0042" becoming "42".
  for (const Entry& e :
       {Entry{"10000", false, "10000"}, Entry{"0042", true, "42"}, Entry{"9999", true, "9999"}}) {
    SCOPED_TRACE(e.typed.toStdString());
    // Emptied on each pass, so that the box from 10000 is not counted against the entries after
    // it.
    m_ui->shown.clear();
    t()->cmb最適化荷重[0]->setEditText(e.typed);
    EXPECT_EQ(t()->cmb最適化荷重_Validate(0), e.accepted);
    EXPECT_EQ(t()->cmb最適化荷重[0]->currentText(), e.shown);
    EXPECT_EQ(m_ui->texts("msgBox"),
              e.accepted ? QStringList() : QStringList{"9999以下の値を入力してください。"});
  }
}

// Full-width digits in a number field are the number they show: stored as
// it, and shown back in half-width digits when the field is left.
TEST_F(CreationTab, AFullWidthRestColourIsStoredAsItsNumber) {
  open(2);
  w->activateWindow();
  // A widget reports hasFocus() only in the active window, so the wait below could not succeed
  // without this.
  QApplication::setActiveWindow(w);
  QLineEdit* edit = t()->txt休み色;
  QTest::mouseClick(edit, Qt::LeftButton);
  qttest::waitUntil([edit] { return edit->hasFocus(); }, "the field to take the focus");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  edit->insert(QStringLiteral("１２"));  // as an input method commits it
  QTest::keyClick(edit, Qt::Key_Tab);
  qttest::settle();
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList());
  EXPECT_EQ(edit->text(), "12");
  close();
  EXPECT_EQ(stored(k::休み色), "12");
}

// A weight below what its column holds passes the 9999 check and is refused
// as every number field refuses it.
TEST_F(CreationTab, AWeightBelowTheLongRangeIsRefusedNamingItsField) {
  // A known value differing from the typed one, so that anything written by mistake would show.
  db::SetDt(k::荷重_総勤務日数_今期, 50);
  open(2);
  t()->cmb最適化荷重[0]->setEditText(QStringLiteral("-3000000000"));
  EXPECT_FALSE(t()->cmb最適化荷重_Validate(0));
  EXPECT_EQ(m_ui->texts("msgBox"),
            QStringList{"「荷重_総勤務日数_今期」の -3000000000 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。"});
  close();
  EXPECT_EQ(stored(k::荷重_総勤務日数_今期), "50");
}

TEST_F(CreationTab, ATryCountThatIsNoNumberIsRefusedAndNeverStored) {
  exec("UPDATE T_基本設定 SET 均等化試行回数 = 30");
  open(2);
  t()->cmbTryCnt[0]->setEditText("abc");
  // Calls the data control's check directly. Unlike a refused weight, which stays as typed, the
  // refused count gives way to the stored 30.
  EXPECT_FALSE(t()->Adodc2->validate(t()->cmbTryCnt[0]));
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(t()->cmbTryCnt[0]->currentText(), "30");
  // This time no check is called before closing, so close() itself has to keep "x" out of the
  // column.
  t()->cmbTryCnt[0]->setEditText("x");
  close();
  EXPECT_EQ(stored(k::均等化試行回数), "30");
}

// A number too large for its field, typed and left with Tab, is refused by
// the field's own check with its message, and nothing of it is stored: not
// 0, not the number it wraps to, not the digits typed before it.
struct TooLargeCase {
  const char* name;
  int section;  // 0 the weights, 1 the try counts, 2 the rest colour
  // Index into the section's array of boxes; not read for section 2, which has a single field.
  int field;
  db::SettingName key;
  const char* typed;
  const char* message;
};
void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.name; }

class TooLargeNumber : public CreationTab, public ::testing::WithParamInterface<TooLargeCase> {
 protected:
  // The weights and try counts are combo boxes, so their inner line edit is returned: that is what
  // takes the focus and the keys.
  QLineEdit* field() {
    const TooLargeCase& c = GetParam();
    return c.section == 2   ? t()->txt休み色
           : c.section == 0 ? t()->cmb最適化荷重[c.field]->lineEdit()
                            : t()->cmbTryCnt[c.field]->lineEdit();
  }
};

TEST_P(TooLargeNumber, IsRefusedByTheFieldsCheckAndNeverStored) {
  const TooLargeCase& c = GetParam();
  db::SetDt(c.key, 50);
  open(2);
  w->activateWindow();
  QApplication::setActiveWindow(w);
  // The weights and try counts start folded and their boxes cannot be clicked until the heading
  // is; the rest colour has no heading to open.
  if (c.section < 2) QTest::mouseClick(t()->lbl開閉メニュー[c.section], Qt::LeftButton);
  QLineEdit* edit = field();
  qttest::waitUntil([edit] { return edit->isVisible(); }, "the section to open");
  EXPECT_EQ(edit->text().trimmed(), "50");
  QTest::mouseClick(edit, Qt::LeftButton);
  qttest::waitUntil([edit] { return edit->hasFocus(); }, "the field to take the focus");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QString::fromUtf8(c.typed));
  // The whole text has to reach the box; otherwise a shortened number might be what the check
  // sees.
  EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
  QTest::keyClick(edit, Qt::Key_Tab);
  qttest::settle();
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{QString::fromUtf8(c.message)});
  qttest::saveShot(w->grab().toImage(),
                   QStringLiteral("settings_creation_too_large_") + QString::fromUtf8(c.name));
  // The refusal keeps the focus in the field, and close() then runs with the refused text just
  // typed there.
  EXPECT_TRUE(edit->hasFocus());
  close();
  EXPECT_EQ(stored(c.key), "50");
}

// Weights answer with the 9999 message even beyond the long range, the other fields with the range
// message naming the column. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; of
// 9999999999 the first nine digits alone would fit the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, TooLargeNumber,
    ::testing::Values(
        TooLargeCase{"TotalWorkDaysJustBeyondTheLongRange", 0, 0, k::荷重_総勤務日数_今期,
                     "2147483648", "9999以下の値を入力してください。"},
        TooLargeCase{"WorkDaysPerShiftOfTenDigits", 0, 1, k::荷重_各勤務日数_今期, "9999999999",
                     "9999以下の値を入力してください。"},
        TooLargeCase{"TheLargestLongStaysRefused", 0, 0, k::荷重_総勤務日数_今期, "2147483647",
                     "9999以下の値を入力してください。"},
        TooLargeCase{"EqualisationTriesThatWrapToOne", 1, 0, k::均等化試行回数, "4294967297",
                     "「均等化試行回数」の 4294967297 は保存できません。\r\n"
                     "-2147483648～2147483647 の整数を入力して下さい。"},
        TooLargeCase{"FlexTriesJustBeyondTheLongRange", 1, 1, k::フレックス試行回数, "2147483648",
                     "「フレックス試行回数」の 2147483648 は保存できません。\r\n"
                     "-2147483648～2147483647 の整数を入力して下さい。"},
        TooLargeCase{"EqualisationTriesAsATime", 1, 0, k::均等化試行回数, "8:30",
                     "「均等化試行回数」の 8:30 は保存できません。\r\n"
                     "-2147483648～2147483647 の整数を入力して下さい。"},
        TooLargeCase{"RestColourThatIsNoNumber", 2, 0, k::休み色, "abc",
                     "「休み色」の abc は保存できません。\r\n"
                     "-2147483648～2147483647 の整数を入力して下さい。"},
        TooLargeCase{"RestColourOfTenDigits", 2, 0, k::休み色, "9999999999",
                     "「休み色」の 9999999999 は保存できません。\r\n"
                     "-2147483648～2147483647 の整数を入力して下さい。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationTab, TheWeekLimitEnablesTheStartWeekday) {
  open(2);
  // A limit of 0 leaves the start weekday and its label disabled; a limit of 5 enables the box
  // again.
  choose(t()->cmb週間勤務日数上限, "0");
  EXPECT_FALSE(t()->cmb基点曜日->isEnabled());
  EXPECT_FALSE(t()->lbl基点曜日[1]->isEnabled());
  choose(t()->cmb週間勤務日数上限, "5");
  EXPECT_TRUE(t()->cmb基点曜日->isEnabled());
  choose(t()->cmb基点曜日, "3");
  EXPECT_EQ(t()->lbl基点曜日[1]->text(), "水");
  EXPECT_EQ(t()->cmb基点曜日->toolTip(), "水曜日 基点");
}

TEST_F(CreationTab, OneAdjustmentUnticksTheOther) {
  open(2);
  // Unticked first so that the click below ticks it, whatever the stored setting was.
  t()->chk勤務日数自動調整->setChecked(false);
  t()->chk勤務日数自動調整->click();
  EXPECT_TRUE(t()->fr勤務日数自動調整->isVisibleTo(t()->page()));
  // Both adjustments share one frame: it stays while either is ticked and goes once the next click
  // leaves neither.
  t()->chk勤務時間自動調整->click();
  EXPECT_FALSE(t()->chk勤務日数自動調整->isChecked());
  EXPECT_TRUE(t()->fr勤務日数自動調整->isVisibleTo(t()->page()));
  t()->chk勤務時間自動調整->click();
  EXPECT_FALSE(t()->fr勤務日数自動調整->isVisibleTo(t()->page()));
}

TEST_F(CreationTab, ASectionLeftOpenReopensOpen) {
  open(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(t()->lbl開閉メニュー[i]->text().endsWith(" ＋"));
    EXPECT_FALSE(t()->fr開閉メニュー[i]->isVisible());
  }
  t()->lbl開閉メニュー_Click(1);
  EXPECT_TRUE(t()->fr開閉メニュー[1]->isVisible());
  // The open state is written by the click itself, before the window closes.
  EXPECT_EQ(stored(k::試行_設定展開), "True");
  close();
  // Opened without a tab number: isVisible() below can hold only if the window comes back on this
  // tab.
  open();
  EXPECT_EQ(t()->lbl開閉メニュー[1]->text(), "試行回数 －");
  EXPECT_TRUE(t()->fr開閉メニュー[1]->isVisible());
  EXPECT_FALSE(t()->fr開閉メニュー[0]->isVisible());
  t()->lbl開閉メニュー_Click(1);
  EXPECT_FALSE(t()->fr開閉メニュー[1]->isVisible());
  EXPECT_EQ(stored(k::試行_設定展開), "False");
}

TEST_F(CreationTab, PastUseOptionsMarkAndAskForThePastResults) {
  open(2);
  t()->chk累計使用->click();
  EXPECT_TRUE(settings::isDirty(t()->page()));
  EXPECT_EQ(shell::state().ChangeList, QStringList{"過去データ"});
}

}  // namespace
