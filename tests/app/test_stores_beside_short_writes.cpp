// シフト表保存 while another program writes T_勤務表 row by row, a short
// write in autocommit after another, 40 rounds: a store that fails is
// undone whole and told in one box in words, which says that another
// program was writing the file and to try again once it has written, and
// no other box (the open error box of a read inside the store, 「データの
// 追加に失敗しました！」) tells the same failure; a store that goes through
// is told done and the file holds the roster.

#include <gtest/gtest.h>

#include "app/period_pick_steps.h"
#include "app/sample_ward_fixture.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

// May's stored days in the file, "ID|日付|勤務No" in order.
QStringList storedMay(const QString& path) {
  return fileRows(path,
                  "SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= '2026-05-01' "
                  "And 日付 <= '2026-05-31' ORDER BY 日付, ID");
}

class StoreBesideShortWrites : public SampleWardProgram {
 protected:
  // The roster's days, as storedMay lists them, sorted.
  static QStringList shownMay() {
    QStringList rows;
    for (const auto& [key, shift] : shownDays())
      rows << QStringLiteral("%1|2026-05-%2|%3")
                  .arg(key.first)
                  .arg(key.second, 2, 10, QLatin1Char('0'))
                  .arg(shift);
    rows.sort();
    return rows;
  }
};

TEST_F(StoreBesideShortWrites, EveryFailedStoreIsOneBoxInWords) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const QString ward = m_folder.sampleWard();
  int failed = 0;
  for (unsigned round = 1; round <= 40; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // A roster of its own each round, so that the store rewrites the days.
    create();
    const QStringList before = storedMay(ward);
    const QStringList shown = shownMay();
    {
      testsupport::OtherProcessWritingOften other(ward, round, testsupport::kStoredDaysRowByRow);
      m_ui->shown.clear();
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
      m_window->action(app::ctl::mnuシフト表保存)->trigger();
      qttest::settle();
      m_ui->msgBoxAnswers.clear();
    }
    QStringList told;
    for (const ui::ScriptedUi::Shown& s : m_ui->shown)
      if (s.kind == u"msgBox" && (s.style & 7) == ui::vbOKOnly) told << s.title + u'|' + s.text;
    SCOPED_TRACE(told.join(u'\n').toStdString());
    ASSERT_EQ(told.size(), 1);
    if (told[0] == u"保存|保存完了！") {
      QStringList stored = storedMay(ward);
      stored.sort();
      EXPECT_EQ(stored, shown);
      continue;
    }
    ++failed;
    EXPECT_TRUE(told[0].contains(QStringLiteral("ほかのプログラムがこのファイルに書き込み中")));
    EXPECT_TRUE(told[0].contains(QStringLiteral("書き込みが終わってから、もう一度")));
    EXPECT_FALSE(told[0].contains(QStringLiteral("復元")));
    EXPECT_EQ(storedMay(ward), before);
  }
  RecordProperty("failedStores", failed);
}

}  // namespace
}  // namespace apptest
