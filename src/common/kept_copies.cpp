#include "common/kept_copies.h"

#include <algorithm>
#include <iterator>

namespace common {

namespace {

constexpr KeptCopy kList[] = {
    // The control window and the roster window.
    {u"frm勤務管理",
     Opened::Modeless,
     kFileChanged,
     Meets::OneCommand,
     {},
     "Reads what each command needs when the command runs; its caption and menu marks are set "
     "again by every reload."},
    {u"frmMain",
     Opened::Modeless,
     kRosterShape | kReservationsChanged | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Rebuilt by every reload (a settings window closed, a month load, another file, an "
     "import, 強制情報更新); its cells follow a shift type's new number. Its days belong to the "
     "period they were read or made for: a month load reads the month's stored days, and a "
     "reload that loads another period shows that period's own (its stored days, the days "
     "before 作成開始日 empty where none, its reservations from there where none); another "
     "file empties it. Its store and the reads of its cells refuse while the members or the "
     "period loaded are not those its rows were built for; its store also refuses, naming "
     "both months, while its days are another period's (the new one's could not be read). "
     "The corrections typed into 前期勤務 stay through a rebuild by member ID and date, those "
     "whose member or day is gone are named; 戻 reads the previous period again and ★更新 "
     "writes a correction only onto its member's stored day."},
    {u"RosterGridPane", Opened::Part, kRosterShape, Meets::WithOwner, u"frmMain",
     "The roster grid."},
    {u"RosterOptionBar", Opened::Part, 0, Meets::WithOwner, u"frmMain",
     "Display options of the roster window, written to the settings at once."},
    {u"TallyTabs", Opened::Part, kRosterShape | kStoredRowsChanged, Meets::WithOwner, u"frmMain",
     "The tallies and 前期勤務 under the roster."},
    {u"AllocationPane", Opened::Part, kRosterShape, Meets::WithOwner, u"frmMain",
     "The head counts under the roster."},

    // Windows that follow the change notice.
    {u"ReportSheet",
     Opened::Modeless,
     kAllData,
     Meets::Follows,
     {},
     "The five report sheets: their lists, month label, ★ marks and grid are built again at "
     "every reload; a choice still offered stays chosen (member by ID, date by its text, shift "
     "type and group by name)."},
    {u"DatedSheet", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "日別, 時間帯表."},
    {u"frmSheet_シフト一覧", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", ""},
    {u"frmSheet_シフト別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", ""},
    {u"frmSheet_個人別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", ""},
    {u"frmSheet_日別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", ""},
    {u"frmSheet_時間帯表", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", ""},
    {u"frm既存シフト読込",
     Opened::Modeless,
     kFileChanged | kPeriodChanged | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Lists the months of the file open now again at every change told, its choice kept; "
     "読み込み and 削除 act only on what it lists; it closes after its own load. Its tick "
     "最新シフト自動読込 is read again from another file."},
    {u"frm集計",
     Opened::Settings,
     kRosterShape | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Drops an open editor, fills its lists again (choices kept by ID and number) and queries "
     "its tab again; an edit of a raw row reaches the member's day it shows or is refused; it "
     "closes at a switch of file."},

    // Windows of a creation's results.
    {u"frmベストシフトリスト",
     Opened::Modeless,
     kRosterShape | kReservationsChanged,
     Meets::Refuses,
     {},
     "Its list is built again when the shift types change, each figure under its type's new "
     "number. シフト復元 (and the menu 「　復元」, the same routine) moves the candidate's "
     "shift "
     "numbers and member IDs through the moves made since its run and puts each member's row "
     "by ID; it refuses, naming what changed, a candidate of another file or period, of other "
     "members, with a shift type deleted since, or made before the reservations changed."},
    {u"frmリスト結果",
     Opened::Modeless,
     kAllData & ~kStoredRowsChanged,
     Meets::Closes,
     {},
     "Its lines judge the run's roster under the run's conditions: it closes when any of them "
     "changes."},
    {u"frm分析結果",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The feasibility figures, modal while the creation waits for the answer."},
    {u"frm処理中", Opened::DuringRun, 0, Meets::OneCommand, {}, "The creation's progress."},
    {u"frm最適化", Opened::DuringRun, 0, Meets::OneCommand, {}, "The optimiser's progress."},

    // Windows that judge or change the roster shown.
    {u"frm勤務可能判定",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "Its member, day and shift lists are filled again, the choices kept by member ID, date and "
     "shift number (through a new number); a day or shift type no longer offered is left "
     "empty and 判定 asks for it, a member no longer listed is judged as all members; a "
     "judgement whose lists are older than the data fills them again and asks again."},
    {u"frmスクリプト関数デバッグ",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "The same lists and the same following as 勤務可能判定; an evaluation whose lists are older "
     "than the data fills them again and asks again."},
    {u"frm再調整",
     Opened::Modeless,
     kRosterShape,
     Meets::Refuses,
     {},
     "Keeps the cell it opened on by member ID and date; 休みに変更 refuses when the member or "
     "the day is gone or the cell no longer holds the shift it showed."},
    {u"frmリストボックス_交換",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The exchanges of one member, modal until closed."},
    {u"frm最適化荷重設定",
     Opened::Modeless,
     kFileChanged | kShiftTypesChanged | kConditionsChanged,
     Meets::Follows,
     {},
     "Its weights and priority shift list are read again at a change of the shift types or the "
     "conditions, the weights typed and not yet stored staying; at another file that file's "
     "values are read and the typing dropped. It writes only the weights typed and not yet "
     "stored (既定値 and 最小値 store theirs at once), each into its own key; the priority "
     "shift is kept by its number."},
    {u"frmDispDt",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The availability matrix, modal over the unavailable-shift window."},
    {u"DebugGridWindow",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "A debug view of Time_Table or Member_Sum when shown, filled again at every change of the "
     "data told: its rows and columns are the members and days of now."},

    // Condition and settings windows.
    {u"frm予約勤務",
     Opened::Settings,
     kRosterShape | kReservationsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing, 保存 refuses naming "
     "what moved (the month shown, the members, the shift types, the reservations)."},
    {u"frm不可勤務",
     Opened::Settings,
     kRosterShape | kConditionsChanged,
     Meets::Refuses,
     {},
     "As 予約勤務, for the unavailable shifts."},
    {u"frm予定休み",
     Opened::Modal,
     kFileChanged | kMembersChanged | kConditionsChanged,
     Meets::Modal,
     {},
     "Application-modal while open."},
    {u"frm要員設定",
     Opened::Settings,
     kRosterShape | kGroupsChanged | kConditionsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing, 保存 refuses for all "
     "its pages together."},
    {u"CombinationPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", ""},
    {u"WeekdaySetsPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", ""},
    {u"ScriptStaffingPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", ""},
    {u"ScriptEditorPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", ""},
    {u"LineNumbers", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", ""},
    {u"KobetuPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "個別条件."},
    {u"frm名簿設定",
     Opened::Settings,
     kFileChanged | kMembersChanged | kGroupsChanged,
     Meets::Follows,
     {},
     "Stores a row as the user leaves it, by the member's ID or the group's number; at a "
     "change made elsewhere it reads its page again when no row is being edited, and right "
     "after the store of a row that was being edited meanwhile."},
    {u"frm勤務種別",
     Opened::Settings,
     kFileChanged | kShiftTypesChanged | kGroupsChanged | kConditionsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing, 保存 and "
     "the store at "
     "closing refuse."},
    {u"frm動作設定",
     Opened::Settings,
     kFileChanged | kPeriodChanged | kConditionsChanged,
     Meets::Follows,
     {},
     "The tab shown reads its table again at a change made elsewhere (a month loaded, another "
     "file); only the values the user typed and not yet stored are put back onto the row as "
     "read again, each into its own column, and written by key when the tab is left: what a "
     "tab showed of the row before is no typing, and a value shown as stored is never written "
     "back. The rows of its grids go by their keys."},
    {u"DateTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"CreationTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"FormatTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"HolidayRulesTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"HolidayTableTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"RawDataTab", Opened::Part, kStoredRowsChanged, Meets::WithOwner, u"frm動作設定",
     "全勤務データ reads its rows again after a store or a delete elsewhere."},
    {u"CustomizeTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", ""},
    {u"frm保守",
     Opened::Settings,
     0,
     Meets::OneCommand,
     {},
     "Each tool reads the file when used; a table edited as a table tells its part, "
     "and the "
     "IDs and numbers it may have changed cannot be followed by other copies."},
    {u"DbInfoPanel", Opened::Part, 0, Meets::WithOwner, u"frm保守", ""},
    {u"frmバックアップ",
     Opened::Settings,
     0,
     Meets::OneCommand,
     {},
     "Lists the backup files; a restore of the file open replaces everything and "
     "tells so."},
    {u"frm公開用HTML作成",
     Opened::Modeless,
     kFileChanged,
     Meets::Follows,
     {},
     "Its page groups and folder are the open file's settings: at another file (or its data "
     "replaced) it reads that file's choices again, those changed in it dropped. 閉じる stores "
     "only the choices changed in it, 作成開始 both, into the file they were read from, and "
     "builds that file's site, from the report sheets (they follow), into its folder."},
    {u"frm作成例", Opened::Modal, 0, Meets::Modal, {}, "The roster files, modal."},
    {u"frmAbout", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm個人別", Opened::Modeless, 0, Meets::OneCommand, {}, "Holds no data."},
    {u"frmWebB", Opened::Modeless, 0, Meets::OneCommand, {}, "Help pages only."},

    // Dialogs inside one command, and the program's own notices.
    {u"InputDialog",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "Every input dialog (frm入力_*, the group pickers, the colour palette) is modal inside "
     "the command of the window that opens it."},
    {u"frm入力_フラグ", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_略称", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_リスト", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_リストボックス", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_勤務リスト", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_文字", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frm入力_時刻", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frmグループ", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frmグループ_Multi", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"frmColorPalette", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"UpDown", Opened::Part, 0, Meets::WithOwner, u"InputDialog", ""},
    {u"CountdownDialog", Opened::Modal, 0, Meets::Modal, {}, "Timed notices and questions."},
    {u"MsgBoxWindow", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"AskWindow", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"WaitNoticeWindow", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"DbPasswordWindow", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"TableEditorWindow",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "A table edited as a table, modal; each row written tells its part."},
    {u"CsvViewerWindow", Opened::Modal, 0, Meets::Modal, {}, ""},
    {u"ProgressWindow", Opened::DuringRun, 0, Meets::OneCommand, {}, ""},
    {u"SplashWindow", Opened::DuringRun, 0, Meets::OneCommand, {}, ""},
    {u"BootSplash", Opened::DuringRun, 0, Meets::OneCommand, {}, ""},
    {u"GridTableModel", Opened::Part, 0, Meets::WithOwner, u"frmMain",
     "Shows a grid of the window that holds it."},
    {u"RecordsetModel", Opened::Part, 0, Meets::WithOwner, u"frm名簿設定",
     "The rows of a data grid, read by the window that shows them (名簿設定, the "
     "settings "
     "tabs, the tally, the table editor)."},

    // Module state kept beyond one command.
    {u"PeriodState",
     Opened::State,
     kAllData,
     Meets::Follows,
     {},
     "The program's loaded data itself, read again by every reload (which moves the stamp "
     "where it differs); its reservations kept by member row follow the members by ID."},
    {u"PeriodLoadState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "A copy of the period state and the roster grids, kept only while a load of the period "
     "runs, to put back when one of its reads fails; beyond it, the name of the load that "
     "failed, which refuses the roster's store until a load of the whole period succeeds."},
    {u"ShellState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The roster's texts are kept only across the reload of one command; the undo "
     "history "
     "is the script editor's text."},
    {u"GeneratorState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The work arrays of a run, built at each run."},
    {u"BestListState", Opened::State, kRosterShape | kReservationsChanged, Meets::Refuses,
     u"frmベストシフトリスト",
     "The candidates of the last best-candidate run, each with the stamp of its "
     "run: restored "
     "as the list window says; the attempt kept inside a run is restored within the "
     "run."},
    {u"ResultListWindowState", Opened::State, 0, Meets::WithOwner, u"frmリスト結果", ""},
    {u"OptimizeWindowState", Opened::State, 0, Meets::OneCommand, {}, ""},
    {u"ProgressWindowState", Opened::State, 0, Meets::OneCommand, {}, ""},
    {u"AnalysisWindowState", Opened::State, 0, Meets::OneCommand, {}, ""},
    {u"ScriptState",
     Opened::State,
     kConditionsChanged,
     Meets::Follows,
     {},
     "The judging script, read again at every load of the conditions."},
    {u"ErrState", Opened::State, 0, Meets::OneCommand, {}, "A script run's error."},
    {u"LogFilesState", Opened::State, 0, Meets::OneCommand, {}, "The log writers."},
    {u"SharedMapState", Opened::State, 0, Meets::OneCommand, {}, ""},
    {u"StampState", Opened::State, 0, Meets::OneCommand, {}, "The stamp itself."},
    {u"FailedReadState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The count of failed reads beside the stamp, and the last few of them to name."},
};

}  // namespace

std::span<const KeptCopy> KeptCopies() { return kList; }

const KeptCopy* FindKeptCopy(std::u16string_view name) {
  const auto it = std::find_if(std::begin(kList), std::end(kList),
                               [name](const KeptCopy& c) { return c.name == name; });
  return it == std::end(kList) ? nullptr : &*it;
}

}  // namespace common
