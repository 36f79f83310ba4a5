#pragma once
// Facts about the machine and the process: system name and version, the
// computer's name, special folders, and the process priority.

#include <QString>

namespace common {

// Priority classes as the callers name them.
constexpr long HIGH_PRIORITY_CLASS = 128;
constexpr long IDLE_PRIORITY_CLASS = 64;

// Special folders by their classic numbers.
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_PROGRAM_FILES = 38;
constexpr int CSIDL_COMMON_DOCUMENTS = 46;

// Leaves the priority as it is: an ordinary user cannot raise it back after
// lowering it, and the program must end a run at the priority it began with.
void SetProcessPriority(long priorityClass);
// The kernel's major, minor and patch numbers joined with "." (e.g. 6.1.0).
QString GetWinVersion();
// The system's name as it reports it (e.g. "Debian GNU/Linux 12 (bookworm)").
QString GetOsName();
// True for a 32-bit process on a 64-bit system.
bool IsWow64();
QString ComputerName();
// Removes one trailing separator from `path` (the caller's variable too) and
// names the special folder it is: "デスクトップ", "マイドキュメント",
// "プログラムフォルダ" or "共有ドキュメント"; "" for any other folder.
QString SpecialFolderName(QString& path);
// 0 the system's folder, 1 its library folder, 2 the temporary folder; ""
// for any other number.
QString GetShellSpecialFolder(int which);
// The current user's folder for a CSIDL number, "" when the system has no
// such folder.
QString GetSpecialFolderPath(int csidl);

}  // namespace common
