/*
 * Keeps a counter for each part of the roster data and a journal of renumberings, so that code
 * holding a copy can tell whether the copy is out of date. NoteLoadedData compares what is loaded
 * with the previous load and tells the differences; MoveDataStamp turns told parts into counter
 * steps. A DataRead stores the stamp at the end of a successful read and later compares it through
 * MovedSince, while movesSince replays the journal from the position held in the stamp. All of
 * this shares the one StampState. The remaining functions word the boxes that report failed reads,
 * held files and refused writes.
 */
#include "common/data_stamp.h"

#include <bit>
#include <utility>
#include <vector>

#include "common/command_reads.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"

namespace common {

namespace {

// One renumbering of one kind. When `unknown` is set, `moves` is empty and the entry only marks
// that older numbers cannot be followed past this point.
struct JournalEntry {
  Numbered kind;
  bool unknown = false;
  NumberMoves moves;
};

// What NoteLoadedData compares: the identity of what the program loaded.
struct Loaded {
  QString file;
  std::array<int, 4> period{};
  std::vector<int> members;
  // Pairs of number and abbreviation in row order, so a new abbreviation or a reordering of the
  // rows counts as a change, not only a new number.
  std::vector<std::pair<int, QString>> shifts;
  std::vector<int> groups;
  bool operator==(const Loaded&) const = default;
};

struct StampState {
  DataStamp now;
  // Entries are only appended between resets, because a stamp keeps the journal's length as the
  // position from which its later moves start.
  std::vector<JournalEntry> journal;
  std::optional<Loaded> loaded;
  // What is told now is no write of the data (NoDataWritten).
  bool notWritten = false;
};

// The state is built at the first call and shared by every function here.
StampState& stamp() {
  static StampState s;
  return s;
}

Loaded loadedNow() {
  const model::PeriodState& p = model::period();
  const shell::ShellState& sh = shell::state();
  Loaded l;
  l.file = sh.DbPath + u'/' + sh.DbName;
  l.period = {p.RosterYear, p.RosterMonth, p.PeriodStartDay, p.Day_Cnt};
  // The second bound keeps the index inside MemberList when Member_Cnt is larger than the table's
  // first dimension.
  for (int m = 1; m <= p.Member_Cnt && m <= p.MemberList.ubound1(); ++m)
    l.members.push_back(static_cast<int>(p.MemberList.get(m, model::membercol::Id).toLong()));
  for (int r = 1; r <= ShiftTableCount(); ++r) {
    const int no = GetShiftNoFromRow(r);
    l.shifts.emplace_back(no, GetShiftAbbr(no));
  }
  // The rest mark has no row in the loop above, so it is added under number 0; changing it then
  // shows up as a change of the shift types.
  l.shifts.emplace_back(0, p.RestMark);
  for (int r = 1; r <= p.Group_Cnt; ++r)
    l.groups.push_back(static_cast<int>(p.GroupTable.get(r, model::groupcol::グループNo).toLong()));
  return l;
}

constexpr Numbered kKinds[] = {Numbered::Member, Numbered::Shift, Numbered::Group};

// Links a kind of number to the data part it belongs to, so that NoteNumbersUnknown can pick the
// kinds from a mask of parts.
unsigned partOf(Numbered kind) {
  switch (kind) {
    case Numbered::Member:
      return kMembersChanged;
    case Numbered::Shift:
      return kShiftTypesChanged;
    case Numbered::Group:
      return kGroupsChanged;
  }
  return 0;
}

}  // namespace

DataStamp ReadDataStamp() {
  DataStamp s = stamp().now;
  // The journal's length is filled in only here, at reading; the `moves` of the shared stamp
  // itself is not kept up to date.
  s.moves = static_cast<uint32_t>(stamp().journal.size());
  return s;
}

// Compares for inequality, not order, so a counter that wraps round to 0 still reads as changed.
bool WrittenSince(const DataStamp& then) { return stamp().now.written != then.written; }

// The exchange returns the earlier flag, so m_outer is true only for the object that switched it
// on. With two nested objects the inner one gets false and its destructor leaves the flag set
// until the outer one ends.
NoDataWritten::NoDataWritten() : m_outer(!std::exchange(stamp().notWritten, true)) {}

NoDataWritten::~NoDataWritten() {
  if (m_outer) stamp().notWritten = false;
}

// Counter i answers for bit i: if only counts[0] and counts[2] differ, `moved` is 1 + 4 = 5 before
// the mask with `parts` is applied.
unsigned MovedSince(const DataStamp& then, unsigned parts) {
  const DataStamp& now = stamp().now;
  unsigned moved = 0;
  for (int i = 0; i < kCountedParts; ++i)
    if (now.counts[i] != then.counts[i]) moved |= 1u << i;
  return moved & parts & kAllData;
}

void MoveDataStamp(unsigned changes) {
  // Another file: no number kept from the one before names the same thing.
  if (changes & kFileChanged) NoteNumbersUnknown(kFileChanged);
  // Each pass handles the lowest set bit and then clears it. For changes of binary 101 the passes
  // step counts[0] and counts[2]. The mask with kAllData keeps the index inside the counters.
  for (unsigned bits = changes & kAllData; bits != 0; bits &= bits - 1)
    ++stamp().now.counts[std::countr_zero(bits)];
  // Steps once per call however many parts changed, and not at all while a NoDataWritten lives,
  // although the counters above have moved.
  if ((changes & kAllData) != 0 && !stamp().notWritten) ++stamp().now.written;
}

QString DataPartsText(unsigned parts) {
  static const std::pair<unsigned, const char16_t*> names[] = {
      {kFileChanged, u"開いているファイル（データの入れ替えを含む）"},
      {kPeriodChanged, u"表示中の月（作成期間）"},
      {kMembersChanged, u"メンバー（名簿の人・ID・並び順）"},
      {kShiftTypesChanged, u"勤務種別（番号・略称）"},
      {kGroupsChanged, u"グループ"},
      {kReservationsChanged, u"予約勤務"},
      {kConditionsChanged, u"勤務条件・設定"},
      {kStoredRowsChanged, u"保存されたシフト"},
  };
  QString text;
  for (const auto& [part, name] : names)
    if (parts & part)
      text += QStringLiteral("・") + QString::fromUtf16(name) + QStringLiteral("\r\n");
  return text;
}

unsigned DataPartOfTable(QStringView table) {
  static const std::pair<const char16_t*, unsigned> parts[] = {
      {u"T_勤務表", kStoredRowsChanged},
      {u"T_名簿", kMembersChanged},
      {u"T_勤務種別表", kShiftTypesChanged},
      {u"T_グループ", kGroupsChanged},
      {u"T_Work_予約", kReservationsChanged},
      {u"T_Work_不可", kConditionsChanged},
      {u"T_Work_予定休み数", kConditionsChanged},
      {u"T_Work_要員", kConditionsChanged},
      {u"T_Work_組み合せ条件", kConditionsChanged},
      {u"T_Work_組み合せ条件_Sub", kConditionsChanged},
      {u"T_Work_組み合せ条件_Group", kConditionsChanged},
      {u"T_Work", kConditionsChanged},
      {u"T_休平日要人数", kConditionsChanged},
      {u"T_翌日不可勤務", kConditionsChanged},
      {u"T_DayBefore_Table", kConditionsChanged},
      {u"T_KinsiPattern", kConditionsChanged},
      {u"T_HissuPattern", kConditionsChanged},
      {u"T_曜日別条件", kConditionsChanged},
      {u"T_PrimeData", kConditionsChanged},
      {u"T_設定値", kConditionsChanged},
      {u"T_基本設定", kConditionsChanged},
      {u"T_休日", kConditionsChanged},
      {u"T_祝日表", kConditionsChanged},
  };
  // Whole names are compared, so T_Work does not catch T_Work_予約. A table missing from the list
  // gives 0 and its writes move no counter; a new table that copies depend on needs an entry
  // above.
  for (const auto& [name, part] : parts)
    if (table.compare(QStringView(name), Qt::CaseInsensitive) == 0) return part;
  return 0;
}

unsigned DataPartOfRowWrite(QStringView table) {
  for (const char16_t* settings : {u"T_PrimeData", u"T_設定値", u"T_基本設定"})
    if (table.compare(QStringView(settings), Qt::CaseInsensitive) == 0) return 0;
  return DataPartOfTable(table);
}

void NoteNumberMoves(Numbered kind, const NumberMoves& moves) {
  stamp().journal.push_back({kind, false, moves});
}

void NoteNumbersUnknown(unsigned parts) {
  // kFileChanged is added to each kind's own part, so another file marks all three kinds while
  // kMembersChanged alone marks only the members.
  for (Numbered kind : kKinds)
    if (parts & (partOf(kind) | kFileChanged)) stamp().journal.push_back({kind, true, {}});
}

namespace {

// The recorded moves of `kind` since `then`, composed; none at a change that
// left the numbers unknown, unless `passUnknown`.
std::optional<NumberMoves> movesSince(const DataStamp& then, Numbered kind, bool passUnknown) {
  const std::vector<JournalEntry>& journal = stamp().journal;
  NumberMoves composed;
  // Entries before this position were already in effect when the stamp was read and must not be
  // applied again.
  for (size_t i = then.moves; i < journal.size(); ++i) {
    const JournalEntry& e = journal[i];
    if (e.kind != kind) continue;
    if (e.unknown) {
      if (passUnknown) continue;
      return std::nullopt;
    }
    // What each number named before now names after this move too.
    for (auto& [from, to] : composed)
      if (to > 0) to = MovedNumber(e.moves, to);
    // emplace leaves a number already followed from `then` alone. With a first move 3→5, 5→3 and a
    // second 5→7, the loop above turns 3→5 into 3→7, and 5 stays at 3, since the second move's 5
    // is the old 3.
    for (const auto& [from, to] : e.moves) composed.emplace(from, to);
  }
  return composed;
}

}  // namespace

std::optional<NumberMoves> NumberMovesSince(const DataStamp& then, Numbered kind) {
  return movesSince(then, kind, false);
}

// The dereference relies on passUnknown being true: movesSince returns no value only when it is
// false.
NumberMoves RecordedMovesSince(const DataStamp& then, Numbered kind) {
  return *movesSince(then, kind, true);
}

// Looks up one step and does not chain, so several moves must be composed first, as movesSince
// does.
int32_t MovedNumber(const NumberMoves& moves, int32_t n) {
  const auto it = moves.find(n);
  return it == moves.end() ? n : it->second;
}

void NoteLoadedData() {
  StampState& s = stamp();
  const Loaded now = loadedNow();
  // The first call, and the first after resetDataStamp, only sets the baseline: there is nothing
  // to compare with, so nothing is told.
  if (!s.loaded) {
    s.loaded = now;
    return;
  }
  const Loaded& was = *s.loaded;
  unsigned changed = 0;
  if (now.file != was.file) changed |= kFileChanged;
  if (now.period != was.period) changed |= kPeriodChanged;
  if (now.members != was.members) changed |= kMembersChanged;
  if (now.shifts != was.shifts) changed |= kShiftTypesChanged;
  if (now.groups != was.groups) changed |= kGroupsChanged;
  // `was` refers to s.loaded, so this must follow the comparisons. It also precedes the notice, so
  // that a NoteLoadedData call made by a follower compares with the new load and does not tell the
  // same change again.
  s.loaded = now;
  if (changed == 0) return;
  // Must live through the call below: a reload that finds changes makes copies stale but is not a
  // write, so WrittenSince stays false for it.
  const NoDataWritten found;
  TellDataChanged(changed);
}

DataFollower FollowMovedData(QObject* owner, const DataRead& read,
                             std::function<void(unsigned)> react) {
  // The notice's own parts are ignored and `read` is asked instead, so a copy already read again,
  // or one not depending on the changed part, does not react. `read` is held by reference and must
  // outlive the follower.
  return FollowDataChanges(owner, [&read, react = std::move(react)](unsigned) {
    if (const unsigned moved = read.moved()) react(moved);
  });
}

bool TellFailedRead(const ReadWatch& watch, const QString& title, const QString& whatNow) {
  if (!watch.failed()) return false;
  TellFailedReadText(watch.failedText(), title, whatNow);
  return true;
}

void TellFailedReadText(const QString& failedText, const QString& title, const QString& whatNow) {
  // A command that gathers its failed reads into one box shows them itself, so this returns
  // without noting them as told.
  if (OneFailedReadBoxHeld()) return;
  NoteFailedReadsTold();
  ui::services().msgBox(QStringLiteral("データを読み込めませんでした。\r\n\r\n") + failedText +
                            QStringLiteral("\r\n") + whatNow,
                        ui::vbOKOnly | ui::vbExclamation, title);
}

QString FailedReadAdvice(bool held) {
  return held ? QStringLiteral("ほかのプログラムの書き込みが終わってから、もう一度行って下さい。")
              : QStringLiteral(
                    "このファイルのままでは、待っても読み込めません。バックアップから"
                    "復元するか、別のファイルを開いて下さい。");
}

QString HeldWriteText(bool readers) {
  return readers ? QStringLiteral(
                       "ほかのプログラムがこのファイルを読み込み中のため、書き込めません"
                       "でした。\r\nほかのプログラムが読み込みを終えてから、もう一度"
                       "行って下さい。")
                 : QStringLiteral(
                       "ほかのプログラムがこのファイルに書き込み中のため、書き込めません"
                       "でした。\r\n") +
                       FailedReadAdvice(true);
}

// Stays silent when a read of the running command already met the hold. The hold is noted before
// the box opens, so the command does not report it a second time.
void TellHeldWrite(const QString& notDone, const QString& title) {
  if (CommandReadHeld()) return;
  NoteHoldTold();
  ui::services().msgBox(notDone + QStringLiteral("\r\n\r\n") + HeldWriteText(false),
                        ui::vbOKOnly | ui::vbExclamation, title);
}

void TellHeldByReaders(const QString& notDone, const QString& title) {
  ui::services().msgBox(notDone + QStringLiteral("\r\n\r\n") + HeldWriteText(true),
                        ui::vbOKOnly | ui::vbExclamation, title);
}

// Unlike the Tell functions this has no early return, because the caller needs an answer. Any
// reply other than vbYes keeps the window open.
bool AskToLetHeldEntryGo(const QString& notDone, bool readers) {
  NoteFailedReadsTold();
  NoteHoldTold();
  return ui::services().msgBox(
             notDone +
                 (readers ? QStringLiteral("\r\n\r\nほかのプログラムがこのファイルを読み込み中"
                                           "のため、書き込めませんでした。")
                          : QStringLiteral("\r\n\r\nほかのプログラムがこのファイルに書き込み中"
                                           "のため、書き込めませんでした。")) +
                 QStringLiteral("\r\n保存せずに閉じますか？\r\n（［いいえ］でこの画面に戻ります。"
                                "そのプログラムが") +
                 (readers ? QStringLiteral("読み込み") : QStringLiteral("書き込み")) +
                 QStringLiteral("を終えてから閉じると保存します。）"),
             ui::vbYesNo | ui::vbExclamation, QStringLiteral("保存できません")) == ui::vbYes;
}

void TellReadError(const QString& text, int style, const QString& title) {
  if (OneFailedReadBoxHeld() || CommandReadHeld()) return;
  NoteFailedReadsTold();
  ui::services().msgBox(text, style, title);
}

void DataRead::take() {
  // The watch must be questioned before restart() below, which begins the next read. After a
  // failure m_at keeps the stamp of the last good read, so moved() goes on counting from there.
  m_failed = m_watch.failed();
  if (m_failed)
    m_failedText = m_watch.failedText();
  else
    m_at = ReadDataStamp();
  m_watch.restart();
}

void DataRead::tookPart(const ReadWatch& part) {
  if (!part.failed()) return;
  // m_failedText is not cleared by a later successful take(), so the old text is kept only while
  // the read is still failed; otherwise a past failure would be listed again.
  m_failedText = (m_failed ? m_failedText : QString()) + part.failedText();
  m_failed = true;
}

namespace {

// The box of a refusal after `read` failed: what it could not read, when
// (`readWhen`), why nothing was done (`why`) and what to do.
bool refuseAfterFailedRead(const DataRead& read, const QString& readWhen, const QString& why,
                           const QString& title, const QString& whatToDo) {
  if (!read.failed()) return false;
  // The box is shown even while a command gathers its failed reads, since the user must learn why
  // the action was refused; noting them first spares a second report.
  NoteFailedReadsTold();
  ui::services().msgBox(readWhen + QStringLiteral("、次のデータを読み込めませんでした。\r\n\r\n") +
                            read.failedText() + QStringLiteral("\r\n") + why +
                            QStringLiteral("\r\n") + whatToDo,
                        ui::vbOKOnly | ui::vbExclamation, title);
  return true;
}

}  // namespace

bool RefuseFailedRead(const DataRead& read, const QString& title, const QString& whatToDo) {
  return refuseAfterFailedRead(
      read, QStringLiteral("この画面で開いたときに"),
      QStringLiteral(
          "読み込めなかったデータで上書きするおそれがあるため、何も書き込んでいません。"),
      title, whatToDo);
}

bool RefuseUnreadRows(const DataRead& read, const QString& title, const QString& whatToDo) {
  return refuseAfterFailedRead(
      read, QStringLiteral("表示する行を読み込んだときに"),
      QStringLiteral("表示されていない行に対して行うことになるため、何もしていません。"), title,
      whatToDo);
}

// The caller passes the parts moved, such as DataRead::moved(), and must stop its write when this
// returns true.
bool RefuseMovedData(unsigned moved, const QString& title, const QString& whatToDo) {
  if (moved == 0) return false;
  ui::services().msgBox(QStringLiteral("この画面で読み込んだ後に、ほかの画面で次のデータが"
                                       "変わりました。\r\n\r\n") +
                            DataPartsText(moved) +
                            QStringLiteral("\r\nこのままでは別の人・日・月・勤務に書き込むおそれ"
                                           "があるため、何も書き込んでいません。\r\n") +
                            whatToDo,
                        ui::vbOKOnly | ui::vbExclamation, title);
  return true;
}

QString ReopenAdvice() {
  return QStringLiteral(
      "入力した内容は画面に残っています（「コピー」で控えられます）。\r\n"
      "この画面を閉じてから開き直し、入力し直してください。");
}

// The counters and any living NoDataWritten are left as they are. Journal positions in stamps read
// earlier do not refer to entries of the emptied journal.
void resetDataStamp() {
  StampState& s = stamp();
  s.journal.clear();
  s.loaded.reset();
}

}  // namespace common
