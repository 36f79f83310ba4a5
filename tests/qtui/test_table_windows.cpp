/*
 * Drives the table editor, the CSV viewer and the database password window through their own
 * controls, and checks what they show against what is stored. The editor takes its query from
 * DlgValue when it is built, serves the rows through a model, and sets DlgValue to "change" once
 * an edit is stored. Most boxes go to m_ui, which records their texts and gives prepared answers;
 * tests about the boxes themselves open real ones. The fixtures that hold a window destroy it
 * before the database fixture is torn down.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/cp932.h"
#include "db/db_connections.h"
#include "db/db_password.h"
#include "db/first_db_fixture.h"
#include "db/password.h"
#include "qtui/db_password_window.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "support/module_state.h"

namespace {

// Used both as the editor's query and to read the table directly, so the two row counts can be
// compared.
const QString kPauses = "select * from T_動作_間";

class TableEditor : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    // Must be set before the window is built, because the constructor reads the query from here.
    shell::state().DlgValue = kPauses;
    m_window = std::make_unique<qtui::TableEditorWindow>();
    m_model = m_window->model();
    m_records = rows(kPauses).size();
    // Tests edit row 1 as well as row 0, so there must be at least two records.
    ASSERT_GT(m_records, 1);
    m_col = column("時間");
    ASSERT_GE(m_col, 0);
  }
  void TearDown() override {
    // The window works on rows of the database, so it goes before FirstDb clears up.
    m_window.reset();
    FirstDb::TearDown();
  }
  // Reads the value the model shows, while rows() asks the table. Tests compare the two to see
  // whether an edit went through.
  QString pauseOf(int row) { return m_model->data(m_model->index(row, m_col)).toString(); }
  // Looks the column up by its header, so the tests don't depend on the column order. Gives -1
  // when no header matches.
  int column(const QString& name) const {
    for (int c = 0; c < m_model->columnCount(); ++c)
      if (m_model->headerData(c, Qt::Horizontal).toString() == name) return c;
    return -1;
  }

  std::unique_ptr<qtui::TableEditorWindow> m_window;
  // Taken from m_window and not deleted here, so it may be used only while that window lives.
  qtui::RecordsetModel* m_model = nullptr;
  qsizetype m_records = 0;
  int m_col = -1;
};

TEST_F(TableEditor, ShowsTheRowsReadOnlyUntilTheSwitchIsTicked) {
  // The query no longer stands in DlgValue, which is then free to carry the result back.
  EXPECT_EQ(shell::state().DlgValue.toString(), "");
  EXPECT_EQ(m_window->windowTitle(), "テーブル編集(" + kPauses + ")");
  // Equal to the record count: the extra row for adding a record appears only with the switch.
  EXPECT_EQ(m_model->rowCount(), m_records);
  EXPECT_FALSE(m_model->flags(m_model->index(0, m_col)) & Qt::ItemIsEditable);
  EXPECT_EQ(m_window->DataGrid_Table->palette().color(QPalette::Base), QColor(224, 224, 224));
  const QString before = pauseOf(0);
  // The model itself refuses, so a write that does not pass through the grid is stopped too.
  EXPECT_FALSE(m_model->setData(m_model->index(0, m_col), "1234"));
  EXPECT_FALSE(m_model->removeRows(0, 1));
  EXPECT_EQ(pauseOf(0), before);
  EXPECT_EQ(shell::state().DlgValue.toString(), "");
}

TEST_F(TableEditor, TickedEditsReachTheDatabase) {
  m_window->chkAllowEdit->setChecked(true);
  EXPECT_NE(m_window->DataGrid_Table->palette().color(QPalette::Base), QColor(224, 224, 224));
  EXPECT_EQ(m_model->rowCount(), m_records + 1);  // the row that adds a record
  // Read before the edit, to find the same record in the table afterwards.
  const QString name = m_model->data(m_model->index(0, column("間名"))).toString();
  ASSERT_TRUE(m_model->setData(m_model->index(0, m_col), "1234"));
  // Tells the caller that the table was changed; refused edits leave DlgValue without it.
  EXPECT_EQ(shell::state().DlgValue.toString(), "change");
  EXPECT_EQ(rows("select 時間 from T_動作_間 where 間名 = '" + name + "'"), QStringList{"1234"});
}

TEST_F(TableEditor, AddsAndDeletesRows) {
  m_window->chkAllowEdit->setChecked(true);
  const int nameCol = column("間名");
  // Row m_records is one past the last record, the row for adding. Setting a single cell there
  // stores a new record at once.
  ASSERT_TRUE(m_model->setData(m_model->index(static_cast<int>(m_records), nameCol), "新しい間"));
  EXPECT_EQ(rows("select count(*) from T_動作_間"), QStringList{QString::number(m_records + 1)});
  EXPECT_EQ(rows("select count(*) from T_動作_間 where 間名 = '新しい間'"), QStringList{"1"});
  m_window->DataGrid_Table->selectRow(static_cast<int>(m_records));
  // The answer must be ready before the key is sent, since deleting asks for confirmation first.
  m_ui->msgBoxAnswers = {ui::vbOK};
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent returns after the key has been handled, so the deletion can be checked on the next
  // lines.
  QApplication::sendEvent(m_window->DataGrid_Table, &del);
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"削除確認"});
  EXPECT_EQ(rows("select count(*) from T_動作_間 where 間名 = '新しい間'"), QStringList{"0"});
  // Back to the old number of records, plus the row for adding.
  EXPECT_EQ(m_model->rowCount(), m_records + 1);
}

// The editor keeps its rows while the shared Rs is opened on another query
// and moved: it shows and saves the rows of its own query.
TEST_F(TableEditor, OwnsItsRowsWhileTheSharedRecordsetMoves) {
  m_window->chkAllowEdit->setChecked(true);
  const int nameCol = column("間名");
  const QStringList names = rows("select 間名 from T_動作_間");
  const QStringList pauses = rows("select 時間 from T_動作_間");
  ASSERT_EQ(db::RsOpen("select * from T_勤務種別表", 0), 0);
  // Leaves the shared recordset on another table and at its last row, so an editor that read or
  // moved it would show wrong values or change its position.
  ASSERT_TRUE(db::Rs().MoveLast());
  const long sharedAt = db::Rs().AbsolutePosition();
  for (int r = 0; r < m_records; ++r) {
    EXPECT_EQ(m_model->data(m_model->index(r, nameCol)).toString(), names[r]);
    EXPECT_EQ(pauseOf(r), pauses[r]);
  }
  ASSERT_TRUE(m_model->setData(m_model->index(1, m_col), "4321"));
  // The name was read before the edit, so this shows that the value went to the second record; the
  // count after it shows that no other record got it.
  EXPECT_EQ(rows("select 時間 from T_動作_間 where 間名 = '" + names[1] + "'"),
            QStringList{"4321"});
  EXPECT_EQ(rows("select count(*) from T_動作_間 where 時間 = 4321"), QStringList{"1"});
  EXPECT_EQ(pauseOf(1), "4321");
  EXPECT_EQ(db::Rs().AbsolutePosition(), sharedAt);
  EXPECT_EQ(db::Rs().Source(), "select * from T_勤務種別表");
}

// The box that refuses an edit stands on the editor, its parent, instead of
// behind the window kept on top.
TEST_F(TableEditor, TheBoxOfARefusedEditStandsOnTheWindow) {
  // Real boxes are needed here, because a scripted one has no parent widget to look at.
  qttest::ScopedServices<qtui::QtUiServices> services;
  m_window->show();
  m_window->activateWindow();
  QApplication::setActiveWindow(m_window.get());
  // The request to activate is answered later by the window system, and keys need an active
  // window.
  qttest::waitUntil([this] { return QApplication::activeWindow() == m_window.get(); },
                    "the editor to be active");
  QTest::mouseClick(m_window->chkAllowEdit, Qt::LeftButton);
  ASSERT_TRUE(m_window->chkAllowEdit->isChecked());
  QTableView* view = m_window->DataGrid_Table;
  view->setCurrentIndex(m_model->index(0, m_col));
  const QString before = pauseOf(0);
  QTest::keyClick(view, Qt::Key_F2);
  QWidget* editor = view->indexWidget(view->currentIndex());
  ASSERT_NE(editor, nullptr);
  // The old value is selected first, so the digits replace it instead of being added to it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "99999999999");
  QString text;
  QWidget* parent = nullptr;
  // Queued before Enter is pressed, as the box blocks until this handler clicks OK.
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    parent = box->parentWidget();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegate commits on Enter by a queued call, so the box can open in here and not in
  // keyClick.
  qttest::settle();
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(parent, m_window.get());
  EXPECT_EQ(pauseOf(0), before);
}

// A pause time too long for its column, typed with the editor still open,
// and the cell left: by the close box, Enter, Tab or a click on the row
// below, with the boxes scripted or real modal windows (whose event loop
// runs what was queued before them). The refusal is shown once, the viewer
// stays open with the typed value in the cell's open editor, and nothing is
// stored; Esc gives it up and the close box then closes.
enum class Way { CloseBox, Enter, Tab, ClickBelow };
class RefusedValueLeft : public TableEditor,
                         public ::testing::WithParamInterface<qttest::WayOutCase<Way>> {};

TEST_P(RefusedValueLeft, KeepsTheViewerOpenWithTheValueTyped) {
  // The real box is shown from within the scripted services, so m_ui counts the boxes in both
  // variants.
  if (GetParam().modalBoxes) m_ui->onMsgBox = qttest::showModalBox;
  m_window->show();
  m_window->activateWindow();
  QApplication::setActiveWindow(m_window.get());
  QTest::mouseClick(m_window->chkAllowEdit, Qt::LeftButton);
  ASSERT_TRUE(m_window->chkAllowEdit->isChecked());
  QTableView* view = m_window->DataGrid_Table;
  const QModelIndex cell = m_model->index(1, m_col);
  view->setCurrentIndex(cell);
  const QStringList before = rows(kPauses);
  QTest::keyClick(view, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "99999999999");
  // Used twice: as one of the ways to leave the cell, and at the end to close the window for good.
  const auto closeBox = [this] {
    qttest::closeByTitleBar(m_window.get());
    qttest::settle();
  };
  switch (GetParam().way) {
    case Way::CloseBox:
      closeBox();
      break;
    case Way::Enter:
      QTest::keyClick(editor, Qt::Key_Return);
      break;
    case Way::Tab:
      QTest::keyClick(editor, Qt::Key_Tab);
      break;
    case Way::ClickBelow:
      // Row 2 exists even with just two records, because the ticked switch adds a row below them.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(m_model->index(2, m_col)).center());
      break;
  }
  // Enter takes the value a turn after the key: the editor is waited for.
  qttest::waitUntil([&] { return view->indexWidget(cell) != nullptr; }, "the refused value");
  qttest::settle();
  // Leaving a cell can hand over its value by the key and again by the lost focus, but the user
  // must see one box.
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_TRUE(m_window->isVisible());
  // Fetched again, because the refusal may have closed the first editor and opened a new one,
  // which would leave the old pointer invalid.
  editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(view->currentIndex(), cell);
  EXPECT_EQ(editor->text(), "99999999999");
  qttest::saveShot(m_window.get(),
                   QString::fromStdString("table_viewer_refused_" + GetParam().name));
  EXPECT_EQ(rows(kPauses), before);
  // Esc drops the typed value, so nothing is left to refuse and the window can close without a
  // second box.
  QTest::keyClick(editor, Qt::Key_Escape);
  qttest::settle();
  closeBox();
  EXPECT_FALSE(m_window->isVisible());
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(rows(kPauses), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RefusedValueLeft,
    ::testing::ValuesIn(qttest::withBothBoxes<Way>({{"ByCloseBox", Way::CloseBox},
                                                    {"ByEnter", Way::Enter},
                                                    {"ByTab", Way::Tab},
                                                    {"ByClickBelow", Way::ClickBelow}})),
    [](const auto& info) { return info.param.name; });

// Edits the database refuses leave the old value in the cell and in the
// table, and say why.
struct RefusedEdit {
  const char* name;
  const char* column;
  // Chooses the row for adding instead of the second record.
  bool newRow;
  QString text;
};

void PrintTo(const RefusedEdit& c, std::ostream* os) { *os << c.name; }

class RefusedEdits : public testdb::FirstDb, public ::testing::WithParamInterface<RefusedEdit> {};

TEST_P(RefusedEdits, ShowTheErrorAndKeepTheOldValue) {
  const RefusedEdit& c = GetParam();
  const QString sql = "select * from T_ColorPalette";
  shell::state().DlgValue = sql;
  // A local window is destroyed at the end of the test body, before the fixture is torn down.
  qtui::TableEditorWindow window;
  window.chkAllowEdit->setChecked(true);
  qtui::RecordsetModel* model = window.model();
  int col = -1;
  for (int k = 0; k < model->columnCount(); ++k)
    if (model->headerData(k, Qt::Horizontal).toString() == c.column) col = k;
  ASSERT_GE(col, 0);
  const QStringList before = rows(sql);
  ASSERT_GT(before.size(), 1);
  // With the switch ticked the last row is the one for adding, so rowCount() - 1 selects it.
  const int row = c.newRow ? model->rowCount() - 1 : 1;
  // What the cell showed before the edit, which it must show again after the refusal.
  const QString shown = model->data(model->index(row, col)).toString();
  EXPECT_FALSE(model->setData(model->index(row, col), c.text));
  // Stops here when no box was shown, as the next line reads the first text.
  ASSERT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_FALSE(m_ui->texts("msgBox")[0].isEmpty());
  EXPECT_EQ(model->data(model->index(row, col)).toString(), shown);
  EXPECT_EQ(rows(sql), before);
  // A refused new row must not stay behind as a half-made record: the count is the stored records
  // plus the row for adding.
  EXPECT_EQ(model->rowCount(), before.size() + 1);
  EXPECT_EQ(shell::state().DlgValue.toString(), "");
}

// The limits are those of a signed 32-bit number, 2147483647 and -2147483648, and the two cases
// next to them are off by one. In the last case 255 is a good number, but the new record has no
// key.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEdits,
    ::testing::Values(RefusedEdit{"NumberTooLargeForItsColumn", "補色", false, "99999999999999"},
                      RefusedEdit{"JustAboveTheColumnsLimit", "補色", false, "2147483648"},
                      RefusedEdit{"JustBelowTheColumnsLimit", "補色", false, "-2147483649"},
                      RefusedEdit{"TextInANumberColumn", "補色", false, "赤"},
                      RefusedEdit{"NewRowWithoutItsKey", "補色", true, "255"}),
    [](const ::testing::TestParamInfo<RefusedEdit>& info) { return std::string(info.param.name); });

TEST(CsvViewer, SavesTheTextAndCancelWritesNothing) {
  QTemporaryDir dir;
  shell::setProgramFolder(dir.path());
  qtui::CsvViewerWindow w;
  w.txtData->setPlainText("氏名,日勤\r\n山田,3");
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    // The name is given without an extension; the saving adds .CSV.
    d->selectFile(dir.filePath("out"));
    // QFileDialog declares accept as protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  w.saveAs();
  QFile saved(dir.filePath("out.CSV"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file is written in code page 932. A text edit holds line ends as a bare line feed, so the
  // CR LF has to be put back on saving.
  EXPECT_EQ(cp932::decode(saved.readAll()), "氏名,日勤\r\n山田,3");
  // The file must be gone before the second round, or its absence after Cancel could not be
  // checked.
  saved.remove();
  qttest::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  w.saveAs();
  EXPECT_FALSE(QFile::exists(dir.filePath("out.CSV")));
  // This test has no fixture, so it puts back the program folder and other global state itself.
  testsupport::resetAllState();
}

class PasswordWindow : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    // Set before the window is built; an empty text means that it succeeded.
    ASSERT_EQ(db::SetDbPassword("Secret1"), "");
    m_window = std::make_unique<qtui::DbPasswordWindow>();
    m_window->show();
  }
  void TearDown() override {
    m_window.reset();
    FirstDb::TearDown();
  }
  QString base() const { return dbFile(); }
  std::unique_ptr<qtui::DbPasswordWindow> m_window;
};

TEST_F(PasswordWindow, OldPasswordMustMatchExactly) {
  // Differs from the stored password only in the case of its first letter.
  m_window->txtOldPasswd->setText("secret1");
  m_window->cmdOk->click();
  EXPECT_EQ(m_ui->texts("msgBox"),
            QStringList{"旧パスワードが違います。\r\n\r\n注意：大/小文字も区別されます"});
  // The frame with the new password boxes stays hidden until the old password has matched.
  // isHidden tells whether it was hidden itself, whatever its parent's state.
  EXPECT_TRUE(m_window->fraPassWd->isHidden());
  m_window->txtOldPasswd->setText("Secret1");
  m_window->cmdOk->click();
  EXPECT_EQ(m_ui->texts("msgBox").last(), "パスワードOK");
  EXPECT_FALSE(m_window->fraPassWd->isHidden());
}

// A password file that a write broken off left empty holds no password:
// no old password passes for it, the user is told why, and neither the file
// nor the database's password changes.
TEST_F(PasswordWindow, AnEmptyPasswordFileLetsNoOldPasswordPass) {
  m_window.reset();
  ASSERT_EQ(db::CnOpen(), 0);
  // Gives the database itself the password, so that the last check can show it is unchanged. The
  // connection is closed again before the window comes up.
  ASSERT_TRUE(db::setDbPassword(db::Cn(), "Secret1"));
  db::CloseDb();
  const QString file = shell::state().SharePath + "/DbPass";
  {
    QFile f(file);
    // Opening with Truncate and closing at once leaves a file of zero bytes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  }
  m_window = std::make_unique<qtui::DbPasswordWindow>();
  m_window->show();
  // Nothing is typed: an empty entry would match if the empty file were taken for an empty
  // password.
  m_window->txtOldPasswd->setFocus();
  QTest::keyClick(m_window->txtOldPasswd, Qt::Key_Return);

  const QStringList told = m_ui->texts("msgBox");
  ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
  EXPECT_TRUE(told[0].startsWith("パスワードファイルを読み込めないため")) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(file)) << told[0].toStdString();
  EXPECT_TRUE(m_window->fraPassWd->isHidden());
  // The file is not repaired or rewritten by the refusal.
  EXPECT_EQ(QFileInfo(file).size(), 0);
  EXPECT_EQ(db::CnOpenCheck(base(), "Secret1"), "");
}

// Enter in each box: one check of the old password in its own box, nothing
// in the new ones.
TEST_F(PasswordWindow, EnterChecksTheOldPasswordOnceAndNothingElse) {
  const auto enter = [](QWidget* box) {
    // Sent straight to the box, so it does not depend on which widget has the focus.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(box, &key);
  };
  m_window->txtOldPasswd->setText("secret1");
  enter(m_window->txtOldPasswd);
  EXPECT_EQ(m_ui->texts("msgBox"),
            QStringList{"旧パスワードが違います。\r\n\r\n注意：大/小文字も区別されます"});
  m_window->txtOldPasswd->setText("Secret1");
  enter(m_window->txtOldPasswd);
  EXPECT_EQ(m_ui->texts("msgBox").size(), 2);
  EXPECT_EQ(m_ui->texts("msgBox").last(), "パスワードOK");
  // A QDialog presses its default button on an Enter that a child leaves unhandled, which could
  // check again or start the change. The count of boxes stays at two and the window stays open.
  for (QLineEdit* box : {m_window->txtNewPassWd, m_window->txtConPassWd}) {
    box->setText("New2");
    enter(box);
  }
  EXPECT_EQ(m_ui->texts("msgBox").size(), 2);
  EXPECT_TRUE(m_window->isVisible());
}

TEST_F(PasswordWindow, TypingANewPasswordFirstIsRefused) {
  // setText sends no key event, so this alone sets off no refusal. The x is there to show that the
  // box is cleared when the key arrives.
  m_window->txtNewPassWd->setText("x");
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(m_window->txtNewPassWd, &key);
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{"旧パスワードを入力して下さい。"});
  EXPECT_EQ(m_window->txtNewPassWd->text(), "");
}

TEST_F(PasswordWindow, EmptyOrUnconfirmedNewPasswordKeepsTheWindow) {
  m_window->txtOldPasswd->setText("Secret1");
  // The new boxes count only after the old password has passed, so this step comes first.
  m_window->cmdOk->click();
  m_window->cmdChange->click();
  EXPECT_EQ(m_ui->texts("msgBox").last(), "新しいパスワードを入力して下さい。");
  m_window->txtNewPassWd->setText("New2");
  m_window->txtConPassWd->setText("New3");
  m_window->cmdChange->click();
  EXPECT_EQ(m_ui->texts("msgBox").last(), "確認用パスワードが違います。");
  EXPECT_TRUE(m_window->isVisible());
  // Neither refused change has touched the password file.
  EXPECT_EQ(db::GetDbPassword(shell::state().SharePath + "/DbPass"), "Secret1");
}

TEST_F(PasswordWindow, ChangeWritesTheFileAndTheDatabaseHash) {
  m_window->txtOldPasswd->setText("Secret1");
  m_window->cmdOk->click();
  m_window->txtNewPassWd->setText("New2");
  m_window->txtConPassWd->setText("New2");
  m_window->cmdChange->click();
  EXPECT_EQ(m_ui->texts("msgBox").last(), "変更完了！");
  EXPECT_EQ(m_window->result(), QDialog::Accepted);
  // A successful change has to reach the running program's state, the password file and the
  // database together; if one kept the old password, a later opening would fail.
  EXPECT_EQ(shell::state().Db_Password, "New2");
  EXPECT_EQ(db::GetDbPassword(shell::state().SharePath + "/DbPass"), "New2");
  EXPECT_EQ(db::CnOpenCheck(base(), "New2"), "");
  // Opening with the new password could also work on a database without one, so the old one must
  // be refused as well.
  EXPECT_EQ(db::CnOpenCheck(base(), "Secret1"), db::kWrongPasswordText);
}

}  // namespace
