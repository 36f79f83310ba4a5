// The holiday list is the file's: written for the file's period by the
// commands that change what it is made from, and only read by the loads,
// the recounts and the read-back of a store. 作成日・動作設定 › 日付設定
// with September picked (its 21st to 23rd are holidays) and the window left
// open while the roster, still May, is worked on (a cell pasted, シフト表保存,
// a 前期勤務 entry, each taken or refused as the roster says, シフト表作成
// after the window) × {the window closed
// normally, while another program reads the file, while it writes it}: the
// list read back by another connection is September's throughout, and the
// reload shows September's holidays with no box when the other program
// only reads. And the reads of a file whose list holds other days than the
// period's: each writes nothing and shows the period's holidays.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <optional>
#include <ostream>

#include "app/period_pick_steps.h"
#include "conditions/unavail_window.h"
#include "support/other_writer.h"
#include "views/report_sheets.h"

namespace apptest {
namespace {

// The list as another program reads it, the file's bytes, and a roster
// cell given a shift as a user pastes it.
class HolidayListSteps : public PeriodPickSteps {
 protected:
  QStringList holidayList() const {
    return fileRows(m_folder.sampleWard(), "SELECT * FROM T_休日リスト");
  }
  QByteArray fileBytes() const {
    QFile f(m_folder.sampleWard());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("cannot read");
  }
  // Member `id`'s row of the roster grid.
  int rosterRow(int id) {
    const grid::Grid& g = sheet();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == QString::number(id)) return r;
    ADD_FAILURE() << "no row of " << id;
    return g.fixedRows();
  }
  // Member `id`'s cell of day `day` clicked in the roster window, `shift`
  // pasted with Ctrl+V (taken or refused, as the roster says).
  void pasteIntoCell(int id, int day, const QString& shift) {
    qtui::GridView* view = roster()->picSheet->flxSheet;
    view->refresh();
    const QRect rect = view->cellRect(rosterRow(id), sheet().fixedCols() + day - 1);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    m_ui->clipboard = shift;
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    qttest::settle();
  }
};

// What the user does after the pick: in the roster window while the
// settings window is open, or (a creation) from the control window once it
// is closed.
enum class AfterPick { CellPasted, Store, PrevEntry, Creation };

struct AfterPickCase {
  const char* name;
  AfterPick step;
  Close close;
};
void PrintTo(const AfterPickCase& c, std::ostream* os) { *os << c.name; }

class HolidayListAfterAPick : public HolidayListSteps,
                              public testing::WithParamInterface<AfterPickCase> {
 protected:
  void give(AfterPick step) {
    switch (step) {
      case AfterPick::CellPasted:
        return pasteIntoCell(101, 12, QStringLiteral("夜"));
      case AfterPick::Store:
        return storeFromRoster();
      case AfterPick::PrevEntry:
        // Refused as every entry is while the roster is not the file's period.
        EXPECT_FALSE(tryPrevEntry(QStringLiteral("101")));
        return;
      case AfterPick::Creation:
        return;  // the control window waits for the settings window
    }
  }
  // The colour number of day `day`'s date in the roster's header.
  static long headerColor(int day) {
    const grid::Grid& g = sheet();
    return g.foreColor(0, g.fixedCols() + day - 1);
  }
};

TEST_P(HolidayListAfterAPick, StaysTheFilesPeriodsAndTheReloadShowsItsHolidays) {
  const AfterPickCase& c = GetParam();
  prepare(WhileOpen::Nothing);
  if (HasFatalFailure()) return;
  ASSERT_NE(roster(), nullptr);
  QStringList september;
  std::optional<testsupport::OtherWriter> other;
  pickAndLeaveOpen(
      9,
      [&](settings::frm動作設定*) {
        september = holidayList();
        ASSERT_EQ(september.size(), 31);
        ASSERT_TRUE(september[0].startsWith(QStringLiteral("1|2026-09-01")))
            << september[0].toStdString();
        ASSERT_EQ(model::period().RosterMonth, 5) << "the roster shows May until the close";
        give(c.step);
        if (HasFatalFailure()) return;
        EXPECT_EQ(holidayList(), september) << "after the step, the window open";
      },
      [&](settings::frm動作設定* window) {
        m_ui->shown.clear();
        closeWindow(window, c.close, other);
      });
  // The other program holds the file until the reload after the window is over.
  other.reset();
  qttest::settle();
  m_ui->msgBoxAnswers.clear();
  const QStringList told = boxes();
  EXPECT_EQ(holidayList(), september) << "after the close";
  for (const QString& box : told) {
    EXPECT_FALSE(box.contains(QStringLiteral("休日リスト"))) << box.toStdString();
    EXPECT_FALSE(box.startsWith(QStringLiteral("エラー発生|"))) << box.toStdString();
  }
  if (c.close != Close::WhileWritten) {
    EXPECT_EQ(told, QStringList()) << "a reload only reads";
    ASSERT_EQ(model::period().RosterMonth, 9);
    for (int day : {21, 22, 23}) {
      EXPECT_EQ(model::period().DayClass[day], 1) << day;
      EXPECT_EQ(headerColor(day), headerColor(21)) << day;
    }
    EXPECT_EQ(model::period().DayClass[24], 0);
    EXPECT_NE(headerColor(24), headerColor(21)) << "a holiday is drawn as one";
  }
  if (c.step == AfterPick::Creation) {
    create();
    EXPECT_EQ(holidayList(), september) << "after the creation";
  }
}

std::vector<AfterPickCase> afterPickCases() {
  static const std::pair<const char*, AfterPick> steps[] = {{"CellPasted", AfterPick::CellPasted},
                                                            {"Store", AfterPick::Store},
                                                            {"PrevEntry", AfterPick::PrevEntry},
                                                            {"Creation", AfterPick::Creation}};
  static const std::pair<const char*, Close> closes[] = {
      {"ClosedNormally", Close::Normally},
      {"ClosedWhileRead", Close::WhileRead},
      {"ClosedWhileWritten", Close::WhileWritten}};
  static std::vector<std::string> names;
  std::vector<AfterPickCase> cases;
  names.reserve(std::size(steps) * std::size(closes));
  for (const auto& [step, s] : steps)
    for (const auto& [close, k] : closes) {
      names.push_back(std::string(step) + '_' + close);
      cases.push_back({names.back().c_str(), s, k});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, HolidayListAfterAPick, testing::ValuesIn(afterPickCases()),
                         [](const testing::TestParamInfo<AfterPickCase>& info) {
                           return std::string(info.param.name);
                         });

// A read of the period's data, as a user gives it.
enum class Read { CellPasted, ForcedRefresh, Sheets, UnavailableWindow };
struct ReadCase {
  const char* name;
  Read read;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ListOfOtherDaysRead : public HolidayListSteps,
                            public testing::WithParamInterface<ReadCase> {};

// The sample ward with May loaded, whose holiday list another program has
// written with June's days: each read classes May's days from the rules,
// 3 to 6 May holidays, and leaves the file's bytes as they were.
TEST_P(ListOfOtherDaysRead, WritesNothingAndShowsThePeriodsHolidays) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  ASSERT_NE(roster(), nullptr);
  // Written by another program while the period is loaded.
  ASSERT_EQ(fileRows(m_folder.sampleWard(),
                     "UPDATE T_休日リスト SET d = date(d, '+1 month'), 休日 = 0 RETURNING No")
                .size(),
            31);
  const QByteArray before = fileBytes();
  auto& dayClass = model::period().DayClass;
  std::fill(dayClass.begin(), dayClass.end(), 0);
  m_ui->shown.clear();
  switch (GetParam().read) {
    case Read::CellPasted:
      pasteIntoCell(101, 12, QStringLiteral("夜"));
      ASSERT_EQ(sheet().text(rosterRow(101), sheet().fixedCols() + 11), QStringLiteral("夜"));
      break;
    case Read::ForcedRefresh:
      m_window->action(app::ctl::mnu強制情報更新)->trigger();
      qttest::settle();
      break;
    case Read::Sheets:
      for (const char* name : {"frmSheet_個人別", "frmSheet_日別", "frmSheet_時間帯表"})
        ASSERT_NE(views::ShowSheetForm(QString::fromUtf8(name)), nullptr) << name;
      qttest::settle();
      break;
    case Read::UnavailableWindow:
      EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
          m_window->action(app::ctl::mnu不可勤務), [&](conditions::frm不可勤務* window) {
            EXPECT_TRUE(fileBytes() == before) << "the window's opening wrote the file";
            EXPECT_EQ(boxes(), QStringList());
            // Its close stores what it shows: a write of its own.
            QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
          }));
      qttest::settle();
      break;
  }
  if (GetParam().read != Read::UnavailableWindow) {
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_TRUE(fileBytes() == before) << "the read wrote the file";
  }
  QString classes;
  for (int d = 1; d <= 10; ++d) classes += QString::number(dayClass[d]);
  EXPECT_EQ(classes, QStringLiteral("0011110000"));
}

INSTANTIATE_TEST_SUITE_P(Reads, ListOfOtherDaysRead,
                         testing::Values(ReadCase{"CellPasted", Read::CellPasted},
                                         ReadCase{"ForcedRefresh", Read::ForcedRefresh},
                                         ReadCase{"Sheets", Read::Sheets},
                                         ReadCase{"UnavailableWindow", Read::UnavailableWindow}),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

using HolidayTableUpdate = PeriodPickSteps;

// June picked, then 祝日表アップデート of a file with 2026/06/15 in the same
// window: once it says done, the list read back holds the 15th as a
// holiday, before anything reloads.
TEST_F(HolidayTableUpdate, MakesTheListAgainBeforeItSaysDone) {
  prepare(WhileOpen::HolidayUpdate);
  if (HasFatalFailure()) return;
  QStringList listed;
  pickJuneAndLeaveOpen(
      [&](settings::frm動作設定* window) {
        give(WhileOpen::HolidayUpdate, window);
        EXPECT_TRUE(toldDone(WhileOpen::HolidayUpdate)) << boxes().join(u'\n').toStdString();
        listed = fileRows(m_folder.sampleWard(),
                          "SELECT substr(d, 1, 10), 休日, 祝日名 FROM T_休日リスト "
                          "WHERE d LIKE '2026-06-1%'");
      },
      [](settings::frm動作設定* window) {
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      });
  EXPECT_TRUE(listed.contains(QStringLiteral("2026-06-15|1|臨時休日")))
      << listed.join(u';').toStdString();
}

}  // namespace
}  // namespace apptest
