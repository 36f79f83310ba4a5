// The commands that change the file in one transaction (シフト表保存,
// シフト表読込 of April, 全てインポート, 祝日表アップデート, ★更新 of 前期勤務,
// 表示データを全て削除 of 全勤務データ, June picked on 日付設定) while another
// program reads the file from the command's start to its end: its read
// keeps the commit out. One box says so (that another program reads the
// file, not that it writes it or that something could not be read) and
// what stays as it was; nothing says done, and the file is as before, read
// back by another connection.

#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <ostream>
#include <string>

#include "app/import_steps.h"
#include "app/period_pick_steps.h"
#include "support/failed_loads.h"
#include "support/other_writer.h"

namespace apptest {
namespace {

using Arm = std::function<void()>;

class CommitKeptOutByAReader;

struct ReaderRow {
  const char* name;
  // What the box says stays as it was.
  const char* kept;
  std::function<void(CommitKeptOutByAReader&, const Arm& arm, const Arm& disarm)> give;
};
void PrintTo(const ReaderRow* row, std::ostream* os) { *os << row->name; }

class CommitKeptOutByAReader : public PeriodPickSteps,
                               public testing::WithParamInterface<const ReaderRow*> {
 public:
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& control() { return *m_window; }
  ProgramFolderCopy& folder() { return m_folder; }
  using BesideChanges::boxes;
  using BesideChanges::roster;
  using BesideChanges::storeFromRoster;
  using BesideChanges::writePrevEntries;
  using PeriodPickSteps::give;
  using PeriodPickSteps::typePrevEntry;
  using SampleWardProgram::pickIntoCell;
  using SampleWardProgram::pickMonth;
};

void storeAnEdit(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  t.pickIntoCell(t.roster(), PeriodPickSteps::memberName(101), 10, QStringLiteral("夜"));
  arm();
  t.storeFromRoster();
  disarm();
}
void loadApril(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  loadStoredMonthByMenu(t.control(), QStringLiteral("2026/04/01"), arm);
  disarm();
}
void importTheWard(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  const QString source = t.folder().path(QStringLiteral("インポート元.mde"));
  ASSERT_TRUE(QFile::copy(t.folder().sampleWard(), source));
  importAllTables(t.control(), t.ui(), source, [&] {
    arm();
    t.ui().msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  });
  disarm();
}
// In 作成日・動作設定 left open on the tab the step uses.
void inSettings(CommitKeptOutByAReader& t, WhileOpen step, const Arm& arm, const Arm& disarm) {
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      t.control().action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
        if (step == WhileOpen::RawDelete) t.rawRowsOf102InApril(window);
        arm();
        t.give(step, window);
        disarm();
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
}
void updateHolidays(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  inSettings(t, WhileOpen::HolidayUpdate, arm, disarm);
}
void deleteRawRows(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  inSettings(t, WhileOpen::RawDelete, arm, disarm);
}
void updatePrevPeriod(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  t.typePrevEntry(QStringLiteral("101"), QStringLiteral("早"));
  arm();
  t.writePrevEntries();
  disarm();
}
void pickJune(CommitKeptOutByAReader& t, const Arm& arm, const Arm& disarm) {
  t.pickMonth(6, arm, disarm);
}

const ReaderRow kRows[] = {
    {"Store", "保存済みの勤務と条件データは保存の前のまま", storeAnEdit},
    {"StoredMonthLoad", "ファイルは操作の前のまま", loadApril},
    {"ImportOfAllTables", "ファイルは操作の前のまま", importTheWard},
    {"HolidayUpdate", "何も書き込んでいません", updateHolidays},
    {"PrevPeriodUpdate", "保存済みの勤務は更新の前のまま", updatePrevPeriod},
    {"RawRowsDeleted", "データは削除の前のまま", deleteRawRows},
    {"PeriodPicked", "作成期間は2026年5月のまま", pickJune},
};

TEST_P(CommitKeptOutByAReader, IsToldAsTheReadersHoldAndKeepsTheFileAsItWas) {
  const ReaderRow& row = *GetParam();
  prepare(WhileOpen::HolidayUpdate);
  if (HasFatalFailure()) return;
  // The period, the days, the holidays, the members and the live conditions.
  const QStringList tables = {QStringLiteral("T_PrimeData"), QStringLiteral("T_勤務表"),
                              QStringLiteral("T_祝日表"),    QStringLiteral("T_休日リスト"),
                              QStringLiteral("T_名簿"),      QStringLiteral("T_Work_要員"),
                              QStringLiteral("T_Work_予約"), QStringLiteral("T_Work_不可")};
  const QStringList before = testsupport::tableRows(m_folder.sampleWard(), tables);
  std::optional<testsupport::OtherWriter> reader;
  row.give(
      *this,
      [&] {
        m_ui->shown.clear();
        reader.emplace(m_folder.sampleWard(), "BEGIN; SELECT count(*) FROM T_勤務表");
      },
      [&] { reader.reset(); });
  if (HasFatalFailure()) return;
  reader.reset();
  qttest::settle();
  const QStringList told = boxes();
  SCOPED_TRACE(told.join(u'\n').toStdString());
  const QStringList readers =
      told.filter(QStringLiteral("ほかのプログラムがこのファイルを読み込み中"));
  ASSERT_EQ(readers.size(), 1);
  EXPECT_TRUE(readers[0].contains(QString::fromUtf8(row.kept)));
  for (const QString& box : told) {
    EXPECT_FALSE(box.contains(QStringLiteral("書き込み中")));
    EXPECT_FALSE(box.contains(QStringLiteral("読み込めませんでした")));
    for (const char* done : {"完了", "正常終了"})
      EXPECT_FALSE(box.contains(QString::fromUtf8(done)));
  }
  EXPECT_EQ(testsupport::tableRows(m_folder.sampleWard(), tables), before);
  EXPECT_EQ(model::period().RosterMonth, 5);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommitKeptOutByAReader,
                         testing::Values(&kRows[0], &kRows[1], &kRows[2], &kRows[3], &kRows[4],
                                         &kRows[5], &kRows[6]),
                         [](const testing::TestParamInfo<const ReaderRow*>& info) {
                           return std::string(info.param->name);
                         });

// シフト表作成 while another program reads the file from the click to the
// end: the roster is made, and the random series that the run could not
// write back is told in one box as kept out by that program's read (what
// to do: wait for its read), never as a write of it.
using CreationBesideAReader = SampleWardProgram;

TEST_F(CreationBesideAReader, TellsTheSeriesKeptOutByTheReadNotByAWrite) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  m_ui->shown.clear();
  {
    const testsupport::OtherWriter reader(m_folder.sampleWard(),
                                          "BEGIN; SELECT count(*) FROM T_勤務表");
    create();
  }
  qttest::settle();
  const QStringList told = m_ui->texts("msgBox");
  SCOPED_TRACE(told.join(u'\n').toStdString());
  const QStringList series = told.filter(QStringLiteral("乱数系列"));
  ASSERT_EQ(series.size(), 1);
  EXPECT_TRUE(series[0].contains(QStringLiteral("ほかのプログラムがこのファイルを読み込み中")));
  EXPECT_TRUE(series[0].contains(QStringLiteral("ほかのプログラムの読み込みが終わってから")));
  EXPECT_TRUE(told.filter(QStringLiteral("書き込み中")).isEmpty());
}

}  // namespace
}  // namespace apptest
