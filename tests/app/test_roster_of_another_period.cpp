// The roster shown takes work only while it is the file's period. June
// picked on 日付設定 with the window left open, then {a cell edit (a click,
// 夜 pasted with ctrl+v), シフト表保存 from the roster, a 前期勤務 entry,
// シフト表作成} × {閉じる normally, under another program's read, under its
// write}: while the window is open each is refused with one box that says
// why and how to go on, nothing is written, and nothing typed is lost
// without a word; after a reload that failed each is refused again naming
// 強制更新 and シフト表読込, and 強制更新 loads the file's period, after
// which the work is taken. And every command of the control window after
// such a failed reload: refused with the way on, or free of the roster.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QtTest/QTest>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/period_pick_steps.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "model/period_load.h"

namespace apptest {
namespace {

enum class Work { Edit, Store, PrevEntry, Creation };

struct WorkCase {
  Work work;
  Close close;
};
const char* workName(Work w) {
  switch (w) {
    case Work::Edit:
      return "CellEdit";
    case Work::Store:
      return "Store";
    case Work::PrevEntry:
      return "PrevEntry";
    case Work::Creation:
      return "Creation";
  }
  return "";
}
void PrintTo(const WorkCase& c, std::ostream* os) {
  *os << workName(c.work) << '_' << closeName(c.close);
}

class RosterOfAnotherPeriod : public PeriodPickSteps, public testing::WithParamInterface<WorkCase> {
 protected:
  // The roster cell of member `id` on `day`: its place in the roster view.
  QPoint cellAt(int id, int day) {
    qtui::GridView* view = roster()->picSheet->flxSheet;
    view->refresh();
    const grid::Grid& g = sheet();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == QString::number(id))
        return view->cellRect(r, g.fixedCols() + day - 1).center();
    ADD_FAILURE() << "no row of " << id;
    return {};
  }

  static QString cellOf(int id, int day) {
    const grid::Grid& g = sheet();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == QString::number(id)) return g.text(r, g.fixedCols() + day - 1);
    return QStringLiteral("no row of %1").arg(id);
  }

  // 夜, or 早 where the cell shows 夜 already: a paste that changes it.
  QString pastedShift() {
    m_pasted = cellOf(101, 12) == u"夜" ? QStringLiteral("早") : QStringLiteral("夜");
    return m_pasted;
  }
  QString m_pasted;

  // The work as the user gives it: whether a picker window came up.
  bool give(Work work) {
    bool pickerShown = false;
    switch (work) {
      case Work::Edit: {
        qtui::GridView* view = roster()->picSheet->flxSheet;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellAt(101, 12));
        m_ui->clipboard = pastedShift();
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        break;
      }
      case Work::Store:
        storeFromRoster();
        break;
      case Work::PrevEntry:
        pickerShown = tryPrevEntry(QStringLiteral("101"));
        break;
      case Work::Creation:
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
        QTest::mouseClick(m_window->button(app::ctl::cmd勤務表作成), Qt::LeftButton);
        break;
    }
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    return pickerShown;
  }

  // The work was refused: one box that says why, and how to go on, while
  // the roster, 前期勤務 and the file stay as they were.
  void expectRefused(const QStringList& cellsBefore, const QStringList& pastBefore,
                     const QStringList& daysBefore, bool pickerShown, const QString& wayOn) {
    const QStringList told = boxes();
    SCOPED_TRACE(told.join(u'\n').toStdString());
    EXPECT_FALSE(pickerShown) << "no shift is asked for where none is taken";
    EXPECT_EQ(dayCells(), cellsBefore);
    EXPECT_EQ(pastCells(), pastBefore);
    EXPECT_EQ(days(), daysBefore);
    EXPECT_EQ(shell::state().ShiftUnsaved, 0);
    EXPECT_FALSE(roster()->picMain->cmd先月データ保存->isEnabled());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("ファイルの作成期間")));
    EXPECT_TRUE(told[0].contains(QStringLiteral("2026年6月")));
    EXPECT_TRUE(told[0].contains(wayOn));
  }
};

const QString kCloseTheWindow = QStringLiteral("「作成日・動作設定」の画面を閉じると");

TEST_P(RosterOfAnotherPeriod, TakesNoWorkUntilTheFilesPeriodIsLoaded) {
  const WorkCase& c = GetParam();
  prepare(WhileOpen::Nothing);
  if (HasFatalFailure()) return;
  ASSERT_NE(roster(), nullptr);
  const QStringList cellsBefore = dayCells();
  const QStringList pastBefore = pastCells();
  const QStringList daysBefore = days();
  std::optional<testsupport::OtherWriter> other;
  pickJuneAndLeaveOpen(
      [&](settings::frm動作設定*) {
        ASSERT_EQ(m_ui->titles(QStringLiteral("msgBox")),
                  QStringList{QStringLiteral("日付変更時のご注意")});
        m_ui->shown.clear();
        // The roster says that it is not the file's period.
        EXPECT_TRUE(roster()->frMain->lbl基準開始年月->text().contains(
            QStringLiteral("ファイルは2026年6月")))
            << roster()->frMain->lbl基準開始年月->text().toStdString();
        const bool picker = give(c.work);
        if (c.work == Work::Creation) {
          // The control window waits for the settings window: nothing runs.
          EXPECT_EQ(boxes(), QStringList());
          EXPECT_EQ(dayCells(), cellsBefore);
          EXPECT_EQ(days(), daysBefore);
        } else {
          expectRefused(cellsBefore, pastBefore, daysBefore, picker, kCloseTheWindow);
        }
        // The pick's holiday list stands: nothing wrote another month's.
        EXPECT_EQ(holidayListStart(), QStringLiteral("2026-06-01"));
        m_ui->shown.clear();
      },
      [&](settings::frm動作設定* window) {
        holdForClose(c.close, other);
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      });
  other.reset();
  qttest::settle();
  if (HasFatalFailure()) return;
  const QStringList told = boxes();
  SCOPED_TRACE(told.join(u'\n').toStdString());
  for (const QString& box : told) EXPECT_FALSE(box.contains(QStringLiteral("取り消しました")));
  EXPECT_EQ(days(), daysBefore);
  if (c.close != Close::WhileWritten) {
    EXPECT_EQ(model::period().RosterMonth, 6);
    EXPECT_EQ(model::FilePeriodNotShown(), QString());
    return;
  }

  // The reload met the other program's write: May stays shown, not the
  // file's period, and takes no work; the boxes name the ways on.
  ASSERT_EQ(model::period().RosterMonth, 5);
  ASSERT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
  for (const QString& box : told)
    EXPECT_FALSE(box.contains(QStringLiteral("表示中のシフト表をそのままにして")))
        << "強制更新 loads June's own days";
  const QStringList mayShown = dayCells();
  const bool picker = give(c.work);
  expectRefused(mayShown, pastCells(), daysBefore, picker, QStringLiteral("［強制更新］"));
  if (HasFatalFailure()) return;

  // 強制更新 loads June: the roster is the file's period and takes the work.
  m_window->action(app::ctl::mnu強制情報更新)->trigger();
  qttest::settle();
  ASSERT_EQ(model::period().RosterMonth, 6);
  ASSERT_EQ(model::FilePeriodNotShown(), QString());
  EXPECT_FALSE(roster()->frMain->lbl基準開始年月->text().contains(QStringLiteral("ファイルは")));
  m_ui->shown.clear();
  const QStringList juneShown = dayCells();
  give(c.work);
  const QStringList after = boxes();
  switch (c.work) {
    case Work::Edit:
      EXPECT_EQ(cellOf(101, 12), m_pasted) << after.join(u'\n').toStdString();
      break;
    case Work::Store:
      EXPECT_TRUE(after.filter(QStringLiteral("保存完了！")).size() == 1)
          << after.join(u'\n').toStdString();
      break;
    case Work::PrevEntry:
      EXPECT_TRUE(roster()->picMain->cmd先月データ保存->isEnabled())
          << after.join(u'\n').toStdString();
      break;
    case Work::Creation:
      EXPECT_NE(dayCells(), juneShown) << after.join(u'\n').toStdString();
      break;
  }
}

std::vector<WorkCase> workCases() {
  std::vector<WorkCase> cases;
  for (Work w : {Work::Edit, Work::Store, Work::PrevEntry, Work::Creation})
    for (Close close : {Close::Normally, Close::WhileRead, Close::WhileWritten})
      cases.push_back({w, close});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Works, RosterOfAnotherPeriod, testing::ValuesIn(workCases()),
                         [](const testing::TestParamInfo<WorkCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

// A month loaded beside the settings window after the first pick is the
// file's period, and takes edits; a second pick in the same window asks
// about them before the month changes again, and はい stores them under
// their own month.
TEST_F(RosterOfAnotherPeriod, ASecondPickAsksAboutTheRosterEditedSinceTheFirst) {
  prepare(WhileOpen::MonthLoad);
  if (HasFatalFailure()) return;
  pickJuneAndLeaveOpen(
      [&](settings::frm動作設定* window) {
        loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/04/01"));
        ASSERT_EQ(model::period().RosterMonth, 4);
        ASSERT_EQ(model::FilePeriodNotShown(), QString());
        m_ui->shown.clear();
        give(Work::Edit);
        ASSERT_EQ(boxes(), QStringList());
        ASSERT_EQ(cellOf(101, 12), m_pasted);
        // July picked: the April edit is asked about, はい stores it.
        m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK};
        QComboBox* month = window->date->cmb月;
        const int july = month->findText(QStringLiteral("7"));
        month->setCurrentIndex(july);
        emit month->activated(july);
        qttest::settle();
        m_ui->msgBoxAnswers.clear();
        const QStringList titles = m_ui->titles(QStringLiteral("msgBox"));
        EXPECT_EQ(titles.value(0), QStringLiteral("保存確認")) << titles.join(u' ').toStdString();
        EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")));
        EXPECT_EQ(titles.value(titles.size() - 1), QStringLiteral("日付変更時のご注意"));
        const QString stored =
            QStringLiteral("101|2026-04-12|%1|").arg(common::GetShiftNoFromAbbr(m_pasted));
        EXPECT_EQ(days().filter(stored).size(), 1) << stored.toStdString();
        m_ui->shown.clear();
      },
      [&](settings::frm動作設定* window) {
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      });
  EXPECT_EQ(model::period().RosterMonth, 7);
  EXPECT_EQ(model::FilePeriodNotShown(), QString());
}

}  // namespace
}  // namespace apptest
