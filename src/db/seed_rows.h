#pragma once
// Fixed rows that the upgrade adds when missing and the first database
// ships with.

#include <span>

namespace db::seed {

struct WindowRow {
  int no;
  const char16_t* name;
  int width, height;  // twips
};
struct Pause {
  const char16_t* name;
  int milliseconds;
  const char16_t* description;
};
struct TableListRow {
  int no;
  const char16_t* table;
  const char16_t* description;
  const char16_t* initType;
  const char16_t* value;
};

// T_書式_画面, in the order the upgrade offers them.
std::span<const WindowRow> windowRows();
// The pauses the upgrade adds when missing.
std::span<const Pause> upgradePauses();
// The further pauses the creation run and the start countdown ask for,
// shipped with the first database.
std::span<const Pause> firstPauses();
// 補色 of T_ColorPalette for colour numbers 0..45 (15 white or 0 black text).
std::span<const int> complementColours();
// The row that the upgrade adds for T_曜日別条件.
const TableListRow& weekdayTableRow();
// The table list of the first database, row 16 included.
std::span<const TableListRow> tableListRows();

}  // namespace db::seed
