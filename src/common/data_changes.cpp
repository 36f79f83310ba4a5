#include "common/data_changes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace common {

namespace {

struct Follower {
  QPointer<QObject> owner;
  std::function<void(unsigned)> react;
};

struct Followers {
  std::vector<Follower> list;
  unsigned pending = 0;  // told, not yet delivered
};

Followers& followers() {
  static Followers f;
  return f;
}

void deliver() {
  Followers& f = followers();
  const unsigned changes = std::exchange(f.pending, 0);
  // A reaction may close a window or open another: those told are the ones
  // that followed when the change was delivered, each only while it lives.
  const std::vector<Follower> told = f.list;
  for (const Follower& follower : told)
    if (follower.owner) follower.react(changes);
}

}  // namespace

void TellDataChanged(unsigned changes) {
  Followers& f = followers();
  std::erase_if(f.list, [](const Follower& follower) { return !follower.owner; });
  if (f.list.empty()) return;
  const bool scheduled = f.pending != 0;
  f.pending |= changes;
  if (scheduled) return;
  if (QCoreApplication* app = QCoreApplication::instance())
    QTimer::singleShot(0, app, deliver);
  else
    deliver();
}

void FollowDataChanges(QObject* owner, std::function<void(unsigned)> react) {
  followers().list.push_back({owner, std::move(react)});
}

}  // namespace common
