#pragma once
// The built-in roster functions that a judging script calls by their
// Japanese names: each call is evaluated for one candidate cell (member
// row, period day, shift number) from the period state as it stands, and
// its value replaces the call in the script.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace script {

// The names in the order the conversion tries them: a name that ends
// another name comes after it.
const QStringList& builtinNames();
// The function a name selects (case ignored, 連休個数 = 連続休回数); -1 for
// a name that is no built-in.
int builtinId(const QString& name);

// The candidate cell. shiftText is what 勤務番号 answers for the candidate
// member.
struct BuiltinCell {
  int member = 0;
  int day = 0;
  int shift = 0;
  QString shiftText;
};
BuiltinCell builtinCell(const QString& member, const QString& day, const QString& shift);

// A value and whether it is text (旧暦変換): a text value reaches a script as
// a string literal whatever it reads as.
struct BuiltinValue {
  QString text;
  bool isText = false;
};

// How a failing call is told: every failure in a box (the function test
// bench), or during a creation run the first one in a box and the later
// ones in log.txt.
enum class FailureReport { EveryBox, FirstBoxThenLog };

BuiltinValue evaluateBuiltin(int id, const QString& name, const QString& argText,
                             const BuiltinCell& cell, FailureReport report);

// The value of one call as the function test bench shows it (旧暦変換
// between double quotes); "" for a name that is no built-in.
QString ScriptBuiltin(const QString& name, const QString& argText, const QString& member,
                      const QString& day, const QString& shift);

// Days f .. l on which member r holds s (0: any work), the candidate cell
// (member m, day d) judged by c. Days outside the roster raise error 9.
int16_t CntShiftInRange(int16_t s, int16_t d, int16_t r, int16_t c, int16_t m, int16_t f,
                        int16_t l);
// Days of kind k (0 every day, 1 .. 7 weekdays, 10 holiday class, 11
// working days) on which member r holds s (0: any work), day d judged by c.
int16_t CntWorkDaysByDayKind(int16_t s, int16_t k, int16_t d, int16_t r, int16_t c);

}  // namespace script
