// The sample ward with April and May stored: rows others name deleted in
// 保守's table viewer, or the whole shift-type table emptied by 初期化, are
// asked about first, the question naming what names them (which months,
// how many); キャンセル deletes nothing, OK leaves what names them under
// their keys. The same rows put back (by the table viewer, by importing the
// table from a copy taken before, by the shift types window) are taken, and
// everything that named them names them again.

#include <gtest/gtest.h>

#include "app/raw_key_steps.h"
#include "app/shift_type_steps.h"

namespace {

using apptest::RawKeyWard;

// The sample ward's shift types: number, name, abbreviation.
const std::vector<std::array<QString, 3>> kTypes = {{"1", "日勤", "日"}, {"2", "早番", "早"},
                                                    {"3", "遅番", "遅"}, {"4", "夜勤", "夜"},
                                                    {"5", "明け", "明"}, {"6", "希望休", "希"}};

struct DeletionCase {
  const char* name;
  const char* table;
  const char* keyField;
  const char* key;
  std::vector<const char*> named;  // what the question names
};
void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class RowDeleted : public RawKeyWard, public ::testing::WithParamInterface<DeletionCase> {};

// キャンセル, the default, deletes nothing; the question names the months
// and what names the row.
TEST_P(RowDeleted, IsAskedAboutNamingWhatNamesIt) {
  const DeletionCase& c = GetParam();
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbCancel};
  inViewer(QString::fromUtf8(c.table), [&c](qtui::TableEditorWindow* viewer) {
    deleteRows(viewer, QString::fromUtf8(c.keyField), {QString::fromUtf8(c.key)});
  });
  const QStringList asked = m_ui->texts("msgBox");
  ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("選択レコードを削除します。よろしいですか？")));
  for (const char* named : c.named)
    EXPECT_TRUE(asked[0].contains(QString::fromUtf8(named))) << named << " in\n"
                                                             << asked[0].toStdString();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"削除確認"});
  EXPECT_EQ(differences(ward(), before), "");
}

// OK deletes the row and leaves what names it under its key; the table
// imported from a copy taken before puts the very same row back, and it
// takes back everything that named it.
TEST_P(RowDeleted, AndPutBackByImportingACopyIsWholeAgain) {
  const DeletionCase& c = GetParam();
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  const QString copy = sourceWith({});
  const QString table = QString::fromUtf8(c.table);
  m_ui->msgBoxAnswers = {ui::vbOK};
  inViewer(table, [&c](qtui::TableEditorWindow* viewer) {
    deleteRows(viewer, QString::fromUtf8(c.keyField), {QString::fromUtf8(c.key)});
  });
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = %3")
                         .arg(table, QString::fromUtf8(c.keyField), QString::fromUtf8(c.key))),
            QStringList{"0"});
  ASSERT_NE(ward(), before);

  m_ui->shown.clear();
  importFrom(table, copy);
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.filter(QStringLiteral("できません")).isEmpty())
      << said.join(u'\n').toStdString();
  EXPECT_EQ(differences(ward(), before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowDeleted,
    ::testing::Values(
        DeletionCase{"ShiftType",
                     "T_勤務種別表",
                     "No",
                     "6",
                     {"勤務種別 6 希望休", "保存済みの勤務データ：", "2026年05月 ", "日分",
                      "予約勤務 ", "番号のまま残り"}},
        DeletionCase{"Member",
                     "T_名簿",
                     "ID",
                     "101",
                     {"メンバー 101 佐藤　美咲",
                      "保存済みの勤務データ：2026年04月 30日分、2026年05月 31日分", "予定休み数",
                      "不可勤務", "予約勤務", "メンバー組み合わせ条件 No.1"}},
        DeletionCase{"Group",
                     "T_グループ",
                     "グループNo",
                     "1",
                     {"グループ 1 リーダー", "メンバー 101 佐藤　美咲（グループNo）",
                      "メンバー 107 山本　彩（補助GrpNo）", "グループ組み合わせ条件 No.6"}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Way { TableViewer, TableImport, ShiftTypesWindow };
struct PutBackCase {
  const char* name;
  Way way;
};
void PrintTo(const PutBackCase& c, std::ostream* os) { *os << c.name; }

class TypesPutBack : public RawKeyWard, public ::testing::WithParamInterface<PutBackCase> {
 protected:
  void putBack(Way way, const QString& copy) {
    switch (way) {
      case Way::TableViewer:
        inViewer(QStringLiteral("T_勤務種別表"), [](qtui::TableEditorWindow* viewer) {
          for (const auto& [no, name, abbr] : kTypes)
            typeNewRow(viewer, {{"No", no}, {"勤務名", name}, {"略称", abbr}});
        });
        break;
      case Way::TableImport:
        importFrom(QStringLiteral("T_勤務種別表"), copy);
        break;
      case Way::ShiftTypesWindow:
        apptest::inShiftTypes(*m_window, [this](conditions::frm勤務種別* window) {
          int row = 1;
          for (const auto& [no, name, abbr] : kTypes) {
            apptest::retypeShiftTypeText(*m_ui, window, row, conditions::stcol::勤務名, name);
            apptest::retypeAbbreviation(*m_ui, window, row, abbr);
            apptest::renumberShiftType(*m_ui, window, row, no.toInt());
            ++row;
          }
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
          QTest::mouseClick(window->cmd保存, Qt::LeftButton);
          qttest::settle();
          QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
        });
        break;
    }
    m_ui->msgBoxAnswers.clear();
    qttest::settle();
  }
};

// 初期化 of the shift types asks first, naming the stored months; after it
// the same types put back are taken, and every stored day, reservation and
// condition names its type again.
TEST_P(TypesPutBack, AfterTheirInitialisingAreTakenAndNamedAgain) {
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  const QString copy = sourceWith({});
  m_ui->shown.clear();
  inMaintenance([this](settings::frm保守* maintenance) {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    ASSERT_TRUE(
        settingstest::doubleClickTableList(*maintenance, QStringLiteral("T_勤務種別表"), 5));
    qttest::settle();
  });
  const QStringList asked = m_ui->texts("msgBox");
  ASSERT_GE(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("T_勤務種別表初期化します。よろしいですか？")))
      << asked[0].toStdString();
  for (const char* named : {"勤務種別 2 早番", "2026年04月 ", "2026年05月 ", "日別要員数",
                            "予約勤務", "番号のまま残り"})
    EXPECT_TRUE(asked[0].contains(QString::fromUtf8(named))) << named << " in\n"
                                                             << asked[0].toStdString();
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務種別表")), QStringList{"0"});
  ASSERT_NE(ward(), before);

  m_ui->shown.clear();
  putBack(GetParam().way, copy);
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.filter(QStringLiteral("使われています")).isEmpty())
      << said.join(u'\n').toStdString();
  EXPECT_EQ(readBack(QStringLiteral("SELECT [No], 略称 FROM T_勤務種別表 ORDER BY [No]")),
            (QStringList{"1|日", "2|早", "3|遅", "4|夜", "5|明", "6|希"}));
  EXPECT_EQ(differences(ward(), before), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, TypesPutBack,
                         ::testing::Values(PutBackCase{"TableViewer", Way::TableViewer},
                                           PutBackCase{"TableImport", Way::TableImport},
                                           PutBackCase{"ShiftTypesWindow", Way::ShiftTypesWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

// 希望休 deleted in the viewer (OK) keeps its reservations and days under
// 6; the very same row put back takes them back.
TEST_F(RawKeyWard, AShiftTypeDeletedAndPutBackInTheViewerIsWholeAgain) {
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  m_ui->msgBoxAnswers = {ui::vbOK};
  inViewer(QStringLiteral("T_勤務種別表"), [](qtui::TableEditorWindow* viewer) {
    deleteRows(viewer, QStringLiteral("No"), {QStringLiteral("6")});
  });
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務種別表 WHERE [No] = 6")),
            QStringList{"0"});
  ASSERT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_Work_予約 WHERE 勤務 = 6")),
            QStringList{"4"});
  m_ui->shown.clear();
  inViewer(QStringLiteral("T_勤務種別表"), [](qtui::TableEditorWindow* viewer) {
    typeNewRow(viewer, {{"No", "6"}, {"勤務名", "希望休"}, {"略称", "希"}});
  });
  const QStringList said = m_ui->texts("msgBox");
  EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
  EXPECT_EQ(differences(ward(), before), "");
}

// Another type given the number that 希望休's stored days keep is asked
// about first, naming 希望休 and its days; キャンセル, the default, writes
// nothing.
TEST_F(RawKeyWard, AnotherTypeGivenADeletedTypesNumberIsAskedAbout) {
  openTheWardWithTwoStoredMonths();
  if (HasFatalFailure()) return;
  m_ui->msgBoxAnswers = {ui::vbOK};
  inViewer(QStringLiteral("T_勤務種別表"), [](qtui::TableEditorWindow* viewer) {
    deleteRows(viewer, QStringLiteral("No"), {QStringLiteral("6")});
  });
  const QStringList deleted = ward();
  m_ui->shown.clear();
  inViewer(QStringLiteral("T_勤務種別表"), [](qtui::TableEditorWindow* viewer) {
    typeNewRow(viewer, {{"No", "6"}, {"勤務名", "研修"}, {"略称", "研"}});
    // The row not taken stays held: given up with Esc.
    QTest::keyClick(viewer->DataGrid_Table, Qt::Key_Escape);
  });
  const QStringList said = m_ui->texts("msgBox");
  ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
  EXPECT_TRUE(
      said[0].contains(QStringLiteral("No=6「研修（研）」← 削除した勤務種別「希望休（希）」")))
      << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("保存済みの勤務データ：2026年05月 ")))
      << said[0].toStdString();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"番号確認"});
  EXPECT_EQ(readBack(QStringLiteral("SELECT count(*) FROM T_勤務種別表 WHERE [No] = 6")),
            QStringList{"0"});
  EXPECT_EQ(differences(ward(), deleted), "");
}

}  // namespace
