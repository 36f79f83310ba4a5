#pragma once
// A data control: controls bound to the columns of the current row of a
// recordset. Binding shows the row; a control writes its own column when its
// value changes to one the row does not hold, so only edited columns reach
// the table and keys written meanwhile through the settings store stay as
// they are. A control filled while its window loads writes nothing of its
// own: only what the user typed counts as typed.

#include <QObject>
#include <QString>
#include <functional>
#include <set>
#include <utility>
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
  // While `loading` says so, a control's change is its window's filling:
  // the column it writes is not the user's typing.
  void setLoading(std::function<bool()> loading) { m_loading = std::move(loading); }
  // The columns the user typed since the row was bound and not yet stored,
  // with their values.
  std::vector<std::pair<QString, vb::Variant>> typed() const;
  // `fields` typed again onto the row bound now, and shown.
  void retype(const std::vector<std::pair<QString, vb::Variant>>& fields);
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
  // The column set to `v` unless it holds that value already (a blank
  // over a blank too).
  void put(const QString& column, const vb::Variant& v);
  void show(const Binding& b);
  Binding* find(QWidget* control);
  // The numbers the column holds; false for a column of no number.
  bool numberColumn(const QString& column, common::NumberRange* range) const;
  // The control's text as its number column stores it; false when the
  // column cannot take it.
  bool columnNumber(const Binding& b, vb::Variant* value) const;

  std::vector<Binding> m_bindings;
  db::Recordset* m_rs = nullptr;
  std::function<bool()> m_loading;
  std::set<QString> m_typed;  // the columns the user wrote
  // The control being filled from the row, which must not write it back.
  QWidget* m_showing = nullptr;
};

}  // namespace settings
