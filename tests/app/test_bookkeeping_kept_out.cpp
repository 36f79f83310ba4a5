// The program's own bookkeeping that another program keeps out of the file
// (it reads the file while the program would write): the change history
// emptied after a settings window closes. That is logged, never told as the
// user's failure: no box names it, and what the user changed stands.

#include <gtest/gtest.h>

#include <optional>

#include "app/sample_ward_fixture.h"
#include "common/cp932.h"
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

}  // namespace
}  // namespace apptest
