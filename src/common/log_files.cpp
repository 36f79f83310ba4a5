#include "common/log_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "common/cp932.h"
#include "common/file_routines.h"
#include "common/msg_box.h"
#include "common/paths.h"
#include "common/period_days.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/text_file.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_format.h"

namespace common {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStampPattern = QStringLiteral("yyyy/mm/dd hh:nn:ss");

QString logPath(const QString& fileName) { return paths::join(logFolder(), fileName); }

vb::Date now() { return vb::fromQDateTime(ui::services().now()); }

const QString kLogsLock = QStringLiteral("log.ldb");
const QString kStartLock = QStringLiteral("log_start.ldb");

// The logs as the run holds them.
struct LogsHold {
  QString folder;  // the log folder the run took; "" before its start
  int lock = -1;   // kLogsLock, locked: the run holds the logs
  int start = -1;  // kStartLock, open
  int turns = 0;   // nested turns on kStartLock
  QString untold;  // a log that could not be written, told when the turn ends
};

LogsHold& logsHold() {
  static LogsHold h;
  return h;
}

int openLockFile(const QString& name) {
  return ::open(QFile::encodeName(logPath(name)).constData(),
                O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
}

void releaseLogs() {
  LogsHold& h = logsHold();
  if (h.lock >= 0) ::close(h.lock);
  if (h.start >= 0) ::close(h.start);
  h = LogsHold();
}

// Whether the run's start took the logs of the folder: a run that took
// none for it (a tool, a test) writes as ever.
bool tookLogs() {
  const LogsHold& h = logsHold();
  return !h.folder.isEmpty() && h.folder == logFolder();
}

// Whether the run took the logs of the folder without holding them.
bool outsideLogs() { return tookLogs() && logsHold().lock < 0; }

// Takes the lock of the logs when no other copy holds it; true when the run
// holds it.
bool takeLogs() {
  LogsHold& h = logsHold();
  if (h.lock >= 0) return true;
  const int fd = openLockFile(kLogsLock);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  h.lock = fd;
  return true;
}

void tellUnwritable(const QString& path);

// The run's turn with the starts of other copies: while one copy has it,
// another waits at its own. A lock that cannot be taken is no turn, and the
// logs go on without it.
void enterTurn() {
  LogsHold& h = logsHold();
  if (h.turns++ > 0) return;
  if (h.start < 0) h.start = openLockFile(kStartLock);
  if (h.start >= 0)
    while (::flock(h.start, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void leaveTurn() {
  LogsHold& h = logsHold();
  if (--h.turns > 0) return;
  if (h.start >= 0) ::flock(h.start, LOCK_UN);
  // Told once the turn is given up: another copy does not wait on the user.
  if (!h.untold.isEmpty()) tellUnwritable(std::exchange(h.untold, QString()));
}

// A turn while it lives, when `wanted`.
class Turn {
 public:
  explicit Turn(bool wanted) : m_wanted(wanted) {
    if (m_wanted) enterTurn();
  }
  ~Turn() {
    if (m_wanted) leaveTurn();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  bool m_wanted;
};

void tellUnwritable(const QString& path) {
  if (logsHold().turns > 0) {
    logsHold().untold = path;
    return;
  }
  ui::services().msgBox(QStringLiteral("ログファイル") + kCrLf + kCrLf + path + kCrLf + kCrLf +
                            QStringLiteral("に書き込めません。") + kCrLf +
                            QStringLiteral("書き込めないログは、記録せずに続けます。"),
                        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("ログ書き込み不可"));
}

// Opens the file afresh or for appending and writes the text as it is. A
// log that cannot be written ends nothing: the write is passed over, and
// the first such failure of the run is told, naming the file, unless
// `quiet` (a write while another failure is being reported). A run outside
// the logs writes in its turn, and adds to the file unless it can take the
// logs now.
void writeText(const QString& fileName, const QString& text, bool append, bool quiet = false) {
  QFile f(logPath(fileName));
  const QByteArray bytes = cp932::encode(text);
  {
    const bool outside = outsideLogs();
    const Turn turn(outside);
    if (outside && !append && !takeLogs()) append = true;
    if (f.open(append ? QIODevice::WriteOnly | QIODevice::Append
                      : QIODevice::WriteOnly | QIODevice::Truncate) &&
        f.write(bytes) == bytes.size() && f.flush())
      return;
  }
  if (quiet || std::exchange(logFiles().toldUnwritable, true)) return;
  tellUnwritable(f.fileName());
}

// One entry: the line with CR LF, or nothing for an empty text.
void writeEntry(const QString& fileName, const QString& text, const QString& line, bool append,
                bool quiet = false) {
  writeText(fileName, text.isEmpty() ? QString() : line + kCrLf, append, quiet);
}

void ensureFolder() {
  if (!QFileInfo(logFolder()).isDir()) MakeFolder(logFolder());
}

QString fileOf(const HeldLog& held) { return QString::fromUtf16(held.file); }

// The held lines of a log file, written in one go.
void flush(HeldLog& held, bool quiet = false) {
  if (held.pending.isEmpty() && !held.pendingOverwrites) return;
  const QString text = std::exchange(held.pending, QString());
  const bool append = !std::exchange(held.pendingOverwrites, false);
  if (held.makesFolder) ensureFolder();
  writeText(fileOf(held), text, append, quiet);
}

const QString kLog = QStringLiteral("log.txt");

void writeLogLine(const QString& fileName, const QString& text, bool overwrite, bool noStamp,
                  bool quiet) {
  ensureFolder();
  LogFilesState& st = logFiles();
  if (fileName == kLog && !st.bootHeaderWritten && st.runLinesFrom < 0)
    st.runLinesFrom = overwrite ? 0 : GetFileLen(logPath(kLog));
  writeEntry(fileName, text, noStamp ? text : vb::defaultText(now()) + u',' + text, !overwrite,
             quiet);
}

// Holds the text when a batch of the file is open; false when it is not.
bool hold(HeldLog& held, const QString& text, bool overwrite) {
  if (held.batches <= 0) return false;
  if (overwrite) {
    held.pending.clear();
    held.pendingOverwrites = true;
  }
  held.pending += text;
  return true;
}

}  // namespace

LogFilesState& logFiles() {
  static LogFilesState s;
  return s;
}

void resetLogFiles() {
  logFiles() = LogFilesState();
  releaseLogs();
}

QString logFolder() { return paths::join(shell::state().MyPath, QStringLiteral("log")); }

LogStart::LogStart() {
  const QString folder = logFolder();
  if (logsHold().folder != folder) releaseLogs();
  logsHold().folder = folder;
  ensureFolder();
  // The turn first: the copy that takes the logs begins them before another
  // adds to them.
  enterTurn();
  takeLogs();
}

LogStart::~LogStart() { leaveTurn(); }

void WriteLogFile(const QString& fileName, const QString& text, bool overwrite, bool noStamp) {
  writeLogLine(fileName, text, overwrite, noStamp, false);
}

qint64 LogFileLength(const QString& fileName) { return GetFileLen(logPath(fileName)); }

void CutLogFile(const QString& fileName, qint64 length) {
  const Turn turn(outsideLogs());
  // What a run outside the logs would cut may hold another copy's lines.
  if (outsideLogs() && !takeLogs()) return;
  QFile f(logPath(fileName));
  if (f.exists() && f.size() > length) f.resize(length);
}

void WriteLog(const QString& text, bool overwrite) {
  WriteLogFile(QStringLiteral("log.txt"), text, overwrite, false);
}

void WriteLogQuiet(const QString& text) {
  writeLogLine(QStringLiteral("log.txt"), text, false, false, true);
}

void WriteResultLog(const QString& text, bool overwrite) {
  if (hold(logFiles().result, text.isEmpty() ? text : text + kCrLf, overwrite)) return;
  WriteLogFile(fileOf(logFiles().result), text, overwrite, true);
}

void WriteExlLog(const QString& text, bool overwrite) {
  WriteLogFile(QStringLiteral("log_exl.txt"), text, overwrite, false);
}

void WriteWarningLog(int day, QString& message, bool reset) {
  if (reset) {
    message.clear();
    WriteLogFile(QStringLiteral("log_warning.txt"), message, true, true);
    return;
  }
  message = FormatPeriodDay(day, QStringLiteral("mm/dd")) + QStringLiteral("  ") + message;
  WriteLogFile(QStringLiteral("log_warning.txt"), message, false, true);
}

void WriteAnalyzeLog(const QString& label, const vb::Variant& value, bool overwrite) {
  const QString line = label + u'\t' + value.toString() + kCrLf;
  HeldLog& held = logFiles().analyze;
  if (!hold(held, line, overwrite)) writeText(fileOf(held), line, !overwrite);
}

LogBatch::LogBatch(HeldLog& held) : m_held(held) { ++m_held.batches; }

AnalyzeLogBatch::AnalyzeLogBatch() : LogBatch(logFiles().analyze) {}

ResultLogBatch::ResultLogBatch() : LogBatch(logFiles().result) {}

// Ending by an error already, the batch writes quietly: the log is not worth
// a second report.
LogBatch::~LogBatch() { finish(true); }

void LogBatch::close() { finish(false); }

void LogBatch::finish(bool quiet) {
  if (!m_open) return;
  m_open = false;
  if (--m_held.batches > 0) return;
  flush(m_held, quiet);
}

QString ReadAnalyzeLog() {
  flush(logFiles().analyze);
  const QString path = logPath(fileOf(logFiles().analyze));
  if (!QFileInfo(path).isFile()) {
    // A missing log is reported, but never ends the program: an unsaved
    // roster would be lost with it.
    ui::services().msgBox(path + QStringLiteral("が存在しません！"),
                          ui::vbSystemModal + ui::vbCritical, QStringLiteral("致命的エラー"));
    return QString();
  }
  QString text;
  for (const QString& line : textfile::readLines(path)) text += line + kCrLf;
  return text;
}

void WriteBootHeader(long bootMs) {
  const shell::ShellState& s = shell::state();
  const QStringList lines = {
      vb::Format(now(), kStampPattern),
      QString(),
      QStringLiteral("Me Ver    : ") + s.MyVersion,
      QStringLiteral("OS Ver.   : ") + GetWinVersion(),
      QStringLiteral("64bit.    : ") +
          (IsWow64() ? QStringLiteral("True") : QStringLiteral("False")),
      QStringLiteral("CurDir    : ") + QDir::currentPath(),
      QStringLiteral("App.Path  : ") + s.MyPath,
      QStringLiteral("boot time : ") + QString::number(bootMs),
  };
  LogFilesState& st = logFiles();
  st.bootHeaderWritten = true;
  // Each line ends in CR LF and the write adds one more: the empty last line.
  // The header is a courtesy: a start-up says nothing of it.
  const QString header = lines.join(kCrLf) + kCrLf + kCrLf;
  // Read and rewritten in one turn: another copy adds no line between.
  const Turn turn(tookLogs());
  if (outsideLogs() && !takeLogs()) {
    writeText(kLog, header, true, true);
    return;
  }
  // What the run wrote before, read as written.
  QByteArray before;
  if (QFile f(logPath(kLog));
      st.runLinesFrom >= 0 && f.open(QIODevice::ReadOnly) && f.seek(st.runLinesFrom))
    before = f.readAll();
  writeText(kLog, header + cp932::decode(before), false, true);
}

void WriteBootLog(const QString& text, bool first) {
  MakeFolder(logFolder());
  LogFilesState& st = logFiles();
  if (first) {
    writeText(QStringLiteral("log_boot.txt"), text + kCrLf, false);
    return;
  }
  if (st.bootCount > 200) return;
  ++st.bootCount;
  writeText(QStringLiteral("log_boot.txt"),
            QString::number(st.bootCount).rightJustified(5) + u' ' + text + kCrLf, true);
}

void WriteTimeStamp(QString& text, bool start) {
  LogFilesState& st = logFiles();
  const qint64 t = ui::services().tickMs();
  QString line;
  if (start) {
    st.seriesStart = t;
    st.timeStamps = {{t, text}};
    line = vb::Format(now(), kStampPattern) + u' ' + text + QStringLiteral("-------");
    writeText(QStringLiteral("TimeStamp.txt"), line + kCrLf + kCrLf, false);
  } else {
    if (text.endsWith(QStringLiteral("End"))) {
      const QString head = text.left(std::max<qsizetype>(0, text.size() - 4)).trimmed();
      qint64 since = 0;
      for (auto it = st.timeStamps.rbegin(); it != st.timeStamps.rend(); ++it) {
        if ((it->second + QStringLiteral(" Start")).trimmed().startsWith(head)) {
          since = it->first;
          break;
        }
      }
      text += QStringLiteral("  (") + QString::number(t - since) + u')';
    }
    st.timeStamps.emplace_back(t, text);
    const qint64 elapsed = t - st.seriesStart;
    line = FormatElapsed(elapsed) + u' ' +
           vb::Format(elapsed, QStringLiteral("#,##0")).rightJustified(7) + u' ' + text;
    writeText(QStringLiteral("TimeStamp.txt"), line + kCrLf, true);
  }
  ui::services().bootSplashProgress(line);
}

QString FormatElapsed(qint64 ms) {
  const qint64 seconds = ms / 1000;
  return vb::Format(vb::Date{seconds / 86400.0}, QStringLiteral("nn:ss")) + u'.' +
         vb::Format(static_cast<double>(ms % 1000), QStringLiteral("000"));
}

void DspLog(const QString& fileName) {
  WriteLog(QStringLiteral("Start DspLog ★----------------------- ") + fileName);
  const QString path = logPath(fileName);
  WriteLog(QStringLiteral("log = MyPath & ＜ log=") + path + QStringLiteral(" ＞"));
  WriteLog(QStringLiteral("If Dir(log) ="));
  if (QFileInfo(path).isFile()) {
    const QString text = MyFileRead(path, QStringLiteral("shift-jis"));
    WriteLog(QStringLiteral("Dt = MyFileRead(log)"));
    MyMsgBox(text, 0, path, 450, 400, 0, QString(), -1, QString(), -1, QString(), -1, 1);
    WriteLog(QStringLiteral("MyMsgBox Dt, 0, log, 400, 500,,,,,,,,1"));
  } else {
    ui::services().msgBox(path + QStringLiteral(" は存在しません！"), ui::vbSystemModal,
                          shell::state().AppTitle);
    WriteLog(QStringLiteral("MsgBox log &   ' は存在し"));
  }
  WriteLog(QStringLiteral("End DspLog -------------------------"));
}

}  // namespace common
