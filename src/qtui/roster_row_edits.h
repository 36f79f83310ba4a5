#pragma once
// The edits of stored roster rows (T_勤務表) that both of their grids allow.

namespace db {
class Connection;
}

namespace qtui {

class RecordsetModel;

// Lets the model store only rows that a roster can hold: an edit refused by
// RawRowEditRefusal is told in a box titled "入力エラー" and not written. A
// row added in the grid is held until it is left and then written once,
// whole, unless RawNewRowRefusal refuses it (told the same way; the row
// stays held). The model's columns "ID" (in any case), "日付" and "勤務No"
// give the row's member, day and shift.
void refuseWhatNoRosterHolds(RecordsetModel* model, db::Connection& cn);

}  // namespace qtui
