/*
 * Swaps the base fixture's stored roster for a small fixed one, adding shift type 12 before the
 * row that uses it, and loads the result.
 */
#include "support/tally_db_fixture.h"

namespace testsupport {

void TallyDb::SetUp() {
  PeriodDb::SetUp();
  // A fatal assertion only leaves the function it stands in, so the failure has to be checked here
  // and after each statement to stop the set-up.
  if (HasFatalFailure()) return;
  const char* statements[] = {
      "DELETE FROM T_勤務表",
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
      "VALUES (12, '研修', '研', 1, 6, 3, 4)",
      // (ID, date, shift, day class): 4/6 and 4/7 are a weekend, 4/29 a holiday.
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/01#, 1, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/02#, 3, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/06#, 0, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/04/07#, 12, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, #2024/03/31#, 1, 2)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/04/01#, 2, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (103, #2024/04/29#, 1, 1)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (106, #2024/04/02#, 0, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (106, #2024/04/03#, 1, 0)",
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (999, #2024/04/01#, 1, 0)",
  };
  for (const char* sql : statements) {
    exec(QString::fromUtf8(sql));
    if (HasFatalFailure()) return;
  }
  // Comes last, once every row is in place; a failed statement returns before it.
  load();
}

}  // namespace testsupport
