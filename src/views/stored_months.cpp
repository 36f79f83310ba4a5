#include "views/stored_months.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <optional>

#include "common/data_changes.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/failed_steps.h"
#include "db/index_check.h"
#include "db/month_snapshots.h"
#include "db/schema_upgrade.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "model/condition_loaders.h"
#include "model/grid_bridge.h"
#include "model/master_loaders.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/busy_input.h"
#include "qtui/progress_windows.h"
#include "views/frm_main.h"

namespace views {

namespace k = db::keys;

namespace {

const QString kNoData = QStringLiteral("データがありません！");

QString monthPrefix(const StoredMonth& month) { return db::MonthPrefix(month.year, month.month); }

void noData() { ui::services().msgBox(kNoData, ui::vbSystemModal, shell::state().AppTitle); }

QString monthText(const StoredMonth& month) {
  return QStringLiteral("%1年%2月").arg(month.year).arg(month.month, 2, 10, QChar(u'0'));
}

// The period put on the month's own: its year and month with the days of
// that month, and its first day, from which a creation then starts too.
void moveToMonth(const StoredMonth& month) {
  model::PeriodState& p = model::period();
  p.RosterYear = month.year;
  p.RosterMonth = month.month;
  p.Day_Cnt = QDate(p.RosterYear, p.RosterMonth, 1).daysInMonth();
  db::SetDt(k::T_PrimeData::作成年, p.RosterYear);
  db::SetDt(k::T_PrimeData::作成月, p.RosterMonth);
  db::SetDt(k::T_PrimeData::月日数, p.Day_Cnt);
  if (common::NullToZero(db::GetDt(k::T_PrimeData::基準開始日)) == month.firstDay) return;
  p.PeriodStartDay = p.MakeStartDay = month.firstDay;
  db::SetDt(k::T_PrimeData::基準開始日, month.firstDay);
  db::SetDt(k::T_PrimeData::作成開始日, month.firstDay);
}

// The month's condition snapshot over the live tables; without one the
// live conditions stay and only the period moves to the month's. A copy
// that names another period (kept while a settings window set another one)
// opens as the month it was kept for. A copy that could not be read is no
// month kept without one: nothing more is done. A month listed without
// its conditions takes none, also where the snapshot of its year and month
// is another period's. Where the live conditions stay, whether the period
// moves to another first day: told once the load is the file's
// (tellKeptWithoutConditions).
std::optional<bool> restoreConditions(const StoredMonth& month) {
  int restored = -1;
  if (month.snapshot) {
    // A month kept without its conditions is an answer, not a failed read.
    const db::MissingTableIsAnAnswer keptWithout;
    // The load's schema upgrade follows on the same change.
    restored = db::RestoreCondTables(db::GetCondTableList(), monthPrefix(month), QString(),
                                     db::RestoredKeys::AsUpgradeLeaves);
  }
  if (restored == 0) {
    if (common::NullToZero(db::GetDt(k::T_PrimeData::作成年)) != month.year ||
        common::NullToZero(db::GetDt(k::T_PrimeData::作成月)) != month.month ||
        common::NullToZero(db::GetDt(k::T_PrimeData::基準開始日)) != month.firstDay)
      moveToMonth(month);
    return std::nullopt;
  }
  if (model::PeriodLoadFailed()) return std::nullopt;
  const bool moves = model::period().PeriodStartDay != month.firstDay;
  moveToMonth(month);
  return moves;
}

void tellKeptWithoutConditions(const StoredMonth& month, bool moves) {
  ui::services().msgBox(
      monthText(month) +
          QStringLiteral("の条件データは保存されていません。\r\n"
                         "現在の条件データが引き続き使用されます。") +
          (moves ? QStringLiteral("\r\n期間は保存された勤務の%1日から始まる%2～%3です。")
                       .arg(month.firstDay)
                       .arg(vb::defaultText(month.start), vb::defaultText(month.end))
                 : QString()),
      ui::vbOKOnly, QStringLiteral("保存データなし"));
}

void tellInitValueSwitched(const StoredMonth& month, bool on) {
  const QString now = on ? QStringLiteral("オン") : QStringLiteral("オフ");
  const QString before = on ? QStringLiteral("オフ") : QStringLiteral("オン");
  ui::services().msgBox(
      monthText(month) +
          QStringLiteral("のシフト表を、その月の設定とともに読み込みました。\r\n\r\n"
                         "「初期値使用」はその月の設定で%1になりました（読み込む前は%2）。\r\n"
                         "次に作成する月が前の月の勤務を見るのはオンのときだけです。"
                         "[設定]メニューの「初期値使用」で切り替えられます。")
              .arg(now, before),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("初期値使用"));
}

}  // namespace

QString StoredMonthRowNo(int i) { return QString::number(i).rightJustified(3, u' '); }

QString StoredMonthFirstDayText(const StoredMonth& month) {
  const QString day = QString::number(month.firstDay) + QStringLiteral("日");
  switch (month.from) {
    case model::FirstDayFrom::Kept:
      return day;
    case model::FirstDayFrom::Uncertain:
      return day + QStringLiteral("（保存された期間か不明）");
    case model::FirstDayFrom::Stored:
      return day + QStringLiteral("（保存された初日から）");
    case model::FirstDayFrom::Following:
      return day + QStringLiteral("（前の月に続く日から）");
    case model::FirstDayFrom::Current:
      break;
  }
  return day + QStringLiteral("（現在の設定）");
}

StoredMonthListing ListStoredMonths(int n, const std::function<void(int, int)>& counting) {
  StoredMonthListing listing;
  const std::vector<StoredMonth> months = model::ReadNewestStoredMonths(n);
  if (months.empty()) {
    listing.result = kNoData;
    return listing;
  }
  const model::PeriodState& p = model::period();
  const StoredMonth current = model::MonthPeriod(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  for (const StoredMonth& month : months) {
    if (counting) counting(static_cast<int>(listing.months.size()) + 1, n);
    if (listing.selected < 0 && model::SamePeriod(month, current))
      listing.selected = static_cast<int>(listing.months.size());
    listing.months.push_back(month);
  }
  if (listing.selected < 0) listing.selected = 0;
  return listing;
}

bool LoadStoredMonth(frmMain& roster, const StoredMonth& month) {
  // The whole load is one read: a read that fails stops it, and the roster
  // and the period come back as they were, told.
  const model::PeriodLoad load(QStringLiteral("シフト表読込"), model::LoadScope::Whole);
  const vb::Date s = month.start, e = month.end;
  if (db::RsOpen(QStringLiteral("SELECT Max(ID) AS 最大Id From Q_勤務表 WHERE ( 日付>=? "
                                "And 日付<=? )"),
                 -1, {}, -1, 0, {s, e}) != 0)
    return false;
  const vb::Variant maxId = db::Rs().value(0);
  db::RsClose();
  if (maxId.isNull() || maxId.isEmpty()) {
    noData();
    return false;
  }
  // The window deletes itself once closed, so it lives on the heap; it is
  // closed however the load ends.
  const QPointer<qtui::ProgressWindow> progress = new qtui::ProgressWindow;
  auto closeProgress = qScopeGuard([&progress] {
    if (progress) progress->close();
    common::DspSplash(QString());
  });
  progress->ProgB->setRange(0, 8);
  progress->ProgB->setValue(0);
  const QString caption =
      QStringLiteral("%1年%2月のシフト表を読み込み中・・").arg(month.year).arg(month.month);
  progress->setWindowTitle(caption);
  qtui::ShowNow(progress);
  common::DspSplash(caption);
  const auto bar = [&progress](int value) {
    if (progress) progress->ProgB->setValue(value);
  };

  // What the load writes from here on (the current period's snapshot, the
  // month's conditions and period, its holidays) is one change of the file,
  // committed once every read of the load went through: a read that fails
  // rolls it back, and the file stays on the month shown.
  db::CommandChange change;
  // The live conditions go into the current period's snapshot first, as
  // at closing: the load puts the month's own over them, and loading the
  // current period again brings them back.
  const model::PeriodState& p = model::period();
  std::optional<db::Error> heldBy;
  if (model::SaveConditionSnapshot(false, &heldBy) != 0) {
    // Nothing of the load stays while the box waits; a read that failed is
    // told by the load, another program's hold in words.
    change.rollback();
    const QString stopped =
        QStringLiteral("現在の条件データを保存できないため、読み込みを中止しました。");
    if (load.failed()) return false;
    if (heldBy)
      db::TellFailedStep(*heldBy, stopped, QStringLiteral("読込中止"),
                         ui::vbOKOnly | ui::vbExclamation);
    else
      ui::services().msgBox(stopped, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("読込中止"));
    return false;
  }
  // A month kept with conditions that the program cannot read is not
  // loaded: they would replace the live ones, and the next start would
  // refuse the database. Checked after the live conditions were kept, so
  // that the current period's month is judged by them.
  // A check that could not read is the load's failed read, told by it.
  const std::optional<QString> damage =
      month.snapshot ? db::SnapshotDamage(monthPrefix(month)) : QString();
  if (!damage) return false;
  if (!damage->isEmpty()) {
    change.rollback();
    ui::services().msgBox(monthText(month) + QStringLiteral("の条件データは壊れています。 (%1)\r\n"
                                                            "読み込みを中止しました。")
                                                 .arg(*damage),
                          ui::vbOKOnly | ui::vbExclamation, QStringLiteral("読込中止"));
    return false;
  }
  bar(8);
  const bool usedInitValues = db::GetDt(k::T_基本設定::初期値使用).toBool();
  const std::optional<bool> keptWithoutConditions = restoreConditions(month);
  bar(7);
  model::ReadPrimeData();
  if (load.failed()) return false;
  // The roster shown goes: so do its holds released by hand or added by a
  // creation.
  model::TakeStoredReservations();
  if (load.failed()) return false;
  db::AddTableField();
  bar(6);
  db::RebuildHolidayList(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  bar(5);
  model::ReadHolidayList();
  model::ClearRosterGrids(1);
  roster.シフト表表示(false);
  db::RsClose();
  db::CnCloseAll();
  // Every stored row of the month's own period, each on its own date.
  const auto [first, last] = model::StoredPeriodDays();
  model::StoredDays read = model::ReadStoredRows(first, last);
  if (load.failed()) return false;
  bar(4);
  int toDay = 0;
  model::ReadTimeTable(1, toDay, false);
  model::NoteStoredDaysRead(std::move(read));
  // The stored days decide: a reservation that a stored day does not show
  // stays released, as the day was stored.
  model::ReleaseHoldsNotShown();
  model::過去結果読込();
  model::勤務色設定();
  model::休み色設定();
  db::RsClose();
  bar(3);
  const model::PeriodCaptions captions = model::ShowPeriodCaption();
  roster.frMain->ShowPeriod(captions.yearMonth, captions.makeStartDay);
  model::PaintPreviousShiftColumn();
  model::FillPreviousPeriod(false);
  model::SetIdToFlx(model::sheets().flxPast10);
  model::予約勤務強調表示();
  ui::shellProcedures().強制情報更新_後処理();
  if (load.failed()) return false;
  bar(2);
  model::集計総更新(false);
  bar(1);
  ui::shellProcedures().InitMenu(false);
  closeProgress.dismiss();
  if (progress) progress->close();
  roster.Form_Resize();
  common::DspSplash(QString());
  const bool uses = db::GetDt(k::T_基本設定::初期値使用).toBool();
  // Every read went through: the month is the file's. A commit that fails
  // fails the load, which puts back what was shown.
  if (load.failed() || !change.commit()) return false;
  // Told once the load is the file's, no box waiting inside its change.
  if (keptWithoutConditions) tellKeptWithoutConditions(month, *keptWithoutConditions);
  // The month's settings came back with it: a creation of the month after
  // it would look at the month before, or not, without a word.
  if (uses != usedInitValues) tellInitValueSwitched(month, uses);
  db::CloseDb();
  return true;
}

bool DeleteStoredMonth(const StoredMonth& month) {
  if (db::CnOpen() != 0) return false;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return false;
  db::DeleteRosterRange(month.start, month.end);
  // Deleted through the index of the stored days: a row it held no entry
  // for would stay. Then nothing is deleted, and it is made again.
  if (db::OpenErr() != 0 ||
      !db::StoredDaysCountsAgree(
          db::Cn(), QStringLiteral("%1～%2の勤務データを削除していません。")
                        .arg(vb::defaultText(month.start), vb::defaultText(month.end))))
    return false;
  if (month.snapshot && db::DropCondTables(db::GetCondTableList(), monthPrefix(month)) != 0)
    return false;
  if (!tx.commit()) return false;
  shell::state().DataChanged = 1;
  common::TellDataChanged(common::kStoredRowsChanged);
  return true;
}

bool LoadLatestStoredMonth(frmMain& roster) {
  // The listing belongs to the load: a read of it that fails is told by the
  // load, which keeps what was shown.
  const model::PeriodLoad load(QStringLiteral("最新シフト自動読込"), model::LoadScope::Whole);
  StoredMonthListing listing;
  try {
    listing = ListStoredMonths(12);
  } catch (const vb::Error&) {
    if (!load.failed()) throw;
    return false;
  }
  if (!listing.result.isEmpty())
    ui::services().msgBox(listing.result, ui::vbSystemModal, shell::state().AppTitle);
  if (listing.selected < 0) return false;
  return LoadStoredMonth(roster, listing.months[static_cast<size_t>(listing.selected)]);
}

}  // namespace views
