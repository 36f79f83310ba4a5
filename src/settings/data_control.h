#pragma once
// A data control: controls bound to the columns of the current row of a
// recordset. Binding shows the row; a control writes its own column when its
// value changes, so only edited columns reach the table and keys written
// meanwhile through the settings store stay as they are.

#include <QObject>
#include <QString>
#include <vector>

#include "common/entered_text.h"
#include "common/variant.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace db {
class Recordset;
}

namespace settings {

class DataControl : public QObject {
 public:
  explicit DataControl(QObject* parent = nullptr);
  void add(QLineEdit* control, const QString& column);
  void add(QPlainTextEdit* control, const QString& column);
  void add(QComboBox* control, const QString& column);
  void add(QCheckBox* control, const QString& column);
  // Fills the controls from the current row; false (controls left unbound)
  // when the recordset has no row or lacks a bound column.
  bool bind(db::Recordset* rs);
  void unbind();
  db::Recordset* recordset() const { return m_rs; }
  std::vector<QWidget*> controls() const;
  // A text that a number column cannot take (no number, a blank, or a
  // number out of the column's range) is refused with a message naming the
  // column, and the control shows the stored value again; true when the
  // control's text may stay (shown as stored: a number in half-width digits,
  // a text on one line).
  bool validate(QWidget* control);
  // The control's column back to what it held when the entry began (the
  // row bound or the control focused); the control keeps its text. For a
  // check that refuses the entry: nothing of it is stored.
  void revert(QWidget* control);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Binding {
    QWidget* control;
    QString column;
    vb::Variant before;  // the column's value when the entry began
  };
  void add(QWidget* control, const QString& column);
  // Binds the control and writes its column on each `changed`.
  template <class Control, class Changed>
  void watch(Control* control, const QString& column, Changed changed);
  void write(const Binding& b);
  void show(const Binding& b);
  Binding* find(QWidget* control);
  // The numbers the column holds; false for a column of no number.
  bool numberColumn(const QString& column, common::NumberRange* range) const;
  // The control's text as its number column stores it; false when the
  // column cannot take it.
  bool columnNumber(const Binding& b, vb::Variant* value) const;

  std::vector<Binding> m_bindings;
  db::Recordset* m_rs = nullptr;
  // The control being filled from the row, which must not write it back.
  QWidget* m_showing = nullptr;
};

}  // namespace settings
