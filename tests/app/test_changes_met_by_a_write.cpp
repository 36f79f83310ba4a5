// The commands that change the file and then read what they changed
// (シフト表読込 of April, 全てインポート of a ward without reservations, June
// taken on the dates tab of 各種設定 and the reload after the window),
// another program's write met at the first read after the command's first
// write into a live table and then, in turn, at every later read that can
// meet one: afterwards the file's period (T_PrimeData) and its live
// conditions (T_Work_*) are those the program shows, or the program says
// that the roster shown is not the file's period (June picked is the
// file's once picked), every table read back, and no box says "as before"
// of what is not. And シフト表作成 with another program's write met at each read after
// its run's last step: the roster made stays, and シフト表保存 stores it.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/import_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"
#include "common/failed_reads.h"
#include "generator/generator_state.h"
#include "model/period_load.h"
#include "support/damaged_files.h"
#include "support/failed_loads.h"
#include "support/held_read.h"

namespace apptest {
namespace {

using Arm = std::function<void()>;

// The file's period and its live conditions.
const QStringList kLiveTables = {
    QStringLiteral("T_PrimeData"),
    QStringLiteral("T_Work_不可"),
    QStringLiteral("T_Work_予約"),
    QStringLiteral("T_Work_組み合せ条件"),
    QStringLiteral("T_Work_組み合せ条件_Sub"),
    QStringLiteral("T_Work_組み合せ条件_Group"),
    QStringLiteral("T_Work_要員"),
    QStringLiteral("T_Work_予定休み数"),
};

// A statement that writes one of the live tables (not a month's copy of
// one): the first table it names is the one it writes.
bool writesALiveTable(const testsupport::StatementLog::Statement& s) {
  if (s.read > 0) return false;
  const QString sql = QString::fromUtf8(s.sql);
  const qsizetype at = sql.indexOf(QStringLiteral("T_"));
  if (at < 0 || (at > 0 && sql[at - 1] == u'_')) return false;
  for (const QString& table : kLiveTables)
    if (QStringView(sql).mid(at).startsWith(table)) return true;
  return false;
}

class ChangeThatMeetsAWrite;

// A command of the table.
struct ChangeRow {
  const char* name;
  // Whether the program shows what the command made (not what it showed
  // before).
  std::function<bool()> shows;
  // The title of the box that tells of a load of the command that failed.
  const char* load;
  // The box that says the command is done, when what follows it (a reload
  // after a window) is no part of it; "" when none.
  const char* done;
  // What the user has at hand before the program starts.
  std::function<void(ChangeThatMeetsAWrite&)> prepare;
  // The command as the user gives it: `arm` runs at the step from which
  // its reads are counted.
  std::function<void(ChangeThatMeetsAWrite&, const Arm&)> give;
};
struct ChangeCase {
  const ChangeRow* row;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.row->name; }

class ChangeThatMeetsAWrite : public SampleWardProgram,
                              public testing::WithParamInterface<ChangeCase> {
 public:
  using SampleWardProgram::pickMonth;
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& control() { return *m_window; }
  ProgramFolderCopy& folder() { return m_folder; }
  QString source() const { return m_folder.path(QStringLiteral("インポート元.mde")); }

  // The program started on the files as the build delivers them, the
  // sample ward opened and its roster window shown.
  void startAfresh() {
    if (m_window) {
      qttest::endProgram(m_window);
      testsupport::resetAllState();
      common::setEndProgramHook([](int) {});
      model::InstallPeriodReloads();
      model::InstallSheetRecount();
      for (const QString& file : {QStringLiteral("Shift/App_Data/shift_db.mde"),
                                  QStringLiteral("拡張シフト表/") + kSampleWard}) {
        ASSERT_TRUE(QFile::remove(m_folder.path(file)));
        m_folder.copyFile(file);
      }
    }
    GetParam().row->prepare(*this);
    startAndOpenTheSample();
    ASSERT_NE(rosterWindow(), nullptr);
    qttest::settle();
    m_ui->shown.clear();
  }
  QStringList liveRows() const {
    return testsupport::tableRows(m_folder.sampleWard(), kLiveTables);
  }
  static QLabel* captionLabel() {
    auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
    return roster ? roster->frMain->lbl基準開始年月 : nullptr;
  }
  static QString caption() { return captionLabel() ? captionLabel()->text() : QString(); }

  // What is shown is the file's: its period and live conditions are those
  // before the command or after it went through, as the program shows
  // them; a box that says "as before" is right. A period picked is the
  // file's once picked: a reload after the window that fails says that the
  // roster shown is not the file's period, and so does its caption.
  void expectTheFileAsShown(const QStringList& before, const QStringList& after) {
    const model::PeriodState& p = model::period();
    const QString filePeriod = model::FilePeriodNotShown();
    EXPECT_EQ(caption(), QStringLiteral("%1年%2月").arg(p.RosterYear).arg(p.RosterMonth) +
                             (filePeriod.isEmpty()
                                  ? QString()
                                  : QStringLiteral("（ファイルは%1・未読込）").arg(filePeriod)));
    // Shown whole, however much longer than the month it became.
    if (QLabel* label = captionLabel()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << caption().toStdString();
    }
    const bool wentThrough = GetParam().row->shows();
    EXPECT_EQ(liveRows(), wentThrough || !filePeriod.isEmpty() ? after : before);
    const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
    EXPECT_TRUE(told.filter(QStringLiteral("戻せませんでした")).isEmpty())
        << told.join(u'\n').toStdString();
    // The command's load that failed says that all is as before, the file
    // too; none says so of what went through.
    for (const ui::ScriptedUi::Shown& box : m_ui->shown)
      if (box.kind == u"msgBox" && box.title == QString::fromUtf8(GetParam().row->load)) {
        EXPECT_FALSE(wentThrough) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(
            filePeriod.isEmpty()
                ? QStringLiteral("前のまま")
                : QStringLiteral("ファイルの作成期間は%1になっています").arg(filePeriod)))
            << box.text.toStdString();
      }
  }
};

// Steps of the rows.
void noFile(ChangeThatMeetsAWrite&) {}
std::function<bool()> showsMonth(int month) {
  return [month] { return model::period().RosterMonth == month; };
}
bool showsNoReservation() {
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (p.ReserveTableOrg.get(m, d) != 0) return false;
  return true;
}
// April picked in the stored-months window of the file menu, 読み込み.
void loadApril(ChangeThatMeetsAWrite& t, const Arm& arm) {
  loadStoredMonthByMenu(t.control(), QStringLiteral("2026/04/01"), arm);
}
// Another ward's file: the sample ward without reservations.
void aWardWithoutReservations(ChangeThatMeetsAWrite& t) {
  QFile::remove(t.source());
  ASSERT_TRUE(QFile::copy(t.folder().sampleWard(), t.source()));
  ASSERT_EQ(testsupport::writeWithSqlite(t.source(), "DELETE FROM T_Work_予約"), QString());
}
// 全てインポート from it, in the maintenance window.
void importTheWard(ChangeThatMeetsAWrite& t, const Arm& arm) {
  importAllTables(t.control(), t.ui(), t.source(), arm);
}
// June picked on the dates tab of 各種設定, 閉じる.
void changeToJune(ChangeThatMeetsAWrite& t, const Arm& arm) { t.pickMonth(6, arm); }

const ChangeRow kRows[] = {
    {"StoredMonthLoad", showsMonth(4), "シフト表読込", "", noFile, loadApril},
    {"ImportOfAllTables", showsNoReservation, "全てインポート", "インポート完了",
     aWardWithoutReservations, importTheWard},
    {"PeriodChange", showsMonth(6), "作成期間の変更", "", noFile, changeToJune},
};

TEST_P(ChangeThatMeetsAWrite, LeavesTheFileAsItIsShown) {
  const ChangeRow& row = *GetParam().row;
  // The command as it goes through: its reads and what the file holds
  // after it.
  startAfresh();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(row.shows());
  const QStringList before = liveRows();
  // The reads are followed on when the program opens its file anew; those
  // after the command said it is done are no part of it.
  std::optional<testsupport::StatementLog> log;
  m_ui->onDoEvents = [&log] {
    if (log) log->follow();
  };
  const QString done = QString::fromUtf8(row.done);
  row.give(*this, [this, &log, &done] {
    ASSERT_EQ(db::CnOpen(), 0);
    log.emplace(db::Cn(), [this, &done] {
      return !done.isEmpty() && m_ui->texts(QStringLiteral("msgBox")).contains(done);
    });
  });
  m_ui->onDoEvents = nullptr;
  ASSERT_TRUE(log.has_value());
  ASSERT_TRUE(row.shows()) << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  const QStringList after = liveRows();
  ASSERT_NE(after, before);
  const int first = log->firstReadFrom(writesALiveTable);
  const int afterIt = log->firstReadFrom([](const auto& s) { return s.marked; });
  const int last = afterIt > 0 ? afterIt - 1 : log->reads();
  log.reset();
  ASSERT_GT(first, 0);

  // Held from the first read after the first write into a live table on,
  // and, once met, from the read after the one that met it, to the
  // command's last read.
  for (int from = first; from > 0;) {
    SCOPED_TRACE("held from read " + std::to_string(from));
    startAfresh();
    if (HasFatalFailure()) return;
    std::optional<testsupport::HeldForOneRead> held;
    m_ui->onDoEvents = [&held] {
      if (held) held->follow();
    };
    row.give(*this, [&held, from] {
      ASSERT_EQ(db::CnOpen(), 0);
      held.emplace(db::Cn(), from);
    });
    m_ui->onDoEvents = nullptr;
    ASSERT_TRUE(held.has_value());
    const int met = held->met() ? held->reads() : 0;
    held.reset();
    qttest::settle();
    expectTheFileAsShown(before, after);
    if (HasFailure()) return;
    from = met > 0 && met < last ? met + 1 : 0;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangeThatMeetsAWrite,
                         testing::Values(ChangeCase{&kRows[0]}, ChangeCase{&kRows[1]},
                                         ChangeCase{&kRows[2]}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                           return std::string(info.param.row->name);
                         });

// A stretch of the reads that follow the run's last step, counted from 1.
struct ReadsAfterTheRun {
  int first, last;  // last 0: to the last of them
};
void PrintTo(const ReadsAfterTheRun& r, std::ostream* os) {
  *os << "Reads" << r.first << "To" << (r.last > 0 ? std::to_string(r.last) : "TheEnd");
}

class CreationThatMeetsAWrite : public SampleWardProgram,
                                public testing::WithParamInterface<ReadsAfterTheRun> {};

// The rosters of the file, stored for May.
QStringList storedMay(const QString& file) {
  QStringList rows;
  for (const QString& row : testsupport::tableRows(file, {QStringLiteral("T_勤務表")}))
    if (row.contains(QStringLiteral("|2026-05-"))) rows << row;
  return rows;
}

TEST_P(CreationThatMeetsAWrite, KeepsTheRosterMadeAndStoresIt) {
  // A ward whose creation is quick: each read after the run is met by a
  // creation of its own.
  changeSample(QStringLiteral("UPDATE T_基本設定 SET 最適化回数 = 0, 日数調整試行回数 = 1"));
  changeSample(QStringLiteral("UPDATE T_名簿 SET 除外 = -1 WHERE ID > 106"));
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  const ReadsAfterTheRun reads = GetParam();
  for (int n = reads.first; reads.last == 0 || n <= reads.last; ++n) {
    SCOPED_TRACE("held at read " + std::to_string(n) + " after the run");
    m_window->button(app::ctl::cmd勤務表クリア)->click();
    qttest::settle();
    const QStringList cleared = dayCells();
    m_ui->shown.clear();
    const uint32_t failedBefore = common::FailedReads();
    bool running = false;
    std::optional<testsupport::HeldForOneRead> held;
    {
      ASSERT_EQ(db::CnOpen(), 0);
      held.emplace(db::Cn(), n, nullptr, QString(), [&running] {
        const generator::GeneratorState& g = generator::state();
        running = running || g.InCreationRun;
        return running && !g.InCreationRun;
      });
      create();
    }
    const bool met = held->met();
    held.reset();
    qttest::settle();
    // Past the last read of the run's end.
    if (!met) {
      EXPECT_EQ(reads.last, 0) << "the run's end reads " << n - 1 << " times";
      return;
    }
    const QStringList made = dayCells();
    EXPECT_NE(made, cleared);
    // A read that the creation needed is told in one box; one of a write
    // that its retry then made is not.
    const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
    const bool readFailed = common::FailedReads() != failedBefore;
    EXPECT_TRUE(told.filter(QStringLiteral("読み込む前のまま")).isEmpty())
        << told.join(u'\n').toStdString();
    EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")).count(QStringLiteral("シフト表作成")),
              readFailed ? 1 : 0)
        << told.join(u'\n').toStdString();
    EXPECT_EQ(told.filter(QStringLiteral("結果はそのまま")).size(), readFailed ? 1 : 0)
        << told.join(u'\n').toStdString();

    const QStringList titles = storeByMenu();
    EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")))
        << titles.join(u' ').toStdString();
    EXPECT_EQ(dayCells(), made);
    // What the roster shows is what the file stores now.
    const model::PeriodState& p = model::period();
    const QStringList stored = storedMay(m_folder.sampleWard());
    EXPECT_EQ(stored.size(), p.Member_Cnt * p.Day_Cnt);
    QStringList missing;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        const QString day = QStringLiteral("T_勤務表: %1|2026-05-%2|%3|")
                                .arg(sheet().text(sheet().fixedRows() + m - 1, 0))
                                .arg(d, 2, 10, QChar(u'0'))
                                .arg(std::max(0, p.Time_Table[m][d]));
        if (stored.filter(day).isEmpty()) missing << day;
      }
    EXPECT_EQ(missing, QStringList());
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Stretches, CreationThatMeetsAWrite,
                         testing::Values(ReadsAfterTheRun{1, 100}, ReadsAfterTheRun{101, 200},
                                         ReadsAfterTheRun{201, 0}),
                         [](const testing::TestParamInfo<ReadsAfterTheRun>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
}  // namespace apptest
