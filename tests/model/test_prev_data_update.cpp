#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/vb_date.h"
#include "db/db_recordsets.h"
#include "model/holiday_work.h"
#include "model/period_reloads.h"
#include "model/prev_data_update.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/shell_services.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;
using model::PrevDataUpdate;
using model::sheets;

// The previous-period grid of the period fixture (members 101, 102, 106,
// 105, 103 in rows 4 ..; shift numbers 1 日, 2 夜, 3 半, 4 公).
class PrevDataUpdateTest : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
    model::InstallPeriodReloads();
  }
  void TearDown() override {
    model::periodReloads() = {};
    PeriodDb::TearDown();
  }
  // Sets the period and stores shift 1 for members 101 and 102 on the
  // first and the last day of the period before it, then fills the grid.
  void startPeriod(int year, int month) {
    period().RosterYear = year;
    period().RosterMonth = month;
    const model::PrevPeriodSpan span = model::GetPrevPeriodSpan();
    for (int id : {101, 102})
      for (vb::Date d : {span.from, span.to}) {
        const QString date = vb::toQDate(d).toString(Qt::ISODate);
        exec(
            QStringLiteral("DELETE FROM T_勤務表 WHERE ID = %1 AND 日付 = '%2'").arg(id).arg(date));
        exec(QStringLiteral(
                 "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (%1, '%2', 1, 0)")
                 .arg(id)
                 .arg(date));
      }
    model::FillPreviousPeriod(false);
  }
  grid::Grid& past() { return sheets().flxPast10; }
  int firstCol() { return past().fixedCols(); }
  int lastCol() { return past().cols() - 1; }
  static constexpr int kRow101 = 4, kRow102 = 5, kRow106 = 6;

  vb::Variant stored(int id, vb::Date d) {
    db::RsOpen(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = ? AND 日付 = ?"), -1, {}, 0,
               0, {id, d});
    const vb::Variant v = db::Rs().Eof() ? vb::Variant() : db::Rs().value(0);
    db::RsClose();
    return v;
  }

  ui::ScopedScriptedUi m_ui;
};

struct LengthCase {
  const char* name;
  int year, month, days;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class PrevPeriodLength : public PrevDataUpdateTest,
                         public ::testing::WithParamInterface<LengthCase> {};

// Each stored row is compared with the cell of its own date: the first and
// the last day of a previous period of 28 to 31 days.
TEST_P(PrevPeriodLength, OkAndOkWritesTheRowsOfTheirOwnDates) {
  const LengthCase& c = GetParam();
  startPeriod(c.year, c.month);
  ASSERT_EQ(lastCol() - firstCol() + 1, c.days);
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  past().setText(kRow102, lastCol(), QString());  // emptied: a day off
  past().setLeftCol(7);
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), PrevDataUpdate::Written);
  const model::PrevPeriodSpan span = model::GetPrevPeriodSpan();
  EXPECT_EQ(stored(101, span.from).toLong(), 2);
  EXPECT_EQ(stored(101, span.to).toLong(), 1);
  EXPECT_EQ(stored(102, span.from).toLong(), 1);
  EXPECT_EQ(stored(102, span.to).toLong(), 0);
  // The previous period is read back: nothing differs any more, and the
  // day before the period is the roster's day 0.
  EXPECT_EQ(model::GetPrvDataDiff(past()), "");
  EXPECT_EQ(past().text(kRow102, lastCol()), "休");
  EXPECT_EQ(period().PrevTimeTable[2][1], 0);
  EXPECT_EQ(period().Time_Table[2][0], 0);
  EXPECT_EQ(past().leftCol(), 7);
  const QStringList windows = m_ui->texts("messageWindow");
  ASSERT_EQ(windows.size(), 1);
  EXPECT_TRUE(windows[0].contains(
      QStringLiteral("前期( %1/%2/1 ～ ").arg(vb::Year(span.from)).arg(vb::Month(span.from))));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrevPeriodLength,
                         ::testing::Values(LengthCase{"February28", 2023, 3, 28},
                                           LengthCase{"February29", 2024, 3, 29},
                                           LengthCase{"April30", 2024, 5, 30},
                                           LengthCase{"March31", 2024, 4, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeclineCase {
  const char* name;
  QString firstAnswer;    // the message window's button
  std::deque<int> boxes;  // the standard boxes after it
  PrevDataUpdate result;
};
void PrintTo(const DeclineCase& c, std::ostream* os) { *os << c.name; }

class Declined : public PrevDataUpdateTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(Declined, LeavesGridAndRows) {
  startPeriod(2024, 4);
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  m_ui->messageWindowAnswers = {GetParam().firstAnswer};
  m_ui->msgBoxAnswers = GetParam().boxes;
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), GetParam().result);
  EXPECT_EQ(stored(101, model::GetPrevPeriodSpan().from).toLong(), 1);
  EXPECT_EQ(past().text(kRow101, firstCol()), "夜");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Declined,
    ::testing::Values(
        DeclineCase{"CancelFirst", "Cancel", {}, PrevDataUpdate::Cancelled},
        DeclineCase{"CancelThenNo", "Ok", {ui::vbCancel, ui::vbNo}, PrevDataUpdate::Cancelled},
        DeclineCase{"CancelThenYes", "Ok", {ui::vbCancel, ui::vbYes}, PrevDataUpdate::UndoWanted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrevDataUpdateTest, NothingEditedIsSaidAndNothingAsked) {
  startPeriod(2024, 4);
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), PrevDataUpdate::NoChange);
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList({"更新はありません。"}));
  EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty());
}

// A text that names no shift type was stored as -1; it is named and
// nothing is written.
TEST_F(PrevDataUpdateTest, AnUnknownTextIsNamedAndNothingWritten) {
  startPeriod(2024, 4);
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  past().setText(kRow102, firstCol(), QStringLiteral("日勤"));
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), PrevDataUpdate::Refused);
  ASSERT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_TRUE(m_ui->texts("msgBox")[0].contains("102：2024/03/01 : 日勤"));
  EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty());
  EXPECT_EQ(stored(101, model::GetPrevPeriodSpan().from).toLong(), 1);
  EXPECT_EQ(stored(102, model::GetPrevPeriodSpan().from).toLong(), 1);
}

// An edited cell with no stored row was left unwritten silently; it is
// named, and the grid shows what is stored afterwards.
TEST_F(PrevDataUpdateTest, ACellWithoutARowIsNamed) {
  startPeriod(2024, 4);
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  past().setText(kRow106, firstCol() + 1, QStringLiteral("半"));
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), PrevDataUpdate::Written);
  EXPECT_EQ(stored(101, model::GetPrevPeriodSpan().from).toLong(), 2);
  EXPECT_TRUE(stored(106, vb::Date{model::GetPrevPeriodSpan().from.serial + 1}).isEmpty());
  const QStringList boxes = m_ui->texts("msgBox");
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].contains("106：2024/03/02 : 半")) << boxes[1].toStdString();
  EXPECT_FALSE(boxes[1].contains("101："));
  EXPECT_EQ(past().text(kRow106, firstCol() + 1), "休");
}

// The rows are written in one transaction: a failure part-way keeps every
// row as it was.
TEST_F(PrevDataUpdateTest, AFailedWriteChangesNoRow) {
  startPeriod(2024, 4);
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  past().setText(kRow102, lastCol(), QStringLiteral("夜"));
  exec(
      QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_勤務表 WHEN NEW.ID = 102 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), PrevDataUpdate::Failed);
  exec(QStringLiteral("DROP TRIGGER refuse"));
  EXPECT_EQ(stored(101, model::GetPrevPeriodSpan().from).toLong(), 1);
  EXPECT_EQ(stored(102, model::GetPrevPeriodSpan().to).toLong(), 1);
  EXPECT_EQ(past().text(kRow101, firstCol()), "夜");
}

// Another window writes a stored day of the previous period after the grid
// was filled, then an entry is typed and written (both questions OK): an
// entry on another day is written alone, the day written elsewhere keeps
// what was written there; an entry on that same day is refused, naming it,
// and nothing is written.
struct WrittenElsewhereCase {
  const char* name;
  int writtenId;  // the member whose first day another window writes (半)
  PrevDataUpdate result;
};
void PrintTo(const WrittenElsewhereCase& c, std::ostream* os) { *os << c.name; }

class PrevDaysWrittenElsewhere : public PrevDataUpdateTest,
                                 public ::testing::WithParamInterface<WrittenElsewhereCase> {};

TEST_P(PrevDaysWrittenElsewhere, OnlyTheEntriesAreWrittenOverTheDaysTheyWereTypedOn) {
  const WrittenElsewhereCase& c = GetParam();
  startPeriod(2024, 4);
  const model::PrevPeriodSpan span = model::GetPrevPeriodSpan();
  exec(QStringLiteral("UPDATE T_勤務表 SET 勤務No = 3 WHERE ID = %1 AND 日付 = '%2'")
           .arg(c.writtenId)
           .arg(vb::toQDate(span.from).toString(Qt::ISODate)));
  // The stored days read again meanwhile, as a reload reads them.
  model::periodReloads().previousPeriod();
  past().setText(kRow101, firstCol(), QStringLiteral("夜"));
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  m_ui->msgBoxAnswers = {ui::vbOK};
  EXPECT_EQ(model::UpdatePrevPeriodRows(past()), c.result);
  const bool refused = c.result == PrevDataUpdate::Refused;
  EXPECT_EQ(stored(101, span.from).toLong(), refused ? 3 : 2);
  EXPECT_EQ(stored(102, span.from).toLong(), c.writtenId == 102 ? 3 : 1);
  EXPECT_EQ(stored(101, span.to).toLong(), 1);
  EXPECT_EQ(stored(102, span.to).toLong(), 1);
  if (refused) {
    EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty()) << "asked before the refusal";
    const QStringList boxes = m_ui->texts("msgBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("101：2024/03/01 : 日 > 半")) << boxes[0].toStdString();
    EXPECT_EQ(past().text(kRow101, firstCol()), "夜");
  } else {
    const QStringList windows = m_ui->texts("messageWindow");
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0].contains("\r\n\r\n101：2024/03/01 : 日 > 夜\r\n"))
        << windows[0].toStdString();
    EXPECT_FALSE(windows[0].contains("102：")) << windows[0].toStdString();
    EXPECT_EQ(past().text(kRow102, firstCol()), "半");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrevDaysWrittenElsewhere,
    ::testing::Values(WrittenElsewhereCase{"AnotherDay", 102, PrevDataUpdate::Written},
                      WrittenElsewhereCase{"TheEntrysDay", 101, PrevDataUpdate::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
