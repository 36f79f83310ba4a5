#pragma once
// The procedures of the control window that core code and other windows
// (backup, maintenance, import, the database tools, the roster window) call.
// The program installs the control window; without it a recording default
// notes each call, so that tests see what a routine asked of the shell.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

class ShellProcedures {
 public:
  virtual ~ShellProcedures() = default;
  virtual void 初期化() = 0;
  virtual void cmd勤務表クリア_Click() = 0;
  virtual void 強制情報更新(bool logFlag) = 0;
  virtual void 強制情報更新_後処理() = 0;
  virtual void mnu強制情報更新_Click() = 0;
  virtual void InitMenu(bool flag) = 0;
  virtual void SetCustomMenu() = 0;
  // True when the new file is open; otherwise the previous one stays open.
  virtual bool ChangeDb(const QString& folder, const QString& fileName) = 0;
  // Before the roster shown is replaced: an unsaved roster is offered for
  // storing. 2 when the user cancelled (nothing may replace it), otherwise
  // 1 (nothing unsaved), 6 (stored) or 7 (given up).
  virtual int シフト保存確認() = 0;
  virtual void mnu前期データ更新_Click() = 0;
  virtual void Sub_mnuOptimize_Click() = 0;
  virtual void mnuRestoreBestTimeTable_Click() = 0;
  // The program's close, as its 閉じる button runs it: asks about what is
  // unsaved and ends the program, or returns when the user cancelled.
  virtual void cmd閉じる_Click() = 0;
};

// Notes every call with its arguments as texts ("True"/"False" for flags).
class RecordingShellProcedures : public ShellProcedures {
 public:
  struct Call {
    QString name;
    QStringList args;
    bool operator==(const Call&) const = default;
  };

  void 初期化() override { note(QStringLiteral("初期化")); }
  void cmd勤務表クリア_Click() override { note(QStringLiteral("cmd勤務表クリア_Click")); }
  void 強制情報更新(bool logFlag) override {
    note(QStringLiteral("強制情報更新"), {flag(logFlag)});
  }
  void 強制情報更新_後処理() override { note(QStringLiteral("強制情報更新_後処理")); }
  void mnu強制情報更新_Click() override { note(QStringLiteral("mnu強制情報更新_Click")); }
  void InitMenu(bool f) override { note(QStringLiteral("InitMenu"), {flag(f)}); }
  void SetCustomMenu() override { note(QStringLiteral("SetCustomMenu")); }
  bool ChangeDb(const QString& folder, const QString& fileName) override {
    note(QStringLiteral("ChangeDb"), {folder, fileName});
    return changeDbOpens;
  }
  int シフト保存確認() override {
    note(QStringLiteral("シフト保存確認"));
    return 1;
  }
  void mnu前期データ更新_Click() override { note(QStringLiteral("mnu前期データ更新_Click")); }
  void Sub_mnuOptimize_Click() override { note(QStringLiteral("Sub_mnuOptimize_Click")); }
  void mnuRestoreBestTimeTable_Click() override {
    note(QStringLiteral("mnuRestoreBestTimeTable_Click"));
  }
  void cmd閉じる_Click() override { note(QStringLiteral("cmd閉じる_Click")); }

  QList<Call> calls;
  // What ChangeDb answers: headless no file is opened.
  bool changeDbOpens = false;

 private:
  static QString flag(bool f) { return f ? QStringLiteral("True") : QStringLiteral("False"); }
  void note(const QString& name, const QStringList& args = {}) { calls.append({name, args}); }
};

// The installed procedures (never null).
ShellProcedures& shellProcedures();
// Installs `p` (not owned); nullptr returns to the recording default.
void installShellProcedures(ShellProcedures* p);
// The recording default emptied (tests). Which procedures are installed
// stays as it is.
void resetRecordingShellProcedures();
// The recording default, whether installed or not (tests).
RecordingShellProcedures& recordingShellProcedures();

// Asks シフト保存確認 before something replaces the roster shown. When that
// does not happen after all, stayed() marks a roster given up at the question
// unsaved again: it is still on the screen and was never stored.
class RosterReplacing {
 public:
  RosterReplacing();
  // Asks through `ask` (a window above the shell's procedures asks itself).
  explicit RosterReplacing(const std::function<int()>& ask);
  // The user cancelled: nothing may replace the roster.
  bool cancelled() const { return m_answer == kCancelled; }
  void stayed() const;

 private:
  static constexpr int kCancelled = 2;
  int m_unsaved;
  int m_answer;
};

}  // namespace ui
