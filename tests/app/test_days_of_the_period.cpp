// The roster's days belong to the period they were read or made for. On the
// sample ward with May created and stored from day 1: the period changed on
// the dates tab of 作成日・動作設定, dates typed key by key (作成開始日 16,
// then the month, the year or the first day of the period), 閉じる; the
// roster shows the new period's own stored days, none of another month's,
// and a creation from the start day and シフト表保存 store only the new
// period's days. The stored-months window's 読み込み beside a settings window
// left open, and a month stored again over another one, leave every other
// stored month as it was. Every month involved is read back from the file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>

#include "app/control_names.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/stored_month_steps.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "db/settings_store.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;

// A date list of the dates tab.
enum class DateField { Year, Month, PeriodStart, MakeStart };

struct TypedDate {
  DateField field;
  const char* text;
};

QComboBox* dateCombo(settings::frm動作設定* window, DateField field) {
  settings::DateTab* t = window->date;
  switch (field) {
    case DateField::Year:
      return t->cmb年;
    case DateField::Month:
      return t->cmb月;
    case DateField::PeriodStart:
      return t->cmb基準開始日;
    case DateField::MakeStart:
      return t->cmb作成開始日;
  }
  return nullptr;
}

// A click into the list's text, the text selected and `text` typed key by
// key, then Enter: the date is taken (the notice of a new period answered
// OK).
void typeDate(QComboBox* combo, const QString& text) {
  QLineEdit* edit = combo->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  qttest::settle();
  EXPECT_EQ(combo->currentText(), text);
}

// A date as the file's SQL writes it.
QString sqlDate(vb::Date d) { return u'#' + vb::defaultText(d) + u'#'; }

class DaysOfThePeriod : public apptest::SampleWardProgram {
 protected:
  void TearDown() override {
    if (m_storedMonths) m_storedMonths->close();
    SampleWardProgram::TearDown();
  }

  // 作成日・動作設定 on its dates tab: each date typed, `meanwhile` done,
  // 閉じる.
  void typeDates(const std::vector<TypedDate>& typed, const std::function<void()>& meanwhile = {}) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    m_ui->msgBoxAnswers.clear();
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
          for (const TypedDate& t : typed)
            typeDate(dateCombo(window, t.field), QString::fromUtf8(t.text));
          if (meanwhile) meanwhile();
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
    qttest::settle();
  }

  // Every stored day from `first` to `last`, "ID|date|shift".
  static QStringList storedDays(vb::Date first, vb::Date last) {
    return rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= %1 AND "
                               "日付 <= %2 ORDER BY ID, 日付")
                    .arg(sqlDate(first), sqlDate(last)));
  }
  // Every stored day outside first .. last.
  static QStringList storedDaysOutside(vb::Date first, vb::Date last) {
    return rows(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 < %1 OR "
                               "日付 > %2 ORDER BY ID, 日付")
                    .arg(sqlDate(first), sqlDate(last)));
  }
  // The period loaded now: its first day, and the day before the start day.
  static vb::Date periodFirst() {
    const model::PeriodState& p = model::period();
    return vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  }
  static vb::Date beforeStartDay() {
    return vb::Date{periodFirst().serial + model::period().StartDayIdx - 2};
  }
  // The roster's days 1 .. last as a store would write them, "ID|date|shift",
  // the days off left out.
  static QStringList shownWork(int last) {
    QStringList shown;
    for (const auto& [id, texts] : apptest::rosterById().asKeyValueRange())
      for (int d = 1; d <= last && d <= texts.size(); ++d)
        if (const int shift = common::GetShiftNoFromAbbr(texts[d - 1]); shift > 0)
          shown << QStringLiteral("%1|%2|%3")
                       .arg(id, vb::defaultText(vb::Date{periodFirst().serial + d - 1}))
                       .arg(shift);
    shown.sort();
    return shown;
  }
  // Stored days without the days off, sorted as shownWork sorts.
  static QStringList workOnly(QStringList days) {
    days.erase(std::remove_if(days.begin(), days.end(),
                              [](const QString& d) { return d.section(u'|', 2, 2).toInt() <= 0; }),
               days.end());
    days.sort();
    return days;
  }

  QPointer<views::frm既存シフト読込> m_storedMonths;
};

vb::Date may1() { return vb::DateSerial(2026, 5, 1); }
vb::Date may31() { return vb::DateSerial(2026, 5, 31); }

struct PeriodChangeCase {
  const char* name;
  std::vector<TypedDate> typed;
  int year, month, periodStart;  // the period after the change
};
void PrintTo(const PeriodChangeCase& c, std::ostream* os) { *os << c.name; }

class PeriodChanges : public DaysOfThePeriod,
                      public testing::WithParamInterface<PeriodChangeCase> {};

// May stored from day 1; the period changed with 作成開始日 16: the days
// before the start day are the new period's stored days (none stored: no
// work), also after a creation from the start day and its store; every
// stored day outside the new period stays as it was.
TEST_P(PeriodChanges, ShowAndStoreOnlyTheNewPeriodsDays) {
  const PeriodChangeCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  const QStringList may = storedDays(may1(), may31());
  ASSERT_EQ(may.size(), 20 * 31);

  typeDates(c.typed);
  const model::PeriodState& p = model::period();
  ASSERT_EQ(p.RosterYear, c.year);
  ASSERT_EQ(p.RosterMonth, c.month);
  ASSERT_EQ(p.PeriodStartDay, c.periodStart);
  ASSERT_GT(p.StartDayIdx, 1);
  const vb::Date first = periodFirst(), before = beforeStartDay();
  const vb::Date last{first.serial + p.Day_Cnt - 1};
  const QStringList storedBefore = workOnly(storedDays(first, before));
  const QStringList outside = storedDaysOutside(first, last);
  qttest::saveShot(rosterWindow(), QStringLiteral("days_of_the_period_%1").arg(c.name));
  EXPECT_EQ(shownWork(p.StartDayIdx - 1), storedBefore) << "the days before the start day";

  create();
  EXPECT_EQ(shownWork(p.StartDayIdx - 1), storedBefore) << "kept by the creation";
  EXPECT_EQ(storeByMenu().count(QStringLiteral("保存できません")), 0);
  EXPECT_EQ(workOnly(storedDays(first, before)), storedBefore);
  EXPECT_EQ(storedDaysOutside(first, last), outside);
}

INSTANTIATE_TEST_SUITE_P(
    DatesTab, PeriodChanges,
    testing::Values(PeriodChangeCase{"MonthAfterTheStartDay",
                                     {{DateField::MakeStart, "16"}, {DateField::Month, "6"}},
                                     2026,
                                     6,
                                     1},
                    PeriodChangeCase{"YearAfterTheStartDay",
                                     {{DateField::MakeStart, "16"}, {DateField::Year, "2027"}},
                                     2027,
                                     5,
                                     1},
                    PeriodChangeCase{"FirstDayOfThePeriodThenTheStartDay",
                                     {{DateField::PeriodStart, "2"}, {DateField::MakeStart, "16"}},
                                     2026,
                                     5,
                                     2}),
    [](const auto& info) { return std::string(info.param.name); });

// May and June stored; with 作成開始日 16 the month typed back to 5: the
// roster shows May as stored, every day of it, and シフト表保存 leaves May
// (and June) as they were.
TEST_F(DaysOfThePeriod, AStoredMonthTypedAgainIsShownAndStoredAsItWas) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  typeDates({{DateField::Month, "6"}});
  ASSERT_EQ(model::period().RosterMonth, 6);
  create();
  storeByMenu();
  const vb::Date june1 = vb::DateSerial(2026, 6, 1), june30 = vb::DateSerial(2026, 6, 30);
  const QStringList may = storedDays(may1(), may31()), june = storedDays(june1, june30);
  ASSERT_EQ(june.size(), 20 * 30);

  typeDates({{DateField::MakeStart, "16"}, {DateField::Month, "5"}});
  ASSERT_EQ(model::period().RosterMonth, 5);
  ASSERT_EQ(model::period().StartDayIdx, 16);
  EXPECT_EQ(shownWork(31), workOnly(may));
  EXPECT_EQ(storeByMenu().count(QStringLiteral("保存できません")), 0);
  EXPECT_EQ(storedDays(may1(), may31()), may);
  EXPECT_EQ(storedDays(june1, june30), june);
}

// April shown (loaded from the stored months, whose window stays open), the
// settings window opened on its dates tab, May loaded meanwhile from the
// stored-months window, 閉じる, シフト表保存: April's and May's stored days
// are what they were.
TEST_F(DaysOfThePeriod, AMonthLoadBesideTheSettingsWindowStoresNoMonthOverAnother) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
  ASSERT_EQ(model::period().RosterMonth, 4);
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  m_storedMonths = views::make既存シフト読込(*roster);
  m_storedMonths->show();
  qttest::settle();
  const vb::Date april1 = vb::DateSerial(2026, 4, 1);
  const QStringList april = storedDays(april1, vb::DateSerial(2026, 4, 30));
  const QStringList may = storedDays(may1(), may31());
  ASSERT_EQ(april.size(), 20 * 30);

  typeDates({}, [this] {
    ASSERT_TRUE(m_storedMonths);
    apptest::loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/05/01"));
    EXPECT_EQ(model::period().RosterMonth, 5);
  });
  const int month = model::period().RosterMonth;
  EXPECT_EQ(shownWork(model::period().Day_Cnt), workOnly(month == 4 ? april : may))
      << "the roster shows the month it says";
  storeByMenu();
  EXPECT_EQ(storedDays(april1, vb::DateSerial(2026, 4, 30)), april);
  EXPECT_EQ(storedDays(may1(), may31()), may);
}

}  // namespace
