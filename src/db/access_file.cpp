/*
 * Turns an outside database file into a new SQLite file through two command line tools.
 * ConvertAccessFile() lists the tables with one tool, exports each wanted table as CSV with the
 * other, and hands the text to LoadExportText(), which parses it, creates the table and inserts
 * the rows. Errors travel as text, and an empty string means success, so every failing path has to
 * produce a message.
 */
#include "db/access_file.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <vector>

#include "common/lock_file.h"
#include "db/transaction.h"

namespace db {

using namespace Qt::StringLiterals;

namespace {

// The quoted flag keeps apart what the text alone cannot: an empty string from Null, and the text
// "12" from the number 12.
struct CsvField {
  QString text;
  bool quoted = false;
};
using CsvRecord = std::vector<CsvField>;

// Records of the export text; a line break inside quotes belongs to the field.
// A quote left open makes the text incomplete.
std::vector<CsvRecord> parseCsv(const QString& text, bool* complete) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  CsvField field;
  bool inQuotes = false;
  bool any = false;  // the current record has begun
  auto endField = [&] {
    record.push_back(std::move(field));
    // A moved-from field has no defined content, so it is reset before the next one begins.
    field = {};
  };
  auto endRecord = [&] {
    endField();
    records.push_back(std::move(record));
    record = {};
    any = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (inQuotes) {
      if (c != u'"') {
        field.text += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        // Two quotes inside a quoted field stand for one, so "a""b" yields a"b, and the second is
        // stepped over.
        field.text += c;
        ++i;
      } else {
        inQuotes = false;
      }
      continue;
    }
    if (c == u'"') {
      inQuotes = true;
      field.quoted = true;
      any = true;
    } else if (c == u',') {
      endField();
      any = true;
    } else if (c == u'\n') {
      endRecord();  // an empty line is a record of one Null
    } else if (c != u'\r') {
      // A carriage return outside quotes is dropped, so both line ending styles parse alike;
      // inside quotes it is kept.
      field.text += c;
      any = true;
    }
  }
  // Catches a last record without a line break. After a final line break nothing has begun, so no
  // extra record appears; a text ending in "a," still gives two fields.
  if (any || !field.text.isEmpty()) endRecord();
  *complete = !inQuotes;
  return records;
}

// Dates as the program stores them: no time when midnight, a time of day
// alone when the date is the zero date.
QString isoDate(const QString& text) {
  static const QRegularExpression dateTime(
      u"^(\\d{4}-\\d{2}-\\d{2})(?: (\\d{2}:\\d{2}:\\d{2}))?$"_s);
  const QRegularExpressionMatch m = dateTime.match(text);
  if (!m.hasMatch() || m.captured(2).isEmpty()) return text;
  // The zero date is tested before midnight, so "1899-12-30 00:00:00" becomes "00:00:00" and not a
  // date. "2024-04-01 00:00:00" becomes "2024-04-01".
  if (m.captured(1) == u"1899-12-30") return m.captured(2);
  if (m.captured(2) == u"00:00:00") return m.captured(1);
  return text;
}

// The order of the tests matters. Quoted text never becomes a number, so "007" keeps its zeros,
// while an unquoted 007 becomes 7. A whole number beyond 32 bits, such as 3000000000, is kept as a
// double.
vb::Variant fieldValue(const CsvField& f) {
  if (f.quoted) return isoDate(f.text);
  if (f.text.isEmpty()) return vb::Variant::null();
  if (f.text == u"TRUE") return -1;
  if (f.text == u"FALSE") return 0;
  bool ok = false;
  const qlonglong whole = f.text.toLongLong(&ok);
  if (ok)
    return whole >= INT32_MIN && whole <= INT32_MAX ? vb::Variant(static_cast<int>(whole))
                                                    : vb::Variant(static_cast<double>(whole));
  const double number = f.text.toDouble(&ok);
  if (ok) return number;
  return isoDate(f.text);
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }

// Runs one of the tools; its standard output, or "" with `error` set.
QByteArray runTool(const QString& program, const QStringList& args, int timeoutMs, QString* error) {
  // The time limit applies to the start and to the run separately. Each message begins with the
  // program name, so `error` is filled even when the tool printed nothing.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"MDB_JET3_CHARSET"_s, u"CP932"_s);  // older files carry no encoding
  env.insert(u"MDBICONV"_s, u"UTF-8"_s);
  p.setProcessEnvironment(env);
  p.start(program, args, QIODevice::ReadOnly);
  if (!p.waitForStarted(timeoutMs)) {
    *error = program + u": "_s + p.errorString();
    return {};
  }
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // Waits for the killed process to end before its QProcess object is destroyed.
    p.waitForFinished();
    *error = program + u": 時間切れ"_s;
    return {};
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = program + u": "_s + QString::fromUtf8(p.readAllStandardError()).trimmed();
    return {};
  }
  return p.readAllStandardOutput();
}

}  // namespace

bool accessToolsAvailable() {
  return !QStandardPaths::findExecutable(u"mdb-tables"_s).isEmpty() &&
         !QStandardPaths::findExecutable(u"mdb-export"_s).isEmpty();
}

QString LoadExportText(Connection& cn, const QString& table, const QByteArray& csv,
                       const QStringList& namedColumns) {
  bool complete = false;
  const std::vector<CsvRecord> records = parseCsv(QString::fromUtf8(csv), &complete);
  if (!complete) return table + u": 引用符が閉じていません"_s;
  if (records.empty()) return table + u": 見出し行がありません"_s;
  const CsvRecord& header = records.front();
  QStringList columns, marks;
  for (size_t c = 0; c < header.size(); ++c) {
    const QString& name = header[c].text;
    const bool named = namedColumns.contains(name, Qt::CaseInsensitive) &&
                       !columns.contains(name, Qt::CaseInsensitive);
    // A column outside the list is named by its zero-based position, so the third one becomes
    // "c2".
    columns << quoted(named ? name : u"c"_s + QString::number(c));
    marks << u"?"_s;
  }
  // Creation and inserts share one transaction, which is committed only after the last row.
  Transaction tr(cn);
  if (!cn.runNative(u"CREATE TABLE "_s + quoted(table) + u" ("_s + columns.join(u", ") + u')'))
    return cn.error().text();
  const QString insert =
      u"INSERT INTO "_s + quoted(table) + u" VALUES ("_s + marks.join(u',') + u')';
  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // The INSERT has one mark per heading, so a row of another length cannot be bound. Row numbers
    // in the message leave out the heading.
    if (record.size() != header.size())
      return table + u": 行 "_s + QString::number(r) + u" の列数が見出しと違います"_s;
    Params values;
    values.reserve(record.size());
    for (const CsvField& f : record) values.push_back(fieldValue(f));
    if (!cn.runNative(insert, values)) return cn.error().text();
  }
  return tr.commit() ? QString() : cn.error().text();
}

QString ConvertAccessFile(const QString& mdbPath, const QString& sqlitePath,
                          const ReadableTables& readable, int timeoutMs) {
  QString error;
  const QByteArray list = runTool(u"mdb-tables"_s, {u"-1"_s, mdbPath}, timeoutMs, &error);
  if (!error.isEmpty()) return error;
  Connection cn;
  if (!cn.Create(sqlitePath)) return cn.error().text();
  for (const QString& line : QString::fromUtf8(list).split(u'\n')) {
    const QString table = line.trimmed();
    // The match is exact, including case.
    if (!readable.contains(table)) continue;
    // Dates and times alike in full: a column's display format must not
    // drop the time of day.
    const QString dateTime = u"%Y-%m-%d %H:%M:%S"_s;
    // With -B the tool writes TRUE and FALSE, the words fieldValue() turns into -1 and 0; "-b
    // strip" leaves binary contents out.
    const QByteArray csv = runTool(
        u"mdb-export"_s,
        {u"-B"_s, u"-b"_s, u"strip"_s, u"-D"_s, dateTime, u"-T"_s, dateTime, mdbPath, table},
        timeoutMs, &error);
    if (error.isEmpty()) error = LoadExportText(cn, table, csv, readable.value(table));
    // Leaves the loop instead of returning, so the connection is closed after a failure too.
    if (!error.isEmpty()) break;
  }
  cn.Close();
  lockfile::releaseUnused();
  return error;
}

}  // namespace db
