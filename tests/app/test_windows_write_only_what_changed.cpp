// A window writes of its own settings only what changed: the stored-months
// window's 「起動時に自動読込」 only when the user changed the tick, and a
// window's size only when the user resized it (compared as the window
// system gives the stored size back: the settings window's stored width of
// 11000 twips comes back as 733 pixels, 10995 twips). Under another
// program's hold a value nobody touched is neither written nor told; a tick
// the user changed is told once, by name, when it cannot be written.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QtTest/QTest>
#include <optional>

#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"
#include "common/cp932.h"
#include "support/damaged_files.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

struct TickCase {
  const char* name;
  bool ticked;  // the user changes the tick before the close
  bool held;    // another program writes the file from before the close
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class StoredMonthsTick : public SampleWardProgram, public testing::WithParamInterface<TickCase> {};

// The window opened from the file menu and closed by its title bar's close
// box.
TEST_P(StoredMonthsTick, IsWrittenOnlyWhenChangedAndToldOnlyThen) {
  const TickCase& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const auto stored = [this] {
    return rows(QStringLiteral("SELECT 最新シフト自動読込 FROM T_設定値"));
  };
  const QStringList before = stored();
  std::optional<testsupport::OtherWriter> other;
  qttest::whenShown<views::frm既存シフト読込>([&](views::frm既存シフト読込* window) {
    qttest::waitTimersFired(window);
    if (c.ticked) QTest::mouseClick(window->chk最新シフト自動読込, Qt::LeftButton);
    m_ui->shown.clear();
    if (c.held) other.emplace(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
    qttest::closeByTitleBar(window);
  });
  m_window->action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
  other.reset();
  const QStringList told = m_ui->texts("msgBox");
  SCOPED_TRACE(told.join(u'\n').toStdString());
  if (c.ticked && c.held) {
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told[0].contains(QStringLiteral("「起動時に自動読込」の設定を保存できませんでした")));
  } else {
    EXPECT_TRUE(told.isEmpty());
  }
  EXPECT_EQ(stored() != before, c.ticked && !c.held);
}

INSTANTIATE_TEST_SUITE_P(Closes, StoredMonthsTick,
                         testing::Values(TickCase{"UntouchedUnderAWrite", false, true},
                                         TickCase{"ChangedUnderAWrite", true, true},
                                         TickCase{"Changed", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using SettingsWindowSize = SampleWardProgram;

// 作成日・動作設定 opened and closed by 閉じる twenty times while another
// program reads the file: its size, never resized, is not written, and the
// log says nothing of it; resized once, it is stored.
TEST_F(SettingsWindowSize, IsWrittenOnlyOnceResized) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const auto logged = [this] {
    return cp932::decode(testsupport::readBytes(m_folder.path(QStringLiteral("log/log.txt"))));
  };
  const auto size = [this] {
    return rows(QStringLiteral("SELECT Width, Height FROM T_書式_画面 WHERE [No] = 5"));
  };
  const QStringList before = size();
  ASSERT_EQ(before, QStringList{QStringLiteral("11000|10000")});
  const auto openAndClose = [this](const std::function<void(QWidget*)>& step) {
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(app::ctl::mnu作成日設定), [&step](settings::frm動作設定* w) {
          step(w);
          QPushButton* close = w->cmdClose[0]->isVisible() ? w->cmdClose[0] : w->cmdClose[1];
          QTest::mouseClick(close, Qt::LeftButton);
        }));
  };
  {
    const testsupport::OtherWriter reader(m_folder.sampleWard(),
                                          "BEGIN; SELECT count(*) FROM T_勤務表");
    for (int round = 0; round < 20; ++round) openAndClose([](QWidget*) {});
  }
  EXPECT_FALSE(logged().contains(QStringLiteral("画面サイズ"))) << logged().toStdString();
  EXPECT_EQ(size(), before);
  openAndClose([](QWidget* w) { w->resize(800, 600); });
  EXPECT_EQ(size(), QStringList{QStringLiteral("12000|9000")});
}

}  // namespace
}  // namespace apptest
