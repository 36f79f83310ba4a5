// The tally window offscreen on the tally fixture: every tab shows its
// result, inputs re-query, copies, edits of the raw rows, and what closing
// stores for the next opening.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/entered_text.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "reports/tally_window.h"
#include "support/case_printer.h"
#include "support/held_read.h"
#include "support/tally_db_fixture.h"

namespace {

using namespace exporting;
using db::keys::T_設定値::集計表Tab;
using db::keys::T_設定値::集計表列幅;
using db::keys::T_設定値::集計表幅高;

class TallyWindow : public testsupport::TallyDb {
 protected:
  void TearDown() override {
    w.reset();
    TallyDb::TearDown();
  }
  void open() {
    w = std::make_unique<reports::frm集計>();
    w->show();
    qttest::settle();
  }
  void choose(int tab) {
    w->TabStrip1->setCurrentIndex(tab - 1);
    qttest::settle();
  }
  int shownRows(int tab) const {
    if (QTreeWidget* l = w->list(tab)) return l->topLevelItemCount();
    return w->grid(tab)->model() ? w->grid(tab)->model()->rowCount() : -1;
  }
  QString stored(const db::SettingName& key) { return db::GetDt(key).toString(); }
  int storedShift(int id, const char* day) {
    const QStringList r =
        rows(QStringLiteral("select 勤務No from T_勤務表 where ID=%1 and 日付=#%2#")
                 .arg(id)
                 .arg(QString::fromUtf8(day)));
    return r.isEmpty() ? -1 : r.first().toInt();
  }
  void saveShot(const QString& name) {
    const QImage shot = w->grab().toImage();
    EXPECT_GE(shot.width(), 700);
    qttest::saveShot(shot, name);
  }
  // A click on the header's section `column`, as the mouse gives it.
  static void clickHeader(QHeaderView* header, int column) {
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    qttest::settle();
  }
  void key(int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w->grid(kTab全勤務データ), &press);
  }
  // The cell of the raw rows double-clicked, all of its text chosen with
  // Ctrl+A and `text` typed; its open editor.
  QLineEdit* typeInto(const QModelIndex& cell, const QString& text) {
    QTableView* grid = w->grid(kTab全勤務データ);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    if (!editor) {
      ADD_FAILURE() << "no editor opened";
      return nullptr;
    }
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
  }

  std::unique_ptr<reports::frm集計> w;
};

TEST_F(TallyWindow, EveryTabShowsItsResultForThePeriod) {
  open();
  EXPECT_EQ(w->currentTab(), 1);
  EXPECT_EQ(w->size(), QSize(11500 / 15, 10000 / 15));
  // Rows per tab, counted apart from the queries: 4/1 has three shifts;
  // 101 has four stored days; four members worked; two had days off.
  const int want[kTallyTabCount] = {3, 4, 4, 4, 4, 4, 2, 2, 6};
  for (int tab = kTallyTabCount; tab >= 1; --tab) {
    choose(tab);
    EXPECT_EQ(w->currentTab(), tab);
    EXPECT_EQ(shownRows(tab), want[tab - 1]) << tab;
    EXPECT_EQ(w->dtp(tab, 0)->date(), QDate(2024, 4, 1)) << tab;
    if (tab > 1) {
      EXPECT_EQ(w->dtp(tab, 1)->date(), QDate(2024, 4, 30)) << tab;
    }
    if (tab == kTab種別日数クロス集計) saveShot(QStringLiteral("tally_crosstab"));
    if (tab == kTab全勤務データ) saveShot(QStringLiteral("tally_raw_rows"));
  }
}

TEST_F(TallyWindow, InputsRunTheQueryAgain) {
  open();
  choose(kTab勤務日数クロス集計);
  w->dtp(kTab勤務日数クロス集計, 0)->setDate(QDate(2024, 4, 3));
  EXPECT_EQ(shownRows(kTab勤務日数クロス集計), 3);  // 101, 103 and 106 from 4/3 on
  choose(kTab種別曜日クロス集計);
  EXPECT_EQ(shownRows(kTab種別曜日クロス集計), 4);
  w->cmb勤務->setCurrentIndex(w->cmb勤務->findText(QStringLiteral("研")));
  emit w->cmb勤務->activated(w->cmb勤務->currentIndex());
  EXPECT_EQ(shownRows(kTab種別曜日クロス集計), 1);
  choose(kTab全勤務データ);
  w->cmb氏名->setCurrentIndex(w->cmb氏名->findData(103));
  emit w->cmb氏名->activated(w->cmb氏名->currentIndex());
  EXPECT_EQ(shownRows(kTab全勤務データ), 2);
}

TEST_F(TallyWindow, ListCopyPutsHeadersAndTrimmedCellsOnTheClipboard) {
  open();
  choose(kTab休日勤務クロス集計);
  w->cmdCopy_Click(kTab休日勤務クロス集計 - 1);
  EXPECT_EQ(m_ui->clipboard, QStringLiteral("No\tID\t氏名\t0:\t12:研\t1:日\t\r\n"
                                            "  1\t101\t青木\t1\t1\t\t\r\n"
                                            "  2\t103\t上田\t\t\t1\t\r\n"));
}

// A member's name holding double quotes, copied from each list tab: the
// copy quotes it as every other copy does, so that a paste gives it back
// whole, quotes and all.
class ListCopy : public TallyWindow, public ::testing::WithParamInterface<int> {};

TEST_P(ListCopy, GivesANameInQuotesBackWhole) {
  const int tab = GetParam();
  exec(QStringLiteral("UPDATE T_名簿 SET 氏名 = '\"A\"' WHERE ID = 101"));
  open();
  choose(tab);
  QTest::mouseClick(w->cmdCopy[tab - 1], Qt::LeftButton);
  const QList<QStringList> pasted = common::tabRows(m_ui->clipboard);
  ASSERT_GT(pasted.size(), 1);
  const int nameColumn = static_cast<int>(pasted[0].indexOf(QStringLiteral("氏名")));
  ASSERT_GE(nameColumn, 0);
  QStringList names;
  for (const QStringList& row : pasted.mid(1)) names << row.value(nameColumn);
  EXPECT_TRUE(names.contains(QStringLiteral("\"A\""))) << names.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabs, ListCopy,
                         ::testing::Range(static_cast<int>(kTab勤務日数クロス集計),
                                          static_cast<int>(kTab休み曜日クロス集計) + 1),
                         [](const auto& i) { return "Tab" + std::to_string(i.param); });

// A copy of a day without stored rows says so in a box that stands on the
// tally window, its parent, instead of behind it.
TEST_F(TallyWindow, TheBoxOfACopyWithoutRowsStandsOnTheWindow) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  open();
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  qttest::waitUntil([this] { return QApplication::activeWindow() == w.get(); },
                    "the tally window to be active");
  choose(kTab日別要員);
  w->dtp(kTab日別要員, 0)->setDate(QDate(2024, 6, 1));
  ASSERT_EQ(shownRows(kTab日別要員), 0);
  QString text;
  QWidget* parent = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    parent = box->parentWidget();
    modality = box->windowModality();
    qttest::saveShot(qttest::screenShot(), "tally_empty_copy_box");
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  QTest::mouseClick(w->cmdCopy[kTab日別要員 - 1], Qt::LeftButton);
  EXPECT_EQ(text, QStringLiteral("データ無し"));
  EXPECT_EQ(parent, w.get());
  EXPECT_NE(modality, Qt::NonModal);
}

// A tab's read of what it shows meets another program's write: a list
// whose dates were changed, a grid sorted by a header click, the raw rows
// of a member chosen. Its コピー is refused, saying so, and puts nothing on
// the clipboard; once the tab, chosen again, has read, it copies what the
// tab shows.
enum class ReadStep { DatesChanged, HeaderClicked, MemberChosen };
struct UnreadCopyCase {
  const char* name;
  int tab;
  ReadStep step;
};
void PrintTo(const UnreadCopyCase& c, std::ostream* os) { *os << c.name; }

class CopyAfterAFailedRead : public TallyWindow,
                             public ::testing::WithParamInterface<UnreadCopyCase> {
 protected:
  void takeStep() {
    const UnreadCopyCase& c = GetParam();
    switch (c.step) {
      case ReadStep::DatesChanged:
        w->dtp(c.tab, 0)->setDate(w->dtp(c.tab, 0)->date().addDays(1));
        break;
      case ReadStep::HeaderClicked:
        QTest::mouseClick(
            w->grid(c.tab)->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(w->grid(c.tab)->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        break;
      case ReadStep::MemberChosen:
        w->cmb氏名->setCurrentIndex(w->cmb氏名->findData(101));
        emit w->cmb氏名->activated(w->cmb氏名->currentIndex());
        break;
    }
    qttest::settle();
  }
};

TEST_P(CopyAfterAFailedRead, IsRefusedUntilAReadSucceeds) {
  const UnreadCopyCase& c = GetParam();
  open();
  choose(c.tab);
  ASSERT_GT(shownRows(c.tab), 0);
  {
    testsupport::HeldForOneRead held(w->TallyCn, 1);
    takeStep();
    ASSERT_TRUE(held.met());
  }
  ASSERT_LE(shownRows(c.tab), 0) << "the tab shows nothing of the file";
  m_ui->shown.clear();
  m_ui->clipboard.clear();
  QTest::mouseClick(w->cmdCopy[c.tab - 1], Qt::LeftButton);
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"コピーできません"});
  EXPECT_TRUE(m_ui->clipboard.isEmpty()) << m_ui->clipboard.toStdString();

  // The tab chosen again reads it again.
  choose(c.tab == 1 ? 2 : 1);
  choose(c.tab);
  ASSERT_GT(shownRows(c.tab), 0);
  QTest::mouseClick(w->cmdCopy[c.tab - 1], Qt::LeftButton);
  EXPECT_FALSE(m_ui->clipboard.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CopyAfterAFailedRead,
    ::testing::Values(UnreadCopyCase{"ListOfChangedDates", kTab勤務日数クロス集計,
                                     ReadStep::DatesChanged},
                      UnreadCopyCase{"SortedGrid", kTab日別要員, ReadStep::HeaderClicked},
                      UnreadCopyCase{"RawRowsOfAMember", kTab全勤務データ, ReadStep::MemberChosen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TallyWindow, HeaderClicksAlternateTheSortDirection) {
  open();
  choose(kTab勤務日数クロス集計);
  QTreeWidget* list = w->list(kTab勤務日数クロス集計);
  auto firstIds = [&] { return list->topLevelItem(0)->text(1).trimmed(); };
  auto marked = [](const QHeaderView* h) {
    return h->isSortIndicatorShown() ? std::pair(h->sortIndicatorSection(), h->sortIndicatorOrder())
                                     : std::pair(-1, Qt::AscendingOrder);
  };
  EXPECT_EQ(firstIds(), QStringLiteral("999"));  // the query orders by ID descending
  EXPECT_EQ(marked(list->header()).first, -1) << "no sort before a click";
  clickHeader(list->header(), 1);
  EXPECT_EQ(firstIds(), QStringLiteral("101"));
  EXPECT_EQ(marked(list->header()), std::pair(1, Qt::AscendingOrder));
  clickHeader(list->header(), 3);  // 合計: 2.5 is the greatest
  EXPECT_EQ(firstIds(), QStringLiteral("101"));
  EXPECT_EQ(list->topLevelItem(3)->text(3).trimmed(), QStringLiteral("1"));
  EXPECT_EQ(marked(list->header()), std::pair(3, Qt::DescendingOrder));
  // Filled again, the list shows the query's order and no mark.
  w->RunTabQuery(kTab勤務日数クロス集計);
  EXPECT_EQ(firstIds(), QStringLiteral("999"));
  EXPECT_EQ(marked(list->header()).first, -1);

  choose(kTab日別要員);
  QTableView* grid = w->grid(kTab日別要員);
  const int idColumn = 6;
  ASSERT_EQ(grid->model()->headerData(idColumn, Qt::Horizontal).toString(), QStringLiteral("ID"));
  EXPECT_EQ(marked(grid->horizontalHeader()).first, -1) << "no sort before a click";
  clickHeader(grid->horizontalHeader(), idColumn);
  EXPECT_EQ(grid->model()->index(0, idColumn).data().toString(), QStringLiteral("101"));
  EXPECT_EQ(marked(grid->horizontalHeader()), std::pair(idColumn, Qt::AscendingOrder));
  clickHeader(grid->horizontalHeader(), idColumn);
  EXPECT_EQ(grid->model()->index(0, idColumn).data().toString(), QStringLiteral("999"));
  EXPECT_EQ(marked(grid->horizontalHeader()), std::pair(idColumn, Qt::DescendingOrder));
  // Queried again, the grid shows no mark.
  w->RunTabQuery(kTab日別要員);
  EXPECT_EQ(marked(grid->horizontalHeader()).first, -1);
}

TEST_F(TallyWindow, RawRowEditsReachTheRosterTableOnly) {
  open();
  choose(kTab全勤務データ);
  QAbstractItemModel* m = w->grid(kTab全勤務データ)->model();
  int row = -1;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, 0).data().toString() == QStringLiteral("2024/04/01") &&
        m->index(r, 3).data().toString() == QStringLiteral("101"))
      row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(m->rowCount(), 6);  // no row for adding
  // Columns of the member, group and shift-type tables are not editable.
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString field = m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(bool(m->flags(m->index(row, c)) & Qt::ItemIsEditable),
              field == QStringLiteral("日付") || field == QStringLiteral("勤務No") ||
                  field == QStringLiteral("予約"))
        << field.toStdString();
  }
  EXPECT_TRUE(m->setData(m->index(row, 7), QStringLiteral("2")));
  w->dtp(kTab全勤務データ, 0)->setDate(QDate(2024, 4, 2));
  EXPECT_EQ(storedShift(101, "2024/04/01"), 2);
  EXPECT_EQ(rows(QStringLiteral("select 氏名 from T_名簿 where ID=101")),
            QStringList{QStringLiteral("青木")});
}

struct RawEditCase {
  const char* name;
  const char* field;
  const char* typed;    // into the 2024/04/01 row of member 101
  const char* refusal;  // "" stored
  QStringList stored;   // 日付|勤務No of 101 afterwards
};
void PrintTo(const RawEditCase& c, std::ostream* os) { *os << c.name; }

class RawRowEdit : public TallyWindow, public ::testing::WithParamInterface<RawEditCase> {};

// A stored row edited as the user does: the cell double-clicked, the value
// typed, Enter. What no roster can hold is refused and nothing is stored.
TEST_P(RawRowEdit, StoresOnlyWhatARosterHolds) {
  const RawEditCase& c = GetParam();
  open();
  choose(kTab全勤務データ);
  w->cmb氏名->setCurrentIndex(w->cmb氏名->findData(101));
  emit w->cmb氏名->activated(w->cmb氏名->currentIndex());
  QTableView* grid = w->grid(kTab全勤務データ);
  QAbstractItemModel* m = grid->model();
  int column = -1;
  for (int k = 0; k < m->columnCount(); ++k)
    if (m->headerData(k, Qt::Horizontal).toString() == QString::fromUtf8(c.field)) column = k;
  ASSERT_GE(column, 0);
  ASSERT_EQ(m->index(0, 0).data().toString(), QStringLiteral("2024/04/01"));
  const QPoint at = grid->visualRect(m->index(0, column)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && grid->isAncestorOf(editor));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QString::fromUtf8(c.typed));
  QTest::keyClick(editor, Qt::Key_Return);
  saveShot(QStringLiteral("tally_raw_edit_") + c.name);
  if (*c.refusal) {
    EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), QStringList{QStringLiteral("入力エラー")});
  } else {
    EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  }
  EXPECT_EQ(
      rows(QStringLiteral("select 日付, 勤務No from T_勤務表 where ID=101 and 日付>=#2024/04/01# "
                          "order by 日付")),
      c.stored);
}

// Member 101's rows as the fixture stores them, and as a refusal leaves them.
const QStringList kRowsOf101 = {"2024/04/01|1", "2024/04/02|3", "2024/04/06|0", "2024/04/07|12"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RawRowEdit,
    ::testing::Values(
        RawEditCase{"ShiftOfNoType", "勤務No", "99",
                    "[勤務No] は 0（休み）か勤務種別の No を入力して下さい！", kRowsOf101},
        RawEditCase{"DayTheMemberHas", "日付", "2024/04/02",
                    "[日付] 2024/04/02 の勤務は、この職員に既にあります！", kRowsOf101},
        RawEditCase{"DayOffTheMemberHas", "日付", "2024/04/06",
                    "[日付] 2024/04/06 の勤務は、この職員に既にあります！", kRowsOf101},
        RawEditCase{"ShiftType",
                    "勤務No",
                    "12",
                    "",
                    {"2024/04/01|12", "2024/04/02|3", "2024/04/06|0", "2024/04/07|12"}},
        RawEditCase{"DayOff",
                    "勤務No",
                    "0",
                    "",
                    {"2024/04/01|0", "2024/04/02|3", "2024/04/06|0", "2024/04/07|12"}},
        RawEditCase{"FreeDay",
                    "日付",
                    "2024/04/05",
                    "",
                    {"2024/04/02|3", "2024/04/05|1", "2024/04/06|0", "2024/04/07|12"}}),
    [](const auto& i) { return std::string(i.param.name); });

// Members 101 and 106 both have 日勤 on 4/1. What is done to 106's row of
// the raw rows, as the user does it, reaches 106's stored day, found by the
// member's ID beside it, and 101's day stays: the shift typed (double-click,
// the number, Enter), or the whole row deleted (its row header clicked,
// Delete, OK).
class RawRowsOfEqualDays : public TallyWindow {
 protected:
  void SetUp() override {
    TallyWindow::SetUp();
    if (HasFatalFailure()) return;
    exec(QStringLiteral(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (106, #2024/04/01#, 1, 0)"));
    open();
    choose(kTab全勤務データ);
    grid = w->grid(kTab全勤務データ);
    QAbstractItemModel* m = grid->model();
    int idColumn = -1;
    for (int k = 0; k < m->columnCount(); ++k) {
      const QString field = m->headerData(k, Qt::Horizontal).toString();
      if (field.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) idColumn = k;
      if (field == QStringLiteral("勤務No")) shiftColumn = k;
    }
    ASSERT_GE(idColumn, 0);
    ASSERT_GE(shiftColumn, 0);
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == QStringLiteral("2024/04/01") &&
          m->index(r, idColumn).data().toString() == QStringLiteral("106"))
        row = r;
    ASSERT_GE(row, 0);
  }

  QTableView* grid = nullptr;
  int row = -1, shiftColumn = -1;
};

TEST_F(RawRowsOfEqualDays, AShiftTypedReachesTheMemberOfItsRow) {
  const QPoint at = grid->visualRect(grid->model()->index(row, shiftColumn)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && grid->isAncestorOf(editor));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QStringLiteral("2"));
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::settle();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  EXPECT_EQ(storedShift(106, "2024/04/01"), 2);
  EXPECT_EQ(storedShift(101, "2024/04/01"), 1);
}

// The shift typed into 106's row with its editor still open, and the window
// left at once: by the title bar's close box, or by a click on another tab.
// The shift is stored, with no box.
enum class Exit { CloseBox, PageChange };
const char* exitName(Exit e) { return e == Exit::CloseBox ? "CloseBox" : "PageChange"; }
void PrintTo(Exit e, std::ostream* os) { *os << exitName(e); }
class RawRowLeftOpen : public RawRowsOfEqualDays, public ::testing::WithParamInterface<Exit> {};

TEST_P(RawRowLeftOpen, StoresTheTypedShift) {
  ASSERT_GT(row, 0);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  ASSERT_NE(typeInto(grid->model()->index(row, shiftColumn), QStringLiteral("2")), nullptr);
  if (GetParam() == Exit::CloseBox) {
    qttest::closeByTitleBar(w.get());
    qttest::settle();
    EXPECT_FALSE(w->isVisible());
  } else {
    QTabBar* tabs = w->TabStrip1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    qttest::settle();
    EXPECT_EQ(w->currentTab(), 1);
  }
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  db::CnOpen();
  EXPECT_EQ(storedShift(106, "2024/04/01"), 2);
  EXPECT_EQ(storedShift(101, "2024/04/01"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exits, RawRowLeftOpen, ::testing::Values(Exit::CloseBox, Exit::PageChange),
                         [](const auto& i) { return std::string(exitName(i.param)); });

// A shift of no type typed into 106's row, its editor still open, and the
// window left at once by the close box or a click on another tab: the
// refusal is shown once, the window stays open on the raw rows with the
// typed value in the open editor, and nothing is stored; Esc gives it up
// and the same way out then leaves.
class RawRowRefusedLeft : public RawRowsOfEqualDays, public ::testing::WithParamInterface<Exit> {
 protected:
  void leave() {
    if (GetParam() == Exit::CloseBox) {
      qttest::closeByTitleBar(w.get());
    } else {
      QTabBar* tabs = w->TabStrip1->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    qttest::settle();
  }
};

TEST_P(RawRowRefusedLeft, KeepsTheWindowOnTheTypedValue) {
  ASSERT_GT(row, 0);
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  const QModelIndex cell = grid->model()->index(row, shiftColumn);
  auto* editor = typeInto(cell, QStringLiteral("99"));
  ASSERT_NE(editor, nullptr);
  leave();
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList{"[勤務No] は 0（休み）か勤務種別の No を入力して下さい！"});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentTab(), kTab全勤務データ);
  editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(grid->currentIndex(), cell);
  EXPECT_EQ(editor->text(), "99");
  qttest::saveShot(w.get(), QStringLiteral("tally_raw_refused_") + exitName(GetParam()));
  db::CnOpen();
  EXPECT_EQ(storedShift(106, "2024/04/01"), 1);
  QTest::keyClick(editor, Qt::Key_Escape);
  qttest::settle();
  leave();
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  if (GetParam() == Exit::CloseBox)
    EXPECT_FALSE(w->isVisible());
  else
    EXPECT_EQ(w->currentTab(), 1);
  db::CnOpen();
  EXPECT_EQ(storedShift(106, "2024/04/01"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exits, RawRowRefusedLeft,
                         ::testing::Values(Exit::CloseBox, Exit::PageChange),
                         [](const auto& i) { return std::string(exitName(i.param)); });

// A value that no roster holds (a date beyond the years, a shift of no
// type), typed into member 101's first raw row with its editor still open,
// and the cell left by each way out: Enter, Tab, a click on the row below,
// the title bar's close box, a click on another tab, 閉じる. The boxes are
// the scripted answers, or real modal windows that stay up while their
// event loop runs what was queued before them (Enter's own taking of the
// value, deferred deletions). The refusal is shown once, the window stays
// on the raw rows with the typed value in the cell's open editor, nothing
// is stored; Esc gives the value up, and the same way out then leaves.
enum class WayOut { Enter, Tab, ClickBelow, CloseBox, PageChange, CloseButton };
enum class Boxes { Scripted, Modal };

struct RefusedRawCase {
  std::string name;
  const char* field;
  const char* typed;
  const char* refusal;
  WayOut way;
  Boxes boxes;
};
void PrintTo(const RefusedRawCase& c, std::ostream* os) { *os << c.name; }

class RawValueRefused : public TallyWindow, public ::testing::WithParamInterface<RefusedRawCase> {
 protected:
  void SetUp() override {
    TallyWindow::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam().boxes == Boxes::Modal) m_ui->onMsgBox = qttest::showModalBox;
    open();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    choose(kTab全勤務データ);
    w->cmb氏名->setCurrentIndex(w->cmb氏名->findData(101));
    emit w->cmb氏名->activated(w->cmb氏名->currentIndex());
    grid = w->grid(kTab全勤務データ);
  }
  // Leaves the cell `at` the case's way; `editor` takes the keys, else the
  // grid.
  void leave(const QModelIndex& at, QWidget* editor) {
    QWidget* keys = editor ? editor : grid;
    switch (GetParam().way) {
      case WayOut::Enter:
        QTest::keyClick(keys, Qt::Key_Return);
        break;
      case WayOut::Tab:
        QTest::keyClick(keys, Qt::Key_Tab);
        break;
      case WayOut::ClickBelow:
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(at.sibling(at.row() + 1, at.column())).center());
        break;
      case WayOut::CloseBox:
        qttest::closeByTitleBar(w.get());
        break;
      case WayOut::PageChange: {
        QTabBar* tabs = w->TabStrip1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        break;
      }
      case WayOut::CloseButton:
        QTest::mouseClick(w->cmdClose[1], Qt::LeftButton);
        break;
    }
    qttest::settle();
  }
  // Whether the way out has left the cell `at`.
  bool left(const QModelIndex& at) const {
    switch (GetParam().way) {
      case WayOut::Enter:
      case WayOut::ClickBelow:
        return grid->currentIndex().row() == at.row() + 1;
      case WayOut::Tab:
        return grid->currentIndex().row() == at.row() &&
               grid->currentIndex().column() == at.column() + 1;
      case WayOut::CloseBox:
      case WayOut::CloseButton:
        return !w->isVisible();
      case WayOut::PageChange:
        return w->currentTab() == 1;
    }
    return false;
  }

  QTableView* grid = nullptr;
};

TEST_P(RawValueRefused, KeepsTheValueInItsEditor) {
  const RefusedRawCase& c = GetParam();
  QAbstractItemModel* m = grid->model();
  int column = -1;
  for (int k = 0; k < m->columnCount(); ++k)
    if (m->headerData(k, Qt::Horizontal).toString() == QString::fromUtf8(c.field)) column = k;
  ASSERT_GE(column, 0);
  ASSERT_GT(m->rowCount(), 1);
  const QModelIndex cell = m->index(0, column);
  auto* editor = typeInto(cell, QString::fromUtf8(c.typed));
  ASSERT_NE(editor, nullptr);
  leave(cell, editor);
  // Enter takes the value a turn after the key: the editor is waited for.
  qttest::waitUntil([&] { return grid->indexWidget(cell) != nullptr; }, "the refused value");
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{QString::fromUtf8(c.refusal)});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentTab(), kTab全勤務データ);
  EXPECT_EQ(grid->currentIndex(), cell);
  editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
  db::CnOpen();
  EXPECT_EQ(rows(QStringLiteral("select 日付, 勤務No from T_勤務表 where ID=101 and "
                                "日付>=#2024/04/01# order by 日付")),
            kRowsOf101);

  QTest::keyClick(editor, Qt::Key_Escape);
  qttest::settle();
  leave(cell, nullptr);
  EXPECT_TRUE(left(cell));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  db::CnOpen();
  EXPECT_EQ(rows(QStringLiteral("select 日付, 勤務No from T_勤務表 where ID=101 and "
                                "日付>=#2024/04/01# order by 日付")),
            kRowsOf101);
}

std::vector<RefusedRawCase> refusedRawCases() {
  struct Value {
    const char* name;
    const char* field;
    const char* typed;
    const char* refusal;
  };
  const Value values[] = {
      {"DateBeyondTheYears", "日付", "3000000",
       "-2147217887 複数ステップの操作でエラーが発生しました。各状態の値を確認してください。"},
      {"ShiftOfNoType", "勤務No", "99", "[勤務No] は 0（休み）か勤務種別の No を入力して下さい！"}};
  const std::pair<const char*, WayOut> ways[] = {
      {"Enter", WayOut::Enter},           {"Tab", WayOut::Tab},
      {"ClickBelow", WayOut::ClickBelow}, {"CloseBox", WayOut::CloseBox},
      {"PageChange", WayOut::PageChange}, {"CloseButton", WayOut::CloseButton}};
  std::vector<RefusedRawCase> cases;
  for (const Value& v : values)
    for (const auto& [way, exit] : ways)
      for (const Boxes boxes : {Boxes::Scripted, Boxes::Modal})
        cases.push_back({std::string(v.name) + "By" + way +
                             (boxes == Boxes::Modal ? "WithAModalBox" : "WithAScriptedBox"),
                         v.field, v.typed, v.refusal, exit, boxes});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, RawValueRefused, ::testing::ValuesIn(refusedRawCases()),
                         [](const auto& i) { return i.param.name; });

TEST_F(RawRowsOfEqualDays, ADeletedRowIsTheMembersOwn) {
  QHeaderView* header = grid->verticalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->width() / 2, header->sectionViewportPosition(row) + 4));
  ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  m_ui->msgBoxAnswers = {ui::vbOK};
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  EXPECT_EQ(storedShift(106, "2024/04/01"), -1);
  EXPECT_EQ(storedShift(101, "2024/04/01"), 1);
}

TEST_F(TallyWindow, DeleteOfWholeRowsAsksFirst) {
  open();
  choose(kTab全勤務データ);
  w->cmb氏名->setCurrentIndex(w->cmb氏名->findData(103));
  emit w->cmb氏名->activated(w->cmb氏名->currentIndex());
  QTableView* grid = w->grid(kTab全勤務データ);
  grid->selectRow(0);
  m_ui->msgBoxAnswers = {ui::vbCancel};
  key(Qt::Key_Delete);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList{QStringLiteral("選択しているレコードを削除します。よろしいですか？")});
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(rows(QStringLiteral("select 日付 from T_勤務表 where ID=103")).size(), 2);
  m_ui->msgBoxAnswers = {ui::vbOK};
  key(Qt::Key_Delete);
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(rows(QStringLiteral("select 日付 from T_勤務表 where ID=103")).size(), 1);
  EXPECT_EQ(rows(QStringLiteral("select 氏名 from T_名簿 where ID=103")).size(), 1);
  EXPECT_EQ(rows(QStringLiteral("select [No] from T_勤務種別表")).size(), 5);
}

// Typing into a date box of the window as a user does: a click into it,
// its whole text chosen with Ctrl+A, the keys one by one.
class TallyDates : public TallyWindow {
 protected:
  void SetUp() override {
    TallyWindow::SetUp();
    if (HasFatalFailure()) return;
    // A leap day two years on, which a year kept from the box would drop.
    exec(QStringLiteral(
        "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2028/02/29#, 1, 0)"));
    open();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    qttest::waitUntil([this] { return QApplication::activeWindow() == w.get(); },
                      "the tally window to be active");
  }
  QDateEdit* typeOver(int tab, int box, const QString& typed) {
    QDateEdit* date = w->dtp(tab, box);
    qttest::typeOverAll(date, typed);
    return date;
  }
  // The text of member `id`'s cell in the column headed `heading` of the
  // tab's list.
  QString listCell(int tab, int id, const QString& heading) const {
    const QTreeWidget* l = w->list(tab);
    int column = -1;
    for (int k = 0; k < l->columnCount(); ++k)
      if (l->headerItem()->text(k).trimmed() == heading) column = k;
    for (int r = 0; r < l->topLevelItemCount(); ++r)
      if (column >= 0 && l->topLevelItem(r)->text(1).trimmed() == QString::number(id))
        return l->topLevelItem(r)->text(column).trimmed();
    return QStringLiteral("<none>");
  }
};

enum class TypingEnd { Enter, Tab, ClickOnTheResult };
struct TypedDateCase {
  const char* name;
  int tab;
  int box;  // 0 the first day, 1 the last
  const char* typed;
  TypingEnd end;
  QDate taken;
  int rows;          // what the tab shows then
  const char* days;  // member 101's 合計 on a list tab
};
void PrintTo(const TypedDateCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.typed);
}

class TypedDate : public TallyDates, public ::testing::WithParamInterface<TypedDateCase> {};

// A whole date typed over the box's text is taken as typed, year, month
// and day, when the typing ends: the tab shows the range of that date.
TEST_P(TypedDate, IsTakenWholeWhenTheTypingEnds) {
  const TypedDateCase& c = GetParam();
  choose(c.tab);
  QDateEdit* date = typeOver(c.tab, c.box, QString::fromUtf8(c.typed));
  switch (c.end) {
    case TypingEnd::Enter:
      QTest::keyClick(date, Qt::Key_Return);
      break;
    case TypingEnd::Tab:
      QTest::keyClick(date, Qt::Key_Tab);
      break;
    case TypingEnd::ClickOnTheResult: {
      QAbstractScrollArea* result =
          w->list(c.tab) ? static_cast<QAbstractScrollArea*>(w->list(c.tab)) : w->grid(c.tab);
      QTest::mouseClick(result->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
      break;
    }
  }
  qttest::settle();
  EXPECT_EQ(date->date().toString(Qt::ISODate), c.taken.toString(Qt::ISODate));
  EXPECT_EQ(shownRows(c.tab), c.rows);
  if (w->list(c.tab)) {
    EXPECT_EQ(listCell(c.tab, 101, QStringLiteral("合計")), QString::fromUtf8(c.days));
  }
  if (QLabel* note = w->backwardsNote(c.tab)) {
    EXPECT_FALSE(note->isVisible());
  }
}

// Rows from the fixture, counted apart from the queries: 101 has stored
// days on 4/1, 4/2, 4/6 (off), 4/7 and 2028/2/29; 103 on 4/1 and 4/29;
// 106 on 4/2 (off) and 4/3; 999, no member now, on 4/1.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TypedDate,
    ::testing::Values(TypedDateCase{"LastDayWithSeparators", kTab種別日数クロス集計, 1,
                                    "2028/02/29", TypingEnd::Enter, QDate(2028, 2, 29), 4, "5"},
                      TypedDateCase{"LastDayInDigitsAlone", kTab種別日数クロス集計, 1, "20280229",
                                    TypingEnd::Tab, QDate(2028, 2, 29), 4, "5"},
                      TypedDateCase{"LastDayOfOneDigitParts", kTab種別日数クロス集計, 1, "2024/4/2",
                                    TypingEnd::ClickOnTheResult, QDate(2024, 4, 2), 4, "2"},
                      TypedDateCase{"FirstDay", kTab種別日数クロス集計, 0, "2024/04/03",
                                    TypingEnd::Enter, QDate(2024, 4, 3), 3, "2"},
                      TypedDateCase{"FirstDayOfAnotherList", kTab勤務日数クロス集計, 0,
                                    "2024/04/03", TypingEnd::Tab, QDate(2024, 4, 3), 3, "1"},
                      TypedDateCase{"FirstDayOfTheRawRows", kTab全勤務データ, 0, "2024/04/03",
                                    TypingEnd::Tab, QDate(2024, 4, 3), 3, ""},
                      TypedDateCase{"LastDayOfTheRawRows", kTab全勤務データ, 1, "2028/02/29",
                                    TypingEnd::ClickOnTheResult, QDate(2028, 2, 29), 7, ""},
                      TypedDateCase{"DayOfTheDailyStaffing", kTab日別要員, 0, "2024/06/01",
                                    TypingEnd::Enter, QDate(2024, 6, 1), 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A range whose first day comes after its last shows no rows, and says so
// in the window, on every tab of a range, without widening the window or
// squeezing the boxes beside the range; a range set right again hides the
// words.
TEST_F(TallyDates, ARangeThatRunsBackwardsIsSaidInTheWindow) {
  const int width = w->width();
  for (int tab = kTab個人別集計; tab <= kTallyTabCount; ++tab) {
    choose(tab);
    const int memberWidth = w->cmb個人別->width();
    QLabel* note = w->backwardsNote(tab);
    ASSERT_NE(note, nullptr) << tab;
    EXPECT_FALSE(note->isVisible()) << tab;
    QTest::keyClick(typeOver(tab, 1, QStringLiteral("2024/03/31")), Qt::Key_Return);
    qttest::settle();
    EXPECT_EQ(shownRows(tab), 0) << tab;
    EXPECT_TRUE(note->isVisible()) << tab;
    EXPECT_EQ(w->width(), width) << tab;
    if (tab == kTab個人別集計) {
      EXPECT_GE(w->cmb個人別->width(), memberWidth);
    }
    EXPECT_EQ(note->text(),
              QStringLiteral("期間の初日が最終日より後です。集計する日がありません。"));
    if (tab == kTab種別日数クロス集計) saveShot(QStringLiteral("tally_backwards_range"));
    QTest::keyClick(typeOver(tab, 0, QStringLiteral("2024/03/01")), Qt::Key_Return);
    qttest::settle();
    EXPECT_FALSE(note->isVisible()) << tab;
  }
  EXPECT_EQ(w->backwardsNote(kTab日別要員), nullptr);
}

TEST_F(TallyWindow, ClosingStoresTabSizeAndWidthsForTheNextOpening) {
  open();
  choose(kTab種別日数クロス集計);
  w->resize(900, 700);
  w->list(kTab種別日数クロス集計)->header()->resizeSection(2, 123);
  w->cmdClose[0]->click();
  EXPECT_EQ(stored(集計表Tab), QStringLiteral("5"));
  EXPECT_EQ(stored(集計表幅高), QStringLiteral("13500,10500"));
  const QStringList lines = stored(集計表列幅).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 10);  // nine lines, each ended
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("495,"))) << lines[4].toStdString();
  EXPECT_TRUE(lines[4].contains(QStringLiteral(",1845,")));
  w.reset();

  open();
  EXPECT_EQ(w->currentTab(), 5);
  EXPECT_EQ(w->size(), QSize(900, 700));
  EXPECT_EQ(w->list(kTab種別日数クロス集計)->header()->sectionSize(2), 123);
}

TEST_F(TallyWindow, StoredSettingsOutOfRangeGiveTheDefaults) {
  db::SetDt(集計表Tab, 12);
  db::SetDt(集計表幅高, QStringLiteral("0,5000"));
  open();
  EXPECT_EQ(w->currentTab(), 9);
  EXPECT_EQ(w->size(), QSize(11500 / 15, 10000 / 15));
  w.reset();
  db::SetDt(集計表Tab, 0);
  open();
  EXPECT_EQ(w->currentTab(), 1);
}

TEST_F(TallyWindow, AFailedOpeningStoresNothingAtClosing) {
  db::SetDt(集計表Tab, 4);
  shell::state().DbName = QStringLiteral("missing.mde");
  open();
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  w->close();
  shell::state().DbName = QStringLiteral("shift_db.mde");
  EXPECT_EQ(stored(集計表Tab), QStringLiteral("4"));
  EXPECT_EQ(stored(集計表列幅), QString());
}

}  // namespace
