/*
 * Checks what the user would see from the splash, the popup placement, the flag colours and the
 * online help, using a scripted desktop that records calls and supplies mouse, screen and clock.
 * Tests set the global shell and period state or the scripted desktop, make one call or a few, and
 * read the records. Where the usual recorder falls short, a subclass is installed by hand and
 * taken out again before it goes out of scope. The help page tests run on a program folder that
 * may hold a Conf.txt.
 */
#include <gtest/gtest.h>

#include "common/form_place.h"
#include "common/online_help.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "program_folder_fixture.h"
#include "support/case_printer.h"
#include "support/module_state.h"
#include "support/unanswering_files.h"

namespace {

// The desktop is a member, so it is in place before SetUp and stays until after TearDown.
class SplashLine : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
  ui::ScopedScriptedUi m_ui;
};

// Background mode holds ordinary messages back, but an empty one must still get through, or a
// splash already shown would stay up.
TEST_F(SplashLine, EmptyMessageClosesAndClearsTheStatusAlsoInBackground) {
  model::period().Background = -1;
  common::DspSplash("");
  EXPECT_EQ(m_ui->texts("splash"), QStringList{""});
  EXPECT_EQ(m_ui->texts("status"), QStringList{""});
  EXPECT_GE(m_ui->doEventsCount, 1);
}

TEST_F(SplashLine, BackgroundModeShowsOnlyForcedCalls) {
  model::period().Background = -1;
  common::DspSplash("処理中・・・");
  EXPECT_TRUE(m_ui->texts("splash").isEmpty());
  EXPECT_TRUE(m_ui->texts("status").isEmpty());
  // The call that shows nothing still lets pending events run once.
  EXPECT_EQ(m_ui->doEventsCount, 1);
  common::DspSplash("処理中・・・", 0, 0, 0, true);
  EXPECT_EQ(m_ui->texts("splash"), QStringList{"処理中・・・"});
  EXPECT_EQ(m_ui->texts("status"), QStringList{"処理中・・・"});
}

// The splash record does not carry the colours; they are checked through a
// recording subclass.
class ColourUi : public ui::ScriptedUi {
 public:
  ui::SplashRequest last;
  void splash(const ui::SplashRequest& r) override {
    // A closing request has an empty message; skipping it keeps the colours of the last visible
    // splash.
    if (!r.message.isEmpty()) last = r;
    ScriptedUi::splash(r);
  }
};

struct ColourCase {
  long fore, back, wantFore, wantBack;
};
// gtest finds this function through the type's namespace and prints the fields when a case fails,
// instead of the raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
  testsupport::printFields(os, c.fore, c.back, c.wantFore, c.wantBack);
}

class SplashColours : public ::testing::TestWithParam<ColourCase> {};

// 0 asks for the default colour. In the first case the text colour is 0, so the background given,
// 0xFFFFC0, is ignored as well and both defaults apply. A given text colour keeps the background
// it came with, unless that is 0 too.
TEST_P(SplashColours, DefaultTextColourKeepsTheDefaultBackground) {
  const ColourCase& c = GetParam();
  testsupport::resetAllState();
  ColourUi colours;
  ui::install(&colours);
  common::DspSplash("更新中・・・", c.fore, c.back);
  ui::install(nullptr);
  EXPECT_EQ(colours.last.foreColor, c.wantFore);
  EXPECT_EQ(colours.last.backColor, c.wantBack);
}

INSTANTIATE_TEST_SUITE_P(All, SplashColours,
                         ::testing::Values(ColourCase{0, 0xFFFFC0, 0xD000, 0xE0FFE0},
                                           ColourCase{0xFF0000, 0xFFFFC0, 0xFF0000, 0xFFFFC0},
                                           ColourCase{0xFF0000, 0, 0xFF0000, 0xE0FFE0},
                                           ColourCase{0, 0, 0xD000, 0xE0FFE0}));

// The wait runs on the scripted clock, so no real time passes. The second, empty splash record is
// the closing one.
TEST_F(SplashLine, CloseAfterWaitsOnTheClockThenCloses) {
  shell::state().SplashHwnd = 1;  // the window is up
  common::DspSplash("保存しました", 0, 0, 2000);
  EXPECT_EQ(m_ui->clockMs, 2000);
  EXPECT_EQ(m_ui->texts("splash"), (QStringList{"保存しました", ""}));
}

TEST_F(SplashLine, CloseAfterEndsWhenSomeoneElseClosedTheSplash) {
  shell::state().SplashHwnd = 1;
  // Runs while the wait lets events through and clears the handle once 300 ms have passed, as
  // another part of the program might. The wait must then stop before 400 ms instead of going on
  // to 2000, and a closing request is still sent.
  m_ui->onDoEvents = [this] {
    if (m_ui->clockMs >= 300) shell::state().SplashHwnd = 0;
  };
  common::DspSplash("保存しました", 0, 0, 2000);
  EXPECT_LT(m_ui->clockMs, 400);
  EXPECT_EQ(m_ui->texts("splash").last(), "");
}

// 100000 ms does not fit a signed 16-bit count, whose largest value is 32767. The limit is a
// little higher to leave room for the last step of the wait.
TEST_F(SplashLine, CloseAfterIsAtMostA16BitCount) {
  shell::state().SplashHwnd = 1;
  common::DspSplash("保存しました", 0, 0, 100000);
  EXPECT_LE(m_ui->clockMs, 32770);
}

// Opening the boot splash leaves the status line alone; closing it clears the line. Both calls let
// events run once.
TEST_F(SplashLine, BootSplashClosesWithTheStatusLine) {
  common::DspBootSplash("起動中");
  common::DspBootSplash("");
  EXPECT_EQ(m_ui->texts("boot"), (QStringList{"起動中", ""}));
  EXPECT_EQ(m_ui->texts("status"), QStringList{""});
  EXPECT_EQ(m_ui->doEventsCount, 2);
}

class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    // One pixel is 15 twips. The mouse and the screen are given in pixels, while popup sizes and
    // results are in twips.
    m_ui->screen = QSize(1000, 800);  // 15000 x 12000 twips
  }
  void TearDown() override { testsupport::resetAllState(); }
  ui::ScopedScriptedUi m_ui;
};

// 100 pixels are 1500 twips, and the popup starts 10 twips beyond the pointer.
TEST_F(Popup, OpensRightOfAndBelowThePointerWhereItFits) {
  m_ui->mouse = QPoint(100, 100);
  EXPECT_EQ(common::PopupLeft(3000), 1510);
  EXPECT_EQ(common::PopupTop(3000), 1510);
}

// The pointer is at 13500 twips, and 13500 + 3000 is more than the width of 15000, so the popup
// ends 10 twips before the pointer. Vertically, 11250 + 3000 goes past 12000 in the same way.
TEST_F(Popup, OpensLeftOfAndAboveThePointerNearTheEdges) {
  m_ui->mouse = QPoint(900, 750);
  EXPECT_EQ(common::PopupLeft(3000), 13500 - 3000 - 10);
  EXPECT_EQ(common::PopupTop(3000), 11250 - 3000 - 10);
}

// The popup would end exactly on the edge both ways: 12000 + 3000 = 15000 and 9000 + 3000 = 12000.
// Across, touching the edge counts as no room; downwards it still fits.
TEST_F(Popup, ExactBoundaryOpensLeftButBelow) {
  m_ui->mouse = QPoint(800, 600);  // 12000 / 9000 twips
  EXPECT_EQ(common::PopupLeft(3000), 12000 - 3000 - 10);
  EXPECT_EQ(common::PopupTop(3000), 9000 + 10);
}

// The popup point is already in twips, so 4000 gives 4010. Once PopupY is 0 the PopupX still set
// is ignored as well, and both places come from the mouse: 10 pixels are 150 twips, plus 10 gives
// 160.
TEST_F(Popup, UsesThePopupPointOnlyWhenBothAreSet) {
  m_ui->mouse = QPoint(10, 20);
  shell::state().PopupX = 4000;
  shell::state().PopupY = 5000;
  EXPECT_EQ(common::PopupLeft(1000), 4010);
  EXPECT_EQ(common::PopupTop(1000), 5010);
  shell::state().PopupY = 0;
  EXPECT_EQ(common::PopupLeft(1000), 160);
  EXPECT_EQ(common::PopupTop(1000), 310);
}

struct FlagCase {
  int32_t value;
  int shift;  // 0: no shift, colour 15
};
void PrintTo(const FlagCase& c, std::ostream* os) {
  testsupport::printFields(os, c.value, c.shift);
}

class FlagColours : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagColours, OneBitGivesTheColourOfItsShift) {
  testsupport::resetAllState();
  const FlagCase& c = GetParam();
  // Without shift types a shift's colour is the unknown one (12), which
  // differs from the 15 of "no shift".
  EXPECT_EQ(common::FlagColor(c.value), c.shift ? common::GetShiftColorNo(c.shift) : 15);
  // The comparison above would also hold if GetShiftColorNo itself answered 15, so a single bit is
  // checked to differ from "no shift".
  if (c.shift) {
    EXPECT_NE(common::FlagColor(c.value), 15);
  }
}

// 8 is bit 4 and so shift 4, and 1 << 30 is shift 31. 6 has two bits set, 0 has none and -8 is
// negative, so none of these names a single shift.
INSTANTIATE_TEST_SUITE_P(All, FlagColours,
                         ::testing::Values(FlagCase{8, 4}, FlagCase{1, 1}, FlagCase{1 << 30, 31},
                                           FlagCase{6, 0}, FlagCase{0, 0}, FlagCase{-8, 0}));

// A desktop on which the browser cannot be opened.
class NoBrowserUi : public ui::ScriptedUi {
 public:
  // The attempt is recorded through the base class before failure is reported, so opened still
  // lists the address.
  bool openExternal(const QString& target) override {
    ScriptedUi::openExternal(target);
    return false;
  }
};

TEST(OnlineHelp, OpensTheAddressInTheBrowser) {
  ui::ScopedScriptedUi ui;
  common::OpenOnlineHelp("https://example.invalid/help/a.html", "", "");
  EXPECT_EQ(ui->opened, QStringList{"https://example.invalid/help/a.html"});
  EXPECT_TRUE(ui->texts("msgBox").isEmpty());
}

// The message holds a backslash followed by the letter n, which is turned into a real line break.
// When no message is given, the fixed notice brings its own title and the one passed in is not
// used.
TEST(OnlineHelp, WithoutABrowserShowsTheMessageOrTheNotice) {
  NoBrowserUi ui;
  ui::install(&ui);
  common::OpenOnlineHelp("https://example.invalid/", "一行目\\n二行目", "ヘルプ");
  common::OpenOnlineHelp("https://example.invalid/", "", "ヘルプ");
  ui::install(nullptr);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "一行目\r\n二行目");
  EXPECT_EQ(ui.shown[0].title, "ヘルプ");
  EXPECT_EQ(ui.shown[1].text, "インターネットに接続されていないようです。");
  EXPECT_EQ(ui.shown[1].title, "オンラインヘルプ不可");
}

// Pages of the manual: the Conf.txt key "helpbase" joined to the manual's
// folder, opened only as a web address.
struct HelpBaseCase {
  const char* name;
  const char* confLine;  // nullptr: no Conf.txt
  const char* opened;    // "" when the notice shows instead
};
void PrintTo(const HelpBaseCase& c, std::ostream* os) { *os << c.name; }

class HelpPages : public ProgramFolderTest, public ::testing::WithParamInterface<HelpBaseCase> {};

TEST_P(HelpPages, OpenOnlyBelowAWebSite) {
  const HelpBaseCase& c = GetParam();
  // The key stands on the second line of the file, after an unrelated one, so it has to be
  // searched for.
  if (c.confLine) put("Conf.txt", QByteArray("dbdriver=auto\r\n") + c.confLine + "\r\n");
  common::OpenHelpPage("joken_settei/fuka.html");
  if (*c.opened) {
    EXPECT_EQ(m_ui->opened, QStringList{QString::fromUtf8(c.opened)});
    EXPECT_TRUE(m_ui->texts("msgBox").isEmpty());
  } else {
    EXPECT_TRUE(m_ui->opened.isEmpty()) << m_ui->opened.join(' ').toStdString();
    // Stops the test unless there is exactly one message, because the next lines read the first
    // entry.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "インターネットに接続されていないようです。");
    EXPECT_EQ(m_ui->shown[0].title, "オンラインヘルプ不可");
  }
}

// The key is found whatever its case, and blanks around key and value are dropped. The base must
// start with http or https: a file address, a program path or another scheme shows the notice and
// opens nothing. gtest allows just letters, digits and underscores in the names made from these
// cases.
INSTANTIATE_TEST_SUITE_P(
    Bases, HelpPages,
    ::testing::Values(
        HelpBaseCase{
            "Https", "helpbase=https://manual.example.invalid/",
            "https://manual.example.invalid/web_dl/orvalink/orvahelp/joken_settei/fuka.html"},
        HelpBaseCase{"HttpWithBlanksAndCase", " HelpBase = http://manual.example.invalid/site/ ",
                     "http://manual.example.invalid/site/web_dl/orvalink/orvahelp/joken_settei/"
                     "fuka.html"},
        HelpBaseCase{"NoConfFile", nullptr, ""}, HelpBaseCase{"NoKey", "dbpassword=x", ""},
        HelpBaseCase{"AFileAddress", "helpbase=file:///etc/", ""},
        HelpBaseCase{"AProgram", "helpbase=/usr/bin/xterm -e ", ""},
        HelpBaseCase{"AnotherScheme", "helpbase=javascript:alert(1)//", ""}),
    [](const ::testing::TestParamInfo<HelpBaseCase>& info) { return info.param.name; });

class HelpPageWithAConfFile : public ProgramFolderTest,
                              public ::testing::WithParamInterface<testsupport::UnansweringFile> {};

// A Conf.txt that cannot be read, or that is empty, names no site: the
// user is told that, naming the file, not that the computer is offline.
TEST_P(HelpPageWithAConfFile, ThatAnswersNothingSaysSo) {
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path("Conf.txt")));
  common::OpenHelpPage("joken_settei/fuka.html");
  EXPECT_TRUE(m_ui->opened.isEmpty()) << m_ui->opened.join(' ').toStdString();
  const QStringList told = m_ui->texts("msgBox");
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(path("Conf.txt"))) << told[0].toStdString();
  EXPECT_FALSE(told[0].contains("インターネット")) << told[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, HelpPageWithAConfFile,
                         ::testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class HelpPage : public ProgramFolderTest {};

// The address is a valid one, so the notice can come just from the opening that fails. A failure
// scripted through openFailures leaves opened empty, unlike NoBrowserUi, which records the
// attempt.
TEST_F(HelpPage, ThatDoesNotOpenShowsTheNotice) {
  put("Conf.txt", "helpbase=https://manual.example.invalid/\r\n");
  m_ui->openFailures = 1;
  common::OpenHelpPage("faq/faq_index.htm");
  EXPECT_TRUE(m_ui->opened.isEmpty());
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{"インターネットに接続されていないようです。"});
}

}  // namespace
