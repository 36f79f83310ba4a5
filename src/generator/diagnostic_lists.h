#pragma once
// The check commands that ask the generator's rules about the roster on
// screen: shared-shift counts between members, the cells one member could
// take, and the exchanges of one member's cells that the swap judge allows,
// which go to the exchange window. Each asks again, with the last answer
// offered, until its input box is left empty.

#include <QString>
#include <QStringList>
#include <functional>

namespace generator {

void DspComboCountList();
void DspAdjustableList();
void DspSwappableList();

// What the exchange window receives: TAB-separated candidate lines, whether
// its list frame is usable, the inspected member ("row:Id name") and its size.
struct SwapListRequest {
  QStringList lstItem;
  bool frItemEnabled = false;
  QString lblPromptTop;
  int width = 0;
  int height = 0;
};
// Shows the request modally; headless only the last request is kept.
using SwapListWindowView = std::function<void(const SwapListRequest&)>;
void SetSwapListWindowView(SwapListWindowView view);
const SwapListRequest& lastSwapListRequest();

// What the exchange window does to the roster: the two cells of the day
// exchanged, rewritten and repainted, and every tally recounted.
void SwapPairAndRecount(int memberA, int memberB, int day);
// After exchanges shown on the sheet: the cells recoloured and every tally
// counted again.
void RecolourAndRetally();
// Fields 0 .. n of a TAB-separated line, each followed by one blank; fields
// the line lacks count as empty.
QString JoinLineFields(const QString& line, int n);

}  // namespace generator
