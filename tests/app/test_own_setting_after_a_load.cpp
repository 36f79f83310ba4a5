// シフト表読込 of April commits; the stored-months window then stores its
// check box 「起動時に自動読込」, which the user ticked before 読み込み, as it
// closes, and that write meets another program's write. The month loaded
// stays loaded and is not called "not done": one box says that the check
// box's setting could not be stored, and the file holds April.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <optional>

#include "app/period_pick_steps.h"
#include "app/stored_month_steps.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

using OwnSettingAfterALoad = SampleWardProgram;

TEST_F(OwnSettingAfterALoad, IsToldAsWhatItIsAndTheMonthStaysLoaded) {
  // April was kept with 初期値使用 the other way round: its notice comes
  // once the load is the file's, before the window stores its check box.
  changeSample(QStringLiteral(
      "UPDATE [202604_T_基本設定] SET 初期値使用 = CASE WHEN 初期値使用 = 0 THEN -1 ELSE 0 END"));
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  m_ui->shown.clear();
  std::optional<testsupport::OtherWriter> other;
  m_ui->onMsgBox = [&](const ui::ScriptedUi::Shown& box) {
    if (box.title == u"初期値使用" && !other)
      other.emplace(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
  };
  loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"), [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* window = dynamic_cast<views::frm既存シフト読込*>(top);
          window && window->isVisible())
        QTest::mouseClick(window->chk最新シフト自動読込, Qt::LeftButton);
  });
  m_ui->onMsgBox = nullptr;
  ASSERT_TRUE(other.has_value()) << "the notice of 初期値使用";
  other.reset();
  qttest::settle();
  const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
  SCOPED_TRACE(told.join(u'\n').toStdString());
  EXPECT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(fileRows(m_folder.sampleWard(), "SELECT 作成年, 作成月 FROM T_PrimeData"),
            QStringList{QStringLiteral("2026|4")});
  EXPECT_EQ(told.filter(QStringLiteral("「起動時に自動読込」の設定を保存できませんでした")).size(),
            1);
  EXPECT_TRUE(told.filter(QStringLiteral("完了していません")).isEmpty());
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")).count(QStringLiteral("シフト表読込")), 0);
}

}  // namespace
}  // namespace apptest
