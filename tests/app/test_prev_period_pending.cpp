// An entry typed into the roster window's tab 前期勤務 and not yet written
// (101's 30 April), on the sample ward with May and June stored and May
// shown, a copy of the ward beside it as another file; then every change a
// user makes: a creation, a hand edit, a store, a candidate restored, June
// deleted, June deleted and April loaded, the copy opened, the program
// started again. The entry stays on its member's day while that day is
// shown; where a month load, another file (whose 101 is another person) or
// the program's close would drop it, the 保存確認 before names it and いいえ
// gives it up, nothing having been written. ★更新 then
// writes the entry on its member's day in its own file or writes nothing:
// every stored day of both files is read back.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "app/beside_steps.h"
#include "common/shift_lookup.h"
#include "model/holiday_work.h"

namespace {

using apptest::Beside;
using apptest::kOtherWard;

// What the change does with the entry: keeps it, or names it in the
// question before (where it is given up).
enum class Entry { Stays, Asked };

struct PendingCase {
  const char* name;
  Beside change;
  Entry entry;
};
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class PrevPeriodPending : public apptest::BesideChanges,
                          public testing::WithParamInterface<PendingCase> {
 protected:
  // The texts of the boxes titled `title` among `shown`.
  static QStringList titled(const QStringList& shown, const QString& title) {
    QStringList texts;
    for (const QString& b : shown)
      if (b.startsWith(title + u'|')) texts << b.section(u'|', 1);
    return texts;
  }
};

TEST_P(PrevPeriodPending, StaysOnItsDayOrIsNamedAndNeverReachesAnotherFile) {
  const PendingCase& c = GetParam();
  prepareMonths();
  if (HasFatalFailure()) return;
  if (c.change == Beside::Restore) prepareCandidates();
  if (HasFatalFailure()) return;
  const QStringList otherBefore = fileDays(kOtherWard);

  // 101's 30 April typed over with a shift it does not hold.
  const grid::Grid& past = pastView()->grid();
  const QString held = past.text(pastRowOf(past, "101"), past.cols() - 1);
  const QString typed = held == u"夜" ? QStringLiteral("早") : QStringLiteral("夜");
  typePrevEntry(QStringLiteral("101"), typed);
  ASSERT_FALSE(model::GetPrvDataDiff(model::sheets().flxPast10).isEmpty());
  boxes();

  // Asked, the question is answered いいえ.
  make(c.change);
  if (HasFatalFailure()) return;
  qttest::settle();
  const QStringList shown = boxes();
  // Nothing is told dropped afterwards.
  EXPECT_EQ(titled(shown, QStringLiteral("前期勤務")), QStringList())
      << shown.join(u'\n').toStdString();
  const QStringList asked = titled(shown, QStringLiteral("保存確認"));
  if (c.entry == Entry::Asked) {
    ASSERT_EQ(asked.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("\r\n101：2026/04/30 : ") + held +
                                  QStringLiteral(" > ") + typed + QStringLiteral("\r\n")))
        << asked[0].toStdString();
  } else {
    EXPECT_EQ(asked, QStringList()) << asked.join(u'\n').toStdString();
  }
  const bool onOtherFile = c.change == Beside::OtherFile;
  const QString open = onOtherFile ? kOtherWard : apptest::kSampleWard;
  const QString away = onOtherFile ? apptest::kSampleWard : kOtherWard;
  const QStringList openBefore = fileDays(open), awayBefore = fileDays(away);

  // ★更新, when the roster window offers it.
  QPushButton* update = roster()->picMain->cmd先月データ保存;
  EXPECT_EQ(update->isEnabled(), c.entry == Entry::Stays);
  if (update->isEnabled()) writePrevEntries();

  // 101's 30 April, its shift written over, and nothing else.
  QStringList written;
  if (c.entry == Entry::Stays)
    for (const QString& row : openBefore)
      if (row.startsWith(QStringLiteral("101|2026/04/30|")))
        written << u'-' + row
                << QStringLiteral("+101|2026/04/30|%1|%2")
                       .arg(common::GetShiftNoFromAbbr(typed))
                       .arg(row.section(u'|', 3));
  EXPECT_EQ(changes(openBefore, fileDays(open)), written) << open.toStdString();
  EXPECT_EQ(changes(awayBefore, fileDays(away)), QStringList()) << away.toStdString();
  if (!onOtherFile) {
    EXPECT_EQ(changes(otherBefore, fileDays(kOtherWard)), QStringList())
        << "the other file as it shipped";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, PrevPeriodPending,
    testing::Values(PendingCase{"Creation", Beside::Creation, Entry::Stays},
                    PendingCase{"HandEdit", Beside::HandEdit, Entry::Stays},
                    PendingCase{"Store", Beside::Store, Entry::Stays},
                    PendingCase{"Restore", Beside::Restore, Entry::Stays},
                    PendingCase{"MonthDeleted", Beside::MonthDeleted, Entry::Stays},
                    PendingCase{"MonthLoaded", Beside::MonthLoaded, Entry::Asked},
                    PendingCase{"OtherFile", Beside::OtherFile, Entry::Asked},
                    PendingCase{"Start", Beside::Start, Entry::Asked}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
