// The sample ward with April and May stored: a member, a group or a shift
// type renamed after the last store (佐藤　美咲 → 佐藤　美咲子, リーダー →
// リーダー班, 早番 → 早番A), deleted as a row (in 保守's table viewer, or by
// 初期化 of its table) and put back under its current name (typed into the
// viewer, imported from a copy taken before, typed into its own window:
// 名簿設定, グループ設定, 勤務種別), with nothing between or with May stored
// while it was gone. No question offers to delete what named it, nothing
// is refused, and every stored day, reservation, unavailable day,
// condition and snapshot row names it again, read back by key. Anyone else
// given its key meanwhile is asked first, naming both: declined, nothing
// is written; agreed, it takes all that over as the one put back.

#include <gtest/gtest.h>

#include "app/put_back_steps.h"

namespace {

using apptest::Answer;
using apptest::DeletedRowWard;
using apptest::Owner;
using apptest::RowOf;
using apptest::rowOf;
using apptest::Way;

enum class Meanwhile { Nothing, MayStored };

struct PutBackCase {
  Owner owner;
  Way way;
  Meanwhile meanwhile;
};
const char* const kOwnerNames[] = {"Member", "Group", "ShiftType"};
const char* const kWayNames[] = {"TableViewer", "Initialised", "OwnWindow"};
std::string nameOf(Owner owner, Way way) {
  return std::string(kOwnerNames[static_cast<int>(owner)]) + kWayNames[static_cast<int>(way)];
}
std::string nameOf(const PutBackCase& c) {
  return nameOf(c.owner, c.way) + (c.meanwhile == Meanwhile::MayStored ? "MayStored" : "Renamed");
}
void PrintTo(const PutBackCase& c, std::ostream* os) { *os << nameOf(c); }

// What no box may say while the row is put back: a question that offers to
// delete what names it, a question about taking it over, a refusal.
const char* const kNotSaid[] = {"元には戻せません", "できません", "使われています",
                                "付けられません"};
const char* const kNotAsked[] = {"ID確認", "番号確認", "グループ確認", "入力不正"};

class RowPutBack : public DeletedRowWard, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(RowPutBack, IsTakenBackWholeAskedNothing) {
  const PutBackCase& c = GetParam();
  const RowOf& row = rowOf(c.owner);
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  inViewer(QString::fromUtf8(row.table), [&row](qtui::TableEditorWindow* viewer) {
    typeOver(viewer, QString::fromUtf8(row.keyField), QString::fromUtf8(row.key),
             QString::fromUtf8(row.nameField), QString::fromUtf8(row.renamed));
  });
  ASSERT_EQ(readBack(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                         .arg(QString::fromUtf8(row.nameField), QString::fromUtf8(row.table),
                              QString::fromUtf8(row.keyField), QString::fromUtf8(row.key))),
            QStringList{QString::fromUtf8(row.renamed)});
  // May stored meanwhile: her snapshot then shows the name, and the store
  // while she is gone takes it out of May's.
  if (c.meanwhile == Meanwhile::MayStored) storeByMenu();
  QStringList expected = ward();
  const QString copy = sourceWith({});

  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  deleteRow(row, c.way);
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers.clear();
  ASSERT_NE(ward(), expected);
  if (c.meanwhile == Meanwhile::MayStored) storeByMenu();

  m_ui->shown.clear();
  putBack(c.owner, row, c.way, copy);
  const QStringList said = m_ui->texts("msgBox");
  for (const char* words : kNotSaid)
    EXPECT_TRUE(said.filter(QString::fromUtf8(words)).isEmpty()) << words << " in\n"
                                                                 << said.join(u'\n').toStdString();
  for (const char* title : kNotAsked)
    EXPECT_FALSE(m_ui->titles("msgBox").contains(QString::fromUtf8(title))) << title;
  EXPECT_EQ(readBack(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                         .arg(QString::fromUtf8(row.nameField), QString::fromUtf8(row.table),
                              QString::fromUtf8(row.keyField), QString::fromUtf8(row.key))),
            QStringList{QString::fromUtf8(row.renamed)});
  // May stored again shows the owner in May's snapshot again.
  if (c.meanwhile == Meanwhile::MayStored) storeByMenu();
  // 初期化 of the members empties their planned days off with them, as its
  // question says.
  if (c.owner == Owner::Member && c.way == Way::InitialisedAndImported)
    expected = expected.filter(QRegularExpression(
        c.meanwhile == Meanwhile::MayStored ? QStringLiteral("^(?!(202605_)?予定休み数\\|)")
                                            : QStringLiteral("^(?!予定休み数\\|)")));
  EXPECT_EQ(differences(ward(), expected), "");
}

// Another member, group or type given the key of the one deleted, while
// what named that one stays under it, is asked first in words naming both
// and what stays under the key (the viewer's question of the new row, the
// window's own): declined, nothing is written; agreed, it takes over every
// stored day, reservation, unavailable day, condition and snapshot row as
// the one put back, under its own name.
struct OtherCase {
  Owner owner;
  Way way;
  Answer answer;
};
std::string nameOf(const OtherCase& c) {
  return nameOf(c.owner, c.way) + (c.answer == Answer::Agreed ? "Agreed" : "Declined");
}
void PrintTo(const OtherCase& c, std::ostream* os) { *os << nameOf(c); }

class AnotherGivenTheKey : public DeletedRowWard,
                           public ::testing::WithParamInterface<OtherCase> {};

TEST_P(AnotherGivenTheKey, IsAskedNamingBothAndWhatStays) {
  const OtherCase& c = GetParam();
  const RowOf& row = rowOf(c.owner);
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  inViewer(QString::fromUtf8(row.table), [&row](qtui::TableEditorWindow* viewer) {
    typeOver(viewer, QString::fromUtf8(row.keyField), QString::fromUtf8(row.key),
             QString::fromUtf8(row.nameField), QString::fromUtf8(row.renamed));
  });
  const QStringList whole = ward();
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow(row, Way::TableViewer);
  if (HasFatalFailure()) return;
  const QStringList deleted = ward();

  const RowOf newcomer = apptest::newcomerOf(c.owner, row);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {apptest::answerOf(c.answer, c.way == Way::TableViewer)};
  putBack(c.owner, newcomer, c.way, QString());
  expectAskedOnce(c.owner,
                  c.owner == Owner::Member
                      ? QStringLiteral("ID=101「木村　花」← 削除したメンバー「佐藤　美咲子」")
                  : c.owner == Owner::Group
                      ? QStringLiteral("グループNo=1「新班」← 削除したグループ「リーダー班」")
                      : QStringLiteral("No=2「研修（研）」← 削除した勤務種別「早番A（早）」"));
  EXPECT_EQ(m_ui->titles("msgBox").filter(QRegularExpression("^(ID確認|番号確認)$")).size(), 1)
      << m_ui->titles("msgBox").join(u' ').toStdString();
  EXPECT_FALSE(m_ui->titles("msgBox").contains(QStringLiteral("グループ確認")));
  const QString key = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                          .arg(QString::fromUtf8(row.nameField), QString::fromUtf8(row.table),
                               QString::fromUtf8(row.keyField), QString::fromUtf8(row.key));
  if (c.answer == Answer::Declined) {
    EXPECT_EQ(readBack(key), QStringList());
    EXPECT_EQ(differences(ward(), deleted), "");
    return;
  }
  EXPECT_EQ(readBack(key), QStringList{newcomer.typed[1].second});
  EXPECT_EQ(differences(ward(), takenOverBy(whole, c.owner, row, newcomer)), "");
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM sys_deleted_owners WHERE number = %1")
                         .arg(QString::fromUtf8(row.key))),
            QStringList{"0"});
}

std::vector<OtherCase> otherCases() {
  std::vector<OtherCase> all;
  for (const auto& [owner, way] :
       {std::pair{Owner::Member, Way::TableViewer}, std::pair{Owner::Member, Way::OwnWindow},
        std::pair{Owner::Group, Way::TableViewer}, std::pair{Owner::Group, Way::OwnWindow},
        std::pair{Owner::ShiftType, Way::TableViewer}, std::pair{Owner::ShiftType, Way::OwnWindow}})
    for (Answer answer : {Answer::Declined, Answer::Agreed}) all.push_back({owner, way, answer});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, AnotherGivenTheKey, ::testing::ValuesIn(otherCases()),
                         [](const auto& info) { return nameOf(info.param); });

// Every owner, every way, with nothing or May stored between.
std::vector<PutBackCase> cases() {
  std::vector<PutBackCase> all;
  for (Owner owner : {Owner::Member, Owner::Group, Owner::ShiftType})
    for (Way way : {Way::TableViewer, Way::InitialisedAndImported, Way::OwnWindow})
      for (Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::MayStored})
        all.push_back({owner, way, meanwhile});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, RowPutBack, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
