#pragma once
// The lunar date, rokuyō, leap-month mark and sexagenary day of a date, from
// the calendar file of lunar month starts beside the program; the rokuyō
// colour of the roster headers; the 24 solar terms from a closed formula.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "common/variant.h"

namespace model {

// What GetLunarInfo answers.
enum LunarKind : int { kLunarDate = 0, kRokuyo = 1, kLeapMark = 2, kSexagenaryDay = 3 };
// The form that asks for a number; any other value asks for text.
constexpr int kLunarNumberForm = 1;

// Error answers (Integer).
constexpr int16_t kLunarOutOfRange = -1;  // the year is outside the calendar's years
constexpr int16_t kLunarNoFile = -3;      // no calendar file, or an unknown kind
constexpr int16_t kLunarFailure = -9;     // a malformed line or a day count past 16 bits

// "<program folder>/parts/lunar-solar-calendar.txt".
QString LunarCalendarPath();

// Loads the calendar on first use (a missing file is looked for again at
// the next call). Answers by kind: 0 the lunar date "YYYYMMDD"; 1 the rokuyō
// (index 0 .. 5 or its name); 2 the leap mark (1/0 or the line's third
// field); 3 the sexagenary day (days since 2001-01-01 or stem and branch).
vb::Variant GetLunarInfo(vb::Date date, int kind, int form);
// 12 for 大安, 9 for 仏滅, 0 for any other day and for errors.
int GetRokuyoColor(vb::Date date);
// The solar term that falls on the date: its name, or its day of month as
// text; "" when none does.
QString GetSolarTerm(vb::Date date, bool nameWanted);
// Day of month of term 1 (小寒) .. 24 (冬至) in the year, or its name.
// Empty for a term number outside 1 .. 24.
vb::Variant SolarTermDay(int year, int term, bool nameWanted);

// Loaded when its second entry exists and has at least two fields.
bool IsLunarTableLoaded(const std::vector<QStringList>& table);
// Replaces the table by the TAB-separated fields of each non-empty line.
void LoadLunarTable(const QString& path, std::vector<QStringList>& table);
// The file's whole text in the system code page; "" for an empty or
// unreadable file.
QString ReadFileAsText(const QString& path);

}  // namespace model
