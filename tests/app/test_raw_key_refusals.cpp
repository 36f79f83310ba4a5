// 保守's table editor over the tables others name by key, a key typed as
// the file cannot take it, on rows other than the first: an ID another
// member has, an ID emptied, a decimal ID (103.5, which would round onto
// 104, another member's), a group number another group has, and new rows
// with an ID another member has or with none. Each is refused before
// anything is written, in words that name the row, with no error number
// or text of the database; the user gives the typing up (Esc), and the
// ward holds what it held.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/raw_key_steps.h"

namespace {

struct KeyRefusal {
  const char* name;
  const char* table;
  const char* keyField;
  // The row typed over, by its key; none: a new row.
  const char* overKey;
  // What is typed, field by field (the key last where it is typed).
  std::vector<std::pair<const char*, const char*>> typed;
  // How the box names the row, and what it says.
  const char* row;
  const char* says;
};
void PrintTo(const KeyRefusal& c, std::ostream* os) { *os << c.name; }

class RawKeyRefusal : public apptest::RawKeyWard,
                      public ::testing::WithParamInterface<KeyRefusal> {};

TEST_P(RawKeyRefusal, IsRefusedInWordsNamingTheRowAndWritesNothing) {
  const KeyRefusal& c = GetParam();
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const QStringList before = ward();
  m_ui->shown.clear();
  inViewer(QString::fromUtf8(c.table), [&](qtui::TableEditorWindow* viewer) {
    QTableView* view = viewer->DataGrid_Table;
    auto* model = static_cast<qtui::RecordsetModel*>(view->model());
    const int row = c.overKey ? apptest::rowShowing(view, QString::fromUtf8(c.overKey),
                                                    column(view, QString::fromUtf8(c.keyField)))
                              : model->records();
    ASSERT_GE(row, 0);
    // The key given to the cell's editor open now, or to the grid.
    const auto press = [view](Qt::Key key) {
      QWidget* editor = view->indexWidget(view->currentIndex());
      QTest::keyClick(editor ? editor : view, key);
      qttest::settle();
    };
    for (const auto& [field, text] : c.typed) {
      apptest::typeIntoCell(view, row, column(view, QString::fromUtf8(field)),
                            QString::fromUtf8(text), false);
      // An emptied key: its text selected and deleted.
      if (!*text) press(Qt::Key_Delete);
      press(Qt::Key_Return);
    }
    // A new row is left as it stands; what was refused is given up.
    if (!c.overKey && !qtui::isEditing(view)) press(Qt::Key_Return);
    for (int tries = 0; tries < 4 && (qtui::isEditing(view) || model->pendingRow() >= 0); ++tries)
      press(Qt::Key_Escape);
    EXPECT_FALSE(qtui::isEditing(view));
    EXPECT_EQ(model->pendingRow(), -1);
  });
  if (HasFatalFailure()) return;
  const QStringList told = m_ui->texts("msgBox");
  SCOPED_TRACE(told.join(u'\n').toStdString());
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QString::fromUtf8(c.row) + QStringLiteral("：")));
  EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.says)));
  // No error number of the database begins a line.
  EXPECT_FALSE(told[0].contains(QRegularExpression(QStringLiteral("(^|\\n)-?\\d+ "))));
  EXPECT_EQ(differences(ward(), before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RawKeyRefusal,
    ::testing::Values(
        KeyRefusal{"AnIdAnotherMemberHas",
                   "T_名簿",
                   "ID",
                   "102",
                   {{"ID", "103"}},
                   "ID 102（鈴木　由美）の行",
                   "「ID」の 103 は、ID 103（高橋　恵）の行にあるため保存できません。"},
        KeyRefusal{"AnIdEmptied",
                   "T_名簿",
                   "ID",
                   "103",
                   {{"ID", ""}},
                   "ID 103（高橋　恵）の行",
                   "「ID」は空欄では保存できません。"},
        KeyRefusal{"ADecimalId",
                   "T_名簿",
                   "ID",
                   "105",
                   {{"ID", "103.5"}},
                   "ID 105（伊藤　健太）の行",
                   "「ID」の 103.5 は保存できません。"},
        KeyRefusal{"AGroupNumberAnotherGroupHas",
                   "T_グループ",
                   "グループNo",
                   "2",
                   {{"グループNo", "3"}},
                   "グループNo 2（A班）の行",
                   "「グループNo」の 3 は、グループNo 3（B班）の行にあるため保存できません。"},
        KeyRefusal{"ANewRowWithAnIdAnotherMemberHas",
                   "T_名簿",
                   "ID",
                   nullptr,
                   {{"氏名", "新人"}, {"ID", "104"}},
                   "新しい行",
                   "「ID」の 104 は、ID 104（田中　直子）の行にあるため保存できません。"},
        KeyRefusal{"ANewRowWithoutAnId",
                   "T_名簿",
                   "ID",
                   nullptr,
                   {{"氏名", "新人"}},
                   "新しい行",
                   "「ID」は空欄では保存できません。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
