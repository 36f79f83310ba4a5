// A member deleted in the maintenance window's table viewer, or missing from
// a member table imported there: once the window has closed, the roster
// window shows every other member's cells on that member's own row, and
// storing the roster stores them so. A stored month loaded after all tables
// were imported brings none of the replaced ward's members back.

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/roster_files.h"
#include "common/lock_file.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/month_snapshots.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

class MemberTableEdits : public apptest::MarkedRoster {
 protected:
  // A copy of the open database as a second roster file, without member
  // 102 and with `sqls` run on it; its path.
  QString sourceWithout102(const QStringList& sqls = {}) {
    return sourceCopy(QStringList{QStringLiteral("DELETE FROM T_名簿 WHERE ID = 102")} + sqls);
  }
  // Every stored roster row of the database file, in order.
  static QString storedRows(const QString& path) {
    return db::PeekText(path,
                        "SELECT group_concat(r, ';') FROM (SELECT ID || ',' || 日付 || ',' || "
                        "勤務No AS r FROM T_勤務表 ORDER BY ID, 日付)")
        .value_or("<unreadable>");
  }
  // When the maintenance window opens: 全てインポート clicked with `source`
  // chosen, then the window closed.
  void importAllTablesFrom(const QString& source) {
    qttest::whenShown<settings::frm保守>([source](settings::frm保守* maintenance) {
      maintenance->chooseFile = [source](const QString&, const QString&, int, int) {
        return source;
      };
      QPushButton* all = maintenance->cmd全てインポート;
      QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
      QPushButton* close = maintenance->cmdClose[0];
      QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    });
  }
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
  const QString source = sourceWithout102();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the import's question and its report
  expectMember102GoneAndTheOthersKeptBy([source](settings::frm保守* maintenance) {
    maintenance->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
    settingstest::importTable(*maintenance, "T_名簿");
  });
}

// All tables imported from a file whose members differ: the roster window
// reads the period again as when the file is opened, so no row shows the
// cells of the member that stood there before, and the stored roster is the
// source's when the window has closed.
TEST_F(MemberTableEdits, AllTablesImportedShowThePeriodAsOpenedWithNoCellOnAnotherMember) {
  const QString source = sourceWithout102(
      {QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2024-04-01', 2), "
                      "(103, '2024-04-02', 1)")});
  const QString sourceRoster = storedRows(source);
  const QHash<QString, QStringList> before = rosterById();
  importAllTablesFrom(source);
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the import's question and its report
  w->action(ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  EXPECT_EQ(m_ui->texts("msgBox").last(), QStringLiteral("インポート完了"));
  qttest::saveShot(qttest::screenShot(), "all_tables_import_roster");

  const QHash<QString, QStringList> after = rosterById();
  EXPECT_FALSE(after.contains("102"));
  EXPECT_EQ(after.size(), before.size() - 1);
  for (auto it = after.begin(); it != after.end(); ++it)
    for (auto other = before.begin(); other != before.end(); ++other)
      if (other.key() != it.key()) {
        EXPECT_NE(it.value(), other.value())
            << "member " << it.key().toStdString() << " shows " << other.key().toStdString();
      }
  const QString base = shell::state().DbPath + u'/' + shell::state().DbName;
  EXPECT_EQ(storedRows(base), sourceRoster);
  // What opening the file shows.
  ASSERT_TRUE(app::ChangeDb(shell::state().DbPath, shell::state().DbName));
  EXPECT_EQ(rosterById(), after);
}

// An unsaved roster before 全てインポート: the save question comes first, and
// Cancel there imports nothing and leaves the roster shown and unsaved.
TEST_F(MemberTableEdits, AllTablesImportAsksAboutAnUnsavedRosterAndCancelImportsNothing) {
  const QString source = sourceWithout102();
  const QString base = shell::state().DbPath + u'/' + shell::state().DbName;
  const QString storedBefore = storedRows(base);
  const QHash<QString, QStringList> before = rosterById();
  shell::state().ShiftUnsaved = -1;
  importAllTablesFrom(source);
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbCancel};  // the import's question, the save question
  w->action(ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();

  EXPECT_EQ(m_ui->titles("msgBox").last(), QStringLiteral("保存確認"));
  EXPECT_EQ(storedRows(base), storedBefore);
  EXPECT_EQ(rosterById(), before);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  const QStringList members =
      db::PeekText(base, "SELECT group_concat(ID) FROM T_名簿").value_or("").split(u',');
  EXPECT_TRUE(members.contains("102"));
}

// A stored month loaded after 全てインポート: March stored in the open
// database with its conditions, the source without member 102, keeping its
// own March (101 renamed and given other planned days off there) or none.
struct StoredMonthCase {
  const char* name;
  bool sourceKeepsMarch;
};
void PrintTo(const StoredMonthCase& c, std::ostream* os) { *os << c.name; }

class StoredMonthAfterImport : public MemberTableEdits,
                               public ::testing::WithParamInterface<StoredMonthCase> {};

// The month loads with the members and conditions it was stored with in the
// file imported, else with the imported ones: never with the replaced ward's.
TEST_P(StoredMonthAfterImport, LoadsTheConditionsOfTheFileImported) {
  const bool keeps = GetParam().sourceKeepsMarch;
  keepMarchConditions();
  if (HasFatalFailure()) return;
  QStringList march;
  if (keeps) {
    march << QStringLiteral("DELETE FROM [202403_T_名簿] WHERE ID = 102")
          << QStringLiteral("UPDATE [202403_T_名簿] SET 氏名 = '源' WHERE ID = 101")
          << QStringLiteral("UPDATE [202403_T_Work_予定休み数] SET 予定休み数 = 17 WHERE Id = 101");
  } else {
    for (const QString& entry : db::GetCondTableList())
      if (!entry.isEmpty())
        march << QStringLiteral("DROP TABLE [202403_%1]").arg(entry.section(u',', 0, 0));
  }
  const QString source = sourceWithout102(march);
  const QString prefix = keeps ? QStringLiteral("202403_") : QString();
  const auto members = [](const QString& file, const QString& prefix) {
    return db::PeekText(file, "SELECT group_concat(ID || 氏名, ',') FROM (SELECT * FROM [" +
                                  prefix + "T_名簿] ORDER BY ID)")
        .value_or("<unreadable>")
        .toStdString();
  };
  const auto daysOff = [](const QString& file, const QString& prefix) {
    return db::PeekText(file,
                        "SELECT group_concat(Id || ':' || 予定休み数, ',') FROM (SELECT * "
                        "FROM [" +
                            prefix + "T_Work_予定休み数] ORDER BY Id)")
        .value_or("<unreadable>")
        .toStdString();
  };
  const auto snapshots = [](const QString& file) {
    return db::PeekText(file,
                        "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                        "sqlite_master WHERE name LIKE '2024%' ORDER BY name)")
        .value_or("<unreadable>")
        .toStdString();
  };
  importAllTablesFrom(source);
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};  // the import's question and its report
  w->action(ctl::mnu保守タブ, 2)->trigger();
  qttest::settle();
  ASSERT_EQ(m_ui->texts("msgBox").last(), QStringLiteral("インポート完了"));
  const QString base = shell::state().DbPath + u'/' + shell::state().DbName;
  EXPECT_EQ(snapshots(base), snapshots(source));

  m_ui->msgBoxAnswers = {ui::vbOK};  // without March's conditions: that they stay
  apptest::loadStoredMonth(*w, "2024/03/01");

  EXPECT_EQ(model::period().RosterMonth, 3);
  EXPECT_EQ(members(base, {}), members(source, prefix));
  EXPECT_EQ(daysOff(base, {}), daysOff(source, prefix));
  EXPECT_FALSE(rosterById().contains("102"));
  EXPECT_EQ(m_ui->titles("msgBox").contains("保存データなし"), !keeps);
}

INSTANTIATE_TEST_SUITE_P(Sources, StoredMonthAfterImport,
                         ::testing::Values(StoredMonthCase{"KeepingTheMonth", true},
                                           StoredMonthCase{"WithoutTheMonth", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
