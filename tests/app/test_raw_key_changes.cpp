// The sample ward with April and May stored (both months' conditions
// kept), a reservation, an unavailable day and a member combination of
// 佐藤 美咲 (101), and a roster cell of hers typed and not stored: a key
// changed by 保守's raw tools, in the table viewer or by importing the table
// from a copy of the ward that gives it: 佐藤's ID 101 → 131, 佐藤 and 鈴木
// (102) swapping their IDs, リーダー's number 1 → 7. Everything the ward
// holds, read back by key before and after, differs only by the key, and so
// does the roster; シフト表保存 then stores May as the roster shows it, the
// typed cell under her new ID, and nothing under the old one.

#include <gtest/gtest.h>

#include "app/raw_key_steps.h"
#include "views/frm_main.h"

namespace {

using apptest::RawKeyWard;

enum class Way { TableViewer, TableImport };
enum class Change { MemberId, IdsSwapped, GroupNumber };

struct KeyCase {
  const char* name;
  Way way;
  Change change;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class RawKeyChange : public apptest::RawKeyWard, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void changeKey(Way way, Change change) {
    if (way == Way::TableImport) {
      const QStringList sqls =
          change == Change::MemberId
              ? QStringList{QStringLiteral("UPDATE T_名簿 SET ID = 131 WHERE ID = 101")}
          : change == Change::IdsSwapped
              ? QStringList{QStringLiteral("UPDATE T_名簿 SET ID = -1 WHERE ID = 101"),
                            QStringLiteral("UPDATE T_名簿 SET ID = 101 WHERE ID = 102"),
                            QStringLiteral("UPDATE T_名簿 SET ID = 102 WHERE ID = -1")}
              : QStringList{
                    QStringLiteral("UPDATE T_グループ SET グループNo = 7 WHERE グループNo = 1")};
      importFrom(
          change == Change::GroupNumber ? QStringLiteral("T_グループ") : QStringLiteral("T_名簿"),
          sourceWith(sqls));
      return;
    }
    if (change == Change::GroupNumber) {
      inViewer(QStringLiteral("T_グループ"), [](qtui::TableEditorWindow* viewer) {
        typeOver(viewer, QStringLiteral("グループNo"), QStringLiteral("1"),
                 QStringLiteral("グループNo"), QStringLiteral("7"));
      });
      return;
    }
    inViewer(QStringLiteral("T_名簿"), [change](qtui::TableEditorWindow* viewer) {
      const QString id = QStringLiteral("ID");
      if (change == Change::MemberId) {
        typeOver(viewer, id, QStringLiteral("101"), id, QStringLiteral("131"));
        return;
      }
      // Through a free ID, one row at a time.
      typeOver(viewer, id, QStringLiteral("101"), id, QStringLiteral("999"));
      typeOver(viewer, id, QStringLiteral("102"), id, QStringLiteral("101"));
      typeOver(viewer, id, QStringLiteral("999"), id, QStringLiteral("102"));
    });
  }
};

TEST_P(RawKeyChange, LeavesEverythingOnItsOwnerAndTheTypedCellStoredUnderTheNewKey) {
  const KeyCase& c = GetParam();
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  // 佐藤's 31 May, typed over with a shift it did not show.
  const int row101 = common::GetMemberRowFromId(101);
  const QString typed = model::GetSheetText(row101, 31).toString() == u"早" ? QStringLiteral("日")
                                                                            : QStringLiteral("早");
  pickIntoCell(roster, QStringLiteral("佐藤"), 31, typed);
  if (HasFatalFailure()) return;
  ASSERT_EQ(shell::state().ShiftUnsaved, -1);
  const QStringList before = ward(), shown = shownCells();
  ASSERT_TRUE(before.contains(QStringLiteral("予約|M101|佐藤　美咲|12|早")))
      << before.filter(QStringLiteral("予約")).join(u'\n').toStdString();
  ASSERT_TRUE(before.contains(QStringLiteral("202605_予約|M101|佐藤　美咲|12|早")));
  ASSERT_TRUE(before.contains(QStringLiteral("組合せG|6|G1|リーダー|夜")));

  apptest::KeyMoves moves;
  if (c.change == Change::MemberId) moves.members = {{101, 131}};
  if (c.change == Change::IdsSwapped) moves.members = {{101, 102}, {102, 101}};
  if (c.change == Change::GroupNumber) moves.groups = {{1, 7}};
  m_ui->shown.clear();
  changeKey(c.way, c.change);
  if (HasFatalFailure()) return;
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.filter(QStringLiteral("できません")).isEmpty())
      << said.join(u'\n').toStdString();
  EXPECT_EQ(differences(ward(), moved(before, moves)), "");
  EXPECT_EQ(differences(shownCells(), moved(shown, moves)), "");

  storeByMenu();
  EXPECT_EQ(differences(storedMay(), shownCells()), "");
  EXPECT_EQ(differences(storedMay(), moved(shown, moves)), "");
  const int newId = moves.members.count(101) ? moves.members.at(101) : 101;
  EXPECT_TRUE(storedMay().contains(QStringLiteral("M%1|佐藤　美咲|31|").arg(newId) + typed));
  // Nothing but the month stored again changed.
  QStringList expected = moved(before, moves), now = ward();
  expected.removeIf(
      [](const QString& l) { return l.startsWith(u"日|") && l.contains(u"|2026/05/"); });
  now.removeIf([](const QString& l) { return l.startsWith(u"日|") && l.contains(u"|2026/05/"); });
  EXPECT_EQ(differences(now, expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RawKeyChange,
    ::testing::Values(KeyCase{"ViewerMemberId", Way::TableViewer, Change::MemberId},
                      KeyCase{"ViewerIdsSwapped", Way::TableViewer, Change::IdsSwapped},
                      KeyCase{"ViewerGroupNumber", Way::TableViewer, Change::GroupNumber},
                      KeyCase{"ImportMemberId", Way::TableImport, Change::MemberId},
                      KeyCase{"ImportIdsSwapped", Way::TableImport, Change::IdsSwapped},
                      KeyCase{"ImportGroupNumber", Way::TableImport, Change::GroupNumber}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy whose 佐藤 (101) and 鈴木 (102) have each other's names: its
// import of T_名簿 would move each member's stored days, reservations and
// conditions to the other's ID. 「インポート確認」 names both moves, from,
// to and what goes; キャンセル writes nothing.
TEST_F(RawKeyWard, AnImportOfNamesSwappedNamesBothMovesAndCancelWritesNothing) {
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  const QString copy = sourceWith({QStringLiteral(
      "UPDATE T_名簿 SET 氏名 = CASE ID WHEN 101 THEN '鈴木　由美' ELSE '佐藤　美咲' END "
      "WHERE ID IN (101, 102)")});
  m_ui->shown.clear();
  importFrom(QStringLiteral("T_名簿"), copy, {ui::vbCancel});
  ASSERT_EQ(m_ui->titles("msgBox"), QStringList{"インポート確認"});
  const QString asked = m_ui->texts("msgBox").front();
  for (const char* named :
       {"メンバー 佐藤　美咲：ID 101 → 102\r\n　　保存済みの勤務データ：2026年04月 30日分、"
        "2026年05月 31日分",
        "予約勤務",
        "メンバー 鈴木　由美：ID 102 → 101\r\n　　保存済みの勤務データ：2026年04月 "
        "30日分、2026年05月 31日分"})
    EXPECT_TRUE(asked.contains(QString::fromUtf8(named))) << named << " in\n"
                                                          << asked.toStdString();
  EXPECT_EQ(differences(ward(), before), "");
}

}  // namespace
