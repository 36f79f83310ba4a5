#include "settings/query_csv.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "common/csv.h"
#include "common/failed_reads.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"
#include "qtui/progress_windows.h"
#include "qtui/table_windows.h"

namespace settings {

using namespace Qt::StringLiterals;
namespace k = db::keys;

namespace {

const std::array<db::SettingName, 3> kQueries = {
    k::T_基本設定::CustomQuery_1, k::T_基本設定::CustomQuery_2, k::T_基本設定::CustomQuery_3};

// A user's query runs within limits, as a judging script runs within its
// budgets: its time on the services' clock, the rows and the memory it
// reads, the longest value it makes.
constexpr qint64 kQueryTimeMs = 30000;
constexpr long kQueryRows = 1'000'000;
constexpr qint64 kQueryBytes = 128LL << 20;
constexpr int kQueryValueBytes = 16 << 20;
// How often the program's events run while a query runs.
constexpr qint64 kEventsMs = 50;

// The limits of a query starting now: the stop button of its window (which
// sets StopFlag) and the time limit end it; pending events run every few
// tens of milliseconds, so that the program stays alive.
db::RunLimits queryLimits() {
  const qint64 start = ui::services().tickMs();
  auto eventsAt = std::make_shared<qint64>(start - kEventsMs);
  db::RunLimits limits;
  limits.check = [start, eventsAt]() -> QString {
    ui::UiServices& ui = ui::services();
    if (ui.tickMs() - *eventsAt >= kEventsMs) {
      *eventsAt = ui.tickMs();
      ui.doEvents();
    }
    if (shell::state().StopFlag != 0) return u"クエリを中止しました。"_s;
    if (ui.tickMs() - start >= kQueryTimeMs)
      return u"クエリの実行が %1 秒を超えたため中止しました。"_s.arg(kQueryTimeMs / 1000);
    return {};
  };
  limits.maxRows = kQueryRows;
  limits.maxBytes = kQueryBytes;
  limits.maxValueBytes = kQueryValueBytes;
  return limits;
}

// Opens the query on the reader within its limits, while a window that
// keeps the program's other windows waiting offers to stop it. False: the
// failure or the stop is told.
bool openWithinLimits(db::Recordset& rs, db::Connection& reader, const QString& sql,
                      const db::Params& params) {
  reader.setLimits(queryLimits());
  shell::ShellState& sh = shell::state();
  sh.StopFlag = 0;
  bool opened = false;
  {
    const QPointer<qtui::ProgressWindow> running = new qtui::ProgressWindow;
    const auto closeRunning = qScopeGuard([&running] {
      if (running) running->close();
    });
    running->setBothBars(true);
    running->ProgB->setRange(0, 0);
    running->ProgB2->hide();
    running->lblName->setText(u"クエリ実行中・・・"_s);
    running->setWindowModality(Qt::ApplicationModal);
    running->show();
    opened = db::RsOpenOn(rs, reader, sql, -1, -1, -1, params) == 0;
  }
  sh.StopFlag = 0;
  if (opened) return true;
  const db::Error& e = rs.error();
  if (e.number == db::kErrCancelled) {
    // The box says why the query read nothing.
    common::NoteFailedReadsTold();
    ui::services().msgBox(e.description, ui::vbOKOnly | ui::vbExclamation, sh.AppTitle);
  } else {
    db::ReportOpenError(e, sql);
  }
  return false;
}

// "#BiginDate#" and "#EndDate#", written exactly so, become parameters bound
// to the period's first and last days. Inside a quoted text they are text,
// and there the date is written in as the date literal.
QString bindPeriodDates(const QString& sql, db::Params& params) {
  const model::PeriodState& p = model::period();
  const std::pair<QString, vb::Date> marks[] = {
      {u"#BiginDate#"_s, vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay)},
      {u"#EndDate#"_s, vb::DateSerial(p.RosterYear, p.RosterMonth + 1, p.PeriodStartDay - 1)}};
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < sql.size();) {
    const auto mark = std::find_if(std::begin(marks), std::end(marks), [&](const auto& m) {
      return QStringView(sql).mid(i).startsWith(m.first);
    });
    if (mark == std::end(marks)) {
      if (sql[i] == u'\'') quoted = !quoted;
      out += sql[i++];
      continue;
    }
    if (quoted) {
      out += u'#' + vb::defaultText(mark->second) + u'#';
    } else {
      out += u'?';
      params.push_back(vb::Variant(mark->second));
    }
    i += mark->first.size();
  }
  return out;
}

}  // namespace

void RunCustomQuery(int index) {
  if (index < 0 || index >= static_cast<int>(kQueries.size())) return;
  db::RsUpdate();
  shell::ShellState& sh = shell::state();
  sh.SqlText = common::NullToSpc(db::GetDt(kQueries[index]));
  ShowQueryAsCsv(sh.SqlText);
}

void ShowQueryAsCsv(const QString& sql) {
  if (sql.isEmpty()) {
    ui::services().msgBox(u"クエリがありません！"_s, ui::vbOKOnly, shell::state().AppTitle);
    return;
  }
  // The query reads the stored data; after No the roster stays unsaved and
  // nothing runs.
  const int answer = generator::シフト保存確認(generator::AfterNo::KeepsRoster);
  if (answer == ui::vbCancel || answer == ui::vbNo) return;
  db::Params params;
  const QString text = bindPeriodDates(QString(sql).replace(u'"', u'\''), params);
  // The user's text reads the open database through a connection of its
  // own that cannot write.
  db::Connection reader;
  if (db::CnOpen() != 0 || !reader.OpenReadOnly(db::Cn().path())) {
    const db::Error& e = reader.error().ok() ? db::lastError() : reader.error();
    ui::services().msgBox(e.text(), ui::vbOKOnly, shell::state().AppTitle);
    return;
  }
  db::Recordset rs;
  if (!openWithinLimits(rs, reader, text, params)) return;
  QString csv;
  try {
    csv = QueryCsv(rs);
  } catch (const vb::Error& e) {
    rs.Close();
    ui::services().msgBox(e.text(), ui::vbOKOnly, shell::state().AppTitle);
    return;
  }
  qtui::CsvViewerWindow frmData;
  // The box holds bare line feeds; saving writes CR LF again.
  frmData.txtData->setPlainText(QString(csv).replace(u"\r\n"_s, u"\n"_s));
  frmData.exec();
  rs.Close();
}

QString QueryCsv(db::Recordset& rs) {
  const auto line = [&rs](const auto& field) {
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i) fields << field(i);
    return fields.join(u',') + u"\r\n"_s;
  };
  // A spreadsheet takes a file beginning with "ID" for another format.
  QString csv = line([&rs](int i) {
    const QString name = rs.fieldName(i);
    if (i > 0) return common::CsvQuote(name, -1, -1);
    return name == u"ID" ? u"ID "_s : name;
  });
  for (; !rs.Eof(); rs.MoveNext())
    csv += line([&rs](int i) { return common::CsvQuote(common::NullToSpc(rs.value(i)), -1, -1); });
  return csv;
}

}  // namespace settings
