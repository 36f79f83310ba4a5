#include "common/data_changes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "common/data_stamp.h"

namespace common {

namespace {

struct Follower {
  QPointer<QObject> owner;
  std::function<void(unsigned)> react;
};

struct Followers {
  std::vector<Follower> list;
  unsigned pending = 0;   // told, not yet delivered
  int held = 0;           // depth of DataChangesHeld
  bool deferred = false;  // a delivery came while held
};

Followers& followers() {
  static Followers f;
  return f;
}

void deliver();

void schedule() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QTimer::singleShot(0, app, deliver);
  else
    deliver();
}

void deliver() {
  Followers& f = followers();
  std::erase_if(f.list, [](const Follower& follower) { return !follower.owner; });
  if (f.held > 0) {
    f.deferred = true;
    return;
  }
  const unsigned changes = std::exchange(f.pending, 0);
  // A reaction may close a window or open another: those told are the ones
  // that followed when the change was delivered, each only while it lives.
  const std::vector<Follower> told = f.list;
  for (const Follower& follower : told)
    if (follower.owner) follower.react(changes);
}

}  // namespace

void TellDataChanged(unsigned changes) {
  MoveDataStamp(changes);
  Followers& f = followers();
  // A write that a loop repeats tells once.
  if (f.list.empty() || (f.pending & changes) == changes) return;
  const bool scheduled = f.pending != 0;
  f.pending |= changes;
  if (!scheduled) schedule();
}

void FollowDataChanges(QObject* owner, std::function<void(unsigned)> react) {
  followers().list.push_back({owner, std::move(react)});
}

DataChangesHeld::DataChangesHeld() { ++followers().held; }

DataChangesHeld::~DataChangesHeld() {
  Followers& f = followers();
  if (--f.held == 0 && std::exchange(f.deferred, false)) schedule();
}

}  // namespace common
