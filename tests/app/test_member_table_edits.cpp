// A member deleted in the maintenance window's table viewer, or missing from
// a member table imported there: once the window has closed, the roster
// window shows every other member's cells on that member's own row, and
// storing the roster stores them so.

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "common/lock_file.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

class MemberTableEdits : public apptest::MarkedRoster {
 protected:
  // Opens the maintenance window from the control window, runs `change` in
  // it and closes it; the roster window then shows the members without 102,
  // each with the cells it had, and stores them so.
  void expectMember102GoneAndTheOthersKeptBy(std::function<void(settings::frm保守*)> change) {
    const QHash<QString, QStringList> before = rosterById();
    ASSERT_TRUE(before.contains("102"));
    qttest::whenShown<settings::frm保守>([change](settings::frm保守* maintenance) {
      change(maintenance);
      QPushButton* close = maintenance->cmdClose[0];
      QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    });
    w->action(ctl::mnu保守タブ, 2)->trigger();
    qttest::settle();

    ASSERT_EQ(rows("SELECT count(*) FROM T_名簿 WHERE ID = 102"), QStringList{"0"});
    const QHash<QString, QStringList> after = rosterById();
    EXPECT_EQ(after.size(), before.size() - 1);
    for (auto it = after.begin(); it != after.end(); ++it)
      EXPECT_EQ(it.value(), before.value(it.key())) << "member " << it.key().toStdString();

    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the storing's question and its report
    w->action(ctl::mnuシフト表保存)->trigger();
    const QString base = shell::state().DbPath + u'/' + shell::state().DbName;
    for (auto it = after.begin(); it != after.end(); ++it)
      EXPECT_EQ(storedApril(base, it.key()), shiftNumbers(before.value(it.key())))
          << "member " << it.key().toStdString();
  }
};

TEST_F(MemberTableEdits, AMemberDeletedInTheTableViewerLeavesTheOthersTheirCells) {
  m_ui->msgBoxAnswers = {ui::vbOK};  // the delete question
  expectMember102GoneAndTheOthersKeptBy([](settings::frm保守* maintenance) {
    // T_名簿 lists 102 second.
    settingstest::inTableViewer(*maintenance, "T_名簿", [](qtui::TableEditorWindow* viewer) {
      settingstest::deleteRowsByHeaders(viewer, {1});
    });
  });
}

TEST_F(MemberTableEdits, AMemberTableImportedWithoutAMemberLeavesTheOthersTheirCells) {
  const QString source = m_dir.path() + QStringLiteral("/other/源.mde");
  ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/other")));
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::Cn().backupTo(source));
  {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(source));
    ASSERT_TRUE(cn.runNative(QStringLiteral("DELETE FROM T_名簿 WHERE ID = 102")));
  }
  db::lockfile::releaseUnused();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the import's question and its report
  expectMember102GoneAndTheOthersKeptBy([source](settings::frm保守* maintenance) {
    maintenance->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    settingstest::importTable(*maintenance, "T_名簿");
  });
}

}  // namespace
