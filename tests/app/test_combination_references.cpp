// The combination pages of "要員数設定" on the sample ward, as a user keeps
// them: a member combination naming a member that "除外" leaves out keeps
// the member through a save and has it again when the member is back, and
// a count that only 除外 keeps from being met says so; a condition naming a
// group or a shift type whose name another one shares keeps the number it
// names through the window's load, a pick and its save.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "conditions/combination_page.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"

namespace {

namespace ctl = app::ctl;
namespace membercol = conditions::membercol;
using conditions::CombinationPage;
using conditions::frm要員設定;
using conditions::GroupRow;

class CombinationReferences : public apptest::SampleWardProgram {
 protected:
  // 要員数設定 opened, its first tab clicked, `use` on the forbid page, then
  // 保存 (the window's answers given in `answers`).
  void onForbidPage(const std::function<void(frm要員設定*, CombinationPage&)>& use) {
    EXPECT_TRUE(qttest::useOpenedWindow<frm要員設定>(
        m_window->action(ctl::mnu要員設定), [&use](frm要員設定* window) {
          QTabBar* tabs = window->TabStrip1;
          QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
          qttest::settle();
          use(window, *static_cast<CombinationPage*>(window->pages[0].get()));
        }));
  }
  static void save(frm要員設定* window) {
    QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
    qttest::settle();
  }
  // 除外 of `id` typed in the staff roster window (全て表示 on), Enter, 閉じる.
  void setExclusion(const char* id, const char* value) {
    EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm名簿設定>(
        m_window->action(ctl::mnu名簿設定), [id, value](conditions::frm名簿設定* window) {
          if (!window->chk全て表示->isChecked()) {
            QTest::mouseClick(window->chk全て表示, Qt::LeftButton);
            qttest::settle();
          }
          int row = -1;
          for (int r = 0; r < window->model()->records(); ++r)
            if (window->model()->text(r, membercol::ID) == QString::fromUtf8(id)) row = r;
          ASSERT_GE(row, 0) << id;
          apptest::typeIntoCell(window->DataGrid_名簿, row, membercol::除外, value);
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
  static QStringList ticked(const QTreeWidget* list) {
    QStringList ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
        ids << list->topLevelItem(i)->text(1);
    return ids;
  }
  // The member list's item of `id` ticked as a user ticks it: a click on its
  // tick box.
  static void tick(QTreeWidget* list, const QString& id) {
    const QList<QTreeWidgetItem*> items = list->findItems(id, Qt::MatchExactly, 1);
    ASSERT_EQ(items.size(), 1) << id.toStdString();
    list->scrollToItem(items[0]);
    QStyleOptionViewItem box;
    box.initFrom(list);
    box.rect = list->visualItemRect(items[0]);
    box.rect.setWidth(list->columnWidth(0));
    box.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect at =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(items[0]->checkState(0), Qt::Checked) << id.toStdString();
  }
  static QStringList memberRows() {
    return rows("SELECT [No], Id FROM T_Work_組み合せ条件_Sub ORDER BY [No], Id");
  }
};

// The first forbidding member condition: 夜勤, the count and the members
// picked and ticked in the window, stored; then the excluded member left
// out by 除外 and the window saved again as it shows.
struct ExclusionCase {
  const char* name;
  const char* count;
  QStringList members;
  // What the second save shows and stores.
  QStringList shown;
  const char* message;  // empty: stored
};
void PrintTo(const ExclusionCase& c, std::ostream* os) { *os << c.name; }

class ExcludedCombinationMember : public CombinationReferences,
                                  public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(ExcludedCombinationMember, StaysInTheConditionAndComesBackWithTheMember) {
  const ExclusionCase& c = GetParam();
  startAndOpenTheSample();
  onForbidPage([&c](frm要員設定* window, CombinationPage& page) {
    conditions::MemberColumn& first = page.columns[0];
    qttest::pickFromList(first.cmb勤務, QStringLiteral("夜勤"));
    qttest::pickFromList(first.cmb人数, QString::fromUtf8(c.count));
    for (const QString& id : c.members) tick(first.ListV, id);
    save(window);
  });
  QStringList stored;
  for (const QString& id : c.members) stored << QStringLiteral("1|") + id;
  ASSERT_EQ(memberRows(), stored);

  setExclusion("115", "-1");
  ASSERT_EQ(model::period().Member_Cnt, 19);
  m_ui->shown.clear();
  onForbidPage([this, &c](frm要員設定* window, CombinationPage& page) {
    EXPECT_EQ(ticked(page.columns[0].ListV), c.shown);
    EXPECT_EQ(page.columns[0].ChkCnt->text(), QString::number(c.shown.size()));
    save(window);
    if (QString::fromUtf8(c.message).isEmpty()) return;
    // Refused: the window stays open; closed without saving.
    EXPECT_TRUE(window->isVisible());
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
    qttest::settle();
  });
  const QStringList said = m_ui->texts("msgBox");
  if (QString::fromUtf8(c.message).isEmpty())
    EXPECT_TRUE(said.contains("保存完了")) << said.join(u'/').toStdString();
  else
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.join(u'/').toStdString();
  EXPECT_EQ(memberRows(), stored);

  setExclusion("115", "0");
  onForbidPage([&c](frm要員設定* window, CombinationPage& page) {
    EXPECT_EQ(ticked(page.columns[0].ListV), c.members);
    QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
    qttest::settle();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcludedCombinationMember,
    ::testing::Values(
        ExclusionCase{"TwoOfThreeLeftForTwo", "2", {"114", "115", "116"}, {"114", "116"}, ""},
        ExclusionCase{"OneOfTwoLeftForTwo",
                      "2",
                      {"114", "115"},
                      {"114"},
                      "メンバー組み合わせ「禁止」条件(人以上・・・) \r\n必要人数"
                      "\r\n\r\n除外中のため数えないメンバー：115 松本　大輔"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second group named B班 (number 8, members 118 and 119), or 遅番 (No 3)
// renamed 日勤: a condition stored on that number shows the name, and a
// save without a change stores the number again; in the next group rows the
// second and the first item of that name are picked, and each is stored as
// its own number, also when the rows change places.
struct RepeatedNameCase {
  const char* name;
  QStringList changes;  // of the sample ward, before the start
  // The condition on the number as shown, and the rows picked.
  std::function<QString(CombinationPage&)> shown;
  const char* expectedShown;
  QComboBox* GroupRow::*picked;
  const char* pickedName;
  QString storedSql;
  QStringList stored;
};
void PrintTo(const RepeatedNameCase& c, std::ostream* os) { *os << c.name; }

class RepeatedName : public CombinationReferences,
                     public ::testing::WithParamInterface<RepeatedNameCase> {};

TEST_P(RepeatedName, KeepsTheNumberThroughLoadPickAndSave) {
  const RepeatedNameCase& c = GetParam();
  for (const QString& sql : c.changes) changeSample(sql);
  startAndOpenTheSample();
  onForbidPage([&c](frm要員設定* window, CombinationPage& page) {
    EXPECT_EQ(c.shown(page), QString::fromUtf8(c.expectedShown));
    for (int pos : {1, 2}) {
      conditions::GroupRow& row = page.rows[pos];
      for (QComboBox* box : {row.cmb勤務_Group, row.cmb_Group, row.cmb人数_Group})
        if (box != row.*c.picked) qttest::pickFromList(box, box->itemText(2));
      // The second of the name in row 2, the first in row 3.
      qttest::pickFromList(row.*c.picked, QString::fromUtf8(c.pickedName), pos == 1 ? 2 : 1);
    }
    // Row 2 moved down: the rows change places.
    QTest::mouseClick(page.rows[1].cmb_Group->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(page.UpDownDown, Qt::LeftButton);
    save(window);
  });
  EXPECT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
  EXPECT_EQ(rows(c.storedSql), c.stored);
}

// Shift, group and count of a group row as shown, with the tooltips.
QString groupRowShown(CombinationPage& page) {
  const GroupRow& g = page.rows[0];
  return QStringList{g.cmb勤務_Group->currentText(), g.cmb_Group->currentText(),
                     g.cmb人数_Group->currentText(), g.cmb_Group->toolTip()}
      .join(u'|');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedName,
    ::testing::Values(
        RepeatedNameCase{
            "GroupNamedAsAnother",
            {"INSERT INTO T_グループ (グループNo, グループ名, 色) VALUES (8, 'B班', 36)",
             "UPDATE T_名簿 SET グループNo = 8 WHERE ID IN (118, 119)",
             "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
             "VALUES (1, 4, 2, 8, '', 0)"},
            groupRowShown,
            "夜勤|B班|2|8 B班",
            &GroupRow::cmb_Group,
            "B班",
            "SELECT [No], 勤務, 人数, グループ FROM T_Work_組み合せ条件_Group WHERE [No] <= 3 "
            "ORDER BY [No]",
            {"1|4|2|8", "2|1|2|3", "3|1|2|8"}},
        RepeatedNameCase{
            "ShiftNamedAsAnother",
            {"UPDATE T_勤務種別表 SET 勤務名 = '日勤' WHERE [No] = 3",
             "INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) "
             "VALUES (1, 3, 2, '', 0)",
             "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 101)",
             "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 102)"},
            [](CombinationPage& page) {
              const QComboBox* shift = page.columns[0].cmb勤務;
              return shift->currentText() + u'|' + shift->toolTip();
            },
            "日勤|3 (遅) 日勤",
            &GroupRow::cmb勤務_Group,
            "日勤",
            "SELECT 'M', [No], 勤務 FROM T_Work_組み合せ条件 WHERE [No] = 1 UNION ALL "
            "SELECT 'G', [No], 勤務 FROM T_Work_組み合せ条件_Group WHERE [No] IN (2, 3) "
            "ORDER BY 1 DESC, 2",
            {"M|1|3", "G|2|1", "G|3|3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
