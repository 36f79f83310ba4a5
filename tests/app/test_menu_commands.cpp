// The check, adjustment, tool and debug items of the control window, its
// log items and the version window.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "app/about_window.h"
#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/control_window.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "qtui/msg_box_window.h"
#include "reports/website_dialog.h"
#include "shell/check_menu.h"
#include "support/period_db_fixture.h"
#include "views/optimize_weights_window.h"

namespace {

using namespace Qt::StringLiterals;
using app::frm勤務管理;
namespace ctl = app::ctl;
namespace keys = db::keys;

// The window on the fixture period; its busy states and window orders are
// recorded.
class MenuCommands : public testsupport::PeriodDb {
 protected:
  // A fatal assertion in the base SetUp only returns from that function, so the check stops the
  // loading and the window from running on a half-built period. The recorder is installed last,
  // once the window exists, so what the tests read in it comes from later steps.
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load(true);
    w = std::make_unique<frm勤務管理>();
    ui::installControlWindow(&control);
  }
  // Undone in the reverse order: the installed pointer is cleared while the recorder still exists,
  // and the window is destroyed before the base takes down what the window was built on.
  void TearDown() override {
    ui::installControlWindow(nullptr);
    w.reset();
    PeriodDb::TearDown();
  }
  QStringList shown(const QString& kind) { return m_ui->texts(kind); }

  std::unique_ptr<frm勤務管理> w;
  // Held by value and installed by address, so it has to stay in place until TearDown has put
  // nullptr there.
  ui::HeadlessControlWindow control;
};

TEST_F(MenuCommands, RunLogsShowOnlyWhenTheyHoldSomething) {
  const struct {
    const char* name;
    QStringView item;
    QString file;
    QString content;  // null: no file
    bool shows;
  } cases[] = {
      {"result log missing", ctl::mnu実行結果ログ表示, u"log_result.txt"_s, QString(), false},
      {"result log empty", ctl::mnu実行結果ログ表示, u"log_result.txt"_s, u""_s, false},
      {"result log", ctl::mnu実行結果ログ表示, u"log_result.txt"_s, u"結果\r\n"_s, true},
      {"warning log missing", ctl::mnu実行結果注意ログ表示, u"log_warning.txt"_s, QString(), false},
      {"warning log empty", ctl::mnu実行結果注意ログ表示, u"log_warning.txt"_s, u""_s, false},
      {"warning log", ctl::mnu実行結果注意ログ表示, u"log_warning.txt"_s, u"注意\r\n"_s, true},
      // The viewer tells of a missing file itself.
      {"analysis log missing", ctl::mnu設定条件値ログ表示, u"log_analyze.txt"_s, QString(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = common::logFolder() + u'/' + c.file;
    // Each case starts without the file, so that one written by the case before, such as the empty
    // result log, can't stand in for a missing one.
    QFile::remove(path);
    // A null QString and u""_s differ here: null leaves the file absent, while the empty literal
    // is not null and writes a file of zero length.
    if (!c.content.isNull()) {
      // write answers with an error text, so an empty answer means the file was written.
      ASSERT_EQ(textfile::write(path, c.content), QString());
    }
    m_ui->shown.clear();
    w->click(c.item);
    // Any request to the user counts as showing, whatever its kind, which is why the analysis log
    // is expected to show even when its file is missing.
    EXPECT_EQ(!m_ui->shown.empty(), c.shows);
  }
}

TEST_F(MenuCommands, ChecksThatNameItTakeTheWindowOrderAfterwards) {
  const struct {
    QStringView item;
    int orders;
  } cases[] = {
      {ctl::mnuChkYoin, 0},      {ctl::mnuChkWorkLowLimit, 1}, {ctl::mnuChkDayOnCnt, 1},
      {ctl::mnuChkDayOffCnt, 1}, {ctl::mnuChkKinsiPattern, 1}, {ctl::mnuHissuMember, 1},
      {ctl::mnuChkFlexYoin, 0},  {ctl::mnuAdjDayOffCnt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.toString().toStdString());
    // The recorder collects over the whole test, so it is emptied for each item; otherwise the
    // second item would be charged with the orders of the first.
    control.orders.clear();
    w->click(c.item);
    EXPECT_EQ(control.orders.size(), c.orders);
  }
}

TEST_F(MenuCommands, FlexAdjustmentTakesTheBusyStateOnlyForSomethingToDo) {
  db::SetDt(keys::T_基本設定::フレックス試行回数, 1);
  // One member with shift 1 every day.
  const QString everyDay = QStringList(30, u"1"_s).join(u'\t');
  const struct {
    const char* name;
    QString condition;
    QList<bool> busy;
  } cases[] = {
      {"every condition met", QString(), {}},
      {"a condition unmet on the empty roster", everyDay + u"\r\n"_s + everyDay, {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unmet condition is two lines of thirty tab-separated 1s, parted by CR LF; the met case
    // stores a null text, which asks for nothing.
    db::SetDt(keys::T_基本設定::個人条件_フレックス要員_1, c.condition);
    control.busyModes.clear();
    m_ui->shown.clear();
    w->click(ctl::mnuFlexYoin);
    // The whole sequence is compared: {true, false} is one entry into the busy state and one exit,
    // in that order, and an empty list means it was never touched.
    EXPECT_EQ(control.busyModes, c.busy);
    // With nothing to adjust, the last thing shown must be the box saying so. The other case
    // leaves its closing message unchecked.
    if (c.busy.isEmpty()) {
      ASSERT_FALSE(m_ui->shown.empty());
      EXPECT_EQ(m_ui->shown.back().kind, u"msgBox"_s);
      EXPECT_EQ(m_ui->shown.back().text, u"不足無し"_s);
    }
  }
}

TEST_F(MenuCommands, GroupLowerLimitsTellTheOutcomeAndKeepBackground) {
  // A single attempt, which is why the progress text checked at the end reads 1/1.
  db::SetDt(keys::T_基本設定::勤務下限Grp試行回数, 1);
  // Switched on before any click, so that the check in the loop can tell whether the adjustment
  // left the background state on.
  db::SetDt(keys::T_設定値::バックグラウンド, true);
  const struct {
    const char* name;
    QString limits;
    QString closing;
  } cases[] = {
      {"no limits", QString(), u"処理完了"_s},
      {"forty nights in thirty days", u"夜\t2\t40"_s, u"処理完了 - 不成功"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forty nights can't fit into thirty days, so the second case has to end as unsuccessful
    // however the attempt goes; without limits the run simply completes.
    db::SetDt(keys::T_基本設定::個人条件_勤務回数下限, c.limits);
    control.busyModes.clear();
    control.orders.clear();
    m_ui->shown.clear();
    w->click(ctl::mnuDebugMinKinmuModefyGrp);
    ASSERT_FALSE(m_ui->shown.empty());
    EXPECT_EQ(m_ui->shown.back().kind, u"msgBox"_s);
    EXPECT_EQ(m_ui->shown.back().text, c.closing);
    // Unlike the flex adjustment, this item goes busy and back even when no limit is set.
    EXPECT_EQ(control.busyModes, (QList<bool>{true, false}));
    EXPECT_EQ(control.orders.size(), 1);
    EXPECT_NE(model::period().Background, 0);
  }
  // The adjustment ran with the progress line shown.
  EXPECT_TRUE(shown(u"splash"_s).contains(u"勤務回数下限_Grp 調整中・・・・1/1"_s));
}

TEST_F(MenuCommands, OptimiserItemsHandTheirIndexToTheLauncher) {
  for (int index = 0; index <= 2; ++index) {
    SCOPED_TRACE(index);
    // Emptied each round, so that an index left by the previous round can't be taken for this
    // one's.
    shell::state().MsgBoxBuf = QString();
    m_ui->shown.clear();
    // -1 is none of the indexes tried, so a launcher that never appears fails the comparison
    // below.
    long seenByLauncher = -1;
    // Registered before the click, because the launcher appears during it. The buffer is read at
    // that moment, and closing the launcher lets the test go on.
    qttest::whenShown<views::frm最適化荷重設定>([&](views::frm最適化荷重設定* launcher) {
      seenByLauncher = shell::state().MsgBoxBuf.toLong();
      launcher->close();
    });
    w->click(ctl::mnuOptimize, index);
    EXPECT_EQ(seenByLauncher, index);
  }
}

TEST_F(MenuCommands, WebSiteItemOpensTheDialogAndWaitsForIt) {
  bool opened = false;
  qttest::whenShown<reports::frm公開用HTML作成>([&](reports::frm公開用HTML作成* dialog) {
    opened = true;
    dialog->close();
  });
  w->click(ctl::mnuCreateHtml);
  // Checked straight after the click with no settling in between, so the dialog must have been
  // shown and closed before click returned.
  EXPECT_TRUE(opened);
  EXPECT_TRUE(shown(u"msgBox"_s).isEmpty());
}

TEST_F(MenuCommands, MemoryDumpAndRestRunTableInTheirWindows) {
  const struct {
    QStringView item;
    QString title;
    QSize size;
    long mode;
  } cases[] = {
      {ctl::mnuDebugMemoryDump, u"Tessaly"_s, {1000, 400}, -1},
      {ctl::mnuChkConsHolidays, u"連休個数一覧"_s, {600, 500}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    m_ui->shown.clear();
    w->click(c.item);
    ASSERT_EQ(shown(u"messageWindow"_s).size(), 1);
    // The request packs title, text mode and text into one string, which is split here; the window
    // size is recorded beside it, not in it.
    const common::MsgBoxParam p = common::splitMsgBoxParam(m_ui->shown.back().text);
    EXPECT_EQ(p.title, c.title);
    EXPECT_EQ(p.textMode, c.mode);
    EXPECT_EQ(m_ui->shown.back().size, c.size);
    EXPECT_FALSE(p.text.isEmpty());
  }
}

// The version window, on its own.
class VersionWindow : public ::testing::Test {
 protected:
  ui::ScopedScriptedUi m_ui;
};

TEST_F(VersionWindow, ShowsTitleVersionAndDescription) {
  app::frmAbout about;
  EXPECT_EQ(about.windowTitle(), u"Tessalyのバージョン情報"_s);
  EXPECT_EQ(about.lblTitle->text(), u"Tessaly"_s);
  EXPECT_EQ(about.lblVersion->text(), u"バージョン 1.0.0"_s);
  EXPECT_EQ(about.lblDescription->text(), u"簡単な操作で最適な勤務シフト表を自動作成\r\n\r\n"_s);
  EXPECT_EQ(about.lblDisclaimer->text(), QString());
  EXPECT_EQ(about.Label1->text(), u"Web："_s);
  EXPECT_EQ(about.Label2->text(), u"E-Mail："_s);
  EXPECT_EQ(about.cmdOK->text(), u"OK"_s);
  EXPECT_EQ(about.cmdSysInfo->text(), u"ｼｽﾃﾑ情報(&S)..."_s);
  EXPECT_EQ(about.size(), QSize(382, 237));
  about.show();
  qttest::settle();
  const QImage shot = about.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  qttest::saveShot(shot, u"about"_s);
}

TEST_F(VersionWindow, EnterAndEscPressOk) {
  // A new window for each key, since the first key already closes the one it is sent to.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    app::frmAbout about;
    about.show();
    qttest::settle();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // The key goes to the widget with the focus, or to the window itself if none has it. sendEvent
    // delivers at once, so the result can be read on the next line.
    QApplication::sendEvent(about.focusWidget() ? about.focusWidget() : &about, &press);
    EXPECT_FALSE(about.isVisible());
    // A QDialog rejects on Esc by default; here Esc has to end as OK does.
    EXPECT_EQ(about.result(), QDialog::Accepted);
  }
}

TEST_F(VersionWindow, MailLabelOpensAMailAddress) {
  const std::pair<QString, QString> cases[] = {
      {u"x@example.org"_s, u"mailto:x@example.org"_s},
      {u"MailTo:x"_s, u"MailTo:x"_s},
      {u"mailto:y@example.org"_s, u"mailto:y@example.org"_s},
      {u"mail:x"_s, u"mailto:mail:x"_s},
  };
  // The prefix is added unless the text already starts with it in any letter case: "MailTo:x"
  // stays as it is, while "mail:x" merely resembles it and becomes "mailto:mail:x".
  for (const auto& [text, opened] : cases) EXPECT_EQ(app::mailAddressToOpen(text), opened);

  app::frmAbout about;
  // A release without a press before it is enough for both labels. The held buttons are NoButton,
  // as Qt reports the state after the release.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(about.lblEmail, &release);
  QApplication::sendEvent(about.lblWeb, &release);
  // The order matters: the mail label was released first, so its address comes first.
  EXPECT_EQ(m_ui->opened, (QStringList{u"mailto:"_s + QString::fromUtf16(app::kMailAddress),
                                       QString::fromUtf16(app::kWebAddress)}));
}

TEST_F(VersionWindow, WebLabelOpensOnlyAWebAddress) {
  app::frmAbout about;
  const std::pair<QString, bool> cases[] = {
      {u"https://a.example.org/"_s, true},
      {u"HTTP://a.example.org/"_s, true},
      {u"file:///etc/passwd"_s, false},
      {u"/usr/bin/xterm"_s, false},
  };
  for (const auto& [address, opens] : cases) {
    SCOPED_TRACE(address.toStdString());
    m_ui->opened.clear();
    about.lblWeb->setText(address);
    about.lblWeb_Click();
    EXPECT_EQ(m_ui->opened, opens ? QStringList{address} : QStringList());
  }
}

TEST_F(VersionWindow, SystemInformationIsNotAvailable) {
  app::frmAbout about;
  // Filled beforehand, so that the check below proves the failed lookup empties the value and
  // doesn't just leave it alone.
  QString value = u"left"_s;
  EXPECT_FALSE(
      about.GetKeyValue(0, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, value));
  EXPECT_EQ(value, QString());
  about.cmdSysInfo->click();
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].text, u"現時点ではｼｽﾃﾑ情報を使用できません"_s);
  // Compared as a whole, so any further style bit would fail too.
  EXPECT_EQ(m_ui->shown[0].style, ui::vbOKOnly | ui::vbSystemModal);
  EXPECT_TRUE(m_ui->opened.isEmpty());
}

// A report in the program's message window, as the user sees it.
TEST_F(MenuCommands, AReportWindowCanBeGrabbed) {
  model::ChkDayOffCnt();
  const QStringList requests = shown(u"messageWindow"_s);
  ASSERT_EQ(requests.size(), 1);
  // The recorded request is fed to the real message window, at the size recorded with it, because
  // the scripted interface only notes requests and draws nothing to grab.
  qtui::MsgBoxWindow window(requests[0]);
  window.resize(m_ui->shown.back().size);
  window.show();
  qttest::settle();
  const QImage shot = window.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  qttest::saveShot(shot, u"rest-run-report"_s);
}

}  // namespace
