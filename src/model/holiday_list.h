#pragma once
// The day classes of the period (0 working day, 1 national holiday, 2 fixed
// weekly day off) worked out from the holiday rules of T_休日 and the
// national holidays of T_祝日表: the table T_休日リスト, from which the
// loaders take DayClass, and HolidayCal, from which the judging scripts read
// the class of a day around the roster month. Touches no window, so every
// forced reload runs it as well as the settings window.

#include <QString>

namespace model {

// Rebuilds T_休日リスト (31 rows for the days from the period's first day
// that T_PrimeData holds, with 祝日名 added) and then HolidayCal (for
// RosterYear and RosterMonth of the last load). Returns "" or the error
// text (the error is db::lastError()); a failed rebuild leaves the table as
// it was and HolidayCal unchanged.
QString 休日リスト作成();
// What a failed rebuild did not do, as its box says it.
inline const QString kHolidayListNotRebuilt =
    QStringLiteral("次を作り直していません：\r\n・休日リスト（T_休日リスト）");

// HolidayCal alone, from the rules and holidays now stored.
QString FillHolidayCal();

// 休日リスト作成 as a step of a command that changed what the list is made
// from (an import, an edit of its tables): a failure is told, as a step
// not done, once the load running (if any) has read all.
void RebuildHolidayListInLoad();

}  // namespace model
