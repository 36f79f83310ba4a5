#include "common/data_changes.h"

#include <QPointer>
#include <vector>

namespace common {

namespace {

struct Follower {
  QPointer<QObject> owner;
  std::function<void(unsigned)> react;
};

std::vector<Follower>& followers() {
  static std::vector<Follower> list;
  return list;
}

}  // namespace

void TellDataChanged(unsigned changes) {
  std::vector<Follower>& list = followers();
  std::erase_if(list, [](const Follower& f) { return !f.owner; });
  // A reaction may close a window or open another: the ones told are those
  // that followed when the change was told, and each only while it lives.
  const std::vector<Follower> told = list;
  for (const Follower& f : told)
    if (f.owner) f.react(changes);
}

void FollowDataChanges(QObject* owner, std::function<void(unsigned)> react) {
  followers().push_back({owner, std::move(react)});
}

}  // namespace common
