#pragma once
// The data tabs of the operation settings window, reached through the
// window, and the keys typed into their grids.

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include "qtui/recordset_model.h"
#include "settings_window_fixture.h"

namespace settingstest {

// A key typed into the widget; an open cell editor of a grid takes it.
inline void typeKey(QWidget* w, int key, const QString& text = QString()) {
  if (auto* grid = qobject_cast<QTableView*>(w))
    if (QWidget* editor = grid->indexWidget(grid->currentIndex())) w = editor;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}
inline void typeText(QWidget* w, const QString& text) {
  for (QChar c : text) typeKey(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, QString(c));
}
inline void click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

class DataTabTest : public SettingsWindowTest {
 protected:
  template <class Tab>
  Tab* tabAt(int index) {
    return dynamic_cast<Tab*>(w->tab(index));
  }
  static qtui::RecordsetModel* modelOf(QTableView* grid) {
    return qobject_cast<qtui::RecordsetModel*>(grid->model());
  }
  static int columnOf(QTableView* grid, const QString& header) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      if (grid->model()->headerData(c, Qt::Horizontal).toString() == header) return c;
    return -1;
  }
  static QString cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
  }
  // Types the text into the cell as the user does (the first key opens the
  // editor) and returns what the editor holds before it is closed.
  static QString typeInto(QTableView* grid, int row, int column, const QString& text) {
    grid->setCurrentIndex(grid->model()->index(row, column));
    typeText(grid, text);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    return editor ? editor->text() : QString();
  }
};

}  // namespace settingstest
