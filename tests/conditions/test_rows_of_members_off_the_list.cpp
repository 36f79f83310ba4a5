// The unavailable-shifts and reserved-shifts windows on rows of members
// that the period's list does not show: a member whom 除外 leaves off it
// keeps her rows without a word, and a row of an Id that no member has is
// told once and goes with the next save.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "condition_window_fixture.h"
#include "conditions/condition_windows.h"
#include "conditions/reserve_window.h"
#include "conditions/unavail_window.h"
#include "support/period_db_fixture.h"

namespace {

struct OffTheListCase {
  const char* name;
  const char* table;
  const char* warning;
  QWidget* (*make)(QWidget*);
  QPushButton* (*saveButton)(QWidget*);
};
void PrintTo(const OffTheListCase& c, std::ostream* os) { *os << c.name; }

// Period April 2024, 30 days; listed members 101, 102, 106, 105, 103; 104
// is excluded and has a row in both tables.
class RowsOfMembersOffTheList : public testsupport::PeriodDb,
                                public ::testing::WithParamInterface<OffTheListCase> {
 protected:
  void TearDown() override {
    delete m_window;
    PeriodDb::TearDown();
  }
  // Opens the window as its menu command does and waits until it is up.
  void open() {
    m_window = GetParam().make(nullptr);
    m_window->show();
    qttest::waitTimersFired(m_window);
  }
  // "保存", clicked; the window closes once it has saved.
  void save() {
    QTest::mouseClick(GetParam().saveButton(m_window), Qt::LeftButton);
    qttest::settle();
    EXPECT_TRUE(m_window.isNull() || !m_window->isVisible());
    delete m_window;
  }
  QStringList warnings() {
    return m_ui->texts(QStringLiteral("msgBox")).filter(QString::fromUtf8(GetParam().warning));
  }
  QStringList storedIds() {
    return rows(QStringLiteral("SELECT DISTINCT Id FROM ") + QString::fromUtf8(GetParam().table) +
                QStringLiteral(" ORDER BY Id"));
  }

  QPointer<QWidget> m_window;
};

TEST_P(RowsOfMembersOffTheList, AnExcludedMembersRowsAreKeptWithoutAWarning) {
  // 106 goes on leave: set 除外 in the staff roster.
  exec(QStringLiteral("UPDATE T_名簿 SET 除外 = -1 WHERE ID = 106"));
  const QStringList before = storedIds();
  ASSERT_TRUE(before.contains(QStringLiteral("104")) && before.contains(QStringLiteral("106")));
  open();
  EXPECT_EQ(warnings(), QStringList());
  save();
  EXPECT_EQ(storedIds(), before);
  open();
  EXPECT_EQ(warnings(), QStringList());
}

TEST_P(RowsOfMembersOffTheList, ARowOfAnIdNoMemberHasWarnsOnceAndOneSaveEndsIt) {
  exec(QStringLiteral("INSERT INTO ") + QString::fromUtf8(GetParam().table) +
       QStringLiteral(" (Id, 日付, 勤務) VALUES (199, 7, 1)"));
  exec(QStringLiteral("INSERT INTO ") + QString::fromUtf8(GetParam().table) +
       QStringLiteral(" (Id, 日付, 勤務) VALUES (199, 36, 1)"));
  open();
  EXPECT_EQ(warnings().size(), 1);
  save();
  // The Id's rows go whatever their day; the excluded member's stay.
  const QStringList ids = storedIds();
  EXPECT_FALSE(ids.contains(QStringLiteral("199"))) << ids.join(u' ').toStdString();
  EXPECT_TRUE(ids.contains(QStringLiteral("104"))) << ids.join(u' ').toStdString();
  open();
  EXPECT_EQ(warnings().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RowsOfMembersOffTheList,
    ::testing::Values(
        OffTheListCase{
            "Unavailable", "T_Work_不可",
            "不可勤務情報が名簿情報と一致していません。\r\n"
            "不可勤務情報を再度作り直して下さい。",
            conditions::make不可勤務,
            [](QWidget* w) { return static_cast<conditions::frm不可勤務*>(w)->cmd閉じる[0]; }},
        OffTheListCase{
            "Reserved", "T_Work_予約",
            "予約情報が、名簿と一致していません。\r\nクリア後に再度作り直して下さい。",
            conditions::make予約勤務,
            [](QWidget* w) { return static_cast<conditions::frm予約勤務*>(w)->cmd閉じる[0]; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
