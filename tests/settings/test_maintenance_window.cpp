// The maintenance window on the period database: the table list and its
// double clicks, initialising one table, everything or the stored roster,
// and the colour palette with its unsaved-edit check.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/control_window.h"
#include "common/period_state.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "conditions/color_palette.h"
#include "conditions/condition_window_fixture.h"
#include "db/alloc_method.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/seed_rows.h"
#include "db/settings_store.h"
#include "model/data_init.h"
#include "model/deleted_owners.h"
#include "qtui/grid_view.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "settings/maintenance_window.h"
#include "settings/settings_tab.h"
#include "settings/settings_windows.h"
#include "support/other_writer.h"
#include "support/period_db_fixture.h"
#include "table_viewer_driver.h"

namespace {

using settings::frm保守;

// Base of the window's tests. A test opens the window through open(), drives its slots or real
// clicks, and then checks three places: the boxes recorded in m_ui->shown, the database through
// rows() and count(), and the shared shell::state(). Answers to boxes are queued in
// m_ui->msgBoxAnswers before the action that asks.
class MaintenanceWindowTest : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A fatal assertion leaves just the function it stands in, so a failed base SetUp still comes
    // back here and has to be checked.
    if (HasFatalFailure()) return;
    // The recorded calls live outside the fixture and outlast a test. Without this reset, tests
    // that compare the whole list of calls would see those of an earlier one.
    ui::resetRecordingShellProcedures();
  }
  void TearDown() override {
    // The window goes first, while the database it works on is still there. If it has already
    // deleted itself, w is null and the delete does nothing.
    delete w.data();
    PeriodDb::TearDown();
  }
  // The tab counts from 0: 1 is the palette, 2 the table list. An earlier window must be gone
  // before this is called again, because w is overwritten without deleting what it pointed to.
  void open(int tab = 2) {
    // Set before the window is made, since the window takes its first page from this shared value.
    shell::state().TabNoToOpen = tab;
    w = static_cast<frm保守*>(settings::make保守());
    w->resize(900, 650);
    w->show();
    qttest::settle();
  }
  // The list row of a table (from 1).
  int listRow(const QString& table) {
    // Row 0 holds the headers, so the search starts at 1. A table that is not listed records a
    // failure and gives -1, which callers pass on unchecked.
    for (int r = 1; r < w->tableList.rows(); ++r)
      if (w->tableList.text(r, 1) == table) return r;
    ADD_FAILURE() << table.toStdString();
    return -1;
  }
  // Deleting stored rosters closes every connection; a check reopens.
  QStringList rows(const QString& sql) {
    db::CnOpen();
    // Qualified because this method hides the base's one of the same name; a plain call would
    // recurse without end.
    return PeriodDb::rows(sql);
  }
  // The brackets let a name through that is no plain SQL identifier. If the query gives no row at
  // all, value(0) is an empty string and the count reads as 0.
  int count(const QString& table) {
    return rows(QStringLiteral("select count(*) from [") + table + u']').value(0).toInt();
  }
  // Gives each recorded box of one kind as "title:text", in the order shown. A box without a title
  // therefore starts with the colon, as in ":保存完了！".
  QStringList shownTexts(const QString& kind = QStringLiteral("msgBox")) {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == kind) l << s.title + u':' + s.text;
    return l;
  }
  // Turns null by itself when the window is deleted, which is how the tests see that closing
  // really destroyed it.
  QPointer<frm保守> w;
};

TEST_F(MaintenanceWindowTest, OpensOnTheTabAfterTabNoToOpen) {
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    open(n);
    EXPECT_EQ(w->currentTab(), n);
    // Exactly one page may show: for n = 2 the frames 0, 1 and 3 must be hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w->fraTabStrip[i]->isVisible(), i == n);
    EXPECT_EQ(shell::state().DataChanged, 0);
    // open() replaces w, so each round has to delete its own window or three of the four would be
    // left over.
    delete w.data();
  }
}

TEST_F(MaintenanceWindowTest, ListShowsTheSeededRowsWithInitialiseMarks) {
  open();
  const auto seeded = db::seed::tableListRows();
  // One row more than the seeds, for the header line. From here on seed i is expected in list row
  // i + 1, so the order is checked as well.
  ASSERT_EQ(w->tableList.rows(), static_cast<int>(seeded.size()) + 1);
  ASSERT_EQ(w->tableList.cols(), 7);
  const QStringList headers = {"No", "テーブル名", "説明",      "初期化タイプ",
                               "値", "初期化",     "インポート"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(w->tableList.text(0, c), headers[c]);
  for (size_t i = 0; i < seeded.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    SCOPED_TRACE(QString::fromStdU16String(seeded[i].table).toStdString());
    EXPECT_EQ(w->tableList.text(r, 1), QString::fromStdU16String(seeded[i].table));
    // The type 不要 means that a table is not to be initialised. Its cell in column 5 stays blank,
    // while the import mark in column 6 is there for every table.
    const bool none = QString::fromStdU16String(seeded[i].initType) == u"不要";
    EXPECT_EQ(w->tableList.text(r, 5), none ? QString() : QStringLiteral("初期化"));
    EXPECT_EQ(w->tableList.text(r, 6), QStringLiteral("インポート"));
    EXPECT_TRUE(w->tableList.bold(r, 6));
  }
}

TEST_F(MaintenanceWindowTest, TooltipFollowsTheColumn) {
  open();
  // Columns 0 to 4 share one action, so their two ends stand for them; 5 and 6 have their own.
  const std::vector<std::pair<int, QString>> cases = {
      {0, "ダブルクリックでテーブルを開きます。"},
      {4, "ダブルクリックでテーブルを開きます。"},
      {5, "ダブルクリックで初期化を実行します。"},
      {6, "ダブルクリックでインポートを実行します。"}};
  for (const auto& [col, tip] : cases) {
    w->tableList.setRow(1);
    w->tableList.setCol(col);
    // Sent by hand once row and column are both set, so that the tooltip is worked out for the
    // finished position.
    emit w->flx_TableList->selectionChanged();
    EXPECT_EQ(w->flx_TableList->toolTip(), tip) << col;
  }
}

TEST_F(MaintenanceWindowTest, DoubleClickOpensTheViewerAndAnEditMarksTheData) {
  open();
  const int r = listRow(QStringLiteral("T_グループ"));
  for (int col = 0; col <= 4; ++col) {
    SCOPED_TRACE(col);
    QString title;
    // Armed before the double click, because the viewer is modal: the callback has to run while
    // the call below is still inside it. The title is filled in by the time that call returns.
    conditionstest::whenModal([&title](QWidget* m) { title = m->windowTitle(); });
    w->flx_TableList_DblClick(r, col);
    EXPECT_EQ(title, QStringLiteral("テーブル編集(select * from [T_グループ])"));
  }
  // Five openings without an edit must leave no mark. The mark is read from frame 0, although
  // open() chose tab 2.
  EXPECT_FALSE(settings::isDirty(w->fraTabStrip[0]));
  conditionstest::whenModal([](QWidget* m) {
    auto* viewer = qobject_cast<qtui::TableEditorWindow*>(m);
    ASSERT_TRUE(viewer);
    // Editing has to be allowed first; the setData below is expected to succeed with the box
    // ticked.
    viewer->chkAllowEdit->setChecked(true);
    QAbstractItemModel* model = viewer->DataGrid_Table->model();
    ASSERT_GT(model->rowCount(), 0);
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("新しい名前")));
  });
  w->flx_TableList_DblClick(r, 1);
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[0]));
  // Closing turns the page's mark into DataChanged = 1. The window is deleted while events are
  // processed, hence the settle before w is tested for null.
  w->cmdClose_Click();
  qttest::settle();
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(shell::state().DataChanged, 1);
}

// A group name typed key by key into the viewer's second row, its editor
// still open, and the viewer closed by the title bar's close box: the name
// is stored and the list's page marked, with no box.
TEST_F(MaintenanceWindowTest, AValueTypedInTheViewerIsStoredByItsCloseBox) {
  open();
  w->activateWindow();
  // Typed keys need a focused widget, and focus needs an active window. Setting it here avoids
  // depending on when the window system activates it.
  QApplication::setActiveWindow(w.data());
  settingstest::inTableViewer(*w, QStringLiteral("T_グループ"), [](qtui::TableEditorWindow* v) {
    v->activateWindow();
    QApplication::setActiveWindow(v);
    QTest::mouseClick(v->chkAllowEdit, Qt::LeftButton, {}, v->chkAllowEdit->rect().center());
    QTableView* grid = v->DataGrid_Table;
    const QModelIndex name = grid->model()->index(1, 1);
    // Ties the grid's second row to グループNo 2, the row that the query at the end reads. With
    // another order of rows the test would type into one group and check another.
    ASSERT_EQ(name.data().toString(), QStringLiteral("B班"));
    settingstest::doubleClick(grid->viewport(), grid->visualRect(name).center());
    QLineEdit* editor = nullptr;
    // The editor is polled for, as it need not exist right after the double click. The lambda also
    // stores it in editor for the key strokes below.
    ASSERT_TRUE(qttest::waitUntil(
        [&] { return (editor = qobject_cast<QLineEdit*>(grid->indexWidget(name))) != nullptr; },
        "the cell editor"));
    // Selects the old name so that the typing replaces it; otherwise the result could be a mix of
    // B班 and Night.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Night"));
    // No Enter or Tab has been sent, so the text is still in the editor alone. Closing must commit
    // the editor and then store the row.
    conditionstest::leave(v, nullptr, conditionstest::Leaving::CloseBox);
  });
  EXPECT_EQ(shownTexts(), QStringList());
  EXPECT_EQ(rows("SELECT グループ名 FROM T_グループ WHERE グループNo = 2"), QStringList{"Night"});
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[0]));
}

// T_勤務表 in the viewer, 編集可 ticked: member 101's row of 2024/03/30
// given a day typed key by key, or a new row typed into the last line (ID,
// Tab, the day, Tab, the shift, Enter), the viewer then closed. A day the
// member has a row of already is refused once, as the settings window's
// raw-data tab refuses it, and nothing is stored; a free day is taken.
struct RosterRowCase {
  const char* name;
  bool newRow;
  const char* day;
  // True expects one error box and unchanged rows; false expects no box and the day among the
  // member's rows.
  bool refused;
};
// Found by GoogleTest through the argument's type, so that a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const RosterRowCase& c, std::ostream* os) { *os << c.name; }
class ViewerRosterRow : public MaintenanceWindowTest,
                        public ::testing::WithParamInterface<RosterRowCase> {};

TEST_P(ViewerRosterRow, IsOneRowAMemberAndDay) {
  const RosterRowCase& c = GetParam();
  // Ordered by day and shift, so that the lists taken before and after can be compared as a whole.
  const QString rowsOf101 =
      QStringLiteral("select 日付, 勤務No from T_勤務表 where ID = 101 order by 日付, 勤務No");
  const QStringList before = rows(rowsOf101);
  open();
  w->activateWindow();
  QApplication::setActiveWindow(w.data());
  settingstest::inTableViewer(*w, QStringLiteral("T_勤務表"), [&c](qtui::TableEditorWindow* v) {
    v->activateWindow();
    QApplication::setActiveWindow(v);
    QTest::mouseClick(v->chkAllowEdit, Qt::LeftButton, {}, v->chkAllowEdit->rect().center());
    QTableView* grid = v->DataGrid_Table;
    qtui::RecordsetModel* m = v->model();
    // Finds a column by its header, ignoring case, so the test does not depend on the order of the
    // table's columns. An unknown name gives -1.
    const auto column = [m](const QString& name) {
      for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
          return i;
      return -1;
    };
    // Records count from 0, so index records() is the empty line below the last stored row, where
    // a new row is typed. The search replaces it when a stored row is to be edited.
    int row = m->records();
    if (!c.newRow)
      for (int r = 0; r < m->records(); ++r)
        if (m->text(r, column("ID")) == "101" && m->text(r, column("日付")) == "2024/03/30")
          row = r;
    // A search without a hit leaves row equal to records(), and this stops the callback: with 40
    // records, 40 < 40 fails. The -1 lets the new-row cases pass, where that very value is wanted.
    ASSERT_LT(c.newRow ? -1 : row, m->records());
    // A new row begins at its ID and goes on by Tab; a stored row needs just its day changed.
    const QModelIndex first = m->index(row, column(c.newRow ? "ID" : "日付"));
    settingstest::doubleClick(grid->viewport(), grid->visualRect(first).center());
    ASSERT_TRUE(qttest::waitUntil(
        [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; },
        "the cell editor"));
    // Asks for the focus widget at each use, because Tab moves on to another cell and with it to
    // another editor. A kept pointer would refer to the editor left behind.
    const auto type = [](const QString& text) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(QApplication::focusWidget(), text);
    };
    if (c.newRow) {
      type("101");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      type(QString::fromUtf8(c.day));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      type("1");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      type(QString::fromUtf8(c.day));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    qttest::settle();
    // What was refused is given up, as the user would: Esc (in the editor
    // that opened again, or in the grid for the row held).
    if (c.refused) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      qttest::settle();
      // With -1 no row is waiting to be stored, so closing the viewer has nothing to try again and
      // the single error box below stays single.
      EXPECT_EQ(m->pendingRow(), -1);
    }
  });
  if (c.refused) {
    // Compared as a whole list, so a second refusal of the same day would fail as well.
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("入力エラー:[日付] %1 の勤務は、この職員に既にあります！")
                              .arg(QString::fromUtf8(c.day))});
    EXPECT_EQ(rows(rowsOf101), before);
    return;
  }
  EXPECT_EQ(shownTexts(), QStringList());
  QStringList after = rows(rowsOf101);
  EXPECT_TRUE(after.join(u',').contains(QString::fromUtf8(c.day)))
      << after.join(u',').toStdString();
  // A new row adds one. A changed day moves the row from 2024/03/30 to 2024/03/29 and leaves the
  // number as it was.
  EXPECT_EQ(after.size(), before.size() + (c.newRow ? 1 : 0));
}

// These cases rely on the fixture's roster for member 101: rows on 2024/03/30 and 2024/03/31, none
// on 2024/03/29. Changing that data changes what they prove.
INSTANTIATE_TEST_SUITE_P(
    Days, ViewerRosterRow,
    ::testing::Values(RosterRowCase{"StoredRowGivenADayTheMemberHas", false, "2024/03/31", true},
                      RosterRowCase{"StoredRowGivenAFreeDay", false, "2024/03/29", false},
                      RosterRowCase{"NewRowOnADayTheMemberHas", true, "2024/03/31", true},
                      RosterRowCase{"NewRowOnAFreeDay", true, "2024/03/29", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows 5 and 2 of T_名簿 chosen by their headers, the second with Ctrl,
// and Del: after the question exactly those two go, or none.
struct ViewerDeleteCase {
  const char* name;
  int answer;
  QStringList idsLeft;
};
void PrintTo(const ViewerDeleteCase& c, std::ostream* os) { *os << c.name; }

class ViewerDelete : public MaintenanceWindowTest,
                     public ::testing::WithParamInterface<ViewerDeleteCase> {};

TEST_P(ViewerDelete, TakesExactlyTheSelectedRowsAfterTheQuestion) {
  open();
  // Queued before the viewer opens, since the question comes up inside the modal call.
  m_ui->msgBoxAnswers = {GetParam().answer};
  settingstest::inTableViewer(
      *w, QStringLiteral("T_名簿"), [this](qtui::TableEditorWindow* viewer) {
        // The headers count from 0, so 4 and 1 are the fifth and second rows, members 105 and 102.
        // After OK the IDs 101, 103, 104 and 106 remain; after Cancel all six do.
        settingstest::deleteRowsByHeaders(viewer, {4, 1});
        qttest::saveShot(viewer, QStringLiteral("maintenance_viewer_names_") + GetParam().name);
      });
  // The question names what names the members, which stays under their IDs.
  const QStringList texts = shownTexts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(
      texts[0].startsWith(QStringLiteral("削除確認:選択レコードを削除します。よろしいですか？")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(QStringLiteral("メンバー 102 井上")));
  EXPECT_EQ(rows(QStringLiteral("select ID from T_名簿 order by ID")), GetParam().idsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ViewerDelete,
    ::testing::Values(ViewerDeleteCase{"Ok", ui::vbOK, {"101", "103", "104", "106"}},
                      ViewerDeleteCase{
                          "Cancel", ui::vbCancel, {"101", "102", "103", "104", "105", "106"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names in T_TableList are data that end up in SQL as table names, where they cannot be bound
// as parameters. Each must therefore be refused unless it is one of the program's own tables.
TEST_F(MaintenanceWindowTest, ListRowOfAnotherObjectIsNeverOpenedNorInitialised) {
  for (const QString name : {"sqlite_master", "Q_勤務種別", "202403_T_名簿", "T_名簿; drop"}) {
    // Leaves the tried name as the sole row of the list, so that it is row 1 when the window opens
    // after the loop.
    exec(QStringLiteral("delete from T_TableList"));
    db::Cn().Execute(
        QStringLiteral("insert into T_TableList values (1, ?, 'x', 'レコード削除', '')"),
        {vb::Variant(name)});
    m_ui->shown.clear();
    // The reason comes back as text and no box appears; showing it is left to the caller.
    const QString why = model::ResetTableData(name, QStringLiteral("レコード削除"));
    EXPECT_TRUE(why.contains(name)) << why.toStdString();
    EXPECT_TRUE(m_ui->shown.empty());
  }
  // The list still holds the last name of the loop, "T_名簿; drop". T_名簿 must therefore still have
  // its rows at the end.
  open();
  m_ui->shown.clear();
  w->flx_TableList_DblClick(1, 0);
  ASSERT_EQ(shownTexts().size(), 1);
  EXPECT_TRUE(shownTexts()[0].startsWith(u"インポートエラー:"));
  EXPECT_GT(count(QStringLiteral("T_名簿")), 0);
}

// Builds a state that differs from the delivered one in each respect checked later: stored months,
// the year, cleared and emptied tables, and the log of deleted owners. The run must then undo all
// of it without a box.
TEST_F(MaintenanceWindowTest, QuietInitialiseEverythingReturnsToTheDeliveredState) {
  exec(QStringLiteral("create table [202403_T_名簿] as select * from T_名簿"));
  exec(QStringLiteral("create table [202402_T_Work] as select * from T_Work"));
  db::SetDt(db::keys::T_PrimeData::作成年, 2024);
  // T_名簿 cleared instead of emptied shows the reset of text and Yes/No
  // columns; T_勤務表 that of a date column.
  exec(
      QStringLiteral("update T_TableList set [初期化タイプ] = 'クリア' where [テーブル名] in "
                     "('T_名簿', 'T_勤務表')"));
  // -1 is the stored form of Yes, so the later check for 除外 = 0 shows a real change.
  exec(QStringLiteral("update T_名簿 set 除外 = -1"));
  const int members = count(QStringLiteral("T_名簿"));
  const int needs = count(QStringLiteral("T_休平日要人数"));
  // Without rows at the start, the counts compared after the run would hold even if nothing had
  // been done.
  ASSERT_GT(members, 0);
  ASSERT_GT(needs, 0);
  ASSERT_GT(count(QStringLiteral("T_Work_不可")), 0);
  ASSERT_TRUE(model::RecordOwnerDeletions(db::Cn(), model::Owner::Group, {{9, {"九班"}}}));

  // True means quiet: no question is asked. The result is 0 when done, and 1 when the user
  // cancels, as the test of the two questions shows.
  EXPECT_EQ(model::全て初期化(true), 0);
  EXPECT_TRUE(m_ui->shown.empty());
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Group), model::DeletedOwners{});

  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::作成年).toLong(), 2008);
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::作成月).toLong(), 1);
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::基準開始日).toLong(), 1);
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::作成開始日).toLong(), 1);
  for (const QString t : {"202403_T_名簿", "202402_T_Work"})
    EXPECT_FALSE(db::catalog::read(db::Cn())->has(t)) << t.toStdString();
  // Clearing keeps the rows and their IDs and resets the other columns: text to empty, Yes/No and
  // numbers to 0. Both the total and the number of reset rows must equal the count from before.
  EXPECT_EQ(count(QStringLiteral("T_名簿")), members);
  EXPECT_EQ(rows("select count(*) from T_名簿 where ID > 0 and 氏名 = '' and 除外 = 0 and "
                 "並び順 = 0 and 補助GrpNo = ''"),
            QStringList{QString::number(members)});
  EXPECT_EQ(count(QStringLiteral("T_休平日要人数")), needs);
  EXPECT_EQ(
      rows("select count(*) from T_休平日要人数 where 勤務種別 > 0 and 月 = 0 and 休日人数 = 0"),
      QStringList{QString::number(needs)});
  // A single distinct value of 0 means that every row was reset and that the rows are still there;
  // an emptied table would give an empty list.
  EXPECT_EQ(rows("select distinct 勤務No from T_勤務表"), QStringList{"0"});
  for (const QString t : {"T_Work_不可", "T_Work_予約", "T_グループ", "T_勤務種別表"})
    EXPECT_EQ(count(t), 0) << t.toStdString();
  EXPECT_GT(count(QStringLiteral("T_ColorPalette")), 0);  // "不要"
  // The whole list is compared, so exactly one call without arguments may reach the shell.
  const QList<ui::RecordingShellProcedures::Call> shellCalls = {{QStringLiteral("初期化"), {}}};
  EXPECT_EQ(ui::recordingShellProcedures().calls, shellCalls);
}

// The allocation method that the menu marks after 全て初期化 is the one
// stored, whether or not its store can be written: written with the rest,
// or nothing is initialised and the user is told.
struct AllocationCase {
  const char* name;
  bool writable;  // else a trigger refuses 確保優先 = 2
};
void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

class AllocationMethodAfterInitialisingEverything
    : public MaintenanceWindowTest,
      public testing::WithParamInterface<AllocationCase> {};

TEST_P(AllocationMethodAfterInitialisingEverything, IsTheOneStored) {
  const QString menu = QString::fromUtf16(db::kAllocMenu);
  // Starts from 1, because initialising stores 2. The two outcomes could not be told apart if the
  // start were already 2.
  db::SetAllocMethod(1, true);
  // The trigger refuses the value 2 alone, so other updates of the settings still go through. The
  // failure thus strikes in the middle of initialising and shows whether the rest is rolled back.
  if (!GetParam().writable)
    exec(
        QStringLiteral("create trigger 確保優先は書けない before update of 確保優先 on T_基本設定 "
                       "when new.確保優先 = 2 begin select raise(abort, '書けません'); end"));
  const int groups = count(QStringLiteral("T_グループ"));
  open();
  // Initialising everything asks twice; both questions are accepted here.
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  QTest::mouseClick(w->cmd全て初期化, Qt::LeftButton, {}, w->cmd全て初期化->rect().center());

  const QStringList texts = shownTexts();
  const int stored = static_cast<int>(db::GetDt(db::keys::T_基本設定::確保優先).toLong());
  // Of the three menu entries exactly the one whose index equals the stored value may be ticked.
  // With the next check, menu, memory and database must agree.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui::controlWindow().menuChecked(menu, i), i == stored) << i;
  EXPECT_EQ(model::period().KakuhoPriority, stored);
  if (GetParam().writable) {
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(texts.last(), QStringLiteral("初期化完了:初期化を完了しました。"));
    return;
  }
  EXPECT_EQ(stored, 1);
  EXPECT_TRUE(texts.last().endsWith(QStringLiteral("何も初期化していません。")))
      << texts.last().toStdString();
  EXPECT_EQ(count(QStringLiteral("T_グループ")), groups);
}

INSTANTIATE_TEST_SUITE_P(Stores, AllocationMethodAfterInitialisingEverything,
                         testing::Values(AllocationCase{"Written", true},
                                         AllocationCase{"RefusedByTheFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row that cannot be reset leaves the whole table as it was.
TEST_F(MaintenanceWindowTest, AClearThatFailsMidwayChangesNoRow) {
  // Gives each member a different 並び順, without which the unique index below could not be created.
  exec(QStringLiteral("update T_名簿 set 並び順 = ID"));
  // Clearing sets 並び順 to 0. The first row can take it, but the second collides with it, so the
  // failure comes after a row has already changed. That is why at least two rows are asserted.
  exec(QStringLiteral("create unique index 並び順一意 on T_名簿 (並び順)"));
  const QStringList before = rows(QStringLiteral("select * from T_名簿 order by ID"));
  ASSERT_GT(before.size(), 1);
  const QString why = model::ResetTableData(QStringLiteral("T_名簿"), QStringLiteral("クリア"));
  EXPECT_TRUE(why.startsWith(QStringLiteral("「T_名簿」を初期化できませんでした。")))
      << why.toStdString();
  EXPECT_EQ(rows(QStringLiteral("select * from T_名簿 order by ID")), before);
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(MaintenanceWindowTest, CancelAtEitherQuestionChangesNothing) {
  // The first case cancels at once, the second accepts and then cancels. As many boxes must appear
  // as there are answers, 1 and then 2, so nothing follows a Cancel.
  const std::vector<std::deque<int>> cases = {{ui::vbCancel}, {ui::vbOK, ui::vbCancel}};
  const int groups = count(QStringLiteral("T_グループ"));
  for (const auto& answers : cases) {
    m_ui->msgBoxAnswers = answers;
    m_ui->shown.clear();
    EXPECT_EQ(model::全て初期化(false), 1);
    EXPECT_EQ(static_cast<int>(shownTexts().size()), static_cast<int>(answers.size()));
    EXPECT_EQ(count(QStringLiteral("T_グループ")), groups);
    // 2024 is the fixture's year; a reset would have made it 2008.
    EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::作成年).toLong(), 2024);
  }
  EXPECT_TRUE(ui::recordingShellProcedures().calls.isEmpty());
}

// A table that cannot be initialised stops everything: the tables before
// it, the settings and the stored months stay as they were, and nothing is
// said to be done.
TEST_F(MaintenanceWindowTest, AFailingTableStopsEverythingAndChangesNothing) {
  // Listed but not present in the database, so emptying it cannot succeed.
  exec(QStringLiteral("insert into T_TableList values (99, 'T_無い表', 'x', 'レコード削除', '')"));
  exec(QStringLiteral("create table [202403_T_名簿] as select * from T_名簿"));
  db::SetDt(db::keys::T_PrimeData::作成年, 2024);
  const int groups = count(QStringLiteral("T_グループ"));
  ASSERT_GT(groups, 0);
  open();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  w->cmd全て初期化->click();
  const QStringList texts = shownTexts();
  // Two questions and the error; a message of completion would be a fourth.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts[2].startsWith(u"初期化エラー:「T_無い表」を初期化できませんでした。"))
      << texts[2].toStdString();
  EXPECT_TRUE(texts[2].endsWith(u"何も初期化していません。")) << texts[2].toStdString();
  EXPECT_EQ(count(QStringLiteral("T_グループ")), groups);
  EXPECT_EQ(db::GetDt(db::keys::T_PrimeData::作成年).toLong(), 2024);
  EXPECT_TRUE(db::catalog::read(db::Cn())->has(QStringLiteral("202403_T_名簿")));
  // The footer and status text must be cleared on the failing path too, or the window would look
  // as if it were still at work.
  EXPECT_FALSE(w->frmFooter->isVisible());
  EXPECT_EQ(w->lblStatus->text(), QString());
  EXPECT_FALSE(settings::isDirty(w->fraTabStrip[0]));
  EXPECT_TRUE(ui::recordingShellProcedures().calls.isEmpty());
}

TEST_F(MaintenanceWindowTest, InitialisingTheRosterAlsoEmptiesPlannedDaysOff) {
  ASSERT_GT(count(QStringLiteral("T_Work_予定休み数")), 0);
  const int groups = count(QStringLiteral("T_グループ"));
  open();
  m_ui->msgBoxAnswers = {ui::vbOK};
  // Column 5 is the initialise column. A single table asks one question, against two for
  // everything.
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_名簿")), 5);
  EXPECT_EQ(count(QStringLiteral("T_名簿")), 0);
  EXPECT_EQ(count(QStringLiteral("T_Work_予定休み数")), 0);
  EXPECT_EQ(count(QStringLiteral("T_グループ")), groups);
  const QStringList texts = shownTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].startsWith("初期化:T_名簿初期化します。よろしいですか？"))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith("ただし予定休み数（T_Work_予定休み数）は一緒に初期化します。"))
      << texts[0].toStdString();
  EXPECT_EQ(texts[1], "初期化完了:初期化を完了しました。");
  // Cancel leaves the table.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_グループ")), 5);
  EXPECT_EQ(count(QStringLiteral("T_グループ")), groups);
}

// For T_勤務表 the initialise column asks nothing at first. It opens a panel to choose one member or
// all, and the list stays disabled until the panel is closed.
TEST_F(MaintenanceWindowTest, ShiftDataPanelDeletesOneMemberOrAll) {
  ASSERT_GT(rows("select count(*) from T_勤務表 where ID = 102").value(0).toInt(), 0);
  const int others = rows("select count(*) from T_勤務表 where ID <> 102").value(0).toInt();
  ASSERT_GT(others, 0);
  open();
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_勤務表")), 5);
  EXPECT_TRUE(w->fr勤務データ->isVisible());
  EXPECT_FALSE(w->flx_TableList->isEnabled());
  EXPECT_EQ(w->cmb個人別->itemText(0), QStringLiteral("*"));
  EXPECT_TRUE(m_ui->shown.empty());
  const int item = w->cmb個人別->findData(102);
  // Rules out two results: -1, when member 102 is not offered, and 0, the "*" entry, which would
  // delete everyone's rows.
  ASSERT_GT(item, 0);
  w->cmb個人別->setCurrentIndex(item);
  // The entry reads as ID and name; position 1 is the name that the question is expected to quote.
  const QString name = model::SplitMemberItem(w->cmb個人別->currentText(), 1);
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd勤務初期化->click();
  EXPECT_EQ(rows("select count(*) from T_勤務表 where ID = 102"), QStringList{"0"});
  EXPECT_EQ(count(QStringLiteral("T_勤務表")), others);
  EXPECT_EQ(shownTexts(),
            (QStringList{"初期化確認:ID=102:「" + name +
                             "」さんの勤務データを初期化します。\r\n\r\nよろしいですか？",
                         ":正常終了"}));
  // Entry 0 is "*", which stands for all members, so the remaining rows go as well.
  w->cmb個人別->setCurrentIndex(0);
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd勤務初期化->click();
  EXPECT_EQ(count(QStringLiteral("T_勤務表")), 0);
  // The panel stays open after the work so that another member can be chosen; closing it enables
  // the list again.
  EXPECT_TRUE(w->fr勤務データ->isVisible());
  w->lblClose_Click();
  EXPECT_FALSE(w->fr勤務データ->isVisible());
  EXPECT_TRUE(w->flx_TableList->isEnabled());
}

TEST(SplitMemberItem, TakesTheItemApartAtSpaces) {
  struct Case {
    const char* item;
    int position;
    const char* word;
  };
  // Spaces around the item do not count, so " 12 山田 " gives "12" at position 0. A single word is
  // also the answer for position 1. Two spaces inside enclose an empty word: "12  山田" gives "" at
  // position 1.
  const Case cases[] = {{" 12 山田 ", 0, "12"},
                        {"12 山田", 1, "山田"},
                        {"*", 0, "*"},
                        {" * ", 1, "*"},
                        {"12  山田", 1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(model::SplitMemberItem(QString::fromUtf8(c.item), c.position),
              QString::fromUtf8(c.word))
        << c.item << " " << c.position;
}

class PaletteTest : public MaintenanceWindowTest {
 protected:
  // Chooses the colour in the picker that the double click opens.
  void choose(int row, const QString& number) {
    // Armed first, as the double click below opens the picker and returns after it is closed. The
    // number is captured by value and put in directly, as if its colour had been clicked.
    conditionstest::whenModal([number](QWidget* m) {
      auto* p = qobject_cast<conditions::frmColorPalette*>(m);
      ASSERT_TRUE(p);
      p->lblNo->setText(number);
      p->cmdCLose[0]->click();
    });
    w->flxColorTable_DblClick(row, 1);
  }
  // Gives the row of a background colour, or -1 if it is not there. Unlike listRow it records no
  // failure.
  int rowOf(int no) {
    for (int r = 1; r < w->colorTable.rows(); ++r)
      if (w->colorTable.text(r, 0).toInt() == no) return r;
    return -1;
  }
};

TEST_F(PaletteTest, ANewTextColourIsSavedForItsBackground) {
  open(1);
  // 46 colours and the header line.
  ASSERT_EQ(w->colorTable.rows(), 47);
  EXPECT_EQ(w->colorTable.text(0, 0), QStringLiteral("背景色No"));
  const int r = rowOf(3);
  const QString before = w->colorTable.text(r, 1);
  // Always differs from the present colour: 7 becomes 8, anything else becomes 7.
  const QString chosen = before == u"7" ? QStringLiteral("8") : QStringLiteral("7");
  // Choosing the colour already set is no edit and must not mark the page.
  choose(r, before);
  EXPECT_FALSE(settings::isDirty(w->fraTabStrip[1]));
  choose(r, chosen);
  EXPECT_EQ(w->colorTable.text(r, 1), chosen);
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[1]));
  w->cmdSaveColor->click();
  EXPECT_EQ(rows("select 補色 from T_ColorPalette where No = 3"), QStringList{chosen});
  EXPECT_TRUE(shell::state().ChangeList.contains(QStringLiteral("文字色")));
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_FALSE(settings::isDirty(w->fraTabStrip[1]));
  EXPECT_EQ(shownTexts(), QStringList{":保存完了！"});
}

// Another program reading the file keeps the palette from being stored:
// the save says so, stores no row, and the edit stays unsaved.
TEST_F(PaletteTest, ASaveThatCannotBeWrittenSaysSoAndStaysUnsaved) {
  open(1);
  const int r = rowOf(3);
  const QString before = w->colorTable.text(r, 1);
  const QString chosen = before == u"7" ? QStringLiteral("8") : QStringLiteral("7");
  choose(r, chosen);
  // Drops whatever was shown so far, so that the single box counted below is the save's own.
  m_ui->shown.clear();
  {
    // The open transaction keeps a read lock after its SELECT, which stops another connection from
    // committing a write to the file. The block ends the lock before the checks read the table.
    const testsupport::OtherWriter reader(dbFile(), "BEGIN; SELECT count(*) FROM T_ColorPalette");
    w->cmdSaveColor->click();
  }
  const QStringList texts = shownTexts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith(u"保存エラー:カラーパレットを保存できませんでした。"))
      << texts[0].toStdString();
  EXPECT_EQ(rows("select 補色 from T_ColorPalette where No = 3"), QStringList{before});
  EXPECT_TRUE(settings::isDirty(w->fraTabStrip[1]));
  EXPECT_FALSE(shell::state().ChangeList.contains(QStringLiteral("文字色")));
}

TEST_F(PaletteTest, ASaveWithoutAChangeDoesNothing) {
  open(1);
  // Changed behind the window's back. A save that wrote its rows without an edit would replace 99
  // by the colour loaded earlier.
  exec(QStringLiteral("update T_ColorPalette set 補色 = 99 where No = 3"));
  w->cmdSaveColor->click();
  EXPECT_EQ(rows("select 補色 from T_ColorPalette where No = 3"), QStringList{"99"});
  EXPECT_TRUE(m_ui->shown.empty());
  EXPECT_TRUE(shell::state().ChangeList.isEmpty());
}

TEST_F(PaletteTest, TheBackgroundColumnNeverOpensThePicker) {
  open(1);
  w->flxColorTable_DblClick(rowOf(3), 0);
  EXPECT_EQ(
      shownTexts(),
      QStringList{":文字色の変更は、右側の「文字色No」のフィールドをダブルクリックして下さい！"});
}

// Both the buttons and the window's close box ask before unsaved edits go.
TEST_F(PaletteTest, ClosingWithUnsavedColoursAsks) {
  const std::vector<std::pair<const char*, std::function<void(frm保守*)>>> ways = {
      {"button", [](frm保守* f) { f->cmdClose_Click(); }},
      {"close box", [](frm保守* f) { f->close(); }}};
  for (const auto& [way, closeIt] : ways) {
    SCOPED_TRACE(way);
    open(2);
    choose(rowOf(3), w->colorTable.text(rowOf(3), 1) == u"7" ? "8" : "7");
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbCancel};
    // The first attempt is cancelled: the window must survive and turn to page 1, where the
    // unsaved edit is, although it was opened on page 2.
    closeIt(w);
    qttest::settle();
    // Fatal, because the lines below use w.
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->currentTab(), 1);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(u"データ未保存:"));
    m_ui->msgBoxAnswers = {ui::vbOK};
    closeIt(w);
    qttest::settle();
    EXPECT_TRUE(w.isNull());
    // The discarded colours were not stored, so nothing may be reported as changed.
    EXPECT_EQ(shell::state().DataChanged, 0);
  }
}

// Opened while another program holds the database in the middle of its
// work, with the program's connection closed (as another window leaves it)
// or open: the in-use message once, nothing about a closed object or an
// empty list, and the window goes.
TEST_F(MaintenanceWindowTest, ADatabaseHeldElsewhereIsToldOnceAndTheWindowCloses) {
  for (const bool connectionOpen : {false, true}) {
    SCOPED_TRACE(connectionOpen ? "the connection open" : "the connection closed");
    m_ui->shown.clear();
    // CnOpen gives 0 on success. The two rounds differ in whether the lock is met while opening
    // the connection or while reading through one already open.
    if (connectionOpen)
      ASSERT_EQ(db::CnOpen(), 0);
    else
      db::CnCloseAll();
    {
      // An exclusive transaction keeps readers out too, so the window cannot even load its lists.
      // The lock lasts until the end of this block.
      const testsupport::OtherWriter other(dbFile(),
                                           "BEGIN EXCLUSIVE; UPDATE T_名簿 SET 氏名 = '書'");
      shell::state().TabNoToOpen = 2;
      w = static_cast<frm保守*>(settings::make保守());
      w->show();
      qttest::waitUntil(
          [this] {
            // Qt holds back deferred deletes while events are merely being processed in a nested
            // wait. Sent explicitly, they let the closed window really go, and w turns null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return w.isNull();
          },
          "the window to close itself");
    }
    // One box, naming the file and that another program writes it.
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith(u"保守:データを読み込めませんでした。"))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(u"ほかのプログラムがこのファイルに書き込み中"));
    EXPECT_TRUE(texts[0].contains(QFileInfo(dbFile()).fileName()));
    EXPECT_EQ(shell::state().DataChanged, 0);
  }
}

TEST_F(MaintenanceWindowTest, PaletteAndTableListPagesCanBeGrabbed) {
  open(1);
  for (int tab : {1, 2}) {
    w->selectTab(tab);
    qttest::settle();
    EXPECT_TRUE(w->fraTabStrip[tab]->isVisible());
    const QImage shot = w->grab().toImage();
    // An image is measured in device pixels and a widget in logical ones, so this equality holds
    // at a pixel ratio of 1.
    EXPECT_EQ(shot.width(), w->width());
    // The file names count tabs from 1: tab 2 is saved as maintenance_tab3, which the panel's
    // picture below follows.
    qttest::saveShot(shot, QStringLiteral("maintenance_tab%1").arg(tab + 1));
  }
  w->flx_TableList_DblClick(listRow(QStringLiteral("T_勤務表")), 5);
  qttest::saveShot(w, "maintenance_tab3_panel");
}

}  // namespace
