// The program's own bookkeeping that another program keeps out of the file
// (it reads the file while the program would write): the change history
// emptied after a settings window closes, the unavailable days' table
// keyed anew as 個人不可設定 closes. That is logged, never told as the
// user's failure: no box names it, the window closes, and what the user
// changed stands; the bookkeeping is done at a later chance.

#include <gtest/gtest.h>

#include <optional>

#include "app/sample_ward_fixture.h"
#include "common/cp932.h"
#include "conditions/unavail_window.h"
#include "db/stored_rosters.h"
#include "support/damaged_files.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

using BookkeepingKeptOut = SampleWardProgram;

// An editor's save recorded in the change history; June picked on the dates
// tab of 各種設定 (the file's period at once); another program begins to
// read the file just before 閉じる, so that the reload after the window
// reads well and every write after it waits in vain.
TEST_F(BookkeepingKeptOut, TheChangeHistoryNotEmptiedAfterAPeriodChangeIsLoggedNotTold) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  db::WriteUpdateHistory(QStringLiteral("T_名簿"));
  std::optional<testsupport::OtherWriter> reader;
  size_t shownAtClose = 0;
  pickMonth(6, {}, [&] {
    shownAtClose = m_ui->shown.size();
    reader.emplace(m_folder.sampleWard(), "BEGIN; SELECT count(*) FROM T_名簿");
  });
  qttest::settle();
  reader.reset();
  EXPECT_EQ(model::period().RosterMonth, 6);
  for (size_t i = shownAtClose; i < m_ui->shown.size(); ++i) {
    const ui::ScriptedUi::Shown& s = m_ui->shown[i];
    if (s.kind != u"msgBox" && s.kind != u"messageWindow") continue;
    SCOPED_TRACE(s.title.toStdString() + " | " + s.text.toStdString());
    EXPECT_FALSE(s.text.contains(QStringLiteral("更新履歴")));
    EXPECT_NE(s.title, QStringLiteral("テーブル／クエリオープンエラー"));
    // Nothing told as a bare error of the database.
    EXPECT_FALSE(s.text.startsWith(u'-') || s.text.front().isDigit());
  }
  EXPECT_TRUE(cp932::decode(testsupport::readBytes(m_folder.path(QStringLiteral("log/log.txt"))))
                  .contains(QStringLiteral("更新履歴")));
}

// The shipped ward has never saved its unavailable days in the window's own
// keying (不可_NUM_FLAG 0): キャンセル keys them anew. Another program reads
// the file the first time: the window closes at once, nothing told; the
// second time, nobody holds the file and the table is keyed.
TEST_F(BookkeepingKeptOut, TheUnavailableDaysKeyedAnewAtCancelWaitForTheNextClose) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const auto flag = [] { return db::GetDt(db::keys::T_基本設定::不可_NUM_FLAG).toLong(); };
  ASSERT_EQ(flag(), 0);
  const auto cancel = [this](bool whileRead) {
    std::optional<testsupport::OtherWriter> reader;
    bool closed = false;
    EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
        m_window->action(app::ctl::mnu不可勤務), [&](conditions::frm不可勤務* window) {
          m_ui->shown.clear();
          if (whileRead)
            reader.emplace(m_folder.sampleWard(), "BEGIN; SELECT count(*) FROM T_勤務表");
          QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
          closed = !window->isVisible();
          EXPECT_TRUE(m_ui->shown.empty()) << m_ui->shown.front().text.toStdString();
        }));
    EXPECT_TRUE(closed) << "the window closed at once";
  };
  cancel(true);
  EXPECT_EQ(flag(), 0) << "kept out";
  EXPECT_TRUE(cp932::decode(testsupport::readBytes(m_folder.path(QStringLiteral("log/log.txt"))))
                  .contains(QStringLiteral("不可勤務表の番号の付け直しをしていません")));
  cancel(false);
  EXPECT_EQ(flag(), 1) << "keyed at the next closing";
}

}  // namespace
}  // namespace apptest
