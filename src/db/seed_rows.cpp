/*
 * Keeps the fixed seed rows as constant arrays and hands them out through small accessors: window
 * sizes, pauses, text colours per colour number and the table list. Callers get views or a
 * reference into the arrays, not copies, and since the arrays last as long as the program those
 * never dangle. Order carries meaning in places: the colour list is indexed by position, and one
 * accessor picks a table row by its position.
 */
#include "db/seed_rows.h"

namespace db::seed {

namespace {

// The position is not the window number: number 0 stands seventh, after 1 to 6, so look a row up
// by its first field. A twip is 1/1440 inch, so a width of 14400 would be ten inches.
constexpr WindowRow kWindows[] = {
    {1, u"メンバー設定", 12435, 9885},   {2, u"予約設定", 15285, 9735},
    {3, u"不可設定", 15480, 11190},      {4, u"要員設定", 15480, 11220},
    {5, u"動作設定", 11000, 10000},      {6, u"種別設定", 11000, 10000},
    {0, u"Main", 15000, 10000},          {20, u"集計_シフト一覧", 15500, 8400},
    {21, u"集計_シフト別", 15500, 8400}, {22, u"集計_個人別", 12700, 11000},
    {23, u"集計_時間帯表", 15500, 8400}, {24, u"集計_日別", 15500, 8400},
};

constexpr Pause kUpgradePauses[] = {
    {u"連続勤務日数超過", 10000, u"連続勤務日数超過発生時のメッセージ表示時間(ms)"},
    {u"連続休み日数超過", 10000, u"連続休み日数超過発生時のメッセージ表示時間(ms)"},
    {u"休みが多過ぎる", 4000, u"休みが多過ぎる人が出ました"},
    {u"連続休み数超過！再挑戦！", 4000, u"再挑戦までの待機時間"},
};

// The creation run asks for the retry pause with ASCII "!", the settings
// window lists the full-width row: both are kept.
constexpr Pause kFirstPauses[] = {
    {u"連続休み数超過!再挑戦!", 4000, u"連続休み数超過で再挑戦するまでの待機時間(ms)"},
    {u"休みが少な過ぎる", 4000, u"休みが少な過ぎる人が出ました"},
    {u"作成完了", 2000, u"作成完了の表示時間(ms)"},
    {u"確保成功", 1000, u"確保成功の表示時間(ms)"},
    {u"自動開始", 5000, u"自動開始までの待機時間(ms)"},
};

// The position is the colour number, so an entry put in or taken out shifts all later colours.
// Colour 7 gives 0, colour 40 gives 15.
constexpr int kComplements[46] = {
    15, 15, 15, 15, 15, 15, 15, 0, 15, 15, 0, 0, 15, 15, 0, 0,  // 0..15
    15, 15, 0,  0,  15, 0,  15, 0, 15, 0,                       // 16..25
    0,  0,  15, 15, 15, 15, 0,  0, 0,  0,                       // 26..35
    0,  0,  0,  0,  15, 0,  0,  0, 0,  0,                       // 36..45
};

constexpr TableListRow kTableList[] = {
    {1, u"T_勤務種別表", u"勤務種別（シフトの種類）", u"レコード削除", u""},
    {2, u"T_名簿", u"メンバー名簿", u"レコード削除", u""},
    {3, u"T_グループ", u"グループ", u"レコード削除", u""},
    {4, u"T_Work_予定休み数", u"予定休み数", u"レコード削除", u""},
    {5, u"T_勤務表", u"保存した勤務データ", u"レコード削除", u""},
    {6, u"T_DayBefore_Table", u"翌日勤務不可", u"レコード削除", u""},
    {7, u"T_KinsiPattern", u"禁止パターン", u"レコード削除", u""},
    {8, u"T_HissuPattern", u"必須パターン", u"レコード削除", u""},
    {9, u"T_Work_要員", u"日別の必要人数", u"レコード削除", u""},
    {10, u"T_Work_不可", u"不可勤務", u"レコード削除", u""},
    {11, u"T_Work_予約", u"予約勤務", u"レコード削除", u""},
    {12, u"T_Work_組み合せ条件", u"組み合せ条件（メンバー）", u"レコード削除", u""},
    {13, u"T_Work_組み合せ条件_Sub", u"組み合せ条件のメンバー", u"レコード削除", u""},
    {14, u"T_Work_組み合せ条件_Group", u"組み合せ条件（グループ）", u"レコード削除", u""},
    {15, u"T_休平日要人数", u"休平日ごとの最少要員数", u"クリア", u"0"},
    {16, u"T_曜日別条件", u"休平日、曜日毎の条件表", u"クリア", u""},
    {17, u"T_祝日表", u"祝日表", u"不要", u""},
    {18, u"T_管理_更新履歴", u"更新履歴", u"レコード削除", u""},
    {19, u"T_ColorPalette", u"カラーパレット", u"不要", u""},
    {20, u"T_動作_間", u"動作の待ち時間", u"不要", u""},
};

}  // namespace

std::span<const WindowRow> windowRows() { return kWindows; }
std::span<const Pause> upgradePauses() { return kUpgradePauses; }
std::span<const Pause> firstPauses() { return kFirstPauses; }
std::span<const int> complementColours() { return kComplements; }
// Position 15 is the row numbered 16, because numbering starts at 1. A row inserted before it
// would make this return another table's row.
const TableListRow& weekdayTableRow() { return kTableList[15]; }
std::span<const TableListRow> tableListRows() { return kTableList; }

}  // namespace db::seed
