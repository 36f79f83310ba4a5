#pragma once
// The control window and the roster window on the period fixture, every
// member's row of the roster marked differently from its neighbours', so
// that a row shown or stored under another member would show.

#include <QDir>
#include <QHash>
#include <QStringList>

#include "app/import_steps.h"
#include "app/roster_marks.h"
#include "app/shell_window_fixture.h"
#include "common/lock_file.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/month_snapshots.h"
#include "model/period_store.h"

namespace apptest {

class MarkedRoster : public ShellWindow {
 protected:
  void SetUp() override {
    ShellWindow::SetUp();
    if (HasFatalFailure()) return;
    // As at the start: the period's stored days, then the marks typed over
    // them.
    model::ShowDaysOfLoadedPeriod();
    build();
    m_form->show();
    markRoster();
  }
  static void markRoster() { apptest::markRoster({"日", "夜", "半", "公"}); }
  // The shift numbers of the marks, as the roster stores them.
  static QString shiftNumbers(const QStringList& marks) {
    static const QHash<QString, QString> numbers = {
        {"日", "1"}, {"夜", "2"}, {"半", "3"}, {"公", "4"}};
    QStringList out;
    for (const QString& mark : marks) out << numbers.value(mark);
    return out.join(u',');
  }
  // The shift numbers stored for a member in April 2024 in the database
  // file `path`, in date order.
  static QString storedApril(const QString& path, const QString& id) {
    return db::PeekText(path,
                        "SELECT group_concat(勤務No, ',') FROM (SELECT 勤務No FROM T_勤務表 "
                        "WHERE ID = " +
                            id +
                            " AND 日付 BETWEEN '2024-04-01' AND '2024-04-30 99' "
                            "ORDER BY 日付)")
        .value_or("<unreadable>");
  }
  // March stored with its conditions (their monthly snapshot) in the open
  // database, April the period again.
  void keepMarchConditions() {
    exec("UPDATE T_PrimeData SET 作成月 = 3, 月日数 = 31");
    ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), "202403_"), 0);
    exec("UPDATE T_PrimeData SET 作成月 = 4, 月日数 = 30");
  }
  // A copy of the open database as a second roster file, other/源.mde,
  // with `sqls` run on it; its path.
  QString sourceCopy(const QStringList& sqls) {
    const QString source = m_dir.path() + QStringLiteral("/other/源.mde");
    copyOpenDatabase(source, sqls);
    return source;
  }
};

}  // namespace apptest
