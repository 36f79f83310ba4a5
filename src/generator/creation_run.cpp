#include "generator/creation_run.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/data_changes.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/pauses.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "generator/alert_reports.h"
#include "generator/best_list.h"
#include "generator/check_lists.h"
#include "generator/check_reports.h"
#include "generator/eval_report.h"
#include "generator/flex_staffing.h"
#include "generator/generator_state.h"
#include "generator/lower_limits.h"
#include "generator/make_attempt.h"
#include "generator/optimizer_drivers.h"
#include "generator/optimizer_rounds.h"
#include "generator/priority_groups.h"
#include "generator/random_exchange.h"
#include "generator/work_day_adjustment.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/holiday_work.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_sides.h"
#include "model/period_store.h"
#include "model/prev_data_update.h"
#include "model/roster_marks.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"
#include "script/script_state.h"

namespace generator {

namespace {

namespace keys = db::keys;
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kForeground = 0x10000;
// Closing questions: system-modal Yes/No.
constexpr int kSystemYesNo = 0x1004;
const QString kResultLog = QStringLiteral("log_result.txt");
const QString kWarningLog = QStringLiteral("log_warning.txt");
const QString kAnalyzeLog = QStringLiteral("log_analyze.txt");

bool stopped() { return shell::state().StopFlag != 0; }
long setting(const db::SettingName& key) { return db::GetDt(key).toLong(); }

bool logHasText(const QString& name) {
  return QFileInfo(common::logFolder() + u'/' + name).size() > 0;
}

void enableMenu(const QString& name, bool enabled) {
  ui::controlWindow().setMenuEnabled(name, -1, enabled);
}

void splash(const QString& text, long closeAfterMs = 0) {
  common::DspSplash(text, 0, 0, closeAfterMs);
}

float dayOffDeviation() {
  QString scratch;
  return model::GetDayOffDeviation(scratch);
}

void retryNotice(const QString& pause, const QString& text) {
  const long wait = db::GetWaitTime(pause);
  if (model::period().BestShiftCnt == 0)
    ui::services().waitNotice(text, static_cast<int>(std::max(0L, wait)));
}

// The day-count rounds: each round from the roster the attempt left, shaken.
// The chains that a round places are reserved: the reservations go back with
// the roster, or a later round's cells would carry the marks of chains gone.
void dayCountRounds() {
  model::PeriodState& p = model::period();
  const auto table = p.Time_Table;
  const auto reserved = p.ReserveTable;
  const auto sums = p.Member_Sum;
  const auto workDays = p.WorkDays;
  const auto hours = p.MemberHours;
  const int rounds = vb::CInt(db::GetDt(keys::T_基本設定::日数調整試行回数).toDouble());
  for (int i = 1; i <= rounds; ++i) {
    model::SetSheetRedraw(false);
    if (i >= 2) {
      p.Time_Table = table;
      p.ReserveTable = reserved;
      p.Member_Sum = sums;
      p.WorkDays = workDays;
      p.MemberHours = hours;
      p.SumsStale = true;
      WriteTimeTableToSheet(p.RestMark);
      model::SetSheetRedraw(false);
      RandomExchange(p.Day_Cnt, p.StartDayIdx);
      model::SetSheetRedraw(true);
    }
    AdjOveroff(0);
    AdjWorkDays(false);
    if (dayOffDeviation() == 0) break;
    model::SetSheetRedraw(true);
    if (stopped()) break;
  }
  model::SetSheetRedraw(false);
  model::集計総更新(true);
  model::SetSheetRedraw(true);
}

enum class DayOffOutcome { GoOn, Retry, Leave };

// The days-off deviation after the rounds, told as the settings ask.
DayOffOutcome judgeDaysOff() {
  const model::PeriodState& p = model::period();
  const float x = dayOffDeviation();
  if (x == 0) {
    generator::AdjDayOffCnt();
    std::vector<model::RestRunEntry> runs;
    model::period().MakeState = 1;
    if (p.BestShiftCnt == 0 && model::GetDayOffOverList(runs) > 0) {
      const QString text = QStringLiteral("連続休み数超過が発生！再挑戦！");
      if (p.AutoRetry != 0) {
        retryNotice(QStringLiteral("連続休み数超過!再挑戦!"), text);
        if (stopped()) return DayOffOutcome::Leave;
        model::period().MakeState = 0;
      } else {
        common::MyMsgBox(text, 0x11000, QStringLiteral("作成失敗"), 300, 400);
      }
    }
    return DayOffOutcome::GoOn;
  }
  if (x > 0) {
    if (stopped()) return DayOffOutcome::Leave;
    if (p.AdjustDays == 0 || p.AutoRetry == 0) {
      model::period().MakeState =
          p.AdjustDays != 0 && shell::state().DlgValue.toLong() == 1 ? 0 : 1;
      return DayOffOutcome::GoOn;
    }
    retryNotice(QStringLiteral("休みが多過ぎる"),
                QStringLiteral("休みが多過ぎる人が出ました。再挑戦！！"));
    return stopped() ? DayOffOutcome::Leave : DayOffOutcome::Retry;
  }
  if (p.AdjustDays == 0) {
    OneShiftSwapRound();
    model::period().MakeState = 1;
    return DayOffOutcome::GoOn;
  }
  if (p.AutoRetry == 0) {
    ui::services().msgBox(QStringLiteral("休みが少な過ぎる人が出ました。"),
                          ui::vbOKOnly + ui::vbSystemModal + kForeground,
                          QStringLiteral("作成失敗"));
    model::period().MakeState = 1;
    return DayOffOutcome::GoOn;
  }
  retryNotice(QStringLiteral("休みが少な過ぎる"),
              QStringLiteral("休みが少な過ぎる人が出ました。再挑戦！！"));
  return stopped() ? DayOffOutcome::Leave : DayOffOutcome::Retry;
}

void lowerLimitRounds() {
  const model::PeriodState& p = model::period();
  for (int round = 1; round <= 2; ++round) {
    QString r = AdjMinKinmu(false, false);
    model::集計総更新(false);
    r += AdjMinKinmuGrp(false, false);
    model::集計総更新(false);
    AdjPriorityGrp();
    model::集計総更新(false);
    if (stopped() || r.isEmpty()) break;
    RandomExchange(p.Day_Cnt, p.StartDayIdx);
    AdjOveroff(0);
  }
}

void bestCandidatePassEnd() {
  model::PeriodState& p = model::period();
  p.RunCount = 0;
  BestListAppend();
  splash(QStringLiteral("ベストシフト作成継続・・・") + QString::number(bestList().BestCnt));
  common::WaitMs(2000);
  splash(QString());
  if (ui::controlWindow().menuChecked(QStringLiteral("mnuDebugRndChange"), -1)) {
    const int32_t s = p.RND_SEED;
    p.RND_SEED = s == 0 ? 0 : (std::abs(s) + 1) * (s < 0 ? -1 : 1);
    db::SetDt(keys::T_プログラム設定値::乱数系列, static_cast<long>(p.RND_SEED));
  }
}

// One pass; false when the loop is to be left at once. complete: the pass
// built the whole roster, its work days adjusted.
bool runPass(bool& again, bool& complete) {
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  complete = false;
  ui::DspStatus(QString());
  InitWorkArrays();
  model::ReadPrimeData();
  model::過去結果読込();
  if (model::PeriodLoadFailed()) return false;
  db::更新履歴消去();
  p.MakeState = -1;
  ++g.MakeLoopNo;
  if (p.BestShiftCnt != 0)
    splash(QStringLiteral("ベストシフト トライ ") + QString::number(g.MakeLoopNo) +
               QStringLiteral("回目"),
           2000);
  if (MakeAttempt() != -1) {
    if (p.BestShiftCnt == 0) {
      again = false;
      shell::state().StopFlag = -1;
    }
    return true;
  }
  if (stopped()) return false;
  if (setting(keys::T_基本設定::個人条件_フレックス要員_優先) == 0) AdjFlexYoin(true);
  if (stopped()) return false;
  if (dayOffDeviation() != 0 && p.AdjustDays != 0) dayCountRounds();
  // Built: every day staffed and the work days adjusted. The staffing alone
  // may hold few of the work days that the adjustment adds.
  complete = p.AllSecured != 0 && !stopped();
  const DayOffOutcome outcome = judgeDaysOff();
  if (outcome == DayOffOutcome::Leave) return false;
  if (outcome == DayOffOutcome::GoOn) {
    lowerLimitRounds();
    OptimizeDayOffSwap(static_cast<int>(setting(keys::T_基本設定::最適化休み回数)), true, false);
    OptimizeShiftSwap(static_cast<int>(setting(keys::T_基本設定::最適化回数)), true);
    model::SetSheetRedraw(true);
    again = false;
    // A pass that got this far unstopped has finished, whatever the
    // optimiser rounds left in MakeState.
    if (!stopped()) p.MakeState = 1;
  }
  if (p.BestShiftCnt != 0) {
    bestCandidatePassEnd();
  } else if (outcome == DayOffOutcome::Retry) {
    // The next pass starts from a cleared roster: this one is kept in case
    // the run ends before another is built.
    KeepCompleteAttempt();
  }
  model::集計総更新(false);
  return true;
}

void overRunNotices() {
  QString notes;
  std::vector<model::WorkRunEntry> on;
  if (model::GetDayOnOverList(on) > 0)
    notes += QStringLiteral("「連続勤務日数超過」が発生しています。") + kCrLf +
             QStringLiteral("詳細は[オプション]→[シフト解析]→[連続勤務日数超過]から確認可") +
             kCrLf + kCrLf;
  std::vector<model::RestRunEntry> off;
  if (model::GetDayOffOverList(off) > 0)
    notes += QStringLiteral("「連続休み日数超過」が発生しています。") + kCrLf +
             QStringLiteral("詳細は[オプション]→[シフト解析]→[連続休み日数超過]から確認可") +
             kCrLf + kCrLf;
  if (!notes.isEmpty()) ui::services().msgBox(notes, ui::vbOKOnly, QStringLiteral("注意事項発生"));
}

QString logQuestion(const QString& head) {
  return QStringList{head,
                     QString(),
                     QStringLiteral("ログファイルを表示しますか？"),
                     QStringLiteral("< メニューの[ファイル]からも表示できます >"),
                     QString(),
                     QStringLiteral("設定条件値概要も[ファイル]から表示できます。")}
      .join(kCrLf);
}

void finishedClosing() {
  if (!ui::controlWindow().menuChecked(QStringLiteral("mnuSkipEnding"), -1)) {
    作成後処理(QStringLiteral("成功"));
    common::TellDone([] {
      common::DspSplash(QStringLiteral("★★ 全て終了しました ★★"), 0xFF0000, 0xFFFFC0);
      int pause = static_cast<int>(db::GetWaitTime(QStringLiteral("作成完了")));
      common::DelayMs(pause);
      splash(QString());
    });
  }
  common::WriteLogFile(kResultLog, QString(), true, false);
  GetMinKinmuShort(true, false);
  if (logHasText(kWarningLog)) {
    enableMenu(QStringLiteral("mnu実行結果ログ表示"), true);
    enableMenu(QStringLiteral("mnu実行結果注意ログ表示"), true);
    if (ui::services().msgBox(logQuestion(QStringLiteral("確保不足")), kSystemYesNo,
                              QStringLiteral("確保不足")) == ui::vbYes)
      common::DspLog(kWarningLog);
  }
  overRunNotices();
}

void closing(int makeState, int allSecured) {
  const model::PeriodState& p = model::period();
  // A run that the time limit ended tells what it left as a finished one
  // does; one that the user stopped does not.
  if (ChkAllAlert(false) > 0 && (!stopped() || state().RunStopped)) ChkAllAlert(true);
  if (p.BestShiftCnt != 0 && bestList().BestCnt > 0) {
    // Both answers leave a roster that was never stored.
    if (ui::services().msgBox(QStringLiteral("試行内で作成されたベストシフト表を復元しますか？"),
                              ui::vbYesNo, QStringLiteral("最優秀シフト表")) == ui::vbYes)
      RestoreBestTimeTable();
    else
      作成後処理(QStringLiteral("成功"));
    model::MarkRosterUnsaved();
  } else if (makeState == 1) {
    finishedClosing();
  } else if (allSecured != 0) {
    // A complete roster that a stop or the time limit left is no more
    // stored than a finished one.
    作成後処理(QStringLiteral("成功"));
    model::MarkRosterUnsaved();
  } else {
    作成後処理(QStringLiteral("失敗"));
    if (logHasText(kResultLog)) {
      enableMenu(QStringLiteral("mnu実行結果注意ログ表示"), true);
      if (ui::services().msgBox(logQuestion(QStringLiteral("確保失敗")), kSystemYesNo,
                                QStringLiteral("確保エラー")) == ui::vbYes)
        common::DspLog(kResultLog);
    }
  }
  enableMenu(QStringLiteral("mnu設定条件値ログ表示"), logHasText(kAnalyzeLog));
  enableMenu(QStringLiteral("mnu実行結果注意ログ表示"), logHasText(kWarningLog));
  enableMenu(QStringLiteral("mnu実行結果ログ表示"), logHasText(kResultLog));
  model::period().RND_SEED =
      static_cast<int32_t>(db::GetDt(keys::T_プログラム設定値::乱数系列).toLong());
  ui::services().statusBar(QString());
  ui::controlWindow().setRosterStopVisible(false);
  model::period().MakeState = makeState;
  if (makeState == 1) {
    const QString lead =
        QStringLiteral("さらに最適(均等)化を行うには、下記から行って下さい。") + kCrLf +
        QStringLiteral("・オプション＞作成後の個別調整＞最適化(勤務/休み 交換)") + kCrLf + kCrLf;
    const QString s =
        BuildEvalReport(state().MakeStartTick, nullptr, false, lead) + kCrLf + BuildWeightListing();
    common::TellDone([&s] {
      common::MyMsgBox(s, 0, QStringLiteral("作成完了"), 450, 450);
      ui::services().statusBar(s);
    });
    model::MarkRosterUnsaved();
  }
  ui::DspStatus(QString());
}

// The random series read before the run that could not be written back:
// the file may keep a series the run stepped on, and a fixed series
// (常に同じ乱数系列) then starts elsewhere at the next creation. The roster
// made stands.
void tellSeriesNotWrittenBack(int16_t seed, const db::Error& e) {
  if (common::CommandReadHeld()) return;
  // What the other program does, as SQLite met it: a write under way, or
  // reads that kept the write out.
  const bool readers = db::heldByReaders(e);
  const bool held = readers || db::heldElsewhere(e);
  if (held) common::NoteHoldTold();
  const QString doing = readers ? QStringLiteral("読み込み") : QStringLiteral("書き込み");
  const QString why =
      held ? (readers ? QStringLiteral("ほかのプログラムがこのファイルを読み込み中")
                      : QStringLiteral("ほかのプログラムがこのファイルに書き込み中")) +
                 QStringLiteral("のため、書き込めませんでした。")
           : e.text();
  const QString when =
      held ? QStringLiteral("ほかのプログラムの%1が終わってから、").arg(doing) : QString();
  ui::services().msgBox(
      QStringLiteral("作成したシフト表はそのままです（保存できます）。\r\n\r\n"
                     "次を書き込めませんでした：\r\n・乱数系列（%1）\r\n%2\r\n\r\n"
                     "常に同じ乱数系列でも、次のシフト表作成は今回と同じ乱数系列から始まらないこと"
                     "があります。%3［オプション］→［保守］→［その他］で乱数系列を %1 にもう一度"
                     "設定して下さい。")
          .arg(QString::number(seed), why, when),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("シフト表作成"));
}

}  // namespace

void cmd開始_Click() {
  // The run's loads are one read: a read that fails stops the run, and the
  // roster and the period come back as they were before it, told.
  model::PeriodLoad load(QStringLiteral("シフト表作成"));
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  shell::state().StopFlag = 0;
  splash(QStringLiteral("シフト作成開始！"));
  enableMenu(QStringLiteral("mnu実行結果ログ表示"), false);
  enableMenu(QStringLiteral("mnu実行結果注意ログ表示"), false);
  ui::controlWindow().setRosterStopVisible(true);
  // ShiftUnsaved stays as it is until the run has made a roster: typing
  // before the start day, which no run replaces, is still asked about when
  // the run fails or the program closes under it.
  g.MakeStartTick = ui::services().tickMs();
  script::state().ScriptErrStop = -1;
  g.MakeLoopNo = 0;
  p.RunCount = 0;
  if (p.BestShiftCnt != 0) {
    BestListReset();
    ui::controlWindow().setCaption(QStringLiteral("★ ベストシフト 作成中 ★"));
  }
  ForgetKeptAttempts();
  g.KeptEntries.reset();
  g.InCreationRun = true;
  bool again = true, complete = false;
  while (runPass(again, complete)) {
    if (stopped() || load.failed()) break;
    if (!again && p.BestShiftCnt == 0) break;
  }
  g.InCreationRun = false;
  // The entries kept through the run are ordinary cells again.
  EndKeptEntries();
  if (load.failed()) {
    // Nothing of the run stays: its end puts the roster back and tells.
    UnloadWorkForms();
    ui::controlWindow().setRosterStopVisible(false);
    ui::DspStatus(QString());
    splash(QString());
    return;
  }
  // A stop or the time limit that cut an attempt short leaves the best
  // attempt of the run that built every day, never a cleared roster.
  if (stopped() && !complete && RestoreKeptAttempt()) {
    model::集計総更新(false);
    p.AllSecured = -1;
  }
  // The roster is made: what follows is bookkeeping, and a read of it that
  // fails skips the rest of it and leaves the roster as it was made.
  load.workDone(QStringLiteral("作成後の確認・結果の表示・乱数系列の保存"));
  // The alert check reloads the roster and with it MakeState and
  // AllSecured: the closing follows what the run left.
  const int makeState = p.MakeState;
  const int allSecured = p.AllSecured;
  UnloadWorkForms();
  closing(makeState, allSecured);
}

void RunCreation() {
  // Stored days of the period that another window wrote since the roster
  // read them are followed first: the days before the start day are kept.
  // Cancelled, nothing runs.
  if (!model::FollowStoredDaysWritten(true)) return;
  GeneratorState& g = state();
  try {
    UnloadWorkForms();
    common::WriteResultLog(QString(), true);
    common::WriteExlLog(QString(), true);
    QString none;
    common::WriteWarningLog(0, none, true);
    common::WriteTimeStamp(none, true);
    common::WriteLog(QStringLiteral("シフト表作成開始"), true);
    // The series is read within the run's load: a read that fails there
    // stops the run, and nothing is written back from it.
    const model::PeriodLoad load(QStringLiteral("シフト表作成"));
    // The series is a 16-bit number: one beyond it ends the command unrun.
    const double stored =
        vb::roundHalfEven(db::GetDt(keys::T_プログラム設定値::乱数系列).toDouble());
    if (stored < INT16_MIN || stored > INT16_MAX) vb::raise(vb::errOverflow);
    const auto seed = static_cast<int16_t>(stored);
    enableMenu(QStringLiteral("mnu設定条件値ログ表示"), false);
    cmd開始_Click();
    if (!load.failed()) {
      model::period().RND_SEED = seed;
      if (!db::SetDt(keys::T_プログラム設定値::乱数系列, static_cast<int>(seed)).isEmpty())
        tellSeriesNotWrittenBack(seed, db::lastError());
    }
  } catch (const db::FailedOpenError&) {
    // Told as a read that failed, by the run's load.
  } catch (const vb::Error& e) {
    // The number directly followed by its description; an error that
    // another program's hold made is told by the run's one box.
    if (common::CommandReadHeld())
      common::WriteLogQuiet(QString::number(e.number()) + e.description());
    else
      ui::services().msgBox(QString::number(e.number()) + e.description(), ui::vbOKOnly,
                            shell::state().AppTitle);
  } catch (const std::exception& e) {
    ui::services().msgBox(QString::fromUtf8(e.what()), ui::vbOKOnly, shell::state().AppTitle);
  }
  splash(QString());
  EndKeptEntries();
  // Whatever the run left on the screen, the copies made from the roster
  // follow it: told once, when it has ended.
  common::TellDataChanged(common::kRosterChanged);
  shell::state().StopFlag = 0;
  g.RunStopped = false;
  g.InCreationRun = false;
}

void UnloadWorkForms() {
  UnloadProgressWindow();
  UnloadOptimizeWindow();
  UnloadResultListWindow();
  UnloadBestListWindow();
  script::releaseScriptCtl();
}

int シフト保存確認(AfterNo afterNo) {
  // The roster and its entries as the roster window shows them, whichever
  // window asks.
  const model::OnPeriodSide shown(model::PeriodSide::Shown);
  const bool unsaved = shell::state().ShiftUnsaved != 0;
  // Entries typed into 前期勤務 and not yet written go with a roster that
  // is replaced: asked about with it, never dropped unasked.
  const QString entryLines = afterNo == AfterNo::DropsRoster
                                 ? model::GetPrvDataDiff(model::sheets().flxPast10)
                                 : QString();
  const bool entries = !entryLines.isEmpty();
  if (!unsaved && !entries) return 1;
  const QString what = unsaved && entries ? QStringLiteral("シフトデータと前期勤務の入力")
                       : unsaved          ? QStringLiteral("シフトデータ")
                                          : QStringLiteral("前期勤務の入力");
  QStringList lines{what + QStringLiteral("が保存されていません。保存しますか？"), QString(),
                    QStringLiteral("「はい」　－保存します。"), QString()};
  if (unsaved)
    lines << QStringLiteral("「いいえ」－前回保存したデータが表示されます。注意して下さい！");
  if (entries)
    lines << (unsaved ? QStringLiteral("　　　　　　前期勤務の入力は取り消します。")
                      : QStringLiteral("「いいえ」－前期勤務の入力を取り消します。"))
          << QString() << QStringLiteral("前期勤務の入力：") + kCrLf + entryLines;
  switch (ui::services().msgBox(lines.join(kCrLf), ui::vbYesNoCancel, QStringLiteral("保存確認"))) {
    case ui::vbYes: {
      // A write that was declined, refused or failed leaves what it would
      // have stored unstored: what asked must not replace it.
      if (entries) {
        const model::PrevDataUpdate written =
            model::UpdatePrevPeriodRows(model::sheets().flxPast10);
        if (written != model::PrevDataUpdate::Written && written != model::PrevDataUpdate::NoChange)
          return 2;
      }
      if (unsaved && model::SaveShiftData(false, true) != 0) return 2;
      return 6;
    }
    case ui::vbNo:
      if (afterNo == AfterNo::DropsRoster) shell::state().ShiftUnsaved = 0;
      // Given up here, they are not told as dropped by the load that follows.
      if (entries) model::GiveUpPrevEntries();
      return 7;
    default:
      return 2;
  }
}

QString 単勤単休総数情報() {
  const model::PeriodState& p = model::period();
  int last = p.Day_Cnt;
  model::ReadTimeTable(1, last, true);
  bool any = false;
  for (int m = 1; m <= p.Member_Cnt && !any; ++m)
    for (int d = 1; d <= p.Day_Cnt && !any; ++d) any = p.Time_Table[m][d] > 0;
  if (!any) return QString();
  return ui::controlWindow().menuCaption(QStringLiteral("mnu単勤単休最少化"), p.KakuhoPriority) +
         kCrLf + kCrLf + QStringLiteral("　単勤総数：") +
         QString::number(model::SumRunsByLength(QStringLiteral("勤務"), 1, 1, p.Day_Cnt)) + kCrLf +
         QStringLiteral("　単休総数：") +
         QString::number(model::SumRunsByLength(QStringLiteral("休み"), 1, 1, p.Day_Cnt)) + kCrLf;
}

void 作成後処理(const QString&) {
  model::勤務色設定();
  model::休み色設定();
  model::予約勤務強調表示(model::sheets().flxSheet,
                          static_cast<int>(setting(keys::T_基本設定::予約罫線色)));
  model::SetSheetRedraw(true);
}

void OneShiftSwapRound() { OptimizeShiftSwap(1, false); }

}  // namespace generator
