// シフト表読込 puts back the loaded month's settings, 初期値使用 among them:
// the sample ward with May shown and April stored, 初期値使用 set apart in
// the live settings and in April's kept ones, April loaded from the file
// menu. A load that switches 初期値使用 says so, naming both states, and the
// menu's mark follows; a load that leaves it as it was says nothing of it.

#include <gtest/gtest.h>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"

namespace {

namespace ctl = app::ctl;

struct LoadCase {
  const char* name;
  bool live, april;  // 初期値使用 on before the load, and in April's settings
  const char* said;  // the text that names the switch; "" none
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class MonthLoadSettings : public apptest::SampleWardProgram,
                          public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MonthLoadSettings, SayWhenInitialValuesAreSwitched) {
  const LoadCase& c = GetParam();
  changeSample(QStringLiteral("UPDATE T_基本設定 SET 初期値使用 = %1").arg(c.live ? -1 : 0));
  changeSample(
      QStringLiteral("UPDATE [202604_T_基本設定] SET 初期値使用 = %1").arg(c.april ? -1 : 0));
  startAndOpenTheSample();
  ASSERT_EQ(m_window->menuChecked(ctl::mnuUseInitVal.toString(), -1), c.live);
  m_ui->shown.clear();
  apptest::loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
  ASSERT_EQ(model::period().RosterMonth, 4);
  QStringList told;
  for (const auto& shown : m_ui->shown)
    if (shown.text.contains(QStringLiteral("初期値使用"))) told << shown.title + u'|' + shown.text;
  if (*c.said) {
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(
        told[0].startsWith(QStringLiteral("初期値使用|2026年04月のシフト表を、その月の"
                                          "設定とともに読み込みました。")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.said))) << told[0].toStdString();
  } else {
    EXPECT_EQ(told, QStringList());
  }
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::初期値使用).toBool(), c.april);
  EXPECT_EQ(m_window->menuChecked(ctl::mnuUseInitVal.toString(), -1), c.april);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthLoadSettings,
    ::testing::Values(
        LoadCase{"SwitchedOff", true, false,
                 "「初期値使用」はその月の設定でオフになりました（読み込む前はオン）。"},
        LoadCase{"SwitchedOn", false, true,
                 "「初期値使用」はその月の設定でオンになりました（読み込む前はオフ）。"},
        LoadCase{"KeptOn", true, true, ""}, LoadCase{"KeptOff", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
