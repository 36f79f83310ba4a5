/*
 * Moves shifts off a member by trial exchanges with members whose cell is empty on the same day.
 * Both menu commands run inside a ReleaseCommand, which prepares the analysis and holds background
 * running off, then loop over prompt, checks, hand-over and repaint. The group command goes
 * through RemoveWorkOfGroup, which calls RemoveWorkOfMember for one member after another, so a
 * later member is judged on the roster the earlier ones left behind.
 */
#include "generator/shift_release.h"

#include <QStringList>
#include <algorithm>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/creation_load.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/group_membership.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace model {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void message(const QString& text) {
  ui::services().msgBox(text, ui::vbOKOnly, shell::state().AppTitle);
}

// Busy mode, a fresh analysis and no background running while a command
// asks and hands over; the mode and Background come back however it ends.
class ReleaseCommand {
 public:
  // The order matters: Background is saved after PrepareAnalysis, so the value put back is the one
  // that call leaves. m_busy is the first field and therefore destroyed last, after the destructor
  // body has restored Background.
  ReleaseCommand() : m_busy(ui::controlWindow()) {
    shell::state().StopFlag = 0;
    m_prepared = PrepareAnalysis();
    m_background = period().Background;
    period().Background = 0;
  }
  ~ReleaseCommand() { period().Background = m_background; }
  ReleaseCommand(const ReleaseCommand&) = delete;
  ReleaseCommand& operator=(const ReleaseCommand&) = delete;

  // The analysis could be read: without it nothing is asked or handed over.
  bool prepared() const { return m_prepared; }
  // The next answer, the last one (or the first default) offered; "" ends.
  QString ask(const QString& prompt, const QString& title) {
    bool cancelled = false;
    return ui::services().inputBox(prompt, title, m_default, &cancelled);
  }
  void setDefault(const QString& answer) { m_default = answer; }

  // The roster grid repainted and recounted after the hand-overs.
  static void finish() {
    勤務色設定();
    集計総更新(false);
    勤務色設定();
    休み色設定();
    common::TellDone(QStringLiteral("完了"), ui::vbOKOnly, shell::state().AppTitle);
  }

 private:
  ui::BusyMode m_busy;
  bool m_prepared = false;
  int m_background = 0;
  QString m_default;
};

// The example in the prompt uses the Id and group of the member in row 1, so the user sees numbers
// that exist in the roster.
QString individualPrompt() {
  const QString id = QString::number(common::GetMemberIdFromRow(1));
  const QString group = QString::number(common::GetGrpNoFromRow(1));
  return QStringLiteral("ID を入力") + kCrLf + kCrLf +
         QStringLiteral("勤務交換対象に除外グループを指定する場合は、") + kCrLf +
         QStringLiteral("半角スペースとグループ番号を入力。") + kCrLf + kCrLf +
         QStringLiteral("例：") + id + QStringLiteral("　　　指定IDの勤務を以外の休みと交換") +
         kCrLf + QStringLiteral("    ") + id + u' ' + group + QStringLiteral("　指定IDの勤務を、") +
         group + QStringLiteral(" (") + common::GetGrpName(common::GetGrpNoFromRow(1)) + u')' +
         kCrLf + QStringLiteral("              以外のグループの休みと交換");
}

}  // namespace

void RemoveWorkOfMember(int member, int first, int last, int32_t excludedGroup) {
  PeriodState& p = period();
  const int step = last < first ? -1 : 1;
  // The end is cut, not the start: 1 .. 31 in a 30-day period stops at 30. A descending range
  // therefore needs a first day that lies within the period.
  const int end = std::min(last, p.Day_Cnt);
  for (int d = first; step > 0 ? d <= end : d >= end; d += step) {
    if (p.Time_Table[member][d] == 0) continue;
    for (int k = 1; k <= p.Member_Cnt; ++k) {
      // Off means an empty cell here. A member whose cell holds a shift number is passed over,
      // even if that number is a rest shift.
      if (k == member || p.Time_Table[k][d] != 0) continue;
      if (excludedGroup != -1 && common::GetGrpNoFromRow(k) == excludedGroup) continue;
      // The exchange is made before the question because the judge reads the roster as changed.
      // Repeating the same exchange undoes it, so a refusal leaves both cells as they were and the
      // next member is tried.
      generator::SwapCell(member, k, d);
      int32_t code = 0;
      if (generator::ChkSwappable(generator::kModeWorkDays, d, member, k, code) == -1) {
        generator::SwapCell(member, k, d);
        continue;
      }
      // The shift is placed, so the search ends here; going on would offer the member's now empty
      // cell to others.
      DspPairCells(member, k, d);
      break;
    }
  }
}

void RemoveWorkOfGroup(int32_t group, int first, int last) {
  KeyedCollection ids;
  CollectGroupMembers(group, ids);
  // The group is also passed as the excluded one, otherwise a shift freed from one member could
  // land on a colleague who is about to be freed or already was.
  for (int32_t id : ids) RemoveWorkOfMember(common::GetMemberRowFromId(id), first, last, group);
}

void RemoveWorkIndv() {
  ReleaseCommand command;
  if (!command.prepared()) return;
  command.setDefault(QString::number(common::GetMemberIdFromRow(1)));
  const QString prompt = individualPrompt();
  for (;;) {
    const QString answer = command.ask(prompt, QStringLiteral("勤務解除（個人）"));
    if (answer.isEmpty()) return;
    // Converted to half width before the split, so full-width digits are accepted too. "12 3"
    // gives Id 12 and excluded group 3; "12" alone gives -1, which excludes nobody.
    const QStringList fields = common::HalfWidth(answer).split(u' ');
    const int32_t id = vb::CLng(vb::Val(fields[0]));
    const QString groupField = fields.size() > 1 ? fields[1] : QString();
    const int32_t excluded = groupField.isEmpty() ? -1 : vb::CLng(vb::Val(groupField));
    const int row = common::GetMemberRowFromId(id);
    if (row < 0) {
      message(QStringLiteral("入力IDが不正です！"));
      continue;
    }
    if (excluded >= 0 && common::GetGrpName(excluded) == u"Err") {
      message(QStringLiteral("グループ番号が不正です！"));
      continue;
    }
    // 31 covers the longest month; RemoveWorkOfMember cuts it to the period.
    RemoveWorkOfMember(row, 1, 31, excluded);
    command.setDefault(QString::number(id));
    ReleaseCommand::finish();
  }
}

void RemoveWorkGrp() {
  ReleaseCommand command;
  if (!command.prepared()) return;
  command.setDefault(QString::number(common::GetGrpNoFromRow(1)));
  for (;;) {
    const QString answer =
        command.ask(QStringLiteral("グループ番号 を入力"), QStringLiteral("勤務解除（グループ）"));
    if (answer.isEmpty()) return;
    const int32_t group = vb::CLng(vb::Val(answer));
    if (common::GetGrpName(group) == u"Err") {
      message(QStringLiteral("入力番号が不正です！"));
      continue;
    }
    RemoveWorkOfGroup(group, 1, 31);
    command.setDefault(QString::number(group));
    ReleaseCommand::finish();
  }
}

}  // namespace model
