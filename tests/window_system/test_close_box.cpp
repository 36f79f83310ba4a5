// The close box of the control window and of the roster window, pressed
// through the window system on the sample ward (May created and stored):
// with nothing running and nothing unsaved, with a cell of the roster
// picked by hand, and with entries of 前期勤務 typed on two rows (101 and
// 113). Each asks what 閉じる asks, box for box, and never 「実行中」;
// キャンセル keeps the program, the roster's cells and the entries; はい
// stores them and ends the program, as 閉じる does.

#include <gtest/gtest.h>

#include <QPushButton>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "app/period_pick_steps.h"
#include "common/program_end.h"
#include "common/shift_lookup.h"
#include "model/sheet_headers.h"
#include "window_system/window_system_hand.h"

namespace windowsystem {
namespace {

enum class Unsaved { Nothing, Cell, Entries };
enum class Target { ControlWindow, RosterWindow };
struct Case {
  const char* name;
  Unsaved unsaved;
  Target target;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int kDay = 10;
const char* const kEntryMembers[] = {"101", "113"};

class CloseBox : public apptest::PeriodPickSteps, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    PeriodPickSteps::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_hand.isValid()) << "no X display";
    common::setEndProgramHook([this](int code) { m_ends << code; });
  }

  // Each box shown since `from`: its title and text.
  QStringList boxesFrom(size_t from) {
    QStringList boxes;
    for (size_t i = from; i < m_ui->shown.size(); ++i)
      if (m_ui->shown[i].kind == u"msgBox")
        boxes << m_ui->shown[i].title + u'|' + m_ui->shown[i].text;
    return boxes;
  }
  // Gives `close` through the window system, the boxes answered as
  // `answers` says, and waits until a box has been shown or the program
  // ended: the boxes it showed.
  QStringList closeAnswering(const std::function<void()>& close, std::deque<int> answers) {
    const size_t from = m_ui->shown.size();
    const qsizetype ends = m_ends.size();
    m_ui->msgBoxAnswers = std::move(answers);
    close();
    m_hand.sync();
    qttest::waitUntil([&] { return !boxesFrom(from).isEmpty() || m_ends.size() > ends; },
                      "a box or the end");
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    return boxesFrom(from);
  }

  // The shift that `id`'s last day of 前期勤務 is typed over with.
  QString entryFor(const QString& id) {
    qtui::GridView* view = pastView();
    const grid::Grid& g = view->grid();
    return g.text(pastRowOf(g, id), g.cols() - 1) == u"夜" ? QStringLiteral("早")
                                                           : QStringLiteral("夜");
  }
  // `id`'s day `date` as the file holds it.
  QString storedDay(const QString& id, const QString& date) const {
    return apptest::fileRows(m_folder.sampleWard(),
                             QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = %1 AND "
                                            "substr(日付, 1, 10) = '%2'")
                                 .arg(id, date)
                                 .toUtf8()
                                 .constData())
        .join(u';');
  }
  static QString shiftNo(const QString& abbr) {
    return QString::number(common::GetShiftNoFromAbbr(abbr));
  }

  Hand m_hand;
  QList<int> m_ends;
};

TEST_P(CloseBox, AsksWhatTheCloseButtonAsksAndEndsAsItEnds) {
  const Case& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  create();
  storeByMenu();
  ASSERT_NE(roster(), nullptr);
  roster()->move(0, 0);
  m_window->move(1420, 0);
  const QString member105 = memberName(105);
  QString picked;
  QStringList entries;
  if (c.unsaved == Unsaved::Cell) {
    picked = cell(common::GetMemberRowFromId(105), kDay) == u"夜" ? QStringLiteral("早")
                                                                  : QStringLiteral("夜");
    pickIntoCell(roster(), member105, kDay, picked);
    ASSERT_NE(shell::state().ShiftUnsaved, 0);
  }
  if (c.unsaved == Unsaved::Entries) {
    for (const char* id : kEntryMembers) {
      entries << entryFor(QString::fromLatin1(id));
      typePrevEntry(QString::fromLatin1(id), entries.last());
    }
    ASSERT_EQ(model::PrevPeriodEdits(model::sheets().flxPast10).size(), 2u);
  }
  QWidget* target = c.target == Target::ControlWindow ? static_cast<QWidget*>(m_window.get())
                                                      : static_cast<QWidget*>(roster());
  ASSERT_TRUE(qttest::waitUntil([target] { return target->windowHandle()->isExposed(); },
                                "the window on the screen"));
  const QStringList cells = dayCells();
  const QString stored105 = storedDay(QStringLiteral("105"), QStringLiteral("2026-05-10"));

  const auto closeButton = [this] { m_hand.click(m_window->button(app::ctl::cmd閉じる)); };
  const auto closeBox = [this, target] { m_hand.closeBox(target); };
  if (c.unsaved == Unsaved::Nothing) {
    // Nothing to ask about: the close box ends the program at once.
    EXPECT_EQ(closeAnswering(closeBox, {}), QStringList());
    EXPECT_EQ(m_ends, QList<int>{0});
    return;
  }
  // What 閉じる asks, answered キャンセル; then the close box, the same.
  const QStringList asked = closeAnswering(closeButton, {ui::vbCancel});
  ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("保存確認|"))) << asked[0].toStdString();
  // Each entry named by its member.
  for (int i = 0; i < entries.size(); ++i)
    EXPECT_TRUE(asked[0].contains(QString::fromLatin1(kEntryMembers[i]) +
                                  QStringLiteral("：2026/04/30 : ")))
        << kEntryMembers[i] << " named: " << asked[0].toStdString();
  ASSERT_TRUE(m_ends.isEmpty());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(closeAnswering(closeBox, {ui::vbCancel}), asked);
    EXPECT_TRUE(m_ends.isEmpty()) << "the program goes on";
    EXPECT_TRUE(target->isVisible());
    EXPECT_TRUE(m_window->isVisible() && m_window->isEnabled());
    EXPECT_EQ(dayCells(), cells) << "the roster's cells stay";
    EXPECT_EQ(model::PrevPeriodEdits(model::sheets().flxPast10).size(), size_t(entries.size()))
        << "the entries stay";
  }

  // はい: stored, and the program ends.
  const QStringList told = closeAnswering(closeBox, {ui::vbYes, ui::vbOK, ui::vbOK, ui::vbOK});
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told[0], asked[0]);
  for (const QString& box : told)
    EXPECT_FALSE(box.startsWith(QStringLiteral("実行中|"))) << box.toStdString();
  qttest::waitUntil([this] { return !m_ends.isEmpty(); }, "the program's end");
  EXPECT_EQ(m_ends, QList<int>{0});
  EXPECT_EQ(storedDay(QStringLiteral("105"), QStringLiteral("2026-05-10")),
            picked.isEmpty() ? stored105 : shiftNo(picked));
  for (int i = 0; i < entries.size(); ++i)
    EXPECT_EQ(storedDay(QString::fromLatin1(kEntryMembers[i]), QStringLiteral("2026-04-30")),
              shiftNo(entries[i]))
        << kEntryMembers[i];
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseBox,
    testing::Values(Case{"NothingUnsaved_ControlWindow", Unsaved::Nothing, Target::ControlWindow},
                    Case{"NothingUnsaved_RosterWindow", Unsaved::Nothing, Target::RosterWindow},
                    Case{"CellPicked_ControlWindow", Unsaved::Cell, Target::ControlWindow},
                    Case{"CellPicked_RosterWindow", Unsaved::Cell, Target::RosterWindow},
                    Case{"EntriesOnTwoRows_ControlWindow", Unsaved::Entries, Target::ControlWindow},
                    Case{"EntriesOnTwoRows_RosterWindow", Unsaved::Entries, Target::RosterWindow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowsystem
