#include "qtui/date_box.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qtui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  setKeyboardTracking(false);
}

void DateBox::keyPressEvent(QKeyEvent* e) {
  const QString text = e->text();
  const bool digit = text.size() == 1 && text[0].isDigit();
  const bool separator = text.size() == 1 && text[0].isPunct();
  // Typed over the whole text the date is typed from its year on: the box
  // alone would take the keys as a text that is no date, refuse them, and
  // keep the year shown.
  const QLineEdit* edit = lineEdit();
  if (digit && edit->hasSelectedText() && edit->selectedText() == edit->text()) {
    setSelectedSection(sectionAt(0));
    m_movedOn = false;
  }
  if (separator && m_movedOn) {
    m_movedOn = false;
    e->accept();
    return;
  }
  const int before = currentSectionIndex();
  QDateEdit::keyPressEvent(e);
  m_movedOn = digit && currentSectionIndex() != before;
}

}  // namespace qtui
