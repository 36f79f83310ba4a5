// Tabs 1 to 3 of the staffing conditions window on the period database:
// member columns, group rows and weekday sets, loaded, checked, moved,
// sorted and stored through the window's save.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <functional>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "condition_window_fixture.h"
#include "conditions/combination_page.h"
#include "conditions/staffing_window.h"
#include "conditions/weekday_sets_page.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "model/lunar_calendar.h"
#include "model/staffing_loader.h"
#include "qtui/qt_convert.h"
#include "support/case_printer.h"

namespace {

using conditions::CombinationPage;
using conditions::frm要員設定;
using conditions::GroupCombo;
using conditions::WeekdaySetsPage;

class CombinationPages : public conditionstest::ConditionWindowTest<frm要員設定> {
 protected:
  // A failed ASSERT in the base SetUp only returns from that function, so the failure is tested
  // here before anything uses the database. The folder is made first because QFile::copy does not
  // create directories. The counts are completed before load() runs.
  void SetUp() override {
    ConditionWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                    model::LunarCalendarPath()));
    // The cases below make rows without a count themselves.
    completeCombinationCounts();
    ASSERT_GT(load(), 0);
  }
  void open() {
    w.reset(new frm要員設定);
    w->show();
    qttest::waitTimersFired(w.get());
  }
  // The casts are unchecked: only 0 (forbid) and 1 (require) are combination pages, and index 2
  // holds the weekday sets. Tab numbers count from 1, so page p is on tab p + 1.
  CombinationPage& page(int p) { return *static_cast<CombinationPage*>(w->pages[p].get()); }
  WeekdaySetsPage& sets() { return *static_cast<WeekdaySetsPage*>(w->pages[2].get()); }
  // Ids come back in the list's present order, so the same helper checks both ticks and sorting.
  static QStringList ids(const QTreeWidget* list, bool tickedOnly) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (!tickedOnly || list->topLevelItem(i)->checkState(0) == Qt::Checked)
        out << list->topLevelItem(i)->text(1);
    return out;
  }
  // Shift, group, count and scope of a group row.
  QStringList groupRow(int p, int pos) {
    // `pos` is the position on the page, not the stored No: position 6 of the forbid page is No
    // 12. The texts come in the order shift, group, count, scope, which setGroupRow() shares.
    QStringList out;
    for (GroupCombo c : {GroupCombo::勤務, GroupCombo::Group, GroupCombo::人数, GroupCombo::条件No})
      out << page(p).groupCombo(c, pos)->currentText();
    return out;
  }
  // `values` must hold four texts, since the loop reads all four. Setting the edit text does not
  // emit the signal of a user's choice, so filling a row this way leaves DataChanged alone.
  void setGroupRow(int p, int pos, const QStringList& values) {
    const GroupCombo kinds[] = {GroupCombo::勤務, GroupCombo::Group, GroupCombo::人数,
                                GroupCombo::条件No};
    for (int i = 0; i < 4; ++i) page(p).groupCombo(kinds[i], pos)->setEditText(values[i]);
  }
  // Finds the member by Id, so it works after a sort as well. An Id that is not in the list ticks
  // nothing and reports nothing.
  void tick(int p, int column, const QString& id) {
    QTreeWidget* list = page(p).columns[column].ListV;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(1) == id)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
  }
  // Calls the button's handler directly; index 0 is the button that checks and stores.
  void saveWindow() {
    w->cmd閉じる_Click(0);
    qttest::settle();
  }
  // A snapshot of the four condition tables for before-and-after comparison. Members are read by
  // rowid because their order within a condition is part of what is stored. The switches in the
  // settings are not included and need a check of their own.
  QStringList stored() {
    QStringList all;
    all << rows("SELECT [No], Id FROM T_Work_組み合せ条件_Sub ORDER BY rowid");
    all << rows("SELECT [No], 勤務, 人数, 条件No, 努力 FROM T_Work_組み合せ条件 ORDER BY [No]");
    all << rows(
        "SELECT [No], 勤務, 人数, グループ, 条件No, 努力 FROM T_Work_組み合せ条件_Group "
        "ORDER BY [No]");
    all << rows("SELECT * FROM T_曜日別条件 ORDER BY [No]");
    return all;
  }
  // Converts to the number form in which kSelectedRowBack is given, so the two can be compared.
  long back(const QComboBox* c) { return qtui::toColorRef(c->palette().color(QPalette::Base)); }
};

TEST_F(CombinationPages, LoadShowsStoredConditionsOnBothPagesAndTheSets) {
  open();
  const conditions::MemberColumn& first = page(0).columns[0];
  EXPECT_EQ(ids(first.ListV, false), (QStringList{"101", "102", "106", "105", "103"}))
      << "the excluded 104 is not listed";
  EXPECT_EQ(ids(first.ListV, true), (QStringList{"101", "102"}));
  EXPECT_EQ(first.ListV->topLevelItem(0)->text(0), "1");
  EXPECT_TRUE(first.ListV->topLevelItem(0)->isSelected());
  EXPECT_FALSE(first.ListV->topLevelItem(2)->isSelected());
  EXPECT_EQ(first.cmb勤務->currentText(), "夜勤");
  EXPECT_EQ(first.cmb勤務->toolTip(), "2 (夜) 夜勤");
  EXPECT_EQ(first.cmb人数->currentText(), "2");
  EXPECT_EQ(first.cmb条件No->currentText(), "A");
  EXPECT_EQ(first.ChkCnt->text(), "2");
  EXPECT_FALSE(first.chk努力->isChecked());
  const conditions::MemberColumn& second = page(0).columns[1];
  EXPECT_EQ(ids(second.ListV, true), QStringList{"106"});
  EXPECT_EQ(second.cmb勤務->currentText(), "日勤");
  EXPECT_EQ(second.cmb人数->currentText(), "1");
  // Each page shows five member conditions, so column c of page p is No 5p + c + 1: the first
  // column of the require page is No 6.
  const conditions::MemberColumn& sixth = page(1).columns[0];
  EXPECT_EQ(ids(sixth.ListV, true), QStringList{"103"});
  EXPECT_EQ(sixth.cmb人数->currentText(), "1");
  EXPECT_TRUE(sixth.chk努力->isChecked());
  // A column without ticks shows an empty count, not "0".
  EXPECT_EQ(page(0).columns[2].ChkCnt->text(), "");
  // Shift lists hold the working shift types in display order.
  QStringList shifts;
  for (int i = 0; i < first.cmb勤務->count(); ++i) shifts << first.cmb勤務->itemText(i);
  EXPECT_EQ(shifts, (QStringList{"", "半日", "夜勤", "日勤"}));

  EXPECT_EQ(groupRow(0, 2), (QStringList{"夜勤", "B班", "3", ""})) << "No 3";
  EXPECT_EQ(groupRow(0, 6), (QStringList{"夜勤", "A班", "1", ""})) << "No 12";
  EXPECT_TRUE(page(0).rows[6].chk努力_Group->isChecked());
  EXPECT_EQ(page(0).rows[6].cmb_Group->toolTip(), "1 A班");
  // The group "*" is stored under the number 999.
  EXPECT_EQ(groupRow(1, 1), (QStringList{"日勤", "*", "1", "平"})) << "No 7";
  EXPECT_EQ(page(1).rows[1].cmb_Group->toolTip(), "999 *");
  // The label shows the position plus one, while the row itself is stored as No 28.
  EXPECT_EQ(page(1).rows[7].lblNo->text(), "8");

  EXPECT_TRUE(page(0).chk曜日別条件使用->isChecked());
  EXPECT_FALSE(page(1).chk曜日別条件使用->isChecked());
  // Visibility is asked relative to the tab's frame, because isVisible() would be false for
  // everything on a tab that is not in front.
  EXPECT_FALSE(page(1).rows[1].cmb条件No_Group->isVisibleTo(w->frTab[1]));
  EXPECT_TRUE(page(0).rows[1].cmb条件No_Group->isVisibleTo(w->frTab[0]));
  EXPECT_FALSE(page(0).columns[0].chk努力->isVisibleTo(w->frTab[0])) << "soft switch off";

  QStringList marked;
  // The sets are counted from 1, and their items run from Sunday at 0 to Saturday at 6.
  for (int k = 1; k <= 2; ++k)
    for (int j = 0; j < 7; ++j)
      if (sets().lstCondition[k]->item(j)->checkState() == Qt::Checked)
        marked << QString::number(k) + sets().lstCondition[k]->item(j)->text();
  EXPECT_EQ(marked, (QStringList{"1日曜", "1土曜"})) << "a stored 1 reads as marked";
  // Filling the boxes on load must not look like an edit by the user.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(CombinationPages, StoredNumbersOutOfRangeAreSkipped) {
  // Member conditions run from 1 to 10 and group conditions from 1 to 40; the rows added here lie
  // outside, most of them just past an end.
  exec(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (0, 101)"));
  exec(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (11, 101)"));
  exec(QStringLiteral("INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数) VALUES (-2, 1, 1)"));
  exec(
      QStringLiteral("INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ) "
                     "VALUES (41, 1, 1, 1)"));
  exec(
      QStringLiteral("INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ) "
                     "VALUES (0, 1, 1, 1)"));
  // More Ids than a condition holds.
  for (int i = 0; i < 320; ++i)
    exec(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (2, 103)"));
  open();
  // The 320 repeated rows come down to a single tick on 103, next to the stored 106.
  EXPECT_EQ(ids(page(0).columns[1].ListV, true), (QStringList{"106", "103"}));
  EXPECT_EQ(ids(page(1).columns[4].ListV, true), QStringList{});
  saveWindow();
  // The save writes the tables anew from what the window shows, so the skipped rows are gone
  // afterwards and the repeated Ids are stored once.
  EXPECT_EQ(rows("SELECT count(*) FROM T_Work_組み合せ条件 WHERE [No] < 1 OR [No] > 10"),
            QStringList{"0"});
  EXPECT_EQ(rows("SELECT count(*) FROM T_Work_組み合せ条件_Group WHERE [No] < 1 OR [No] > 40"),
            QStringList{"0"});
  EXPECT_EQ(rows("SELECT Id FROM T_Work_組み合せ条件_Sub WHERE [No] = 2 ORDER BY rowid"),
            (QStringList{"106", "103"}));
}

// One save starts from the fixture's rows plus some edits, the other from empty condition tables;
// both must end with the full set of numbered rows.
struct SaveCase {
  const char* name;
  bool emptyTables;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class CombinationSave : public CombinationPages, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(CombinationSave, WritesTenAndFortyRowsAndTheLoaderReadsWhatWasShown) {
  if (GetParam().emptyTables) {
    for (const char* t :
         {"T_Work_組み合せ条件", "T_Work_組み合せ条件_Sub", "T_Work_組み合せ条件_Group"})
      exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
  }
  // Leaves seven set rows, which shows whether the save only updates existing rows or also
  // inserts.
  exec(QStringLiteral("DELETE FROM T_曜日別条件 WHERE [No] = 8"));
  open();
  if (!GetParam().emptyTables) {
    // A tick in list order after a sort by name, a changed switch, a set.
    page(1).SortMemberList(0, 2);
    // Ticked after the sort, so the stored order of 103 and 101 follows the names and not the
    // order of ticking.
    tick(1, 0, "101");
    page(1).chk努力目標使用->setChecked(true);
    // Item 3 of set 2 is Wednesday and item 0 of set 1 is Sunday; both are looked up again in the
    // table and in the loaded state below.
    sets().lstCondition[2]->item(3)->setCheckState(Qt::Checked);
    sets().lstCondition[1]->item(0)->setCheckState(Qt::Unchecked);
  }
  saveWindow();
  EXPECT_FALSE(w->isVisible()) << m_ui->texts(QStringLiteral("msgBox")).join(u'/').toStdString();
  // Unused conditions are written too, as rows of zeros, so the numbers 1 to 10 and 1 to 40 are
  // complete even if the tables were empty.
  EXPECT_EQ(rows("SELECT count(*), min([No]), max([No]) FROM T_Work_組み合せ条件"),
            QStringList{"10|1|10"});
  EXPECT_EQ(rows("SELECT count(*), min([No]), max([No]) FROM T_Work_組み合せ条件_Group"),
            QStringList{"40|1|40"});
  EXPECT_EQ(rows("SELECT count(*) FROM T_曜日別条件"), QStringList{"7"})
      << "a missing set row is not added";
  if (GetParam().emptyTables) {
    EXPECT_EQ(rows("SELECT DISTINCT 勤務, 人数, 条件No, 努力 FROM T_Work_組み合せ条件"),
              QStringList{"0|0||0"});
    EXPECT_EQ(rows("SELECT DISTINCT 勤務, 人数, グループ, 条件No, 努力 FROM "
                   "T_Work_組み合せ条件_Group"),
              QStringList{"0|0|0||0"});
    EXPECT_EQ(rows("SELECT count(*) FROM T_Work_組み合せ条件_Sub"), QStringList{"0"});
    return;
  }
  // 上田 (103) sorts before 青木 (101) by name; 104, left out by 除外, stays
  // in condition 1 after the members shown.
  EXPECT_EQ(rows("SELECT [No], Id FROM T_Work_組み合せ条件_Sub ORDER BY rowid"),
            (QStringList{"1|101", "1|102", "1|104", "2|106", "6|103", "6|101"}));
  EXPECT_EQ(rows("SELECT [No], 勤務, 人数, 条件No, 努力 FROM T_Work_組み合せ条件 WHERE [No] <= 6"),
            (QStringList{"1|2|2|A|0", "2|1|1||0", "3|0|0||0", "4|0|0||0", "5|0|0||0", "6|1|1||1"}));
  EXPECT_EQ(rows("SELECT [No], 勤務, 人数, グループ, 条件No, 努力 FROM T_Work_組み合せ条件_Group "
                 "WHERE 勤務 <> 0 ORDER BY [No]"),
            (QStringList{"3|2|3|2||0", "7|1|1|999|平|0", "12|2|1|1||1"}));
  // A marked day is written as -1: Saturday of set 1 was loaded as 1 and comes back as -1 although
  // nobody touched it.
  EXPECT_EQ(rows("SELECT 日曜, 月曜, 水曜, 土曜 FROM T_曜日別条件 WHERE [No] <= 2 ORDER BY [No]"),
            (QStringList{"0|0|0|-1", "0|0|-1|0"}));
  // Only the first of these three switches was changed; the other two must keep their loaded
  // values.
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::努力目標使用_必須).toString(), "1");
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::曜日別条件使用_禁止).toString(), "1");
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::曜日別条件使用_必須).toString(), "0");

  // Reads the tables back through the model's own loader, so the window and the loader have to
  // agree on the format.
  model::ReadStaffingConditions();
  const model::PeriodState& p = model::period();
  EXPECT_EQ(p.CombNgList[1].勤務, 2);
  EXPECT_EQ(p.CombNgList[1].条件No, "A");
  // Mem[0] holds the number of members and the Ids follow from Mem[1]. The stored but excluded 104
  // is not counted, so condition 1 has 2 members and not 3.
  EXPECT_EQ((std::vector<int>(p.CombNgList[1].Mem.begin(), p.CombNgList[1].Mem.begin() + 3)),
            (std::vector<int>{2, 101, 102}));
  // The lists count from 1 within their kind, so CombMustList[1] is the condition stored as No 6.
  // Its members keep the order in which they were saved.
  EXPECT_EQ((std::vector<int>(p.CombMustList[1].Mem.begin(), p.CombMustList[1].Mem.begin() + 3)),
            (std::vector<int>{2, 103, 101}));
  EXPECT_EQ(p.CombMustList[1].努力, 1);
  // The second index is the weekday from 1 for Sunday to 7 for Saturday, one more than the item's
  // index in the window: Wednesday is item 3 and column 4.
  EXPECT_EQ(p.WeekCondTable.get(1, 1).toLong(), 0) << "Sunday unmarked in set A";
  EXPECT_EQ(p.WeekCondTable.get(1, 7).toLong(), -1);
  EXPECT_EQ(p.WeekCondTable.get(2, 4).toLong(), -1);
}

INSTANTIATE_TEST_SUITE_P(, CombinationSave,
                         ::testing::Values(SaveCase{"AsLoadedAndEdited", false},
                                           SaveCase{"EverythingEmpty", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombinationPages, AFailedWriteLeavesEveryTableAsItWas) {
  // The last group row of the require page cannot be written.
  exec(
      QStringLiteral("CREATE TRIGGER refuse_last BEFORE INSERT ON T_Work_組み合せ条件_Group "
                     "WHEN NEW.[No] = 40 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  open();
  // One edit each for the member list, the count, a switch and a weekday set, so that a part of
  // the save that stayed in the database would show up.
  tick(0, 2, "105");
  page(0).columns[0].cmb人数->setCurrentIndex(1);
  page(1).chk努力目標使用->setChecked(true);
  sets().lstCondition[3]->item(1)->setCheckState(Qt::Checked);
  const QStringList before = stored();
  saveWindow();
  EXPECT_TRUE(w->isVisible());
  // The trigger lets 39 group rows pass before it refuses No 40, so equal tables mean that the
  // rows already written were taken back.
  EXPECT_EQ(stored(), before);
  // The switch lives in the settings and not in the snapshot, but it must go back with the rest.
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::努力目標使用_必須).toString(), "0");
  // The edits are still unsaved, so the window stays open and marked as changed.
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(CombinationPages, DeletedShiftAndGroupShowAsTheirFailureTextsAndSaveAsMinusOne) {
  // The numbers 9, 7 and 8 belong to no shift or group. A missing shift shows as "-1" and a
  // missing group as "Err".
  exec(QStringLiteral("UPDATE T_Work_組み合せ条件 SET 勤務 = 9 WHERE [No] = 1"));
  exec(QStringLiteral("UPDATE T_Work_組み合せ条件_Group SET グループ = 7 WHERE [No] = 12"));
  exec(QStringLiteral("UPDATE T_Work_組み合せ条件_Group SET 勤務 = 8 WHERE [No] = 7"));
  open();
  EXPECT_EQ(page(0).columns[0].cmb勤務->currentText(), "-1");
  EXPECT_EQ(page(0).rows[6].cmb_Group->currentText(), "Err");
  EXPECT_EQ(page(1).rows[1].cmb勤務_Group->currentText(), "-1");
  saveWindow();
  // Saving replaces the unknown number with -1, so the 9 that was stored is lost; fields that were
  // found, such as group 999 of No 7, stay as they were.
  EXPECT_EQ(rows("SELECT 勤務 FROM T_Work_組み合せ条件 WHERE [No] = 1"), QStringList{"-1"});
  EXPECT_EQ(rows("SELECT [No], 勤務, グループ FROM T_Work_組み合せ条件_Group "
                 "WHERE [No] IN (7, 12) ORDER BY [No]"),
            (QStringList{"7|-1|999", "12|2|-1"}));
}

// The count check: what is set, and where the save stops.
struct CheckCase {
  const char* name;
  // Runs on the open window just before the save and also names the box that should get the focus.
  std::function<void(CombinationPage& forbid, CombinationPage& require)> edit;
  int tab;  // 0: the check passes
  const char* message;
  const char* focus;  // objectName given to the expected focus box
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CombinationCheck : public CombinationPages,
                         public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CombinationCheck, StopsAtTheFirstInvalidConditionAndStoresNothing) {
  open();
  // Starts on the tab of the weekday sets, so the jump to tab 1 or 2 must come from the check.
  w->selectTab(3);
  GetParam().edit(page(0), page(1));
  const QStringList before = stored();
  saveWindow();
  const QStringList boxes = m_ui->texts(QStringLiteral("msgBox"));
  if (GetParam().tab == 0) {
    EXPECT_EQ(boxes, QStringList{"保存完了"});
    return;
  }
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QString::fromUtf8(GetParam().message));
  EXPECT_EQ(w->TabStrip1->currentIndex() + 1, GetParam().tab);
  ASSERT_NE(w->focusWidget(), nullptr);
  // The focus may be on the line edit inside an editable combo box, which has no object name;
  // climbing to the nearest named parent finds the box itself.
  const QWidget* focus = w->focusWidget();
  while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), GetParam().focus);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(stored(), before);
}

const char* const kForbidMembers = "メンバー組み合わせ「禁止」条件(人以上・・・) \r\n必要人数";
const char* const kRequireMembers = "メンバー組み合わせ「必須」条件(人以上・・・) \r\n必要人数";
const char* const kForbidGroups = "グループ組み合わせ「禁止」条件(人以上・・・) \r\n必要人数";
const char* const kRequireGroups = "グループ組み合わせ「必須」条件(人以上・・・) \r\n必要人数";
// 9999999999 is above 2147483647, the largest 32-bit integer, so it gets a message with the range
// instead of the one for a missing count.
const char* const kTenDigitCount =
    "「人数」の 9999999999 は保存できません。\r\n-2147483648～2147483647 の整数を入力して下さい。";
const char* const kTextCount =
    "「人数」の abc は保存できません。\r\n-2147483648～2147483647 の整数を入力して下さい。";

// Names the box that should end with the focus.
QComboBox* named(QComboBox* c) {
  c->setObjectName(QStringLiteral("expected"));
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    , CombinationCheck,
    ::testing::Values(
        CheckCase{"AsLoadedPasses", [](CombinationPage&, CombinationPage&) {}, 0, "", ""},
        CheckCase{"StoredGroupRowWithoutCount",
                  [](CombinationPage& f, CombinationPage&) {
                    // Position 2 is No 3, a stored row that still has its shift and group when its
                    // count is emptied.
                    named(f.rows[2].cmb人数_Group);
                    f.rows[2].cmb人数_Group->setEditText(QString());
                  },
                  1, kForbidGroups, "expected"},
        CheckCase{"ShiftWithoutCount",
                  [](CombinationPage& f, CombinationPage&) {
                    named(f.columns[2].cmb人数);
                    f.columns[2].cmb勤務->setEditText(QStringLiteral("日勤"));
                  },
                  1, kForbidMembers, "expected"},
        CheckCase{"ThreeTickedForFour",
                  [](CombinationPage&, CombinationPage& r) {
                    named(r.columns[3].cmb人数);
                    r.columns[3].cmb勤務->setEditText(QStringLiteral("夜勤"));
                    // Index 0 of the count box is the empty entry, so the index equals the count:
                    // 4 needs four ticks, and three are too few.
                    r.columns[3].cmb人数->setCurrentIndex(4);
                    for (int i = 0; i < 3; ++i)
                      r.columns[3].ListV->topLevelItem(i)->setCheckState(0, Qt::Checked);
                  },
                  2, kRequireMembers, "expected"},
        CheckCase{"ThreeTickedForThreePasses",
                  [](CombinationPage&, CombinationPage& r) {
                    r.columns[3].cmb勤務->setEditText(QStringLiteral("夜勤"));
                    // The limit itself is enough: three ticks for a count of three pass.
                    r.columns[3].cmb人数->setCurrentIndex(3);
                    for (int i = 0; i < 3; ++i)
                      r.columns[3].ListV->topLevelItem(i)->setCheckState(0, Qt::Checked);
                  },
                  0, "", ""},
        CheckCase{"No13WithoutGroupOrCount",
                  [](CombinationPage& f, CombinationPage&) {
                    // Both group and count are missing here; the group box comes first and takes
                    // the focus.
                    named(f.rows[7].cmb_Group);
                    f.rows[7].cmb勤務_Group->setEditText(QStringLiteral("日勤"));
                  },
                  1, kForbidGroups, "expected"},
        CheckCase{"No28WithoutCount",
                  [](CombinationPage&, CombinationPage& r) {
                    named(r.rows[7].cmb人数_Group);
                    r.rows[7].cmb勤務_Group->setEditText(QStringLiteral("日勤"));
                    // With the group filled in, the check goes on to the count box.
                    r.rows[7].cmb_Group->setEditText(QStringLiteral("C班"));
                  },
                  2, kRequireGroups, "expected"},
        CheckCase{"MemberColumnBeforeGroupRow",
                  [](CombinationPage& f, CombinationPage&) {
                    // Two errors at once: the group row at the top of the page and the last member
                    // column. The member column is reported, so all five columns are checked
                    // before the group rows.
                    f.rows[0].cmb勤務_Group->setEditText(QStringLiteral("日勤"));
                    named(f.columns[4].cmb人数);
                    f.columns[4].cmb勤務->setEditText(QStringLiteral("日勤"));
                  },
                  1, kForbidMembers, "expected"},
        CheckCase{"GroupCountOfTenDigits",
                  [](CombinationPage& f, CombinationPage&) {
                    // The row is complete apart from the size of its number, so only the range
                    // check can stop it.
                    named(f.rows[2].cmb人数_Group)->setEditText(QStringLiteral("9999999999"));
                  },
                  1, kTenDigitCount, "expected"},
        CheckCase{"GroupCountThatIsNoNumber",
                  [](CombinationPage&, CombinationPage& r) {
                    r.rows[7].cmb勤務_Group->setEditText(QStringLiteral("日勤"));
                    r.rows[7].cmb_Group->setEditText(QStringLiteral("C班"));
                    named(r.rows[7].cmb人数_Group)->setEditText(QStringLiteral("abc"));
                  },
                  2, kTextCount, "expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count typed in full-width digits is the number it shows.
TEST_F(CombinationPages, AFullWidthGroupCountIsStoredAsItsNumber) {
  open();
  page(0).rows[2].cmb人数_Group->setEditText(QStringLiteral("４"));
  saveWindow();
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{"保存完了"});
  EXPECT_EQ(rows("SELECT 人数 FROM T_Work_組み合せ条件_Group WHERE [No] = 3"), QStringList{"4"});
}

TEST_F(CombinationPages, MovingARowCarriesItsValuesAndHighlightButNotItsSoftBox) {
  open();
  w->selectTab(1);
  CombinationPage& f = page(0);
  setGroupRow(0, 4, {"日勤", "A班", "2", "B"});
  setGroupRow(0, 5, {"半日", "*", "1", ""});
  f.rows[4].chk努力_Group->setChecked(true);
  // Taken from an unselected row before the selection, as the colour that the left row must return
  // to.
  const long plain = back(f.rows[5].cmb_Group);
  f.SelectGroupRow(GroupCombo::Group, 4);
  EXPECT_EQ(back(f.rows[4].cmb_Group), conditions::kSelectedRowBack);
  // The argument gives the direction: -1 moves the selected row down and 0 moves it up. The
  // selection goes along with the values, so the next call moves the same row on.
  f.UpDown_Change(-1);  // down
  EXPECT_EQ(groupRow(0, 4), (QStringList{"半日", "*", "1", ""}));
  EXPECT_EQ(groupRow(0, 5), (QStringList{"日勤", "A班", "2", "B"}));
  EXPECT_EQ(back(f.rows[5].cmb勤務_Group), conditions::kSelectedRowBack);
  EXPECT_EQ(back(f.rows[4].cmb勤務_Group), plain);
  EXPECT_EQ(f.selectedPosition(), 5);
  EXPECT_TRUE(f.rows[4].chk努力_Group->isChecked()) << "the soft box stays";
  EXPECT_EQ(shell::state().DataChanged, -1);
  f.UpDown_Change(0);  // up again
  EXPECT_EQ(groupRow(0, 4), (QStringList{"日勤", "A班", "2", "B"}));
  EXPECT_EQ(f.selectedPosition(), 4);
  f.UpDown_Change(-1);
  saveWindow();
  // The numbers belong to the positions and not to the values: positions 4 and 5 are stored as No
  // 5 and No 11, because the forbid page continues with No 11 after its fifth row.
  EXPECT_EQ(rows("SELECT [No], 勤務, 人数, グループ, 条件No FROM T_Work_組み合せ条件_Group "
                 "WHERE [No] IN (5, 11) ORDER BY [No]"),
            (QStringList{"5|3|1|999|", "11|1|2|1|B"}));
}

TEST_F(CombinationPages, NoMoveWithoutASelectedRowOrPastTheEnds) {
  open();
  CombinationPage& r = page(1);
  setGroupRow(1, 0, {"日勤", "A班", "2", ""});
  setGroupRow(1, 19, {"夜勤", "B班", "1", ""});
  const QStringList first = groupRow(1, 0), last = groupRow(1, 19), second = groupRow(1, 1);
  // Position 1 holds a stored row, so a move made without a selection would change it.
  r.UpDown_Change(1);
  EXPECT_EQ(groupRow(1, 1), second) << "nothing selected";
  r.SelectGroupRow(GroupCombo::勤務, 0);
  r.UpDown_Change(2);  // up from position 1
  EXPECT_EQ(groupRow(1, 0), first);
  r.SelectGroupRow(GroupCombo::勤務, 19);
  r.UpDown_Change(1);  // down from position 20
  EXPECT_EQ(groupRow(1, 19), last);
  // A refused move must not mark the window as changed.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// The forbid page shows rows 0 to 4 and then 10 to 24, the require page 5 to 9 and then 25 to 39.
// The neighbour of row 4 is therefore 10, and that of row 9 is 25. The result is -1 past either
// end, for direction 0, and for a row of the other page: 7 is not in the forbid order.
TEST(FindNeighbourRow, FollowsThePageOrder) {
  const std::vector<int> forbid = conditions::GroupDisplayOrder(0);
  const std::vector<int> require = conditions::GroupDisplayOrder(1);
  EXPECT_EQ(forbid.size(), 20u);
  EXPECT_EQ(require.front(), 5);
  EXPECT_EQ(require[5], 25);
  EXPECT_EQ(require.back(), 39);
  struct {
    const std::vector<int>* order;
    int row, direction, expected;
  } const cases[] = {{&forbid, 4, 1, 10},  {&forbid, 10, -1, 4}, {&forbid, 0, -1, -1},
                     {&forbid, 24, 1, -1}, {&forbid, 7, 1, -1},  {&forbid, -1, 1, -1},
                     {&forbid, 3, 0, -1},  {&require, 9, 1, 25}, {&require, 39, -1, 38}};
  for (const auto& c : cases)
    EXPECT_EQ(conditions::FindNeighbourRow(*c.order, c.row, c.direction), c.expected)
        << c.row << " " << c.direction;
}

TEST_F(CombinationPages, SortingComparesTextsAndAlternatesWithOneStateForAllLists) {
  // The other Ids all have three digits, where text order and number order agree. With 9 and 10
  // added they differ: as text "10" comes first and "9" last.
  exec(QStringLiteral(
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (9, 0, 4, 'x', 1)"));
  exec(QStringLiteral(
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (10, 0, 4, 'y', 1)"));
  // The roster has changed since SetUp loaded it, so it is loaded again before the window opens.
  ASSERT_GT(load(), 0);
  open();
  QTreeWidget* a = page(0).columns[0].ListV;
  QTreeWidget* b = page(1).columns[3].ListV;
  page(0).SortMemberList(0, 1);
  EXPECT_EQ(ids(a, false), (QStringList{"10", "101", "102", "103", "105", "106", "9"}));
  page(0).SortMemberList(0, 1);
  EXPECT_EQ(ids(a, false).first(), "9") << "a second click reverses";
  page(1).SortMemberList(3, 1);
  EXPECT_EQ(ids(b, false).first(), "10") << "the state is shared: reversed again";
  page(1).SortMemberList(3, 0);
  tick(1, 3, "105");
  page(1).CountTickedMembers(3);
  page(1).SortMemberList(3, 0);
  EXPECT_EQ(ids(b, false).first(), "105") << "descending brings the ticked member first";
  EXPECT_EQ(ids(b, true), QStringList{"105"});
}

TEST_F(CombinationPages, ScopeBoxesTakeOnlyDeleteAndTheSwitchKeepsTheirLetters) {
  open();
  w->selectTab(1);
  QComboBox* scope = page(0).columns[0].cmb条件No;
  auto press = [&](int key, const QString& text = {}) {
    // Sent straight to the combo box, so the test does not depend on where the focus is.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(scope, &e);
  };
  press(Qt::Key_B, QStringLiteral("B"));
  press(Qt::Key_Down);
  press(Qt::Key_Backspace);
  EXPECT_EQ(scope->currentText(), "A");
  press(Qt::Key_Delete);
  EXPECT_EQ(scope->currentText(), "");
  EXPECT_EQ(shell::state().DataChanged, 0);

  CombinationPage& f = page(0);
  // Remembered before the switch is clicked, since hiding the scope boxes moves the number labels.
  const int numberX = f.rows[0].lblNo->x();
  f.rows[2].cmb条件No_Group->setEditText(QStringLiteral("休"));
  // The switch was loaded as on, so this click turns it off.
  f.chk曜日別条件使用->click();
  EXPECT_FALSE(f.rows[2].cmb条件No_Group->isVisibleTo(w->frTab[0]));
  EXPECT_FALSE(f.columns[1].cmb条件No->isVisibleTo(w->frTab[0]));
  EXPECT_EQ(f.rows[0].lblNo->x(), numberX + 35) << "the number takes the scope's place";
  EXPECT_EQ(f.rows[2].cmb条件No_Group->currentText(), "休");
  saveWindow();
  // The hidden letter is still stored, so turning the switch on again later does not lose the
  // scopes.
  EXPECT_EQ(rows("SELECT 条件No FROM T_Work_組み合せ条件_Group WHERE [No] = 3"), QStringList{"休"});
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::曜日別条件使用_禁止).toString(), "0");
}

TEST_F(CombinationPages, TicksLettersAndClearsLeaveTheWindowUnchanged) {
  // Answers for three questions in order: the first clearing is refused, the second is confirmed,
  // and the last is for the group rows.
  m_ui->msgBoxAnswers = {ui::vbCancel, ui::vbOK, ui::vbOK};
  open();
  CombinationPage& f = page(0);
  tick(0, 2, "103");
  EXPECT_EQ(f.columns[2].ChkCnt->text(), "1");
  f.chk努力目標使用->click();
  EXPECT_TRUE(f.columns[0].chk努力->isVisibleTo(w->frTab[0]));
  f.picInit_DblClick(0);
  EXPECT_EQ(f.columns[0].cmb勤務->currentText(), "夜勤") << "cancelled";
  // The same call as before, now answered with OK: it empties shift, count and ticks of this one
  // column.
  f.picInit_DblClick(0);
  EXPECT_EQ(f.columns[0].cmb勤務->currentText(), "");
  EXPECT_EQ(f.columns[0].cmb人数->currentText(), "");
  EXPECT_EQ(f.columns[0].ChkCnt->text(), "");
  EXPECT_EQ(ids(f.columns[0].ListV, true), QStringList{});
  f.picInit_Grp_DblClick();
  EXPECT_EQ(groupRow(0, 6), (QStringList{"", "", "", ""}));
  EXPECT_FALSE(f.rows[6].chk努力_Group->isChecked());
  // Neither the tick nor the confirmed clearings mark the window as changed.
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))[2],
            "全てのグループ禁止条件（勤務、グループ名、人数）をクリアします。\r\nよろしいですか？");
  // Emitted by hand because Qt sends activated() only for a choice by the user, not for
  // setCurrentIndex(); this is the signal that marks the window as changed.
  emit f.columns[3].cmb人数->activated(2);
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(CombinationPages, UnmarkingADayLeavesTheSetWithoutACurrentDay) {
  open();
  QListWidget* set = sets().lstCondition[4];
  // Gives the list a current day first, so that losing it can be seen.
  set->setCurrentRow(2);
  set->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(set->currentRow(), 2) << "marking keeps the current day";
  set->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(set->currentRow(), -1);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(CombinationPages, TabsOneToThreeFillTheirPages) {
  open();
  w->resize(1100, 760);
  for (int tab = 1; tab <= 3; ++tab) {
    w->selectTab(tab);
    // Lets the pending layout and paint events run, since the sizes below are read from the
    // finished layout.
    qttest::settle();
    qttest::saveShot(w.get(), QStringLiteral("combination_tab%1").arg(tab));
  }
  const CombinationPage& f = page(0);
  EXPECT_GT(f.FrOut->height(), 100);
  // At least 20 pixels must lie between the group rows and the member columns, which in turn must
  // end within the tab.
  EXPECT_GE(f.picKojin->x(), f.FrOut->x() + f.FrOut->width() + 20);
  EXPECT_LE(f.picKojin->x() + f.picKojin->width(), w->frTab[0]->width());
  EXPECT_GT(f.columns[0].ListV->height(), 60);
  // 300 twips at 15 twips per pixel make 20 pixels, so one scroll step moves by one whole row.
  EXPECT_EQ(f.FrOut->verticalScrollBar()->singleStep(), 20) << "one row, 300 twips";
}

}  // namespace
