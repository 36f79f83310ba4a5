// The mark of a roster not yet stored, as the list of kept copies says it
// meets each change, on the sample ward with May and June stored and May
// shown, 105's 10th typed over by hand first where the case says: a
// creation and a hand edit leave the roster unsaved, a store saves it, a
// month deleted leaves it as it was, another file and the start (their
// question of the unsaved roster answered No) begin with a roster read from
// the file.

#include <gtest/gtest.h>

#include "app/beside_steps.h"
#include "common/kept_copies.h"
#include "common/shell_state.h"

namespace {

using apptest::Beside;

struct MarkCase {
  const char* name;
  Beside change;
  bool afterAHandEdit;
  bool unsaved;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class UnsavedRosterMark : public apptest::BesideChanges,
                          public testing::WithParamInterface<MarkCase> {};

TEST_P(UnsavedRosterMark, MeetsEachChangeAsTheListSays) {
  const MarkCase& c = GetParam();
  const common::KeptCopy* entry = common::FindKeptCopy(u"ShellState::ShiftUnsaved");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->meets, common::Meets::Follows);
  prepareMonths();
  if (HasFatalFailure()) return;
  ASSERT_EQ(shell::state().ShiftUnsaved, 0) << "May as loaded";
  if (c.afterAHandEdit) make(Beside::HandEdit);
  make(c.change);
  if (HasFatalFailure()) return;
  qttest::settle();
  EXPECT_EQ(shell::state().ShiftUnsaved != 0, c.unsaved);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, UnsavedRosterMark,
    testing::Values(MarkCase{"Creation", Beside::Creation, false, true},
                    MarkCase{"HandEdit", Beside::HandEdit, false, true},
                    MarkCase{"StoreAfterAHandEdit", Beside::Store, true, false},
                    MarkCase{"MonthDeletedAfterAHandEdit", Beside::MonthDeleted, true, true},
                    MarkCase{"OtherFileAfterAHandEdit", Beside::OtherFile, true, false},
                    MarkCase{"StartAfterAHandEdit", Beside::Start, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
