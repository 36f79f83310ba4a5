#pragma once
// The program's own message box: packs a request for the message window,
// shows it through the UI services and turns the caption of the pressed
// button into an answer.

#include <QString>
#include <array>

namespace common {

// The request record: eleven fields joined with Chr(1) in this order.
struct MsgBoxParam {
  QString text;
  long buttons = 0;  // low byte: the button set; +256 / +512: focus on the 2nd / 3rd
  QString title;
  int autoCloseMs = 0;  // above 0: the window closes itself after that time
  long textMode = -1;   // 1: plain text; anything else: rich text with highlights
  std::array<QString, 3> highlight;
  std::array<long, 3> colour{-1, -1, -1};  // -1: red
};

QString joinMsgBoxParam(const MsgBoxParam& param);
// Reads a record back; missing fields read as empty (numbers as 0).
MsgBoxParam splitMsgBoxParam(const QString& record);

// The answer for a reply: 1 "Ok", 2 "Cancel" or "キャンセル", 3 "中止",
// 4 "再試行", 5 "無視", 6 "はい", 7 "いいえ", 0 anything else.
int msgBoxReplyCode(const QString& reply);

// Shows the message window and returns the answer of the pressed button, 0
// when it closed by itself. An empty title becomes the program's title; the
// size in pixels takes effect when both numbers are above 0. MsgBoxBuf holds
// the request, then the pressed button's caption.
int MyMsgBox(const QString& text, long buttons = 0, const QString& title = QString(), int width = 0,
             int height = 0, int autoCloseMs = 0, const QString& highlight1 = QString(),
             long colour1 = -1, const QString& highlight2 = QString(), long colour2 = -1,
             const QString& highlight3 = QString(), long colour3 = -1, long textMode = -1);

}  // namespace common
