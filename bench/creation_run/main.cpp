// Times one whole creation run on a database file, headless: the run as the
// create button starts it, on services that skip every wait, answer with
// the default button and keep a clock that is the monotonic clock plus the
// waits skipped, so that time limits behave as in the program.
//
//   creation_run_bench write FOLDER   writes large.mde and ward.mde, copies
//                                     of the first database with a period,
//                                     and sample.mde, a copy of the sample
//                                     ward that the build lays down (series
//                                     -8, with retries)
//   creation_run_bench run FILE [LOGS]
//                                     runs one creation on FILE (changed);
//                                     with LOGS, the log files it wrote are
//                                     copied there, for comparing two builds
//   creation_run_bench scripts FOLDER [REPEATS]
//                                     runs the written ward.mde and
//                                     large.mde without a script and with a
//                                     VBScript and a JScript judging script
//                                     (copies beside them), each run alone,
//                                     and prints the times and ratios
//   creation_run_bench planted [N [SERIES]]
//                                     runs N planted wards of each size (3
//                                     when not given), each alone, and
//                                     prints the roster checker's figures;
//                                     with SERIES, every ward runs on that
//                                     random series (-1: the fixed series 1)
//   creation_run_bench check FILE     runs one creation on FILE (changed),
//                                     stores it and judges it with the
//                                     roster checker

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "../benchmark_wards.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "generator/alert_reports.h"
#include "generator/check_lists.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"
#include "planted_runs.h"
#include "scripted_runs.h"

namespace {

void print(const QString& text) { std::fputs(qPrintable(text + u'\n'), stdout); }

// Waits cost nothing; the clock runs on by what they would have taken.
class BenchUi : public ui::ScriptedUi {
 public:
  BenchUi() { m_clock.start(); }
  qint64 tickMs() override { return m_clock.elapsed() + clockMs; }
  QDateTime now() override { return startTime.addMSecs(tickMs()); }
  qint64 skippedMs() const { return clockMs; }
  // The progress lines mark the steps of a run: each one's real time, from
  // its line to the next.
  void splash(const ui::SplashRequest& request) override {
    ui::ScriptedUi::splash(request);
    if (request.message.isEmpty() || (!steps.empty() && steps.back().second == request.message))
      return;
    steps.emplace_back(m_clock.elapsed(), request.message);
  }
  void printSlowestSteps(size_t count) {
    std::vector<std::pair<qint64, QString>> spans;
    for (size_t i = 0; i < steps.size(); ++i) {
      const qint64 end = i + 1 < steps.size() ? steps[i + 1].first : m_clock.elapsed();
      spans.emplace_back(end - steps[i].first, steps[i].second);
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    spans.resize(std::min(count, spans.size()));
    for (const auto& [ms, text] : spans) print(QStringLiteral("  %1 ms  %2").arg(ms).arg(text));
  }
  std::vector<std::pair<qint64, QString>> steps;

 private:
  QElapsedTimer m_clock;
};

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int lines(const QString& text) {
  return text.isEmpty() ? 0 : static_cast<int>(text.split(u'\n', Qt::SkipEmptyParts).size());
}

void open(const QString& file) {
  const QFileInfo info(file);
  shell::state().DbPath = info.absolutePath();
  shell::state().DbName = info.fileName();
  db::CnOpen();
}

// Unavailable and reserved shifts on a fixed pattern, so that the period is
// still staffable at the first try.
void addMemberConditions(int members, int days, int workTypes) {
  db::Transaction tx(db::Cn());
  for (int m = 1; m <= members; ++m)
    for (int d = m % 7 + 1; d <= days; d += 9) {
      db::Cn().Execute(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
                       {testsupport::wardMemberId(m), d, m % workTypes + 1});
      db::Cn().Execute(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
                       {testsupport::wardMemberId(m), (d + 4) % days + 1, (m + d) % workTypes + 1});
    }
  tx.commit();
}

void writePeriod(const QString& file, const testsupport::Ward& w, int workTypes) {
  QFile::remove(file);
  db::createFirstDatabase(file);
  open(file);
  testsupport::buildWard(w);
  addMemberConditions(w.members, w.days, workTypes);
  db::resetConnections();
  db::lockfile::releaseAll();
}

// Both staffable at the first try, tolerance days allowed.
testsupport::Ward withTolerance(testsupport::Ward w) {
  w.allowDays = QStringLiteral("1");
  return w;
}

int write(const QString& folder) {
  QDir().mkpath(folder);
  QTemporaryDir program;
  shell::setProgramFolder(program.path());
  ui::ScopedScriptedUi quiet;
  writePeriod(folder + QStringLiteral("/large.mde"), withTolerance(bench::largeWard()), 19);
  writePeriod(folder + QStringLiteral("/ward.mde"), withTolerance(bench::smallWard()), 3);
  const QString sample = folder + QStringLiteral("/sample.mde");
  QFile::remove(sample);
  if (!QFile::copy(QStringLiteral(TESSALY_SAMPLE_WARD), sample)) {
    print(QStringLiteral("cannot copy the sample ward ") + QStringLiteral(TESSALY_SAMPLE_WARD));
    return 1;
  }
  QFile(sample).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  print(QStringLiteral("written: ") + folder + QStringLiteral("/large.mde, ") + folder +
        QStringLiteral("/ward.mde, ") + sample);
  return 0;
}

void copyLogs(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files)) {
    QFile::remove(to + u'/' + name);
    QFile::copy(from + u'/' + name, to + u'/' + name);
  }
}

int run(const QString& file, const QString& logs, bool check = false) {
  QTemporaryDir program;
  shell::setProgramFolder(program.path());
  QDir().mkpath(program.path() + QStringLiteral("/log"));
  BenchUi ui;
  ui::install(&ui);
  open(file);
  model::InstallPeriodReloads();
  model::InstallSheetRecount();
  generator::InitWorkArrays();
  model::ReadPrimeData();
  model::LayoutSheetGrids(false);

  const qint64 start = ui.tickMs();
  const qint64 skippedBefore = ui.skippedMs();
  const double cpuBefore = cpuMs();
  generator::RunCreation();
  const bool finished = model::period().MakeState == 1;
  const qint64 total = ui.tickMs() - start;
  const qint64 skipped = ui.skippedMs() - skippedBefore;
  const double cpu = cpuMs() - cpuBefore;

  if (!model::PrepareAnalysis()) {
    print(QStringLiteral("the roster made could not be read again"));
    return 1;
  }
  int from = 1;
  const QString broken = model::GetRuleViolationText(-1, from);
  print(QStringLiteral("run: %1 ms (%2 ms without the waits, %3 ms of waits skipped)")
            .arg(total)
            .arg(total - skipped)
            .arg(skipped));
  // On a busy machine the processor time says more than the wall clock.
  print(QStringLiteral("processor time of the run: %1 ms").arg(cpu, 0, 'f', 1));
  print(QStringLiteral("evaluation: ") + QString::number(generator::CalcEvaluation()));
  print(QStringLiteral("staffing shortfall lines: %1").arg(lines(generator::GetYoinShort())));
  print(QStringLiteral("lower-limit shortfall lines: %1")
            .arg(lines(generator::GetMinKinmuShort(false, false))));
  print(QStringLiteral("rule violation lines: %1").arg(lines(broken)));
  print(QStringLiteral("alerts: %1").arg(generator::ChkAllAlert(false)));
  print(QStringLiteral("slowest steps (real time from one progress line to the next):"));
  ui.printSlowestSteps(8);
  if (check) bench::printCheckedRoster(finished);
  if (!logs.isEmpty()) copyLogs(program.path() + QStringLiteral("/log"), logs);
  ui::install(nullptr);
  db::resetConnections();
  db::lockfile::releaseAll();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("write")) return write(args[2]);
  if ((args.size() == 3 || args.size() == 4) && args[1] == QStringLiteral("run"))
    return run(args[2], args.value(3));
  if ((args.size() == 3 || args.size() == 4) && args[1] == QStringLiteral("scripts"))
    return bench::compareScriptedRuns(app.applicationFilePath(), args[2],
                                      args.size() == 4 ? args[3].toInt() : 3);
  if (args.size() == 3 && args[1] == QStringLiteral("check")) return run(args[2], {}, true);
  if (args.size() >= 2 && args.size() <= 4 && args[1] == QStringLiteral("planted"))
    return bench::comparePlantedRuns(
        app.applicationFilePath(), args.size() >= 3 ? args[2].toInt() : 3,
        args.size() == 4 ? std::optional<int>(args[3].toInt()) : std::nullopt);
  std::fputs(
      "usage: creation_run_bench write FOLDER | run FILE [LOGS] | scripts FOLDER [REPEATS] | "
      "planted [N [SERIES]] | check FILE\n",
      stderr);
  return 2;
}
