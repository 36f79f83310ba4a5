#pragma once
// Paths as the program writes them: "\" and "/" both separate, "/" is stored,
// a leading "/" is absolute, and there are no drive letters. Relative paths
// are taken relative to the program folder.

#include <QString>

namespace paths {

// Separators turned into "/", doubled separators collapsed (no network paths).
QString normalize(const QString& path);
// The form handed to the file system (same as normalize on Linux).
QString toNative(const QString& path);
bool isAbsolute(const QString& path);
// Joins a folder and a name with one "/".
QString join(const QString& folder, const QString& name);
// File names compared without regard to case (shift_db.mde, *.md?).
bool sameFileName(const QString& a, const QString& b);

}  // namespace paths
