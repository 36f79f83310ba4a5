// An entry typed into the roster window's tab 前期勤務 and not yet written
// (101's 30 April, May shown), then a load that would drop it — given up
// at the 保存確認 before it (いいえ) — which fails: シフト表読込 of April whose change of the file
// another program's read keeps out at its commit, and the reload after June is picked on the dates
// tab of 各種設定, which meets another program's write once it has rebuilt the tab. The roster is
// May again: the entry is still shown, 戻 and ★更新 are enabled as before, and no box says that it
// was dropped.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>
#include <optional>
#include <ostream>

#include "app/beside_steps.h"
#include "support/held_read.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

using Arm = std::function<void()>;

class PrevEntryThroughAFailedLoad;

struct FailedLoadCase {
  const char* name;
  // The load, failing.
  void (*give)(PrevEntryThroughAFailedLoad&);
};
void PrintTo(const FailedLoadCase& c, std::ostream* os) { *os << c.name; }

class PrevEntryThroughAFailedLoad : public BesideChanges,
                                    public testing::WithParamInterface<FailedLoadCase> {
 public:
  // シフト表読込 of April, another program reading the file from just
  // before the load to its end; the stored-months window then closed.
  static void loadAprilKeptOutByAReader(PrevEntryThroughAFailedLoad& t) {
    qttest::whenShown<views::frm既存シフト読込>([&t](views::frm既存シフト読込* window) {
      pickStoredMonth(window, QStringLiteral("2026/04/01"));
      {
        const testsupport::OtherWriter reader(t.m_folder.sampleWard(),
                                              "BEGIN; SELECT count(*) FROM T_勤務表");
        QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
      }
      if (window->isVisible()) QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
    });
    t.m_window->action(app::ctl::mnuシフト表読込)->trigger();
  }
  // June picked and the settings window closed: the reload, once the tab
  // 前期勤務 no longer shows the entry, meets another program's write.
  static void reloadJuneMeetingAWrite(PrevEntryThroughAFailedLoad& t) {
    std::optional<testsupport::HeldForOneRead> writer;
    // The hold follows the program's connection when it opens it anew.
    t.m_ui->onDoEvents = [&writer] {
      if (writer) writer->follow();
    };
    t.pickMonth(6, {}, [&] {
      writer.emplace(
          db::Cn(), 1, nullptr, QString(), [&t] { return !t.entryShown(); },
          testsupport::HeldUntil::Disarmed);
    });
    t.m_ui->onDoEvents = {};
    ASSERT_TRUE(writer && writer->met()) << "the reload read nothing after the tab was rebuilt";
    writer.reset();
  }

  // The entry: 101's last day of the previous period ("" while the tab has
  // no row of 101).
  static QString entryCell() {
    const grid::Grid& g = model::sheets().flxPast10;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == u"101") return g.text(r, g.cols() - 1);
    return QString();
  }
  bool entryShown() { return entryCell() == m_typed; }

  QString m_typed;
};

TEST_P(PrevEntryThroughAFailedLoad, StaysWithItsButtonsAndNoBoxSaysItWasDropped) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  ASSERT_NE(roster(), nullptr);
  m_typed = entryCell() == u"夜" ? QStringLiteral("早") : QStringLiteral("夜");
  typePrevEntry(QStringLiteral("101"), m_typed);
  ASSERT_TRUE(entryShown());
  QPushButton* undo = roster()->picMain->cmd先月データ復元;
  QPushButton* update = roster()->picMain->cmd先月データ保存;
  ASSERT_TRUE(undo->isEnabled() && update->isEnabled());
  boxes();

  m_ui->msgBoxAnswers = {ui::vbNo};
  GetParam().give(*this);
  m_ui->msgBoxAnswers.clear();
  if (HasFatalFailure()) return;
  qttest::settle();

  const QStringList told = boxes();
  SCOPED_TRACE(told.join(u'\n').toStdString());
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_TRUE(told.filter(QStringLiteral("前期勤務の次の入力")).isEmpty());
  ASSERT_GE(told.size(), 2) << "asked, then the failure told";
  EXPECT_TRUE(told.front().startsWith(QStringLiteral("保存確認|")));
  EXPECT_EQ(entryCell(), m_typed);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(update->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Loads, PrevEntryThroughAFailedLoad,
    testing::Values(FailedLoadCase{"StoredMonthLoadKeptOutByAReader",
                                   PrevEntryThroughAFailedLoad::loadAprilKeptOutByAReader},
                    FailedLoadCase{"PeriodReloadMeetingAWrite",
                                   PrevEntryThroughAFailedLoad::reloadJuneMeetingAWrite}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
