// An entry typed into 前期勤務 and not written (101's last day of April),
// then a command that replaces the roster: June picked on the dates tab,
// or April loaded from the stored-months window. Before anything drops the
// entry, the one 保存確認 names it (beside the roster's cells when they are
// unsaved too): キャンセル keeps the entry, the roster and the period; はい
// writes the entry (its own two confirmations answered OK) and goes on;
// いいえ goes on without it, and no box tells it dropped afterwards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "app/period_pick_steps.h"
#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "model/sheet_headers.h"

namespace apptest {
namespace {

class PrevEntriesAskedBefore;

struct Replace {
  const char* name;
  void (*give)(PrevEntriesAskedBefore&);
  int monthAfter;  // the month shown once it went on
};
struct Case {
  Replace replace;
  int answer;  // to 保存確認
  bool rosterUnsaved;
  // Whose last day of April is typed over: the first row, or another.
  const char* member = "101";
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.replace.name; }

class PrevEntriesAskedBefore : public PeriodPickSteps, public testing::WithParamInterface<Case> {
 public:
  static void pickJune(PrevEntriesAskedBefore& t) {
    t.pickJuneAndLeaveOpen([](settings::frm動作設定*) {},
                           [](settings::frm動作設定* window) {
                             QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
                           });
  }
  static void loadApril(PrevEntriesAskedBefore& t) {
    loadStoredMonthByMenu(*t.m_window, QStringLiteral("2026/04/01"));
  }

  // `member`'s last day of April as the file holds it.
  QString storedLastDayOf(const char* member) const {
    const QByteArray sql =
        QStringLiteral(
            "SELECT 勤務No FROM T_勤務表 WHERE ID = %1 AND substr(日付, 1, 10) = "
            "'2026-04-30'")
            .arg(QString::fromLatin1(member))
            .toUtf8();
    return fileRows(m_folder.sampleWard(), sql.constData()).join(u';');
  }
};

TEST_P(PrevEntriesAskedBefore, ItIsAskedAboutBeforeAnythingDropsIt) {
  const Case& c = GetParam();
  prepare(WhileOpen::Nothing);
  if (HasFatalFailure()) return;
  typePrevEntry(QString::fromLatin1(c.member), QStringLiteral("早"));
  ASSERT_EQ(model::PrevPeriodEdits(model::sheets().flxPast10).size(), 1u);
  // A cell of the roster picked by hand: the roster is unsaved too.
  if (c.rosterUnsaved)
    pickIntoCell(roster(), common::GetMemberNameFromRow(common::GetMemberRowFromId(105)), 10,
                 QStringLiteral("夜"));
  ASSERT_EQ(shell::state().ShiftUnsaved != 0, c.rosterUnsaved);
  const QStringList cells = dayCells();
  const QString filePeriod = period();
  const QString storedBefore = storedLastDayOf(c.member);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {c.answer, ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK};
  c.replace.give(*this);
  m_ui->msgBoxAnswers.clear();

  const QStringList asked = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_FALSE(asked.isEmpty());
  const QString question = asked.front();
  EXPECT_EQ(m_ui->shown.front().title, QStringLiteral("保存確認"));
  EXPECT_TRUE(question.contains(QStringLiteral("前期勤務の入力"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QString::fromLatin1(c.member) + QStringLiteral("：2026/04/30 : ")))
      << question.toStdString();
  EXPECT_EQ(question.contains(QStringLiteral("シフトデータ")), c.rosterUnsaved)
      << question.toStdString();
  const size_t pending = model::PrevPeriodEdits(model::sheets().flxPast10).size();
  if (c.answer == ui::vbCancel) {
    EXPECT_EQ(pending, 1u) << "the entry kept";
    EXPECT_EQ(model::period().RosterMonth, 5);
    EXPECT_EQ(dayCells(), cells);
    EXPECT_EQ(period(), filePeriod);
    EXPECT_EQ(storedLastDayOf(c.member), storedBefore);
    EXPECT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
    return;
  }
  EXPECT_EQ(model::period().RosterMonth, c.replace.monthAfter);
  const QString early = QString::number(common::GetShiftNoFromAbbr(QStringLiteral("早")));
  if (c.answer == ui::vbYes)
    EXPECT_EQ(storedLastDayOf(c.member), early) << "the entry written before the roster went";
  else
    EXPECT_EQ(storedLastDayOf(c.member), storedBefore);
  // Given up at the question, the entry is not told as dropped afterwards.
  for (const auto& shown : m_ui->shown)
    EXPECT_NE(shown.title, QStringLiteral("前期勤務")) << shown.text.toStdString();
}

constexpr Replace kPick{"PickOfJune", PrevEntriesAskedBefore::pickJune, 6};
constexpr Replace kLoad{"LoadOfApril", PrevEntriesAskedBefore::loadApril, 4};

INSTANTIATE_TEST_SUITE_P(
    Replaces, PrevEntriesAskedBefore,
    testing::Values(Case{kPick, ui::vbCancel, false}, Case{kPick, ui::vbCancel, true},
                    Case{kPick, ui::vbYes, false}, Case{kPick, ui::vbNo, false},
                    Case{kLoad, ui::vbCancel, false}, Case{kLoad, ui::vbCancel, true},
                    Case{kLoad, ui::vbYes, false}, Case{kLoad, ui::vbNo, false},
                    Case{kPick, ui::vbYes, true, "113"}, Case{kLoad, ui::vbNo, true, "113"}),
    [](const auto& info) {
      const Case& c = info.param;
      return std::string(c.replace.name) +
             (c.answer == ui::vbCancel ? "Cancelled"
              : c.answer == ui::vbYes  ? "Stored"
                                       : "LetGo") +
             (c.rosterUnsaved ? "WithTheRosterUnsaved" : "") +
             (std::string_view(c.member) == "101" ? "" : std::string("Of") + c.member);
    });

}  // namespace
}  // namespace apptest
