/*
 * Writes one period's settings, masters, conditions and past rosters into a fresh database, loads
 * them through the program's own loaders, and flattens the resulting sums for comparison. SetUp
 * works on the database: the parent's set-up comes first, then the statements in their listed
 * order, then the holiday list. A test then calls load, whose results are read from the shared
 * model::period(). sumsSnapshot reads that same state, so two snapshots taken around an operation
 * show whether its sums moved.
 */
#include "support/period_db_fixture.h"

#include "common/period_state.h"
#include "db/db_upkeep.h"
#include "generator/creation_load.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace testsupport {

// A fatal GoogleTest failure leaves just the function it happens in, so SetUp asks HasFatalFailure
// after the parent's set-up and after each statement of the list. Without that, later statements
// would run on a half-built database and hide the first error.
void PeriodDb::SetUp() {
  FirstDb::SetUp();
  if (HasFatalFailure()) return;
  // The UPDATE statements change rows that the first database already holds, the INSERT statements
  // add to it. Unavailable shifts are masks with bit n - 1 for shift number n: 15 covers shifts 1
  // to 4, and 6 covers 2 and 3. A reservation holds a plain shift number instead, and its day is
  // anchored: index 3 is day 2 of the period and index 31 is day 30, whereas day 31 of the
  // unanchored unavailable shifts lies past the end.
  const char* statements[] = {
      "UPDATE T_PrimeData SET 作成年=2024, 作成月=4, 基準開始日=1, 作成開始日=1, 月日数=30, "
      "不可予約_曜日固定=1, 条件開始曜日_不可=Null, 条件開始曜日_予約=2",
      "UPDATE T_設定値 SET フラグNo基準=1, 過去参照スパン=3",
      "UPDATE T_基本設定 SET 休み記号='休', 初期値使用=-1, 過去累計使用=-1, 連続勤務日数上限=5, "
      "連続休み日数上限=3, 曜日別条件使用_禁止=1, 荷重_総勤務日数=7, 荷重_優先勤務倍率_今期=3, "
      "個人条件_フレックス要員_1='1\t2'",
      // Shift types.
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順, 最適化加重) "
      "VALUES (1, '日勤', '日', 1, 8, 2, 2, 2)",
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順, 最適化加重) "
      "VALUES (2, '夜勤', '夜', 1, 8, 9, 1, 0)",
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
      "VALUES (3, '半日', '半', 0.5, 4, 36, Null)",
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
      "VALUES (4, '公休', '公', 0, 0, 7, 3)",
      // Groups and members.
      "INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp) VALUES (1, 'A班', 3, '2')",
      "INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp) VALUES (2, 'B班', 4, '')",
      "INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp) VALUES (3, 'C班', 5, '')",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo, 予定総勤務時間) "
      "VALUES (101, 0, 1, '青木', 1, '', 160)",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo) "
      "VALUES (102, 0, 2, '井上', 2, '3')",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo) "
      "VALUES (103, 0, Null, '上田', Null, '1,3')",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (104, -1, 1, '江藤', 1)",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (105, 0, 3, '小野', 9)",
      "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (106, 0, 2, '加藤', 3)",
      "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (101, 8, '1')",
      "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (102, 10, '')",
      "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (106, 9, '2')",
      "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (103, 8, Null)",
      // Unavailable shifts (masks by number) and reserved shifts.
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 3, 1)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (102, 5, 15)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (104, 2, 1)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 31, 1)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (106, 4, 6)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 3, 2)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (102, 4, 200)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (106, 2, 4)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (103, 1, 1)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (104, 5, 1)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (103, 31, 3)",
      // Requirements: a repeated shift and day, a number without a shift
      // type, a day past the period.
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (1, 1, 2)",
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (2, 1, 1)",
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (1, 2, 1)",
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (1, 2, 2)",
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (9, 3, 5)",
      "INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (3, 31, 1)",
      // Combination conditions on members and on groups.
      "INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) VALUES (1, 2, 2, 'A', "
      "Null)",
      "INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) VALUES (2, 1, 0, Null, "
      "Null)",
      "INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) VALUES (6, 1, 1, Null, 1)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 101)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 104)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (1, 102)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (2, 106)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (6, 103)",
      "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
      "VALUES (7, 1, 1, 999, '平', 0)",
      "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
      "VALUES (12, 2, 1, 1, Null, 1)",
      "INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ, 条件No, 努力) "
      "VALUES (3, 2, 0, 2, Null, 0)",
      "UPDATE T_曜日別条件 SET 日曜=1, 月曜=0, 土曜=1 WHERE [No]=1",
      // Sequence rules.
      "INSERT INTO T_DayBefore_Table ([No], 値) VALUES (2, 1)",
      "INSERT INTO T_DayBefore_Table ([No], 値) VALUES (3, 0)",
      "INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, d6, d7) "
      "VALUES (1, 3, 2, 2, 999, 0, 0, 0, 0)",
      "INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, d6, d7) "
      "VALUES (2, 0, 0, 0, 0, 0, 0, 0, 0)",
      "INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (1, 2, 8, '')",
      // The stored previous month and past months.
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/31#, 2, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/30#, 1, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/03/31#, 4, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/03/01#, 3, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/02/29#, 1, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (104, #2024/03/31#, 1, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/01/08#, 1, 1)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/02/12#, 3, 1)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/02/13#, 0, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/02/11#, 4, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, #2024/01/09#, 200, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2023/12/31#, 1, 2)",
  };
  // The literals hold Japanese table and column names, so they are decoded as UTF-8 whatever the
  // locale. The loop ends at the first statement that fails.
  for (const char* sql : statements) {
    exec(QString::fromUtf8(sql));
    if (HasFatalFailure()) return;
  }
  // Weekends fixed days off, the 29th a national holiday.
  ASSERT_EQ(db::RebuildHolidayList(2024, 4, 1), QString());
  // The marks have to follow the rebuild: an UPDATE changes rows that exist and adds none. Because
  // the period starts on the 1st, [No] equals the day of the month here; 6 and 7 are the first
  // Saturday and Sunday of April 2024.
  exec(QStringLiteral(
      "UPDATE T_休日リスト SET 休日=2 WHERE [No] IN (6, 7, 13, 14, 20, 21, 27, 28)"));
  // The 29th is a Monday, so this row is not among the weekend rows set above and the two kinds of
  // holiday stay distinguishable.
  exec(QStringLiteral("UPDATE T_休日リスト SET 休日=1 WHERE [No]=29"));
}

// Hands back the result of 作成条件読込 unchanged, so that a test can check it; the loaded data itself
// is left in model::period().
int PeriodDb::load(bool skipReserved) {
  // The order matters: the work arrays are initialised before anything is loaded into them, and
  // the period's basic data is read before the grids are laid out and the conditions are loaded on
  // top.
  generator::InitWorkArrays();
  model::ReadPrimeData();
  model::LayoutSheetGrids(false);
  return model::作成条件読込(skipReserved);
}

// Copies the values out, so a snapshot stays as it was while model::period() changes. Snapshots
// have the same length whatever the number of members, which lets two of them be compared
// directly.
std::vector<float> sumsSnapshot() {
  const model::PeriodState& p = model::period();
  std::vector<float> s;
  // Goes over the full range from row 0 to kMaxMember and not just the members in use, so a stray
  // write to an unused row shows up as a difference too.
  for (int m = 0; m <= model::kMaxMember; ++m) {
    // The end of an iterator range is exclusive; the + 1 takes in the total column itself.
    s.insert(s.end(), p.Member_Sum[m].begin(),
             p.Member_Sum[m].begin() + generator::kSumTotalCol + 1);
    // Three single figures follow the columns of each member, which makes kSumTotalCol + 4 values
    // per member. Dividing the index of a differing value by that number gives the member row, and
    // the remainder gives the column or figure.
    s.push_back(p.WorkDays[m]);
    s.push_back(p.Member_Sum_K[m]);
    s.push_back(p.MemberHours[m]);
  }
  return s;
}

}  // namespace testsupport
