#pragma once
// The log files in the folder "log" beside the program: one writer per file
// over one generic writer, the viewer, and the read-back of the analysis log.
// Every file is CP932 with CR LF after each entry. A log that cannot be
// written ends nothing: its writes are passed over, and the first such
// failure of a run is told, naming the file.

#include <QString>
#include <utility>
#include <vector>

#include "common/variant.h"

namespace common {

// Lines of one log file held while a batch of it is open.
struct HeldLog {
  explicit HeldLog(const char16_t* name, bool folder = false) : file(name), makesFolder(folder) {}
  const char16_t* file;
  bool makesFolder;  // the log folder is made before the write
  int batches = 0;
  QString pending;
  bool pendingOverwrites = false;
};

// The writers' state for the whole run.
struct LogFilesState {
  long bootCount = 0;  // numbered lines of log_boot.txt, never reset in a run
  std::vector<std::pair<qint64, QString>> timeStamps;  // tick and text of each entry of the series
  qint64 seriesStart = 0;                              // tick of the series' start line
  HeldLog analyze{u"log_analyze.txt"};                 // AnalyzeLogBatch
  HeldLog result{u"log_result.txt", true};             // ResultLogBatch
  bool toldUnwritable = false;                         // a log that cannot be written was told
  // Where the lines that this run wrote to log.txt before the start-up
  // header begin (-1 none yet), and whether the header is written.
  qint64 runLinesFrom = -1;
  bool bootHeaderWritten = false;
};
LogFilesState& logFiles();
// Back to the empty state of program start, the logs given up (tests).
void resetLogFiles();

// The log folder: MyPath/log.
QString logFolder();
// The run's start on its logs: from its construction, which takes the logs
// for the run, to its end, while the start begins them afresh. The logs
// are held by the lock file "log.ldb" of the log folder, locked as the
// database's lock file is, so that a copy of the program started from the
// same folder on another computer meets the lock too; the run keeps it to
// its end. A run that does not hold it (another copy does, or it cannot be
// taken) never empties or cuts a log: its writes add to the logs, and it
// takes the lock at the first write that would begin one afresh once it
// can (the copy that holds them ended). Such writes, and the start, wait
// their turn on a second lock file, "log_start.ldb": the first lines of
// one copy never cut another's, nor are cut by them.
class LogStart {
 public:
  LogStart();
  ~LogStart();
  LogStart(const LogStart&) = delete;
  LogStart& operator=(const LogStart&) = delete;
};

// One line to log/<fileName>: the text, stamped with the date and time in
// the default form and "," unless noStamp. The folder is created when
// missing. An empty text writes nothing: with overwrite the file is emptied,
// without it stays as it was.
void WriteLogFile(const QString& fileName, const QString& text, bool overwrite, bool noStamp);
void WriteLog(const QString& text, bool overwrite = false);  // log.txt, stamped
// WriteLog of a line of a report of another failure: a log that cannot be
// written is passed over without a word.
void WriteLogQuiet(const QString& text);
void WriteResultLog(const QString& text, bool overwrite = false);  // log_result.txt
void WriteExlLog(const QString& text, bool overwrite = false);     // log_exl.txt, stamped
// Appends "mm/dd" of period day `day`, two blanks and the message to
// log_warning.txt, leaving that line in `message`. Reset empties the file
// and the message.
void WriteWarningLog(int day, QString& message, bool reset = false);
// The length of log/<fileName> in bytes, 0 when it is missing.
qint64 LogFileLength(const QString& fileName);
// Cuts log/<fileName> back to its first `length` bytes: what was appended
// since it had that length goes. A missing file stays missing; a file that
// cannot be cut, or one of logs the run does not hold, is left as it is.
void CutLogFile(const QString& fileName, qint64 length);
// label TAB value to log_analyze.txt (the folder must exist).
void WriteAnalyzeLog(const QString& label, const vb::Variant& value, bool overwrite = false);
// Every line of log_analyze.txt followed by CR LF. A missing file is fatal:
// a "致命的エラー" box, then the program ends.
QString ReadAnalyzeLog();
// While a batch of a log file is open its lines are held and go out in one
// write: at close() (a failure told as the writers tell it), or quietly when
// the batch ends by an error. Nested batches write when the outermost
// closes.
class LogBatch {
 public:
  ~LogBatch();
  LogBatch(const LogBatch&) = delete;
  LogBatch& operator=(const LogBatch&) = delete;
  void close();

 protected:
  explicit LogBatch(HeldLog& held);

 private:
  void finish(bool quiet);

  HeldLog& m_held;
  bool m_open = true;
};
// A load writes a line for each setting it reads; opening the file for each
// of them cost more than the load itself. ReadAnalyzeLog writes first.
class AnalyzeLogBatch : public LogBatch {
 public:
  AnalyzeLogBatch();
};
// The day staffing rewrites log_result.txt with every refusal of a day's
// try; the file is read only after the whole-period try.
class ResultLogBatch : public LogBatch {
 public:
  ResultLogBatch();
};
// Rewrites log.txt with the start-up header, followed by what the run
// wrote to it before (the automatic backup, the upgrade at open); a run
// that does not hold the logs adds the header to them. A failure is not
// told.
void WriteBootHeader(long bootMs);
// First: log_boot.txt begins afresh with the bare text. Otherwise a numbered
// line (the number right-aligned in five); at most 201 numbered lines a run.
void WriteBootLog(const QString& text, bool first = false);
// Start: TimeStamp.txt begins afresh with the date, the text and "-------".
// Otherwise a line of the elapsed time since the start; a text ending in
// "End" gets the milliseconds since its matching entry appended, in the
// caller's variable too.
void WriteTimeStamp(QString& text, bool start = false);
// mm:ss.mmm of a duration; whole hours are dropped.
QString FormatElapsed(qint64 ms);
// Shows log/<fileName> in the message window, or says that it is missing.
void DspLog(const QString& fileName);

}  // namespace common
