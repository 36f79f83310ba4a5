// The sample ward with April and May stored: a member, a group or a shift
// type renamed after the last store (佐藤　美咲 → 佐藤　美咲子, リーダー →
// リーダー班, 早番 → 早番A), deleted as a row (in 保守's table viewer, or by
// 初期化 of its table) and put back under its current name (typed into the
// viewer, imported from a copy taken before, typed into its own window:
// 名簿設定, グループ設定, 勤務種別), with nothing between or with May stored
// while it was gone. No question offers to delete what named it, nothing
// is refused, and every stored day, reservation, unavailable day,
// condition and snapshot row names it again, read back by key. Anyone else
// given its key meanwhile is refused, naming it.

#include <gtest/gtest.h>

#include "app/raw_key_steps.h"
#include "app/shift_type_steps.h"

namespace {

using apptest::RawKeyWard;
namespace membercol = conditions::membercol;
namespace groupcol = conditions::groupcol;

enum class Owner { Member, Group, ShiftType };
enum class Way { TableViewer, InitialisedAndImported, OwnWindow };
enum class Meanwhile { Nothing, MayStored };

// The owner's row as the viewer shows it: its key, the name renamed, and
// the fields the user types to put it back.
struct RowOf {
  const char* table;
  const char* keyField;
  const char* key;
  const char* nameField;
  const char* renamed;
  std::vector<std::pair<QString, QString>> typed;
};
const RowOf& rowOf(Owner owner) {
  static const RowOf member{
      "T_名簿",
      "ID",
      "101",
      "氏名",
      "佐藤　美咲子",
      {{"ID", "101"}, {"氏名", "佐藤　美咲子"}, {"並び順", "1"}, {"グループNo", "1"}}};
  static const RowOf group{
      "T_グループ", "グループNo",
      "1",          "グループ名",
      "リーダー班", {{"グループNo", "1"}, {"グループ名", "リーダー班"}, {"色", "35"}}};
  static const RowOf type{
      "T_勤務種別表", "No",    "2",
      "勤務名",       "早番A", {{"No", "2"}, {"勤務名", "早番A"}, {"略称", "早"}}};
  return owner == Owner::Member ? member : owner == Owner::Group ? group : type;
}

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

class DeletedRowWard : public RawKeyWard {
 protected:
  // The row deleted as `way` deletes it, its questions answered OK.
  void deleteRow(const RowOf& row, Way way) {
    const QString table = QString::fromUtf8(row.table);
    if (way == Way::InitialisedAndImported) {
      inMaintenance([&table](settings::frm保守* maintenance) {
        ASSERT_TRUE(settingstest::doubleClickTableList(*maintenance, table, 5));
      });
    } else {
      inViewer(table, [&row](qtui::TableEditorWindow* viewer) {
        deleteRows(viewer, QString::fromUtf8(row.keyField), {QString::fromUtf8(row.key)});
      });
    }
    ASSERT_EQ(
        readBack(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = %3")
                     .arg(table, QString::fromUtf8(row.keyField), QString::fromUtf8(row.key))),
        QStringList{"0"});
  }

  // The row put back as `way` puts it back.
  void putBack(Owner owner, const RowOf& row, Way way, const QString& copy) {
    switch (way) {
      case Way::TableViewer:
        inViewer(QString::fromUtf8(row.table), [&row](qtui::TableEditorWindow* viewer) {
          typeNewRow(viewer, row.typed);
          // A row refused stays held: given up with Esc.
          QTest::keyClick(viewer->DataGrid_Table, Qt::Key_Escape);
        });
        break;
      case Way::InitialisedAndImported:
        importFrom(QString::fromUtf8(row.table), copy);
        break;
      case Way::OwnWindow:
        putBackInItsWindow(owner, row);
        break;
    }
    qttest::settle();
  }

  void putBackInItsWindow(Owner owner, const RowOf& row) {
    if (owner == Owner::ShiftType) {
      apptest::inShiftTypes(*m_window, [this, &row](conditions::frm勤務種別* window) {
        // The first line without a type, after the five left.
        const int line = 6;
        ASSERT_EQ(window->gridSyu.text(line, conditions::stcol::勤務名), "");
        apptest::retypeShiftTypeText(*m_ui, window, line, conditions::stcol::勤務名,
                                     row.typed[1].second);
        apptest::retypeAbbreviation(*m_ui, window, line, row.typed[2].second);
        apptest::renumberShiftType(*m_ui, window, line, row.typed[0].second.toInt());
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        QTest::mouseClick(window->cmd保存, Qt::LeftButton);
        qttest::settle();
        QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
      });
      return;
    }
    const bool member = owner == Owner::Member;
    apptest::inStaffRoster(*m_window, member ? 1 : 2, [&](conditions::frm名簿設定* window) {
      QTableView* view = member ? window->DataGrid_名簿 : window->DataGrid_グループ;
      const int adding = window->model()->records();
      const std::vector<int> columns =
          member ? std::vector<int>{membercol::ID, membercol::氏名, membercol::並び順,
                                    membercol::グループNo}
                 : std::vector<int>{groupcol::No, groupcol::グループ名, groupcol::色};
      // The group and the colour are typed: their double click picks.
      for (size_t i = 0; i < columns.size(); ++i)
        if (i + 1 < columns.size())
          apptest::typeIntoCell(view, adding, columns[i], row.typed[i].second);
        else
          apptest::keyIntoCell(view, adding, columns[i], row.typed[i].second);
      apptest::clickCell(view, 0, columns.back());
      qttest::settle();
      // A row refused stays held: given up with Esc.
      QTest::keyClick(view, Qt::Key_Escape);
      QTest::mouseClick(window->cmdClose[member ? 0 : 1], Qt::LeftButton);
    });
  }
};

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
// what named that one stays under it, is refused in words naming the one
// deleted: no question offers to delete what named it or to give it to the
// newcomer, and nothing is written.
struct OtherCase {
  Owner owner;
  Way way;
};
void PrintTo(const OtherCase& c, std::ostream* os) { *os << nameOf(c.owner, c.way); }

class AnotherGivenTheKey : public DeletedRowWard,
                           public ::testing::WithParamInterface<OtherCase> {};

TEST_P(AnotherGivenTheKey, IsRefusedNamingTheOneDeleted) {
  const OtherCase& c = GetParam();
  RowOf row = rowOf(c.owner);
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  inViewer(QString::fromUtf8(row.table), [&row](qtui::TableEditorWindow* viewer) {
    typeOver(viewer, QString::fromUtf8(row.keyField), QString::fromUtf8(row.key),
             QString::fromUtf8(row.nameField), QString::fromUtf8(row.renamed));
  });
  m_ui->msgBoxAnswers = {ui::vbOK};
  deleteRow(row, Way::TableViewer);
  if (HasFatalFailure()) return;
  const QStringList deleted = ward();

  // The newcomer: another name (a type's abbreviation too) under the key.
  row.typed[1].second = c.owner == Owner::Member  ? QStringLiteral("木村　花")
                        : c.owner == Owner::Group ? QStringLiteral("新班")
                                                  : QStringLiteral("研修");
  if (c.owner == Owner::ShiftType) row.typed[2].second = QStringLiteral("研");
  m_ui->shown.clear();
  putBack(c.owner, row, c.way, QString());
  const QString what = c.owner == Owner::Member ? QStringLiteral("ID=101 は削除したメンバー")
                       : c.owner == Owner::Group ? QStringLiteral("グループNo=1 は削除したグループ")
                                                 : QStringLiteral("No=2 は削除した勤務種別");
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_EQ(
      said.filter(what + u'「' + QString::fromUtf8(row.renamed) + QStringLiteral("」の番号で"))
          .size(),
      1)
      << said.join(u'\n').toStdString();
  for (const char* title : {"ID確認", "番号確認", "グループ確認"})
    EXPECT_FALSE(m_ui->titles("msgBox").contains(QString::fromUtf8(title))) << title;
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = %3")
                         .arg(QString::fromUtf8(row.table), QString::fromUtf8(row.keyField),
                              QString::fromUtf8(row.key))),
            QStringList{"0"});
  EXPECT_EQ(differences(ward(), deleted), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, AnotherGivenTheKey,
                         ::testing::Values(OtherCase{Owner::Member, Way::TableViewer},
                                           OtherCase{Owner::Member, Way::OwnWindow},
                                           OtherCase{Owner::Group, Way::TableViewer},
                                           OtherCase{Owner::Group, Way::OwnWindow},
                                           OtherCase{Owner::ShiftType, Way::OwnWindow}),
                         [](const auto& info) { return nameOf(info.param.owner, info.param.way); });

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
