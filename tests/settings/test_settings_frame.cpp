// The frame of the operation settings window: the remembered tab, the
// switches, the edit marks and what it hands back at closing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>

#include "db/form_size.h"
#include "settings/creation_tab.h"
#include "settings/date_tab.h"
#include "settings/format_tab.h"
#include "settings/settings_tab.h"
#include "settings_window_fixture.h"
#include "support/case_printer.h"

namespace {

using settings::frm動作設定;
using settingstest::SettingsWindowTest;
namespace k = db::keys::T_基本設定;

TEST_F(SettingsWindowTest, HasTheSevenTabsAndTheCaption) {
  open(1);
  EXPECT_EQ(w->windowTitle(), "作成日・動作設定");
  QStringList captions;
  for (int i = 0; i < w->TabStrip1->count(); ++i) captions << w->TabStrip1->tabText(i);
  // The comparison is exact, so the full-width spaces (U+3000) that pad some captions count as
  // part of them.
  EXPECT_EQ(captions, (QStringList{"日付設定", "シフト作成時設定\u3000", "書式・動作設定",
                                   "休日関連\u3000\u3000", "祝日表\u3000\u3000", "全勤務データ",
                                   "カスタマイズ"}));
  EXPECT_EQ(w->cmdClose[0]->text(), "閉じる");
  EXPECT_EQ(w->cmdClose[1]->text(), "閉じる");
}

// The caption of the tab shown is marked in the enabled strip's highlight
// colour as soon as its page is up, on opening and after a click.
TEST_F(SettingsWindowTest, TheSelectedTabsCaptionShowsHighlighted) {
  // Checks every tab, not just the marked one. QTabBar returns an invalid colour for a tab that
  // was given none of its own, so invalid means unmarked here, and a mark left behind on the
  // previous tab fails.
  auto onlyMarked = [this](int index) {
    const QTabBar* tabs = w->TabStrip1;
    EXPECT_TRUE(tabs->isEnabled());
    // The palette answers for the strip's present state. On a disabled strip this would be the
    // disabled group's highlight, hence the check just before.
    const QColor highlight = tabs->palette().color(QPalette::Highlight);
    for (int i = 0; i < tabs->count(); ++i) {
      SCOPED_TRACE(i);
      if (i == index)
        EXPECT_EQ(tabs->tabTextColor(i), highlight);
      else
        EXPECT_FALSE(tabs->tabTextColor(i).isValid());
    }
  };
  // The stored number counts from 1 while the strip's index counts from 0: 3 stored opens index 2.
  ASSERT_EQ(db::SetDt(k::動作設定タブNo, 3), "");
  w = static_cast<frm動作設定*>(settings::make動作設定());
  w->resize(900, 600);
  w->show();
  qttest::settle();
  onlyMarked(2);
  QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(4).center());
  qttest::settle();
  EXPECT_EQ(w->currentTab(), 4);
  onlyMarked(4);
  close();
}

TEST_F(SettingsWindowTest, AStoredTabOfZeroOrNothingOpensTheFirst) {
  // Both values are written to the setting itself, and open() without a number then leaves the
  // choice of tab to what is stored.
  for (const vb::Variant& value : {vb::Variant(0), vb::Variant::null()}) {
    SCOPED_TRACE(value.isNull() ? "Null" : "0");
    ASSERT_EQ(db::SetDt(k::動作設定タブNo, value), "");
    open();
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_TRUE(w->page(0)->isVisible());
    close();
    // w becomes null by itself once the window is destroyed, so this shows that closing also
    // deletes it.
    EXPECT_TRUE(w.isNull());
  }
}

TEST_F(SettingsWindowTest, OpeningAndClosingWithoutAnEditLeavesTheFlagsAtZero) {
  for (int tab = 1; tab <= 7; ++tab) {
    SCOPED_TRACE(tab);
    shell::ShellState& sh = shell::state();
    // The shell state outlives each window, so it is cleared before every opening; otherwise a
    // value left by one tab would be blamed on the next.
    sh.DataChanged = sh.ViewChanged = sh.DbReplaced = 0;
    sh.ChangeList.clear();
    open(tab);
    EXPECT_EQ(w->currentTab(), tab - 1);
    close();
    EXPECT_EQ(sh.DataChanged, 0);
    EXPECT_EQ(sh.ViewChanged, 0);
    EXPECT_EQ(sh.DbReplaced, 0);
    EXPECT_EQ(sh.ChangeList, QStringList());
    EXPECT_EQ(boxTitles(), QStringList());
  }
}

TEST_F(SettingsWindowTest, AMarkOnAnyTabGivesDataChangedEvenWhenTheTabWasLeft) {
  for (int tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    // Reset on each pass, or the 1 from the tab before would satisfy the check below.
    shell::state().DataChanged = 0;
    open(tab + 1);
    settings::markDirty(w->page(tab));
    // Moves to the following tab, wrapping from index 6 back to 0, so the marked page is never the
    // one shown at closing.
    w->selectTab((tab + 1) % 7);
    close();
    EXPECT_EQ(shell::state().DataChanged, 1);
  }
}

TEST_F(SettingsWindowTest, TheTabShownAtClosingOpensNextTime) {
  open(1);
  w->TabStrip1->setCurrentIndex(2);  // as a click does
  EXPECT_EQ(w->currentTab(), 2);
  EXPECT_TRUE(w->page(2)->isVisible());
  EXPECT_FALSE(w->page(0)->isVisible());
  close();
  EXPECT_EQ(stored(k::動作設定タブNo), "3");
  open();
  EXPECT_EQ(w->currentTab(), 2);
  EXPECT_EQ(w->TabStrip1->currentIndex(), 2);
}

// A disabled strip is what tells the window that a switch is under way. The close button's
// handler, the window's own close and a tab change are each refused until it is enabled again.
TEST_F(SettingsWindowTest, ACloseOrASwitchDuringASwitchDoesNothing) {
  open(1);
  w->TabStrip1->setEnabled(false);  // as while a tab loads
  w->cmdClose_Click();
  EXPECT_FALSE(w->close());
  qttest::settle();
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->selectTab(1));
  EXPECT_EQ(w->currentTab(), 0);
  w->TabStrip1->setEnabled(true);
  close();
  EXPECT_TRUE(w.isNull());
}

TEST_F(SettingsWindowTest, ARememberedTabAboveSevenShowsTheErrorAndCloses) {
  // Seven tabs make 7 the highest valid number; 8 would be index 7, which no page has.
  open(8);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1u);
}

TEST_F(SettingsWindowTest, ARefusedEntryKeepsTheFocusAndASwitchGoesOn) {
  open(1);
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QComboBox* year = w->date->cmb年;
  year->setFocus();
  // The box must really hold the focus first, since the check being tested runs when the focus
  // leaves it.
  qttest::waitUntil([year] { return year->hasFocus(); }, "the year box to take the focus");
  year->setEditText("1999");
  w->cmdClose[1]->setFocus();
  qttest::settle();
  EXPECT_EQ(boxTitles(), QStringList{"cmb年"});
  EXPECT_TRUE(year->hasFocus());
  // Leaving the tab runs the check once more and switches anyway.
  EXPECT_TRUE(w->selectTab(1));
  // The titles accumulate: one box came from the focus moving to the button, the second from
  // selectTab, which still returns true.
  EXPECT_EQ(boxTitles(), (QStringList{"cmb年", "cmb年"}));
  EXPECT_EQ(w->currentTab(), 1);
}

struct PendingCase {
  const char* name;
  int tab;  // 2 or 3
  std::function<void(frm動作設定*)> edit;
  db::SettingName key;
  // Compared as text, so a ticked check box is expected as "True".
  QString stored;
};
// Lets gtest name the case in its output instead of dumping the bytes of the struct.
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class PendingEdit : public SettingsWindowTest, public ::testing::WithParamInterface<PendingCase> {};

// Nothing presses Enter or moves to another field between the edit and the close, so a value that
// waits for either would be lost here.
TEST_P(PendingEdit, IsStoredAtClosing) {
  open(GetParam().tab);
  GetParam().edit(w);
  close();
  EXPECT_EQ(stored(GetParam().key), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingEdit,
    ::testing::Values(PendingCase{"TryCountOnTheCreationTab", 2,
                                  [](frm動作設定* w) {
                                    w->creation->cmbTryCnt[0]->setEditText("70");
                                  },
                                  k::均等化試行回数, "70"},
                      PendingCase{"RestMarkOnTheCreationTab", 2,
                                  [](frm動作設定* w) { w->creation->txt休み記号->setText("×"); },
                                  k::休み記号, "×"},
                      PendingCase{"DayFormatOnTheFormatsTab", 3,
                                  [](frm動作設定* w) { w->format->txtFormatDay->setText("dd"); },
                                  db::keys::T_設定値::FormatDay, "dd"},
                      PendingCase{"TimeSumOnTheFormatsTab", 3,
                                  [](frm動作設定* w) { w->format->chkTimeSum->setChecked(true); },
                                  db::keys::T_設定値::時間集計, "True"}),
    [](const auto& info) { return std::string(info.param.name); });

// The offscreen platform frames a window two pixels wide on each side once
// it exists, as a window manager does after the window is shown: the window
// opens as large as it was closed, however often.
TEST_F(SettingsWindowTest, KeepsItsSizeUnderAFrameHoweverOftenItOpens) {
  constexpr long kSizeRow = 5;
  // Stored units are 15 to the pixel: 9000 / 15 = 600 and 6750 / 15 = 450.
  ASSERT_TRUE(db::SaveFormSize(kSizeRow, 9000, 6750));
  const QSize stored(600, 450);
  // One opening would not reveal a creeping size. If the frame were counted at closing, 600 would
  // be saved as 604 pixels, or 9060 units, and grow again each time.
  for (int opening = 1; opening <= 4; ++opening) {
    SCOPED_TRACE(opening);
    open(1, QSize());
    ASSERT_TRUE(w);
    // Makes sure that there is a frame at all; without one the size checks would pass without
    // proving anything.
    EXPECT_GT(w->frameGeometry().width(), w->width());
    EXPECT_GT(w->frameGeometry().height(), w->height());
    EXPECT_EQ(w->size(), stored);
    qttest::saveShot(w.data(), QStringLiteral("settings_window_opening%1").arg(opening));
    // Clicks whichever of the two close buttons is visible, as a click needs a button that is on
    // screen.
    QPushButton* close = w->cmdClose[0]->isVisible() ? w->cmdClose[0] : w->cmdClose[1];
    QTest::mouseClick(close, Qt::LeftButton);
    qttest::waitUntil([this] { return !w; }, "the settings window to close");
    // Starting from 0 makes a load that fills in nothing fail the checks below.
    long width = 0, height = 0;
    db::LoadFormSize(kSizeRow, &width, &height);
    EXPECT_EQ(width, 9000);
    EXPECT_EQ(height, 6750);
  }
}

}  // namespace
