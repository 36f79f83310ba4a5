// The condition windows in the table of windows whose load fails.

#include "app/control_names.h"
#include "app/failed_read_windows.h"
#include "conditions/reserve_window.h"

namespace apptest {
namespace {

// Opens the window of type W by the control window's button `button`.
template <typename W>
auto byButton(QStringView button) {
  return [button = button.toString()](SampleWardProgram& program,
                                      const std::function<void(QWidget*)>& use) {
    qttest::whenShown<W>([use](W* window) {
      qttest::waitTimersFired(window);
      use(window);
    });
    program.controlWindow().button(button)->click();
    qttest::settle();
  };
}

const std::vector<FailedLoadWindow> kWindows = {
    {"ReserveWindow",
     QStringLiteral("Q_予約"),
     {QStringLiteral("T_Work_予約"), QStringLiteral("T_Work_予定休み数")},
     byButton<conditions::frm予約勤務>(app::ctl::cmd個人予約設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
};

INSTANTIATE_TEST_SUITE_P(ConditionWindows, WindowWhoseLoadFails,
                         testing::ValuesIn(failedLoadCases(kWindows)), failedLoadCaseName);

}  // namespace
}  // namespace apptest
