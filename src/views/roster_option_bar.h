#pragma once
// frMain, the roster window's option strip: stop, 集計表, the column-width
// and font-size boxes, the lunar-rows and highlight check boxes and the
// period labels. The window runs the handlers.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace views {

class RosterOptionBar : public QWidget {
 public:
  explicit RosterOptionBar(QWidget* parent);
  // Shows the period's captions whole: the strip takes the width they need.
  void ShowPeriod(const QString& yearMonth, const QString& makeStartDay);
  QPushButton* cmd停止;
  QPushButton* cmdSheet_syukei;
  QComboBox* cmb列幅;
  QComboBox* cmbFontSize;
  QCheckBox* chkHighLight;
  QCheckBox* chk旧暦表示;
  QLabel* lbl作成開始日;
  QLabel* lbl基準開始年月;
};

}  // namespace views
