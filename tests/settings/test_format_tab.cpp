// The formats and behaviour tab: the weekday or date mode of the member
// conditions, which controls mark the tab, the menu check set on leaving
// and the background picture's stored path.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>

#include "common/control_window.h"
#include "settings/format_tab.h"
#include "settings/settings_tab.h"
#include "settings_window_fixture.h"

namespace {

using settingstest::SettingsWindowTest;
namespace pd = db::keys::T_PrimeData;
namespace sv = db::keys::T_設定値;

// Base for the cases of this tab: each one opens the window with open(3), edits through t(), and
// reads back the stored values or the shared shell state.
class FormatTab : public SettingsWindowTest {
 protected:
  // The base fixture is set up before the control window is reset. The menu test writes to that
  // window's checks, so each case begins with a fresh one.
  void SetUp() override {
    SettingsWindowTest::SetUp();
    ui::resetHeadlessControlWindow();
  }
  // Reads the tab through the open window at each call, so it may be used only between open(3) and
  // close().
  settings::FormatTab* t() { return w->format; }
};

// Both anchors start at 5, a weekday the period does not begin on, so the step to 2 proves they
// were written. With Sunday as 1, Monday 1 April 2024 gives 2.
TEST_F(FormatTab, WeekdayModeWithOkStoresTheFirstDaysWeekdayInBothAnchors) {
  exec(
      "UPDATE T_PrimeData SET 不可予約_曜日固定 = 0, 条件開始曜日_予約 = 5, 条件開始曜日_不可 = 5");
  open(3);
  EXPECT_TRUE(t()->OptWeek[0]->isChecked());
  // The answer has to be in place before the click, because the message box is raised and answered
  // while the click is handled.
  m_ui->msgBoxAnswers = {ui::vbOK};
  t()->OptWeek[1]->click();
  ASSERT_EQ(boxTitles(), QStringList{"データ変更"});
  EXPECT_EQ(m_ui->shown.back().text,
            "[予約勤務]/[不可勤務]のデータを - 曜日 - に固定します。\r\n\r\nデータは再入力が必要と"
            "なります。\r\n\r\nよろしいですか？");
  // The period begins on Monday, 1 April 2024.
  EXPECT_EQ(stored(pd::不可予約_曜日固定), "1");
  EXPECT_EQ(stored(pd::条件開始曜日_予約), "2");
  EXPECT_EQ(stored(pd::条件開始曜日_不可), "2");
  // Going back to the date mode clears only the flag: it returns to 0 while the anchor keeps the 2
  // written above.
  m_ui->msgBoxAnswers = {ui::vbOK};
  t()->OptWeek[0]->click();
  EXPECT_EQ(stored(pd::不可予約_曜日固定), "0");
  EXPECT_EQ(stored(pd::条件開始曜日_予約), "2");
}

// The click has already moved the radio button when the box asks, so Cancel must put the first
// button back as well as leave the flag at 0 and the anchor at 5.
TEST_F(FormatTab, CancelReselectsTheDateMode) {
  exec("UPDATE T_PrimeData SET 不可予約_曜日固定 = 0, 条件開始曜日_予約 = 5");
  open(3);
  m_ui->msgBoxAnswers = {ui::vbCancel};
  t()->OptWeek[1]->click();
  EXPECT_TRUE(t()->OptWeek[0]->isChecked());
  EXPECT_FALSE(t()->OptWeek[1]->isChecked());
  EXPECT_EQ(stored(pd::不可予約_曜日固定), "0");
  EXPECT_EQ(stored(pd::条件開始曜日_予約), "5");
}

struct MarkCase {
  const char* name;
  std::function<void(settings::FormatTab*)> edit;
  // Expected both as the tab's mark before closing and as DataChanged, 1 or 0, after it.
  bool marks;
  // The whole ChangeList expected after the edit; empty where the edit marks the tab without
  // naming any changed data.
  QStringList changes;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class FormatMark : public FormatTab, public ::testing::WithParamInterface<MarkCase> {};

// The mark and the ChangeList are read while the window is open, since the page goes with it.
// DataChanged is read only after close().
TEST_P(FormatMark, OnlyTheOptionsReadAtReloadMarkTheTab) {
  open(3);
  GetParam().edit(t());
  EXPECT_EQ(settings::isDirty(t()->page()), GetParam().marks);
  EXPECT_EQ(shell::state().ChangeList, GetParam().changes);
  close();
  EXPECT_EQ(shell::state().DataChanged, GetParam().marks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatMark,
    ::testing::Values(
        MarkCase{"DayFormat", [](auto* t) { t->txtFormatDay->setText("mm/dd"); }, true, {}},
        MarkCase{"Background", [](auto* t) { t->chkBackGround->click(); }, true, {}},
        MarkCase{
            "TimeLimit", [](auto* t) { settingstest::chooseAt(t->cmb作成時間上限, 3); }, true, {}},
        MarkCase{"LookBackSpan",
                 [](auto* t) { settingstest::chooseAt(t->cmb過去参照スパン, 6); },
                 true,
                 {"過去データ"}},
        MarkCase{
            "Transparency", [](auto* t) { settingstest::chooseAt(t->cmb透明度, 0); }, true, {}},
        MarkCase{
            "SheetZoom", [](auto* t) { settingstest::chooseAt(t->cmbExcelZoom, 5); }, true, {}},
        MarkCase{"TryCount", [](auto* t) { settingstest::chooseAt(t->cmb試行回数, 2); }, false, {}},
        MarkCase{"NoClearing", [](auto* t) { t->chkシフト表非初期化->click(); }, false, {}},
        MarkCase{"HtmlCopy", [](auto* t) { t->Check1->click(); }, false, {}},
        MarkCase{"LatestRoster", [](auto* t) { t->chk最新シフト自動読込->click(); }, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu check is first set to the opposite of the wanted value, so it can match only if leaving
// the tab sets it. The box is clicked only when it differs, as a click toggles it.
TEST_F(FormatTab, LeavingSetsTheMenuCheckFromTheStoredValue) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    ui::controlWindow().setMenuChecked("mnuReMake", -1, !on);
    open(3);
    if (t()->chkシフト表非初期化->isChecked() != on) t()->chkシフト表非初期化->click();
    w->selectTab(0);
    EXPECT_EQ(ui::controlWindow().menuChecked("mnuReMake", -1), on);
    close();
  }
}

TEST_F(FormatTab, APictureUnderTheProgramFolderIsStoredRelative) {
  const QString parts = m_dir.path() + "/parts";
  ASSERT_TRUE(QDir().mkpath(parts));
  // An empty file will do, because only its path is looked at.
  QFile picture(parts + "/sample.gif");
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  open(3);
  QString title;
  // The handler is registered before cmdRefBg_Click, which does not return until the modal dialog
  // is closed.
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    d->selectFile(parts + "/sample.gif");
    // QFileDialog declares accept as protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  t()->cmdRefBg_Click();
  EXPECT_EQ(title, "画像ファイルの選択");
  EXPECT_EQ(t()->txt作成例背景図->text(), "parts/sample.gif");
  close();
  EXPECT_EQ(stored(sv::作成例背景図), "parts/sample.gif");
}

}  // namespace
