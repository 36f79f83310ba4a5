#include "settings/data_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "db/recordset.h"
#include "qtui/error_guard.h"

namespace settings {

namespace {

QString textOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return {};
}

void setTextOf(QWidget* w, const QString& text) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->text() != text) e->setText(text);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    if (e->toPlainText() != text) e->setPlainText(text);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->currentText() == text) return;
    // Lists show numbers padded with blanks (" 5").
    int i = c->findText(text);
    for (int k = 0; i < 0 && k < c->count(); ++k)
      if (!text.isEmpty() && c->itemText(k).trimmed() == text) i = k;
    if (c->isEditable()) {
      if (i >= 0)
        c->setCurrentIndex(i);
      else
        c->setEditText(text);
    } else {
      c->setCurrentIndex(i);
    }
  }
}

}  // namespace

bool numberFromText(const QString& text, double* number, bool* isNull) {
  const QString t = text.trimmed();
  *isNull = t.isEmpty();
  *number = 0;
  if (*isNull) return true;
  if (!vb::IsNumericText(t)) return false;
  *number = vb::Val(t);
  return true;
}

DataControl::DataControl(QObject* parent) : QObject(parent) {}

void DataControl::add(QWidget* control, const QString& column) {
  m_bindings.push_back({control, column});
}

void DataControl::add(QLineEdit* control, const QString& column) {
  add(static_cast<QWidget*>(control), column);
  const Binding b = m_bindings.back();
  connect(control, &QLineEdit::textChanged, this,
          qtui::reportErrors(this, [this, b] { write(b); }));
}

void DataControl::add(QPlainTextEdit* control, const QString& column) {
  add(static_cast<QWidget*>(control), column);
  const Binding b = m_bindings.back();
  connect(control, &QPlainTextEdit::textChanged, this,
          qtui::reportErrors(this, [this, b] { write(b); }));
}

void DataControl::add(QComboBox* control, const QString& column) {
  add(static_cast<QWidget*>(control), column);
  const Binding b = m_bindings.back();
  connect(control, &QComboBox::currentTextChanged, this,
          qtui::reportErrors(this, [this, b] { write(b); }));
}

void DataControl::add(QCheckBox* control, const QString& column) {
  add(static_cast<QWidget*>(control), column);
  const Binding b = m_bindings.back();
  connect(control, &QCheckBox::toggled, this, qtui::reportErrors(this, [this, b] { write(b); }));
}

bool DataControl::bind(db::Recordset* rs) {
  m_rs = nullptr;
  if (!rs || !rs->isOpen() || rs->Eof()) return false;
  for (const Binding& b : m_bindings)
    if (rs->fieldIndex(b.column) < 0) return false;
  m_rs = rs;
  for (const Binding& b : m_bindings) show(b);
  return true;
}

void DataControl::unbind() { m_rs = nullptr; }

bool DataControl::numericColumn(const QString& column) const {
  const QString type = m_rs->fieldType(m_rs->fieldIndex(column)).toLower();
  return !type.startsWith(u"text") && !type.startsWith(u"memo") && !type.startsWith(u"longtext") &&
         type != u"yesno" && !type.isEmpty();
}

void DataControl::show(const Binding& b) {
  m_showing = b.control;
  const vb::Variant v = m_rs->value(b.column);
  if (auto* c = qobject_cast<QCheckBox*>(b.control))
    c->setChecked(common::NullToZero(v) != 0);
  else
    setTextOf(b.control, common::NullToSpc(v));
  m_showing = nullptr;
}

void DataControl::write(const Binding& b) {
  if (b.control == m_showing || !m_rs || !m_rs->isOpen() || m_rs->Eof()) return;
  if (auto* c = qobject_cast<QCheckBox*>(b.control)) {
    m_rs->setValue(b.column, vb::Variant(c->isChecked() ? -1 : 0));
    return;
  }
  const QString text = textOf(b.control);
  if (!numericColumn(b.column)) {
    m_rs->setValue(b.column, text);
    return;
  }
  double n = 0;
  bool isNull = false;
  // A text that is no number waits for the control's check, which refuses it.
  if (!numberFromText(text, &n, &isNull)) return;
  const bool whole = n == static_cast<long>(n);
  m_rs->setValue(b.column, isNull  ? vb::Variant::null()
                           : whole ? vb::Variant(static_cast<long>(n))
                                   : vb::Variant(n));
}

const DataControl::Binding* DataControl::find(QWidget* control) const {
  for (const Binding& b : m_bindings)
    if (b.control == control) return &b;
  return nullptr;
}

bool DataControl::validate(QWidget* control) {
  const Binding* b = find(control);
  if (!b || !m_rs || qobject_cast<QCheckBox*>(control) || !numericColumn(b->column)) return true;
  double n = 0;
  bool isNull = false;
  if (numberFromText(textOf(control), &n, &isNull)) return true;
  ui::services().msgBox(QStringLiteral("数値を入力してください。"),
                        ui::vbOKOnly | ui::vbExclamation, QString());
  show(*b);
  return false;
}

}  // namespace settings
