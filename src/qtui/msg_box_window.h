#pragma once
// The program's own message window: long reports that can be selected and
// copied, questions with up to three buttons, notices that close themselves
// after a countdown, and words that stand out in colour.

#include <QStringList>
#include <array>

#include "qtui/countdown_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace common {
struct MsgBoxParam;
}

namespace qtui {

// A box's title and text between dashed lines, as the desktop's own boxes
// copy them.
QString boxCopyText(const QString& title, const QString& text);

// Captions of the button set (style And 255); empty above 4.
QStringList msgBoxCaptions(int style);

class MsgBoxWindow : public CountdownDialog {
  Q_OBJECT
 public:
  explicit MsgBoxWindow(const QString& request, QWidget* parent = nullptr);

  // The caption of the pressed button; "" when the window closed otherwise.
  QString answer() const { return m_answer; }

  QTextEdit* richBox() const { return m_rich; }
  QPlainTextEdit* plainBox() const { return m_plain; }
  QLineEdit* timeBox() const { return m_time; }
  QWidget* buttonStrip() const { return m_strip; }
  QPushButton* button(int i) const { return m_buttons[i]; }
  // The button that takes the focus when the window opens.
  QPushButton* defaultButton() const;
  // A click in the message or on the window: the window stays until a
  // button is pressed.
  void stopByClick();
  // The selected text; with nothing selected, the whole report as a box
  // copies itself.
  void copySelection();
  void selectAll();

 protected:
  bool showRemaining(qint64 remainingMs) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void press(int index);
  void colourHighlights(const common::MsgBoxParam& req);
  void layoutControls();

  int m_style = 0;
  int m_mode = -1;
  QString m_answer;
  QTextEdit* m_rich = nullptr;
  QPlainTextEdit* m_plain = nullptr;
  QLineEdit* m_time = nullptr;
  QWidget* m_strip = nullptr;
  std::array<QPushButton*, 3> m_buttons{};
};

// Stores the window's size in pixels as the message window's remembered
// size (幅_MyMsgBox, 高_MyMsgBox).
void storeMsgBoxSize(int widthPx, int heightPx);

}  // namespace qtui
