#pragma once
// A data control: controls bound to the columns of the current row of a
// recordset. Binding shows the row; a control writes its own column when its
// value changes, so only edited columns reach the table and keys written
// meanwhile through the settings store stay as they are.

#include <QObject>
#include <QString>
#include <vector>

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
  // A text that a numeric column cannot take is refused with a message and
  // the control shows the stored value again; true when the control's text
  // may stay.
  bool validate(QWidget* control);

 private:
  struct Binding {
    QWidget* control;
    QString column;
  };
  void add(QWidget* control, const QString& column);
  void write(const Binding& b);
  void show(const Binding& b);
  const Binding* find(QWidget* control) const;
  bool numericColumn(const QString& column) const;

  std::vector<Binding> m_bindings;
  db::Recordset* m_rs = nullptr;
  // The control being filled from the row, which must not write it back.
  QWidget* m_showing = nullptr;
};

// The text of a control as a number column stores it: true with Null for an
// empty text, true with the number for a numeric text, false otherwise.
bool numberFromText(const QString& text, double* number, bool* isNull);

}  // namespace settings
