// The sample ward's members, shift types and groups, and the abbreviations
// of its shift types, each replaced as a user replaces one, through the
// windows opened from the control window: deleted and a new one given the
// ID, number or abbreviation; renumbered (renamed); renumbered onto what a
// deletion freed. Each time every table that names the owner is read back
// from the file, the roster window, the tally window and a creation: what
// one owner leaves never passes to another, and a number that still names
// what a deleted owner left is refused (a new group given it asks first,
// and its default answer makes none).

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staffing_window.h"
#include "export/tally_queries.h"
#include "generator/generator_state.h"
#include "generator/result_list_window.h"
#include "generator/time_limit.h"
#include "model/grid_bridge.h"
#include "reports/tally_window.h"
#include "support/roster_checker.h"

namespace {

namespace ctl = app::ctl;
namespace stcol = conditions::stcol;
using conditions::frm勤務種別;
using conditions::frm名簿設定;

enum class Owner { Member, Shift, Group, Abbreviation };

// A query and the rows it gives, fields joined by "|", rows by ";".
struct Read {
  const char* sql;
  const char* rows;
};

class NumbersChangingHands;

struct HandsCase {
  const char* name;
  Owner owner;
  std::vector<const char*> setUp;  // the sample changed before it is opened
  const char* deleted;             // what goes first: IDs, a number; "" nothing
  const char* from;                // what is renumbered; "" when new ones are added
  const char* to;                  // its new ID, number or abbreviation, or the new ones'
  const char* refused;             // the refusal (or question) the user meets; "" none
  bool createdFirst;               // May created before the owner is replaced
  std::vector<Read> reads;
  // The roster window, the tally window and a creation, as the case sees them.
  std::function<void(NumbersChangingHands&)> sees;
};
void PrintTo(const HandsCase& c, std::ostream* os) { *os << c.name; }

// A flex condition asking on day 1 for one member on shift 3.
QString flexOnDayOne() {
  QString text;
  for (const char* first : {"1", "3", "", "", "", "", ""}) {
    text += QString::fromUtf8(first) + u'\t';
    for (int d = 2; d <= 31; ++d) text += u'\t';
    text += QStringLiteral("\r\n");
  }
  return text;
}

class NumbersChangingHands : public apptest::SampleWardProgram,
                             public ::testing::WithParamInterface<HandsCase> {
 public:
  app::frm勤務管理& window() { return *m_window; }
  ui::ScriptedUi& ui() { return *m_ui; }
  static QStringList query(const QString& sql) { return rows(sql); }
  using SampleWardProgram::storeByMenu;
  // The member row of the roster whose member has `id`.
  static int memberRow(long id) { return common::GetMemberRowFromId(static_cast<int>(id)); }
  // The abbreviations that the previous period's grid shows.
  static QStringList pastCells() {
    const grid::Grid& g = model::sheets().flxPast10;
    QStringList cells;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols(); c < g.cols(); ++c) cells << g.text(r, c);
    return cells;
  }
  // The columns of the tally window's tab 5 over April: "number:abbreviation"
  // of each type the stored days name.
  QStringList aprilTally() {
    QStringList seen;
    EXPECT_TRUE(qttest::useOpenedWindow<reports::frm集計>(
        m_window->action(ctl::mnu集計表), [&](reports::frm集計* w) {
          const int tab = exporting::kTab種別日数クロス集計;
          w->TabStrip1->setCurrentIndex(tab - 1);
          qttest::settle();
          w->dtp(tab, 0)->setDate(QDate(2026, 4, 1));
          w->dtp(tab, 1)->setDate(QDate(2026, 4, 30));
          qttest::settle();
          QTreeWidgetItem* header = w->list(tab)->headerItem();
          for (int c = 0; c < header->columnCount(); ++c) seen << header->text(c).trimmed();
          QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
        }));
    return seen;
  }
  // "シフト表作成" and the roster it made: member rows by ID, shifts by day.
  void createRoster() {
    generator::UnloadResultListWindow();
    create();
    ASSERT_GT(model::period().Member_Cnt, 0);
  }
  // How often each day's roster gives `shift`.
  static std::vector<int> perDay(int32_t shift) {
    const model::PeriodState& p = model::period();
    std::vector<int> counts(p.Day_Cnt + 1, 0);
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) counts[d] += p.Time_Table[m][d] == shift;
    return counts;
  }
  // The cells of May's roster, created before the owner was replaced, that
  // held `shift` then: member ID and day.
  std::vector<std::pair<long, int>> createdWith(int32_t shift) const {
    std::vector<std::pair<long, int>> cells;
    for (const auto& [cell, held] : m_created)
      if (held == shift) cells.push_back(cell);
    return cells;
  }
  // The roster window after the store: May's cells that held `before` show
  // `text` and stand for `now` (a type gone: its own number while stored
  // days keep it, a day of no type; else kInvalidShift, which the roster
  // counts as none).
  void expectCreatedCells(int32_t before, int32_t now, const QString& text) {
    const std::vector<std::pair<long, int>> cells = createdWith(before);
    EXPECT_FALSE(cells.empty());
    for (const auto& [id, day] : cells) {
      const int m = memberRow(id);
      EXPECT_EQ(cell(m, day), text) << id << " " << day;
      EXPECT_EQ(model::GetSheetShift(m, day), now) << id << " " << day;
      EXPECT_EQ(model::period().Time_Table[m][day], std::max(now, 0)) << id << " " << day;
    }
  }
  // The option menu's check: the text it shows.
  QString checkSays(QStringView item) {
    const size_t before = m_ui->shown.size();
    m_window->action(item)->trigger();
    qttest::settle();
    QString said;
    for (size_t i = before; i < m_ui->shown.size(); ++i)
      if (const auto& shown = m_ui->shown[i];
          shown.kind == "msgBox" || shown.kind == "messageWindow")
        said += shown.text;
    return said;
  }

 protected:
  std::map<std::pair<long, int>, int32_t> m_created;

  void replaceMembers(const HandsCase& c) {
    apptest::inStaffRoster(*m_window, 1, [&](frm名簿設定* window) {
      QTableView* view = window->DataGrid_名簿;
      std::vector<int> rows;
      for (const QString& id : QString::fromUtf8(c.deleted).split(u',', Qt::SkipEmptyParts))
        rows.push_back(apptest::rowShowing(view, id, conditions::membercol::ID));
      if (!rows.empty()) {
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        apptest::deleteByRowHeaders(view, rows);
      }
      if (*c.from) {
        const int row =
            apptest::rowShowing(view, QString::fromUtf8(c.from), conditions::membercol::ID);
        apptest::typeIntoCell(view, row, conditions::membercol::ID, QString::fromUtf8(c.to));
      } else {
        int n = 0;
        for (const QString& id : QString::fromUtf8(c.to).split(u',')) {
          const int adding = window->model()->records();
          apptest::typeIntoCell(view, adding, conditions::membercol::ID, id);
          apptest::typeIntoCell(view, adding, conditions::membercol::氏名,
                                QStringLiteral("新人%1郎").arg(QChar(u"一二"[n++])));
          // Stored as the row is left.
          apptest::clickCell(view, 0, conditions::membercol::メモ);
          qttest::settle();
        }
      }
      apptest::clickCell(view, 0, conditions::membercol::メモ);
      qttest::settle();
      QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
    });
  }
  void replaceGroup(const HandsCase& c) {
    apptest::inStaffRoster(*m_window, 2, [&](frm名簿設定* window) {
      QTableView* view = window->DataGrid_グループ;
      if (*c.deleted) {
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        apptest::deleteByRowHeaders(view,
                                    {apptest::rowShowing(view, QString::fromUtf8(c.deleted), 0)});
      }
      const int row = *c.from ? apptest::rowShowing(view, QString::fromUtf8(c.from), 0)
                              : window->model()->records();
      apptest::typeIntoCell(view, row, conditions::groupcol::No, QString::fromUtf8(c.to));
      if (!*c.from)
        apptest::typeIntoCell(view, row, conditions::groupcol::グループ名, QStringLiteral("新班"));
      apptest::clickCell(view, row == 0 ? 1 : 0, conditions::groupcol::メモ);
      qttest::settle();
      // A refused number: the user gives the row up.
      if (*c.refused) QTest::keyClick(view, Qt::Key_Escape);
      QTest::mouseClick(window->cmdClose[1], Qt::LeftButton);
    });
  }
  // The row of the shift-type table that shows `text` in column `col`.
  static int typeRow(frm勤務種別* window, int col, const QString& text) {
    for (int r = 1; r < window->gridSyu.rows(); ++r)
      if (window->gridSyu.text(r, col) == text) return r;
    return -1;
  }
  static int lastType(frm勤務種別* window) {
    int r = 0;
    while (r + 1 < window->gridSyu.rows() && !window->gridSyu.text(r + 1, stcol::勤務名).isEmpty())
      ++r;
    return r;
  }
  void save(frm勤務種別* window, bool asked) {
    m_ui->msgBoxAnswers = asked ? std::deque<int>{ui::vbOK, ui::vbOK} : std::deque<int>{ui::vbOK};
    QTest::mouseClick(window->cmd保存, Qt::LeftButton);
    qttest::settle();
  }
  // The shift types window: the type deleted as a user deletes one in the
  // middle (moved to the bottom, its name and abbreviation cleared), then
  // another renumbered (or renamed) in the same store, or a new one added
  // after it.
  void replaceShiftType(const HandsCase& c) {
    const bool byAbbr = c.owner == Owner::Abbreviation;
    const int key = byAbbr ? stcol::略称 : stcol::No;
    apptest::inShiftTypes(*m_window, [&](frm勤務種別* window) {
      if (*c.deleted) {
        const int row = typeRow(window, stcol::No, QString::fromUtf8(c.deleted));
        const int last = lastType(window);
        apptest::moveShiftTypeDown(*m_ui, window, row, last);
        apptest::clearShiftType(*m_ui, window, last);
        if (!*c.from) save(window, true);
      }
      if (*c.from) {
        const int row = typeRow(window, key, QString::fromUtf8(c.from));
        if (byAbbr)
          apptest::retypeAbbreviation(*m_ui, window, row, QString::fromUtf8(c.to));
        else
          apptest::renumberShiftType(*m_ui, window, row, QString::fromUtf8(c.to).toInt());
        save(window, *c.deleted && !*c.refused);
      } else {
        const int row = lastType(window) + 1;
        apptest::retypeShiftTypeText(*m_ui, window, row, stcol::勤務名,
                                     byAbbr ? QStringLiteral("会議") : QStringLiteral("応援"));
        apptest::retypeAbbreviation(*m_ui, window, row,
                                    byAbbr ? QString::fromUtf8(c.to) : QStringLiteral("応"));
        save(window, false);
      }
      // A refused store leaves the window with the typed grid: not kept.
      m_ui->msgBoxAnswers = {ui::vbNo};
      QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
    });
  }
};

// What the deleted group 5 left, named as a number of no group: no stored
// month's conditions held a group 5. A new group given the number asks
// first (the question's default, キャンセル, makes none); another group
// given it is refused.
const char kGoneQuestion[] =
    "グループNo=5 のグループはありませんが、次のメンバーと条件がこの番号を指しています：\r\n"
    "　メンバー 121 研修　太郎（グループNo）\r\n"
    "　グループ組み合わせ条件 No.26\r\n"
    "　個別_勤務回数下限 1行目\r\n\r\n"
    "この番号でグループを作ると、これらはそのグループのメンバーと条件になります。作成しますか？";
const char kGoneRefusal[] =
    "グループNo=5 のグループはありませんが、次のメンバーと条件がこの番号を指しています：\r\n"
    "　メンバー 121 研修　太郎（グループNo）\r\n"
    "　グループ組み合わせ条件 No.26\r\n"
    "　個別_勤務回数下限 1行目\r\n\r\n"
    "それらを引き継ぐことになるため、この番号にはできません。";

TEST_P(NumbersChangingHands, PassNothingToAnother) {
  const HandsCase& c = GetParam();
  for (const char* sql : c.setUp) changeSample(QString::fromUtf8(sql));
  changeSample(QStringLiteral("UPDATE T_基本設定 SET 個人条件_フレックス要員_0 = ?"),
               {flexOnDayOne()});
  startAndOpenTheSample();
  if (c.createdFirst) {
    createRoster();
    const model::PeriodState& p = model::period();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        m_created[{p.MemberList(m, model::membercol::Id).toLong(), d}] = p.Time_Table[m][d];
  }
  m_ui->shown.clear();
  switch (c.owner) {
    case Owner::Member:
      replaceMembers(c);
      break;
    case Owner::Group:
      replaceGroup(c);
      break;
    case Owner::Shift:
    case Owner::Abbreviation:
      replaceShiftType(c);
      break;
  }
  const QStringList boxes = m_ui->texts("msgBox");
  if (*c.refused) {
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QString& b) {
      return b.startsWith(c.refused);
    })) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(
        m_ui->titles("msgBox").contains(c.refused == kGoneQuestion ? "グループ確認" : "入力不正"));
  }
  for (const Read& read : c.reads)
    EXPECT_EQ(rows(QString::fromUtf8(read.sql)).join(u';').toStdString(), read.rows) << read.sql;
  if (c.sees) c.sees(*this);
}

// The sample's references, besides its own, to what the cases replace.
const char* const kLateShiftNamed[] = {
    "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (103, 5, 3)",
    "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (105, 9, 4)",
    "UPDATE T_DayBefore_Table SET 値 = 4 WHERE [No] = 4",
    "INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, メモ) VALUES (1, 3, 4, 4, 4, "
    "'遅は2日まで')",
    "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
    "VALUES (11, 3, 3, 3, '', 0)",
    "UPDATE T_基本設定 SET 勤務リスト = '3,1,'",
    "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = '遅' || char(9) || '3' || char(9) || '1' || "
    "char(9) || char(13, 10)"};
const char* const kTraining[] = {
    "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
    "VALUES (7, '研修', '研', 1, 7.75, 40, 7)",
    "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (7, 3, 1), (7, 4, 1)",
    "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (110, 3, 7)",
    "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = COALESCE(個人条件_勤務回数下限, '') || '研' || "
    "char(9) || '2' || char(9) || '1' || char(9) || char(13, 10)"};
// A day of April stored as 研修's.
const char* const kTrainingStored[] = {
    "UPDATE T_勤務表 SET 勤務No = 7 WHERE ID = 101 AND 日付 = '2026-04-01'"};
const char* const kMembersNamed[] = {
    "INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) VALUES (1, 4, 2, '', 0)",
    "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 118), (1, 119)"};
const char* const kTraineeGroup[] = {
    "INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp) VALUES (5, '研修生', 1, '')",
    "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo) "
    "VALUES (121, 0, 21, '研修　太郎', 5, '')",
    "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
    "VALUES (26, 4, 1, 5, '', 0)",
    "UPDATE T_基本設定 SET 個人条件_勤務回数下限 = '夜' || char(9) || '5' || char(9) || '3' || "
    "char(9) || char(13, 10)"};
// The settings users turn on: the working time adjusted to planned hours
// (the work days not), run and week limits, a fixed random series, and a
// time limit that ends a creation that keeps failing.
const char* const kUsersSettings[] = {
    "UPDATE T_基本設定 SET 勤務時間調整 = -1, 勤務日数調整 = 0, 連続勤務日数上限 = 5, "
    "連続休み日数上限 = 3, 週間勤務日数上限 = 5",
    "UPDATE T_名簿 SET 予定総勤務時間 = 160", "UPDATE T_プログラム設定値 SET 乱数系列 = -1",
    "UPDATE T_設定値 SET 作成時間上限 = 1"};

template <size_t N, size_t... M>
std::vector<const char*> joined(const char* const (&first)[N], const char* const (&... more)[M]) {
  std::vector<const char*> all(std::begin(first), std::end(first));
  (all.insert(all.end(), std::begin(more), std::end(more)), ...);
  return all;
}

// What the shift types read back as: number and abbreviation.
const char kTypes[] = "SELECT [No], 略称 FROM T_勤務種別表 ORDER BY [No]";
// The shifts of the flex condition's day 1, tabs left out, lines by "/".
const char kFlexDayOne[] =
    "SELECT replace(replace(個人条件_フレックス要員_0, char(9), ''), char(13, 10), '/') "
    "FROM T_基本設定";
const char kLowerLimits[] =
    "SELECT replace(replace(個人条件_勤務回数下限, char(9), ','), char(13, 10), '/') "
    "FROM T_基本設定";

// A deleted group's number kept: a save of 要員設定 that changed nothing
// keeps it, the check names the condition, and a creation leaves it out
// and names it, as the lower-limit check names the line.
void deletedGroupIsNamed(NumbersChangingHands& t) {
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
      t.window().action(ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
        // 保存して閉じる.
        t.ui().msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
      }));
  EXPECT_EQ(t.query("SELECT グループ FROM T_Work_組み合せ条件_Group WHERE [No] = 26"),
            QStringList{"5"});
  t.createRoster();
  EXPECT_EQ(model::period().CombGroupsGone, (std::vector<std::pair<int32_t, int32_t>>{{26, 5}}));
  const QString combinations = t.checkSays(ctl::mnuHissuMember);
  EXPECT_TRUE(combinations.contains("グループ組み合わせ必須条件 6：グループNo=5 がありません"))
      << combinations.toStdString();
  const QString limits = t.checkSays(ctl::mnuChkWorkLowLimitGrp);
  EXPECT_TRUE(limits.startsWith("勤務:4 夜勤　Grp:5　グループにない番号（削除されたグループ）"))
      << limits.toStdString();
}

// Under the settings users turn on, the creation that leaves the deleted
// group's conditions out finishes without a failed try, and the roster it
// stores keeps every reserved shift and gives no member a refused one.
void createdUnderUsersSettings(NumbersChangingHands& t) {
  bool failedTry = false;
  const generator::ProgressWindowView view = generator::state().ProgressView;
  generator::SetProgressWindowView([&](const generator::ProgressWindowState& w) {
    failedTry = failedTry || w.txtErr == u"確保失敗！";
    if (view) view(w);
  });
  deletedGroupIsNamed(t);
  generator::SetProgressWindowView(view);
  EXPECT_FALSE(failedTry);
  const auto& shown = t.ui().shown;
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
    return s.kind == "messageWindow" && common::splitMsgBoxParam(s.text).title == "作成完了";
  }));
  t.storeByMenu();
  QStringList broken;
  for (const rostercheck::Break& b : rostercheck::CheckStoredRoster(db::Cn().handle()))
    if (b.rule == rostercheck::Rule::Reserved || b.rule == rostercheck::Rule::Unavailable)
      broken << b.text();
  EXPECT_EQ(broken, QStringList());
}

const HandsCase kCases[] = {
    {"MemberDeletedThenANewOneGivenTheId",
     Owner::Member,
     joined(kMembersNamed),
     "119,120",
     "",
     "119,120",
     "",
     false,
     {{"SELECT COUNT(*) FROM T_Work_予約 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_Work_不可 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_Work_予定休み数 WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_Work_組み合せ条件_Sub WHERE Id IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM T_勤務表 WHERE ID IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM [202604_T_名簿] WHERE ID IN (119, 120)", "0"},
      {"SELECT COUNT(*) FROM [202604_T_Work_不可] WHERE Id IN (119, 120)", "0"},
      {"SELECT ID, 氏名 FROM T_名簿 WHERE ID IN (119, 120) ORDER BY ID",
       "119|新人一郎;120|新人二郎"}},
     [](NumbersChangingHands& t) {
       // The roster window: the new members' previous days are no one's.
       const model::PeriodState& p = model::period();
       for (long id : {119, 120}) {
         const int m = t.memberRow(id);
         ASSERT_GT(m, 0) << id;
         for (int d = 1; d <= 31; ++d) EXPECT_EQ(p.PrevTimeTable[m][d], 0) << id << " " << d;
       }
       t.createRoster();
       for (int d = 1; d <= p.Day_Cnt; ++d) {
         EXPECT_EQ(p.ReserveTable.get(t.memberRow(119), d), 0) << d;
         EXPECT_EQ(p.UnavailTable.get(t.memberRow(120), d), 0) << d;
       }
     }},
    {"MemberRenumbered",
     Owner::Member,
     joined(kMembersNamed),
     "",
     "119",
     "130",
     "",
     false,
     {{"SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE Id IN (119, 130)", "130|27|6"},
      {"SELECT [No], Id FROM T_Work_組み合せ条件_Sub WHERE Id IN (119, 130)", "1|130"},
      {"SELECT Id, 予定休み数 FROM T_Work_予定休み数 WHERE Id IN (119, 130)", "130|14"},
      {"SELECT ID, COUNT(*) FROM T_勤務表 WHERE ID IN (119, 130) GROUP BY ID", "130|30"},
      {"SELECT ID, 氏名 FROM [202604_T_名簿] WHERE ID IN (119, 130)", "130|斎藤　萌"}},
     [](NumbersChangingHands& t) {
       // The roster window: the member's previous days under the new ID.
       const int m = t.memberRow(130);
       ASSERT_GT(m, 0);
       EXPECT_EQ(
           QString::number(model::period().PrevTimeTable[m][1]),
           t.query("SELECT 勤務No FROM T_勤務表 WHERE ID = 130 AND 日付 = '2026-04-30'").value(0));
       t.createRoster();
       EXPECT_EQ(model::period().Time_Table[t.memberRow(130)][27], 6);
     }},
    {"MemberRenumberedOntoADeletedOnesId",
     Owner::Member,
     joined(kMembersNamed),
     "120",
     "119",
     "120",
     "",
     false,
     {{"SELECT COUNT(*) FROM T_Work_不可 WHERE Id IN (119, 120)", "0"},
      {"SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE Id IN (119, 120)", "120|27|6"},
      {"SELECT [No], Id FROM T_Work_組み合せ条件_Sub WHERE Id IN (119, 120)", "1|120"},
      {"SELECT ID, COUNT(*) FROM T_勤務表 WHERE ID IN (119, 120) GROUP BY ID", "120|30"},
      {"SELECT ID, 氏名 FROM [202604_T_名簿] WHERE ID IN (119, 120)", "120|斎藤　萌"},
      {"SELECT COUNT(*) FROM [202604_T_Work_不可] WHERE Id IN (119, 120)", "0"}},
     [](NumbersChangingHands& t) {
       t.createRoster();
       const model::PeriodState& p = model::period();
       const int m = t.memberRow(120);
       EXPECT_EQ(p.Time_Table[m][27], 6);
       for (int d = 1; d <= p.Day_Cnt; ++d) EXPECT_EQ(p.UnavailTable.get(m, d), 0) << d;
     }},

    {"ShiftTypeDeletedThenANewOneGivenTheNumber",
     Owner::Shift,
     joined(kLateShiftNamed),
     "3",
     "",
     "",
     "",
     true,
     {{kTypes, "1|日;2|早;4|夜;5|明;6|希;7|応"},
      {"SELECT COUNT(*) FROM T_Work_要員 WHERE [No] IN (3, 7)", "0"},
      {"SELECT COUNT(*) FROM T_DayBefore_Table", "31"},
      {"SELECT [No], 値 FROM T_DayBefore_Table WHERE 値 <> 0", ""},
      {"SELECT COUNT(*) FROM T_Work_予約 WHERE 勤務 IN (3, 7)", "0"},
      {"SELECT COUNT(*) FROM T_Work_不可 WHERE Id = 105", "0"},
      {"SELECT COUNT(*) FROM T_KinsiPattern", "0"},
      {"SELECT 勤務, 人数, グループ FROM T_Work_組み合せ条件_Group WHERE [No] = 11", "0|3|3"},
      {kFlexDayOne, "1///////"},
      {"SELECT 勤務リスト FROM T_基本設定", "1,"},
      {kLowerLimits, ""},
      {"SELECT 勤務No, COUNT(*) FROM T_勤務表 WHERE 勤務No IN (3, 7) GROUP BY 勤務No", "3|60"},
      {"SELECT 略称 FROM [202604_T_勤務種別表] WHERE [No] = 3", "遅"},
      {"SELECT COUNT(*) FROM [202604_T_Work_要員] WHERE [No] = 3", "30"}},
     [](NumbersChangingHands& t) {
       // The question named what went, and the days that keep the number.
       const QString asked = t.ui().texts("msgBox").value(0);
       EXPECT_TRUE(
           asked.startsWith("勤務種別を削除します。よろしいですか？\r\n\r\n"
                            "勤務種別 3 遅番 を参照する次の条件も一緒に削除されます："))
           << asked.toStdString();
       EXPECT_TRUE(asked.contains("　2026年04月：60日分")) << asked.toStdString();
       // April's days keep 3, which no type is given: so do May's cells.
       t.expectCreatedCells(3, 3, "遅");
       EXPECT_FALSE(t.pastCells().contains("応"));
       const QStringList tally = t.aprilTally();
       // April's days of the type show its number alone.
       EXPECT_TRUE(tally.contains("3:")) << tally.join(u',').toStdString();
       EXPECT_EQ(tally.filter("応"), QStringList()) << tally.join(u',').toStdString();
       t.createRoster();
       EXPECT_EQ(t.perDay(7), std::vector<int>(model::period().Day_Cnt + 1, 0));
     }},
    {"ShiftTypeRenumbered",
     Owner::Shift,
     joined(kLateShiftNamed),
     "",
     "3",
     "8",
     "",
     true,
     {{kTypes, "1|日;2|早;4|夜;5|明;6|希;8|遅"},
      {"SELECT [No], COUNT(*), SUM(人数) FROM T_Work_要員 WHERE [No] IN (3, 8) GROUP BY [No]",
       "8|31|62"},
      {"SELECT COUNT(*) FROM T_DayBefore_Table", "31"},
      {"SELECT [No], 値 FROM T_DayBefore_Table WHERE 値 <> 0 ORDER BY [No]", "4|128;8|2"},
      {"SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE 勤務 IN (3, 8)", "103|5|8"},
      {"SELECT 勤務 FROM T_Work_不可 WHERE Id = 105", "128"},
      {"SELECT d1, d2, d3 FROM T_KinsiPattern", "128|128|128"},
      {"SELECT 勤務 FROM T_Work_組み合せ条件_Group WHERE [No] = 11", "8"},
      {kFlexDayOne, "1/8//////"},
      {"SELECT 勤務リスト FROM T_基本設定", "8,1,"},
      {kLowerLimits, "遅,3,1,/"},
      {"SELECT 勤務No, COUNT(*) FROM T_勤務表 WHERE 勤務No IN (3, 8) GROUP BY 勤務No", "8|60"},
      {"SELECT [No] FROM [202604_T_勤務種別表] WHERE 略称 = '遅'", "8"},
      {"SELECT COUNT(*) FROM [202604_T_Work_要員] WHERE [No] = 8", "30"},
      {"SELECT [No], 値 FROM [202604_T_DayBefore_Table] WHERE 値 <> 0 ORDER BY [No]", "8|2"}},
     [](NumbersChangingHands& t) {
       EXPECT_EQ(t.ui().texts("msgBox"), QStringList{"保存完了"});
       t.expectCreatedCells(3, 8, "遅");
       EXPECT_TRUE(t.pastCells().contains("遅"));
       EXPECT_TRUE(t.aprilTally().contains("8:遅"));
       t.createRoster();
       const model::PeriodState& p = model::period();
       const int row = common::GetShiftRowFromNo(8);
       ASSERT_GT(row, 0);
       const std::vector<int> late = t.perDay(8);
       for (int d = 1; d <= p.Day_Cnt; ++d) EXPECT_EQ(late[d], p.NeedTable[row][d]) << d;
       EXPECT_EQ(p.NeedTable[row][1], 2);
     }},
    {"ShiftTypeRenumberedOntoADeletedOnesNumber",
     Owner::Shift,
     joined(kLateShiftNamed, kTraining),
     "7",
     "3",
     "7",
     "",
     false,
     {{kTypes, "1|日;2|早;4|夜;5|明;6|希;7|遅"},
      {"SELECT [No], COUNT(*), SUM(人数) FROM T_Work_要員 WHERE [No] IN (3, 7) GROUP BY [No]",
       "7|31|62"},
      {"SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE 勤務 IN (3, 7)", "103|5|7"},
      {"SELECT [No], 値 FROM T_DayBefore_Table WHERE 値 <> 0 ORDER BY [No]", "4|64;7|2"},
      {kLowerLimits, "遅,3,1,/"},
      {"SELECT 勤務No, COUNT(*) FROM T_勤務表 WHERE 勤務No IN (3, 7) GROUP BY 勤務No", "7|60"}},
     [](NumbersChangingHands& t) {
       const QString asked = t.ui().texts("msgBox").value(0);
       EXPECT_TRUE(asked.contains("勤務種別 7 研修 を参照する次の条件も一緒に削除されます："))
           << asked.toStdString();
       EXPECT_TRUE(asked.contains("個別_勤務回数下限 2行目")) << asked.toStdString();
     }},
    {"ShiftTypeRenumberedOntoTheNumberOfADeletedOnesStoredDays",
     Owner::Shift,
     joined(kTraining, kTrainingStored),
     "7",
     "3",
     "7",
     "No=7 は保存済みの月で削除された勤務種別に使われています：\r\n　2026年04月\r\n\r\n"
     "その月の勤務データと混ざるため、この番号にはできません。",
     false,
     {{kTypes, "1|日;2|早;3|遅;4|夜;5|明;6|希;7|研"},
      {"SELECT COUNT(*) FROM T_Work_要員 WHERE [No] = 3", "31"},
      {"SELECT COUNT(*) FROM T_勤務表 WHERE 勤務No = 3", "60"}},
     nullptr},

    {"GroupDeletedThenANewOneGivenTheNumber",
     Owner::Group,
     joined(kTraineeGroup),
     "5",
     "",
     "5",
     kGoneQuestion,
     false,
     {{"SELECT グループNo FROM T_グループ ORDER BY グループNo", "1;2;3"},
      {"SELECT グループNo FROM T_名簿 WHERE ID = 121", "5"},
      {"SELECT グループ FROM T_Work_組み合せ条件_Group WHERE [No] = 26", "5"},
      {kLowerLimits, "夜,5,3,/"}},
     deletedGroupIsNamed},
    {"GroupDeletedThenANewOneGivenTheNumberUnderUsersSettings",
     Owner::Group,
     joined(kTraineeGroup, kUsersSettings),
     "5",
     "",
     "5",
     kGoneQuestion,
     false,
     {{"SELECT グループNo FROM T_名簿 WHERE ID = 121", "5"},
      {"SELECT COUNT(*) FROM T_Work_予約", "5"},
      {"SELECT COUNT(*) FROM T_Work_不可", "31"}},
     createdUnderUsersSettings},
    {"GroupRenumbered",
     Owner::Group,
     {},
     "",
     "2",
     "8",
     "",
     false,
     {{"SELECT グループNo FROM T_グループ ORDER BY グループNo", "1;3;8"},
      {"SELECT COUNT(*) FROM T_名簿 WHERE グループNo = 8", "7"},
      {"SELECT COUNT(*) FROM [202604_T_名簿] WHERE グループNo = 8", "7"}},
     nullptr},
    {"GroupRenumberedOntoADeletedOnesNumber",
     Owner::Group,
     joined(kTraineeGroup),
     "5",
     "2",
     "5",
     kGoneRefusal,
     false,
     {{"SELECT グループNo FROM T_グループ ORDER BY グループNo", "1;2;3"},
      {"SELECT COUNT(*) FROM T_名簿 WHERE グループNo = 2", "7"},
      {"SELECT グループNo FROM T_名簿 WHERE ID = 121", "5"},
      {kLowerLimits, "夜,5,3,/"}},
     nullptr},

    {"AbbreviationOfADeletedTypeGivenToANewOne",
     Owner::Abbreviation,
     joined(kTraining),
     "7",
     "",
     "研",
     "",
     true,
     {{"SELECT [No], 勤務名, 略称 FROM T_勤務種別表 WHERE [No] = 7", "7|会議|研"},
      {"SELECT COUNT(*) FROM T_Work_要員 WHERE [No] = 7", "0"},
      {"SELECT COUNT(*) FROM T_Work_予約 WHERE 勤務 = 7", "0"},
      {kLowerLimits, ""}},
     [](NumbersChangingHands& t) {
       t.expectCreatedCells(7, common::kInvalidShift, "研");
       EXPECT_FALSE(t.checkSays(ctl::mnuChkWorkLowLimitGrp).contains("研"));
     }},
    {"AbbreviationRenamed",
     Owner::Abbreviation,
     joined(kLateShiftNamed),
     "",
     "遅",
     "晩",
     "",
     false,
     {{"SELECT 略称 FROM T_勤務種別表 WHERE [No] = 3", "晩"}, {kLowerLimits, "晩,3,1,/"}},
     nullptr},
    {"AbbreviationRenamedOntoADeletedTypesOne",
     Owner::Abbreviation,
     joined(kLateShiftNamed, kTraining),
     "7",
     "遅",
     "研",
     "",
     false,
     {{kTypes, "1|日;2|早;3|研;4|夜;5|明;6|希"}, {kLowerLimits, "研,3,1,/"}},
     [](NumbersChangingHands& t) {
       EXPECT_FALSE(t.checkSays(ctl::mnuChkWorkLowLimitGrp).contains("Grp:2"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, NumbersChangingHands, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
