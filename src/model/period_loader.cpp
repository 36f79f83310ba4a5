#include "model/period_loader.h"

#include <functional>

#include "common/control_window.h"
#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/condition_loaders.h"
#include "model/loader_values.h"
#include "model/master_loaders.h"
#include "model/period_load.h"
#include "model/sheet_grids.h"

using namespace db::keys;

namespace model {

namespace {

int32_t lng(const vb::Variant& v) { return common::NullToZero(v); }

// A Boolean setting is logged only when it is set.
void logWhenSet(const char16_t* label, int flag) {
  if (flag) analyzeLog(label, true);
}

// The four settings of the period, each a whole number within its bounds.
struct PeriodSetting {
  db::SettingName key;
  int low, high;
  int32_t PeriodState::*field;
};
constexpr PeriodSetting kPeriodSettings[] = {
    {T_PrimeData::作成年, 100, 9999, &PeriodState::RosterYear},
    {T_PrimeData::作成月, 1, 12, &PeriodState::RosterMonth},
    {T_PrimeData::作成開始日, 1, 31, &PeriodState::MakeStartDay},
    {T_PrimeData::基準開始日, 1, 31, &PeriodState::PeriodStartDay},
};

// A period setting that is no date would give year 0 and a month of no
// days: it is told, and the period loaded before stays, its day count too.
void readPeriod(int loadedDays) {
  PeriodState& p = period();
  int32_t values[std::size(kPeriodSettings)];
  QStringList shown;
  bool valid = true;
  for (size_t i = 0; i < std::size(kPeriodSettings); ++i) {
    const PeriodSetting& s = kPeriodSettings[i];
    const vb::Variant stored = db::GetDt(s.key);
    values[i] = stored.isNumeric() ? vb::CLng(stored.toDouble()) : 0;
    valid = valid && stored.isNumeric() && values[i] >= s.low && values[i] <= s.high;
    shown << s.key.keyName() + QStringLiteral(" = ") + common::NullToSpc(stored);
  }
  if (!valid) {
    p.Day_Cnt = loadedDays;
    // Told once the reads around it have let the file go.
    db::Cn().whenEnded(
        [text = QStringLiteral("T_PrimeData の作成期間が正しい日付ではありません。\r\n") +
                shown.join(QStringLiteral("、")) +
                QStringLiteral("\r\n\r\n期間は読み込み済みのままです。")] {
          ui::services().msgBox(text, ui::vbOKOnly, shell::state().AppTitle);
        });
    return;
  }
  for (size_t i = 0; i < std::size(kPeriodSettings); ++i) p.*kPeriodSettings[i].field = values[i];
  p.PeriodStartDate = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  p.MakeStartDate = vb::DateSerial(p.RosterYear, p.RosterMonth, p.MakeStartDay);
  p.PeriodEndDate = vb::DateSerial(p.RosterYear, p.RosterMonth + 1, p.PeriodStartDay - 1);
  const QString dayFormat = QStringLiteral("yyyy/mm/dd");
  analyzeLog(u"基準開始日付", vb::Format(p.PeriodStartDate, dayFormat));
  analyzeLog(u"作成開始日付", vb::Format(p.MakeStartDate, dayFormat));
  // A span that could not be read is no span never set.
  const vb::Variant span = db::GetDt(T_PrimeData::作成期間);
  if (!PeriodLoadFailed() && common::NullToSpc(span).isEmpty())
    db::SetDt(T_PrimeData::作成期間, QStringLiteral("１ヶ月"));
  p.Day_Cnt = static_cast<int>(p.PeriodEndDate.serial - p.PeriodStartDate.serial) + 1;
}

}  // namespace

void ReadPrimeData() {
  // On its own (a window's own read, not within a load of the period) it
  // is a read of the settings: the roster shown is no part of it.
  const PeriodLoad load(QStringLiteral("基本設定値の読み込み"), LoadScope::Own);
  PeriodState& p = period();
  const int loadedDays = p.Day_Cnt;
  db::CnOpen();
  db::ReadTogether snapshot(db::Cn());
  const std::function<void()> steps[] = {
      [&] { p.透明度 = static_cast<uint8_t>(lng(db::GetDt(T_設定値::透明度))); },
      [&] {
        p.RND_SEED = lng(db::GetDt(T_プログラム設定値::乱数系列));
        const int countUp = boolOf(db::GetDt(T_プログラム設定値::乱数CountUp));
        ui::controlWindow().setMenuChecked(QString::fromUtf16(kRndChangeMenu), -1, countUp != 0);
      },
      [&] {
        p.TimeLimit = db::GetDt(T_設定値::作成時間上限).toSingle();
        analyzeLog(u"作成時間上限", vb::Variant(p.TimeLimit).toString() + QStringLiteral(" 分"),
                   true);
      },
      [&] {
        p.AutoRetry = boolOf(db::GetDt(T_設定値::自動再挑戦));
        p.TryCount = lng(db::GetDt(T_設定値::試行回数));
        p.Background = boolOf(db::GetDt(T_設定値::バックグラウンド));
        logWhenSet(u"自動再挑戦", p.AutoRetry);
        analyzeLog(u"試行回数", p.TryCount);
      },
      [&] {
        p.AllowRetryCount = valLong(db::GetDt(T_設定値::許容適用再試行回数));
        if (p.AllowRetryCount == 0) p.AllowRetryCount = 3;
        analyzeLog(u"許容適用再試行回数", p.AllowRetryCount);
      },
      [&] { p.OptimizeCount = lng(db::GetDt(T_基本設定::最適化回数)); },
      [&] {
        p.ElapsedDisp = lng(db::GetDt(T_設定値::経過表示));
        analyzeLog(u"経過表示", p.ElapsedDisp);
      },
      [&] {
        p.PastSpan = lng(db::GetDt(T_設定値::過去参照スパン));
        analyzeLog(u"過去参照スパン", QString::number(p.PastSpan) + QStringLiteral(" ヶ月"));
      },
      [&] {
        p.ProgressPos = lng(db::GetDt(T_設定値::進行状況表示));
        analyzeLog(u"進行状況表示", p.ProgressPos);
      },
      [&] {
        p.UseInitValue = boolOf(db::GetDt(T_基本設定::初期値使用));
        logWhenSet(u"初期値使用", p.UseInitValue);
      },
      [&] {
        p.UsePastTotal = boolOf(db::GetDt(T_基本設定::過去累計使用));
        logWhenSet(u"過去累計使用", p.UsePastTotal);
      },
      [&] { logWhenSet(u"勤務集中", boolOf(db::GetDt(T_基本設定::勤務集中))); },
      [&] {
        p.KakuhoPriority = lng(db::GetDt(T_基本設定::確保優先));
        analyzeLog(u"確保優先", p.KakuhoPriority);
      },
      [&] {
        p.AdjustDays = boolOf(db::GetDt(T_基本設定::勤務日数調整));
        p.AdjustHours = boolOf(db::GetDt(T_基本設定::勤務時間調整));
        p.AdjExclWeekday = common::NullToSpc(db::GetDt(T_基本設定::自動調整除外曜日));
        logWhenSet(u"勤務日数調整", p.AdjustDays);
      },
      [&] {
        p.HolidayExcl = boolOf(db::GetDt(T_基本設定::休日対象外, -1));
        logWhenSet(u"（休日対象外）", p.HolidayExcl);
      },
      [&] {
        const QString mark = common::NullToSpc(db::GetDt(T_基本設定::休み記号));
        // Cells read back by their text: a new mark reads differently. The
        // others keep the types they stand for, a type gone among them.
        if (mark != p.RestMark) sheets().flxSheet.clearShiftCache();
        p.RestMark = mark;
        p.RestColor = lng(db::GetDt(T_基本設定::休み色));
      },
      [&] {
        p.BaseWeekday = lng(db::GetDt(T_基本設定::基点曜日));
        p.WeekWorkMax = lng(db::GetDt(T_基本設定::週間勤務日数上限));
        if (p.WeekWorkMax >= 1) {
          analyzeLog(u"週間勤務日数上限", p.WeekWorkMax);
          analyzeLog(u"基点曜日", vb::Format(vb::Date{static_cast<double>(p.BaseWeekday)},
                                             QStringLiteral("aaaa")));
        }
      },
      [&] {
        p.WeekdayWorkFocus = boolOf(db::GetDt(T_休日::平日勤務集中));
        logWhenSet(u"平日勤務集中", p.WeekdayWorkFocus);
      },
      [&] {
        const vb::Variant stored = db::GetDt(T_PrimeData::月日数);
        p.Day_Cnt = lng(stored);
        analyzeLog(u"月日数", common::NullToSpc(stored) + QStringLiteral(" 日"));
      },
      [&] { readPeriod(loadedDays); },
      [&] {
        p.Shift_Cnt = static_cast<int>(ReadShiftTypes());
        analyzeLog(u"勤務種別", QString::number(p.Shift_Cnt) + QStringLiteral(" 種"));
      },
      [&] {
        // It sets the counts; a read that failed keeps those loaded.
        ReadMembers();
        analyzeLog(u"メンバー数", QString::number(p.Member_Cnt) + QStringLiteral(" 人"));
        // Every load of the settings follows a change of the members or the
        // period with the reservations kept by member row.
        KeepReservationsWithMembers();
      },
      [&] {
        // Columns by name, so that positions hold whatever order an older
        // file keeps them in.
        if (const long n = db::LoadTableToArray(
                p.GroupTable,
                QStringLiteral("SELECT グループNo, グループ名, 色, 包含Grp, メモ FROM T_グループ "
                               "ORDER BY グループNo"));
            n >= 0)
          p.Group_Cnt = static_cast<int>(n);
        db::LoadTableToArray(p.ColorTable,
                             QStringLiteral("SELECT [No], 補色 FROM T_ColorPalette ORDER BY [No]"));
      },
      [&] {
        // The mark is written from what was read: not after a failed read.
        if (!load.failed()) db::フラグNo基準設定();
        p.FukaNumFlag = lng(db::GetDt(T_基本設定::不可_NUM_FLAG));
      },
      [&] {
        p.BestShiftCnt = lng(db::GetDt(T_基本設定::ベストシフト, -1));
        p.PriorityItem = lng(db::GetDt(T_基本設定::優先項目, -1));
        if (p.BestShiftCnt != 0) analyzeLog(u"（ベストシフト）", p.BestShiftCnt);
      },
      [&] { p.MinWorkTime = lng(db::GetDt(T_設定値::最小勤務時間)); },
  };
  common::AnalyzeLogBatch analyzeLines;
  for (const auto& step : steps) {
    step();
    if (db::OpenErr() != 0 || load.failed()) {
      shell::state().StopFlag = -1;
      break;
    }
  }
  analyzeLines.close();
  // Copies kept by member row, day or shift number check what this changed.
  common::NoteLoadedData();
}

void SetPrevShiftToDay0() {
  PeriodState& p = period();
  for (int m = 1; m <= p.Member_Cnt2 && m <= kMaxMember; ++m)
    p.Time_Table[m][0] = p.PrevTimeTable[m][1];
}

int CreationStartDayIdx() {
  const PeriodState& p = period();
  const int idx = p.MakeStartDay - p.PeriodStartDay + 1;
  return idx < 1 ? idx + p.Day_Cnt : idx;
}

}  // namespace model
