/*
 * Measures creation runs on generated wards from two sides of a process boundary. The parent
 * writes a ward file, closes it and starts the program again with "check"; the child makes the
 * roster, stores it, judges it and prints one "label: number" line per figure. The parent finds
 * those figures by their labels and adds them up per ward size, so the labels printed and the
 * labels searched for must stay the same.
 */
#include "planted_runs.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "model/period_store.h"
#include "support/roster_checker.h"
#include "support/run_reports.h"
#include "support/ward_generator.h"

namespace bench {

namespace {

void print(const QString& text) { std::fputs(qPrintable(text + u'\n'), stdout); }

// The ward follows from the seed and the member count; a given series replaces only the random
// series stored with it. False means that no usable file was written.
bool writeWard(const QString& file, unsigned seed, int members, std::optional<int> series) {
  QFile::remove(file);
  if (!db::createFirstDatabase(file).isEmpty()) return false;
  const QFileInfo info(file);
  shell::state().DbPath = info.absolutePath();
  shell::state().DbName = info.fileName();
  if (db::CnOpen() != 0) return false;
  testsupport::PlantedWard w = testsupport::GeneratePlantedWard(seed, members);
  if (series) w.base.seed = *series;
  testsupport::WritePlantedWard(w);
  // The child process opens this file next, so the connection and the lock must be given up here
  // first.
  db::resetConnections();
  db::lockfile::releaseAll();
  return true;
}

// The first number after the label, cut to a whole number, or -1 when the label is not in the
// output: "checker breaks: 12" gives 12. Callers use the -1 to tell a run that printed nothing
// from one with 0 breaks.
int figure(const QString& out, const char* label) {
  const QRegularExpression line(QString::fromUtf8(label) + QStringLiteral(": ([0-9.]+)"));
  const QRegularExpressionMatch m = line.match(out);
  return m.hasMatch() ? static_cast<int>(m.captured(1).toDouble()) : -1;
}

}  // namespace

void printCheckedRoster(bool finished) {
  // The checker reads the database, not the roster in memory, so the roster is stored before it is
  // judged.
  model::SaveShiftData(true, true);
  const std::vector<rostercheck::Break> breaks = rostercheck::CheckStoredRoster(db::Cn().handle());
  const rostercheck::RunReports reports = rostercheck::CollectRunReports();
  if (!reports.read) print(QStringLiteral("  the roster made could not be read again"));
  int cells = 0, unreported = 0, heads = 0;
  for (const rostercheck::Break& b : breaks) {
    cells += rostercheck::isCellRule(b.rule);
    heads += b.rule == rostercheck::Rule::HeadCount;
    const bool reported = rostercheck::isReported(b, reports);
    unreported += !reported;
    // A break that is reported and not of a cell rule is only counted. The others get a line
    // starting with "  cell " or "  other ", which the parent looks for to repeat it.
    if (rostercheck::isCellRule(b.rule) || !reported)
      print(QStringLiteral("  %1 break%2: ")
                .arg(rostercheck::isCellRule(b.rule) ? QStringLiteral("cell")
                                                     : QStringLiteral("other"),
                     reported ? QString() : QStringLiteral(" not reported")) +
            b.text());
  }
  print(QStringLiteral("checker breaks: %1").arg(breaks.size()));
  print(QStringLiteral("cell rule breaks: %1").arg(cells));
  print(QStringLiteral("breaks not reported: %1").arg(unreported));
  print(QStringLiteral("head counts short: %1").arg(heads));
  print(QStringLiteral("run finished: %1").arg(finished ? 1 : 0));
}

int comparePlantedRuns(const QString& program, int perSize, std::optional<int> series) {
  QTemporaryDir folder;
  QTemporaryDir programFolder;
  shell::setProgramFolder(programFolder.path());
  ui::ScopedScriptedUi quiet;
  print(
      QStringLiteral("members  wards  finished  fully staffed  checker breaks  cell rules "
                     "(finished runs / others)  not reported  processor time per run (mean, "
                     "max)"));
  if (series) print(QStringLiteral("every ward on the random series %1").arg(*series));
  int failures = 0;
  for (const int members : {8, 15, 30, 60, 100, 151}) {
    int staffed = 0, breaks = 0, cells = 0, unreported = 0, runs = 0, finished = 0;
    int unfinishedCells = 0;
    double cpu = 0, worst = 0;
    QStringList seeds;
    for (int i = 1; i <= perSize; ++i) {
      // The seed names size and ward, as 30002 for the second ward of 30 members, so a printed
      // seed is enough to make the same ward again.
      const unsigned seed = static_cast<unsigned>(members * 1000 + i);
      const QString file = folder.path() + QStringLiteral("/planted-%1.mde").arg(seed);
      // When the ward cannot be written the process is never started: its output stays empty, the
      // figure is -1 and the ward counts as failed below.
      QProcess p;
      if (writeWard(file, seed, members, series)) {
        p.start(program, {QStringLiteral("check"), file});
        p.waitForFinished(-1);
      }
      const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
      const int found = figure(out, "checker breaks");
      // A failed run is left out of every sum and of the run count, so the shares and means cover
      // only runs that gave figures. Its file stays until the temporary folder goes.
      if (p.exitCode() != 0 || found < 0) {
        print(QStringLiteral("seed %1: the run failed").arg(seed));
        ++failures;
        continue;
      }
      ++runs;
      breaks += found;
      const int cellBreaks = figure(out, "cell rule breaks");
      const bool done = figure(out, "run finished") == 1;
      finished += done;
      (done ? cells : unfinishedCells) += cellBreaks;
      unreported += figure(out, "breaks not reported");
      staffed += figure(out, "head counts short") == 0;
      if (cellBreaks > 0 || figure(out, "breaks not reported") > 0) {
        seeds << QString::number(seed) + (done ? QString() : QStringLiteral(" (unfinished)"));
        // The child's detail lines are repeated with seed and size in place of their first word: "
        // cell break: x" of seed 8001 becomes "  8001 8 members: break: x".
        for (const QString& line : out.split(u'\n'))
          if (line.startsWith(QStringLiteral("  cell ")) ||
              line.startsWith(QStringLiteral("  other ")))
            print(QStringLiteral("  %1 %2 members:").arg(seed).arg(members) +
                  line.mid(line.indexOf(QStringLiteral("break")) - 1));
      }
      // Read here and not through figure(), which would cut 1234.5 to 1234.
      const double ms =
          QRegularExpression(QStringLiteral("processor time of the run: ([0-9.]+) ms"))
              .match(out)
              .captured(1)
              .toDouble();
      cpu += ms;
      worst = std::max(worst, ms);
      QFile::remove(file);
    }
    // With no successful run the shares and the mean print as 0 instead of dividing by zero; 2
    // finished of 3 runs print as 67%.
    print(QStringLiteral("%1  %2  %3%  %4%  %5  %6 / %7  %8  %9 ms, %10 ms")
              .arg(members, 7)
              .arg(runs, 5)
              .arg(runs ? 100.0 * finished / runs : 0, 7, 'f', 0)
              .arg(runs ? 100.0 * staffed / runs : 0, 12, 'f', 0)
              .arg(breaks, 14)
              .arg(cells, 13)
              .arg(unfinishedCells)
              .arg(unreported, 12)
              .arg(runs ? cpu / runs : 0, 0, 'f', 0)
              .arg(worst, 0, 'f', 0));
    if (!seeds.isEmpty())
      print(QStringLiteral("  seeds with cell-rule breaks: ") + seeds.join(u' '));
  }
  // Only runs that failed to give figures make the result 1; breaks found in a roster do not.
  return failures == 0 ? 0 : 1;
}

}  // namespace bench
