// The module routines: opening the program's connections, the connection
// test with the password, the shared recordset's error report, and the
// retry schedules, all on the scripted services' clock.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/command_reads.h"
#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "db/db_connections.h"
#include "db/db_password.h"
#include "db/db_recordsets.h"
#include "db_fixture.h"
#include "support/module_state.h"
#include "support/other_writer.h"

namespace {

class DbModule : public ::testing::Test {
 protected:
  void SetUp() override {
    m_f.cn().Close();
    testsupport::resetAllState();
    shell::setProgramFolder(m_f.folder());
    shell::state().DbPath = m_f.folder();
    shell::state().DbName = QStringLiteral("shift_db.mde");
  }
  void TearDown() override { testsupport::resetAllState(); }
  QString logText() const { return textfile::read(m_f.folder() + QStringLiteral("/log/log.txt")); }

  dbtest::Fixture m_f;
  ui::ScopedScriptedUi m_ui;
};

TEST_F(DbModule, CnOpenReusesOrReopens) {
  QString used;
  ASSERT_EQ(db::CnOpen(QString(), &used), 0);
  EXPECT_EQ(used, m_f.path());
  const long generation = db::Cn().generation();
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(db::Cn().generation(), generation);
  // A path given reopens, even the same file.
  ASSERT_EQ(db::CnOpen(m_f.path()), 0);
  EXPECT_EQ(db::Cn().generation(), generation + 1);
  EXPECT_EQ(db::CnOpen(m_f.folder() + QStringLiteral("/none.mde")), -1);
  EXPECT_FALSE(db::Cn().isOpen());
}

TEST_F(DbModule, EveryModeOpensTheFile) {
  for (const char* mode : {"AUTO", "Jet", "access", "odbc"}) {
    db::CnCloseAll();
    shell::state().DbDriver = QString::fromUtf8(mode);
    EXPECT_EQ(db::CnOpen(), 0) << mode;
  }
  db::Connection own;
  EXPECT_EQ(db::CnOpenObj(own, m_f.path()), 0);
  EXPECT_EQ(db::CnOpenBase(m_f.path()), 0);
  db::CnCloseAll();
  EXPECT_FALSE(db::Cn().isOpen() || db::CnBase().isOpen());
}

TEST_F(DbModule, ConnectionTestWithAndWithoutPassword) {
  EXPECT_EQ(db::GetDsn(), QStringLiteral("DSN=;DriverId=25;"));
  EXPECT_EQ(db::CnOpenCheck(m_f.path(), QStringLiteral("any")), QString());
  EXPECT_EQ(db::DsnName(), QStringLiteral("MS Access Database"));
  {
    db::Connection c;
    ASSERT_TRUE(c.Open(m_f.path()));
    ASSERT_TRUE(db::setDbPassword(c, QStringLiteral("secret")));
  }
  EXPECT_EQ(db::CnOpenCheck(m_f.path(), QStringLiteral("secret")), QString());
  EXPECT_EQ(db::DsnName(), QStringLiteral("AccessDb32"));
  EXPECT_EQ(db::CnOpenCheck(m_f.path(), QStringLiteral("wrong")), db::kWrongPasswordText);
  EXPECT_FALSE(db::Cn().isOpen());
  EXPECT_FALSE(db::CnOpenCheck(m_f.folder() + QStringLiteral("/none.mde"), QString()).isEmpty());
}

TEST_F(DbModule, OnlyTheFirstFailedOpenShowsTheBoxButEveryOneIsReported) {
  EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_無い"), -1), -1);
  EXPECT_EQ(db::OpenErr(), -1);
  ASSERT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  EXPECT_EQ(m_ui->shown.back().title, QStringLiteral("テーブル／クエリオープンエラー"));
  EXPECT_EQ(m_ui->shown.back().style, ui::vbOKOnly | ui::vbSystemModal);
  EXPECT_TRUE(m_ui->shown.back().text.startsWith(QStringLiteral("-2147217865  ")));
  EXPECT_TRUE(m_ui->shown.back().text.endsWith(QStringLiteral(
      "\r\n\r\nテーブル／クエリのオープンに失敗しました。\r\n\r\nSQL = select * from T_無い")));
  // The second failure shows nothing, yet the failed load is not taken for a success.
  EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_無い2"), -1), -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  EXPECT_EQ(db::OpenErr(), -1);
  EXPECT_TRUE(logText().contains(QStringLiteral("T_無い2")));
  EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_名簿"), -1), 0);
  EXPECT_EQ(db::OpenErr(), 0);
  EXPECT_EQ(db::Rs().RecordCount(), 4);
}

TEST_F(DbModule, AQuietFirstFailureSuppressesLaterBoxes) {
  EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_無い"), -1, QString(), 0, -1), -1);
  EXPECT_EQ(db::OpenErr(), 0);
  EXPECT_EQ(db::OpenErrShown(), -1);
  EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_無い"), -1), -1);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
  EXPECT_EQ(db::OpenErr(), -1);
}

TEST_F(DbModule, PrivateRecordsetsShowEveryFailure) {
  db::Recordset own;
  ASSERT_EQ(db::RsOpenObj(own, QStringLiteral("select * from T_名簿"), -1), 0);
  // An open recordset is closed and opened on the new query.
  ASSERT_EQ(db::RsOpenObj(own, QStringLiteral("select * from T_勤務表"), -1), 0);
  EXPECT_EQ(own.RecordCount(), 13);
  EXPECT_EQ(db::RsOpenObj(own, QStringLiteral("select * from T_無い"), -1), -1);
  EXPECT_EQ(db::RsOpenObj(own, QStringLiteral("select * from T_無い"), -1), -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 2);
  EXPECT_EQ(db::OpenErrShown(), 0);
  EXPECT_EQ(db::RsOpenBase(QStringLiteral("select * from T_無い"), -1, m_f.path()), -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 3);
}

// Once another program's hold made a read of a command fail, the
// command's own box tells it in words with what to do: neither a recordset
// of the caller's nor the first failure of the run shows a box of its own
// with the error's number and SQL text. Outside a command, or for a file
// that lacks the table, every box is shown as ever (above).
TEST_F(DbModule, AHeldFileLeavesTheOpenErrorBoxesToTheCommandsBox) {
  ASSERT_EQ(db::CnOpen(), 0);
  const common::CommandRead command;
  {
    testsupport::OtherWriter other(m_f.path(), "BEGIN EXCLUSIVE");
    sqlite3_busy_timeout(db::Cn().handle(), 1);
    db::Recordset own;
    EXPECT_EQ(db::RsOpenObj(own, QStringLiteral("select * from T_名簿"), -1), -1);
    EXPECT_EQ(db::RsOpen(QStringLiteral("select * from T_勤務表"), -1), -1);
    EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
    EXPECT_EQ(db::OpenErr(), -1);
  }
  sqlite3_busy_timeout(db::Cn().handle(), db::kBusyTimeoutMs);
  EXPECT_TRUE(command.untoldText().contains(QStringLiteral("T_名簿")));
  EXPECT_TRUE(command.untoldText().contains(QStringLiteral("T_勤務表")));
}

TEST_F(DbModule, AddNewRetrySucceedingAtTheThirdTry) {
  ASSERT_EQ(db::RsOpen(QStringLiteral("select * from T_Work_予定休み数"), 0), 0);
  db::Recordset& rs = db::Rs();
  ASSERT_TRUE(rs.AddNew());
  rs[QStringLiteral("Id")] = 101;  // a duplicate key: storing it fails
  int failures = 0;
  m_ui->onDoEvents = [&] {
    if (++failures == 2) rs[QStringLiteral("Id")] = 150;
  };
  EXPECT_EQ(db::RsAddNewRetry(rs), 2);
  EXPECT_EQ(m_ui->clockMs, 20);
}

TEST_F(DbModule, RetriesWaitTheirSchedule) {
  ASSERT_EQ(db::RsOpen(QStringLiteral("select * from T_Work_予定休み数"), 0), 0);
  ASSERT_TRUE(db::Rs().MoveLast());
  ASSERT_TRUE(db::Rs().MoveNext());
  db::RsMoveNextRetry();
  EXPECT_EQ(m_ui->clockMs, 10230);

  m_ui->clockMs = 0;
  shell::state().StopFlag = -1;
  db::RsMoveNextRetry();
  EXPECT_EQ(m_ui->clockMs, 100);
  shell::state().StopFlag = 0;

  m_ui->clockMs = 0;
  db::Recordset& rs = db::Rs();
  ASSERT_TRUE(rs.MoveFirst());
  rs[QStringLiteral("Id")] = 103;  // duplicate key: every update fails
  db::RsUpdateRetry(rs);
  EXPECT_EQ(m_ui->clockMs, 310);
  EXPECT_EQ(rs.EditMode(), db::adEditInProgress);
}

TEST_F(DbModule, BaseUpdateWarnsWhenEveryTryFails) {
  ASSERT_EQ(db::RsOpenBase(QStringLiteral("select * from T_Work_予定休み数"), 0, m_f.path()), 0);
  db::Recordset& rs = db::RsBase();
  rs[QStringLiteral("Id")] = 103;
  db::RsUpdateBaseRetry(rs);
  EXPECT_EQ(m_ui->clockMs, 10230);
  const QStringList shown = m_ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("DB更新失敗 Rs.Update")));
  EXPECT_TRUE(logText().contains(QStringLiteral("DB更新失敗 Rs.Update")));
  rs[QStringLiteral("Id")] = 120;
  EXPECT_EQ(db::TryUpdateBase(rs), -1);
}

}  // namespace
