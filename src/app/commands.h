#pragma once
// The control window's command table: the handler behind each button and
// menu item, keyed by control name, and what the window's shell procedures
// run. A control without a handler yet tells the user so when it is used.

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>

namespace app {

class frm勤務管理;

// Control arrays receive the item's index; single controls -1.
using CommandHandler = std::function<void(frm勤務管理& window, int index)>;

// The handlers that exist, by control name (app::ctl). A button or item
// whose command is missing here shows commandMissing.
const QHash<QStringView, CommandHandler>& commands();

// The handler of control `name`, or an empty one.
CommandHandler command(QStringView name);

// What a command does while the roster shown is not the file's period (a
// period picked and not yet loaded, or a load of it that failed).
enum class WhileNotFilePeriod {
  // Free of the roster: the files, the settings windows, logs, help, the
  // menu's settings, and 強制更新 and シフト表読込, which load a period.
  Runs,
  // Works on the roster shown (a creation, an adjustment, a check, an
  // analysis, a report of it): refused before it starts, in one box.
  Refused,
  // Stores the roster: the store itself refuses, naming what the load
  // could not read.
  RefusesItself,
};
// That of the command of control `name` (a key of commands()). A command
// not listed as free of the roster is refused.
WhileNotFilePeriod whileNotFilePeriod(QStringView name);

// "「caption」はまだ使えません。" in a standard box titled "未対応".
void commandMissing(const QString& caption);

// What the shell procedures that are not commands of a control run, each
// once it exists. An empty one does nothing; ChangeDb then opens no file.
struct ShellEntries {
  std::function<void(frm勤務管理&)> 初期化;
  std::function<void(frm勤務管理&, bool logFlag)> 強制情報更新;
  std::function<void(frm勤務管理&)> 強制情報更新_後処理;
  std::function<void(frm勤務管理&, bool flag)> InitMenu;
  std::function<void(frm勤務管理&)> SetCustomMenu;
  std::function<bool(frm勤務管理&, const QString& folder, const QString& fileName)> ChangeDb;
  std::function<void(frm勤務管理&)> Sub_mnuOptimize_Click;
};
const ShellEntries& shellEntries();

}  // namespace app
