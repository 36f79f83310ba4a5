// The script-function test window (スクリプト関数デバッグ), left open beside
// the roster window on the sample ward with May and June stored and May
// shown, while every change a user makes is made: a creation, a hand edit,
// a store, a candidate restored, a 前期勤務 update, June deleted, June
// deleted and April loaded, another file, the program started again (the
// window opened again after it). 前日勤務(1) on the first day and 必要人数
// of 夜 on the 3rd, asked as a user asks, answer what they answer after
// 強制情報更新: a store leaves the previous period and the head counts
// wiped, and the window loads them again before it answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/beside_steps.h"
#include "common/member_lookup.h"
#include "views/script_function_bench.h"

namespace {

using apptest::Beside;
namespace ctl = app::ctl;

class JudgingWindowLoaded : public apptest::BesideChanges,
                            public testing::WithParamInterface<apptest::BesideCase> {
 protected:
  void TearDown() override {
    if (m_bench) m_bench->close();
    BesideChanges::TearDown();
  }

  void openBench() {
    m_window->action(ctl::mnuDebug_ScriptFunction1)->trigger();
    qttest::settle();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* found = dynamic_cast<views::frmスクリプト関数デバッグ*>(w);
          found && found->isVisible())
        m_bench = found;
    ASSERT_TRUE(m_bench);
    // The lists chosen by hand, not from the roster's cell.
    if (m_bench->chkAuto->isChecked()) QTest::mouseClick(m_bench->chkAuto, Qt::LeftButton);
  }

  // `call` typed into the function box for member `id` on the first day,
  // 実行: what the window answers.
  QString answer(const QString& id, const QString& call) {
    if (!m_bench) return QStringLiteral("no window");
    const int row = common::GetMemberRowFromId(id.toInt());
    qttest::pickFromList(m_bench->cmbInConst[0],
                         QStringLiteral("%1:\t%2").arg(id, common::GetMemberNameFromRow(row)));
    qttest::pickFromList(m_bench->cmbInConst[1], m_bench->cmbInConst[1]->itemText(0));
    qttest::pickFromList(m_bench->cmbInConst[2], m_bench->cmbInConst[2]->itemText(1));
    QLineEdit* box = m_bench->txtInFunc;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : call)
      if (c.unicode() < 0x80)
        QTest::keyClick(box, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    m_bench->txtOut->clear();
    QTest::mouseClick(m_bench->cmdGo, Qt::LeftButton);
    qttest::settle();
    return m_bench->txtOut->text();
  }
  QStringList answers(const QString& id) {
    return {answer(id, QStringLiteral("前日勤務(1)")), answer(id, QStringLiteral("必要人数(4,3)"))};
  }

  QPointer<views::frmスクリプト関数デバッグ> m_bench;
};

TEST_P(JudgingWindowLoaded, AnswersAsAfterAForcedRefresh) {
  const Beside change = GetParam().change;
  prepareMonths();
  if (HasFatalFailure()) return;
  if (change == Beside::Restore) prepareCandidates();
  if (HasFatalFailure()) return;
  // A member who works on the last day of April.
  const QString id =
      rows(QStringLiteral("SELECT ID FROM T_勤務表 WHERE 日付 = #2026/04/30# AND 勤務No > 0 "
                          "ORDER BY ID"))
          .value(0);
  ASSERT_FALSE(id.isEmpty());
  openBench();
  if (HasFatalFailure()) return;
  ASSERT_EQ(answers(id).value(1), QStringLiteral("2")) << "May's head count of 夜 on the 3rd";

  make(change);
  if (HasFatalFailure()) return;
  qttest::settle();
  if (change == Beside::Start) openBench();
  if (HasFatalFailure()) return;
  m_ui->shown.clear();
  const QStringList given = answers(id);
  m_window->action(ctl::mnu強制情報更新)->trigger();
  qttest::settle();
  const QStringList refreshed = answers(id);
  EXPECT_EQ(given, refreshed) << "前日勤務(1), 必要人数(4,3)";
  if (change != Beside::MonthLoaded) {
    EXPECT_NE(given.value(0), QStringLiteral("0")) << "April's last day is a working day";
    EXPECT_NE(given.value(1), QStringLiteral("0"));
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, JudgingWindowLoaded, testing::ValuesIn(apptest::kEveryChange),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
