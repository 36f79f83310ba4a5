// The allocation method chosen from the menu, and the menu marks reset after
// all data has been initialised.

#include "common/control_window.h"
#include "db/alloc_method.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"

namespace {

using testdb::FirstDb;

// Adds a control window without a display to the first-database fixture, so that menu marks can be
// read back.
class AllocMethod : public FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    // Installed after the base set-up, since that resets the program's state.
    ui::installControlWindow(&m_window);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is taken back before the
    // window is destroyed.
    ui::installControlWindow(nullptr);
    FirstDb::TearDown();
  }
  bool checked(const QString& menu, int index) const { return m_window.menuChecked(menu, index); }
  QString storedMode() {
    return db::GetDt(QStringLiteral("T_基本設定"), QStringLiteral("確保優先")).toString();
  }
  ui::HeadlessControlWindow m_window;
};

TEST_F(AllocMethod, ChoosingAMethodMarksOneItemStoresItAndExplainsIt) {
  const QString menu = QString::fromUtf16(db::kAllocMenu);
  struct Case {
    int mode;
    const char16_t* title;
  } cases[] = {{0, u"単勤単休最少化（高）"}, {1, u"単勤単休最少化（低）"}, {2, u"確保優先"}};
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of one below covers this call alone.
    m_ui->shown.clear();
    db::SetAllocMethod(c.mode, false);
    // All three items are checked, which also proves that the mark of the previous case is gone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(checked(menu, i), i == c.mode) << c.mode;
    EXPECT_EQ(model::period().KakuhoPriority, c.mode);
    EXPECT_EQ(storedMode(), QString::number(c.mode));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].title, QString::fromUtf16(c.title));
  }
  // After the loop the list still holds the message of the last case, method 2.
  EXPECT_EQ(m_ui->shown[0].text, QStringLiteral("要員確保を最優先にして、シフト表を作成します。"));
}

TEST_F(AllocMethod, ResetClearsTheMarksAndSetsMethodTwoQuietly) {
  db::SetDt(QStringLiteral("T_設定値"), QStringLiteral("バックグラウンド"), true);
  for (const char* menu : {"mnuBackGround", "mnuBestShift", "mnuNoRandomize"})
    m_window.setMenuChecked(QString::fromLatin1(menu), -1, true);
  // Starting from method 0 makes the move to 2 a real change, in the marks and in the stored
  // value.
  db::SetAllocMethod(0, true);
  // Drops anything shown during the preparation, so the final check concerns the reset only.
  m_ui->shown.clear();

  db::ResetMenuChecks();

  for (const char* menu : {"mnuBackGround", "mnuBestShift", "mnuNoRandomize"})
    EXPECT_FALSE(checked(QString::fromLatin1(menu), -1)) << menu;
  EXPECT_TRUE(checked(QString::fromUtf16(db::kAllocMenu), 2));
  EXPECT_FALSE(checked(QString::fromUtf16(db::kAllocMenu), 0));
  EXPECT_EQ(storedMode(), QStringLiteral("2"));
  EXPECT_TRUE(m_ui->shown.empty());
  // The options behind the menus keep their stored values.
  EXPECT_TRUE(db::GetDt(QStringLiteral("T_設定値"), QStringLiteral("バックグラウンド")).toBool());
}

}  // namespace
