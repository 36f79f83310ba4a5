#include "model/period_load.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/ui_services.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/transaction.h"
#include "model/sheet_grids.h"

namespace model {

namespace {

// What the outermost load found at its start and puts back when it fails.
// The grids share their cells (and the previous period's fill) with the
// keep until the load writes them, so keeping them costs next to nothing.
struct Kept {
  PeriodState period;
  SheetGrids sheets;
};

struct Follower {
  QPointer<QObject> owner;
  std::function<void()> shown;
};

struct PeriodLoadState {
  int depth = 0;
  QString name;
  LoadScope scope = LoadScope::Part;
  std::optional<common::ReadWatch> watch;
  std::unique_ptr<Kept> kept;
  long undoneAtStart = 0;         // db::UndoneChanges() when the load began
  long failedCommitsAtStart = 0;  // db::FailedCommits() when the load began
  // After workDone: what follows the work, and one box for what it could
  // not read.
  bool workDone = false;
  QString whatFollows;
  // What was stored before the load and stands (follows).
  QString stored;
  std::optional<common::OneFailedReadBox> oneBox;
  // The load that failed last and what it could not read.
  QString failedName;
  QString failedText;
  bool failedWhileHeld = false;  // another program held the file
  // The period the file holds as the program last wrote or read it whole
  // (NoteFilePeriod), and after a load that failed while the roster showed
  // another.
  QString filePeriod;
  QString failedFilePeriod;
  // A period picked is the file's and not yet loaded; the roster shows
  // `shownPeriod` meanwhile, and after a load of the file's that failed.
  bool picked = false;
  QString shownPeriod;
  std::vector<Follower> followers;
  // The entries of 前期勤務 were given up at the question before the load.
  bool prevEntriesGivenUp = false;
  // The boxes of steps that failed, told when the load has read all.
  std::vector<std::pair<std::function<void()>, db::Ending>> tellAfter;
};

PeriodLoadState& state() {
  static PeriodLoadState s;
  return s;
}

const QString kCrLf = QStringLiteral("\r\n");

QString periodText(const PeriodState& p) {
  return PeriodName(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
}

// How to read again: once the other program has written, where one held
// the file; otherwise waiting does not help, and the file is what to mend.
// The way that keeps the roster shown, which may be a creation not yet
// stored, comes first.
QString readAgainAdvice(bool held) {
  return held ? QStringLiteral(
                    "ほかのプログラムの書き込みが終わってから、もう一度読み込んで下さい。"
                    "［オプション］→［強制更新］は表示中のシフト表をそのままにして読み込みます"
                    "（［ファイル］→［シフト表読込］は保存済みの月を読み込み、表示中の"
                    "シフト表と置き換えます）。")
              : common::FailedReadAdvice(held);
}

// How to go on while the file holds the period `file` and the roster shows
// `shown`, after a load of it failed: 強制更新 loads the file's period, and
// the roster shown is not kept.
QString filePeriodAdvice(bool held, const QString& file, const QString& shown) {
  return held ? QStringLiteral(
                    "ほかのプログラムの書き込みが終わってから、［オプション］→［強制更新］で"
                    "%1を読み込んで下さい。表示は%1の保存済みの勤務と予約に替わり、表示中の"
                    "%2のシフト表は画面に残りません。保存済みの月は［ファイル］→"
                    "［シフト表読込］で読み込めます。")
                    .arg(file, shown)
              : common::FailedReadAdvice(held);
}

void tellFollowers(PeriodLoadState& s) {
  std::erase_if(s.followers, [](const Follower& f) { return !f.owner; });
  const std::vector<Follower> told = s.followers;
  for (const Follower& f : told)
    if (f.owner) f.shown();
}

// The box of a load whose change of the file could not be committed.
void tellFailedCommit(const QString& name) {
  const db::Error& why = db::LastFailedCommit();
  common::WriteLogQuiet(name + QStringLiteral(" 書き込み失敗 ") + why.text());
  const QString notDone =
      QStringLiteral("「%1」の変更をファイルに書き込めませんでした。").arg(name) + kCrLf +
      QStringLiteral(
          "この操作でファイルに書き込んだ変更はすべて取り消しました。ファイルは操作の前の"
          "ままです。シフト表と条件も操作の前のままです。");
  if (db::heldByReaders(why))
    common::TellHeldByReaders(notDone, name);
  else
    ui::services().msgBox(notDone + kCrLf + kCrLf + why.text(), ui::vbOKOnly | ui::vbExclamation,
                          name);
}

void putBack(PeriodLoadState& s) {
  period() = s.kept->period;
  SheetGrids& now = sheets();
  for (auto [grid, kept] : {std::pair{&now.flxSheet, &s.kept->sheets.flxSheet},
                            std::pair{&now.flxAllocate, &s.kept->sheets.flxAllocate},
                            std::pair{&now.flxSummary, &s.kept->sheets.flxSummary},
                            std::pair{&now.flxSumPast, &s.kept->sheets.flxSumPast},
                            std::pair{&now.flxSumTotal, &s.kept->sheets.flxSumTotal},
                            std::pair{&now.flxPast10, &s.kept->sheets.flxPast10}})
    grid->restore(*kept);
  now.past10Fill = s.kept->sheets.past10Fill;
  now.daysFill = s.kept->sheets.daysFill;
  now.daysRead = s.kept->sheets.daysRead;
  // The copies that compare what was loaded compare with this again.
  common::NoteLoadedData();
  tellFollowers(s);
}

}  // namespace

PeriodLoad::PeriodLoad(const QString& name, LoadScope scope) : m_outer(state().depth == 0) {
  PeriodLoadState& s = state();
  ++s.depth;
  // What the user gives while the roster shown is being replaced would land
  // on the roster that replaces it.
  if (scope == LoadScope::Whole) db::ChangeBegins();
  if (scope == LoadScope::Whole) s.scope = LoadScope::Whole;
  if (!m_outer) return;
  s.name = name;
  s.scope = scope;
  // Made in place: the period's arrays are copied once, not again by a move.
  s.kept = std::make_unique<Kept>(period(), sheets());
  s.undoneAtStart = db::UndoneChanges();
  s.failedCommitsAtStart = db::FailedCommits();
  s.watch.emplace();
}

PeriodLoad::~PeriodLoad() {
  PeriodLoadState& s = state();
  --s.depth;
  if (!m_outer) return;
  s.prevEntriesGivenUp = false;
  const common::ReadWatch watch = *s.watch;
  s.watch.reset();
  const bool workDone = std::exchange(s.workDone, false);
  const QString whatFollows = std::exchange(s.whatFollows, QString());
  const QString stored = std::exchange(s.stored, QString());
  s.oneBox.reset();
  const auto tellAfter = std::exchange(s.tellAfter, {});
  // Everything read, but what the load changed could not be written: the
  // file is as it was, and so is what is shown.
  if (!watch.failed() && db::FailedCommits() != s.failedCommitsAtStart) {
    putBack(s);
    s.kept.reset();
    tellFailedCommit(s.name);
    return;
  }
  if (!watch.failed()) {
    if (s.scope == LoadScope::Whole) {
      const bool wasNotShown = s.picked || !s.failedFilePeriod.isEmpty();
      s.failedName.clear();
      s.failedText.clear();
      s.failedFilePeriod.clear();
      s.picked = false;
      s.filePeriod = periodText(period());
      // The captions that said the file held another period say no more.
      if (wasNotShown) tellFollowers(s);
    }
    s.kept.reset();
    // Told once the change the load ran in has ended.
    if (std::uncaught_exceptions() == 0)
      for (const auto& [tell, ending] : tellAfter) db::Cn().whenEnded(tell, ending);
    return;
  }
  // What the command wrote goes before the user is told: the file is then
  // as it was, and not held while the box waits.
  db::UndoCommandChange();
  const bool undone = db::UndoneChanges() != s.undoneAtStart;
  const QString shown = periodText(s.kept->period);
  const bool refusesStore = s.scope != LoadScope::Own && !workDone;
  if (refusesStore && !s.filePeriod.isEmpty() && s.filePeriod != shown) {
    s.failedFilePeriod = s.filePeriod;
    s.shownPeriod = shown;
  }
  // The period picked was the one to load: it is now the one that failed.
  if (s.scope == LoadScope::Whole) s.picked = false;
  putBack(s);
  s.kept.reset();
  const QString failedText = watch.failedText();
  const bool held = watch.anotherProgramHeld();
  common::WriteLogQuiet(s.name + QStringLiteral(" 読み込み失敗 ") +
                        QString(failedText).replace(kCrLf, QStringLiteral(" ")));
  // A read of the settings on its own changed nothing of the roster shown,
  // and after the work only what followed it is missing: the roster may be
  // stored as before.
  if (refusesStore) {
    s.failedName = s.name;
    s.failedText = failedText;
    s.failedWhileHeld = held;
  }
  QString whatNow;
  if (workDone) {
    whatNow = QStringLiteral(
                  "「%1」の結果はそのままです（保存できます）。このデータを使う%2は"
                  "行っていません。")
                  .arg(s.name, whatFollows);
  } else {
    if (undone)
      whatNow = QStringLiteral(
                    "この操作でファイルに書き込んだ変更は取り消しました。ファイルは"
                    "操作の前のままです。") +
                kCrLf;
    if (!s.failedFilePeriod.isEmpty() && refusesStore)
      whatNow = QStringLiteral(
                    "ファイルの作成期間は%1になっています（書き込み済みです）。表示中の"
                    "シフト表と条件は%2のままで、ファイルの期間のものではありません。")
                    .arg(s.failedFilePeriod, shown);
    else
      whatNow += QStringLiteral("シフト表と条件は読み込む前のままです。");
    if (refusesStore && !s.failedFilePeriod.isEmpty())
      whatNow +=
          QStringLiteral("読み込むまで、シフト表の入力・作成・調整・確認と保存はできません。") +
          kCrLf + filePeriodAdvice(held, s.failedFilePeriod, shown);
    else if (refusesStore)
      whatNow += QStringLiteral("読み込みが成功するまで、シフト表は保存できません。") + kCrLf +
                 readAgainAdvice(held);
    else
      whatNow += kCrLf + common::FailedReadAdvice(held);
  }
  if (!stored.isEmpty())
    whatNow = stored + QStringLiteral("はファイルに保存済みです。") + kCrLf + whatNow;
  const auto tell = [name = s.name, text = failedText, whatNow] {
    common::TellFailedReadText(text, name, whatNow);
  };
  // An error on its way out is told first, where it is caught: this box
  // follows it (and tells what failed, so that nothing else does). A
  // command that tells its failed reads in one box tells this one too.
  // Nor one whose hold a box of the command has told already.
  if (common::OneFailedReadBoxHeld(held) || (held && common::CommandHoldTold())) return;
  if (std::uncaught_exceptions() == 0) {
    // A load within another change of the file (the reload of a store)
    // tells once that change has ended.
    db::Cn().whenEnded(tell);
  } else if (QCoreApplication* app = QCoreApplication::instance()) {
    common::NoteFailedReadsTold();
    QTimer::singleShot(0, app, tell);
  }
}

bool PeriodLoad::failed() const { return PeriodLoadFailed(); }

void PeriodLoad::workDone(const QString& whatFollows) {
  PeriodLoadState& s = state();
  if (!s.watch || s.watch->failed() || s.workDone) return;
  s.workDone = true;
  s.whatFollows = whatFollows;
  // A read that fails from here on puts back what the work left.
  s.kept = std::make_unique<Kept>(period(), sheets());
  s.oneBox.emplace();
}

void PeriodLoad::follows(const QString& stored) {
  if (m_outer) state().stored = stored;
}

void TellAfterLoad(std::function<void()> tell, db::Ending ending) {
  PeriodLoadState& s = state();
  if (s.depth == 0) {
    db::Cn().whenEnded(std::move(tell), ending);
    return;
  }
  s.tellAfter.emplace_back(std::move(tell), ending);
}

bool WholeLoadRuns() {
  const PeriodLoadState& s = state();
  return s.depth > 0 && s.scope == LoadScope::Whole;
}

bool PeriodLoadFailed() {
  const PeriodLoadState& s = state();
  return s.watch && s.watch->failed();
}

QString FailedPeriodLoad() { return state().failedName; }

void GiveUpPrevEntries() { state().prevEntriesGivenUp = true; }

bool PrevEntriesGivenUp() { return state().prevEntriesGivenUp; }

QString PeriodName(int year, int month, int startDay) {
  return startDay == 1 ? QStringLiteral("%1年%2月").arg(year).arg(month)
                       : QStringLiteral("%1年%2月%3日～").arg(year).arg(month).arg(startDay);
}

void NoteFilePeriod(const QString& picked) {
  PeriodLoadState& s = state();
  // The roster shown stays the one it was before the first pick.
  if (!s.picked && s.failedFilePeriod.isEmpty()) s.shownPeriod = periodText(period());
  s.filePeriod = picked;
  s.picked = true;
  tellFollowers(s);
}

QString FilePeriodNotShown() {
  const PeriodLoadState& s = state();
  return s.picked ? s.filePeriod : s.failedFilePeriod;
}

bool RefuseWhileNotFilePeriod(const QString& title, const QString& notDone) {
  const PeriodLoadState& s = state();
  const QString file = FilePeriodNotShown();
  if (file.isEmpty()) return false;
  const QString cannot =
      QStringLiteral("読み込むまで、シフト表の入力・作成・調整・確認と保存はできません。");
  QString text = notDone + kCrLf + kCrLf;
  if (s.picked)
    text += QStringLiteral(
                "ファイルの作成期間は%1に変更されています（書き込み済みです）。表示中のシフト表"
                "と条件は%2のもので、%1はまだ読み込んでいません。")
                .arg(file, s.shownPeriod) +
            cannot + kCrLf + kCrLf +
            QStringLiteral("「作成日・動作設定」の画面を閉じると、%1を読み込みます。").arg(file);
  else
    text += QStringLiteral(
                "ファイルの作成期間は%1になっています（書き込み済みです）が、「%2」で"
                "読み込めませんでした%3。表示中のシフト表と条件は%4のままで、ファイルの"
                "期間のものではありません。")
                .arg(file, s.failedName,
                     s.failedWhileHeld ? QStringLiteral("（ほかのプログラムが書き込み中でした）")
                                       : QString(),
                     s.shownPeriod) +
            cannot + kCrLf + kCrLf + filePeriodAdvice(s.failedWhileHeld, file, s.shownPeriod);
  ui::services().msgBox(text, ui::vbOKOnly | ui::vbExclamation, title);
  return true;
}

bool RefuseStoreAfterFailedLoad(const QString& title) {
  if (RefuseWhileNotFilePeriod(title, QStringLiteral("表示中のシフト表は保存していません。")))
    return true;
  const PeriodLoadState& s = state();
  if (s.failedName.isEmpty()) return false;
  ui::services().msgBox(
      QStringLiteral("「%1」で、次のデータを読み込めませんでした。").arg(s.failedName) + kCrLf +
          kCrLf + s.failedText + kCrLf +
          QStringLiteral("表示中のシフト表は読み込む前のままのため、保存していません。") + kCrLf +
          readAgainAdvice(s.failedWhileHeld) + QStringLiteral("読み込みが成功すれば保存できます。"),
      ui::vbOKOnly | ui::vbExclamation, title);
  return true;
}

void FollowPeriodPutBack(QObject* owner, std::function<void()> shown) {
  state().followers.push_back({owner, std::move(shown)});
}

void resetPeriodLoads() {
  PeriodLoadState& s = state();
  s.failedName.clear();
  s.failedText.clear();
  s.failedWhileHeld = false;
  s.filePeriod.clear();
  s.failedFilePeriod.clear();
  s.picked = false;
  s.shownPeriod.clear();
}

}  // namespace model
