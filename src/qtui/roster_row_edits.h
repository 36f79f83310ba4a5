#pragma once
// The edits of stored roster rows (T_勤務表) that both of their grids allow.

namespace db {
class Connection;
}

namespace qtui {

class RecordsetModel;

// Lets the model store only rows that a roster can hold: an edit refused by
// RawRowEditRefusal is told in a box titled "入力エラー" and not written.
// The model's columns "ID" (in any case) and "日付" give the row's member
// and day.
void refuseWhatNoRosterHolds(RecordsetModel* model, db::Connection& cn);

}  // namespace qtui
