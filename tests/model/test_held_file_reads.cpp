// Each read function of the data layer and of the loaders, run while
// another program holds the file for a write: it answers "could not tell"
// (or keeps what it had loaded), never "none", and its failed read moves
// the counter that a load watches.

#include <gtest/gtest.h>

#include <functional>

#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/vb_error.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "model/condition_loaders.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/shell_services.h"
#include "support/failed_loads.h"
#include "support/period_db_fixture.h"

namespace {

namespace keys = db::keys;

// A read function called while the file is held, and what it must answer:
// the check gives the failure, "" when the answer is "could not tell".
struct HeldRead {
  const char* name;
  std::function<QString()> readAndCheck;
};
void PrintTo(const HeldRead& c, std::ostream* os) { *os << c.name; }

QString expect(bool ok, const char* what) { return ok ? QString() : QString::fromUtf8(what); }

// The period's state as loaded, to tell "kept" from "emptied".
struct Loaded {
  int shifts, members, groups;
  QStringList shiftNames, memberIds, groupNames;
  static Loaded now() {
    const model::PeriodState& p = model::period();
    Loaded l{p.Shift_Cnt, p.Member_Cnt, p.Group_Cnt, {}, {}, {}};
    for (int r = 1; r <= p.ShiftTable.ubound1(); ++r)
      l.shiftNames << p.ShiftTable.get(r, model::shiftcol::略称).toString();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      l.memberIds << p.MemberList.get(m, model::membercol::Id).toString();
    for (int g = 1; g <= p.GroupTable.ubound1(); ++g)
      l.groupNames << p.GroupTable.get(g, model::groupcol::グループ名).toString();
    return l;
  }
  bool operator==(const Loaded&) const = default;
};

const HeldRead kReads[] = {
    {"LoadTableToArray",
     [] {
       vb::VArray2 arr(1, 1);
       arr(0, 0) = 7L;
       return expect(db::LoadTableToArray(arr, QStringLiteral("T_名簿")) == -1 &&
                         arr.ubound1() == 1 && arr(0, 0).toLong() == 7,
                     "-1 and the array as it was");
     }},
    {"FieldExists",
     [] {
       return expect(!db::FieldExists(QStringLiteral("T_名簿"), QStringLiteral("氏名")),
                     "nullopt, not true or false");
     }},
    {"GetRecordCount",
     [] { return expect(db::GetRecordCount(QStringLiteral("T_名簿")).isEmpty(), "Empty, not 0"); }},
    {"LookupByKey",
     [] {
       return expect(!db::LookupByKey(QStringLiteral("T_名簿"), QStringLiteral("ID"), 101,
                                      QStringLiteral("氏名")),
                     "nullopt, not Empty");
     }},
    {"FindByKey",
     [] {
       return expect(!db::FindByKey(QStringLiteral("T_名簿"), QStringLiteral("ID"), 101,
                                    QStringLiteral("氏名")),
                     "nullopt, not Empty");
     }},
    // Its answer stays Empty; the counter tells a watched load.
    {"GetDt", [] { return expect(db::GetDt(keys::T_PrimeData::作成年).isEmpty(), "Empty"); }},
    {"TheCatalogue",
     [] { return expect(db::catalog::read(db::Cn()) == nullptr, "no map, not an empty one"); }},
    // The walks of the stored rows behind the past results: a span not
    // read before, so that no kept rows answer.
    {"PastShiftSums",
     [] {
       model::period().PastSpan = 5;
       model::Array2<float, model::kMaxMember, 35> sums{};
       sums[1][1] = 3;
       return expect(db::ReadPastShiftSum(sums) == -1 && sums[1][1] == 3,
                     "-1 and the sums as they were");
     }},
    {"PastStoredDays",
     [] {
       model::period().PastSpan = 5;
       std::array<float, model::kMaxMember + 1> days{};
       days[1] = 4;
       return expect(!db::ReadPastStoredDays(days) && days[1] == 4, "false and the days kept");
     }},
    {"PreviousPeriodDays",
     [] {
       model::PeriodState& p = model::period();
       p.PrevTimeTable[1][1] = 2;
       const auto prev = p.PrevTimeTable;
       try {
         model::過去結果読込();
       } catch (const vb::Error&) {
         return expect(p.PrevTimeTable == prev, "the previous days kept");
       }
       return QStringLiteral("no error raised");
     }},
    {"PastResults",
     [] {
       model::PeriodState& p = model::period();
       p.UseInitValue = 0;
       p.PastSpan = 5;
       p.Member_Sum_Past[1][1] = 5;
       p.Member_Sum_K[1] = 6;
       const auto sums = p.Member_Sum_Past;
       const auto worked = p.Member_Sum_K;
       model::過去結果読込();
       return expect(p.Member_Sum_Past == sums && p.Member_Sum_K == worked,
                     "the past results loaded before");
     }},
    {"ReadShiftTypes",
     [] {
       const Loaded before = Loaded::now();
       const long n = model::ReadShiftTypes();
       return expect(n == before.shifts && Loaded::now() == before, "the shift types kept");
     }},
    {"ReadMembers",
     [] {
       const Loaded before = Loaded::now();
       const vb::Variant n = model::ReadMembers();
       return expect(n.isEmpty() && Loaded::now() == before, "Empty and the members kept");
     }},
    // The groups, the members and the shift types are read by the period's
    // load, which keeps them all.
    {"ReadPrimeData",
     [] {
       const Loaded before = Loaded::now();
       const model::PeriodState was = model::period();
       model::ReadPrimeData();
       const model::PeriodState& p = model::period();
       return expect(Loaded::now() == before && p.RosterMonth == was.RosterMonth &&
                         p.Day_Cnt == was.Day_Cnt && p.RestMark == was.RestMark,
                     "the period, the groups, the members and the shift types kept");
     }},
    {"ReadReservations",
     [] {
       model::MemberDayArray table;
       table.redim(2, 2);
       table(1, 1) = 9;
       try {
         model::ReadReservations(table);
       } catch (const vb::Error&) {
         return expect(table.ubound1() == 2 && table(1, 1) == 9, "the table as it was");
       }
       return QStringLiteral("no error raised");
     }},
    {"ReadUnavailableShifts",
     [] {
       const model::MemberDayArray was = model::period().UnavailTable;
       try {
         model::ReadUnavailableShifts();
       } catch (const vb::Error&) {
         return expect(model::period().UnavailTable == was, "the unavailable shifts kept");
       }
       return QStringLiteral("no error raised");
     }},
    // The mark keyed by number is set from counts that could be read only.
    {"FlagNoBaseSetting",
     [] {
       db::フラグNo基準設定();
       return QString();
     }},
};

class HeldFileRead : public testsupport::PeriodDb,
                     public ::testing::WithParamInterface<HeldRead> {};

TEST_P(HeldFileRead, CannotTellAndKeepsWhatWasLoadedAndCountsTheFailedRead) {
  ASSERT_GE(load(), 1);
  // Unset, so that only counts read could set it.
  exec(QStringLiteral("UPDATE T_設定値 SET フラグNo基準=0"));
  exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 9, 1)"));
  ASSERT_NE(db::catalog::read(db::Cn()), nullptr);
  const uint32_t failed = common::FailedReads();
  QString wrong;
  {
    const testsupport::FailingLoad held(testsupport::LoadFailure::HeldDuringLoad, dbFile(), {});
    wrong = GetParam().readAndCheck();
  }
  EXPECT_EQ(wrong, QString());
  EXPECT_GT(common::FailedReads(), failed);
  EXPECT_EQ(rows(QStringLiteral("SELECT フラグNo基準 FROM T_設定値")), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Reads, HeldFileRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
