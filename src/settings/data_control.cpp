#include "settings/data_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>
#include <limits>

#include "common/entered_text.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/recordset.h"
#include "qtui/control_routines.h"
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
    const int i = qtui::FindShownItem(c, text);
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

// A line edit or a list box holds one line; a text box of several lines
// keeps its line breaks.
QString storedText(QWidget* w) {
  return qobject_cast<QPlainTextEdit*>(w) ? textOf(w) : common::oneLine(textOf(w));
}

}  // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) {}

void DataControl::add(QWidget* control, const QString& column) {
  m_bindings.push_back({control, column, {}});
  control->installEventFilter(this);
}

// The binding's own index: the list may move its bindings as it grows.
template <class Control, class Changed>
void DataControl::watch(Control* control, const QString& column, Changed changed) {
  add(static_cast<QWidget*>(control), column);
  const size_t i = m_bindings.size() - 1;
  connect(control, changed, this, qtui::reportErrors(this, [this, i] { write(m_bindings[i]); }));
}

void DataControl::add(QLineEdit* control, const QString& column) {
  watch(control, column, &QLineEdit::textChanged);
}

void DataControl::add(QPlainTextEdit* control, const QString& column) {
  watch(control, column, &QPlainTextEdit::textChanged);
}

void DataControl::add(QComboBox* control, const QString& column) {
  watch(control, column, &QComboBox::currentTextChanged);
}

void DataControl::add(QCheckBox* control, const QString& column) {
  watch(control, column, &QCheckBox::toggled);
}

bool DataControl::bind(db::Recordset* rs) {
  m_rs = nullptr;
  if (!rs || !rs->isOpen() || rs->Eof()) return false;
  for (const Binding& b : m_bindings)
    if (rs->fieldIndex(b.column) < 0) return false;
  m_rs = rs;
  m_typed.clear();
  for (Binding& b : m_bindings) {
    b.before = rs->value(b.column);
    show(b);
  }
  return true;
}

void DataControl::unbind() { m_rs = nullptr; }

std::vector<std::pair<QString, vb::Variant>> DataControl::typed() const {
  std::vector<std::pair<QString, vb::Variant>> fields;
  // The edit is kept also when a reload closed the connection under it.
  if (!m_rs) return fields;
  for (const auto& [column, value] : m_rs->PendingFields())
    if (m_typed.count(column)) fields.emplace_back(column, value);
  return fields;
}

void DataControl::retype(const std::vector<std::pair<QString, vb::Variant>>& fields) {
  if (!m_rs || !m_rs->isOpen() || m_rs->Eof()) return;
  for (const auto& [column, value] : fields) {
    m_rs->setValue(column, value);
    m_typed.insert(column);
  }
  for (const Binding& b : m_bindings) show(b);
}

void DataControl::put(const QString& column, const vb::Variant& v) {
  const vb::Variant held = m_rs->value(column);
  const auto blank = [](const vb::Variant& x) {
    return x.isNull() || x.isEmpty() || (x.isString() && x.toString().isEmpty());
  };
  if (blank(held) && blank(v)) return;
  if (!blank(held) && !blank(v) && held.isString() == v.isString() && vb::looseEquals(held, v))
    return;
  m_rs->setValue(column, v);
  if (!m_loading || !m_loading()) m_typed.insert(column);
}

std::vector<QWidget*> DataControl::controls() const {
  std::vector<QWidget*> list;
  for (const Binding& b : m_bindings) list.push_back(b.control);
  return list;
}

bool DataControl::numberColumn(const QString& column, common::NumberRange* range) const {
  return db::numberRange(db::kindOf(m_rs->fieldType(m_rs->fieldIndex(column))), range);
}

bool DataControl::columnNumber(const Binding& b, vb::Variant* value) const {
  common::NumberRange range{};
  double n = 0;
  if (!numberColumn(b.column, &range) || !common::enteredNumber(textOf(b.control), range, &n))
    return false;
  const bool whole = n == std::trunc(n) && common::inRange(n, common::kLongRange);
  *value = whole ? vb::Variant(static_cast<int32_t>(n)) : vb::Variant(n);
  return true;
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
    put(b.column, vb::Variant(c->isChecked() ? -1 : 0));
    return;
  }
  if (common::NumberRange range{}; !numberColumn(b.column, &range)) {
    put(b.column, storedText(b.control));
    return;
  }
  // A text that is no number (a blank too), or a number too large for the
  // column: the control's check refuses it, and no part of it (nor the
  // number it began with) is stored.
  if (vb::Variant n; columnNumber(b, &n))
    put(b.column, n);
  else
    revert(b.control);
}

DataControl::Binding* DataControl::find(QWidget* control) {
  for (Binding& b : m_bindings)
    if (b.control == control) return &b;
  return nullptr;
}

void DataControl::revert(QWidget* control) {
  const Binding* b = find(control);
  if (b && m_rs && m_rs->isOpen() && !m_rs->Eof()) put(b->column, b->before);
}

// An entry begins when the user moves to the control; coming back from
// another window or a menu goes on with the entry.
bool DataControl::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn && m_rs && m_rs->isOpen() && !m_rs->Eof()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      if (Binding* b = find(static_cast<QWidget*>(o))) b->before = m_rs->value(b->column);
  }
  return QObject::eventFilter(o, e);
}

bool DataControl::validate(QWidget* control) {
  const Binding* b = find(control);
  common::NumberRange range{};
  if (!b || !m_rs || !m_rs->isOpen() || m_rs->Eof() || qobject_cast<QCheckBox*>(control))
    return true;
  if (!numberColumn(b->column, &range)) {
    const QString text = storedText(control);
    // A text longer than its column is refused as the column names it.
    if (const QString why = db::describeIfTooLong(
            vb::Variant(text), m_rs->fieldType(m_rs->fieldIndex(b->column)), b->column);
        !why.isEmpty()) {
      ui::services().msgBox(why, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("入力エラー"));
      revert(control);
      show(*b);
      return false;
    }
    setTextOf(control, text);
    return true;
  }
  if (vb::Variant n; columnNumber(*b, &n)) {
    // Shown as stored: full-width digits as half-width ones.
    setTextOf(control, vb::numberText(n.toDouble()));
    return true;
  }
  // A list that takes no typing shows only its items, or a blank for a
  // stored value that is none of them; a blank over a stored blank changes
  // nothing.
  const auto* list = qobject_cast<QComboBox*>(control);
  if ((list && !list->isEditable()) ||
      (textOf(control).trimmed().isEmpty() && m_rs->value(b->column).isNull()))
    return true;
  common::refuseNumber(b->column, textOf(control), range);
  revert(control);
  show(*b);
  return false;
}

}  // namespace settings
