#pragma once
// The frame the maintenance and backup windows share: the tab strip with a
// close button at its right, the pages, and a second close button at the
// bottom right.

#include <QBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <array>

namespace settings {

inline void layOutTabWindow(QWidget* window, QTabBar* tabs, QWidget* pages,
                            const std::array<QPushButton*, 2>& close) {
  auto* top = new QHBoxLayout;
  top->addWidget(tabs);
  top->addStretch();
  top->addWidget(close[0]);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close[1]);
  auto* all = new QVBoxLayout(window);
  all->addLayout(top);
  all->addWidget(pages, 1);
  all->addLayout(bottom);
}

}  // namespace settings
