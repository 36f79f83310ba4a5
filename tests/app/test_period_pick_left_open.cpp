// 作成日・動作設定 with June picked on 日付設定 and the window left open ×
// {シフト表保存 from the roster window, an entry into 前期勤務, シフト表読込
// from a stored-months window beside it, 祝日表アップデート, a 全勤務データ
// edit, its 表示データを全て削除} × {the window closed normally; closed
// while another program holds a read of the file; closed while another
// program writes it}: the pick is the file's once its notice is shown, each
// step's write is the file's once it is told done, read back by another
// connection, and nothing else changes after; the steps on the roster
// window are refused, saying that closing the window loads June, and write
// nothing; a reload after the window that fails says that the file holds a
// period the roster does not show, and the roster is not stored until a
// load succeeds. And the pick met by
// another program at each of its reads and writes, one by one: the file's
// period is wholly May or wholly June, and one box says which.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/period_pick_steps.h"
#include "model/period_load.h"
#include "support/held_statement.h"

namespace apptest {
namespace {

struct LeftOpenCase {
  const WhileOpenRow* row;
  Close close;
};
void PrintTo(const LeftOpenCase& c, std::ostream* os) {
  *os << c.row->name << '_' << closeName(c.close);
}

// The period row of June as the pick writes it from May's: the month, its
// days and the start days kept within them.
QString juneOf(const QString& may) {
  QStringList f = may.split(u'|');
  if (f.size() != 5) return QStringLiteral("May's row: ") + may;
  f[1] = QStringLiteral("6");
  f[2] = QStringLiteral("30");
  for (int i : {3, 4}) f[i] = QString::number(std::min(f[i].toInt(), 30));
  return f.join(u'|');
}

class PeriodPickLeftOpen : public PeriodPickSteps,
                           public testing::WithParamInterface<LeftOpenCase> {};

TEST_P(PeriodPickLeftOpen, EveryWriteToldDoneStaysAndNothingElseChanges) {
  const LeftOpenCase& c = GetParam();
  const WhileOpen step = c.row->step;
  prepare(step);
  if (HasFatalFailure()) return;
  const QString may = period();
  const QString june = juneOf(may);
  QStringList daysBefore, holidaysBefore;
  std::optional<testsupport::OtherWriter> other;
  pickJuneAndLeaveOpen(
      [&](settings::frm動作設定* window) {
        // Told by its notice, the pick is the file's.
        EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")),
                  QStringList{QStringLiteral("日付変更時のご注意")});
        EXPECT_EQ(period(), june);
        EXPECT_EQ(holidayListStart(), QStringLiteral("2026-06-01"));
        daysBefore = days();
        holidaysBefore = holidays();
        give(step, window);
        if (HasFatalFailure()) return;
        // Told done, the step's write is the file's at once; the roster
        // window, not the file's period, takes nothing.
        if (refusedWhileOpen(step)) {
          EXPECT_TRUE(toldRefused()) << boxes().join(u'\n').toStdString();
        } else {
          EXPECT_TRUE(toldDone(step)) << boxes().join(u'\n').toStdString();
        }
        expectTheStepsWriteAlone(step, daysBefore, holidaysBefore, june);
        m_ui->shown.clear();
      },
      [&](settings::frm動作設定* window) { closeWindow(window, c.close, other); });
  // The other program holds the file until the reload after the window is over.
  other.reset();
  qttest::settle();
  if (HasFatalFailure()) return;
  const QStringList told = boxes();
  SCOPED_TRACE(told.join(u'\n').toStdString());
  expectTheStepsWriteAlone(step, daysBefore, holidaysBefore, june);
  const int fileMonth = step == WhileOpen::MonthLoad ? 4 : 6;
  for (const QString& box : told) {
    EXPECT_FALSE(box.contains(QStringLiteral("取り消しました"))) << "nothing told done is undone";
  }
  if (c.close == Close::WhileRead) {
    for (const QString& box : told) EXPECT_FALSE(box.contains(QStringLiteral("書き込み中")));
  }
  if (c.close != Close::WhileWritten) {
    EXPECT_EQ(model::period().RosterMonth, fileMonth);
    EXPECT_EQ(model::FilePeriodNotShown(), QString());
    return;
  }

  // The reload met the other program's write: the roster stays as shown,
  // and says that the file holds June when it shows another month.
  const int shown = model::period().RosterMonth;
  EXPECT_EQ(shown, step == WhileOpen::MonthLoad ? 4 : 5);
  ASSERT_EQ(told.filter(QStringLiteral("作成期間の変更|")).size(), 1);
  if (shown != fileMonth) {
    EXPECT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
    EXPECT_TRUE(told.filter(QStringLiteral("作成期間の変更|"))[0].contains(
        QStringLiteral("ファイルの作成期間は2026年6月になっています")));
    EXPECT_TRUE(
        roster()->frMain->lbl基準開始年月->text().contains(QStringLiteral("ファイルは2026年6月")))
        << roster()->frMain->lbl基準開始年月->text().toStdString();
  }
  // Nothing is stored until a load succeeds; 強制更新 loads the file's
  // period, and the roster may be stored again.
  const QStringList stored = days();
  EXPECT_TRUE(storeByMenu().contains(QStringLiteral("保存できません")));
  EXPECT_EQ(days(), stored);
  m_window->action(app::ctl::mnu強制情報更新)->trigger();
  qttest::settle();
  EXPECT_EQ(model::period().RosterMonth, fileMonth);
  EXPECT_EQ(model::FilePeriodNotShown(), QString());
  EXPECT_FALSE(roster()->frMain->lbl基準開始年月->text().contains(QStringLiteral("ファイルは")));
  EXPECT_FALSE(storeByMenu().contains(QStringLiteral("保存できません")));
}

std::vector<LeftOpenCase> leftOpenCases() {
  std::vector<LeftOpenCase> cases;
  for (const WhileOpenRow& row : kWhileOpen)
    for (Close close : {Close::Normally, Close::WhileRead, Close::WhileWritten})
      cases.push_back({&row, close});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, PeriodPickLeftOpen, testing::ValuesIn(leftOpenCases()),
                         [](const testing::TestParamInfo<LeftOpenCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

// The pick met by another program at its n-th read or write, each n of a
// third of the pick's statements: the file's period is May's or June's
// whole, with its holiday list, one box says which, and the tab shows what
// the file holds.
struct Third {
  int nth;  // 0, 1 or 2
};
void PrintTo(const Third& t, std::ostream* os) { *os << "Third" << t.nth + 1; }

class PeriodPickMetByAnotherProgram : public PeriodPickSteps,
                                      public testing::WithParamInterface<Third> {
 protected:
  // `month` picked from the month list of the open dates tab, `held` at its
  // n-th statement (0: none); the statements the pick ran.
  static int pick(QComboBox* month, const QString& text, int n, bool* held = nullptr) {
    testsupport::HeldAtStatement hold(db::Cn(), n);
    const int at = month->findText(text);
    month->setCurrentIndex(at);
    emit month->activated(at);
    qttest::settle();
    if (held) *held = hold.met();
    return hold.statements();
  }
};

TEST_P(PeriodPickMetByAnotherProgram, LeavesTheFileWhollyOnOneMonthAndSaysWhich) {
  prepare(WhileOpen::Nothing);
  if (HasFatalFailure()) return;
  const QString may = period();
  const QString june = juneOf(may);
  int met = 0, tried = 0;
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
        QComboBox* month = window->date->cmb月;
        ASSERT_TRUE(db::Cn().isOpen());
        // The pick's statements, counted as it goes through.
        const int statements = pick(month, QStringLiteral("6"), 0);
        ASSERT_GT(statements, 3);
        ASSERT_EQ(period(), june);
        pick(month, QStringLiteral("5"), 0);
        ASSERT_EQ(period(), may);
        const int third = GetParam().nth;
        for (int n = 1 + statements * third / 3; n <= statements * (third + 1) / 3; ++n) {
          SCOPED_TRACE("held at statement " + std::to_string(n) + " of " +
                       std::to_string(statements));
          m_ui->shown.clear();
          bool held = false;
          pick(month, QStringLiteral("6"), n, &held);
          ++tried;
          met += held ? 1 : 0;
          const QStringList titles = m_ui->titles(QStringLiteral("msgBox"));
          const QString now = period();
          if (now == june) {
            EXPECT_EQ(titles, QStringList{QStringLiteral("日付変更時のご注意")});
            EXPECT_EQ(holidayListStart(), QStringLiteral("2026-06-01"));
            EXPECT_EQ(month->currentText(), QStringLiteral("6"));
            // Back to May for the next statement, as the user picks it.
            pick(month, QStringLiteral("5"), 0);
            ASSERT_EQ(period(), may);
          } else {
            EXPECT_EQ(now, may);
            EXPECT_TRUE(held);
            ASSERT_EQ(titles, QStringList{QStringLiteral("作成期間の変更")});
            EXPECT_FALSE(
                m_ui->texts(QStringLiteral("msgBox"))[0].contains(QStringLiteral("-2147467259")))
                << m_ui->texts(QStringLiteral("msgBox"))[0].toStdString();
            EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))[0].contains(
                QStringLiteral("作成期間は2026年5月のままです")))
                << m_ui->texts(QStringLiteral("msgBox"))[0].toStdString();
            EXPECT_EQ(holidayListStart(), QStringLiteral("2026-05-01"));
            EXPECT_EQ(month->currentText(), QStringLiteral("5"));
          }
          if (HasFailure()) break;
        }
        m_ui->shown.clear();
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
  qttest::settle();
  EXPECT_GT(tried, 0);
  EXPECT_EQ(met, tried) << "the other program met the pick at every statement";
  EXPECT_EQ(model::period().RosterMonth, 5);
}

INSTANTIATE_TEST_SUITE_P(ThirdsOfThePick, PeriodPickMetByAnotherProgram,
                         testing::Values(Third{0}, Third{1}, Third{2}),
                         [](const testing::TestParamInfo<Third>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

// The pick while another program writes the file, or reads it, from
// before the pick until the user has read the box: one box says that the
// period stays May, why and what to do, with no bare error number, and the
// tab shows May as the file holds it (read again where the other program
// only reads; as before the pick where it writes, and the tab cannot be
// read).
TEST_F(PeriodPickSteps, MetByAnotherProgramIsToldInOneBoxAndTheTabShowsTheFilesMonth) {
  prepare(WhileOpen::Nothing);
  if (HasFatalFailure()) return;
  const QString may = period();
  const QString mayList = holidayListStart();
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  struct Other {
    const char* name;
    const char* sql;
    const char* why;
  };
  for (const Other& other :
       {Other{"writer", "BEGIN EXCLUSIVE", "ほかのプログラムがこのファイルに書き込み中"},
        Other{"reader", "BEGIN; SELECT count(*) FROM T_勤務表",
              "ほかのプログラムがこのファイルを読み込み中"}}) {
    SCOPED_TRACE(other.name);
    m_ui->shown.clear();
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
          QComboBox* month = window->date->cmb月;
          {
            const testsupport::OtherWriter held(m_folder.sampleWard(), other.sql);
            const int june = month->findText(QStringLiteral("6"));
            month->setCurrentIndex(june);
            emit month->activated(june);
            qttest::settle();
            // The tab shows what the file holds while the box is read.
            EXPECT_EQ(month->currentText(), QStringLiteral("5"));
            EXPECT_EQ(window->date->txt月日数->text(), QStringLiteral("31"));
          }
          const QStringList told = boxes();
          ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
          EXPECT_TRUE(told[0].startsWith(QStringLiteral("作成期間の変更|")))
              << told[0].toStdString();
          EXPECT_TRUE(told[0].contains(QStringLiteral("作成期間は2026年5月のまま")))
              << told[0].toStdString();
          EXPECT_TRUE(told[0].contains(QString::fromUtf8(other.why))) << told[0].toStdString();
          EXPECT_TRUE(told[0].contains(QStringLiteral("もう一度選んで下さい")))
              << told[0].toStdString();
          EXPECT_FALSE(told[0].contains(QStringLiteral("-2147467259"))) << told[0].toStdString();
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
    qttest::settle();
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(period(), may);
    EXPECT_EQ(holidayListStart(), mayList);
    EXPECT_EQ(model::period().RosterMonth, 5);
    EXPECT_EQ(model::FilePeriodNotShown(), QString());
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace apptest
