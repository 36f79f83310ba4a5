/*
 * Checks what the two copy functions put on the clipboard and which message they show, with a
 * scripted UI in place of the real clipboard and dialogs. The recordset tests share a table of two
 * rows and start with "old" on the clipboard, so a copy that fails can be seen to have left it
 * alone; the list test builds its own tree widget and needs no database.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

#include "app/qt_test_support.h"
#include "db/first_db_fixture.h"
#include "support/case_printer.h"
#include "views/clipboard_copies.h"

namespace {

// m_grid is the widget handed to the copy along with the recordset; it is shown here so that the
// tests can check it is visible afterwards.
class CopyRs : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    exec(QStringLiteral("CREATE TABLE T_写し (Id LONG, 氏名 TEXT(20))"));
    exec(QStringLiteral("INSERT INTO T_写し VALUES (1, '山田')"));
    exec(QStringLiteral("INSERT INTO T_写し VALUES (2, '鈴木')"));
    m_ui->clipboard = QStringLiteral("old");
    m_grid.show();
  }
  QWidget m_grid;
};

TEST_F(CopyRs, CopiesTheFieldNamesAndTheFilteredRows) {
  db::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("T_写し"), db::Cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(rs.setFilter(QStringLiteral("Id = 2")));
  reports::CopyRsToClipboard(&m_grid, rs);
  // The line of names ends with a tab before the line break, the data row does not.
  EXPECT_EQ(m_ui->clipboard, QStringLiteral("Id\t氏名\t\r\n2\t鈴木\r\n"));
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("クロップボードに転記完了"));
  EXPECT_EQ(
      m_ui->shown[0].text,
      QStringLiteral("クリップボードにコピーしました。エクセルなどに貼り付けて御利用下さい。"));
  EXPECT_TRUE(m_grid.isVisible());
}

// One refused copy: source is a table name or a query, and clipboardFailures is handed to the
// scripted UI before the copy.
struct RefusalCase {
  const char* name;
  const char* source;  // "" leaves the recordset closed
  int clipboardFailures;
  const char* text;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class CopyRsRefused : public CopyRs, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CopyRsRefused, ShowsTheErrorAndKeepsTheClipboard) {
  const RefusalCase& c = GetParam();
  db::Recordset rs;
  if (*c.source) {
    ASSERT_TRUE(
        rs.Open(QString::fromUtf8(c.source), db::Cn(), db::adOpenKeyset, db::adLockReadOnly));
  }
  m_ui->clipboardFailures = c.clipboardFailures;
  reports::CopyRsToClipboard(&m_grid, rs);
  EXPECT_EQ(m_ui->clipboard, QStringLiteral("old"));
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("クリップボード転記エラー"));
  EXPECT_EQ(m_ui->shown[0].text, QString::fromUtf8(c.text));
  EXPECT_TRUE(m_grid.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRsRefused,
    ::testing::Values(RefusalCase{"Closed", "", 0, "現在、コピー不可"},
                      RefusalCase{"NoRows", "SELECT * FROM T_写し WHERE Id > 5", 0, "データ無し"},
                      RefusalCase{"ClipboardRefusesEveryTry", "T_写し", 1000,
                                  "クリップボードに書き込めませんでした。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyListView, CopiesHeadersAndItemsWithSubItemsTrimmed) {
  ui::ScopedScriptedUi ui;
  QTreeWidget list;
  list.setHeaderLabels({QStringLiteral("氏名"), QStringLiteral("勤務"), QStringLiteral("回数")});
  new QTreeWidgetItem(&list,
                      {QStringLiteral(" 山田 "), QStringLiteral(" 日勤 "), QStringLiteral("3")});
  new QTreeWidgetItem(&list, {QStringLiteral("鈴木"), QString(), QStringLiteral("<1>")});
  reports::CopyListViewToClipboard(&list);
  // Only sub-items are trimmed: the first column keeps its spaces. Each cell is followed by a tab,
  // so the empty one leaves two tabs in a row.
  EXPECT_EQ(ui->clipboard,
            QStringLiteral("氏名\t勤務\t回数\t\r\n 山田 \t日勤\t3\t\r\n鈴木\t\t<1>\t\r\n"));
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].title, QStringLiteral("コピー完了"));
  EXPECT_EQ(ui->shown[0].text, QStringLiteral("リストをクリップボードにコピーしました。\r\n\r\n"
                                              "エクセルなどに貼り付けてご利用下さい。"));
}

}  // namespace
