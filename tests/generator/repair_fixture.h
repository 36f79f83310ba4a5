#pragma once
// What the tests of the repairs share: roster rows of the rule fixture
// written as one letter per day, from day 1: D 日 (1), N 夜 (2), H 半 (3),
// o 公 (4, a rest type), '.' a day off (0); and the numbered progress texts
// of their tries.

#include <QStringList>
#include <string>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "rule_fixture.h"

namespace rulestest {

inline int32_t shiftOfLetter(char c) {
  switch (c) {
    case 'D':
      return kDay;
    case 'N':
      return kNight;
    case 'H':
      return kHalf;
    case 'o':
      return kOff;
    default:
      return 0;
  }
}

// Days past the text keep their cells.
inline void setRow(int member, const std::string& cells) {
  for (size_t i = 0; i < cells.size(); ++i)
    model::period().Time_Table[member][i + 1] = shiftOfLetter(cells[i]);
}

inline std::string rowOf(int member) {
  static const std::string letters = ".DNHo";
  std::string s;
  for (int d = 1; d <= model::period().Day_Cnt; ++d) {
    const int32_t v = model::period().Time_Table[member][d];
    s += v >= 0 && v <= 4 ? letters[v] : '?';
  }
  return s;
}

// The progress texts shown that start with the label.
inline QStringList splashesOf(const ui::ScriptedUi& ui, const QString& label) {
  QStringList out;
  for (const QString& s : ui.texts(QStringLiteral("splash")))
    if (s.startsWith(label)) out << s;
  return out;
}
// label 1/n .. label n/n.
inline QStringList numberedTries(const QString& label, int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << label + QString::number(i) + u'/' + QString::number(n);
  return out;
}

}  // namespace rulestest
