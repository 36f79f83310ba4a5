// A member deleted in the maintenance window's table viewer: once the
// window has closed, the roster window shows every other member's cells on
// that member's own row, and storing the roster stores them so.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "common/shell_state.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

using MemberTableEdits = apptest::MarkedRoster;

TEST_F(MemberTableEdits, AMemberDeletedInTheTableViewerLeavesTheOthersTheirCells) {
  const QHash<QString, QStringList> before = rosterById();
  ASSERT_TRUE(before.contains("102"));
  m_ui->msgBoxAnswers = {ui::vbOK};  // the delete question
  qttest::whenShown<settings::frm保守>([](settings::frm保守* maintenance) {
    // T_名簿 lists 102 second.
    settingstest::inTableViewer(*maintenance, "T_名簿", [](qtui::TableEditorWindow* viewer) {
      settingstest::deleteRowsByHeaders(viewer, {1});
    });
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

}  // namespace
