// The debugging dump of the tallies and the roster array.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "generator/memory_dump.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"
#include "support/period_fixture.h"

namespace {

// Each dumped cell takes three characters, so an expected row is its number in three characters
// followed by runs of zeros(n), and every row, title and header ends in CR LF through line().
QString zeros(int n) { return QStringLiteral("  0").repeated(n); }
QString line(const QString& text) { return text + QStringLiteral("\r\n"); }

// The rule under the header is as wide as the header: " no" plus columns 0 to 35 at three
// characters each gives 3 + 36 * 3 = 111. The roster header stops at column 32, so its rule is 3 +
// 33 * 3 = 102.
const QString kSumsHeader =
    line(QStringLiteral(" no  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                        "23 24 25 26 27 28 29 30 31 32 33 34 35")) +
    line(QString(111, u'-'));
const QString kRosterHeader =
    line(QStringLiteral(" no  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                        "23 24 25 26 27 28 29 30 31 32")) +
    line(QString(102, u'-'));

// Three members on four days: 日 (No 1) and the rest type 公 (No 2).
class MemoryDump : public ::testing::Test {
 protected:
  // Roster strings start at day 0, so "02010" gives member 2 type 2 on day 1 and type 1 on day 3.
  // The '?' comes out as 200 in the dump, and 999 fills a whole cell. Both belong to no listed
  // type, so member 3 has no type tallies. The cells and the day class must be set before
  // CalcMemberSum, which counts from them.
  void SetUp() override {
    model::resetPeriod();
    testsupport::setShiftTypes({{1, "日勤", "日", 1, 8, {}, {}}, {2, "公休", "公", 0, 0, {}, {}}});
    testsupport::setMembers({{101, "青木"}, {102, "井上"}, {103, "上田"}});
    testsupport::setRoster({"01100", "02010", "0?000"});
    model::PeriodState& p = model::period();
    p.Time_Table[3][2] = 999;
    p.DayClass[2] = 1;
    model::CalcMemberSum();
    p.Member_Sum[1][33] = 12.25f;  // a column another writer keeps
  }
  void TearDown() override { model::resetPeriod(); }
};

// Every cell at least three bytes, wider numbers not cut; the past tallies
// were never loaded and read as zeros.
TEST_F(MemoryDump, ShowsRowsZeroToTheLastMemberInEachBlock) {
  const QString twoEmptyLines = QStringLiteral("\r\n\r\n");
  const QString sumRow0 = line(QStringLiteral("  0") + zeros(36));
  // Member 1 works days 1 and 2, hence 2 in column 1. The value 12.25 in column 33 needs five
  // characters and follows the padded 2 of column 32 without a gap, which gives "  212.25".
  // Member_Sum_K is 1 for member 1 alone, who has type 1 on day 2, the day given class 1.
  const QString expected =
      line(QString()) + line(QStringLiteral("【Member_Sum】")) + kSumsHeader + sumRow0 +
      line(QStringLiteral("  1  0  2") + zeros(30) + QStringLiteral("  212.25  0  0")) +
      line(QStringLiteral("  2  0  1  1") + zeros(29) + QStringLiteral("  2  0  0  0")) +
      line(QStringLiteral("  3") + zeros(32) + QStringLiteral("  2  0  0  0")) + twoEmptyLines +
      line(QStringLiteral("【Member_Sum_Past】")) + kSumsHeader + sumRow0 +
      line(QStringLiteral("  1") + zeros(36)) + line(QStringLiteral("  2") + zeros(36)) +
      line(QStringLiteral("  3") + zeros(36)) + twoEmptyLines +
      line(QStringLiteral("【Member_Sum_K】")) + line(QStringLiteral("  0  0")) +
      line(QStringLiteral("  1  1")) + line(QStringLiteral("  2  0")) +
      line(QStringLiteral("  3  0")) + twoEmptyLines + line(QStringLiteral("【Time_Table】")) +
      kRosterHeader + line(QStringLiteral("  0") + zeros(33)) +
      line(QStringLiteral("  1  0  1  1") + zeros(30)) +
      line(QStringLiteral("  2  0  2  0  1") + zeros(29)) +
      line(QStringLiteral("  3  0200999") + zeros(30)) + line(QString());
  EXPECT_EQ(generator::GetMemoryDump(), expected);
}

// The header names every column; the rows stop at the limits.
TEST_F(MemoryDump, DumpArrayStopsAtTheLimits) {
  const model::PeriodState& p = model::period();
  EXPECT_EQ(
      generator::DumpArray(p.Time_Table, 1, 2),
      kRosterHeader + line(QStringLiteral("  0  0  0  0")) + line(QStringLiteral("  1  0  1  1")));
  // A one-dimensional array prints without a header, one value a line, and only the row limit
  // counts: 4 gives rows 0 to 4.
  EXPECT_EQ(generator::DumpArray(p.WorkDays, 4, 0),
            line(QStringLiteral("  0  0")) + line(QStringLiteral("  1  2")) +
                line(QStringLiteral("  2  1")) + line(QStringLiteral("  3  0")) +
                line(QStringLiteral("  4  0")));
  // Limits beyond the array stop at its own end, here after three rows. 1000 is wider than a cell
  // and directly follows its row number as "  11000", while -7 is padded to three characters.
  const std::array<int32_t, 3> list{5, 1000, -7};
  EXPECT_EQ(generator::DumpArray(list, 99, 99), line(QStringLiteral("  0  5")) +
                                                    line(QStringLiteral("  11000")) +
                                                    line(QStringLiteral("  2 -7")));
}

// Either count at zero, each tried alone, removes headers and rows from all four blocks. The
// titles and the empty lines between blocks remain.
TEST_F(MemoryDump, EveryBlockIsEmptyWithoutShiftTypesOrMembers) {
  const QString empty = QStringLiteral(
      "\r\n【Member_Sum】\r\n\r\n\r\n【Member_Sum_Past】\r\n\r\n\r\n【Member_Sum_K】\r\n\r\n\r\n"
      "【Time_Table】\r\n\r\n");
  model::PeriodState& p = model::period();
  const int members = p.Member_Cnt;
  p.Shift_Cnt = 0;
  EXPECT_EQ(generator::GetMemoryDump(), empty);
  p.Shift_Cnt = 2;
  p.Member_Cnt = 0;
  EXPECT_EQ(generator::GetMemoryDump(), empty);
  p.Member_Cnt = members;
}

}  // namespace
