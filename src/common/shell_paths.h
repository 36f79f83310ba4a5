#pragma once
// Opening documents and addresses, absolute and relative paths, a few user
// folders, and the registry routines (the registry holds nothing this
// program needs, so they keep their interfaces and find nothing).

#include <QString>

#include "common/variant.h"

namespace common {

// Opens a file, folder or address with the desktop's default program; no
// result, nothing reported.
void ShellOpen(const QString& file);

// The absolute form of `path`. An empty `baseFolder` becomes the program
// folder, in the caller's variable too. A relative path is joined to the
// base, a "../" path resolved, an absolute one kept; surrounding quotes go,
// an opening quote without a closing one gives "". A base or a "../" folder
// that does not exist throws vb::Error (53 or 76). The process's current
// folder is neither used nor changed.
QString ResolvePath(const QString& path, QString& baseFolder);
// `path` relative to `baseFolder` (empty: the program folder), with ".."
// steps where it lies outside; unchanged when it is not on the base's root
// (its first character differs) or is a network path. A base that does not
// exist throws vb::Error (53).
QString MakeRelativePath(const QString& path, const QString& baseFolder = QString());

QString GetShellFolderPath(int csidl);
// "Downloads" beside the documents folder when it exists, else "".
QString GetDownloadsFolder();
// The parent folder's name; "" for the root or a bare name.
QString GetParentFolderFso(const QString& path);

// Registry value types.
constexpr long REG_SZ = 1;
constexpr long REG_DWORD = 4;

// Nothing is written: false.
bool SetRegValue(long rootKey, const QString& subKey, const QString& valueName, long valueType,
                 const vb::Variant& value);
// Nothing is stored: always `defaultValue`.
vb::Variant GetRegValue(long rootKey, const QString& subKey, const QString& valueName,
                        long valueType, const vb::Variant& defaultValue);
// The database needs no data source: nothing is registered, false.
bool SetRegistry();

}  // namespace common
