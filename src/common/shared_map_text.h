#pragma once
// A short text handed to other processes through a named block of shared
// memory: 1024 bytes that hold the text in CP932 and a zero byte. Any
// process that knows the name reads it; the blocks this program opens stay
// until it ends.

#include <QString>

class QSharedMemory;

namespace common {

constexpr int kSharedMapBytes = 1024;

// Opens the block of that name, or creates it filled with zero bytes; true
// with its view.
bool MapViewOpen(const QString& name, QSharedMemory*& mapping, void*& view);
// The view MapViewOpen gives; nullptr when it fails. `length` is not used.
void* MapViewGetPtr(const QString& name, long length);
// The text and a zero byte at the start of the block, which is created when
// missing. What does not fit in the block is left out.
void MapViewWrite(const QString& name, const QString& text);
// The text at the start of an existing block, at most `maxBytes` (up to
// 1023) bytes of it; "" when there is no such block. Never creates one.
QString MapViewRead(const QString& name, int maxBytes);

}  // namespace common
