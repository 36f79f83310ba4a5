// The period dates tab: the days of the chosen month, the start days kept
// within them, the notice and the holiday list of the new period.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/date_tab.h"
#include "settings/settings_tab.h"
#include "settings_window_fixture.h"
#include "support/case_printer.h"

namespace {

using settingstest::SettingsWindowTest;
namespace pd = db::keys::T_PrimeData;

const QString kNoticeTitle = QStringLiteral("日付変更時のご注意");

struct DateCase {
  const char* name;
  const char* startDay;  // typed into the period's first day before the change
  std::function<void(settings::DateTab*)> change;
  QString monthDays;
  QString firstDay;
  QString makeStartDay;
  int notices;
  long dbReplaced;
  QString firstListedDay;  // d of the first row of T_休日リスト
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateChange : public SettingsWindowTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateChange, KeepsTheDaysWithinTheMonthAndTellsWhatChanged) {
  const DateCase& c = GetParam();
  open(1);
  settings::DateTab* t = w->date;
  if (*c.startDay) {
    t->cmb基準開始日->setEditText(c.startDay);
    t->cmb作成開始日->setEditText(c.startDay);
  }
  c.change(t);
  EXPECT_EQ(t->txt月日数->text(), c.monthDays);
  EXPECT_EQ(t->cmb基準開始日->count(), c.monthDays.toInt());
  EXPECT_EQ(t->cmb基準開始日->currentText(), c.firstDay);
  EXPECT_EQ(t->cmb作成開始日->currentText(), c.makeStartDay);
  EXPECT_EQ(boxTitles().count(kNoticeTitle), c.notices);
  EXPECT_EQ(shell::state().DbReplaced, c.dbReplaced);
  EXPECT_TRUE(settings::isDirty(t->page()));
  close();
  EXPECT_EQ(stored(pd::月日数), c.monthDays);
  EXPECT_EQ(stored(pd::基準開始日), c.firstDay);
  EXPECT_EQ(rows("SELECT d FROM T_休日リスト ORDER BY No").value(0), c.firstListedDay);
  EXPECT_EQ(shell::state().DataChanged, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateChange,
    ::testing::Values(
        DateCase{"FebruaryOfALeapYear", "31",
                 [](settings::DateTab* t) { settingstest::choose(t->cmb月, "2"); }, "29", "29",
                 "29", 1, 1, "2024/02/29"},
        DateCase{"AYearWithoutALeapDay", "",
                 [](settings::DateTab* t) {
                   settingstest::choose(t->cmb月, "2");
                   settingstest::choose(t->cmb年, "2023");
                 },
                 "28", "1", "1", 2, 1, "2023/02/01"},
        DateCase{"AnotherFirstDaySetsTheCreationStartDay", "",
                 [](settings::DateTab* t) { settingstest::choose(t->cmb基準開始日, "16"); }, "30",
                 "16", "16", 1, 1, "2024/04/16"},
        DateCase{"TheCreationStartDayAloneReplacesNothing", "",
                 [](settings::DateTab* t) { settingstest::choose(t->cmb作成開始日, "10"); }, "30",
                 "1", "10", 0, 0, "2024/04/01"}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice names a first day that a change moves, lowered to a shorter
// month's last day or chosen, with the period before and after; a change
// that keeps the first day says nothing of it.
struct FirstDayNoticeCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> picks;  // combo, item
  const char* moved;  // the end of the last notice, "" when the day stays
};
void PrintTo(const FirstDayNoticeCase& c, std::ostream* os) { *os << c.name; }

class FirstDayNotice : public SettingsWindowTest,
                       public ::testing::WithParamInterface<FirstDayNoticeCase> {};

TEST_P(FirstDayNotice, NamesTheOldAndTheNewPeriod) {
  const FirstDayNoticeCase& c = GetParam();
  open(1);
  settings::DateTab* t = w->date;
  for (const auto& [combo, item] : c.picks) {
    QComboBox* box = combo == std::string_view("年")   ? t->cmb年
                     : combo == std::string_view("月") ? t->cmb月
                                                       : t->cmb基準開始日;
    settingstest::choose(box, item);
  }
  const QStringList notices = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(boxTitles().count(kNoticeTitle), static_cast<int>(c.picks.size()));
  const QString last = notices.last();
  const QString moved = QStringLiteral("\r\n\r\n基準開始日（期間の初日）が");
  if (*c.moved)
    EXPECT_TRUE(last.endsWith(QString::fromUtf8(c.moved))) << last.toStdString();
  else
    EXPECT_FALSE(last.contains(moved)) << last.toStdString();
  close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstDayNotice,
    ::testing::Values(
        FirstDayNoticeCase{"ChosenFirstDay",
                           {{"日", "16"}},
                           "基準開始日（期間の初日）が1日から16日に変わります。\r\n"
                           "期間：2024/04/01～2024/04/30 → 2024/04/16～2024/05/15\r\n"
                           "保存済みの月は、それぞれ保存したときの期間の日付のまま一覧・読込・保存"
                           "されます。"},
        FirstDayNoticeCase{"LoweredToTheLastDayOfFebruary",
                           {{"日", "30"}, {"月", "2"}},
                           "基準開始日（期間の初日）が30日から29日に変わります（2月は29日までの"
                           "ため）。\r\n期間：2024/04/30～2024/05/29 → 2024/02/29～2024/03/28\r\n"
                           "保存済みの月は、それぞれ保存したときの期間の日付のまま一覧・読込・保存"
                           "されます。"},
        FirstDayNoticeCase{"LoweredAgainByAYearWithoutALeapDay",
                           {{"日", "30"}, {"月", "2"}, {"年", "2023"}},
                           "基準開始日（期間の初日）が29日から28日に変わります（2月は28日までの"
                           "ため）。\r\n期間：2024/02/29～2024/03/28 → 2023/02/28～2023/03/27\r\n"
                           "保存済みの月は、それぞれ保存したときの期間の日付のまま一覧・読込・保存"
                           "されます。"},
        FirstDayNoticeCase{"AnotherMonthKeepingTheFirstDay", {{"日", "30"}, {"月", "6"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

const QString kSaveTitle = QStringLiteral("保存確認");

// Typed into the combo's text over what it shows, then Tab, in the active
// window.
void typeAndLeave(QComboBox* combo, const QString& text) {
  combo->activateWindow();
  combo->setFocus();
  qttest::waitUntil([combo] { return combo->lineEdit()->hasFocus(); }, "the focus in the list");
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), text);
  QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
  qttest::settle();
  EXPECT_FALSE(combo->lineEdit()->hasFocus());
}

// With a created roster unsaved, the year, month and first day shown taken
// again from their lists change nothing: no question, no notice, the roster
// is kept.
TEST_F(SettingsWindowTest, TheDateShownTakenAgainFromItsListIsNoChange) {
  shell::state().ShiftUnsaved = 1;
  open(1);
  settings::DateTab* t = w->date;
  for (QComboBox* c : {t->cmb年, t->cmb月, t->cmb基準開始日}) {
    SCOPED_TRACE(c->objectName().toStdString());
    const QString shown = c->currentText();
    qttest::pickFromList(c, shown);
    EXPECT_EQ(c->currentText(), shown);
  }
  qttest::saveShot(w.data(), "settings_date_shown_taken_again");
  EXPECT_EQ(boxTitles(), QStringList());
  EXPECT_EQ(shell::state().DbReplaced, 0);
  EXPECT_FALSE(settings::isDirty(t->page()));
  close();
  EXPECT_EQ(shell::state().ShiftUnsaved, 1);
  EXPECT_EQ(stored(pd::作成月), "4");
}

// A typed month asks once about the unsaved roster: Cancel puts the month
// back and asks no more; answered, the new month is taken with its notice.
TEST_F(SettingsWindowTest, ATypedMonthAsksOnceAboutTheUnsavedRoster) {
  shell::state().ShiftUnsaved = 1;
  open(1);
  settings::DateTab* t = w->date;
  m_ui->msgBoxAnswers = {ui::vbCancel};
  typeAndLeave(t->cmb月, "5");
  EXPECT_EQ(boxTitles(), QStringList{kSaveTitle});
  EXPECT_EQ(t->cmb月->currentText(), "4");
  EXPECT_EQ(shell::state().DbReplaced, 0);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbNo};
  typeAndLeave(t->cmb月, "5");
  qttest::saveShot(w.data(), "settings_date_typed_month_taken");
  EXPECT_EQ(boxTitles(), (QStringList{kSaveTitle, kNoticeTitle}));
  EXPECT_EQ(t->txt月日数->text(), "31");
  EXPECT_EQ(shell::state().DbReplaced, 1);
  close();
  EXPECT_EQ(stored(pd::作成月), "5");
}

// The ways a typed date is taken.
enum class Take { Tab, Enter, ClickElsewhere, ListPick };

// Keys go where the user's keys go: to the widget that has the focus.
void typeKeys(const QString& keys) {
  for (QChar k : keys) {
    if (k == u'\b')
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    else
      QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
  }
}

// The list opened with its key as the user does; open, it shows the item
// it highlights.
void openList(QComboBox* combo) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
  qttest::waitUntil([combo] { return combo->view()->isVisible(); }, "the open list");
}

void takeTyped(QComboBox* combo, Take how, QWidget* elsewhere) {
  switch (how) {
    case Take::Tab:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      break;
    case Take::Enter:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      break;
    case Take::ClickElsewhere:
      QTest::mouseClick(elsewhere, Qt::LeftButton);
      break;
    case Take::ListPick:
      openList(combo);
      QTest::keyClick(combo->view(), Qt::Key_Return);
      qttest::waitUntil([combo] { return !combo->view()->isVisible(); }, "the list to close");
      break;
  }
  qttest::settle();
}

// The list's text selected with the keys, as the user begins to type over it.
void focusAndSelect(QWidget* window, QComboBox* combo) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  qttest::waitUntil([combo] { return combo->lineEdit()->hasFocus(); }, "the focus in the list");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
}

struct TypedDateCase {
  const char* name;
  int combo;                      // 0 the year, 1 the month, 2 the period's first day
  const char* keys;               // typed key by key over the text shown; \b is BackSpace
  Take take;                      // how the typed text is taken
  int answer;                     // to the save question, when asked
  QStringList titles;             // the boxes shown once it is taken
  QString shown;                  // the list's text afterwards
  QString year, month, firstDay;  // stored in T_PrimeData when the window has closed
  long dbReplaced;
  int shiftUnsaved;  // 1: the roster was kept unsaved
};
void PrintTo(const TypedDateCase& c, std::ostream* os) { *os << c.name; }

class TypedDate : public SettingsWindowTest, public ::testing::WithParamInterface<TypedDateCase> {};

// With a created roster unsaved, no key asks or refuses anything: a typed
// date is taken whole, once, and only another period than the one taken
// before asks about the roster.
TEST_P(TypedDate, IsTakenWholeAndAsksOnlyForAnotherPeriod) {
  const TypedDateCase& c = GetParam();
  shell::state().ShiftUnsaved = 1;
  open(1);
  settings::DateTab* t = w->date;
  QComboBox* combo = std::array{t->cmb年, t->cmb月, t->cmb基準開始日}[c.combo];
  m_ui->msgBoxAnswers = {c.answer};
  focusAndSelect(w, combo);
  typeKeys(QString::fromUtf8(c.keys));
  qttest::settle();
  EXPECT_EQ(boxTitles(), QStringList()) << "a key asked or refused";
  EXPECT_EQ(shell::state().DbReplaced, 0);
  takeTyped(combo, c.take, t->txt概要->viewport());
  qttest::saveShot(w.data(), QStringLiteral("settings_date_typed_") + QString::fromUtf8(c.name));
  EXPECT_EQ(boxTitles(), c.titles);
  EXPECT_EQ(combo->currentText(), c.shown);
  EXPECT_EQ(shell::state().DbReplaced, c.dbReplaced);
  close();
  EXPECT_EQ(stored(pd::作成年), c.year);
  EXPECT_EQ(stored(pd::作成月), c.month);
  EXPECT_EQ(stored(pd::基準開始日), c.firstDay);
  EXPECT_EQ(shell::state().ShiftUnsaved, c.shiftUnsaved);
}

const QStringList kAskedAndTaken = {kSaveTitle, kNoticeTitle};

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDate,
    ::testing::Values(
        TypedDateCase{
            "RetypedYearTab", 0, "2024", Take::Tab, ui::vbNo, {}, "2024", "2024", "4", "1", 0, 1},
        TypedDateCase{"RetypedYearEnter",
                      0,
                      "2024",
                      Take::Enter,
                      ui::vbNo,
                      {},
                      "2024",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"RetypedYearClickElsewhere",
                      0,
                      "2024",
                      Take::ClickElsewhere,
                      ui::vbNo,
                      {},
                      "2024",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"RetypedYearListPick",
                      0,
                      "2024",
                      Take::ListPick,
                      ui::vbNo,
                      {},
                      "2024",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        // The beginning of years 2020 .. 2029 is no year: it is refused, not
        // filled out to one of them.
        TypedDateCase{"PartOfAYearEnter",
                      0,
                      "202",
                      Take::Enter,
                      ui::vbNo,
                      {"cmb年"},
                      "202",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"PartOfAYearTab",
                      0,
                      "202",
                      Take::Tab,
                      ui::vbNo,
                      {"cmb年"},
                      "202",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{
            "MonthTypedBackTab", 1, "5\b4", Take::Tab, ui::vbNo, {}, "4", "2024", "4", "1", 0, 1},
        TypedDateCase{"TwoDigitMonthTab", 1, "12", Take::Tab, ui::vbNo, kAskedAndTaken, "12",
                      "2024", "12", "1", 1, 0},
        TypedDateCase{"TwoDigitMonthEnter", 1, "12", Take::Enter, ui::vbNo, kAskedAndTaken, "12",
                      "2024", "12", "1", 1, 0},
        TypedDateCase{"TwoDigitMonthClickElsewhere", 1, "12", Take::ClickElsewhere, ui::vbNo,
                      kAskedAndTaken, "12", "2024", "12", "1", 1, 0},
        TypedDateCase{"TwoDigitMonthListPick", 1, "12", Take::ListPick, ui::vbNo, kAskedAndTaken,
                      "12", "2024", "12", "1", 1, 0},
        TypedDateCase{"TwoDigitMonthCancelled",
                      1,
                      "12",
                      Take::Tab,
                      ui::vbCancel,
                      {kSaveTitle},
                      "4",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"MonthEmptiedByBackSpaceTab",
                      1,
                      "12\b\b",
                      Take::Tab,
                      ui::vbNo,
                      {"cmb月"},
                      "",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"MonthEmptiedByBackSpaceEnter",
                      1,
                      "12\b\b",
                      Take::Enter,
                      ui::vbNo,
                      {"cmb月"},
                      "",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{"MonthEmptiedByBackSpaceClickElsewhere",
                      1,
                      "12\b\b",
                      Take::ClickElsewhere,
                      ui::vbNo,
                      {"cmb月"},
                      "",
                      "2024",
                      "4",
                      "1",
                      0,
                      1},
        TypedDateCase{
            "RetypedFirstDayEnter", 2, "1", Take::Enter, ui::vbNo, {}, "1", "2024", "4", "1", 0, 1},
        TypedDateCase{"TwoDigitFirstDayTab", 2, "16", Take::Tab, ui::vbNo, kAskedAndTaken, "16",
                      "2024", "4", "16", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A newcomer's month in January: typed over the 1 shown, key by key, and
// one Enter takes it with its notice, though it begins as other months do.
struct JanuaryCase {
  const char* name;
  const char* keys;
};
void PrintTo(const JanuaryCase& c, std::ostream* os) { *os << c.name; }

class MonthFromJanuary : public SettingsWindowTest,
                         public ::testing::WithParamInterface<JanuaryCase> {};

TEST_P(MonthFromJanuary, IsTakenWithOneEnter) {
  const QString typed = QString::fromUtf8(GetParam().keys);
  db::SetDt(pd::作成月, 1);
  open(1);
  settings::DateTab* t = w->date;
  ASSERT_EQ(t->cmb月->currentText(), "1");
  focusAndSelect(w, t->cmb月);
  typeKeys(typed);
  EXPECT_EQ(t->cmb月->currentText(), typed);
  takeTyped(t->cmb月, Take::Enter, nullptr);
  EXPECT_EQ(boxTitles(), QStringList{kNoticeTitle});
  EXPECT_EQ(t->cmb月->currentText(), typed);
  close();
  EXPECT_EQ(stored(pd::作成月), typed);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthFromJanuary,
                         ::testing::Values(JanuaryCase{"October", "10"},
                                           JanuaryCase{"November", "11"},
                                           JanuaryCase{"December", "12"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An opened date list highlights the date shown: Return on it takes that
// date again, which changes nothing.
TEST_F(SettingsWindowTest, AnOpenedDateListHighlightsTheDateShown) {
  shell::state().ShiftUnsaved = 1;
  open(1);
  settings::DateTab* t = w->date;
  for (QComboBox* c : {t->cmb年, t->cmb月, t->cmb基準開始日, t->cmb作成開始日}) {
    SCOPED_TRACE(c->objectName().toStdString());
    const QString shown = c->currentText();
    focusAndSelect(w, c);
    openList(c);
    EXPECT_EQ(c->view()->currentIndex().data().toString(), shown);
    QTest::keyClick(c->view(), Qt::Key_Return);
    qttest::waitUntil([c] { return !c->view()->isVisible(); }, "the list to close");
    qttest::settle();
    EXPECT_EQ(c->currentText(), shown);
  }
  EXPECT_EQ(boxTitles(), QStringList());
  EXPECT_EQ(shell::state().DbReplaced, 0);
  close();
  EXPECT_EQ(stored(pd::作成年), "2024");
  EXPECT_EQ(stored(pd::作成月), "4");
  EXPECT_EQ(stored(pd::基準開始日), "1");
  EXPECT_EQ(stored(pd::作成開始日), "1");
  EXPECT_EQ(shell::state().ShiftUnsaved, 1);
}

// Another window coming over the settings window (a message box, another
// program) takes nothing typed: the month is taken, asking once, when the
// user moves on from it.
TEST_F(SettingsWindowTest, AWindowComingOverATypedMonthTakesNothing) {
  shell::state().ShiftUnsaved = 1;
  open(1);
  settings::DateTab* t = w->date;
  m_ui->msgBoxAnswers = {ui::vbNo};
  focusAndSelect(w, t->cmb月);
  typeKeys(QStringLiteral("12"));
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  qttest::waitUntil([&other] { return other.isActiveWindow(); }, "the other window on top");
  focusAndSelect(w, t->cmb月);
  qttest::settle();
  EXPECT_EQ(boxTitles(), QStringList());
  EXPECT_EQ(t->cmb月->currentText(), "12");
  takeTyped(t->cmb月, Take::Tab, nullptr);
  EXPECT_EQ(boxTitles(), kAskedAndTaken);
  close();
  EXPECT_EQ(stored(pd::作成月), "12");
}

// The arrow keys in a date list move one entry from the date shown, as in
// every list: in the lists as the window shows them, and in a day list
// filled again for another month or its day lowered to the month's last.
// Each move is taken as a new date.
struct ArrowCase {
  const char* name;
  std::vector<std::pair<int, const char*>> picks;  // (list, item) picked first, in order
  int combo;               // 0 the year, 1 the month, 2 the first day, 3 the creation start day
  const char* keys;        // d Down, u Up, one key each
  QStringList shown;       // the list's text after each key
  const char* storedYear;  // T_PrimeData once the window has closed
  const char* storedMonth;
  const char* storedFirstDay;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class DateArrows : public SettingsWindowTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DateArrows, MoveOneEntryFromTheDateShown) {
  const ArrowCase& c = GetParam();
  open(1);
  settings::DateTab* t = w->date;
  const std::array lists{t->cmb年, t->cmb月, t->cmb基準開始日, t->cmb作成開始日};
  for (const auto& [list, item] : c.picks) {
    qttest::pickFromList(lists[list], QString::fromUtf8(item));
    qttest::settle();
  }
  QComboBox* combo = lists[c.combo];
  focusAndSelect(w, combo);
  QStringList shown;
  for (const char k : std::string_view(c.keys)) {
    QTest::keyClick(QApplication::focusWidget(), k == 'd' ? Qt::Key_Down : Qt::Key_Up);
    qttest::settle();
    shown << combo->currentText();
  }
  EXPECT_EQ(shown, c.shown);
  close();
  EXPECT_EQ(stored(pd::作成年), c.storedYear);
  EXPECT_EQ(stored(pd::作成月), c.storedMonth);
  EXPECT_EQ(stored(pd::基準開始日), c.storedFirstDay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateArrows,
    ::testing::Values(
        ArrowCase{"Year", {}, 0, "duu", {"2025", "2024", "2023"}, "2023", "4", "1"},
        ArrowCase{"Month", {}, 1, "duu", {"5", "4", "3"}, "2024", "3", "1"},
        ArrowCase{"FirstDay", {}, 2, "ddu", {"2", "3", "2"}, "2024", "4", "2"},
        ArrowCase{"CreationStartDay", {}, 3, "ddu", {"2", "3", "2"}, "2024", "4", "1"},
        ArrowCase{"YearAfterAMonthPicked", {{1, "2"}}, 0, "d", {"2025"}, "2025", "2", "1"},
        ArrowCase{"FirstDayOfAnotherMonth",
                  {{2, "16"}, {1, "5"}},
                  2,
                  "dud",
                  {"17", "16", "17"},
                  "2024",
                  "5",
                  "17"},
        ArrowCase{"CreationStartDayOfAnotherYear",
                  {{3, "10"}, {0, "2025"}},
                  3,
                  "u",
                  {"9"},
                  "2025",
                  "4",
                  "1"},
        ArrowCase{"FirstDayLoweredToTheMonthsLast",
                  {{2, "30"}, {1, "2"}},
                  2,
                  "uu",
                  {"28", "27"},
                  "2024",
                  "2",
                  "27"}),
    [](const auto& info) { return std::string(info.param.name); });

// The creation start day stays as the month moves on (Down on the month):
// the notice of the change says so when it is not the period's first day,
// naming it, and says nothing of it when it is.
struct StartDayNoticeCase {
  const char* name;
  const char* firstDay;  // picked from its list first (it sets the start day too)
  const char* startDay;  // then picked from its list
  const char* named;     // what the notice says of it, "" nothing
};
void PrintTo(const StartDayNoticeCase& c, std::ostream* os) { *os << c.name; }

class StartDayNotice : public SettingsWindowTest,
                       public ::testing::WithParamInterface<StartDayNoticeCase> {};

TEST_P(StartDayNotice, NamesALaterCreationStartDay) {
  const StartDayNoticeCase& c = GetParam();
  open(1);
  settings::DateTab* t = w->date;
  for (const auto& [combo, day] :
       {std::pair{t->cmb基準開始日, c.firstDay}, std::pair{t->cmb作成開始日, c.startDay}})
    if (combo->currentText() != QString::fromUtf8(day)) {
      qttest::pickFromList(combo, QString::fromUtf8(day));
      qttest::settle();
    }
  m_ui->shown.clear();
  focusAndSelect(w, t->cmb月);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  qttest::settle();
  close();
  QStringList notices;
  for (const ui::ScriptedUi::Shown& s : m_ui->shown)
    if (s.kind == u"msgBox" && s.title == kNoticeTitle) notices << s.text;
  ASSERT_EQ(notices.size(), 1) << boxTitles().join(u',').toStdString();
  if (*c.named)
    EXPECT_TRUE(notices[0].contains(QString::fromUtf8(c.named))) << notices[0].toStdString();
  else
    EXPECT_FALSE(notices[0].contains(QStringLiteral("作成開始日"))) << notices[0].toStdString();
  EXPECT_EQ(stored(pd::作成月), "5");
  EXPECT_EQ(stored(pd::作成開始日), QString::fromUtf8(c.startDay));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartDayNotice,
    ::testing::Values(StartDayNoticeCase{"FromTheFirst", "1", "1", ""},
                      StartDayNoticeCase{
                          "FromThe16th", "1", "16",
                          "作成開始日は16日のままです。次のシフト表作成は16日から始まり"},
                      StartDayNoticeCase{"PeriodAndCreationFromThe16th", "16", "16", ""},
                      StartDayNoticeCase{"PeriodFromThe16thCreationFromThe1st", "16", "1",
                                         "作成開始日は1日のままです。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowTest, ATextNotInTheDateListsIsRefused) {
  open(1);
  settings::DateTab* t = w->date;
  struct Entry {
    QComboBox* combo;
    QString text;
    bool accepted;
  };
  const std::vector<Entry> entries = {
      {t->cmb年, "2005", false},       {t->cmb年, "2024", true},
      {t->cmb月, "13", false},         {t->cmb月, "", false},
      {t->cmb基準開始日, "31", false}, {t->cmb作成開始日, "x", false},
      {t->cmb作成開始日, "30", true}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.combo->objectName().toStdString() + " " + e.text.toStdString());
    m_ui->shown.clear();
    e.combo->setEditText(e.text);
    const bool accepted = (e.combo == t->cmb年 || e.combo == t->cmb月)
                              ? t->cmb年月_Validate(e.combo)
                              : t->CheckDateCombo(e.combo);
    EXPECT_EQ(accepted, e.accepted);
    EXPECT_EQ(boxTitles(), e.accepted ? QStringList() : QStringList{e.combo->objectName()});
    if (!e.accepted) {
      EXPECT_EQ(m_ui->shown.back().text, "入力に誤りがあります！");
    }
  }
}

TEST_F(SettingsWindowTest, TheFoldedSummaryUnfolds) {
  open(1);
  settings::DateTab* t = w->date;
  const int folded = t->txt概要->height();
  t->cmdExpand_Click();
  EXPECT_EQ(t->cmdExpand->text(), "▲");
  EXPECT_EQ(t->cmdExpand->toolTip(), "折りたたみ");
  EXPECT_EQ(t->txt概要->height(), 3 * folded);
  EXPECT_EQ(t->txt説明->y(), t->txt概要->geometry().bottom() + 1 + 3);
  t->cmdExpand_Click();
  EXPECT_EQ(t->cmdExpand->text(), "▼");
  EXPECT_EQ(t->txt概要->height(), folded);
}

}  // namespace
