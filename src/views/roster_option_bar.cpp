/*
 * Builds the option strip as one row of controls and sizes it to their content. It connects no
 * signals itself; what it does on its own is the key filter on cmb列幅 and ShowPeriod, which changes
 * the captions and the size.
 */
#include "views/roster_option_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace views {

namespace {

// Both ends are included when the step meets them: 14 to 40 by 2 gives the 14 entries 14, 16 ..
// 40.
QComboBox* numberBox(QWidget* parent, int from, int to, int step, const QString& tip) {
  auto* box = new QComboBox(parent);
  for (int n = from; n <= to; n += step) box->addItem(QString::number(n));
  box->setToolTip(tip);
  return box;
}

QLabel* label(QWidget* parent, const QString& text, const QString& tip) {
  auto* l = new QLabel(text, parent);
  l->setToolTip(tip);
  return l;
}

// Eats key presses: the width is chosen from the list only.
class KeyEater : public QObject {
 public:
  using QObject::QObject;
  // True ends the event before the box sees it. Other events, the mouse included, pass, so the
  // list still opens.
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
  }
};

}  // namespace

RosterOptionBar::RosterOptionBar(QWidget* parent) : QWidget(parent) {
  setObjectName("frMain");
  cmd停止 = new QPushButton(QStringLiteral("■"), this);
  cmd停止->setObjectName("cmd停止");
  cmd停止->setVisible(false);
  cmdSheet_syukei = new QPushButton(QStringLiteral("集計表"), this);
  // Only a chosen item counts: typing is discarded.
  cmb列幅 = numberBox(this, 14, 40, 2, QStringLiteral("列幅変更(px)"));
  // The box is the filter's parent and deletes it with itself.
  cmb列幅->installEventFilter(new KeyEater(cmb列幅));
  cmbFontSize = numberBox(this, 6, 15, 1, QStringLiteral("フォントサイズを変更できます。"));
  chkHighLight = new QCheckBox(QStringLiteral("行列ハイライト"), this);
  chkHighLight->setToolTip(QStringLiteral("行列ラベル色を反転強調"));
  chk旧暦表示 = new QCheckBox(QStringLiteral("旧暦表示"), this);
  chk旧暦表示->setToolTip(QStringLiteral("旧暦(月日、六曜)を表示"));
  lbl基準開始年月 = new QLabel(this);
  lbl作成開始日 = new QLabel(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  // The order of this list is the order on the strip from left to right.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmd停止, cmdSheet_syukei, lbl基準開始年月, lbl作成開始日,
           label(this, QStringLiteral("列幅"), QStringLiteral("列幅変更")), cmb列幅,
           label(this, QStringLiteral("フォント"), QStringLiteral("フォントサイズ")), cmbFontSize,
           chk旧暦表示, chkHighLight})
    row->addWidget(w);
  row->addStretch();
  adjustSize();
}

void RosterOptionBar::ShowPeriod(const QString& yearMonth, const QString& makeStartDay) {
  lbl基準開始年月->setText(yearMonth);
  lbl作成開始日->setText(makeStartDay);
  // Comes after both captions, as the new size follows from their texts.
  adjustSize();
}

}  // namespace views
