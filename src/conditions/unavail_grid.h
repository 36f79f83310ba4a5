#pragma once
// The grid flx不可勤務 as plain data: one row per listed member, column 1
// the permitted shift "許可" (flag mode only), column d + 1 period day d.
// A day cell holds the member's unavailable shift types in the entry mode:
// the decimal number-keyed mask ("フラグ入力") or one abbreviation, "混" for
// a stored set of several ("略称入力"). Loading and saving of T_Work_不可,
// the check against the reserved shifts, colours, marks and keys. No
// widgets.

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "common/grid.h"

namespace db {
class Connection;
}

namespace conditions {

struct TypedCell;

inline const QString kMode略称 = QStringLiteral("略称入力");
inline const QString kModeフラグ = QStringLiteral("フラグ入力");

constexpr int kPermitCol = 1;
constexpr int kFirstDayCol = 2;
constexpr long kPermitBackColor = 0xE0E0E0;
constexpr long kHeaderBackColor = 0xFFFFFE;

// Font size, day column width and entry mode of one load.
struct UnavailLayout {
  bool flagMode = false;
  float fontSize = 9;
  int dayWidth = 432;  // twips
};

// Reads the font size, the day width and the entry mode from the settings.
UnavailLayout ReadUnavailLayout();
// A grid of one row per listed member and one column per period day from
// firstDayCol on: the date headers, the member labels in their group
// colours, every column but the labels' at dayWidth; (1, 1) current when
// there is a cell.
void SetUpMemberDayGrid(grid::Grid& g, float fontSize, int dayWidth, int firstDayCol);
// That grid with the column "許可" before the days.
void SetUpUnavailGrid(grid::Grid& g, const UnavailLayout& layout);

// A stored mask keyed by display row as one keyed by shift number (byNo:
// already so); bits of rows without a shift type are dropped.
int32_t RowMaskToNoMask(int32_t mask, bool byNo);
// The number-keyed mask a day cell stands for: flag mode its number (0 for
// one outside the 32-bit range), abbreviation mode the bit of its shift
// type (0 for "", "混", "??", "*" and texts that are no abbreviation).
int32_t CellNoMask(const grid::Grid& g, int r, int c, bool flagMode);

// What a load read from Q_不可: the number-keyed mask of every listed
// member and period day (0: none), and the text each day cell showed once
// the load had ended. A cell may show less than its mask holds ("混").
class StoredUnavail {
 public:
  // All masks 0, for the grid's member rows and day columns.
  void reset(const grid::Grid& g);
  void setMask(int row, int day, int32_t noMask);
  int32_t mask(int row, int day) const;
  // Notes the day cells' texts as the load leaves them.
  void keepShown(const grid::Grid& g);
  // The stored mask of a cell that still shows what the load left there,
  // else the mask its text stands for.
  int32_t cellMask(const grid::Grid& g, int row, int day, bool flagMode) const;

 private:
  size_t at(int row, int day) const;
  int m_days = 0;
  std::vector<int32_t> m_masks;
  std::vector<QString> m_shown;
};

// Tells `warning` once when an Id of `unlisted`, the Ids of rows that name
// no member of the list, is no member's of the roster either: a member whom
// 除外 leaves off the list keeps her rows for her return. Whether it told;
// nullopt when the roster could not be read.
std::optional<bool> TellRowsOfNoMember(std::set<int32_t> unlisted, const QString& warning);
// Deletes the rows of `table` (a condition table keyed by member Id, named
// by the program) whose Id no member of the roster has: what the warning
// above asks to be made again. False when the database refused.
bool DeleteRowsOfNoMember(db::Connection& cn, const QString& table);

// Q_不可 into the day cells in the format of the mode and into `stored`,
// then the cells normalised. Rows of members not on the list are skipped;
// those of Ids that no member has are told in one message, true then.
// Nullopt when Q_不可 could not be read.
std::optional<bool> LoadUnavailable(grid::Grid& g, bool flagMode, StoredUnavail& stored);
// The listed members' rows of the period's indexes replaced from the grid
// (a cell left as loaded keeps its stored mask), the rows of Ids that no
// member has deleted, with the anchor and 不可_NUM_FLAG, in one transaction. 0 written (or no
// member); -1 rolled back (error shown).
int SaveUnavailable(const grid::Grid& g, bool flagMode, const StoredUnavail& stored);
// The same save of the masks as they were read, whatever the grid shows:
// the table rewritten in the current keying and anchoring. Told to nobody:
// "" when written, else why not.
QString RekeyUnavailable(const grid::Grid& g, const StoredUnavail& stored);
// Colours every day cell that holds a reserved shift of the same member
// and day that is no day-off type; the number of such cells. Nullopt when
// Q_予約 could not be read: no cell is painted then.
std::optional<int> CheckReserveOverlap(grid::Grid& g, bool flagMode);
// The text of lbl重複 for that number, or that it is not known.
QString OverlapText(std::optional<int> conflicts);

// Colours of the current cell (marked: the mark). In flag mode the text is
// rewritten as its whole number; a number past the 32-bit range is
// reported and emptied (false).
bool SetSelectColor(grid::Grid& g, bool flagMode, bool marked);
// SetSelectColor unmarked on every day cell, the current cell kept.
void RecolorDayCells(grid::Grid& g, bool flagMode);
// Colours of every day cell (whole) or of the selected block; no text
// changes.
void NormalizeCells(grid::Grid& g, bool flagMode, bool whole);
// Empties every marked cell of the day columns.
void ClearMarkedCells(grid::Grid& g, int firstDayCol = kFirstDayCol);
bool IsMarked(const grid::Grid& g, int r, int c);

// The permitted shift s for the rows of the selection: every day cell gets
// every shift number up to the largest one except s.
void FillPermittedShift(grid::Grid& g, int shiftNo);

// Enter, Delete, Backspace and digits. False: the key changed nothing.
// `edited` is set when a cell changed.
bool UnavailKeyDown(grid::Grid& g, TypedCell& typed, bool flagMode, int key, bool* edited);

// Font size for a cell text in a mode.
float CellFontSize(const QString& value, const QString& mode);

}  // namespace conditions
