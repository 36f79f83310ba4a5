#include "common/failed_reads.h"

#include <QStringList>
#include <algorithm>
#include <deque>

namespace common {

namespace {

// A failed read as the data layer told it, numbered by the counter.
struct FailedReadNote {
  uint32_t number;
  QString what;
  QString why;
  ReadFailure kind;
};
// The notes kept to tell a user: the last few are enough to name what a
// load could not read.
constexpr size_t kKeptFailedReads = 32;

struct FailedReadState {
  uint32_t failedReads = 0;
  uint32_t told = 0;
  std::deque<FailedReadNote> failedNotes;
  int oneBoxHeld = 0;      // depth of OneFailedReadBox of every failure
  int oneBoxHeldFile = 0;  // of failures while the file was held
};

FailedReadState& failedReadState() {
  static FailedReadState s;
  return s;
}

}  // namespace

void NoteFailedRead(const QString& what, const QString& why, ReadFailure kind) {
  FailedReadState& s = failedReadState();
  ++s.failedReads;
  if (s.failedNotes.size() == kKeptFailedReads) s.failedNotes.pop_front();
  s.failedNotes.push_back({s.failedReads, what, why, kind});
}

uint32_t FailedReads() { return failedReadState().failedReads; }

namespace {

int& oneBoxDepth(ToldInOneBox which) {
  FailedReadState& s = failedReadState();
  return which == ToldInOneBox::HeldFile ? s.oneBoxHeldFile : s.oneBoxHeld;
}

}  // namespace

OneFailedReadBox::OneFailedReadBox(ToldInOneBox which) : m_which(which) { ++oneBoxDepth(which); }

OneFailedReadBox::~OneFailedReadBox() { --oneBoxDepth(m_which); }

bool OneFailedReadBoxHeld(bool held) {
  const FailedReadState& s = failedReadState();
  return s.oneBoxHeld > 0 || (held && s.oneBoxHeldFile > 0);
}

void NoteFailedReadsTold() {
  FailedReadState& s = failedReadState();
  s.told = s.failedReads;
}

uint32_t FailedReadsTold() { return failedReadState().told; }

namespace {

// The line that names what a note could not read.
QString lineOf(const FailedReadNote& n) {
  return n.kind == ReadFailure::Other ? QStringLiteral("・%1（%2）").arg(n.what, n.why)
                                      : QStringLiteral("・") + n.what;
}

// What could not be read after the counter stood at `after`, a line each
// under its cause, leaving out the lines of `skip`, and every read that
// failed because another program held the file when `skipHeld`.
QString describe(uint32_t after, const QStringList& skip, bool skipHeld = false) {
  const FailedReadState& s = failedReadState();
  if (s.failedReads == after) return {};
  // One line a thing read, under its cause; a thing read twice is named once.
  QStringList inUse, missing, other;
  uint32_t named = 0;
  for (const FailedReadNote& n : s.failedNotes) {
    if (n.number <= after) continue;  // before the watch
    ++named;
    const QString line = lineOf(n);
    if (skip.contains(line) || (skipHeld && n.kind == ReadFailure::InUse)) continue;
    QStringList& lines = n.kind == ReadFailure::InUse     ? inUse
                         : n.kind == ReadFailure::Missing ? missing
                                                          : other;
    if (!lines.contains(line)) lines << line;
  }
  QString text;
  const auto add = [&text](const QStringList& lines, const char16_t* cause) {
    if (lines.isEmpty()) return;
    text += QString::fromUtf16(cause) + QStringLiteral("\r\n") +
            lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  };
  add(inUse, u"ほかのプログラムがこのファイルに書き込み中のため、次を読み込めませんでした：");
  add(missing, u"このファイルには次のテーブル／クエリがありません：");
  add(other, u"次を読み込めませんでした：");
  // The oldest notes are gone when many reads failed.
  if (const uint32_t unnamed = s.failedReads - after - named; unnamed > 0)
    text += QStringLiteral("（ほかに %1 件）\r\n").arg(unnamed);
  return text;
}

}  // namespace

QString ReadWatch::failedText() const { return describe(m_at, {}); }

QString UntoldFailedText(uint32_t since, bool holdTold) {
  const FailedReadState& s = failedReadState();
  const uint32_t told = std::max(since, s.told);
  QStringList toldLines;
  // Once a box said that another program held the file, and what to do,
  // the reads that failed so afterwards are no news.
  bool toldHeld = holdTold;
  for (const FailedReadNote& n : s.failedNotes)
    if (n.number > since && n.number <= told) {
      toldLines << lineOf(n);
      toldHeld = toldHeld || n.kind == ReadFailure::InUse;
    }
  return describe(told, toldLines, toldHeld);
}

bool ReadWatch::anotherProgramHeld() const { return FailedWhileHeldSince(m_at); }

bool FailedWhileHeldSince(uint32_t since) {
  const FailedReadState& s = failedReadState();
  uint32_t named = 0;
  for (const FailedReadNote& n : s.failedNotes) {
    if (n.number <= since) continue;
    if (n.kind == ReadFailure::InUse) return true;
    ++named;
  }
  // Of the oldest, no longer kept, nothing can be told.
  return s.failedReads - since > named;
}

}  // namespace common
