// The sample ward with April and May stored, its index of the stored days
// made again by hand over the same rows, as a failing disk or another
// program may leave it (SQLite's quick check passes it, its integrity check
// names the damage): 102's April entries missing, 101's entry of 4/3 saying
// 遅 over a row of 早, or 103's April rows deleted under their entries.
// Damaged while the program is closed: the start makes the index again
// before anything reads it, and the list, April's load, 前勤務 and 前期勤務
// show what the rows hold; a store of April leaves one row a member and day,
// each its own shift but where the user typed, a deletion of April none of
// its rows, and the automatic backup passes SQLite's integrity check, as
// do the backups commands make after damage done while the program runs.
// Damaged while the program runs, under April read through it: the first
// store meets it and stores nothing, the roster is read again from the
// rows, and the next store writes what the user typed over the rows' own.
// Read back by key, without the index.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <utility>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"
#include "common/cp932.h"
#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "model/grid_bridge.h"
#include "settings/backup_window.h"
#include "support/damaged_files.h"

namespace {

using testsupport::IndexDamage;

constexpr int kSato = 101, kSuzuki = 102, kTakahashi = 103, kTanaka = 104;
constexpr int kEarly = 2, kLate = 3, kNight = 4;

// April's days of each member.
using Days = apptest::MemberDays;

class DamagedWardIndex : public apptest::SampleWardProgram,
                         public testing::WithParamInterface<IndexDamage> {
 protected:
  // The damage, made by another program to the ward's file.
  void damage() { damage(m_folder.sampleWard()); }
  void damage(const QString& file) {
    switch (GetParam()) {
      case IndexDamage::EntriesMissing:
        ASSERT_EQ(testsupport::damageRosterIndex(
                      file, GetParam(), QStringLiteral("ID = 102 AND 日付 <= '2026-04-30'")),
                  QString());
        break;
      case IndexDamage::EntrySaysAnother:
        // 遅 stored, then the row alone back to 早.
        ASSERT_EQ(testsupport::writeWithSqlite(file,
                                               "UPDATE T_勤務表 SET 勤務No = 3 WHERE ID = "
                                               "101 AND 日付 = '2026-04-03'"),
                  QString());
        ASSERT_EQ(testsupport::damageRosterIndex(
                      file, GetParam(), QStringLiteral("ID = 101 AND 日付 = '2026-04-03'"), kEarly),
                  QString());
        break;
      case IndexDamage::EntriesLeft:
        ASSERT_EQ(testsupport::damageRosterIndex(
                      file, GetParam(), QStringLiteral("ID = 103 AND 日付 <= '2026-04-30'")),
                  QString());
        break;
    }
  }
  // April and May stored (May as planned), then the program closed, the
  // file damaged and the program started again on it.
  void startOnTheDamagedWard() {
    startAndOpenTheSample();
    storeByMenu();
    ASSERT_EQ(rowCount(QStringLiteral("2026-05-01"), QStringLiteral("2026-05-31")), 620);
    closeAndStartAgain(ui::vbOK, [this] { damage(); });
  }
  // The rows of first .. last, read without the index.
  static int rowCount(const QString& first, const QString& last) {
    db::QueryResult r;
    EXPECT_EQ(db::CnOpen(), 0);
    EXPECT_TRUE(db::Cn().runNative(QStringLiteral("SELECT count(*) FROM T_勤務表 NOT INDEXED "
                                                  "WHERE 日付 >= ? AND 日付 <= ?"),
                                   {first, last}, &r));
    return r.rows.empty() ? -1 : static_cast<int>(r.rows[0][0].toLong());
  }
  // April's rows, read without the index; a day held twice is counted
  // in `twice`.
  static Days aprilRows(int* twice = nullptr) {
    db::QueryResult r;
    EXPECT_EQ(db::CnOpen(), 0);
    EXPECT_TRUE(db::Cn().runNative(
        QStringLiteral("SELECT ID, CAST(substr(日付, 9, 2) AS INTEGER), 勤務No FROM T_勤務表 NOT "
                       "INDEXED WHERE 日付 >= '2026-04-01' AND 日付 <= '2026-04-30'"),
        {}, &r));
    Days days;
    if (twice) *twice = 0;
    for (const auto& row : r.rows) {
      const auto key =
          std::pair{static_cast<int>(row[0].toLong()), static_cast<int>(row[1].toLong())};
      if (twice && days.contains(key)) ++*twice;
      days[key] = static_cast<int>(row[2].toLong());
    }
    return days;
  }
  // What April's load shows of each member's day: the stored shift, a day
  // off where none is stored (the month holds no reservation).
  static Days expectedRoster(const Days& held) {
    Days days;
    for (int id = 101; id <= 120; ++id)
      for (int d = 1; d <= 30; ++d) {
        const auto it = held.find({id, d});
        days[{id, d}] = it == held.end() ? 0 : it->second;
      }
    return days;
  }
  // 前期勤務 under May's roster: April's days each member row shows, by the
  // member's ID, as their texts.
  static std::map<std::pair<int, int>, QString> previousPeriodShown() {
    const grid::Grid& g = model::sheets().flxPast10;
    std::map<std::pair<int, int>, QString> days;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int d = 1; d <= 30; ++d) days[{g.text(r, 0).toInt(), d}] = g.text(r, g.cols() - 31 + d);
    return days;
  }
  // 前勤務, the roster's column of the day before May, by the member's ID.
  static std::map<int, QString> dayBeforeShown() {
    const grid::Grid& g = model::sheets().flxSheet;
    std::map<int, QString> days;
    for (int m = 1; m <= model::period().Member_Cnt; ++m)
      days[common::GetMemberIdFromRow(m)] = g.text(g.fixedRows() + m - 1, g.fixedCols() - 1);
    return days;
  }
  QString log() const {
    QFile f(m_folder.path(QStringLiteral("log/log.txt")));
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
  // 夜 picked into 田中's (104's) 10th.
  void typeIntoTanakasTenth(views::frmMain* roster) {
    pickIntoCell(roster, common::GetMemberNameFromRow(common::GetMemberRowFromId(kTanaka)), 10,
                 common::GetShiftAbbr(kNight));
  }
};

const QString kRebuilt = QStringLiteral("のインデックスが壊れていたため、作り直しました。");
const QString kDamaged =
    QStringLiteral("データベースのインデックスが壊れていたため、中止しました。");

TEST_P(DamagedWardIndex, IsMadeAgainAtTheStartAndAprilIsWhatItsRowsHold) {
  startOnTheDamagedWard();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(log().contains(u'\'' + m_folder.sampleWard() + u'\'' + u' ' + kRebuilt))
      << log().toStdString();
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  const Days held = aprilRows();
  const int stored = GetParam() == IndexDamage::EntriesLeft ? 570 : 600;
  ASSERT_EQ(static_cast<int>(held.size()), stored);
  if (GetParam() == IndexDamage::EntrySaysAnother) {
    ASSERT_EQ(held.at({kSato, 3}), kEarly);
  }

  // The list of the stored months: April with the rows the file holds.
  const QStringList listed = apptest::listedStoredMonths(*m_window);
  ASSERT_EQ(listed.size(), 2) << listed.join(u'\n').toStdString();
  EXPECT_EQ(listed[1].section(u'|', 0, 2), QStringLiteral("2026/04/01|2026/04/30|%1").arg(stored));

  // Under May's roster, 前勤務 and 前期勤務 show April's rows.
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  const Days april = expectedRoster(held);
  std::map<std::pair<int, int>, QString> previous;
  std::map<int, QString> dayBefore;
  for (const auto& [day, shift] : april) {
    previous[day] = common::GetDspAbbr(shift);
    if (day.second == 30) dayBefore[day.first] = common::GetDspAbbr(shift);
  }
  EXPECT_EQ(previousPeriodShown(), previous);
  EXPECT_EQ(dayBeforeShown(), dayBefore);

  // April loaded: each row's own shift.
  apptest::loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
  ASSERT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(shownDays(), april);

  // Stored with 田中's 10th typed: one row a member and day, each its own
  // shift but the day typed.
  typeIntoTanakasTenth(roster);
  ASSERT_FALSE(HasFatalFailure());
  const QStringList titles = storeByMenu();
  EXPECT_TRUE(titles.contains(QStringLiteral("保存"))) << titles.join(u',').toStdString();
  int twice = 0;
  Days expected = april;
  expected[{kTanaka, 10}] = kNight;
  EXPECT_EQ(aprilRows(&twice), expected);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(rowCount(QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30")), 600);
}

TEST_P(DamagedWardIndex, AprilDeletedAfterTheStartLeavesNoneOfItsRows) {
  startOnTheDamagedWard();
  ASSERT_FALSE(HasFatalFailure());
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  apptest::deleteStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
  m_ui->msgBoxAnswers.clear();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("削除完了")))
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  EXPECT_EQ(rowCount(QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30")), 0);
  EXPECT_EQ(rowCount(QStringLiteral("2026-05-01"), QStringLiteral("2026-05-31")), 620);
}

// The ward as the program's own database, damaged: the start makes its
// index again before its automatic backup copies it.
TEST_P(DamagedWardIndex, TheAutomaticBackupIsMadeOfTheFileWhoseIndexWasMadeAgain) {
  damage();
  ASSERT_FALSE(HasFatalFailure());
  makeTheSampleTheProgramsDatabase();
  startTheProgram();
  ASSERT_FALSE(HasFatalFailure());
  const QFileInfoList copies =
      QDir(m_folder.path(QStringLiteral("Shift/BackUp"))).entryInfoList({QStringLiteral("*.mde")});
  ASSERT_EQ(copies.size(), 1);
  db::Connection cn;
  ASSERT_TRUE(cn.Open(copies[0].absoluteFilePath()));
  EXPECT_EQ(testdb::dump(cn, QStringLiteral("PRAGMA integrity_check")),
            QStringList{QStringLiteral("ok")});
}

// The program's own database damaged while the program runs, before each
// backup that a command makes of it: the manual backup, and the one
// 新規作成 keeps of the database it empties. Each is made of the index made
// again, the manual backup's in the database itself.
TEST_P(DamagedWardIndex, EveryBackupMadeWhileTheProgramRunsHoldsTheIndexMadeAgain) {
  const QString base = m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"));
  const QDir folder(m_folder.path(QStringLiteral("Shift/BackUp")));
  const struct {
    const char* backup;
    std::function<void()> make;
    QString told;
  } backups[] = {
      {"manual",
       [this] {
         ASSERT_TRUE(qttest::useOpenedWindow<settings::frmバックアップ>(
             m_window->action(QStringLiteral("mnuBackup")), [](settings::frmバックアップ* w) {
               QTest::mouseClick(w->cmdSave, Qt::LeftButton, {}, w->cmdSave->rect().center());
               w->close();
             }));
       },
       QStringLiteral("手動バックアップ完了！")},
      {"before 新規作成",
       [this] {
         m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
         m_window->click(app::ctl::mnu新規作成);
         m_ui->msgBoxAnswers.clear();
       },
       QStringLiteral("初期化を完了しました。")},
  };
  for (const auto& b : backups) {
    SCOPED_TRACE(b.backup);
    // Each on the sample ward as it was, started anew.
    if (&b == backups) {
      makeTheSampleTheProgramsDatabase();
      startTheProgram();
    } else {
      closeAndStart(ui::vbNo, [this] { makeTheSampleTheProgramsDatabase(); });
    }
    ASSERT_FALSE(HasFatalFailure());
    QFile::remove(m_folder.path(QStringLiteral("log/log.txt")));
    damage(base);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList before = folder.entryList({QStringLiteral("*.mde")});
    m_ui->shown.clear();
    b.make();
    ASSERT_FALSE(HasFatalFailure());
    const QString told = m_ui->texts(QStringLiteral("msgBox")).join(u'\n');
    EXPECT_TRUE(told.contains(b.told)) << told.toStdString();
    EXPECT_TRUE(log().contains(kRebuilt)) << log().toStdString();
    QStringList made = folder.entryList({QStringLiteral("*.mde")});
    for (const QString& old : before) made.removeOne(old);
    ASSERT_EQ(made.size(), 1) << made.join(u',').toStdString();
    db::Connection cn;
    ASSERT_TRUE(cn.Open(folder.filePath(made[0])));
    EXPECT_EQ(testdb::dump(cn, QStringLiteral("PRAGMA integrity_check")),
              QStringList{QStringLiteral("ok")});
  }
}

// Damage made while April is shown, read through the damaged index: the
// roster shows what the index says; the store meets the damage, stores
// nothing and says so; the roster reads the rows again, the day typed
// kept; the next store writes that over the rows' own shifts.
TEST_P(DamagedWardIndex, MadeWhileTheProgramRunsIsMetByTheStoreAndTheRosterIsReadAgain) {
  startAndOpenTheSample();
  storeByMenu();
  damage();
  ASSERT_FALSE(HasFatalFailure());
  const Days held = aprilRows();
  apptest::loadStoredMonthByMenu(*m_window, QStringLiteral("2026/04/01"));
  ASSERT_EQ(model::period().RosterMonth, 4);
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  // Read through the damaged index.
  const Days misread = shownDays();
  switch (GetParam()) {
    case IndexDamage::EntriesMissing:
      EXPECT_EQ(misread.at({kSuzuki, 27}), 0);
      break;
    case IndexDamage::EntrySaysAnother:
      EXPECT_EQ(misread.at({kSato, 3}), kLate);
      break;
    case IndexDamage::EntriesLeft:
      EXPECT_EQ(misread.at({kTakahashi, 2}), kLate);
      break;
  }
  typeIntoTanakasTenth(roster);
  ASSERT_FALSE(HasFatalFailure());

  const QStringList titles = storeByMenu();
  EXPECT_FALSE(titles.contains(QStringLiteral("保存"))) << titles.join(u',').toStdString();
  const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
  EXPECT_TRUE(texts.join(u'\n').contains(kDamaged)) << texts.join(u'\n').toStdString();
  EXPECT_EQ(aprilRows(), held) << "nothing stored";
  EXPECT_TRUE(log().contains(kRebuilt)) << log().toStdString();

  Days expected = expectedRoster(held);
  expected[{kTanaka, 10}] = kNight;
  EXPECT_EQ(shownDays(), expected) << "read again from the rows, the day typed kept";
  const QStringList again = storeByMenu();
  EXPECT_TRUE(again.contains(QStringLiteral("保存"))) << again.join(u',').toStdString();
  int twice = 0;
  EXPECT_EQ(aprilRows(&twice), expected);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedWardIndex, testing::ValuesIn(testsupport::kIndexDamages),
                         [](const auto& info) { return testsupport::indexDamageName(info.param); });

}  // namespace
