/*
 * Keeps a fixed table of the windows, window parts and pieces of module state that hold program
 * data or take part in showing it, and hands it out whole or one entry at a time. An entry tells
 * how its holder is opened, which kinds of change concern it, how it meets such a change and what
 * it does when a read fails, with a sentence or two on each of the last two. The table only
 * describes: no window is opened, refreshed or closed from here, so a change in a window's
 * behaviour has to be written into its entry by hand. Entries refer to one another by name through
 * their owner, and names are also the key of the lookup. Everything is constant and built at
 * compile time, so there is no setup to run first and no state that calls could disturb.
 */
#include "common/kept_copies.h"

#include <algorithm>
#include <iterator>

namespace common {

namespace {

// An entry gives, in this order: name, way of opening, the change flags that concern it, how it
// meets a change, owner, a text on that, what a failed read does, and a text on that. Flags are
// combined with |, or cut out of the full set, as frmリスト結果 does to leave out the stored rows. A
// part names its owner and says WithOwner for both changes and failed reads, so the answer lies in
// the owner's entry. An owner can be a part itself: ShellState::UndoEntries leads to
// ScriptEditorPage, and that to frm要員設定. A part's flags of 0 do not speak for its window:
// CombinationPage has 0, its owner several. Owners are plain text that nothing here checks, so a
// renamed entry needs its parts changed too.
constexpr KeptCopy kList[] = {
    // The control window and the roster window.
    {u"frm勤務管理",
     Opened::Modeless,
     kFileChanged,
     Meets::OneCommand,
     {},
     "Reads what each command needs when the command runs; its caption and menu marks are set "
     "again by every reload.",
     OnFailedRead::KeepsState,
     "Each command's load is one read: one that fails puts back what the program had and is told."},
    {u"frmMain",
     Opened::Modeless,
     kRosterShape | kReservationsChanged | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Rebuilt by every reload (a settings window closed, a month load, another file, an "
     "import, 強制情報更新); its cells, and the reservations it holds and frames, follow a shift "
     "type's new number, found by its abbreviation where nothing said how the numbers moved (a "
     "change by another program). Its days belong to the "
     "period they were read or made for: a month load reads the month's stored days, and a "
     "reload that loads another period, the start and another file show that period's own "
     "(its stored days, the days before 作成開始日 empty where none, its reservations from "
     "there where none). Its store and the reads of its cells refuse while the members or the "
     "period loaded are not those its rows were built for; its store also refuses, naming "
     "both months, while its days are another period's (the new one's could not be read). "
     "Stored days of its period that another window writes it shows at once while it holds "
     "nothing unsaved, and asks which to keep before the next creation or store otherwise "
     "(StoredDaysRead); over stored days it never read its store says how many it would change "
     "before it asks. What it read through an index of the stored days made again since (the "
     "index disagreed with its rows) it reads again from the rows: a day it still shows as read "
     "takes the stored day unasked, a day typed stays, and 前勤務, 前期勤務 and the tallies are "
     "read again. "
     "The corrections typed into 前期勤務 (PrevPeriodFill) stay through a rebuild by member ID "
     "and date, those whose member or day is gone are named; 戻 reads the previous period again "
     "and ★更新 writes the corrections alone, each only onto its member's stored day, and "
     "refuses, naming the day, where that day was written elsewhere since it was typed: the "
     "corrections follow their members' new IDs, and ★更新 (like the store and シフト復元) "
     "refuses while the rows are not the loaded members' (名簿設定 left open). While it is not "
     "the file's period (a period picked and not yet loaded, or one whose reload failed) it "
     "takes no entry, creation, adjustment, check or store: each is refused in one box naming "
     "the way on.",
     OnFailedRead::KeepsState,
     "A load that fails puts its grids and period back as they were at the load's start and tells "
     "what it could not read; its store is refused, naming the load, until a load of the whole "
     "period succeeds."},
    {u"RosterGridPane", Opened::Part, kRosterShape, Meets::WithOwner, u"frmMain",
     "The roster grid.", OnFailedRead::WithOwner, ""},
    {u"RosterOptionBar", Opened::Part, 0, Meets::WithOwner, u"frmMain",
     "Display options of the roster window, written to the settings at once.",
     OnFailedRead::WithOwner, ""},
    {u"TallyTabs", Opened::Part, kRosterShape | kStoredRowsChanged, Meets::WithOwner, u"frmMain",
     "The tallies and 前期勤務 under the roster.", OnFailedRead::WithOwner, ""},
    {u"AllocationPane", Opened::Part, kRosterShape, Meets::WithOwner, u"frmMain",
     "The head counts under the roster.", OnFailedRead::WithOwner, ""},

    // Windows that follow the change notice.
    {u"ReportSheet",
     Opened::Modeless,
     kAllData,
     Meets::Follows,
     {},
     "The five report sheets: their lists, month label, ★ marks and grid are built again at "
     "every reload, every change of the roster's cells (a creation, a hand edit, a paste, an "
     "exchange, a restore, an adjustment) and every change of the stored days (a store, a "
     "前期勤務 update); a choice still offered stays chosen (member by ID, date by its text, "
     "shift type and group by name). The web site builds every page of a sheet again.",
     OnFailedRead::WritesNothing,
     "Shows what it could read, says it could not read the rest, and keeps its stored size."},
    {u"DatedSheet", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "日別, 時間帯表.",
     OnFailedRead::WithOwner, ""},
    {u"frmSheet_シフト一覧", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "",
     OnFailedRead::WithOwner, ""},
    {u"frmSheet_シフト別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "",
     OnFailedRead::WithOwner, ""},
    {u"frmSheet_個人別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "",
     OnFailedRead::WithOwner, ""},
    {u"frmSheet_日別", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "",
     OnFailedRead::WithOwner, ""},
    {u"frmSheet_時間帯表", Opened::Part, kAllData, Meets::WithOwner, u"ReportSheet", "",
     OnFailedRead::WithOwner, ""},
    {u"frm既存シフト読込",
     Opened::Modeless,
     kFileChanged | kPeriodChanged | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Lists the months of the file open now again at every change told, the month chosen "
     "kept by its first day, or none chosen when it is gone (its own 削除 lists them afresh, "
     "the current month chosen); 読み込み and 削除 act only on what it lists; it closes after "
     "its own load. Its tick 最新シフト自動読込 is read again from another file, and its "
     "closing writes the tick only when the user changed it from what it read.",
     OnFailedRead::DoesNotOpen,
     "A list of months that cannot be read opens no window; 最新シフト自動読込 that could not be "
     "read is not written at closing; its 読み込み is a load of the period."},
    {u"frm集計",
     Opened::Settings,
     kRosterShape | kStoredRowsChanged,
     Meets::Follows,
     {},
     "Drops an open editor, fills its lists again (choices kept by ID and number) and queries "
     "its tab again; the cursor of 全勤務データ goes back on its own record (RecordCursor: "
     "its member's day, among rows sharing it the one at its place) or on none, and an edit of a "
     "raw row reaches the member's day it shows or is refused; "
     "it closes at a switch of file.",
     OnFailedRead::WritesNothing,
     "Shows what it could read and keeps its stored tab, size and column widths; a tab or list "
     "read later is watched the same way, and a tab whose read failed copies nothing."},

    // Windows of a creation's results.
    {u"frmベストシフトリスト",
     Opened::Modeless,
     kRosterShape | kReservationsChanged,
     Meets::Refuses,
     {},
     "Its list is built again when the shift types change, each figure under its type's new "
     "number, the candidate chosen still chosen by its number. シフト復元 (and the menu "
     "「　復元」, the same routine) moves the candidate's "
     "shift "
     "numbers and member IDs through the moves made since its run and puts each member's row "
     "by ID; it refuses, naming what changed, a candidate of another file or period, of other "
     "members, with a shift type deleted since, or made before the reservations changed.",
     OnFailedRead::WritesNothing,
     "Keeps the mode and the column widths stored."},
    {u"frmリスト結果",
     Opened::Modeless,
     kAllData & ~kStoredRowsChanged,
     Meets::Closes,
     {},
     "Its lines judge the run's roster under the run's conditions: it closes when any of them "
     "changes.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frm分析結果",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The feasibility figures, modal while the creation waits for the answer.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frm処理中",
     Opened::DuringRun,
     0,
     Meets::OneCommand,
     {},
     "The creation's progress.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"frm最適化",
     Opened::DuringRun,
     0,
     Meets::OneCommand,
     {},
     "The optimiser's progress.",
     OnFailedRead::ReadsNothing,
     ""},

    // Windows that judge or change the roster shown.
    {u"frm勤務可能判定",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "Its member, day and shift lists are filled again, the choices kept by member ID, date and "
     "shift number (through a new number); a day or shift type no longer offered is left "
     "empty and 判定 asks for it, a member no longer listed is judged as all members; a "
     "judgement whose lists are older than the data fills them again and asks again.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frmスクリプト関数デバッグ",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "The same lists and the same following as 勤務可能判定; before it answers it brings the "
     "period's arrays up to the roster shown as the checks do (a store leaves the previous "
     "period, the head counts and the sums wiped); an evaluation whose lists are older than "
     "the data fills them again and asks again.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frm再調整",
     Opened::Modeless,
     kRosterShape,
     Meets::Refuses,
     {},
     "Keeps the cell it opened on by member ID and date; 休みに変更 refuses when the member or "
     "the day is gone or the cell no longer holds the shift it showed.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frmリストボックス_交換",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The exchanges of one member, modal until closed.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frm最適化荷重設定",
     Opened::Modeless,
     kFileChanged | kShiftTypesChanged | kConditionsChanged,
     Meets::Follows,
     {},
     "Its weights and priority shift list are read again at a change of the shift types or the "
     "conditions, the weights typed and not yet stored staying; at another file that file's "
     "values are read and the typing dropped. It writes only the weights typed and not yet "
     "stored (既定値 and 最小値 store theirs at once), each into its own key; the priority "
     "shift is kept by its number.",
     OnFailedRead::WritesNothing,
     "Starts no countdown; every start, 既定値, 最小値 and pick is refused naming the failed read, "
     "and closing stores nothing, until a read succeeds."},
    {u"frmDispDt",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The availability matrix, modal over the unavailable-shift window.",
     OnFailedRead::FromPeriod,
     ""},
    {u"DebugGridWindow",
     Opened::Modeless,
     kRosterShape,
     Meets::Follows,
     {},
     "A debug view of Time_Table or Member_Sum when shown, filled again at every change of the "
     "data told: its rows and columns are the members and days of now.",
     OnFailedRead::FromPeriod,
     ""},

    // Condition and settings windows.
    {u"frm予約勤務",
     Opened::Settings,
     kRosterShape | kReservationsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing, 保存 refuses naming "
     "what moved (the month shown, the members, the shift types, the reservations) and "
     "キャンセル asks. Its typing is its own mark (ConditionRead), never DataChanged.",
     OnFailedRead::WritesNothing,
     "Stays open with what it read: 保存 refused naming the failed read; キャンセル, the close box "
     "and Esc store nothing, not its size either; a clash check that cannot read says so and saves "
     "nothing."},
    {u"frm不可勤務",
     Opened::Settings,
     kRosterShape | kConditionsChanged,
     Meets::Refuses,
     {},
     "As 予約勤務, for the unavailable shifts; its typing is its own mark too.",
     OnFailedRead::WritesNothing,
     "As 予約設定; キャンセル does not key the table again either."},
    {u"frm予定休み",
     Opened::Modal,
     kFileChanged | kMembersChanged | kConditionsChanged,
     Meets::Modal,
     {},
     "Application-modal while open; its typing is its own mark, which キャンセル asks about.",
     OnFailedRead::WritesNothing,
     "Does not open when its load raised; otherwise 保存 is refused and no way out writes."},
    {u"frm要員設定",
     Opened::Settings,
     kRosterShape | kGroupsChanged | kConditionsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing (its own mark, which "
     "every page and input dialog of it sets, never DataChanged), 保存 refuses for all its "
     "pages together and キャンセル asks.",
     OnFailedRead::WritesNothing,
     "Does not open when its load raised; otherwise 保存 is refused and no way out writes; a page "
     "read when first shown that fails fails the whole window's read."},
    {u"CombinationPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "",
     OnFailedRead::WithOwner, ""},
    {u"WeekdaySetsPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "",
     OnFailedRead::WithOwner, ""},
    {u"ScriptStaffingPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "",
     OnFailedRead::WithOwner, ""},
    {u"ScriptEditorPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "",
     OnFailedRead::WithOwner, ""},
    {u"LineNumbers", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "", OnFailedRead::WithOwner,
     ""},
    {u"KobetuPage", Opened::Part, 0, Meets::WithOwner, u"frm要員設定", "個別条件.",
     OnFailedRead::WithOwner, ""},
    {u"frm名簿設定",
     Opened::Settings,
     kFileChanged | kMembersChanged | kGroupsChanged,
     Meets::Follows,
     {},
     "Stores a row as the user leaves it, by the member's ID or the group's number; at a "
     "change made elsewhere it reads its page again when no row is being edited, and right "
     "after the store of a row that was being edited meanwhile; a row read again in another "
     "place keeps the cursor. What it reports at closing goes by its own page marks.",
     OnFailedRead::WritesNothing,
     "Does not open when its own connection cannot read the file; a page whose grid could not be "
     "read is read only and refuses Delete."},
    {u"frm勤務種別",
     Opened::Settings,
     kFileChanged | kShiftTypesChanged | kGroupsChanged | kConditionsChanged,
     Meets::Refuses,
     {},
     "Read again when its data moved while nothing is typed; with typing, 保存 and "
     "the store at "
     "closing refuse.",
     OnFailedRead::WritesNothing,
     "Stays open with 保存 refused (never asking to delete the types it could not read); no way "
     "out stores its size or tab."},
    {u"frm動作設定",
     Opened::Settings,
     kFileChanged | kPeriodChanged | kConditionsChanged,
     Meets::Follows,
     {},
     "The tab shown reads its table again at a change made elsewhere (a month loaded, another "
     "file); only the values the user typed and not yet stored are put back onto the row as "
     "read again, each into its own column, and written by key when the tab is left: what a "
     "tab showed of the row before is no typing, and a value shown as stored is never written "
     "back. The rows of its grids go by their keys.",
     OnFailedRead::WritesNothing,
     "A tab whose read failed is greyed and stores nothing (showing it again reads it again); "
     "after a failed opening neither the size nor the tab is stored."},
    {u"DateTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "", OnFailedRead::WithOwner,
     ""},
    {u"CreationTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "", OnFailedRead::WithOwner,
     ""},
    {u"FormatTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "", OnFailedRead::WithOwner,
     ""},
    {u"HolidayRulesTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "",
     OnFailedRead::WithOwner, ""},
    {u"HolidayTableTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "",
     OnFailedRead::WithOwner, ""},
    {u"RawDataTab", Opened::Part, kStoredRowsChanged, Meets::WithOwner, u"frm動作設定",
     "全勤務データ reads its rows again after a store or a delete elsewhere, the cursor back "
     "on its own record (RecordCursor) or on none, never on the row of the same number nor on "
     "another row of the same member's day; 表示データを全て削除 deletes the rows it read, by "
     "their members and days.",
     OnFailedRead::WithOwner,
     "After a read of its rows failed (its conditions changed while another program wrote), "
     "its delete and copy are refused, saying so, until a read succeeds."},
    {u"CustomizeTab", Opened::Part, 0, Meets::WithOwner, u"frm動作設定", "",
     OnFailedRead::WithOwner, ""},
    {u"frm保守",
     Opened::Settings,
     0,
     Meets::OneCommand,
     {},
     "Each tool reads the file when used; a table edited as a table tells its part, "
     "and the "
     "IDs and numbers it may have changed cannot be followed by other copies, but for the "
     "shift types': each row written in the table viewer and the table imported takes what "
     "names the types along as the shift types window does, and tells how their numbers moved "
     "(a type found under its abbreviation at another number).",
     OnFailedRead::DoesNotOpen,
     "Names what it could not read and closes; a table or the stored-roster panel whose rows could "
     "not be read is not opened."},
    {u"DbInfoPanel", Opened::Part, 0, Meets::WithOwner, u"frm保守", "", OnFailedRead::WithOwner,
     ""},
    {u"frmバックアップ",
     Opened::Settings,
     0,
     Meets::OneCommand,
     {},
     "Lists the backup files; a restore of the file open replaces everything and "
     "tells so.",
     OnFailedRead::WritesNothing,
     "A settings file that cannot be read shows no settings and cannot be changed; the start "
     "prunes no automatic copy then."},
    {u"frm公開用HTML作成",
     Opened::Modeless,
     kFileChanged,
     Meets::Follows,
     {},
     "Its page groups and folder are the open file's settings: at another file (or its data "
     "replaced) it reads that file's choices again, those changed in it dropped. 閉じる stores "
     "only the choices changed in it, 作成開始 both, into the file they were read from, and "
     "builds that file's site into its folder, every sheet page built for that build from the "
     "roster as it is.",
     OnFailedRead::WritesNothing,
     "Leaves only 閉じる, which stores nothing; builds no site. 作成開始 is one read from its "
     "reload of the period to the last page: a read that fails stops it, the last site stays as "
     "it was, and it says once what could not be read; the windows its pictures pass through "
     "store no size or tab."},
    {u"frm作成例",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "The roster files, modal.",
     OnFailedRead::ReadsNothing,
     "Lists the sample files; reads nothing of the roster's data."},
    {u"frmAbout", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm個人別",
     Opened::Modeless,
     0,
     Meets::OneCommand,
     {},
     "Holds no data.",
     OnFailedRead::FromPeriod,
     ""},
    {u"frmWebB",
     Opened::Modeless,
     0,
     Meets::OneCommand,
     {},
     "Help pages only.",
     OnFailedRead::ReadsNothing,
     ""},

    // Dialogs inside one command, and the program's own notices.
    {u"InputDialog",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "Every input dialog (frm入力_*, the group pickers, the colour palette) is modal inside "
     "the command of the window that opens it.",
     OnFailedRead::DoesNotOpen,
     "A picker whose list could not be read is not shown and changes nothing."},
    {u"frm入力_フラグ", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm入力_略称", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm入力_リスト", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm入力_リストボックス",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"frm入力_勤務リスト", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm入力_文字", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frm入力_時刻", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"frmグループ", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::DoesNotOpen, ""},
    {u"frmグループ_Multi", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::DoesNotOpen, ""},
    {u"frmColorPalette", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"UpDown", Opened::Part, 0, Meets::WithOwner, u"InputDialog", "", OnFailedRead::WithOwner, ""},
    {u"CountdownDialog",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "Timed notices and questions.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"MsgBoxWindow", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"AskWindow", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"WaitNoticeWindow", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"DbPasswordWindow", Opened::Modal, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"TableEditorWindow",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "A table edited as a table, modal; each row written tells its part.",
     OnFailedRead::DoesNotOpen,
     "Opened from 保守's table list: not opened when its rows could not be read."},
    {u"CsvViewerWindow",
     Opened::Modal,
     0,
     Meets::Modal,
     {},
     "",
     OnFailedRead::ReadsNothing,
     "Reads the text file it shows, and tells its own failure."},
    {u"ProgressWindow",
     Opened::DuringRun,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"SplashWindow",
     Opened::DuringRun,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"BootSplash",
     Opened::DuringRun,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"GridTableModel", Opened::Part, 0, Meets::WithOwner, u"frmMain",
     "Shows a grid of the window that holds it.", OnFailedRead::WithOwner, ""},
    {u"RecordsetModel", Opened::Part, 0, Meets::WithOwner, u"frm名簿設定",
     "The rows of a data grid, read by the window that shows them (名簿設定, the "
     "settings "
     "tabs, the tally, the table editor).",
     OnFailedRead::WithOwner, ""},

    // Module state kept beyond one command.
    {u"PeriodState",
     Opened::State,
     kAllData,
     Meets::Follows,
     {},
     "The program's loaded data itself, read again by every reload (which moves the stamp "
     "where it differs); its reservations kept by member row follow the members by ID.",
     OnFailedRead::KeepsState,
     "Put back as it was by a load of the period that fails."},
    {u"PeriodLoadState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "A copy of the period state and the roster grids, kept only while a load of the period "
     "runs, to put back when one of its reads fails (once its work is done, what the work "
     "left); beyond it, the name of the load that failed, which refuses the roster's store "
     "until a load of the whole period succeeds.",
     OnFailedRead::KeepsState,
     "What a load keeps to put back, and the name of the load that failed."},
    {u"ShellState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The roster's texts are kept only across the reload of one command; the undo "
     "history "
     "is the script editor's text.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"GeneratorState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The work arrays of a run, built at each run.",
     OnFailedRead::KeepsState,
     "A creation whose load failed stops and leaves nothing of its run."},
    {u"BestListState", Opened::State, kRosterShape | kReservationsChanged, Meets::Refuses,
     u"frmベストシフトリスト",
     "The candidates of the last best-candidate run, each with the stamp of its "
     "run: restored "
     "as the list window says; the attempt kept inside a run is restored within the "
     "run.",
     OnFailedRead::FromPeriod, "The candidates of a run, made from the period in memory."},
    {u"ResultListWindowState", Opened::State, 0, Meets::WithOwner, u"frmリスト結果", "",
     OnFailedRead::WithOwner, ""},
    {u"OptimizeWindowState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ProgressWindowState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"AnalysisWindowState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ScriptState",
     Opened::State,
     kConditionsChanged,
     Meets::Follows,
     {},
     "The judging script, read again at every load of the conditions.",
     OnFailedRead::FromPeriod,
     "Converted from the script text of the period state, which a failed load puts back."},
    {u"ErrState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "A script run's error.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"LogFilesState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The log writers.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"SharedMapState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"StampState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The stamp itself.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"FailedReadState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The count of failed reads beside the stamp, and the last few of them to name; while a "
     "command tells its failed reads in one box of its own (the web site's build), the loads "
     "and windows it runs through show none of theirs.",
     OnFailedRead::ReadsNothing,
     ""},

    // Copies of a place or of typing, kept across a reread.
    {u"PrevPeriodFill",
     Opened::State,
     kAllData,
     Meets::Follows,
     {},
     "What 前期勤務 was filled with, against which the entries typed and not yet written "
     "(★更新) are told, and the stored day each entry was typed over, which ★更新 checks "
     "before it writes the entries alone. A rebuild (a creation, a store, a month load, a "
     "period change, a members' change) puts each entry back on its member ID and date, and names "
     "in the box "
     "「前期勤務」 each whose member or day is no longer shown; at another file, or its tables "
     "replaced, every entry is dropped and named: an ID there is another person. A hand edit "
     "and a restore of a candidate leave it as it is; the start fills it afresh.",
     OnFailedRead::FromPeriod,
     ""},
    {u"StoredDaysRead",
     Opened::State,
     kStoredRowsChanged | kFileChanged | kPeriodChanged | kMembersChanged,
     Meets::Follows,
     {},
     "The stored days of the period shown that the roster read (a month load, the start, "
     "another file, a period change) or stored, a shift each member and day, with the stamp "
     "then; it follows a member's new ID and takes the days of a member taken back in. A write "
     "of the period's stored rows by another window (全勤務データ, the table editor and the "
     "imports of 保守, 全てインポート, the tally's raw rows) is compared with it: the roster "
     "shows the days written where it holds nothing unsaved, else the next creation or store "
     "asks which to keep, naming each day that differs; either way they count as read. Each "
     "stored row goes on its member's row by ID, and waits while the roster's rows are not the "
     "loaded members' (名簿設定 left open) until the roster is rebuilt; its shift numbers follow "
     "the renumberings that rewrote the stored days (the shift types window's, and 保守's table "
     "edit or import of the types), so a renumbering makes no day unread. A store's "
     "「既存データあり」 counts the "
     "stored days it would change that were not read.",
     OnFailedRead::FromPeriod,
     ""},
    {u"RecordCursor",
     Opened::State,
     kStoredRowsChanged | kFileChanged,
     Meets::Follows,
     {},
     "A grid's cursor kept across a read of its rows again by its record's key (ID and date), "
     "never by its row's number: 全勤務データ of the settings window and of the tally. The "
     "cursor goes back on the same record or on none (a store, a delete, a month's deletion "
     "elsewhere); a creation, a hand edit and a restore write no stored row. A row model read "
     "again in place (a group renumbered, a store undone) moves its views' cursors with the "
     "records the same way.",
     OnFailedRead::ReadsNothing,
     ""},

    // The fields of the shared state that a window reads to decide what to
    // do, and the exchange of the input dialogs.
    {u"ShellState::SheetWindowHandle",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The report sheet loaded last, for the command that loads it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::StopFlag",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "Set by a stop button (or a close that stops the work), read by the run it stops; cleared "
     "as a run starts.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::SqlText",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::MsgBoxBuf",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "A modal dialog's result, read by the command that opened it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::DlgValue",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "What a command gives a modal dialog and takes back from it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::SplashHwnd",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::PopupX",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "Where the next picker opens, set by the command that opens it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::PopupY", Opened::State, 0, Meets::Modal, {}, "", OnFailedRead::ReadsNothing, ""},
    {u"ShellState::DataChanged",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "What a settings window reports as it closes: the control window zeroes it before it "
     "opens one and reloads when it is not 0 once the window is gone. Every input dialog's Ok "
     "sets it to -1 and the stored-months window's 削除 to 1, whatever window is open, so no "
     "window decides from it whether it holds typing: each keeps its own mark (ConditionRead, "
     "page marks) through a creation, a hand edit, a store, a restore, a 前期勤務 update, a "
     "month's deletion or load; another file and the start come only with no settings window "
     "open.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::ViewChanged",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "As DataChanged, for what only changes the display; only settings windows set it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::DbReplaced",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "Set by the dates tab when the period is changed, read by that tab (the unsaved roster is "
     "asked about once) and by the control window's reload after the window; cleared as a "
     "settings window opens. No window beside it writes it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::TabNoToOpen",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The tab the next settings window opens on, read as it opens.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::ShiftUnsaved",
     Opened::State,
     kFileChanged | kPeriodChanged,
     Meets::Follows,
     {},
     "-1 while the roster shown holds a creation, a hand edit or a restore not stored; a store "
     "clears it, and a month load, a period change, another file and the end ask before they "
     "replace the roster; the start has none.",
     OnFailedRead::FromPeriod,
     ""},
    {u"ShellState::ChangeList",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The names of what one settings window changed, each added by that window from its own "
     "marks and read by the control window's reload after it; cleared before and after.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::SheetTextSnapshot",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The roster's texts kept across the rebuild of one command.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"ShellState::UndoEntries", Opened::Part, 0, Meets::WithOwner, u"ScriptEditorPage",
     "The script editor's undo history.", OnFailedRead::WithOwner, ""},
    {u"ShellState::UndoCurrent", Opened::Part, 0, Meets::WithOwner, u"ScriptEditorPage", "",
     OnFailedRead::WithOwner, ""},
    {u"ShellState::Rnd",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The random series, seeded again by each run and reload.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"InputDlgParam::InputDlgTarget",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "The cell or box an input dialog writes its result to, set by the command that opens it.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"InputDlgParam::InputDlgText",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"InputDlgParam::InputDlgValue",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"InputDlgParam::InputDlgOk",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "-1 once the dialog's Ok stored its result: the window that opened it marks its own typing "
     "from it, right after the dialog.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"InputDlgParam::DlgButton",
     Opened::State,
     0,
     Meets::Modal,
     {},
     "",
     OnFailedRead::ReadsNothing,
     ""},
    {u"CommandState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The command running and those it waits in: each watches the failed reads of its own span, "
     "from its start to its end.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"BusyInputState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "Whether a command's change of the file keeps the program busy, and the windows open when "
     "it began: it keeps no input and no data of the roster.",
     OnFailedRead::ReadsNothing,
     ""},
    {u"PeriodSidesState",
     Opened::State,
     0,
     Meets::Follows,
     {},
     "The period's arrays and the roster grids of the file's period, kept apart while the "
     "roster shows another period and a window that reads the file's is open: that window "
     "reads and edits them, the roster keeps its own; gone when the last such window closes.",
     OnFailedRead::KeepsState,
     "A read of such a window that fails keeps the file's side as it was loaded."},
    {u"ChangeState",
     Opened::State,
     0,
     Meets::OneCommand,
     {},
     "The change of the file that the command running makes in one transaction, and the one "
     "that waits for a window's step to begin it; gone when the command ends.",
     OnFailedRead::WritesNothing,
     "A read of the command that fails rolls the change back: the file is as before it."},
};

}  // namespace

// Hands out a view of the table, not a copy: entries come in the order written above and can be
// read but not changed. The table lives as long as the program, so the span and references to its
// entries stay valid after the call.
std::span<const KeptCopy> KeptCopies() { return kList; }

// Finds an entry by its full name, going through the table from the top. The match is exact,
// including upper and lower case and any prefix: ShellState finds the entry for the state as a
// whole, not one of its fields such as ShellState::StopFlag, and frmグループ does not find
// frmグループ_Multi. A part is returned as its own entry; a caller that wants the window's answer has
// to look up the owner by a second call.
const KeptCopy* FindKeptCopy(std::u16string_view name) {
  // The search stops at the first match, so of two entries with the same name the later one could
  // not be reached from here; a new entry needs a name of its own. The lambda copies only the
  // view, not the characters, which is enough because it is used within this call alone.
  const auto it = std::find_if(std::begin(kList), std::end(kList),
                               [name](const KeptCopy& c) { return c.name == name; });
  // An unknown name, the empty one included, gives a null pointer rather than an error, so the
  // caller must test the result before using it. Otherwise the pointer leads into the table
  // itself: it stays valid for the whole run and must not be deleted.
  return it == std::end(kList) ? nullptr : &*it;
}

}  // namespace common
