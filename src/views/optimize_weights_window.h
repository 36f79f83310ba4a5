#pragma once
// The optimiser's launcher and weights window frm最適化荷重設定: the
// weights of the evaluation value, the priority shift and its multipliers,
// a trial count per start button, and an automatic start of the preselected
// button after seven seconds that any click stops. Topmost, without a close
// box; the weights are written when a run starts and when it closes, and a
// failed write is reported. Values that could not be read are never
// written back, nor is a run started on them.

#include <QStringList>
#include <QWidget>
#include <array>

#include "common/data_stamp.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace views {

class frm最適化荷重設定 : public QWidget {
 public:
  frm最適化荷重設定();

  void Timer_Load_Timer();
  // Every 100 ms: the countdown moves on by the services' clock.
  void Timer_Go_Timer();
  void StopCountdown();
  void cmd最適化_Click(int index);
  // 0 "既定値", 1 "最小値".
  void cmd値設定_荷重_Click(int index);
  void cmb優先勤務_Click();
  void cmb優先勤務倍率_Click(int index);
  void lblHlp_Click();
  // The preselected start button (valid once Timer_Load has run).
  int preselected() const { return m_preselected; }

  std::array<QComboBox*, 13> cmb最適化荷重;
  QComboBox* cmb優先勤務;
  std::array<QComboBox*, 2> cmb優先勤務倍率;
  QComboBox* cmd試行回数;
  std::array<QPushButton*, 3> cmd最適化;
  QPushButton* cmdClose;
  std::array<QPushButton*, 2> cmd値設定_荷重;
  QLabel* lblTime;
  QLabel* lblHlp;
  QFrame* fr最適化;
  QFrame* fr優先勤務;
  QFrame* fr開閉メニュー;
  QFrame* fr単勤単休;
  QTimer* Timer_Load;
  QTimer* Timer_Go;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Each write adds its failure to `errors`; a command reports them once.
  // False when a box was refused (and told); the others are written.
  bool saveWeights(QStringList& errors);
  void savePriority(QStringList& errors);
  void saveMultiplier(int index, QStringList& errors);
  void markButton(int index);
  // The stored weights, priority shift, multipliers and trial counts
  // shown: the weights typed stay as typed, the priority shift is kept by
  // its number. A read that failed is told; the window then writes nothing
  // and starts nothing until a read succeeds.
  void readValues();
  // True, after the box, while the last read failed.
  bool refuseFailedRead() const;
  // What moved since the values were read, met: another file's values
  // read with the typing dropped, other changes read around the typing.
  void followMovedData();

  std::array<QString, 3> m_tags;
  // The weights the user changed and not yet stored: the only ones written.
  std::array<bool, 13> m_edited{};
  bool m_reading = false;
  int m_priorityNo = 0;  // the priority shift shown, by its number when read
  QStringList m_counts;  // the stored trial count of each start button
  // The shift types and settings the values were read with.
  common::DataRead m_read{common::kFileChanged | common::kShiftTypesChanged |
                          common::kConditionsChanged};
  long m_countdownMs = 7000;
  qint64 m_lastTick = 0;
  int m_preselected = 0;
  bool m_started = false;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

}  // namespace views
