/*
 * Compares the processor time of creation runs with and without a judging script. For each of two
 * ward files it takes the variants in table order, makes a copy with the script switched on where
 * there is one, and starts the program's "run" command on the file several times. The times are
 * read from the text the child prints, and the best of each variant is set against the best of the
 * plain run.
 */
#include "scripted_runs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"

namespace bench {

namespace {

// Ten lines each, two built-in calls: a judging function as a ward writes
// one, refusing a seventh day of work in a row in a full week.
const char* const kVbs =
    "Function JudgeKinmu()  '勤務可能判定\r\n"
    "    Dim 連続, 週\r\n"
    "    連続 = 連続勤務日数()\r\n"
    "    週 = 週間勤務日数()\r\n"
    "    If 連続 >= 7 And 週 >= 6 Then\r\n"
    "        JudgeKinmu = -1\r\n"
    "    Else\r\n"
    "        JudgeKinmu = 0\r\n"
    "    End If\r\n"
    "End Function\r\n";

// The same rule with the same two calls as the VBScript; the two comment lines bring it to ten
// lines as well, so that the two languages are compared on like work.
const char* const kJs =
    "function JudgeKinmu(){ // 勤務可能判定\r\n"
    "    var 連続 = 連続勤務日数();\r\n"
    "    var 週 = 週間勤務日数();\r\n"
    "    // 週の上限に達したうえで\r\n"
    "    // 七日目の連続勤務は断る\r\n"
    "    if (連続 >= 7 && 週 >= 6) {\r\n"
    "        return -1;\r\n"
    "    }\r\n"
    "    return 0;\r\n"
    "}\r\n";

// A null code stands for the plain run, which uses the written file itself and not a copy.
struct Variant {
  const char* suffix;
  const char* language;
  const char* code;
};
// The plain run must stay first: its best time is the divisor for the ratios of the entries after
// it.
const Variant kVariants[] = {
    {"", nullptr, nullptr},
    {"-vbs", "VBScript", kVbs},
    {"-js", "JavaScript", kJs},
};

void print(const QString& text) { std::fputs(qPrintable(text + u'\n'), stdout); }

// A copy of a written period whose judging script is switched on.
bool writeScripted(const QString& from, const QString& to, const Variant& v) {
  // QFile::copy does not overwrite, so a copy left by an earlier comparison has to go first.
  QFile::remove(to);
  if (!QFile::copy(from, to)) return false;
  // The copy takes over the permissions of its source, and the settings below must be written into
  // it.
  QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QFileInfo info(to);
  shell::state().DbPath = info.absolutePath();
  shell::state().DbName = info.fileName();
  db::CnOpen();
  using namespace db::keys;
  db::SetDt(T_基本設定::UserScriptLang, QString::fromUtf8(v.language));
  // This compares pointers, not texts: it holds because the table stores kVbs itself.
  db::SetDt(v.code == kVbs ? T_基本設定::UserScriptVB : T_基本設定::UserScriptJS,
            QString::fromUtf8(v.code));
  db::SetDt(T_基本設定::UserScriptUse, 1);
  // Closed and unlocked before the child process opens the copy.
  db::resetConnections();
  db::lockfile::releaseAll();
  return true;
}

// The processor time of one run, in a process of its own so that every run
// starts from the state of a program start; -1 when it failed.
double runAlone(const QString& program, const QString& file, QString* summary) {
  QProcess p;
  p.start(program, {QStringLiteral("run"), file});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return -1;
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  static const QRegularExpression cpu(QStringLiteral("processor time of the run: ([0-9.]+) ms"));
  static const QRegularExpression rule(QStringLiteral("rule violation lines: ([0-9]+)"));
  static const QRegularExpression shortfall(QStringLiteral("staffing shortfall lines: ([0-9]+)"));
  const QRegularExpressionMatch m = cpu.match(out);
  // Output without a time counts as a failed run, and the summary then keeps the text of the last
  // run that succeeded.
  if (!m.hasMatch()) return -1;
  *summary = QStringLiteral("shortfall lines %1, rule violation lines %2")
                 .arg(shortfall.match(out).captured(1), rule.match(out).captured(1));
  return m.captured(1).toDouble();
}

}  // namespace

int compareScriptedRuns(const QString& program, const QString& folder, int repeats) {
  QTemporaryDir programFolder;
  shell::setProgramFolder(programFolder.path());
  ui::ScopedScriptedUi quiet;
  print(QStringLiteral("processor time per run, the best of %1; ratio to the run without a script")
            .arg(repeats));
  int failures = 0;
  for (const char* ward : {"ward", "large"}) {
    const QString base = folder + u'/' + QString::fromUtf8(ward);
    // Reset for each ward; if its plain run fails, this stays 0 and the ratios print as 0.00.
    double plain = 0;
    for (const Variant& v : kVariants) {
      const QString file = base + QString::fromUtf8(v.suffix) + QStringLiteral(".mde");
      if (v.code && !writeScripted(base + QStringLiteral(".mde"), file, v)) {
        print(QStringLiteral("cannot write ") + file);
        return 1;
      }
      double best = -1;
      QString summary;
      for (int i = 0; i < repeats; ++i) {
        const double ms = runAlone(program, file, &summary);
        // Other load on the machine tends to add time, so the smallest value is kept: 812, -1
        // (failed) and 790 give 790. One good run is enough; with no repeats the variant counts as
        // failed.
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
      }
      if (best < 0) {
        print(file + QStringLiteral(": the run failed"));
        ++failures;
        continue;
      }
      if (!v.code) plain = best;
      const QString name = v.code ? QString::fromUtf8(v.language) : QStringLiteral("no script");
      // A plain best of 800 ms and a script best of 1000 ms print as ratio 1.25.
      print(QStringLiteral("%1 %2: %3 ms, ratio %4 (%5)")
                .arg(QString::fromUtf8(ward), -6)
                .arg(name, -10)
                .arg(best, 0, 'f', 1)
                .arg(plain > 0 ? best / plain : 0, 0, 'f', 2)
                .arg(summary));
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace bench
