#pragma once
// Small widgets of the condition windows, placed in pixels.

#include <QLabel>
#include <QPushButton>

#include "qtui/control_routines.h"

namespace conditions::widgets {

using qtui::kCopyTip;

inline QLabel* label(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// A clickable label that looks like a link.
inline QLabel* link(QWidget* parent, const QString& text, int x, int y, const QString& tip = {}) {
  QLabel* l = label(parent, text, x, y);
  l->setToolTip(tip);
  l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

// The "?" link beside a control that opens its help page.
inline QLabel* helpLabel(QWidget* parent, int x, int y) {
  return link(parent, QStringLiteral("?"), x, y, QStringLiteral("ヘルプ"));
}

inline QPushButton* button(QWidget* parent, const QString& text, QRect rect,
                           const QString& tip = {}) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(rect);
  b->setToolTip(tip);
  return b;
}

}  // namespace conditions::widgets
