#include "common/shared_map_text.h"

#include <QSharedMemory>
#include <cstring>
#include <map>
#include <memory>

#include "common/cp932.h"

namespace common {

namespace {

// The blocks this program holds, by name: a block lives while some process
// is attached to it, so ours stay attached until the program ends.
struct SharedMapState {
  std::map<QString, std::unique_ptr<QSharedMemory>> blocks;
};

SharedMapState& sharedMapState() {
  static SharedMapState s;
  return s;
}

}  // namespace

bool MapViewOpen(const QString& name, QSharedMemory*& mapping, void*& view) {
  mapping = nullptr;
  view = nullptr;
  auto& blocks = sharedMapState().blocks;
  auto it = blocks.find(name);
  if (it == blocks.end()) {
    auto block = std::make_unique<QSharedMemory>(name);
    if (!block->attach()) {
      // Another process may create it between the two calls.
      const bool created = block->create(kSharedMapBytes);
      if (!created && (block->error() != QSharedMemory::AlreadyExists || !block->attach()))
        return false;
      if (created) std::memset(block->data(), 0, kSharedMapBytes);
    }
    it = blocks.emplace(name, std::move(block)).first;
  }
  mapping = it->second.get();
  view = mapping->data();
  return view != nullptr;
}

void* MapViewGetPtr(const QString& name, long) {
  QSharedMemory* mapping = nullptr;
  void* view = nullptr;
  return MapViewOpen(name, mapping, view) ? view : nullptr;
}

void MapViewWrite(const QString& name, const QString& text) {
  auto* view = static_cast<char*>(MapViewGetPtr(name, kSharedMapBytes));
  if (!view) return;
  // Whole characters only, and room for the zero byte.
  int fits = 0, bytes = 0;
  while (fits < text.size() && bytes + cp932::charWidth(text[fits]) < kSharedMapBytes)
    bytes += cp932::charWidth(text[fits++]);
  const QByteArray ansi = cp932::encode(text.left(fits));
  std::memcpy(view, ansi.constData(), static_cast<size_t>(ansi.size()));
  view[ansi.size()] = '\0';
}

QString MapViewRead(const QString& name, int maxBytes) {
  const int length = std::clamp(maxBytes, 0, kSharedMapBytes - 1);
  QByteArray buffer(kSharedMapBytes, '\0');
  const auto held = sharedMapState().blocks.find(name);
  if (held != sharedMapState().blocks.end()) {
    std::memcpy(buffer.data(), held->second->constData(), static_cast<size_t>(length));
  } else {
    QSharedMemory block(name);
    if (!block.attach(QSharedMemory::ReadOnly)) return {};
    std::memcpy(buffer.data(), block.constData(), static_cast<size_t>(length));
  }
  return cp932::decode(buffer.left(static_cast<int>(std::strlen(buffer.constData()))));
}

}  // namespace common
