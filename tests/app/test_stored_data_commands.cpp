// The commands that show the stored data beside a roster not yet stored:
// the tally and the user's own queries. Their save question answered No
// leaves the roster on the screen and unsaved (a query then runs nothing),
// so that closing still asks for it and can store it.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/qt_test_support.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/period_store.h"
#include "reports/tally_window.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

class StoredDataCommands : public apptest::MarkedRoster {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    if (HasFatalFailure()) return;
    common::setEndProgramHook([this](int code) { ends << code; });
    model::MarkRosterUnsaved();
    m_roster = rosterById();
    m_file = shell::state().DbPath + u'/' + shell::state().DbName;
    m_before = storedApril(m_file, "101");
    m_ui->shown.clear();
  }
  void TearDown() override {
    common::setEndProgramHook({});
    MarkedRoster::TearDown();
  }
  // 閉じる answered Yes, the month added and the storing reported.
  void closeAndStore() {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK};
    w->click(ctl::cmd閉じる);
  }
  // The roster stays as shown and unsaved, the month as stored before;
  // closing then asks and stores it.
  void expectKeptAndStoredAtClosing() {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
    EXPECT_EQ(storedApril(m_file, "101"), m_before);
    closeAndStore();
    EXPECT_EQ(m_ui->titles("msgBox"), (QStringList{"保存確認", "確認", "保存"}));
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_EQ(storedApril(m_file, "101"), shiftNumbers(m_roster.value("101")));
  }

  QHash<QString, QStringList> m_roster;
  QString m_file;
  QString m_before;
  QList<int> ends;
};

TEST_F(StoredDataCommands, NoBeforeTheTallyKeepsTheRosterUnsaved) {
  bool opened = false;
  qttest::whenShown<reports::frm集計>([&opened](reports::frm集計* tally) {
    opened = true;
    QTest::mouseClick(tally->cmdClose[0], Qt::LeftButton);
  });
  m_ui->msgBoxAnswers = {ui::vbNo};
  w->action(ctl::mnu集計表)->trigger();
  qttest::settle();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"保存確認"});
  EXPECT_TRUE(opened) << "the tally shows the stored data";
  expectKeptAndStoredAtClosing();
}

TEST_F(StoredDataCommands, NoBeforeACustomQueryRunsNothingAndKeepsTheRosterUnsaved) {
  db::SetDt(db::keys::T_基本設定::CustomName_1, QStringLiteral("人数"));
  db::SetDt(db::keys::T_基本設定::CustomQuery_1, QStringLiteral("SELECT COUNT(*) FROM T_名簿"));
  w->SetCustomMenu();
  apptest::CsvWindows windows;
  m_ui->msgBoxAnswers = {ui::vbNo};
  w->action(ctl::mnuCustomQuery, 0)->trigger();
  qttest::settle();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"保存確認"});
  EXPECT_EQ(windows.texts, QStringList());
  expectKeptAndStoredAtClosing();
}

}  // namespace
