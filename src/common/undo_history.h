#pragma once
// One undo and redo history of an edited text for the whole program (the
// script editor's). The caller's two buttons, undo and redo, are handed in
// as their enabled switches, which the routines set.

#include <QString>
#include <array>

namespace common {

// [0] undo enabled, [1] redo enabled.
using UndoButtons = std::array<bool, 2>;

// The history becomes this one text; both buttons off.
void UndoInit(const QString& text, UndoButtons& buttons);
// Drops the entries after the current one and adds the text as current.
// Past 149 entries the oldest 49 go.
void UndoPush(const QString& text, UndoButtons& buttons);
// The entry before (after) the current one, which becomes current; at the
// first (last) entry the current one stays.
QString UndoBack(UndoButtons& buttons);
QString UndoRedo(UndoButtons& buttons);

}  // namespace common
