#pragma once
// Window sizes kept across runs in T_書式_画面, one row per window number.

namespace db {

// Writes the width and height (twips) into the row of that window number.
// Returns false when the row is missing or the write failed.
bool SaveFormSize(long no, long width, long height);
// The stored width and height (twips); one that is Null or below a sixth of
// the screen's width (height) becomes that sixth.
void LoadFormSize(long no, long* width, long* height);

}  // namespace db
