#pragma once
// The shift types that stay mandatory while the staffing requirements are
// relaxed ("緩和不可リスト"): one item per working shift type, selected when
// it is exempt; Ok writes every listed flag at once, in one transaction.

#include <array>

#include "common/data_stamp.h"
#include "views/input_dlg.h"

class QLabel;
class QListWidget;

namespace conditions {

// "<略称><blanks><No>": the abbreviation and the number fill 10 byte
// columns, with at least one blank between them.
QString RelaxItemText(const QString& abbr, int shiftNo);

class frm入力_勤務リスト : public InputDialog {
 public:
  explicit frm入力_勤務リスト(QWidget* parent = nullptr);
  // The read of the flags at the making of the list: when it failed, the
  // list is not shown (it would write back flags it could not read).
  const common::ReadWatch& load() const { return m_load; }

  // The shift number of item i: its last blank-separated piece.
  int ItemShiftNo(int i) const;
  // 0 selects every item, 1 clears every item; nothing is written.
  void 全On_Click(int index);

  QLabel* lblList;
  QListWidget* lstKinmu;
  QLabel* lblDesc;
  QWidget* frCommand;
  std::array<QPushButton*, 2> Cmd;
  std::array<QPushButton*, 2> 全On;

 protected:
  void ok() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  common::ReadWatch m_load;
};

}  // namespace conditions
