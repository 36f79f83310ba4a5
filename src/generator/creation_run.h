#pragma once
// The whole creation run: pass after pass of reload, attempt, adjustments
// and optimisers until a pass finishes, an attempt fails or, in
// best-candidate mode, the run is stopped; then the closing reports. Also
// the procedures of the run that other windows call.

#include <QString>

namespace generator {

// The run as the create button starts it: stored days of the period that
// another window wrote since the roster read them followed or asked about
// (model::FollowStoredDaysWritten; cancelled, nothing runs), the windows of
// the last run closed, the run logs emptied, the random series kept and written back
// after the run, and the common end on every exit.
void RunCreation();
// The driver itself (the hidden start window's load).
void cmd開始_Click();
// What No to the save question means for the roster on the screen: the
// command replaces it (a month, a file, the close), or the roster stays
// while the command shows stored data (a tally, a query).
enum class AfterNo { DropsRoster, KeepsRoster };
// 1 when nothing is unsaved; else 6 (stored), 7 (not stored) or 2
// (cancelled). No clears ShiftUnsaved only when the roster is dropped: one
// that stays on the screen is still unsaved. A roster that is dropped takes
// the entries of 前期勤務 not yet written with it: they are asked about in
// the same question, stored with Yes (their own confirmation shown), and
// kept with Cancel.
int シフト保存確認(AfterNo afterNo = AfterNo::DropsRoster);
// The single-day totals of the roster on screen; "" when it holds no work.
QString 単勤単休総数情報();
// Repaints the roster after a change; the outcome word changes nothing.
void 作成後処理(const QString& outcome);
// One round of the shift-exchange optimiser with its closing report.
void OneShiftSwapRound();
// Closes the windows of a run and releases the script engine.
void UnloadWorkForms();

}  // namespace generator
