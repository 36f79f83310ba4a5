#include "common/data_changes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "common/data_stamp.h"

namespace common {

// A follower as the notice holds it: the handle empties it when it goes.
struct DataFollower::Entry {
  QPointer<QObject> owner;
  std::function<void(unsigned)> react;
  // The owner's window is shown (or not yet shown): told. Hidden by its
  // close (or by the program on its way): not told, what it missed kept for
  // when it is shown again.
  bool open = true;
  unsigned missed = 0;
  std::unique_ptr<QObject> watch;
};

namespace {

using Entry = DataFollower::Entry;

struct Followers {
  std::vector<std::shared_ptr<Entry>> list;
  unsigned pending = 0;   // told, not yet delivered
  int held = 0;           // depth of DataChangesHeld
  bool deferred = false;  // a delivery came while held
};

Followers& followers() {
  static Followers f;
  return f;
}

bool told(const Entry& e) { return e.react && e.owner; }

void tell(Entry& e, unsigned changes) {
  if (!told(e)) return;
  if (!e.open) {
    e.missed |= changes;
    return;
  }
  // The reaction may close its window, or end the follower itself.
  const std::function<void(unsigned)> react = e.react;
  react(changes);
}

// Watches the owner's window for its hiding (a close hides it before it
// goes) and its showing.
class WindowWatch : public QObject {
 public:
  explicit WindowWatch(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const std::shared_ptr<Entry> entry = m_entry.lock();
    if (!entry) return false;
    if (e->type() == QEvent::Hide && !e->spontaneous()) entry->open = false;
    if (e->type() == QEvent::Show && !entry->open) {
      entry->open = true;
      if (const unsigned missed = std::exchange(entry->missed, 0))
        QTimer::singleShot(0, o, [weak = m_entry, missed] {
          if (const std::shared_ptr<Entry> e = weak.lock()) tell(*e, missed);
        });
    }
    return false;
  }

 private:
  std::weak_ptr<Entry> m_entry;
};

void deliver();

void schedule() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QTimer::singleShot(0, app, deliver);
  else
    deliver();
}

void deliver() {
  Followers& f = followers();
  std::erase_if(f.list, [](const std::shared_ptr<Entry>& e) { return !told(*e); });
  if (f.held > 0) {
    f.deferred = true;
    return;
  }
  const unsigned changes = std::exchange(f.pending, 0);
  // A reaction may close a window or open another: those told are the ones
  // that followed when the change was delivered, each only while it lives.
  const std::vector<std::shared_ptr<Entry>> list = f.list;
  for (const std::shared_ptr<Entry>& e : list) tell(*e, changes);
}

}  // namespace

DataFollower::DataFollower(QObject* owner, std::function<void(unsigned)> react)
    : m_entry(std::make_shared<Entry>()) {
  m_entry->owner = owner;
  m_entry->react = std::move(react);
  if (owner && owner->isWidgetType()) {
    m_entry->watch = std::make_unique<WindowWatch>(m_entry);
    owner->installEventFilter(m_entry->watch.get());
  }
  followers().list.push_back(m_entry);
}

DataFollower::~DataFollower() {
  if (!m_entry) return;
  m_entry->react = nullptr;
  m_entry->owner = nullptr;
  m_entry->watch.reset();
}

DataFollower& DataFollower::operator=(DataFollower&& other) noexcept {
  if (this != &other) {
    DataFollower gone(std::move(*this));
    m_entry = std::move(other.m_entry);
  }
  return *this;
}

void TellDataChanged(unsigned changes) {
  MoveDataStamp(changes);
  Followers& f = followers();
  // A write that a loop repeats tells once.
  if (f.list.empty() || (f.pending & changes) == changes) return;
  const bool scheduled = f.pending != 0;
  f.pending |= changes;
  if (!scheduled) schedule();
}

DataFollower FollowDataChanges(QObject* owner, std::function<void(unsigned)> react) {
  return DataFollower(owner, std::move(react));
}

DataChangesHeld::DataChangesHeld() { ++followers().held; }

DataChangesHeld::~DataChangesHeld() {
  Followers& f = followers();
  if (--f.held == 0 && std::exchange(f.deferred, false)) schedule();
}

}  // namespace common
