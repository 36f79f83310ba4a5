// What the box of a creation whose load another program's write broke off
// advises, followed as a user follows it: the roster created before, not
// yet stored, is still on the screen, and the way named first to read again
// keeps it, so that it can then be stored as it is shown.

#include <gtest/gtest.h>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "model/period_load.h"
#include "support/failed_loads.h"

namespace apptest {
namespace {

namespace ctl = app::ctl;

using UnsavedRosterAfterAFailedCreation = SampleWardProgram;

TEST_F(UnsavedRosterAfterAFailedCreation, IsKeptByTheWayTheBoxNamesFirst) {
  startAndOpenTheSample();
  create();
  const QStringList created = dayCells();
  const QStringList storedBefore =
      testsupport::tableRows(m_folder.sampleWard(), {QStringLiteral("T_勤務表")});
  m_ui->shown.clear();
  {
    testsupport::FailingLoad failing(testsupport::LoadFailure::HeldDuringLoad,
                                     m_folder.sampleWard(), QStringLiteral("Q_勤務表"));
    create();
  }
  const QString title = model::FailedPeriodLoad();
  ASSERT_NE(title, QString());
  QString advice;
  for (const auto& box : m_ui->shown)
    if (box.kind == u"msgBox" && box.title == title) advice = box.text;
  const qsizetype keeps = advice.indexOf(QStringLiteral("［オプション］→［強制更新］"));
  const qsizetype replaces = advice.indexOf(QStringLiteral("［ファイル］→［シフト表読込］"));
  ASSERT_GE(keeps, 0) << advice.toStdString();
  EXPECT_GT(replaces, keeps) << advice.toStdString();
  EXPECT_EQ(dayCells(), created);

  // The other program done: 強制更新, as advised first.
  m_ui->shown.clear();
  m_window->action(ctl::mnu強制情報更新)->trigger();
  qttest::settle();
  EXPECT_EQ(model::FailedPeriodLoad(), QString());
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList());
  EXPECT_EQ(dayCells(), created);

  const QStringList titles = storeByMenu();
  EXPECT_FALSE(titles.contains(QStringLiteral("保存できません")))
      << titles.join(u' ').toStdString();
  EXPECT_NE(testsupport::tableRows(m_folder.sampleWard(), {QStringLiteral("T_勤務表")}),
            storedBefore);
  EXPECT_EQ(dayCells(), created);
}

}  // namespace
}  // namespace apptest
