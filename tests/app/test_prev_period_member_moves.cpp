// An entry typed into the roster window's tab 前期勤務 and not yet written
// (佐藤 101's 30 April, a day off, typed over with 夜), on the sample ward
// with May shown; then 名簿設定, left open, moves the members: 101's ID
// changed, 101's ID given to 鈴木 after 佐藤 took another, 101 deleted,
// 101's and 102's IDs swapped through a third, 101 put last (the member
// list read again at a page change, or not).
// ★更新 while 名簿設定 is open writes the entry onto 佐藤's own stored day
// or is refused; once 名簿設定 is closed the entry stays on 佐藤's row
// under the ID 佐藤 holds now and ★更新 writes it there (a deleted member's
// entry is named and dropped). Every stored day of the file is read back
// after each ★更新.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>

#include "app/beside_steps.h"
#include "app/member_move_steps.h"

namespace {

using apptest::MemberMove;
using conditions::frm名簿設定;

// What ★更新 does with 名簿設定 still open.
enum class WhileOpen { Writes, Refuses };

struct MoveCase {
  const char* name;
  MemberMove move;
  WhileOpen whileOpen;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// 佐藤's day typed over.
const QString kDay = QStringLiteral("2026/04/30");
const QString kTyped = QStringLiteral("夜");
constexpr int kTypedNo = 4;

class PrevPeriodMemberMoves : public apptest::BesideChanges,
                              public testing::WithParamInterface<MoveCase> {
 protected:
  // ★更新 when the roster window offers it: every stored day of the file
  // it changed, and the titles of its boxes.
  QStringList updateAndReadBack(QStringList* titles) {
    const QStringList before = fileDays(apptest::kSampleWard);
    m_ui->shown.clear();
    QPushButton* update = roster()->picMain->cmd先月データ保存;
    if (update->isEnabled()) writePrevEntries();
    if (titles) *titles = m_ui->titles("msgBox");
    return changes(before, fileDays(apptest::kSampleWard));
  }

  // 佐藤's 30 April, stored as a day off, now `shift` under `id`.
  static QStringList satoWritten(long id) {
    const QString row = QString::number(id) + u'|' + kDay + QStringLiteral("|%1|0");
    return {u'-' + row.arg(0), u'+' + row.arg(kTypedNo)};
  }
};

TEST_P(PrevPeriodMemberMoves, TheEntryReachesItsMembersDayOrIsRefused) {
  const MoveCase& c = GetParam();
  startAndOpenTheSample();
  ASSERT_NE(roster(), nullptr);
  ASSERT_TRUE(fileDays(apptest::kSampleWard).contains(QStringLiteral("101|") + kDay + "|0|0"));
  ASSERT_TRUE(fileDays(apptest::kSampleWard).contains(QStringLiteral("102|") + kDay + "|2|0"));
  typePrevEntry(QStringLiteral("101"), kTyped);
  ASSERT_FALSE(model::GetPrvDataDiff(model::sheets().flxPast10).isEmpty());

  apptest::inStaffRoster(*m_window, 1, [&](frm名簿設定* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    apptest::makeMemberMove(window, c.move, *m_ui);
    if (HasFatalFailure()) return;

    QStringList titles;
    const QStringList written = updateAndReadBack(&titles);
    if (c.whileOpen == WhileOpen::Writes) {
      EXPECT_EQ(written, satoWritten(101));
    } else {
      EXPECT_EQ(written, QStringList());
      EXPECT_EQ(titles, QStringList{QStringLiteral("更新できません")});
      const QStringList texts = m_ui->texts("msgBox");
      EXPECT_TRUE(!texts.isEmpty() &&
                  texts[0].startsWith(
                      QStringLiteral("前期勤務を表示した後に、名簿の人・並び順が変わりました。")))
          << texts.join(u'\n').toStdString();
    }
    m_ui->shown.clear();
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  });
  qttest::settle();

  // The tab rebuilt for the members as they are now: the entry on 佐藤's
  // row, or named as dropped with 佐藤 gone.
  const QStringList dropped = boxes().filter(QStringLiteral("前期勤務|"));
  const long satoNow = apptest::movedIds(c.move).sato;
  const bool gone = satoNow == 0;
  if (gone) {
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_TRUE(dropped[0].endsWith(QStringLiteral("\r\n\r\n101：") + kDay + " : " + kTyped +
                                    QStringLiteral("\r\n")))
        << dropped[0].toStdString();
  } else {
    EXPECT_EQ(dropped, QStringList()) << dropped.join(u'\n').toStdString();
  }
  QStringList titles;
  const QStringList written = updateAndReadBack(&titles);
  if (gone || c.whileOpen == WhileOpen::Writes)
    EXPECT_EQ(written, QStringList());
  else
    EXPECT_EQ(written, satoWritten(satoNow)) << m_ui->texts("msgBox").join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PrevPeriodMemberMoves,
    testing::Values(MoveCase{"IdChanged", MemberMove::IdChanged, WhileOpen::Refuses},
                    MoveCase{"IdGivenToAnother", MemberMove::IdGivenToAnother, WhileOpen::Refuses},
                    MoveCase{"IdsSwapped", MemberMove::IdsSwapped, WhileOpen::Refuses},
                    MoveCase{"Deleted", MemberMove::Deleted, WhileOpen::Refuses},
                    MoveCase{"PutLast", MemberMove::PutLast, WhileOpen::Writes},
                    MoveCase{"PutLastAndPageLeft", MemberMove::PutLastAndPageLeft,
                             WhileOpen::Refuses}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
