// Every number field of the settings window's tabs emptied key by key and
// left: a blank is no number, refused naming the field, and the value stored
// before stays. Full-width digits typed into the weights are digits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "settings/creation_tab.h"
#include "settings/customize_tab.h"
#include "settings/date_tab.h"
#include "settings/format_tab.h"
#include "settings_window_fixture.h"
#include "weight_field.h"

namespace {

using settings::frm動作設定;
using settingstest::SettingsWindowTest;
namespace k = db::keys::T_基本設定;
namespace sv = db::keys::T_設定値;
namespace pd = db::keys::T_PrimeData;

// How the emptied field is left.
enum class Leave { Tab, ClickElsewhere, CloseButton };

using Field = std::function<QLineEdit*(frm動作設定*)>;

// One row of the table that drives BlankNumber. Rows are filled by position, so a field added or
// moved here has to be matched in each push_back below. An empty title does double duty: no box is
// expected, and the field must still show the text it opened with.
struct BlankCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string name;
  int tab;      // 1 .. 7
  int section;  // the creation tab's folding section opened first (0 weights, 1 try counts), or -1
  // A function rather than a pointer, because the table is built before any window exists; the
  // test calls it once its own window is open.
  Field field;
  db::SettingName key;
  QString earlier;  // stored before, and after; empty for a blank
  Leave leave;
  // Null in rows that leave another way. Calling an empty std::function throws, so a
  // ClickElsewhere row must supply one.
  Field elsewhere;  // clicked for Leave::ClickElsewhere
  QString title;    // of the refusal; empty when there is none
  QString message;
};
// googletest finds this by argument lookup and prints the row's name on a failure instead of a
// dump of its bytes.
void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

// The limits in the text are those of a signed 32-bit integer. The test compares the whole
// message, line break included.
QString blankRefusal(const char16_t* field) {
  return QStringLiteral(
             "「%1」は空欄では保存できません。\r\n"
             "-2147483648～2147483647 の整数を入力して下さい。")
      .arg(QString::fromUtf16(field));
}

const QString kInputError = QStringLiteral("入力エラー");
// The date tab's message is the same for each of its lists, so there the box's title is what tells
// the field: the title is the control's name.
const QString kDateRefusal = QStringLiteral("入力に誤りがあります！");

// The rows open this page as tab 7, while tab() finds it at 6.
settings::CustomizeTab* customize(frm動作設定* w) {
  return dynamic_cast<settings::CustomizeTab*>(w->tab(6));
}

Field edit(QLineEdit* settings::CreationTab::*member) {
  return [member](frm動作設定* w) { return w->creation->*member; };
}
// An editable combo box takes its typing in an inner line edit, so that is the widget to empty and
// to read.
Field dateList(QComboBox* settings::DateTab::*member) {
  return [member](frm動作設定* w) { return (w->date->*member)->lineEdit(); };
}

std::vector<BlankCase> blankCases() {
  std::vector<BlankCase> cases;
  const auto date = [&](const char* name, QComboBox* settings::DateTab::*member,
                        const db::SettingName& key, const char* earlier, const char* title) {
    cases.push_back({name, 1, -1, dateList(member), key, earlier, Leave::Tab, nullptr,
                     QString::fromUtf8(title), kDateRefusal});
  };
  date("Year", &settings::DateTab::cmb年, pd::作成年, "2024", "cmb年");
  date("Month", &settings::DateTab::cmb月, pd::作成月, "4", "cmb月");
  date("FirstDay", &settings::DateTab::cmb基準開始日, pd::基準開始日, "1", "cmb基準開始日");
  date("CreationStartDay", &settings::DateTab::cmb作成開始日, pd::作成開始日, "1", "cmb作成開始日");

  // Another field on the same tab, clicked to take the focus from the rest colour without the Tab
  // key.
  const Field restMark = edit(&settings::CreationTab::txt休み記号);
  cases.push_back({"RestColour", 2, -1, edit(&settings::CreationTab::txt休み色), k::休み色, "7",
                   Leave::Tab, nullptr, kInputError, blankRefusal(u"休み色")});
  cases.push_back({"RestColourClickElsewhere", 2, -1, edit(&settings::CreationTab::txt休み色),
                   k::休み色, "7", Leave::ClickElsewhere, restMark, kInputError,
                   blankRefusal(u"休み色")});
  // The order matters: position i picks both the key here and the combo box in cmb最適化荷重. Swapping
  // two rows would plant the value under one key and empty the field of another.
  const std::array<std::pair<const char*, db::SettingName>, 13> weights = {{
      {"TotalWorkDaysNow", k::荷重_総勤務日数_今期},
      {"WorkDaysPerShiftNow", k::荷重_各勤務日数_今期},
      {"HolidayWorkNow", k::荷重_休日出勤_今期},
      {"TotalWorkDays", k::荷重_総勤務日数},
      {"WorkDaysPerShift", k::荷重_各勤務日数},
      {"HolidayWork", k::荷重_休日出勤},
      {"HolidayShiftsNow", k::荷重_休日勤務_今期},
      {"HolidayShifts", k::荷重_休日勤務},
      {"RestWeekdaysNow", k::荷重_休み曜日_今期},
      {"OneDayWorkRunsNow", k::荷重_単勤総数_今期},
      {"OneDayRestRunsNow", k::荷重_単休総数_今期},
      {"OneDayWorkSpreadNow", k::荷重_単勤分散_今期},
      {"OneDayRestSpreadNow", k::荷重_単休分散_今期},
  }};
  for (size_t i = 0; i < weights.size(); ++i) {
    const auto& [name, key] = weights[i];
    // Captures i by value, since the function runs long after the loop has ended.
    const Field weight = [i](frm動作設定* w) { return w->creation->cmb最適化荷重[i]->lineEdit(); };
    const QString message = blankRefusal(key.key);
    cases.push_back({std::string("Weight") + name, 2, 0, weight, key, "77", Leave::Tab, nullptr,
                     kInputError, message});
    // The first weight gets a second row that leaves by the close button; the suffix keeps the two
    // test names apart.
    if (i == 0)
      cases.push_back({std::string("Weight") + name + "CloseButton", 2, 0, weight, key, "77",
                       Leave::CloseButton, nullptr, kInputError, message});
  }
  // Paired by position with cmbTryCnt, in the same way as the weights above.
  const std::array<std::pair<const char*, db::SettingName>, 7> tries = {{
      {"EqualisationTries", k::均等化試行回数},
      {"FlexTries", k::フレックス試行回数},
      {"DayAdjustmentTries", k::日数調整試行回数},
      {"GroupMinimumTries", k::勤務下限Grp試行回数},
      {"PriorityTries", k::優先割当試行回数},
      {"OptimiserRounds", k::最適化回数},
      {"OptimiserRestRounds", k::最適化休み回数},
  }};
  for (size_t i = 0; i < tries.size(); ++i) {
    const auto& [name, key] = tries[i];
    const Field count = [i](frm動作設定* w) { return w->creation->cmbTryCnt[i]->lineEdit(); };
    const QString message = blankRefusal(key.key);
    cases.push_back({name, 2, 1, count, key, "7", Leave::Tab, nullptr, kInputError, message});
    if (i == 0)
      cases.push_back({std::string(name) + "CloseButton", 2, 1, count, key, "7", Leave::CloseButton,
                       nullptr, kInputError, message});
  }

  // A blank over a stored blank changes nothing.
  cases.push_back({"RestColourStoredBlank", 2, -1, edit(&settings::CreationTab::txt休み色),
                   k::休み色, "", Leave::Tab, nullptr, QString(), QString()});

  const Field zoom = [](frm動作設定* w) { return w->format->cmbExcelZoom->lineEdit(); };
  cases.push_back({"SheetZoom", 3, -1, zoom, sv::EXCEL_ZOOM, "77", Leave::Tab, nullptr, kInputError,
                   blankRefusal(u"EXCEL_ZOOM")});
  cases.push_back({"SheetZoomClickElsewhere", 3, -1, zoom, sv::EXCEL_ZOOM, "77",
                   Leave::ClickElsewhere, [](frm動作設定* w) { return w->format->txtFormatDay; },
                   kInputError, blankRefusal(u"EXCEL_ZOOM")});

  // The customisation tab's lists take no typing: BackSpace empties nothing.
  cases.push_back({"FontSize", 7, -1,
                   [](frm動作設定* w) { return customize(w)->cmbFontSize->lineEdit(); },
                   sv::フォントサイズ, "12", Leave::Tab, nullptr, QString(), QString()});
  cases.push_back({"ColumnWidth", 7, -1,
                   [](frm動作設定* w) { return customize(w)->cmb列幅->lineEdit(); },
                   sv::列幅_シフト, "300", Leave::Tab, nullptr, QString(), QString()});
  return cases;
}

class BlankNumber : public SettingsWindowTest, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankNumber, IsRefusedNamingTheFieldAndTheStoredValueStays) {
  const BlankCase& c = GetParam();
  // Planted before the window opens. A row with "77" stores the number 77; an empty one stores
  // null, not zero.
  db::SetDt(c.key, c.earlier.isEmpty() ? vb::Variant::null() : vb::Variant(c.earlier.toLong()));
  open(c.tab);
  w->activateWindow();
  // A widget gets the keyboard focus only in the active window, and the wait for hasFocus() below
  // depends on it.
  QApplication::setActiveWindow(w);
  if (c.section >= 0) QTest::mouseClick(w->creation->lbl開閉メニュー[c.section], Qt::LeftButton);
  QLineEdit* field = c.field(w);
  // A field in a folding section can be clicked only once the section has opened.
  qttest::waitUntil([field] { return field->isVisible(); }, "the field on show");
  // Noted before any key is sent, as the text that a field refusing the keys must still show.
  const QString shown = field->text();
  QTest::mouseClick(field, Qt::LeftButton);
  qttest::waitUntil([field] { return field->hasFocus(); }, "the field to take the focus");
  // Keys go where the user's keys go: to the widget that has the focus.
  QWidget* keys = QApplication::focusWidget();
  // Selects the whole text, so a single BackSpace empties "77" as well as "7".
  QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(keys, Qt::Key_Backspace);
  qttest::settle();
  EXPECT_EQ(field->text(), c.title.isEmpty() ? shown : QString());
  // Emptying alone must raise no box; the refusal belongs to leaving the field.
  EXPECT_EQ(boxTitles(), QStringList()) << "BackSpace refused";
  switch (c.leave) {
    case Leave::Tab:
      QTest::keyClick(keys, Qt::Key_Tab);
      break;
    case Leave::ClickElsewhere:
      QTest::mouseClick(c.elsewhere(w), Qt::LeftButton);
      break;
    case Leave::CloseButton:
      // The close buttons count from zero, so 1 is the button of tab 2, the tab of both kinds of
      // CloseButton row.
      QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
      break;
  }
  qttest::settle();
  // Whole lists are compared, so a second box for the same blank fails the test too.
  EXPECT_EQ(m_ui->texts("msgBox"), c.title.isEmpty() ? QStringList() : QStringList{c.message});
  EXPECT_EQ(boxTitles(), c.title.isEmpty() ? QStringList() : QStringList{c.title});
  // The close button may already have ended the window, hence the check. The store is read last,
  // so that a write made while closing would be caught as well.
  if (w) close();
  EXPECT_EQ(stored(c.key), c.earlier);
}

// The rows' names replace googletest's running numbers, giving for example
// EveryField/BlankNumber.IsRefusedNamingTheFieldAndTheStoredValueStays/Year.
INSTANTIATE_TEST_SUITE_P(EveryField, BlankNumber, ::testing::ValuesIn(blankCases()),
                         [](const auto& info) { return info.param.name; });

// A full-width digit typed key by key into a weight is the digit it shows.
TEST_F(SettingsWindowTest, AFullWidthDigitTypedIntoAWeightIsStoredAsItsNumber) {
  // Differs from the 50 typed below, so the final check cannot pass on the old value.
  db::SetDt(k::荷重_総勤務日数_今期, 77);
  open(2);
  QLineEdit* field = nullptr;
  QWidget* keys = settingstest::selectFirstWeight(w, field);
  // The x between the digits must be dropped: the three keys leave "５０", with nothing of the
  // planted 77.
  for (const QString& key : {QStringLiteral("５"), QStringLiteral("x"), QStringLiteral("０")}) {
    // No Qt key code stands for a full-width digit, so the character travels as the event's text,
    // which is what a line edit inserts.
    QTest::sendKeyEvent(QTest::Press, keys, Qt::Key_unknown, key, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, keys, Qt::Key_unknown, key, Qt::NoModifier);
  }
  EXPECT_EQ(field->text(), QStringLiteral("５０"));
  QTest::keyClick(keys, Qt::Key_Tab);
  qttest::settle();
  EXPECT_EQ(boxTitles(), QStringList());
  // The full-width text stays as typed until the field is left; only then does it turn into the
  // plain digits "50".
  EXPECT_EQ(field->text(), QStringLiteral("50"));
  close();
  EXPECT_EQ(stored(k::荷重_総勤務日数_今期), "50");
}

}  // namespace
