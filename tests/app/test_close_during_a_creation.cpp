// The window system's request to close the control window or the roster
// window (the title bar's close box) while シフト表作成 runs, on the sample
// ward's May created and stored, 作成開始日 16: with 佐々木's 3rd picked
// 早 by hand (not stored) or nothing typed. The program asks whether to
// stop the run. 「いいえ」: the run goes on to its end and nothing closes.
// 「はい」: the run stops, then the close runs as 閉じる runs, whichever
// window was asked: 保存確認 where the roster is unsaved (はい stores it),
// and the program ends. The typing is on the roster after the run, and
// read back from the file once stored.

#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "generator/generator_state.h"

namespace {

enum class Target { ControlWindow, RosterWindow };

struct CloseCase {
  const char* name;
  bool typed;
  Target target;
  int answer;  // to 「実行中」
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

constexpr int kDay = 3;

class CloseDuringACreation : public apptest::SampleWardProgram,
                             public testing::WithParamInterface<CloseCase> {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    common::setEndProgramHook([this](int code) { m_ends << code; });
  }
  // 佐々木's day as the roster shows it.
  static QString typedDay() { return cell(13, kDay); }
  static QString storedDay() {
    return rows(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = 113 AND 日付 = "
                               "#2026/05/03#"))
        .value(0);
  }

  QList<int> m_ends;
};

TEST_P(CloseDuringACreation, StopsTheRunOnlyWhenTheUserSaysSoAndKeepsTheTyping) {
  const CloseCase& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  create();
  storeByMenu();
  chooseCreationStartDay(16);
  const QPointer<views::frmMain> roster = rosterWindow();
  ASSERT_TRUE(roster);
  ASSERT_EQ(sheet().text(sheet().fixedRows() + 12, 0), "113");
  const QString before = typedDay();
  QString typed = before;
  if (c.typed) {
    typed = before == u"早" ? QStringLiteral("遅") : QStringLiteral("早");
    pickIntoViewCell(roster->picSheet->flxSheet, sheet().fixedRows() + 12,
                     sheet().fixedCols() + kDay - 1, typed);
    ASSERT_NE(shell::state().ShiftUnsaved, 0);
  }
  const QString stored = storedDay();

  // The close box pressed once the run is under way; the questions of the
  // run and of the close answered as the user would.
  QWidget* target = c.target == Target::ControlWindow ? static_cast<QWidget*>(m_window.get())
                                                      : static_cast<QWidget*>(roster.data());
  bool pressed = false, ranOn = false;
  m_ui->onDoEvents = [&] {
    if (pressed || !generator::state().InCreationRun) return;
    pressed = true;
    qttest::closeByTitleBar(target);
    ranOn = generator::state().InCreationRun;
  };
  m_ui->onMsgBox = [&](const ui::ScriptedUi::Shown& box) {
    if (box.title == u"実行中") m_ui->msgBoxAnswers.push_front(c.answer);
    if (box.title == u"保存確認") m_ui->msgBoxAnswers.push_front(ui::vbYes);
    if (box.title == u"既存データあり") m_ui->msgBoxAnswers.push_front(ui::vbOK);
  };
  m_ui->shown.clear();
  m_window->button(app::ctl::cmd勤務表作成)->click();
  qttest::settle();
  m_ui->onDoEvents = nullptr;
  m_ui->onMsgBox = nullptr;
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(ranOn) << "the close ended nothing at once";
  const QStringList titles = m_ui->titles(QStringLiteral("msgBox"));
  EXPECT_TRUE(titles.contains(u"実行中")) << titles.join(u',').toStdString();
  EXPECT_EQ(typedDay(), typed) << "the typing stays";

  const bool stops = c.answer == ui::vbYes;
  const QStringList windows = m_ui->texts(QStringLiteral("messageWindow"));
  EXPECT_EQ(std::any_of(windows.begin(), windows.end(),
                        [](const QString& w) { return w.contains(u"作成完了"); }),
            !stops)
      << "the run finishes only when it goes on";
  EXPECT_EQ(shell::state().StopFlag, 0);
  if (!stops) {
    EXPECT_EQ(m_ends, QList<int>{});
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(roster && roster->isVisible());
    EXPECT_FALSE(titles.contains(u"保存確認"));
    EXPECT_EQ(storedDay(), stored);
    return;
  }
  // The close, once the run has stopped: the program ends, having asked to
  // store what is unsaved.
  EXPECT_EQ(m_ends, QList<int>{0});
  if (c.typed) {
    EXPECT_TRUE(titles.contains(u"保存確認")) << titles.join(u',').toStdString();
  }
  EXPECT_EQ(storedDay(), c.typed ? QString::number(common::GetShiftNoFromAbbr(typed)) : stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDuringACreation,
    testing::Values(
        CloseCase{"Typed_ControlWindow_GoesOn", true, Target::ControlWindow, ui::vbNo},
        CloseCase{"Typed_ControlWindow_Stops", true, Target::ControlWindow, ui::vbYes},
        CloseCase{"Typed_RosterWindow_GoesOn", true, Target::RosterWindow, ui::vbNo},
        CloseCase{"Typed_RosterWindow_Stops", true, Target::RosterWindow, ui::vbYes},
        CloseCase{"NothingTyped_ControlWindow_GoesOn", false, Target::ControlWindow, ui::vbNo},
        CloseCase{"NothingTyped_ControlWindow_Stops", false, Target::ControlWindow, ui::vbYes},
        CloseCase{"NothingTyped_RosterWindow_GoesOn", false, Target::RosterWindow, ui::vbNo},
        CloseCase{"NothingTyped_RosterWindow_Stops", false, Target::RosterWindow, ui::vbYes}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
