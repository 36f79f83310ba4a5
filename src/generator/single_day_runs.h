#pragma once
// Removal of one-day runs from the roster on the screen: a lone work day
// of a member goes to a later member who rests that day, the member taking
// that member's cell on a later day instead; a lone day off goes to a later
// member who works that day. Every exchange is made, judged by the swap
// judge and kept only when it may stay. The caller has prepared the
// analysis (the roster, the conditions and the sums are fresh).

#include <QString>
#include <vector>

namespace generator {

// Members `member` and `other` exchange their cells on `day` and, for a
// lone work day, on `laterDay` as well (0 for a lone day off).
struct SingleDaySwap {
  int day = 0;
  int laterDay = 0;
  int member = 0;
  int other = 0;
  bool operator==(const SingleDaySwap&) const = default;
};
// Candidates in the order found.
using SwapList = std::vector<SingleDaySwap>;

// Days 2 .. Day_Cnt - 1, one candidate per member and day; the roster is
// left as it was. Both return the number of candidates.
long FindSingleWorkSwaps(SwapList& list);
long FindSingleDayOffSwaps(SwapList& list);
// Two lines per candidate: the day (and the later day) as "@@日", then the
// two members' Ids.
QString SwapListText(const SwapList& list);

// The commands: list the candidates, ask, make the exchanges that still may
// stay on the changing roster and report the new number of one-day runs.
void SwapSingleWorkDays();
void SwapSingleDayOffs();

}  // namespace generator
