// The sample ward with April and May stored: a member, a group or a shift
// type deleted in 保守's table viewer (清水　陽子 120, B班 3, 遅番 3) and
// typed back under another key (121, 9, 9), then given its own key back:
// typed over in the viewer, in its own window (名簿設定, グループ設定,
// 勤務種別), or by importing its table from a copy taken before. It is the
// one deleted, put back: nothing is asked or refused, and every stored day,
// reservation, unavailable day, condition and snapshot row names it again,
// read back by key; days stored meanwhile under the other key give way to
// its own. A name renamed twice with no store between and imported after
// 初期化 is asked about once, the rest taken; キャンセル leaves the table as
// 初期化 left it, and says so. 名簿初期化 and the 初期化 of every member's
// stored days forget the members deleted before: their IDs are free.

#include <gtest/gtest.h>

#include "app/put_back_steps.h"

namespace {

using apptest::Answer;
using apptest::DeletedRowWard;
using apptest::Owner;
using apptest::RowOf;
using apptest::Way;
namespace membercol = conditions::membercol;
namespace groupcol = conditions::groupcol;

// The owner deleted, and the key it is first typed back under.
struct Deleted {
  RowOf row;
  const char* wrongKey;
};
const Deleted& deletedOf(Owner owner) {
  static const Deleted member{
      {"T_名簿",
       "ID",
       "120",
       "氏名",
       "清水　陽子",
       {{"ID", "121"}, {"氏名", "清水　陽子"}, {"並び順", "20"}, {"グループNo", "3"}}},
      "121"};
  static const Deleted group{{"T_グループ",
                              "グループNo",
                              "3",
                              "グループ名",
                              "B班",
                              {{"グループNo", "9"}, {"グループ名", "B班"}, {"色", "36"}}},
                             "9"};
  static const Deleted type{{"T_勤務種別表",
                             "No",
                             "3",
                             "勤務名",
                             "遅番",
                             {{"No", "9"}, {"勤務名", "遅番"}, {"略称", "遅"}}},
                            "9"};
  return owner == Owner::Member ? member : owner == Owner::Group ? group : type;
}

enum class Meanwhile { Nothing, MayStored };
struct NewKeyCase {
  Owner owner;
  Way way;
  Meanwhile meanwhile;
};
std::string nameOf(const NewKeyCase& c) {
  static const char* const owners[] = {"Member", "Group", "ShiftType"};
  static const char* const ways[] = {"TableViewer", "Imported", "OwnWindow"};
  return std::string(owners[static_cast<int>(c.owner)]) + ways[static_cast<int>(c.way)] +
         (c.meanwhile == Meanwhile::MayStored ? "MayStored" : "");
}
void PrintTo(const NewKeyCase& c, std::ostream* os) { *os << nameOf(c); }

class KeyGivingWard : public DeletedRowWard {
 protected:
  // The key `from` of the owner typed over with `to` as `way` gives it.
  void giveKey(Owner owner, const RowOf& row, Way way, const QString& from, const QString& to,
               const QString& copy) {
    const QString table = QString::fromUtf8(row.table), field = QString::fromUtf8(row.keyField);
    switch (way) {
      case Way::TableViewer:
        inViewer(table, [&](qtui::TableEditorWindow* viewer) {
          QTableView* view = viewer->DataGrid_Table;
          const int at = apptest::rowShowing(view, from, column(view, field));
          ASSERT_GE(at, 0) << from.toStdString();
          const int col = column(view, field);
          apptest::typeIntoCell(view, at, col, to, false);
          // Enter in the cell's editor; a key not taken stays typed in it:
          // given up with Esc.
          const auto editor = [view, at, col] {
            return view->indexWidget(view->model()->index(at, col));
          };
          QTest::keyClick(editor(), Qt::Key_Return);
          const auto* model = static_cast<qtui::RecordsetModel*>(view->model());
          qttest::waitUntil([&] { return model->hasRefusedValue() || !qtui::isEditing(view); },
                            "the key taken or refused");
          if (QWidget* open = editor()) QTest::keyClick(open, Qt::Key_Escape);
          QTest::keyClick(view, Qt::Key_Escape);
        });
        break;
      case Way::InitialisedAndImported:
        importFrom(table, copy);
        break;
      case Way::OwnWindow:
        giveKeyInItsWindow(owner, from, to);
        break;
    }
    qttest::settle();
  }

  void giveKeyInItsWindow(Owner owner, const QString& from, const QString& to) {
    if (owner == Owner::ShiftType) {
      apptest::inShiftTypes(*m_window, [&](conditions::frm勤務種別* window) {
        int line = 1;
        while (line < window->gridSyu.rows() &&
               window->gridSyu.text(line, conditions::stcol::No) != from)
          ++line;
        ASSERT_LT(line, window->gridSyu.rows()) << from.toStdString();
        apptest::renumberShiftType(*m_ui, window, line, to.toInt());
        storeShiftTypes(window);
      });
      return;
    }
    const bool member = owner == Owner::Member;
    apptest::inStaffRoster(*m_window, member ? 1 : 2, [&](conditions::frm名簿設定* window) {
      QTableView* view = member ? window->DataGrid_名簿 : window->DataGrid_グループ;
      const int key = member ? static_cast<int>(membercol::ID) : static_cast<int>(groupcol::No);
      const int row = apptest::rowShowing(view, from, key);
      ASSERT_GE(row, 0) << from.toStdString();
      apptest::typeIntoCell(view, row, key, to);
      // Another row clicked stores it.
      apptest::clickCell(view, row == 0 ? 1 : 0, key + 1);
      qttest::settle();
      QTest::keyClick(view, Qt::Key_Escape);
      QTest::mouseClick(window->cmdClose[member ? 0 : 1], Qt::LeftButton);
    });
  }
};

class PutBackByANewKey : public KeyGivingWard, public ::testing::WithParamInterface<NewKeyCase> {};

TEST_P(PutBackByANewKey, IsTheOneDeletedAskedNothing) {
  const NewKeyCase& c = GetParam();
  const Deleted& deleted = deletedOf(c.owner);
  const RowOf& row = deleted.row;
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  const QString copy = sourceWith({});
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow(row, Way::TableViewer);
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers.clear();

  // Typed back under another key, in the viewer or in its own window.
  putBack(c.owner, row, c.way == Way::OwnWindow ? Way::OwnWindow : Way::TableViewer, QString());
  const QString wrong = QString::fromUtf8(deleted.wrongKey), key = QString::fromUtf8(row.key);
  const QString named = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                            .arg(QString::fromUtf8(row.nameField), QString::fromUtf8(row.table),
                                 QString::fromUtf8(row.keyField));
  ASSERT_EQ(readBack(named.arg(wrong)), QStringList{QString::fromUtf8(row.renamed)});
  // May stored meanwhile keeps its days under the other key too.
  if (c.meanwhile == Meanwhile::MayStored) storeByMenu();

  m_ui->shown.clear();
  giveKey(c.owner, row, c.way, wrong, key, copy);
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.filter(QStringLiteral("削除した")).isEmpty()) << said.join(u'\n').toStdString();
  for (const char* title : {"入力不正", "ID確認", "番号確認", "グループ確認"})
    EXPECT_FALSE(m_ui->titles("msgBox").contains(QString::fromUtf8(title))) << title;
  EXPECT_EQ(readBack(named.arg(key)), QStringList{QString::fromUtf8(row.renamed)});
  EXPECT_EQ(readBack(named.arg(wrong)), QStringList());
  // May stored again shows the owner in May's snapshot under its key.
  if (c.meanwhile == Meanwhile::MayStored) storeByMenu();
  EXPECT_EQ(differences(ward(), before), "");
}

// Another member, group or type (木村　花 121, 新班 9, 研修 9) given the key
// of the one deleted as a new key, typed over its own in the viewer or its
// window or imported with its table from a copy where it has that key, is
// asked first, naming both and what stays under the key: declined, nothing
// is written; agreed, it takes all that over as the one put back, under its
// own name, beside what was its own.
struct MovedCase {
  Owner owner;
  Way way;
  Answer answer;
};
std::string nameOf(const MovedCase& c) {
  return nameOf(NewKeyCase{c.owner, c.way, Meanwhile::Nothing}) +
         (c.answer == Answer::Agreed ? "Agreed" : "Declined");
}
void PrintTo(const MovedCase& c, std::ostream* os) { *os << nameOf(c); }

class AnotherMovedOntoTheKey : public KeyGivingWard,
                               public ::testing::WithParamInterface<MovedCase> {};

TEST_P(AnotherMovedOntoTheKey, IsAskedNamingBothAndWhatStays) {
  const MovedCase& c = GetParam();
  const RowOf& row = deletedOf(c.owner).row;
  const RowOf newcomer = apptest::newcomerOf(c.owner, row);
  const QString name = newcomer.typed[1].second;
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList whole = ward();
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow(row, Way::TableViewer);
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers.clear();
  putBack(c.owner, newcomer, c.way == Way::OwnWindow ? Way::OwnWindow : Way::TableViewer,
          QString());
  const QString wrong = QString::fromUtf8(deletedOf(c.owner).wrongKey),
                key = QString::fromUtf8(row.key);
  const QString named = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                            .arg(QString::fromUtf8(row.nameField), QString::fromUtf8(row.table),
                                 QString::fromUtf8(row.keyField));
  ASSERT_EQ(readBack(named.arg(wrong)), QStringList{name});
  const QStringList added = ward();
  // A copy of the ward where the newcomer has the key already.
  const QString copy = sourceWith(
      {QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE [%2] = %4")
           .arg(QString::fromUtf8(row.table), QString::fromUtf8(row.keyField), key, wrong)});

  m_ui->shown.clear();
  const bool imported = c.way == Way::InitialisedAndImported;
  const int answer = apptest::answerOf(c.answer, imported);
  if (imported) {
    importFrom(QString::fromUtf8(row.table), copy, {answer, ui::vbOK});
  } else {
    m_ui->msgBoxAnswers = {answer};
    giveKey(c.owner, row, c.way, wrong, key, copy);
  }
  expectAskedOnce(c.owner,
                  c.owner == Owner::Member
                      ? QStringLiteral("ID=120「木村　花」← 削除したメンバー「清水　陽子」")
                  : c.owner == Owner::Group
                      ? QStringLiteral("グループNo=3「新班」← 削除したグループ「B班」")
                      : QStringLiteral("No=3「研修（研）」← 削除した勤務種別「遅番（遅）」"));
  if (c.answer == Answer::Declined) {
    EXPECT_EQ(readBack(named.arg(wrong)), QStringList{name});
    EXPECT_EQ(readBack(named.arg(key)), QStringList());
    EXPECT_EQ(differences(ward(), added), "");
    return;
  }
  EXPECT_EQ(readBack(named.arg(key)), QStringList{name});
  EXPECT_EQ(readBack(named.arg(wrong)), QStringList());
  EXPECT_EQ(differences(ward(), takenOverBy(whole, c.owner, row, newcomer)), "");
}

std::vector<MovedCase> movedCases() {
  std::vector<MovedCase> all;
  for (Owner owner : {Owner::Member, Owner::Group, Owner::ShiftType})
    for (Way way : {Way::TableViewer, Way::InitialisedAndImported, Way::OwnWindow})
      for (Answer answer : {Answer::Declined, Answer::Agreed}) all.push_back({owner, way, answer});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, AnotherMovedOntoTheKey, ::testing::ValuesIn(movedCases()),
                         [](const auto& info) { return nameOf(info.param); });

std::vector<NewKeyCase> newKeyCases() {
  std::vector<NewKeyCase> all;
  for (Owner owner : {Owner::Member, Owner::Group, Owner::ShiftType})
    for (Way way : {Way::TableViewer, Way::InitialisedAndImported, Way::OwnWindow})
      all.push_back({owner, way, Meanwhile::Nothing});
  for (Way way : {Way::TableViewer, Way::InitialisedAndImported, Way::OwnWindow})
    all.push_back({Owner::Member, way, Meanwhile::MayStored});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, PutBackByANewKey, ::testing::ValuesIn(newKeyCases()),
                         [](const auto& info) { return nameOf(info.param); });

// 遅番 and 清水　陽子 renamed twice with no store between (X, then Y), a
// copy of the file taken at X, their table emptied by 初期化 and the copy
// imported: the one name that no record or snapshot knows is asked about,
// once, with the rest. キャンセル imports nothing and says that the table
// stays as it is, empty; OK imports every row, and the one asked about
// takes over what stays under its key.
struct RenamedCase {
  const char* name;
  Owner owner;
  const char* table;
  const char* keyField;
  const char* key;
  const char* nameField;
  const char* asked;
  int rows;
};
void PrintTo(const RenamedCase& c, std::ostream* os) { *os << c.name; }

class RenamedTwiceAndImported : public DeletedRowWard,
                                public ::testing::WithParamInterface<RenamedCase> {};

TEST_P(RenamedTwiceAndImported, IsAskedOnceAndNeverLeavesTheTableEmpty) {
  const RenamedCase& c = GetParam();
  const QString table = QString::fromUtf8(c.table), keyField = QString::fromUtf8(c.keyField),
                key = QString::fromUtf8(c.key), nameField = QString::fromUtf8(c.nameField);
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QString name = readBack(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                                    .arg(nameField, table, keyField, key))
                           .value(0);
  const auto rename = [&](const QString& to) {
    inViewer(table, [&](qtui::TableEditorWindow* viewer) {
      typeOver(viewer, keyField, key, nameField, to);
    });
  };
  rename(name + u'X');
  const QString copy = sourceWith({});
  rename(name + u'Y');
  QStringList expected = ward();
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow({c.table, c.keyField, c.key, c.nameField, "", {}}, Way::InitialisedAndImported);
  if (HasFatalFailure()) return;
  const QString count = QStringLiteral("SELECT count(*) FROM [%1]").arg(table);

  m_ui->shown.clear();
  importFrom(table, copy, {ui::vbCancel});
  QStringList said = m_ui->texts("msgBox");
  const QStringList asked = said.filter(QStringLiteral("インポートします"));
  ASSERT_EQ(asked.size(), 1) << said.join(u'\n').toStdString();
  EXPECT_EQ(asked[0].count(QStringLiteral("← 削除した")), 1) << asked[0].toStdString();
  EXPECT_TRUE(asked[0].contains(QString::fromUtf8(c.asked))) << asked[0].toStdString();
  EXPECT_EQ(said.filter(QStringLiteral("%1 をインポートしていません。").arg(table)).size(), 1)
      << said.join(u'\n').toStdString();
  EXPECT_EQ(said.filter(QStringLiteral("（0 行）")).size(), 1);
  EXPECT_EQ(readBack(count), QStringList{"0"});

  m_ui->shown.clear();
  importFrom(table, copy);
  EXPECT_TRUE(m_ui->texts("msgBox").filter(QStringLiteral("できません")).isEmpty())
      << m_ui->texts("msgBox").join(u'\n').toStdString();
  EXPECT_EQ(readBack(count), QStringList{QString::number(c.rows)});
  EXPECT_EQ(readBack(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4")
                         .arg(nameField, table, keyField, key)),
            QStringList{name + u'X'});
  // 初期化 of the members empties their planned days off with them, as its
  // question says; the member's name is the copy's.
  if (c.owner == Owner::Member)
    expected =
        renamedLive(expected.filter(QRegularExpression(QStringLiteral("^(?!予定休み数\\|)"))),
                    name + u'Y', name + u'X');
  EXPECT_EQ(differences(ward(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RenamedTwiceAndImported,
    ::testing::Values(RenamedCase{"ShiftType", Owner::ShiftType, "T_勤務種別表", "No", "3",
                                  "勤務名", "No=3「遅番X（遅）」← 削除した勤務種別「遅番Y（遅）」",
                                  6},
                      RenamedCase{"Member", Owner::Member, "T_名簿", "ID", "120", "氏名",
                                  "ID=120「清水　陽子X」← 削除したメンバー「清水　陽子Y」", 20}),
    [](const auto& info) { return std::string(info.param.name); });

// 清水　陽子 (120) deleted in 保守's viewer, then every member's stored days
// deleted (名簿設定's 名簿初期化, 保守's 初期化 of 勤務データ for all): her ID
// goes to a new member without a refusal, and without the promise that she
// could be put back.
enum class Emptied { Roster, EveryMembersDays };
void PrintTo(Emptied e, std::ostream* os) {
  *os << (e == Emptied::Roster ? "Roster" : "EveryMembersDays");
}

class IdFreed : public DeletedRowWard, public ::testing::WithParamInterface<Emptied> {};

TEST_P(IdFreed, GoesToANewMemberUnrefused) {
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow(deletedOf(Owner::Member).row, Way::TableViewer);
  if (HasFatalFailure()) return;
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM sys_deleted_owners WHERE number = 120")),
            QStringList{"1"});
  if (GetParam() == Emptied::Roster) {
    apptest::inStaffRoster(*m_window, 1, [this](conditions::frm名簿設定* window) {
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
      QTest::mouseClick(window->cmd名簿初期化, Qt::LeftButton);
      qttest::settle();
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    });
    ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_名簿")), QStringList{"0"});
  } else {
    inMaintenance([this](settings::frm保守* maintenance) {
      ASSERT_TRUE(settingstest::doubleClickTableList(*maintenance, QStringLiteral("T_勤務表"), 5));
      qttest::settle();
      ASSERT_EQ(maintenance->cmb個人別->currentText().left(1), "*");
      m_ui->msgBoxAnswers = {ui::vbOK};
      QTest::mouseClick(maintenance->cmd勤務初期化, Qt::LeftButton);
      qttest::settle();
    });
  }
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務表")), QStringList{"0"});
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM sys_deleted_owners WHERE owner = "
                                    "'T_名簿'")),
            QStringList{"0"});

  m_ui->shown.clear();
  // Days that months' snapshots keep under the ID are asked about, and go.
  m_ui->msgBoxAnswers = {ui::vbOK};
  putBackInItsWindow(Owner::Member,
                     {"T_名簿",
                      "ID",
                      "120",
                      "氏名",
                      "新人",
                      {{"ID", "120"}, {"氏名", "新人"}, {"並び順", "21"}, {"グループNo", "3"}}});
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.filter(QStringLiteral("削除したメンバー")).isEmpty())
      << said.join(u'\n').toStdString();
  EXPECT_FALSE(m_ui->titles("msgBox").contains(QStringLiteral("入力不正")));
  EXPECT_EQ(readBack(QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID = 120")),
            QStringList{"新人"});
}

INSTANTIATE_TEST_SUITE_P(Emptied, IdFreed,
                         ::testing::Values(Emptied::Roster, Emptied::EveryMembersDays),
                         [](const auto& info) {
                           return std::string(info.param == Emptied::Roster ? "Roster"
                                                                            : "EveryMembersDays");
                         });

}  // namespace
