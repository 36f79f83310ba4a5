#include "model/holiday_list.h"

#include "common/period_state.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_values.h"
#include "db/failed_steps.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/period_load.h"

using namespace db::keys;

namespace model {

namespace {

// The seven 固定休 flags, Sunday first; Null and missing places read as not set.
QString fixedDaysOff() { return db::GetDt(T_休日::固定休).toString(); }

bool isFixedDayOff(const QString& flags, int weekday) {
  return flags.mid(weekday - 1, 1) == QStringLiteral("1");
}

bool noNationalHoliday() { return db::GetDt(T_休日::NoNationalHoliday).toBool(); }

// Classes of the rows that the saved query laid down, one holiday query per day.
QString classifyRows() {
  db::Recordset rs;
  if (db::RsOpenObj(rs, QStringLiteral("select * from T_休日リスト;"), 0) != 0)
    return db::lastError().text();
  const QString flags = fixedDaysOff();
  const bool noHolidays = noNationalHoliday();
  // The list's name is narrower than the holiday table's: a copy shortened
  // to it, as nothing reads the name from the list.
  const int nameSize =
      db::columnRule(rs.fieldType(rs.fieldIndex(QStringLiteral("祝日名")))).textSize;
  const auto listedName = [nameSize](const vb::Variant& name) {
    return nameSize > 0 && name.isString() ? vb::Variant(name.toString().left(nameSize)) : name;
  };
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant d = rs.value(QStringLiteral("d"));
    bool ok = rs.setValue(QStringLiteral("休日"), 0);
    if (ok && isFixedDayOff(flags, rs.value(QStringLiteral("w")).toLong()))
      ok = rs.setValue(QStringLiteral("固定休"), 1) && rs.setValue(QStringLiteral("休日"), 2);
    if (ok && !noHolidays) {
      db::Recordset holiday;
      if (db::RsOpenObj(holiday,
                        QStringLiteral("select 日付,祝日名 from T_祝日表 where ( 日付=?);"), -1, {},
                        0, 0, {d}) != 0)
        return db::lastError().text();
      if (!holiday.Eof())
        ok = rs.setValue(QStringLiteral("祝日"), d) && rs.setValue(QStringLiteral("休日"), 1) &&
             rs.setValue(QStringLiteral("祝日名"),
                         listedName(holiday.value(QStringLiteral("祝日名"))));
    }
    if (!ok || !rs.Update()) return rs.error().text();
  }
  return {};
}

QString rebuildHolidayTable() {
  db::CnOpen();
  db::Connection& cn = db::Cn();
  // The whole rebuild is one transaction: a failure keeps the old list.
  db::Transaction tx(cn);
  // The table may be missing; a drop that failed otherwise (another program
  // writing the file) stops the rebuild with its own reason.
  if (!cn.Execute(QStringLiteral("drop table T_休日リスト;")) &&
      cn.error().number != db::kErrNoTable)
    return cn.error().text();
  if (!cn.Execute(QStringLiteral("SELECT Q_休日_exl.* INTO T_休日リスト FROM Q_休日_exl;")) ||
      !cn.Execute(QStringLiteral("ALTER TABLE T_休日リスト ADD 祝日名  text(20)")))
    return cn.error().text();
  const QString error = classifyRows();
  if (!error.isEmpty()) return error;
  return tx.commit() ? QString() : cn.error().text();
}

}  // namespace

QString FillHolidayCal() {
  PeriodState& p = period();
  p.HolidayCal = {};
  const QString flags = fixedDaysOff();
  const int y = p.RosterYear, m = p.RosterMonth;
  for (int o = -31; o <= 62; ++o)
    if (isFixedDayOff(flags, vb::Weekday(vb::DateSerial(y, m, o)))) p.HolidayCal[o + 40][2] = 2;
  if (noNationalHoliday()) return {};
  const vb::Date monthStart = vb::DateSerial(y, m, 1);
  db::Recordset rs;
  if (db::RsOpenObj(rs, QStringLiteral("select * from T_祝日表 where((日付>=?) and (日付<=?))"), -1,
                    {}, 0, 0, {vb::DateSerial(y, m - 1, 1), vb::DateSerial(y, m + 2, 0)}) != 0)
    return db::lastError().text();
  for (; !rs.Eof(); rs.MoveNext()) {
    const double serial = vb::Int(rs.value(QStringLiteral("日付")).toDate().serial);
    const int o = static_cast<int>(serial - monthStart.serial) + 1;
    p.HolidayCal[o + 40][2] = 1;
  }
  return {};
}

QString 休日リスト作成() {
  const QString error = rebuildHolidayTable();
  return error.isEmpty() ? FillHolidayCal() : error;
}

void RebuildHolidayListInLoad() {
  if (休日リスト作成().isEmpty()) return;
  TellAfterLoad([error = db::lastError()] {
    db::TellFailedStep(error, kHolidayListNotRebuilt, QString(), ui::vbOKOnly);
  });
}

}  // namespace model
