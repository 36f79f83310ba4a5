// A roster not yet stored, and what replaces it: a new month chosen on the
// settings window's dates tab, another roster file opened, the base database
// opened again. Each asks to store the roster first; Yes stores it under its
// own month, No goes on without it, Cancel changes nothing.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/marked_roster_fixture.h"
#include "app/roster_files.h"
#include "app/sample_window.h"
#include "common/lock_file.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/period_store.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"

namespace {

namespace ctl = app::ctl;
using apptest::rosterById;

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

class RosterReplacing : public apptest::MarkedRoster {
 protected:
  void SetUp() override {
    MarkedRoster::SetUp();
    if (HasFatalFailure()) return;
    model::MarkRosterUnsaved();
    m_roster = rosterById();
    m_ui->shown.clear();
  }
  QString path() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
  // The roster stored for April 2024 in the database file at `file`:
  // member 101's shift numbers.
  QString stored(const QString& file) const { return storedApril(file, "101"); }
  QString shown() const { return shiftNumbers(m_roster.value("101")); }
  bool asked() { return m_ui->titles("msgBox").contains("保存確認"); }

  QHash<QString, QStringList> m_roster;
};

// Per answer to the save question: whether the roster is stored and whether
// what replaces it goes on.
struct AnswerCase {
  const char* name;
  int answer;
  bool stores;
  bool goesOn;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

const auto kAnswers = ::testing::Values(AnswerCase{"Yes", ui::vbYes, true, true},
                                        AnswerCase{"No", ui::vbNo, false, true},
                                        AnswerCase{"Cancel", ui::vbCancel, false, false});
const auto kAnswerName = [](const auto& info) { return std::string(info.param.name); };

class MonthChange : public RosterReplacing, public ::testing::WithParamInterface<AnswerCase> {};

// May chosen from the month list on the dates tab of "各種設定", then 閉じる.
TEST_P(MonthChange, AsksBeforeTheNewMonthReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  const QString file = path();
  const QString before = stored(file);
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  m_ui->msgBoxAnswers = {c.answer};
  QString monthShown;
  qttest::whenShown<settings::frm動作設定>([&monthShown, &c](settings::frm動作設定* window) {
    QComboBox* month = window->date->cmb月;
    qttest::waitUntil([month] { return month->currentText() == "4"; },
                      "the dates tab to show April");
    QTest::keyClick(month, Qt::Key_F4);
    QAbstractItemView* list = month->view();
    qttest::waitUntil([list] { return list->isVisible(); }, "the month list to open");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(month->findText("5"), 0)).center());
    monthShown = month->currentText();
    qttest::saveShot(qttest::screenShot(), QStringLiteral("settings_dates_month_") + c.name);
    click(window->cmdClose[0]);
  });
  w->action(ctl::mnu作成日設定)->trigger();
  qttest::settle();
  ASSERT_EQ(db::CnOpen(), 0);

  EXPECT_TRUE(asked());
  EXPECT_EQ(monthShown, c.goesOn ? "5" : "4");
  EXPECT_EQ(rows("SELECT 作成月 FROM T_PrimeData"), QStringList{c.goesOn ? "5" : "4"});
  EXPECT_EQ(model::period().RosterMonth, c.goesOn ? 5 : 4);
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  // The month's conditions are kept under its own month.
  if (c.stores) {
    EXPECT_EQ(rows("SELECT 作成月 FROM [202404_T_PrimeData]"), QStringList{"4"});
  }
  EXPECT_EQ(shell::state().ShiftUnsaved != 0, !c.stores && !c.goesOn);
}

INSTANTIATE_TEST_SUITE_P(Answers, MonthChange, kAnswers, kAnswerName);

// Copies the database now open into "拡張シフト表" as `name`.
void copyToSampleFolder(const QString& name) {
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(QDir().mkpath(app::SampleFolder()));
  ASSERT_TRUE(db::Cn().backupTo(app::SampleFolder() + u'/' + name));
  db::lockfile::releaseAll();
}

class RosterFileOpening : public RosterReplacing,
                          public ::testing::WithParamInterface<AnswerCase> {};

// "作成例の読込": a.mde clicked in the chooser, then its OK button.
TEST_P(RosterFileOpening, AsksBeforeTheFileReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  copyToSampleFolder("a.mde");
  const QString base = path();
  const QString before = stored(base);
  m_ui->msgBoxAnswers = {c.answer};
  qttest::whenModal<app::frm作成例>([](app::frm作成例* chooser) {
    QListWidget* list = chooser->lst作成例;
    const QList<QListWidgetItem*> items = list->findItems("a.mde", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    click(chooser->cmd閉じる[0]);
  });
  w->action(ctl::mnu作成例の読込)->trigger();
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(shell::state().DbName, c.goesOn ? "a.mde" : "shift_db.mde");
  EXPECT_EQ(stored(base), c.stores ? shown() : before);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RosterFileOpening, kAnswers, kAnswerName);

// A roster file that is refused as damaged does not replace the roster:
// nothing is asked, and the roster stays shown and unsaved.
TEST_F(RosterReplacing, ADamagedRosterFileIsRefusedBeforeTheSaveQuestion) {
  ASSERT_TRUE(QDir().mkpath(app::SampleFolder()));
  QFile damaged(app::SampleFolder() + QStringLiteral("/a.mde"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a database");
  damaged.close();
  m_ui->msgBoxAnswers = {ui::vbNo};
  QString name = QStringLiteral("a.mde");
  EXPECT_FALSE(app::LoadSampleDb(name));
  EXPECT_FALSE(asked());
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(shell::state().DbName, "shift_db.mde");
  EXPECT_EQ(rosterById(), m_roster);
  EXPECT_NE(shell::state().ShiftUnsaved, 0);
}

class BaseDatabaseOpening : public RosterReplacing,
                            public ::testing::WithParamInterface<AnswerCase> {};

// "既定のデータベース" from a roster file whose roster was made and not stored.
TEST_P(BaseDatabaseOpening, AsksBeforeTheBaseDatabaseReplacesTheRoster) {
  const AnswerCase& c = GetParam();
  copyToSampleFolder("a.mde");
  QString name = "a.mde";
  ASSERT_TRUE(app::LoadSampleDb(name));
  markRoster();
  model::MarkRosterUnsaved();
  m_roster = rosterById();
  const QString file = path();
  const QString before = stored(file);
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, c.answer};  // the switch, then the roster
  w->action(ctl::mnu既定のデータベース)->trigger();
  qttest::settle();

  EXPECT_TRUE(asked());
  EXPECT_EQ(shell::state().DbName, c.goesOn ? "shift_db.mde" : "a.mde");
  EXPECT_EQ(stored(file), c.stores ? shown() : before);
  if (!c.goesOn) {
    EXPECT_EQ(rosterById(), m_roster);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, BaseDatabaseOpening, kAnswers, kAnswerName);

}  // namespace
