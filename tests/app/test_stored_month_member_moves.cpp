// The sample ward with May created and stored, shown in the roster window,
// holding nothing unsaved or 鈴木's 10th picked by hand; then 名簿設定,
// left open, moves the members (an ID changed, given to another, two IDs
// swapped through a third, a member deleted, a member put last) and is
// closed, and the roster is stored. Read back from the file: every
// member's stored May is her own (with the day typed), however her ID
// moved, and the store asks nothing about days written elsewhere.

#include <gtest/gtest.h>

#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "app/member_move_steps.h"
#include "app/sample_ward_fixture.h"
#include "common/shift_lookup.h"

namespace {

using apptest::MemberMove;

struct MoveCase {
  std::string name;
  MemberMove move;
  bool typed;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// May's stored days by member name: (name, day) → shift.
using Days = std::map<std::pair<QString, int>, int>;

constexpr int kTypedDay = 10;

class StoredMonthMemberMoves : public apptest::SampleWardProgram,
                               public testing::WithParamInterface<MoveCase> {
 protected:
  static Days storedByName() {
    Days days;
    for (const QString& row : rows(QStringLiteral(
             "SELECT 氏名, Day(日付), 勤務No FROM T_勤務表 INNER JOIN T_名簿 ON T_勤務表.ID = "
             "T_名簿.ID WHERE 日付 >= #2026/05/01# AND 日付 <= #2026/05/31#")))
      days[{row.section(u'|', 0, 0), row.section(u'|', 1, 1).toInt()}] =
          row.section(u'|', 2, 2).toInt();
    return days;
  }
  static QString nameOf(long id) {
    const QStringList name = rows(QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID = %1").arg(id));
    return name.isEmpty() ? QString() : name[0];
  }
};

TEST_P(StoredMonthMemberMoves, EveryMembersStoredMonthStaysHerOwn) {
  const MoveCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  const QString sato = nameOf(101), suzuki = nameOf(102);
  ASSERT_FALSE(sato.isEmpty());
  ASSERT_FALSE(suzuki.isEmpty());
  Days expected = storedByName();
  ASSERT_FALSE(expected.empty());
  if (c.typed) {
    // Another shift than the day holds.
    const int was = expected.at({suzuki, kTypedDay});
    const int shift = was == 4 ? 2 : 4;
    pickIntoCell(roster, suzuki.left(2), kTypedDay, common::GetShiftAbbr(shift));
    ASSERT_FALSE(HasFatalFailure());
    expected[{suzuki, kTypedDay}] = shift;
  }
  if (c.move == MemberMove::Deleted)
    std::erase_if(expected, [&sato](const auto& day) { return day.first.first == sato; });

  apptest::inStaffRoster(*m_window, 1, [&](conditions::frm名簿設定* window) {
    apptest::makeMemberMove(window, c.move, *m_ui);
    if (HasFatalFailure()) return;
    m_ui->shown.clear();
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  });
  qttest::settle();
  ASSERT_FALSE(HasFatalFailure());
  const apptest::MovedIds ids = apptest::movedIds(c.move);
  EXPECT_EQ(nameOf(ids.suzuki), suzuki);
  if (ids.sato != 0) {
    EXPECT_EQ(nameOf(ids.sato), sato);
  }

  const QStringList titles = storeByMenu();
  EXPECT_TRUE(titles.contains(QStringLiteral("既存データあり"))) << titles.join(u',').toStdString();
  EXPECT_FALSE(titles.contains(QStringLiteral("保存済みの勤務の変更")))
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  for (const QString& text : m_ui->texts(QStringLiteral("msgBox")))
    EXPECT_FALSE(text.contains(QStringLiteral("読み込まれていない"))) << text.toStdString();
  const Days stored = storedByName();
  for (const auto& [day, shift] : expected) {
    const auto found = stored.find(day);
    EXPECT_TRUE(found != stored.end() && found->second == shift)
        << day.first.toStdString() << " on May " << day.second << ": " << shift << " expected, "
        << (found == stored.end() ? std::string("none") : std::to_string(found->second))
        << " stored";
  }
  EXPECT_EQ(stored.size(), expected.size());
}

std::vector<MoveCase> moveCases() {
  static const std::pair<const char*, MemberMove> moves[] = {
      {"IdChanged", MemberMove::IdChanged},
      {"IdGivenToAnother", MemberMove::IdGivenToAnother},
      {"IdsSwapped", MemberMove::IdsSwapped},
      {"Deleted", MemberMove::Deleted},
      {"PutLast", MemberMove::PutLast},
      {"PutLastAndPageLeft", MemberMove::PutLastAndPageLeft}};
  std::vector<MoveCase> cases;
  for (const auto& [name, move] : moves)
    for (const bool typed : {false, true})
      cases.push_back(
          {std::string(name) + (typed ? "_TypingUnsaved" : "_NothingUnsaved"), move, typed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Moves, StoredMonthMemberMoves, testing::ValuesIn(moveCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
